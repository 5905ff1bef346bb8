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

    readonly property real s: typeof scaleX !== "undefined" ? scaleX : AppStyle.pixelScale
    readonly property var kernel: typeof veskoKernel !== "undefined" ? veskoKernel : null
    property int modeIndex: kernel ? kernel.curSkinMode : 0

    function showMode(mode) {
        modeIndex = mode
        if (typeof mainMenuLeft !== "undefined" && mainMenuLeft)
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
        target: skin.kernel
        function onSkinModeChanged(mode) { skin.showMode(mode) }
    }

    Component.onCompleted: showMode(kernel ? kernel.curSkinMode : 0)
}
