import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// A titled group of the CAN side panels: the title above a thin rounded frame.
GroupBox {
    id: group

    property real s: AppStyle.pixelScale
    readonly property real titleHeight: 40 * s

    padding: 10 * s
    topPadding: titleHeight + 10 * s
    label: BasicLabel {
        x: group.leftPadding
        width: group.availableWidth
        height: group.titleHeight
        font.pixelSize: 22 * group.s
        color: "#1a1a1a"
        elide: Text.ElideRight
        text: group.title
    }
    background: Rectangle {
        y: group.titleHeight
        width: group.width
        height: group.height - y
        color: "transparent"
        radius: 5 * group.s
        border.color: "#b6b6b6"
    }
}
