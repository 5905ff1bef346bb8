import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// The sensor sources page against the device emulator: a calibrated analog
// input goes to the dash as the sensors section alone and comes back; the
// manual calibration commands carry the stored input; a pulse coefficient alone
// goes as the extra settings.
TestCase {
    id: tc
    name: "SensorLink"
    when: windowShown

    property var window: null
    property var stack: null
    readonly property var kernel: window ? window.kernel : null
    readonly property var dash: DevSettings.dash

    function initTestCase() {
        verify(LinkTest.start(["--mode", "dash"]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = 1280
        window.height = 800
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        // the dash holds other settings than the PC: keep the PC's
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 5000)
        sync.destroyBasicDialog()
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null })
        dash.commonSettings.isRu = 1
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }
    function cleanup() {
        // back to the settings menu; the stack stays for the next test
        if (stack)
            stack.pop(null)
        tryCompare(stack, "busy", false)
    }

    function openSources() {
        // the busy notice of a command still waiting for its reply covers the window
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        if (!stack) {
            mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
            tryVerify(function() { stack = findChild(window.contentItem, "settingsStack"); return stack !== null })
        }
        var page = stack.push(stack.pages.allSensorsConfigDialog)
        tryCompare(stack, "busy", false)
        if (page.rowsLeft !== undefined)
            tryCompare(page, "rowsLeft", 0) // long lists fill in a little at a time
        return page
    }
    function row(page, id) {
        var r = null
        tryVerify(function() { r = findChild(page, "row_" + id); return r !== null }, 3000)
        return r
    }
    // a loaded machine may drop and remake the link; Apply while offline only stores
    function applyOnline(page) {
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        // the busy notice of the settings check after an earlier apply takes clicks
        tryVerify(function() { return !window.isBusyOnScreen }, 20000, "the busy notice goes")
        if (page)
            mouseClick(page.applyButtonRight)
        else
            kernel.applyNewVeskoSettings()
    }
    function dataFrames() {
        return LinkTest.frames(VeskoEnums.FlashData, -1)
    }
    function bytes(buffer, from, to) {
        return Array.prototype.slice.call(new Uint8Array(buffer), from, to)
    }
    // waits until the queue has sent everything (the kernel waits for each reply)
    function settle(count) {
        tryVerify(function() { return dataFrames().length === count }, 8000, "data frames: " + dataFrames().length)
        wait(500)
        compare(dataFrames().length, count)
    }

    function test_1_analogSensorRoundTrip() {
        var page = openSources()
        var oil = row(page, VeskoEnums.OilPressure_index)
        oil.channelTypeComboBox.currentIndex = 1 // "Аналоговый датчик"
        oil.channelInComboBox.currentIndex = 0
        oil.channelInComboBox.activated(0)
        var chooser = findChild(page, "adcInputSettingsPopUp")
        tryCompare(chooser, "slide", 1)
        var list = chooser.adcSensorsListModel
        var pick = -1
        for (var i = 0; i < list.count; ++i) {
            if (list.get(i).title === "0-6 Бар 0.5в - 4.5в")
                pick = i
        }
        verify(pick >= 0)
        var entry = null
        tryVerify(function() {
            findChild(chooser, "listOfAnalogInputs").positionViewAtIndex(pick, ListView.Contain)
            entry = findChild(chooser, "calibration_" + pick)
            return entry !== null
        })
        mouseClick(entry)
        verify(page.applyButtonRight.visible)
        var before = dataFrames().length
        applyOnline(page)
        settle(before + 1)
        var frame = dataFrames()[before]
        compare(frame.type, VeskoEnums.AllSensorData)
        var saved = LinkTest.savedBlock()
        compare(frame.payload.byteLength, 1920)
        compare(bytes(frame.payload, 0, 1920), bytes(saved, 2040, 3960))
        verify(!dash.hasChanges)

        // what the dash stored comes back the same
        dash.sensors[1].inputDataSource = VeskoEnums.InputSourceNo
        var reloaded = false
        kernel.newConfigDownloadedFromVesko.connect(function() { reloaded = true })
        kernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetSettings, 0)
        tryVerify(function() { return reloaded }, 8000)
        compare([dash.sensors[1].inputDataSource, dash.sensors[1].analogTableID, dash.sensors[1].inputSourceIndex],
                [VeskoEnums.InputSourceAnalog, 13, 0])
    }

    function test_2_manualCalibrationUsesTheStoredInput() {
        dash.customAnalogSensors[2].sensorType = VeskoEnums.ManualCalibration_CustomAnalogType
        dash.customAnalogSensors[2].name = "Ручная"
        dash.customAnalogSensorsHasChanges = true
        dash.sensors[1].inputDataSource = VeskoEnums.InputSourceCustomAnalog
        dash.sensors[1].analogTableID = 2
        dash.sensors[1].inputSourceIndex = 4
        dash.sensorsHasChanges = true
        var before = dataFrames().length
        applyOnline(null)
        settle(before + 1)

        var page = openSources()
        var oil = row(page, VeskoEnums.OilPressure_index)
        // the combo shows input 5 (not stored: it waits for a calibration)
        oil.channelInComboBox.currentIndex = 5
        oil.channelInComboBox.activated(5)
        page.customBackButtonAction()
        compare(dash.sensors[1].inputSourceIndex, 4)
        tryVerify(function() { return oil.showCalibration.visible })
        mouseClick(oil.showCalibration)
        verify(oil.showCalibration.isClicked)
        var minButton = findChild(oil, "calibrateMin")
        tryVerify(function() { return minButton.visible })
        var commands = LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.AnalogCalibrationCommandMin).length
        mouseClick(minButton)
        tryVerify(function() {
            return LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.AnalogCalibrationCommandMin).length === commands + 1
        }, 5000)
        compare(LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.AnalogCalibrationCommandMin)[commands].parameter, 36)
        // the reply fills row 0 of that calibration, which then goes to the dash alone
        settle(before + 2)
        compare(dataFrames()[before + 1].type, VeskoEnums.CustomAnalogSensorsData)
        compare(dash.customAnalogSensors[2].analogTable[0][1], 500) // what the emulator measured
    }

    function test_3_pulseCoefficientAlone() {
        var page = openSources()
        var speed = row(page, VeskoEnums.Speed_index)
        speed.channelTypeComboBox.currentIndex = 1 // "Импульсный датчик"
        speed.channelInComboBox.currentIndex = 1
        speed.channelInComboBox.activated(1)
        // choosing the input stores the sensor: apply it first
        var before = dataFrames().length
        applyOnline(page)
        settle(before + 1)
        compare(dataFrames()[before].type, VeskoEnums.AllSensorData)

        speed.configClickedFunction()
        var panel = findChild(page, "freqInputSettingsPopUp")
        verify(panel.isActive)
        findChild(panel, "freqCoeffFloatField").text = "1.25"
        compare(dash.extra.inputCaptureCorrection[1], 1250)
        page.customBackButtonAction()
        applyOnline(page)
        settle(before + 2)
        compare(dataFrames()[before + 1].type, VeskoEnums.DashExtraSettingsData)
    }
    // Two sensors stored on one analog input and two lamps on one dash input
    // open marked, yet they are no edits: another edit still applies, and the
    // lamp page is left without a question.
    function test_4_storedConflictsAreNoEdits() {
        var oil = dash.sensors[VeskoEnums.OilPressure_index]
        var fuel = dash.sensors[VeskoEnums.FuelPress_index]
        oil.inputDataSource = VeskoEnums.InputSourceAnalog
        oil.inputSourceIndex = 0
        fuel.inputDataSource = VeskoEnums.InputSourceAnalog
        fuel.inputSourceIndex = 0
        dash.setSensorHasChanges(oil.sensorID)
        var lamps = dash.extra.lamps
        for (var l = 2; l <= 3; ++l) {
            lamps[l].inChannelType = VeskoEnums.ChannelType_VeskoInputsState
            lamps[l].inChannel = 0
        }
        dash.extraSettingsHasChanges = true
        var before = dataFrames().length
        applyOnline(null)
        settle(before + 1)
        verify(!dash.hasChanges)

        var page = openSources()
        var rows = [row(page, VeskoEnums.OilPressure_index), row(page, VeskoEnums.FuelPress_index)]
        for (var r = 0; r < 2; ++r) {
            var combo = rows[r].channelInComboBox
            verify(combo.focusHighlight && !combo.isChannelOk, "row " + r + " marked")
            verify(findChild(rows[r], "infoLabel").text.indexOf(" ЗАНЯТ ") > 0)
        }
        verify(!page.applyButtonRight.visible)
        var speed = row(page, VeskoEnums.Speed_index)
        speed.channelTypeComboBox.currentIndex = 0 // "Нет": stored at once
        verify(page.applyButtonRight.visible)
        verify(page.applyButtonRight.enabled, "a stored conflict holds no other edit back")
        verify(rows[0].channelInComboBox.focusHighlight, "still marked")
        before = dataFrames().length
        applyOnline(page)
        settle(before + 1)
        compare(dataFrames()[before].type, VeskoEnums.AllSensorData)
        compare(dash.sensors[VeskoEnums.Speed_index].inputDataSource, VeskoEnums.InputSourceNo)

        stack.pop(null)
        tryCompare(stack, "busy", false)
        var lampsPage = stack.push(stack.pages.lampsConfigDialog)
        tryCompare(stack, "busy", false)
        tryCompare(lampsPage, "rowsLeft", 0) // the lamps fill in a few a turn
        for (l = 2; l <= 3; ++l) {
            var lamp = findChild(lampsPage, "lamp_" + l)
            verify(lamp.channelInCombo.focusHighlight, "lamp " + l + " marked")
            verify(!lamp.hasUnselectedCombo)
        }
        verify(!lampsPage.applyButtonRight.visible)
        lampsPage.customBackButtonAction()
        tryVerify(function() { return stack.currentItem !== lampsPage }, 3000, "left without a question")
        tryCompare(stack, "busy", false)
        verify(!dash.hasChanges)
    }
}
