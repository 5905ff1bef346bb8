import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Overlay "Настройки логирования": its frame and title; the controls come with the
// overlay's own work.
BasicSimpleDialog {
    id: overlay
    objectName: "LogsSettingsDialog"

    Rectangle {
        anchors.centerIn: parent
        width: 600 * AppStyle.pixelScale
        height: 300 * AppStyle.pixelScale
        radius: 10 * AppStyle.pixelScale
        color: "#F4F5F7"
        BasicLabel {
            anchors.centerIn: parent
            text: "Настройки логирования"
            color: "#1a1a1a"
        }
        MouseArea { anchors.fill: parent }
    }

}
