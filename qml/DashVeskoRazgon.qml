import QtQuick
import VESKO 1.0

// Mode 4 page: a titled stand-in until its layout is in.
Rectangle {
    objectName: "DashVeskoRazgon"
    property int thisModeNum: 4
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
        text: "Разгон"
    }
}
