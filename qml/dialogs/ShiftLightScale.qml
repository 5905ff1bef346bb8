import QtQuick
import VESKO 1.0
import "../utils/WarningRules.js" as Rules

// The last 4000 rpm below the red line as a strip: grey, then the green,
// yellow and red zones from their handles to the right end, a tick every
// 50 rpm and a number every 500 rpm. Dragging a handle moves its zone's start
// in steps of 50 rpm between its neighbours; the scale keeps no values of its
// own and reports every new start through startMoved.
Item {
    id: scaleItem

    property int maxRpm: 7000
    readonly property int minRpm: Rules.minRpm(maxRpm)
    property int greenStart: 0
    property int yellowStart: 0
    property int redStart: 0
    // the height of one band: the red-line spin box's height
    property real h: AppStyle.spinboxHeight

    readonly property real hw: h / 2.2
    readonly property real stripW: width

    signal startMoved(string zone, int value)

    function xOf(v) { return Rules.xOf(v, minRpm, stripW) }

    height: 2 * h
    clip: true

    // ---- the zone band ----
    Item {
        id: zoneBand
        width: scaleItem.stripW
        height: scaleItem.h

        Rectangle {
            id: grayBg
            y: parent.height - height
            width: parent.width
            height: scaleItem.h / 3
            color: "#646368"
        }
        ZoneBar { handle: greenButton; color: "#8fe852" }
        ZoneBar { handle: yellowButton; color: "#fcfc0e" }
        ZoneBar { handle: redButton; color: "#e73e3b" }
        Item {
            id: pathLines
            y: parent.height - height
            width: parent.width
            height: scaleItem.h / 3
            Repeater {
                model: 80
                Rectangle {
                    required property int index
                    x: (index + 0.5) * scaleItem.stripW / 80
                    width: scaleItem.stripW / 80
                    height: pathLines.height
                    color: "transparent"
                    border.width: 1
                    border.color: "black"
                    opacity: 0.1
                }
            }
        }

        Handle { id: greenButton; objectName: "greenButton"; zone: "green"; value: scaleItem.greenStart
                 lo: 0; hi: scaleItem.xOf(scaleItem.yellowStart) - scaleItem.hw }
        Handle { id: yellowButton; objectName: "yellowButton"; zone: "yellow"; value: scaleItem.yellowStart
                 lo: greenButton.x + scaleItem.hw; hi: scaleItem.xOf(scaleItem.redStart) - scaleItem.hw }
        Handle { id: redButton; objectName: "redButton"; zone: "red"; value: scaleItem.redStart
                 lo: yellowButton.x + scaleItem.hw; hi: scaleItem.stripW - scaleItem.hw }
    }

    // ---- the numbers ----
    Item {
        id: pathNumbers
        y: scaleItem.h
        width: scaleItem.stripW
        height: scaleItem.h / 2
        Repeater {
            model: 8
            Item {
                required property int index
                x: index * scaleItem.stripW / 8 - scaleItem.stripW / 16 + scaleItem.stripW / 80
                width: scaleItem.stripW / 8
                height: pathNumbers.height
                opacity: 0.8
                visible: index !== 0
                Text {
                    objectName: "scaleLabel_" + parent.index
                    textFormat: Text.PlainText
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignBottom
                    font.family: AppStyle.fontFamily
                    font.pixelSize: Math.max(1, Math.trunc(0.8 * pathNumbers.height))
                    text: Rules.scaleLabel(scaleItem.minRpm, parent.index)
                }
            }
        }
    }

    // A zone's colour, from its handle's point to the right end.
    component ZoneBar: Rectangle {
        property Item handle: null
        readonly property real from: handle ? handle.x + scaleItem.hw / 2 : 0
        objectName: handle ? "bar_" + handle.objectName : ""
        x: from
        y: zoneBand.height - height
        width: Math.max(0, scaleItem.stripW - from)
        height: scaleItem.h / 3
        visible: width > 0
    }

    // A dark pin whose point marks where its zone begins; it follows its value
    // except while it is dragged.
    component Handle: Item {
        id: handle

        property string zone: ""
        property int value: 0
        property real lo: 0
        property real hi: 0
        readonly property var range: Rules.handleRange(lo, hi, scaleItem.minRpm, scaleItem.stripW)
        property bool dragged: false

        function follow() { x = Qt.binding(function() { return scaleItem.xOf(handle.value) }) }

        x: scaleItem.xOf(value)
        width: scaleItem.hw
        height: scaleItem.h
        clip: true

        Rectangle {
            width: parent.width
            height: 0.75 * parent.height
            color: "#323033"
        }
        Rectangle {
            readonly property real side: 0.8 * scaleItem.hw
            width: side
            height: side
            x: (parent.width - side) / 2
            y: parent.height - 0.2 * side - side
            rotation: 45
            color: "#323033"
        }

        onXChanged: {
            if (!area.drag.active)
                return
            dragged = true
            var v = Rules.dragValue(value, x, scaleItem.minRpm, scaleItem.stripW)
            if (v !== value)
                scaleItem.startMoved(zone, v)
        }

        MouseArea {
            id: area
            objectName: handle.objectName + "Area"
            anchors.fill: parent
            drag.target: handle
            drag.axis: Drag.XAxis
            drag.minimumX: handle.range.lo
            drag.maximumX: handle.range.hi
            onPressed: handle.dragged = false
            onReleased: {
                var v = handle.dragged ? Rules.releaseValue(handle.x, scaleItem.minRpm, scaleItem.stripW)
                                       : Rules.clampStart(Rules.snap50(handle.value))
                handle.dragged = false
                if (v !== handle.value)
                    scaleItem.startMoved(handle.zone, v)
                handle.follow()
            }
            onCanceled: {
                handle.dragged = false
                handle.follow()
            }
        }
    }
}
