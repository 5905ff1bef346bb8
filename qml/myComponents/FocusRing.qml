import QtQuick

// The keyboard focus frame of the program's controls: a ring just outside the
// item it lies in, in the colour of a pressed button, while `shown` is true
// (the control was reached with Tab or Shift+Tab).
Rectangle {
    objectName: "focusRing"
    property bool shown: false
    property real gap: 3
    anchors.fill: parent
    anchors.margins: -gap
    color: "transparent"
    border.width: 2
    border.color: "#F0D438"
    visible: shown
}
