.pragma library
.import "PdmRules.js" as PdmRules

// The condition editor's rules without the page: which channel types, sources
// and operators it offers, the bounds and scaling of the compare value, what a
// save writes into the slot and how a new condition is linked into its parent.
// Models come in as arguments (the PDM and dash settings models, or plain
// objects with the same fields in the tests).

// PdmFunctionsInChannelTypes
var T = {
    Disabled: 0, Input: 1, Analog: 2, OutputState: 3, Current: 4, Overcurrent: 5, Constant: 6,
    Global: 7, Counter: 8, CanData: 9, Fault: 10, VeskoData: 11, DashInput: 12, DashOutput: 13,
    Ecu: 14, Keypad1: 15, Keypad4: 18, PdmData: 19, KeypadIn1: 20, KeypadIn4: 23,
    KeypadAdc1: 24, KeypadAdc4: 27, CanDigital: 28, DashCanDigital: 29
}
// PdmConditionsOperators
var Op = {
    True: 0, False: 1, Equal: 2, NotEqual: 3, Less: 4, LessEq: 5, Greater: 6, GreaterEq: 7,
    Flash: 11, Hysteresis: 12, Pulse: 13, Toggle: 15
}
// PdmFunctionParentTypes
var Parent = { Output: 0, Keypad: 1, Master: 2, Global: 3, DashKeypad: 4 }
// PdmFunctionConfigBitsEnum
var Bit = { Invert: 0, Counter: 1, Rising: 2, Global: 6, Internal: 7, ToggleOnStart: 9, Minutes: 12, Remember: 13 }
var PdmData_BattVoltage = 2
var MasterMinOnTime = 300
var MaxTime = 60000
var Slots = 200

// The help texts of the logic editors.
var edgeHelpText = "Фронт сигнала - это переход его уровня из одного состояния в другое.\n\n"
    + "Переход из низкого уровня (\"ноль\") в высокий (\"единица\") называют передним фронтом, "
    + "обратный переход из \"единицы\" в \"ноль\" - задним фронтом. Так ведут себя и напряжение, и ток.\n\n"
    + "Для логических сигналов так же: передний фронт - переход из НЕТ(FALSE) в ДА(TRUE), "
    + "задний фронт - из ДА(TRUE) в НЕТ(FALSE)."
var eepromHelpText = "Устроства OSTREL выпущенные во второй половине 2019 года и имееющие "
    + "серийный номер 100+, имеют возможность сохранять состояние счетчиков и переключателей, между циклами питания"

function hasBit(value, bit) {
    return ((value >>> bit) & 1) === 1
}

// ---- channel types ----

function typeRows(parent, keypadNames) {
    var names = keypadNames || []
    function row(text, type) { return { text: text, channelTypeIndex: type, disabled: false } }
    if (parent === Parent.Master)
        return [row("Цифровые входы PDM", T.Input), row("Константы", T.Constant)]
    var rows = [
        row("Цифровые входы PDM", T.Input),
        { text: "Аналоговые входы PDM", channelTypeIndex: T.Analog, disabled: true },
        row("Состояние выходов PDM", T.OutputState),
        row("Ток выхода PDM", T.Current),
        row("Флаг перегрузки выхода PDM", T.Overcurrent),
        row("Флаг ошибки выхода PDM", T.Fault),
        row("Константы", T.Constant),
        row("Счетчики", T.Counter),
        row("Глобальная функция", T.Global),
        row("Данные PDM", T.PdmData),
        row("Данные Vesko", T.VeskoData),
        row("Данные ECU", T.Ecu),
        row("CAN (данные)", T.CanData),
        row("CAN (цифровые входы)", T.CanDigital)
    ]
    for (var k = 0; k < 4; ++k)
        rows.push(row("Кейпад " + (k + 1) + (names[k] !== undefined ? names[k] : ""), T.Keypad1 + k))
    return rows
}

// The name of any stored type, for a type the list does not offer.
function typeCaption(type) {
    var known = {
        0: "Нет источника", 1: "Цифровые входы PDM", 2: "Аналоговые входы PDM", 3: "Состояние выходов PDM",
        4: "Ток выхода PDM", 5: "Флаг перегрузки выхода PDM", 6: "Константы", 7: "Глобальная функция",
        8: "Счетчики", 9: "CAN (данные)", 10: "Флаг ошибки выхода PDM", 11: "Данные Vesko",
        12: "Цифровые входы Vesko", 13: "Выходы Vesko", 14: "Данные ECU", 19: "Данные PDM",
        28: "CAN (цифровые входы)", 29: "CAN (цифровые входы) Vesko"
    }
    if (known[type] !== undefined)
        return known[type]
    if (type >= T.Keypad1 && type <= T.Keypad4)
        return "Кейпад " + (type - T.Keypad1 + 1)
    if (type >= T.KeypadIn1 && type <= T.KeypadIn4)
        return "Кейпад " + (type - T.KeypadIn1 + 1) + ", доп. входы"
    if (type >= T.KeypadAdc1 && type <= T.KeypadAdc4)
        return "Кейпад " + (type - T.KeypadAdc1 + 1) + ", аналоговые входы"
    return "Тип источника #" + type
}

// Index of the row offering `type`, or -1.
function typeRowIndex(rows, type) {
    for (var i = 0; i < rows.length; ++i) {
        if (rows[i].channelTypeIndex === type)
            return i
    }
    return -1
}

// An existing condition whose stored type the list does not offer gets one
// more row naming that type: disabled (it cannot be picked again once left)
// and marked `stored`, so that a save keeps the slot's source as it is.
function withStoredType(rows, storedType) {
    // offered rows stand, also one that cannot be picked (a PDM analog input)
    if (typeRowIndex(rows, storedType) >= 0)
        return rows
    var out = rows.slice()
    out.push({ text: typeCaption(storedType) + " (не поддерживается)", channelTypeIndex: storedType,
               disabled: true, stored: true })
    return out
}

// ---- sources ----

function at(list, i) {
    return list && i >= 0 && i < list.length ? list[i] : null
}

function nameOf(obj, field) {
    return obj && obj[field] !== undefined && obj[field] !== null ? obj[field] : ""
}

// The source rows of a type. opts: { parentGlobalFunction (slot to leave out, or -1),
// storedEcuSensor (a sensor id to list whatever the protocol says, or -1) }.
function sourceRows(type, pdm, dash, opts) {
    var o = opts || {}
    var rows = []
    var i, n
    if (!pdm)
        return rows
    if (type === T.Input || type === T.Analog) {
        for (i = 0; i < 20; ++i) {
            var input = at(pdm.inputs, i)
            var text = "Вход #" + (i + 1) + " " + nameOf(input, "inputName")
            if (type === T.Input && input && input.config === 0)
                text += " - не активирован"
            rows.push({ text: text, channelIndex: i })
        }
    } else if (type === T.OutputState || type === T.Current || type === T.Overcurrent || type === T.Fault) {
        for (i = 0; i < 30; ++i)
            rows.push({ text: "Выход #" + (i + 1) + " " + nameOf(at(pdm.outputs, i), "outputName"), channelIndex: i })
    } else if (type === T.PdmData) {
        rows = [{ text: "Температура", channelIndex: 0 }, { text: "Общий ток", channelIndex: 1 },
                { text: "Напряжение", channelIndex: 2 }, { text: "Есть ли связь с Vesko", channelIndex: 3 },
                { text: "Есть ли связь с ECU", channelIndex: 4 }]
    } else if (type === T.Constant) {
        rows = [{ text: "Константа Нет", channelIndex: 0 }, { text: "Постоянная", channelIndex: 1 }]
    } else if (type === T.Global || type === T.Counter) {
        var bit = type === T.Global ? Bit.Global : Bit.Counter
        var skip = type === T.Global && o.parentGlobalFunction !== undefined ? o.parentGlobalFunction : -1
        n = Math.min(pdm.functions ? pdm.functions.length : 0, Slots)
        for (i = 0; i < n; ++i) {
            var f = pdm.functions[i]
            if (f && hasBit(f.configBits, bit) && i !== skip)
                rows.push({ text: f.functionName, channelIndex: i })
        }
    } else if (type === T.CanData || type === T.CanDigital) {
        var list = pdm.customCan ? (type === T.CanData ? pdm.customCan.canAnalogInputs
                                                       : pdm.customCan.canDigitalInputs) : []
        var caption = type === T.CanData ? "Данные #" : "Вход #"
        for (i = 0; list && i < list.length; ++i)
            rows.push({ text: caption + (i + 1) + " " + nameOf(list[i], "inputName"), channelIndex: i })
    } else if (type === T.VeskoData || type === T.Ecu) {
        var sensors = dash ? dash.sensors : []
        var protocol = pdm.other ? pdm.other.ecuProtocol : 0
        var stored = o.storedEcuSensor !== undefined ? o.storedEcuSensor : -1
        for (i = 1; sensors && i < 32 && i < sensors.length; ++i) {
            var s = sensors[i]
            if (!s)
                continue
            var listed = type === T.VeskoData
                ? s.enable
                : (protocol > 0 && supports(s.ecuProtocolsSupport, protocol)) || i === stored
            if (listed)
                rows.push({ text: s.sensorName, channelIndex: s.sensorID })
        }
        if (type === T.VeskoData) {
            var custom = dash ? dash.customSensors : []
            for (i = 0; custom && i < custom.length; ++i) {
                if (custom[i] && custom[i].enable)
                    rows.push({ text: custom[i].sensorName, channelIndex: custom[i].sensorID })
            }
        }
    } else if (type >= T.Keypad1 && type <= T.Keypad4) {
        var buttons = keypadNames(pdm, type - T.Keypad1, "buttonsNames")
        for (i = 0; i < 16; ++i)
            rows.push({ text: "Кнопка #" + (i + 1) + " " + (buttons[i] !== undefined ? buttons[i] : ""), channelIndex: i })
    } else if (type >= T.KeypadIn1 && type <= T.KeypadIn4) {
        var inputs = keypadNames(pdm, type - T.KeypadIn1, "tic124InputsNames")
        for (i = 0; i < 16; ++i)
            rows.push({ text: "Доп. вход #" + (i + 1) + " " + (inputs[i] !== undefined ? inputs[i] : ""), channelIndex: i })
    } else if (type >= T.KeypadAdc1 && type <= T.KeypadAdc4) {
        var analog = keypadNames(pdm, type - T.KeypadAdc1, "tic124InputsNames")
        for (i = 16; i < 20; ++i)
            rows.push({ text: "Вход #" + (i + 1) + " " + (analog[i] !== undefined ? analog[i] : ""), channelIndex: i })
    }
    return rows
}

function keypadNames(pdm, k, field) {
    var keypad = at(pdm.keypads, k)
    return keypad && keypad[field] ? keypad[field] : []
}

function supports(list, protocol) {
    if (!list)
        return false
    for (var i = 0; i < list.length; ++i) {
        if (list[i] === protocol)
            return true
    }
    return false
}

// First row whose `role` equals value, or -1.
function rowIndex(rows, role, value) {
    for (var i = 0; i < rows.length; ++i) {
        if (rows[i][role] === value)
            return i
    }
    return -1
}

// ---- operators ----

var logicOps = [
    { text: "Если да(активный)", operatorIndexBit: Op.True },
    { text: "Если нет(не активный)", operatorIndexBit: Op.False },
    { text: "Переключатель, циклический выбор(2 положения)", operatorIndexBit: Op.Toggle },
    { text: "Переключение, мигание(по времени)", operatorIndexBit: Op.Flash },
    { text: "Импульс", operatorIndexBit: Op.Pulse }
]
var compareOps = [
    { text: "Если равно", operatorIndexBit: Op.Equal },
    { text: "Если не равно", operatorIndexBit: Op.NotEqual },
    { text: "Если меньше", operatorIndexBit: Op.Less },
    { text: "Если меньше или равно", operatorIndexBit: Op.LessEq },
    { text: "Если больше", operatorIndexBit: Op.Greater },
    { text: "Если больше или равно", operatorIndexBit: Op.GreaterEq },
    { text: "Гистерезис", operatorIndexBit: Op.Hysteresis }
]

function operatorRows(type) {
    if (type === T.Input || type === T.Global || type === T.CanDigital
            || (type >= T.Keypad1 && type <= T.Keypad4) || (type >= T.KeypadIn1 && type <= T.KeypadIn4))
        return logicOps.slice()
    if (type === T.OutputState || type === T.Overcurrent || type === T.Fault) {
        var flags = [logicOps[0], logicOps[1], logicOps[3]]
        if (type === T.OutputState)
            flags.push(logicOps[4])
        return flags
    }
    if (type === T.Analog || type === T.Current || type === T.CanData || type === T.VeskoData || type === T.Ecu
            || (type >= T.KeypadAdc1 && type <= T.KeypadAdc4))
        return compareOps.slice()
    if (type === T.Counter)
        return compareOps.slice(0, 6)
    if (type === T.PdmData)
        return [logicOps[0], logicOps[1]].concat(compareOps)
    if (type === T.Constant)
        return [{ text: "ВСЕГДА да(активный)", operatorIndexBit: Op.True },
                { text: "ВСЕГДА нет(не активный)", operatorIndexBit: Op.False },
                { text: "Переключение, мигание(по времени)", operatorIndexBit: Op.Flash }]
    return []
}

function isCompare(op) {
    return op >= Op.Equal && op <= Op.GreaterEq
}

// Which operator the page shows, for its fields.
function operatorFlags(op) {
    return {
        isFlash: op === Op.Flash,
        isToggle: op === Op.Toggle,
        isPulse: op === Op.Pulse,
        isValueCompare: isCompare(op),
        isHysteresis: op === Op.Hysteresis
    }
}

// ---- values and times ----

// The on-time a change of type by the user puts in.
function onTimePreset(type) {
    return type === T.Input || type === T.Analog || type === T.Current ? 100 : 0
}

// The bound and scaling of the compare value of a source; sensorOf(id) gives a
// dash sensor ({ isFloat, maxPossibleValue }) or null.
function valueScale(type, channel, sensorOf) {
    if (type === T.Current)
        return { isFloat: true, max: 120 }
    if (type === T.Analog || (type >= T.KeypadAdc1 && type <= T.KeypadAdc4))
        return { isFloat: false, max: 1024 }
    if (type === T.VeskoData || type === T.Ecu) {
        var s = sensorOf ? sensorOf(channel) : null
        if (!s)
            return { isFloat: false, max: 10000 }
        return s.isFloat ? { isFloat: true, max: s.maxPossibleValue / 100 }
                         : { isFloat: false, max: s.maxPossibleValue }
    }
    if (type === T.PdmData)
        return { isFloat: channel === PdmData_BattVoltage, max: 1024 }
    return { isFloat: false, max: 10000 }
}

// A stored compare value as the field shows it: scaled and held to the bound.
function shownValue(stored, scale) {
    var v = scale.isFloat ? stored / 100 : stored
    return Math.min(v, scale.max)
}

// Types whose compare values a save writes.
function savesValues(type) {
    return type === T.Ecu || type === T.VeskoData || type === T.Current || type === T.Analog
        || (type >= T.KeypadAdc1 && type <= T.KeypadAdc4) || type === T.PdmData || type === T.CanData
        || type === T.Counter
}

function clampTime(ms, minimum) {
    var low = minimum === undefined ? 0 : minimum
    return Math.max(low, Math.min(MaxTime, Math.round(ms)))
}

// ---- saving ----

// The slot fields a save writes. s: { type, channel, op, edge (1 = front),
// minutes, remember, startOn, invert (0/1), onTime, offTime (ms), value, lower
// (as the fields show them), isFloat }.
function savedFields(s) {
    var out = {
        inChannelType: s.type,
        inChannel: s.channel,
        conditionOperator: s.op,
        bits: [
            [Bit.Internal, true],
            [Bit.Rising, s.edge === 1],
            [Bit.Remember, s.remember === 1 && s.op === Op.Toggle],
            [Bit.ToggleOnStart, s.startOn === 1 && s.remember !== 1 && s.op === Op.Toggle],
            [Bit.Invert, s.invert === 1 && s.op !== Op.Flash && s.op !== Op.Toggle],
            [Bit.Minutes, s.minutes === 1]
        ],
        trueDelay: s.op !== Op.Toggle ? s.onTime : 100,
        falseDelay: s.op !== Op.Pulse && s.op !== Op.Toggle ? s.offTime : 100,
        constValue: 0,
        constMax: 0,
        constMin: 0
    }
    if ((isCompare(s.op) || s.op === Op.Hysteresis) && savesValues(s.type)) {
        var scale = function(v) { return s.isFloat ? Math.floor(v * 100 + 0.5) : Math.round(v) }
        if (s.op === Op.Hysteresis) {
            out.constMax = scale(s.value)
            out.constMin = scale(s.lower)
        } else {
            out.constValue = scale(s.value)
        }
    }
    return out
}

// Writes the fields of savedFields into a slot object.
function writeSlot(f, fields) {
    f.inChannelType = fields.inChannelType
    f.inChannel = fields.inChannel
    f.conditionOperator = fields.conditionOperator
    for (var i = 0; i < fields.bits.length; ++i)
        f.changeConfigBit(fields.bits[i][0], fields.bits[i][1])
    f.trueDelayHystOrFlash = fields.trueDelay
    f.falseDelayHystOrFlash = fields.falseDelay
    f.constValueToCompareWith = fields.constValue
    f.constMaxValueToCompareWith = fields.constMax
    f.constMinValueToCompareWith = fields.constMin
}

function withEntry(list, index, value) {
    var copy = []
    for (var i = 0; i < list.length; ++i)
        copy.push(list[i])
    copy[index] = value
    return copy
}

// A saved condition: a new one is linked into its parent (linkToParent); a
// changed one of an output (a switch-on condition or a duty level's) edits that
// output as every output edit does (PdmRules.outputEdited). p as for linkToParent,
// with isAddNew.
function conditionSaved(pdm, p, slot, board) {
    if (p.isAddNew) {
        linkToParent(pdm, p, slot, board)
        return
    }
    if (p.isPwmModeActive || p.functionParent === Parent.Output)
        PdmRules.outputEdited(pdm, p.parentOutput, board)
}

// Links a new condition in `slot` into its parent. p: the editor's opening
// properties (isPwmModeActive, functionDutyIndex, parentOutput, parentFunctionsCount,
// functionParent, parentGlobalFunction, parentKeypad, parentKeypadButtonIndex,
// parentKeypadButtonColor). A position outside its parent's list links nothing.
// An output parent is edited as every output is (PdmRules.outputEdited, with the
// PDM board description `board`).
function linkToParent(pdm, p, slot, board) {
    var out, list
    if (p.isPwmModeActive) {
        out = at(pdm.outputs, p.parentOutput)
        if (out && p.functionDutyIndex >= 0 && p.functionDutyIndex < 16) {
            out.pwmFunctionsOrder = withEntry(out.pwmFunctionsOrder, p.functionDutyIndex, slot)
            out.pwmFunctionsActiveBits = out.pwmFunctionsActiveBits | (1 << p.functionDutyIndex)
        }
        PdmRules.outputEdited(pdm, p.parentOutput, board)
        return
    }
    switch (p.functionParent) {
    case Parent.Output:
        out = at(pdm.outputs, p.parentOutput)
        if (out && p.parentFunctionsCount >= 0 && p.parentFunctionsCount < 16) {
            out.functionsOrder = withEntry(out.functionsOrder, p.parentFunctionsCount, slot)
            out.functionsCount = p.parentFunctionsCount + 1
        }
        PdmRules.outputEdited(pdm, p.parentOutput, board)
        break
    case Parent.Global:
        var g = at(pdm.functions, p.parentGlobalFunction)
        if (g && p.parentFunctionsCount >= 0 && p.parentFunctionsCount < 16) {
            g.functionsOrder = withEntry(g.functionsOrder, p.parentFunctionsCount, slot)
            g.functionsCount = p.parentFunctionsCount + 1
        }
        break
    case Parent.Keypad:
        var k = at(pdm.keypads, p.parentKeypad)
        var b = p.parentKeypadButtonIndex
        var lamp = { red: ["redFunctionsActiveBits", "ledRedFunction"],
                     green: ["greenFunctionsActiveBits", "ledGreenFunction"],
                     blue: ["blueFunctionsActiveBits", "ledBlueFunction"] }[p.parentKeypadButtonColor]
        if (k && lamp && b >= 0 && b < 16) {
            k[lamp[0]] = k[lamp[0]] | (1 << b)
            k[lamp[1]] = withEntry(k[lamp[1]], b, slot)
        }
        pdm.keypadsHasChanges = true
        break
    case Parent.Master:
        pdm.other.masterShutdownFunctionId = slot
        pdm.other.pdmOtherSettingConfigBits = pdm.other.pdmOtherSettingConfigBits | 1
        pdm.otherHasChanges = true
        break
    }
}
