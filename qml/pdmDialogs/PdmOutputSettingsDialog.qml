import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Выход PDM": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "PdmOutputSettingsDialog"

    property int currOutput: 0

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Выход PDM"
}
