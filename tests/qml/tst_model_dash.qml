import QtQuick
import QtTest
import VESKO 1.0

TestCase {
    name: "ModelDash"
    property var dash: testDashSettings

    function cleanup() { dash.reloadFromStruct() }

    function test_lists_and_names() {
        compare(dash.sensors.length, 32)
        compare(dash.customSensors.length, 32)
        compare(dash.customAnalogSensors.length, 32)
        compare(dash.sensors[16].shortSensorName, "RPM")
        compare(dash.customSensors[0].sensorID, 100)
        compare(dash.getSensorName(132), "---")
        compare(dash.skinsPos.length, 10)
        compare(dash.skinsPos[9][5].length, 34)
        compare(dash.commonSettings.skinsSettings[9].length, 24)
        compare(dash.commonSettings.gpsAccelerationMeasureSettings.startPointName.length > 0, true)
        compare(dash.customAnalogSensors[0].analogTable[31].length, 2)
        var active = dash.getActiveSensorsList()
        compare(active.length, 3) // battery, gear and 4WD need no source
        compare(active[0], 12)
    }

    function test_numbers_are_numbers() {
        dash.commonSettings.can1BaudId = -1
        compare(dash.commonSettings.can1BaudId, -1)
        dash.commonSettings.currSkin = 3
        compare(dash.commonSettings.currSkin + 1, 4)
        dash.sensors[1].minPossibleValue = -40
        compare(dash.sensors[1].minPossibleValue, -40)
    }

    // Qt 6.4: one element of a flat list property is written back through the setter...
    function test_flat_element_write() {
        dash.commonSettings.gearRatios[3] = 4000
        compare(dash.commonSettings.gearRatios[3], 4000)
        compare(dash.commonSettings.gearRatios.length, 24)
    }

    // ...but one element of an inner list is not: the models offer slots for those.
    function test_nested_element_write() {
        dash.commonSettings.fansSettings[1][2] = 77
        compare(dash.commonSettings.fansSettings[1][2], 0)
        dash.commonSettings.setFansSettingsValue(1, 2, 77)
        compare(dash.commonSettings.fansSettings[1][2], 77)
        dash.setSkinPos(9, 5, 33, 164)
        compare(dash.skinsPos[9][5][33], 164)
        dash.commonSettings.setSkinsSettingsValue(0, 0, 5)
        compare(dash.commonSettings.skinsSettings[0][0], 5)
        dash.customAnalogSensors[2].setAnalogTableValue(4, 1, 2.5)
        compare(dash.customAnalogSensors[2].analogTable[4][1], 2.5)
        dash.commonSettings.gpsAccelerationMeasureSettings.setUserSpeedRangeValue(0, 1, 100)
        compare(dash.commonSettings.gpsAccelerationMeasureSettings.userSpeedRanges[0][1], 100)
        // A whole nested value can be assigned; the shape stays fixed.
        dash.commonSettings.fansSettings = [[1, 2, 3, 4, 5, 6]]
        compare(dash.commonSettings.fansSettings.length, 3)
        compare(dash.commonSettings.fansSettings[0].length, 5)
        compare(dash.commonSettings.fansSettings[2][4], 0)
    }

    function test_flags() {
        compare(dash.hasChanges, false)
        dash.sensorsHasChanges = true
        compare(dash.hasChanges, true)
        dash.hasChanges = false
        compare(dash.sensorsHasChanges, false)
        dash.setSensorHasChanges(100)
        compare(dash.customSensorsHasChanges, true)
    }

    function test_read_only_types() {
        var failed = false
        try {
            Qt.createQmlObject("import VESKO 1.0; TheSensorConfig {}", this)
        } catch (e) {
            failed = true
            verify(String(e.qmlErrors[0].message).indexOf("Read-only type") >= 0)
        }
        verify(failed)
    }
}
