import QtQuick
import QtQuick.Controls.Basic

// The simpler drop-down list: the closed look of MyComboBox with the base
// style's own popup and rows. It knows no disabled rows, sizes and places no
// popup and lays no backdrop over the window. Created disabled: a page fills
// it, selects the stored row and then enables it.
ComboBox {
    id: control

    property string comboColor: "#2385b2"
    property string textColor: "#fff"
    property string borderColor: "transparent"
    property bool uppercase: true
    property bool focusHighlight: false
    property int currentIndexCache: 0

    enabled: false
    opacity: enabled ? 1 : 0.5
    width: 300 * AppStyle.pixelScale
    height: AppStyle.comboHeight
    textRole: "text"
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    indicator: Item {}

    onPressedChanged: {
        if (pressed)
            currentIndexCache = currentIndex
    }

    onActivated: focusHighlight = false

    // Space opens the list, as the style has it; so does Enter
    Keys.onReturnPressed: function(event) { event.accepted = control.openFromKeyboard() }
    Keys.onEnterPressed: function(event) { event.accepted = control.openFromKeyboard() }
    function openFromKeyboard() {
        if (popup.visible)
            return false
        currentIndexCache = currentIndex
        popup.open()
        return true
    }

    background: ComboFace {
        combo: control
        cornerFactor: 0.05
    }

    contentItem: ComboCurrentText {
        combo: control
        pixelSize: Math.floor(control.height / 2.2)
    }
}
