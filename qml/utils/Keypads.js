.pragma library
.import "ConditionRules.js" as Cond

// The CAN keypads of the PDM (four) and the dash (two): the model catalogue,
// what each model allows, the config bits behind the use and configure
// switches, the id texts, brightness nibbles, colours, button rows, lamp
// fields and the modes of the PDM keypads' extra inputs. The pages only bind.

// Keypad models (DeviceModelId values).
var Type = {
    Keypad7: 8, Keypad8: 9, BlinkMarine12: 10, BlinkMarineUpTo8: 11, GrayHillCanOpen: 12,
    Link: 20, BmwIDrive: 21, GrayHillJ1939: 23, TarnI: 24, BlinkMarine10: 26, TarnRgb: 27
}

// Config bits of a keypad record.
var Bit = { Configure: 0x01, Sleep: 0x02, Use: 0x04, InUse: 0x05 }

// The models a user can choose, in the order the model chooser lists them.
var catalogue = [
    { text: "Vesko 1x7", shortName: "Vesko 1x7", idd: Type.Keypad7, defaultCanId: 0x118, defaultSerial: 0xFFFF },
    { text: "Vesko 2x4", shortName: "Vesko 2x4", idd: Type.Keypad8, defaultCanId: 0x118, defaultSerial: 0xFFFF },
    { text: "Blink Marine 4-8 (Link, Ecumaster ID 0x15)", shortName: "Blink Marine 4-8 (Link, Ecumaster...)",
      idd: Type.BlinkMarineUpTo8, defaultCanId: 0x180, defaultSerial: 0x15 },
    { text: "Blink Marine 10 (Link, Ecumaster ID 0x15)", shortName: "Blink Marine 10 (Link, Ecumaster...)",
      idd: Type.BlinkMarine10, defaultCanId: 0x180, defaultSerial: 0x15 },
    { text: "Blink Marine 12 (Link, Ecumaster ID 0x15)", shortName: "Blink Marine 12 (Link, Ecumaster...)",
      idd: Type.BlinkMarine12, defaultCanId: 0x180, defaultSerial: 0x15 },
    { text: "GrayHill-CanOpen (Motec use ID 0xA, Haltech use ID 0xC)", shortName: "GrayHill-CanOpen (Motec, Haltech...)",
      idd: Type.GrayHillCanOpen, defaultCanId: 0x700, defaultSerial: 0xA },
    { text: "GrayHill-J1939 (CAN 250kbit)", shortName: "GrayHill-J1939", idd: Type.GrayHillJ1939,
      defaultCanId: 0x000, defaultSerial: 0x80 },
    { text: "BMW iDrive", shortName: "BMW iDrive", idd: Type.BmwIDrive, defaultCanId: 0x267, defaultSerial: 0xFFFF },
    { text: "Tarn-I-X", shortName: "Tarn-I-X", idd: Type.TarnI, defaultCanId: 0x180, defaultSerial: 0x0000 },
    { text: "Tarn-I-X-RGB", shortName: "Tarn-I-X-RGB", idd: Type.TarnRgb, defaultCanId: 0x180, defaultSerial: 0x0000 }
]

// Row of the catalogue for a model, -1 when it is not offered.
function catalogueRow(type) {
    for (var i = 0; i < catalogue.length; ++i) {
        if (catalogue[i].idd === type)
            return i
    }
    return -1
}

function inUse(bits) {
    return (bits & Bit.InUse) !== 0
}

// The suffix naming keypad k of a keypad list: "" past the list or for a model
// outside the catalogue, " -> нет" when it is not in use.
function keypadName(k, keypads) {
    if (!keypads || k < 0 || k >= keypads.length)
        return ""
    var keypad = keypads[k]
    if (!keypad || !inUse(keypad.keypadConfigBits))
        return " -> нет"
    var row = catalogueRow(keypad.keypadType)
    return row < 0 ? "" : " -> " + catalogue[row].shortName
}

// The status line of a keypad's tab.
function statusText(bits) {
    if (bits & Bit.Configure)
        return "Используется"
    if (bits & Bit.Use)
        return "Используется, без настройки"
    return ""
}

function isBlinkMarine(type) {
    return type === Type.BlinkMarineUpTo8 || type === Type.BlinkMarine10 || type === Type.BlinkMarine12
}

// Models several devices may read at once, lighting lamps without being master.
function isSlaveAvailable(type) {
    return type === Type.Keypad7 || type === Type.Keypad8 || type === Type.GrayHillJ1939
}

// What the keypad page offers for a model.
function capabilities(type) {
    var vesko = type === Type.Keypad7 || type === Type.Keypad8
    var bmw = type === Type.BmwIDrive
    var tarn = type === Type.TarnI || type === Type.TarnRgb
    return {
        isVeskoKeypads: vesko,
        isSlaveAvailable: isSlaveAvailable(type),
        isBackBrighnessAvailable: !bmw,
        isLedsBrighnessAvailable: !bmw && !tarn,
        isEcumasterKeypad: isBlinkMarine(type),
        isSerialChangeable: !bmw,
        isCanIdChangeable: tarn,
        isColorChangeable: vesko || isBlinkMarine(type)
    }
}

// Whether this device may drive the keypad's lamps.
function canControlLeds(bits, type) {
    return (bits & Bit.Configure) !== 0 || isSlaveAvailable(type)
}

// ---- the use and configure switches ----

// The switches a record shows.
function switchesOf(bits) {
    return { use: inUse(bits), configure: (bits & Bit.Configure) !== 0 }
}

// The use switch turned on or off: the new config bits and the configure
// switch's state. On the PDM a model for one device only is configured
// whenever it is used; on the dash a keypad is only ever used without
// configuring; turning use off always turns configure off.
function useSwitched(bits, on, isDash, type, configure) {
    var conf = configure
    if (on) {
        bits |= Bit.Use
        if (isDash)
            conf = false
        else if (!isSlaveAvailable(type))
            conf = true
    } else {
        bits &= ~Bit.Use
        conf = false
    }
    bits = conf ? (bits | Bit.Configure) : (bits & ~Bit.Configure)
    return { bits: bits & 0xFF, configure: conf }
}

function configureSwitched(bits, on) {
    return (on ? (bits | Bit.Configure) : (bits & ~Bit.Configure)) & 0xFF
}

// The configure switch is offered on the PDM, for models several devices may
// read, while the keypad is used.
function configureOffered(isDash, type, useOn) {
    return !isDash && isSlaveAvailable(type) && useOn
}

// Caption of the use switch.
function useCaption(isDash, type, configureOn) {
    var plain = "Использовать"
    var slave = "Использовать\nно без настройки"
    if (isDash)
        return slave
    if (isSlaveAvailable(type))
        return configureOn ? plain : slave
    return plain
}

// ---- model change ----

// What picking catalogue row `row` writes into a keypad record: the new type,
// ids, colour and config bits (use and configure off, sleep bit kept). A Blink
// Marine model keeps red and green (they mean nothing to it).
function modelChange(record, row) {
    var m = catalogue[row]
    var w = {
        keypadConfigBits: record.keypadConfigBits & ~Bit.InUse & 0xFF,
        keypadType: m.idd,
        canId: m.defaultCanId,
        keypadSerial: m.defaultSerial
    }
    if (isBlinkMarine(m.idd)) {
        w.blueColor = 7
    } else {
        w.redColor = 3
        w.greenColor = 253
        w.blueColor = 181
    }
    return w
}

// Blink Marine keypads stored with the old ids (keypad id 0xFFFF, CAN id 0x195)
// move to the current ones (0x15, 0x180); null when nothing is to change.
function blinkMarineMigration(record) {
    if (isBlinkMarine(record.keypadType) && record.keypadSerial === 0xFFFF && record.canId === 0x195)
        return { keypadSerial: 0x15, canId: 0x180 }
    return null
}

// ---- ids ----

function hex(v) {
    return (v >>> 0).toString(16).toUpperCase()
}

// "0x05", "0x15", "0x118".
function canIdText(canId) {
    var h = hex(canId)
    return "0x" + (h.length < 2 ? "0" + h : h)
}

// "0x0080", "0xFFFF".
function serialText(serial) {
    var h = hex(serial)
    while (h.length < 4)
        h = "0" + h
    return "0x" + h
}

var CanIdMax = 0x7FF
var SerialMax = 0xFFFF

// ---- brightness ----

function backlightMax(type) {
    return capabilities(type).isVeskoKeypads ? 10 : 15
}
var IndicatorMin = 1
var IndicatorMax = 13

function clamp(v, lo, hi) {
    return Math.max(lo, Math.min(hi, v))
}

// Slider positions of a brightness byte, out-of-range nibbles at the nearest end.
function backlightShown(byte, type) {
    return clamp(byte & 0x0F, 0, backlightMax(type))
}
function indicatorShown(byte) {
    return clamp((byte >> 4) & 0x0F, IndicatorMin, IndicatorMax)
}

// The brightness byte after a slider move.
function withBacklight(byte, value) {
    return ((byte & 0xF0) | (value & 0x0F)) & 0xFF
}
function withIndicator(byte, value) {
    return ((byte & 0x0F) | ((value * 16) & 0xF0)) & 0xFF
}

// ---- Blink Marine colour codes ----

var colourNames = ["Красный", "Зеленый", "Синий", "Желтый", "Голубой", "Фиолетовый", "Белый", "Янтарь",
                   "Желтый / Зеленый"]
var WhiteRow = 6

// Row of the colour list for a stored code; a code outside 1-9 shows white.
function colourRow(code) {
    return code >= 1 && code <= colourNames.length ? code - 1 : WhiteRow
}
function colourCode(row) {
    return row + 1
}

// ---- buttons and lamps ----

function buttonCount(type) {
    switch (type) {
    case Type.Keypad7: return 7
    case Type.Keypad8: return 8
    case Type.BlinkMarineUpTo8: return 8
    case Type.BlinkMarine10: return 10
    case Type.BlinkMarine12: return 12
    default: return 16
    }
}

// The lamps of a button, in the order the page shows them.
var lamps = [
    { colour: "green", caption: "Зеленая лампа", swatch: "green" },
    { colour: "blue", caption: "Синяя лампа", swatch: "blue" },
    { colour: "red", caption: "Красная лампа", swatch: "red" }
]

// Record properties of a lamp colour: its active bits and its slot list.
function lampFields(colour) {
    return { bits: colour + "FunctionsActiveBits",
             slots: "led" + colour.charAt(0).toUpperCase() + colour.slice(1) + "Function" }
}

// Whether button n's lamp of this colour has a condition, and its slot.
function lampOf(record, colour, n) {
    var f = lampFields(colour)
    var slots = record[f.slots]
    return { active: ((record[f.bits] >> n) & 1) === 1, slot: slots && n < slots.length ? slots[n] : 0 }
}

// The record fields after the condition of button n's lamp is removed: the bit
// is cleared, the slot stays (the next apply frees it).
function lampCleared(record, colour, n) {
    var f = lampFields(colour)
    var w = {}
    w[f.bits] = record[f.bits] & ~(1 << n) & 0xFFFF
    return w
}

var PdmSlots = 200
var DashSlots = 60

// The text of a lamp. PDM lamps index the PDM store and are described by
// describePdm(slot); dash lamps index the dash's store and are described by
// describeDash(slot) only while the dash is the selected device (the texts come
// from its block), else by number.
function lampDescription(isDash, lamp, dashSelected, describePdm, describeDash) {
    if (!lamp.active)
        return "Не назначено"
    if (lamp.slot >= (isDash ? DashSlots : PdmSlots))
        return "слот #" + lamp.slot + " вне списка"
    if (!isDash)
        return describePdm(lamp.slot)
    return dashSelected ? describeDash(lamp.slot) : "слот #" + lamp.slot
}

// Opening properties of the condition editor for a PDM keypad's lamp; a slot
// outside the store opens as a new condition.
function editorProps(keypadIndex, n, colour, lamp, functionParent) {
    var fresh = !lamp.active || lamp.slot >= PdmSlots
    return {
        thisFunctionId: fresh ? 0 : lamp.slot,
        isAddNew: fresh,
        parentKeypad: keypadIndex,
        parentKeypadButtonIndex: n,
        parentKeypadButtonColor: colour,
        functionParent: functionParent
    }
}

// The message of a keypad this device may not drive.
function cannotControlLedsText(isDash) {
    var t = "Только кейпады Vesko и Grayhill_J1939 поддерживают управление индикаторами с разных устройств.\n\n"
            + "Текущим кейпадом нужно управлять из мастер пдм, где стоит галочка 'Настроить этот кейпад'"
    if (isDash)
        t += "\n\nПриборная панель не может быть мастер устройством, только PDM"
    return t
}

// ---- extra inputs of a PDM keypad ----

var ExtraInputsShown = 20

var Mode = { Unused: 0, PullDown: 1, Analog: 2, PullUp: 4 }

// The modes input n (0-based) offers, first entry "не используется".
function inputModes(n) {
    var modes = [{ text: "не используется", newConfig: Mode.Unused },
                 { text: "Подтяжка к питанию", newConfig: Mode.PullUp }]
    if (n < 10)
        modes.push({ text: "Подтяжка к 0 В", newConfig: Mode.PullDown })
    else if (n >= 16)
        modes.push({ text: "Аналоговый вход", newConfig: Mode.Analog })
    return modes
}

// Entry of a mode list showing a stored value; a value the list lacks shows
// the first entry and stays stored until the user picks another.
function modeIndex(modes, value) {
    for (var i = 0; i < modes.length; ++i) {
        if (modes[i].newConfig === value)
            return i
    }
    return 0
}

function modeColour(index) {
    return ["#717171", "#83221d", "#2385b2"][index] || "#717171"
}

// A list with entry n replaced (the models take their lists whole).
function withEntry(list, n, value) {
    return Cond.withEntry(list, n, value)
}
