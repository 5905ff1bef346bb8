import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "GPS модуль": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "GpsModuleSettings"

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "GPS модуль"
}
