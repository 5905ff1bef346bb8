import QtQuick
import VESKO 1.0

// The dash's peak-values screen (mode 3): a caption and the peaks of RPM,
// throttle and speed in the header strip over a grid of the user's cells with
// their maxima, or minima and maxima.
DashVeskoGridSkin {
    id: mainDashPeaksTable
    objectName: "DashVeskoPeaksSkin"

    countMode: 3
    isPeaks: true

    cellDelegate: VeskoPeaksTableCell {
        required property int index
        width: sensorRepeaterGrid.cellWidth
        height: sensorRepeaterGrid.cellHeight
        x: index % sensorRepeaterGrid.columns * sensorRepeaterGrid.cellWidth
        y: Math.floor(index / sensorRepeaterGrid.columns) * sensorRepeaterGrid.cellHeight
        skinPos: index
    }
    headerDelegate: VeskoPeaksTableHeaderCell {
        required property int index
        readonly property int labelWidth: topLine.width * 2 / 5
        readonly property int headerCellWidth: (topLine.width - labelWidth) / 3
        x: index === 0 ? 0 : labelWidth + headerCellWidth * (index - 1)
        width: index === 0 ? labelWidth : headerCellWidth
        height: topLine.height
        // the first cell has no sensor: its empty name makes it the caption
        sensorName: index === 0 ? "" : (sensorObject ? sensorObject.shortSensorName : "")
    }
}
