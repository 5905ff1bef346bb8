import QtQuick
import QtTest
import "../../qml/utils/PdmRules.js" as Rules

// The PDM pages' rules as tables: duty levels, the outputs summary, number
// formats, lamp and bar colours, row order, the PWM spin box, the live page's
// online steps and the start-command watchdog.
TestCase {
    name: "PdmRules"

    function init() { failOnWarning(/./) }

    function captions(rows) {
        return rows.map(function(r) { return r.duty }).join(" ")
    }

    function test_dutyRows_data() {
        return [
            { tag: "10", m: 10, first: "15%", count: 16, last: "85% 100%" },
            { tag: "60", m: 60, first: "65%", count: 6, last: "85% 100%" },
            { tag: "85", m: 85, first: "100%", count: 1, last: "100%" },
            { tag: "12 off the grid", m: 12, first: "15%", count: 16, last: "85% 100%" },
            { tag: "0 stored", m: 0, first: "15%", count: 16, last: "85% 100%" },
            { tag: "90 above the range", m: 90, first: "100%", count: 1, last: "100%" }
        ]
    }
    function test_dutyRows(d) {
        var rows = Rules.dutyRows(d.m)
        compare(rows.length, d.count)
        compare(rows[0].duty, d.first)
        verify(captions(rows).endsWith(d.last), captions(rows))
        compare(rows[rows.length - 1].idd, 15)
        for (var i = 0; i + 1 < rows.length; ++i)
            compare(rows[i + 1].idd, rows[i].idd + 1, "whole level numbers")
    }

    function test_levelsBelow_data() {
        return [
            { tag: "10 -> 30 clears 0-3", m: 30, out: [0, 1, 2, 3] },
            { tag: "10 clears none", m: 10, out: [] },
            { tag: "33 as 30", m: 33, out: [0, 1, 2, 3] },
            { tag: "85 clears 0-14", m: 85, out: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14] }
        ]
    }
    function test_levelsBelow(d) {
        compare(Rules.levelsBelow(d.m), d.out)
    }

    function plain(html) {
        return html.replace(/<br>/g, "|").replace(/<[^>]*>/g, "").toUpperCase()
    }

    function test_outputSummary_data() {
        return [
            { tag: "limits, master switch", o: { maxCurrent: 20, maxInrushCurrent: 80, inrushDelay: 1500, retryCount: 3,
                                                 retryDelay: 2000, configBits: 0x1 },
              text: "ЛИМИТ: 20A ПИК: 80A (1.50СЕК)|МАКС КОЛ-ВО ПОПЫТОК: 3|ЗАДЕРЖКА ПОПЫТОК: 2.00 СЕК|ВЫКЛ С АВАРИЙНЫМ ВЫК-ЕМ: ДА" },
            { tag: "always, bit 0 clear", o: { maxCurrent: 8, maxInrushCurrent: 40, inrushDelay: 1000, retryCount: 255,
                                               retryDelay: 150, configBits: 0x1E },
              text: "ЛИМИТ: 8A ПИК: 40A (1.00СЕК)|МАКС КОЛ-ВО ПОПЫТОК: ВСЕГДА|ЗАДЕРЖКА ПОПЫТОК: 0.15 СЕК|ВЫКЛ С АВАРИЙНЫМ ВЫК-ЕМ: НЕТ" },
            { tag: "254 attempts", o: { maxCurrent: 1, maxInrushCurrent: 2, inrushDelay: 0, retryCount: 254,
                                        retryDelay: 0, configBits: 0 },
              text: "ЛИМИТ: 1A ПИК: 2A (0.00СЕК)|МАКС КОЛ-ВО ПОПЫТОК: 254|ЗАДЕРЖКА ПОПЫТОК: 0.00 СЕК|ВЫКЛ С АВАРИЙНЫМ ВЫК-ЕМ: НЕТ" }
        ]
    }
    function test_outputSummary(d) {
        compare(plain(Rules.outputSummary(d.o)), d.text)
    }

    function test_rowTitles() {
        compare(Rules.outputRowTitle(0), "  #1 ")
        compare(Rules.outputRowTitle(9), "  #10 ")
        compare(Rules.outputRowTitle(10), "  #11")
        compare(Rules.outputBoardLabel(15, true, "B-1"), "Выход 15A ШИМ\nпин B-1")
        compare(Rules.outputBoardLabel(8, false, "A-2"), "Выход 8A\nпин A-2")
    }

    function test_numbers_data() {
        return [
            { tag: "total current 1234", text: Rules.headerValue(1, 1234, "А"), out: "12.3А" },
            { tag: "voltage 13800", text: Rules.headerValue(2, 13800, "В"), out: "13.8В" },
            { tag: "temperature -5", text: Rules.headerValue(0, -5, "С"), out: "-5С" },
            { tag: "voltage 14049 rounds down", text: Rules.headerValue(2, 14049, "В"), out: "14.0В" },
            { tag: "zero current", text: Rules.headerValue(1, 0, "А"), out: "0.0А" },
            { tag: "output 2549", text: Rules.outputCurrent(2549), out: "25.5A" },
            { tag: "output 5", text: Rules.outputCurrent(5), out: "0.1A" }
        ]
    }
    function test_numbers(d) {
        compare(d.text, d.out)
    }

    function test_loadBar_data() {
        return [
            { tag: "500 of 10 A", pwm: false, cur: 500, duty: 0, fraction: 0.5, color: "#60d451" },
            { tag: "700 of 10 A", pwm: false, cur: 700, duty: 0, fraction: 0.7, color: "#d2d451" },
            { tag: "900 of 10 A", pwm: false, cur: 900, duty: 0, fraction: 0.9, color: "#d45151" },
            { tag: "1000 of 10 A", pwm: false, cur: 1000, duty: 0, fraction: 1, color: "#d45151" },
            { tag: "1500 of 10 A", pwm: false, cur: 1500, duty: 0, fraction: 1, color: "#d45151" },
            { tag: "PWM 50", pwm: true, cur: 900, duty: 50, fraction: 0.5, color: "#60d451" },
            { tag: "PWM 100 never red", pwm: true, cur: 0, duty: 100, fraction: 1, color: "#d2d451" }
        ]
    }
    function test_loadBar(d) {
        var bar = Rules.loadBar(d.pwm, d.cur, d.duty, 10)
        fuzzyCompare(bar.fraction, d.fraction, 1e-9)
        compare(bar.color, d.color)
    }

    function test_lamps_data() {
        return [
            { tag: "on", state: 4, over: 0, fault: 0, color: "green" },
            { tag: "on with overcurrent", state: 4, over: 4, fault: 0, color: "orange" },
            { tag: "overcurrent alone", state: 0, over: 4, fault: 0, color: "orange" },
            { tag: "fault", state: 0, over: 0, fault: 4, color: "red" },
            { tag: "fault with the rest", state: 4, over: 4, fault: 4, color: "red" },
            { tag: "nothing, other bits set", state: 3, over: 8, fault: 0x10, color: "gray" }
        ]
    }
    function test_lamps(d) {
        compare(Rules.outputLampColor(d.state, d.over, d.fault, 2), d.color)
    }

    function test_highBitsAreUnsigned() {
        verify(Rules.bit(0x80000000, 31))
        compare(Rules.outputLampColor(0x80000000, 0, 0, 31), "green")
    }

    function test_namedFirst() {
        var names = {}
        names[1] = "Насос"
        names[3] = "Вентилятор"
        var order = Rules.namedFirst(30, function(i) { return names[i] !== undefined ? names[i] : "" })
        compare(order.slice(0, 6), [1, 3, 0, 2, 4, 5])
        compare(order.length, 30)
        compare(order[29], 29)
        compare(Rules.namedFirst(0, function(i) { return "" }), [])
    }

    function test_counters_data() {
        return [
            { tag: "counter 3", n: 3, text: "Круги   7" },
            { tag: "counter 31", n: 31, text: "Круги   255" },
            { tag: "counter 40 has no value", n: 40, text: "Круги" },
            { tag: "counter 32 has no value", n: 32, text: "Круги" }
        ]
    }
    function test_counters(d) {
        var values = []
        for (var i = 0; i < 32; ++i)
            values.push(i === 3 ? 7 : (i === 31 ? 255 : 9))
        compare(Rules.counterText("Круги", Rules.counterIndex(d.n), values), d.text)
    }

    function test_pwmSpin_data() {
        return [
            { tag: "100 minus", v: 100, up: false, out: 2 },
            { tag: "150 minus", v: 150, up: false, out: 50 },
            { tag: "99 plus", v: 99, up: true, out: 100 },
            { tag: "24950 plus", v: 24950, up: true, out: 25000 },
            { tag: "2 minus", v: 2, up: false, out: 2 },
            { tag: "3 minus", v: 3, up: false, out: 2 }
        ]
    }
    function test_pwmSpin(d) {
        compare(Rules.pwmStepped(d.v, d.up), d.out)
    }

    function test_pwmOnOpen_data() {
        return [
            { tag: "stored 0", stored: 0, value: 17000, unset: true },
            { tag: "stored 30000", stored: 30000, value: 25000, unset: true },
            { tag: "stored 1", stored: 1, value: 2, unset: true },
            { tag: "stored 13000", stored: 13000, value: 13000, unset: false }
        ]
    }
    function test_pwmOnOpen(d) {
        var r = Rules.pwmOnOpen(d.stored)
        compare(r.value, d.value)
        compare(r.unset, d.unset)
    }

    function test_outputOffered_data() {
        return [
            { tag: "limit 0", field: "maxCurrent", stored: 0, value: 5 },
            { tag: "limit 20", field: "maxCurrent", stored: 20, value: 20 },
            { tag: "peak 0", field: "maxInrushCurrent", stored: 0, value: 40 },
            { tag: "peak 1", field: "maxInrushCurrent", stored: 1, value: 1 },
            { tag: "peak time 99 ms", field: "inrushDelay", stored: 99, value: 1000 },
            { tag: "peak time 100 ms", field: "inrushDelay", stored: 100, value: 100 },
            { tag: "retry pause 0", field: "retryDelay", stored: 0, value: 1000 },
            { tag: "retry pause 2 s", field: "retryDelay", stored: 2000, value: 2000 },
            { tag: "min duty 0", field: "minDuty", stored: 0, value: 10 },
            { tag: "min duty 30", field: "minDuty", stored: 30, value: 30 }
        ]
    }
    function test_outputOffered(d) {
        compare(Rules.outputOffered(d.field, d.stored), d.value)
    }

    // A board of two outputs: 20 A (at most 25) and 8 A (at most 10).
    readonly property var board: ({ outputsRecommendedCurrent: [20, 8], outputsMaxCurrent: [25, 10] })

    function test_outputShown_data() {
        return [
            { tag: "empty record", index: 0, o: { maxCurrent: 0, maxInrushCurrent: 0, inrushDelay: 0, retryDelay: 50,
                                                 retryCount: 0, minDuty: 0, configBits: 0 },
              values: [5, 40, 1000, 1000, 0], states: "unset unset unset unset set" },
            { tag: "empty record in PWM mode", index: 1, o: { maxCurrent: 0, maxInrushCurrent: 0, inrushDelay: 0,
                                                             retryDelay: 0, retryCount: 3, minDuty: 0, configBits: 4 },
              values: [5, 40, 1000, 1000, 3, 10], states: "unset unset unset unset set unset" },
            { tag: "set record", index: 0, o: { maxCurrent: 20, maxInrushCurrent: 80, inrushDelay: 1500, retryDelay: 2000,
                                               retryCount: 255, minDuty: 30, configBits: 5 },
              values: [20, 80, 1500, 2000, 255, 30], states: "set set set set set set" },
            { tag: "out of range", index: 1, o: { maxCurrent: 239, maxInrushCurrent: 5, inrushDelay: 50000, retryDelay: 2000,
                                                 retryCount: 100, minDuty: 0, configBits: 1 },
              values: [10, 11, 12000, 2000, 25], states: "outOfRange outOfRange outOfRange set outOfRange" }
        ]
    }
    function test_outputShown(d) {
        var shown = Rules.outputShown(d.o, board, d.index)
        var fields = ["maxCurrent", "maxInrushCurrent", "inrushDelay", "retryDelay", "retryCount", "minDuty"]
        var values = [], states = []
        for (var i = 0; i < fields.length; ++i) {
            if (shown[fields[i]]) {
                values.push(shown[fields[i]].value)
                states.push(shown[fields[i]].state)
            }
        }
        compare(values, d.values)
        compare(states.join(" "), d.states)
        var outside = fields.filter(function(f) { return shown[f] && shown[f].state === "outOfRange" })
        compare(Rules.outputOutOfRange(d.o, board, d.index).length, outside.length)
        compare(Rules.outputRangeMark(d.o, board, d.index), outside.length > 0 ? "вне допустимого диапазона" : "")
        // the first edit takes the values the output holds none of, with the
        // outputs' flag; one outside the range stays as the PDM holds it
        var pdm = { outputs: [null, null], outputsHasChanges: false }
        pdm.outputs[d.index] = d.o
        Rules.outputEdited(pdm, d.index, board)
        verify(pdm.outputsHasChanges)
        for (i = 0; i < fields.length; ++i) {
            var s = shown[fields[i]]
            if (s)
                compare(d.o[fields[i]], s.state === "outOfRange" ? s.stored : s.value, fields[i])
        }
        var after = Rules.outputShown(d.o, board, d.index)
        compare(fields.filter(function(f) { return after[f] && after[f].state === "unset" }), [], "nothing left to offer")
        compare(fields.filter(function(f) { return after[f] && after[f].state === "outOfRange" }), outside)
    }

    function test_outputNote_data() {
        return [
            { tag: "empty record", o: { maxCurrent: 0, maxInrushCurrent: 0, inrushDelay: 0, retryDelay: 0 },
              note: "Выход не настроен в PDM (0 А). Серые значения будут записаны после первого изменения" },
            { tag: "a time unset", o: { maxCurrent: 20, maxInrushCurrent: 80, inrushDelay: 1500, retryDelay: 0 },
              note: "Серые значения не заданы в PDM и будут записаны после первого изменения" },
            { tag: "limit and time out of range", o: { maxCurrent: 239, maxInrushCurrent: 100, inrushDelay: 50000, retryDelay: 2000 },
              note: "Допустимый ток в PDM — вне допустимого диапазона: 239 А\n"
                    + "Время допустимого пикового тока в PDM — вне допустимого диапазона: 50.00 с\n"
                    + "Эти значения останутся в PDM без изменений, пока вы их не измените" },
            { tag: "limit out of range, a time unset", o: { maxCurrent: 239, maxInrushCurrent: 100, inrushDelay: 1500, retryDelay: 0 },
              note: "Допустимый ток в PDM — вне допустимого диапазона: 239 А\n"
                    + "Это значение останется в PDM без изменений, пока вы его не измените\n"
                    + "Серые значения не заданы в PDM и будут записаны после первого изменения" },
            { tag: "all set", o: { maxCurrent: 20, maxInrushCurrent: 80, inrushDelay: 1500, retryDelay: 2000 }, note: "" }
        ]
    }
    function test_outputNote(d) {
        d.o.retryCount = 3
        d.o.configBits = 1
        compare(Rules.outputNote(Rules.outputShown(d.o, board, 0)), d.note)
    }

    function test_onlineSteps_data() {
        return [
            { tag: "offline, block", on: false, ev: "block", link: true, next: true, act: "restart" },
            { tag: "online, block", on: true, ev: "block", link: true, next: true, act: "restart" },
            { tag: "online, silence", on: true, ev: "silence", link: true, next: false, act: "" },
            { tag: "online, link down", on: true, ev: "status", link: false, next: false, act: "stop" },
            { tag: "offline, link up", on: false, ev: "status", link: true, next: false, act: "queue start" },
            { tag: "online, link up", on: true, ev: "status", link: true, next: true, act: "" },
            { tag: "offline, link down", on: false, ev: "status", link: false, next: false, act: "" }
        ]
    }
    function test_onlineSteps(d) {
        var r = Rules.onlineStep(d.on, d.ev, d.link)
        compare(r.isOnline, d.next)
        var act = []
        if (r.restartWatchdog) act.push("restart")
        if (r.stopWatchdog) act.push("stop")
        if (r.queueStart) act.push("queue")
        if (r.startWatchdog) act.push("start")
        compare(act.join(" "), d.act)
    }

    function test_watchdog() {
        // from a last block with the watchdog at 1500 ms
        var sends = Rules.watchdogSends(1500, 30000)
        compare(sends.slice(0, 10), [3000, 4500, 6000, 7500, 9000, 10500, 12000, 13500, 15000, 16500])
        compare(sends.slice(10), [22500, 28500])
        // opened online with the watchdog from 1000 ms: the first send at 2.5 s
        compare(Rules.watchdogSends(1000, 4000), [2500, 4000])
        // offline ticks change nothing
        var r = Rules.watchdogTick(4, false, 1500)
        compare(r.send, false)
        compare(r.errors, 4)
        compare(r.interval, 1500)
    }
}
