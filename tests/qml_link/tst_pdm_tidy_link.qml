import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "Notices.js" as Notices

// A PDM block with records the program's next apply would change unasked, as a
// racer meets it: downloaded, the changes are made at once and told in one notice
// with "Применить" shown; an apply of the CAN bit rate alone then writes the bit
// rate and exactly what the notice listed, and what reads a counter still reads it.
TestCase {
    id: tc
    name: "PdmTidyLink"
    when: windowShown

    property var window: null
    readonly property var kernel: window ? window.kernel : null
    readonly property var pdm: DevSettings.pdm
    property var block: null

    function fn(slot) { return 7040 + 88 * slot }
    function out(index) { return 4096 + 92 * index }
    function put(b, at, value, size) {
        for (var i = 0; i < size; ++i)
            b[at + i] = (value >> (8 * i)) & 0xFF
    }
    function text(b, at, s) {
        for (var i = 0; i < s.length; ++i)
            b[at + i] = s.charCodeAt(i)
    }

    // The factory block, then: a condition nothing uses (slot 20), a record with no
    // kind (21), two counters numbered 7 and 3 (30, 31), output 1 switched on while
    // counter 30 is above 2 (condition 40), output 5 without a name with 15 A and a
    // condition (41).
    function tidyableBlock() {
        kernel.loadDefaultPdmSettings(false)
        var b = new Uint8Array(LinkTest.kernelBlock(kernel, true))
        put(b, fn(20) + 40, 0x80, 4)
        b[fn(20) + 44] = 1
        put(b, fn(21) + 40, 0x01, 4)
        text(b, fn(21), "abc")
        text(b, fn(30), "Laps")
        put(b, fn(30) + 40, 0x02, 4)
        put(b, fn(30) + 54, 7, 2)
        b[fn(30) + 84] = 1
        text(b, fn(31), "Pits")
        put(b, fn(31) + 40, 0x02, 4)
        put(b, fn(31) + 54, 3, 2)
        put(b, fn(40) + 40, 0x80, 4)
        b[fn(40) + 44] = VeskoEnums.ChannelType_GlobalCounter
        b[fn(40) + 45] = 30
        b[fn(40) + 61] = 6
        put(b, fn(40) + 52, 2, 2)
        text(b, out(0), "Fary")
        b[out(0) + 47] = 1
        b[out(0) + 50] = 40
        b[out(4) + 39] = 15
        b[out(4) + 47] = 1
        b[out(4) + 50] = 41
        put(b, fn(41) + 40, 0x80, 4)
        b[fn(41) + 44] = 1
        return new Uint8Array(LinkTest.sealedPdmBlock(b.buffer))
    }

    function initTestCase() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Ostrel
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        block = tidyableBlock()
        verify(LinkTest.start(["--mode", "pdm", "--block", LinkTest.writeBlock(block.buffer)]))
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function test_downloadTellsAndApplyWritesWhatItTold() {
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 8000)
        tryCompare(sync, "opacity", 1)
        mouseClick(findChild(sync, "veskoButton"))
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null }, 8000)
        tryVerify(function() { return !window.isBusyOnScreen }, 8000, "the busy notice goes")
        compare(Notices.texts(window), ["При применении будут сброшены: выход 5 (без названия); ячейка функции 22 "
                                        + "(без типа); условия в ячейках 21, 42 (нигде не используются).\n"
                                        + "Чтобы сохранить настройки выхода, дайте ему название до применения."])
        Notices.closeAll(tc, window)
        compare([pdm.otherHasChanges, pdm.inputsHasChanges, pdm.outputsHasChanges, pdm.functionsHasChanges,
                 pdm.keypadsHasChanges, pdm.customCanHasChanges], [false, false, true, true, false, false])

        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        var stack = null
        tryVerify(function() { stack = findChild(window.contentItem, "settingsStack"); return stack !== null })
        tryCompare(stack, "busy", false)
        var menu = stack.currentItem
        verify(menu.applyButtonRight.visible, "the repairs wait for Apply")
        pdm.other.canbusBaud = 1
        pdm.otherHasChanges = true
        var before = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length
        mouseClick(menu.applyButtonRight)
        tryVerify(function() {
            return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length > before
        }, 8000, "the settings go out")
        var saved = null
        tryVerify(function() {
            saved = LinkTest.savedBlock()
            return saved.byteLength === 40960 && new Uint8Array(saved)[9] === 1
        }, 8000, "the PDM stores them")
        var w = new Uint8Array(saved)
        var listed = [20, 21, 41]
        var changed = []
        for (var at = 4; at < 40960; ++at) {
            if (w[at] === block[at])
                continue
            var slot = Math.floor((at - 7040) / 88)
            var ok = at === 9 || (at >= out(4) && at < out(5)) || (at >= 7040 && listed.indexOf(slot) >= 0)
            if (!ok)
                changed.push(at)
        }
        compare(changed, [], "bytes the notice did not list")
        compare(w[out(4) + 39], 20, "output 5 at its defaults")
        compare(w[fn(30) + 54], 7, "the counters keep their numbers")
        compare(w[fn(31) + 54], 3)
        compare(pdm.hasChanges, false)
    }
}
