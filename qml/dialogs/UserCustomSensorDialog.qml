import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Пользовательский датчик": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "UserCustomSensorDialog"

    signal customHasChangesSignal(var data)

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Пользовательский датчик"
}
