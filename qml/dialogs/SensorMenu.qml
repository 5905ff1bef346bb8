import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Overlay "Выбор датчика": its frame and title; the controls come with the
// overlay's own work.
BasicSimpleDialog {
    id: overlay
    objectName: "SensorMenu"

    property int parent_id: 0
    property var availableStdSensors: 0xFFFFFFFF
    property var availableCustomSensors: 0xFFFFFFFF
    property bool isCircuitSensorsAvailable: true

    Rectangle {
        anchors.centerIn: parent
        width: 600 * AppStyle.pixelScale
        height: 300 * AppStyle.pixelScale
        radius: 10 * AppStyle.pixelScale
        color: "#F4F5F7"
        BasicLabel {
            anchors.centerIn: parent
            text: "Выбор датчика"
            color: "#1a1a1a"
        }
        MouseArea { anchors.fill: parent }
    }

    Component.onDestruction: {
        warningDialogClosed()
    }

}
