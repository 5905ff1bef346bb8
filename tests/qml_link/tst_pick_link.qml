import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "Notices.js" as Notices

// A racer picks the other device in the selector while one is linked, both ways
// round: the picked device shows as not linked (title, home screen), its change
// applied on its page stays in the program, nothing of it reaches the linked device,
// and once the picked device answers its prompt offers the change and the upload
// writes it.
TestCase {
    id: tc
    name: "PickLink"
    when: windowShown

    property var window: null
    property var stack: null
    property var prompts: []
    readonly property var kernel: window ? window.kernel : null
    readonly property string notWritten: "Настройки НЕ записаны в устройство: оно не подтвердило запись.\n"
        + "Изменения сохранены в программе, нажмите \"Применить\" ещё раз, когда устройство будет на связи."
    readonly property string synced: "Подключен и синхронизирован"
    property var toasts: []

    Connections {
        target: tc.kernel
        function onShowSyncDiaglog(extra) { tc.prompts = tc.prompts.concat([extra]) }
        function onPopUpSignal(text) { tc.toasts = tc.toasts.concat([text]) }
    }

    function initTestCase() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = 1280
        window.height = 800
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function tap(item) { mouseClick(item, item.width / 2, item.height / 2) }
    function find(name, timeout) {
        var item = null
        tryVerify(function() { return (item = findChild(window.contentItem, name)) !== null }, timeout || 8000, name)
        return item
    }
    function gone(name) {
        tryVerify(function() { return findChild(window.contentItem, name) === null }, 8000, name + " goes")
    }
    function quiet() {
        tryVerify(function() { return !window.isBusyOnScreen && !kernel.settingsWriting }, 15000)
        var toast = findChild(window.contentItem, "popUpMessage")
        tryVerify(function() { return toast.y + toast.height <= 0 }, 10000, "the toast leaves")
    }
    function openStack() {
        quiet()
        tap(findChild(window.contentItem, "mainMenu").settingsButton)
        tryVerify(function() { return (stack = findChild(window.contentItem, "settingsStack")) !== null }, 8000,
                  "settingsStack; notices: " + JSON.stringify(Notices.texts(window)))
        tryCompare(stack, "busy", false)
        return stack.currentItem
    }
    function closeStack() {
        while (stack && stack.depth > 1) {
            stack.pop()
            tryCompare(stack, "busy", false)
        }
        window.closeDeviceScreens()
        gone("settingsStack")
    }
    // The selector's list, as the racer picks a row.
    function pick(deviceId) {
        var combo = find("deviceCombo")
        var row = deviceId === VeskoEnums.Device_Ostrel ? 1 : 0
        tap(combo)
        tryVerify(function() { return combo.popup.opened }, 3000, "the list opens")
        var item = null
        tryVerify(function() { return (item = combo.popupList.itemAtIndex(row)) !== null }, 3000)
        tap(item)
        tryVerify(function() { return !combo.popup.visible }, 3000, "the list closes")
        tryCompare(AppSettings, "lastDeviceIdSelected", deviceId, 3000)
        var loader = find("mainScreenLoader")
        tryVerify(function() { return loader.status === Loader.Ready }, 10000, "the home screen is shown")
        tryVerify(function() { return !find("deviceSelector").isActive }, 10000, "the selector bar settles")
    }
    // Every frame the device received after `from` is its keep-online poll.
    function onlyPolls(from) {
        var frames = LinkTest.frames()
        for (var i = from; i < frames.length; ++i)
            if (frames[i].action !== VeskoEnums.CommandMessage || frames[i].type !== VeskoEnums.KeepOnline)
                return "frame a=" + frames[i].action + " t=" + frames[i].type
        return ""
    }
    function waitPolls(count) {
        var polls = LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.KeepOnline).length
        tryVerify(function() {
            return LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.KeepOnline).length >= polls + count
        }, 20000, "the link goes on")
    }
    function linkedAndSynced(mode, pdm) {
        tc.toasts = []
        tc.prompts = []
        verify(LinkTest.start(["--mode", mode, "--block", LinkTest.writeBlock(LinkTest.kernelBlock(kernel, pdm))]))
        tryVerify(function() { return tc.toasts.indexOf(tc.synced) >= 0 }, 20000, mode + " holds the PC's settings")
        compare(tc.prompts, [])
        verify(window.title.indexOf("Подключен") === 0, window.title)
    }

    // (each pick ends a test function: the window's event loop then takes away the
    // closed list's veil, which a test function's own waits leave in place)
    property int framesBeforePick: 0

    function test_1_ostrelPickedWhileTheDashIsLinked() {
        linkedAndSynced("dash", false)
        tc.framesBeforePick = LinkTest.frames().length
        tc.toasts = []
        tc.prompts = []
        pick(VeskoEnums.Device_Ostrel)
        // the dash's "synchronised" does not stand over the PDM's screens: it leaves at once
        var toast = findChild(window.contentItem, "popUpMessage")
        verify(!toast.delayTimer.running, "the toast does not stand on")
        verify(toast.hideAnimation.running || toast.y + toast.height <= 0, "the toast leaves")
    }

    function test_2_thePickedPdmShowsNotLinked() {
        var before = tc.framesBeforePick
        compare(kernel.veskoStatus, VeskoEnums.VeskoOffline)
        compare(window.title, "Оффлайн ")
        var state = find("linkStateLbl")
        verify(state.visible)
        compare(state.text, "Нет связи")

        // an output renamed and applied on the PDM's page stays in the program
        openStack()
        var page = stack.push(stack.pages.pdmOutputsList)
        tryCompare(stack, "busy", false)
        var list = findChild(page, "listOfOutputs")
        tryVerify(function() { return list.itemAtIndex(2) !== null })
        findChild(list.itemAtIndex(2), "nameField").text = "Фары"
        verify(page.applyButtonRight.visible)
        tap(page.applyButtonRight)
        verify(!page.applyButtonRight.visible)
        verify(!kernel.settingsWriting)
        verify(!findChild(window.contentItem, "writingSign").visible)
        waitPolls(4)
        compare(onlyPolls(before), "", "nothing of the PDM's reached the dash")
        compare(Notices.texts(window).indexOf(tc.notWritten), -1)
        compare(tc.toasts.filter(function(t) { return t.indexOf("синхронизирован") >= 0 }), [])
        compare(tc.prompts, [])
        compare(window.title, "Оффлайн ")
        closeStack()
    }

    function test_3_thePdmAnswersAndItsChangeIsWritten() {
        // the dash goes, the PDM (holding its old settings) answers
        LinkTest.stop()
        tc.prompts = []
        verify(LinkTest.start(["--mode", "pdm"]))
        tryCompare(kernel, "deviceId", VeskoEnums.Device_Ostrel, 20000)
        var p = find("SyncDialog", 20000)
        compare(tc.prompts, [false])
        compare(find("linkStateLbl").text, "Подключен")
        verify(window.title.indexOf("Подключен") === 0, window.title)
        // "СТЕРЕТЬ НАСТРОЙКИ и применить новые", confirmed
        tap(findChild(p, "localButton"))
        var box = find("syncConfirm")
        tryVerify(function() { return !box.delayRunning }, 5000, "\"Да\" becomes active")
        box.acceptClicked()
        var saved = null
        tryVerify(function() { saved = LinkTest.savedBlock(); return saved.byteLength === 40960 }, 20000)
        // output 3's name opens its record (outputs from byte 4096, 92 bytes each)
        var b = new Uint8Array(saved)
        compare(Array.prototype.slice.call(b, 4096 + 2 * 92, 4096 + 2 * 92 + 8),
                [0xd0, 0xa4, 0xd0, 0xb0, 0xd1, 0x80, 0xd1, 0x8b])
        tryVerify(function() { return !kernel.settingsWriting }, 20000)
        gone("SyncDialog")
    }

    function test_4_veskoPickedWhileThePdmIsLinked() {
        quiet()
        tc.toasts = []
        tc.prompts = []
        tc.framesBeforePick = LinkTest.frames().length
        pick(VeskoEnums.Device_Vesko7)
    }

    function test_5_thePickedDashShowsNotLinked() {
        var before = tc.framesBeforePick
        compare(kernel.veskoStatus, VeskoEnums.VeskoOffline)
        compare(window.title, "Оффлайн ")
        // the dash's language, changed and applied on its settings menu
        var page = openStack()
        var row = null
        tryVerify(function() { return (row = findChild(page, "row_" + VeskoEnums.Settings_Language)) !== null })
        var combo = findChild(row, "itemCombo")
        var next = combo.currentIndex === 0 ? 1 : 0
        tap(combo)
        tryVerify(function() { return combo.popup.opened }, 3000, "the list opens")
        var item = null
        tryVerify(function() { return (item = combo.popupList.itemAtIndex(next)) !== null }, 3000)
        tap(item)
        tryVerify(function() { return page.applyButtonRight.visible }, 3000)
        tap(page.applyButtonRight)
        verify(!kernel.settingsWriting)
        waitPolls(4)
        compare(onlyPolls(before), "", "nothing of the dash's reached the PDM")
        compare(tc.toasts.filter(function(t) { return t.indexOf("синхронизирован") >= 0 }), [])
        compare(tc.prompts, [])
        compare(Notices.texts(window).indexOf(tc.notWritten), -1)
        closeStack()

        // the dash answers: its prompt offers the change
        var changed = LinkTest.kernelBlock(kernel, false)
        LinkTest.stop()
        tc.prompts = []
        verify(LinkTest.start(["--mode", "dash"]))
        tryCompare(kernel, "deviceId", VeskoEnums.Device_Vesko7, 20000)
        var p = find("SyncDialog", 20000)
        compare(tc.prompts, [false])
        tap(findChild(p, "localButton"))
        var box = find("syncConfirm")
        tryVerify(function() { return !box.delayRunning }, 5000, "\"Да\" becomes active")
        box.acceptClicked()
        var saved = null
        tryVerify(function() { saved = LinkTest.savedBlock(); return saved.byteLength === 28876 }, 20000)
        compare(saved, changed)
        tryVerify(function() { return tc.toasts.indexOf(tc.synced) >= 0 }, 20000, "the dash confirms")
    }
}
