import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs
import "Shown.js" as Shown

// The user CAN pages on the real models, offline, for the PDM (4) and the dash (0):
// receive and transmit messages, bit inputs, data inputs and transmit fields.
TestCase {
    id: tc
    name: "CanPages"
    when: windowShown

    property var window: null
    property var stack: null

    function init() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Ostrel
        AppSettings.deviceSelectorStartupShowCount = 50
        AppSettings.canInputMessagesIdFormatIsHex = []
        AppSettings.canInputMessagesIdFormatIsHexDash = []
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.kernel.loadDefaultPdmSettings(false)
        DevSettings.dash.reloadFromStruct()
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = findChild(window.contentItem, "settingsStack")
        verify(stack)
        verify(!DevSettings.pdm.hasChanges)
        verify(!DevSettings.dash.hasChanges)
    }
    function cleanup() {
        DevSettings.pdm.reloadFromStruct()
        DevSettings.dash.reloadFromStruct()
        if (stack)
            stack.destroy()
        if (window)
            window.destroy()
        window = null
        stack = null
        wait(0)
    }
    function cleanupTestCase() {
        wait(50)
        ShellPrefs.reset(AppSettings)
    }

    function canSet(dev) {
        return dev === VeskoEnums.Device_Ostrel ? DevSettings.pdm.customCan : DevSettings.dash.extra.customCan
    }
    function hasChanges(dev) {
        return dev === VeskoEnums.Device_Ostrel ? DevSettings.pdm.hasChanges : DevSettings.dash.hasChanges
    }
    function openPage(id, props) {
        var page = stack.push(stack.pages[id], props)
        verify(page)
        tryVerify(function() { return !stack.busy && page.opacity === 1 && page.width > 0 }, 3000)
        return page
    }
    // rows past the view are made in the list's cache between frames, late on a
    // loaded machine or under the sanitizer
    function rowAt(page, listName, i) {
        var list = findChild(page, listName)
        tryVerify(function() { return list.itemAtIndex(i) !== null }, 10000, "row " + i)
        return list.itemAtIndex(i)
    }
    function type(field, text) {
        field.forceActiveFocus()
        field.text = text
    }
    function enableMessage(set, i, id) {
        var m = set.canInMessages[i]
        m.isMessageEnabled = true
        m.canId = id
    }
    function messageBox() {
        var box = null
        tryVerify(function() { box = findChild(window.contentItem, "messageBox"); return box !== null && box.visible })
        return box
    }
    function devices_data() {
        return [{ tag: "pdm", dev: VeskoEnums.Device_Ostrel }, { tag: "dash", dev: VeskoEnums.Device_Vesko7 }]
    }

    // ---- receive messages ----

    function test_receiveTypeAndReset_data() {
        return [{ tag: "pdm", dev: VeskoEnums.Device_Ostrel, reset: 1282 },
                { tag: "dash", dev: VeskoEnums.Device_Vesko7, reset: 1538 }]
    }
    function test_receiveTypeAndReset(d) {
        var set = canSet(d.dev)
        set.canInMessages[2].isMessageEnabled = true
        set.canInMessages[2].isIdExtended = true
        set.canInMessages[2].canId = 0x9A5
        set.canInMessages[2].frameSize = 3
        var page = openPage("canInputMessagesDialog", { parentDev: d.dev })
        var row = rowAt(page, "listOfMessages", 2)
        var combo = findChild(row, "canMessageIdTypeCombo")
        compare(combo.currentIndex, 2)
        verify(!hasChanges(d.dev))
        combo.currentIndex = 1
        compare([set.canInMessages[2].canId, set.canInMessages[2].isIdExtended], [0x1A5, false])
        compare(findChild(row, "intCanIdField").text, "421")
        verify(hasChanges(d.dev))
        verify(page.applyButtonRight.visible)
        combo.currentIndex = 0
        var m = set.canInMessages[2]
        compare([m.canId, m.isMessageEnabled, m.frameSize, m.timeoutMillis, m.isFrameSet], [d.reset, false, 8, 2000, false])
        verify(!findChild(row, "configBtn").visible)
        combo.currentIndex = 1
        compare(findChild(row, "intCanIdField").text, String(d.reset))
    }

    // duplicates are marked only for the same identifier of the same type
    function test_receiveDuplicatesAndHex() {
        var set = canSet(VeskoEnums.Device_Ostrel)
        enableMessage(set, 0, 0x123)
        enableMessage(set, 1, 0x123)
        enableMessage(set, 3, 0x123)
        set.canInMessages[3].isIdExtended = true
        var page = openPage("canInputMessagesDialog", { parentDev: VeskoEnums.Device_Ostrel })
        compare(page.similarIds, [true, true, false, false, false, false, false, false])
        compare(findChild(rowAt(page, "listOfMessages", 0), "intCanIdField").isBad, true)
        compare(findChild(rowAt(page, "listOfMessages", 3), "intCanIdField").isBad, false)
        // typing another id in one clears both marks
        type(findChild(rowAt(page, "listOfMessages", 1), "intCanIdField"), "300")
        compare(set.canInMessages[1].canId, 300)
        compare(page.similarIds, [false, false, false, false, false, false, false, false])

        // DEC/HEX is a preference: no change flag, kept on reopening; the dash's is its own
        DevSettings.pdm.hasChanges = false
        var row = rowAt(page, "listOfMessages", 0)
        findChild(row, "hexRadioBtn").checked = true
        compare(findChild(row, "hexCanIdField").text, "0x123")
        verify(findChild(row, "hexCanIdField").visible)
        verify(!DevSettings.pdm.hasChanges)
        compare(AppSettings.canInputMessagesIdFormatIsHex, [1, 0, 0, 0, 0, 0, 0, 0])
        page.destroyBasicDialog()
        tryCompare(stack, "depth", 1)
        page = openPage("canInputMessagesDialog", { parentDev: VeskoEnums.Device_Ostrel })
        verify(findChild(rowAt(page, "listOfMessages", 0), "hexCanIdField").visible)
        compare(AppSettings.canInputMessagesIdFormatIsHexDash.length, 0)
        verify(!DevSettings.pdm.hasChanges)
    }

    // the panel repairs what the record cannot mean as a change; a zero mask is not
    // taken; opening the page itself writes nothing
    function test_receivePanel() {
        var set = canSet(VeskoEnums.Device_Ostrel)
        enableMessage(set, 1, 0x200)
        set.canInMessages[1].timeoutMillis = 50
        set.canInMessages[1].frameSize = 0
        var page = openPage("canInputMessagesDialog", { parentDev: VeskoEnums.Device_Ostrel })
        var row = rowAt(page, "listOfMessages", 1)
        verify(findChild(row, "descriptionLabel").text.indexOf("2.0 СЕК") > 0)
        compare(set.canInMessages[1].timeoutMillis, 50)
        verify(!DevSettings.pdm.hasChanges)
        mouseClick(findChild(row, "configBtn"))
        var panel = findChild(page, "settingsPopUp")
        tryCompare(panel, "isActive", true)
        compare([set.canInMessages[1].timeoutMillis, set.canInMessages[1].frameSize, set.canInMessagesFrameIdMask[1]],
                [2000, 8, 0xFF])
        verify(DevSettings.pdm.hasChanges)
        var mask = findChild(page, "hexMaskField")
        verify(!mask.enabled)
        findChild(page, "frameTypeCombo").currentIndex = 1
        verify(set.canInMessages[1].isFrameSet)
        findChild(page, "frameIdPosCombo").currentIndex = 6
        tryVerify(function() { return mask.enabled })
        type(mask, "0x0")
        compare(set.canInMessagesFrameIdMask[1], 0xFF)
        type(mask, "0x3C")
        compare(set.canInMessagesFrameIdMask[1], 0x3C)
        // a smaller frame drops a position beyond its last byte
        findChild(page, "frameSizeCombo").currentIndex = 3
        compare([set.canInMessages[1].frameSize, set.canInMessages[1].frameIdPosition], [4, 0])
        compare(findChild(page, "frameIdPosCombo").count, 4)
        // a reload closes the panel; its controls write nothing afterwards
        window.kernel.newConfigDownloadedFromVesko()
        verify(!panel.isActive)
        findChild(page, "frameSizeCombo").currentIndex = 1
        compare(set.canInMessages[1].frameSize, 4)
    }

    // ---- transmit messages ----

    function test_transmitReset_data() {
        return [{ tag: "pdm", dev: VeskoEnums.Device_Ostrel, reset: 1362 },
                { tag: "dash", dev: VeskoEnums.Device_Vesko7, reset: 1618 }]
    }
    function test_transmitReset(d) {
        var set = canSet(d.dev)
        var m = set.canOutMessages[2]
        m.isMessageEnabled = true
        m.canId = 0x12345
        m.isIdExtended = true
        m.rateMillis = 20
        m.frameSize = 0
        m.userData[1].inChannelType = 6
        var page = openPage("canOutputMessagesDialog", { parentDev: d.dev })
        var row = rowAt(page, "listOfMessages", 2)
        compare(findChild(row, "frameRateCombo").currentText, "50 гц")
        compare(findChild(row, "frameSizeCombo").currentIndex, -1)
        verify(!hasChanges(d.dev))
        var combo = findChild(row, "canMessageIdTypeCombo")
        combo.currentIndex = 1
        compare([m.canId, m.frameSize, m.isIdExtended], [0x345, 8, false])
        compare(findChild(row, "frameSizeCombo").currentText, "8 байт")

        // not sending a message with fields asks first; cancelling keeps it
        combo.currentIndex = 0
        compare(combo.currentIndex, 1)
        var box = messageBox()
        box.cancelClicked()
        tryVerify(function() { return findChild(window.contentItem, "messageBox") === null })
        compare([m.isMessageEnabled, m.userData[1].inChannelType], [true, 6])
        combo.currentIndex = 0
        box = messageBox()
        box.acceptClicked()
        compare([m.isMessageEnabled, m.canId, m.frameSize, m.rateMillis, m.userData[1].inChannelType],
                [false, d.reset, 8, 100, 0])
        compare(combo.currentIndex, 0)
        combo.currentIndex = 1
        compare([findChild(row, "intCanIdField").text, findChild(row, "frameRateCombo").currentText], [String(d.reset), "10 гц"])
        findChild(row, "frameRateCombo").currentIndex = 0
        compare(m.rateMillis, 1000)
        findChild(row, "frameSizeCombo").currentIndex = 2
        compare(m.frameSize, 3)

        // the gear opens the data page of this message of this device
        mouseClick(findChild(row, "configBtn"))
        tryCompare(stack, "busy", false)
        compare(stack.currentItem.objectName, "CanOutputDataDialog")
        compare([stack.currentItem.parentMessage, stack.currentItem.parentDev], [2, d.dev])
        verify(stack.currentItem.canSet === set)
    }

    // ---- bit inputs ----

    function test_bitInputs_data() { return devices_data() }
    function test_bitInputs(d) {
        var set = canSet(d.dev)
        enableMessage(set, 2, 0x300)
        enableMessage(set, 5, 0x301)
        set.canInMessages[5].isFrameSet = true
        var stale = set.canDigitalInputs[3]
        stale.inputName = "Старый"
        stale.isInputEnabled = true
        stale.canInMessageIndex = 4
        stale.dataMask = 0
        stale.frameId = 61
        var page = openPage("canDigitalInputsDialog", { parentDev: d.dev })
        verify(!hasChanges(d.dev))

        // a name switches a free input on, at the first enabled message, bit 0
        var row = rowAt(page, "listOfMessages", 0)
        verify(!findChild(row, "configBtn").visible)
        type(findChild(row, "nameField"), "  Тормоз ")
        var input = set.canDigitalInputs[0]
        compare([input.inputName, input.isInputEnabled, input.canInMessageIndex, input.dataMask], ["Тормоз", true, 2, 1])
        compare(findChild(row, "canMessageIdCombo").currentText, "0x300(768)")
        verify(findChild(row, "configBtn").visible)
        verify(hasChanges(d.dev))

        // a stored message that is not offered waits for the user's choice
        var staleRow = rowAt(page, "listOfMessages", 3)
        var staleCombo = findChild(staleRow, "canMessageIdCombo")
        compare([staleCombo.currentIndex, staleCombo.focusHighlight], [-1, true])
        compare(stale.canInMessageIndex, 4)
        // leaving asks while it waits; staying keeps the page
        page.backAction()
        var box = messageBox()
        verify(box.dialogText.indexOf("Вы не выбрали пункт списка") >= 0)
        box.cancelClicked()
        tryVerify(function() { return findChild(window.contentItem, "messageBox") === null })
        compare(stack.currentItem, page)
        staleCombo.currentIndex = 1
        compare([stale.canInMessageIndex, staleCombo.focusHighlight], [5, false])

        // opening repairs the zero mask and the chain index past 60
        mouseClick(findChild(staleRow, "configBtn"))
        tryCompare(findChild(page, "settingsPopUp"), "isActive", true)
        compare([stale.dataMask, stale.frameId], [1, 0])
        var chain = findChild(page, "frameIdSpinBox")
        verify(chain.enabled)
        compare(chain.maximumValue, 60)
        chain.value = 61
        compare(stale.frameId, 60)
        findChild(page, "bitOffsetSpinBox").value = 5
        compare(stale.dataMask, 0x20)
        findChild(page, "setupModeCombo").currentIndex = 1
        compare([stale.isSetupByMask, stale.dataMask], [true, 1])
        var mask = findChild(page, "hexMaskField")
        type(mask, "0x0")
        compare(stale.dataMask, 1)
        type(mask, "0x81")
        compare(stale.dataMask, 0x81)
        findChild(page, "resetStateRadioBtn").checked = true
        compare([stale.isResetOnTimeout, stale.isSetOnTimeout], [true, false])
        findChild(page, "forceStateRadioBtn").checked = true
        compare([stale.isResetOnTimeout, stale.isSetOnTimeout], [false, true])
        var text = findChild(staleRow, "descriptionLabel").text
        verify(text.indexOf("ПО МАСКЕ: <font color='#000000'>0x81</font>") > 0, text)
        verify(text.indexOf("ИНДЕКС В ЦЕПОЧКЕ КАДРОВ: <font color='#000000'>60</font>") > 0, text)
        page.customBackButtonAction()
        tryCompare(findChild(page, "settingsPopUp"), "isActive", false)
    }

    function test_bitInputsNeedAMessage() {
        var set = canSet(VeskoEnums.Device_Ostrel)
        set.canDigitalInputs[0].inputName = "x"
        set.canDigitalInputs[0].isInputEnabled = true
        var page = openPage("canDigitalInputsDialog", { parentDev: VeskoEnums.Device_Ostrel })
        mouseClick(findChild(rowAt(page, "listOfMessages", 0), "configBtn"))
        var info = null
        tryVerify(function() { info = findChild(window.contentItem, "infoDialog"); return info !== null })
        compare(info.infoMessageText, "Нужен хотя бы один настроенный CAN входящий пакет")
        verify(!findChild(page, "settingsPopUp").isActive)
        verify(!DevSettings.pdm.hasChanges)
        info.destroy()
    }

    // ---- data inputs (PDM) ----

    function test_dataInputs() {
        var set = canSet(VeskoEnums.Device_Ostrel)
        enableMessage(set, 1, 0x400)
        var page = openPage("canAnalogInputsDialog", { parentDev: VeskoEnums.Device_Ostrel })
        var row = rowAt(page, "listOfMessages", 4)
        type(findChild(row, "nameField"), "Давление")
        var input = set.canAnalogInputs[4]
        compare([input.isInputEnabled, input.canInMessageIndex, input.dataValueMultiplier, input.dataValueDivider],
                [true, 1, 1, 1])
        // the record keeps 31 bytes of UTF-8
        type(findChild(row, "nameField"), "Ж".repeat(20))
        compare(input.inputName, "Ж".repeat(15))

        input.dataMask = 0
        DevSettings.pdm.hasChanges = false
        mouseClick(findChild(row, "configBtn"))
        tryCompare(findChild(page, "settingsPopUp"), "isActive", true)
        // the zero mask means the full mask: repaired, but no edit
        compare(input.dataMask, 0xFF)
        verify(!DevSettings.pdm.hasChanges)
        verify(!findChild(page, "tableGroup").visible)
        var hint = findChild(page, "linkg4Hint")
        compare(hint.windowBytes, 5)
        findChild(page, "dataSizeCombo").currentIndex = 2
        findChild(page, "byteOffsetSpinBox").value = 2
        type(findChild(page, "hexMaskField"), "0x0FF0")
        compare([input.isSize16Bit, input.dataByteIndex, input.dataMask, input.isSetupByMask], [true, 2, 0x0FF0, true])
        compare(hint.map.bytes, [0, 1, 2, 3, 4])
        type(findChild(page, "hexMaskField"), "0x0")
        compare(input.dataMask, 0x0FF0)
        findChild(page, "frameIdSpinBox").enabled = true
        compare(findChild(page, "frameIdSpinBox").maximumValue, 60)
        findChild(page, "forceStateRadioBtn").checked = true
        type(findChild(page, "forceValueIntField"), "-1")
        compare(input.dataValueOnTimeout, -1)
        page.applyButtonRight.clicked()
        DevSettings.pdm.reloadFromStruct()
        compare([input.dataValueOnTimeout, input.dataMask, input.inputName], [-1, 0x0FF0, "Ж".repeat(15)])
    }

    // ---- transmit fields ----

    function test_transmitFields_data() { return devices_data() }
    function test_transmitFields(d) {
        var set = canSet(d.dev)
        var m = set.canOutMessages[1]
        m.isMessageEnabled = true
        m.frameSize = 8
        // entries 0 and 2 used, entry 1 free; entry 2 stored with a size no row means
        m.userData[0].inChannelType = 6
        m.userData[0].constantData = -7
        m.userData[0].dataSize = 8
        m.userData[0].dataValueMultiplier = 1
        m.userData[0].dataValueDivider = 1
        m.userData[2].inChannelType = 6
        m.userData[2].dataSize = 3
        m.userData[2].dataByteIndex = 4
        m.userData[2].dataValueMultiplier = 1
        m.userData[2].dataValueDivider = 1
        m.userData[5].inChannelType = 6
        m.userData[5].dataSize = 8
        m.userData[5].dataByteIndex = 6
        m.userData[5].dataValueMultiplier = 1
        m.userData[5].dataValueDivider = 1
        DevSettings.pdm.inputs[0].inputName = "Кнопка руля"
        var page = openPage("canOutputDataDialog", { parentMessage: 1, customCanSettings: set, parentDev: d.dev })
        verify(!hasChanges(d.dev))
        var list = findChild(page, "listOfData")
        compare(list.count, 4)
        compare([rowAt(page, "listOfData", 0).entry, rowAt(page, "listOfData", 1).entry, rowAt(page, "listOfData", 2).entry],
                [0, 2, 5])
        var text = findChild(rowAt(page, "listOfData", 0), "descriptionLabel").text
        verify(text.indexOf("Источник: <font color='#000000'>-7</font>") > 0, text)
        verify(findChild(rowAt(page, "listOfData", 1), "descriptionLabel").text.indexOf("# - ") > 0)

        // opening the size-3 field writes nothing and shows no size row
        mouseClick(findChild(rowAt(page, "listOfData", 1), "configBtn"))
        tryCompare(findChild(page, "settingsPopUp"), "isActive", true)
        compare(findChild(page, "dataSizeCombo").currentIndex, -1)
        compare(m.userData[2].dataSize, 3)
        verify(!hasChanges(d.dev))
        page.customBackButtonAction()
        tryCompare(findChild(page, "settingsPopUp"), "visible", false)

        // deleting the second row removes entry 2: the entries behind it move up
        // (entry 5 to 4) and a free entry joins the end
        mouseClick(findChild(rowAt(page, "listOfData", 1), "deleteBtn"))
        compare([m.userData[2].inChannelType, m.userData[4].inChannelType, m.userData[4].dataByteIndex,
                 m.userData[5].inChannelType, m.userData[15].inChannelType], [0, 6, 6, 0, 0])
        compare(list.count, 3)
        // the list lays its rows out again after the removal
        tryVerify(function() { return list.itemAtIndex(1) !== null && list.itemAtIndex(1).entry === 4 })
        verify(findChild(list.itemAtIndex(1), "descriptionLabel").text.indexOf("#6</font>") > 0)
        verify(hasChanges(d.dev))
        // add fills the first free entry with the device's source and opens it
        // the list lays its rows out again after the removal
        tryVerify(function() { return list.itemAtIndex(2) !== null && list.itemAtIndex(2).isAddNew })
        mouseClick(findChild(list.itemAtIndex(2), "addButton"))
        tryCompare(findChild(page, "settingsPopUp"), "isActive", true)
        var f = m.userData[1]
        compare([f.inChannelType, f.inChannel, f.dataSize, f.dataValueMultiplier, f.dataValueDivider],
                d.dev === VeskoEnums.Device_Ostrel ? [1, 0, 8, 1, 1] : [11, 16, 8, 1, 1])
        compare(rowAt(page, "listOfData", 1).entry, 1)
        compare(findChild(page, "settingsPopUp").currentItemIndex, 1)
        // the closed source list shows the input's name as written
        if (d.dev === VeskoEnums.Device_Ostrel)
            compare(Shown.faceText(findChild(page, "inChannelCombo")), "ВХОД #1 Кнопка руля")
        // a 16-bit field at byte 7 moves to byte 6; MS first moves byte 0 to 1
        findChild(page, "byteOffsetSpinBox").value = 7
        findChild(page, "dataSizeCombo").currentIndex = 5
        compare([f.dataSize, f.dataByteIndex, f.isSwapBytes], [15, 6, false])
        findChild(page, "byteOffsetSpinBox").value = 0
        findChild(page, "swapBytesCombo").currentIndex = 1
        compare([f.isSwapBytes, f.dataByteIndex], [true, 1])
        // the high byte 0 overlaps field 0, the later field is in error
        verify(page.dataChannelsErrors[1])
        type(findChild(page, "multiplierField"), "0")
        compare(f.dataValueMultiplier, 1)
        type(findChild(page, "multiplierField"), "-32768")
        compare(f.dataValueMultiplier, -32768)
    }
}
