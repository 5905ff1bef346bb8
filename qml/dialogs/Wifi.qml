import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Wi-Fi": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "Wifi"

    property int parentDevice: VeskoEnums.Device_Vesko7

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Wi-Fi"
}
