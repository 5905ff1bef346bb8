import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// The warning overlays opened from the dashboard against the dash emulator:
// the LED brightness while its slider is dragged, the shift lights' save, the
// trip meters and a cell's sensor pick, read from what the dash received.
TestCase {
    id: tc
    name: "WarningLink"
    when: windowShown

    property var window: null
    property var kernel: null
    readonly property int emulatorTrip: 12345

    function initTestCase() {
        verify(LinkTest.start(["--mode", "dash", "--trip", String(emulatorTrip)]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        kernel = window.kernel
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        // The dash holds other settings than the PC: the prompt comes once the check
        // is done (late on a slow machine) and, left open, would hold what the cases send.
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") !== null }, 30000, "the sync prompt")
        closeSync()
        tryVerify(function() { return !window.isBusyOnScreen }, 30000, "the busy display goes")
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }
    function init() {
        closeSync()
        // nothing left pending from an earlier case
        if (DevSettings.dash.hasChanges)
            kernel.applyNewVeskoSettings()
        // An earlier case's write is confirmed and the busy notice of the check after it
        // has gone: the notice takes taps, as it would a racer's.
        tryVerify(function() { return !kernel.settingsWriting && !window.isBusyOnScreen }, 30000,
                  "the link's own exchanges are over")
    }
    function cleanup() {
        var top
        while ((top = overlay()) !== null) {
            top.objectName = ""
            top.destroy()
        }
        wait(0)
    }

    // the dash holds other settings than the PC: the window asks which to keep
    function closeSync() {
        var sync
        while ((sync = findChild(window.contentItem, "SyncDialog")) !== null) {
            sync.objectName = ""
            sync.destroyBasicDialog()
        }
        wait(0)
    }
    function overlay(name) {
        var names = name ? [name] : ["lightPwmDialog", "RpmWarningDialog", "TripConfigDialog", "SensorMenu"]
        for (var i = 0; i < names.length; ++i) {
            var item = findChild(window.contentItem, names[i])
            if (item)
                return item
        }
        return null
    }
    function opened(name) {
        var item = null
        tryVerify(function() { return (item = overlay(name)) !== null }, 30000, name + " opens")
        waitForRendering(item)
        return item
    }
    function frames(action, type) { return LinkTest.frames(action, type) }
    function commands(cmd) { return frames(VeskoEnums.CommandMessage, cmd) }
    function data(type) { return frames(VeskoEnums.FlashData, type) }
    function tap(item) { mouseClick(item, item.width / 2, item.height / 2) }
    function bytes(buffer, from, to) { return Array.prototype.slice.call(new Uint8Array(buffer), from, to) }
    function u32(buffer, offset) {
        var b = new Uint8Array(buffer)
        return (b[offset] | (b[offset + 1] << 8) | (b[offset + 2] << 16) | (b[offset + 3] << 24)) >>> 0
    }

    function test_ledDragEndsAtTheSlidersValue() {
        DevSettings.dash.commonSettings.shiftLightPwmDuty = 0
        kernel.applyNewVeskoSettings()
        wait(150)
        var before = commands(VeskoEnums.SetLedsPwm).length
        findChild(window.contentItem, "mainMenu").brightnessButton.clicked()
        var dialog = opened("lightPwmDialog")
        var slider = findChild(dialog, "shiftLightPwmSlider")
        // a quick drag: a new value every 15 ms
        for (var v = 1; v <= 70; v += 3) {
            slider.value = v
            wait(15)
        }
        slider.value = 70
        tryVerify(function() {
            var sent = commands(VeskoEnums.SetLedsPwm)
            return sent.length > before && sent[sent.length - 1].parameter === 70
        }, 30000, "the last value reaches the dash")
        wait(300)
        var sent = commands(VeskoEnums.SetLedsPwm).slice(before)
        compare(sent[sent.length - 1].parameter, 70, "nothing after the last value")
        for (var i = 1; i < sent.length; ++i) {
            if (sent[i].parameter === 0 || sent[i].parameter === 100)
                continue
            // the kernel spaces them 100 ms apart; the loopback adds some jitter
            verify(sent[i].ms - sent[i - 1].ms >= 80,
                   "commands " + (i - 1) + " and " + i + " " + (sent[i].ms - sent[i - 1].ms) + " ms apart")
        }
        compare(DevSettings.dash.commonSettings.shiftLightPwmDuty, 70)
    }

    function test_rpmSaveFromTheDashboardSendsTheSensors() {
        var t = DevSettings.dash.sensors[VeskoEnums.EngineRpm_index]
        var before = data(VeskoEnums.AllSensorData).length
        var whole = data(VeskoEnums.AllData).length
        window.showRpmWarningDialog()
        var dialog = opened("RpmWarningDialog")
        tap(findChild(dialog, "redLineSpinBox").plusButton)
        tap(findChild(dialog, "yellowEnableCheckBox"))
        var yellow = findChild(dialog, "yellowEnableCheckBox").checked
        var saved = [dialog.maxRpm, dialog.greenStart, dialog.yellowStart, dialog.redStart]
        tap(dialog.saveButton)
        tryVerify(function() { return data(VeskoEnums.AllSensorData).length === before + 1 }, 30000,
                  "the sensors reach the dash")
        wait(300)
        compare(data(VeskoEnums.AllSensorData).length, before + 1, "sent once")
        compare(data(VeskoEnums.AllData).length, whole, "the sensors alone")
        compare([t.maxPossibleValue, t.preWarningValue, t.warningValueMin, t.warningValueMax], saved)
        compare(t.isWarningIfMore, yellow)
        var payload = data(VeskoEnums.AllSensorData)[before].payload
        compare(payload.byteLength, 3960 - 2040)
        compare(bytes(payload, 0, payload.byteLength), bytes(LinkTest.kernelBlock(kernel, false), 2040, 3960))
        tryVerify(function() { return LinkTest.savedBlock().byteLength > 0 }, 30000)
        compare(bytes(LinkTest.savedBlock(), 2040, 3960), bytes(payload, 0, payload.byteLength),
                "the dash stored them")
    }

    function test_tripPanelAsksOnceAndResetStoresTheCounter() {
        var c = DevSettings.dash.commonSettings
        c.tripA = 345
        c.tripB = 12000
        kernel.applyNewVeskoSettings()
        wait(200)
        var asked = commands(VeskoEnums.GetTrip).length
        var common = data(VeskoEnums.CommonSettingsData).length
        window.showTripConfigDialog()
        var dialog = opened("TripConfigDialog")
        var opened_at = Date.now()
        tryVerify(function() { return commands(VeskoEnums.GetTrip).length === asked + 1 }, 30000, "GetTrip")
        var after = Date.now() - opened_at
        verify(after >= 900, "asked " + after + " ms after opening")
        tryCompare(findChild(dialog, "tripAValueLabel"), "text", "1200.0 км", 30000)
        compare(findChild(dialog, "tripBValueLabel").text, "34.5 км")

        tap(findChild(dialog, "tripAButton"))
        tryVerify(function() { return data(VeskoEnums.CommonSettingsData).length === common + 1 }, 30000,
                  "the new base reaches the dash")
        var sent = commands(VeskoEnums.GetTrip)
        compare(sent.length, asked + 2, "the reset asks again")
        compare(c.tripA, emulatorTrip)
        compare(c.tripB, 12000)
        compare(u32(data(VeskoEnums.CommonSettingsData)[common].payload, 6140 - 5880), emulatorTrip)
        tryVerify(function() {
            return LinkTest.savedBlock().byteLength > 0 && u32(LinkTest.savedBlock(), 6140) === emulatorTrip
        }, 30000, "the dash stored the base")
        compare(findChild(dialog, "tripAValueLabel").text, "0.0 км")
        verify(findChild(dialog, "tripAButton").enabled)
    }

    function test_chooserPickSendsTheSkinPositions() {
        var before = data(VeskoEnums.SkinsPosData).length
        var whole = data(VeskoEnums.AllData).length
        var skin = kernel.curSkinNum
        var mode = kernel.curSkinMode
        window.sensorMenuShow(33, 0xFFFFFFFF, 0xFFFFFFFF, true)
        var menu = opened("SensorMenu")
        // the first column holds oil pressure and oil temperature
        var tile = findChild(menu, "tile_" + VeskoEnums.OilTemp_index)
        verify(tile && tile.visible)
        tap(tile)
        tryVerify(function() { return data(VeskoEnums.SkinsPosData).length === before + 1 }, 30000,
                  "the positions reach the dash")
        compare(data(VeskoEnums.AllData).length, whole, "the positions alone")
        compare(DevSettings.dash.skinsPos[skin][mode][33], VeskoEnums.OilTemp_index)
        // the section of all skins; the header of a gzip data message carries 255
        var sent = data(VeskoEnums.SkinsPosData)[before]
        compare(sent.parameter, 255)
        compare(sent.size, 2040)
        var cell = 204 * skin + 34 * mode + 33
        compare(new Uint8Array(sent.payload)[cell], VeskoEnums.OilTemp_index)
        tryVerify(function() { return LinkTest.savedBlock().byteLength > cell
                                      && new Uint8Array(LinkTest.savedBlock())[cell] === VeskoEnums.OilTemp_index },
                  30000, "the dash stored the cell")
    }
}
