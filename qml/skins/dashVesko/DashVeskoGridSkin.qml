import QtQuick
import VESKO 1.0
import "../../utils/SkinMath.js" as SkinMath

// The skeleton of the table and peaks screens: the lamp header, a strip of four
// fixed header cells and a grid of the user's cells whose shape follows the
// stored cell count (6, 8, 12 or 15).
Rectangle {
    id: gridSkin

    property real scaleX: width / 1280
    // the mode whose count shapes the grid; the peaks screen also moves its strip
    property int countMode: 2
    property bool isPeaks: false
    property int tableCellsCount: SkinMath.cellsCount(DevSettings.dash.commonSettings.skinsSettings,
                                                      veskoKernel.curSkinNum, countMode)
    property alias sensorRepeaterGrid: grid
    property alias tableHeaderRepeater: headerRepeater
    property alias cellDelegate: cells.delegate
    property alias headerDelegate: headerRepeater.delegate
    property alias topLine: strip

    signal needToUpdate()

    function reloadGrid() {
        var shape = SkinMath.gridShape(tableCellsCount, isPeaks, width, height, header.height)
        if (!shape)
            return
        grid.columns = shape.columns
        grid.rows = shape.rows
        grid.cellHeight = shape.cellHeight
        strip.height = shape.stripHeight
        if (isPeaks)
            strip.anchors.topMargin = shape.stripMargin
        grid.height = shape.gridHeight
        grid.anchors.topMargin = shape.gridMargin
    }

    onTableCellsCountChanged: reloadGrid()
    // the shape follows the screen's size too (the page gets its size from the
    // host after it is built, and the window can be resized)
    onWidthChanged: reloadGrid()
    onHeightChanged: reloadGrid()

    color: "#000"

    DashVeskoCommonHeader {
        id: header
        x: 0
        y: 0
    }

    Item {
        id: strip
        objectName: "topLine"
        anchors.top: header.bottom
        anchors.topMargin: 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: grid.width
        height: 180 * gridSkin.scaleX

        Repeater {
            id: headerRepeater
            model: 4
        }
    }

    Repeater {
        id: linesRepeater
        model: grid.rows
        Rectangle {
            required property int index
            y: grid.y + index * grid.cellHeight
            width: grid.width
            height: 2 * gridSkin.scaleX
            anchors.horizontalCenter: parent.horizontalCenter
            color: "gray"
            opacity: 0.4
        }
    }

    // The grid of the user's cells, filled row by row from the top left; each
    // cell places itself by its index (see the layouts' delegates).
    Item {
        id: grid
        objectName: "sensorRepeaterGrid"

        property int columns: 5
        property int rows: 3
        property int cellWidth: width / columns
        property int cellHeight: cellWidth * 0.5
        property alias sensorsRepeater: cells

        width: 0.9 * gridSkin.width
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: strip.bottom
        anchors.topMargin: height * 0.02
        height: (gridSkin.height - (strip.y + strip.height)) * 0.9

        Repeater {
            id: cells
            model: grid.columns * grid.rows
        }

        Component.onCompleted: {
            gridSkin.reloadGrid()
            gridSkin.needToUpdate()
        }
    }
}
