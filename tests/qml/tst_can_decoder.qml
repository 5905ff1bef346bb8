import QtQuick
import QtTest
import VESKO 1.0
import VeskoText 1.0
import "../../qml/utils/CanDecoder.js" as Can

// The CAN decoder slot rules: repairs on opening, size and byte order, the byte
// and bit map, what the editors accept, the summary; the receive and transmit
// message rules, the bit inputs' texts and the transmit map and fields.
TestCase {
    name: "CanDecoder"

    property var dash: testDashSettings

    function init() { failOnWarning(/./) }
    function cleanup() { dash.reloadFromStruct() }

    function record(fields) {
        var r = { dataByteIndex: 0, isSize16Bit: false, isSignedValue: false, isSwapBytes: false, frameId: 0,
                  canInMessageIndex: 0, dataMask: 0, isSetupByMask: false, dataValueMultiplier: 0,
                  dataValueDivider: 0, dataValueOffset: 0, isSetValueOnTimeout: false, dataValueOnTimeout: 0,
                  analogTableId: 0, isInputEnabled: false }
        for (var k in fields || {})
            r[k] = fields[k]
        return r
    }

    function test_repairs_data() {
        return [
            { tag: "never configured", r: {}, flag: true,
              out: { dataMask: 0xFF, dataValueMultiplier: 1, dataValueDivider: 1, dataByteIndex: 0, isInputEnabled: true } },
            { tag: "set up: nothing to repair", flag: false,
              r: { dataMask: 0x0F, dataValueMultiplier: -3, dataValueDivider: 7, dataByteIndex: 7, frameId: 60 },
              out: { dataMask: 0x0F, dataValueMultiplier: -3, dataByteIndex: 7, frameId: 60, isInputEnabled: true } },
            { tag: "16-bit MS first at byte 0", flag: true,
              r: { isSize16Bit: true, isSwapBytes: true, dataMask: 0xFFFF, dataValueMultiplier: 1, dataValueDivider: 1 },
              out: { dataByteIndex: 1 } },
            { tag: "16-bit LS first at byte 7", flag: true,
              r: { isSize16Bit: true, dataByteIndex: 7, dataMask: 0xFFFF, dataValueMultiplier: 1, dataValueDivider: 1 },
              out: { dataByteIndex: 0 } },
            { tag: "16-bit LS first at byte 7, kept as stored", flag: false, keepByte: true,
              r: { isSize16Bit: true, dataByteIndex: 7, dataMask: 0xFFFF, dataValueMultiplier: 1, dataValueDivider: 1 },
              out: { dataByteIndex: 7 } },
            { tag: "8-bit keeps a stored swap", flag: false,
              r: { isSwapBytes: true, dataByteIndex: 0, dataMask: 0xFF, dataValueMultiplier: 1, dataValueDivider: 1 },
              out: { isSwapBytes: true, dataByteIndex: 0 } },
            { tag: "frame 61", flag: true, r: { frameId: 61, dataMask: 1, dataValueMultiplier: 1, dataValueDivider: 1 },
              out: { frameId: 0 } },
            { tag: "signed keeps no partial mask, unflagged", flag: false,
              r: { isSignedValue: true, isSize16Bit: true, dataMask: 0x0FF0, dataValueMultiplier: 1, dataValueDivider: 1 },
              out: { dataMask: 0xFFFF } }
        ]
    }
    function test_repairs(d) {
        var r = record(d.r)
        compare(Can.repairOnOpen(r, d.keepByte === true), d.flag)
        for (var k in d.out)
            compare(r[k], d.out[k], k)
    }

    function test_sizeAndOrder() {
        var r = record({ dataByteIndex: 7, dataMask: 0x0F, isSetupByMask: true })
        Can.applySize(r, 2) // 16bit(unsigned)
        compare([r.dataByteIndex, r.dataMask, r.isSetupByMask, r.isSwapBytes, r.isSize16Bit, r.isSignedValue],
                [6, 0xFFFF, false, false, true, false])
        r = record({ isSize16Bit: true, dataByteIndex: 0 })
        Can.applyByteOrder(r, true)
        compare([r.dataByteIndex, r.isSwapBytes], [1, true])
        Can.applyByteOrder(r, false)
        compare(r.dataByteIndex, 1)
        compare(Can.sizeRow(true, true), 3)
        compare(Can.byteRange(false, true), { from: 0, to: 7 })
    }

    function cellsText(map, from, to) {
        var out = []
        for (var k = from; k <= to; ++k)
            out.push(map.cells[k].text)
        return out.join(",")
    }
    function colours(map, from, to) {
        var out = []
        for (var k = from; k <= to; ++k)
            out.push(Can.bitCellColor(map.cells[k]))
        return out
    }
    function test_bitMap_data() {
        return [
            { tag: "8-bit at 0", v: 0, is16: false, ms: false, mask: 0xFF, bytes: [0, 1, 2, 3, 4], top0: 0,
              left: false, right: true, checks: [[0, 7, "7,6,5,4,3,2,1,0"], [8, 9, ","]],
              grey: [8, 39] },
            { tag: "8-bit at 7, mask 0x81", v: 7, is16: false, ms: false, mask: 0x81, bytes: [3, 4, 5, 6, 7], top0: 24,
              left: true, right: false, checks: [[32, 39, "7,,,,,,,0"]], grey: [0, 31], white: [33, 38] },
            { tag: "16-bit LS first at 3", v: 3, is16: true, ms: false, mask: 0xFFFF, bytes: [1, 2, 3, 4, 5], top0: 8,
              left: true, right: true, checks: [[16, 23, "7,6,5,4,3,2,1,0"], [24, 31, "15,14,13,12,11,10,9,8"]] },
            { tag: "16-bit MS first at 1, mask 0x0FF0", v: 1, is16: true, ms: true, mask: 0x0FF0, bytes: [0, 1, 2, 3, 4],
              top0: 0, left: false, right: true,
              checks: [[0, 7, ",,,,11,10,9,8"], [8, 15, "7,6,5,4,,,,"]], white: [0, 3], grey: [16, 39] },
            { tag: "16-bit MS first at 7", v: 7, is16: true, ms: true, mask: 0xFFFF, bytes: [3, 4, 5, 6, 7], top0: 24,
              left: true, right: false, checks: [[24, 31, "15,14,13,12,11,10,9,8"], [32, 39, "7,6,5,4,3,2,1,0"]] },
            { tag: "byte 4", v: 4, is16: false, ms: false, mask: 0xFF, bytes: [2, 3, 4, 5, 6], top0: 16,
              left: true, right: true, checks: [[16, 23, "7,6,5,4,3,2,1,0"]] },
            { tag: "8-bit shows only the low mask byte", v: 0, is16: false, ms: false, mask: 0xFF01, bytes: [0, 1, 2, 3, 4],
              top0: 0, left: false, right: true, checks: [[0, 7, ",,,,,,,0"], [8, 15, ",,,,,,,"]] }
        ]
    }
    function test_bitMap(d) {
        var map = Can.bitMap(d.v, d.is16, d.ms, d.mask)
        compare(map.bytes, d.bytes)
        compare(map.cells[0].top, d.top0)
        compare(map.cells[39].top, d.top0 + 39)
        compare(map.leftShade, d.left)
        compare(map.rightShade, d.right)
        for (var i = 0; i < d.checks.length; ++i)
            compare(cellsText(map, d.checks[i][0], d.checks[i][1]), d.checks[i][2], "cells from " + d.checks[i][0])
        var k
        if (d.grey) {
            for (k = d.grey[0]; k <= d.grey[1]; ++k)
                compare(Can.bitCellColor(map.cells[k]), "lightGray", "cell " + k)
        }
        if (d.white) {
            for (k = d.white[0]; k <= d.white[1]; ++k)
                compare(Can.bitCellColor(map.cells[k]), "white", "cell " + k)
        }
        compare(Can.bitCellColor(map.cells[8 * (d.v - map.first) + 7]), d.mask & 1 ? "#88D0F0" : "white")
    }

    function test_acceptance_data() {
        return [
            { tag: "mask 0 refused", f: "mask", v: 0, limit: 0xFF, ok: false },
            { tag: "mask 0x100 over 8 bits", f: "mask", v: 0x100, limit: 0xFF, ok: false },
            { tag: "mask 0xFF", f: "mask", v: 0xFF, limit: 0xFF, ok: true },
            { tag: "mask 0xFFFF on 16 bits", f: "mask", v: 0xFFFF, limit: 0xFFFF, ok: true },
            { tag: "multiplier 0", f: "scale", v: 0, ok: false },
            { tag: "multiplier -1", f: "scale", v: -1, ok: true },
            { tag: "multiplier -32768", f: "scale", v: -32768, ok: true },
            { tag: "multiplier 32768", f: "scale", v: 32768, ok: false },
            { tag: "offset 0", f: "int16", v: 0, ok: true },
            { tag: "timeout -2", f: "int16", v: -2, ok: true },
            { tag: "timeout 40000", f: "int16", v: 40000, ok: false }
        ]
    }
    function test_acceptance(d) {
        var ok = d.f === "mask" ? Can.acceptMask(d.v, d.limit) : (d.f === "scale" ? Can.acceptScale(d.v) : Can.acceptInt16(d.v))
        compare(ok, d.ok)
    }

    // the record keeps what the editors write: a narrow mask is flagged, a
    // negative time-out value reads back as written
    function test_record() {
        var r = dash.extra.customCan.canAnalogInputs[5]
        Can.writeMask(r, 0x0F)
        compare([r.dataMask, r.isSetupByMask], [15, true])
        Can.writeMask(r, 0xFF)
        compare(r.isSetupByMask, false)
        r.dataValueOnTimeout = -2
        compare(r.dataValueOnTimeout, -2)
        verify(!Can.repairOnOpen(record({ dataMask: 1, dataValueMultiplier: 1, dataValueDivider: 1 })))
    }

    function test_summary_data() {
        var b = function(t) { return "<font color='#000000'>" + t + "</font>" }
        var last = "<br>ПРИ ТАЙМАУТЕ: " + b("ПОСЛЕДНЕЕ ЗНАЧ.")
        return [
            { tag: "opened blank", r: { dataMask: 0xFF },
              out: "БАЙТ: " + b("#0") + " ТИП: " + b("UNSIGNED_8bit") + last },
            { tag: "mask shown only when narrow", r: { dataMask: 0x0FF0, isSize16Bit: true, isSetupByMask: true, dataByteIndex: 2 },
              out: "БАЙТ: " + b("#2") + " ТИП: " + b("UNSIGNED_16bit") + "<br>МАСКА: " + b("FF0")
                   + "<br>Порядок байт: " + b("младший первый") + last },
            { tag: "signed, MS first, value on time-out", r: { isSize16Bit: true, isSignedValue: true, isSwapBytes: true,
                                                               isSetValueOnTimeout: true, dataValueOnTimeout: -5 },
              out: "БАЙТ: " + b("#0") + " ТИП: " + b("SIGNED_16bit") + "<br>Порядок байт: " + b("старший первый")
                   + "<br>ЗНАЧЕНИЕ ПРИ ТАЙМАУТЕ: " + b("-5") },
            { tag: "8-bit keeps no order line", r: { isSwapBytes: true },
              out: "БАЙТ: " + b("#0") + " ТИП: " + b("UNSIGNED_8bit") + last },
            { tag: "frame chain", r: { canInMessageIndex: 1, frameId: 12 },
              out: "БАЙТ: " + b("#0") + " ТИП: " + b("UNSIGNED_8bit") + last + "<br>ИНДЕКС В ЦЕПОЧКЕ КАДРОВ: " + b("12") },
            { tag: "message 9 is no chain", r: { canInMessageIndex: 9, frameId: 12 },
              out: "БАЙТ: " + b("#0") + " ТИП: " + b("UNSIGNED_8bit") + last }
        ]
    }
    function test_summary(d) {
        var msgs = []
        for (var i = 0; i < 10; ++i)
            msgs.push({ isFrameSet: i === 1 || i === 9 })
        compare(Can.summary(record(d.r), msgs), d.out)
    }

    function test_frameChainAndTables() {
        var msgs = [{ isFrameSet: false }, { isFrameSet: true }]
        verify(Can.hasFrameChain(msgs, 1))
        verify(!Can.hasFrameChain(msgs, 0))
        verify(!Can.hasFrameChain(msgs, 8))
        var tables = [{ text: "нет", tableId: 0 }, { text: "#3 a", tableId: 3 }, { text: "#7 b", tableId: 7 }]
        compare(Can.tableRow(tables, 7), 2)
        compare(Can.tableRow(tables, 5), 0)
    }

    // ---- the 3- and 5-byte windows ----

    function test_windows_data() {
        return [
            { tag: "W3 v0", w: 3, v: 0, bytes: [0, 1, 2], top0: 0, left: false, right: true },
            { tag: "W3 v3", w: 3, v: 3, bytes: [2, 3, 4], top0: 16, left: true, right: true },
            { tag: "W3 v6", w: 3, v: 6, bytes: [5, 6, 7], top0: 40, left: true, right: false },
            { tag: "W3 v7", w: 3, v: 7, bytes: [5, 6, 7], top0: 40, left: true, right: false },
            { tag: "W5 v5", w: 5, v: 5, bytes: [3, 4, 5, 6, 7], top0: 24, left: true, right: false }
        ]
    }
    function test_windows(d) {
        var map = Can.bitMap(d.v, false, false, 0x81, d.w)
        compare(map.bytes, d.bytes)
        compare(map.cells.length, 8 * d.w)
        compare([map.cells[0].top, map.cells[8 * d.w - 1].top], [d.top0, d.top0 + 8 * d.w - 1])
        compare([map.leftShade, map.rightShade], [d.left, d.right])
        // mask 0x81: only the decoded byte's outer cells are blue and numbered
        compare(cellsText(map, 8 * (d.v - map.first), 8 * (d.v - map.first) + 7), "7,,,,,,,0")
    }

    function test_decoderWindowMasks_data() {
        return [
            { tag: "8-bit at 7, 0xFF", v: 7, is16: false, ms: false, mask: 0xFF,
              cells: [[32, 39, "7,6,5,4,3,2,1,0"]], grey: [0, 31] },
            { tag: "16-bit LS first at 2, 0x0FF0", v: 2, is16: true, ms: false, mask: 0x0FF0,
              cells: [[16, 23, "7,6,5,4,,,,"], [24, 31, ",,,,11,10,9,8"]], grey: [0, 15] },
            { tag: "16-bit MS first at 1, 0xFFFF", v: 1, is16: true, ms: true, mask: 0xFFFF,
              cells: [[0, 7, "15,14,13,12,11,10,9,8"], [8, 15, "7,6,5,4,3,2,1,0"]], grey: [16, 39] }
        ]
    }
    function test_decoderWindowMasks(d) {
        var map = Can.bitMap(d.v, d.is16, d.ms, d.mask, 5)
        for (var i = 0; i < d.cells.length; ++i)
            compare(cellsText(map, d.cells[i][0], d.cells[i][1]), d.cells[i][2])
        for (var k = d.grey[0]; k <= d.grey[1]; ++k)
            compare(Can.bitCellColor(map.cells[k]), "lightGray", "cell " + k)
    }

    // ---- messages ----

    function msg(fields) {
        var m = { canId: 0, isMessageEnabled: true, isIdExtended: false, frameSize: 8, timeoutMillis: 2000,
                  isFrameSet: false, resets: [] }
        m.reset = function(i) { m.resets.push(i); m.isMessageEnabled = false; m.canId = 0x500 + i }
        for (var k in fields || {})
            m[k] = fields[k]
        return m
    }

    function test_idTypes_data() {
        return [
            { tag: "extended 0x9A5 to standard", m: { canId: 0x9A5, isIdExtended: true }, type: 1, id: 0x1A5, ext: false },
            { tag: "standard to extended keeps the id", m: { canId: 0x7FF }, type: 2, id: 0x7FF, ext: true },
            { tag: "29 bits kept", m: { canId: 0x1FFFFFFF, isIdExtended: true }, type: 2, id: 0x1FFFFFFF, ext: true },
            { tag: "frame size 0 repaired", m: { canId: 5, frameSize: 0 }, type: 1, id: 5, ext: false, size: 8 },
            { tag: "frame size 9 repaired", m: { canId: 5, frameSize: 9 }, type: 2, id: 5, ext: true, size: 8 },
            { tag: "not used: reset of message 2", m: { canId: 77, frameSize: 3 }, type: 0, id: 0x502, ext: false, size: 3 }
        ]
    }
    function test_idTypes(d) {
        var m = msg(d.m)
        Can.applyIdType(m, d.type, 2)
        compare([m.canId, m.isIdExtended, m.isMessageEnabled], [d.id, d.ext, d.type > 0])
        compare(m.frameSize, d.size === undefined ? d.m.frameSize || 8 : d.size)
        compare(m.resets, d.type === 0 ? [2] : [])
        compare(Can.idLimit(1), 2047)
        compare(Can.idLimit(2), 536870911)
    }

    function test_similarIds() {
        var list = [msg({ canId: 0x100 }), msg({ canId: 0x100, isIdExtended: true }), msg({ canId: 0x100 }),
                    msg({ canId: 0x100, isMessageEnabled: false }), msg({ canId: 0x200, isIdExtended: true })]
        compare(Can.similarIds(list), [true, false, true, false, false])
        list[2].isMessageEnabled = false
        compare(Can.similarIds(list), [false, false, false, false, false])
    }

    function test_inMessageText_data() {
        var b = function(t) { return "<font color='#000000'>" + t + "</font>" }
        return [
            { tag: "8 bytes, 2 s, single", m: {},
              out: "РАЗМЕР: " + b("8 БАЙТ") + "<br>ТАЙМАУТ: " + b("2.0 СЕК") + "<br>ТИП: " + b("ОДИНОЧНЫЙ КАДР") },
            { tag: "3 bytes, chain", m: { frameSize: 3, timeoutMillis: 150, isFrameSet: true },
              out: "РАЗМЕР: " + b("3 БАЙТА") + "<br>ТАЙМАУТ: " + b("0.1 СЕК") + "<br>ТИП: " + b("ЦЕПОЧКА КАДРОВ") },
            { tag: "size 0 has no size part, timeout 0 shows 2 s", m: { frameSize: 0, timeoutMillis: 0 },
              out: "ТАЙМАУТ: " + b("2.0 СЕК") + "<br>ТИП: " + b("ОДИНОЧНЫЙ КАДР") }
        ]
    }
    function test_inMessageText(d) {
        compare(Can.inMessageText(msg(d.m)), d.out)
    }

    function test_ratesAndRows() {
        compare(Can.rateRows[Can.rateRows.length - 1].text, "50 гц")
        compare(Can.rateRows[Can.rateRows.length - 1].timeMs, 20)
        compare([Can.rateRow(1000), Can.rateRow(20), Can.rateRow(123)], [0, 5, -1])
        var msgs = [msg({ isMessageEnabled: false }), msg({ canId: 0x123 }), msg({ isMessageEnabled: false }), msg({ canId: 5 })]
        msgs[1].getCanIdStr = function() { return "0x123(291)" }
        msgs[3].getCanIdStr = function() { return "0x5(5)" }
        var rows = Can.enabledMessageRows(msgs)
        compare(rows, [{ text: "0x123(291)", idd: 1 }, { text: "0x5(5)", idd: 3 }])
        compare([Can.messageRow(rows, 3), Can.messageRow(rows, 0), Can.messageRow(rows, 9)], [1, -1, -1])
        // a DEC/HEX list of another length than the messages' reads as all decimal
        compare([Can.idFormats(undefined, 3), Can.idFormats([1, 1], 3), Can.idFormats([0, 1, 0], 3)],
                [[0, 0, 0], [0, 0, 0], [0, 1, 0]])
        compare(Can.withIdFormat([0, 1, 0], 2, true), [0, 1, 1])
    }

    // ---- bit inputs ----

    function test_bitInputs() {
        var b = function(t) { return "<font color='#000000'>" + t + "</font>" }
        var r = { dataByteIndex: 2, isSetupByMask: false, dataMask: 0x28, isResetOnTimeout: true, isSetOnTimeout: true,
                  canInMessageIndex: 1, frameId: 61, inputName: "", isInputEnabled: false }
        var msgs = [msg(), msg({ isFrameSet: true })]
        compare(Can.bitInputText(r, msgs), "БАЙТ: " + b("#2") + " БИТ: " + b("#3") + "<br>ПРИ ТАЙМАУТЕ: " + b("СБРОС")
                + "<br>ИНДЕКС В ЦЕПОЧКЕ КАДРОВ: " + b("61"))
        r.isSetupByMask = true
        r.isResetOnTimeout = false
        r.canInMessageIndex = 8
        compare(Can.bitInputText(r, msgs), "БАЙТ: " + b("#2") + " ПО МАСКЕ: " + b("0x28") + "<br>ПРИ ТАЙМАУТЕ: " + b("АКТИВНЫЙ"))
        compare([Can.lowestBit(0), Can.lowestBit(0x80), Can.lowestBit(0x81)], [0, 7, 0])
        verify(Can.repairBitInput(r))
        compare(r.frameId, 0)
        r.dataMask = 0
        verify(Can.repairBitInput(r))
        compare(r.dataMask, 1)
        verify(!Can.repairBitInput(r))

        // a name switches an input on once, pointing it at the first enabled message
        var fresh = function(x) { x.dataMask = 1 }
        r.dataMask = 0x40
        verify(!Can.applyInputName(r, "   ", 3, fresh))
        compare([r.inputName, r.isInputEnabled], ["", false])
        verify(Can.applyInputName(r, " Тормоз ", 3, fresh))
        compare([r.inputName, r.isInputEnabled, r.canInMessageIndex, r.dataMask], ["Тормоз", true, 3, 1])
        r.dataMask = 4
        verify(!Can.applyInputName(r, "Тормоз 2", 5, fresh))
        compare([r.canInMessageIndex, r.dataMask], [3, 4])
    }

    // ---- transmit fields ----

    function field(fields) {
        var f = { inChannelType: 1, inChannel: 0, dataSize: 8, dataByteIndex: 0, dataBitIndex: 0, isSignedValue: false,
                  isSwapBytes: false, constantData: 0, dataValueMultiplier: 1, dataValueDivider: 1 }
        for (var k in fields || {})
            f[k] = fields[k]
        return f
    }
    function fields16(list) {
        var out = list.slice()
        while (out.length < 16)
            out.push(field({ inChannelType: 0 }))
        return out
    }
    function byteCells(map, b, key) {
        return map.bytes[b].map(function(c) { return String(c[key]) }).join(",")
    }

    function test_transmitMap_data() {
        var x8 = "x,x,x,x,x,x,x,x"
        return [
            { tag: "4 bits at byte 1 bit 2, selected", size: 8, sel: 0,
              fields: [field({ dataSize: 4, dataByteIndex: 1, dataBitIndex: 2 })],
              texts: [[1, "x,x,3,2,1,0,x,x"]],
              colors: [[1, "lightGray,lightGray,#88d0f0,#88d0f0,#88d0f0,#88d0f0,lightGray,lightGray"]], errors: [false] },
            { tag: "16 bits LS first at 3", size: 8, sel: 0, fields: [field({ dataSize: 15, dataByteIndex: 3 })],
              texts: [[3, "7,6,5,4,3,2,1,0"], [4, "15,14,13,12,11,10,9,8"], [2, x8]], errors: [false] },
            { tag: "16 bits MS first at 3", size: 8, sel: 0,
              fields: [field({ dataSize: 15, dataByteIndex: 3, isSwapBytes: true })],
              texts: [[2, "15,14,13,12,11,10,9,8"], [3, "7,6,5,4,3,2,1,0"], [4, x8]], errors: [false] },
            { tag: "two 8-bit fields at byte 2", size: 8, sel: 255,
              fields: [field({ dataByteIndex: 2 }), field({ dataByteIndex: 2 })],
              colors: [[2, "red,red,red,red,red,red,red,red"]], errors: [false, true] },
            { tag: "two 8-bit fields at byte 2, the first selected", size: 8, sel: 0,
              fields: [field({ dataByteIndex: 2 }), field({ dataByteIndex: 2 })],
              texts: [[2, "7,6,5,4,3,2,1,0"]],
              colors: [[2, "#88d0f0,#88d0f0,#88d0f0,#88d0f0,#88d0f0,#88d0f0,#88d0f0,#88d0f0"]], errors: [false, true] },
            { tag: "frame of 4, field at byte 5", size: 4, sel: 255, fields: [field({ dataByteIndex: 5 })],
              colors: [[5, "red,red,red,red,red,red,red,red"]], opacity: [[5, 1], [6, 0.05], [3, 1]], errors: [true] },
            { tag: "frame of 4, field at byte 5 selected", size: 4, sel: 0, fields: [field({ dataByteIndex: 5 })],
              colors: [[5, "#88d0f0,#88d0f0,#88d0f0,#88d0f0,#88d0f0,#88d0f0,#88d0f0,#88d0f0"]], errors: [false] },
            { tag: "frame of 0: every used field in error", size: 0, sel: 255,
              fields: [field({ dataSize: 1 }), field({ dataSize: 0, dataByteIndex: 4 })], errors: [true, false] },
            { tag: "byte 9 and a start bit past bit 0 flagged", size: 8, sel: 255,
              fields: [field({ dataByteIndex: 9 }), field({ dataSize: 4, dataByteIndex: 1, dataBitIndex: 6 }),
                       field({ dataSize: 15, dataByteIndex: 7 }), field({ dataSize: 15, dataByteIndex: 0, isSwapBytes: true })],
              colors: [[1, "#ffffff,#ffffff,lightGray,lightGray,lightGray,lightGray,lightGray,lightGray"]],
              errors: [true, true, true, true] },
            { tag: "a gap before a used entry", size: 8, sel: 255,
              fields: [field({ inChannelType: 0 }), field({ dataByteIndex: 6 })],
              colors: [[6, "#ffffff,#ffffff,#ffffff,#ffffff,#ffffff,#ffffff,#ffffff,#ffffff"], [0, "lightGray,lightGray,lightGray,lightGray,lightGray,lightGray,lightGray,lightGray"]],
              errors: [false, false] }
        ]
    }
    function test_transmitMap(d) {
        var map = Can.transmitMap(d.size, fields16(d.fields), d.sel)
        compare(map.bytes.length, 8)
        compare(map.errors.slice(0, d.errors.length), d.errors)
        var i
        for (i = 0; d.texts && i < d.texts.length; ++i)
            compare(byteCells(map, d.texts[i][0], "text"), d.texts[i][1], "texts of byte " + d.texts[i][0])
        for (i = 0; d.colors && i < d.colors.length; ++i)
            compare(byteCells(map, d.colors[i][0], "color"), d.colors[i][1], "colours of byte " + d.colors[i][0])
        for (i = 0; d.opacity && i < d.opacity.length; ++i)
            compare(Can.transmitCellOpacity(map.bytes[d.opacity[i][0]][0]), d.opacity[i][1])
    }

    function test_transmitFields() {
        compare([Can.outSizeRow(15, true), Can.outSizeRow(3, false), Can.outSizeRow(4, true)], [6, -1, -1])
        compare([Can.outSizeName(8, true), Can.outSizeName(9, false)], ["8bit(signed)", " - "])
        compare([Can.outByteRange(15, false), Can.outByteRange(15, true), Can.outByteRange(4, true)],
                [{ from: 0, to: 6 }, { from: 1, to: 7 }, { from: 0, to: 7 }])
        compare([Can.outBitMax(1), Can.outBitMax(4), Can.outBitMax(8), Can.outBitMax(15)], [7, 4, 0, 7])

        var f = field({ dataSize: 0, dataValueMultiplier: 0, dataValueDivider: 0, dataBitIndex: 3 })
        verify(Can.repairFieldOnOpen(f))
        compare([f.dataSize, f.dataValueMultiplier, f.dataValueDivider, f.dataBitIndex], [8, 1, 1, 0])
        f = field({ dataSize: 3, dataBitIndex: 5, isSignedValue: true })
        verify(!Can.repairFieldOnOpen(f))
        compare([f.dataSize, f.isSignedValue, f.dataBitIndex], [3, true, 5])

        var list = fields16([field(), field({ inChannelType: 0 }), field()])
        compare(Can.usedFields(list), [0, 2])
        compare(Can.firstFreeField(list), 1)

        var b = function(t) { return "<font color='#000000'>" + t + "</font>" }
        var text = Can.transmitRowText(field({ dataByteIndex: 3, dataSize: 15, isSignedValue: true }), true, "PDM: вход #1(<b>x</b>)")
        verify(text.indexOf("<font color='#FF0000'>Младший байт:#3</font>") >= 0, text)
        verify(text.indexOf("Источник: " + b("PDM: вход #1(&lt;b&gt;x&lt;/b&gt;)")) >= 0, text)
        verify(text.indexOf("Размер:<font color='#000000'>#16bit(signed)") >= 0, text)
        text = Can.transmitRowText(field({ inChannelType: 6, constantData: -12 }), false, "--")
        verify(text.indexOf("Тип: " + b("Константа")) >= 0, text)
        verify(text.indexOf("Источник: " + b("-12")) >= 0, text)
        verify(text.indexOf("Младший байт:<font color='#000000'>#0") >= 0, text)
    }

    function test_transmitLists() {
        var fns = []
        for (var i = 0; i < 200; ++i)
            fns.push({ configBits: 0, functionName: "f" + i })
        compare(Can.transmitTypeRows(true, fns).length, 13)
        compare(Can.transmitTypeRows(false, fns).map(function(r) { return r.channelTypeIndex }), [11, 12, 6])
        fns[4].configBits = 1 << 1
        fns[9].configBits = 1 << 6
        var rows = Can.transmitTypeRows(true, fns)
        compare(rows.length, 15)
        compare([rows[6].text, rows[7].text], ["Счетчики", "Глобальная функция"])

        var sensors = []
        for (i = 0; i < 32; ++i)
            sensors.push({ sensorID: i, enable: i === 3, sensorName: "s" + i, ecuProtocolsSupport: i === 5 ? [4] : [] })
        var src = { inputs: [], outputs: [], functions: fns, sensors: sensors,
                    userSensors: [{ sensorID: 100, enable: true, sensorName: "u0" }, { sensorID: 101, enable: false, sensorName: "u1" }],
                    ecuProtocol: 0, keypads: [{ buttonsNames: ["a"] }],
                    pins: ["13", "16", "8", "5", "28", "11", "3", "12", "4", "20"] }
        compare(Can.transmitChannelRows(11, src).map(function(r) { return r.channelIndex }), [3, 16, 100])
        // a user gauge's name is marked, a built-in sensor's is not
        compare(Can.transmitChannelRows(11, src).map(function(r) { return r.text }), ["s3", "s16", ShownText.asWritten("u0")])
        compare(Can.transmitChannelRows(14, src), [])
        src.ecuProtocol = 4
        compare(Can.transmitChannelRows(14, src), [{ text: "s5", channelIndex: 5 }])
        var pins = Can.transmitChannelRows(12, src)
        compare(pins.length, 8)
        compare([pins[0].text, pins[1].text, pins[1].channelIndex], ["Пин 13, вход #1", "Пин 5, вход #4", 3])
        compare(Can.transmitChannelRows(7, src), [{ text: ShownText.asWritten("f9"), channelIndex: 9 }])
        compare(Can.transmitChannelRows(15, src)[0].text, "Кнопка #1 " + ShownText.asWritten("a"))
        compare(Can.transmitChannelRows(15, src)[1].text, "Кнопка #2 ")
        compare(Can.transmitChannelRows(19, src).length, 5)
        compare([Can.newFieldSource(true), Can.newFieldSource(false)], [{ type: 1, channel: 0 }, { type: 11, channel: 16 }])
    }
}
