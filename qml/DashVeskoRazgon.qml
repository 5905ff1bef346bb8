import QtQuick
import VESKO 1.0
import "utils/SkinMath.js" as SkinMath

// Mode 4 page: the acceleration screen at the content area's scale. Its three
// top cells show the sensors placed in the current skin; the rest is a
// demonstration run of 4 s to 170 km/h that fills the result tables once.
DashVeskoRazgonSkin {
    id: dashVeskoRazgon
    objectName: "DashVeskoRazgon"

    property int thisModeNum: 4

    scale: skinScale
    visible: true

    Behavior on currentSpeed { NumberAnimation { duration: 4000 } }
    Behavior on currentTime { NumberAnimation { duration: 4000 } }
    Behavior on distanceDone { NumberAnimation { duration: 4000 } }

    function updateAll() {
        var row = SkinMath.skinRow(DevSettings.dash.skinsPos, veskoKernel.curSkinNum, thisModeNum)
        for (var i = 0; i < topLineRepeater.count; ++i) {
            var cell = topLineRepeater.itemAt(i)
            if (cell)
                SkinMath.applyFill(cell, SkinMath.cellFill(SkinMath.sensorAt(veskoKernel, row, i)))
        }
        isRunning = true
        currentSpeed = 170
        currentTime = 1000
        distanceDone = 200
    }

    Connections {
        target: veskoKernel
        function onConfigChangedSignal() { dashVeskoRazgon.updateAll() }
    }
    Component.onCompleted: updateAll()
}
