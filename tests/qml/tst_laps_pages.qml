import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "../../qml/utils/Capitals.js" as Capitals

// The laps page on generated logs (rows, best row, header, error texts, the side
// bar's buttons, exports, delete, two pages at once) and the GPS module page
// without a device link (start-line entry, the map link, the G-sensor bits, the
// reference lap panel offline).
StandInWindow {
    id: win
    // The offscreen screen is 800 x 600: the whole page must be within reach of the mouse.
    width: 800
    height: 600

    SignalSpy { id: notices; target: win.veskoKernel; signalName: "showInfoMessage" }
    SignalSpy { id: listUpdates; target: win.veskoKernel; signalName: "localLogsFileListUpdateSignal" }

    TestCase {
        id: tc
        name: "LapsPages"
        when: windowShown

        property var page: null
        property string threeLaps: ""

        function initTestCase() {
            // One lap cut off by a long gap, then 3 complete laps.
            threeLaps = LinkTest.writeLapLog("three laps.vlog", { laps: [25, 28, 26], cut: 1 })
            verify(threeLaps !== "")
        }

        function cleanup() {
            if (page)
                page.destroy()
            page = null
            // a box left open (each test leaves at most the last) would take the next clicks
            if (win.lastDialog) {
                win.lastDialog.close()
                win.lastDialog.destroy()
            }
            win.veskoKernel.veskoStatus = VeskoEnums.VeskoOffline
            win.resetRecords()
            notices.clear()
        }

        function openLaps(path, external) {
            var c = Qt.createComponent("qrc:/VESKO/qml/dialogs/LapsLogDialog.qml")
            compare(c.status, Component.Ready, c.errorString())
            var p = c.createObject(win, { logFilePath: path, isExternalFile: external === true })
            verify(p)
            return p
        }
        function openSearched(path, external) {
            var p = openLaps(path, external)
            tryCompare(p, "searched", true, 5000)
            tryCompare(p, "opacity", 1)
            return p
        }
        function button(item, name) {
            var b = findChild(item, name)
            verify(b, name)
            return b
        }
        function accept(text) {
            var box = win.lastDialog
            verify(box)
            if (text !== undefined)
                findChild(box, "textInput").text = text
            mouseClick(findChild(box, "okBtn"))
        }
        function noticeTexts() {
            var out = []
            for (var i = 0; i < notices.count; ++i)
                out.push(Capitals.plain(notices.signalArguments[i][0]))
            return out
        }

        // ---- laps page ----

        function test_spinnerFirstThenRows() {
            page = openLaps(threeLaps)
            // The frame and its spinner come first; the search runs a frame later.
            verify(page.isLoading)
            compare(page.logInfo, undefined)
            tryCompare(page, "searched", true, 5000)
            verify(!page.isLoading)

            compare(page.dialogTitle.text, "three laps.vlog")
            compare(findChild(page, "headerTitleText").text, "three laps.vlog")
            compare(findChild(page, "headerTitleText").font.capitalization, Font.MixedCase, "the log's name as it is written")
            compare(page.logInfoString, "Частота: 10Гц\nВерсия: 1\nКол-во кругов: 4")
            var valid = [], best = []
            for (var i = 0; i < 4; ++i) {
                var row = findChild(page, "lapRow" + i)
                verify(row, "row " + i)
                valid.push(row.isLapValid)
                best.push(row.isBestLap)
            }
            compare(valid, [false, true, true, true])
            // Far speeds 25, 28, 26 m/s: the third lap (28) is the fastest.
            compare(best, [false, false, true, false])
            compare(page.bestLapNum, 2)
            var bestRow = findChild(page, "lapRow2")
            compare(findChild(bestRow, "bestlap").text, "Лучший круг")
            compare(bestRow.color, Qt.color("#d1f0d1"))
            var cut = findChild(page, "lapRow0")
            compare(findChild(cut, "lapResult").text, "Не полный круг")
            verify(!findChild(cut, "bestlap").visible)
            verify(cut.height < bestRow.height)
            // The gap of a slower lap, to the millisecond.
            var first = findChild(page, "lapRow1")
            compare(findChild(first, "bestlap").text,
                    "+" + ((first.lapTimeMsecs - bestRow.lapTimeMsecs) / 1000).toFixed(3))
            verify(bestRow.lapTimeString !== "" && page.bestLapTimeString === bestRow.lapTimeString)

            var circuit = LinkTest.lapCircuit()
            compare(page.startLineString, "Lat: " + circuit.lat.toFixed(7) + "\nLon: " + circuit.lon.toFixed(7)
                    + "\nCourse: " + circuit.course.toFixed(2))
            compare(page.bestLapString, bestRow.lapTimeString + "\n\nВремя финиша\n" + bestRow.finishTime + "\n"
                    + bestRow.finishDate)
            verify(!findChild(page, "lapsErrorLbl").visible)
            var names = ["startExportBtn", "startApplyBtn", "bestLapExportBtn", "bestLapApplyBtn", "convertLogBtn",
                         "deleteLogBtn"]
            for (var n = 0; n < names.length; ++n)
                verify(button(page, names[n]).enabled, names[n])
        }

        function test_errors_data() {
            return [
                { tag: "no GPS", options: { gps: false }, error: "Данные GPS не найдены\nв данном лог файле!" },
                { tag: "no start point anywhere", options: { line: false },
                  error: "Некорректные координаты\nстартовой линии!" },
                { tag: "not a log", options: { junk: true }, error: "" }
            ]
        }
        function test_errors(data) {
            page = openSearched(LinkTest.writeLapLog("err " + data.tag + ".vlog", data.options))
            var label = findChild(page, "lapsErrorLbl")
            if (data.error !== "") {
                verify(label.visible)
                compare(label.text, data.error + "\n\nСписок кругов не доступен")
                compare(page.logInfoString, "Частота: 10Гц\nВерсия: 1\nКол-во кругов: 0")
                compare(page.dialogTitle.text, "err " + data.tag + ".vlog")
            } else {
                verify(!label.visible)
                // one box: the kernel's notice of why the log cannot be read, none of the page's
                compare(notices.count, 1)
                verify(String(notices.signalArguments[0][0]) !== "")
                compare(win.lastDialog, null, "the page adds a second box")
                compare(page.logInfoString, "")
                compare(page.dialogTitle.text, "")
            }
            compare(findChild(page, "listOfLaps").count, 0)
            compare([page.startLineString, page.bestLapString], ["", ""])
            var off = ["startExportBtn", "startApplyBtn", "bestLapExportBtn", "bestLapApplyBtn"]
            for (var i = 0; i < off.length; ++i)
                verify(!button(page, off[i]).enabled, off[i])
            verify(button(page, "convertLogBtn").enabled)
            verify(button(page, "deleteLogBtn").enabled)
        }

        // A log without its own start point is timed against the settings' line;
        // its start line 0, 0, 0 is neither exported nor applied.
        function test_startLineFromTheSettings() {
            var c = LinkTest.lapCircuit()
            win.veskoKernel.setStartLineLogFileData("Кольцо", c.lat, c.lon, c.course, true)
            page = openSearched(LinkTest.writeLapLog("no line.vlog", { line: false, laps: [25] }))
            compare(page.lapsErrorString, "")
            compare(page.lapsCount, 1)
            compare(page.startLineString, "Lat: 0.0000000\nLon: 0.0000000\nCourse: 0.00")
            verify(!button(page, "startExportBtn").enabled)
            verify(!button(page, "startApplyBtn").enabled)
            verify(button(page, "bestLapApplyBtn").enabled)
            win.veskoKernel.setStartLineLogFileData("", 0, 0, 0, true)
        }

        // No complete lap: no best row, no best-lap text, the best-lap buttons off.
        function test_noCompleteLap() {
            page = openSearched(LinkTest.writeLapLog("cut only.vlog", { laps: [], cut: 2 }))
            compare(page.lapsCount, 2)
            for (var i = 0; i < 2; ++i) {
                var row = findChild(page, "lapRow" + i)
                verify(!row.isLapValid)
                verify(!row.isBestLap)
            }
            compare(page.bestLapString, "")
            verify(!button(page, "bestLapExportBtn").enabled)
            verify(!button(page, "bestLapApplyBtn").enabled)
        }

        function test_startLineExportAndApply() {
            page = openSearched(threeLaps)
            var c = LinkTest.lapCircuit()
            mouseClick(button(page, "startExportBtn"))
            compare(win.lastDialog.dialogTitle, "Введите название точки старта")
            accept("  Трасса 1  ")
            compare(win.fileDialogs, [[VeskoEnums.Device_Vesko7, VeskoEnums.StartLineInLog_FileType, false, "Трасса 1"]])

            mouseClick(button(page, "startApplyBtn"))
            compare(win.lastDialog.dialogText, "Перезаписать линию старта в настройках на взятую из лога?")
            accept()
            accept("Трасса 2")
            var gps = DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
            compare(gps.startPointLat, c.lat)
            compare(gps.startPointCourse, c.course)
            compare(gps.startPointName, "Трасса 2")
            // no dash on the link: the line is kept, and nothing says the dash has it
            verify(noticeTexts().indexOf("Настройки стартовой линии сохранены в программе. Vesko не на связи: при "
                                         + "следующем подключении откроется окно синхронизации настроек") >= 0)
            compare(noticeTexts().indexOf("Настройки стартовой линии применены"), -1)
            win.veskoKernel.setStartLineLogFileData("", 0, 0, 0, true)
        }

        function test_bestLapApplyNeedsTheDash() {
            page = openSearched(threeLaps)
            var states = [[VeskoEnums.VeskoOffline, VeskoEnums.Device_Vesko7],
                          [VeskoEnums.VeskoRealTimeLoop, VeskoEnums.Device_Vesko7],
                          [VeskoEnums.VeskoOnline, VeskoEnums.Device_Ostrel]]
            for (var i = 0; i < states.length; ++i) {
                win.resetRecords()
                win.veskoKernel.veskoStatus = states[i][0]
                win.veskoKernel.setDeviceId(states[i][1])
                mouseClick(button(page, "bestLapApplyBtn"))
                compare(win.dialogs.length, 1)
                compare(win.lastDialog.dialogText, "Нужно быть подключенным к Vesko")
                compare(win.lastDialog.isCancelBtnVisible, false)
                win.lastDialog.close()
                win.lastDialog.destroy()
            }
            win.veskoKernel.setDeviceId(VeskoEnums.Device_Vesko7)
        }

        // A second page searched its own log since: back on the first, Apply still
        // stores the first log's best lap.
        function test_twoPagesApplyTheirOwnLap() {
            page = openSearched(threeLaps)
            var other = openSearched(LinkTest.writeLapLog("other.vlog", { laps: [20, 22] }))
            verify(other.bestLapTimeString !== page.bestLapTimeString)
            compare(win.veskoKernel.bestLapLogPath(), other.logFilePath)
            other.destroy()
            wait(0)
            win.veskoKernel.veskoStatus = VeskoEnums.VeskoOnline
            mouseClick(button(page, "bestLapApplyBtn"))
            compare(win.lastDialog.dialogText, "Перезаписать лучший круг в Vesko на взятый из лога?")
            accept()
            compare(win.veskoKernel.refLapData.lapTimeString, page.bestLapTimeString)
            compare(win.veskoKernel.bestLapLogPath(), page.logFilePath)
        }

        function test_formatChoice() {
            AppSettings.lastLogExportFileFormat = 2
            page = openSearched(threeLaps)
            var combo = findChild(page, "formatCombo")
            compare(combo.count, 4)
            compare(combo.currentIndex, 2)
            combo.currentIndex = 3
            compare(AppSettings.lastLogExportFileFormat, 3)
        }

        function test_exports_data() {
            return [
                { tag: "CSV", format: 0, name: "out.csv", written: "out.csv" },
                { tag: "CSV + gzip", format: 1, name: "outz.csv", written: "outz.csv.gzip" },
                { tag: "vlog copy", format: 2, name: "copy.vlog", written: "copy.vlog" },
                { tag: "LD", format: 3, name: "out.ld", written: "out.ld" }
            ]
        }
        function test_exports(data) {
            page = openSearched(threeLaps)
            var folder = threeLaps.substring(0, threeLaps.lastIndexOf("/"))
            page.formatCombo.currentIndex = data.format
            page.exportChosen("file://" + folder + "/" + data.name, "file://" + folder)
            var expected = "Успешно экспортирован лог\n" + folder + "/" + data.written
            tryVerify(function() { return noticeTexts().indexOf(expected) >= 0 }, 10000, noticeTexts().join(" | "))
            compare(AppSettings.lastLogExportFolder, "file://" + folder)
        }

        // The save dialog proposes the file the format writes, under a filter of it.
        function test_exportDialogProposal_data() {
            return [
                { tag: "CSV", format: 0, name: "three laps.csv", filter: "Comma separated (*.csv)", suffix: "csv" },
                { tag: "CSV + gzip", format: 1, name: "three laps.csv.gzip", filter: "Comma separated, gzip (*.csv.gzip)",
                  suffix: "csv.gzip" },
                { tag: "vlog copy", format: 2, name: "three laps.vlog", filter: "Vesko log file (*.vlog)", suffix: "vlog" },
                { tag: "LD", format: 3, name: "three laps.ld", filter: "LD log file (*.ld)", suffix: "ld" }
            ]
        }
        function test_exportDialogProposal(data) {
            page = openSearched(threeLaps)
            page.formatCombo.currentIndex = data.format
            var offered = null
            page.openSaveDialog = function(dialog) {
                offered = { file: String(dialog.currentFile), filters: dialog.nameFilters, suffix: dialog.defaultSuffix }
                dialog.destroy()
            }
            page.startExport()
            verify(offered !== null, "the save dialog opens")
            compare(decodeURIComponent(offered.file.substring(offered.file.lastIndexOf("/") + 1)), data.name)
            compare(offered.filters.length, 1)
            compare(offered.filters[0], data.filter)
            compare(offered.suffix, data.suffix)
        }

        // A gzip export over a plain CSV of the same name: the plain file stays; the
        // gzip file is asked about by the page when the dialog asked about another.
        function test_gzipExportLeavesThePlainFile_data() {
            return [
                { tag: "the proposed gzip name", base: "RaceA", chosen: "RaceA.csv.gzip", gzipBefore: true, asked: false },
                { tag: "a CSV name typed, no gzip file", base: "RaceB", chosen: "RaceB.csv", gzipBefore: false, asked: false },
                { tag: "a CSV name typed over a gzip file", base: "RaceC", chosen: "RaceC.csv", gzipBefore: true, asked: true }
            ]
        }
        function test_gzipExportLeavesThePlainFile(data) {
            var plain = LinkTest.writeFile(data.base + ".csv", "an earlier export")
            verify(plain !== "")
            var folder = plain.substring(0, plain.lastIndexOf("/"))
            if (data.gzipBefore)
                LinkTest.writeFile(data.base + ".csv.gzip", "an older one")
            page = openSearched(threeLaps)
            page.formatCombo.currentIndex = 1
            page.exportChosen("file://" + folder + "/" + data.chosen, "file://" + folder)
            if (data.asked) {
                verify(win.lastDialog)
                compare(Capitals.plain(win.lastDialog.dialogText), "Файл уже существует. Заменить его?\n" + data.base + ".csv.gzip")
                // the file's name as written among the question's capitals
                compare(findChild(win.lastDialog, "dialogTextLabel").text,
                        "ФАЙЛ УЖЕ СУЩЕСТВУЕТ. ЗАМЕНИТЬ ЕГО?\n" + data.base + ".csv.gzip")
                accept()
            }
            var expected = "Успешно экспортирован лог\n" + folder + "/" + data.base + ".csv.gzip"
            tryVerify(function() { return noticeTexts().indexOf(expected) >= 0 }, 30000, noticeTexts().join(" | "))
            compare(LinkTest.readFile(plain).byteLength, "an earlier export".length)
            verify(LinkTest.readFile(folder + "/" + data.base + ".csv.gzip").byteLength > "an older one".length)
        }

        function test_gzipQuestionDeclinedWritesNothing() {
            LinkTest.writeFile("RaceD.csv.gzip", "an older one")
            var plain = LinkTest.writeFile("RaceD.csv", "an earlier export")
            var folder = plain.substring(0, plain.lastIndexOf("/"))
            page = openSearched(threeLaps)
            page.formatCombo.currentIndex = 1
            page.exportChosen("file://" + plain, "file://" + folder)
            verify(win.lastDialog)
            mouseClick(findChild(win.lastDialog, "cancelBtn"))
            compare(noticeTexts(), [])
            compare(LinkTest.readFile(folder + "/RaceD.csv.gzip").byteLength, "an older one".length)
        }

        function test_vlogOntoItselfIsRefused() {
            page = openSearched(threeLaps)
            page.formatCombo.currentIndex = 2
            page.exportChosen("file://" + threeLaps, "")
            compare(noticeTexts(), ["Нельзя экспортировать лог в тот же файл\n" + threeLaps])
            // The log is still there and whole.
            var again = openSearched(threeLaps)
            compare(again.lapsCount, 4)
            again.destroy()
        }

        function test_deleteRemovesTheFileAndItsTile() {
            var source = LinkTest.writeLapLog("to delete.vlog", { laps: [25] })
            listUpdates.clear()
            compare(win.veskoKernel.importVlog(source), "")
            // The copy runs off the window's thread and ends with the list update.
            tryCompare(listUpdates, "count", 1, 10000)
            var list = win.veskoKernel.localLogsFilesList
            var path = ""
            for (var i = 0; i < list.length; ++i)
                if (String(list[i].apath).indexOf("to delete.vlog") >= 0)
                    path = list[i].apath
            verify(path !== "")
            page = openSearched(path)
            listUpdates.clear()
            mouseClick(button(page, "deleteLogBtn"))
            compare(win.lastDialog.dialogText, "Вы действительно хотите удалить файл лога?")
            compare(win.lastDialog.isCancelBtnVisible, true)
            accept()
            compare(listUpdates.count, 1)
            list = win.veskoKernel.localLogsFilesList
            for (var j = 0; j < list.length; ++j)
                verify(list[j].apath !== path)
            // The page closes itself.
            tryVerify(function() { return tc.page === null || !tc.page.visible || tc.page.opacity === 0 }, 2000)
            page = null
        }

        function test_externalFileCannotBeDeleted() {
            page = openSearched(threeLaps, true)
            verify(!button(page, "deleteLogBtn").enabled)
        }

        // ---- GPS module page ----

        function openGps() {
            var c = Qt.createComponent("qrc:/VESKO/qml/dialogs/GpsModuleSettings.qml")
            compare(c.status, Component.Ready, c.errorString())
            var p = c.createObject(win)
            verify(p)
            tryCompare(p, "opacity", 1)
            return p
        }

        function test_startLineEntry() {
            page = openGps()
            var gps = DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
            var lat = findChild(page, "latFloatField")
            var lon = findChild(page, "lonFloatField")
            lat.text = "-33.8688"
            compare(gps.startPointLat, -33.8688)
            verify(DevSettings.dash.commonSettingsHasChanges)
            verify(page.applyButtonRight.visible)
            lat.text = "90.0000001"
            verify(!lat.acceptableInput)
            compare(gps.startPointLat, -33.8688)
            lon.text = "-151,2093"
            compare(gps.startPointLon, -151.2093)
            lon.text = "180.5"
            compare(gps.startPointLon, -151.2093)

            var opened = []
            page.openUrl = function(url) { opened.push(url) }
            lon.text = "151.2093"
            mouseClick(findChild(page, "showOnMapBtn"))
            compare(opened, ["https://www.openstreetmap.org/?mlat=90.0000001&mlon=151.2093000#map=17/90.0000001/151.2093000"])

            // Apply stores the edits; the fields show them again, rounded.
            page.applyButtonRight.clicked()
            verify(!DevSettings.dash.hasChanges)
            // the model keeps single precision: the field shows the stored value to 7 decimals
            compare(lat.text, Number(gps.startPointLat).toFixed(7))
            verify(Math.abs(Number(lat.text) + 33.8688) < 2e-6)
            win.veskoKernel.setStartLineLogFileData("", 0, 0, 0, true)
        }

        function test_gSensorBits() {
            var gps = DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
            gps.configBits = 0x13 // on, X inverted, Z inverted
            page = openGps()
            mouseClick(findChild(page, "tab1"))
            compare(page.selectedTab, 1)
            var swap = findChild(page, "swapXYCheckBox")
            verify(swap.visible && swap.enabled)
            verify(!swap.checked)
            swap.checked = true
            compare(gps.configBits, 0x33)
            verify(DevSettings.dash.commonSettingsHasChanges)
            swap.checked = false
            compare(gps.configBits, 0x13)
            // A refill writes nothing.
            DevSettings.dash.reloadFromStruct()
            page.reloadData()
            verify(!DevSettings.dash.commonSettingsHasChanges)
            compare(findChild(page, "invertXCheckBox").checked, (gps.configBits & 4) !== 0)
        }

        function test_calibrationButtons() {
            var gps = DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
            page = openGps()
            var reset = findChild(page, "resetCalibrationBtn")
            gps.accZCalibrationValue = 5
            verify(reset.enabled)
            page.selectedTab = 1
            mouseClick(reset)
            compare([gps.accXCalibrationValue, gps.accYCalibrationValue, gps.accZCalibrationValue], [0, 0, 0])
            verify(!reset.enabled)
            // Without the dash on the link the calibration is refused with a message.
            mouseClick(findChild(page, "calibrateBtn"))
            compare(win.lastDialog.dialogText, "Нужно быть подключенным к Vesko")
            DevSettings.dash.reloadFromStruct()
        }

        function test_refLapPanelOffline() {
            win.veskoKernel.resetVeskoSettings() // no reference lap stored
            page = openGps()
            var label = findChild(page, "refLapInfoLbl")
            verify(label.visible)
            compare(label.text, "<font color='#000000'>нет данных</font>")
            verify(!findChild(page, "shareRefLapBtn").enabled)
            verify(!findChild(page, "applyStartLineFromBestLampBtn").enabled)
            verify(!findChild(page, "getRefLapBtn").enabled)
            var refusing = ["importRefLapBtn", "deleteRefLapBtn"]
            for (var i = 0; i < refusing.length; ++i) {
                win.resetRecords()
                var b = findChild(page, refusing[i])
                verify(b.enabled)
                mouseClick(b)
                compare(win.lastDialog.dialogText, "Нужно быть подключенным к Vesko", refusing[i])
                compare(win.fileDialogs, [])
                win.lastDialog.close()
                win.lastDialog.destroy()
            }
            win.resetRecords()
            mouseClick(findChild(page, "calibrateStartLineBtn"))
            compare(win.lastDialog.dialogText, "Для выполнения калибровки, нужно быть подключенным к устройству")
        }

        function test_refLapFromALog() {
            // A log's best lap taken as the reference lap shows in the panel.
            var laps = openSearched(threeLaps)
            win.veskoKernel.setRefLapLogFileData()
            var best = laps.bestLapTimeString
            laps.destroy()
            page = openGps()
            var label = findChild(page, "refLapInfoLbl")
            verify(label.text.indexOf(best) > 0)
            verify(label.text.indexOf("Точка старта не соответсвует!") > 0)
            verify(findChild(page, "applyStartLineFromBestLampBtn").enabled)
            verify(findChild(page, "shareRefLapBtn").enabled)
            mouseClick(findChild(page, "applyStartLineFromBestLampBtn"))
            compare(win.lastDialog.dialogText, "Применить линию старта из лучшего круга?")
            accept()
            verify(label.text.indexOf("Точка старта не соответсвует!") < 0)
            verify(!findChild(page, "applyStartLineFromBestLampBtn").enabled)
            win.veskoKernel.setStartLineLogFileData("", 0, 0, 0, true)
        }
    }
}
