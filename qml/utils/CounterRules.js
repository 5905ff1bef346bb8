.pragma library
.import "ConditionRules.js" as Cond

// The counter editor's rules without the page: its channel types and lists, the
// four override and lock rules as the record keeps them, and what a save writes.

var Bit = { Counter: 1, UpRising: 2, DownRising: 3, ResetToMinAtMax: 10, ResetToMaxAtMin: 11, Remember: 13 }
var MaxValue = 200
var Rules = 4

// The channel types a counter counts or watches; "Глобальная функция" only while one exists.
function typeRows(keypadNames, hasGlobalFunctions) {
    var names = keypadNames || []
    var rows = [
        { text: "Нет", channelTypeIndex: Cond.T.Disabled },
        { text: "Цифровые входы PDM", channelTypeIndex: Cond.T.Input },
        { text: "CAN (цифровые входы)", channelTypeIndex: Cond.T.CanDigital },
        { text: "Состояние выходов PDM", channelTypeIndex: Cond.T.OutputState }
    ]
    for (var k = 0; k < 4; ++k)
        rows.push({ text: "Кейпад " + (k + 1) + (names[k] !== undefined ? names[k] : ""),
                    channelTypeIndex: Cond.T.Keypad1 + k })
    if (hasGlobalFunctions)
        rows.push({ text: "Глобальная функция", channelTypeIndex: Cond.T.Global })
    return rows
}

// The global functions a counter may read (never itself).
function globalRows(pdm, ownSlot) {
    return Cond.sourceRows(Cond.T.Global, pdm, null, { parentGlobalFunction: ownSlot })
}

// The channels of one type; a type outside the list has none.
function channelRows(type, pdm, globals) {
    if (type === Cond.T.Global)
        return globals
    if (type === Cond.T.Input || type === Cond.T.CanDigital || type === Cond.T.OutputState
            || (type >= Cond.T.Keypad1 && type <= Cond.T.Keypad4))
        return Cond.sourceRows(type, pdm, null, {})
    return []
}

// ---- the four rules ----
// A rule: { inChannelType, inChannel, constValue, isTrue, overrideMode }. In the
// record: type i in currentStateOveride_InChannelType, channel in functionsOrder[i],
// value in functionsOrder[4 + i], isTrue in bit i and the mode in bit 4 + i of
// operatorsBetweenFunctions (1 = once on an edge, 0 = lock).

function readRules(f) {
    var types = f.currentStateOveride_InChannelType
    var order = f.functionsOrder
    var ops = f.operatorsBetweenFunctions
    var rules = []
    for (var i = 0; i < Rules; ++i)
        rules.push({ inChannelType: types[i], inChannel: order[i], constValue: order[4 + i],
                     isTrue: (ops >>> i) & 1, overrideMode: (ops >>> (4 + i)) & 1 })
    return rules
}

// The record fields of four rules; `order` keeps its entries 8-15. An empty rule
// (type 0) is stored as type, channel and value 0 with bit i set.
function encodeRules(rules, order) {
    var types = [0, 0, 0, 0]
    var out = []
    for (var j = 0; j < order.length; ++j)
        out.push(order[j])
    var ops = 0
    for (var i = 0; i < Rules; ++i) {
        var r = rules[i]
        if (r.inChannelType > 0) {
            out[4 + i] = r.constValue
            types[i] = r.inChannelType
            out[i] = r.inChannel
            if (r.isTrue === 1)
                ops |= 1 << i
            if (r.overrideMode === 1)
                ops |= 1 << (4 + i)
        } else {
            out[4 + i] = 0
            out[i] = 0
            ops |= 1 << i
        }
    }
    return { types: types, order: out, ops: ops }
}

// ---- saving ----
// c: { name, upType, upChannel, upEdge (1 = front), resetToMinAtMax, downType,
// downChannel, downEdge, resetToMaxAtMin, remember (0/1), minimum, maximum, start,
// rules }; isNew: also the counter index and the list position.
function saveCounter(f, c, isNew, countersCount, listIndex) {
    if (isNew && typeof f.reset === "function")
        f.reset() // whatever a foreign file left in the free slot goes
    f.inChannelType = c.upType
    f.inChannel = c.upChannel
    f.additionalInChannelType = c.downType
    f.additionalInChannel = c.downChannel
    f.changeConfigBit(Bit.Counter, true)
    f.changeConfigBit(Bit.UpRising, c.upEdge === 1)
    f.changeConfigBit(Bit.ResetToMinAtMax, c.resetToMinAtMax === true)
    f.changeConfigBit(Bit.DownRising, c.downEdge === 1)
    f.changeConfigBit(Bit.ResetToMaxAtMin, c.resetToMaxAtMin === true)
    f.changeConfigBit(Bit.Remember, c.remember === 1)
    f.constValueToCompareWith = c.remember === 1 ? 0 : c.start
    if (isNew) {
        f.additionalConstValueToCompareWith = countersCount
        f.listIndex = listIndex
    }
    f.constMaxValueToCompareWith = c.maximum
    f.constMinValueToCompareWith = c.minimum
    f.functionName = c.name
    var encoded = encodeRules(c.rules, f.functionsOrder)
    f.currentStateOveride_InChannelType = encoded.types
    f.functionsOrder = encoded.order
    f.operatorsBetweenFunctions = encoded.ops
}

// Save is offered for a name that is not blank.
function nameAccepted(name) {
    return name.trim().length > 0
}
