import QtQuick
import QtTest
import VESKO 1.0
import "Shown.js" as Shown

// The logs window and the logging settings window on the main window, without
// a device: one logs window whoever opens it, the tiles, the download prompt,
// the progress the window follows, and the settings form's load, edits that a
// close drops, and save.
TestCase {
    id: tc
    name: "LogsWindow"
    when: windowShown

    property var window: null
    property var kernel: null
    readonly property LogsSettings logs: DevSettings.dash ? DevSettings.dash.commonSettings.logsSettings : null

    function init() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        kernel = window.kernel
        kernel.IsLogsSettingsMustBeChanged = false
        tryVerify(function() { return window.contentItem.width > 0 }, 3000, "the window is laid out")
    }
    function cleanup() {
        var names = ["LogsDialog", "LogsSettingsDialog", "messageBox"]
        for (var i = 0; i < names.length; ++i) {
            var item
            while ((item = findChild(window.contentItem, names[i])) !== null) {
                item.objectName = ""
                item.destroy()
            }
        }
        window.destroy()
        window = null
        wait(0)
    }

    function logsWindows() {
        var out = []
        var children = window.contentItem.children
        for (var i = 0; i < children.length; ++i) {
            if (children[i].objectName === "LogsDialog")
                out.push(children[i])
        }
        return out
    }
    function openLogs() {
        findChild(window.contentItem, "mainMenu").logsButton.clicked()
        var dlg = findChild(window.contentItem, "LogsDialog")
        verify(dlg, "the logs window opens")
        tryCompare(dlg, "opacity", 1)
        return dlg
    }
    function tap(item) { mouseClick(item, item.width / 2, item.height / 2) }
    // a channel row of the settings window, scrolled into view
    function channel(dlg, idd) {
        var list = findChild(dlg, "listOfSensors")
        for (var i = 0; i < list.count; ++i) {
            if (list.model.get(i).idd === idd)
                list.positionViewAtIndex(i, ListView.Contain)
        }
        var row = null
        tryVerify(function() { return (row = findChild(list, "channel" + idd)) !== null }, 2000, "channel " + idd)
        return row
    }
    // a list's delegate, once the view has laid it out
    function tile(view, name) {
        var t = null
        tryVerify(function() { return (t = findChild(view, name)) !== null }, 2000, name)
        return t
    }
    function entry(percent, sd, ed, st, et) {
        return { percent: percent, startDate: sd, endDate: ed, startTime: st, endTime: et }
    }

    // ---- one logs window ----
    function test_openersGiveOneWindow() {
        var first = openLogs()
        verify(window.isLogDialogOn)
        // the menu again, and the rate notice's OK over another overlay
        findChild(window.contentItem, "mainMenu").logsButton.clicked()
        window.showTripConfigDialog()
        var other = findChild(window.contentItem, "TripConfigDialog")
        verify(other)
        kernel.IsLogsSettingsMustBeChanged = true
        kernel.showLogWarningMessage()
        var box = findChild(window.contentItem, "messageBox")
        verify(box, "the rate notice shows")
        tap(findChild(box, "okBtn"))
        compare(logsWindows().length, 1)
        compare(logsWindows()[0], first)
        verify(first.z > other.z, "the open window comes forward")
        other.objectName = ""
        other.destroy()

        // closing: the flag goes with the window, and the list request still
        // scheduled by the main window is dropped
        var timer = findChild(window, "timerGetLogFilesList")
        timer.start()
        tap(findChild(first, "cornerCloseIcon"))
        // an opener during the fade gets a new window once the old one is gone
        window.showLogsDialog()
        tryVerify(function() { return logsWindows().length === 1 && logsWindows()[0] !== first })
        verify(window.isLogDialogOn)
        var second = logsWindows()[0]
        second.destroyBasicDialog()
        tryVerify(function() { return logsWindows().length === 0 })
        verify(!window.isLogDialogOn)
        verify(!timer.running)
    }

    // ---- the dash's tiles and the download prompt ----
    function test_tilesAndPrompt() {
        var dlg = openLogs()
        compare(findChild(dlg, "lbl2").text, "не подключен")
        verify(findChild(dlg, "loadingIndicatorElement1").visible)
        dlg.logsFilesList = [entry(45, "05 Jun", "05 Jun", "14:03", "15:20"), entry(0, "", "", "", ""),
                             entry(12, "05 Jun", "06 Jun", "23:50", "00:40")]
        dlg.reloadRemoteFileList()
        var view = findChild(dlg, "remoteListView")
        compare(view.count, 3)
        verify(!findChild(dlg, "loadingIndicatorElement1").visible)
        var tiles = [tile(view, "remoteTile0"), tile(view, "remoteTile1"), tile(view, "remoteTile2")]
        compare(findChild(tiles[0], "fileNum").text, "1")
        compare(findChild(tiles[0], "filePercent").text, "45%")
        compare(findChild(tiles[0], "fileStartDate").text, "05 Jun")
        compare(findChild(tiles[0], "fileEndDate").text, "14:03 - 15:20")
        compare(findChild(tiles[2], "fileStartDate").text, "05 Jun 23:50")
        compare(findChild(tiles[1], "fileEndDate").text, " - ")
        // offline the dash's logs cannot be erased
        verify(!findChild(dlg, "removeButton").enabled)

        var prompt = findChild(dlg, "saveLogDialog")
        view.positionViewAtIndex(2, ListView.Contain)
        tap(findChild(tiles[1], "remoteButton"))
        verify(!prompt.visible, "an empty file opens no prompt")
        tap(findChild(tiles[2], "remoteButton"))
        verify(prompt.visible)
        compare(prompt.fileIdd, 2)
        var field = findChild(dlg, "nameTextField")
        var save = findChild(dlg, "saveLogButton")
        var error = findChild(dlg, "errorTextLabel")
        verify(field.activeFocus)
        verify(!save.enabled)

        dlg.localLogsFilesList = [{ name: "abc.vlog" }, { name: "run.vlog" }]
        // the label's words in capitals, the stored names as written
        var cases = [["ABC", false, "ФАЙЛ С ТАКИМ ИМЕНЕМ УЖЕ СУЩЕСТВУЕТ \r\nabc.vlog, run.vlog, \r\nВСЕГО ФАЙЛОВ: 2"],
                     ["a/b", false, "ИМЯ ФАЙЛА НЕ МОЖЕТ СОДЕРЖАТЬ СИМВОЛЫ \\ / : * ? \" < > |"],
                     ["   ", false, ""],
                     [" abc2 ", true, ""]]
        for (var i = 0; i < cases.length; ++i) {
            field.text = cases[i][0]
            compare(save.enabled, cases[i][1], cases[i][0])
            compare(error.text, cases[i][2], cases[i][0])
            compare(String(field.color), cases[i][1] ? "#000000" : "#ff0000", cases[i][0])
        }
        // a new list while the prompt is open closes it: the index may name another file
        dlg.reloadRemoteFileList()
        verify(!prompt.visible)
        compare(field.text, "")

        tap(findChild(tile(view, "remoteTile0"), "remoteButton"))
        verify(prompt.visible)
        compare(prompt.fileIdd, 0)
        field.text = " abc2 "
        tap(save)
        verify(!prompt.visible)
        compare(kernel.logNameToSave, "abc2")
        compare(field.text, "")
    }

    // ---- the keyboard ----
    // Escape closes the window: at once, after a busy notice over it has gone,
    // and after the name prompt (whose own Escape closes only the prompt);
    // Tab goes on through the window's buttons and tiles meanwhile.
    function test_escapeClosesTheWindow_data() {
        return [
            { tag: "at once" },
            { tag: "after a notice over it", notice: true },
            { tag: "after the name prompt, cancelled with Escape", prompt: "escape" },
            { tag: "after the name prompt, taken with Enter", prompt: "enter" }
        ]
    }
    function test_escapeClosesTheWindow(d) {
        window.requestActivate()
        tryVerify(function() { return window.active }, 3000, "the window is active: keys reach it")
        var dlg = openLogs()
        var closed = false
        dlg.Component.destruction.connect(function() { closed = true })
        if (d.notice) {
            var notice = window.showBusyOverlay(200)
            verify(notice)
            var noticeGone = false
            notice.Component.destruction.connect(function() { noticeGone = true })
            tryVerify(function() { return noticeGone }, 5000, "the notice goes")
        }
        if (d.prompt) {
            dlg.logsFilesList = [entry(45, "05 Jun", "05 Jun", "14:03", "15:20")]
            dlg.reloadRemoteFileList()
            var prompt = findChild(dlg, "saveLogDialog")
            tap(findChild(tile(findChild(dlg, "remoteListView"), "remoteTile0"), "remoteButton"))
            verify(prompt.visible)
            if (d.prompt === "escape") {
                keyClick(Qt.Key_Escape)
            } else {
                keyClick(Qt.Key_A)
                keyClick(Qt.Key_Return)
            }
            verify(!prompt.visible)
            verify(!closed, "the prompt closes, the window stays")
        }
        keyClick(Qt.Key_Tab)
        verify(dlg.holdsFocus, "Tab stays on the window")
        keyClick(Qt.Key_Escape)
        tryVerify(function() { return closed }, 3000, "Escape closes the window")
    }

    // A name the prompt refuses (a stored log's, one with a forbidden character,
    // a blank one) keeps the keys in the field: Enter does not take it, and what
    // is typed next goes on into it; Tab goes round the prompt alone meanwhile.
    function test_refusedNameKeepsTheKeys_data() {
        return [
            { tag: "a stored log's name", keys: [Qt.Key_A, Qt.Key_B, Qt.Key_C], typed: "abc" },
            { tag: "a forbidden character", keys: [Qt.Key_A, Qt.Key_Slash], typed: "a/" },
            { tag: "blank", keys: [Qt.Key_Space], typed: " " }
        ]
    }
    function test_refusedNameKeepsTheKeys(d) {
        window.requestActivate()
        tryVerify(function() { return window.active }, 3000, "the window is active: keys reach it")
        var dlg = openLogs()
        dlg.logsFilesList = [entry(45, "05 Jun", "05 Jun", "14:03", "15:20")]
        dlg.reloadRemoteFileList()
        dlg.localLogsFilesList = [{ name: "abc.vlog" }]
        var prompt = findChild(dlg, "saveLogDialog")
        var field = findChild(dlg, "nameTextField")
        var save = findChild(dlg, "saveLogButton")
        tap(findChild(tile(findChild(dlg, "remoteListView"), "remoteTile0"), "remoteButton"))
        verify(prompt.visible && field.activeFocus)
        for (var i = 0; i < d.keys.length; ++i)
            keyClick(d.keys[i])
        compare(field.text, d.typed)
        verify(!save.enabled, "the name is refused")
        keyClick(Qt.Key_Return)
        verify(prompt.visible, "Enter does not take a refused name")
        verify(field.activeFocus, "the field keeps the keys")
        keyClick(Qt.Key_2)
        compare(field.text, d.typed + "2", "what is typed next goes into the field")
        // Tab goes round the prompt's field and buttons, nothing behind it
        for (var t = 0; t < 6; ++t) {
            keyClick(Qt.Key_Tab)
            var inPrompt = false
            for (var p = window.activeFocusItem; p; p = p.parent)
                inPrompt = inPrompt || p === prompt
            verify(inPrompt, "Tab stays in the prompt, not on " + window.activeFocusItem)
        }
        keyClick(Qt.Key_Escape)
        verify(!prompt.visible)
    }

    // The dash's list made again while one of its tiles is ringed: the tile now
    // in its place has the ring (the last one of a shorter list), the window
    // the keys when none is left; never the list or a tile's frame, unringed.
    function test_newListKeepsTheRing_data() {
        return [
            { tag: "the same list", after: 3, ringed: "remoteTile1" },
            { tag: "a shorter list", after: 1, ringed: "remoteTile0" },
            { tag: "an empty list", after: 0, ringed: "" }
        ]
    }
    function test_newListKeepsTheRing(d) {
        window.requestActivate()
        tryVerify(function() { return window.active }, 3000, "the window is active: keys reach it")
        var dlg = openLogs()
        var list = function(n) {
            var out = []
            for (var i = 0; i < n; ++i)
                out.push(entry(10 + i, "05 Jun", "05 Jun", "14:03", "15:20"))
            return out
        }
        dlg.logsFilesList = list(3)
        dlg.reloadRemoteFileList()
        var view = findChild(dlg, "remoteListView")
        findChild(tile(view, "remoteTile1"), "remoteButton").forceActiveFocus(Qt.TabFocusReason)
        dlg.logsFilesList = list(d.after)
        dlg.reloadRemoteFileList()
        var focused = window.activeFocusItem
        if (d.ringed === "") {
            compare(focused, dlg, "the window has the keys")
        } else {
            compare(focused.objectName, "remoteButton")
            compare(focused.parent.objectName, d.ringed)
            verify(focused.visualFocus, "the tile shows its ring")
        }
        keyClick(Qt.Key_Tab)
        verify(dlg.holdsFocus, "Tab goes on in the window")
    }

    // ---- progress: only the window's own download ----
    function test_progressOfOwnDownloadOnly() {
        var dlg = openLogs()
        dlg.logsFilesList = [entry(45, "05 Jun", "05 Jun", "14:03", "15:20")]
        dlg.reloadRemoteFileList()
        var view = findChild(dlg, "remoteListView")
        // a lap search or a conversion of the laps page reports too
        kernel.progressMoving(1)
        kernel.progressMoving(40)
        verify(!dlg.isLoading)
        verify(view.enabled)

        dlg.downloadState = 1 // asked, as Save does while online
        verify(!view.enabled, "no second download while one is asked for")
        verify(!findChild(dlg, "removeButton").enabled)
        kernel.progressMoving(100) // another transfer's end before ours began
        compare(dlg.downloadState, 1)
        kernel.progressMoving(1)
        verify(dlg.isLoading)
        kernel.progressMoving(55)
        compare(dlg.loadingProgressValue, 55)
        dlg.destroyBasicDialog()
        compare(dlg.opacity, 1, "no close while the bar shows")
        kernel.progressMoving(100)
        verify(!dlg.isLoading)
        compare(dlg.downloadState, 0)
        verify(view.enabled)
        kernel.progressMoving(30)
        verify(!dlg.isLoading)
    }

    // ---- stored logs ----
    function test_localTiles() {
        var dlg = openLogs()
        dlg.localLogsFilesList = []
        dlg.reloadLocalFileList()
        var view = findChild(dlg, "localListView")
        compare(view.count, 1)
        verify(findChild(dlg, "emptyLocalLabel").visible)
        compare(findChild(tile(view, "importTile"), "localFileSize").text, "Импорт\n(*.vlog)")
        dlg.localLogsFilesList = [{ name: "Race1.vlog", path: "/x/Race1.vlog", apath: "/x/Race1.vlog", size: 1048577, date: "05 Jun 14:03" },
                                  { name: "a.vlog", path: "/x/a.vlog", apath: "/x/a.vlog", size: 1536, date: "" }]
        dlg.reloadLocalFileList()
        compare(view.count, 3)
        verify(!findChild(dlg, "emptyLocalLabel").visible)
        var first = tile(view, "localTile0")
        // a file's name as it is written
        compare(findChild(first, "localTitle").text, "Race1.vlog")
        compare(findChild(first, "localTitle").font.capitalization, Font.MixedCase)
        compare(findChild(first, "localFileSize").text, "1.0 Mb")
        compare(findChild(first, "localFileDate").text, "05 Jun 14:03")
        compare(findChild(tile(view, "localTile1"), "localFileSize").text, "1.5 Kb")
    }

    // ---- logging settings ----
    function setStored(fields) {
        var defaults = { config: 0, rateHz: 10, maxFilesCount: 4, logFileSizeMB: 2, logPauseDelay: 3,
                         logTrigger1SourceId: 0, logTrigger2SourceId: 0, trigger1Value: 0, trigger2Value: 0,
                         stdSensors: 0, customSensors: 0, modules: 0 }
        for (var k in defaults)
            logs[k] = fields[k] !== undefined ? fields[k] : defaults[k]
    }
    function openSettings() {
        window.showLogsSettingsDialog()
        var dlg = findChild(window.contentItem, "LogsSettingsDialog")
        verify(dlg)
        tryCompare(dlg, "opacity", 1)
        return dlg
    }
    function saveWithWarning(dlg) {
        tap(findChild(dlg, "saveButton"))
        var box = findChild(window.contentItem, "messageBox")
        verify(box, "the warning shows")
        compare(box.dialogText, "при изменении настроек логирования, все файлы логов находящиеся в памяти Vesko будут удалены\n\n"
                + "если вы не скачали нужные файлы на компьютер, сделайте это перед изменением настроек логирования")
        tap(findChild(box, "okBtn"))
    }

    function test_settingsLoadAndSave() {
        setStored({ config: 0x1E | 0xE0, rateHz: 30, maxFilesCount: 1, logFileSizeMB: 40, logPauseDelay: 12 })
        var dlg = openSettings()
        var c = function(name) { return findChild(dlg, name) }
        verify(!c("logOnOffCheckbox").checked)
        verify(c("logCloseloopCheckbox").checked)
        verify(!c("logCloseloopCheckbox").enabled)
        compare(c("logFilesAmountSpinBox").value, 2)
        compare(c("logFileSizeSpinBox").value, 24)
        compare(c("logRateCombo").currentText, "10")
        compare(c("logDelayCombo").currentText, "10 сек")
        compare([c("logTrigger1IfMoreCombo").currentIndex, c("logTrigger2IfMoreCombo").currentIndex,
                 c("logTriggersOrAndCombo").currentIndex], [1, 1, 1])
        // nothing logged: no time to estimate
        compare(c("estimateLabel").text, "± вместимость файла  00:00:00  общая  00:00:00")

        saveWithWarning(dlg)
        compare(logs.config, 0xFE)
        compare([logs.rateHz, logs.maxFilesCount, logs.logFileSizeMB, logs.logPauseDelay], [10, 2, 24, 10])
        verify(!DevSettings.dash.hasChanges, "the save applies")
        tryVerify(function() { return findChild(window.contentItem, "LogsSettingsDialog") === null })
    }

    // a user gauge's name shows as written on the closed trigger lists and its
    // channel row; a built-in sensor's in capitals
    function test_gaugeNameAsWritten() {
        var gauge = DevSettings.dash.customSensors[0]
        var was = gauge.customShortName
        gauge.customShortName = "Мой датчик"
        setStored({ config: 1, logTrigger1SourceId: gauge.sensorID, logTrigger2SourceId: 0 })
        var dlg = openSettings()
        var first = findChild(dlg, "logTrigger1SourceCombo")
        compare(Shown.faceText(first), "Мой датчик")
        var second = findChild(dlg, "logTrigger2SourceCombo")
        compare(Shown.faceText(second), "НЕТ")
        var row = null
        tryVerify(function() { return (row = findChild(dlg, "channel" + gauge.sensorID)) !== null }, 3000, "the gauge's row")
        var title = findChild(row, "itemTitle")
        compare([title.text, title.font.capitalization], ["Мой датчик", Font.MixedCase])
        dlg.hideThisDialog()
        tryVerify(function() { return findChild(window.contentItem, "LogsSettingsDialog") === null })
        gauge.customShortName = was
    }

    function test_channelsWaitForTheSave() {
        setStored({ config: 1, maxFilesCount: 2, logFileSizeMB: 1 })
        var dlg = openSettings()
        tap(findChild(dlg, "sensorsListTab"))
        verify(findChild(dlg, "listOfSensors").visible)
        var gps = channel(dlg, VeskoEnums.Module_GPS)
        verify(gps)
        var sw = findChild(gps, "enablChkBox")
        verify(!sw.checked)
        tap(sw)
        verify(sw.checked)
        compare(findChild(dlg, "estimateLabel").text, "± вместимость файла  00:19:51  общая  00:39:43")
        compare(logs.modules, 0, "the switch waits for the save")
        // closing without Save keeps the model's masks; a new window shows them
        tap(findChild(dlg, "cornerCloseIcon"))
        tryVerify(function() { return findChild(window.contentItem, "LogsSettingsDialog") === null })
        compare(logs.modules, 0)
        dlg = openSettings()
        tap(findChild(dlg, "sensorsListTab"))
        sw = findChild(channel(dlg, VeskoEnums.Module_GPS), "enablChkBox")
        verify(!sw.checked)
        tap(sw)
        saveWithWarning(dlg)
        compare(logs.modules, 1 << 2)
    }

    function test_decimalThresholdFitsTheField() {
        var battery = kernel.getSensor(VeskoEnums.BatteryVolts_index)
        battery.isFloat = true
        setStored({ config: 1, logTrigger1SourceId: VeskoEnums.BatteryVolts_index, trigger1Value: 1234 })
        var dlg = openSettings()
        var field = findChild(dlg, "logTrigger1ValueField")
        compare(field.floatDec, 2)
        compare(field.text, "12.34")
        compare(field.floatTo, 655.35)
        field.forceActiveFocus()
        field.text = "700.00"
        verify(!field.acceptableInput, "above 655.35 the field turns red")
        compare(field.floatValue, 12.34)
        field.text = "4.35"
        compare(field.floatValue, 4.35)
        saveWithWarning(dlg)
        compare(logs.trigger1Value, 435)
        compare(logs.logTrigger1SourceId, VeskoEnums.BatteryVolts_index)
    }

    function test_settingsFromTheDashAreLoadedAgain() {
        setStored({ config: 1, rateHz: 10 })
        var dlg = openSettings()
        compare(findChild(dlg, "logRateCombo").currentText, "10")
        logs.rateHz = 50
        logs.maxFilesCount = 7
        kernel.newConfigDownloadedFromVesko()
        compare(findChild(dlg, "logRateCombo").currentText, "50")
        compare(findChild(dlg, "logFilesAmountSpinBox").value, 7)
        saveWithWarning(dlg)
        compare([logs.rateHz, logs.maxFilesCount], [50, 7])
    }
}
