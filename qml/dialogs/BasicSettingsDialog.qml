import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Настройки Vesko": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "BasicSettingsDialog"

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/settings_white.svg"

    Component.onCompleted: dialogTitle.text = "Настройки Vesko"
}
