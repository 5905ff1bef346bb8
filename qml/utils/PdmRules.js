.pragma library

// Rules of the PDM pages that need no window: duty levels of a PWM output,
// the outputs list summary, number formats and lamp colours of the live page,
// the named-first row order, the PWM frequency spin box, and the live page's
// online state and start-command watchdog as pure steps.

// ---- duty levels of a PWM output ----
// Level d (0..14) stands for 5 * d + 15 percent, level 15 for 100 %.
var DutyLevels = 16

// The first level offered above a minimum duty m (10..85 in steps of 5). A
// stored minimum off that grid counts as the grid value below it.
function firstDutyLevel(minDuty) {
    var d = Math.floor((Number(minDuty) - 10) / 5)
    if (!(d > 0))
        return 0
    return Math.min(d, DutyLevels - 1)
}

// The rows of the duty-level list: [{ idd, duty }], the levels above the
// minimum duty, then "100%".
function dutyRows(minDuty) {
    var rows = []
    for (var d = firstDutyLevel(minDuty); d < DutyLevels - 1; ++d)
        rows.push({ idd: d, duty: (5 * d + 15) + "%" })
    rows.push({ idd: DutyLevels - 1, duty: "100%" })
    return rows
}

// The levels a new minimum duty leaves out (those at or below it).
function levelsBelow(minDuty) {
    var out = []
    for (var d = 0; d < firstDutyLevel(minDuty); ++d)
        out.push(d)
    return out
}

// ---- outputs list ----
function seconds2(ms) {
    return (Number(ms) / 1000).toFixed(2)
}

var RetryAlways = 255

// The summary of an output's limits and restarts, four lines of rich text:
// captions grey, values black. Reads maxCurrent, maxInrushCurrent, inrushDelay, retryCount,
// retryDelay and configBits (bit 0: off with the master switch).
function outputSummary(o) {
    var v = function(x) { return "<font color='#000000'>" + x }
    return "Лимит: " + v(o.maxCurrent + "A</font> ")
         + "Пик: " + v(o.maxInrushCurrent + "A (" + seconds2(o.inrushDelay) + "сек)</font><br>")
         + "Макс Кол-во попыток: " + v((o.retryCount < RetryAlways ? o.retryCount : "Всегда") + "</font><br>")
         + "Задержка попыток: " + v(seconds2(o.retryDelay) + " сек</font><br>")
         + "Выкл с аварийным вык-ем: " + v(((o.configBits & 1) ? "Да" : "Нет") + "</font>")
}

// ---- output page ----
// The starting value the output page offers for a limit or time the output
// holds none of (a 0, or a time under 100 ms); otherwise the stored value.
// minDuty is offered 10 % for 0.
function outputOffered(field, stored) {
    var v = Number(stored)
    switch (field) {
    case "maxCurrent": return v === 0 ? 5 : v
    case "maxInrushCurrent": return v === 0 ? 40 : v
    case "inrushDelay":
    case "retryDelay": return v < 100 ? 1000 : v
    case "minDuty": return v === 0 ? 10 : v
    }
    return v
}

// The values the output page edits, in the order its controls stand, with the
// words and units its note uses for them. minDuty only in PWM mode (configBits
// bit 2), where the page shows it.
var OutputFields = [
    { field: "minDuty", caption: "Минимальная скважность", unit: " %", pwmOnly: true },
    { field: "maxCurrent", caption: "Допустимый ток", unit: " А" },
    { field: "maxInrushCurrent", caption: "Допустимый пиковый ток", unit: " А" },
    { field: "inrushDelay", caption: "Время допустимого пикового тока", unit: " с", ms: true },
    { field: "retryDelay", caption: "Пауза между попытками перезапуска", unit: " с", ms: true },
    { field: "retryCount", caption: "Кол-во попыток перезапуска", unit: "" }
]

// The range of a value's control on the output page. rated and maxAmps: the
// board's recommended and largest current of the output; limit: the permitted
// current the page shows (the peak current stays above it).
function outputBounds(field, rated, maxAmps, limit) {
    switch (field) {
    case "maxCurrent": return [rated > 15 ? 5 : 1, maxAmps]
    case "maxInrushCurrent": return [limit + 1, rated < 20 ? 100 : 150]
    case "inrushDelay": return [100, 12000]
    case "retryDelay": return [100, 20000]
    case "retryCount": return [0, 25]
    case "minDuty": return [10, 85]
    }
    return [NaN, NaN]
}

function within(v, range) {
    var lo = Number(range[0]), hi = Number(range[1])
    if (isFinite(lo) && v < lo)
        return lo
    if (isFinite(hi) && v > hi)
        return hi
    return v
}

// What the output page shows of output `index` (o) of the board description
// `board`: { field: { value, stored, state } } for each value of OutputFields
// the output has. state: "set" (the output holds the value shown), "unset" (it
// holds none, value is the one offered) or "outOfRange" (no control can show
// what it holds; value is the nearest one a control can).
function outputShown(o, board, index) {
    var rated = board && board["outputsRecommendedCurrent"] ? Number(board["outputsRecommendedCurrent"][index]) : NaN
    var maxAmps = board && board["outputsMaxCurrent"] ? Number(board["outputsMaxCurrent"][index]) : NaN
    var shown = {}
    for (var i = 0; i < OutputFields.length; ++i) {
        var f = OutputFields[i]
        if (o[f.field] === undefined || (f.pwmOnly && !bit(o.configBits, 2)))
            continue
        var stored = Number(o[f.field])
        if (f.field === "retryCount" && stored === RetryAlways) {
            shown[f.field] = { value: stored, stored: stored, state: "set" }
            continue
        }
        var offered = outputOffered(f.field, stored)
        var limit = shown.maxCurrent ? shown.maxCurrent.value : stored
        var value = within(offered, outputBounds(f.field, rated, maxAmps, limit))
        var state = offered !== stored ? "unset" : (value !== stored ? "outOfRange" : "set")
        shown[f.field] = { value: value, stored: stored, state: state }
    }
    return shown
}

// The first edit of an output, by whatever control or list made it: the output
// takes every value its page offers for one it holds none of (outputShown's
// "unset"), so that Apply writes what the page showed, and the outputs' change
// flag goes up. A value outside its control's range stays as the PDM holds it
// until the user changes that value itself. Every handler that changes an
// output calls this once its own change is in.
function outputEdited(pdm, index, board) {
    var o = pdm.outputs[index]
    if (o) {
        var shown = outputShown(o, board, index)
        for (var field in shown) {
            if (shown[field].state === "unset")
                o[field] = shown[field].value
        }
    }
    pdm.outputsHasChanges = true
}

// The captions of the values of output `index` (o) that lie outside their
// controls' range (outputShown's "outOfRange"), in the page's order; [] when none.
function outputOutOfRange(o, board, index) {
    var shown = outputShown(o, board, index), out = []
    for (var i = 0; i < OutputFields.length; ++i) {
        var s = shown[OutputFields[i].field]
        if (s && s.state === "outOfRange")
            out.push(OutputFields[i].caption)
    }
    return out
}

// The outputs list's mark of such an output; "" when it holds none.
var OutOfRangeMark = "вне допустимого диапазона"
function outputRangeMark(o, board, index) {
    return outputOutOfRange(o, board, index).length > 0 ? OutOfRangeMark : ""
}

function storedText(f, stored) {
    return (f.ms ? seconds2(stored) : String(stored)) + f.unit
}

// The output page's note over its grey values (outputShown): what the PDM holds,
// that the values it holds none of are written with the first change and that a
// value outside the range stays until it is changed; "" when every value is set.
function outputNote(shown) {
    var lines = [], unset = false, outside = 0
    for (var i = 0; i < OutputFields.length; ++i) {
        var f = OutputFields[i], s = shown[f.field]
        if (!s || s.state === "set")
            continue
        if (s.state === "unset") {
            unset = true
        } else {
            ++outside
            lines.push(f.caption + " в PDM — вне допустимого диапазона: " + storedText(f, s.stored))
        }
    }
    if (outside === 1)
        lines.push("Это значение останется в PDM без изменений, пока вы его не измените")
    else if (outside > 1)
        lines.push("Эти значения останутся в PDM без изменений, пока вы их не измените")
    if (shown.maxCurrent && shown.maxCurrent.state === "unset")
        lines.push("Выход не настроен в PDM (" + storedText(OutputFields[1], shown.maxCurrent.stored)
                   + "). Серые значения будут записаны после первого изменения")
    else if (unset)
        lines.push("Серые значения не заданы в PDM и будут записаны после первого изменения")
    return lines.join("\n")
}

// Caption of an outputs-list row: "  #n", with a trailing blank for 1..10.
function outputRowTitle(index) {
    return "  #" + (index + 1) + (index < 10 ? " " : "")
}

// Board label of an outputs-list row: rating, PWM mark and pin.
function outputBoardLabel(ratedAmps, isPwm, pin) {
    return "Выход " + ratedAmps + (isPwm ? "A ШИМ" : "A") + "\nпин " + pin
}

// ---- live page: numbers ----
// Tenths of a value given in units of 1/scale, as text with one decimal.
function tenths(value, scale) {
    var t = Math.round(Number(value) * 10 / scale)
    var sign = t < 0 ? "-" : ""
    t = Math.abs(t)
    return sign + Math.floor(t / 10) + "." + (t % 10)
}

var PdmData_InternalTemp = 0
var PdmData_TotalCurrent = 1
var PdmData_BattVoltage = 2

// A header value with its (Cyrillic) unit: temperature in whole degrees,
// total current in 1/100 A, supply voltage in mV.
function headerValue(idd, value, units) {
    switch (idd) {
    case PdmData_TotalCurrent: return tenths(value, 100) + units
    case PdmData_BattVoltage: return tenths(value, 1000) + units
    default: return Math.round(Number(value)) + units
    }
}

// An output's current (1/100 A) with the Latin A.
function outputCurrent(value) {
    return tenths(value, 100) + "A"
}

// ---- live page: lamps and bars ----
function bit(word, i) {
    return ((Number(word) >>> i) & 1) === 1
}

function lampColor(on) {
    return on ? "green" : "gray"
}

// The state lamp of output i: red on a fault, orange on overcurrent, green
// while on, gray otherwise.
function outputLampColor(state, overcurrent, fault, i) {
    if (bit(fault, i))
        return "red"
    if (bit(overcurrent, i))
        return "orange"
    return bit(state, i) ? "green" : "gray"
}

// The load bar of an output: { fraction (0..1), color }. In PWM mode it shows
// the duty (never red); otherwise the current against the rated current.
function loadBar(isPwm, current, duty, ratedAmps) {
    var f
    if (isPwm) {
        f = Math.max(0, Math.min(1, Number(duty) / 100))
        return { fraction: f, color: f < 0.6 ? "#60d451" : "#d2d451" }
    }
    var rated = Number(ratedAmps) * 100
    f = Number(current) < rated ? Number(current) / rated : 1
    return { fraction: f, color: f < 0.6 ? "#60d451" : (f < 0.85 ? "#d2d451" : "#d45151") }
}

// ---- live page: rows ----
// Indexes 0..count-1 with the named ones first, each group in index order.
function namedFirst(count, nameOf) {
    var named = [], unnamed = []
    for (var i = 0; i < count; ++i) {
        if (String(nameOf(i)) !== "")
            named.push(i)
        else
            unnamed.push(i)
    }
    return named.concat(unnamed)
}

var Counters = 32

// The counter number a counter function shows, or -1 when its number lies
// outside the live block's counters.
function counterIndex(number) {
    var n = Number(number)
    return n >= 0 && n < Counters ? n : -1
}

// A counter row's label: the name, three blanks and the value; the name alone
// when the counter number has no value in the live block.
function counterText(name, index, values) {
    if (index < 0 || !values || index >= values.length)
        return name
    return name + "   " + values[index]
}

// ---- PWM frequency spin box of the settings menu ----
var PwmMin = 2
var PwmMax = 25000
var PwmDefault = 17000

function pwmStep(value) {
    return value < 100 ? 1 : 100
}

// The value after one press of minus (up false) or plus.
function pwmStepped(value, up) {
    var s = pwmStep(value)
    if (up)
        return value + s < PwmMax ? value + s : PwmMax
    return value - s > PwmMin ? value - s : PwmMin
}

// What the spin box shows for a stored frequency, and whether that is only
// offered (unset: a stored 0, or a value the spin box cannot show). An offered
// value enters the settings with the user's first change, never on opening.
function pwmOnOpen(stored) {
    var v = Number(stored) === 0 ? PwmDefault : Math.max(PwmMin, Math.min(PwmMax, Number(stored)))
    return { value: v, unset: v !== Number(stored) }
}

// ---- live page: online state ----
// One step of the page's online state. event: "block" (a live block came),
// "silence" (500 ms without one), "status" (link state signal or the
// application became active). Returns the new state and what to do:
// restart the watchdog, queue the start command, start or stop the watchdog.
function onlineStep(isOnline, event, linkOnline) {
    var r = { isOnline: isOnline, restartWatchdog: false, queueStart: false,
              startWatchdog: false, stopWatchdog: false }
    if (event === "block") {
        r.isOnline = true
        r.restartWatchdog = true
    } else if (event === "silence") {
        r.isOnline = false
    } else if (event === "status") {
        if (!isOnline && linkOnline) {
            r.queueStart = true
            r.startWatchdog = true
        } else if (isOnline && !linkOnline) {
            r.isOnline = false
            r.stopWatchdog = true
        }
    }
    return r
}

// One tick of the start-command watchdog (the window's pdmStartRealtimeTimer):
// nothing while offline; else the command goes out from the second tick on,
// ten ticks 1.5 s apart, then one every 6 s.
function watchdogTick(errors, linkOnline, interval) {
    if (!linkOnline)
        return { send: false, errors: errors, interval: interval }
    var n = errors + 1
    return { send: errors > 0, errors: n, interval: n > 10 ? 6000 : 1500 }
}

// When the start command goes out (ms after the last block) while the device
// stays silent for `span` ms, with the watchdog restarted at `interval`.
function watchdogSends(interval, span) {
    var t = 0, errors = 0, out = []
    while (t + interval <= span) {
        t += interval
        var r = watchdogTick(errors, true, interval)
        if (r.send)
            out.push(t)
        errors = r.errors
        interval = r.interval
    }
    return out
}
