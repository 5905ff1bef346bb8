import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Overlay "Логи": its frame and title; the controls come with the
// overlay's own work.
BasicDialog {
    id: overlay
    objectName: "LogsDialog"

    isModal: true
    backgroundItemWidth: 700 * AppStyle.pixelScale
    backgroundItemHeight: 400 * AppStyle.pixelScale

    Component.onCompleted: {
        dialogTitle.text = "Логи"
        isLogDialogOn = true
    }
    Component.onDestruction: {
        isLogDialogOn = false
    }
}
