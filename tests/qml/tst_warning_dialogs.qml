import QtQuick
import QtTest
import VESKO 1.0

// The warning overlays on the real kernel and models, without a device: what
// they write into the model, which flags they raise and when they apply.
StandInWindow {
    id: win

    readonly property var dash: DevSettings.dash
    property var dialog: null

    SignalSpy { id: configSpy; target: win.veskoKernel; signalName: "configChangedSignal" }

    TestCase {
        id: tc
        name: "WarningDialogs"
        when: windowShown

        function init() {
            dash.hasChanges = false
            configSpy.clear()
            win.resetRecords()
        }
        function cleanup() {
            if (win.dialog)
                win.dialog.destroy()
            win.dialog = null
            dash.reloadFromStruct()
            dash.hasChanges = false
            wait(0)
        }

        function open(file, props) {
            var c = Qt.createComponent("qrc:/VESKO/qml/dialogs/" + file + ".qml")
            compare(c.status, Component.Ready, c.errorString())
            win.dialog = c.createObject(win, props || {})
            verify(win.dialog)
            waitForRendering(win.dialog)
            return win.dialog
        }
        function child(name) {
            var item = findChild(win.dialog, name)
            verify(item, name)
            return item
        }
        function save() {
            mouseClick(win.dialog.saveButton)
            tryVerify(function() { return win.warningsClosed === 1 }, 2000, "the overlay closes")
            win.dialog = null
        }
        function flags() {
            return { sensors: dash.sensorsHasChanges, common: dash.commonSettingsHasChanges, any: dash.hasChanges }
        }
        function click(item) { mouseClick(item, item.width / 2, item.height / 2) }

        // ---- sensor chooser ----
        function cell(pos) {
            return dash.skinsPos[win.veskoKernel.curSkinNum][win.veskoKernel.curSkinMode][pos]
        }
        // puts a sensor into the last cell of the current mode
        function placeInLastCell(id) {
            win.veskoKernel.saveNewSkinPos(id, 33)
            configSpy.clear()
            return 33
        }
        function tileColor(id) {
            return findChild(win.dialog, "tile_" + id).background.children[0].color
        }
        function stripIds() {
            var list = child("sensorsListView")
            var ids = []
            for (var i = 0; i < list.model.count; ++i)
                ids.push([list.model.get(i).idd, list.model.get(i).idd2])
            return ids
        }
        function test_chooser_marksTheCellsSensorAndAPickApplies() {
            var pos = placeInLastCell(VeskoEnums.WaterTemp_index)
            open("SensorMenu", { parent_id: pos })
            compare(win.dialog.currIndex, VeskoEnums.WaterTemp_index)
            compare(tileColor(VeskoEnums.WaterTemp_index), Qt.color("#F0D438"))
            compare(tileColor(VeskoEnums.OilTemp_index), Qt.color("transparent"))
            verify(child("warningsButton").visible && child("warningsButton").enabled)
            verify(child("removeButton").visible)
            verify(!child("extraButton").visible)
            click(findChild(win.dialog, "tile_" + VeskoEnums.OilTemp_index))
            tryVerify(function() { return win.warningsClosed === 1 }, 2000, "the chooser closes")
            win.dialog = null
            compare(cell(pos), VeskoEnums.OilTemp_index)
            compare(configSpy.count, 2, "applied, then the preview is told")
            verify(!dash.hasChanges)
        }
        function test_chooser_stripOfTheDefaultSettings() {
            open("SensorMenu", { parent_id: 0 })
            // an odd count: the laps start a column of their own
            compare(stripIds(), [[0, 0], [1, 2], [3, 4], [7, 9], [12, 13], [15, 16], [17, 18], [19, 21],
                                 [164, 165], [166, 167], [168, 0], [0, 0]])
            compare(child("sensorsListView").model.get(10).title2, "nil")
        }
        function test_chooser_masksAndLaps() {
            open("SensorMenu", { parent_id: 0, availableStdSensors: (1 << 2) | (1 << 16) | (1 << 19),
                                 availableCustomSensors: 0, isCircuitSensorsAvailable: false })
            compare(stripIds(), [[0, 0], [2, 16], [19, 0], [0, 0]])
        }
        function test_chooser_emptyCellOffersNoButtons() {
            var pos = placeInLastCell(0)
            open("SensorMenu", { parent_id: pos })
            verify(!child("warningsButton").visible)
            verify(!child("removeButton").visible)
            compare(child("sensorsListView").currentIndex, 0)
        }
        function test_chooser_missingCellCountsAsEmpty() {
            open("SensorMenu", { parent_id: 40 })
            compare(win.dialog.currIndex, 0)
            verify(!child("removeButton").visible)
        }
        function test_chooser_removeEmptiesTheCell() {
            var pos = placeInLastCell(VeskoEnums.WaterTemp_index)
            open("SensorMenu", { parent_id: pos })
            click(child("removeButton"))
            tryVerify(function() { return win.warningsClosed === 1 }, 2000)
            win.dialog = null
            compare(cell(pos), 0)
            verify(!dash.hasChanges)
        }
        function test_chooser_shortcuts_data() {
            return [
                { tag: "engine speed", id: 16, opens: "RpmWarningDialog" },
                { tag: "oil pressure", id: 1, opens: "OilPressureWarningDialog" },
                { tag: "water temperature", id: 3, opens: "WarningDialog" },
                { tag: "a lap sensor", id: 165, opens: "" },
                { tag: "gear", id: 19, opens: "", gear: true }
            ]
        }
        function test_chooser_shortcuts(d) {
            var pos = placeInLastCell(d.id)
            open("SensorMenu", { parent_id: pos })
            var warnings = child("warningsButton")
            compare(warnings.enabled, d.opens !== "")
            compare(child("extraButton").visible, d.gear === true)
            click(d.gear ? child("extraButton") : warnings)
            if (d.opens === "" && !d.gear) {
                wait(250)
                compare(win.warningsClosed, 0, "a disabled button does nothing")
                return
            }
            tryVerify(function() { return win.warningsClosed === 1 }, 2000)
            win.dialog = null
            compare(win.overlays, [d.gear ? "GearSettingsDialog" : d.opens])
            compare(configSpy.count, 0, "the shortcuts store nothing")
        }

        // ---- one sensor's warning ----
        function test_warning_saveWithNothingChangedRaisesNoFlag() {
            open("WarningDialog", { currIndex: VeskoEnums.WaterTemp_index, applyOnSave: true })
            save()
            compare(flags(), { sensors: false, common: false, any: false })
            compare(configSpy.count, 0, "nothing applied")
        }
        function test_warning_delay255SavesAndFlags() {
            var s = dash.sensors[VeskoEnums.WaterTemp_index]
            s.sensorAutoWarningOffDelay = 255
            open("WarningDialog", { currIndex: VeskoEnums.WaterTemp_index, applyOnSave: false })
            compare(child("autoWarningOffTimeSpinBox").value, 240)
            verify(child("autoDisableWarningCheckBox").checked)
            save()
            compare(s.sensorAutoWarningOffDelay, 240)
            compare(flags(), { sensors: true, common: false, any: true })
            compare(configSpy.count, 0, "opened from a settings page: only the flag")
        }
        function test_warning_delayOffStaysOffAndOnStores30() {
            var s = dash.sensors[VeskoEnums.WaterTemp_index]
            s.sensorAutoWarningOffDelay = 0
            s.isWarningEnable = true
            open("WarningDialog", { currIndex: VeskoEnums.WaterTemp_index, applyOnSave: false })
            compare(child("autoWarningOffTimeSpinBox").value, 30)
            verify(!child("autoWarningOffTimeSpinBox").enabled)
            click(child("autoDisableWarningCheckBox"))
            save()
            compare(s.sensorAutoWarningOffDelay, 30)
        }
        function test_warning_floatSensorShowsHundredths() {
            var s = dash.sensors[VeskoEnums.OilTemp_index]
            s.isFloat = true
            s.isWarningIfMore = true
            s.isWarningEnable = true
            s.maxPossibleValue = 1000
            s.warningValueMax = 250
            open("WarningDialog", { currIndex: VeskoEnums.OilTemp_index, applyOnSave: true })
            var upper = child("ifMoreWarningSpinbox")
            verify(upper.visible)
            verify(!child("ifLowerWarningSpinbox").visible)
            compare(upper.displayText, "2.50 ")
            click(upper.plusButton)
            compare(upper.displayText, "2.60 ")
            save()
            compare(s.warningValueMax, 260)
            compare(configSpy.count, 1, "from the dashboard the save applies")
            compare(dash.hasChanges, false)
        }
        function test_warning_thresholdAboveTheMaximumSavesTheMaximum() {
            var s = dash.sensors[VeskoEnums.WaterTemp_index]
            s.isWarningIfMore = false
            s.maxPossibleValue = 120
            s.warningValueMin = 300
            open("WarningDialog", { currIndex: VeskoEnums.WaterTemp_index, applyOnSave: false })
            var lower = child("ifLowerWarningSpinbox")
            compare(lower.value, 120)
            compare(child("ifLowerCaption").text, "Если значение ниже")
            save()
            compare(s.warningValueMin, 120)
            verify(dash.sensorsHasChanges)
        }
        function test_warning_switchesKeepTheirStatesWhileWarningsAreOff() {
            var s = dash.sensors[VeskoEnums.WaterTemp_index]
            s.isWarningEnable = true
            s.isFullscreenWarningEnabled = true
            s.isUseShiftLight = true
            open("WarningDialog", { currIndex: VeskoEnums.WaterTemp_index, applyOnSave: false })
            click(child("warningEnableCheckBox"))
            verify(!child("useShiftLight").enabled)
            save()
            compare([s.isWarningEnable, s.isFullscreenWarningEnabled, s.isUseShiftLight], [false, true, true])
        }
        function test_warning_sensorWithoutObjectClosesUnwritten() {
            open("WarningDialog", { currIndex: 50, applyOnSave: true })
            tryVerify(function() { return win.warningsClosed === 1 }, 2000)
            win.dialog = null
            compare(flags(), { sensors: false, common: false, any: false })
        }
        function test_warning_newSettingsCloseWithoutWriting() {
            var s = dash.sensors[VeskoEnums.WaterTemp_index]
            var before = s.isWarningEnable
            open("WarningDialog", { currIndex: VeskoEnums.WaterTemp_index, applyOnSave: true })
            click(child("warningEnableCheckBox"))
            win.veskoKernel.newConfigDownloadedFromVesko()
            tryVerify(function() { return win.warningsClosed === 1 }, 2000)
            win.dialog = null
            compare(s.isWarningEnable, before)
            verify(!dash.hasChanges)
        }

        // ---- shift lights ----
        function setTacho(max, g, y, r) {
            var t = dash.sensors[VeskoEnums.EngineRpm_index]
            t.maxPossibleValue = max
            t.preWarningValue = g
            t.warningValueMin = y
            t.warningValueMax = r
            return t
        }
        function starts() {
            return [win.dialog.maxRpm, win.dialog.greenStart, win.dialog.yellowStart, win.dialog.redStart]
        }
        function boxes() {
            return [child("redLineSpinBox").value, child("greenSpinBox").value, child("yellowSpinBox").value,
                    child("redSpinBox").value]
        }
        function test_rpm_opensAsStoredAndSendsNothing() {
            var t = setTacho(8000, 5000, 6000, 7000)
            t.isUseShiftLight = true
            t.isWarningIfMore = false
            t.isWarningEnable = true
            dash.commonSettings.shiftLightPwmDuty = 70
            dash.hasChanges = false
            open("RpmWarningDialog", { applyOnSave: true })
            compare(boxes(), [8000, 5000, 6000, 7000])
            compare(child("brightnessSlider").value, 70)
            compare(child("brightnessLabel").text, "Яркость 70%")
            compare(child("greenLamp").color, Qt.color("green"))
            compare(child("yellowLamp").color, Qt.color("gray"))
            compare(child("scaleLabel_1").text, "4500")
            compare(child("scaleLabel_7").text, "7500")
            compare(child("greenButton").x, 0.25 * child("shiftLightCustomSlider").width)
            save()
            compare(flags(), { sensors: false, common: false, any: false })
            compare(configSpy.count, 0)
        }
        function test_rpm_redLinePlusResetsZonesAndBoxesFollow() {
            setTacho(7000, 3000, 4500, 6000)
            open("RpmWarningDialog", { applyOnSave: true })
            click(child("redLineSpinBox").plusButton)
            compare(starts(), [8000, 5000, 5400, 5800])
            compare(boxes(), [8000, 5000, 5400, 5800])
            click(child("redLineSpinBox").minusButton)
            compare(starts(), [7000, 5000, 5400, 5800])
            save()
            var t = dash.sensors[VeskoEnums.EngineRpm_index]
            compare([t.maxPossibleValue, t.preWarningValue, t.warningValueMin, t.warningValueMax], [7000, 5000, 5400, 5800])
            compare(configSpy.count, 1, "applied once")
            verify(!dash.hasChanges)
        }
        function test_rpm_zoneBoxesStopAtTheirNeighbours() {
            setTacho(7000, 5950, 6000, 6950)
            open("RpmWarningDialog", { applyOnSave: false })
            click(child("greenSpinBox").plusButton)
            click(child("yellowSpinBox").minusButton)
            click(child("redSpinBox").plusButton)
            compare(starts(), [7000, 5950, 6000, 6950])
            click(child("greenSpinBox").minusButton)
            compare(boxes(), [7000, 5900, 6000, 6950])
        }
        function test_rpm_heldZoneBoxRepeatsTheStep() {
            setTacho(8000, 5000, 6000, 7000)
            open("RpmWarningDialog", { applyOnSave: false })
            var plus = child("yellowSpinBox").plusButton
            mousePress(plus)
            tryVerify(function() { return win.dialog.yellowStart >= 6200 }, 3000, "holding repeats")
            mouseRelease(plus)
            var held = win.dialog.yellowStart
            compare(held % 50, 0)
            verify(held <= 6950)
            compare(child("yellowSpinBox").value, held, "the box shows the start")
        }
        function test_rpm_outOfOrderStartsShowAsStored() {
            setTacho(16000, 14000, 13000, 12000)
            open("RpmWarningDialog", { applyOnSave: false })
            compare(boxes(), [16000, 14000, 13000, 12000])
            save()
            compare(flags(), { sensors: false, common: false, any: false }, "an untouched red line is not written")
        }
        function test_rpm_dragSnapsAndStopsAtTheNeighbour() {
            setTacho(7000, 4000, 5000, 6000)
            open("RpmWarningDialog", { applyOnSave: false })
            var scale = child("shiftLightCustomSlider")
            var handle = child("yellowButton")
            var W = scale.width
            // far to the right in a few moves, then release
            mousePress(handle, handle.width / 2, handle.height / 2)
            for (var i = 1; i <= 4; ++i)
                mouseMove(handle, handle.width / 2 + i * W / 16, handle.height / 2)
            mouseRelease(handle, handle.width / 2, handle.height / 2)
            var y = win.dialog.yellowStart
            compare(y % 50, 0)
            // one handle width (about 88 rpm here) below the red start, snapped
            compare(y, 5900)
            compare(child("yellowSpinBox").value, y)
            // the green handle cannot pass yellow either
            handle = child("greenButton")
            mousePress(handle, handle.width / 2, handle.height / 2)
            for (i = 1; i <= 6; ++i)
                mouseMove(handle, handle.width / 2 + i * W / 8, handle.height / 2)
            mouseRelease(handle, handle.width / 2, handle.height / 2)
            verify(win.dialog.greenStart < win.dialog.yellowStart)
        }
        function test_rpm_brightnessGoesToTheModelAtOnceAndStaysOnCancel() {
            dash.commonSettings.shiftLightPwmDuty = 70
            dash.hasChanges = false
            open("RpmWarningDialog", { applyOnSave: true })
            child("brightnessSlider").value = 30
            compare(dash.commonSettings.shiftLightPwmDuty, 30)
            click(win.dialog.cancelButton)
            tryVerify(function() { return win.warningsClosed === 1 }, 2000)
            win.dialog = null
            compare(flags(), { sensors: false, common: true, any: true })
        }

        // ---- oil pressure ----
        function test_oil_bandChangeRaisesOnlyTheCommonFlag() {
            setTacho(8000, 5000, 6000, 7000)
            var levels = dash.commonSettings.oilPressWarningLevels
            open("OilPressureWarningDialog", { applyOnSave: false })
            var rep = child("tableRepeater")
            compare(rep.count, 8)
            var field = findChild(rep.itemAt(2), "bandField")
            compare(field.text, (levels[2] / 100).toFixed(1))
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_Comma)
            keyClick(Qt.Key_5)
            compare(rep.itemAt(2).thisValue, 250)
            save()
            var after = dash.commonSettings.oilPressWarningLevels
            compare(after[2], 250)
            for (var i = 0; i < 20; ++i) {
                if (i !== 2)
                    compare(after[i], levels[i], "entry " + i)
            }
            compare(flags(), { sensors: false, common: true, any: true })
            compare(configSpy.count, 0)
        }
        function test_oil_entriesPastTheBandsStayUntouched() {
            setTacho(25000, 5000, 6000, 7000)
            var levels = dash.commonSettings.oilPressWarningLevels
            levels[19] = 1234
            dash.commonSettings.oilPressWarningLevels = levels
            open("OilPressureWarningDialog", { applyOnSave: true })
            compare(child("tableRepeater").count, 20)
            compare(win.dialog.backgroundItemHeight, Math.trunc(700 * AppStyle.pixelScale))
            save()
            compare(dash.commonSettings.oilPressWarningLevels[19], 1234)
            compare(flags(), { sensors: false, common: false, any: false })
            compare(configSpy.count, 0)
        }
        // the bands follow the shift lights' red line: under 1000 rpm there is none,
        // and the panel names the setting it waits for as the shift lights call it
        function test_oil_noBandsSaysWhichSetting() {
            setTacho(900, 0, 0, 0)
            open("OilPressureWarningDialog", { applyOnSave: true })
            compare(child("tableRepeater").count, 0)
            var word = child("noBandsLabel")
            verify(word.visible)
            compare(word.text, "Таблица появится после настройки «Максимальные обороты» в лампах индикации оборотов")
            verify(word.contentHeight <= word.height && word.lineCount <= 4, "the word fits beside the switches")
            win.dialog.destroyBasicDialog()
            tryVerify(function() { return win.warningsClosed === 1 }, 2000)
            win.dialog = null
            setTacho(3000, 0, 0, 0)
            open("OilPressureWarningDialog", { applyOnSave: true })
            compare(child("tableRepeater").count, 3)
            verify(!child("noBandsLabel").visible)
        }
        // Tab goes through the band cells in reading order (row by row, left to
        // right), each showing the focus ring; Escape closes the panel unsaved
        function test_oil_tabGoesThroughTheBandCells() {
            setTacho(8000, 5000, 6000, 7000)
            var w = win.Window.window
            w.requestActivate()
            tryVerify(function() { return w.active }, 3000, "the window is active: keys reach it")
            var before = dash.commonSettings.oilPressWarningLevels[0]
            open("OilPressureWarningDialog", { applyOnSave: false })
            tryCompare(win.dialog, "opacity", 1)
            var rep = child("tableRepeater")
            compare(rep.count, 8)
            var reached = []
            for (var i = 0; i < 40; ++i) {
                keyClick(Qt.Key_Tab)
                for (var b = 0; b < rep.count; ++b) {
                    var field = findChild(rep.itemAt(b), "bandField")
                    if (field.activeFocus && reached.indexOf(b) < 0) {
                        reached.push(b)
                        verify(findChild(field, "focusRing").visible, "band " + b + " shows the ring")
                    }
                }
            }
            compare(reached, [0, 1, 2, 3, 4, 5, 6, 7])
            keyClick(Qt.Key_5)
            keyClick(Qt.Key_Escape)
            tryVerify(function() { return win.warningsClosed === 1 }, 2000, "Escape closes the panel")
            win.dialog = null
            compare(dash.commonSettings.oilPressWarningLevels[0], before)
            compare(flags(), { sensors: false, common: false, any: false })
        }

        function test_oil_badEntryKeepsThePreviousValue() {
            setTacho(8000, 5000, 6000, 7000)
            var before = dash.commonSettings.oilPressWarningLevels[0]
            open("OilPressureWarningDialog", { applyOnSave: true })
            var rep = child("tableRepeater")
            var field = findChild(rep.itemAt(0), "bandField")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_0)
            verify(!field.acceptableInput, "0 bar is refused")
            compare(rep.itemAt(0).thisValue, before)
            // a pasted 16.5 is refused too; the last accepted value stays
            field.text = "1.5"
            field.text = "16.5"
            verify(!field.acceptableInput)
            compare(rep.itemAt(0).thisValue, 150)
            save()
            compare(dash.commonSettings.oilPressWarningLevels[0], 150)
        }
        function test_oil_switchChangeRaisesOnlyTheSensorsFlagAndApplies() {
            setTacho(8000, 5000, 6000, 7000)
            var s = dash.sensors[VeskoEnums.OilPressure_index]
            s.isWarningEnable = false
            dash.hasChanges = false
            open("OilPressureWarningDialog", { applyOnSave: true })
            compare(win.dialog.backgroundItemHeight, Math.trunc(600 * AppStyle.pixelScale))
            click(child("warningEnableCheckBox"))
            dash.hasChanges = false
            save()
            verify(s.isWarningEnable)
            compare(configSpy.count, 1, "from the dashboard the save applies")
        }

        // ---- brightness ----
        function test_brightness_openingWritesNothing() {
            var c = dash.commonSettings
            c.lcdPwmDuty = 43
            c.shiftLightPwmDuty = 150
            c.lightSensorSensivity = 77
            dash.hasChanges = false
            open("lightPwmDialog")
            compare(child("lcdPwmSlider").value, 43)
            compare(child("shiftLightPwmSlider").value, 100)
            compare([c.lcdPwmDuty, c.shiftLightPwmDuty, c.lightSensorSensivity], [43, 150, 77])
            compare(flags(), { sensors: false, common: false, any: false })
        }
        function test_brightness_slidersSendRoundedValues() {
            var c = dash.commonSettings
            c.lcdPwmDuty = 40
            c.lightSensorSensivity = 100
            dash.hasChanges = false
            open("lightPwmDialog")
            child("lcdPwmSlider").value = 44
            compare(c.lcdPwmDuty, 40)
            verify(!dash.commonSettingsHasChanges, "40 again: nothing written")
            child("lcdPwmSlider").value = 45
            compare(c.lcdPwmDuty, 50)
            child("sensorSensivitySlider").value = 252.5
            compare(c.lightSensorSensivity, 255)
            verify(dash.commonSettingsHasChanges)
        }
        function test_brightness_eachSwitchChangesOnlyItsBit() {
            var c = dash.commonSettings
            c.autoBrightness = 0xF4
            c.lcdPwmDuty = 60
            dash.hasChanges = false
            open("lightPwmDialog")
            child("lcdPwmSlider").value = 43.6
            click(child("lcdAuto"))
            compare(c.autoBrightness, 0xF5)
            compare(c.lcdPwmDuty, 43, "the value as it stands")
            verify(!dash.hasChanges, "applied")
            compare(configSpy.count, 1)
            click(child("shiftLightAuto"))
            compare(c.autoBrightness, 0xF7)
            click(child("lcdAuto"))
            compare(c.autoBrightness, 0xF6)
        }

        // ---- trip meters ----
        function test_trip_offlineWaitsAndTheSwitchChangesOnlyItsBit() {
            var row = dash.commonSettings.skinsSettings
            var index = VeskoEnums.Mode_0_Config + win.veskoKernel.curSkinMode
            var skin = win.veskoKernel.curSkinNum
            var skinRow = row[skin]
            skinRow[index] = 0x06
            row[skin] = skinRow
            dash.commonSettings.skinsSettings = row
            dash.hasChanges = false
            open("TripConfigDialog")
            compare(child("tripAValueLabel").text, "------")
            verify(!child("tripAButton").enabled)
            verify(!child("isShowTripCheckBox").checked)
            click(child("isShowTripCheckBox"))
            var after = dash.commonSettings.skinsSettings
            compare(after[skin][index], 0x07)
            for (var i = 0; i < skinRow.length; ++i) {
                if (i !== index)
                    compare(after[skin][i], skinRow[i], "byte " + i)
            }
            verify(!dash.hasChanges, "applied at once")
        }
        function test_trip_counterZeroStillOffersAReset() {
            open("TripConfigDialog")
            win.dialog.isOnline = true
            win.veskoKernel.tripValueRecieved(0)
            compare(child("tripAValueLabel").text, "0.0 км")
            verify(child("tripAButton").enabled)
        }
        function test_trip_resetStoresTheNextCounter() {
            dash.commonSettings.tripA = 120000
            dash.commonSettings.tripB = 100000
            dash.hasChanges = false
            open("TripConfigDialog")
            win.dialog.isOnline = true
            win.veskoKernel.tripValueRecieved(123456)
            compare(child("tripAValueLabel").text, "345.6 км")
            compare(child("tripBValueLabel").text, "2345.6 км")
            click(child("tripAButton"))
            compare(child("tripAValueLabel").text, "------")
            verify(!child("tripBButton").enabled)
            win.veskoKernel.tripValueRecieved(123460)
            compare(dash.commonSettings.tripA, 123460)
            compare(dash.commonSettings.tripB, 100000)
            compare(child("tripAValueLabel").text, "0.0 км")
            compare(configSpy.count, 1, "applied once")
        }
        function test_trip_hidingTheWindowCloses() {
            open("TripConfigDialog")
            var d = win.dialog
            win.applicationHidden()
            tryVerify(function() { return d.closing })
        }
    }
}
