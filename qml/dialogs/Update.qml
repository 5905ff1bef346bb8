import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Обновление": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "Update"

    property int parentDevice: VeskoEnums.Device_Vesko7

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Обновление"
}
