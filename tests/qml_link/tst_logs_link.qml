import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "../../qml/utils/Capitals.js" as Capitals

// The logs window and the logging settings window against the dash emulator:
// the list request that pauses the dash's logging, downloads (clean, with a bad
// chunk, stalled), erasing, import, the close that lets the dash log again, the
// logging settings on the wire and the rate notice. The cases run in name order
// and share one emulator and one window.
TestCase {
    id: tc
    name: "LogsLink"
    when: windowShown

    property var window: null
    property var kernel: null
    readonly property int logSize: 6000
    readonly property int chunk: 1024

    function initTestCase() {
        verify(LinkTest.start(["--mode", "dash", "--logs", "3", "--log-size", String(logSize),
                               "--log-chunk", String(chunk), "--dump-logs", LinkTest.tempDir()]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        // pictures for review (VESKO_SHOT_DIR) at the size asked for
        var size = LinkTest.env("VESKO_SHOT_SIZE").split("x")
        if (size.length === 2) {
            window.width = Number(size[0])
            window.height = Number(size[1])
        }
        kernel = window.kernel
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        kernel.IsLogsSettingsMustBeChanged = false
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 5000)
        sync.objectName = ""
        sync.destroyBasicDialog()
        wait(300)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function commands(cmd) { return LinkTest.frames(VeskoEnums.CommandMessage, cmd) }
    function params(cmd, from) {
        return commands(cmd).slice(from).map(function(f) { return f.parameter })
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
    function logsWindow() { return findChild(window.contentItem, "LogsDialog") }
    function openLogs() {
        var dlg = logsWindow()
        if (dlg)
            return dlg
        findChild(window.contentItem, "mainMenu").logsButton.clicked()
        dlg = logsWindow()
        verify(dlg)
        tryCompare(dlg, "opacity", 1)
        return dlg
    }
    function storedNames(dlg) { return dlg.localLogsFilesList.map(function(e) { return e.name }) }
    function named(name) {
        var out = []
        var children = window.contentItem.children
        for (var i = 0; i < children.length; ++i) {
            if (children[i].objectName === name)
                out.push(children[i])
        }
        return out
    }
    // the texts of the notices shown, which are closed (busy displays aside)
    function takeInfo() {
        var texts = []
        var notices = named("infoDialog")
        for (var i = 0; i < notices.length; ++i) {
            if (notices[i].infoMessageText !== "")
                texts.push(Capitals.plain(notices[i].infoMessageText))
            notices[i].objectName = ""
            notices[i].destroy()
        }
        return texts.join("|")
    }
    function init() { takeInfo() }
    function download(dlg, tile, name) {
        var view = findChild(dlg, "remoteListView")
        tryVerify(function() { return findChild(view, "remoteTile" + tile) !== null })
        tap(findChild(findChild(view, "remoteTile" + tile), "remoteButton"))
        var field = findChild(dlg, "nameTextField")
        tryVerify(function() { return field.activeFocus })
        field.text = name
        tap(findChild(dlg, "saveLogButton"))
    }

    function test_1_opensOnlineAndPausesTheDash() {
        var before = params(VeskoEnums.GetLogFilesList, 0).length
        var dlg = openLogs()
        tryVerify(function() { return params(VeskoEnums.GetLogFilesList, before).indexOf(1) >= 0 }, 3000)
        compare(params(VeskoEnums.GetLogFilesList, before), [1])
        tryCompare(findChild(dlg, "remoteListView"), "count", 3, 5000)
        compare(findChild(dlg, "lbl2").text, "логирование приостановлено,\nпока открыто это окно")
        verify(window.isLogDialogOn)
        wait(300)
        LinkTest.shot(window.contentItem, "LogsDialog-online")
    }

    function test_2_downloadStoresTheDashsBytes() {
        var dlg = openLogs()
        var verified = commands(VeskoEnums.LogPacketVerify).length
        var asked = commands(VeskoEnums.GetLogFile).length
        download(dlg, 1, " track1 ")
        tryVerify(function() { return storedNames(dlg).indexOf("track1.vlog") >= 0 }, 15000, "track1.vlog is stored")
        tryVerify(function() { return !dlg.isLoading }, 3000)
        compare(params(VeskoEnums.GetLogFile, asked), [1])
        var expected = LinkTest.readFile(LinkTest.tempDir() + "/log1.bin")
        verify(expected.byteLength > 0)
        var path = dlg.localLogsFilesList[storedNames(dlg).indexOf("track1.vlog")].path
        var got = new Uint8Array(LinkTest.readFile(path))
        var want = new Uint8Array(expected)
        compare(got.length, want.length)
        verify(got.every(function(b, i) { return b === want[i] }), "the stored log is the dash's bytes")
        // one acknowledgement per chunk, each with the bytes held
        var acks = params(VeskoEnums.LogPacketVerify, verified)
        compare(acks.length, Math.ceil(want.length / chunk))
        compare(acks[acks.length - 1], want.length)
        compare(dlg.downloadState, 0)
    }

    function test_3_badChunkIsAskedAgain() {
        var dlg = openLogs()
        var bad = commands(VeskoEnums.LogPacketCrcBAD).length
        LinkTest.control("fault bad-payload-crc d7 1")
        download(dlg, 0, "crc")
        tryVerify(function() { return storedNames(dlg).indexOf("crc.vlog") >= 0 }, 15000)
        compare(params(VeskoEnums.LogPacketCrcBAD, bad).length, 1)
        compare(takeInfo(), "")
    }

    function test_4_stoppedDownloadGivesUp() {
        var dlg = openLogs()
        var bad = commands(VeskoEnums.LogPacketCrcBAD).length
        // after the second chunk nothing follows: the program asks five times, 5 s
        // apart, then gives up
        LinkTest.control("log-stop 2")
        download(dlg, 2, "stalled")
        tryVerify(function() { return dlg.isLoading }, 3000)
        tryVerify(function() {
            return named("infoDialog").some(function(n) { return n.infoMessageText !== "" })
        }, 45000, "the transfer gives up")
        LinkTest.control("log-stop off")
        compare(params(VeskoEnums.LogPacketCrcBAD, bad).length, 5)
        compare(takeInfo(), "Упс, что-то пошло не так")
        tryVerify(function() { return !dlg.isLoading }, 3000)
        verify(storedNames(dlg).indexOf("stalled.vlog") < 0)
        compare(dlg.downloadState, 0)
    }

    function test_5_eraseAsksFirst() {
        var dlg = openLogs()
        tryCompare(findChild(dlg, "remoteListView"), "count", 3, 5000)
        var before = commands(VeskoEnums.ClearLogs).length
        var remove = findChild(dlg, "removeButton")
        verify(remove.enabled)
        tap(remove)
        var box = findChild(window.contentItem, "messageBox")
        verify(box)
        compare(box.dialogText, "Удалить все файлы логов на Vesko?")
        verify(box.isCancelBtnVisible)
        wait(500)
        compare(commands(VeskoEnums.ClearLogs).length, before, "nothing before the answer")
        tap(findChild(box, "okBtn"))
        tryVerify(function() { return commands(VeskoEnums.ClearLogs).length === before + 1 }, 3000)
        compare(commands(VeskoEnums.ClearLogs)[before].parameter, 0)
        compare(findChild(dlg, "remoteListView").count, 0)
        verify(!remove.enabled)
    }

    function test_6_importNamesWhatItRefused() {
        var dlg = openLogs()
        var urls = [LinkTest.writeFile("imp1.vlog", "first log"), LinkTest.writeFile("track1.vlog", "another"),
                    LinkTest.writeFile("notes.txt", "no log")].map(function(p) { return "file://" + p })
        var before = new Uint8Array(LinkTest.readFile(dlg.localLogsFilesList[storedNames(dlg).indexOf("track1.vlog")].path))
        dlg.importFiles(urls)
        // the copy runs off the window's thread; the tile comes with the list update
        tryVerify(function() { return storedNames(dlg).indexOf("imp1.vlog") >= 0 }, 10000)
        verify(storedNames(dlg).indexOf("notes.txt") < 0)
        compare(takeInfo(), "Файлы\ntrack1.vlog\nуже присутсвуют, их импорт отменен\n\n"
                            + "Файлы\nnotes.txt\nне являются логами Vesko (*.vlog), их импорт отменен")
        var after = new Uint8Array(LinkTest.readFile(dlg.localLogsFilesList[storedNames(dlg).indexOf("track1.vlog")].path))
        compare(after.length, before.length, "the stored log is kept")

        // the prompt refuses a stored name in any letter case (a tile stands in for
        // the dash's erased list)
        dlg.logsFilesList = [{ percent: 40, startDate: "05 Jun", endDate: "05 Jun", startTime: "14:03", endTime: "15:20" }]
        dlg.reloadRemoteFileList()
        var view = findChild(dlg, "remoteListView")
        tryVerify(function() { return findChild(view, "remoteTile0") !== null })
        tap(findChild(findChild(view, "remoteTile0"), "remoteButton"))
        findChild(dlg, "nameTextField").text = "Track1"
        verify(!findChild(dlg, "saveLogButton").enabled)
        wait(200)
        LinkTest.shot(window.contentItem, "LogsDialog-prompt")
        dlg.cancelPrompt()
    }

    function test_7_closeLetsTheDashLog() {
        var dlg = openLogs()
        var from = commands(VeskoEnums.GetLogFilesList).length
        // a list request the main window has scheduled (the link came back) ...
        findChild(window, "timerGetLogFilesList").start()
        tap(findChild(dlg, "cornerCloseIcon"))
        tryVerify(function() { return logsWindow() === null })
        tryVerify(function() { return params(VeskoEnums.GetLogFilesList, from).length === 1 }, 3000)
        compare(params(VeskoEnums.GetLogFilesList, from), [0])
        // ... never follows the window's "closed"
        wait(2000)
        compare(params(VeskoEnums.GetLogFilesList, from), [0])
        verify(!window.isLogDialogOn)
    }

    function test_8_loggingSettingsReachTheDash() {
        var logs = DevSettings.dash.commonSettings.logsSettings
        var battery = kernel.getSensor(VeskoEnums.BatteryVolts_index)
        battery.isFloat = true
        var fields = { config: 0, rateHz: 10, maxFilesCount: 3, logFileSizeMB: 4, logPauseDelay: 5,
                       logTrigger1SourceId: 0, logTrigger2SourceId: 0, trigger1Value: 0, trigger2Value: 7,
                       stdSensors: 0, customSensors: 0, modules: 0 }
        for (var k in fields)
            logs[k] = fields[k]

        var dlg = openLogs()
        tap(findChild(dlg, "settingsButton"))
        var settings = null
        tryVerify(function() { return (settings = findChild(window.contentItem, "LogsSettingsDialog")) !== null })
        tryVerify(function() { return logsWindow() === null }, 3000, "the logs window closes")
        tryCompare(settings, "opacity", 1)
        var c = function(name) { return findChild(settings, name) }
        tap(c("logOnOffCheckbox"))
        verify(settings.logingActive)
        c("logRateCombo").currentIndex = 2
        var source = c("logTrigger1SourceCombo")
        var model = source.model
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).idd === VeskoEnums.BatteryVolts_index)
                source.currentIndex = i
        }
        c("logTrigger1IfMoreCombo").currentIndex = 1
        var field = c("logTrigger1ValueField")
        compare(field.floatDec, 2)
        field.forceActiveFocus()
        field.text = "12.34"
        tap(c("sensorsListTab"))
        tap(findChild(channel(settings, VeskoEnums.BatteryVolts_index), "enablChkBox"))
        tap(findChild(channel(settings, VeskoEnums.Module_GPS), "enablChkBox"))

        wait(300)
        LinkTest.shot(window.contentItem, "LogsSettingsDialog-channels")
        tap(c("settingsTab"))
        wait(300)
        LinkTest.shot(window.contentItem, "LogsSettingsDialog-settings")

        var sent = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.CommonSettingsData).length
        tap(c("saveButton"))
        var box = findChild(window.contentItem, "messageBox")
        verify(box)
        tap(findChild(box, "okBtn"))
        tryVerify(function() {
            return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.CommonSettingsData).length === sent + 1
        }, 5000, "the common settings reach the dash")
        wait(500)
        var frames = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.CommonSettingsData)
        compare(frames.length, sent + 1)
        var b = new Uint8Array(frames[sent].payload)
        var le = function(at, n) { var v = 0; for (var j = n - 1; j >= 0; --j) v = v * 256 + b[at + j]; return v }
        compare([b[496], b[497], b[498], b[499], b[500]], [0x05, 50, 3, 4, 5])
        compare([b[504], b[505]], [VeskoEnums.BatteryVolts_index, 0])
        compare(le(506, 2), 1 << 2)
        compare(le(508, 2), 1234)
        compare(le(510, 2), 7)
        compare(le(512, 4), 1 << VeskoEnums.BatteryVolts_index)
        compare(le(516, 4), 0)
    }

    function test_9_rateNoticeOpensOneWindow() {
        var logs = DevSettings.dash.commonSettings.logsSettings
        // the dash keeps logging on at 30 Hz, a rate no longer offered
        logs.config = 1
        logs.rateHz = 30
        DevSettings.dash.commonSettingsHasChanges = true
        var sent = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.CommonSettingsData).length
        kernel.applyNewVeskoSettings()
        tryVerify(function() { return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.CommonSettingsData).length === sent + 1 }, 5000)
        wait(300)
        kernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetSettings, 0)
        tryVerify(function() { return kernel.IsLogsSettingsMustBeChanged }, 8000, "the block comes back")
        var box = null
        tryVerify(function() { return (box = findChild(window.contentItem, "messageBox")) !== null }, 3000)
        wait(300)
        compare(box.dialogTitle, "Внимание")
        box.objectName = "rateNotice"
        verify(findChild(window.contentItem, "messageBox") === null, "the notice shows once")
        tap(findChild(box, "okBtn"))
        tryVerify(function() { return logsWindow() !== null })
        compare(named("LogsDialog").length, 1)
    }

    // last: without the dash
    function test_zz_offlineWindow() {
        var open = logsWindow()
        if (open)
            open.destroyBasicDialog()
        tryVerify(function() { return logsWindow() === null })
        LinkTest.stop()
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOffline, 10000)
        var dlg = openLogs()
        compare(findChild(dlg, "lbl2").text, "не подключен")
        verify(findChild(dlg, "loadingIndicatorElement1").visible)
        wait(300)
        LinkTest.shot(window.contentItem, "LogsDialog-offline")
    }
}
