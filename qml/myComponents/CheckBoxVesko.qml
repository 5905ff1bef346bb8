import QtQuick
import QtQuick.Controls.Basic

// On/off switch: a pill track with a sliding knob and a capitalised caption
// right of the track. A click anywhere on it, caption included, flips it.
CheckBox {
    id: control

    property string uncheckedColor: "white"
    property string checkedColor: "#66aa42"
    property string uncheckedTextColor: "gray"
    property string checkedTextColor: "black"
    property real textPixelSize: 0.4 * height
    // a caption that must not break into lines shrinks instead
    property bool oneLineCaption: false
    // the track's place; the caption starts half a height right of it
    readonly property real trackX: height / 20
    readonly property real trackWidth: 2 * height

    tristate: false
    height: AppStyle.checkboxHeight
    width: 7 * height
    opacity: enabled ? 1 : 0.5
    padding: 0
    spacing: 0

    Behavior on opacity {
        NumberAnimation { duration: 500; easing.type: Easing.Linear }
    }

    contentItem: Item {}

    background: Item {
        implicitWidth: 0
        implicitHeight: 0

        Rectangle {
            x: control.trackX
            width: control.trackWidth
            height: control.height
            anchors.verticalCenter: parent.verticalCenter
            radius: control.height
            border.width: 1
            border.color: control.enabled && control.checked ? control.checkedColor : "gray"
            color: !control.enabled ? "transparent"
                                    : (control.checked ? control.checkedColor : control.uncheckedColor)
            Behavior on color {
                ColorAnimation { duration: 500; easing.type: Easing.Linear }
            }
            FocusRing { shown: control.visualFocus; radius: height / 2 }
        }

        Text {
            textFormat: Text.PlainText
            x: control.trackX + control.trackWidth + control.height / 2
            width: Math.max(0, control.width - 2 * control.height - control.height / 2)
            height: control.height
            text: control.text
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            wrapMode: control.oneLineCaption ? Text.NoWrap : Text.WordWrap
            // a caption of three lines, or a word wider than its place, shrinks to
            // fit instead of losing its edges
            fontSizeMode: Text.Fit
            minimumPixelSize: Math.max(1, Math.floor(0.6 * control.textPixelSize))
            clip: true
            visible: width > 0
            color: control.checked ? control.checkedTextColor : control.uncheckedTextColor
            font.family: AppStyle.fontFamily
            font.capitalization: Font.AllUppercase
            font.pixelSize: control.textPixelSize
            smooth: true
            Behavior on color {
                ColorAnimation { duration: 500; easing.type: Easing.Linear }
            }
        }
    }

    indicator: Item {
        x: 0
        y: -0.5
        width: control.height
        height: control.height

        Rectangle {
            readonly property real d: 0.86 * control.height
            width: d
            height: d
            radius: d / 2
            anchors.verticalCenter: parent.verticalCenter
            x: control.checked ? 1.22 * d : 0.15 * d
            border.width: 1
            border.color: control.enabled && control.checked ? "white" : "gray"
            color: !control.enabled ? "transparent"
                                    : (control.checked ? "white" : control.uncheckedColor)
            Behavior on x {
                NumberAnimation { duration: 150; easing.type: Easing.Linear }
            }
            Behavior on color {
                ColorAnimation { duration: 500; easing.type: Easing.Linear }
            }
        }
    }
}
