import QtQuick
import QtTest
import VESKO 1.0
import "../../qml/utils/SkinMath.js" as SkinMath

// The rules of the dash screen previews, without a window: bottom row, count
// buttons, gauge scales and needles, tachometer scales, cell fills and texts.
TestCase {
    name: "SkinMath"

    // A kernel stand-in: sensors by id, null for an id it does not know.
    function sensor(fields) {
        var s = { sensorID: 0, enable: true, custom: false, isFloat: false, isWarningEnable: false,
                  isWarningIfMore: false, warningValueMax: 0, warningValueMin: 0, maxPossibleValue: 0,
                  analogGroup: 0, units: "" }
        for (var k in fields)
            s[k] = fields[k]
        return s
    }
    function fakeKernel(list) {
        var byId = {}
        for (var i = 0; i < list.length; ++i)
            byId[list[i].sensorID] = list[i]
        return { getSensor: function(id) { return byId[id] === undefined ? null : byId[id] } }
    }
    readonly property var none: sensor({ sensorID: 0, enable: false, warningValueMin: 7 })

    // the module keeps its own copies of the ids it names
    function test_constantsMatchTheEnums() {
        var pairs = [[SkinMath.OilPressure, VeskoEnums.OilPressure_index], [SkinMath.FuelPress, VeskoEnums.FuelPress_index],
                     [SkinMath.FuelLevel, VeskoEnums.FuelLevel_index], [SkinMath.BatteryVolts, VeskoEnums.BatteryVolts_index],
                     [SkinMath.BoostPressure, VeskoEnums.BoostPressure_index],
                     [SkinMath.BoostPressure2, VeskoEnums.BoostPressure_index2], [SkinMath.EngineRpm, VeskoEnums.EngineRpm_index],
                     [SkinMath.Speed, VeskoEnums.Speed_index], [SkinMath.ThrottleLevel, VeskoEnums.ThrottleLevel_index],
                     [SkinMath.Gear, VeskoEnums.Gear_index], [SkinMath.GpsSpeed, VeskoEnums.GPS_Speed_index],
                     [SkinMath.AwdIndicator, VeskoEnums.AWD_Indicator_index], [SkinMath.GSensorX, VeskoEnums.GSensorX_index],
                     [SkinMath.GSensorY, VeskoEnums.GSensorY_index], [SkinMath.GSensorZ, VeskoEnums.GSensorZ_index],
                     [SkinMath.MapAnalog, VeskoEnums.Map_analog], [SkinMath.Mode0CellsCount, VeskoEnums.Mode_0_CellsCount],
                     [SkinMath.LampFrontDiff, VeskoEnums.Lamp_FrontDiffOn], [SkinMath.LampMiddleDiff, VeskoEnums.Lamp_MiddleDiffOn],
                     [SkinMath.LampRearDiff, VeskoEnums.Lamp_RearDiffOn]]
        for (var i = 0; i < pairs.length; ++i)
            compare(pairs[i][0], pairs[i][1], "pair " + i)
    }

    function test_bottomRow_data() {
        return [
            { tag: "0 hides all", n: 0, scale: 1, xs: [] },
            { tag: "1 at the margin", n: 1, scale: 1, xs: [310] },
            { tag: "2", n: 2, scale: 1, xs: [310, 732] },
            { tag: "3", n: 3, scale: 1, xs: [180, 521, 862] },
            { tag: "4", n: 4, scale: 1, xs: [86, 376, 666, 956] },
            { tag: "5", n: 5, scale: 0.8733, xs: [75.10, 305.59, 536.08, 766.57, 997.06] },
            { tag: "6", n: 6, scale: 0.7157, xs: [61.55, 258.86, 456.18, 653.49, 850.80, 1048.12] },
            { tag: "7 lays out six", n: 7, scale: 0.7157, xs: [61.55, 258.86, 456.18, 653.49, 850.80, 1048.12] }
        ]
    }
    function test_bottomRow(d) {
        // the same row in design units at any width
        for (var w = 0; w < 2; ++w) {
            var u = w === 0 ? 1 : 0.75
            var r = SkinMath.bottomRow(1280 * u, u, d.n)
            compare(r.shown, d.xs.length)
            fuzzyCompare(r.scale, d.scale, 0.0001)
            for (var i = 0; i < d.xs.length; ++i)
                fuzzyCompare(r.xs[i] / u, d.xs[i], 0.01)
            for (i = 0; i < 6; ++i)
                verify(isFinite(r.xs[i]))
        }
    }
    function test_bottomRowNegativeWidth() {
        compare(SkinMath.bottomRow(-1, 1, 4), null)
    }

    function test_countButtons_data() {
        // [count, plus shown, plus writes, minus shown, minus writes]
        var gauge = [[0, true, 1, false], [2, true, 3, false], [5, true, 6, true, 4], [6, false, 0, true, 5],
                     [9, false, 0, true, 8], [10, false, 0, true, 9], [15, false, 0, true, 14], [20, false, 0, true, 19]]
        var table = [[0, true, 12, false], [2, true, 12, false], [5, true, 12, false], [6, true, 8, false],
                     [9, true, 12, true, 12], [10, true, 12, true, 12], [15, false, 0, true, 12], [20, false, 0, true, 12]]
        var rows = []
        var modes = [0, 1, 2, 4, 5, 9, 10]
        for (var m = 0; m < modes.length; ++m) {
            var mode = modes[m]
            var t = mode <= 1 ? gauge : table
            for (var i = 0; i < t.length; ++i) {
                var hidden = mode === 4 || mode >= 10
                rows.push({ tag: "mode " + mode + " count " + t[i][0], mode: mode, count: t[i][0],
                            plus: !hidden && t[i][1], plusValue: t[i][2], minus: !hidden && t[i][3], minusValue: t[i][4] })
            }
        }
        rows.push({ tag: "no count byte", mode: 2, count: -1, plus: false, minus: false })
        return rows
    }
    function test_countButtons(d) {
        var b = SkinMath.countButtons(d.mode, d.count)
        compare(b.plus, d.plus)
        compare(b.minus, d.minus)
        if (b.plus)
            compare(b.plusValue, d.plusValue)
        if (b.minus)
            compare(b.minusValue, d.minusValue)
        if (b.plus || b.minus)
            verify(b.index >= 3 && b.index <= 12, "index " + b.index)
    }

    function test_cellsCountAndRows() {
        var settings = [[5, 31, 0, 4, 3, 12, 8]]
        compare(SkinMath.cellsCount(settings, 0, 0), 4)
        compare(SkinMath.cellsCount(settings, 0, 3), 8)
        compare(SkinMath.cellsCount(settings, 1, 0), -1)     // no row for the skin
        compare(SkinMath.cellsCount(settings, 12, 0), -1)    // a skin number from a foreign block
        compare(SkinMath.cellsCount(settings, 0, 10), -1)    // no count byte past mode 9
        var pos = [[[1, 2], [3]]]
        compare(SkinMath.skinRow(pos, 0, 1), [3])
        compare(SkinMath.skinRow(pos, 0, 6), null)
        compare(SkinMath.skinRow(pos, 12, 0), null)
    }

    // a page places sensors into the current mode's row only where that row exists
    function test_picksAllowed() {
        var rows = [[0, 0, true], [1, 1, true], [0, 1, false], [1, 0, false],
                    [0, 5, true], [0, 6, false], [0, 9, false], [2, 5, false]]
        for (var i = 0; i < rows.length; ++i)
            compare(SkinMath.picksAllowed(rows[i][0], rows[i][1]), rows[i][2], "page " + rows[i][0] + ", mode " + rows[i][1])
    }

    // scale steps, labels and needle of the two round gauges
    function test_gaugeScale_data() {
        return [
            { tag: "centre int 120", left: false, id: 3, isFloat: false, max: 120, step: 20, micro: 5, lines: 30,
              labels: ["", "20", "40", "60", "80", "100"] },
            { tag: "centre boost 300", left: false, id: 13, isFloat: true, max: 300, step: 0.5, micro: 5, lines: 30,
              labels: ["", "-0.5", "0", "0.5", "1", "1.5"], value: 1.5, needle: 45 },
            { tag: "centre float 250", left: false, id: 3, isFloat: true, max: 250, step: 1, micro: 20, lines: 60,
              labels: ["", "1", "2"], value: 2.0, needle: 0 },
            { tag: "centre int at max", left: false, id: 3, isFloat: false, max: 120, step: 20, micro: 5, lines: 30,
              value: 500, needle: 90 },
            { tag: "centre max 0", left: false, id: 3, isFloat: false, max: 0, step: 1, micro: 20, lines: 0,
              labels: [], value: 0, needle: 90 },
            // the step pair stays; the ticks stop at a thousand, which draw the same band
            { tag: "centre above 15000 keeps", left: false, id: 3, isFloat: false, max: 20000, step: 1, micro: 5,
              lines: 1000, labels: [] },
            { tag: "left at the largest stored value", left: true, id: 3, isFloat: false, max: 65535, step: 1,
              micro: 5, lines: 1000, labels: [] },
            { tag: "left boost at the largest stored value", left: true, id: 13, isFloat: true, max: 65535,
              step: 0.5, micro: 5, lines: 1000, labels: [] },
            { tag: "left float 900", left: true, id: 3, isFloat: true, max: 900, step: 1, micro: 5, lines: 45,
              labels: ["", "1", "2", "3", "4", "5", "6", "7", "8"] },
            { tag: "left int 150", left: true, id: 3, isFloat: false, max: 150, step: 20, micro: 10, lines: 75,
              labels: ["", "20", "40", "60", "80", "100", "120", "140"] },
            { tag: "left boost 420", left: true, id: 13, isFloat: true, max: 420, step: 0.5, micro: 5, lines: 50,
              labels: ["", "-0.5", "0", "0.5", "1", "1.5", "2", "2.5", "3", "3.5"], value: 1.0, share: 0.4 },
            // a float value stands on the number it shows: 4.50 between 4 and 5 of a 6-unit scale
            { tag: "left float 540", left: true, id: 3, isFloat: true, max: 540, step: 1, micro: 5, lines: 30,
              labels: ["", "1", "2", "3", "4", "5"], value: 4.5, share: 0.75 }
        ]
    }
    function test_gaugeScale(d) {
        var count = SkinMath.valuesCount(d.isFloat, d.max)
        var prev = { step: 1, microStep: 5 }
        var st = d.left ? SkinMath.leftRoundStep(d.id, count, prev) : SkinMath.centreStep(d.id, count, prev)
        compare(st.step, d.step)
        compare(st.microStep, d.micro)
        var lines = SkinMath.linesCount(count, st.microStep, st.step)
        compare(lines, d.lines)
        if (d.labels !== undefined) {
            var model = d.left ? SkinMath.leftRoundLabelsModel(lines, st.microStep)
                               : SkinMath.centreLabelsModel(d.id, lines, st.microStep)
            var n = SkinMath.delegateCount(model)
            var texts = []
            for (var i = 0; i < n; ++i)
                texts.push(SkinMath.scaleLabel(d.id, i, st.step))
            compare(texts, d.labels)
        }
        if (d.value !== undefined) {
            var f = SkinMath.valueFraction(d.id, d.isFloat, d.value, count)
            if (d.needle !== undefined)
                fuzzyCompare(SkinMath.needleRotation(f), d.needle, 0.001)
            if (d.share !== undefined)
                fuzzyCompare(f, d.share, 0.0001)
        }
    }
    function test_gaugeMarks() {
        // warning marks: float thresholds on the whole-unit scale, clamped to its end
        var start = 0.5 * Math.PI, end = 2 * Math.PI
        fuzzyCompare(SkinMath.storedFraction(3, true, 450, SkinMath.valuesCount(true, 540)), 0.75, 0.0001)
        fuzzyCompare(SkinMath.storedFraction(3, false, 60, 120), 0.5, 0.0001)
        compare(SkinMath.angleAt(start, end, SkinMath.storedFraction(3, false, 500, 120)), end)
        compare(SkinMath.angleAt(start, end, SkinMath.storedFraction(3, false, 5, 0)), end)
        compare(SkinMath.needleRotation(-0.1) < -180, true)   // no lower stop
    }

    function test_roundTacho_data() {
        return [
            { tag: "9000", max: 9000, ticks: 90, triangles: 10, labels: 9 },
            { tag: "8500", max: 8500, ticks: 85, triangles: 9, labels: 9 },
            { tag: "8400", max: 8400, ticks: 84, triangles: 9, labels: 8 },
            { tag: "10000", max: 10000, ticks: 100, triangles: 11, labels: 10 },
            { tag: "0", max: 0, ticks: 0, triangles: 0, labels: 0 }
        ]
    }
    function test_roundTacho(d) {
        var c = SkinMath.roundTachoCounts(d.max)
        compare(c.ticks, d.ticks)
        compare(c.triangles, d.triangles)
        compare(c.labels, d.labels)
    }
    function test_tachoZones() {
        var z = SkinMath.tachoZones(6000, 6800, 9000)
        compare(z.length, 2)
        fuzzyCompare(z[0].from, 6800 / 9000, 1e-9)
        compare(z[0].to, 1)
        fuzzyCompare(z[1].from, 6000 / 9000, 1e-9)
        // a red line above the maximum: no red zone, the yellow one ends at the scale's end
        z = SkinMath.tachoZones(6000, 9500, 9000)
        compare(z.length, 1)
        compare(z[0].color, "#feca41")
        compare(z[0].to, 1)
        compare(SkinMath.tachoZones(6000, 6800, 0).length, 0)
        // strip and bars of the main screen
        compare(SkinMath.stripFill(6000, 0, 1170), 0)
        compare(SkinMath.stripFill(12000, 9000, 1170), 1170)
        compare(SkinMath.percentWidth(150, 442), 442)
        compare(SkinMath.percentWidth(-5, 442), 0)
    }

    function test_fills() {
        var rpm = sensor({ sensorID: 16, isWarningIfMore: true, warningValueMax: 6800, warningValueMin: 6000,
                           maxPossibleValue: 9000 })
        var volts = sensor({ sensorID: 12, isFloat: true, isWarningIfMore: true, warningValueMax: 1234, warningValueMin: 1100 })
        var off = sensor({ sensorID: 3, enable: false, warningValueMax: 90 })
        var user = sensor({ sensorID: 101, custom: true, isWarningEnable: true, isWarningIfMore: true,
                            warningValueMax: 80, warningValueMin: 10, maxPossibleValue: 100 })
        var boost = sensor({ sensorID: 13, isFloat: true, isWarningEnable: true, isWarningIfMore: true,
                             warningValueMax: 250, maxPossibleValue: 400, analogGroup: 2 })
        var k = fakeKernel([none, rpm, volts, off, user, boost])
        var row = [16, 12, 3, 101, 200, 13]
        // an id the kernel does not know and a disabled sensor both show sensor 0
        compare(SkinMath.sensorAt(k, row, 4), none)
        compare(SkinMath.sensorAt(k, row, 2), none)
        compare(SkinMath.sensorAt(k, null, 0), none)
        compare(SkinMath.cellFill(SkinMath.sensorAt(k, row, 1)), { sensID: 12, isFloat: true, sensorValueFloat: 12.34 })
        compare(SkinMath.cellFill(rpm), { sensID: 16, isFloat: false, sensorValue: 6800 })
        // a user sensor shows its lower threshold and marks its upper one
        compare(SkinMath.cellFill(user).sensorValue, 10)
        compare(SkinMath.gaugeWarning(user), 80)
        compare(SkinMath.gaugeMax(user), 96)
        // the scale grows by 1.2 bar for MAP sensors, a set mark by 1 bar
        compare(SkinMath.gaugeMax(boost), 420)
        compare(SkinMath.gaugeWarning(boost), 350)
        boost.isWarningEnable = false
        compare(SkinMath.gaugeWarning(boost), 0)
        compare(SkinMath.gaugeMax(sensor({ isWarningIfMore: true, warningValueMax: 5000, maxPossibleValue: 9000 })), 6000)
        compare(SkinMath.gaugeMax(sensor({ isWarningIfMore: true, warningValueMax: 5000, maxPossibleValue: 5500 })), 5500)
        compare(SkinMath.gaugeMax(sensor({ warningValueMax: 5000, maxPossibleValue: 5500 })), 5500)
    }

    function test_texts_data() {
        return [
            { tag: "12.345", v: 12.345, isFloat: true, text: "12.3" },
            { tag: "123.45", v: 123.45, isFloat: true, text: "123." },
            { tag: "0.5", v: 0.5, isFloat: true, text: "0.5" },
            { tag: "123456", v: 123456, isFloat: false, text: "12345" },
            { tag: "-12345", v: -12345, isFloat: false, text: "-1234" },
            { tag: "65535", v: 65535, isFloat: false, text: "65535" }
        ]
    }
    function test_texts(d) {
        compare(SkinMath.numberText(d.v, d.isFloat), d.text)
    }
    function test_gearTexts() {
        var gears = ["N", "1", "2", "3", "4", "5", "6", "7", "8", "9", "P", "R", "D"]
        compare(SkinMath.cellValueText(19, 0, 0, false, gears), "N")
        compare(SkinMath.cellValueText(19, 11, 0, false, gears), "R")
        compare(SkinMath.cellValueText(19, 13, 0, false, gears), "13")
        compare(SkinMath.cellValueText(19, -1, 0, false, gears), "-1")
        compare(SkinMath.cellValueText(3, 0, 0, false, gears), "0")
    }

    function test_awdMarks() {
        compare(SkinMath.awdMarks([0, 0, 0, 0], [0]), { front: false, centre: false, rear: false })
        compare(SkinMath.awdMarks([0, 0, 0, 9], [135, 7]), { front: true, centre: false, rear: true })
        compare(SkinMath.awdMarks([8], []), { front: false, centre: true, rear: false })
    }
}
