import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Исходящие CAN сообщения": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "CanOutputMessagesDialog"

    property int parentDev: VeskoEnums.Device_Ostrel

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Исходящие CAN сообщения"
}
