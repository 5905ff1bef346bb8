import QtQuick
import QtQuick.Controls.Basic

// One-of-several choice; buttons that share a parent exclude each other.
RadioButton {
    id: control

    // the font follows the width, so the width must not follow the text:
    // pages always set it; this is only a default
    implicitWidth: 300 * AppStyle.pixelScale
    implicitHeight: 50 * AppStyle.pixelScale

    font.pixelSize: {
        var size = Math.trunc(control.width / control.text.length * 1.5)
        // an empty text shows nothing; a font cannot have size 0, so keep 1
        return isFinite(size) && size > 0 ? size : 1
    }
    font.family: AppStyle.fontFamily
    font.capitalization: Font.AllUppercase

    indicator: Rectangle {
        implicitWidth: 40 * AppStyle.pixelScale
        implicitHeight: 40 * AppStyle.pixelScale
        width: 40 * AppStyle.pixelScale
        height: 40 * AppStyle.pixelScale
        x: control.leftPadding
        y: control.height / 2 - height / 2
        radius: width / 2
        border.width: 1
        border.color: control.down ? "#999" : "#777"

        FocusRing { shown: control.visualFocus; radius: height / 2 }

        Rectangle {
            width: 0.7 * parent.width
            height: width
            anchors.centerIn: parent
            radius: width / 2
            color: control.down ? "#555" : "#333"
            visible: control.checked
        }
    }

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        opacity: control.enabled ? 1.0 : 0.3
        color: control.down ? "#333" : "#000"
        verticalAlignment: Text.AlignVCenter
        leftPadding: control.indicator.width + control.spacing
    }
}
