import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// A dash keypad set up on its pages reaches the dash emulator with one Apply, and
// a GrayHill-J1939 keypad (CAN id 0) is still there after the settings are read
// back from the dash. Its lamps read back as the dash's own conditions.
TestCase {
    id: tc
    name: "KeypadDashLink"
    when: windowShown

    property var window: null
    property var stack: null
    readonly property var kernel: window ? window.kernel : null
    readonly property var dash: DevSettings.dash
    // dash keypad 1's record in the dash block
    readonly property int record: 26472

    function initTestCase() {
        verify(LinkTest.start(["--mode", "dash"]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        // the dash holds other settings than the PC: take the dash's, so that both agree
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 5000)
        mouseClick(findChild(sync, "veskoButton"))
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null }, 8000)
        tryVerify(function() { return !window.isBusyOnScreen }, 8000, "the busy notice goes")
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = findChild(window.contentItem, "settingsStack")
        tryCompare(stack, "busy", false)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }
    function closeSync() {
        var sync
        while ((sync = findChild(window.contentItem, "SyncDialog")) !== null) {
            sync.objectName = ""
            sync.destroyBasicDialog()
        }
        wait(0)
    }

    // The busy notice of the link's own exchanges (the trip and the log list, asked
    // for a while after connecting) takes clicks: a click waits for it to go.
    function clickWhenFree(item) {
        tryVerify(function() { return !window.isBusyOnScreen }, 20000, "the busy notice goes")
        mouseClick(item)
    }

    function settled(page) {
        tryVerify(function() { return !stack.busy && page.opacity === 1 && page.width > 0 }, 3000)
        waitForRendering(page)
        return page
    }
    function rowAt(list, i) {
        list.positionViewAtIndex(i, ListView.Contain)
        tryVerify(function() { return list.itemAtIndex(i) !== null }, 2000)
        return list.itemAtIndex(i)
    }
    function u16(bytes, at) { return bytes[at] | (bytes[at + 1] << 8) }
    function text(bytes, at) {
        var raw = []
        for (var i = at; bytes[i] !== 0; ++i)
            raw.push("%" + ("0" + bytes[i].toString(16)).slice(-2))
        return decodeURIComponent(raw.join(""))
    }

    function test_1_grayHillKeptAcrossReload() {
        var keypadPage = settled(stack.push(stack.pages.keypadSettinsDialog, { parentDev: VeskoEnums.Device_Vesko7 }))
        findChild(keypadPage, "modelCombo").currentIndex = 6 // GrayHill-J1939
        clickWhenFree(findChild(keypadPage, "keypadSlaveEnableCheckbox"))
        var k = dash.extra.keypads[0]
        compare(k.keypadConfigBits & 0x05, 0x04)
        clickWhenFree(findChild(keypadPage, "buttonsButton"))
        var buttons = settled(stack.currentItem)
        compare(buttons.isCanControlLeds, true)
        var list = findChild(buttons, "listOfButtons")
        compare(list.count, 16)
        findChild(rowAt(list, 0), "buttonNameField").text = "Свет"
        findChild(rowAt(list, 15), "buttonNameField").text = "Horn"

        clickWhenFree(buttons.applyButtonRight)
        tryVerify(function() { return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.DashExtraSettingsData).length === 1 }, 10000)
        tryVerify(function() { var saved = LinkTest.savedBlock(); return saved && saved.byteLength > record + 576 }, 30000)
        wait(300)
        compare(LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.DashExtraSettingsData).length, 1)
        var b = new Uint8Array(LinkTest.savedBlock())
        compare(b[record + 4] & 0x05, 0x04, "used without configuring")
        compare(b[record + 5], VeskoEnums.Device_GrayHill_J1939_Keypad, "type")
        compare(u16(b, record + 6), 0x80, "keypad id")
        compare(text(b, record + 8), "Свет")
        compare(text(b, record + 8 + 32 * 15), "Horn")
        compare(u16(b, record + 520), 0, "CAN id")

        // read back from the dash: the keypad is still there
        buttons.destroyBasicDialog()
        tryCompare(stack, "currentItem", keypadPage)
        k.keypadType = VeskoEnums.Device_Keypad7
        var reloaded = 0
        kernel.newConfigDownloadedFromVesko.connect(function() { ++reloaded })
        // the write is over (its settings check answered) before the block is read again
        tryVerify(function() { return !kernel.settingsWriting && !window.isBusyOnScreen }, 30000, "the write is over")
        kernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetSettings, 0)
        tryVerify(function() { return reloaded > 0 }, 30000)
        closeSync()
        compare(k.keypadType, VeskoEnums.Device_GrayHill_J1939_Keypad)
        compare(k.canId, 0)
        compare(k.buttonsNames[0], "Свет")
        compare(findChild(keypadPage, "modelCombo").currentIndex, 6)
        keypadPage.destroyBasicDialog()
        tryCompare(stack, "depth", 1)
    }

    function test_2_lampsDescribedFromTheDashStore() {
        var f = dash.extra.functions[5]
        f.configBits = 1 << VeskoEnums.FunctionIsInternal
        f.inChannelType = VeskoEnums.ChannelType_Tic124LogicInput
        f.inChannel = 2
        var k = dash.extra.keypads[0]
        k.greenFunctionsActiveBits = 0x0001
        var slots = k.ledGreenFunction
        slots[0] = 5
        k.ledGreenFunction = slots
        dash.extra.functionsHasChanges = true
        dash.extra.keypadsHasChanges = true
        kernel.applyNewVeskoSettings()
        var want = kernel.logic.get_func_description(5)
        verify(want.length > 0)
        verify(want !== "слот #5")

        var buttons = settled(stack.push(stack.pages.keypadButtonsSettingsDialog,
                                         { keypads: dash.extra.keypads, keypadIndex: 0, isDash: true }))
        var green = findChild(rowAt(findChild(buttons, "listOfButtons"), 0), "lamp_green")
        compare(findChild(green, "lampDescription").text, want)
        buttons.destroyBasicDialog()
    }
}
