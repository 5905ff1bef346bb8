import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Датчики": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "SensorsByInputType"

    property bool setWarnings: false
    property bool setEcu: false

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Датчики"
}
