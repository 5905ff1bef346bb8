import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Settings page "Глобальная функция": the frame with its title; the page's rows come
// with the page's own work.
BasicDialog {
    id: page
    objectName: "GlobalFunctionDialog"

    property int parentFuncId: 0

    fullScreen: true

    Component.onCompleted: dialogTitle.text = "Глобальная функция"
}
