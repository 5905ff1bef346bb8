import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Overlay "Предупреждение": its frame and title; the controls come with the
// overlay's own work.
BasicDialog {
    id: overlay
    objectName: "WarningDialog"

    property int currIndex: 0

    isModal: true
    backgroundItemWidth: 700 * AppStyle.pixelScale
    backgroundItemHeight: 400 * AppStyle.pixelScale

    Component.onDestruction: {
        warningDialogClosed()
    }

    Component.onCompleted: dialogTitle.text = "Предупреждение"
}
