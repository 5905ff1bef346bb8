import QtQuick
import VESKO 1.0
import "../utils/SkinMath.js" as SkinMath

// A cell of the peaks screen's header strip: a fixed sensor's name and units
// over its peak, or, with an empty name, the screen's caption; red while the
// cell is flagged after a tap.
BasicSensorItem {
    id: cell

    readonly property int textSize: SkinMath.px(Math.max(height / 8.5, 23 * scaleX))
    readonly property bool isCaption: sensorName === ""

    isCanChangeSensID: false

    Rectangle {
        anchors.fill: parent
        color: "#ff4747"
        opacity: cell.warningActive ? 0.9 : 0
    }
    SkinLabel {
        id: sensorNameLabel
        objectName: "nameLabel"
        x: 0.1 * cell.height
        y: 0.17 * cell.height
        width: contentWidth
        color: cell.warningActive ? "white" : "#84868F"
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
    SkinLabel {
        id: valueLabel
        objectName: "valueLabel"
        // under the name, or, in the caption cell, in the middle of the cell
        x: cell.isCaption ? (cell.width - width) / 2 : 0.1 * cell.width
        y: cell.isCaption ? (cell.height - height) / 2
                          : sensorNameLabel.y + sensorNameLabel.height + 0.07 * cell.height
        width: 0.87 * cell.width
        height: contentHeight
        color: cell.isCaption ? "white" : "#ffe843"
        font.pixelSize: SkinMath.px((cell.isCaption ? 0.08 : 0.35) * cell.width)
        text: cell.isCaption ? (DevSettings.dash.commonSettings.isRu ? "Пиковые значения" : "Peak values")
                             : SkinMath.numberText(cell.sensorMaxValue, false)
    }
}
