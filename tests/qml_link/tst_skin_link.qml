import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "Notices.js" as Notices

// The dash home screen against the device emulator: the count buttons, the
// menu's mode button and the throttle bar reach the dash.
TestCase {
    id: tc
    name: "SkinLink"
    when: windowShown

    property var window: null
    property var kernel: null

    function initTestCase() {
        verify(LinkTest.start(["--mode", "dash"]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        kernel = window.kernel
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        // every mode enabled, so that the disabled-mode mask leaves the preview free
        kernel.saveNewSkinSettings(VeskoEnums.ModesEnabled, 0x1F)
        tryVerify(function() { return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.CommonSettingsData).length > 0 },
                  5000, "the enabled modes reach the dash")
        tryCompare(findChild(window.contentItem, "disabledModeMask"), "visible", false, 2000)
        // the dash's settings differ from the PC's: the question comes once the check is
        // answered (seconds on a slow build). The PC's settings go to the dash and the dash
        // confirms them, so that the question does not come back over a test's clicks.
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") !== null }, 20000,
                  "the window asks which settings to keep")
        kernel.applyNewVeskoSettings(true)
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null }, 10000, "confirmed")
        tryVerify(function() { return !kernel.settingsWriting }, 10000, "the dash took them")
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }
    function init() { closeSync() }

    // the dash holds other settings than the PC: the window asks which to keep
    function closeSync() {
        var sync
        while ((sync = findChild(window.contentItem, "SyncDialog")) !== null) {
            sync.objectName = ""
            sync.destroyBasicDialog()
        }
        wait(0)
        // a closing prompt takes the clicks meant for it until it has gone
        tryVerify(function() { return findChild(window.contentItem, "closingShield") === null }, 3000)
    }
    function host() { return findChild(window.contentItem, "DashVeskoSkin") }
    function page() { return host().currentItem }
    function savedByte(offset) { return new Uint8Array(LinkTest.savedBlock())[offset] }
    function changeScreens() { return LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.ChangeScreen) }
    // Steps the screen with the menu's mode button until the PC and the dash show
    // this mode (a settings check answered while a step is on its way may bring
    // the PC back to the dash's previous mode).
    function goToMode(mode) {
        var menu = findChild(window.contentItem, "mainMenu")
        for (var i = 0; i < 12; ++i) {
            var sent = changeScreens()
            if (kernel.curSkinMode === mode && (sent.length === 0 || sent[sent.length - 1].parameter === mode))
                break
            closeSync()
            mouseClick(menu.listButton)
            // a notice the link brought up over the menu may take the click: once more then
            for (var t = 0; t < 50 && changeScreens().length === sent.length; ++t)
                wait(100)
            wait(300)
        }
        tryVerify(function() { return kernel.curSkinMode === mode && host().currMode === mode && !host().busy })
        closeSync()
    }
    function tap(item) { mouseClick(item, item.width / 2, item.height / 2) }

    function test_plusInMode0SendsTheCommonSettingsAlone() {
        goToMode(0)
        var count = DevSettings.dash.commonSettings.skinsSettings[0][VeskoEnums.Mode_0_CellsCount]
        if (count >= 6)
            kernel.saveNewSkinSettings(VeskoEnums.Mode_0_CellsCount, count = 4)
        var common = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.CommonSettingsData).length
        var all = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.AllData).length
        closeSync()
        tap(findChild(host(), "plusButton"))
        tryVerify(function() { return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.CommonSettingsData).length === common + 1 },
                  5000, "the count reaches the dash")
        compare(LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.AllData).length, all, "no whole block")
        // common settings at 5880, row of skin 0 at +4, the count of mode 0 at index 3
        tryVerify(function() { return savedByte(5887) === count + 1 }, 10000, "saved count " + savedByte(5887))
    }

    function test_plusInMode2ReshapesTheGrid() {
        goToMode(2)
        kernel.saveNewSkinSettings(VeskoEnums.Mode_2_CellsCount, 12)
        tryCompare(page().sensorRepeaterGrid, "columns", 4)
        tryVerify(function() { return savedByte(5889) === 12 }, 10000)
        var common = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.CommonSettingsData).length
        var all = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.AllData).length
        closeSync()
        tap(findChild(host(), "plusButton"))
        tryVerify(function() { return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.CommonSettingsData).length === common + 1 },
                  10000, "the count reaches the dash")
        compare(LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.AllData).length, all, "no whole block")
        // the count of mode 2 at index 5 of the row of skin 0
        tryVerify(function() { return savedByte(5889) === 15 }, 10000, "saved count " + savedByte(5889))
        compare(page().sensorRepeaterGrid.columns, 5)
        compare(page().sensorRepeaterGrid.rows, 3)
        compare(page().sensorRepeaterGrid.sensorsRepeater.count, 15)
    }

    function test_modeButtonChangesTheScreen() {
        closeSync()
        var sent = changeScreens().length
        var menu = findChild(window.contentItem, "mainMenu")
        var before = kernel.curSkinMode
        Notices.clickWhenFree(tc, window, menu.listButton)
        var mode = kernel.curSkinMode
        verify(mode !== before, "the mode button steps the screen")
        compare(host().currMode, mode)
        compare(menu.listButton.title, "Режим " + (mode + 1))
        tryVerify(function() { return changeScreens().length === sent + 1 }, 10000, "ChangeScreen reaches the dash")
        compare(changeScreens()[sent].parameter, mode)
    }

    function test_throttleTapSendsTheWholeBlock() {
        goToMode(0)
        closeSync()
        var all = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.AllData).length
        tap(findChild(page(), "throttleArea"))
        tryVerify(function() { return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.AllData).length === all + 1 },
                  5000, "AllData reaches the dash")
        compare(LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.AllData)[all].size, 28876)
    }
}
