import QtQuick
import VESKO 1.0
import "../utils/SkinMath.js" as SkinMath

// A top cell of the acceleration screen: the sensor's short name over a big
// yellow value and a thin level bar; it blinks red after a tap.
BasicSensorItem {
    id: cell

    isCanChangeSensID: false

    Rectangle {
        id: bckG
        objectName: "warningBackground"
        anchors.fill: parent
        color: "#ff4747"
        opacity: 0
    }
    BlinkPulse { target: bckG; blink: cell.warningActive; peak: 0.7 }

    SkinLabel {
        id: sensorNameLabel
        objectName: "nameLabel"
        x: 0.1 * cell.height
        y: 0.12 * cell.height
        width: contentWidth
        color: "#84868F"
        font.pixelSize: SkinMath.px(Math.max(cell.height / 8.5, 23))
        textFormat: Text.PlainText
        text: cell.sensorName
    }
    Rectangle {
        id: valueRect
        objectName: "levelBar"
        x: 0.1 * cell.height
        y: cell.height - 0.08 * cell.height - height
        width: 0.8 * cell.width
        height: 0.05 * cell.height
        visible: cell.isValueLevelVisible
        color: cell.warningActive || cell.preWarningActive ? "#e9454a" : "#ffe943"
    }
    Rectangle {
        anchors.right: valueRect.right
        y: valueRect.y
        width: Math.max(0, valueRect.width - valueRect.width * cell.valueLevel / 100)
        height: valueRect.height
        visible: cell.isValueLevelVisible
        color: "#2a2f37"
    }
    SkinLabel {
        id: valueLabel
        objectName: "valueLabel"
        x: 0.1 * cell.height
        y: sensorNameLabel.y + sensorNameLabel.height + 0.08 * cell.height
        width: 0.87 * cell.width
        color: "#ffe843"
        font.pixelSize: SkinMath.px(0.55 * cell.height)
        text: SkinMath.tableValueText(cell.sensID, cell.sensorValue, cell.sensorValueFloat, cell.isFloat)
    }
}
