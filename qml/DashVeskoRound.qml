import QtQuick
import VESKO 1.0
import "utils/SkinMath.js" as SkinMath

// Mode 1 page: the round gauge layout filled from the dash settings, all eleven
// positions changeable, the bottom row laid out for the stored count.
DashVeskoRoundSkin {
    id: dashVeskoRound
    objectName: "DashVeskoRound"

    property int thisModeNum: 1

    x: 0
    y: 0
    width: parent ? parent.width : 1280
    height: parent ? parent.height : width / 1.6
    visible: true

    Behavior on throttleValue { NumberAnimation { duration: 1000 } }

    function updateAll() { SkinMath.fillGaugePage(dashVeskoRound, veskoKernel, DevSettings.dash, 9) }
    function moveLowRowToMountCount() { SkinMath.layOutBottomRow(dashVeskoRound, veskoKernel, DevSettings.dash) }

    onWidthChanged: moveLowRowToMountCount()

    Connections {
        target: dashVeskoRound.tacho_mouseArea
        function onClicked() { showRpmWarningDialog() }
    }
    Connections {
        target: dashVeskoRound.tacho_mouseArea2
        function onClicked() { showRpmWarningDialog() }
    }
    Connections {
        target: veskoKernel
        function onConfigChangedSignal() {
            dashVeskoRound.updateAll()
            dashVeskoRound.moveLowRowToMountCount()
        }
    }

    Component.onCompleted: {
        updateAll()
        moveLowRowToMountCount()
    }
}
