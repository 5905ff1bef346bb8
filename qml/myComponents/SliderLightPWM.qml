import QtQuick
import QtQuick.Controls.Basic

// Brightness slider: dark capsule track, light round knob, 0 to 100 in
// steps of 10 unless the user changes it.
Slider {
    id: control

    from: 0
    to: 100
    stepSize: 10
    width: parent ? parent.width * 0.7 : 0
    height: width / 7

    background: Rectangle {
        x: 0
        y: 0
        width: control.width
        height: control.height
        color: "#333"
        radius: height / 2
    }

    handle: Rectangle {
        readonly property real diameter: 0.8 * control.height
        x: control.leftPadding + control.visualPosition * (control.availableWidth - diameter)
        y: control.topPadding + control.availableHeight / 2 - diameter / 2
        width: diameter
        height: diameter
        radius: diameter / 2
        color: control.pressed ? "#f0f0f0" : "#f6f6f6"
        border.width: 1
        border.color: "#bdbebf"
        FocusRing { shown: control.visualFocus; radius: height / 2 }
    }
}
