import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Overlay "Анализ кругов": its frame and title; the controls come with the
// overlay's own work.
BasicDialog {
    id: overlay
    objectName: "LapsLogDialog"

    property string logFilePath: ""
    property bool isExternalFile: false

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Анализ кругов"
}
