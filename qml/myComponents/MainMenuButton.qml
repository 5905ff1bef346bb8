import QtQuick
import QtQuick.Controls.Basic

// A square button of the main menu: an icon with a caption under it, drawn
// by the background; pressed it turns blue, under the mouse it lights up a
// little, and keyboard focus draws a ring; Space and Enter press it.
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
    hoverEnabled: true
    contentItem: Item {}

    // Enter presses it as Space does, once however long it is held
    Keys.onReturnPressed: function(event) { button.pressByEnter(event) }
    Keys.onEnterPressed: function(event) { button.pressByEnter(event) }
    function pressByEnter(event) {
        event.accepted = true
        if (!event.isAutoRepeat)
            button.clicked()
    }

    background: Item {
        Rectangle {
            objectName: "pressHighlight"
            anchors.fill: parent
            color: button.pressed ? "#2385b2" : (button.hovered ? "#3a3a3a" : "transparent")
        }
        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: 2
            color: "transparent"
            border.width: 2
            border.color: "#F0D438"
            visible: button.visualFocus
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
