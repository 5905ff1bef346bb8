import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs

// The sensor pages in the real window: the sources page with its rows, conflicts
// and panels, the user gauges page and the sensors-by-input page.
TestCase {
    id: tc
    name: "SensorPages"
    when: windowShown

    property var window: null
    property var stack: null
    readonly property var dash: DevSettings.dash

    function init() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = findChild(window.contentItem, "settingsStack")
        verify(stack)
        dash.commonSettings.isRu = 1
    }
    function cleanup() {
        dash.reloadFromStruct()
        if (stack)
            stack.destroy()
        if (window)
            window.destroy()
        window = null
        stack = null
        wait(0)
    }
    function cleanupTestCase() {
        wait(50)
        ShellPrefs.reset(AppSettings)
    }

    function openPage(id, props) {
        var page = props ? stack.push(stack.pages[id], props) : stack.push(stack.pages[id])
        verify(page)
        tryCompare(stack, "busy", false)
        if (page.rowsLeft !== undefined)
            tryCompare(page, "rowsLeft", 0) // long lists fill in a little at a time
        return page
    }
    // a label's text as the user sees it: in capitals
    function caps(text) { return text.toUpperCase() }
    function row(page, id) {
        var r = null
        tryVerify(function() { r = findChild(page, "row_" + id); return r !== null }, 2000, "row " + id)
        return r
    }
    function rowIds(list) {
        var ids = []
        for (var i = 0; i < list.count; ++i)
            ids.push(list.model.get(i).idd)
        return ids
    }

    function test_defaultRows() {
        var page = openPage("allSensorsConfigDialog")
        var list = findChild(page, "listOfSensors")
        compare(rowIds(list), [16, 17, 1, 4, 13, 14, 2, 3, 5, 10, 11, 7, 8, 6, 22, 15, 9, 18, 19])
        compare(page.dialogTitle.text, "Настройка данных, для всех активных показателей")
        compare(page.applyButtonRight.visible, false)
        compare(page.isHaveConflicts, false)
        verify(row(page, 19))
        compare(dash.hasChanges, false)
    }

    // two sensors stored on one pin: both rows say so at once, but only a
    // conflict the user makes holds Apply back
    function test_storedDuplicate() {
        dash.sensors[1].inputDataSource = VeskoEnums.InputSourceAnalog
        dash.sensors[1].analogTableID = 13
        dash.sensors[4].inputDataSource = VeskoEnums.InputSourceAnalog
        dash.sensors[4].analogTableID = 13
        dash.sensorsHasChanges = true
        var page = openPage("allSensorsConfigDialog")
        var fuel = row(page, 4)
        var oil = row(page, 1)
        var pin = window.kernel.veskoDescription.analogInputs
        tryCompare(fuel.infoLabel, "text", caps("Пин " + pin.pin[0] + ", " + pin.description[0] + " занят Давление масла."))
        compare(fuel.infoLabel.color, Qt.color("red"))
        compare(oil.infoLabel.text, caps("Пин " + pin.pin[0] + ", " + pin.description[0] + " занят Давление топлива."))
        verify(fuel.channelInComboBox.focusHighlight)
        verify(!fuel.configBtn.enabled)
        compare(page.isHaveConflicts, false)
        compare(page.applyButtonRight.visible, true)
        compare(page.applyButtonRight.enabled, true)
        // moving the fuel pressure to a free pin clears both once the rows check again
        fuel.channelInComboBox.currentIndex = 1
        fuel.channelInComboBox.activated(1)
        tryVerify(function() { return findChild(page, "adcInputSettingsPopUp").isActive })
        var pick = null
        tryVerify(function() { pick = findChild(page, "calibration_0"); return pick !== null })
        tryCompare(findChild(page, "adcInputSettingsPopUp"), "slide", 1)
        mouseClick(pick)
        compare(dash.sensors[4].inputSourceIndex, 1)
        compare(page.applyButtonRight.enabled, true)
        compare(oil.infoLabel.text, caps("0-6 Бар 0.5в - 4.5в"))
        compare(fuel.infoLabel.text, caps("AEM 30-2131-15G - 15  PSIg Brass Sensor 0-5 вольт"))
        // choosing the oil's pin again is the user's conflict: refused, Apply grey
        fuel.channelInComboBox.currentIndex = 0
        fuel.channelInComboBox.activated(0)
        verify(page.isHaveConflicts)
        compare(page.applyButtonRight.enabled, false)
        compare(dash.sensors[4].inputSourceIndex, 1)
        compare(fuel.infoLabel.text, caps("Пин " + pin.pin[0] + ", " + pin.description[0] + " занят Давление масла."))
    }

    // a user's name in a row's words shows as written, the words in capitals: a
    // user gauge holding the fuel pressure's pin, a user calibration chosen
    function test_namesAsWritten() {
        var gauge = dash.customSensors[0]
        gauge.customShortName = "Мой датчик"
        gauge.inputDataSource = VeskoEnums.InputSourceCustomAnalog
        gauge.inputSourceIndex = 0
        dash.customAnalogSensors[2].sensorType = VeskoEnums.Linear5V_CustomAnalogType
        dash.customAnalogSensors[2].name = "Датчик Bosch"
        dash.sensors[1].inputDataSource = VeskoEnums.InputSourceCustomAnalog
        dash.sensors[1].analogTableID = 2
        dash.sensors[1].inputSourceIndex = 4
        dash.sensors[4].inputDataSource = VeskoEnums.InputSourceAnalog
        dash.sensors[4].inputSourceIndex = 1
        dash.sensors[4].analogTableID = 13
        var page = openPage("allSensorsConfigDialog")
        var oil = row(page, 1)
        var fuel = row(page, 4)
        compare(findChild(row(page, 100), "titleLabel").text, "Мой датчик")
        compare(findChild(oil, "titleLabel").text, "ДАВЛЕНИЕ МАСЛА")
        tryCompare(oil.infoLabel, "text", "ПОЛЬЗОВАТЕЛЬСКИЙ ДАТЧИК #3 Датчик Bosch")
        var pin = window.kernel.veskoDescription.analogInputs
        fuel.channelInComboBox.currentIndex = 0
        fuel.channelInComboBox.activated(0)
        tryCompare(fuel.infoLabel, "text", caps("Пин " + pin.pin[0] + ", " + pin.description[0] + " занят ") + "Мой датчик.")
        compare(fuel.infoLabel.font.capitalization, Font.MixedCase)
        compare(fuel.infoLabel.color, Qt.color("red"))
    }

    // a stored input the list does not offer is shown as not chosen
    function test_missingStoredInput() {
        dash.sensors[17].inputDataSource = VeskoEnums.InputSourceCustomCan
        dash.sensors[17].inputSourceIndex = 2
        var msgs = dash.extra.customCan.canInMessages
        msgs[0].isMessageEnabled = true
        msgs[3].isMessageEnabled = true
        var page = openPage("allSensorsConfigDialog")
        var speed = row(page, 17)
        compare(speed.channelTypeComboBox.currentText, "CAN")
        verify(speed.channelInComboBox.visible)
        compare(speed.channelInComboBox.currentIndex, -1)
        verify(speed.channelInComboBox.focusHighlight)
        compare(speed.infoLabel.text, caps("<- Выберите нужный CAN фильтр"))
        compare(speed.infoLabel.color, Qt.color("red"))
        verify(!speed.configBtn.enabled)
        compare(dash.hasChanges, false)
    }

    // the CAN choice: none enabled, one, several
    function test_canChoice() {
        var page = openPage("allSensorsConfigDialog")
        var boost = row(page, 13)
        var can = boost.channelTypeComboBox.count - 1
        boost.channelTypeComboBox.currentIndex = can
        compare(boost.channelTypeComboBox.currentIndex, 0)
        compare(dash.sensors[13].inputDataSource, 0)
        verify(dash.sensorsHasChanges)
        var box = findChild(window.contentItem, "messageBox")
        verify(box)
        compare(box.dialogTitle, "Не настроен ни один CAN Фильтр")
        box.cancelClicked()

        dash.extra.customCan.canInMessages[5].isMessageEnabled = true
        boost.channelTypeComboBox.currentIndex = can
        compare(dash.sensors[13].inputDataSource, VeskoEnums.InputSourceCustomCan)
        compare(dash.sensors[13].inputSourceIndex, 5)
        compare(dash.extra.customCan.canAnalogInputs[13].canInMessageIndex, 5)
        var decoder = findChild(page, "customCanPopup")
        tryVerify(function() { return decoder.isActive })
        compare(page.dialogTitle.text, "Прием <- " + dash.sensors[13].sensorName + " <- "
                + boost.channelInComboBox.currentText)
        // opening repaired the blank slot: multiplier and divider 1, flagged
        var slot = dash.extra.customCan.canAnalogInputs[13]
        compare([slot.dataMask, slot.dataValueMultiplier, slot.dataValueDivider, slot.isInputEnabled],
                [0xFF, 1, 1, true])
        page.customBackButtonAction()
        verify(!decoder.isActive)
        compare(boost.infoLabel.textFormat, Text.RichText)
        verify(boost.infoLabel.text.indexOf("UNSIGNED_8BIT") > 0)
    }

    // a pulse input held by a lamp is greyed; the speed gets another one and its coefficient
    function test_pulseInputs() {
        var lamp = dash.extra.lamps[2]
        lamp.inChannelType = VeskoEnums.ChannelType_VeskoInputsState
        lamp.inChannel = 0
        var page = openPage("allSensorsConfigDialog")
        var speed = row(page, 17)
        var stored = dash.sensors[17].inputDataSource
        speed.channelTypeComboBox.currentIndex = 1 // "Импульсный датчик"
        var inputs = speed.channelInComboBox
        verify(inputs.visible)
        verify(inputs.isIndexDisabled(0))
        verify(inputs.getModelText(0).indexOf(" — занят индикатором: Левый поворотник") > 0)
        compare(speed.infoLabel.text, caps("<- Выберите нужный вход"))
        compare(dash.sensors[17].inputDataSource, stored)
        inputs.currentIndex = 2
        inputs.activated(2)
        compare(dash.sensors[17].inputDataSource, VeskoEnums.InputSourceFrequency)
        compare(dash.sensors[17].inputSourceIndex, 2)
        verify(!findChild(page, "freqInputSettingsPopUp").isActive)
        var extraFlag = dash.extraSettingsHasChanges
        var b = AppStyle.basicRowHeight
        tryCompare(speed, "height", 1.5 * b + (b - AppStyle.comboHeight) / 2) // grown to two lines
        mouseClick(speed.configBtn)
        var panel = findChild(page, "freqInputSettingsPopUp")
        tryVerify(function() { return panel.isActive })
        compare(dash.extraSettingsHasChanges, extraFlag)
        var field = findChild(panel, "freqCoeffFloatField")
        field.text = "2.5"
        compare(dash.extra.inputCaptureCorrection[2], 2500)
        verify(dash.extraSettingsHasChanges)
        field.text = "0"
        compare(dash.extra.inputCaptureCorrection[2], 0) // a coefficient of 0 is taken
        field.text = "1000.5"
        compare(dash.extra.inputCaptureCorrection[2], 0)
        page.customBackButtonAction()
        // a stored 0 opens as an accepted text
        mouseClick(speed.configBtn)
        tryVerify(function() { return panel.isActive })
        compare(field.text, "0.00")
        verify(field.acceptableInput)
        field.text = "2.5"
        compare(dash.extra.inputCaptureCorrection[2], 2500)
        tryVerify(function() { return findChild(panel, "calibrateSpeedBtn").visible })
        page.customBackButtonAction()
        compare(speed.infoLabel.text, caps("Коеффициент: 2.500"))
    }

    // a gauge named on the page "+" opens shows on the sources page at once
    function test_plusReloads() {
        dash.customSensors[4].config = 2
        var page = openPage("allSensorsConfigDialog")
        var list = findChild(page, "listOfSensors")
        compare(list.count, 19)
        page.extraButtonRight.clicked()
        tryCompare(stack, "busy", false)
        var gauges = stack.currentItem
        compare(gauges.objectName, "UserCustomSensorDialog")
        var rowItem = null
        tryVerify(function() { rowItem = findChild(gauges, "gaugeRow_4"); return rowItem !== null })
        wait(0) // the page listens one turn after the push
        findChild(rowItem, "sensorNameField").text = "EGT3"
        tryCompare(page, "rowsLeft", 0) // the list fills in again
        compare(list.count, 20)
        compare(list.model.get(0).idd, 104)
        compare(list.model.get(0).title, "\u2068EGT3\u2069") // the user's name, marked to show as written
    }

    function test_userGauges() {
        var page = openPage("userCustomSensorDialog")
        var signals = []
        page.customHasChangesSignal.connect(function(i) { signals.push(i) })
        var gauge = dash.customSensors[2]
        gauge.maxPossibleValue = 7
        var rowItem = null
        tryVerify(function() { rowItem = findChild(page, "gaugeRow_2"); return rowItem !== null })
        var field = findChild(rowItem, "sensorNameField")
        var combo = findChild(rowItem, "sensorTypeCombo")
        verify(!combo.enabled)
        compare(dash.hasChanges, false)
        field.text = "B"
        compare(gauge.customShortName, "B")
        compare(gauge.maxPossibleValue, 32000) // set up once, for group 0
        compare(signals, [2])
        verify(dash.customSensorsHasChanges)
        verify(combo.enabled)
        gauge.maxPossibleValue = 5
        field.text = "Bo"
        compare(gauge.maxPossibleValue, 5) // no second set-up
        compare(signals, [2, 2])
        // a name that does not fit the device's field is refused
        field.text = "€€€€€€€€€€€" // 11 characters, 33 bytes
        compare(gauge.customShortName, "Bo")
        gauge.inputDataSource = VeskoEnums.InputSourceAnalog
        field.text = "   "
        compare(gauge.customShortName, "")
        compare(gauge.inputDataSource, 0)
        verify(!combo.enabled)
        compare(signals, [2, 2, 2])
    }

    // the decoder editors keep what the device block can hold
    function test_canEditors() {
        dash.extra.customCan.canInMessages[1].isMessageEnabled = true
        dash.extra.customCan.canInMessages[1].isFrameSet = true
        dash.sensors[3].inputDataSource = VeskoEnums.InputSourceCustomCan
        dash.sensors[3].inputSourceIndex = 1
        var slot = dash.extra.customCan.canAnalogInputs[3]
        slot.canInMessageIndex = 1
        slot.dataByteIndex = 7
        slot.dataMask = 0x0F
        slot.isSetupByMask = true
        var page = openPage("allSensorsConfigDialog")
        var water = row(page, 3)
        water.configClickedFunction()
        var can = findChild(page, "customCanPopup")
        verify(can.isActive)
        var frame = can.frameIdSpinBox
        verify(frame.enabled)
        frame.value = 61
        compare(frame.value, 60)
        compare(slot.frameId, 60)
        can.hexMaskField.text = "0x0"
        compare(slot.dataMask, 0x0F) // a mask of 0 is not written
        can.hexMaskField.text = "0x1F"
        compare([slot.dataMask, slot.isSetupByMask], [0x1F, true])
        can.multiplierField.text = "0"
        compare(slot.dataValueMultiplier, 1)
        can.forceStateRadioBtn.checked = true
        compare(slot.isSetValueOnTimeout, true)
        can.forceValueIntField.text = "-2"
        compare(slot.dataValueOnTimeout, -2)
        can.forceValueIntField.text = "40000"
        compare(slot.dataValueOnTimeout, -2) // beyond what the field holds
        can.dataSizeCombo.currentIndex = 2 // 16bit(unsigned) at byte 7
        compare([slot.dataByteIndex, slot.dataMask, slot.isSetupByMask], [6, 0xFFFF, false])
        compare(can.byteOffsetSpinBox.value, 6)
        can.swapBytesCombo.currentIndex = 1
        compare(slot.isSwapBytes, true)
        page.customBackButtonAction()
        verify(water.infoLabel.text.indexOf("ИНДЕКС В ЦЕПОЧКЕ КАДРОВ: <font color='#000000'>60</font>") > 0)
    }

    function test_manualCalibrationOffline() {
        dash.customAnalogSensors[2].sensorType = VeskoEnums.ManualCalibration_CustomAnalogType
        dash.sensors[1].inputDataSource = VeskoEnums.InputSourceCustomAnalog
        dash.sensors[1].analogTableID = 2
        dash.sensors[1].inputSourceIndex = 4
        var page = openPage("allSensorsConfigDialog")
        var oil = row(page, 1)
        tryVerify(function() { return oil.showCalibration.visible })
        compare(oil.infoLabel.text, caps("Пользовательский датчик #3 "))
        mouseClick(oil.showCalibration)
        var info = null
        tryVerify(function() { info = findChild(window.contentItem, "infoDialog"); return info !== null })
        compare(info.infoMessageText, "Вы не подключены к Vesko")
        compare(oil.showCalibration.isClicked, false)
    }

    // ECU mode: a sensor with another source asks first; any close without OK keeps it
    function test_ecuSwitch() {
        dash.commonSettings.currEcuProtocol = 5
        var oil = dash.sensors[1]
        oil.inputDataSource = VeskoEnums.InputSourceAnalog
        oil.inputSourceIndex = 2
        var page = openPage("listOfSensorsByInputSource", { setEcu: true })
        var rowItem = null
        tryVerify(function() { rowItem = findChild(page, "sensorRow_1"); return rowItem !== null })
        var sw = findChild(rowItem, "enablChkBox")
        compare(sw.checked, false)
        findChild(page, "listOfSensors").positionViewAtEnd() // switched off: at the end
        mouseClick(sw)
        var box = findChild(window.contentItem, "messageBox")
        verify(box)
        compare(box.dialogText, "Данный показатель уже подключен используя\nАналоговый вход #3\n\nХотите переназначить?")
        compare(sw.checked, true)
        box.close() // Escape or a press beside the box
        tryCompare(sw, "checked", false)
        tryVerify(function() { return findChild(window.contentItem, "messageBox") === null })
        compare(oil.inputDataSource, VeskoEnums.InputSourceAnalog)
        compare(dash.sensorsHasChanges, false)
        mouseClick(sw)
        box = findChild(window.contentItem, "messageBox")
        box.acceptClicked()
        tryVerify(function() { return findChild(window.contentItem, "messageBox") === null })
        compare(oil.inputDataSource, VeskoEnums.InputSourceEcu)
        verify(dash.sensorsHasChanges)
        compare(sw.checked, true)
        mouseClick(sw)
        compare(oil.inputDataSource, VeskoEnums.InputSourceNo)
        compare(sw.checked, false)
    }

    // warnings mode: the switch writes the warning and follows it when changed elsewhere
    function test_warningSwitch() {
        var gauge = dash.customSensors[0]
        gauge.config = 2
        gauge.customShortName = "Boost"
        var page = openPage("listOfSensorsByInputSource", { setWarnings: true })
        var rowItem = null
        tryVerify(function() { rowItem = findChild(page, "sensorRow_100"); return rowItem !== null })
        var sw = findChild(rowItem, "enablChkBox")
        compare(sw.checked, false)
        findChild(page, "listOfSensors").positionViewAtEnd()
        mouseClick(sw)
        compare(gauge.isWarningEnable, true)
        verify(dash.customSensorsHasChanges)
        verify(!dash.sensorsHasChanges)
        gauge.isWarningEnable = false // as a warning overlay would
        compare(sw.checked, false)
        var battery = findChild(page, "sensorRow_12")
        compare(findChild(battery, "subTitle").text, "Встроенный")
    }
}
