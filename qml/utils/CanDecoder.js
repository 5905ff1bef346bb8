.pragma library
.import "RichText.js" as RichText
.import "ChannelRules.js" as Channels
.import "Capitals.js" as Capitals

// A CAN decoder slot: how a value is taken out of a received 8-byte frame (byte
// position, size, sign, byte order, frame of a frame chain, mask) and scaled
// (multiplier, divider, offset), what it does when its frame stops coming, and
// which calibration table it goes through.
//
// The functions work on any record with the decoder fields of
// VeskoUserCanAnalogInput (dataByteIndex, isSize16Bit, isSignedValue,
// isSwapBytes, frameId, canInMessageIndex, dataMask, isSetupByMask,
// dataValueMultiplier, dataValueDivider, dataValueOffset, isSetValueOnTimeout,
// dataValueOnTimeout, analogTableId, isInputEnabled) and on lists of receive
// messages with isFrameSet; a plain JS object with those members will do.

var int16Min = -32768
var int16Max = 32767
var frameBytes = 8
// The settings block keeps a frame index in 6 bits; opening a slot resets any
// index above 60 to 0, so the editor offers 0..60.
var frameIdMax = 60
// Receive messages a slot can name.
var receiveMessages = 8

// The data-size list of the decoder editor, in order.
var sizeRows = [
    { text: "8bit(unsigned)", isSize16Bit: false, signed: false },
    { text: "8bit(signed)", isSize16Bit: false, signed: true },
    { text: "16bit(unsigned)", isSize16Bit: true, signed: false },
    { text: "16bit(signed)", isSize16Bit: true, signed: true }
]

// The byte-order list: row 0 low byte first, row 1 high byte first (isSwapBytes).
var byteOrderRows = [
    { text: "младший байт первый(LS first)" },
    { text: "поменять местами(MS first, старший байт первый)" }
]

function fullMask(is16) {
    return is16 ? 0xFFFF : 0xFF
}

function sizeRow(is16, signed) {
    for (var i = 0; i < sizeRows.length; ++i) {
        if (sizeRows[i].isSize16Bit === is16 && sizeRows[i].signed === signed)
            return i
    }
    return 0
}

// Byte positions of the value's low byte: 0..7 for 8 bits; for 16 bits 0..6 with
// the high byte after the low one, 1..7 with the high byte before it.
function byteRange(is16, msFirst) {
    if (!is16)
        return { from: 0, to: frameBytes - 1 }
    return msFirst ? { from: 1, to: frameBytes - 1 } : { from: 0, to: frameBytes - 2 }
}

function inRange(v, range) {
    return v >= range.from && v <= range.to
}

// The record's receive message is a chain of frames told apart by an index. A
// message number of 8 or more names no message, so no chain.
function hasFrameChain(messages, index) {
    return index >= 0 && index < receiveMessages && messages && index < messages.length
        && messages[index].isFrameSet === true
}

// Repairs a record as its editor opens: a zero or (for a signed value) partial
// mask becomes the full mask, a byte position outside the range of the size and
// order its minimum (unless keepByte: the editor then only shows a byte in range
// and the stored one stays until the user sets it), a zero multiplier or divider
// 1, a frame index above 60 0, and the slot is marked in use. True when a repair
// must be flagged as a change (the byte, the scaling and the frame index; the
// mask and the in-use mark are what the record means anyway).
function repairOnOpen(r, keepByte) {
    var flag = false
    var full = fullMask(r.isSize16Bit)
    if ((r.dataMask === 0 || r.isSignedValue) && r.dataMask !== full)
        r.dataMask = full
    var range = byteRange(r.isSize16Bit, r.isSize16Bit && r.isSwapBytes)
    if (!keepByte && !inRange(r.dataByteIndex, range)) {
        r.dataByteIndex = range.from
        flag = true
    }
    if (r.dataValueMultiplier === 0) {
        r.dataValueMultiplier = 1
        flag = true
    }
    if (r.dataValueDivider === 0) {
        r.dataValueDivider = 1
        flag = true
    }
    if (r.frameId > frameIdMax) {
        r.frameId = 0
        flag = true
    }
    r.isInputEnabled = true
    return flag
}

// A new data size (row of sizeRows): the full mask of the size, low byte first,
// and the byte position pulled into the new range.
function applySize(r, row) {
    var s = sizeRows[row]
    r.isSize16Bit = s.isSize16Bit
    r.isSignedValue = s.signed
    r.dataMask = fullMask(s.isSize16Bit)
    r.isSetupByMask = false
    r.isSwapBytes = false
    var range = byteRange(s.isSize16Bit, false)
    r.dataByteIndex = Math.min(range.to, Math.max(range.from, r.dataByteIndex))
}

// A new byte order of a 16-bit value: the byte position pulled into its range.
function applyByteOrder(r, msFirst) {
    r.isSwapBytes = msFirst
    var range = byteRange(r.isSize16Bit, r.isSize16Bit && msFirst)
    r.dataByteIndex = Math.min(range.to, Math.max(range.from, r.dataByteIndex))
}

// Values an editor may write. A mask of 0 keeps no bit (the value would always
// be 0); a multiplier or divider of 0 makes no sense either.
function acceptMask(value, limit) {
    return value >= 1 && value <= limit
}

function acceptScale(value) {
    return value !== 0 && value >= int16Min && value <= int16Max
}

function acceptInt16(value) {
    return value >= int16Min && value <= int16Max
}

// Writes an accepted mask; a mask narrower than the full one is flagged as such.
function writeMask(r, value) {
    r.dataMask = value
    r.isSetupByMask = value !== fullMask(r.isSize16Bit)
}

// The row of a table list ({text, tableId}) for a stored table id; 0 ("нет")
// when the list has no such table.
function tableRow(tables, tableId) {
    for (var i = 0; i < tables.length; ++i) {
        if (tables[i].tableId === tableId)
            return i
    }
    return 0
}

// The frame as its editor draws it: W of the eight bytes (first..first+W-1),
// 8W bit cells, most significant bit first in each byte. Each cell tells whether
// it belongs to the value (inValue), whether its mask bit is set (marked), the
// value bit number it shows (text, marked cells only) and the bit number of the
// frame above it (top). Shades mark bytes beyond the window on either side.
// The window of W whole bytes (3 on the bit inputs' panel, 5 on the decoders')
// keeps the decoded byte in its middle except near the ends of the frame.
function windowFirst(byteIndex, windowBytes) {
    return Math.min(frameBytes - windowBytes, Math.max(0, byteIndex - Math.floor((windowBytes - 1) / 2)))
}

function bitMap(byteIndex, is16, msFirst, mask, windowBytes) {
    var w = windowBytes === undefined ? 5 : windowBytes
    var first = windowFirst(byteIndex, w)
    var low = byteIndex
    var high = is16 ? (msFirst ? byteIndex - 1 : byteIndex + 1) : -1
    var m = mask & fullMask(is16)
    var cells = []
    for (var k = 0; k < 8 * w; ++k) {
        var b = first + (k >> 3)
        var j = k & 7
        var n = b === low ? 7 - j : (b === high ? 15 - j : -1)
        var marked = n >= 0 && ((m >> n) & 1) === 1
        cells.push({ inValue: n >= 0, marked: marked, text: marked ? String(n) : "", top: 8 * first + k })
    }
    var bytes = []
    for (var p = 0; p < w; ++p)
        bytes.push(first + p)
    return { first: first, cells: cells, bytes: bytes, leftShade: first > 0, rightShade: first + w < frameBytes }
}

function bitCellColor(cell) {
    if (!cell.inValue)
        return "lightGray"
    return cell.marked ? "#88D0F0" : "white"
}

function black(text) {
    return "<font color='#000000'>" + text + "</font>"
}

// The summary of a record that a sensor row shows (rich text: the values in
// black, the captions in the row's colour). The PDM's data-input rows leave out
// the mask and the byte order (brief).
function summary(r, messages, brief) {
    var t = "БАЙТ: " + black("#" + r.dataByteIndex)
    t += " ТИП: " + black((r.isSignedValue ? "SIGNED" : "UNSIGNED") + "_" + (r.isSize16Bit ? "16bit" : "8bit"))
    if (r.isSetupByMask && !brief)
        t += "<br>МАСКА: " + black(r.dataMask.toString(16).toUpperCase())
    if (r.isSize16Bit && !brief)
        t += "<br>Порядок байт: " + black(r.isSwapBytes ? "старший первый" : "младший первый")
    if (r.isSetValueOnTimeout)
        t += "<br>ЗНАЧЕНИЕ ПРИ ТАЙМАУТЕ: " + black(String(r.dataValueOnTimeout))
    else
        t += "<br>ПРИ ТАЙМАУТЕ: " + black("ПОСЛЕДНЕЕ ЗНАЧ.")
    if (hasFrameChain(messages, r.canInMessageIndex))
        t += "<br>ИНДЕКС В ЦЕПОЧКЕ КАДРОВ: " + black(String(r.frameId))
    return t
}

// ---- receive and transmit messages ----

var stdIdMax = 0x7FF
var extIdMax = 0x1FFFFFFF
var timeoutMin = 100
var timeoutMax = 60000
var timeoutDefault = 2000

// Frame size names; entry n-1 names n bytes.
var frameSizeNames = ["1 байт", "2 байта", "3 байта", "4 байта", "5 байт", "6 байт", "7 байт", "8 байт"]

// The identifier types of a message row: not used, standard, extended.
var idTypeRows = [{ text: "не используется" }, { text: "Standart ID ->" }, { text: "Extended ID ->" }]

// Transmit rates, stored as the period.
var rateRows = [
    { text: "1 гц", timeMs: 1000 },
    { text: "2 гц", timeMs: 500 },
    { text: "5 гц", timeMs: 200 },
    { text: "10 гц", timeMs: 100 },
    { text: "20 гц", timeMs: 50 },
    { text: "50 гц", timeMs: 20 }
]

// The row of a period; -1 for a period the list does not hold.
function rateRow(ms) {
    for (var i = 0; i < rateRows.length; ++i) {
        if (rateRows[i].timeMs === ms)
            return i
    }
    return -1
}

function idTypeIndex(m) {
    return !m.isMessageEnabled ? 0 : (m.isIdExtended ? 2 : 1)
}

function idLimit(typeIndex) {
    return typeIndex === 1 ? stdIdMax : extIdMax
}

// A new identifier type of message number i: "не используется" puts the message
// into its free state (the model's reset), a type cuts the identifier to its
// range; a frame size the record cannot mean becomes 8.
function applyIdType(m, typeIndex, i) {
    if (typeIndex === 0) {
        m.reset(i)
    } else {
        m.isMessageEnabled = true
        m.isIdExtended = typeIndex === 2
        m.canId = (m.canId & idLimit(typeIndex)) >>> 0
    }
    if (m.frameSize === 0 || m.frameSize > frameBytes)
        m.frameSize = frameBytes
}

// Duplicate marks: a message in use whose identifier another message in use
// has with the same type (a standard and an extended identifier are distinct).
function similarIds(messages) {
    var out = []
    for (var m = 0; m < messages.length; ++m) {
        var a = messages[m]
        var same = false
        for (var k = 0; a.isMessageEnabled && k < messages.length && !same; ++k) {
            var b = messages[k]
            same = k !== m && b.isMessageEnabled && b.canId === a.canId && b.isIdExtended === a.isIdExtended
        }
        out.push(same)
    }
    return out
}

function timeoutValid(ms) {
    return ms >= timeoutMin && ms <= timeoutMax
}

// The timeout a receive row shows: a stored one outside 100..60000 ms shows as
// 2000 ms until the panel opens and stores it.
function shownTimeout(ms) {
    return timeoutValid(ms) ? ms : timeoutDefault
}

function frameIdMaskValid(mask) {
    return mask >= 1 && mask <= 0xFF
}

// The description of a receive message row.
function inMessageText(m) {
    var t = ""
    if (m.frameSize >= 1 && m.frameSize <= frameBytes)
        t += "РАЗМЕР: " + black(frameSizeNames[m.frameSize - 1].toUpperCase()) + "<br>"
    t += "ТАЙМАУТ: " + black((shownTimeout(m.timeoutMillis) / 1000).toFixed(1) + " СЕК") + "<br>"
    t += "ТИП: " + black(m.isFrameSet ? "ЦЕПОЧКА КАДРОВ" : "ОДИНОЧНЫЙ КАДР")
    return t
}

// The rows of a message chooser: the enabled receive messages, in order.
function enabledMessageRows(messages) {
    var rows = []
    for (var i = 0; i < messages.length; ++i) {
        if (messages[i].isMessageEnabled)
            rows.push({ text: messages[i].getCanIdStr(), idd: i })
    }
    return rows
}

// The chooser row of a stored message index; -1 when the message is not offered
// (disabled or no message at all): the row waits for the user's choice.
function messageRow(rows, index) {
    for (var i = 0; i < rows.length; ++i) {
        if (rows[i].idd === index)
            return i
    }
    return -1
}

// ---- CAN bit inputs ----

// The timeout options of a bit input, with the flags each one writes.
var bitTimeoutRows = [
    { text: "Последнее состояние", reset: false, set: false, shown: "ПОСЛЕДНЕЕ СОСТ." },
    { text: "Сбросить", reset: true, set: false, shown: "СБРОС" },
    { text: "Активный", reset: false, set: true, shown: "АКТИВНЫЙ" }
]

function bitTimeoutRow(r) {
    return r.isResetOnTimeout ? 1 : (r.isSetOnTimeout ? 2 : 0)
}

function lowestBit(mask) {
    for (var b = 0; b < 8; ++b) {
        if ((mask >> b) & 1)
            return b
    }
    return 0
}

// Repairs a bit input as its panel opens: no mask becomes bit 0, a chain index
// the record cannot keep becomes 0. True when something was repaired.
function repairBitInput(r) {
    var flag = false
    if (r.dataMask === 0) {
        r.dataMask = 1
        flag = true
    }
    if (r.frameId > frameIdMax) {
        r.frameId = 0
        flag = true
    }
    return flag
}

function bitInputText(r, messages) {
    var t = "БАЙТ: " + black("#" + r.dataByteIndex)
    if (r.isSetupByMask)
        t += " ПО МАСКЕ: " + black("0x" + r.dataMask.toString(16).toUpperCase())
    else
        t += " БИТ: " + black("#" + lowestBit(r.dataMask))
    t += "<br>ПРИ ТАЙМАУТЕ: " + black(bitTimeoutRows[bitTimeoutRow(r)].shown)
    if (hasFrameChain(messages, r.canInMessageIndex))
        t += "<br>ИНДЕКС В ЦЕПОЧКЕ КАДРОВ: " + black(String(r.frameId))
    return t
}

// Naming an input switches it on or off; one switched on points at the first
// enabled receive message (firstIdd, 0 when none) and gets fresh decoding.
// True when the input was switched on by this name.
function applyInputName(r, text, firstIdd, freshDecoding) {
    var name = text.trim()
    var wasOn = r.isInputEnabled
    r.inputName = name
    r.isInputEnabled = name.length > 0
    if (wasOn || !r.isInputEnabled)
        return false
    r.canInMessageIndex = firstIdd
    freshDecoding(r)
    return true
}

// ---- transmit data fields ----

// The size list of a transmit field; a 16-bit field is stored with size 15.
var outSizeRows = [
    { text: "1bit(unsigned)", sizeId: 1, signed: false },
    { text: "2bit(unsigned)", sizeId: 2, signed: false },
    { text: "4bit(unsigned)", sizeId: 4, signed: false },
    { text: "8bit(unsigned)", sizeId: 8, signed: false },
    { text: "8bit(signed)", sizeId: 8, signed: true },
    { text: "16bit(unsigned)", sizeId: 15, signed: false },
    { text: "16bit(signed)", sizeId: 15, signed: true }
]

// The row of a stored size and sign; -1 when no row means it.
function outSizeRow(size, signed) {
    for (var i = 0; i < outSizeRows.length; ++i) {
        if (outSizeRows[i].sizeId === size && outSizeRows[i].signed === signed)
            return i
    }
    return -1
}

function outSizeName(size, signed) {
    var row = outSizeRow(size, signed)
    return row < 0 ? " - " : outSizeRows[row].text
}

// Byte positions of a field's (low) byte.
function outByteRange(size, msFirst) {
    return byteRange(size > 8, msFirst)
}

// The highest start bit of a field: fields below 8 bits fit in their byte.
function outBitMax(size) {
    return size > 8 ? 7 : Math.max(0, 8 - size)
}

var channelTypeNames = {
    0: "Нет", 1: "PDM: Цифровые входы", 2: "PDM: Аналоговые входы", 3: "PDM: Состояние выходов",
    4: "PDM: Ток выхода", 5: "PDM: Флаг перегрузки выхода", 10: "PDM: Флаг ошибки выхода", 6: "Константа",
    8: "PDM: Счетчики", 7: "PDM: Глобальная функция", 19: "PDM: Данные PDM", 11: "Vesko: Данные показателей",
    14: "Данные ECU", 15: "Кейпад 1", 16: "Кейпад 2", 17: "Кейпад 3", 18: "Кейпад 4",
    12: "Vesko: Цифровые входы", 13: "Vesko: Состояние выходов", 29: "Vesko: CAN Цифровые входы"
}

function channelTypeName(type) {
    var t = channelTypeNames[type]
    return t === undefined ? "" : t
}

// Entries in use (a source type other than "none"), by entry index: rows stand
// for these, gaps included.
function usedFields(fields) {
    var out = []
    for (var i = 0; i < fields.length; ++i) {
        if (fields[i].inChannelType !== 0)
            out.push(i)
    }
    return out
}

function firstFreeField(fields) {
    for (var i = 0; i < fields.length; ++i) {
        if (fields[i].inChannelType === 0)
            return i
    }
    return -1
}

// Repairs a field as its editor opens: size 0 becomes 8 bits, a zero multiplier
// or divider 1, a start bit past the size's maximum 0. A size and sign no row
// means are left alone. True when something was repaired.
function repairFieldOnOpen(f) {
    var flag = false
    if (f.dataSize === 0) {
        f.dataSize = 8
        flag = true
    }
    if (f.dataValueMultiplier === 0) {
        f.dataValueMultiplier = 1
        flag = true
    }
    if (f.dataValueDivider === 0) {
        f.dataValueDivider = 1
        flag = true
    }
    if (f.dataBitIndex > outBitMax(f.dataSize)) {
        f.dataBitIndex = 0
        flag = true
    }
    return flag
}

// The frame's 8 x 8 bit map of a transmit message. Cell 0 of a byte is its bit 7.
// Each cell: active (some field takes it), isInFrameSize, text ("x" or the bit
// number within the selected field), color, parent (the last field that claimed
// it). errors[d]: field d claims a bit an earlier field took, lies (in part)
// beyond the frame, or has bits outside the 8 bytes (a stored byte above 7, a
// start bit past bit 0, a high byte before byte 0 or after byte 7), which are
// skipped. selected: the field being edited or pressed, 255 none.
function transmitMap(frameSize, fields, selected) {
    var bytes = []
    for (var b = 0; b < frameBytes; ++b) {
        var row = []
        for (var c = 0; c < 8; ++c)
            row.push({ active: false, isInFrameSize: b < frameSize, text: "x", color: "lightGray", parent: -1 })
        bytes.push(row)
    }
    var errors = []
    for (var d = 0; d < fields.length; ++d) {
        errors.push(false)
        var f = fields[d]
        if (f.inChannelType === 0)
            continue
        var isSel = d === selected
        var overlap = isSel ? "#ffff00" : "red"
        var own = isSel ? "#88d0f0" : "#ffffff"
        var claims = []
        var low = f.dataByteIndex
        if (f.dataSize >= 8) {
            var high = f.isSwapBytes ? low - 1 : low + 1
            for (c = 0; c < 8; ++c) {
                claims.push([low, c, 7 - c])
                if (f.dataSize > 8)
                    claims.push([high, c, 15 - c])
            }
        } else {
            for (var j = 0; j < f.dataSize; ++j)
                claims.push([low, 7 - j - f.dataBitIndex, j])
        }
        for (var k = 0; k < claims.length; ++k) {
            var bi = claims[k][0], ci = claims[k][1]
            if (bi < 0 || bi >= frameBytes || ci < 0 || ci > 7) {
                errors[d] = true
                continue
            }
            var cell = bytes[bi][ci]
            cell.parent = d
            if (cell.active) {
                if (isSel || selected === 255)
                    cell.color = overlap
                errors[d] = true
            } else {
                cell.active = true
                cell.text = isSel ? claims[k][2] : "x"
                cell.color = own
            }
        }
    }
    for (b = Math.max(0, frameSize); b < frameBytes; ++b) {
        for (c = 0; c < 8; ++c) {
            var fc = bytes[b][c]
            if (fc.active && fc.color === "#ffffff") {
                fc.color = "red"
                if (fc.parent >= 0)
                    errors[fc.parent] = true
            }
        }
    }
    return { bytes: bytes, errors: errors }
}

// Bytes beyond the frame are faint unless they show the selected field or an error.
function transmitCellOpacity(cell) {
    var c = cell.color
    return cell.isInFrameSize || c === "#88d0f0" || c === "red" || c === "#ffff00" ? 1 : 0.05
}

// The two-line description of a transmit field's row; source is plain text.
function transmitRowText(f, isError, source) {
    var t = "<table width='100%'><tr>"
    t += "<td width='60%'>Тип: <font color='#000000'>" + channelTypeName(f.inChannelType) + "</font></td>"
    t += isError ? "<td width='60%'><font color='#FF0000'>Младший байт:#"
                 : "<td width='60%'>Младший байт:<font color='#000000'>#"
    t += f.dataByteIndex + "</font></td></tr><tr>"
    var src = f.inChannelType === 6 ? String(f.constantData) : RichText.escape(source)
    t += "<td width='40%'>Источник: <font color='#000000'>" + src + "</font></td>"
    t += "<td width='40%'>Размер:<font color='#000000'>#" + outSizeName(f.dataSize, f.isSignedValue) + "</font></td>"
    t += "</tr></table>"
    return t
}

// The source types a transmit field may take, by device. The PDM offers its
// counters and global functions only while some function slot is one (bits 1
// and 6 of configBits).
function transmitTypeRows(isPdm, functions) {
    if (!isPdm)
        return [{ text: "Vesko: Данные показателей", channelTypeIndex: 11 },
                { text: "Vesko: Цифровые входы", channelTypeIndex: 12 },
                { text: "Константа", channelTypeIndex: 6 }]
    var counters = false, globals = false
    for (var i = 0; i < functions.length; ++i) {
        counters = counters || ((functions[i].configBits >> 1) & 1) === 1
        globals = globals || ((functions[i].configBits >> 6) & 1) === 1
    }
    var rows = [{ text: "Цифровые входы PDM", channelTypeIndex: 1 },
                { text: "Состояние выходов PDM", channelTypeIndex: 3 },
                { text: "Ток выхода PDM", channelTypeIndex: 4 },
                { text: "Флаг перегрузки выхода PDM", channelTypeIndex: 5 },
                { text: "Флаг ошибки выхода PDM", channelTypeIndex: 10 },
                { text: "Константа", channelTypeIndex: 6 }]
    if (counters)
        rows.push({ text: "Счетчики", channelTypeIndex: 8 })
    if (globals)
        rows.push({ text: "Глобальная функция", channelTypeIndex: 7 })
    rows.push({ text: "Данные PDM", channelTypeIndex: 19 },
              { text: "Vesko: Данные показателей", channelTypeIndex: 11 },
              { text: "Данные ECU", channelTypeIndex: 14 })
    for (var k = 1; k <= 4; ++k)
        rows.push({ text: "Кейпад " + k, channelTypeIndex: 14 + k })
    return rows
}

// What a new field starts with: the PDM's first input, or the dash's engine speed.
function newFieldSource(isPdm) {
    return isPdm ? { type: 1, channel: 0 } : { type: 11, channel: 16 }
}

var pdmDataNames = ["Температура", "Общий ток", "Напряжение", "Есть ли связь с Vesko", "Есть ли связь с ECU"]

// The channels of one source type. src: { inputs, outputs, functions, sensors,
// userSensors, ecuProtocol, keypads, pins } (the PDM's and the dash's lists).
// The user's names in a row (inputs, outputs, functions, user gauges, keypad
// buttons) are marked: shown as written.
function transmitChannelRows(type, src) {
    var rows = []
    var i
    function functionsWithBit(bit) {
        for (var f = 0; f < src.functions.length; ++f) {
            if ((src.functions[f].configBits >> bit) & 1)
                rows.push({ text: Capitals.asWritten(src.functions[f].functionName), channelIndex: f })
        }
    }
    switch (type) {
    case 1:
        for (i = 0; i < Math.min(20, src.inputs.length); ++i)
            rows.push({ text: "Вход #" + (i + 1) + " " + Capitals.asWritten(src.inputs[i].inputName), channelIndex: i })
        break
    case 3: case 4: case 5: case 10:
        for (i = 0; i < Math.min(30, src.outputs.length); ++i)
            rows.push({ text: "Выход #" + (i + 1) + " " + Capitals.asWritten(src.outputs[i].outputName), channelIndex: i })
        break
    case 19:
        for (i = 0; i < pdmDataNames.length; ++i)
            rows.push({ text: pdmDataNames[i], channelIndex: i })
        break
    case 7:
        functionsWithBit(6)
        break
    case 8:
        functionsWithBit(1)
        break
    case 11:
        for (i = 1; i < Math.min(32, src.sensors.length); ++i) {
            if (src.sensors[i].enable || src.sensors[i].sensorID === 16)
                rows.push({ text: src.sensors[i].sensorName, channelIndex: src.sensors[i].sensorID })
        }
        for (i = 0; i < Math.min(32, src.userSensors.length); ++i) {
            if (src.userSensors[i].enable)
                rows.push({ text: Capitals.asWritten(src.userSensors[i].sensorName), channelIndex: src.userSensors[i].sensorID })
        }
        break
    case 14:
        for (i = 1; src.ecuProtocol > 0 && i < Math.min(32, src.sensors.length); ++i) {
            if (src.sensors[i].ecuProtocolsSupport.indexOf(src.ecuProtocol) >= 0)
                rows.push({ text: src.sensors[i].sensorName, channelIndex: src.sensors[i].sensorID })
        }
        break
    case 15: case 16: case 17: case 18:
        var names = src.keypads[type - 15].buttonsNames
        for (i = 0; i < 16; ++i)
            rows.push({ text: "Кнопка #" + (i + 1) + " " + Capitals.asWritten(i < names.length ? names[i] : ""), channelIndex: i })
        break
    case 12:
        for (i = 0; i < src.pins.length; ++i) {
            if (i !== 1 && i !== 2)
                rows.push({ text: Channels.digitalInputText(src.pins[i], i), channelIndex: i })
        }
        break
    }
    return rows
}

function rowOfKey(rows, key, value) {
    for (var i = 0; i < rows.length; ++i) {
        if (rows[i][key] === value)
            return i
    }
    return -1
}

// The DEC/HEX choice of a device's messages (1 hexadecimal, 0 decimal): a stored
// list of another length than the messages' is replaced by zeros.
function idFormats(stored, count) {
    if (stored && stored.length === count)
        return stored
    var list = []
    for (var i = 0; i < count; ++i)
        list.push(0)
    return list
}

function withIdFormat(list, i, isHex) {
    var out = list.slice()
    out[i] = isHex ? 1 : 0
    return out
}

// Inputs in use whose stored receive message the chooser does not offer while it
// offers some: they wait for the user's choice (the settings' save would free them).
function pendingInputs(inputs, rows) {
    var out = []
    for (var i = 0; rows.length > 0 && i < inputs.length; ++i) {
        if (inputs[i].isInputEnabled && messageRow(rows, inputs[i].canInMessageIndex) < 0)
            out.push(i)
    }
    return out
}

var pendingLeaveText = "Некоторые изменения не будут применены\n\nВы не выбрали пункт списка\n(отмечено красным цветом)!\n\nВсе равно выйти?"
