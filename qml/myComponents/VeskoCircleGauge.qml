import QtQuick
import VESKO 1.0
import "../utils/SkinMath.js" as SkinMath

// The round needle gauge in the middle of the main screen: a 270-degree scale
// fitted to the sensor's range, a red mark at its warning threshold and the
// needle at the cell's value; the gear sensor shows a big number instead, the
// AWD indicator its diagram.
BasicSensorItem {
    id: thisGauge

    readonly property real piStartOffset: 0.5
    readonly property real piEndOffset: 2
    readonly property real startRadianAngle: piStartOffset * Math.PI
    readonly property real endRadianAngle: piEndOffset * Math.PI
    readonly property int circleWidth: 16 * scaleX
    readonly property int outerRadius: width / 2 - 2 * scaleX
    readonly property int innerRadius: outerRadius - circleWidth
    readonly property int cx: width / 2
    readonly property int cy: height / 2
    property int microStep: 5
    property real step: 1
    readonly property int valuesCount: SkinMath.valuesCount(isFloat, sensorMaxValue)
    readonly property int linesCount: SkinMath.linesCount(valuesCount, microStep, step)
    readonly property bool showsScale: sensID !== VeskoEnums.Gear_index && sensID !== VeskoEnums.AWD_Indicator_index
    readonly property real labelsModel: SkinMath.centreLabelsModel(sensID, linesCount, microStep)

    x: 145
    y: 35
    width: 360
    height: width

    function rotateNeedle() {
        var v = isFloat ? sensorValueFloat : sensorValue
        strelka.rotation = SkinMath.needleRotation(SkinMath.valueFraction(sensID, isFloat, v, valuesCount))
    }
    function repaintScale() {
        thisGaugeCanvas.requestPaint()
        rotateNeedle()
    }

    onSensorValueChanged: if (!isFloat) rotateNeedle()
    onSensorValueFloatChanged: if (isFloat) rotateNeedle()
    onSensorMaxValueChanged: repaintScale()
    onSensorWarningValueChanged: repaintScale()
    onSensIDChanged: repaintScale()
    onIsFloatChanged: repaintScale()

    AwdIndicator {
        width: 0.6 * thisGauge.width
        anchors.centerIn: parent
        visible: thisGauge.sensID === VeskoEnums.AWD_Indicator_index
    }

    Canvas {
        id: thisGaugeCanvas
        objectName: "gaugeCanvas"
        anchors.fill: parent
        visible: thisGauge.showsScale
        onVisibleChanged: if (visible) requestPaint()

        onPaint: {
            var g = thisGauge
            var st = SkinMath.centreStep(g.sensID, g.valuesCount, { step: g.step, microStep: g.microStep })
            g.step = st.step
            g.microStep = st.microStep
            var ctx = getContext("2d")
            ctx.reset()
            ctx.beginPath()
            ctx.arc(g.cx, g.cy, g.outerRadius, 0, 2 * Math.PI)
            ctx.fillStyle = "#ddd"
            ctx.fill()
            ctx.beginPath()
            ctx.arc(g.cx, g.cy, Math.max(0, g.outerRadius - 1), 0, 2 * Math.PI)
            ctx.fillStyle = "#000000"
            ctx.fill()
            if (g.sensorWarningValue !== 0) {
                var a = SkinMath.angleAt(g.startRadianAngle, g.endRadianAngle,
                                         SkinMath.storedFraction(g.sensID, g.isFloat, g.sensorWarningValue, g.valuesCount))
                SkinMath.fillSector(ctx, g.cx, g.cy, g.outerRadius, g.innerRadius, a - 0.04 * scaleX, a, "#ff4747")
            }
            ctx.strokeStyle = "#505256"
            ctx.globalAlpha = 1
            ctx.lineWidth = 2
            for (var l = 0; g.linesCount > 0 && l <= g.linesCount; ++l) {
                var ang = SkinMath.angleAt(g.startRadianAngle, g.endRadianAngle, l / g.linesCount)
                var outer = l % g.microStep === 0 ? g.innerRadius - 0.65 * g.circleWidth : g.innerRadius - g.circleWidth
                SkinMath.radialLine(ctx, g.cx, g.cy, g.innerRadius - 2 * g.circleWidth, outer, ang)
            }
        }

        Canvas {
            id: thisGaugeWarning
            anchors.fill: parent
            opacity: 0
            onPaint: {
                var g = thisGauge
                var ctx = getContext("2d")
                ctx.reset()
                SkinMath.fillSector(ctx, g.cx, g.cy, g.outerRadius, g.innerRadius, 0,
                                    0.9999999 * g.endRadianAngle, "#ff4747")
            }
        }
        BlinkPulse { target: thisGaugeWarning; blink: thisGauge.warningActive; peak: 0.8 }

        Repeater {
            id: thisGaugeLabelsRepeater
            model: SkinMath.delegateCount(thisGauge.labelsModel)
            Item {
                required property int index
                readonly property real angle: SkinMath.angleAt(thisGauge.startRadianAngle, thisGauge.endRadianAngle,
                                                               index / thisGauge.labelsModel)
                readonly property real r: thisGauge.innerRadius - 3.7 * thisGauge.circleWidth
                readonly property int opx: thisGauge.cx + r * Math.cos(angle)
                readonly property int opy: thisGauge.cy + r * Math.sin(angle)
                width: lLbl.contentWidth
                height: lLbl.contentHeight
                x: opx - width / 2
                y: opy - height / 2.5
                Text {
                    id: lLbl
                    anchors.fill: parent
                    color: "#fff"
                    smooth: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: AppStyle.fontFamily
                    text: SkinMath.scaleLabel(thisGauge.sensID, parent.index, thisGauge.step)
                    font.pixelSize: SkinMath.px((text.indexOf(".") >= 0 ? 25
                                                 : (SkinMath.isBoost(thisGauge.sensID) ? 45 : 35)) * scaleX)
                }
            }
        }

        SkinLabel {
            id: lrValueLabel
            objectName: "valueLabel"
            y: 0.67 * thisGauge.height
            anchors.right: parent.right
            anchors.rightMargin: 70 * scaleX
            color: "#fff"
            font.pixelSize: SkinMath.px(50 * scaleX)
            text: SkinMath.numberText(thisGauge.isFloat ? thisGauge.sensorValueFloat : thisGauge.sensorValue,
                                      thisGauge.isFloat)
        }
        SkinLabel {
            id: lrNameLabel
            objectName: "nameLabel"
            anchors.right: parent.right
            anchors.rightMargin: 35 * scaleX
            y: lrValueLabel.y - 35 * scaleX
            color: "#868686"
            font.pixelSize: SkinMath.px(20 * scaleX)
            textFormat: Text.PlainText
            text: thisGauge.sensorName
        }

        Image {
            id: strelka
            objectName: "needle"
            width: 21 * scaleX
            height: 132 * scaleX
            x: thisGauge.cx - width / 2
            y: thisGauge.cy - height
            sourceSize.width: Math.max(1, width)
            sourceSize.height: Math.max(1, height)
            transformOrigin: Item.Bottom
            antialiasing: true
            source: "qrc:/VESKO/images/skins/dash_vesko/main/boost_strelka.svg"
        }
    }

    SkinLabel {
        objectName: "gearNumber"
        y: 30 * scaleX
        width: thisGauge.width
        height: thisGauge.height
        z: 10
        visible: thisGauge.sensID === VeskoEnums.Gear_index
        horizontalAlignment: Text.AlignHCenter
        color: "#ffffff"
        font.pixelSize: SkinMath.px(280 * scaleX)
        text: thisGauge.sensorValue === 0 ? "N" : String(thisGauge.sensorValue)
    }
}
