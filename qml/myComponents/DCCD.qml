import QtQuick
import VESKO 1.0
import "../utils/SkinMath.js" as SkinMath

// The DCCD lock-level picture: a curved column of six segments with the caption
// "DCCD" and the auto-mode letter; the preview shows full lock, auto mode off.
Item {
    id: dccd

    property int colorVersion: 0
    property int curSkinMode: dashVeskoSkinStack.currMode
    property int curPossition: 6
    property bool isAutoMode: false
    readonly property bool roundLayout: curSkinMode !== 0
    readonly property real pictureRatio: roundLayout ? 0.42119 : 0.47258

    z: 1
    visible: curSkinMode === 0 || curSkinMode === 1
    height: width / pictureRatio + (roundLayout ? 1.35 : 1.10) * dccdLabel.height

    Repeater {
        model: dccd.visible ? 7 : 0
        Image {
            required property int index
            x: 0
            y: dccd.roundLayout ? 0 : dccd.height - height
            width: Math.trunc(dccd.width)
            height: width / dccd.pictureRatio
            sourceSize.width: Math.max(1, width)
            rotation: dccd.roundLayout ? 2 : 0
            visible: index === dccd.curPossition
            source: "qrc:/VESKO/images/skins/dash_vesko/DCCD/DCCD_V" + dccd.colorVersion + "_MODE"
                    + (dccd.roundLayout ? 1 : 0) + "_" + index + ".svg"
        }
    }

    SkinLabel {
        id: dccdLabel
        objectName: "dccdLabel"
        x: dccd.roundLayout ? 0 : -23 * scaleX
        y: dccd.roundLayout ? dccd.height - height : 0
        color: "#84868F"
        text: "DCCD"
    }
    SkinLabel {
        x: dccd.roundLayout ? (dccd.width - width) / 2 : 0
        y: dccd.roundLayout ? dccd.height - 2 * height : dccd.height - height
        font.family: "Helvetica"
        font.bold: true
        font.pixelSize: SkinMath.px(35 * scaleX)
        color: dccd.isAutoMode ? "#FFEE01" : "#3C3B40"
        text: "A"
    }
}
