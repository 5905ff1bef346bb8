import QtQuick
import QtTest
import VESKO 1.0
import "../../qml/utils/ConditionRules.js" as Rules

// The condition editor's rules on small stand-in models: the lists it offers,
// the value bounds, what a save writes and how a new condition is linked.
TestCase {
    name: "ConditionRules"

    // ---- stand-ins for the settings models ----
    function slotStub(bits, name) {
        return {
            configBits: bits, functionName: name || "", inChannelType: 0, inChannel: 0, conditionOperator: 0,
            trueDelayHystOrFlash: 0, falseDelayHystOrFlash: 0, constValueToCompareWith: 0,
            constMaxValueToCompareWith: 0, constMinValueToCompareWith: 0,
            functionsOrder: [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], functionsCount: 0,
            changeConfigBit: function(bit, on) {
                this.configBits = on ? (this.configBits | (1 << bit)) : (this.configBits & ~(1 << bit))
            }
        }
    }
    function pdmStub() {
        var pdm = { inputs: [], outputs: [], functions: [], keypads: [], customCan: null,
                    other: { ecuProtocol: 0, masterShutdownFunctionId: 0, pdmOtherSettingConfigBits: 0 },
                    outputsHasChanges: false, keypadsHasChanges: false, otherHasChanges: false }
        for (var i = 0; i < 24; ++i)
            pdm.inputs.push({ inputName: "in" + (i + 1), config: i === 1 ? 0 : 1 })
        for (i = 0; i < 32; ++i)
            pdm.outputs.push({ outputName: "out" + (i + 1), functionsOrder: [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
                               functionsCount: 0, pwmFunctionsOrder: [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
                               pwmFunctionsActiveBits: 0 })
        for (i = 0; i < 200; ++i)
            pdm.functions.push(slotStub(0))
        pdm.functions[40] = slotStub(1 << 6, "Вентилятор")
        pdm.functions[41] = slotStub(1 << 1, "Круги")
        pdm.functions[42] = slotStub(1 << 6, "Свет")
        var zeros = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
        for (i = 0; i < 4; ++i) {
            var names = []
            for (var b = 0; b < 24; ++b)
                names.push("k" + (i + 1) + "b" + (b + 1))
            pdm.keypads.push({ buttonsNames: names.slice(0, 16), tic124InputsNames: names,
                               redFunctionsActiveBits: 0, greenFunctionsActiveBits: 0, blueFunctionsActiveBits: 0,
                               ledRedFunction: zeros.slice(), ledGreenFunction: zeros.slice(), ledBlueFunction: zeros.slice() })
        }
        pdm.customCan = { canAnalogInputs: [{ inputName: "Давление" }, { inputName: "Обороты" }],
                          canDigitalInputs: [{ inputName: "Руль" }] }
        return pdm
    }
    function dashStub() {
        var sensors = []
        for (var i = 0; i < 32; ++i)
            sensors.push({ sensorID: i, sensorName: "s" + i, enable: i === 0 || i === 3 || i === 7,
                           ecuProtocolsSupport: i === 3 || i === 5 ? [2] : [], isFloat: i === 3, maxPossibleValue: 5000 })
        var custom = []
        for (i = 0; i < 32; ++i)
            custom.push({ sensorID: 100 + i, sensorName: "u" + i, enable: i === 2 })
        return { sensors: sensors, customSensors: custom }
    }
    function texts(rows) { return rows.map(function(r) { return r.text }) }
    function column(rows, role) { return rows.map(function(r) { return r[role] }) }

    function test_constantsFollowTheEnums() {
        compare(Rules.T.CanDigital, VeskoEnums.ChannelType_CanbusDigitalInput)
        compare(Rules.T.KeypadAdc4, VeskoEnums.ChannelType_Keypad4_AddADCInputs)
        compare(Rules.T.PdmData, VeskoEnums.ChannelType_PdmData)
        compare(Rules.Op.Toggle, VeskoEnums.IfToggle)
        compare(Rules.Op.Hysteresis, VeskoEnums.IfHysteresis)
        compare(Rules.Parent.Master, VeskoEnums.FunctionParent_PdmMasterShutdown)
        compare(Rules.Bit.ToggleOnStart, VeskoEnums.FunctionIsToggleAndIsActiveOnStart)
        compare(Rules.Bit.Remember, VeskoEnums.FunctionIsStoreInEeprom)
        compare(Rules.PdmData_BattVoltage, VeskoEnums.PdmData_BattVoltage)
    }

    function test_typeRows() {
        var rows = Rules.typeRows(Rules.Parent.Output, [" -> нет", " -> Vesko 1x7", "", " -> нет"])
        compare(column(rows, "channelTypeIndex"), [1, 2, 3, 4, 5, 10, 6, 8, 7, 19, 11, 14, 9, 28, 15, 16, 17, 18])
        compare(rows[1].disabled, true)
        compare(rows[15].text, "Кейпад 2 -> Vesko 1x7")
        compare(texts(Rules.typeRows(Rules.Parent.Master, [])), ["Цифровые входы PDM", "Константы"])

        // a stored type the list does not offer gets a disabled row of its own
        var withForeign = Rules.withStoredType(rows, 21)
        compare(withForeign.length, 19)
        compare(withForeign[18].text, "Кейпад 2, доп. входы (не поддерживается)")
        compare(withForeign[18].disabled, true)
        compare(withForeign[18].stored, true)
        compare(Rules.withStoredType(rows, 2).length, 18) // offered, only not selectable
        compare(Rules.withStoredType(Rules.typeRows(Rules.Parent.Master, []), 3)[2].text,
                "Состояние выходов PDM (не поддерживается)")
    }

    function test_sources_data() {
        return [
            { tag: "PDM inputs", type: 1, count: 20, first: "Вход #1 in1", second: "Вход #2 in2 - не активирован" },
            { tag: "analog inputs name no state", type: 2, count: 20, first: "Вход #1 in1", second: "Вход #2 in2" },
            { tag: "outputs", type: 4, count: 30, first: "Выход #1 out1", second: "Выход #2 out2" },
            { tag: "PDM data", type: 19, count: 5, first: "Температура", second: "Общий ток" },
            { tag: "constants", type: 6, count: 2, first: "Константа Нет", second: "Постоянная" },
            { tag: "global functions", type: 7, count: 2, first: "Вентилятор", second: "Свет", indexes: [40, 42] },
            { tag: "without the parent", type: 7, count: 1, first: "Свет", opts: { parentGlobalFunction: 40 } },
            { tag: "counters", type: 8, count: 1, first: "Круги", indexes: [41] },
            { tag: "CAN data", type: 9, count: 2, first: "Данные #1 Давление", second: "Данные #2 Обороты" },
            { tag: "CAN inputs", type: 28, count: 1, first: "Вход #1 Руль" },
            { tag: "dash sensors: enabled, never 0", type: 11, count: 3, first: "s3", second: "s7", indexes: [3, 7, 102] },
            { tag: "ECU: none without a protocol", type: 14, count: 0 },
            { tag: "ECU: a stored sensor stays", type: 14, count: 1, first: "s9", opts: { storedEcuSensor: 9 } },
            { tag: "keypad buttons: always 16", type: 17, count: 16, first: "Кнопка #1 k3b1" },
            { tag: "keypad extra inputs", type: 20, count: 16, first: "Доп. вход #1 k1b1" },
            { tag: "keypad analog inputs 17-20", type: 25, count: 4, first: "Вход #17 k2b17", indexes: [16, 17, 18, 19] },
            { tag: "dash input: none", type: 12, count: 0 }
        ]
    }
    function test_sources(d) {
        var rows = Rules.sourceRows(d.type, pdmStub(), dashStub(), d.opts || {})
        compare(rows.length, d.count)
        if (d.first !== undefined)
            compare(rows[0].text, d.first)
        if (d.second !== undefined)
            compare(rows[1].text, d.second)
        if (d.indexes !== undefined)
            compare(column(rows, "channelIndex"), d.indexes)
    }

    function test_ecuByProtocol() {
        var pdm = pdmStub()
        pdm.other.ecuProtocol = 2
        compare(column(Rules.sourceRows(14, pdm, dashStub(), {}), "channelIndex"), [3, 5])
    }

    function test_operators_data() {
        return [
            { tag: "input", type: 1, ops: [0, 1, 15, 11, 13] },
            { tag: "output state", type: 3, ops: [0, 1, 11, 13] },
            { tag: "fault flag", type: 10, ops: [0, 1, 11] },
            { tag: "current", type: 4, ops: [2, 3, 4, 5, 6, 7, 12] },
            { tag: "counter: no hysteresis", type: 8, ops: [2, 3, 4, 5, 6, 7] },
            { tag: "PDM data", type: 19, ops: [0, 1, 2, 3, 4, 5, 6, 7, 12] },
            { tag: "constant", type: 6, ops: [0, 1, 11] },
            { tag: "keypad", type: 18, ops: [0, 1, 15, 11, 13] },
            { tag: "none", type: 13, ops: [] }
        ]
    }
    function test_operators(d) {
        compare(column(Rules.operatorRows(d.type), "operatorIndexBit"), d.ops)
    }

    function test_valueScale_data() {
        var float5000 = { isFloat: true, maxPossibleValue: 5000 }
        return [
            { tag: "current", type: 4, ch: 0, isFloat: true, max: 120 },
            { tag: "analog input", type: 2, ch: 0, isFloat: false, max: 1024 },
            { tag: "keypad analog", type: 26, ch: 16, isFloat: false, max: 1024 },
            { tag: "battery", type: 19, ch: 2, isFloat: true, max: 1024 },
            { tag: "temperature", type: 19, ch: 0, isFloat: false, max: 1024 },
            { tag: "float sensor", type: 11, ch: 3, sensor: float5000, isFloat: true, max: 50 },
            { tag: "plain sensor", type: 14, ch: 4, sensor: { isFloat: false, maxPossibleValue: 9000 }, isFloat: false, max: 9000 },
            { tag: "counter", type: 8, ch: 41, isFloat: false, max: 10000 },
            { tag: "CAN data", type: 9, ch: 0, isFloat: false, max: 10000 }
        ]
    }
    function test_valueScale(d) {
        var scale = Rules.valueScale(d.type, d.ch, function(id) { return d.sensor || null })
        compare(scale.isFloat, d.isFloat)
        compare(scale.max, d.max)
    }

    function state(extra) {
        var s = { type: 1, channel: 0, op: 0, edge: 1, minutes: 0, remember: 0, startOn: 0, invert: 0,
                  onTime: 100, offTime: 0, value: 0, lower: 0, isFloat: false }
        for (var k in extra)
            s[k] = extra[k]
        return s
    }
    function bitsOf(fields) {
        var f = slotStub(0)
        Rules.writeSlot(f, fields)
        return f.configBits
    }

    function test_saved_data() {
        return [
            { tag: "new input, rising edge kept for any operator", s: {}, bits: 0x84, on: 100, off: 0 },
            { tag: "toggle: both times 100, start state", s: { op: 15, startOn: 1, onTime: 700, offTime: 300 },
              bits: 0x284, on: 100, off: 100 },
            { tag: "toggle remembered: no start-state bit", s: { op: 15, startOn: 1, remember: 1 }, bits: 0x2084, on: 100, off: 100 },
            { tag: "pulse: off time 100", s: { op: 13, onTime: 500, offTime: 500 }, bits: 0x84, on: 500, off: 100 },
            { tag: "flash drops invert", s: { op: 11, invert: 1, onTime: 500, offTime: 400 }, bits: 0x84, on: 500, off: 400 },
            { tag: "invert", s: { op: 1, invert: 1, edge: 0 }, bits: 0x81, on: 100, off: 0 },
            { tag: "minutes", s: { op: 13, minutes: 1 }, bits: 0x1084, on: 100, off: 100 },
            { tag: "current 12.34 A", s: { type: 4, op: 7, value: 12.34, isFloat: true }, bits: 0x84, value: 1234 },
            { tag: "battery 13.8 V", s: { type: 19, channel: 2, op: 6, value: 13.8, isFloat: true }, bits: 0x84, value: 1380 },
            { tag: "counter hysteresis unscaled", s: { type: 8, op: 12, value: 9, lower: 3 }, bits: 0x84, max: 9, min: 3 },
            { tag: "CAN data unscaled", s: { type: 9, op: 2, value: 12 }, bits: 0x84, value: 12 },
            { tag: "a flag keeps no value", s: { type: 5, op: 2, value: 12 }, bits: 0x84, value: 0 }
        ]
    }
    function test_saved(d) {
        var fields = Rules.savedFields(state(d.s))
        compare(bitsOf(fields), d.bits)
        if (d.on !== undefined)
            compare(fields.trueDelay, d.on)
        if (d.off !== undefined)
            compare(fields.falseDelay, d.off)
        compare(fields.constValue, d.value || 0)
        compare(fields.constMax, d.max || 0)
        compare(fields.constMin, d.min || 0)
    }

    function test_savedBitsKeepTheOthers() {
        var f = slotStub((1 << 1) | (1 << 4) | (1 << 9) | 1)
        Rules.writeSlot(f, Rules.savedFields(state({ op: 0 })))
        compare(f.configBits, (1 << 1) | (1 << 4) | 0x84) // invert and start state cleared, the rest kept
    }

    function test_link_data() {
        return [
            { tag: "output row", p: { functionParent: 0, parentOutput: 2, parentFunctionsCount: 15 } },
            { tag: "PWM level", p: { functionParent: 0, parentOutput: 2, isPwmModeActive: true, functionDutyIndex: 5 } },
            { tag: "global function row", p: { functionParent: 3, parentGlobalFunction: 40, parentFunctionsCount: 1 } },
            { tag: "keypad lamp", p: { functionParent: 1, parentKeypad: 3, parentKeypadButtonIndex: 7, parentKeypadButtonColor: "green" } },
            { tag: "keypad, unknown colour", p: { functionParent: 1, parentKeypad: 3, parentKeypadButtonIndex: 7, parentKeypadButtonColor: "pink" } },
            { tag: "master switch", p: { functionParent: 2 } },
            { tag: "dash keypad: nothing", p: { functionParent: 4 } },
            { tag: "row past 16: nothing", p: { functionParent: 0, parentOutput: 2, parentFunctionsCount: 16 } }
        ]
    }
    function test_link(d) {
        var pdm = pdmStub()
        Rules.linkToParent(pdm, d.p, 77)
        var out = pdm.outputs[2]
        var kp = pdm.keypads[3]
        switch (d.tag) {
        case "output row":
            compare(out.functionsOrder[15], 77)
            compare(out.functionsCount, 16)
            verify(pdm.outputsHasChanges)
            compare(out.pwmFunctionsActiveBits, 0)
            break
        case "PWM level":
            compare(out.pwmFunctionsOrder[5], 77)
            compare(out.pwmFunctionsActiveBits, 1 << 5)
            compare(out.functionsCount, 0)
            verify(pdm.outputsHasChanges)
            break
        case "global function row":
            compare(pdm.functions[40].functionsOrder[1], 77)
            compare(pdm.functions[40].functionsCount, 2)
            verify(!pdm.outputsHasChanges)
            break
        case "keypad lamp":
            compare(kp.greenFunctionsActiveBits, 1 << 7)
            compare(kp.ledGreenFunction[7], 77)
            compare(kp.redFunctionsActiveBits, 0)
            verify(pdm.keypadsHasChanges)
            break
        case "keypad, unknown colour":
            compare(kp.greenFunctionsActiveBits + kp.redFunctionsActiveBits + kp.blueFunctionsActiveBits, 0)
            verify(pdm.keypadsHasChanges)
            break
        case "master switch":
            compare(pdm.other.masterShutdownFunctionId, 77)
            compare(pdm.other.pdmOtherSettingConfigBits, 1)
            verify(pdm.otherHasChanges)
            break
        case "dash keypad: nothing":
        case "row past 16: nothing":
            compare(out.functionsOrder.indexOf(77), -1)
            compare(pdm.other.masterShutdownFunctionId, 0)
            break
        }
    }

    // A changed condition of an output edits that output as every edit does: it
    // takes the values its page offers (here the empty record's 5 A); one of
    // another parent leaves the outputs alone. A new one is linked.
    function test_conditionSaved_data() {
        return [
            { tag: "output row, changed", p: { functionParent: 0, parentOutput: 2 }, edited: true },
            { tag: "PWM level, changed", p: { functionParent: 0, parentOutput: 2, isPwmModeActive: true,
                                              functionDutyIndex: 5 }, edited: true },
            { tag: "global function row, changed", p: { functionParent: 3, parentGlobalFunction: 40 }, edited: false },
            { tag: "keypad lamp, changed", p: { functionParent: 1, parentKeypad: 3, parentKeypadButtonIndex: 7,
                                                parentKeypadButtonColor: "green" }, edited: false },
            { tag: "master switch, changed", p: { functionParent: 2 }, edited: false },
            { tag: "output row, new", p: { isAddNew: true, functionParent: 0, parentOutput: 2, parentFunctionsCount: 0 },
              edited: true, linked: true }
        ]
    }
    function test_conditionSaved(d) {
        var pdm = pdmStub()
        var out = pdm.outputs[2]
        out.maxCurrent = 0
        var board = { outputsRecommendedCurrent: [20, 20, 20], outputsMaxCurrent: [25, 25, 25] }
        Rules.conditionSaved(pdm, d.p, 77, board)
        compare(pdm.outputsHasChanges, d.edited)
        compare(out.maxCurrent, d.edited ? 5 : 0)
        compare(out.functionsCount, d.linked ? 1 : 0)
        compare(out.functionsOrder[0], d.linked ? 77 : 0)
        compare(pdm.keypadsHasChanges, false)
    }
}
