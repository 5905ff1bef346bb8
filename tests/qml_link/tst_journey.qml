import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// A racer's first minute: the main window finds the dash, syncs, and the menu's
// mode button changes the screen mode on the dash.
TestCase {
    id: tc
    name: "Journey"
    when: windowShown

    property var window: null
    property var popUps: []

    Connections {
        target: tc.window ? tc.window.kernel : null
        function onPopUpSignal(text) { tc.popUps = tc.popUps.concat([text]) }
    }

    function initTestCase() {
        verify(LinkTest.start(["--mode", "dash"]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function test_link_comes_up_and_the_menu_changes_the_screen_mode() {
        var kernel = window.kernel
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        compare(window.title.indexOf("Подключен"), 0)
        tryVerify(function() { return tc.popUps.indexOf("есть связь") >= 0 }, 5000, "link notice: " + tc.popUps)
        // the dash holds other settings than the PC: the window asks which to keep
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 5000)
        sync.destroyBasicDialog()
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null })

        var menu = findChild(window.contentItem, "mainMenu")
        var sent = LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.ChangeScreen).length
        var before = kernel.curSkinMode
        mouseClick(menu.listButton)
        tryVerify(function() {
            return LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.ChangeScreen).length === sent + 1
        }, 5000, "ChangeScreen reaches the dash")
        var frame = LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.ChangeScreen)[sent]
        verify(kernel.curSkinMode !== before, "the default skin has several modes")
        compare(frame.parameter, kernel.curSkinMode)
        compare(menu.listButton.title, "Режим " + (kernel.curSkinMode + 1))
    }
}
