import QtQuick
import QtQuick.Controls
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "ShotFixture.js" as Fixture

// Well-framed settings blocks of random bytes from the device (random sensor ids,
// configuration words, ranges and names) with pages open that draw what they
// hold: the memory of this process after any such block stays near what a normal
// block takes, and stays flat while more come. Each device has its test file, so
// that each measures a process of its own: run(pdm, pages).
TestCase {
    id: tc
    when: windowShown

    property var window: null
    property var kernel: null
    property int blocks: 60

    function cleanup() {
        if (window)
            window.destroy()
        window = null
        LinkTest.stop()
    }

    function open(pdm) {
        verify(LinkTest.start(["--mode", pdm ? "pdm" : "dash"]))
        AppSettings.lastDeviceIdSelected = pdm ? VeskoEnums.Device_Ostrel : VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        kernel = window.kernel
        var dev = pdm ? VeskoEnums.Device_Ostrel : VeskoEnums.Device_Vesko7
        if (AppSettings.lastDeviceIdSelected !== dev)
            window.changeCurrentDeviceInterface(dev)
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 20000)
        tryCompare(kernel, "deviceId", dev, 5000)
        closePrompts()
    }

    // the sync prompt and the notice of the PDM's repairs a block brings are
    // closed as the racer would leave them
    function closePrompts() {
        var sync
        while ((sync = findChild(window.contentItem, "SyncDialog")) !== null) {
            sync.objectName = ""
            sync.destroyBasicDialog()
        }
        var notice
        while ((notice = findChild(window.contentItem, "infoDialog")) !== null) {
            notice.objectName = ""
            notice.destroy()
        }
        wait(0)
    }

    function openPage(id, pdm) {
        tryVerify(function() { return !window.isBusyOnScreen }, 8000, "the busy notice goes")
        var stack = findChild(window.contentItem, "settingsStack")
        if (!stack) {
            findChild(window.contentItem, "mainMenu").settingsButton.clicked()
            tryVerify(function() { return (stack = findChild(window.contentItem, "settingsStack")) !== null }, 5000)
        }
        var dev = pdm ? VeskoEnums.Device_Ostrel : VeskoEnums.Device_Vesko7
        var page = stack.push(stack.pages[id], Fixture.pageProps(id, dev, VeskoEnums, DevSettings.dash, DevSettings.pdm))
        verify(page)
        tryCompare(stack, "busy", false)
        if (page.rowsLeft !== undefined)
            tryCompare(page, "rowsLeft", 0, 8000) // a long list fills in a little at a time
    }

    // Every screen mode of the dash's home screen, built from the block held now.
    function showEveryMode() {
        var host = findChild(window.contentItem, "DashVeskoSkin")
        for (var m = 0; m < 5; ++m) {
            host.currSkinModeChanged(m)
            tryCompare(host, "busy", false)
        }
    }

    // What the process holds once the script's garbage is collected.
    function memory() {
        wait(100)
        gc()
        return LinkTest.residentMegabytes()
    }

    // The device takes a block of random bytes and the user downloads it.
    function takeRandomBlock(seed) {
        LinkTest.control("random-block " + seed)
        kernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetSettings, 0)
    }

    function receive(seed, pdm) {
        var stored = 0
        var count = function() { ++stored }
        kernel.newConfigDownloadedFromVesko.connect(count)
        takeRandomBlock(seed)
        tryVerify(function() { return stored > 0 }, 20000, "block " + seed + " is taken")
        kernel.newConfigDownloadedFromVesko.disconnect(count)
        closePrompts()
        if (!pdm)
            showEveryMode()
        return memory()
    }

    // The pages of each device that list what a block holds (rows of sensors,
    // inputs, outputs, conditions, keypads, CAN entries) and rebuild them from it.
    readonly property var dashListPages: ["mainSettings", "allSensorsConfigDialog", "listOfSensorsByInputSource",
        "userCustomSensorDialog", "customAnalogSensors", "lampsConfigDialog", "actionsConfigDialog",
        "gearDigitalInputsDialog", "moduleDigitalInputsDialog", "outputPortConfig", "keypadSettinsDialog",
        "keypadButtonsSettingsDialog", "keypadTicInputsDialog", "canInputMessagesDialog", "canDigitalInputsDialog",
        "canAnalogInputsDialog", "canOutputMessagesDialog", "canOutputDataDialog"]
    readonly property var pdmListPages: ["pdmSettings", "pdmInputsSettings", "pdmOutputsList",
        "pdmOutputSettingsDialog", "pdmRealtimeView", "globalFunctionsAndCountersDialog", "globalFunctionDialog",
        "keypadSettinsDialog", "keypadButtonsSettingsDialog", "keypadTicInputsDialog", "canInputMessagesDialog",
        "canDigitalInputsDialog", "canAnalogInputsDialog", "canOutputMessagesDialog", "canOutputDataDialog"]

    // Every list page of the device in turn, each open while a random block
    // arrives: no page says a word of QML warning about what it was given.
    function runListPages(pdm, firstSeed) {
        failOnWarning(/\.(qml|js):\d+/)
        open(pdm)
        var pages = pdm ? pdmListPages : dashListPages
        for (var p = 0; p < pages.length; ++p) {
            var root = pages[p] === "mainSettings" || pages[p] === "pdmSettings"
            if (root)
                openRoot()
            else
                openPage(pages[p], pdm)
            var stored = 0
            var count = function() { ++stored }
            kernel.newConfigDownloadedFromVesko.connect(count)
            takeRandomBlock(firstSeed + p)
            tryVerify(function() { return stored > 0 }, 20000, pages[p] + ": the block is taken")
            kernel.newConfigDownloadedFromVesko.disconnect(count)
            closePrompts()
            wait(0)     // the page takes the block in on the next turns
            var stack = findChild(window.contentItem, "settingsStack")
            if (stack) {
                var top = stack.currentItem
                if (top && top.rowsLeft !== undefined)
                    tryCompare(top, "rowsLeft", 0, 8000, pages[p] + " fills in again")
                stack.destroy()
                tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 5000)
            }
        }
    }

    function openRoot() {
        tryVerify(function() { return !window.isBusyOnScreen }, 8000, "the busy notice goes")
        if (!findChild(window.contentItem, "settingsStack"))
            findChild(window.contentItem, "mainMenu").settingsButton.clicked()
        var stack = null
        tryVerify(function() { return (stack = findChild(window.contentItem, "settingsStack")) !== null }, 5000)
        tryCompare(stack, "busy", false)
    }

    function run(pdm, pages) {
        open(pdm)
        for (var p = 0; p < pages.length; ++p)
            openPage(pages[p], pdm)
        if (!pdm)
            showEveryMode()
        var normal = memory()
        var seen = []
        for (var i = 1; i <= blocks; ++i)
            seen.push(receive(i, pdm))
        var after = function(n) { return seen[n - 1] }
        var text = [1, 10, 30, blocks].map(function(n) { return n + ": " + after(n).toFixed(0) }).join(", ")
        console.log((pdm ? "PDM" : "dash") + ": " + normal.toFixed(0) + " MB with its own block, then " + text)
        // Near a normal block: a page full of random sensors and names holds more
        // rows and glyphs (some 40 MB here), never a scale of hundreds of thousands
        // of ticks (130 MB more once collected, 600 MB before).
        // (The sanitizer build's blocks are larger: its test sets the scale.)
        var scale = Number(LinkTest.env("VESKO_MEMORY_SCALE")) || 1
        var most = Math.max.apply(null, seen)
        verify(most - normal < 80 * scale, "at most " + most.toFixed(0) + " MB after " + normal.toFixed(0) + ": " + text)
        // Flat: once the first blocks have been drawn, the next fifty add next to
        // nothing (a notice left open per block added some 0.3 MB each).
        verify(after(blocks) - after(10) < 15 * scale, "from " + after(10).toFixed(0) + " MB to " + after(blocks).toFixed(0))
        verify(after(blocks) - after(blocks / 2) < 12 * scale, "from " + after(blocks / 2).toFixed(0) + " MB to " + after(blocks).toFixed(0))
        // The dash's question about its old log rates, asked at every block that
        // holds them, waits once: one "Ок" answers it.
        var box = findChild(window.contentItem, "messageBox")
        if (box) {
            mouseClick(findChild(box, "okBtn"))
            tryVerify(function() { return findChild(window.contentItem, "messageBox") === null }, 5000,
                      "one answer closes the question")
        }
    }

}
