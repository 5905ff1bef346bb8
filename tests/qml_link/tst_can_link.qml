import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// The user CAN pages against the device emulator: a receive message, a bit input,
// a data input (PDM) and a transmit field set up on the pages go out with one
// Apply, as the PDM's whole block or as the dash's extra settings alone, and the
// device stores the records where the user CAN section lies.
TestCase {
    id: tc
    name: "CanLink"
    when: windowShown

    property var window: null
    property var stack: null
    readonly property var kernel: window ? window.kernel : null

    function boot(mode, dev) {
        if (window)
            window.destroy()
        LinkTest.stop()
        stack = null
        verify(LinkTest.start(["--mode", mode]))
        AppSettings.lastDeviceIdSelected = dev
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = 1280
        window.height = 800
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        // the device is known before the stack opens: a device that turned out
        // another would close the pages
        tryCompare(kernel, "deviceId", dev, 10000)
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 5000)
        sync.destroyBasicDialog()
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null })
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        tryVerify(function() { stack = findChild(window.contentItem, "settingsStack"); return stack !== null })
        tryCompare(stack, "busy", false)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function push(id, props) {
        var page = stack.push(stack.pages[id], props)
        tryCompare(stack, "busy", false)
        return page
    }
    function row(page, list, i) {
        var l = findChild(page, list)
        tryVerify(function() { return l.itemAtIndex(i) !== null })
        return l.itemAtIndex(i)
    }
    function type(field, text) {
        field.forceActiveFocus()
        field.text = text
    }
    // the emulator's stored block, null until it has stored one (before the first store
    // the block reaches JavaScript as a buffer without data, which throws when read)
    function storedBlock(minSize) {
        try {
            var b = LinkTest.savedBlock()
            return b && b.byteLength >= minSize ? b : null
        } catch (e) {
            return null
        }
    }
    function storedPdmBlock() {
        var b = storedBlock(40960)
        return b && b.byteLength === 40960 ? b : null
    }
    function u8(block, i) {
        return new Uint8Array(block)[i]
    }
    function u16(block, i) {
        return u8(block, i) | (u8(block, i + 1) << 8)
    }
    function u32(block, i) {
        return (u16(block, i) | (u16(block, i + 2) << 16)) >>> 0
    }

    // receive message #1 standard 0x123, a bit input on byte 2 bit 5, a transmit field
    function setUpCommon(dev) {
        var page = push("canInputMessagesDialog", { parentDev: dev })
        var r = row(page, "listOfMessages", 0)
        findChild(r, "canMessageIdTypeCombo").currentIndex = 1
        findChild(r, "hexRadioBtn").checked = true
        type(findChild(r, "hexCanIdField"), "0x123")

        page = push("canDigitalInputsDialog", { parentDev: dev })
        r = row(page, "listOfMessages", 0)
        type(findChild(r, "nameField"), "Тормоз")
        mouseClick(findChild(r, "configBtn"))
        tryCompare(findChild(page, "settingsPopUp"), "isActive", true)
        findChild(page, "byteOffsetSpinBox").value = 2
        findChild(page, "bitOffsetSpinBox").value = 5
        page.customBackButtonAction()

        page = push("canOutputMessagesDialog", { parentDev: dev })
        r = row(page, "listOfMessages", 0)
        findChild(r, "canMessageIdTypeCombo").currentIndex = 1
        mouseClick(findChild(r, "configBtn"))
        tryCompare(stack, "busy", false)
        page = stack.currentItem
        compare(page.objectName, "CanOutputDataDialog")
        mouseClick(findChild(row(page, "listOfData", 0), "addButton"))
        tryCompare(findChild(page, "settingsPopUp"), "isActive", true)
        findChild(page, "byteOffsetSpinBox").value = 3
        page.customBackButtonAction()
        return page
    }

    // the records of the user CAN section at `base` as the pages left them
    function checkCommon(saved, base, outMessages, digitalInputs, sourceType) {
        compare(u32(saved, base), 0x123)
        compare(u16(saved, base + 4) & 0xC0, 0x40, "enabled, standard")
        var di = base + digitalInputs
        compare([u8(saved, di), u8(saved, di + 1)], [0xD0, 0xA2], "the name in UTF-8")
        compare([u8(saved, di + 32), u8(saved, di + 34), u8(saved, di + 35)], [0x10, 0x20, 2])
        var out = base + outMessages
        verify(u8(saved, out + 4) & 1, "the message is sent")
        compare([u8(saved, out + 8), u16(saved, out + 10) & 0xFF], [sourceType, 0x38], "source, size 8 at byte 3")
    }

    function test_1_pdm() {
        boot("pdm", VeskoEnums.Device_Ostrel)
        var before = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length
        setUpCommon(VeskoEnums.Device_Ostrel)

        var page = push("canAnalogInputsDialog", { parentDev: VeskoEnums.Device_Ostrel })
        var r = row(page, "listOfMessages", 0)
        type(findChild(r, "nameField"), "Давление")
        mouseClick(findChild(r, "configBtn"))
        tryCompare(findChild(page, "settingsPopUp"), "isActive", true)
        findChild(page, "dataSizeCombo").currentIndex = 2
        findChild(page, "byteOffsetSpinBox").value = 2
        verify(page.applyButtonRight.visible)
        mouseClick(page.applyButtonRight)

        tryVerify(function() { return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length === before + 1 }, 5000)
        wait(800) // nothing more is sent
        compare(LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length, before + 1)
        // the PDM stores what it received (a loaded machine may take a moment)
        tryVerify(function() { return storedPdmBlock() !== null }, 5000, "the PDM stores its block")
        var saved = storedPdmBlock()
        var base = 30464
        checkCommon(saved, base, 64, 2432, VeskoEnums.ChannelType_Tic124LogicInput)
        var ai = base + 1664
        compare([u8(saved, ai), u8(saved, ai + 1)], [0xD0, 0x94], "the data input's name")
        compare(u8(saved, ai + 32), 2)
        compare(u16(saved, ai + 33) & 0xF840, 0x0840, "enabled, 16 bits, message 0")
        compare(u16(saved, ai + 38), 0xFFFF, "the full mask")
        verify(!page.applyButtonRight.visible)
    }

    function test_2_dash() {
        boot("dash", VeskoEnums.Device_Vesko7)
        var frames = function() { return LinkTest.frames(VeskoEnums.FlashData, -1) }
        var before = frames().length
        var page = setUpCommon(VeskoEnums.Device_Vesko7)
        verify(page.applyButtonRight.visible)
        mouseClick(page.applyButtonRight)
        tryVerify(function() { return frames().length === before + 1 }, 5000)
        wait(800) // nothing more is sent
        compare(frames().length, before + 1)
        compare(frames()[before].type, VeskoEnums.DashExtraSettingsData)
        var saved = null
        tryVerify(function() { return (saved = storedBlock(1)) !== null }, 5000, "the dash stores its block")
        checkCommon(saved, 16588 + 428, 128, 1728, VeskoEnums.ChannelType_VeskoCanSensorsData)
    }
    // Opening a stored data input repairs quietly: a signed input's partial mask
    // is what the PDM reads as the full mask anyway, so nothing counts as an edit.
    // Deleting the first of three transmit fields moves the other two up: the
    // PDM reads the fields up to the first free one.
    function test_3_pdm_decoder_and_field_delete() {
        boot("pdm", VeskoEnums.Device_Ostrel)
        var frames = function() { return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length }
        var cc = DevSettings.pdm.customCan
        cc.canInMessages[0].isMessageEnabled = true
        var ai = cc.canAnalogInputs[0]
        ai.inputName = "Давление"
        ai.isInputEnabled = true
        ai.canInMessageIndex = 0
        ai.isSize16Bit = true
        ai.isSignedValue = true
        ai.dataMask = 0x0FF0
        ai.dataByteIndex = 2
        ai.dataValueMultiplier = 3
        ai.dataValueDivider = 1
        cc.hasChanges = true
        var before = frames()
        kernel.applyNewPdmSettings()
        tryVerify(function() { return frames() === before + 1 }, 5000)
        tryCompare(DevSettings.pdm, "hasChanges", false)
        var base = 30464
        // the PDM stores what it received (a loaded machine may take a moment)
        // one read per try: the emulator may be replacing its file between two reads
        tryVerify(function() { var b = storedPdmBlock(); return b !== null && u16(b, base + 1664 + 38) === 0x0FF0 },
                  30000, "the PDM holds the partial mask")

        var page = push("canAnalogInputsDialog", { parentDev: VeskoEnums.Device_Ostrel })
        mouseClick(findChild(row(page, "listOfMessages", 0), "configBtn"))
        var panel = findChild(page, "settingsPopUp")
        tryCompare(panel, "isActive", true)
        compare(findChild(page, "hexMaskField").text, "0xFFFF")
        compare(findChild(page, "dataSizeCombo").currentIndex, 3)
        compare(findChild(page, "byteOffsetSpinBox").value, 2)
        verify(!page.applyButtonRight.visible, "opening the input is no edit")
        verify(!DevSettings.pdm.hasChanges)
        page.customBackButtonAction()
        tryCompare(panel, "isActive", false)
        verify(!page.applyButtonRight.visible)

        // message #2: the first one holds a field of the test before
        page = push("canOutputMessagesDialog", { parentDev: VeskoEnums.Device_Ostrel })
        findChild(row(page, "listOfMessages", 1), "canMessageIdTypeCombo").currentIndex = 1
        mouseClick(findChild(row(page, "listOfMessages", 1), "configBtn"))
        tryCompare(stack, "busy", false)
        page = stack.currentItem
        compare(page.objectName, "CanOutputDataDialog")
        var list = findChild(page, "listOfData")
        compare(list.count, 1)
        for (var k = 0; k < 3; ++k) {
            tryVerify(function() { return list.itemAtIndex(k) !== null && list.itemAtIndex(k).isAddNew })
            mouseClick(findChild(list.itemAtIndex(k), "addButton"))
            tryCompare(findChild(page, "settingsPopUp"), "isActive", true)
            findChild(page, "byteOffsetSpinBox").value = k + 1
            page.customBackButtonAction()
            tryCompare(findChild(page, "settingsPopUp"), "isActive", false)
        }
        mouseClick(findChild(row(page, "listOfData", 0), "deleteBtn"))
        tryCompare(list, "count", 3)
        before = frames()
        mouseClick(page.applyButtonRight)
        tryVerify(function() { return frames() === before + 1 }, 5000)
        var out = base + 64 + 200
        var saved = null
        tryVerify(function() { saved = storedPdmBlock(); return saved !== null && u8(saved, out + 8) !== 0 }, 30000,
                  "the PDM stores the fields")
        var field = function(j) { return [u8(saved, out + 8 + 12 * j), (u16(saved, out + 10 + 12 * j) >> 4) & 0xF] }
        compare(field(0), [VeskoEnums.ChannelType_Tic124LogicInput, 2], "the second field moved to the front")
        compare(field(1), [VeskoEnums.ChannelType_Tic124LogicInput, 3], "the third behind it")
        compare(field(2)[0], VeskoEnums.ChannelType_DisabledFunction, "then a free entry")
        compare(u16(saved, base + 1664 + 38), 0xFFFF, "the decoder's mask as the page showed it")
        compare(u16(saved, base + 1664 + 44), 3, "its multiplier as stored")
    }
}
