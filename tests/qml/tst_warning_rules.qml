import QtQuick
import QtTest
import VESKO 1.0
import "../../qml/utils/WarningRules.js" as Rules

// The rules of the warning overlays, without a window: the chooser's strip and
// scroll target, the threshold layout, the delay, the shift-light scale, the oil
// bands, the brightness rounding and the trip meters.
TestCase {
    name: "WarningRules"

    function test_constantsMatchTheEnums() {
        var pairs = [[Rules.OilPressure, VeskoEnums.OilPressure_index], [Rules.FuelPress, VeskoEnums.FuelPress_index],
                     [Rules.BoostPressure, VeskoEnums.BoostPressure_index],
                     [Rules.BoostPressure2, VeskoEnums.BoostPressure_index2],
                     [Rules.EngineRpm, VeskoEnums.EngineRpm_index], [Rules.Gear, VeskoEnums.Gear_index]]
        for (var i = 0; i < pairs.length; ++i)
            compare(pairs[i][0], pairs[i][1], "pair " + i)
    }

    // ---- chooser ----
    function sensor(id, fields) {
        var s = { sensorID: id, enable: true, custom: id >= 100, sensorName: "s" + id, icon: "i" + id,
                  isWarningPermit: true }
        for (var k in fields)
            s[k] = fields[k]
        return s
    }
    function lookup(list) {
        var byId = {}
        for (var i = 0; i < list.length; ++i)
            byId[list[i].sensorID] = list[i]
        return function(id) { return byId[id] === undefined ? null : byId[id] }
    }
    function columns(strip) {
        var out = []
        for (var i = 1; i < strip.rows.length - 1; ++i)
            out.push([strip.rows[i].idd, strip.rows[i].idd2])
        return out
    }

    function test_mask_data() {
        return [
            { tag: "built-in bit 3", s: sensor(3), std: 8, custom: 0, pass: true },
            { tag: "built-in bit 3 clear", s: sensor(3), std: 0xFFFFFFF7, custom: 0xFFFFFFFF, pass: false },
            { tag: "gauge 100 is bit 4", s: sensor(100), std: 0, custom: 16, pass: true },
            { tag: "gauge 100 not bit 0", s: sensor(100), std: 0xFFFFFFFF, custom: 1, pass: false },
            { tag: "gauge 127 is bit 31", s: sensor(127), std: 0, custom: 0x80000000, pass: true },
            { tag: "gauge 128 is bit 0", s: sensor(128), std: 0, custom: 1, pass: true },
            { tag: "no gauges", s: sensor(101), std: 0xFFFFFFFF, custom: 0, pass: false },
            { tag: "mask as a negative int", s: sensor(31), std: -1, custom: 0, pass: true }
        ]
    }
    function test_mask(d) {
        compare(Rules.passesMask(d.s, d.std, d.custom), d.pass)
    }

    function test_stripPairsSensorsAndStartsLapsInTheirOwnColumn() {
        var all = [sensor(1), sensor(2), sensor(3, { enable: false }), sensor(5), sensor(100), sensor(101, { custom: true })]
        var laps = [sensor(164, { custom: false }), sensor(165, { custom: false }), sensor(166, { custom: false })]
        var strip = Rules.chooserStrip([1, 2, 3, 5, 100, 101], lookup(all), 0xFFFFFFFF, 0x10, laps, 0)
        // 3 is disabled, 101 fails the gauge mask: 1 2 | 5 100 | laps 164 165 | 166
        compare(columns(strip), [[1, 2], [5, 100], [164, 165], [166, 0]])
        compare(strip.rows.length, 6)
        compare(strip.rows[0].idd, 0)
        compare(strip.rows[5].idd, 0)
        compare(strip.rows[4].title2, "nil")
        compare(strip.rows[4].imgSrc2, "")
        compare(strip.rows[1].title2, "s2")
        compare(strip.position, 0, "an empty cell stands nowhere")
    }
    function test_oddCountThenLaps() {
        var all = [sensor(1), sensor(2), sensor(4)]
        var laps = [sensor(164, { custom: false }), sensor(165, { custom: false })]
        var strip = Rules.chooserStrip([1, 2, 4], lookup(all), 0xFFFFFFFF, 0xFFFFFFFF, laps, 0)
        compare(columns(strip), [[1, 2], [4, 0], [164, 165]])
        compare(strip.rows[2].title2, "nil")
        // without laps the odd sensor ends the strip
        compare(columns(Rules.chooserStrip([1, 2, 4], lookup(all), 0xFFFFFFFF, 0xFFFFFFFF, null, 0)),
                [[1, 2], [4, 0]])
    }
    function test_gauge100PassesMaskBit4() {
        var all = [sensor(100), sensor(101)]
        compare(columns(Rules.chooserStrip([100, 101], lookup(all), 0, 1 << 4, null, 0)), [[100, 0]])
        compare(columns(Rules.chooserStrip([100, 101], lookup(all), 0xFFFFFFFF, 0, null, 0)), [])
    }
    function test_position_data() {
        return [
            { tag: "upper of first column", cur: 1, p: 0 },
            { tag: "lower of first column", cur: 2, p: 1 },
            { tag: "lower of second column", cur: 4, p: 2 },
            { tag: "upper of fourth column", cur: 7, p: 3 },
            { tag: "a lap sensor", cur: 165, p: 5 },
            { tag: "not in the strip", cur: 9, p: 0 }
        ]
    }
    function test_position(d) {
        var ids = [1, 2, 3, 4, 5, 6, 7, 8]
        var all = []
        for (var i = 0; i < ids.length; ++i)
            all.push(sensor(ids[i]))
        var laps = [sensor(164, { custom: false }), sensor(165, { custom: false })]
        compare(Rules.chooserStrip(ids, lookup(all), 0xFFFFFFFF, 0xFFFFFFFF, laps, d.cur).position, d.p)
    }
    function test_scrollTarget_data() {
        return [{ tag: "p0", p: 0, index: 0 }, { tag: "p1", p: 1, index: 0 }, { tag: "p2", p: 2, index: 0 },
                { tag: "p3", p: 3, index: 2 }, { tag: "p4", p: 4, index: 2 }, { tag: "p6", p: 6, index: 4 }]
    }
    function test_scrollTarget(d) {
        compare(Rules.scrollTarget(d.p), d.index)
    }
    function test_cellSensorOfAMissingCell() {
        compare(Rules.cellSensor(null, 3), 0)
        compare(Rules.cellSensor([5, 6], 2), 0)
        compare(Rules.cellSensor([5, 6], -1), 0)
        compare(Rules.cellSensor([5, 6], 1), 6)
    }
    function test_warningsButton() {
        verify(Rules.warningsAllowed(3, sensor(3)))
        verify(!Rules.warningsAllowed(3, sensor(3, { isWarningPermit: false })))
        verify(!Rules.warningsAllowed(40, null), "no sensor object")
        verify(!Rules.warningsAllowed(164, sensor(164)), "lap sensors have no warnings")
        compare(Rules.warningsTarget(16), "rpm")
        compare(Rules.warningsTarget(1), "oil")
        compare(Rules.warningsTarget(3), "sensor")
    }

    // ---- one sensor's warning ----
    function test_thresholds_data() {
        var more = Rules.CaptionMore, less = Rules.CaptionLess
        return [
            { tag: "gauge", s: { custom: true, isFloat: false }, id: 100, boost: false,
              up: true, low: true, upCap: more, lowCap: less, lowStep: 1 },
            { tag: "fuel pressure", s: { custom: false, isFloat: true }, id: 4, boost: false,
              up: true, low: true, upCap: Rules.CaptionBoostDiff, lowCap: less, lowStep: 10 },
            { tag: "boost, boost in use", s: { custom: false, isFloat: true }, id: 13, boost: true,
              up: true, low: true, upCap: more, lowCap: Rules.CaptionBoostStart, lowStep: 5 },
            { tag: "boost 2, no boost", s: { custom: false, isFloat: true }, id: 14, boost: false,
              up: false, low: true, upCap: more, lowCap: Rules.CaptionBoostStart, lowStep: 5 },
            { tag: "warns on more", s: { custom: false, isFloat: false, isWarningIfMore: true }, id: 3, boost: true,
              up: true, low: false, upCap: more, lowCap: less, lowStep: 1 },
            { tag: "warns on less", s: { custom: false, isFloat: false, isWarningIfMore: false }, id: 3, boost: true,
              up: false, low: true, upCap: more, lowCap: less, lowStep: 1 }
        ]
    }
    function test_thresholds(d) {
        var t = Rules.thresholds(d.s, d.id, d.boost)
        compare([t.upperVisible, t.lowerVisible], [d.up, d.low])
        compare([t.upperCaption, t.lowerCaption], [d.upCap, d.lowCap])
        compare(t.lowerStep, d.lowStep)
    }
    function test_delay_data() {
        return [
            { tag: "off", stored: 0, on: false, shown: 30 },
            { tag: "1", stored: 1, on: true, shown: 1 },
            { tag: "240", stored: 240, on: true, shown: 240 },
            { tag: "255 shows the box's top", stored: 255, on: true, shown: 240 }
        ]
    }
    function test_delay(d) {
        compare(Rules.delayOn(d.stored), d.on)
        compare(Rules.delayShown(d.stored), d.shown)
        compare(Rules.delayToSave(d.on, d.shown), d.on ? d.shown : 0)
        compare(Rules.delayToSave(false, 77), 0)
    }

    // ---- shift-light scale ----
    function zones(max, g, y, r) { return { maxRpm: max, green: g, yellow: y, red: r } }
    function test_redLine_data() {
        return [
            { tag: "plus resets low zones", fn: "plus", from: zones(7000, 3000, 4500, 6000), to: zones(8000, 5000, 5400, 5800) },
            { tag: "plus keeps zones", fn: "plus", from: zones(7000, 4500, 5500, 6500), to: zones(8000, 4500, 5500, 6500) },
            { tag: "plus from 8000", fn: "plus", from: zones(8000, 5000, 6000, 7000), to: zones(9000, 6000, 6400, 6800) },
            { tag: "plus at 15000 resets only", fn: "plus", from: zones(15000, 11000, 12000, 13000),
              to: zones(15000, 12000, 12400, 12800) },
            { tag: "plus at 15000 keeps", fn: "plus", from: zones(15000, 11050, 12000, 13000),
              to: zones(15000, 11050, 12000, 13000) },
            { tag: "plus below the scale", fn: "plus", from: zones(9000, 4500, 6000, 7000), to: zones(10000, 7000, 7400, 7800) },
            { tag: "minus resets high zones", fn: "minus", from: zones(8000, 5000, 6000, 7500), to: zones(7000, 5000, 6000, 6500) },
            { tag: "minus keeps", fn: "minus", from: zones(8000, 5000, 6000, 6500), to: zones(7000, 5000, 6000, 6500) },
            { tag: "minus at 4000 stays", fn: "minus", from: zones(4000, 1000, 2000, 3000), to: zones(4000, 1000, 2000, 3000) },
            { tag: "stored 2000 keeps starts >= 0 (minus)", fn: "minus", from: zones(2000, 500, 1000, 2500),
              to: zones(2000, 0, 1000, 1500) },
            { tag: "stored 2000 plus keeps the starts", fn: "plus", from: zones(2000, 100, 600, 900),
              to: zones(3000, 100, 600, 900) },
            { tag: "stored 16000 steps down", fn: "minus", from: zones(16000, 12000, 13000, 14000),
              to: zones(15000, 12000, 13000, 14000) }
        ]
    }
    function test_redLine(d) {
        var r = d.fn === "plus" ? Rules.redLinePlus(d.from) : Rules.redLineMinus(d.from)
        compare([r.maxRpm, r.green, r.yellow, r.red], [d.to.maxRpm, d.to.green, d.to.yellow, d.to.red])
    }
    function test_snap_data() {
        return [{ tag: "6024", v: 6024, s: 6000 }, { tag: "6025", v: 6025, s: 6050 }, { tag: "6480", v: 6480, s: 6500 },
                { tag: "-25 away from zero", v: -25, s: -50 }, { tag: "-24", v: -24, s: 0 }]
    }
    function test_snap(d) {
        compare(Rules.snap50(d.v), d.s)
    }
    function test_scaleMapping() {
        // red line 7000, 800 px: 3000 at the left, 5000 at the middle
        compare(Rules.xOf(5000, 3000, 800), 400)
        compare(Rules.rpmAt(400, 3000, 800), 5000)
        compare(Rules.scaleLabel(3000, 1), "3500")
        compare(Rules.scaleLabel(3000, 7), "6500")
        compare(Rules.releaseValue(Rules.xOf(6024, 3000, 800), 3000, 800), 6000)
        compare(Rules.releaseValue(Rules.xOf(6026, 3000, 800), 3000, 800), 6050)
    }
    function test_dragHysteresis_data() {
        // value 5000, red line 7000, 4000 px wide: 1 px per rpm
        return [
            { tag: "49 up stays", x: 2049, v: 5000 },
            { tag: "50 up steps", x: 2050, v: 5050 },
            { tag: "49 down stays", x: 1951, v: 5000 },
            { tag: "50 down steps", x: 1950, v: 4950 },
            { tag: "a jump goes to the nearest", x: 2730, v: 5750 }
        ]
    }
    function test_dragHysteresis(d) {
        compare(Rules.dragValue(5000, d.x, 3000, 4000), d.v)
    }
    function test_storedRedLine2000KeepsStartsAtZero() {
        // minRpm -2000: the left end lies below rpm 0
        var range = Rules.handleRange(0, 300, -2000, 400)
        compare(range.lo, Rules.xOf(0, -2000, 400))
        compare(Rules.releaseValue(0, -2000, 400), 0)
        compare(Rules.dragValue(500, 0, -2000, 400), 0)
        compare(Rules.clampStart(70000), 65535)
    }
    function test_handleWithoutRoomStaysAtItsUpperLimit() {
        var range = Rules.handleRange(120, 100, 3000, 800)
        compare(Rules.clampX(50, range), 100)
        compare(Rules.clampX(200, range), 100)
        compare(Rules.clampX(110, Rules.handleRange(20, 150, 3000, 800)), 110)
    }
    function test_zoneStep_data() {
        return [
            { tag: "green plus at yellow - 50", start: 5950, dir: 1, lo: 3000, hi: 5950, v: 5950 },
            { tag: "yellow minus at green + 50", start: 5050, dir: -1, lo: 5050, hi: 6950, v: 5050 },
            { tag: "green minus to minRpm", start: 3050, dir: -1, lo: 3000, hi: 5950, v: 3000 },
            { tag: "then no further", start: 3000, dir: -1, lo: 3000, hi: 5950, v: 3000 },
            { tag: "off the grid", start: 6930, dir: 1, lo: 3000, hi: 6950, v: 6930 },
            { tag: "never below 0", start: 20, dir: -1, lo: -1000, hi: 2000, v: 0 }
        ]
    }
    function test_zoneStep(d) {
        compare(Rules.zoneStep(d.start, d.dir, d.lo, d.hi), d.v)
    }

    // ---- oil ----
    function test_oilBands_data() {
        return [{ tag: "8000", max: 8000, n: 8 }, { tag: "8500", max: 8500, n: 8 }, { tag: "15000", max: 15000, n: 15 },
                { tag: "25000", max: 25000, n: 20 }, { tag: "0", max: 0, n: 0 },
                { tag: "20000 on a narrow phone", max: 20000, narrow: true, n: 15 }]
    }
    function test_oilBands(d) {
        compare(Rules.oilBandCount(d.max, d.narrow === true), d.n)
    }
    function test_oilTexts() {
        compare(Rules.oilBandLabel(0), "до 1000")
        compare(Rules.oilBandLabel(1), "2000")
        compare(Rules.oilBandLabel(7), "8000")
        compare([Rules.oilText(125), Rules.oilText(115), Rules.oilText(80), Rules.oilText(1600), Rules.oilText(0)],
                ["1.3", "1.2", "0.8", "16.0", "0.0"])
        compare([Rules.oilHundredths(2.5), Rules.oilHundredths(1.3), Rules.oilHundredths(0.1)], [250, 130, 10])
        compare([Rules.oilPanelHeight(8), Rules.oilPanelHeight(10), Rules.oilPanelHeight(11)], [600, 600, 700])
    }

    // ---- brightness ----
    function test_rounding_data() {
        return [{ tag: "45", v: 45, step: 10, r: 50 }, { tag: "44.9", v: 44.9, step: 10, r: 40 },
                { tag: "252.5", v: 252.5, step: 5, r: 255 }, { tag: "252.4", v: 252.4, step: 5, r: 250 },
                { tag: "0", v: 0, step: 10, r: 0 }, { tag: "100", v: 100, step: 10, r: 100 }]
    }
    function test_rounding(d) {
        compare(Rules.roundTo(d.v, d.step), d.r)
    }
    function test_bits() {
        compare(Rules.withBit(0x06, 0, true), 0x07)
        compare(Rules.withBit(0x07, 1, false), 0x05)
        compare(Rules.withBit(0xFF, 0, false), 0xFE)
        verify(Rules.bitSet(0x02, 1))
        verify(!Rules.bitSet(0x02, 0))
    }

    // ---- trip ----
    function test_trip_data() {
        return [{ tag: "forward", c: 123456, b: 120000, t: "345.6 км" },
                { tag: "base above the counter", c: 120000, b: 123456, t: "-345.6 км" },
                { tag: "zero", c: 0, b: 0, t: "0.0 км" },
                { tag: "-12.3", c: 100, b: 223, t: "-12.3 км" },
                { tag: "whole 32-bit counter", c: 4294967295, b: 0, t: "429496729.5 км" }]
    }
    function test_trip(d) {
        compare(Rules.tripText(d.c, d.b), d.t)
    }
}
