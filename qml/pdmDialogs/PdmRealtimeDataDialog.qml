import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Текущее состояние PDM": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "PdmRealtimeDataDialog"

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/speed_white.svg"

    Component.onCompleted: dialogTitle.text = "Текущее состояние PDM"
}
