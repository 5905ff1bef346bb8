import QtQuick
import VESKO 1.0
import "../utils/CanDecoder.js" as Can

// The bit map of a CAN frame: bit positions on top, one square per bit (bit 7 of
// each byte at its left), byte numbers below. A decoder panel shows a window of
// windowBytes bytes around the decoded byte (the value's bits white, the masked
// ones blue and numbered; shades where the frame goes on beyond the window). The
// transmit page shows all 8 bytes from its own per-bit table (packetBits, one
// list of 8 cell records per byte). It only draws.
Item {
    id: linkg4Hint
    objectName: "linkg4Hint"

    // decoder window: 3 (bit inputs) or 5 (data inputs) bytes
    property int windowBytes: 5
    property int byteIndex: 0
    property bool is16: false
    property bool msFirst: false
    property int mask: 0xFF
    // transmit map: 8 byte lists of cell records; null for a decoder window
    property var packetBits: null

    readonly property bool isTransmit: packetBits !== null
    readonly property int shownBytes: isTransmit ? 8 : windowBytes
    readonly property var map: isTransmit ? null : Can.bitMap(byteIndex, is16, msFirst, mask, windowBytes)
    readonly property real c: width / (8 * shownBytes)
    // the numbers stay readable on a small window: up to 10 px while two
    // digits still fit their square
    readonly property int digitSize: Math.max(1, Math.floor(Math.max(c / 2, Math.min(0.7 * c, 10))))
    readonly property bool showStartOfPacket: isTransmit || map.first === 0
    readonly property bool showEndOfPacket: isTransmit || map.first + windowBytes === 8
    // until the transmit page has drawn its first map the rows stay empty
    readonly property int bytesDrawn: isTransmit ? (packetBits.length === 8 ? 8 : 0) : windowBytes

    function cellAt(i) {
        if (isTransmit) {
            var cell = packetBits[i >> 3][i & 7]
            return { color: cell.color, text: String(cell.text), opacity: Can.transmitCellOpacity(cell) }
        }
        var m = map.cells[i]
        return { color: Can.bitCellColor(m), text: m.text, opacity: 1 }
    }

    height: row1Lbls.height + row2Lbls.height + row3Lbls.height

    Row {
        id: row1Lbls
        Repeater {
            model: 8 * linkg4Hint.bytesDrawn
            Text {
                required property int index
                width: linkg4Hint.c
                height: linkg4Hint.c
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: linkg4Hint.isTransmit ? Math.max(linkg4Hint.digitSize, Math.floor(linkg4Hint.c / 1.75)) : linkg4Hint.digitSize
                color: "black"
                text: linkg4Hint.isTransmit ? index : linkg4Hint.map.cells[index].top
            }
        }
    }

    Row {
        id: row2Lbls
        anchors.top: row1Lbls.bottom
        height: linkg4Hint.c
        Repeater {
            model: 8 * linkg4Hint.bytesDrawn
            Rectangle {
                id: bitBckgnd
                required property int index
                objectName: "bit_" + index
                readonly property var cell: linkg4Hint.cellAt(index)
                width: linkg4Hint.c
                height: linkg4Hint.c
                color: cell.color
                opacity: cell.opacity
                border.width: 1
                border.color: "black"
                Text {
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: linkg4Hint.digitSize
                    color: "black"
                    text: bitBckgnd.cell.text
                }
            }
        }
    }

    // byte boundaries hang a tick into the byte numbers
    Repeater {
        model: Math.max(0, linkg4Hint.bytesDrawn - 1)
        Rectangle {
            required property int index
            x: (index + 1) * 8 * linkg4Hint.c
            y: row2Lbls.y + row2Lbls.height
            width: 1
            height: linkg4Hint.c / 2
            color: "black"
        }
    }

    Row {
        id: row3Lbls
        anchors.top: row2Lbls.bottom
        height: (linkg4Hint.windowBytes === 3 && !linkg4Hint.isTransmit ? 1.25 : 1.15) * linkg4Hint.c
        Repeater {
            model: linkg4Hint.bytesDrawn
            Text {
                required property int index
                width: linkg4Hint.width / linkg4Hint.shownBytes
                height: row3Lbls.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Math.max(linkg4Hint.digitSize, Math.floor(row3Lbls.height / 2))
                color: "black"
                text: linkg4Hint.isTransmit ? index : linkg4Hint.map.bytes[index]
            }
        }
    }

    Image {
        id: shadow1
        objectName: "shadow1"
        x: 0
        width: 200 * AppStyle.pixelScale
        height: linkg4Hint.height
        visible: !linkg4Hint.isTransmit
        source: "qrc:/VESKO/images/gradients/F4F5F7_transparent.svg"
        sourceSize.height: 64
        fillMode: Image.Stretch
        rotation: 180
        opacity: linkg4Hint.showStartOfPacket ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 500 } }
    }
    Image {
        id: shadow2
        objectName: "shadow2"
        x: linkg4Hint.width - width
        width: 200 * AppStyle.pixelScale
        height: linkg4Hint.height
        visible: !linkg4Hint.isTransmit
        source: "qrc:/VESKO/images/gradients/F4F5F7_transparent.svg"
        sourceSize.height: 64
        fillMode: Image.Stretch
        opacity: linkg4Hint.showEndOfPacket ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 500 } }
    }
}
