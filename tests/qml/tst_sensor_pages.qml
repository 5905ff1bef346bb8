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
        return page
    }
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

    // two sensors stored on one pin: both rows say so at once, Apply is grey
    function test_storedDuplicate() {
        dash.sensors[1].inputDataSource = VeskoEnums.InputSourceAnalog
        dash.sensors[1].analogTableID = 13
        dash.sensors[4].inputDataSource = VeskoEnums.InputSourceAnalog
        dash.sensors[4].analogTableID = 13
        dash.sensorsHasChanges = true
        var page = openPage("allSensorsConfigDialog")
        var fuel = row(page, 4)
        var oil = row(page, 1)
        tryVerify(function() { return page.isHaveConflicts })
        compare(page.applyButtonRight.visible, true)
        compare(page.applyButtonRight.enabled, false)
        var pin = window.kernel.veskoDescription.analogInputs
        compare(fuel.infoLabel.text, "Пин " + pin.pin[0] + ", " + pin.description[0] + " занят Давление масла.")
        compare(fuel.infoLabel.color, Qt.color("red"))
        compare(oil.infoLabel.text, "Пин " + pin.pin[0] + ", " + pin.description[0] + " занят Давление топлива.")
        verify(fuel.channelInComboBox.focusHighlight)
        verify(!fuel.configBtn.enabled)
        // moving the fuel pressure to a free pin clears both once the rows check again
        fuel.channelInComboBox.currentIndex = 1
        fuel.channelInComboBox.activated(1)
        tryVerify(function() { return findChild(page, "adcInputSettingsPopUp").isActive })
        compare(page.isHaveConflicts, true) // the oil row still shows it until a pick
        var pick = null
        tryVerify(function() { pick = findChild(page, "calibration_0"); return pick !== null })
        tryCompare(findChild(page, "adcInputSettingsPopUp"), "slide", 1)
        mouseClick(pick)
        compare(dash.sensors[4].inputSourceIndex, 1)
        tryVerify(function() { return !page.isHaveConflicts })
        compare(page.applyButtonRight.enabled, true)
        compare(oil.infoLabel.text, "0-6 Бар 0.5в - 4.5в")
        compare(fuel.infoLabel.text, "AEM 30-2131-15G - 15  PSIg Brass Sensor 0-5 вольт")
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
        compare(speed.infoLabel.text, "<- Выберите нужный CAN фильтр")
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
        verify(boost.infoLabel.text.indexOf("UNSIGNED_8bit") > 0)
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
        compare(speed.infoLabel.text, "<- Выберите нужный вход")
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
        compare(dash.extra.inputCaptureCorrection[2], 2500) // a coefficient of 0 is refused
        tryVerify(function() { return findChild(panel, "calibrateSpeedBtn").visible })
        page.customBackButtonAction()
        compare(speed.infoLabel.text, "Коеффициент: 2.500")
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
}
