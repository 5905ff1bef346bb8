import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "CAN аналоговые входы": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "CanAnalogInputsDialog"

    property int parentDev: VeskoEnums.Device_Ostrel

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "CAN аналоговые входы"
}
