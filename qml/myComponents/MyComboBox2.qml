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

    // the keys of every drop-down list (ComboKeyHandler): Enter and Space open
    // it and take its lit row, the arrows, Home, End and a typed letter choose
    // or move the light, Escape closes only the list
    readonly property ComboKeyHandler keys: ComboKeyHandler {
        id: keyHandler
        combo: control
        onRemember: function(index) { control.currentIndexCache = index }
    }
    Keys.onPressed: function(event) { event.accepted = keyHandler.pressed(event) }
    Keys.onReleased: function(event) { event.accepted = keyHandler.released(event) }

    // the style's row, lit where the keys or the pointer put the light
    delegate: ItemDelegate {
        required property int index
        width: ListView.view.width
        text: control.textAt(index)
        palette.text: control.palette.text
        palette.highlightedText: control.palette.highlightedText
        font.weight: control.currentIndex === index ? Font.DemiBold : Font.Normal
        highlighted: keyHandler.litIndex === index
        hoverEnabled: control.hoverEnabled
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
