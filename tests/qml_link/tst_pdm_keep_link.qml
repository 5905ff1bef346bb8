import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "Notices.js" as Notices

// Two outputs without a name that the PDM holds set up (15 A and a switch-on
// condition each), as a racer meets them: downloaded, they stay as the PDM holds
// them while the notice says the next apply resets them and how to keep one;
// "Нет, Удалить" goes back to the PDM's records; output 5 named on the list
// before the apply reaches the PDM as it was, with its name, and output 6, left
// without one, is reset with its condition.
TestCase {
    id: tc
    name: "PdmKeepLink"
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
    function slice(b, at, size) { return Array.prototype.slice.call(b, at, at + size) }

    // The factory block, then outputs 5 and 6 without a name: 15 A, switched on
    // by input 1 (condition 41) and input 2 (condition 42).
    function keepableBlock() {
        kernel.loadDefaultPdmSettings(false)
        var b = new Uint8Array(LinkTest.kernelBlock(kernel, true))
        for (var k = 0; k < 2; ++k) {
            b[out(4 + k) + 39] = 15
            b[out(4 + k) + 47] = 1
            b[out(4 + k) + 50] = 41 + k
            put(b, fn(41 + k) + 40, 0x80, 4)
            b[fn(41 + k) + 44] = 1
            b[fn(41 + k) + 45] = k
        }
        return new Uint8Array(LinkTest.sealedPdmBlock(b.buffer))
    }

    function initTestCase() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Ostrel
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        block = keepableBlock()
        verify(LinkTest.start(["--mode", "pdm", "--block", LinkTest.writeBlock(block.buffer)]))
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function outputsAsThePdmHoldsThem() {
        for (var k = 0; k < 2; ++k) {
            var o = pdm.outputs[4 + k]
            compare([o.outputName, o.maxCurrent, o.functionsCount, o.functionsOrder[0]], ["", 15, 1, 41 + k],
                    "output " + (5 + k))
            compare(pdm.functions[41 + k].configBits, 0x80)
        }
        compare([pdm.outputsHasChanges, pdm.functionsHasChanges], [true, true], "the reset waits for Apply")
    }

    function test_namedBeforeApplyKeepsItsRecord() {
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 8000)
        tryCompare(sync, "opacity", 1)
        mouseClick(findChild(sync, "veskoButton"))
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null }, 8000)
        tryVerify(function() { return !window.isBusyOnScreen }, 8000, "the busy notice goes")
        compare(Notices.texts(window), ["При применении будут сброшены: выходы 5, 6 (без названия); условия в "
                                        + "ячейках 42, 43 (нигде не используются).\nЧтобы сохранить настройки "
                                        + "выхода, дайте ему название до применения."])
        Notices.closeAll(tc, window)
        outputsAsThePdmHoldsThem()

        // an edit thrown away with "Нет, Удалить" leaves the PDM's records
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        var stack = null
        tryVerify(function() { stack = findChild(window.contentItem, "settingsStack"); return stack !== null })
        tryCompare(stack, "busy", false)
        pdm.outputs[4].outputName = "Насос"
        pdm.outputs[4].maxCurrent = 18
        stack.currentItem.backAction()
        var box = null
        tryVerify(function() { box = findChild(window.contentItem, "messageBox"); return box !== null })
        compare(box.dialogText, "Применить изменения?")
        box.cancelClicked()
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 3000)
        outputsAsThePdmHoldsThem()

        // output 5 named on the outputs list, then Apply
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        tryVerify(function() { stack = findChild(window.contentItem, "settingsStack"); return stack !== null })
        tryCompare(stack, "busy", false)
        var page = stack.push(stack.pages.pdmOutputsList, {})
        tryVerify(function() { return !stack.busy && page.opacity === 1 })
        var list = findChild(page, "listOfOutputs")
        tryVerify(function() { return list.itemAtIndex(4) !== null }, 10000)
        findChild(list.itemAtIndex(4), "nameField").text = "Pump"
        compare(pdm.outputs[4].outputName, "Pump")
        var before = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length
        mouseClick(page.applyButtonRight)
        tryVerify(function() {
            return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length > before
        }, 8000, "the settings go out")
        var saved = null
        tryVerify(function() {
            saved = LinkTest.savedBlock()
            return saved.byteLength === 40960 && new Uint8Array(saved)[out(4)] === 0x50 // "P"
        }, 8000, "the PDM stores them")
        var w = new Uint8Array(saved)

        // output 5: its record with its name, its condition untouched
        var kept = slice(block, out(4), 92)
        var name = [0x50, 0x75, 0x6D, 0x70]
        for (var i = 0; i < name.length; ++i)
            kept[i] = name[i]
        compare(slice(w, out(4), 92), kept, "output 5 as the PDM held it, named")
        compare(slice(w, fn(41), 88), slice(block, fn(41), 88), "its condition")
        // output 6: its defaults, its condition cleared
        compare(w[out(5) + 39], 20)
        compare(w[out(5) + 47], 0)
        compare(slice(w, fn(42), 88), slice(new Uint8Array(88), 0, 88))
        var changed = []
        for (var at = 4; at < 40960; ++at) {
            var listed = (at >= out(4) && at < out(4) + 4) || (at >= out(5) && at < out(6))
                         || (at >= fn(42) && at < fn(43))
            if (w[at] !== block[at] && !listed)
                changed.push(at)
        }
        compare(changed, [], "bytes nobody changed")
        compare(pdm.hasChanges, false)
    }
}
