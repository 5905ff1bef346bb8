import QtQuick
import QtTest
import "../../qml/utils/SkinMath.js" as SkinMath

// The rules of the table, peaks and acceleration screens without a window: grid
// shapes, the fill of the grid and header cells, their texts and the rows of
// the acceleration tables over the demonstration run.
TestCase {
    name: "SkinTables"

    function test_gridShape_data() {
        // [count, peaks, cell w, cell h, strip y, strip h, grid top, grid bottom]
        var rows = [[15, false, 230, 161, 120, 180, 309.66, 792.66], [15, true, 230, 161, 120, 180, 309.66, 792.66],
                    [12, false, 288, 158, 120, 180, 309.48, 783.48], [12, true, 288, 158, 120, 180, 309.48, 783.48],
                    [8, false, 288, 172, 120, 172, 374, 718], [8, true, 288, 172, 137.2, 172, 382.6, 726.6],
                    [6, false, 384, 192, 120, 192, 364, 748], [6, true, 384, 192, 158.4, 192, 383.2, 767.2]]
        var out = []
        for (var i = 0; i < rows.length; ++i) {
            var r = rows[i]
            out.push({ tag: r[0] + (r[1] ? " peaks" : " table"), count: r[0], peaks: r[1], W: 1280, H: 800,
                       cw: r[2], ch: r[3], stripY: r[4], stripH: r[5], top: r[6], bottom: r[7] })
        }
        // a smaller screen: 0.7 x 180 lies just below 126 and is cut to 125
        out.push({ tag: "15 at 1000x625", count: 15, peaks: false, W: 1000, H: 625, cw: 180, ch: 125,
                   stripY: 93.75, stripH: 140.625, top: 93.75 + 140.625 + 7.5, bottom: 93.75 + 140.625 + 7.5 + 375 })
        return out
    }
    function test_gridShape(d) {
        var headerH = 120 * d.W / 1280
        var s = SkinMath.gridShape(d.count, d.peaks, d.W, d.H, headerH)
        compare(s.cellWidth, d.cw)
        compare(s.cellHeight, d.ch)
        compare(s.rows * s.columns, d.count)
        var stripY = headerH + s.stripMargin
        fuzzyCompare(stripY, d.stripY, 0.001)
        fuzzyCompare(s.stripHeight, d.stripH, 0.001)
        var top = stripY + s.stripHeight + s.gridMargin
        fuzzyCompare(top, d.top, 0.001)
        fuzzyCompare(top + s.gridHeight, d.bottom, 0.001)
    }
    function test_gridShapeOtherCounts() {
        compare(SkinMath.gridShape(10, false, 1280, 800, 120), null)
        compare(SkinMath.gridShape(0, true, 1280, 800, 120), null)
        compare(SkinMath.gridShape(20, true, 1280, 800, 120), null)
    }

    // ---- fills on a small fixture: a page with a grid of cells and a header ----

    function sensor(fields) {
        var s = { sensorID: 0, enable: true, custom: false, isFloat: false, isWarningIfMore: false,
                  warningValueMax: 0, warningValueMin: 0, maxPossibleValue: 0, units: "" }
        for (var k in fields)
            s[k] = fields[k]
        return s
    }
    function fixture(count, built, positions) {
        var zero = sensor({ sensorID: 0, enable: false, warningValueMax: 11, warningValueMin: 3 })
        var list = [zero,
                    sensor({ sensorID: 1, units: " Bar", isFloat: true, warningValueMin: 120, warningValueMax: 800 }),
                    sensor({ sensorID: 3, units: "C", isWarningIfMore: true, warningValueMax: 100, maxPossibleValue: 150 }),
                    sensor({ sensorID: 5, enable: false, units: "C", isWarningIfMore: true, warningValueMax: 90,
                             maxPossibleValue: 100 }),
                    sensor({ sensorID: 12, units: "V", isFloat: true, isWarningIfMore: true, warningValueMax: 1234,
                             warningValueMin: 1100, maxPossibleValue: 0 }),
                    sensor({ sensorID: 16, isWarningIfMore: true, warningValueMax: 6800, maxPossibleValue: 9000 }),
                    sensor({ sensorID: 17, units: "km.h", isWarningIfMore: true, warningValueMax: 240, maxPossibleValue: 500 }),
                    sensor({ sensorID: 18, units: "%", warningValueMax: 100, maxPossibleValue: 100 }),
                    sensor({ sensorID: 19 }),
                    sensor({ sensorID: 23, isFloat: true }),
                    sensor({ sensorID: 101, custom: true, isWarningIfMore: true, warningValueMax: 80, warningValueMin: 20,
                             maxPossibleValue: 100 })]
        var byId = {}
        var builtIn = []
        for (var i = 0; i < list.length; ++i) {
            byId[list[i].sensorID] = list[i]
            builtIn[list[i].sensorID] = list[i]
        }
        function cells(n) {
            var c = []
            for (var j = 0; j < n; ++j)
                c.push({ sensID: 99, isFloat: false, sensorUnits: "old", valueLevel: 50, sensorValue: 77,
                         sensorValueFloat: 7.7, showMinMax: true, sensorMaxValue: 77, sensorMinValue: 7 })
            return { count: n, items: c, itemAt: function(j) { return c[j] } }
        }
        var pos = [[[], [], positions, positions]]
        return {
            kernel: { curSkinNum: 0, getSensor: function(id) { return byId[id] === undefined ? null : byId[id] } },
            dash: { skinsPos: pos, sensors: builtIn },
            page: { thisModeNum: 2, tableCellsCount: count, sensorRepeaterGrid: { sensorsRepeater: cells(built) },
                    tableHeaderRepeater: cells(4) }
        }
    }

    function test_tableFill() {
        // an enabled sensor, a disabled one after it, an unknown id, a float, a user sensor
        var f = fixture(10, 15, [3, 5, 77, 12, 101, 16, 0, 0, 0, 0, 1, 1, 1, 1, 1])
        SkinMath.fillGridPage(f.page, f.kernel, f.dash, false)
        var c = f.page.sensorRepeaterGrid.sensorsRepeater.items
        compare([c[0].sensID, c[0].sensorValue, c[0].valueLevel, c[0].sensorUnits], [3, 100, 66, "C"])
        // the disabled sensor shows sensor 0 with sensor 0's values, not the previous cell's
        compare([c[1].sensID, c[1].sensorValue, c[1].valueLevel, c[1].sensorUnits], [0, 3, 0, ""])
        compare([c[2].sensID, c[2].sensorValue], [0, 3])
        compare([c[3].sensID, c[3].isFloat, c[3].sensorValueFloat, c[3].valueLevel], [12, true, 12.34, 0])
        compare(SkinMath.tableValueText(c[3].sensID, c[3].sensorValue, c[3].sensorValueFloat, true), "12.3")
        compare([c[4].sensID, c[4].sensorValue, c[4].valueLevel], [101, 20, 80])
        compare([c[5].sensID, c[5].sensorValue, c[5].valueLevel], [16, 6800, 0])
        // cells past the count stay at sensor 0 and zeros
        for (var i = 10; i < 15; ++i)
            compare([c[i].sensID, c[i].sensorValue, c[i].valueLevel, c[i].sensorUnits], [0, 0, 0, ""], "cell " + i)
        var h = f.page.tableHeaderRepeater.items
        compare([h[0].sensID, h[1].sensID, h[2].sensID, h[3].sensID], [19, 16, 18, 17])
        compare(h[2].sensorUnits, "%")
    }
    function test_countAboveTheCells() {
        var f = fixture(20, 15, [3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3])
        SkinMath.fillGridPage(f.page, f.kernel, f.dash, false)
        compare(f.page.sensorRepeaterGrid.sensorsRepeater.items[14].sensID, 3)
        compare(f.page.sensorRepeaterGrid.sensorsRepeater.items[14].sensorValue, 100)
        compare(f.page.tableHeaderRepeater.items[1].sensID, 16)
    }
    function test_peaksFill() {
        var f = fixture(12, 12, [1, 12, 101, 23, 3, 16, 5, 0, 0, 0, 0, 0])
        f.page.thisModeNum = 3
        SkinMath.fillGridPage(f.page, f.kernel, f.dash, true)
        var c = f.page.sensorRepeaterGrid.sensorsRepeater.items
        compare([c[0].showMinMax, c[0].isFloat, c[0].sensorMinValueFloat, c[0].sensorMaxValueFloat], [true, true, 1.2, 8])
        compare([c[1].showMinMax, c[1].sensorMaxValueFloat, c[1].sensorMinValueFloat], [true, 12.34, 11])
        compare([c[2].showMinMax, c[2].sensorMaxValue, c[2].sensorMinValue], [true, 80, 20])
        compare(c[3].showMinMax, true)
        compare([c[4].showMinMax, c[4].sensorMaxValue], [false, 100])
        compare([c[5].showMinMax, c[5].sensorMaxValue], [false, 6800])
        // a disabled sensor shows sensor 0 with its thresholds
        compare([c[6].sensID, c[6].sensorMaxValue, c[6].sensorMinValue, c[6].showMinMax], [0, 11, 3, false])
        var h = f.page.tableHeaderRepeater.items
        compare(h[0].sensID, 99, "the caption cell is left alone")
        compare([h[1].sensID, h[2].sensID, h[3].sensID], [16, 18, 17])
        compare([h[1].sensorMaxValue, h[2].sensorMaxValue, h[3].sensorMaxValue], [6800, 100, 240])
        compare(h[2].sensorUnits, "%")
        compare(SkinMath.showMinMax(sensor({ sensorID: 4 })), true)
        compare(SkinMath.showMinMax(sensor({ sensorID: 24 })), true)
        compare(SkinMath.showMinMax(sensor({ sensorID: 25 })), true)
        compare(SkinMath.showMinMax(sensor({ sensorID: 2 })), false)
    }

    function test_texts() {
        compare(SkinMath.peaksText(7000), "7000")
        compare(SkinMath.peaksText(12500), "1250")
        compare(SkinMath.peaksText(12.34), "12.3")
        compare(SkinMath.peaksText(655.35), "655.")
        compare(SkinMath.peaksText(0.05), "0.05")
        compare(SkinMath.tableValueText(19, 0, 0, false), "N")
        compare(SkinMath.tableValueText(19, 3, 0, false), "3")
        compare(SkinMath.tableValueText(3, 123456, 0, false), "12345")
        compare(SkinMath.tableValueText(3, 0, 100.25, true), "100.")
        compare(SkinMath.tableValueText(3, 0, 12.75, true), "12.7")
        compare(SkinMath.numberText(65535, false), "65535")
        compare(SkinMath.tableLevel(sensor({ isWarningIfMore: true, warningValueMax: 50, maxPossibleValue: 0 })), 0)
    }

    // ---- acceleration screen over the demonstration run ----

    readonly property var ranges: [[0, 60, 177], [0, 100, 583], [0, 200, 0], [100, 200, 0], [0, 300, 0],
                                   [100, 300, 0], [200, 300, 0]]
    readonly property var extra: [[0, 90, 511], [100, 150, 1030], [100, 180, 0], [150, 200, 0]]
    readonly property var marks: [[18, 322, 53], [101, 755, 98], [201, 0, 0], [301, 0, 0], [402, 0, 0],
                                  [1000, 0, 0], [1600, 0, 0]]
    readonly property string g: "#94e001"
    readonly property string o: "#ff9a00"
    readonly property string grey: "#6f7072"

    function test_accelerationRows_data() {
        var half = { speed: 85, distance: 100, isRunning: true, timeText: SkinMath.runTimeText(0, 500) }
        var end = { speed: 170, distance: 200, isRunning: true, timeText: SkinMath.runTimeText(0, 1000) }
        return [
            { tag: "halfway", run: half,
              // [width, fill colour, time, time colour]
              ranges: [[200, g, "1.77", g], [170, o, "5.00", o], [85, o, "5.00", grey], [0, o, "-", grey],
                       [56.67, o, "5.00", grey], [0, o, "-", grey], [0, o, "-", grey]],
              extra: [[188.89, o, "5.00", o], [0, o, "-", grey], [0, o, "-", grey], [0, o, "-", grey]],
              // [width, colour, time, time colour, speed, speed colour]
              marks: [[177, g, "3.22", g, "53 km/h", g], [175.25, o, "5.00", o, "85", o], [88.06, o, "5.00", grey, "85", grey],
                      [58.80, o, "5.00", grey, "85", grey], [44.03, o, "5.00", grey, "85", grey],
                      [17.7, o, "5.00", grey, "85", grey], [11.06, o, "5.00", grey, "85", grey]] },
            { tag: "end", run: end,
              ranges: [[200, g, "1.77", g], [200, g, "5.83", g], [170, o, "10.00", grey], [140, o, "10.00", grey],
                       [113.33, o, "10.00", grey], [70, o, "10.00", grey], [0, o, "-", grey]],
              extra: [[200, g, "5.11", g], [200, g, "10.30", g], [175, o, "10.00", grey], [80, o, "10.00", grey]],
              marks: [[177, g, "3.22", g, "53 km/h", g], [177, g, "7.55", g, "98 km/h", g],
                      [176.12, o, "10.00", grey, "170", grey], [117.61, o, "10.00", grey, "170", grey],
                      [88.06, o, "10.00", grey, "170", grey], [35.4, o, "10.00", grey, "170", grey],
                      [22.125, o, "10.00", grey, "170", grey]] }
        ]
    }
    function test_accelerationRows(d) {
        function checkRange(r, want, what) {
            fuzzyCompare(r.width, want[0], 0.01)
            compare(r.visible, want[0] > 0, what)
            if (r.visible)
                compare(r.color, want[1], what)
            compare(r.timeText, want[2], what)
            compare(r.timeColor, want[3], what)
        }
        for (var i = 0; i < ranges.length; ++i)
            checkRange(SkinMath.speedRangeRow(ranges[i][0], ranges[i][1], ranges[i][2], d.run), d.ranges[i], "range " + i)
        for (i = 0; i < extra.length; ++i)
            checkRange(SkinMath.speedRangeRow(extra[i][0], extra[i][1], extra[i][2], d.run), d.extra[i], "extra " + i)
        for (i = 0; i < marks.length; ++i) {
            var m = SkinMath.distanceRow(marks[i][0], marks[i][1], marks[i][2], d.run, false)
            checkRange(m, d.marks[i], "mark " + i)
            compare(m.speedText, d.marks[i][4], "mark " + i)
            compare(m.speedColor, d.marks[i][5], "mark " + i)
        }
        // the 1/8 mark (201 m) is never complete in the demonstration
        verify(SkinMath.distanceRow(201, 0, 0, d.run, false).width < 177)
    }
    function test_accelerationBeforeTheRun() {
        var still = { speed: 0, distance: 0, isRunning: true, timeText: "0.00" }
        var r = SkinMath.speedRangeRow(0, 60, 177, still)
        compare([r.visible, r.timeText, r.timeColor], [false, "-", grey])
        var m = SkinMath.distanceRow(18, 322, 53, still, true)
        compare([m.visible, m.timeText, m.speedText, m.speedColor], [false, "-", "-", grey])
        compare(SkinMath.distanceRow(18, 322, 53, { speed: 170, distance: 200, isRunning: true, timeText: "" }, true).speedText,
                "53 км/ч")
        compare(SkinMath.distanceRow(201, 0, 0, { speed: 170, distance: 300, isRunning: true, timeText: "" }, false).speedText,
                "0 km/h")
    }
}
