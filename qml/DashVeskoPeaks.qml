import QtQuick
import VESKO 1.0
import "utils/SkinMath.js" as SkinMath

// Mode 3 page: the peaks layout filled from the dash settings; the grid cells
// show the sensors placed in the current skin with their thresholds as peaks.
DashVeskoPeaksSkin {
    id: dashVeskoPeaks
    objectName: "DashVeskoPeaks"

    property int thisModeNum: 3

    x: 0
    y: 0
    width: parent ? parent.width : 1280
    height: parent ? parent.height : width / 1.6
    visible: true

    function updateAll() { SkinMath.fillGridPage(dashVeskoPeaks, veskoKernel, DevSettings.dash, true) }

    onNeedToUpdate: updateAll()
    onTableCellsCountChanged: {
        reloadGrid()
        updateAll()
    }

    Connections {
        target: veskoKernel
        function onConfigChangedSignal() { dashVeskoPeaks.updateAll() }
    }
    Component.onCompleted: updateAll()
}
