import QtQuick
import QtQuick.Controls.Basic

// A square button of the main menu: an icon with a caption under it, drawn
// by the background; pressed it turns blue.
Button {
    id: button

    property string title: "Яркость"
    property string iconPath: "qrc:/VESKO/images/icons/brightness_white.svg"
    property real iconScale: 1

    x: 0
    width: parent ? parent.width : 0
    height: width
    padding: 0
    text: ""
    contentItem: Item {}

    background: Item {
        Rectangle {
            objectName: "pressHighlight"
            anchors.fill: parent
            color: button.pressed ? "#2385b2" : "transparent"
        }
        Image {
            objectName: "menuIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            source: button.iconPath
            sourceSize.height: Math.max(1, Math.floor(0.7 * button.width))
            scale: button.iconScale
            smooth: true
        }
        BasicLabel {
            objectName: "menuCaption"
            width: button.width
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignBottom
            color: "white"
            font.pixelSize: Math.max(1, Math.floor(button.width / 7))
            text: button.title
        }
    }
}
