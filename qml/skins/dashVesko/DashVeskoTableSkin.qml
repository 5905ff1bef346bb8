import QtQuick
import VESKO 1.0

// The dash's table screen (mode 2): gear, RPM, throttle and speed in the header
// strip over a grid of the user's cells with their values and level bars.
DashVeskoGridSkin {
    id: mainDashTable
    objectName: "DashVeskoTableSkin"

    countMode: 2
    isPeaks: false

    cellDelegate: VeskoTableCell {
        required property int index
        width: sensorRepeaterGrid.cellWidth
        height: sensorRepeaterGrid.cellHeight
        x: index % sensorRepeaterGrid.columns * sensorRepeaterGrid.cellWidth
        y: Math.floor(index / sensorRepeaterGrid.columns) * sensorRepeaterGrid.cellHeight
        skinPos: index
    }
    headerDelegate: VeskoTableHeaderCell {
        required property int index
        readonly property real w: topLine.width
        x: [0, w / 5, 3 * w / 5, 4 * w / 5][index]
        width: index === 1 ? 2 * w / 5 : w / 5
        height: topLine.height
        isValueLevelVisible: index === 1 || index === 2
        isShowMaxPeak: index === 3
    }
}
