import QtQuick
import QtQuick.Controls.Basic

// Group box whose title stands above the frame instead of on it.
GroupBox {
    id: control

    label: Item {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.top
        anchors.bottomMargin: 2 * AppStyle.pixelScale
        width: 0.95 * control.width
        height: AppStyle.basicFontSize

        BasicLabel {
            anchors.fill: parent
            text: control.title
            color: "#1a1a1a"
            horizontalAlignment: Text.AlignLeft
        }
    }
}
