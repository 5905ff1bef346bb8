import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Overlay "Яркость": its frame and title; the controls come with the
// overlay's own work.
BasicDialog {
    id: overlay
    objectName: "lightPwmDialog"

    isModal: true
    backgroundItemWidth: 700 * AppStyle.pixelScale
    backgroundItemHeight: 400 * AppStyle.pixelScale

    Component.onCompleted: dialogTitle.text = "Яркость"
}
