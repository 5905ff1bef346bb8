import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs

// The table, peaks and acceleration screens in the main window with the real
// kernel: the count buttons reshape the grid and refill it, the peaks strip
// moves with the shape, the demonstration run ends where the dash's does and a
// top cell of the acceleration screen opens the chooser and blinks.
TestCase {
    id: tc
    name: "SkinTablePages"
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
        kernel.saveNewSkinSettings(VeskoEnums.ModesEnabled, 0xFF)
        tryCompare(findChild(window.contentItem, "disabledModeMask"), "visible", false, 2000)
    }
    function cleanup() {
        var menu
        while (window && (menu = findChild(window.contentItem, "SensorMenu")) !== null) {
            menu.objectName = ""
            menu.destroy()
        }
        if (kernel)
            kernel.resetVeskoSettings()
        if (window)
            window.destroy()
        window = null
        kernel = null
        wait(0)
    }
    function cleanupTestCase() { ShellPrefs.reset(AppSettings) }

    function host() { return findChild(window.contentItem, "DashVeskoSkin") }
    function page() { return host() ? host().currentItem : null }
    function showMode(mode) {
        kernel.curSkinMode = mode
        kernel.skinModeChanged(mode)
        tryVerify(function() { return host().currMode === mode && !host().busy })
    }
    function gridCells() {
        var r = page().sensorRepeaterGrid.sensorsRepeater
        var out = []
        for (var i = 0; i < r.count; ++i)
            out.push(r.itemAt(i))
        return out
    }
    function tap(item) { mouseClick(item, item.width / 2, item.height / 2) }
    function enableSensor(id) {
        var s = kernel.getSensor(id)
        if (!s.enable)
            s.inputDataSource = 2
        verify(s.enable)
    }

    function test_tableMinusGivesTwelveNewCells() {
        enableSensor(3)
        kernel.curSkinMode = 2
        for (var i = 0; i < 15; ++i)
            kernel.saveNewSkinPos(i === 11 ? 3 : 0, i)
        kernel.saveNewSkinSettings(VeskoEnums.Mode_2_CellsCount, 15)
        showMode(2)
        var before = gridCells()
        compare(before.length, 15)
        var header = page().tableHeaderRepeater.itemAt(1)
        compare(header.sensID, VeskoEnums.EngineRpm_index)
        tap(findChild(host(), "minusButton"))
        compare(DevSettings.dash.commonSettings.skinsSettings[0][VeskoEnums.Mode_2_CellsCount], 12)
        var after = gridCells()
        compare(after.length, 12)
        for (i = 0; i < 12; ++i)
            verify(before.indexOf(after[i]) < 0, "cell " + i + " is new")
        compare(page().sensorRepeaterGrid.columns, 4)
        compare(after[11].sensID, 3)
        tryCompare(after[11], "sensorValue", kernel.getSensor(3).warningValueMax)
        compare(page().tableHeaderRepeater.itemAt(1), header)
        compare(header.sensID, VeskoEnums.EngineRpm_index)
        compare(page().tableHeaderRepeater.itemAt(0).sensID, VeskoEnums.Gear_index)
    }

    function test_peaksStripMovesWithTheShape() {
        kernel.curSkinMode = 3
        kernel.saveNewSkinSettings(VeskoEnums.Mode_3_CellsCount, 8)
        showMode(3)
        var strip = page().topLine
        var header = findChild(page(), "dashVeskoHeader")
        var u = page().scaleX
        // a tenth of the strip below the header (17.2 on the 1280 x 800 canvas)
        fuzzyCompare(strip.y - header.height, 0.1 * strip.height, 0.001)
        fuzzyCompare((strip.y - header.height) / u, 17.2, 0.5)
        tap(findChild(host(), "minusButton"))
        compare(DevSettings.dash.commonSettings.skinsSettings[0][VeskoEnums.Mode_3_CellsCount], 6)
        fuzzyCompare(strip.y - header.height, 0.2 * strip.height, 0.001)
        fuzzyCompare((strip.y - header.height) / u, 38.4, 0.5)
        fuzzyCompare(strip.height / u, 192, 3)
        compare(gridCells().length, 6)
        // the caption cell shows the screen's caption, the peak cells their sensors
        compare(page().tableHeaderRepeater.itemAt(0).sensorName, "")
        compare(page().tableHeaderRepeater.itemAt(3).sensID, VeskoEnums.Speed_index)
        compare(page().tableHeaderRepeater.itemAt(3).sensorMaxValue, kernel.getSensor(VeskoEnums.Speed_index).warningValueMax)
    }

    function test_countOfAnotherShape() {
        kernel.curSkinMode = 2
        kernel.saveNewSkinSettings(VeskoEnums.Mode_2_CellsCount, 10)
        showMode(2)
        var cells = gridCells()
        compare(cells.length, 15)
        // the new screen's own shape: five columns, cells half as high as wide
        var grid = page().sensorRepeaterGrid
        compare(cells[0].width, Math.trunc(0.9 * page().width / 5))
        compare(cells[0].height, Math.trunc(cells[0].width * 0.5))
        fuzzyCompare(cells[0].width / page().scaleX, 230, 3)
        compare(cells[6].x, cells[0].width)
        compare(cells[6].y, cells[0].height)
        compare(cells[12].sensID, 0)
        // either button turns such a count into 12
        tap(findChild(host(), "plusButton"))
        compare(DevSettings.dash.commonSettings.skinsSettings[0][VeskoEnums.Mode_2_CellsCount], 12)
        compare(gridCells().length, 12)
    }

    function test_accelerationRun() {
        showMode(4)
        compare(page().objectName, "DashVeskoRazgon")
        verify(!findChild(host(), "plusButton").visible)
        verify(!findChild(host(), "minusButton").visible)
        compare(page().scale, window.skinScale)
        wait(4500)
        compare(page().currentSpeed, 170)
        compare(page().speedLabel.text, "170")
        compare(page().currentTimeDiffString, "10.00")
        compare(page().distanceDone, 200)
    }

    function test_accelerationTopCellBlinks() {
        showMode(4)
        var c = page().topLineRepeater.itemAt(2)
        tap(c)
        var menu = findChild(window.contentItem, "SensorMenu")
        verify(menu)
        compare(menu.parent_id, 2)
        verify(c.warningActive)
        var bck = findChild(c, "warningBackground")
        tryVerify(function() { return bck.opacity > 0.3 }, 1000)
        window.disableAllWarnings()
        compare(c.warningActive, false)
        tryCompare(bck, "opacity", 0, 1500)
        wait(900)
        compare(bck.opacity, 0)
    }
}
