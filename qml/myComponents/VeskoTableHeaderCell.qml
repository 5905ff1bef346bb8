import QtQuick
import VESKO 1.0
import "../utils/SkinMath.js" as SkinMath

// A cell of the table screen's header strip: a fixed sensor's caption over a big
// yellow value, optionally a level bar or a MAX box; a tap opens the sensor's own
// dialog and blinks the cell red.
BasicSensorItem {
    id: cell

    readonly property int textSize: SkinMath.px(Math.max(height / 8.5, 23 * scaleX))

    isCanChangeSensID: false

    Rectangle {
        id: bckG
        objectName: "warningBackground"
        anchors.fill: parent
        color: "#ff4747"
        opacity: 0
    }
    BlinkPulse { target: bckG; blink: cell.warningActive; peak: 0.7 }

    Item {
        anchors.fill: parent

        SkinLabel {
            id: sensorNameLabel
            objectName: "nameLabel"
            x: 0.1 * cell.height
            y: 0.17 * cell.height
            width: contentWidth
            color: "#84868F"
            font.pixelSize: cell.textSize
            textFormat: Text.PlainText
            text: cell.sensorName + (cell.sensID === VeskoEnums.ThrottleLevel_index ? " / " : "")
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
            x: 0.1 * cell.height
            y: cell.height - 0.07 * cell.height - height
            width: 0.8 * cell.width
            height: 0.1 * cell.height
            visible: cell.isValueLevelVisible
            color: cell.warningActive || cell.preWarningActive ? "#e9454a" : "#ffe943"
        }
        Rectangle {
            objectName: "levelCover"
            anchors.right: valueRect.right
            y: valueRect.y
            width: Math.max(0, valueRect.width - valueRect.width * cell.valueLevel / 100)
            height: valueRect.height
            visible: cell.isValueLevelVisible
            color: "#2a2f37"
        }
        SkinLabel {
            id: sensorMaxPeakLabel
            x: 0.1 * cell.height
            y: cell.height - 0.07 * cell.height - valueRect.height
            width: contentWidth
            visible: cell.isShowMaxPeak
            color: "#84868F"
            font.pixelSize: cell.textSize
            text: DevSettings.dash.commonSettings.isRu ? "МАКС" : "MAX"
        }
        Rectangle {
            id: peakBox
            objectName: "peakBox"
            x: sensorMaxPeakLabel.x + sensorMaxPeakLabel.width + 0.05 * cell.height
            width: sensorMaxPeakLabel.width
            height: 1.5 * valueRect.height
            y: cell.height - 0.07 * cell.height - valueRect.height / 2 - height / 2
            visible: cell.isShowMaxPeak
            color: "#2a2f37"
            SkinLabel {
                id: sensorMaxPeakValue
                readonly property int size: SkinMath.px(0.9 * peakBox.height)
                anchors.horizontalCenter: parent.horizontalCenter
                y: peakBox.height - size
                height: size
                color: "#ffe843"
                font.pixelSize: size
                text: String(cell.sensorMaxValue)
            }
        }
        SkinLabel {
            id: valueLabel
            objectName: "valueLabel"
            x: 0.1 * cell.height
            y: sensorNameLabel.y + sensorNameLabel.height + 0.04 * cell.height
            width: 0.87 * cell.width
            color: "#ffe843"
            font.pixelSize: SkinMath.px(0.55 * cell.height)
            text: SkinMath.tableValueText(cell.sensID, cell.sensorValue, cell.sensorValueFloat, cell.isFloat)
        }
    }
}
