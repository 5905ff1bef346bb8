import QtQuick
import VESKO 1.0

// A caption above a control of the CAN side panels.
BasicLabel {
    property real s: AppStyle.pixelScale

    width: 250 * s
    height: 15 * s
    topPadding: 20 * s
    horizontalAlignment: Text.AlignLeft
    font.pixelSize: 22 * s
    color: "#1a1a1a"
}
