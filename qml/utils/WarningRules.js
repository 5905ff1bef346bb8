.pragma library

// Rules of the warning overlays: the sensor chooser of a dash cell, one
// sensor's warning settings, the shift-light scale, the oil-pressure bands,
// the brightness sliders and the trip meters. The pages only bind to them.

// ---- ids (copies of the kernel's enums, checked by the rules test) ----
var OilPressure = 1
var FuelPress = 4
var BoostPressure = 13
var BoostPressure2 = 14
var EngineRpm = 16
var Gear = 19
var FirstLapSensor = 164

// ---- sensor chooser ----

// Whether a sensor may go into a cell: bit (id mod 32) of the mask of its
// kind, built-in sensors against the first mask, user gauges against the second.
function passesMask(sensor, stdMask, customMask) {
    var mask = (sensor.custom ? customMask : stdMask) >>> 0
    return ((mask >>> (sensor.sensorID % 32)) & 1) === 1
}

function spacer() {
    return { title: "", imgSrc: "", idd: 0, title2: "", imgSrc2: "", idd2: 0 }
}

// The id a cell holds, 0 where the model has no such cell.
function cellSensor(row, pos) {
    if (!row || pos < 0 || pos >= row.length)
        return 0
    var id = row[pos]
    return id === undefined || id === null ? 0 : id
}

// The chooser's strip: a spacer, the qualifying sensors two to a column, the
// lap sensors in columns of their own, a spacer. `position` is where the cell's
// sensor stands (a column's number, + 1 on its lower tile; 0 when absent).
//   ids         the model's active sensor ids, in order
//   getSensor   id -> sensor object or null
//   laps        the lap sensors, or null when the cell offers none
function chooserStrip(ids, getSensor, stdMask, customMask, laps, currIndex) {
    var rows = [spacer()]
    var position = 0
    var column = 0
    var open = null // a column with its upper tile only

    function place(s) {
        if (open === null) {
            open = spacer()
            open.title = s.sensorName
            open.imgSrc = s.icon
            open.idd = s.sensorID
            open.title2 = "nil"
            if (s.sensorID === currIndex)
                position = column
            return
        }
        open.title2 = s.sensorName
        open.imgSrc2 = s.icon
        open.idd2 = s.sensorID
        if (s.sensorID === currIndex)
            position = column + 1
        close()
    }
    function close() {
        if (open === null)
            return
        rows.push(open)
        open = null
        column++
    }

    for (var i = 0; i < ids.length; ++i) {
        var s = getSensor(ids[i])
        if (s && s.enable && passesMask(s, stdMask, customMask))
            place(s)
    }
    close()
    if (laps) {
        for (var j = 0; j < laps.length; ++j) {
            if (laps[j] && laps[j].enable)
                place(laps[j])
        }
        close()
    }
    rows.push(spacer())
    return { rows: rows, position: position }
}

// The element the strip scrolls to for a position: gotoIndex(p > 0 ? p - 1 : 0),
// and gotoIndex keeps even indexes and takes an odd one down by one.
function gotoIndex(ind) {
    return ind % 2 === 0 ? ind : ind - 1
}
function scrollTarget(position) {
    return gotoIndex(position > 0 ? position - 1 : 0)
}

// "предупреждения" works for a sensor below the lap sensors that has warnings.
function warningsAllowed(currIndex, sensor) {
    return currIndex < FirstLapSensor && sensor !== null && sensor !== undefined && sensor.isWarningPermit
}

// Which dialog "предупреждения" opens: "rpm", "oil" or "sensor".
function warningsTarget(currIndex) {
    if (currIndex === EngineRpm)
        return "rpm"
    if (currIndex === OilPressure)
        return "oil"
    return "sensor"
}

// ---- one sensor's warning ----

var CaptionMore = "Если значение выше"
var CaptionLess = "Если значение ниже"
var CaptionBoostDiff = "Допустимая разница с наддувом"
var CaptionBoostStart = "Мин. наддув для старта(зел. лампы)"

// Which thresholds the dialog shows, their captions and steps.
//   boostEnabled   whether sensor 13 or sensor 14 is in use
function thresholds(sensor, currIndex, boostEnabled) {
    var step = sensor.isFloat ? 10 : 1
    var t = { upperVisible: true, lowerVisible: true, upperCaption: CaptionMore, lowerCaption: CaptionLess,
              upperStep: step, lowerStep: step }
    if (sensor.custom)
        return t
    if (currIndex === FuelPress) {
        t.upperCaption = CaptionBoostDiff
        return t
    }
    if (currIndex === BoostPressure || currIndex === BoostPressure2) {
        t.upperVisible = boostEnabled
        t.lowerCaption = CaptionBoostStart
        t.lowerStep = 5
        return t
    }
    t.upperVisible = sensor.isWarningIfMore
    t.lowerVisible = !sensor.isWarningIfMore
    return t
}

// The auto-hide delay: 0 = off; shown as 30 while off; the box holds 1..240.
var DelayMin = 1
var DelayMax = 240
var DelayShownWhenOff = 30
function delayOn(stored) { return stored >= 1 }
function delayShown(stored) {
    return stored >= 1 ? Math.min(stored, DelayMax) : DelayShownWhenOff
}
function delayToSave(on, shown) {
    return on ? Math.round(shown) : 0
}

// The fields of a sensor that differ from what the dialog holds, in the order
// they are written: [[name, value], ...]. `edits` names the fields to compare.
function changedFields(sensor, edits) {
    var out = []
    for (var i = 0; i < edits.length; ++i) {
        if (sensor[edits[i][0]] !== edits[i][1])
            out.push(edits[i])
    }
    return out
}

// ---- shift-light scale ----

var ScaleRpm = 4000
var RedLineStep = 1000
var RedLineTop = 15000
var RedLineFloor = 3000 // the minus button stops above it
var ZoneStep = 50
var FieldMax = 65535

function minRpm(maxRpm) { return maxRpm - ScaleRpm }

// A zone start as the 16-bit field can hold it.
function clampStart(v) {
    return Math.min(Math.max(v, 0), FieldMax)
}

// The nearest multiple of 50, halves away from zero.
function snap50(v) {
    var n = Math.floor(Math.abs(v) / ZoneStep + 0.5) * ZoneStep
    return v < 0 ? -n : n
}

// Pixels from the strip's left end of an rpm value, and back.
function xOf(v, minR, W) { return (v - minR) / ScaleRpm * W }
function rpmAt(x, minR, W) { return W > 0 ? minR + x / W * ScaleRpm : minR }

// A start while its handle is dragged: it moves to the handle's snapped rpm only
// once the handle is 50 rpm or more away from it.
function dragValue(v, x, minR, W) {
    var d = W > 0 ? x / W * ScaleRpm : 0
    if (Math.abs(d - (v - minR)) < ZoneStep)
        return v
    return clampStart(snap50(minR + d))
}

// A start when its handle is released.
function releaseValue(x, minR, W) {
    return clampStart(snap50(rpmAt(x, minR, W)))
}

// Where a handle may be dragged: from `lo` to `hi`, never left of rpm 0; when
// the neighbours leave no room it stays at its upper limit.
function handleRange(lo, hi, minR, W) {
    var floor = Math.max(lo, xOf(0, minR, W))
    return { lo: Math.min(floor, hi), hi: hi }
}
function clampX(x, range) {
    return Math.min(Math.max(x, range.lo), range.hi)
}

// A click on a zone box: the start moves by 50 when it stays within the bounds.
function zoneStep(start, direction, lo, hi) {
    var next = start + direction * ZoneStep
    if (direction > 0 && next > hi)
        return start
    if (direction < 0 && next < lo)
        return start
    return clampStart(next)
}

// The red line's plus and minus: { maxRpm, green, yellow, red } after the click.
function redLinePlus(s) {
    var max = s.maxRpm + RedLineStep <= RedLineTop ? s.maxRpm + RedLineStep : s.maxRpm
    var r = { maxRpm: max, green: s.green, yellow: s.yellow, red: s.red }
    var minR = minRpm(max)
    if (s.green <= minR) {
        r.green = clampStart(minR + 1000)
        r.yellow = clampStart(minR + 1400)
        r.red = clampStart(minR + 1800)
    }
    return r
}
function redLineMinus(s) {
    var max = s.maxRpm - RedLineStep > RedLineFloor ? s.maxRpm - RedLineStep : s.maxRpm
    var r = { maxRpm: max, green: s.green, yellow: s.yellow, red: s.red }
    if (s.green >= max || s.yellow >= max || s.red >= max) {
        r.green = clampStart(max - 2000)
        r.yellow = clampStart(max - 1000)
        r.red = clampStart(max - 500)
    }
    return r
}

// The labels under the strip: minRpm + 500 i for i = 1..7.
function scaleLabel(minR, i) { return String(minR + 500 * i) }

// ---- oil pressure per 1000 rpm ----

var OilEntries = 20
var OilNarrowCap = 15

// One band per whole 1000 rpm of the red line, at most the 20 stored entries
// (15 on a narrow phone screen).
function oilBandCount(maxRpm, narrowMobile) {
    var n = Math.floor(Math.max(0, maxRpm) / 1000)
    n = Math.min(n, OilEntries)
    return narrowMobile ? Math.min(n, OilNarrowCap) : n
}
function oilBandLabel(i) {
    return i === 0 ? "до 1000" : String((i + 1) * 1000)
}
// bar x 100 -> "1.3" (a half tenth rounds up), and back.
function oilText(hundredths) {
    var tenths = Math.floor((hundredths + 5) / 10)
    return Math.floor(tenths / 10) + "." + (tenths % 10)
}
function oilHundredths(bar) {
    return Math.round(bar * 100)
}
function oilPanelHeight(bands) { return bands > 10 ? 700 : 600 }
// in place of the bands while the red line gives none
var oilNoBandsText = "Таблица появится после настройки «Максимальные обороты» в лампах индикации оборотов"

// ---- brightness ----

// The value rounded to a multiple of step, halves up.
function roundTo(v, step) {
    return Math.floor(v / step + 0.5) * step
}

// A byte with one bit set or cleared.
function withBit(value, bit, on) {
    return on ? (value | (1 << bit)) : (value & ~(1 << bit) & 0xFF)
}
function bitSet(value, bit) {
    return ((value >> bit) & 1) === 1
}

// ---- trip meters ----

// A trip meter from the dash's counter and the meter's base, both in tenths of
// a kilometre: "345.6 км", "-12.3 км".
function tripText(counter, base) {
    var d = counter - base
    var a = Math.abs(d)
    return (d < 0 ? "-" : "") + Math.floor(a / 10) + "." + (a % 10) + " км"
}
