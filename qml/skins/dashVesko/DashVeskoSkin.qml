import QtQuick
import VESKO 1.0

// The dash's home screen: the preview of the current skin mode. Until the
// skin layouts are in, it shows the current mode and keeps the menu's mode
// caption current.
Rectangle {
    id: skin
    objectName: "DashVeskoSkin"
    anchors.fill: parent
    color: "black"

    readonly property real s: scaleX
    property int modeIndex: veskoKernel.curSkinMode

    function showMode(mode) {
        modeIndex = mode
        mainMenuLeft.listButton.title = "Режим " + (mode + 1)
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 20 * skin.s
        color: "transparent"
        border.color: "#444"
        border.width: Math.max(1, 2 * skin.s)
        radius: 20 * skin.s
    }

    BasicLabel {
        anchors.centerIn: parent
        color: "#7E7E7E"
        font.pixelSize: Math.max(1, Math.floor(40 * skin.s))
        text: "Vesko 7   режим " + (skin.modeIndex + 1)
    }

    Connections {
        target: veskoKernel
        function onSkinModeChanged(mode) { skin.showMode(mode) }
    }

    Component.onCompleted: showMode(veskoKernel.curSkinMode)
}
