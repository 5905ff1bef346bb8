import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs

// The user analog sensors page, its table editor and raw readings panel, and
// the gear and speed calibration overlays in the real window, without a
// device: what reaches the model, which flags rise and what the user sees.
TestCase {
    id: tc
    name: "AnalogPages"
    when: windowShown

    property var window: null
    property var stack: null
    readonly property var dash: DevSettings.dash

    function init() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = 1280
        window.height = 800
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = findChild(window.contentItem, "settingsStack")
        verify(stack)
        freeDefinitions()
        dash.hasChanges = false
    }
    // no sensor takes its value through a user definition, so that type changes are free
    function freeDefinitions() {
        var lists = [dash.sensors, dash.customSensors]
        for (var l = 0; l < lists.length; ++l)
            for (var i = 0; i < lists[l].length; ++i)
                if (lists[l][i].inputDataSource === VeskoEnums.InputSourceCustomAnalog)
                    lists[l][i].inputDataSource = VeskoEnums.InputSourceNo
        for (i = 0; i < 20; ++i)
            dash.customAnalogSensors[i].sensorType = VeskoEnums.Disabled_CustomAnalogType
    }
    function cleanup() {
        window.kernel.veskoStatus = VeskoEnums.VeskoOffline
        dash.reloadFromStruct()
        dash.hasChanges = false
        AppSettings.gear_settings_isUseDiff = true
        AppSettings.gear_settings_isGearsKnown = true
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

    function openPage() {
        var page = stack.push(stack.pages.customAnalogSensors)
        verify(page)
        tryCompare(stack, "busy", false)
        tryCompare(page, "rowsLeft", 0) // the rows fill in one a turn
        return page
    }
    function row(page, i) {
        var r = null
        tryVerify(function() { r = findChild(page, "row_" + i); return r !== null && r.inited }, 2000, "row " + i)
        return r
    }
    function tableRows(r) {
        var rows = []
        for (var i = 0; i < 32; ++i) {
            var t = findChild(r, "tableRow_" + i)
            if (t)
                rows.push(t)
        }
        return rows
    }
    // A row of the gear list as it stands: a change of the count makes every row anew
    // at the list's next layout, and until then the rows let go are still found by
    // name, off the list (no parent).
    function gearRow(list, i) {
        var r = null
        tryVerify(function() { r = findChild(list, "row_" + i); return r !== null && r.parent !== null }, 2000, "gear row " + i)
        return r
    }
    function overlay(name) { return findChild(window.contentItem, name) }
    function opened(name) {
        var item = null
        tryVerify(function() { return (item = overlay(name)) !== null }, 2000, name + " opens")
        waitForRendering(item)
        return item
    }
    function infoTexts() {
        var texts = []
        var kids = window.contentItem.children
        for (var i = 0; i < kids.length; ++i)
            if (kids[i].objectName === "infoDialog")
                texts.push(kids[i].infoMessageText)
        return texts
    }
    function typeText(field, text) {
        field.forceActiveFocus()
        field.selectAll()
        keyClick(Qt.Key_Backspace)
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
    }
    function choose(combo, index) {
        combo.currentIndex = index
        combo.activated(index)
    }
    function setTable(def, rows) {
        var table = def.analogTable
        for (var r = 0; r < rows.length; ++r)
            table[r] = rows[r]
        def.analogTable = table
    }

    // ---- definitions page ----

    function test_opensWithoutFlags() {
        var def = dash.customAnalogSensors[1]
        def.sensorType = VeskoEnums.Linear5V_CustomAnalogType
        def.linearA = 2.5
        def.name = "Давление"
        dash.customAnalogSensors[2].sensorType = 9
        var page = openPage()
        compare(page.dialogTitle.text, "Здесь можно добавить свои датчики")
        compare(page.sensorsList.count, 20)
        var first = row(page, 0)
        compare(first.state, "disabledState")
        compare(first.color, Qt.color("#dedede"))
        compare(first.nameField.placeholderText, "без имени")
        var lin = row(page, 1)
        compare(lin.state, "linearState")
        compare(lin.nameField.text, "Давление")
        compare(findChild(lin, "linearAField").text, "2.500")
        compare(findChild(lin, "linearBField").text, "0.00")
        verify(findChild(lin, "linear").visible)
        // a stored type beyond the list: off, on the light background, no text
        var odd = row(page, 2)
        compare(odd.state, "disabledState")
        compare(odd.color, Qt.color("#F4F5F7"))
        compare(odd.typeCombo.currentText, "")
        compare(dash.hasChanges, false)
        verify(!page.applyButtonRight.visible)
        // the page is offline: no multimeter
        verify(!page.extraButtonRight.visible)
    }

    function test_tableSizeBelowTwoIsRaised() {
        dash.customAnalogSensors[4].tableSize = 0
        var page = openPage()
        row(page, 4)
        compare(dash.customAnalogSensors[4].tableSize, 2)
        verify(dash.customAnalogSensorsHasChanges)
        verify(page.applyButtonRight.visible)
    }

    function test_tableEditor() {
        var def = dash.customAnalogSensors[0]
        def.sensorType = VeskoEnums.Table5V_CustomAnalogType
        def.tableSize = 5
        setTable(def, [[0, 500], [1.5, 1000], [2, 2000], [3.25, 3000], [4, 4500]])
        var page = openPage()
        var r = row(page, 0)
        compare(r.state, "showVoltTableState")
        verify(r.tableButton.visible)
        mouseClick(r.tableButton)
        tryCompare(r, "height", r.openHeight)
        compare(r.openHeight, 1.5 * AppStyle.basicRowHeight + 5 * page.tableRowHeight + AppStyle.basicRowHeight / 8)
        var rows = tableRows(r)
        compare(rows.length, 5)
        compare(rows[0].valueField.text, "0.00")
        compare(rows[1].valueField.text, "1.500")
        compare(rows[4].inputField.text, "4500")
        compare(findChild(r, "unitsCaption").text, "милливольты")
        compare(dash.customAnalogSensorsHasChanges, false, "opening the table writes nothing")

        // 5 -> 3 -> 5: rows 4 and 5 come back with their values; all 32 rows stay stored
        choose(r.sizeCombo, 1)
        compare(def.tableSize, 3)
        verify(dash.customAnalogSensorsHasChanges)
        compare(tableRows(r).length, 3)
        compare(def.analogTable[4][1], 4500)
        choose(r.sizeCombo, 3)
        rows = tableRows(r)
        compare(rows.length, 5)
        compare(rows[3].valueField.text, "3.250")
        compare(rows[4].inputField.text, "4500")

        // entries: 5000 mV is stored, 5001 is red and not; results up to three decimals
        typeText(rows[2].inputField, "5001")
        compare(rows[2].inputField.color, Qt.color("red"))
        compare(def.analogTable[2][1], 500)
        keyClick(Qt.Key_Backspace)
        keyClick("0")
        compare(def.analogTable[2][1], 5000)
        typeText(rows[2].inputField, "")
        compare(rows[2].inputField.backColor, "#ff7f7f")
        compare(def.analogTable[2][1], 5000)
        typeText(rows[1].valueField, "-9999")
        compare(def.analogTable[1][0], -9999)
        typeText(rows[1].valueField, "12.3456")
        compare(rows[1].valueField.text, "12.345", "a fourth decimal is refused")
        fuzzyCompare(def.analogTable[1][0], 12.345, 1e-4)

        // a resistance table takes inputs up to 999999 and keeps the table open
        choose(r.typeCombo, VeskoEnums.TableResistance_CustomAnalogType)
        compare(def.sensorType, 3)
        compare(findChild(r, "unitsCaption").text, "омы")
        typeText(tableRows(r)[0].inputField, "999999")
        compare(def.analogTable[0][1], 999999)
        // to the line and back: the table shows open again
        choose(r.typeCombo, VeskoEnums.Linear5V_CustomAnalogType)
        tryCompare(r, "height", AppStyle.basicRowHeight)
        choose(r.typeCombo, VeskoEnums.Table5V_CustomAnalogType)
        verify(r.tableOpen)
        // the voltage table marks a stored input above 5000
        compare(tableRows(r)[0].inputField.color, Qt.color("red"))
    }

    function test_rangeTable() {
        var def = dash.customAnalogSensors[3]
        def.sensorType = VeskoEnums.RangeTable_CustomAnalogType
        def.tableSize = 2
        def.rangeTolerance = 100
        setTable(def, [[1, 2500], [2, 50]])
        var page = openPage()
        var r = row(page, 3)
        mouseClick(r.tableButton)
        tryCompare(r, "height", r.openHeight)
        wait(500) // the list scrolls the row to the top
        var rows = []
        tryVerify(function() { rows = tableRows(r); return rows.length === 2 })
        tryVerify(function() { return findChild(r, "toleranceField").visible })
        compare(rows[0].rangeLabel.text, "Диапазон от 2400 до 2600")
        compare(rows[1].rangeLabel.text, "Диапазон от -50 до 150")
        verify(rows[0].rangeLabel.visible)
        var tol = findChild(r, "toleranceField")
        typeText(tol, "65535")
        compare(def.rangeTolerance, 6553)
        typeText(tol, "0")
        compare(def.rangeTolerance, 0)
        verify(!rows[0].rangeLabel.visible)
        mouseClick(findChild(r, "gearboxHelp"))
        var help = null
        tryVerify(function() { return (help = overlay("infoDialog")) !== null })
        compare(help.busyTimeout, 60000)
        verify(help.ignoreHideBusy)
    }

    // a definition in use keeps a type its sensor's input cannot take
    function test_refusedTypeChange() {
        var def = dash.customAnalogSensors[5]
        def.sensorType = VeskoEnums.ManualCalibration_CustomAnalogType
        var oil = dash.sensors[VeskoEnums.OilPressure_index]
        oil.inputDataSource = VeskoEnums.InputSourceCustomAnalog
        oil.analogTableID = 5
        oil.inputSourceIndex = 6
        dash.hasChanges = false
        var page = openPage()
        var r = row(page, 5)
        compare(r.state, "calibrateState")
        choose(r.typeCombo, VeskoEnums.Linear5V_CustomAnalogType)
        compare(r.typeCombo.currentIndex, VeskoEnums.ManualCalibration_CustomAnalogType)
        compare(r.state, "calibrateState")
        compare(def.sensorType, VeskoEnums.ManualCalibration_CustomAnalogType)
        compare(dash.hasChanges, false)
        var pin = window.kernel.veskoDescription.analogInputs
        tryVerify(function() { return infoTexts().length === 1 })
        compare(infoTexts()[0].indexOf("Аналоговый вход " + pin.description[6] + " (пин " + pin.pin[6] + ")"), 0)
        verify(infoTexts()[0].indexOf("c 'термистор, варистор' на '0-5В датчик'") > 0)
        // a type the input takes goes through
        choose(r.typeCombo, VeskoEnums.RangeTable_CustomAnalogType)
        compare(def.sensorType, VeskoEnums.RangeTable_CustomAnalogType)
        verify(dash.customAnalogSensorsHasChanges)
    }

    function test_nameIsLimitedByBytes() {
        var page = openPage()
        var r = row(page, 7)
        // every keystroke stores the whole text; the 16th Cyrillic letter is refused
        r.nameField.text = "абвгдеёжзийклмн"
        compare(dash.customAnalogSensors[7].name, "абвгдеёжзийклмн")
        verify(dash.customAnalogSensorsHasChanges)
        r.nameField.text = "абвгдеёжзийклмно"
        compare(r.nameField.text, "абвгдеёжзийклмн")
        compare(dash.customAnalogSensors[7].name, "абвгдеёжзийклмн")
        r.nameField.text = ""
        compare(dash.customAnalogSensors[7].name, "")
    }

    function test_rawReadings() {
        var page = openPage()
        window.kernel.veskoStatus = VeskoEnums.VeskoOnline
        tryVerify(function() { return page.extraButtonRight.visible })
        var panel = page.settingsPopUp
        panel.replyTimeout.interval = 300
        mouseClick(page.extraButtonRight)
        verify(panel.isActive)
        verify(page.customBackButtonFunction)
        verify(panel.waiting)
        compare(panel.readingsList.opacity, 0.2)
        verify(!panel.refreshButton.enabled)
        compare(page.sensorsList.interactive, false)
        // no answer: the waiting look ends by itself
        tryCompare(panel, "waiting", false, 2000)
        verify(panel.refreshButton.enabled)

        mouseClick(panel.refreshButton)
        verify(panel.waiting)
        window.kernel.newRawAdcDataRecievedFromVesko([3300, 0, 5, 0, 0, 0, 4700, 0, 0, 2200000, 2200001])
        verify(!panel.waiting)
        compare(panel.rawListModel.count, 11)
        compare(panel.rawListModel.get(0).dataValue, "3.30 В")
        compare(panel.rawListModel.get(2).dataValue, "0.01 В")
        compare(panel.rawListModel.get(6).dataValue, "4.70 кОм")
        compare(panel.rawListModel.get(9).dataValue, "2200.00 кОм")
        compare(panel.rawListModel.get(10).dataValue, "> 2 МОм")
        // a reply of another length keeps the rows
        window.kernel.newRawAdcDataRecievedFromVesko([1, 2, 3])
        compare(panel.rawListModel.get(0).dataValue, "3.30 В")

        // Escape closes the panel first, then the page
        keyClick(Qt.Key_Escape)
        verify(!panel.isActive)
        verify(!page.customBackButtonFunction)
        compare(stack.depth, 2)
    }

    // ---- gears ----

    function test_gearDefaults() {
        dash.commonSettings.gearsCount = 5
        dash.commonSettings.diffRatio = 3900
        dash.commonSettings.gearRatios = [3251, 1955, 1310, 1000, 753, 500, 500, 500, 500, 500, 500, 500,
                                          500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500]
        dash.sensors[VeskoEnums.Gear_index].inputDataSource = VeskoEnums.InputSourceNo
        dash.hasChanges = false
        window.gearSettingsDialogShow()
        var g = opened("GearSettingsDialog")
        var texts = []
        var list = g.gearsListView
        tryCompare(list, "count", 6)
        for (var i = 0; i < list.count; ++i)
            texts.push(gearRow(list, i).ratioField.text)
        compare(texts, ["3.900", "3.251", "1.955", "1.310", "1.000", "0.753"])
        compare(gearRow(list, 0).numLabel.text, "Главная\nпара")
        compare(g.sourceCombo.currentIndex, 0)
        compare(dash.hasChanges, false)

        // the calculated source shows the panel; the count follows the spin box
        choose(g.sourceCombo, 1)
        compare(dash.sensors[VeskoEnums.Gear_index].inputDataSource, VeskoEnums.InputSourceCalculated)
        verify(dash.sensorsHasChanges)
        g.gearsCountSpinBox.value = 3
        compare(dash.commonSettings.gearsCount, 3)
        verify(dash.commonSettingsHasChanges)
        tryCompare(list, "count", 4)
        g.gearsCountSpinBox.value = 12
        tryCompare(list, "count", 13)

        // a ratio up to 65.535; above it nothing is stored
        var third = gearRow(list, 3)
        third.ratioField.forceActiveFocus()
        third.ratioField.text = "65,535"
        compare(dash.commonSettings.gearRatios[2], 65535)
        third.ratioField.text = "65.536"
        verify(!third.ratioField.acceptableInput)
        compare(dash.commonSettings.gearRatios[2], 65535)
        var diff = gearRow(list, 0).ratioField
        diff.forceActiveFocus()
        diff.text = "3,7"
        compare(dash.commonSettings.diffRatio, 3700)

        // results: gear 3 is taken, gear 0 and gears beyond the count are not
        window.kernel.newGearCalibrationValueRecieved(4, 1234, true)
        compare(dash.commonSettings.gearRatios[3], 1234)
        compare(gearRow(list, 4).ratioField.text, "1.234")
        var before = dash.commonSettings.gearRatios
        window.kernel.newGearCalibrationValueRecieved(0, 999, true)
        window.kernel.newGearCalibrationValueRecieved(13, 999, true)
        compare(dash.commonSettings.gearRatios, before)
    }

    function test_gearOptions() {
        dash.sensors[VeskoEnums.Gear_index].inputDataSource = VeskoEnums.InputSourceCalculated
        dash.commonSettings.gearsCount = 0
        dash.hasChanges = false
        window.gearSettingsDialogShow()
        var g = opened("GearSettingsDialog")
        compare(g.sourceCombo.currentIndex, 1)
        // a stored count outside 2..12 shows the bound and writes nothing
        compare(g.gearsCountSpinBox.value, 2)
        tryCompare(g.gearsListView, "count", 3)
        compare(dash.hasChanges, false)

        var noDiff = findChild(g, "isNoUseDiff")
        mouseClick(noDiff)
        verify(noDiff.checked, "the click reaches the option")
        compare(dash.commonSettings.diffRatio, 3900)
        verify(dash.commonSettingsHasChanges)
        verify(!AppSettings.gear_settings_isUseDiff)
        var diffRow = gearRow(g.gearsListView, 0)
        verify(!diffRow.ratioField.enabled)
        tryCompare(diffRow.ratioField, "opacity", 0.5)

        var calc = findChild(gearRow(g.gearsListView, 1), "calibrateGearButton")
        verify(!calc.visible)
        mouseClick(findChild(g, "isNoGearsKnown"))
        verify(!AppSettings.gear_settings_isGearsKnown)
        verify(calc.visible)
        verify(!findChild(diffRow, "calibrateGearButton").visible)

        // offline: both calibrations only explain
        calc.clicked()
        g.wheelButton.clicked()
        tryVerify(function() { return infoTexts().length === 2 })
        verify(!g.gearSelect.visible)

        // online the chooser lists the gears of the spin box
        window.kernel.veskoStatus = VeskoEnums.VeskoOnline
        g.gearsCountSpinBox.value = 4
        g.wheelButton.clicked()
        verify(g.gearSelect.visible)
        compare(g.gearSelect.count, 5)
        compare(g.gearSelect.textAt(4), " по 4 передаче")

        // closing keeps the edits and their flags
        g.hideThisDialog()
        tryVerify(function() { return overlay("GearSettingsDialog") === null })
        verify(dash.commonSettingsHasChanges)
        compare(dash.commonSettings.gearsCount, 4)
    }

    function test_gearFromSensorPage() {
        window.createOverlay("qrc:/VESKO/qml/dialogs/GearSettingsDialog.qml", { isFromAllSensorsConfigDialog: true })
        var g = opened("GearSettingsDialog")
        verify(!g.applyAtOnce)
        verify(!g.sourceCombo.visible)
        verify(!findChild(g, "infoLabel").visible)
        // a wheel result is stored and waits for the page's apply
        window.kernel.newGearCalibrationValueRecieved(2, 120000, false)
        compare(dash.commonSettings.wheelCircleLenght, 120000)
        verify(dash.commonSettingsHasChanges)
        tryVerify(function() { return infoTexts().indexOf("Калибровка с учетом колеса, по 2 передаче произведена успешно") >= 0 })
    }

    // ---- speed by GPS ----

    function test_speedOverlay() {
        var d = window.createOverlay("qrc:/VESKO/qml/dialogs/SpeedGpsCalibrationDialog.qml", { portN: 2, positionSourceUrl: "" })
        verify(d)
        waitForRendering(d)
        // no position source: reference mode
        verify(!d.isGpsAvailable)
        compare(findChild(d, "text3").text, "встроенный gps не найден")
        compare(findChild(d, "text1").text, "калибровка датчика скорости")
        verify(d.calibrateButton.enabled)
        // a tap on the panel's text or its empty parts closes it like the dark layer
        mouseClick(d.background, 10, 10)
        tryVerify(function() { return overlay("SpeedGpsCalibrationDialog") === null })
    }

    function test_speedOverlayGps() {
        var d = window.createOverlay("qrc:/VESKO/qml/dialogs/SpeedGpsCalibrationDialog.qml",
                                     { portN: 1, positionSourceUrl: Qt.resolvedUrl("data/FakeGpsSource.qml") })
        verify(d)
        waitForRendering(d)
        var gps = d.positionSource
        verify(gps)
        verify(d.isGpsAvailable)
        compare(findChild(d, "text1").text, "калибровка датчика скорости по GPS с мобильного телефона")
        verify(!d.calibrateButton.enabled)
        gps.speedReported(63.5 / 3.6)
        compare(d.currGpsSpeed, 64)
        compare(findChild(d, "text3").text, "64")
        verify(d.calibrateButton.enabled)
        gps.speedReported(0.4 / 3.6)
        compare(d.currGpsSpeed, 0)
        verify(!d.calibrateButton.enabled)
        gps.speedReported(NaN)
        compare(d.currGpsSpeed, 0)
        gps.methods = 0xffffffff
        verify(d.isGpsAvailable)
        gps.methods = 0xffffff00
        verify(!d.isGpsAvailable)
        gps.methods = 0x000000ff
        verify(d.isGpsAvailable)
        // on a desktop computer an error ends GPS mode for good
        gps.speedReported(20)
        gps.errorPresent = true
        verify(!d.isGpsAvailable)
        compare(d.currGpsSpeed, 0)
        verify(d.calibrateButton.enabled)
        gps.errorPresent = false
        verify(!d.isGpsAvailable)
        compare(findChild(d, "text3").text, "встроенный gps не найден")
        // new settings close it
        window.kernel.newConfigDownloadedFromVesko()
        tryVerify(function() { return overlay("SpeedGpsCalibrationDialog") === null })
    }
}
