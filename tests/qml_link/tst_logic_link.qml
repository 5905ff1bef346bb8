import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// Logic against the PDM emulator: a racer builds a global function of two
// conditions and a counter on the list page, applies once, and the PDM gets one
// settings message whose block holds exactly those records.
TestCase {
    id: tc
    name: "LogicLink"
    when: windowShown

    property var window: null
    property var stack: null
    readonly property var kernel: window ? window.kernel : null

    function initTestCase() {
        verify(LinkTest.start(["--mode", "pdm", "--live-interval", "50"]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Ostrel
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = 1280
        window.height = 800
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        // the PDM holds other settings than the PC: keep the PC's
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 5000)
        sync.destroyBasicDialog()
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null })
    }
    function cleanupTestCase() {
        if (stack)
            stack.destroy()
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function record(buffer, slot) {
        var at = 7040 + 88 * slot
        return Array.prototype.slice.call(new Uint8Array(buffer), at, at + 88)
    }
    function overlayNamed(name) {
        var editor = null
        tryVerify(function() { editor = findChild(window.contentItem, name); return editor !== null })
        tryCompare(editor, "opacity", 1)
        return editor
    }

    function test_globalFunctionAndCounterReachThePdm() {
        var pdm = DevSettings.pdm
        var functions = pdm.functions
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = findChild(window.contentItem, "settingsStack")
        verify(stack)
        var list = stack.push(stack.pages.globalFunctionsAndCountersDialog)
        tryCompare(stack, "busy", false)

        // a global function
        var global = window.createNewFuncId(functions)
        mouseClick(findChild(list, "addFunctionBtn"))
        compare(functions[global].configBits, 1 << VeskoEnums.FunctionIsGlobal)
        var row = null
        tryVerify(function() { row = findChild(list, "functionRow0"); return row !== null })
        mouseClick(row, 10, 10)
        tryCompare(stack, "busy", false)
        var editorPage = stack.currentItem
        compare(editorPage.objectName, "GlobalFunctionDialog")

        // two conditions: input 1 on, and output 4 current above 12.34 A
        var slots = []
        for (var n = 0; n < 2; ++n) {
            slots.push(window.createNewFuncId(functions))
            var add = null
            tryVerify(function() { add = findChild(editorPage, "addFunctionBtn"); return add !== null && add.visible })
            var rows = findChild(editorPage, "listOfFunctions")
            var addRow = findChild(rows, "addRow")
            tryCompare(addRow, "y", (rows.count - 1) * addRow.height) // settled after the last insert
            mouseClick(add)
            var editor = overlayNamed("InternalFunctionSettingsDialog")
            if (n === 1) {
                var types = findChild(editor, "inChannelTypeComboBox")
                types.currentIndex = 3 // "Ток выхода PDM"
                findChild(editor, "inChannelComboBox").currentIndex = 3
                findChild(editor, "operatorComboBox").currentIndex = 4 // "Если больше"
                findChild(editor, "maxValueFloatTextField").text = "12.34"
            }
            mouseClick(editor.saveButton)
            tryVerify(function() { return findChild(window.contentItem, "InternalFunctionSettingsDialog") === null })
            tryCompare(findChild(editorPage, "listOfFunctions"), "count", n + 2)
        }
        compare(functions[global].functionsCount, 2)
        editorPage.destroyBasicDialog()
        tryVerify(function() { return stack.currentItem === list })
        tryCompare(stack, "busy", false)

        // a counter
        var counter = window.createNewFuncId(functions)
        mouseClick(findChild(list, "addCounterBtn"))
        var counterPage = overlayNamed("CounterFunctionDialog")
        findChild(counterPage, "counterNameField").text = "Круги"
        findChild(counterPage, "increaseChannelTypeComboBox").currentIndex = 1 // PDM inputs
        mouseClick(counterPage.saveButton)
        tryVerify(function() { return findChild(window.contentItem, "CounterFunctionDialog") === null })

        // one apply, one settings message
        var before = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length
        verify(list.applyButtonRight.visible)
        mouseClick(list.applyButtonRight)
        tryVerify(function() {
            return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length === before + 1
        }, 8000, "the settings reach the PDM")
        wait(500)
        compare(LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length, before + 1)
        verify(!list.applyButtonRight.visible)

        var sent = LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings)[before].payload
        tryVerify(function() { return LinkTest.savedBlock().byteLength === 40960 }, 5000)
        var saved = LinkTest.savedBlock()
        var all = [global, slots[0], slots[1], counter]
        for (var i = 0; i < all.length; ++i)
            compare(record(saved, all[i]), record(sent, all[i]), "slot " + all[i])

        var g = record(saved, global)
        compare(g[40], 1 << VeskoEnums.FunctionIsGlobal)
        compare(g[60], 2)                      // two members
        compare([g[64], g[65]], slots)
        compare(g[62] & 1, 1)                  // joined by "И"
        var current = record(saved, slots[1])
        compare(current[44], VeskoEnums.ChannelType_OutputCurrent)
        compare(current[45], 3)
        compare(current[61], VeskoEnums.IfGreaterThan)
        compare(current[52] | (current[53] << 8), 1234)
        var k = record(saved, counter)
        compare(k[40] & 0x02, 0x02)
        compare(k.slice(0, 11), [0xD0, 0x9A, 0xD1, 0x80, 0xD1, 0x83, 0xD0, 0xB3, 0xD0, 0xB8, 0]) // "Круги"
        compare(k[44], VeskoEnums.ChannelType_Tic124LogicInput)
        compare([k[62], k[63]], [0x0F, 0])     // four empty rules
    }
}
