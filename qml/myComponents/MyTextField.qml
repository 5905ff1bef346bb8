import QtQuick
import QtQuick.Controls.Basic

// Single-line text field with the program's size, colours and frame. Enter
// on an acceptable text gives the keyboard focus up.
TextField {
    id: control

    property string backColor: "white"
    property string borderColor: AppStyle.borderColor
    property bool autoSelectAll: false

    height: AppStyle.textInputHeight
    width: 200 * AppStyle.pixelScale
    font.pixelSize: Math.floor(height / 2)
    selectByMouse: true
    color: "#1a1a1a"
    opacity: enabled ? 1 : 0.7

    background: Rectangle {
        color: control.backColor
        radius: 0.03 * control.height
        border.width: Math.max(1, AppStyle.pixelScale) // never thinner than a pixel
        border.color: control.borderColor
    }

    // The style draws the placeholder with a Text on automatic format: a name
    // shown there (the Wi-Fi page's saved network) is drawn as written.
    Component.onCompleted: {
        for (var i = 0; i < children.length; ++i) {
            var t = children[i]
            if (t.textFormat !== undefined)
                t.textFormat = Text.PlainText
        }
    }

    onAccepted: control.focus = false
    onActiveFocusChanged: {
        if (activeFocus && autoSelectAll && AppStyle.isMobile)
            selectAll()
    }
}
