import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "Notices.js" as Notices

// The user analog sensors page, the raw readings, the gear overlay and the
// speed sensor calibration against the dash emulator, read from what the dash
// received and stored and from what the pages show of its answers.
TestCase {
    id: tc
    name: "AnalogLink"
    when: windowShown

    property var window: null
    property var kernel: null
    // the user analog section of the dash block and one definition's record
    readonly property int sectionStart: 6860
    readonly property int sectionEnd: 16588
    readonly property int recordSize: 304

    // The PC's settings go to the dash from the sync prompt and the dash confirms
    // them, so that no prompt comes up later.
    function initTestCase() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = 1280
        window.height = 800
        kernel = window.kernel
        freeDefinitions()
        verify(LinkTest.start(["--mode", "dash"]))
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") !== null }, 10000, "prompt")
        kernel.applyNewVeskoSettings(true)
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null }, 10000, "confirmed")
        verify(!kernel.settingsWriting)
    }
    function cleanupTestCase() {
        AppSettings.gear_settings_isGearsKnown = true
        if (window)
            window.destroy()
        LinkTest.stop()
    }
    function init() {
        closeSync()
        // the link's notice slides over the header for a while
        var toast = findChild(window.contentItem, "popUpMessage")
        tryVerify(function() { return toast.y + toast.height <= 0 }, 8000, "the toast leaves")
        if (DevSettings.dash.hasChanges) {
            kernel.applyNewVeskoSettings()
            wait(200)
        }
    }
    function cleanup() {
        var names = ["GearSettingsDialog", "SpeedGpsCalibrationDialog", "infoDialog"]
        for (var i = 0; i < names.length; ++i) {
            var item
            while ((item = findChild(window.contentItem, names[i])) !== null) {
                item.objectName = ""
                item.destroy()
            }
        }
        var stack = findChild(window.contentItem, "settingsStack")
        if (stack)
            stack.destroy()
        wait(0)
    }

    // no sensor takes its value through a user definition, so that type changes are free
    function freeDefinitions() {
        var dash = DevSettings.dash
        var lists = [dash.sensors, dash.customSensors]
        for (var l = 0; l < lists.length; ++l)
            for (var i = 0; i < lists[l].length; ++i)
                if (lists[l][i].inputDataSource === VeskoEnums.InputSourceCustomAnalog)
                    lists[l][i].inputDataSource = VeskoEnums.InputSourceNo
        dash.sensorsHasChanges = true
    }
    function closeSync() {
        var sync
        while ((sync = findChild(window.contentItem, "SyncDialog")) !== null) {
            sync.objectName = ""
            sync.destroyBasicDialog()
        }
        wait(0)
    }
    function opened(name) {
        var item = null
        tryVerify(function() { return (item = findChild(window.contentItem, name)) !== null }, 10000, name + " opens")
        waitForRendering(item)
        return item
    }
    // a notice the link closed takes the clicks meant for it while it fades
    function shieldsGone() {
        tryVerify(function() { return findChild(window.contentItem, "closingShield") === null }, 3000,
                  "the closing notices go")
    }
    function commands(cmd) { return LinkTest.frames(VeskoEnums.CommandMessage, cmd) }
    function data(type) { return LinkTest.frames(VeskoEnums.FlashData, type) }
    function bytes(buffer, from, to) { return Array.prototype.slice.call(new Uint8Array(buffer), from, to) }
    function f32(buffer, offset) { return new DataView(buffer).getFloat32(offset, true) }
    function choose(combo, index) {
        combo.currentIndex = index
        combo.activated(index)
    }
    // The texts of the notices that close from now on, until stop().
    function watchClosingNotices() {
        var watch = { texts: [], seen: [] }
        var watchOne = function(item) {
            if (watch.seen.indexOf(item) >= 0 || item.closingChanged === undefined)
                return
            watch.seen.push(item)
            item.closingChanged.connect(function() {
                if (item.closing && item.objectName === "infoDialog")
                    watch.texts.push(item.infoMessageText)
            })
        }
        var look = function() {
            var kids = window.contentItem.children
            for (var i = 0; i < kids.length; ++i)
                watchOne(kids[i])
        }
        look()
        window.contentItem.childrenChanged.connect(look)
        watch.stop = function() { window.contentItem.childrenChanged.disconnect(look) }
        return watch
    }
    function infoTexts() {
        var texts = []
        var kids = window.contentItem.children
        for (var i = 0; i < kids.length; ++i)
            if (kids[i].objectName === "infoDialog")
                texts.push(kids[i].infoMessageText)
        return texts
    }
    function openPage() {
        // a notice left from an earlier case would take the click
        tryVerify(function() { return infoTexts().length === 0 }, 10000, "no notice on screen")
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        var stack = null
        tryVerify(function() { return (stack = findChild(window.contentItem, "settingsStack")) !== null }, 10000)
        var page = stack.push(stack.pages.customAnalogSensors)
        tryCompare(stack, "busy", false)
        tryCompare(page, "rowsLeft", 0) // the rows fill in one a turn
        return page
    }
    function row(page, i) {
        var r = null
        tryVerify(function() { r = findChild(page, "row_" + i); return r !== null && r.inited }, 10000, "row " + i)
        return r
    }

    function test_definitionReachesTheDash() {
        var page = openPage()
        var r = row(page, 0)
        r.nameField.text = "Масло КПП"
        choose(r.typeCombo, VeskoEnums.Table5V_CustomAnalogType)
        mouseClick(r.tableButton)
        choose(r.sizeCombo, 1)
        var point = null
        tryVerify(function() { return (point = findChild(r, "tableRow_0")) !== null })
        point.valueField.forceActiveFocus()
        point.valueField.text = "12.5"
        point.inputField.text = "2500"
        var before = data(-1).length
        verify(page.applyButtonRight.visible)
        // nothing lies over the header (a notice or the busy sign of the link)
        tryVerify(function() { return infoTexts().length === 0 }, 5000, "no notice on screen")
        mouseClick(page.applyButtonRight)
        tryVerify(function() { return !DevSettings.dash.hasChanges }, 10000, "the apply was taken")
        tryVerify(function() { return data(VeskoEnums.CustomAnalogSensorsData).length === 1 }, 10000,
                  "the definitions reach the dash")
        wait(300)
        compare(data(-1).length, before + 1, "the definitions alone")
        var payload = data(VeskoEnums.CustomAnalogSensorsData)[0].payload
        compare(payload.byteLength, sectionEnd - sectionStart)
        tryVerify(function() { return LinkTest.savedBlock().byteLength >= sectionEnd }, 10000)
        var saved = LinkTest.savedBlock()
        compare(bytes(saved, sectionStart, sectionEnd), bytes(payload, 0, payload.byteLength), "the dash stored them")
        compare(bytes(saved, sectionStart, sectionEnd),
                bytes(LinkTest.kernelBlock(kernel, false), sectionStart, sectionEnd))
        // record 0 as the dash reads it back
        var name = bytes(saved, sectionStart, sectionStart + 32)
        var utf8 = [0xD0, 0x9C, 0xD0, 0xB0, 0xD1, 0x81, 0xD0, 0xBB, 0xD0, 0xBE, 0x20, 0xD0, 0x9A, 0xD0, 0x9F, 0xD0, 0x9F]
        compare(name.slice(0, utf8.length), utf8)
        compare(name[utf8.length], 0)
        compare(new Uint8Array(saved)[sectionStart + 32], VeskoEnums.Table5V_CustomAnalogType)
        compare(new Uint8Array(saved)[sectionStart + 33], 3)
        compare(f32(saved, sectionStart + 48), 12.5)
        compare(f32(saved, sectionStart + 52), 2500)
        // definitions 20..31 are untouched by the page: their records are as the kernel holds them
        compare(bytes(saved, sectionStart + 20 * recordSize, sectionEnd),
                bytes(LinkTest.kernelBlock(kernel, false), sectionStart + 20 * recordSize, sectionEnd))
    }

    function test_rawReadings() {
        var page = openPage()
        tryVerify(function() { return page.extraButtonRight.visible })
        var asked = commands(VeskoEnums.GetVeskoADCRawData).length
        mouseClick(page.extraButtonRight)
        tryVerify(function() { return commands(VeskoEnums.GetVeskoADCRawData).length === asked + 1 }, 10000)
        compare(commands(VeskoEnums.GetVeskoADCRawData)[asked].parameter, 0)
        var panel = page.settingsPopUp
        tryCompare(panel.rawListModel, "count", 11, 10000)
        verify(!panel.waiting)
        compare(panel.rawListModel.get(0).dataValue, "0.00 В")
        compare(panel.rawListModel.get(6).dataValue, "0.01 кОм")
        var pins = kernel.veskoDescription.analogInputs
        compare(panel.rawListModel.get(10).pinText, String(pins.pin[10]))
        // a reply of 31 bytes: the kernel's error, the rows stay
        LinkTest.control("send data 25 31")
        tryVerify(function() { return infoTexts().indexOf("Ошибка #179") >= 0 }, 10000)
        compare(panel.rawListModel.count, 11)
    }

    function test_gearCalibrationsFromTheDash() {
        var c = DevSettings.dash.commonSettings
        DevSettings.dash.sensors[VeskoEnums.Gear_index].inputDataSource = VeskoEnums.InputSourceCalculated
        c.gearsCount = 5
        DevSettings.dash.sensorsHasChanges = true
        kernel.applyNewVeskoSettings()
        wait(200)
        AppSettings.gear_settings_isGearsKnown = false
        window.gearSettingsDialogShow()
        var g = opened("GearSettingsDialog")
        tryVerify(function() { return g.ready })
        var gear3 = null
        // the row on the list (rows let go at a change of the count are found until they go)
        tryVerify(function() { return (gear3 = findChild(g.gearsListView, "row_3")) !== null && gear3.parent !== null })
        var asked = commands(VeskoEnums.GearCalibration).length
        // the busy notice of the apply takes the clicks while it fades
        shieldsGone()
        mouseClick(gear3.calibrateButton)
        tryVerify(function() { return commands(VeskoEnums.GearCalibration).length === asked + 1 }, 10000)
        compare(commands(VeskoEnums.GearCalibration)[asked].parameter, 3)
        tryCompare(gear3.ratioField, "text", "1.234", 10000)
        compare(c.gearRatios[2], 1234)

        // a result for a gear the panel does not show changes nothing
        var ratios = c.gearRatios
        LinkTest.control("send cmd 16 4321 30")
        wait(500)
        compare(c.gearRatios, ratios)

        // the wheel in gear 2: the result goes to the dash at once, the common settings alone
        // (its notice closes with the write's acknowledgement, which on a loaded machine
        // may come before a look: notices are also taken as they close)
        var closedNotices = watchClosingNotices()
        var common = data(VeskoEnums.CommonSettingsData).length
        var whole = data(VeskoEnums.AllData).length
        shieldsGone()
        Notices.clickWhenFree(tc, window, g.wheelButton)
        verify(g.gearSelect.visible)
        choose(g.gearSelect, 2)
        tryVerify(function() { return commands(VeskoEnums.AllGearsCalibration).length > 0 }, 10000)
        var wheel = commands(VeskoEnums.AllGearsCalibration)
        compare(wheel[wheel.length - 1].parameter, 2)
        tryVerify(function() { return data(VeskoEnums.CommonSettingsData).length === common + 1 }, 5000,
                  "the common settings reach the dash")
        compare(data(VeskoEnums.AllData).length, whole)
        compare(c.wheelCircleLenght, 1234)
        verify(infoTexts().concat(closedNotices.texts).indexOf("Калибровка с учетом колеса, по 2 передаче произведена успешно") >= 0)
        closedNotices.stop()
    }

    function test_speedCalibration() {
        window.createOverlay("qrc:/VESKO/qml/dialogs/SpeedGpsCalibrationDialog.qml", { portN: 2, positionSourceUrl: "" })
        var d = opened("SpeedGpsCalibrationDialog")
        verify(!d.isGpsAvailable)
        var asked = commands(VeskoEnums.SpeedSensor_3_GpsCalibration).length
        mouseClick(d.calibrateButton)
        tryVerify(function() { return commands(VeskoEnums.SpeedSensor_3_GpsCalibration).length === asked + 1 }, 10000)
        compare(commands(VeskoEnums.SpeedSensor_3_GpsCalibration)[asked].parameter, 60)
        tryVerify(function() { return findChild(window.contentItem, "SpeedGpsCalibrationDialog") === null }, 3000,
                  "the answer closes the overlay")
        compare(DevSettings.dash.extra.inputCaptureCorrection[2], 1234)
        verify(DevSettings.dash.extraSettingsHasChanges)
    }
}
