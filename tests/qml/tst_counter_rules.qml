import QtQuick
import QtTest
import "../../qml/utils/CounterRules.js" as Counter

// A counter's four override and lock rules as the record keeps them, and what a
// save writes into the counter's slot.
TestCase {
    name: "CounterRules"

    function slotStub() {
        return {
            configBits: 0, functionName: "", inChannelType: 0, inChannel: 0, additionalInChannelType: 0,
            additionalInChannel: 0, constValueToCompareWith: 0, additionalConstValueToCompareWith: 0,
            constMaxValueToCompareWith: 0, constMinValueToCompareWith: 0, listIndex: 0,
            operatorsBetweenFunctions: 0, currentStateOveride_InChannelType: [0, 0, 0, 0],
            functionsOrder: [0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9],
            changeConfigBit: function(bit, on) {
                this.configBits = on ? (this.configBits | (1 << bit)) : (this.configBits & ~(1 << bit))
            }
        }
    }
    function empty() { return { inChannelType: 0, inChannel: 0, constValue: 0, isTrue: 1, overrideMode: 0 } }
    function rule(type, channel, value, isTrue, mode) {
        return { inChannelType: type, inChannel: channel, constValue: value, isTrue: isTrue, overrideMode: mode }
    }

    function test_encode_data() {
        return [
            { tag: "four empty rules", rules: [empty(), empty(), empty(), empty()],
              types: [0, 0, 0, 0], head: [0, 0, 0, 0, 0, 0, 0, 0], ops: 0x0F },
            { tag: "rule 2 locks at 5 while input 3 is on", rules: [empty(), rule(1, 2, 5, 1, 0), empty(), empty()],
              types: [0, 1, 0, 0], head: [0, 2, 0, 0, 0, 5, 0, 0], ops: 0x0F },
            { tag: "rule 1 sets 0 on the back edge of output 1", rules: [rule(3, 0, 0, 1, 1), empty(), empty(), empty()],
              types: [3, 0, 0, 0], head: [0, 0, 0, 0, 0, 0, 0, 0], ops: 0x1F },
            { tag: "lock while off, front edge", rules: [rule(15, 4, 200, 0, 0), empty(), empty(), rule(7, 40, 7, 0, 1)],
              types: [15, 0, 0, 7], head: [4, 0, 0, 40, 200, 0, 0, 7], ops: 0x86 },
            { tag: "a rule switched off drops its hidden values", rules: [rule(0, 7, 9, 0, 1), empty(), empty(), empty()],
              types: [0, 0, 0, 0], head: [0, 0, 0, 0, 0, 0, 0, 0], ops: 0x0F }
        ]
    }
    function test_encode(d) {
        var f = slotStub()
        var e = Counter.encodeRules(d.rules, f.functionsOrder)
        compare(e.types, d.types)
        compare(e.order.slice(0, 8), d.head)
        compare(e.order.slice(8), [9, 9, 9, 9, 9, 9, 9, 9]) // the rest of the list is kept
        compare(e.ops, d.ops)
    }

    function test_readBackKeepsEveryRule() {
        var f = slotStub()
        f.currentStateOveride_InChannelType = [5, 0, 28, 1] // 5: a type the editor does not offer
        f.functionsOrder = [3, 0, 1, 2, 10, 0, 20, 30, 9, 9, 9, 9, 9, 9, 9, 9]
        f.operatorsBetweenFunctions = 0x4B
        var e = Counter.encodeRules(Counter.readRules(f), f.functionsOrder)
        compare(e.types, f.currentStateOveride_InChannelType)
        compare(e.order, f.functionsOrder)
        compare(e.ops, 0x4B)
    }

    function test_saveCounter() {
        var f = slotStub()
        f.configBits = 1 << 4 // a bit no page sets stays
        var c = { name: " Круги ", upType: 1, upChannel: 2, upEdge: 1, resetToMinAtMax: false, downType: 0, downChannel: 0,
                  downEdge: 0, resetToMaxAtMin: true, remember: 0, minimum: 1, maximum: 10, start: 4,
                  rules: [empty(), empty(), empty(), empty()] }
        Counter.saveCounter(f, c, true, 31, 6)
        compare(f.configBits, (1 << 1) | (1 << 2) | (1 << 4) | (1 << 11))
        compare(f.inChannelType, 1)
        compare(f.inChannel, 2)
        compare(f.functionName, " Круги ")
        compare([f.constMinValueToCompareWith, f.constMaxValueToCompareWith, f.constValueToCompareWith], [1, 10, 4])
        compare(f.additionalConstValueToCompareWith, 31)
        compare(f.listIndex, 6)
        compare(f.operatorsBetweenFunctions, 0x0F)

        // an existing counter keeps its number and place; a remembered value starts at 0
        c.remember = 1
        Counter.saveCounter(f, c, false, 3, 0)
        compare(f.additionalConstValueToCompareWith, 31)
        compare(f.listIndex, 6)
        compare(f.constValueToCompareWith, 0)
        verify(f.configBits & (1 << 13))
    }

    function test_typeRows() {
        var rows = Counter.typeRows([" -> нет", "", "", ""], false)
        compare(rows.map(function(r) { return r.channelTypeIndex }), [0, 1, 28, 3, 15, 16, 17, 18])
        compare(rows[4].text, "Кейпад 1 -> нет")
        compare(Counter.typeRows([], true)[8].text, "Глобальная функция")
        verify(!Counter.nameAccepted("   "))
        verify(Counter.nameAccepted(" a"))
    }
}
