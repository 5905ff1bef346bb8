import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "Notices.js" as Notices
import "FixtureBlocks.js" as Blocks

// A new racer's first session, on an empty settings store, taken the way a user
// takes it: the dash confirmed in the device selector, its settings downloaded at
// the sync prompt, its screen mode stepped from the menu, the ECU changed and
// applied, a log downloaded, its laps looked at and exported to CSV; then the PDM
// joined, chosen in the selector, its settings downloaded and its live data
// watched; last the window closed. The emulators' frame logs must show each
// step's messages in order, each once.
// The cases run in name order and share one window.
TestCase {
    id: tc
    name: "Journey"
    when: windowShown

    property var window: null
    readonly property var kernel: window ? window.kernel : null
    property var popUps: []
    // times the link came up with the device now played by the emulator (a loaded
    // machine may drop a link and take it up again: each time brings a settings check)
    property int links: 0
    property string lapLog: ""
    property var dashBlock: null

    ToastWatch { id: toastWatch; window: tc.window }

    Connections {
        target: tc.kernel
        function onPopUpSignal(text) { tc.popUps = tc.popUps.concat([text]) }
        function onVeskoStatusChangedSignal() {
            if (tc.kernel.veskoStatus === VeskoEnums.VeskoOnline)
                tc.links += 1
        }
    }

    function initTestCase() {
        // the first start: nothing stored yet
        compare(AppSettings.deviceSelectorStartupShowCount, 0)
        compare(AppSettings.lastDeviceIdSelected, VeskoEnums.Device_Vesko7)
        // The dash holds settings of its own, showing skin 0 (of six modes) and
        // logging at 25 Hz (bytes 0 and 497 of the common section, which starts at
        // 5880), and two logs, the first three laps of the test circuit.
        // (a dash's own settings need no repair at load)
        var block = new Uint8Array(Blocks.dashInOrder(LinkTest.dashBlock(7)))
        block[5880] = 0
        block[5880 + 497] = 25
        dashBlock = block.buffer
        lapLog = LinkTest.writeLapLog("dash-log.vlog")
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        // the window the program gives itself on a 1280 x 800 laptop screen
        window.width = 900
        window.height = 562
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    // ---- the user's hands ----
    function find(name, timeout) {
        var item = null
        tryVerify(function() { return (item = findChild(window.contentItem, name)) !== null },
                  timeout || 15000, name + " shows")
        return item
    }
    function gone(name) {
        tryVerify(function() { return findChild(window.contentItem, name) === null }, 5000, name + " closes")
    }
    function tap(item) {
        verify(item.visible && item.enabled, item.objectName + " can be pressed")
        // the busy notice of the link's own exchanges takes clicks: a racer waits for it
        if (item.objectName !== "okButton")
            tryVerify(function() { return !window.isBusyOnScreen }, 20000, "the busy notice goes")
        mouseClick(item, item.width / 2, item.height / 2)
    }
    // opens a combo box and clicks one row of its list
    function choose(combo, index) {
        tap(combo)
        tryVerify(function() { return combo.popup.opened }, 3000, "the list opens")
        var list = combo.popupList
        list.positionViewAtIndex(index, ListView.Contain)
        var row = null
        tryVerify(function() { return (row = list.itemAtIndex(index)) !== null }, 3000)
        tap(row)
        tryVerify(function() { return !combo.popup.visible }, 3000, "the list closes")
        wait(50) // the list's backdrop goes at the next turn of the event loop
    }
    function typeText(text) {
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
    }
    function notBusy() { tryVerify(function() { return !window.isBusyOnScreen }, 8000, "the busy display goes") }
    // Building a heavy page on a loaded machine may keep the window from the link
    // so long that the link is declared lost: the next keep-alive shows the window
    // at work again, and a lost link comes back (in sync, nothing being changed).
    function settled() {
        var alive = commands(VeskoEnums.KeepOnline).length
        tryVerify(function() { return commands(VeskoEnums.KeepOnline).length > alive }, 10000, "a keep-alive")
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        notBusy()
        compare(findChild(window.contentItem, "SyncDialog"), null)
    }
    function menu() { return find("mainMenu") }
    function selector() { return find("deviceSelector") }
    // the bar pulled down by its tab, a row chosen, the bar up again
    function chooseDevice(row) {
        var bar = selector()
        verify(!bar.isAlwaysOnDisplay)
        var tab = findChild(bar, "tabArea")
        mouseClick(tab, tab.width / 2, tab.height / 4)
        verify(bar.isActive)
        tryCompare(bar, "y", 0, 3000)
        var combo = findChild(bar, "deviceCombo")
        choose(combo, row)
        if (bar.isActive)
            mouseClick(tab, tab.width / 2, tab.height / 4)
        tryVerify(function() { return !bar.isActive && bar.y < -combo.height }, 3000, "the bar goes up")
        return combo
    }
    // the sync prompt, showing the device met, answered "download from the device"
    function downloadAtPrompt(device, icon) {
        var sync = find("SyncDialog", 8000)
        notBusy()
        compare(sync.extra, false)
        compare(String(findChild(sync, "deviceIcon").source), "qrc:/VESKO/images/icons/" + icon)
        tryCompare(sync, "opacity", 1)
        tap(findChild(sync, "veskoButton"))
        gone("SyncDialog")
        tryVerify(function() { return popUps.indexOf("все настройки загружены из " + device) >= 0 }, 5000,
                  "download notice: " + popUps)
        // the home screen is built again with the device's settings
        settled()
    }

    // A PDM block of random bytes that needs no repair at load.
    function pdmBlockInOrder(seed) {
        return LinkTest.tidyPdmBlock(Blocks.pdmInOrder(LinkTest.pdmBlock(seed)))
    }

    // ---- the wire ----
    function commands(type) { return LinkTest.frames(VeskoEnums.CommandMessage, type) }
    function sameBytes(a, b) {
        // before the emulator's first store its block is an empty byte array, which
        // reaches JavaScript as a buffer without data
        try {
            var x = new Uint8Array(a), y = new Uint8Array(b)
            return x.length === y.length && x.every(function(v, i) { return v === y[i] })
        } catch (e) {
            return false
        }
    }
    // The messages of the journey as the device received them, oldest first; link
    // upkeep (keep-alive, serial number, board queries, the settings check of each
    // connection) left out, a run of log chunk acknowledgements shown as one entry.
    function trail() {
        var named = {}
        var shown = ["GetSettings", "GetLogFilesList", "GetLogFile",
                     "LogPacketCrcBAD", "ClearLogs", "ChangeScreen", "PdmStartRealTimeDataLoop"]
        for (var i = 0; i < shown.length; ++i)
            named[VeskoEnums[shown[i]]] = shown[i]
        var out = []
        LinkTest.frames().forEach(function(f) {
            var entry = null
            if (f.action === VeskoEnums.FlashData)
                entry = "data " + f.type
            else if (f.action === VeskoEnums.CommandMessage && f.type === VeskoEnums.LogPacketVerify)
                entry = "LogPacketVerify"
            else if (f.action === VeskoEnums.CommandMessage && named[f.type] !== undefined)
                entry = named[f.type] + (f.type === VeskoEnums.GetLogFilesList || f.type === VeskoEnums.GetLogFile
                                         || f.type === VeskoEnums.PdmStartRealTimeDataLoop ? " " + f.parameter : "")
            if (entry !== null && !(entry === "LogPacketVerify" && out[out.length - 1] === entry))
                out.push(entry)
        })
        return out
    }

    function test_1_findTheDashAndTakeItsSettings() {
        // the bar drops at the first start and goes up again on its own
        var bar = selector()
        compare(AppSettings.deviceSelectorStartupShowCount, 1)
        tryVerify(function() { return !bar.isActive && bar.y < -bar.combo.height }, 4000, "the bar goes up")
        // the PC is not on the dash's network yet: after some seconds of search the
        // program says so, once in the run (and on the first three runs only)
        tryVerify(function() { return Notices.texts(window).length > 0 }, 15000, "the no-link notice")
        compare(Notices.texts(window), ["соединение с устройством не установлено. Изменения, сделанные без связи, "
                                        + "сохранятся в программе: при следующем подключении откроется окно "
                                        + "синхронизации настроек, и вы выберете, записать их в устройство или "
                                        + "скачать настройки с устройства"])
        compare(popUps.slice(-1)[0], "нет связи c\nустройством")
        Notices.closeAll(tc, window)
        // the user confirms the dash: nothing switches, nothing reloads
        var loader = findChild(window.contentItem, "mainScreenLoader")
        var home = loader ? String(loader.source) : ""
        var combo = chooseDevice(0)
        compare(combo.currentText, "Vesko")
        compare(AppSettings.lastDeviceIdSelected, VeskoEnums.Device_Vesko7)
        if (loader)
            compare(String(loader.source), home)
        verify(menu().logsButton.visible && !menu().currentState.visible)

        // the PC joins the dash's network
        verify(LinkTest.start(["--mode", "dash", "--block", LinkTest.writeBlock(dashBlock),
                               "--logs", "2", "--log-file", lapLog]))
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        compare(window.title.indexOf("Подключен"), 0)
        tryVerify(function() { return popUps.indexOf("есть связь") >= 0 }, 5000, "link notice: " + popUps)
        // the dash holds other settings than the PC: the user takes the dash's
        downloadAtPrompt("vesko", "Vesko_white.svg")
        verify(sameBytes(LinkTest.kernelBlock(kernel, false), dashBlock), "the PC holds the dash's block")
        compare(DevSettings.dash.hasChanges, false)
        compare(findChild(window.contentItem, "messageBox"), null, "no log-rate notice for a 25 Hz dash")

        // the menu's mode button steps the dash to its next screen mode
        var before = kernel.curSkinMode
        tap(menu().listButton)
        tryVerify(function() { return commands(VeskoEnums.ChangeScreen).length === 1 }, 5000,
                  "ChangeScreen reaches the dash")
        verify(kernel.curSkinMode !== before, "the dash's skin has several modes")
        compare(commands(VeskoEnums.ChangeScreen)[0].parameter, kernel.curSkinMode)
        compare(menu().listButton.title, "Режим " + (kernel.curSkinMode + 1))
    }

    function test_2_changeTheEcuAndApply() {
        tap(menu().settingsButton)
        var stack = find("settingsStack")
        tryCompare(stack, "busy", false)
        var page = stack.currentItem
        compare(page.objectName, "BasicSettingsDialog")
        settled()
        // the ECU row, scrolled into view
        var list = findChild(page, "mainSettingListView")
        for (var i = 0; i < list.count; ++i)
            if (list.model.get(i).idd === VeskoEnums.Settings_Ecu)
                list.positionViewAtIndex(i, ListView.Contain)
        var row = null
        tryVerify(function() { return (row = findChild(list, "row_" + VeskoEnums.Settings_Ecu)) !== null })
        var combo = findChild(row, "itemCombo")
        var ecu = combo.currentIndex === 1 ? 2 : 1
        verify(!page.applyButtonRight.visible)
        choose(combo, ecu)
        compare(DevSettings.dash.commonSettings.currEcuProtocol, ecu)
        verify(page.applyButtonRight.visible)

        var before = LinkTest.frames(VeskoEnums.FlashData, -1).length
        var checks = commands(VeskoEnums.CheckSettingsSync).length
        var notices = popUps.length
        var stands = toastWatch.stands
        tap(page.applyButtonRight)
        tryVerify(function() { return !page.applyButtonRight.visible })
        // the dash takes the block and the check after it agrees
        tryVerify(function() { return commands(VeskoEnums.CheckSettingsSync).length > checks }, 8000,
                  "the check after the upload")
        tryVerify(function() { return sameBytes(LinkTest.savedBlock(), LinkTest.kernelBlock(kernel, false)) }, 5000,
                  "the dash stores the PC's block")
        tryVerify(function() { return popUps.indexOf("Подключен и синхронизирован", notices) >= 0 }, 5000,
                  String(popUps))
        // the toast says so over the page, clear of its header's buttons
        tryVerify(function() { return toastWatch.stands > stands }, 5000, "the toast stands over the page")
        compare(toastWatch.covered, [])
        compare(LinkTest.frames(VeskoEnums.FlashData, -1).length, before + 1, "one settings message")
        // the ECU is byte 2 of the common section, which starts at 5880
        compare(new Uint8Array(LinkTest.savedBlock())[5880 + 2], ecu)
        compare(findChild(window.contentItem, "SyncDialog"), null)

        // nothing left to apply: the page closes without a question
        tap(page.header.backButton)
        gone("settingsStack")
        compare(findChild(window.contentItem, "messageBox"), null)
    }

    function test_3_downloadALogAndExportItsLaps() {
        notBusy()
        tap(menu().logsButton)
        var logs = find("LogsDialog")
        tryCompare(logs, "opacity", 1)
        var remote = findChild(logs, "remoteListView")
        tryCompare(remote, "count", 2, 5000)
        var tile = null
        tryVerify(function() { return (tile = findChild(remote, "remoteTile0")) !== null })
        tap(findChild(tile, "remoteButton"))
        var field = findChild(logs, "nameTextField")
        tryVerify(function() { return field.activeFocus })
        typeText("track1")
        tap(findChild(logs, "saveLogButton"))
        tryVerify(function() { return logs.localLogsFilesList.some(function(e) { return e.name === "track1.vlog" }) },
                  15000, "the log is stored")
        tryVerify(function() { return !logs.isLoading }, 3000)
        var stored = logs.localLogsFilesList.filter(function(e) { return e.name === "track1.vlog" })[0]
        verify(sameBytes(LinkTest.readFile(stored.path), LinkTest.readFile(lapLog)), "the stored log is the dash's")

        // its laps
        var localTile = null
        tryVerify(function() { return (localTile = findChild(logs, "localTile0")) !== null })
        compare(findChild(localTile, "localTitle").text, "track1.vlog")
        tap(findChild(localTile, "localButton"))
        var laps = find("LapsLogDialog")
        tryVerify(function() { return laps.searched }, 5000)
        compare(laps.lapsErrorString, "")
        compare(laps.lapsCount, 3)
        compare(laps.logFileName, "track1.vlog")
        compare(findChild(laps, "logInfoLabel").text, "Частота: 10Гц\nВерсия: 1\nКол-во кругов: 3")
        var best = laps.lapsList[laps.bestLapNum]
        var bestRow = null
        tryVerify(function() { return (bestRow = findChild(laps, "lapRow" + laps.bestLapNum)) !== null })
        compare(findChild(bestRow, "bestlap").text, "Лучший круг")
        compare(findChild(bestRow, "lapResult").text, best.lapTimeString)

        // CSV, the format a new user finds chosen, into a folder of the test's
        compare(laps.formatCombo.currentIndex, 0)
        var folder = LinkTest.tempDir()
        var offered = null
        var typed = ""  // what the racer types into the name field; "" keeps the proposal
        // The platform's save dialog cannot be driven offscreen: it is answered
        // here as the user would answer it, through its own accept handler.
        laps.openSaveDialog = function(dialog) {
            offered = { name: String(dialog.currentFile), filters: dialog.nameFilters, suffix: dialog.defaultSuffix }
            var name = typed !== "" ? typed : offered.name.substring(offered.name.lastIndexOf("/") + 1)
            dialog.file = "file://" + folder + "/" + name
            dialog.folder = "file://" + folder
            dialog.accepted()
        }
        tap(findChild(laps, "convertLogBtn"))
        verify(offered !== null, "the save dialog opens")
        verify(/\/track1\.csv$/.test(offered.name), "the log's name with the format's extension: " + offered.name)
        compare(offered.filters, ["Comma separated (*.csv)"])
        compare(offered.suffix, "csv")
        var done = "Успешно экспортирован лог\n" + folder + "/track1.csv"
        tryVerify(function() { return Notices.texts(window).indexOf(done) >= 0 }, 10000, String(Notices.texts(window)))
        Notices.closeAll(tc, window)
        compare(AppSettings.lastLogExportFolder, "file://" + folder)

        var bytes = new Uint8Array(LinkTest.readFile(folder + "/track1.csv"))
        var text = ""
        for (var at = 0; at < bytes.length; ++at)
            text += String.fromCharCode(bytes[at])
        var lines = text.split("\n")
        compare(lines.pop(), "", "the file ends with a line break")
        var header = lines[0].split(",")
        compare(header[0], "Time")
        verify(lines[0].indexOf("GpsLat,GpsLon,GpsSpeed(Knots),GpsCourse,GpsTime,GpsDate,GpsAltitude,GpsSatellites") > 0,
               lines[0])
        // one line per sample, 100 ms apart at 10 Hz, covering the three laps
        var rows = lines.slice(1)
        verify(rows.every(function(r, n) { var c = r.split(","); return c.length === header.length && Number(c[0]) === 100 * n }),
               "every row has the header's columns and its time")
        var driven = laps.lapsList.reduce(function(sum, l) { return sum + l.lapTimeMsecs }, 0)
        verify(rows.length * 100 > driven, rows.length + " rows for " + driven + " ms of laps")

        // then LD: the dialog proposes the LD name, so the CSV is not offered for
        // overwriting; a name typed without extension gets the format's
        laps.formatCombo.currentIndex = 3
        typed = "race1"
        tap(findChild(laps, "convertLogBtn"))
        verify(/\/track1\.ld$/.test(offered.name), offered.name)
        compare(offered.filters, ["LD log file (*.ld)"])
        var ldDone = "Успешно экспортирован лог\n" + folder + "/race1.ld"
        tryVerify(function() { return Notices.texts(window).indexOf(ldDone) >= 0 }, 15000, String(Notices.texts(window)))
        // the notice shows the path as it is written
        var notice = Notices.list(window).filter(function(n) { return Notices.textOf(n) === ldDone })[0]
        compare(findChild(notice, "titleText").text, "УСПЕШНО ЭКСПОРТИРОВАН ЛОГ\n" + folder + "/race1.ld")
        Notices.closeAll(tc, window)
        verify(LinkTest.readFile(folder + "/race1.ld").byteLength > 0, "the LD file")
        compare(LinkTest.readFile(folder + "/track1.csv").byteLength, bytes.length, "the CSV untouched")
        laps.formatCombo.currentIndex = 0

        // back to the logs, then the logs window closed: the dash logs again
        tap(laps.header.backButton)
        gone("LapsLogDialog")
        tap(findChild(logs, "cornerCloseIcon"))
        gone("LogsDialog")
        tryVerify(function() { return trail().slice(-1)[0] === "GetLogFilesList 0" }, 3000, String(trail()))
    }

    function test_4_theDashHeardEachStepOnce() {
        var data = LinkTest.frames(VeskoEnums.FlashData, -1)
        compare(data.length, 1)
        compare(commands(VeskoEnums.CheckSettingsSync).length, links + 1,
                "a check on each connection and one after the upload")
        // the upload carried the common section, which the dash's check cannot see:
        // the dash's block was read back to compare
        compare(trail(), ["GetSettings", "ChangeScreen", "data " + data[0].type, "GetSettings",
                          "GetLogFilesList 1", "GetLogFile 0", "LogPacketVerify", "GetLogFilesList 0"])
    }

    function test_5_joinThePdmAndWatchItsLiveData() {
        // the racer leaves the dash's network for the PDM's and tells the program
        LinkTest.stop()
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOffline, 10000)
        compare(window.title, "Оффлайн ")
        var combo = chooseDevice(1)
        links = 0
        compare(combo.currentText, "OSTREL")
        compare(AppSettings.lastDeviceIdSelected, VeskoEnums.Device_Ostrel)
        tryVerify(function() { return menu().currentState.visible && !menu().logsButton.visible })
        compare(menu().settingsButton.title, "Настройки\nPDM")
        var loader = findChild(window.contentItem, "mainScreenLoader")
        if (loader)
            verify(String(loader.source).indexOf("ostrel_logo.qml") >= 0, loader.source)

        var pdmBlock = pdmBlockInOrder(3)
        verify(LinkTest.start(["--mode", "pdm", "--live-interval", "100",
                               "--block", LinkTest.writeBlock(pdmBlock)]))
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        compare(kernel.deviceId, VeskoEnums.Device_Ostrel)
        downloadAtPrompt("PDM", "OSTRELicon_white.svg")
        verify(sameBytes(LinkTest.kernelBlock(kernel, true), pdmBlock), "the PC holds the PDM's block")
        compare(AppSettings.lastDeviceIdSelected, VeskoEnums.Device_Ostrel, "the selector stays on the PDM")

        tap(menu().currentState)
        var live = find("PdmRealtimeDataDialog")
        tryCompare(live, "isOnline", true, 5000)
        compare(findChild(live, "headerValue" + VeskoEnums.PdmData_BattVoltage).text, "13.8В")
        tap(live.header.backButton)
        gone("PdmRealtimeDataDialog")
        tryVerify(function() { return trail().slice(-1)[0] === "PdmStartRealTimeDataLoop 0" }, 3000, String(trail()))
        // the watchdog asks no more once the page is gone
        wait(2000)
        compare(commands(VeskoEnums.CheckPdmSettingsSync).length, links, "a check on each connection")
        compare(trail(), ["GetSettings", "PdmStartRealTimeDataLoop 1", "PdmStartRealTimeDataLoop 0"])
        compare(LinkTest.frames(VeskoEnums.FlashData, -1).length, 0, "nothing written to the PDM")
    }

    function test_6_closeTheWindow() {
        // the toast stood over the home screens, pages and notices of the whole journey and covered no control
        verify(toastWatch.stands > 1)
        compare(toastWatch.covered, [])
        // nothing is pending: the window closes without a question
        compare(DevSettings.dash.hasChanges || DevSettings.pdm.hasChanges, false)
        window.close()
        tryVerify(function() { return !window.visible }, 3000, "the window closes")
        compare(findChild(window.contentItem, "messageBox"), null)
    }
}
