import QtQuick
import VESKO 1.0
import "../utils/SkinMath.js" as SkinMath

// The round dial of the round screen's upper left cell: a 270-degree scale from
// the bottom to the right, a yellow arc up to the value, a red warning mark,
// the value in large yellow figures over the sensor's short name, and a red
// face that pulses after a tap.
BasicSensorItem {
    id: leftRound

    width: 322
    height: width


    Canvas {
        id: leftRoundCanvas
        objectName: "leftRoundCanvas"
        anchors.fill: parent

        readonly property real piZeroOffset: 0.35
        readonly property real piStartOffset: 0.5
        readonly property real piEndOffset: 2
        readonly property real startRadianAngle: piStartOffset * Math.PI
        readonly property real endRadianAngle: piEndOffset * Math.PI
        readonly property int circleWidth: 16 * scaleX
        readonly property int outerRadius: width / 2 - 2 * scaleX
        readonly property int innerRadius: outerRadius - circleWidth
        readonly property int cx: width / 2
        readonly property int cy: height / 2
        property real step: 1
        property int microStep: 5
        readonly property int valuesCount: SkinMath.valuesCount(leftRound.isFloat, leftRound.sensorMaxValue)
        readonly property int linesCount: SkinMath.linesCount(valuesCount, microStep, step)
        readonly property real labelsModel: SkinMath.leftRoundLabelsModel(linesCount, microStep)
        readonly property real shownValue: leftRound.isFloat ? leftRound.sensorValueFloat : leftRound.sensorValue

        function angleOfShare(f) { return SkinMath.angleAt(startRadianAngle, endRadianAngle, f) }

        onPaint: {
            var st = SkinMath.leftRoundStep(leftRound.sensID, valuesCount, { step: step, microStep: microStep })
            step = st.step
            microStep = st.microStep
            var ctx = getContext("2d")
            ctx.reset()
            ctx.beginPath()
            ctx.arc(cx, cy, innerRadius + 1, 0, 2 * Math.PI)
            ctx.fillStyle = "#151515"
            ctx.fill()
            SkinMath.fillSector(ctx, cx, cy, outerRadius, innerRadius, piZeroOffset * Math.PI, 2.1 * Math.PI, "#2a2b30")
            SkinMath.fillSector(ctx, cx, cy, outerRadius, innerRadius, piZeroOffset * Math.PI,
                                startRadianAngle * 1.005, "#fec939")
            if (leftRound.sensorWarningValue !== 0) {
                var w = angleOfShare(SkinMath.storedFraction(leftRound.sensID, leftRound.isFloat,
                                                             leftRound.sensorWarningValue, valuesCount))
                SkinMath.fillSector(ctx, cx, cy, outerRadius, innerRadius, w - 0.04 * scaleX, w, "#ff4747")
            }
            ctx.strokeStyle = "#505256"
            ctx.globalAlpha = 1
            ctx.lineWidth = 2
            for (var l = 0; linesCount > 0 && l <= linesCount; ++l) {
                var a = angleOfShare(l / linesCount)
                var to = l % microStep === 0 ? innerRadius - 0.65 * circleWidth : innerRadius - circleWidth
                SkinMath.radialLine(ctx, cx, cy, innerRadius - 2 * circleWidth, to, a)
            }
            if (SkinMath.isBoost(leftRound.sensID))
                leftRoundValueCanvas.requestPaint()
        }

        Canvas {
            id: leftRoundWarning
            anchors.fill: parent
            opacity: 0
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                ctx.beginPath()
                ctx.arc(leftRoundCanvas.cx, leftRoundCanvas.cy, leftRoundCanvas.innerRadius + 1, 0, 2 * Math.PI)
                ctx.fillStyle = "#ff4747"
                ctx.fill()
            }
        }
        BlinkPulse { target: leftRoundWarning; blink: leftRound.warningActive; peak: 0.8 }

        Repeater {
            id: leftRoundLabelsRepeater
            model: SkinMath.delegateCount(leftRoundCanvas.labelsModel)
            SkinLabel {
                required property int index
                readonly property real angle: leftRoundCanvas.angleOfShare(index / leftRoundCanvas.labelsModel)
                readonly property real r: leftRoundCanvas.innerRadius - 3.5 * leftRoundCanvas.circleWidth
                width: contentWidth
                height: contentHeight
                x: leftRoundCanvas.cx + r * Math.cos(angle) - width / 2
                y: leftRoundCanvas.cy + r * Math.sin(angle) - height / 2.5
                horizontalAlignment: Text.AlignHCenter
                color: "#fff"
                text: SkinMath.scaleLabel(leftRound.sensID, index, leftRoundCanvas.step)
                font.pixelSize: SkinMath.px((text.indexOf(".") >= 0 ? 20
                                             : (SkinMath.isBoost(leftRound.sensID) ? 35 : 25)) * scaleX)
            }
        }

        SkinLabel {
            id: lrValueLabel
            objectName: "valueLabel"
            anchors.centerIn: parent
            color: "#fec939"
            font.pixelSize: SkinMath.px(((leftRound.isFloat ? leftRound.sensorValueFloat * 100 : leftRound.sensorValue) < 1300
                                         ? 70 : 50) * scaleX)
            text: SkinMath.numberText(leftRoundCanvas.shownValue, leftRound.isFloat)
        }
        SkinLabel {
            id: lrNameLabel
            objectName: "nameLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            y: lrValueLabel.y + lrValueLabel.height - 5 * scaleX
            color: "#868686"
            font.pixelSize: SkinMath.px(20 * scaleX)
            textFormat: Text.PlainText
            text: leftRound.sensorName
        }

        Canvas {
            id: leftRoundValueCanvas
            objectName: "leftRoundValueCanvas"
            anchors.fill: parent
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                var c = leftRoundCanvas
                if (c.shownValue === 0)
                    return
                var v = c.angleOfShare(SkinMath.valueFraction(leftRound.sensID, leftRound.isFloat, c.shownValue, c.valuesCount))
                SkinMath.fillSector(ctx, c.cx, c.cy, c.outerRadius, c.innerRadius, c.startRadianAngle, v, "#fec939")
            }
        }
    }

    function updateAllCanvases() {
        leftRoundCanvas.requestPaint()
        leftRoundValueCanvas.requestPaint()
        leftRoundWarning.requestPaint()
    }

    onSensorValueChanged: if (!isFloat) leftRoundValueCanvas.requestPaint()
    onSensorValueFloatChanged: if (isFloat) leftRoundValueCanvas.requestPaint()
    onSensorMaxValueChanged: { leftRoundCanvas.requestPaint(); leftRoundValueCanvas.requestPaint() }
    onSensorWarningValueChanged: { leftRoundCanvas.requestPaint(); leftRoundValueCanvas.requestPaint() }
    onSensIDChanged: updateAllCanvases()
    onIsFloatChanged: updateAllCanvases()
}
