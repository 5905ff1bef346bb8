import QtQuick
import VESKO 1.0
import "../utils/SkinMath.js" as SkinMath

// A cell of the peaks screen's grid: the sensor's name and units over its
// maximum, or over two rows MIN: and MAX:; a tap opens the chooser and pulses
// the cell red.
BasicSensorItem {
    id: cell

    readonly property int textSize: SkinMath.px(Math.max(height / 8.5, 23 * scaleX))

    Rectangle {
        id: bckG
        objectName: "warningBackground"
        y: 0.05 * cell.height
        width: cell.width
        height: 0.9 * cell.height
        color: "#ff4747"
        opacity: 0
    }
    BlinkPulse { target: bckG; blink: cell.warningActive; peak: 0.7 }

    SkinLabel {
        id: sensorNameLabel
        objectName: "nameLabel"
        x: 0.08 * cell.width
        y: 0.17 * cell.height
        width: contentWidth
        color: "#84868F"
        font.pixelSize: cell.textSize
        textFormat: Text.PlainText
        text: cell.sensorName + (cell.sensorUnits !== "" ? " / " : "")
    }
    SkinLabel {
        objectName: "unitsLabel"
        anchors.left: sensorNameLabel.right
        y: sensorNameLabel.y
        width: contentWidth
        color: "white"
        font.pixelSize: cell.textSize
        textFormat: Text.PlainText
        text: cell.sensorUnits.trim()
    }
    SkinLabel {
        id: valueLabel
        objectName: "valueLabel"
        x: 0.1 * cell.width
        y: sensorNameLabel.y + sensorNameLabel.height + 0.05 * cell.height
        width: 0.87 * cell.width
        visible: !cell.showMinMax
        color: cell.preWarningActive && !cell.warningActive ? "#fff157" : "#ffffff"
        font.pixelSize: SkinMath.px(Math.min(0.35 * cell.width, 110 * scaleX))
        text: cell.sensID === VeskoEnums.Gear_index && cell.sensorValue === 0 ? "N"
              : SkinMath.peaksText(cell.isFloat ? cell.sensorMaxValueFloat : cell.sensorMaxValue)
    }
    Item {
        id: minMax
        objectName: "minMax"
        readonly property real m: height
        x: 0
        width: cell.width
        height: cell.height - sensorNameLabel.y - 1.25 * sensorNameLabel.faceHeight
        y: cell.height - height
        visible: cell.showMinMax

        SkinLabel {
            id: minLabel
            x: 0.05 * cell.width
            y: 0.05 * minMax.m
            width: contentWidth
            height: faceHeight
            color: cell.warningActive ? "#ffffff" : "#84868F"
            font.pixelSize: SkinMath.px(0.45 * minMax.m)
            text: "MIN:"
        }
        SkinLabel {
            id: maxLabel
            x: 0.05 * cell.width
            y: minMax.height - 0.05 * minMax.m - height
            width: contentWidth
            height: faceHeight
            color: cell.warningActive ? "#ffffff" : "#84868F"
            font.pixelSize: SkinMath.px(0.45 * minMax.m)
            text: "MAX:"
        }
        SkinLabel {
            objectName: "minValue"
            x: minLabel.x + minLabel.width + 0.05 * cell.width
            y: minLabel.y
            height: faceHeight
            color: "#ffffff"
            font.pixelSize: SkinMath.px(0.45 * minMax.m)
            text: SkinMath.peaksText(cell.isFloat ? cell.sensorMinValueFloat : cell.sensorMinValue)
        }
        SkinLabel {
            objectName: "maxValue"
            x: maxLabel.x + maxLabel.width + 0.05 * cell.width
            y: maxLabel.y
            height: faceHeight
            color: "#ffffff"
            font.pixelSize: SkinMath.px(0.45 * minMax.m)
            text: SkinMath.peaksText(cell.isFloat ? cell.sensorMaxValueFloat : cell.sensorMaxValue)
        }
    }
}
