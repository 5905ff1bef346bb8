import QtQuick
import QtTest
import QtQuick.Controls
import VESKO 1.0
import "shellprefs.js" as ShellPrefs

// The synchronisation prompt in the real window without a device: its two
// modes, the confirmation, and the ways it ends.
TestCase {
    id: tc
    name: "SyncPrompt"
    when: windowShown

    property var window: null
    readonly property var kernel: window ? window.kernel : null

    function init() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = 1280
        window.height = 800
    }
    function cleanup() {
        var box
        while ((box = findChild(window.contentItem, "messageBox")) !== null) {
            box.objectName = ""
            box.destroy()
        }
        window.destroy()
        window = null
        wait(0)
    }
    function cleanupTestCase() {
        wait(50)
        ShellPrefs.reset(AppSettings)
    }

    function prompt() {
        var p = findChild(window.contentItem, "SyncDialog")
        verify(p)
        tryVerify(function() { return p.width > 0 && p.opacity === 1 }, 2000, "shown")
        return p
    }

    function test_modes_data() {
        return [{ tag: "normal", extra: false, corner: false, local: "СТЕРЕТЬ НАСТРОЙКИ \nи применить новые", colour: "#975a5a" },
                { tag: "password", extra: true, corner: true, local: "Сбросить настройки \nк стандартным", colour: "#ffff00" }]
    }
    function test_modes(data) {
        kernel.showSyncDiaglog(data.extra)
        var p = prompt()
        compare(p.extra, data.extra)
        compare(findChild(p, "cornerCloseIcon").visible, data.corner, "the first show runs its own update")
        compare(p.localBtnText, data.local)
        compare(String(findChild(p, "localButton").background.color), data.colour)
        var title = findChild(p, "titleText")
        compare(title.font.pixelSize, data.extra ? Math.floor(p.width / 15 / 3)
                                                 : Math.floor(p.backgroundItem.width / 15 / 2.5))
        // a second emission reaches the open prompt and switches it
        kernel.showSyncDiaglog(!data.extra)
        compare(p.extra, !data.extra)
        compare(findChild(p, "cornerCloseIcon").visible, !data.extra)
        compare(findChild(window.contentItem, "SyncDialog"), p, "no second prompt")
    }

    function test_confirmationCancelChangesNothing() {
        kernel.showSyncDiaglog(false)
        var p = prompt()
        mouseClick(findChild(p, "localButton"))
        var box = findChild(window.contentItem, "syncConfirm")
        verify(box)
        compare(box.dialogTitle, "Вы уверены?")
        compare(box.dialogText, "Ваши настройки на устройстве Vesko будут удалены и применены новые с вашего компьютера")
        verify(box.delayRunning, "the accept button waits 2 s")
        box.cancelClicked()
        verify(findChild(p, "localButton").enabled)
        verify(findChild(p, "veskoButton").enabled)
    }

    // offline the factory reset would only wipe the PC's copy of the PDM's settings
    function test_passwordResetNeedsTheLinkedPdm() {
        AppSettings.canInputMessagesIdFormatIsHex = [1]
        kernel.showSyncDiaglog(true)
        var p = prompt()
        mouseClick(findChild(p, "localButton"))
        var box = findChild(window.contentItem, "messageBox")
        verify(box)
        compare(box.dialogText, "Нужно быть подключенным к OSTREL")
        verify(findChild(window.contentItem, "syncConfirm") === null)
        compare(AppSettings.canInputMessagesIdFormatIsHex.length, 1)
        verify(findChild(p, "localButton").enabled)
        AppSettings.canInputMessagesIdFormatIsHex = []
    }

    function test_downloadWaitsThenComesBack() {
        kernel.showSyncDiaglog(false)
        var p = prompt()
        mouseClick(findChild(p, "veskoButton"))
        verify(!findChild(p, "veskoButton").enabled)
        verify(!findChild(p, "localButton").enabled)
        // a new difference report makes the prompt ready again at once
        kernel.showSyncDiaglog(false)
        verify(findChild(p, "veskoButton").enabled)
    }

    // the link drops while the device's block arrives: the transfer ends and the prompt goes
    function test_linkDropDuringDownloadCloses() {
        kernel.showSyncDiaglog(false)
        var p = prompt()
        kernel.progressMoving(40)
        verify(p.isLoading)
        compare(p.loadingProgressValue, 40)
        kernel.veskoStatusChangedSignal()
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null }, 2000)
        compare(window.isSyncDialogOn, false)
    }

    // The dash's prompt goes when the dash gives way to its boot loader, and when the
    // PDM answers instead: that one's own check brings its own prompt.
    function test_bootLoaderCloses_data() {
        return [{ tag: "dash boot loader", dev: VeskoEnums.Device_Vesko7Boot },
                { tag: "the PDM", dev: VeskoEnums.Device_Ostrel }]
    }
    function test_bootLoaderCloses(data) {
        kernel.showSyncDiaglog(false)
        prompt()
        kernel.setDeviceId(data.dev)
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null }, 2000)
        compare(window.isSyncDialogOn, false)
        kernel.setDeviceId(VeskoEnums.Device_Vesko7)
    }
}
