import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs

// The dash home screen in the main window with the real kernel: a page per mode
// announcement, cells filled from the current skin, taps routed to the chooser
// or the sensor's dialog, the tapped-cell flag, the AWD marks and the round
// tachometer's zones.
TestCase {
    id: tc
    name: "SkinPages"
    when: windowShown

    property var window: null
    property var kernel: null

    function init() {
        failOnWarning(/./)
        AppSettings.lastDeviceIdSelected = 0
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        kernel = window.kernel
        tryVerify(function() { return host() !== null && page() !== null })
        // every mode enabled, so that the disabled-mode mask leaves the preview free
        kernel.saveNewSkinSettings(VeskoEnums.ModesEnabled, 0xFF)
        tryCompare(findChild(window.contentItem, "disabledModeMask"), "visible", false, 2000)
    }
    function cleanup() {
        closeOverlays()
        if (kernel)
            kernel.resetVeskoSettings()   // the next window starts from the defaults again
        if (window)
            window.destroy()
        window = null
        kernel = null
        wait(0)
    }
    function cleanupTestCase() { ShellPrefs.reset(AppSettings) }

    function host() { return findChild(window.contentItem, "DashVeskoSkin") }
    function page() { return host() ? host().currentItem : null }
    function cell(pos) { return findChild(page(), "cell_" + pos) }
    function overlay(name) { return findChild(window.contentItem, name) }
    function closeOverlays() {
        var names = ["SensorMenu", "RpmWarningDialog", "GearSettingsDialog", "WarningDialog"]
        for (var i = 0; i < names.length; ++i) {
            var o
            while (window && (o = overlay(names[i])) !== null) {
                o.objectName = ""
                o.destroy()
            }
        }
    }
    function enableSensor(id) {
        var s = kernel.getSensor(id)
        if (!s.enable)
            s.inputDataSource = 2
        verify(s.enable)
        return s
    }
    function showMode(mode) {
        kernel.curSkinMode = mode
        kernel.skinModeChanged(mode)
        tryVerify(function() { return host().currMode === mode && !host().busy })
    }
    function tapCell(pos) {
        var c = cell(pos)
        mouseClick(c, c.width / 2, c.height / 2)
    }

    function test_everyAnnouncementRebuilds() {
        var first = page()
        compare(first.objectName, "DashVeskoMain")
        showMode(0)
        verify(page() !== first)
        compare(page().objectName, "DashVeskoMain")
        showMode(1)
        compare(page().objectName, "DashVeskoRound")
        compare(window.contentItem.children.length > 0, true)
        compare(findChild(window.contentItem, "mainMenu").listButton.title, "Режим 2")
        showMode(7)
        compare(page().objectName, "DashVeskoMain")
        compare(findChild(window.contentItem, "mainMenu").listButton.title, "Режим 8")
    }

    function test_cellsOfTheCurrentSkin() {
        enableSensor(1)
        kernel.curSkinNum = 2
        kernel.saveNewSkinPos(1, 0)
        compare(DevSettings.dash.skinsPos[2][0][0], 1)
        tryCompare(cell(0), "sensID", 1)
        compare(cell(0).sensorName, kernel.getSensor(1).shortSensorName)
    }

    function test_foreignSkinNumber() {
        enableSensor(1)
        kernel.saveNewSkinPos(1, 0)
        tryCompare(cell(0), "sensID", 1)
        kernel.curSkinNum = 12
        compare(cell(0).sensID, 0)
        compare(findChild(host(), "plusButton").visible, false)
        compare(findChild(host(), "minusButton").visible, false)
        showMode(1)
        compare(cell(0).sensID, 0)
        showMode(2)
        compare(findChild(host(), "plusButton").visible, false)
    }

    function test_unknownIdShowsSensor0() {
        kernel.saveNewSkinPos(77, 3)
        kernel.saveNewSkinPos(200, 8)
        compare(DevSettings.dash.skinsPos[0][0][8], 200)
        showMode(0)
        compare(cell(3).sensID, 0)
        compare(cell(8).sensID, 0)
        compare(cell(3).sensorName, "-----")
    }

    function test_tapRouting_data() {
        return [
            { tag: "changeable bottom cell", pos: 0, sensor: 0, dialog: "SensorMenu", parentId: 0 },
            { tag: "changeable corner", pos: 9, sensor: 0, dialog: "SensorMenu", parentId: 9,
              std: (1 << 19 | 1 << 21) >>> 0, custom: 0, circuit: false },
            { tag: "changeable gauge", pos: 8, sensor: 0, dialog: "SensorMenu", parentId: 8,
              std: 0xFFFFFFFF, custom: 0xFFFFFFFF, circuit: false },
            { tag: "fixed rpm", pos: 7, sensor: 16, dialog: "RpmWarningDialog" },
            { tag: "fixed gear", pos: 7, sensor: 19, dialog: "GearSettingsDialog" },
            { tag: "fixed other", pos: 7, sensor: 9, dialog: "WarningDialog", currIndex: 9 },
            { tag: "fixed without sensor", pos: 7, sensor: 0, dialog: "" }
        ]
    }
    function test_tapRouting(d) {
        if (d.sensor !== 0)
            enableSensor(d.sensor)
        if (d.sensor !== 0 || d.dialog === "") {
            kernel.saveNewSkinPos(d.sensor, d.pos)
            tryCompare(cell(d.pos), "sensID", d.sensor)
        }
        tapCell(d.pos)
        if (d.dialog === "") {
            wait(50)
            compare(overlay("SensorMenu"), null)
            compare(overlay("WarningDialog"), null)
            compare(cell(d.pos).warningActive, false)
            return
        }
        var o = overlay(d.dialog)
        verify(o, d.dialog + " opened")
        verify(cell(d.pos).warningActive)
        if (d.parentId !== undefined) {
            compare(o.parent_id, d.parentId)
            if (d.std !== undefined) {
                compare(o.availableStdSensors >>> 0, d.std)
                compare(o.availableCustomSensors >>> 0, d.custom)
                compare(o.isCircuitSensorsAvailable, d.circuit)
            } else {
                compare(o.availableStdSensors >>> 0, (0xFFFFFFFF & ~(1 << 21)) >>> 0)
            }
        }
        if (d.currIndex !== undefined)
            compare(o.currIndex, d.currIndex)
    }

    // mode 5 has a row of positions of its own, so its stand-in page places
    // sensors there; from mode 6 on there is no row to write
    function test_standInPageChooser() {
        enableSensor(1)
        showMode(5)
        compare(page().objectName, "DashVeskoMain")
        tapCell(0)
        var menu = overlay("SensorMenu")
        verify(menu, "mode 5 opens the chooser")
        compare(menu.parent_id, 0)
        menu.destroy()
        kernel.saveNewSkinPos(1, 0)
        compare(DevSettings.dash.skinsPos[0][5][0], 1)
        showMode(6)
        compare(page().objectName, "DashVeskoMain")
        tapCell(0)
        wait(50)
        compare(overlay("SensorMenu"), null)
    }

    // the enlarged cells of positions 6 and 10 nest a standard cell that follows
    // their flag: every tap flashes it, not only the first
    function test_enlargedCellsFlashOnEveryTap_data() {
        return [ { tag: "position 6", pos: 6 }, { tag: "position 10", pos: 10 } ]
    }
    function test_enlargedCellsFlashOnEveryTap(d) {
        enableSensor(1)
        kernel.saveNewSkinPos(1, d.pos)
        tryCompare(cell(d.pos), "sensID", 1)
        var inner = findChild(cell(d.pos), "cell_" + d.pos)
        verify(inner && inner !== cell(d.pos) && inner.visible)
        var red = findChild(inner, "warningBackground")
        for (var round = 1; round <= 2; ++round) {
            tapCell(d.pos)
            var menu = overlay("SensorMenu")
            verify(menu, "tap " + round + " opens the chooser")
            verify(inner.warningActive, "tap " + round + " marks the cell")
            tryVerify(function() { return red.opacity > 0.5 }, 2000, "tap " + round + " flashes red")
            menu.destroy()
            tryCompare(inner, "warningActive", false, 4000)
            tryCompare(red, "opacity", 0, 2000)
        }
    }

    function test_flagDropsAfterTheDialog() {
        tapCell(1)
        var menu = overlay("SensorMenu")
        verify(menu)
        verify(cell(1).warningActive)
        menu.destroy()
        wait(1200)
        verify(cell(1).warningActive, "still marked 1.2 s after the chooser went")
        tryCompare(cell(1), "warningActive", false, 1000)
    }

    function test_awdMarksOnAFreshPage() {
        DevSettings.dash.commonSettings.inputPortAssigment = [7, 0, 0, 0]
        DevSettings.dash.commonSettings.input16ChannelModuleSettings = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x89]
        kernel.saveNewSkinPos(21, 9)
        tryCompare(cell(9), "sensID", 21)
        showMode(0)          // a page built after the last configuration change
        var awd = findChild(cell(9), "awdIndicator")
        verify(awd.visible)
        tryCompare(awd, "fDiff", true)
        compare(awd.cDiff, false)
        compare(awd.rDiff, true)
    }

    function test_bottomRowFollowsTheCount() {
        kernel.saveNewSkinSettings(VeskoEnums.Mode_0_CellsCount, 2)
        tryCompare(cell(1), "opacity", 1)
        tryCompare(cell(2), "opacity", 0)
        compare(cell(2).enabled, false)
        fuzzyCompare(cell(1).x / page().scaleX, 732, 0.5)
        var plus = findChild(host(), "plusButton")
        verify(plus.visible)
        verify(!findChild(host(), "minusButton").visible)
        mouseClick(plus, plus.width / 2, plus.height / 2)
        compare(DevSettings.dash.commonSettings.skinsSettings[0][VeskoEnums.Mode_0_CellsCount], 3)
        tryCompare(cell(2), "opacity", 1)
        verify(findChild(host(), "minusButton").visible)
    }

    // a red line above the maximum leaves the ring clear of red near its start
    function test_zonesDoNotWrap() {
        var rpm = DevSettings.dash.sensors[VeskoEnums.EngineRpm_index]
        rpm.maxPossibleValue = 9000
        rpm.warningValueMin = 6000
        rpm.warningValueMax = 9500
        showMode(1)
        var dial = findChild(page(), "tachoBackCanvas")
        var lines = findChild(page(), "tachoLinesCanvas")
        waitForRendering(lines)
        wait(100)
        var img = grabImage(window.contentItem)
        var start = dial.startRadianAngle
        var sweep = dial.maxRadianAngle - start
        var r = dial.innerRadius + 5 * page().scaleX
        function redAt(share) {
            var a = start + sweep * share
            var p = lines.mapToItem(window.contentItem, dial.cx + r * Math.cos(a), dial.cy + r * Math.sin(a))
            var c = img.pixel(Math.round(p.x), Math.round(p.y))
            return c.r > 0.7 && c.g < 0.3 && c.b < 0.3
        }
        verify(!redAt(0.1), "no red at the start of the scale")
        verify(!redAt(0.5), "no red in the middle of the scale")
        rpm.warningValueMax = 6800
        kernel.configChangedSignal()
        wait(100)
        waitForRendering(lines)
        img = grabImage(window.contentItem)
        verify(redAt(0.9), "the red zone shows between the red line and the maximum")
        verify(!redAt(0.5))
    }
}
