import QtQuick
import VESKO 1.0

// A panel of the sensor sources page that slides in from the right edge of the
// page's content area over the rows, with a shadow along its left edge. It takes
// every press that lands on it.
Rectangle {
    id: panel

    property bool isActive: false
    readonly property real areaWidth: parent ? parent.width : 0

    // 0 closed (just beyond the right edge), 1 open; only the slide animates,
    // so the panel follows a change of the page's size at once
    property real slide: isActive ? 1 : 0

    x: areaWidth - slide * width
    height: parent ? parent.height : 0
    visible: slide > 0
    color: "#F4F5F7"
    z: 99999

    Behavior on slide {
        NumberAnimation { duration: 750; easing.type: Easing.OutQuint }
    }

    MouseArea {
        anchors.fill: parent
    }

    Image {
        x: -width
        width: 15 * AppStyle.pixelScale
        height: panel.height
        source: "qrc:/VESKO/images/gradients/333333_transparent.svg"
        sourceSize.height: 64
        fillMode: Image.Stretch
        rotation: 180
        opacity: 0.25
        visible: panel.isActive
    }
}
