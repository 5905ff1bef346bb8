import QtQuick
import QtTest
import Qt.labs.settings 1.0 as Labs
import VESKO 1.0
import "shellprefs.js" as ShellPrefs

// The condition editor on the real kernel: what the user picks reaches the
// 88-byte record of the slot in the stored PDM block after the apply, and the
// parent's link; Cancel changes nothing; a record of a type the editor does not
// offer survives a save.
TestCase {
    id: tc
    name: "ConditionEditor"
    when: windowShown

    property var window: null
    readonly property string editorUrl: "qrc:/VESKO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"

    Labs.Settings { id: store }

    function initTestCase() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Ostrel
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        tryVerify(function() { return window.contentItem.width > 0 })
    }
    function cleanupTestCase() {
        window.kernel.loadDefaultPdmSettings(false)
        if (window)
            window.destroy()
        window = null
        wait(0)
        ShellPrefs.reset(AppSettings)
    }
    function init() {
        window.kernel.loadDefaultPdmSettings(false)
        var pdm = DevSettings.pdm
        for (var i = 0; i < 4; ++i)
            pdm.outputs[i].outputName = "Выход " + (i + 1)
        pdm.outputsHasChanges = true
        applyOffline()
    }

    // ---- helpers ----
    // The PDM is not on the link: the apply says so, and the notice is closed.
    function applyOffline() {
        window.kernel.applyNewPdmSettings()
        var notice = null
        tryVerify(function() { notice = findChild(window.contentItem, "infoDialog"); return notice !== null })
        verify(notice.infoMessageText.indexOf("OSTREL не на связи") === 0)
        notice.destroy()
        tryVerify(function() { return findChild(window.contentItem, "infoDialog") === null })
    }
    function storedBlock() {
        store.sync()
        return new Uint8Array(store.value("pdmCommonSettings"))
    }
    function record(block, slot) {
        var at = 7040 + 88 * slot
        return Array.prototype.slice.call(block, at, at + 88)
    }
    function u16(rec, o) { return rec[o] | (rec[o + 1] << 8) }
    function u32(rec, o) { return (rec[o] | (rec[o + 1] << 8) | (rec[o + 2] << 16) | (rec[o + 3] << 24)) >>> 0 }

    function open(props) {
        var editor = window.createOverlay(editorUrl, props)
        verify(editor)
        tryCompare(editor, "opacity", 1)
        return editor
    }
    function pick(editor, name, index) {
        var combo = findChild(editor, name)
        verify(combo, name)
        verify(combo.enabled, name + " enabled")
        combo.currentIndex = index
        return combo
    }
    function rowOf(combo, role, value) {
        for (var i = 0; i < combo.model.count; ++i) {
            if (combo.model.get(i)[role] === value)
                return i
        }
        return -1
    }
    function pickType(editor, type) {
        var combo = findChild(editor, "inChannelTypeComboBox")
        pick(editor, "inChannelTypeComboBox", rowOf(combo, "channelTypeIndex", type))
    }
    function pickSource(editor, channel) {
        var combo = findChild(editor, "inChannelComboBox")
        pick(editor, "inChannelComboBox", rowOf(combo, "channelIndex", channel))
    }
    function pickOperator(editor, op) {
        var combo = findChild(editor, "operatorComboBox")
        pick(editor, "operatorComboBox", rowOf(combo, "operatorIndexBit", op))
    }
    function saveAndApply(editor) {
        var accepted = 0
        editor.onAccepted.connect(function() { ++accepted })
        var gone = false
        editor.Component.destruction.connect(function() { gone = true })
        mouseClick(editor.saveButton)
        compare(accepted, 1)
        tryVerify(function() { return gone })
        applyOffline()
    }

    // ---- new conditions: the record and the parent's link ----
    function test_newCondition_data() {
        return [
            { tag: "output current 12.34 A", props: { isAddNew: true, parentOutput: 0, parentFunctionsCount: 0 },
              type: VeskoEnums.ChannelType_OutputCurrent, channel: 3, op: VeskoEnums.IfGreaterThanOrEqual, value: "12.34",
              bits: 0x84, on: 0, off: 0, constant: 1234 },
            { tag: "toggle on input 2", props: { isAddNew: true, parentOutput: 1, parentFunctionsCount: 0 },
              type: VeskoEnums.ChannelType_Tic124LogicInput, channel: 1, op: VeskoEnums.IfToggle,
              bits: 0x84, on: 100, off: 100, constant: 0 },
            { tag: "pulse", props: { isAddNew: true, parentOutput: 1, parentFunctionsCount: 0 },
              type: VeskoEnums.ChannelType_Tic124LogicInput, channel: 0, op: VeskoEnums.IfPulse,
              bits: 0x84, on: 500, off: 100, constant: 0 },
            { tag: "master switch", props: { isAddNew: true, functionParent: VeskoEnums.FunctionParent_PdmMasterShutdown },
              bits: 0x84, on: 300, off: 0, constant: 0 },
            { tag: "PWM level", props: { isAddNew: true, parentOutput: 2, isPwmModeActive: true, functionDutyIndex: 3 },
              type: VeskoEnums.ChannelType_Constant, op: VeskoEnums.IfTrue, bits: 0x84, on: 0, off: 0, constant: 0 },
            { tag: "keypad lamp", props: { isAddNew: true, functionParent: VeskoEnums.FunctionParent_PdmKeypad,
                                           parentKeypad: 1, parentKeypadButtonIndex: 4, parentKeypadButtonColor: "blue" },
              type: VeskoEnums.ChannelType_Keypad2, channel: 4, op: VeskoEnums.IfFalse, bits: 0x84, on: 0, off: 0, constant: 0 }
        ]
    }
    function test_newCondition(d) {
        var pdm = DevSettings.pdm
        if (d.tag === "PWM level")
            pdm.outputs[2].configBits = pdm.outputs[2].configBits | (1 << VeskoEnums.OutputPwmModeActive)
        var editor = open(d.props)
        var slot = editor.thisFunctionId
        compare(window.createNewFuncId(pdm.functions), slot) // nothing taken before the save
        if (d.type !== undefined)
            pickType(editor, d.type)
        if (d.channel !== undefined)
            pickSource(editor, d.channel)
        if (d.op !== undefined)
            pickOperator(editor, d.op)
        if (d.value !== undefined) {
            var field = findChild(editor, "maxValueFloatTextField")
            verify(field.visible)
            field.text = d.value
        }
        saveAndApply(editor)

        var rec = record(storedBlock(), slot)
        compare(u32(rec, 40), d.bits, "configBits")
        compare(rec[44], d.type !== undefined ? d.type : VeskoEnums.ChannelType_Tic124LogicInput, "type")
        compare(rec[45], d.type === VeskoEnums.ChannelType_Constant ? 1 : (d.channel || 0), "channel")
        compare(rec[61], d.op !== undefined ? d.op : VeskoEnums.IfTrue, "operator")
        compare(u16(rec, 48), d.on, "on time")
        compare(u16(rec, 50), d.off, "off time")
        compare(u16(rec, 52), d.constant, "compare value")

        switch (d.tag) {
        case "master switch":
            compare(pdm.other.masterShutdownFunctionId, slot)
            compare(pdm.other.pdmOtherSettingConfigBits & 1, 1)
            break
        case "PWM level":
            compare(pdm.outputs[2].pwmFunctionsOrder[3], slot)
            compare(pdm.outputs[2].pwmFunctionsActiveBits, 1 << 3)
            compare(pdm.outputs[2].functionsCount, 0)
            break
        case "keypad lamp":
            compare(pdm.keypads[1].ledBlueFunction[4], slot)
            compare(pdm.keypads[1].blueFunctionsActiveBits, 1 << 4)
            break
        default:
            var out = pdm.outputs[d.props.parentOutput]
            compare(out.functionsCount, 1)
            compare(out.functionsOrder[0], slot)
        }
    }

    // ---- an existing condition ----
    function existingCondition(slot, type, channel, op) {
        var pdm = DevSettings.pdm
        var f = pdm.functions[slot]
        f.configBits = 0x84
        f.inChannelType = type
        f.inChannel = channel
        f.conditionOperator = op
        var order = pdm.outputs[0].functionsOrder
        order[0] = slot
        pdm.outputs[0].functionsOrder = order
        pdm.outputs[0].functionsCount = 1
        pdm.outputsHasChanges = true
        return f
    }

    function test_cancelChangesNothing() {
        var f = existingCondition(30, VeskoEnums.ChannelType_Tic124LogicInput, 2, VeskoEnums.IfFalse)
        f.trueDelayHystOrFlash = 1500
        applyOffline()
        var before = Array.prototype.slice.call(storedBlock())

        var editor = open({ thisFunctionId: 30, parentOutput: 0 })
        compare(findChild(editor, "hystOnTimeSpinBox").value, 1500)
        pickType(editor, VeskoEnums.ChannelType_OutputCurrent)
        pickOperator(editor, VeskoEnums.IfHysteresis)
        var gone = false
        editor.Component.destruction.connect(function() { gone = true })
        mouseClick(editor.cancelButton)
        tryVerify(function() { return gone })
        verify(!DevSettings.pdm.hasChanges)
        applyOffline()
        compare(Array.prototype.slice.call(storedBlock()), before)

        // a new condition cancelled leaves its slot free
        var free = window.createNewFuncId(DevSettings.pdm.functions)
        editor = open({ isAddNew: true, parentOutput: 1 })
        compare(editor.thisFunctionId, free)
        editor.destroyBasicDialog()
        compare(window.createNewFuncId(DevSettings.pdm.functions), free)
    }

    function test_newSettingsCloseItWithoutWriting() {
        var editor = open({ isAddNew: true, parentOutput: 1 })
        var slot = editor.thisFunctionId
        pickType(editor, VeskoEnums.ChannelType_Constant)
        var gone = false
        editor.Component.destruction.connect(function() { gone = true })
        window.kernel.newConfigDownloadedFromVesko()
        tryVerify(function() { return gone })
        compare(DevSettings.pdm.functions[slot].configBits, 0)
        verify(!DevSettings.pdm.hasChanges)
    }

    function test_existingOpensAsStored() {
        var f = existingCondition(31, VeskoEnums.ChannelType_OutputCurrent, 5, VeskoEnums.IfHysteresis)
        f.constMaxValueToCompareWith = 1250
        f.constMinValueToCompareWith = 20000 // above the bound: shown and saved at 120
        var editor = open({ thisFunctionId: 31, parentOutput: 0 })
        compare(findChild(editor, "inChannelComboBox").currentIndex, 5)
        compare(findChild(editor, "maxValueFloatTextField").floatValue, 12.5)
        compare(findChild(editor, "minValueFloatTextField").floatValue, 120)
        saveAndApply(editor)
        var rec = record(storedBlock(), 31)
        compare(u16(rec, 56), 1250)
        compare(u16(rec, 58), 12000)
        compare(DevSettings.pdm.outputs[0].functionsCount, 1) // links untouched
    }

    function test_unsupportedTypeSurvivesSave() {
        var f = existingCondition(32, VeskoEnums.ChannelType_Keypad2_AddInputs, 3, VeskoEnums.IfToggle)
        f.configBits = 0x84 | (1 << VeskoEnums.FunctionIsStoreInEeprom) | 1
        f.trueDelayHystOrFlash = 700
        f.falseDelayHystOrFlash = 300
        f.constValueToCompareWith = 5
        applyOffline()
        var before = record(storedBlock(), 32)
        compare(before[44], VeskoEnums.ChannelType_Keypad2_AddInputs)

        var editor = open({ thisFunctionId: 32, parentOutput: 0 })
        var types = findChild(editor, "inChannelTypeComboBox")
        compare(types.currentText, "Кейпад 2, доп. входы (не поддерживается)")
        verify(!findChild(editor, "operatorComboBox").visible)
        verify(editor.saveButton.enabled)
        saveAndApply(editor)
        compare(record(storedBlock(), 32), before)
    }

    function test_noFreeSlotClosesAtOnce() {
        var f = DevSettings.pdm.functions
        for (var i = 0; i < f.length; ++i)
            f[i].configBits = 1 << VeskoEnums.FunctionIsGlobal
        var editor = window.createOverlay(editorUrl, { isAddNew: true })
        var gone = false
        if (editor)
            editor.Component.destruction.connect(function() { gone = true })
        tryVerify(function() { return gone })
        var notice = null
        var kids = window.contentItem.children
        for (var k = 0; k < kids.length; ++k) {
            if (kids[k].objectName === "infoDialog")
                notice = kids[k]
        }
        verify(notice)
        compare(notice.infoMessageText, "Лимит доступного количества функций исчерпан, 200")
        notice.destroy()
    }
}
