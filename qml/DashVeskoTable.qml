import QtQuick
import VESKO 1.0
import "utils/SkinMath.js" as SkinMath

// Mode 2 page: the table layout filled from the dash settings; the grid cells
// show the sensors placed in the current skin with their thresholds and levels.
DashVeskoTableSkin {
    id: dashVeskoTable
    objectName: "DashVeskoTable"

    property int thisModeNum: 2

    x: 0
    y: 0
    width: parent ? parent.width : 1280
    height: parent ? parent.height : width / 1.6
    visible: true

    function updateAll() { SkinMath.fillGridPage(dashVeskoTable, veskoKernel, DevSettings.dash, false) }

    onNeedToUpdate: updateAll()
    onTableCellsCountChanged: {
        reloadGrid()
        updateAll()
    }

    Connections {
        target: veskoKernel
        function onConfigChangedSignal() { dashVeskoTable.updateAll() }
    }
    Component.onCompleted: updateAll()
}
