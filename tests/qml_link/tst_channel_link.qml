import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// The lamp, action, module and switched-output pages against the device
// emulator: each Apply sends its section alone, and the dash stores the bytes
// the page showed.
TestCase {
    id: tc
    name: "ChannelLink"
    when: windowShown

    property var window: null
    property var stack: null
    readonly property var kernel: window ? window.kernel : null
    readonly property var dash: DevSettings.dash

    // where the sections sit in the dash's settings block
    readonly property int commonAt: 5880
    readonly property int extraAt: 16588

    // The settings checks the dash has answered as agreeing: the connection's, and
    // the one after each section sent. Each shows the busy notice until its
    // answer, which takes the clicks meanwhile.
    SignalSpy {
        id: agreed
        target: tc.kernel
        signalName: "syncCompletedSignal"
    }

    function initTestCase() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = 1280
        window.height = 800
        // the dash holds what the PC holds, so that a link remade on a loaded
        // machine asks nothing
        verify(LinkTest.start(["--mode", "dash", "--block", LinkTest.writeBlock(LinkTest.kernelBlock(kernel, false))]))
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        // the connection's own exchange ends before the first click
        tryVerify(function() { return agreed.count > 0 }, 20000, "the connection's settings check")
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }
    function cleanup() {
        if (stack)
            stack.pop(null)
        tryCompare(stack, "busy", false)
    }

    function openPage(id) {
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        if (!stack) {
            mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
            tryVerify(function() { stack = findChild(window.contentItem, "settingsStack"); return stack !== null })
        }
        var page = stack.push(stack.pages[id])
        tryCompare(stack, "busy", false)
        if (page.rowsLeft !== undefined)
            tryCompare(page, "rowsLeft", 0) // long lists fill in a little at a time
        verify(!page.applyButtonRight.visible)
        return page
    }
    function pick(combo, i) {
        combo.currentIndexCache = combo.currentIndex
        combo.currentIndex = i
        combo.activated(i)
    }
    function dataFrames() {
        return LinkTest.frames(VeskoEnums.FlashData, -1)
    }
    function bytes(buffer, from, count) {
        return Array.prototype.slice.call(new Uint8Array(buffer), from, from + count)
    }
    // Apply with the link up; waits until the dash has taken exactly one more section
    function applyAndSettle(page) {
        var before = dataFrames().length
        var checks = agreed.count
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        if (page)
            mouseClick(page.applyButtonRight)
        else
            kernel.applyNewVeskoSettings()
        verify(!dash.hasChanges, "the click reached Apply")
        tryVerify(function() { return dataFrames().length === before + 1 }, 8000, "data frames: " + dataFrames().length)
        // the check that follows the section agrees: nothing more is sent
        tryVerify(function() { return agreed.count > checks }, 20000, "the settings check after the section")
        compare(dataFrames().length, before + 1)
        return dataFrames()[before]
    }

    function test_1_absLampOnDashInput() {
        var page = openPage("lampsConfigDialog")
        var abs = findChild(page, "lamp_1")
        pick(abs.channelTypeCombo, 1)   // "Цифровые входы Vesko"
        pick(abs.channelInCombo, 2)     // position 4: "Пин 28, вход #5"
        mouseClick(abs.invertCheckbox)
        mouseClick(abs.pulUpCheckbox)
        var frame = applyAndSettle(page)
        compare(frame.type, VeskoEnums.DashExtraSettingsData)
        compare(bytes(LinkTest.savedBlock(), extraAt + 44 + 4, 3), [12, 4, 3])
    }

    function test_2_resetPeaksOnKeypadButton() {
        var page = openPage("actionsConfigDialog")
        var peaks = findChild(page, "action_2")
        pick(peaks.channelTypeCombo, 3) // "Кейпад 1"
        pick(peaks.channelInCombo, 2)   // "Кнопка #3"
        var frame = applyAndSettle(page)
        compare(frame.type, VeskoEnums.DashExtraSettingsData)
        compare(bytes(LinkTest.savedBlock(), extraAt + 300 + 4 * 2, 3), [15, 2, 0])
    }

    function test_3_moduleInputInvertedReverse() {
        var page = openPage("moduleDigitalInputsDialog")
        var list = findChild(page, "inputsList")
        tryVerify(function() { return list.itemAtIndex(2) !== null })
        var r = list.itemAtIndex(2)
        mouseClick(findChild(r, "invertedBox"))
        pick(findChild(r, "indicatorCombo"), 26) // "Передача - R"
        var frame = applyAndSettle(page)
        compare(frame.type, VeskoEnums.CommonSettingsData)
        compare(bytes(LinkTest.savedBlock(), commonAt + 576 + 2, 1), [0xA1])
    }

    function test_4_fanOnWaterTemperature() {
        // the on-interval byte the page never shows
        dash.commonSettings.setFansSettingsValue(0, 4, 7)
        dash.commonSettingsHasChanges = true
        applyAndSettle(null)
        var page = openPage("outputPortConfig")
        var out = findChild(page, "output_0")
        pick(out.modeCombo, 1)
        compare(out.sourceCombo.currentIndex, 0) // water temperature
        out.onField.text = "90"
        out.offField.text = "85"
        var frame = applyAndSettle(page)
        compare(frame.type, VeskoEnums.CommonSettingsData)
        compare(bytes(LinkTest.savedBlock(), commonAt + 356, 5), [1, 3, 90, 85, 7])
    }
}
