.pragma library

// Rules of the dash screen previews: which sensor a cell shows and with which
// number, gauge scales and needle angles, the bottom-row layout, the cell-count
// buttons, the AWD marks, the tachometer scales and the table and peaks grids.
// The pages only bind to these; nothing here touches an item.

// Sensor ids and settings indexes the rules name (values of VeskoEnums).
var NoSensor = 0
var OilPressure = 1
var FuelPress = 4
var FuelLevel = 9
var BatteryVolts = 12
var BoostPressure = 13
var BoostPressure2 = 14
var EngineRpm = 16
var Speed = 17
var ThrottleLevel = 18
var Gear = 19
var GpsSpeed = 20
var AwdIndicator = 21
var GSensorX = 23
var GSensorY = 24
var GSensorZ = 25
var MapAnalog = 2
var Mode0CellsCount = 3
var Skins = 10
var ModesWithPositions = 6
var ModesWithPages = 5
var ModesWithCounts = 10
var LampFrontDiff = 7
var LampMiddleDiff = 8
var LampRearDiff = 9

// ---- reading the settings ----

// The row of cell positions of a skin and mode, or null where the model has none
// (a skin number from a foreign block, a mode past the six stored ones).
function skinRow(skinsPos, skin, mode) {
    if (!skinsPos || skin < 0 || skin >= Skins || mode < 0 || mode >= ModesWithPositions)
        return null
    var modes = skinsPos[skin]
    if (!modes)
        return null
    return modes[mode] || null
}

// Whether a page built for pageMode may open the sensor chooser while the
// kernel's mode is currentMode. The picked sensor is stored in the current
// mode's row: the mode 0 page standing in for a mode without a page of its own
// (5) may place sensors while that mode has a row of positions; from mode 6 on
// there is none to write.
function picksAllowed(pageMode, currentMode) {
    if (currentMode === pageMode)
        return true
    return pageMode === 0 && currentMode >= ModesWithPages && currentMode < ModesWithPositions
}

// The stored cell count of a mode in a skin's settings row, or -1 when there is
// no such byte (no row for the skin, or a mode without a count byte).
function cellsCount(skinsSettings, skin, mode) {
    if (!skinsSettings || skin < 0 || skin >= Skins || mode < 0 || mode >= ModesWithCounts)
        return -1
    var row = skinsSettings[skin]
    if (!row)
        return -1
    var v = row[Mode0CellsCount + mode]
    return v === undefined || v === null ? -1 : v
}

// The sensor a cell shows: the one placed at the position when the kernel knows
// its id and it is enabled, else sensor 0.
function sensorAt(kernel, row, pos) {
    var id = row && pos >= 0 && pos < row.length ? row[pos] : NoSensor
    var s = kernel.getSensor(id)
    if (!s || !s.enable)
        s = kernel.getSensor(NoSensor)
    return s
}

// The number a cell shows for a sensor: its upper threshold when it warns on
// more and is built in, else its lower one.
function threshold(s) {
    return s.isWarningIfMore && !s.custom ? s.warningValueMax : s.warningValueMin
}

// A stored value of a float sensor (hundredths) in display units.
function hundredths(v) {
    return Math.round(v) / 100
}

// What a cell takes of its sensor: id, float flag and the threshold in the value
// property that the flag selects (the other one is left alone).
function cellFill(s) {
    var t = threshold(s)
    var f = { sensID: s.sensorID, isFloat: s.isFloat }
    if (s.isFloat)
        f.sensorValueFloat = hundredths(t)
    else
        f.sensorValue = t
    return f
}

function applyFill(cell, f) {
    for (var k in f)
        cell[k] = f[k]
}

// Scale maximum of a big gauge, in the sensor's stored units: 1.2 x the upper
// threshold when the sensor warns on more and that stays below its range, else
// its range; a MAP sensor's scale starts at -1 bar, so it gets 1.2 bar more.
function gaugeMax(s) {
    var m = s.maxPossibleValue
    if (s.isWarningIfMore && 1.2 * s.warningValueMax < m)
        m = Math.trunc(1.2 * s.warningValueMax)
    if (s.analogGroup === MapAnalog)
        m += 120
    return m
}

// The warning mark of a big gauge (0: none), same units as gaugeMax.
function gaugeWarning(s) {
    if (!s.isWarningEnable)
        return 0
    var w = s.isWarningIfMore || s.custom ? s.warningValueMax : s.warningValueMin
    if (s.analogGroup === MapAnalog && w !== 0)
        w += 100
    return w
}

// ---- texts ----

// A number as the dash writes it: shortest decimal form, cut (never rounded) to
// 4 characters for real values and 5 for whole ones.
function numberText(v, isFloat) {
    return String(v).substring(0, isFloat ? 4 : 5)
}

// The value text of a gauge cell: the gear letter for the gear sensor, else the
// cut number.
function cellValueText(sensID, value, valueFloat, isFloat, gearValues) {
    if (sensID === Gear && value >= 0 && value < gearValues.length)
        return gearValues[value]
    return isFloat ? numberText(valueFloat, true) : numberText(value, false)
}

// The value text of the table cells: "N" for the gear at 0, else the cut number.
function tableValueText(sensID, value, valueFloat, isFloat) {
    if (sensID === Gear && value === 0)
        return "N"
    return isFloat ? numberText(valueFloat, true) : numberText(value, false)
}

// Every number of a peaks grid cell is cut to 4 characters, as the dash shows it.
function peaksText(v) {
    return String(v).substring(0, 4)
}

// ---- round gauges ----

function isBoost(sensID) {
    return sensID === BoostPressure || sensID === BoostPressure2
}

// The numbered range of a gauge in display units: a float sensor's maximum in
// hundredths rounded up to a whole unit.
function valuesCount(isFloat, maxValue) {
    if (!isFloat)
        return Math.trunc(maxValue)
    return maxValue % 100 !== 0 ? Math.trunc(maxValue / 100) + 1 : maxValue / 100
}

// Scale steps by range, first row that fits: [up to, step, microStep].
var centreSteps = [[3, 1, 20], [10, 1, 10], [16, 2, 10], [30, 5, 10], [150, 20, 5], [200, 50, 10],
                   [400, 50, 5], [1200, 200, 5], [2000, 250, 5], [6000, 1000, 5], [10000, 2000, 5],
                   [15000, 3000, 5]]
var leftRoundSteps = [[3, 1, 20], [10, 1, 5], [16, 2, 5], [30, 5, 5], [150, 20, 10], [200, 50, 10],
                      [400, 50, 5], [1200, 200, 5], [2000, 250, 5], [6000, 1000, 5], [10000, 2000, 5],
                      [15000, 3000, 5]]

function pickStep(table, sensID, count, prev) {
    if (isBoost(sensID))
        return { step: 0.5, microStep: 5 }
    for (var i = 0; i < table.length; ++i) {
        if (count <= table[i][0])
            return { step: table[i][1], microStep: table[i][2] }
    }
    return { step: prev.step, microStep: prev.microStep }
}

// Step of the centre gauge of the main screen and of the left gauge of the round
// screen (the two tables differ in the tick density of small ranges).
function centreStep(sensID, count, prev) { return pickStep(centreSteps, sensID, count, prev) }
function leftRoundStep(sensID, count, prev) { return pickStep(leftRoundSteps, sensID, count, prev) }

// The most tick intervals a gauge draws. The step tables give at most 100 on their
// own; a range past their last row (up to 65,535 units, which keeps the step
// before it) would ask for hundreds of thousands of strokes. A thousand ticks on a
// gauge a few hundred pixels wide already read as a solid band, and no number is
// shown at that density, so the picture stays the same.
var MaxLines = 1000

function linesCount(count, microStep, step) {
    return Math.min(Math.trunc(count * microStep / step), MaxLines)
}

// Where a value stands on a gauge, as a share of the sweep. Float values are in
// display units and are placed on the numbered scale of valuesCount whole units,
// so the needle stands on the number it shows; boost scales start at -1.
function valueFraction(sensID, isFloat, value, count) {
    if (isBoost(sensID))
        return (value + 1) * 100 / (count * 100)
    return value / count
}

// Where a stored value (hundredths for a float sensor) stands: the warning mark.
function storedFraction(sensID, isFloat, stored, count) {
    if (isFloat || isBoost(sensID))
        return stored / (count * 100)
    return stored / count
}

function clampAngle(a, start, end) {
    if (isNaN(a) || a > end)
        return end
    return a < start ? start : a
}

function angleAt(start, end, f) {
    return clampAngle(start + (end - start) * f, start, end)
}

// Needle rotation in degrees (0 up, clockwise): -180 at the start of the scale,
// 90 at its end and beyond; no lower stop.
function needleRotation(f) {
    var a = -180 + 270 * f
    return isNaN(a) || a >= 90 ? 90 : a
}

// Label count of a gauge scale (0 when there would be too many) and the text of
// label i.
function centreLabelsModel(sensID, lines, microStep) {
    if (sensID === Gear)
        return 0
    var q = lines / microStep
    return q < 20 ? q : 0
}

function leftRoundLabelsModel(lines, microStep) {
    return lines < 1000 ? lines / microStep : 0
}

function scaleLabel(sensID, i, step) {
    if (i === 0)
        return ""
    var v = isBoost(sensID) ? i * step - 1 : i * step
    return String(Math.round(v * 1000) / 1000)
}

// A real count given to a view: it builds this many delegates (halves up).
function delegateCount(m) {
    return m > 0 ? Math.floor(m + 0.5) : 0
}

// ---- bottom row of the gauge screens ----

// Scale and places of the six bottom cells for n shown cells on a page W wide
// with the design unit u; n = 0 hides them all, above 6 six are laid out;
// null for a negative width (the row is left as it is).
function bottomRow(W, u, n) {
    if (W < 0)
        return null
    var c = 238 * u
    var shown = Math.max(0, Math.min(n, 6))
    var k = Math.max(shown, 1)
    var m = k <= 2 ? 310 * u : (k === 3 ? 180 * u : 86 * u)
    var s = (W - 2 * m - (m / 5) * (k - 1)) / (k * c)
    if (s > 1)
        s = 1
    m = m * s
    var w = s * c
    var d = k > 1 ? (W - 2 * m - k * w) / (k - 1) + w : w + m / 5
    var xs = []
    for (var i = 0; i < 6; ++i)
        xs.push(m + i * d)
    return { scale: s, xs: xs, shown: shown }
}

// ---- cell-count buttons of the host ----

// Whether plus and minus show for a mode and its stored count (-1: no count
// byte), and what each writes.
function countButtons(mode, count) {
    var r = { plus: false, minus: false, plusValue: count, minusValue: count, index: Mode0CellsCount + mode }
    if (count < 0 || mode < 0 || mode >= ModesWithCounts || mode === 4)
        return r
    if (mode === 0 || mode === 1) {
        r.plus = count < 6
        r.minus = count > 2
        r.plusValue = count + 1
        r.minusValue = count - 1
        return r
    }
    r.plus = count < 15
    r.minus = count > 6
    r.plusValue = ({ 6: 8, 8: 12, 12: 15 })[count] || 12
    r.minusValue = ({ 15: 12, 12: 8, 8: 6 })[count] || 12
    return r
}

// ---- AWD diagram ----

// Differentials whose lock lamp is assigned to an input (action in bits 0-6).
function awdMarks(builtIn, moduleChannels) {
    var r = { front: false, centre: false, rear: false }
    var lists = [builtIn || [], moduleChannels || []]
    for (var l = 0; l < lists.length; ++l) {
        for (var i = 0; i < lists[l].length; ++i) {
            var a = lists[l][i] & 0x7F
            if (a === LampFrontDiff) r.front = true
            else if (a === LampMiddleDiff) r.centre = true
            else if (a === LampRearDiff) r.rear = true
        }
    }
    return r
}

// ---- tachometers ----

// The strip of the main screen: fill width, never past the strip; no scale
// (maximum 0) leaves it empty.
function stripFill(value, max, width) {
    if (!(max > 0) || !(value > 0))
        return 0
    return Math.min(value / max * width, width)
}

// A percentage bar (throttle, fuel) filled between 0 and 100 %.
function percentWidth(value, width) {
    return width * Math.min(Math.max(value, 0), 100) / 100
}

// The round dial: ticks every 100 rpm, triangles every 1000 rpm, number labels.
function roundTachoCounts(max) {
    var lines = Math.trunc(max / 100)
    var m = max / 1000
    return {
        ticks: lines,
        triangles: lines > 0 ? Math.floor(lines / 10) + 1 : 0,
        labelsModel: m,
        labels: delegateCount(m)
    }
}

// The yellow and red zones of the round dial as shares of the sweep, clamped to
// the scale; an empty zone is left out.
function tachoZones(yellowFrom, redFrom, max) {
    var zones = []
    if (!(max > 0))
        return zones
    function share(v) { return Math.min(Math.max(v / max, 0), 1) }
    var red = [share(redFrom), 1]
    var yellow = [share(yellowFrom), share(redFrom)]
    if (red[1] > red[0])
        zones.push({ color: "#dd2c1c", from: red[0], to: red[1] })
    if (yellow[1] > yellow[0])
        zones.push({ color: "#feca41", from: yellow[0], to: yellow[1] })
    return zones
}

// ---- table and peaks screens ----

// Shape of the grid for a cell count (null for a count the screens do not lay
// out): columns, rows, whole-pixel cell size, the strip's height and top margin
// (peaks screen only) and the grid's height and top margin.
function gridShape(count, peaks, W, H, headerH) {
    var dims = { 15: [5, 3, 0.7], 12: [4, 3, 0.55], 8: [4, 2, 0.6], 6: [3, 2, 0.5] }[count]
    if (!dims)
        return null
    var s = W / 1280
    var cellWidth = Math.trunc(0.9 * W / dims[0])
    var cellHeight = Math.trunc(cellWidth * dims[2])
    var wide = dims[1] === 3
    var stripHeight = wide ? 180 * s : cellHeight
    var stripMargin = peaks ? (wide ? 0 : stripHeight * (count === 8 ? 0.1 : 0.2)) : 0
    var gridHeight = cellHeight * dims[1]
    var gridMargin = wide ? 0.02 * gridHeight : (H - gridHeight - stripHeight - stripMargin - headerH) / 2
    return { columns: dims[0], rows: dims[1], cellWidth: cellWidth, cellHeight: cellHeight,
             stripHeight: stripHeight, stripMargin: stripMargin, gridHeight: gridHeight, gridMargin: gridMargin }
}

// A table cell's level bar: the upper threshold as a share of the range, for a
// sensor that warns on more (not the RPM); 0 where the range is 0.
function tableLevel(s) {
    if (!s.isWarningIfMore || s.sensorID === EngineRpm || !(s.maxPossibleValue > 0))
        return 0
    return Math.trunc(s.warningValueMax / s.maxPossibleValue * 100)
}

// What a table grid cell takes of its sensor.
function tableCellFill(s) {
    var f = cellFill(s)
    f.sensorUnits = s.units
    f.valueLevel = tableLevel(s)
    return f
}

// The empty look of a grid cell past the stored count.
function emptyTableFill() {
    return { sensID: NoSensor, isFloat: false, sensorUnits: "", valueLevel: 0, sensorValue: 0, sensorValueFloat: 0 }
}

// Sensors whose peaks cell shows both extremes.
function showMinMax(s) {
    if (s.custom)
        return true
    var id = s.sensorID
    return id === OilPressure || id === FuelPress || id === BatteryVolts
        || id === GSensorX || id === GSensorY || id === GSensorZ
}

// What a peaks grid cell takes of its sensor: both thresholds as its extremes.
function peaksCellFill(s) {
    var f = { sensID: s.sensorID, isFloat: s.isFloat, sensorUnits: s.units, showMinMax: showMinMax(s) }
    if (s.isFloat) {
        f.sensorMaxValueFloat = hundredths(s.warningValueMax)
        f.sensorMinValueFloat = hundredths(s.warningValueMin)
    } else {
        f.sensorMaxValue = s.warningValueMax
        f.sensorMinValue = s.warningValueMin
    }
    return f
}

function emptyPeaksFill() {
    return { sensID: NoSensor, isFloat: false, sensorUnits: "", showMinMax: false, sensorMaxValue: 0,
             sensorMinValue: 0, sensorMaxValueFloat: 0, sensorMinValueFloat: 0 }
}

// How many grid cells a fill reaches: the stored count, at most the cells built.
function filledCells(count, built) {
    return Math.max(0, Math.min(count, built))
}

// ---- acceleration screen ----

var grey = "#6f7072"
var green = "#94e001"
var orange = "#ff9a00"

function seconds(hundredthsOfSecond) {
    return (hundredthsOfSecond / 100).toFixed(2)
}

// A row of a speed range [from, to] at speed v: fill width (of 200), colours and
// the time text.
function speedRangeRow(from, to, storedTime, run) {
    var v = run.speed
    var k = v > to ? 1 : (v < from ? 0 : (v - from) / (to - from))
    var width = 200 * k
    var complete = width === 200
    var color = complete ? green : orange
    var time = complete ? seconds(storedTime) : (width > 0 && run.isRunning ? run.timeText : "-")
    return { width: width, visible: width > 0, color: color, timeText: time,
             timeColor: width > 0 && storedTime !== 0 ? color : grey }
}

// A row of a distance mark of m metres at distance s: fill width (of 177),
// colours, time and speed texts.
function distanceRow(m, storedTime, storedSpeed, run, isRu) {
    var s = run.distance
    var k = s === 0 ? 0 : (s < m ? s / m : 1)
    var width = 177 * k
    var complete = width === 177
    var color = complete ? green : orange
    var partly = width > 0 && run.isRunning
    return {
        width: width, visible: width > 0, color: color,
        timeText: complete ? seconds(storedTime) : (partly ? run.timeText : "-"),
        timeColor: width > 0 && storedTime !== 0 ? color : grey,
        speedText: complete ? storedSpeed + (isRu ? " км/ч" : " km/h") : (partly ? String(Math.trunc(run.speed)) : "-"),
        speedColor: width > 0 && storedSpeed !== 0 ? color : grey
    }
}

// The run clock as the screen writes it: seconds with two decimals.
function runTimeText(startTime, currentTime) {
    return ((currentTime - startTime) / 100).toFixed(2)
}

// A font pixel size: whole pixels (the fraction dropped), at least one.
function px(v) {
    return Math.max(1, Math.trunc(v))
}

// ---- canvas drawing ----

// Fills the piece of a ring between two radii from angle a0 clockwise to a1.
function fillSector(ctx, cx, cy, outer, inner, a0, a1, color) {
    ctx.beginPath()
    ctx.arc(cx, cy, outer, a0, a1, false)
    ctx.arc(cx, cy, inner, a1, a0, true)
    ctx.closePath()
    ctx.fillStyle = color
    ctx.fill()
}

// A straight line along angle a between two radii.
function radialLine(ctx, cx, cy, r0, r1, a) {
    ctx.beginPath()
    ctx.moveTo(cx + r0 * Math.cos(a), cy + r0 * Math.sin(a))
    ctx.lineTo(cx + r1 * Math.cos(a), cy + r1 * Math.sin(a))
    ctx.stroke()
}

// The point at share f of the length of a path made of a quadratic curve from
// p0 over the control point c to p1 and a straight line on to p2 (the curve of
// the main screen's tachometer strip); y only, the strip's x is linear.
function quadLineY(p0, c, p1, p2, f) {
    var pts = []
    var n = 48
    for (var i = 0; i <= n; ++i) {
        var t = i / n
        pts.push([(1 - t) * (1 - t) * p0[0] + 2 * t * (1 - t) * c[0] + t * t * p1[0],
                  (1 - t) * (1 - t) * p0[1] + 2 * t * (1 - t) * c[1] + t * t * p1[1]])
    }
    pts.push(p2)
    var lengths = [0]
    for (var k = 1; k < pts.length; ++k)
        lengths.push(lengths[k - 1] + Math.hypot(pts[k][0] - pts[k - 1][0], pts[k][1] - pts[k - 1][1]))
    var target = Math.min(Math.max(f, 0), 1) * lengths[lengths.length - 1]
    for (var j = 1; j < pts.length; ++j) {
        if (lengths[j] >= target) {
            var seg = lengths[j] - lengths[j - 1]
            var u = seg > 0 ? (target - lengths[j - 1]) / seg : 0
            return pts[j - 1][1] + u * (pts[j][1] - pts[j - 1][1])
        }
    }
    return p2[1]
}

// ---- filling the gauge pages ----

// Fills every position of a gauge page from the current skin and the page's
// mode (the big gauge at bigIndex also gets its scale and warning mark), and
// the tachometer and throttle values from the sensor list.
function fillGaugePage(page, kernel, dash, bigIndex) {
    var row = skinRow(dash.skinsPos, kernel.curSkinNum, page.thisModeNum)
    var cells = page.sensorsList
    for (var i = 0; i < cells.length; ++i) {
        var s = sensorAt(kernel, row, i)
        applyFill(cells[i], cellFill(s))
        if (i === bigIndex) {
            cells[i].sensorMaxValue = gaugeMax(s)
            cells[i].sensorWarningValue = gaugeWarning(s)
        }
    }
    var rpm = dash.sensors[EngineRpm]
    page.tachoValue = rpm.warningValueMax
    page.tachoMaxValue = rpm.maxPossibleValue
    page.throttleValue = dash.sensors[ThrottleLevel].maxPossibleValue
}

// Lays the bottom row of a gauge page out for the stored count of its mode.
function layOutBottomRow(page, kernel, dash) {
    var n = cellsCount(dash.commonSettings.skinsSettings, kernel.curSkinNum, page.thisModeNum)
    var r = bottomRow(page.width, page.scaleX, n)
    if (!r)
        return
    for (var k = 0; k < 6; ++k) {
        var c = page.sensorsList[k]
        c.scale = r.scale
        c.x = r.xs[k]
        c.opacity = k < r.shown ? 1 : 0
        c.enabled = k < r.shown
    }
}

// ---- filling the table and peaks pages ----

// Fills the grid cells of a table or peaks page from the current skin: the
// first min(count, built) cells get their sensors, the rest sensor 0 and zeros;
// then the fixed header strip, always.
function fillGridPage(page, kernel, dash, peaks) {
    var row = skinRow(dash.skinsPos, kernel.curSkinNum, page.thisModeNum)
    var repeater = page.sensorRepeaterGrid.sensorsRepeater
    var built = repeater.count
    var n = filledCells(page.tableCellsCount, built)
    for (var i = 0; i < built; ++i) {
        var cell = repeater.itemAt(i)
        if (!cell)
            continue
        if (i < n) {
            var s = sensorAt(kernel, row, i)
            applyFill(cell, peaks ? peaksCellFill(s) : tableCellFill(s))
        } else {
            applyFill(cell, peaks ? emptyPeaksFill() : emptyTableFill())
        }
    }
    var header = page.tableHeaderRepeater
    var ids = peaks ? [NoSensor, EngineRpm, ThrottleLevel, Speed] : [Gear, EngineRpm, ThrottleLevel, Speed]
    for (var h = peaks ? 1 : 0; h < 4; ++h) {
        var c = header.itemAt(h)
        if (!c)
            continue
        c.sensID = ids[h]
        if (ids[h] === ThrottleLevel)
            c.sensorUnits = dash.sensors[ThrottleLevel].units
        if (peaks)
            c.sensorMaxValue = dash.sensors[ids[h]].warningValueMax
    }
}
