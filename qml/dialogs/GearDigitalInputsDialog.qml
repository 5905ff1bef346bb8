import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Входы передач": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "GearDigitalInputsDialog"

    signal digitalInputsBusyStateChanged(bool isBusy)

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Входы передач"
}
