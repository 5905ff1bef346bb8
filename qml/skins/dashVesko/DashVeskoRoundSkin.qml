import QtQuick
import VESKO 1.0
import "../../utils/SkinMath.js" as SkinMath

// The dash's round gauge screen (mode 1): the lamp header with the trip row, a
// large ring tachometer with a big centre value and a MAX box, the round gauge
// at the upper left, three side cells, the DCCD picture, the ECU map tile, a
// throttle bar across the width and a bottom row of up to six cells.
Rectangle {
    id: roundDash
    objectName: "DashVeskoRoundSkin"

    property real scaleX: width / 1280
    property int throttleValue: 40
    property int speedPeakValue: 162
    property int tachoValue: 0
    property int tachoMaxValue: 0
    property alias tacho_mouseArea: tachoArea
    property alias tacho_mouseArea2: tachoArea2
    readonly property bool isRu: DevSettings.dash.commonSettings.isRu !== 0
    readonly property bool speedInCentre: centerItemUsuallySpeed.sensID === VeskoEnums.Speed_index
                                          || centerItemUsuallySpeed.sensID === VeskoEnums.GPS_Speed_index
    readonly property real sideX: (1010 + (width / scaleX - 1010 - 218) / 2) * scaleX

    property list<BasicSensorItem> sensorsList: [
        WarningButtonRedRect {
            parent: roundDash; skinPos: 0; z: 0.5
            x: 86 * roundDash.scaleX; y: 593 * roundDash.scaleX; width: 238 * roundDash.scaleX; height: 179 * roundDash.scaleX
        },
        WarningButtonRedRect {
            parent: roundDash; skinPos: 1; z: 0.49
            x: 376 * roundDash.scaleX; y: 593 * roundDash.scaleX; width: 238 * roundDash.scaleX; height: 179 * roundDash.scaleX
        },
        WarningButtonRedRect {
            parent: roundDash; skinPos: 2; z: 0.48
            x: 666 * roundDash.scaleX; y: 593 * roundDash.scaleX; width: 238 * roundDash.scaleX; height: 179 * roundDash.scaleX
        },
        WarningButtonRedRect {
            parent: roundDash; skinPos: 3; z: 0.47
            x: 956 * roundDash.scaleX; y: 593 * roundDash.scaleX; width: 238 * roundDash.scaleX; height: 179 * roundDash.scaleX
        },
        WarningButtonRedRect {
            parent: roundDash; skinPos: 4; z: 0.46
            x: 1246 * roundDash.scaleX; y: 593 * roundDash.scaleX; width: 238 * roundDash.scaleX; height: 179 * roundDash.scaleX
        },
        WarningButtonRedRect {
            parent: roundDash; skinPos: 5; z: 0.45
            x: 1536 * roundDash.scaleX; y: 593 * roundDash.scaleX; width: 238 * roundDash.scaleX; height: 179 * roundDash.scaleX
        },
        WarningButtonRedRect {
            id: rightUp
            parent: roundDash; skinPos: 6; z: 0.44
            x: roundDash.sideX; y: 150 * roundDash.scaleX
            width: 218 * roundDash.scaleX; height: width / 1.33
            availableStdSensors: 0xFFFFFFFF
        },
        WarningButtonRedRect {
            id: rightBottom
            parent: roundDash; skinPos: 7; z: 10.43
            x: roundDash.sideX; y: 365 * roundDash.scaleX
            width: 218 * roundDash.scaleX; height: width / 1.33
            availableStdSensors: 0xFFFFFFFF
        },
        WarningButtonRedRect {
            id: leftBottom
            parent: roundDash; skinPos: 8; z: 10.42
            x: 26 * roundDash.scaleX; y: 365 * roundDash.scaleX
            width: 218 * roundDash.scaleX; height: width / 1.33
            availableStdSensors: 0xFFFFFFFF
        },
        VeskoLeftRoundGauge {
            id: leftRound
            parent: roundDash; skinPos: 9; z: 0.41
            x: 145 * roundDash.scaleX; y: 35 * roundDash.scaleX; width: 322 * roundDash.scaleX
            availableStdSensors: (0xFFFFFFFF & ~((1 << VeskoEnums.AWD_Indicator_index) | (1 << VeskoEnums.Gear_index)
                                                 | (1 << VeskoEnums.GSensorX_index) | (1 << VeskoEnums.GSensorY_index))) >>> 0
            isCircuitSensorsAvailable: false
        },
        BasicSensorItem {
            id: centerItemUsuallySpeed
            parent: roundDash; skinPos: 10; z: 1.4
            width: 310 * roundDash.scaleX
            height: 1.08 * carSpeedLabel.faceHeight
            x: (roundDash.width - width) / 2
            y: 330 * roundDash.scaleX
            availableStdSensors: ((1 << VeskoEnums.EngineRpm_index) | (1 << VeskoEnums.Speed_index)
                                  | (1 << VeskoEnums.GPS_Speed_index)) >>> 0
            availableCustomSensors: 0
            isCircuitSensorsAvailable: false
            valueAnimationDuration: 1000

            SkinLabel {
                id: carSpeedLabel
                objectName: "carSpeed"
                width: centerItemUsuallySpeed.width
                y: roundDash.speedInCentre ? 0 : 70 * roundDash.scaleX
                horizontalAlignment: Text.AlignHCenter
                color: "#ffffff"
                font.pixelSize: SkinMath.px((roundDash.speedInCentre ? 200 : 150) * roundDash.scaleX)
                text: String(centerItemUsuallySpeed.sensorValue)
            }
        }
    ]

    color: "#000"

    function updateAllCanvases() {
        tachoLinesCanvas.requestPaint()
        tachoCanvas.requestPaint()
        leftRound.updateAllCanvases()
    }
    onTachoValueChanged: tachoCanvas.requestPaint()

    Connections {
        target: veskoKernel
        function onConfigChangedSignal() { roundDash.updateAllCanvases() }
    }

    DashVeskoCommonHeader {
        id: dashVeskoHeader
        x: 0
        y: 0
    }

    TripsItem {
        width: roundDash.width / 3
        height: 38 * roundDash.scaleX
        x: roundDash.width - width - 52 * roundDash.scaleX
        y: 0.9 * dashVeskoHeader.height
        showBoth: true
    }

    Item {
        x: tachoBackCanvas.x
        y: tachoBackCanvas.y
        width: tachoBackCanvas.width
        height: tachoBackCanvas.height
        MouseArea {
            id: tachoArea
            objectName: "tachoArea"
            anchors.fill: parent
        }
    }

    Canvas {
        id: tachoBackCanvas
        objectName: "tachoBackCanvas"
        x: 270 * roundDash.scaleX
        y: 140 * roundDash.scaleX
        width: 740 * roundDash.scaleX
        height: 650 * roundDash.scaleX
        z: 1

        readonly property real piOffset: 0.92
        readonly property real startRadianAngle: piOffset * Math.PI
        readonly property real maxRadianAngle: ((1 - piOffset) + (2 - piOffset) + piOffset) * Math.PI
        readonly property int tachoWidth: 75 * roundDash.scaleX
        readonly property int bottomLineY: 466 * roundDash.scaleX
        readonly property int tachoRadius: 0.497 * width
        readonly property int cy: bottomLineY - tachoRadius * Math.sin(startRadianAngle)
        readonly property int cx: width / 2
        readonly property int innerRadius: tachoRadius - tachoWidth

        function angleOf(v) {
            return SkinMath.angleAt(startRadianAngle, maxRadianAngle, v / roundDash.tachoMaxValue)
        }

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            SkinMath.fillSector(ctx, cx, cy, tachoRadius, innerRadius, startRadianAngle, maxRadianAngle, "#5c5b60")
            ctx.beginPath()
            ctx.arc(cx, cy, innerRadius, maxRadianAngle, startRadianAngle, true)
            ctx.closePath()
            ctx.fillStyle = "#101010"
            ctx.fill()
        }

        Canvas {
            id: tachoCanvas
            objectName: "tachoCanvas"
            anchors.fill: parent
            onPaint: {
                var b = tachoBackCanvas
                var ctx = getContext("2d")
                ctx.reset()
                if (!(roundDash.tachoValue > 0))
                    return
                SkinMath.fillSector(ctx, b.cx, b.cy, b.tachoRadius, b.innerRadius, b.startRadianAngle,
                                    b.angleOf(roundDash.tachoValue), "#6ec419")
            }
        }

        Canvas {
            id: tachoLinesCanvas
            objectName: "tachoLinesCanvas"
            anchors.fill: parent
            onPaint: {
                var b = tachoBackCanvas
                var max = roundDash.tachoMaxValue
                var rpm = DevSettings.dash.sensors[VeskoEnums.EngineRpm_index]
                var counts = SkinMath.roundTachoCounts(max)
                var sweep = b.maxRadianAngle - b.startRadianAngle
                var ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = "#4a494e"
                ctx.globalAlpha = 0.7
                ctx.lineWidth = 1
                for (var l = 0; l < counts.ticks; ++l)
                    SkinMath.radialLine(ctx, b.cx, b.cy, b.tachoRadius, b.innerRadius,
                                        b.startRadianAngle + sweep * l / counts.ticks)
                ctx.globalAlpha = 1
                var band = b.innerRadius + 11 * roundDash.scaleX
                var zones = SkinMath.tachoZones(rpm.warningValueMin, rpm.warningValueMax, max)
                for (var z = 0; z < zones.length; ++z)
                    SkinMath.fillSector(ctx, b.cx, b.cy, band, b.innerRadius, b.startRadianAngle + sweep * zones[z].from,
                                        b.startRadianAngle + sweep * zones[z].to, zones[z].color)
                var t = 0.02 * roundDash.scaleX
                ctx.fillStyle = "#121313"
                for (var k = 0; k < counts.triangles; ++k) {
                    var g = SkinMath.angleAt(b.startRadianAngle, b.maxRadianAngle, k / (counts.ticks / 10))
                    var r0 = b.innerRadius - 2
                    ctx.beginPath()
                    ctx.moveTo(b.cx + r0 * Math.cos(g - t), b.cy + r0 * Math.sin(g - t))
                    ctx.lineTo(b.cx + band * Math.cos(g), b.cy + band * Math.sin(g))
                    ctx.lineTo(b.cx + r0 * Math.cos(g + t), b.cy + r0 * Math.sin(g + t))
                    ctx.closePath()
                    ctx.fill()
                }
            }
        }

        Repeater {
            id: numbersRepeater
            model: SkinMath.delegateCount(roundDash.tachoMaxValue / 1000)
            SkinLabel {
                required property int index
                readonly property real angle: tachoBackCanvas.startRadianAngle
                    + (tachoBackCanvas.maxRadianAngle - tachoBackCanvas.startRadianAngle) * index / (roundDash.tachoMaxValue / 1000)
                readonly property real r: tachoBackCanvas.tachoRadius - tachoBackCanvas.tachoWidth / 2
                width: contentWidth
                height: contentHeight
                x: Math.trunc(tachoBackCanvas.cx + r * Math.cos(angle)) - width / 2
                y: Math.trunc(tachoBackCanvas.cy + r * Math.sin(angle)) - height / 2
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: SkinMath.px(40 * roundDash.scaleX)
                color: "#121313"
                text: index === 0 ? "" : String(index)
            }
        }
    }

    Item {
        x: 240 * roundDash.scaleX
        y: 240 * roundDash.scaleX
        width: 350 * roundDash.scaleX
        height: 100 * roundDash.scaleX
        rotation: -45
        MouseArea {
            id: tachoArea2
            objectName: "tachoArea2"
            anchors.fill: parent
        }
    }

    Item {
        id: centerItem
        width: 310 * roundDash.scaleX
        height: centerItemUsuallySpeed.height
        x: (roundDash.width - width) / 2
        y: 330 * roundDash.scaleX
        z: 1
        visible: roundDash.speedInCentre

        Image {
            id: gpsIcon
            sourceSize.width: Math.max(1, Math.ceil(35 * roundDash.scaleX))
            x: peakCanvas.x + peakCanvas.width + width / 4
            y: peakCanvas.y + (peakCanvas.height - height) / 2
            opacity: 0.6
            visible: centerItemUsuallySpeed.sensID === VeskoEnums.GPS_Speed_index
            source: "qrc:/VESKO/images/icons/settings/gps_white.svg"
        }
        Canvas {
            id: peakCanvas
            x: speed_peak_label.x - 20 * roundDash.scaleX
            y: speed_peak.y - 0.3 * speed_peak.height - 3 * roundDash.scaleX
            width: speed_peak_label.width + speed_peak.width + 40 * roundDash.scaleX
            height: 1.6 * speed_peak.height
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                var lw = 2 * roundDash.scaleX
                var ctx = getContext("2d")
                ctx.reset()
                ctx.beginPath()
                ctx.moveTo(6 * lw, lw)
                ctx.lineTo(width - lw, lw)
                ctx.lineTo(width - 6 * lw, height - lw)
                ctx.lineTo(lw, height - lw)
                ctx.closePath()
                ctx.fillStyle = "#2b2b31"
                ctx.fill()
            }
        }
        SkinLabel {
            id: speed_peak_label
            anchors.left: km_h.right
            anchors.leftMargin: 25 * roundDash.scaleX
            anchors.bottom: parent.bottom
            font.pixelSize: SkinMath.px(34 * roundDash.scaleX)
            color: "#ffffff"
            text: roundDash.isRu ? "МАКС " : "MAX "
        }
        SkinLabel {
            id: speed_peak
            anchors.left: speed_peak_label.right
            anchors.bottom: parent.bottom
            font.pixelSize: SkinMath.px(34 * roundDash.scaleX)
            color: "yellow"
            text: " " + roundDash.speedPeakValue
        }
        SkinLabel {
            id: km_h
            x: 0
            anchors.bottom: parent.bottom
            font.pixelSize: SkinMath.px(30 * roundDash.scaleX)
            color: "#84868F"
            text: roundDash.isRu ? "КМ/Ч" : "kmph"
        }
    }

    Rectangle {
        id: throttle
        x: 0
        y: 590 * roundDash.scaleX
        z: 1
        width: roundDash.width
        height: 17 * roundDash.scaleX
        color: "#2a2b30"
        Rectangle {
            objectName: "throttleLevel"
            height: parent.height
            width: SkinMath.percentWidth(roundDash.throttleValue, parent.width)
            color: "#ffca41"
        }
    }

    DCCD {
        x: 370 * roundDash.scaleX
        y: 300 * roundDash.scaleX
        width: 105 * roundDash.scaleX
    }
    EcuMap {
        x: 920 * roundDash.scaleX
        y: 160 * roundDash.scaleX
        scale: roundDash.scaleX
    }
}
