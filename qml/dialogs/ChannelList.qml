import QtQuick
import VESKO 1.0

// The scrolling list of the lamp, gear-lamp and action pages on its dark
// ground, with the soft shadow that the left cells cast over the rows. Every
// row stays in existence while the page is open, so that the leave question
// sees every row and every row takes the input refresh.
MyFlickable {
    id: flick

    property real shadowX: 0
    default property alias rows: column.data

    anchors.fill: parent
    contentHeight: column.height
    clip: true

    Rectangle {
        parent: flick
        anchors.fill: parent
        z: -1
        color: "#1a1a1a"
    }

    Column {
        id: column
        width: flick.width
    }

    Image {
        parent: flick
        x: flick.shadowX
        width: 15 * AppStyle.pixelScale
        height: flick.height
        opacity: 0.4
        source: "qrc:/VESKO/images/gradients/333333_transparent.svg"
        fillMode: Image.Stretch
    }
}
