import QtQuick
import VESKO 1.0
import "../../utils/SkinMath.js" as SkinMath

// The dash's main gauge screen (mode 0): the lamp header, the tachometer strip
// across the top, the throttle bar with the trip row, the fuel gauge, the centre
// circle gauge, the big speed number with its peak box and a bottom row of up to
// six cells. Positions are design units of the 1280 x 800 canvas.
Rectangle {
    id: mainDash
    objectName: "DashVeskoMainSkin"

    property real scaleX: width / 1280
    property int tachoValue: 0
    property int tachoMaxValue: 0
    property int throttleValue: 40
    property alias tacho_mouseArea: tachoArea
    readonly property bool isRu: DevSettings.dash.commonSettings.isRu !== 0
    readonly property bool speedShown: placeForSpeed.sensID === VeskoEnums.Speed_index
                                       || placeForSpeed.sensID === VeskoEnums.GPS_Speed_index
    readonly property real tachoWidth: 1170 * scaleX
    readonly property real tachoHeight: 298 * scaleX
    readonly property int rpmMax: DevSettings.dash.sensors[VeskoEnums.EngineRpm_index].maxPossibleValue

    property list<BasicSensorItem> sensorsList: [
        WarningButtonRedRect {
            id: low1_warning; parent: mainDash; skinPos: 0; z: 0.011
            x: 86 * mainDash.scaleX; y: 593 * mainDash.scaleX; width: 238 * mainDash.scaleX; height: 179 * mainDash.scaleX
        },
        WarningButtonRedRect {
            id: low2_warning; parent: mainDash; skinPos: 1; z: 0.010
            x: 376 * mainDash.scaleX; y: 593 * mainDash.scaleX; width: 238 * mainDash.scaleX; height: 179 * mainDash.scaleX
        },
        WarningButtonRedRect {
            id: low3_warning; parent: mainDash; skinPos: 2; z: 0.009
            x: 666 * mainDash.scaleX; y: 593 * mainDash.scaleX; width: 238 * mainDash.scaleX; height: 179 * mainDash.scaleX
        },
        WarningButtonRedRect {
            id: low4_warning; parent: mainDash; skinPos: 3; z: 0.008
            x: 956 * mainDash.scaleX; y: 593 * mainDash.scaleX; width: 238 * mainDash.scaleX; height: 179 * mainDash.scaleX
        },
        WarningButtonRedRect {
            id: low5_warning; parent: mainDash; skinPos: 4; z: 0.007
            x: 1246 * mainDash.scaleX; y: 593 * mainDash.scaleX; width: 238 * mainDash.scaleX; height: 179 * mainDash.scaleX
        },
        WarningButtonRedRect {
            id: low6_warning; parent: mainDash; skinPos: 5; z: 0.006
            x: 1536 * mainDash.scaleX; y: 593 * mainDash.scaleX; width: 238 * mainDash.scaleX; height: 179 * mainDash.scaleX
        },
        BasicSensorItem {
            id: m6_sensor; parent: mainDash; skinPos: 6; z: 0.005
            x: 100 * mainDash.scaleX; y: 450 * mainDash.scaleX; width: 300 * mainDash.scaleX; height: 150 * mainDash.scaleX
            availableStdSensors: 0xFFFFFFFF
            valueAnimationDuration: 0

            WarningButtonRedRect {
                width: 238 * mainDash.scaleX
                height: 179 * mainDash.scaleX
                x: (m6_sensor.width - width) / 2
                y: -height / 2
                skinPos: 6
                sensorName: m6_sensor.sensorName
                sensID: m6_sensor.sensID
                isFloat: m6_sensor.isFloat
                sensorValue: m6_sensor.sensorValue
                sensorValueFloat: m6_sensor.sensorValueFloat
                warningActive: m6_sensor.warningActive
                preWarningActive: m6_sensor.preWarningActive
                availableStdSensors: m6_sensor.availableStdSensors
                visible: m6_sensor.sensID !== VeskoEnums.AWD_Indicator_index
                function routeTap() { m6_sensor.routeTap() }
                // the flag follows the wrapper's, which the window clears; clearing
                // it here would break the binding for good
                function disableWarning() {}
            }
            AwdIndicator {
                width: m6_sensor.width / 2
                x: 0.6 * width
                y: -height / 3
                visible: m6_sensor.sensID === VeskoEnums.AWD_Indicator_index
            }
        },
        BasicSensorItem {
            id: fuel_level_gauge; parent: mainDash; skinPos: 7; z: 0.004
            x: 56 * mainDash.scaleX; y: 242 * mainDash.scaleX; width: 435 * mainDash.scaleX; height: 232 * mainDash.scaleX
            isCanChangeSensID: false

            Image {
                id: fIcon
                width: fuel_level_gauge.width
                height: fuel_level_gauge.height
                sourceSize.width: Math.max(1, Math.ceil(width))
                sourceSize.height: Math.max(1, Math.ceil(height))
                source: "qrc:/VESKO/images/skins/dash_vesko/main/fuel_back.svg"

                Image {
                    objectName: "fuelLevel"
                    width: SkinMath.percentWidth(fuel_level_gauge.sensorValue, fIcon.width)
                    height: fIcon.height
                    sourceSize.height: Math.max(1, Math.ceil(fuel_level_gauge.height))
                    fillMode: Image.PreserveAspectCrop
                    horizontalAlignment: Image.AlignLeft
                    antialiasing: true
                    visible: width > 0
                    source: "qrc:/VESKO/images/skins/dash_vesko/main/fuel_level.svg"
                }
                Image {
                    id: fuel_level_Warning
                    width: fIcon.width
                    height: fIcon.height
                    sourceSize.height: Math.max(1, Math.ceil(fuel_level_gauge.height))
                    antialiasing: true
                    opacity: 0
                    source: "qrc:/VESKO/images/skins/dash_vesko/main/fuel_warning.svg"
                }
            }
            BlinkPulse { target: fuel_level_Warning; blink: fuel_level_gauge.warningActive; peak: 1 }
        },
        VeskoCircleGauge {
            id: centerRoundCanvas; parent: mainDash; skinPos: 8; z: 0.003
            width: 360 * mainDash.scaleX
            x: (mainDash.width - width) / 2
            y: 235 * mainDash.scaleX
            availableStdSensors: 0xFFFFFFFF
            isCircuitSensorsAvailable: false
        },
        BasicSensorItem {
            id: topLeftCorner; parent: mainDash; skinPos: 9; z: 0.002
            x: 30 * mainDash.scaleX; y: 100 * mainDash.scaleX; width: 120 * mainDash.scaleX; height: 120 * mainDash.scaleX
            availableStdSensors: ((1 << VeskoEnums.Gear_index) | (1 << VeskoEnums.AWD_Indicator_index)) >>> 0
            availableCustomSensors: 0
            isCircuitSensorsAvailable: false

            AwdIndicator {
                id: cornerAwd
                width: 0.85 * topLeftCorner.width
                height: topLeftCorner.height
                anchors.horizontalCenter: parent.horizontalCenter
                visible: topLeftCorner.sensID === VeskoEnums.AWD_Indicator_index
            }
            SkinLabel {
                id: cornerGear
                anchors.horizontalCenter: parent.horizontalCenter
                y: 10 * mainDash.scaleX
                visible: topLeftCorner.sensID === VeskoEnums.Gear_index
                font.pixelSize: SkinMath.px(130 * mainDash.scaleX)
                color: "#ffffff"
                text: "N"
            }
            Image {
                anchors.centerIn: parent
                sourceSize.width: Math.max(1, Math.ceil(topLeftCorner.width / 2))
                opacity: 0.9
                visible: !cornerAwd.visible && !cornerGear.visible
                source: "qrc:/VESKO/images/icons/plus.svg"
            }
        },
        BasicSensorItem {
            id: placeForSpeed; parent: mainDash; skinPos: 10; z: 0.001
            x: 883 * mainDash.scaleX; y: 348 * mainDash.scaleX
            width: peakCanvas.x + peakCanvas.width - x
            height: carSpeed.contentHeight
            valueAnimationDuration: 0

            SkinLabel {
                id: carSpeed
                objectName: "carSpeed"
                width: placeForSpeed.width
                horizontalAlignment: Text.AlignHCenter
                visible: mainDash.speedShown
                color: "#ffffff"
                font.pixelSize: SkinMath.px(214 * mainDash.scaleX)
                text: String(placeForSpeed.sensorValue)
            }
            WarningButtonRedRect {
                x: -40 * mainDash.scaleX
                y: 0
                width: 1.5 * 238 * mainDash.scaleX
                height: 1.5 * 179 * mainDash.scaleX
                skinPos: 10
                sensorName: placeForSpeed.sensorName
                sensID: placeForSpeed.sensID
                isFloat: placeForSpeed.isFloat
                sensorValue: placeForSpeed.sensorValue
                sensorValueFloat: placeForSpeed.sensorValueFloat
                warningActive: placeForSpeed.warningActive
                preWarningActive: placeForSpeed.preWarningActive
                availableStdSensors: placeForSpeed.availableStdSensors
                visible: !carSpeed.visible
                function routeTap() { placeForSpeed.routeTap() }
                // the flag follows the wrapper's, which the window clears; clearing
                // it here would break the binding for good
                function disableWarning() {}
            }
        }
    ]

    color: "#000"

    DashVeskoCommonHeader {
        id: dashVeskoHeader
        x: 0
        y: 0
    }

    TripsItem {
        anchors.right: throttle_back.right
        y: 300 * mainDash.scaleX
        width: throttle_back.width
        height: 38 * mainDash.scaleX
        showBoth: true
    }

    Image {
        id: gpsIcon
        sourceSize.width: Math.max(1, Math.ceil(35 * mainDash.scaleX))
        x: km_h.x - width / 1.5 - width
        y: peakCanvas.y + peakCanvas.height / 2 - height / 2
        opacity: 0.6
        visible: placeForSpeed.sensID === VeskoEnums.GPS_Speed_index
        source: "qrc:/VESKO/images/icons/settings/gps_white.svg"
    }

    Canvas {
        id: peakCanvas
        x: speed_peak_label.x - 20 * mainDash.scaleX
        y: speed_peak.y - 0.3 * speed_peak.contentHeight - 3 * mainDash.scaleX
        width: speed_peak_label.contentWidth + speed_peak.contentWidth + (mainDash.isRu ? 40 : 60) * mainDash.scaleX
        height: 1.6 * speed_peak.contentHeight
        visible: mainDash.speedShown
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            var lw = 2 * mainDash.scaleX
            var ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = lw
            ctx.strokeStyle = "white"
            ctx.beginPath()
            ctx.moveTo(6 * lw, lw)
            ctx.lineTo(width - lw, lw)
            ctx.lineTo(width - 6 * lw, height - lw)
            ctx.lineTo(lw, height - lw)
            ctx.closePath()
            ctx.stroke()
        }
    }
    SkinLabel {
        id: speed_peak_label
        x: 1051 * mainDash.scaleX
        y: 539.25 * mainDash.scaleX
        visible: mainDash.speedShown
        font.pixelSize: SkinMath.px(34 * mainDash.scaleX)
        color: "#ffffff"
        text: mainDash.isRu ? "МАКС " : "MAX"
    }
    SkinLabel {
        id: speed_peak
        x: 1138 * mainDash.scaleX
        y: 539.25 * mainDash.scaleX
        visible: mainDash.speedShown
        font.pixelSize: SkinMath.px(34 * mainDash.scaleX)
        color: "yellow"
        text: " 148"
    }
    SkinLabel {
        id: km_h
        x: 929 * mainDash.scaleX
        y: 538.25 * mainDash.scaleX
        visible: mainDash.speedShown
        font.pixelSize: SkinMath.px(34 * mainDash.scaleX)
        color: "#84868F"
        text: mainDash.isRu ? "КМ/Ч" : "kmph"
    }

    SkinLabel {
        id: fuelLabel
        x: 367 * mainDash.scaleX
        y: 300 * mainDash.scaleX
        font.pixelSize: SkinMath.px(8 * 2.33 * mainDash.scaleX)
        color: "#84868F"
        text: mainDash.isRu ? "уровень\nтоплива" : "fuel\nlevel"
    }

    Image {
        id: throttle_back
        x: 784 * mainDash.scaleX
        y: 242 * mainDash.scaleX
        width: 442 * mainDash.scaleX
        height: width * 11 / 124
        sourceSize.width: Math.max(1, Math.ceil(width))
        opacity: 209 / 255
        source: "qrc:/VESKO/images/skins/dash_vesko/main/throttle_back.svg"
    }
    Image {
        id: throttle_level
        objectName: "throttleLevel"
        x: throttle_back.x
        y: throttle_back.y
        width: SkinMath.percentWidth(mainDash.throttleValue, throttle_back.width)
        height: throttle_back.height
        sourceSize.height: Math.max(1, Math.ceil(throttle_back.height))
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignLeft
        antialiasing: true
        source: "qrc:/VESKO/images/skins/dash_vesko/main/throttle_level.svg"

        MouseArea {
            objectName: "throttleArea"
            anchors.fill: parent
            onClicked: veskoKernel.sendToVeskoQueue(VeskoEnums.FlashData, VeskoEnums.AllData, 0)
        }
    }
    SkinLabel {
        id: throttle_label
        x: 956 * mainDash.scaleX
        y: 252 * mainDash.scaleX
        font.pixelSize: SkinMath.px(24 * mainDash.scaleX)
        color: "#111"
        textFormat: Text.PlainText
        text: DevSettings.dash.sensors[VeskoEnums.ThrottleLevel_index].sensorName
    }

    Image {
        id: tacho_empty
        x: 57 * mainDash.scaleX
        y: 112 * mainDash.scaleX
        width: mainDash.tachoWidth
        height: mainDash.tachoHeight
        sourceSize.width: Math.max(1, Math.ceil(width))
        sourceSize.height: Math.max(1, Math.ceil(height))
        opacity: 87 / 255
        antialiasing: true
        source: "qrc:/VESKO/images/skins/dash_vesko/main/tacho_back.svg"

        MouseArea {
            id: tachoArea
            objectName: "tachoArea"
            anchors.right: parent.right
            anchors.top: parent.top
            width: 0.9 * parent.width
            height: 0.35 * parent.height
        }
    }
    Image {
        id: tacho_green
        objectName: "tachoGreen"
        x: tacho_empty.x
        y: tacho_empty.y
        width: SkinMath.stripFill(mainDash.tachoValue, mainDash.tachoMaxValue, tacho_empty.width)
        height: tacho_empty.height
        sourceSize.height: Math.max(1, Math.ceil(tacho_empty.height))
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignLeft
        antialiasing: true
        visible: width > 0
        source: "qrc:/VESKO/images/skins/dash_vesko/main/tacho_green.svg"
    }

    // thousands along the strip, their height following its curve
    Item {
        id: pathTachoNumbers
        x: tacho_empty.x
        y: tacho_empty.y
        width: mainDash.tachoWidth
        height: mainDash.tachoHeight
        readonly property real labelsModel: mainDash.rpmMax / 1000

        Repeater {
            model: SkinMath.delegateCount(pathTachoNumbers.labelsModel)
            Item {
                required property int index
                readonly property real boxWidth: pathTachoNumbers.width / SkinMath.delegateCount(pathTachoNumbers.labelsModel)
                readonly property int fontSize: 0.43 * height
                width: boxWidth
                height: pathTachoNumbers.height / 3
                x: index * boxWidth - tLbl.contentWidth / 2
                y: SkinMath.quadLineY([0, 0.8 * pathTachoNumbers.height],
                                      [0.3 * pathTachoNumbers.width, 0.3 * pathTachoNumbers.height],
                                      [0.24 * pathTachoNumbers.width, 0.2 * pathTachoNumbers.height],
                                      [pathTachoNumbers.width, 0.2 * pathTachoNumbers.height],
                                      index / SkinMath.delegateCount(pathTachoNumbers.labelsModel)) - height / 2
                opacity: 0.7
                SkinLabel {
                    id: tLbl
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignLeft
                    font.pixelSize: SkinMath.px(parent.fontSize)
                    color: "black"
                    text: parent.index === 0 ? "" : String(parent.index)
                }
            }
        }
    }

    // a faint box every 100 rpm and a marker every 1000 rpm
    Item {
        id: pathTachoLines
        x: tacho_empty.x
        y: tacho_empty.y
        width: mainDash.tachoWidth
        height: mainDash.tachoHeight
        readonly property int boxes: SkinMath.delegateCount(mainDash.rpmMax / 100)

        Repeater {
            model: pathTachoLines.boxes
            Item {
                required property int index
                width: pathTachoLines.width / pathTachoLines.boxes
                height: pathTachoLines.height / 2.5
                x: index * width
                y: SkinMath.quadLineY([0, 0.84 * pathTachoLines.height],
                                      [0.3 * pathTachoLines.width, 0.2 * pathTachoLines.height],
                                      [0.24 * pathTachoLines.width, 0.2 * pathTachoLines.height],
                                      [pathTachoLines.width, 0.2 * pathTachoLines.height],
                                      index / pathTachoLines.boxes) - height / 2
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.color: "black"
                    border.width: 1
                    opacity: 0.1
                }
                Image {
                    width: 0.01 * pathTachoLines.width
                    height: width
                    sourceSize.width: Math.max(1, Math.ceil(width))
                    x: -width / 2
                    y: parent.height - height - 0.7 * height
                    visible: parent.index > 0 && parent.index % 10 === 0
                    source: "qrc:/VESKO/images/icons/arrow_black.svg"
                }
            }
        }
    }

    DCCD {
        x: 415 * mainDash.scaleX
        y: 362 * mainDash.scaleX
        width: 85 * mainDash.scaleX
    }
    EcuMap {
        x: 30 * mainDash.scaleX
        y: 500 * mainDash.scaleX
        scale: mainDash.scaleX
    }
}
