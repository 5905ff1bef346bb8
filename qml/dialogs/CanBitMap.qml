import QtQuick
import VESKO 1.0
import "../utils/CanDecoder.js" as Can

// The received frame as the CAN decoder is set up: five of its eight bytes with
// their 40 bits, the bits of the value (light blue where the mask keeps them,
// white where it does not) and their numbers. Shades fade the ends of the window
// where more bytes lie beyond it. It only draws.
Item {
    id: linkg4Hint
    objectName: "linkg4Hint"

    property int byteIndex: 0
    property bool is16: false
    property bool msFirst: false
    property int mask: 0xFF

    readonly property var map: Can.bitMap(byteIndex, is16, msFirst, mask)
    readonly property real c: width / 40
    readonly property bool showStartOfPacket: map.first === 0
    readonly property bool showEndOfPacket: map.first === 3

    height: row1Lbls.height + row2Lbls.height + row3Lbls.height

    Row {
        id: row1Lbls
        Repeater {
            id: repeater1
            model: 40
            Text {
                required property int index
                width: linkg4Hint.c
                height: linkg4Hint.c
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Math.max(1, Math.floor(linkg4Hint.c / 2))
                color: "black"
                text: linkg4Hint.map.cells[index].top
            }
        }
    }

    Row {
        id: row2Lbls
        anchors.top: row1Lbls.bottom
        Repeater {
            id: repeater2
            model: 40
            Rectangle {
                id: bitBckgnd
                required property int index
                objectName: "bit_" + index
                readonly property var cell: linkg4Hint.map.cells[index]
                width: linkg4Hint.c
                height: linkg4Hint.c
                color: Can.bitCellColor(cell)
                border.width: 1
                border.color: "black"
                Text {
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Math.max(1, Math.floor(linkg4Hint.c / 2))
                    color: "black"
                    text: bitBckgnd.cell.text
                }
                Rectangle {
                    visible: bitBckgnd.index > 0 && bitBckgnd.index % 8 === 0
                    x: -width / 2
                    y: parent.height
                    width: 1
                    height: linkg4Hint.c / 2
                    color: "black"
                }
            }
        }
    }

    Row {
        id: row3Lbls
        anchors.top: row2Lbls.bottom
        height: 1.15 * linkg4Hint.c
        Repeater {
            id: repeater3
            model: 5
            Text {
                id: byteLbl
                required property int index
                width: linkg4Hint.width / 5
                height: row3Lbls.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Math.max(1, Math.floor(row3Lbls.height / 2))
                color: "black"
                text: linkg4Hint.map.bytes[index]
            }
        }
    }

    Image {
        id: shadow1
        x: 0
        width: 200 * AppStyle.pixelScale
        height: linkg4Hint.height
        source: "qrc:/VESKO/images/gradients/F4F5F7_transparent.svg"
        sourceSize.height: 64
        fillMode: Image.Stretch
        rotation: 180
        opacity: linkg4Hint.map.leftShade ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 500 } }
    }
    Image {
        id: shadow2
        x: linkg4Hint.width - width
        width: 200 * AppStyle.pixelScale
        height: linkg4Hint.height
        source: "qrc:/VESKO/images/gradients/F4F5F7_transparent.svg"
        sourceSize.height: 64
        fillMode: Image.Stretch
        opacity: linkg4Hint.map.rightShade ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 500 } }
    }
}
