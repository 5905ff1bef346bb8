import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "Notices.js" as Notices
import "FixtureBlocks.js" as Blocks

// The dash settings menu and the synchronisation prompt against the device
// emulator: what each choice puts on the wire and what ends up on both sides.
TestCase {
    id: tc
    name: "SettingsLink"
    when: windowShown

    property var window: null
    property var stack: null
    property var page: null
    readonly property var kernel: window ? window.kernel : null
    readonly property var dash: DevSettings.dash

    ToastWatch { id: toastWatch; window: tc.window }

    function initTestCase() {
        // the dash's own settings: random, needing no repair at load
        verify(LinkTest.start(["--mode", "dash", "--block", LinkTest.writeBlock(Blocks.dashInOrder(LinkTest.dashBlock(7)))]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = 1280
        window.height = 800
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function prompt() {
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 8000, "prompt")
        return sync
    }
    function noPrompt() {
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null }, 10000, "prompt closes")
    }
    function openMenu() {
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        Notices.closeAll(tc, window)
        if (!stack) {
            mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
            tryVerify(function() { stack = findChild(window.contentItem, "settingsStack"); return stack !== null })
            tryCompare(stack, "busy", false)
            page = stack.currentItem
        }
        return page
    }
    function row(idd) {
        var r = null
        tryVerify(function() { r = findChild(page, "row_" + idd); return r !== null }, 3000)
        return r
    }
    function sameBytes(a, b) {
        // before the emulator's first store its block reads as an empty byte
        // array, which reaches JavaScript as a buffer without data
        var x, y
        try {
            x = new Uint8Array(a)
            y = new Uint8Array(b)
        } catch (e) {
            return false
        }
        if (x.length !== y.length)
            return false
        for (var i = 0; i < x.length; ++i)
            if (x[i] !== y[i])
                return false
        return true
    }
    function dataFrames(type) { return LinkTest.frames(VeskoEnums.FlashData, type) }
    function commands(type) { return LinkTest.frames(VeskoEnums.CommandMessage, type) }

    // 1. the dash holds other settings: download them
    function test_1_downloadFromTheDash() {
        var sync = prompt()
        compare(sync.extra, false)
        verify(!findChild(sync, "cornerCloseIcon").visible)
        var getSettings = commands(VeskoEnums.GetSettings).length
        mouseClick(findChild(sync, "veskoButton"))
        tryVerify(function() { return commands(VeskoEnums.GetSettings).length === getSettings + 1 }, 5000)
        noPrompt()
        // the dash's log rates are of the old set: the window asks to change
        // them and opens the log settings
        var box = null
        tryVerify(function() { box = findChild(window.contentItem, "messageBox"); return box !== null }, 5000)
        verify(box.dialogText.indexOf("доступные частоты логирования") > 0, box.dialogText)
        mouseClick(findChild(box, "okBtn"))
        var logs = null
        tryVerify(function() { logs = findChild(window.contentItem, "LogsDialog"); return logs !== null }, 3000)
        tryCompare(logs, "opacity", 1)
        logs.destroyBasicDialog()
        tryVerify(function() { return findChild(window.contentItem, "LogsDialog") === null }, 3000)
        // the menu shows the dash's values
        openMenu()
        var lang = findChild(row(VeskoEnums.Settings_Language), "itemCombo")
        compare(lang.currentIndex, dash.commonSettings.isRu !== 0 ? 0 : 1)
        compare(findChild(row(VeskoEnums.Settings_ModuleEGT), "itemCombo").currentIndex,
                dash.commonSettings.egt2canSensorsCount)
        compare(dash.hasChanges, false)
    }

    // 2. another difference reported: the PC's settings go to the dash whole
    function test_2_writeThePcSettings() {
        stack.pop(null)
        LinkTest.control("send cmd " + VeskoEnums.CheckSettingsSync + " 0")
        var sync = prompt()
        var all = dataFrames(VeskoEnums.AllData).length
        mouseClick(findChild(sync, "localButton"))
        var confirm = null
        tryVerify(function() { confirm = findChild(window.contentItem, "syncConfirm"); return confirm !== null })
        compare(confirm.dialogText, "Ваши настройки на устройстве Vesko будут удалены и применены новые с вашего компьютера")
        compare(confirm.acceptBtnDelay, 2000)
        tryVerify(function() { return !confirm.delayRunning }, 4000)
        confirm.acceptClicked()
        tryVerify(function() { return dataFrames(VeskoEnums.AllData).length === all + 1 }, 8000)
        tryVerify(function() { return sameBytes(LinkTest.savedBlock(), LinkTest.kernelBlock(kernel, false)) }, 5000,
                  "the dash stores the PC's block")
        // the follow-up check agrees: the prompt closes
        noPrompt()
    }

    // 3. inline rows and Apply: what reaches the dash
    function test_3_canSpeedAloneGoesAsCommonSettings() {
        openMenu()
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        var common = dataFrames(VeskoEnums.CommonSettingsData).length
        var all = dataFrames(VeskoEnums.AllData).length
        var c = findChild(row(VeskoEnums.Settings_CanBus), "itemCombo")
        c.currentIndex = c.currentIndex === 4 ? 3 : 4
        verify(page.applyButtonRight.visible)
        mouseClick(page.applyButtonRight)
        tryVerify(function() { return dataFrames(VeskoEnums.CommonSettingsData).length === common + 1 }, 8000)
        compare(dataFrames(VeskoEnums.AllData).length, all)
        verify(!page.applyButtonRight.visible)
    }

    function test_4_languageAndGpsGoAsTheWholeBlock() {
        openMenu()
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        var all = dataFrames(VeskoEnums.AllData).length
        var lang = findChild(row(VeskoEnums.Settings_Language), "itemCombo")
        lang.currentIndex = lang.currentIndex === 0 ? 1 : 0
        var sw = findChild(row(VeskoEnums.Settings_ModuleGPS), "itemCheckBox")
        sw.checked = !sw.checked
        mouseClick(page.applyButtonRight)
        tryVerify(function() { return dataFrames(VeskoEnums.AllData).length === all + 1 }, 8000)
        noPrompt()
        var hints = findChild(window.contentItem, "gpsHints")
        if (hints)
            hints.destroy()
    }

    function test_5_resetOnlineSendsTheDefaultsThenTheScreen() {
        openMenu()
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        var all = dataFrames(VeskoEnums.AllData).length
        var screens = commands(VeskoEnums.ChangeScreen).length
        page.askReset()
        var b = null
        tryVerify(function() { b = findChild(window.contentItem, "messageBox"); return b !== null })
        b.acceptClicked()
        tryVerify(function() { return dataFrames(VeskoEnums.AllData).length === all + 1 }, 8000)
        tryVerify(function() { return commands(VeskoEnums.ChangeScreen).length === screens + 1 }, 8000)
        compare(commands(VeskoEnums.ChangeScreen)[screens].parameter, kernel.curSkinMode)
        // the dash now holds the defaults: the check after the block agrees
        noPrompt()
        compare(dash.hasChanges, false)
    }

    // 6. the skin-mode menu: making the shown mode inactive goes to the dash and
    // lays the mask over the preview; making it active again lifts it
    function test_6_skinModeInactiveAndBack() {
        if (stack)
            stack.destroy()
        stack = null
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        // the reset's block is confirmed first: the check's answer brings the dash's mode
        tryVerify(function() { return !kernel.settingsWriting }, 10000)
        var skin = dash.commonSettings.skinsSettings[kernel.curSkinNum]
        // a mode that is not the default
        var mode = skin[VeskoEnums.DefaultMode] === 0 ? 1 : 0
        kernel.curSkinMode = mode
        // the dash shows it too: its checks report the mode it shows
        var shown = commands(VeskoEnums.ChangeScreen).length
        kernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.ChangeScreen, mode)
        tryVerify(function() { return commands(VeskoEnums.ChangeScreen).length === shown + 1 }, 8000)
        if (((skin[VeskoEnums.ModesEnabled] >> mode) & 1) === 0)
            kernel.saveNewSkinSettings(VeskoEnums.ModesEnabled, skin[VeskoEnums.ModesEnabled] | (1 << mode))
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        var common = dataFrames(VeskoEnums.CommonSettingsData).length
        window.modeMenuShow()
        var menu = null
        tryVerify(function() { menu = findChild(window.contentItem, "SkinModeSettingsDialog"); return menu !== null })
        var toggle = findChild(menu, "warningsButton")
        compare(toggle.text, "сделать не активным")
        mouseClick(toggle)
        tryVerify(function() { return dataFrames(VeskoEnums.CommonSettingsData).length === common + 1 }, 8000)
        var modes = dash.commonSettings.skinsSettings[kernel.curSkinNum][VeskoEnums.ModesEnabled]
        compare((modes >> mode) & 1, 0)
        tryVerify(function() { return findChild(window.contentItem, "SkinModeSettingsDialog") === null })
        tryCompare(window.disabledModeMask, "isThisModeActive", false)
        verify(window.disabledModeMask.visible)

        // the write is confirmed and the busy notice of the check after it, which takes
        // clicks, has gone
        tryVerify(function() { return !kernel.settingsWriting && !window.isBusyOnScreen }, 30000,
                  "the write is over")
        window.modeMenuShow()
        tryVerify(function() { menu = findChild(window.contentItem, "SkinModeSettingsDialog"); return menu !== null })
        toggle = findChild(menu, "warningsButton")
        compare(toggle.text, "сделать активным")
        verify(toggle.enabled)
        toastWatch.framesSeen = []
        mouseClick(toggle)
        tryCompare(toggle, "text", "сделать не активным", 30000)
        verify(findChild(menu, "removeButton").enabled)
        tryCompare(window.disabledModeMask, "isThisModeActive", true)
        // the check after the write says so on the toast, over the open menu: clear of its "×" and buttons
        tryVerify(function() { return toastWatch.framesSeen.indexOf("SkinModeSettingsDialog") >= 0 }, 30000,
                  "the toast stands over the menu")
        wait(1000) // it stands there a while
        compare(toastWatch.covered, [])
        menu.hideThisDialog()
    }
}
