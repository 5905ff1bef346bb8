import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "ShotFixture.js" as Fixture

// Screenshots of the user analog sensors page (a table open, the raw readings
// after a reply) and of the gear and speed calibration overlays, for review by
// eye (CTest does not run this file):
//   VESKO_SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x800x24" \
//     tests/run_isolated.sh build/tests/qml_link/tst_qml_link -platform xcb \
//     -input tests/qml_link/analog_shots.qml
// saves VESKO_SHOT_DIR/analog-<picture>-<W>x<H>.png for each size of
// VESKO_SHOT_SIZES (default "1280x800 960x540").
TestCase {
    id: tc
    name: "AnalogShots"
    when: windowShown

    property var window: null

    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function closeSync() {
        var sync
        while ((sync = findChild(window.contentItem, "SyncDialog")) !== null) {
            sync.objectName = ""
            sync.destroyBasicDialog()
        }
    }
    function waitForToast() {
        var toast = findChild(window.contentItem, "popUpMessage")
        tryVerify(function() { return toast.y + toast.height <= 0 }, 8000, "the toast leaves")
    }
    function topItem() {
        var items = window.contentItem.children
        return items[items.length - 1]
    }
    function shot(name) {
        wait(900)
        verify(LinkTest.shot(window.contentItem, "analog-" + name) !== "", "shot of " + name)
    }
    function closeTop() {
        var t = topItem()
        t.objectName = ""
        t.destroy()
        wait(50)
    }

    function fill(dash) {
        Fixture.fillDash(dash, VeskoEnums)
        var names = ["Масло КПП", "Давление топлива", "Положение КПП", "Уровень"]
        var types = [VeskoEnums.Table5V_CustomAnalogType, VeskoEnums.Linear5V_CustomAnalogType,
                     VeskoEnums.RangeTable_CustomAnalogType, VeskoEnums.ManualCalibration_CustomAnalogType]
        for (var i = 0; i < names.length; ++i) {
            var def = dash.customAnalogSensors[i]
            def.name = names[i]
            def.sensorType = types[i]
        }
        var table = dash.customAnalogSensors[0].analogTable
        var points = [[-20, 4500], [0, 3900], [40, 2200], [80, 900], [120, 300]]
        for (i = 0; i < points.length; ++i)
            table[i] = points[i]
        dash.customAnalogSensors[0].analogTable = table
        dash.customAnalogSensors[0].tableSize = 5
        dash.customAnalogSensors[1].linearA = 2.5
        dash.customAnalogSensors[1].linearB = -0.5
        var range = dash.customAnalogSensors[2]
        range.tableSize = 3
        range.rangeTolerance = 150
        var rt = range.analogTable
        rt[0] = [1, 500]
        rt[1] = [2, 1500]
        rt[2] = [3, 2500]
        range.analogTable = rt
        dash.sensors[VeskoEnums.Gear_index].inputDataSource = VeskoEnums.InputSourceCalculated
        dash.customAnalogSensorsHasChanges = true
        dash.sensorsHasChanges = true
    }

    function test_shots() {
        verify(LinkTest.env("VESKO_SHOT_DIR") !== "", "VESKO_SHOT_DIR names the folder for the pictures")
        var sizes = (LinkTest.env("VESKO_SHOT_SIZES") || "1280x800 960x540").split(/\s+/)
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        AppSettings.gear_settings_isGearsKnown = false
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        fill(DevSettings.dash)
        window.kernel.applyNewVeskoSettings(true)
        verify(LinkTest.start(["--mode", "dash",
                               "--block", LinkTest.writeBlock(LinkTest.kernelBlock(window.kernel, false))]))
        tryCompare(window.kernel, "veskoStatus", VeskoEnums.VeskoOnline, 20000)
        closeSync()

        for (var i = 0; i < sizes.length; ++i) {
            var size = sizes[i].split("x")
            window.width = Number(size[0])
            window.height = Number(size[1])
            waitForRendering(window.contentItem)
            waitForToast()
            closeSync()

            mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
            var stack = null
            tryVerify(function() { return (stack = findChild(window.contentItem, "settingsStack")) !== null })
            var page = stack.push(stack.pages.customAnalogSensors)
            tryCompare(stack, "busy", false)
            tryCompare(page, "rowsLeft", 0) // the rows fill in one a turn
            var r0 = null
            tryVerify(function() { r0 = findChild(page, "row_0"); return r0 !== null && r0.inited })
            shot("page")
            mouseClick(r0.tableButton)
            shot("table")
            mouseClick(r0.tableButton)
            wait(500)
            var r2 = findChild(page, "row_2")
            mouseClick(r2.tableButton)
            shot("range")
            mouseClick(page.extraButtonRight)
            tryCompare(page.settingsPopUp.rawListModel, "count", 11, 5000)
            shot("readings")
            stack.destroy()
            wait(100)

            window.gearSettingsDialogShow()
            shot("gears")
            closeTop()
            window.createOverlay("qrc:/VESKO/qml/dialogs/SpeedGpsCalibrationDialog.qml", { portN: 1, positionSourceUrl: "" })
            shot("speed")
            closeTop()
        }
    }
}
