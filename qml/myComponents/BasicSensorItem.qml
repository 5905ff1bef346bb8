import QtQuick
import VESKO 1.0

// The base of every cell of the dash screen previews: what the cell shows
// (sensor, name, units, numbers), which sensors its chooser may offer, the tap
// routing to the chooser or to the sensor's own dialog, and the flag that marks
// the tapped cell until the window clears all warnings. It draws nothing.
Item {
    id: cell
    objectName: "cell_" + skinPos

    property int sensID: 0
    property int skinPos: 0
    // looked up again on every configuration change too: building the default
    // settings replaces the sensor objects
    readonly property var sensorObject: veskoKernel.curSkinNum !== undefined ? veskoKernel.getSensor(sensID) : null
    property string sensorName: sensorObject ? sensorObject.shortSensorName : ""
    property string sensorUnits: ""
    property string icon: ""
    property bool isFloat: false
    property int sensorValue: 0
    property real sensorValueFloat: 0
    property int sensorWarningValue: 0
    property int sensorMaxValue: 0
    property int sensorMinValue: 0
    property real sensorMaxValueFloat: 0
    property real sensorMinValueFloat: 0
    property int valueLevel: 0
    property bool isValueLevelVisible: false
    property bool isShowMaxPeak: false
    property bool showMinMax: false
    property bool warningActive: false
    property bool preWarningActive: false
    property bool isActive: true
    property bool isCanChangeSensID: true
    // false on a page that stands in for a mode without positions of its own:
    // a pick there would land in another mode's row, so no chooser opens
    property bool picksAllowed: true
    property var availableStdSensors: (0xFFFFFFFF & ~(1 << VeskoEnums.AWD_Indicator_index)) >>> 0
    property var availableCustomSensors: 0xFFFFFFFF
    property bool isCircuitSensorsAvailable: true
    property var gearValues: ["N", "1", "2", "3", "4", "5", "6", "7", "8", "9", "P", "R", "D"]

    // the tap area, so that derived cells can stack their own elements above it
    property alias tapArea: tap

    transformOrigin: Item.Left

    // how long a new value takes to count up (a layout may run it faster)
    property int valueAnimationDuration: 2000

    Behavior on sensorValue { NumberAnimation { duration: cell.valueAnimationDuration } }
    Behavior on sensorValueFloat { NumberAnimation { duration: cell.valueAnimationDuration } }
    Behavior on x { NumberAnimation { duration: 300 } }
    Behavior on scale { NumberAnimation { duration: 300 } }
    Behavior on opacity { NumberAnimation { duration: 300 } }

    // Opens the chooser for a changeable cell or the sensor's dialog for a fixed
    // one and marks the cell; a fixed cell without a sensor ignores the tap.
    function routeTap() {
        if (isCanChangeSensID) {
            if (!picksAllowed)
                return
            sensorMenuShow(skinPos, availableStdSensors, availableCustomSensors, isCircuitSensorsAvailable)
        } else if (sensID === VeskoEnums.NoSensor_index) {
            return
        } else if (sensID === VeskoEnums.EngineRpm_index) {
            showRpmWarningDialog()
        } else if (sensID === VeskoEnums.Gear_index) {
            gearSettingsDialogShow()
        } else {
            warningDialogShow(sensID)
        }
        warningActive = true
    }

    function disableWarning() { warningActive = false }

    MouseArea {
        id: tap
        objectName: "tapArea"
        anchors.fill: parent
        onClicked: cell.routeTap()
    }

    Connections {
        target: vesko
        function onDisableAllWarnings() { cell.disableWarning() }
    }
}
