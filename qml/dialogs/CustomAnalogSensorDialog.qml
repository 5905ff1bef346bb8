import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Пользовательские аналоговые датчики": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "CustomAnalogSensorDialog"

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Пользовательские аналоговые датчики"
}
