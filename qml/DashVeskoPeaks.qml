import QtQuick
import VESKO 1.0

// Mode 3 page: a titled stand-in until its layout is in.
Rectangle {
    objectName: "DashVeskoPeaks"
    property int thisModeNum: 3
    x: 0
    y: 0
    width: parent ? parent.width : 1280
    height: parent ? parent.height : width / 1.6
    color: "#000"

    DashVeskoCommonHeader {}
    BasicLabel {
        anchors.centerIn: parent
        color: "#84868F"
        font.pixelSize: Math.max(1, Math.trunc(40 * parent.width / 1280))
        text: "Пиковые значения"
    }
}
