.pragma library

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
// order its minimum, a zero multiplier or divider 1, a frame index above 60 0,
// and the slot is marked in use. True when a repair must be flagged as a change
// (the byte, the scaling and the frame index; the mask and the in-use mark are
// what the record means anyway).
function repairOnOpen(r) {
    var flag = false
    var full = fullMask(r.isSize16Bit)
    if (r.dataMask === 0 || r.isSignedValue)
        r.dataMask = full
    var range = byteRange(r.isSize16Bit, r.isSize16Bit && r.isSwapBytes)
    if (!inRange(r.dataByteIndex, range)) {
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

// The frame as its editor draws it: five of the eight bytes (first..first+4),
// 40 bit cells, most significant bit first in each byte. Each cell tells whether
// it belongs to the value (inValue), whether its mask bit is set (marked), the
// value bit number it shows (text, marked cells only) and the bit number of the
// frame above it (top). Shades mark bytes beyond the window on either side.
function bitMap(byteIndex, is16, msFirst, mask) {
    var first = Math.min(frameBytes - 5, Math.max(0, byteIndex - 2))
    var low = byteIndex
    var high = is16 ? (msFirst ? byteIndex - 1 : byteIndex + 1) : -1
    var m = mask & fullMask(is16)
    var cells = []
    for (var k = 0; k < 40; ++k) {
        var b = first + (k >> 3)
        var j = k & 7
        var n = b === low ? 7 - j : (b === high ? 15 - j : -1)
        var marked = n >= 0 && ((m >> n) & 1) === 1
        cells.push({ inValue: n >= 0, marked: marked, text: marked ? String(n) : "", top: 8 * first + k })
    }
    var bytes = []
    for (var p = 0; p < 5; ++p)
        bytes.push(first + p)
    return { first: first, cells: cells, bytes: bytes, leftShade: first > 0, rightShade: first + 4 < frameBytes - 1 }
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
// black, the captions in the row's colour).
function summary(r, messages) {
    var t = "БАЙТ: " + black("#" + r.dataByteIndex)
    t += " ТИП: " + black((r.isSignedValue ? "SIGNED" : "UNSIGNED") + "_" + (r.isSize16Bit ? "16bit" : "8bit"))
    if (r.isSetupByMask)
        t += "<br>МАСКА: " + black(r.dataMask.toString(16).toUpperCase())
    if (r.isSize16Bit)
        t += "<br>Порядок байт: " + black(r.isSwapBytes ? "старший первый" : "младший первый")
    if (r.isSetValueOnTimeout)
        t += "<br>ЗНАЧЕНИЕ ПРИ ТАЙМАУТЕ: " + black(String(r.dataValueOnTimeout))
    else
        t += "<br>ПРИ ТАЙМАУТЕ: " + black("ПОСЛЕДНЕЕ ЗНАЧ.")
    if (hasFrameChain(messages, r.canInMessageIndex))
        t += "<br>ИНДЕКС В ЦЕПОЧКЕ КАДРОВ: " + black(String(r.frameId))
    return t
}
