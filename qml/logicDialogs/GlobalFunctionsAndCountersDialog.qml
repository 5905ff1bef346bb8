import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Глобальные функции и счетчики": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "GlobalFunctionsAndCountersDialog"

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Глобальные функции и счетчики"
}
