import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Настройка датчиков": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "AllSensorsConfigDialog"

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Настройка датчиков"
}
