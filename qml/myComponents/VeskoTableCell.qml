import QtQuick
import VESKO 1.0
import "../utils/SkinMath.js" as SkinMath

// A cell of the table screen's grid: the sensor's name and units, a vertical
// level bar and the value; a tap opens the chooser and pulses the cell red.
BasicSensorItem {
    id: cell

    readonly property int textSize: SkinMath.px(Math.max(height / 8.5, 23 * scaleX))
    readonly property bool flagged: warningActive || preWarningActive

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
        x: 0.05 * cell.width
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
    Rectangle {
        id: valueRect
        objectName: "levelBar"
        x: 0.1 * cell.width
        y: sensorNameLabel.y + sensorNameLabel.height + 0.05 * cell.height
        width: 0.08 * cell.width
        height: 0.8 * valueLabel.contentHeight
        color: cell.flagged ? "#e9454a" : "#ffe943"
    }
    Rectangle {
        objectName: "levelCover"
        x: valueRect.x
        y: valueRect.y
        width: valueRect.width
        height: valueRect.height - valueRect.height * cell.valueLevel / 100
        visible: height > 0
        color: "#2a2f37"
    }
    SkinLabel {
        id: valueLabel
        objectName: "valueLabel"
        x: valueRect.x + 2 * valueRect.width
        y: valueRect.y
        width: 0.87 * cell.width
        color: cell.preWarningActive && !cell.warningActive ? "#fff157" : "#ffffff"
        font.pixelSize: SkinMath.px(0.3 * cell.width)
        text: SkinMath.tableValueText(cell.sensID, cell.sensorValue, cell.sensorValueFloat, cell.isFloat)
    }
}
