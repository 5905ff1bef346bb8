import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Настройки PDM": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "PdmSettingsDialog"

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/settings_white.svg"

    // The window's flag follows whether this menu is the current page.
    StackView.onActivated: isPdmSettingsOnScreen = true
    Component.onDestruction: {
        isPdmSettingsOnScreen = false
    }

    Component.onCompleted: dialogTitle.text = "Настройки PDM"
}
