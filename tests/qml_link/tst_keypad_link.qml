import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// A PDM keypad set up on its pages reaches the PDM emulator with one Apply: the
// model and its ids, the button names, a red lamp's condition and an extra input,
// in the keypad's record of the block the PDM stored.
TestCase {
    id: tc
    name: "KeypadLink"
    when: windowShown

    property var window: null
    property var stack: null
    readonly property var kernel: window ? window.kernel : null
    readonly property var pdm: DevSettings.pdm
    // keypad 2's record in the PDM block
    readonly property int record: 24640 + 1456

    function initTestCase() {
        // the PDM's block holds zeros but what the program would reset at its next apply
        verify(LinkTest.start(["--mode", "pdm", "--block", LinkTest.writeBlock(LinkTest.tidyPdmBlock(new ArrayBuffer(40960)))]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Ostrel
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        // the PDM holds other settings than the PC: take the PDM's, so that both agree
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

    function test_keypadApplied() {
        var keypadPage = settled(stack.push(stack.pages.keypadSettinsDialog))
        mouseClick(findChild(keypadPage, "keypadTab1"))
        findChild(keypadPage, "modelCombo").currentIndex = 4 // Blink Marine 12
        mouseClick(findChild(keypadPage, "keypadSlaveEnableCheckbox"))
        compare(pdm.keypads[1].keypadConfigBits & 0x05, 0x05)

        // the buttons: two names and a red lamp
        mouseClick(findChild(keypadPage, "buttonsButton"))
        var buttons = settled(stack.currentItem)
        compare(buttons.objectName, "KeypadButtonsSettingsDialog")
        var list = findChild(buttons, "listOfButtons")
        compare(list.count, 12)
        findChild(rowAt(list, 0), "buttonNameField").text = "Фары"
        findChild(rowAt(list, 1), "buttonNameField").text = "Wipers"
        var slot = window.createNewFuncId(pdm.functions)
        mouseClick(findChild(findChild(rowAt(list, 0), "lamp_red"), "editLamp"))
        var editor = null
        tryVerify(function() { editor = findChild(window.contentItem, "InternalFunctionSettingsDialog"); return editor !== null })
        tryCompare(editor, "opacity", 1)
        mouseClick(editor.saveButton)
        compare(pdm.keypads[1].ledRedFunction[0], slot)
        buttons.destroyBasicDialog()
        tryCompare(stack, "currentItem", keypadPage)
        settled(keypadPage)

        // an extra input pulled up
        mouseClick(findChild(keypadPage, "extraInputsButton"))
        var inputs = settled(stack.currentItem)
        compare(inputs.objectName, "KeypadTicInputsDialog")
        findChild(rowAt(findChild(inputs, "listOfInputs"), 4), "inputModeCombo").currentIndex = 1

        verify(inputs.applyButtonRight.visible)
        mouseClick(inputs.applyButtonRight)
        tryVerify(function() { return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length === 1 }, 5000)
        wait(800) // the PDM stores what it received
        compare(LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length, 1)
        verify(!pdm.hasChanges)

        var b = new Uint8Array(LinkTest.savedBlock())
        compare(b.length, 40960)
        compare(b[record + 4] & 0x05, 0x05, "configured and used")
        compare(b[record + 5], VeskoEnums.Device_EcumasterKeypad12, "type")
        compare(u16(b, record + 6), 0x15, "keypad id")
        compare(text(b, record + 8), "Фары")
        compare(text(b, record + 8 + 32), "Wipers")
        compare(b[record + 520 + 4], 4, "extra input 5 pulled up")
        compare(u16(b, record + 1312), 0x180, "CAN id")
        compare(u16(b, record + 1312 + 2), 0x0001, "red lamp bits")
        compare(b[record + 1312 + 8], slot, "red lamp slot")
        verify(b[7040 + 88 * slot + 40] & (1 << VeskoEnums.FunctionIsInternal), "the condition kept in its slot")
        verify(b[7040 + 88 * slot + 44] !== 0, "the condition's channel type")
        inputs.destroyBasicDialog()
    }
}
