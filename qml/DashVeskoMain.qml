import QtQuick
import VESKO 1.0
import "utils/SkinMath.js" as SkinMath

// Mode 0 page: the main gauge layout filled from the dash settings. Every
// position shows the sensor placed there in the current skin with its warning
// threshold; the bottom row shows the stored number of cells. The page also
// stands in for modes without a page of their own.
DashVeskoMainSkin {
    id: dashVeskoMain
    objectName: "DashVeskoMain"

    property int thisModeNum: 0

    x: 0
    y: 0
    width: parent ? parent.width : 1280
    height: parent ? parent.height : width / 1.6
    visible: true

    Behavior on tachoValue { NumberAnimation { duration: 1000 } }
    Behavior on throttleValue { NumberAnimation { duration: 1000 } }

    function updateAll() { SkinMath.fillGaugePage(dashVeskoMain, veskoKernel, DevSettings.dash, 8) }
    function moveLowRowToMountCount() { SkinMath.layOutBottomRow(dashVeskoMain, veskoKernel, DevSettings.dash) }

    onWidthChanged: moveLowRowToMountCount()
    Connections {
        target: dashVeskoMain.tacho_mouseArea
        function onClicked() { showRpmWarningDialog() }
    }

    Connections {
        target: veskoKernel
        function onConfigChangedSignal() {
            dashVeskoMain.updateAll()
            dashVeskoMain.moveLowRowToMountCount()
        }
    }

    Component.onCompleted: {
        // standing in for a mode without positions of its own, a pick has no row to land in
        for (var i = 0; i < sensorsList.length; ++i)
            sensorsList[i].picksAllowed = Qt.binding(function() { return SkinMath.picksAllowed(dashVeskoMain.thisModeNum, veskoKernel.curSkinMode) })
        updateAll()
        moveLowRowToMountCount()
    }
}
