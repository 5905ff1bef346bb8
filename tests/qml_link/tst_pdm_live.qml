import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// The PDM live-state page against the device emulator: it starts the live data,
// shows the blocks' values, veils itself half a second after the blocks stop and
// asks the PDM again on the watchdog's cadence, recovers by itself, and stops the
// live data once when it closes.
TestCase {
    id: tc
    name: "PdmLive"
    when: windowShown

    property var window: null
    property var stack: null
    readonly property var kernel: window ? window.kernel : null
    // when the last live block reached the program (the page's watchdog counts from it)
    property real lastBlockAt: 0
    Connections {
        target: tc.kernel
        function onNewPdmRealtimeDataRecieved() { tc.lastBlockAt = Date.now() }
    }

    function initTestCase() {
        verify(LinkTest.start(["--mode", "pdm", "--live-interval", "100"]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Ostrel
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        // the PDM holds other settings than the PC: keep the PC's
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 5000)
        sync.destroyBasicDialog()
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null })
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = findChild(window.contentItem, "settingsStack")
        verify(stack)
        tryCompare(stack, "busy", false)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }
    function cleanup() {
        LinkTest.control("live on")
        if (stack.depth > 1) {
            var stops = commands(0)
            closeLive()
            // the next test starts once the PDM has taken the stop
            tryVerify(function() { return commands(0) === stops + 1 }, 3000)
        }
    }

    // start (1) or stop (0) commands of the live data the PDM received
    function commands(parameter) {
        return LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.PdmStartRealTimeDataLoop)
            .filter(function(f) { return f.parameter === parameter }).length
    }
    function openLive() {
        var menu = stack.currentItem
        var row = findChild(menu, "menuRow" + VeskoEnums.PdmSettings_CurrentState)
        mouseClick(row)
        tryVerify(function() { return stack.depth === 2 && !stack.busy }, 3000)
        compare(stack.currentItem.objectName, "PdmRealtimeDataDialog")
        compare(window.isPdmSettingsOnScreen, false)
        return stack.currentItem
    }
    function closeLive() {
        stack.currentItem.backAction()
        tryVerify(function() { return stack.depth === 1 && !stack.busy }, 3000)
    }
    // ms until fn() holds
    function timeUntil(fn, timeout) {
        var t0 = Date.now()
        tryVerify(fn, timeout)
        return Date.now() - t0
    }

    function test_1_followsVeilsAndAsksAgain() {
        var started = commands(1)
        var page = openLive()
        tryVerify(function() { return commands(1) === started + 1 }, 3000, "the row starts the live data")
        tryCompare(page, "isOnline", true, 3000)
        var voltage = findChild(page, "headerValue" + VeskoEnums.PdmData_BattVoltage)
        compare(voltage.text, "13.8В")
        verify(findChild(page, "headerValue" + VeskoEnums.PdmData_TotalCurrent).text.match(/^1[23]\.\dА$/))
        verify(!findChild(page, "offlineVeil").visible)
        compare(findChild(page, "outputName").font.capitalization, Font.MixedCase, "the user's names as written")
        var values = [voltage, findChild(page, "headerValue" + VeskoEnums.PdmData_TotalCurrent),
                      findChild(page, "headerValue" + VeskoEnums.PdmData_InternalTemp)]
        for (var v = 0; v < values.length; ++v)
            compare(values[v].color, Qt.color("white"))
        // the PDM reports the dash on its CAN bus: the "Vesko" lamp lit
        var vesko = findChild(findChild(page, "liveCan0"), "canDIIndicator")
        verify(vesko.visible)
        tryCompare(vesko, "color", "green", 3000)

        // the blocks stop, the link stays: the veil within half a second of the last block
        // (counted from that block, not from the emulator's word: on a loaded machine or
        // under the sanitizer the word and the block in flight take their own time).
        // The moments are taken when they happen, not when a poll sees them. Timers never
        // fire early, so the lower bounds are exact; a loaded machine (or the sanitizer
        // beside a full suite) fires them late, so the upper bounds only tell the page's
        // steps apart: the veil before the first request, 1.5 s apart from 6 s.
        compare(findChild(page, "onlineTimer").interval, 500)
        var asked = commands(1)
        // (the last veil counts: a starved emulator may have paused once before it stopped)
        var veiledAt = 0
        var noteVeil = function() { if (!page.isOnline) veiledAt = Date.now() }
        page.isOnlineChanged.connect(noteVeil)
        LinkTest.control("live off")
        tryVerify(function() { return !page.isOnline }, 3000)
        verify(findChild(page, "offlineVeil").visible)
        compare(findChild(page, "offlineText").text, "нет подключения")
        // the header's values are stale as well: greyed like the lists
        for (v = 0; v < values.length; ++v)
            compare(values[v].color, Qt.color("#9a9a9a"))
        // and so is the PDM's word on its CAN bus: no lamp lit under "нет подключения"
        compare(vesko.color, "gray")

        // the watchdog asks again from about 2.5 s after the last block, then every 1.5 s
        tryVerify(function() { return commands(1) === asked + 1 }, 6000)
        var first = Date.now() - tc.lastBlockAt
        page.isOnlineChanged.disconnect(noteVeil)
        var veiled = veiledAt - tc.lastBlockAt
        verify(veiled >= 450 && veiled <= 1700, "veiled " + veiled + " ms after the last block")
        verify(first >= 1800 && first <= 4500, "first request after " + first + " ms")
        verify(veiled < first, "veiled before the page asks again")
        // (seen by polling: a late sight of the first request shortens the gap seen)
        var gap = timeUntil(function() { return commands(1) === asked + 2 }, 5000)
        verify(gap >= 700 && gap <= 3500, "next request after " + gap + " ms")
        compare(page.isOnline, false)

        LinkTest.control("live on")
        tryCompare(page, "isOnline", true, 3000)
        verify(!findChild(page, "offlineVeil").visible)
        compare(voltage.color, Qt.color("white"))
        tryCompare(vesko, "color", "green", 3000)
    }

    function test_2_openedWhileSilentRecoversByItself() {
        LinkTest.control("live off")
        wait(300)
        var started = commands(1)
        var opened = Date.now() // the page's watchdog starts after this
        var page = openLive()
        // the row's request is lost; the PDM answers again 2 s after the page opened, unasked
        wait(Math.max(0, 2000 - (Date.now() - opened)))
        compare(page.isOnline, false)
        LinkTest.control("live on")
        wait(150)
        // before the page's first request, due 2.5 s after it opened (a slow machine may
        // already be past it: then only the recovery below is checked)
        if (Date.now() - opened < 2400)
            compare(page.isOnline, false, "nothing comes until the page asks again")
        tryCompare(page, "isOnline", true, 4000)
        verify(commands(1) >= started + 2, "the page asked again")
    }

    function test_3_closingStopsOnce() {
        var page = openLive()
        tryCompare(page, "isOnline", true, 4000)
        var stops = commands(0)
        closeLive()
        tryVerify(function() { return commands(0) === stops + 1 }, 3000)
        wait(2000)
        compare(commands(0), stops + 1)
        compare(kernel.isPdmRealtimeModeOn, false)
        compare(window.isPdmSettingsOnScreen, true)
    }
}
