import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "ShotFixture.js" as Fixture

// Screenshots of the warning overlays opened from the dashboard, for review by
// eye (CTest does not run this file). The dash emulator serves the fixture
// settings, so the link is up and the trip meters show its counter:
//   VESKO_SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x800x24" \
//     tests/run_isolated.sh build/tests/qml_link/tst_qml_link -platform xcb \
//     -input tests/qml_link/warning_shots.qml
// saves VESKO_SHOT_DIR/<overlay>-<W>x<H>.png for each size of VESKO_SHOT_SIZES
// (default "1280x800 1024x600").
TestCase {
    id: tc
    name: "WarningShots"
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
    function top() {
        var items = window.contentItem.children
        return items[items.length - 1]
    }
    function shot(name) {
        wait(450)
        verify(LinkTest.shot(window.contentItem, name) !== "", "shot of " + name)
    }
    function closeTop() {
        var t = top()
        t.objectName = ""
        t.destroy()
        wait(50)
    }

    function fill(dash) {
        Fixture.fillDash(dash)
        var tacho = dash.sensors[VeskoEnums.EngineRpm_index]
        tacho.maxPossibleValue = 8000
        tacho.preWarningValue = 5000
        tacho.warningValueMin = 6000
        tacho.warningValueMax = 7000
        tacho.isUseShiftLight = true
        tacho.isWarningEnable = true
        var boost = dash.sensors[VeskoEnums.BoostPressure_index]
        boost.isWarningEnable = true
        dash.commonSettings.shiftLightPwmDuty = 70
        dash.commonSettings.tripA = 120000
        dash.commonSettings.tripB = 3456
        dash.sensorsHasChanges = true
        dash.commonSettingsHasChanges = true
    }

    function test_shots() {
        verify(LinkTest.env("VESKO_SHOT_DIR") !== "", "VESKO_SHOT_DIR names the folder for the pictures")
        var sizes = (LinkTest.env("VESKO_SHOT_SIZES") || "1280x800 1024x600").split(/\s+/)
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        fill(DevSettings.dash)
        window.kernel.applyNewVeskoSettings(true)
        window.kernel.saveNewSkinPos(VeskoEnums.Gear_index, 9)
        verify(LinkTest.start(["--mode", "dash", "--trip", "123456",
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

            window.sensorMenuShow(9, 0xFFFFFFFF, 0xFFFFFFFF, true)
            shot("chooser-gear")
            closeTop()
            window.warningDialogShow(VeskoEnums.BoostPressure_index)
            shot("warning-boost")
            closeTop()
            window.warningDialogShow(VeskoEnums.FuelPress_index)
            shot("warning-fuel")
            closeTop()
            window.showRpmWarningDialog()
            shot("rpm-8000")
            closeTop()
            window.oilPressureWarningDialogShow()
            shot("oil-8000")
            closeTop()
            findChild(window.contentItem, "mainMenu").brightnessButton.clicked()
            shot("brightness")
            closeTop()
            window.showTripConfigDialog()
            tryVerify(function() { return findChild(top(), "tripAValueLabel").text !== "------" }, 5000)
            shot("trip-online")
            closeTop()
        }
        LinkTest.stop()
        tryCompare(window.kernel, "veskoStatus", VeskoEnums.VeskoOffline, 10000)
        for (i = 0; i < sizes.length; ++i) {
            size = sizes[i].split("x")
            window.width = Number(size[0])
            window.height = Number(size[1])
            waitForRendering(window.contentItem)
            window.showTripConfigDialog()
            shot("trip-offline")
            closeTop()
            DevSettings.dash.sensors[VeskoEnums.EngineRpm_index].maxPossibleValue = 15000
            window.oilPressureWarningDialogShow()
            shot("oil-15000")
            closeTop()
            DevSettings.dash.sensors[VeskoEnums.EngineRpm_index].maxPossibleValue = 8000
        }
    }
}
