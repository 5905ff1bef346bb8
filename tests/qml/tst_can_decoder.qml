import QtQuick
import QtTest
import VESKO 1.0
import "../../qml/utils/CanDecoder.js" as Can

// The CAN decoder slot rules: repairs on opening, size and byte order, the byte
// and bit map, what the editors accept, the summary.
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
        compare(Can.repairOnOpen(r), d.flag)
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
}
