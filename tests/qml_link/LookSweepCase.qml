import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "ModelSnapshot.js" as Snap

// Looking changes nothing: a block of one device is downloaded from the emulator
// as a racer downloads it ("скачать с устройства"), then every settings page and
// every overlay of the window is opened, left to load and closed the user's way,
// and the program's copy of the settings is compared with what the download
// left: every value the pages can reach (Snap), change flags included. The only
// flags a download may leave up are those of the repairs the program makes while
// loading a block (repairFlags); whatever they repaired stays as it was loaded.
// A device's sweep takes its blocks in one test function: sweep(pdm, blocks).
WalkCase {
    id: sc

    // flags a download may raise: the repairs made at load (a nameless user sensor
    // with settings in it; a sensor's analog group past the presets; global
    // function list positions shared or with gaps; PDM outputs without a name and
    // function slots the next apply would reset, counters it would number)
    readonly property var repairFlags: ({ dash: ["hasChanges", "sensorsHasChanges", "customSensorsHasChanges"],
                                          pdm: ["hasChanges", "outputsHasChanges", "functionsHasChanges"] })
    readonly property var dashFlags: ["hasChanges", "skinsPosHasChanges", "sensorsHasChanges", "customSensorsHasChanges",
                                      "commonSettingsHasChanges", "customAnalogSensorsHasChanges",
                                      "extraSettingsHasChanges"]
    readonly property var pdmFlags: ["hasChanges", "otherHasChanges", "inputsHasChanges", "outputsHasChanges",
                                     "functionsHasChanges", "keypadsHasChanges", "customCanHasChanges"]
    property int downloads: 0
    property var defaults: ({})

    // a random block's names and ranges may make a page warn: this sweep looks at
    // what the pages write, the walk at what they say
    function init() {}

    Connections {
        target: sc.window ? sc.window.kernel : null
        function onNewConfigDownloadedFromVesko() { ++sc.downloads }
    }

    function model(pdm) { return pdm ? DevSettings.pdm : DevSettings.dash }

    function raisedFlags(pdm) {
        var m = model(pdm)
        var names = pdm ? pdmFlags : dashFlags
        return names.filter(function(n) { return m[n] === true })
    }

    // The device's factory block, as the program builds it.
    function defaultBlock(pdm) {
        var k = window.kernel
        if (pdm)
            k.loadDefaultPdmSettings(false)
        else
            k.loadDefaultAllSettings()
        return LinkTest.kernelBlock(k, pdm)
    }

    function blockOf(name, pdm) {
        if (name === "zero")
            return pdm ? LinkTest.sealedPdmBlock(new ArrayBuffer(40960)) : new ArrayBuffer(28876)
        if (name === "default")
            return defaultBlock(pdm)
        return pdm ? LinkTest.pdmBlock(name) : LinkTest.dashBlock(name)
    }

    // The sync prompt, the note about the logging rate and the notice of the PDM's
    // repairs a block may bring are closed as the racer would leave them.
    function closePrompts() {
        var item
        while ((item = findChild(window.contentItem, "SyncDialog")) !== null) {
            item.objectName = ""
            item.destroyBasicDialog()
        }
        while ((item = findChild(window.contentItem, "messageBox")) !== null) {
            console.log("closed: " + item.dialogText)
            item.objectName = ""
            item.destroy()
        }
        while ((item = findChild(window.contentItem, "infoDialog")) !== null) {
            console.log("closed: " + item.infoMessageText)
            item.objectName = ""
            item.destroy()
        }
        wait(0)
    }

    // The emulator holds the block; the program connects, and the racer downloads.
    function download(bytes, pdm) {
        var k = window.kernel
        var stack = findChild(window.contentItem, "settingsStack")
        if (stack)
            stack.destroy()
        LinkTest.stop()
        sc.linkMode = ""
        tryCompare(k, "veskoStatus", VeskoEnums.VeskoOffline, 10000)
        sc.verdicts = []
        verify(LinkTest.start(["--mode", pdm ? "pdm" : "dash", "--block", LinkTest.writeBlock(bytes)]))
        sc.linkMode = pdm ? "pdm" : "dash"
        tryCompare(k, "veskoStatus", VeskoEnums.VeskoOnline, 20000)
        tryCompare(k, "deviceId", device(pdm), 5000)
        tryVerify(function() { return sc.verdicts.length > 0 }, 20000, "the connection's check")
        closePrompts()
        var before = downloads
        k.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetSettings, 0)
        tryVerify(function() { return downloads > before }, 30000, "the block is downloaded")
        tryVerify(function() { return !window.isBusyOnScreen }, 10000, "the busy notice goes")
        closePrompts()
    }

    function compareWith(base, pdm, after) {
        var diff = Snap.differences(base, Snap.snapshot(model(pdm), pdm ? "pdm" : "dash"), 20)
        verify(diff.length === 0, "after " + after + " the program's copy changed:\n" + diff.join("\n"))
    }

    // The root page of the stack, left with its back button; a question about
    // changes is answered "Нет, Удалить", which reloads the block downloaded.
    function closeStack(pdm) {
        var stack = findChild(window.contentItem, "settingsStack")
        if (!stack)
            return
        var root = stack.get(0)
        waitForToast()
        mouseClick(root.header.backButton)
        var prompt = null
        tryVerify(function() {
            prompt = findChild(window.contentItem, "messageBox")
            return prompt !== null || findChild(window.contentItem, "settingsStack") === null
        }, 5000, "the settings close or ask")
        if (prompt) {
            console.log("leave prompt: " + prompt.dialogText)
            mouseClick(findChild(prompt, "cancelBtn"))
        }
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 5000,
                  "the settings close")
    }

    function sweep(pdm, name) {
        var dev = pdm ? "pdm" : "dash"
        download(blockOf(name, pdm), pdm)
        var flags = raisedFlags(pdm)
        var allowed = repairFlags[dev]
        verify(flags.every(function(f) { return allowed.indexOf(f) >= 0 }),
               "block " + name + ": flags up after the download: " + flags.join(", "))
        var base = Snap.snapshot(model(pdm), dev)
        var rows = walkRows(pdm).filter(function(r) { return r.page !== "mainSettings" && r.page !== "pdmSettings" })
        for (var i = 0; i < rows.length; ++i) {
            walkPage(pdm, true, rows[i].page)
            compareWith(base, pdm, "block " + name + ", page " + rows[i].page)
        }
        compareWith(base, pdm, "block " + name + ", the settings menu")
        closeStack(pdm)
        compareWith(base, pdm, "block " + name + ", leaving the settings")
        var overlays = overlayRows(pdm)
        for (i = 0; i < overlays.length; ++i)
            walkOverlay(pdm, true, overlays[i])
        compareWith(base, pdm, "block " + name + ", the overlays")
    }
}
