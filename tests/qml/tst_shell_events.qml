import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs
import "../../qml/utils/Capitals.js" as Capitals

// What the window makes of the kernel's notices: busy and sync overlays kept
// single, incoming-file prompts, the update offer and the window services.
TestCase {
    id: tc
    name: "ShellEvents"
    when: windowShown

    property var window: null
    property var kernel: null

    function init() {
        failOnWarning(/./)
        AppSettings.lastDeviceIdSelected = 0
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        kernel = window.kernel
    }
    function cleanup() {
        if (window)
            window.destroy()
        window = null
        kernel = null
        wait(0)
    }

    function children(objectName) {
        var found = []
        var items = window.contentItem.children
        for (var i = 0; i < items.length; ++i) {
            if (items[i].objectName === objectName)
                found.push(items[i])
        }
        return found
    }
    // the open message boxes (each found once, then named back)
    function boxes() {
        var found = []
        var box
        while ((box = findChild(window.contentItem, "messageBox")) !== null) {
            box.objectName = "counted"
            found.push(box)
        }
        for (var i = 0; i < found.length; ++i)
            found[i].objectName = "messageBox"
        return found
    }

    function test_busyIsSingle() {
        kernel.showBusy()
        kernel.showBusy()
        kernel.showBusyWithTimeout(20000)
        compare(children("infoDialog").length, 1)
        var busy = children("infoDialog")[0]
        verify(busy.isBusy)
        compare(busy.busyTimeout, 3000)
        verify(window.isBusyOnScreen)
        kernel.hideBusy()
        tryVerify(function() { return children("infoDialog").length === 0 }, 2000)
        compare(window.isBusyOnScreen, false)
        kernel.showBusyWithTimeout(100)
        compare(children("infoDialog").length, 1)
        tryCompare(window, "isBusyOnScreen", false, 2000)
    }

    function test_syncIsSingle() {
        kernel.showSyncDiaglog(false)
        kernel.showSyncDiaglog(true)
        var sync = children("SyncDialog")
        compare(sync.length, 1)
        compare(sync[0].extra, true, "the open overlay takes the new flag itself")
        verify(window.isSyncDialogOn)
        sync[0].destroyBasicDialog()
        tryCompare(window, "isSyncDialogOn", false, 2000)
        kernel.showSyncDiaglog(true)
        compare(children("SyncDialog").length, 1)
    }

    function test_noticesAndHideBusy() {
        kernel.showInfoMessage("Настройки Vesko 7 загружены")
        window.infoDialog("Файл сохранен успешно")
        var notices = children("infoDialog")
        compare(notices.length, 2)
        compare(notices[0].ignoreHideBusy, true)
        compare(notices[0].busyTimeout, 30000)
        compare(notices[1].ignoreHideBusy, false)
        kernel.hideBusy()
        tryVerify(function() { return children("infoDialog").length === 1 }, 2000)
        compare(children("infoDialog")[0].infoMessageText, "Настройки Vesko 7 загружены")
        kernel.killAllInfoMessageDialogs()
        tryVerify(function() { return children("infoDialog").length === 0 }, 2000)
    }

    function test_updateOffer() {
        kernel.newClientVersionFound("1.87")
        var offer = children("infoDialog")[0]
        compare(offer.infoMessageText, "Доступна новая версия данного приложения!\nv1.87")
        compare(offer.busyTimeout, 20000)
        compare(offer.ignoreHideBusy, true)
        var ext = Qt.platform.os === "windows" ? "downloads/win/Vesko_v1.87.exe" : "downloads/macos/Vesko_v1.87.dmg"
        verify(offer.url.endsWith(ext), offer.url)
        verify(findChild(offer, "downloadButton").visible)
        verify(!findChild(offer, "okButton").visible)
    }

    function test_incomingFile_data() {
        return [
            { tag: "dash settings", info: { deviceId: 0, fileType: 1, fileName: "a.vesko7", url: "/tmp/a.vesko7", isImport: true },
              text: "Настройки Vesko будут загружены из файла\n a.vesko7" },
            { tag: "pdm settings", info: { deviceId: 4, fileType: 1, fileName: "b.ostrel", url: "/tmp/b.ostrel", isImport: true },
              text: "Настройки OSTREL будут загружены из файла\n b.ostrel" },
            { tag: "start line", info: { deviceId: 0, fileType: 3, fileName: "s.vsl", url: "/tmp/s.vsl", isImport: true },
              text: "Координаты стартовой линии будут загружены из файла\n s.vsl" },
            { tag: "log", info: { deviceId: 0, fileType: 2, fileName: "l.vlog", url: "/tmp/l.vlog", isImport: true },
              text: "Лог будет загружен из файла\n l.vlog" }
        ]
    }
    function test_incomingFile(d) {
        kernel.incomingFileSignal(d.info)
        // on the desktop the prompt comes at once, whatever the link state
        var list = boxes()
        compare(list.length, 1)
        compare(list[0].dialogTitle, "Внимание")
        compare(Capitals.plain(list[0].dialogText), d.text)
        compare(list[0].isCancelBtnVisible, true)
        compare(window.incomingFileInfo.fileName, d.info.fileName)
        compare(window.isBlockImportDialog, false)
        tryVerify(function() { return list[0].opened })
        wait(20)
        mouseClick(findChild(list[0].contentItem, "cancelBtn"))
        tryVerify(function() { return boxes().length === 0 })
    }

    function test_heldBackPromptOpensOnce() {
        window.incomingFileInfo = { deviceId: 4, fileType: 1, fileName: "b.ostrel", url: "/tmp/b.ostrel" }
        window.isBlockImportDialog = true
        var timer = findChild(window, "blockImportDialogTimer")
        timer.start()
        kernel.veskoStatus = 1
        kernel.syncCompletedSignal()
        compare(boxes().length, 1)
        compare(window.isBlockImportDialog, false)
        verify(!timer.running)
        kernel.syncCompletedSignal()
        compare(boxes().length, 1)
        kernel.veskoStatus = 0
    }

    function test_createDialog_data() {
        return [
            { tag: "short form", handlers: "function", answer: "ok", accepted: 1, canceled: 0 },
            { tag: "full form, ok", handlers: "both", answer: "ok", accepted: 1, canceled: 0 },
            { tag: "full form, cancel", handlers: "both", answer: "cancel", accepted: 0, canceled: 1 },
            { tag: "only canceled, ok", handlers: "canceled", answer: "ok", accepted: 0, canceled: 0 },
            // Escape answers a prompt that has a cancel with it
            { tag: "escape", handlers: "both", answer: "escape", accepted: 0, canceled: 1 },
            { tag: "no handlers", handlers: "none", answer: "ok", accepted: 0, canceled: 0 }
        ]
    }
    function test_createDialog(d) {
        window.requestActivate()
        tryVerify(function() { return window.active })
        var accepted = 0, canceled = 0, entered = ""
        var acc = function(box) { accepted++; entered = box.dialogText }
        var can = function(box) { canceled++ }
        var h = d.handlers === "function" ? acc
              : d.handlers === "both" ? { accepted: acc, canceled: can }
              : d.handlers === "canceled" ? { canceled: can } : undefined
        var box = window.createDialog({ dialogTitle: "Название", isTextInput: true, isCancelBtnVisible: true,
                                        dialogText: "Трасса" }, h)
        verify(box)
        tryVerify(function() { return box.opened })
        wait(20)
        if (d.answer === "ok") {
            var input = findChild(box.contentItem, "textInput")
            input.text = "  Нева  "
            mouseClick(findChild(box.contentItem, "okBtn"))
        } else if (d.answer === "cancel") {
            mouseClick(findChild(box.contentItem, "cancelBtn"))
        } else {
            keyClick(Qt.Key_Escape)
        }
        tryVerify(function() { return boxes().length === 0 })
        compare(accepted, d.accepted)
        compare(canceled, d.canceled)
        if (d.accepted)
            compare(entered, "Нева", "the handler reads the trimmed entry")
    }

    // A closed warning resets all warnings once, 1500 ms after the first close; a
    // second close meanwhile neither adds an emission nor puts it off. Times are
    // measured, not assumed: a slow machine only makes the emission late.
    function test_warningReset() {
        // The window's start-up would hold its timers back: it comes first.
        tryCompare(window, "started", true, 60000)
        var timer = findChild(window, "timerDisableAllWarnings")
        verify(timer)
        var at = []
        window.disableAllWarnings.connect(function() { at.push(Date.now()) })
        var first = Date.now()
        window.warningDialogClosed()
        wait(1000)
        verify(timer.running && at.length === 0, "the second close comes while the first one's timer runs")
        var second = Date.now()
        window.warningDialogClosed()
        tryVerify(function() { return at.length > 0 }, 30000, "the warnings are reset")
        // a coarse timer may fire up to 5 % early
        verify(at[0] - first >= 1425, "not before 1500 ms after the first close: " + (at[0] - first))
        verify(at[0] - second < 1425, "not put off by the second close: " + (at[0] - second))
        wait(1600) // a put-off or second emission would come within this
        compare(at.length, 1, "one emission")
    }

    function test_openers() {
        window.modeMenuShow()
        window.modeMenuShow()
        compare(children("SkinModeSettingsDialog").length, 2)
        window.sensorMenuShow(3, 7, 1, false)
        var menu = children("SensorMenu")[0]
        compare(menu.parent_id, 3)
        compare(menu.isCircuitSensorsAvailable, false)
        window.showLapsLogDialog("/tmp/x.vlog", true)
        compare(children("LapsLogDialog")[0].logFilePath, "/tmp/x.vlog")
        kernel.incomingVlog_signal("/tmp/y.vlog")
        compare(children("LapsLogDialog").length, 2)
        compare(children("LapsLogDialog")[1].isExternalFile, true)
        kernel.showPdmSettingsPasswordDialog(true)
        compare(children("PdmPasswordSettingsDialog")[0].isSetPassword, true)
        // one password overlay at a time; the next one may open once it is gone
        kernel.showPdmSettingsPasswordDialog(false)
        compare(children("PdmPasswordSettingsDialog").length, 1)
        children("PdmPasswordSettingsDialog")[0].destroy()
        wait(0)
        compare(window.isPasswordDialogOn, false)
        kernel.showPdmSettingsPasswordDialog(false)
        compare(children("PdmPasswordSettingsDialog")[0].isSetPassword, false)
    }

    function test_fileDialogSetup() {
        window.wifi_device_name = "Vesko Track"
        AppSettings.lastSettingsFolder = ""
        AppSettings.lastStartPointFolder = "file:///tmp"
        var d = window.makeFileDialog(0, 1, false, "Vesko_Track_")
        verify(String(d.folder).length > 0)
        compare(d.nameFilters[0], "файлы настроек Vesko 7 (*.vesko7)")
        compare(d.defaultSuffix, "vesko7")
        verify(String(d.currentFile).endsWith("/Vesko_Track_"), String(d.currentFile))
        compare(d.title, "Укажите куда сохранить файл")
        d.destroy()
        d = window.makeFileDialog(0, 4, true, "")
        compare(String(d.folder), "file:///tmp")
        compare(d.title, "Выберите файл")
        // the folder is remembered also when the dialog is cancelled
        d.folder = "file:///var"
        d.rejected()
        compare(AppSettings.lastStartPointFolder, "file:///var")
        compare(AppSettings.lastSettingsFolder, "")
        d.destroy()
    }

    function cleanupTestCase() {
        wait(50)
        ShellPrefs.reset(AppSettings)
    }
}
