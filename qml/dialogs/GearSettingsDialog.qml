import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Overlay "Передачи": its frame and title; the controls come with the
// overlay's own work.
BasicSimpleDialog {
    id: overlay
    objectName: "GearSettingsDialog"

    property bool isFromAllSensorsConfigDialog: false

    Rectangle {
        anchors.centerIn: parent
        width: 600 * AppStyle.pixelScale
        height: 300 * AppStyle.pixelScale
        radius: 10 * AppStyle.pixelScale
        color: "#F4F5F7"
        BasicLabel {
            anchors.centerIn: parent
            text: "Передачи"
            color: "#1a1a1a"
        }
        MouseArea { anchors.fill: parent }
    }

    Component.onDestruction: {
        warningDialogClosed()
    }

}
