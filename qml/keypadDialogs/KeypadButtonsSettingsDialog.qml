import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Кнопки клавиатуры": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "KeypadButtonsSettingsDialog"

    property var keypads: null
    property int keypadIndex: 0
    property bool isDash: false
    property bool isCanControlLeds: true

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Кнопки клавиатуры"
}
