import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// The PDM pages' settings reaching a PDM without a password: setting one from the
// menu sends the settings once, locked with its digest; an output edited on its
// pages goes out with Apply.
TestCase {
    id: tc
    name: "PdmSettingsLink"
    when: windowShown

    property var window: null
    property var stack: null
    readonly property var kernel: window ? window.kernel : null
    readonly property var pdm: DevSettings.pdm

    function initTestCase() {
        verify(LinkTest.start(["--mode", "pdm"]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Ostrel
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 5000)
        sync.destroyBasicDialog()
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null })
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = findChild(window.contentItem, "settingsStack")
        tryCompare(stack, "busy", false)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function sent() {
        return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings)
    }
    function byteAt(block, i) {
        return new Uint8Array(block)[i]
    }
    function hex(block, from, to) {
        return Array.prototype.map.call(new Uint8Array(block).slice(from, to),
                                        function(b) { return ("0" + b.toString(16)).slice(-2) }).join("")
    }

    function test_1_setPassword() {
        var row = null
        tryVerify(function() { row = findChild(stack.currentItem, "menuRow" + VeskoEnums.PdmSettings_Password); return row !== null })
        compare(findChild(row, "menuItemTitle").text, "Установить парольную защиту настроек")
        findChild(stack.currentItem, "menuListView").positionViewAtEnd()
        waitForRendering(stack.currentItem)
        mouseClick(row)
        var dialog = null
        tryVerify(function() { dialog = findChild(window.contentItem, "PdmPasswordSettingsDialog"); return dialog !== null })
        compare(dialog.isSetPassword, true)
        findChild(dialog, "passwordField").text = "Lock_42"
        verify(!dialog.saveButton.enabled, "typed twice")
        findChild(dialog, "password2Field").text = "Lock_4"
        verify(!dialog.saveButton.enabled)
        findChild(dialog, "password2Field").text = "Lock_42"
        verify(dialog.saveButton.enabled)
        mouseClick(dialog.saveButton)

        tryVerify(function() { return sent().length === 1 }, 5000)
        var digest = LinkTest.sha512Hex("Lock_42")
        compare(sent()[0].digest, digest)
        wait(800) // the PDM stores what it received
        var saved = LinkTest.savedBlock()
        compare(saved.byteLength, 40960)
        verify(byteAt(saved, 19) & 0x80, "the PDM is locked")
        compare(hex(saved, 20, 84), digest)
        compare(findChild(row, "menuItemTitle").text, "Парольная защита настроек уже установлена")
        wait(1000)
        compare(sent().length, 1)
    }

    function test_2_outputApplied() {
        var before = sent().length
        var page = stack.push(stack.pages.pdmOutputsList)
        tryCompare(stack, "busy", false)
        var list = findChild(page, "listOfOutputs")
        tryVerify(function() { return list.itemAtIndex(2) !== null })
        findChild(list.itemAtIndex(2), "nameField").text = "Фары"
        verify(page.applyButtonRight.visible)
        mouseClick(page.applyButtonRight)
        tryVerify(function() { return sent().length === before + 1 }, 5000)
        compare(sent()[before].digest, LinkTest.sha512Hex("Lock_42"))
        // the output's name opens its record (outputs from byte 4096, 92 bytes each)
        var record = new Uint8Array(sent()[before].payload).slice(4096 + 2 * 92, 4096 + 2 * 92 + 8)
        compare(hex(record.buffer, 0, 8), "d0a4d0b0d180d18b")
        verify(!page.applyButtonRight.visible)
    }
}
