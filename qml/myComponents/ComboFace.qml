import QtQuick

// The closed face of the drop-down lists (MyComboBox, MyComboBox2): a rounded
// plate in the combo's colour, orange while it is lit, with the arrow at its
// right edge, framed while the keyboard's focus is on it. `combo` is the
// control it belongs to.
Rectangle {
    id: face

    property var combo: null
    property bool lit: combo ? combo.pressed : false
    property real cornerFactor: 0.07

    color: lit ? "#FF512F" : (combo ? combo.comboColor : "transparent")
    radius: cornerFactor * height
    border.width: (combo && combo.focusHighlight ? 6 : 2) * AppStyle.pixelScale
    border.color: combo && combo.focusHighlight ? "#FF512F" : (combo ? combo.borderColor : "transparent")

    Image {
        readonly property int sourceWidth: parent.height / 3
        anchors.right: parent.right
        anchors.rightMargin: sourceWidth / 2
        anchors.verticalCenter: parent.verticalCenter
        width: sourceWidth
        height: sourceWidth * 203 / 405
        sourceSize.width: sourceWidth
        fillMode: Image.PreserveAspectFit
        source: (face.combo && (face.combo.pressed || face.combo.comboColor === "#333"))
                ? "qrc:/VESKO/images/icons/arrow_down.svg"
                : "qrc:/VESKO/images/icons/arrow_down_black.svg"
    }
    FocusRing { shown: face.combo ? face.combo.visualFocus : false; radius: face.radius }
}
