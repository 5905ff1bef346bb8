.pragma library

// Rules of the user analog sensors page, the gear overlay and the speed
// sensor calibration overlay: which type changes a definition may take, how
// raw readings, ranges and ratios read, the gear rows and the wheel chooser,
// and the GPS speed calibration. Plain values or duck-typed model objects in,
// plain values out, so every rule is testable without a page. The numbers
// below are the values of VeskoEnums the rules name; tests check them.

.import "TextLimits.js" as TextLimits
.import "SensorInputs.js" as Inputs

// The other types and the input sources are those of the sensor input rules.
var Disabled_CustomAnalogType = 0

// CommandsEnum
var SpeedSensor_1_GpsCalibration = 20

// The definitions the page shows, of the 32 the dash keeps.
var definitionsShown = 20

// A definition's name: a 32-byte zero-terminated UTF-8 field.
var nameBytes = TextLimits.fieldCapacity(32)

var typeTexts = [
    "-----",
    "Функция, линейная, 0-5 вольт",
    "Таблица, 0-5 вольт",
    "Таблица, Омы(Термистор, Варистор)",
    "Ручная калибровка 0-100%",
    "Данные CAN Bus",
    "Датчик положения(КПП, Триммер, CAN Bus и т.д.)"
]

var rowStates = ["disabledState", "linearState", "showVoltTableState", "showOhmTableState",
                 "calibrateState", "showCanTable", "showRangeTable"]

// ---------------------------------------------------------------- definition rows

// The row state of a stored or chosen type; a type outside 0..6 shows as off.
function rowState(type) {
    return (type >= 0 && type < rowStates.length) ? rowStates[type] : "disabledState"
}

function isTableType(type) {
    return type === Inputs.Table5V_CustomAnalogType || type === Inputs.TableResistance_CustomAnalogType
        || type === Inputs.CanData_CustomAnalogType || type === Inputs.RangeTable_CustomAnalogType
}

// The caption and placeholder of a table's input column.
function tableUnits(type) {
    switch (type) {
    case Inputs.Table5V_CustomAnalogType: return "милливольты"
    case Inputs.TableResistance_CustomAnalogType: return "омы"
    case Inputs.CanData_CustomAnalogType: return "Входное значение"
    case Inputs.RangeTable_CustomAnalogType: return "омы, милливольты, другое.."
    }
    return ""
}

// The largest input value a table of this type takes: millivolts of a 5 V
// input, anything else up to 999999.
function inputTop(type) {
    return type === Inputs.Table5V_CustomAnalogType ? 5000 : 999999
}

// The sizes a table may have, 2 to 32: entry i of the size list is i + 2.
function tableSizes() {
    var list = []
    for (var n = 2; n <= 32; ++n)
        list.push({ text: String(n) })
    return list
}

// The size list's entry for a stored size; a size above 32 is shown as 32.
function sizeIndex(tableSize) {
    return Math.max(0, Math.min(30, tableSize - 2))
}

// The rows a table shows: the first tableSize of the 32 kept rows.
function tableRows(analogTable, tableSize) {
    var rows = []
    var n = Math.max(0, Math.min(tableSize, analogTable ? analogTable.length : 0))
    for (var r = 0; r < n; ++r)
        rows.push({ value: analogTable[r][0], voltsOrOhms: analogTable[r][1] })
    return rows
}

// An input entry as stored: a decimal integer from 0 to the type's top, or
// null when the text is no such number (nothing is written then).
function inputValue(text, type) {
    if (!/^[0-9]+$/.test(String(text)))
        return null
    var v = parseInt(text, 10)
    return v <= inputTop(type) ? v : null
}

// The range an input value stands for with a tolerance; "" while the input is
// no number or the tolerance is 0.
function rangeLabel(inputText, tolerance) {
    if (!(tolerance > 0) || !/^-?[0-9]+$/.test(String(inputText)))
        return ""
    var v = parseInt(inputText, 10)
    return "Диапазон от " + (v - tolerance) + " до " + (v + tolerance)
}

// What a typed name stores: the typed text while it fits the device's field,
// else the name as it was (the keystroke is refused).
function acceptedName(previous, typed) {
    return TextLimits.refuse(previous, typed, nameBytes)
}

// ---------------------------------------------------------------- type guard

function isPullUpInput(inputIndex) {
    return Inputs.isPullUpInput(inputIndex)
}

// Whether a sensor on this input can use a definition of this type (the
// calibrations the sensor sources page offers an input).
function typeFitsInput(type, inputIndex) {
    return Inputs.userCalibrationFits(type, isPullUpInput(inputIndex))
}

// The input as the board names it: "1 Вход 5В (пин 3)".
function inputName(inputIndex, analogInputs) {
    var d = analogInputs && analogInputs.description ? analogInputs.description[inputIndex] : undefined
    var p = analogInputs && analogInputs.pin ? analogInputs.pin[inputIndex] : undefined
    if (d === undefined || d === null || d === "")
        return "№" + (inputIndex + 1)
    return p !== undefined && p !== null && p !== "" ? d + " (пин " + p + ")" : String(d)
}

function refusalText(toResistance, inputIndex, analogInputs) {
    return "Аналоговый вход " + inputName(inputIndex, analogInputs)
        + " уже использует этот датчик,\nнельзя удалить или сменить его тип\n"
        + (toResistance ? "c '0-5В датчик' на 'термистор, варистор'"
                        : "c 'термистор, варистор' на '0-5В датчик'")
        + "\nЧтобы изменить тип, освободите аналоговый вход"
}

// The two kinds of input a definition can serve, and the types that leave each.
var fiveVoltTypes = [Inputs.Linear5V_CustomAnalogType, Inputs.Table5V_CustomAnalogType,
                     Inputs.ManualCalibration_CustomAnalogType]
var resistanceTypes = [Inputs.TableResistance_CustomAnalogType, Inputs.CanData_CustomAnalogType]
var leavingFiveVolt = [Disabled_CustomAnalogType, Inputs.TableResistance_CustomAnalogType,
                       Inputs.CanData_CustomAnalogType]
var leavingResistance = [Disabled_CustomAnalogType, Inputs.Linear5V_CustomAnalogType,
                         Inputs.Table5V_CustomAnalogType, Inputs.ManualCalibration_CustomAnalogType]

// Why definition `index` may not change from type `previous` to `next`, or ""
// when it may. `activeIds` are the ids of the active sensors in list order,
// `getSensor(id)` gives a sensor; only those that take their value through
// this definition count. A type change is refused
// when it crosses from the 5 V kinds to the resistance kinds or back, and
// whenever the new type does not fit the input of a sensor that uses it.
function typeChangeRefusal(index, previous, next, activeIds, getSensor, analogInputs) {
    if (previous === next)
        return ""
    for (var i = 0; i < activeIds.length; ++i) {
        var s = getSensor(activeIds[i])
        if (!s || s.inputDataSource !== Inputs.InputSourceCustomAnalog || s.analogTableID !== index)
            continue
        var input = s.inputSourceIndex
        if (fiveVoltTypes.indexOf(previous) >= 0 && leavingFiveVolt.indexOf(next) >= 0)
            return refusalText(true, input, analogInputs)
        if (resistanceTypes.indexOf(previous) >= 0 && leavingResistance.indexOf(next) >= 0)
            return refusalText(false, input, analogInputs)
        if (!typeFitsInput(next, input))
            return refusalText(!isPullUpInput(input), input, analogInputs)
    }
    return ""
}

// ---------------------------------------------------------------- raw readings

// Hundredths of a value given in thousandths, as "12.34": integers only, so
// that halves round up and nothing is lost to binary fractions.
function hundredthsText(thousandths) {
    var h = Math.round(thousandths / 10)
    var frac = h % 100
    return Math.floor(h / 100) + "." + (frac < 10 ? "0" : "") + frac
}

// A raw reading of analog input i: millivolts on a 5 V input, ohms on an
// input with pull-up.
function rawReadingText(inputIndex, value) {
    if (!isPullUpInput(inputIndex))
        return hundredthsText(value) + " В"
    if (value > 2200000)
        return "> 2 МОм"
    return hundredthsText(value) + " кОм"
}

// The rows of the readings list, or null when the reply does not match the
// board's inputs (the rows then stay as they were).
function rawRows(rawAdcData, analogInputs) {
    if (!analogInputs || !analogInputs.pin || !rawAdcData || rawAdcData.length !== analogInputs.pin.length)
        return null
    var rows = []
    for (var i = 0; i < analogInputs.pin.length; ++i)
        rows.push({ inputDesc: String(analogInputs.description[i]), pinText: String(analogInputs.pin[i]),
                    dataValue: rawReadingText(i, rawAdcData[i]) })
    return rows
}

// ---------------------------------------------------------------- gears

var minGears = 2
var maxGears = 12
// A ratio is kept as an unsigned 16-bit count of thousandths.
var ratioFrom = 0.001
var ratioTo = 65.535

function gearCount(stored) {
    return Math.max(minGears, Math.min(maxGears, stored))
}

// A ratio in thousandths as shown: "3.900".
function ratioText(thousandths) {
    var t = Math.round(thousandths)
    var frac = t % 1000
    return Math.floor(t / 1000) + "." + (frac < 10 ? "00" : frac < 100 ? "0" : "") + frac
}

// A typed ratio ("," read as ".") in thousandths, halves up; null when it is
// no number, has a fourth decimal or lies outside 0.001 .. 65.535.
function ratioFromText(text) {
    var s = String(text).replace(",", ".")
    if (!/^[0-9]*\.?[0-9]{0,3}$/.test(s) || s === "" || s === ".")
        return null
    var r = Math.floor(parseFloat(s) * 1000 + 0.5)
    return (r >= 1 && r <= 65535) ? r : null
}

// A ratio from a field's value, in thousandths.
function ratioFromValue(x) {
    return Math.floor(x * 1000 + 0.5)
}

// The rows of the ratio panel for a gear count: the final drive, then gears
// 1 to count, each with its stored ratio (0 when the list holds none).
function gearRows(diffRatio, gearRatios, count) {
    var rows = [{ gearNum: 0, gearRatio: diffRatio }]
    var n = gearCount(count)
    for (var i = 1; i <= n; ++i) {
        var v = gearRatios && i - 1 < gearRatios.length ? gearRatios[i - 1] : 0
        rows.push({ gearNum: i, gearRatio: v })
    }
    return rows
}

// The wheel-size chooser: its prompt, then one row per gear.
function wheelChooserRows(count) {
    var rows = [{ text: "Выберите передачу, по которой калибровать размер колеса" }]
    var n = gearCount(count)
    for (var i = 1; i <= n; ++i)
        rows.push({ text: " по " + i + " передаче" })
    return rows
}

// Whether a calibration result names a gear the panel shows.
function gearResultFits(num, count) {
    return num >= 1 && num <= gearCount(count)
}

// gearRatios with element gear - 1 replaced, the rest unchanged.
function withGearRatio(gearRatios, gear, thousandths) {
    var list = []
    for (var i = 0; i < gearRatios.length; ++i)
        list.push(gearRatios[i])
    if (gear >= 1 && gear <= list.length)
        list[gear - 1] = thousandths
    return list
}

// ---------------------------------------------------------------- speed by GPS

// Positioning methods as the position source reports them.
var SatellitePositioningMethods = 0x000000ff
var AllPositioningMethods = 0xffffffff

// Whole km/h of a ground speed in m/s, halves up; no number counts as 0.
function kmhFromMps(mps) {
    var v = Number(mps)
    if (mps === null || mps === undefined || !isFinite(v) || v <= 0)
        return 0
    // the epsilon keeps a speed that is exactly a half after the product
    return Math.floor(v * 3.6 + 0.5 + 1e-9)
}

// GPS mode: a satellite source (or one offering all methods) without error. Once
// the source's error state has changed, only a phone or tablet keeps it: on a
// desktop computer a positioning error ends GPS mode for good.
function gpsModeOn(supportedMethods, errorPresent, errorStateChanged, isMobile) {
    var m = supportedMethods >>> 0
    return (m === SatellitePositioningMethods || m === AllPositioningMethods) && !errorPresent
        && (!errorStateChanged || isMobile === true)
}

// The calibration command of pulse input portN (0..3).
function speedCommand(portN) {
    return SpeedSensor_1_GpsCalibration + portN
}

// The speed sent: the GPS speed in GPS mode, else the 60 km/h the user holds.
function calibrationSpeed(gpsMode, gpsSpeed) {
    return gpsMode ? gpsSpeed : 60
}
