import QtQuick
import QtQuick.Controls.Basic

// Captioned integer slider between a minus and a plus button; the handle
// shows the value and its units. With pseudoFloat the value is held in
// thousandths and shown with two decimals.
Item {
    id: control

    property string text: ""
    property bool pseudoFloat: false
    property int value: 0
    property int stepSize: 10
    property int maximumValue: 1500
    property int minimumValue: 10
    property string units: ""
    // the value shown is only offered: the setting holds no value of its own yet
    // (the handle's text is grey)
    property bool unset: false

    readonly property real sliderH: height / 2
    readonly property real handleP: 0.8 * sliderH
    readonly property string valueText: (pseudoFloat ? (value / 1000).toFixed(2) : value.toString()) + units

    // the declared properties may arrive in any order: keep value and the
    // inner slider together only once all of them are set
    property bool ready: false

    width: 200 * AppStyle.pixelScale
    height: width / 2.5

    Component.onCompleted: {
        ready = true
        controlSlider.value = value
        control.value = controlSlider.value
    }

    onValueChanged: {
        if (!ready)
            return
        controlSlider.value = value
        // a number beyond the range ends at the bound, also when the inner
        // slider already rests there
        if (maximumValue >= minimumValue) {
            var bounded = Math.min(Math.max(value, minimumValue), maximumValue)
            if (bounded !== value)
                value = bounded
        }
    }
    onMinimumValueChanged: {
        if (ready && value < minimumValue)
            value = minimumValue
    }
    onMaximumValueChanged: {
        if (ready && value > maximumValue)
            value = maximumValue
    }

    component CircleButton: Button {
        id: roundButton
        property bool isPlus: false
        padding: 0
        opacity: visible ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 1000; easing.type: Easing.Linear }
        }
        background: Rectangle {
            radius: roundButton.width / 2
            color: roundButton.pressed ? "white" : "#f6f6f6"
            border.width: 1
            border.color: "gray"
            FocusRing { shown: roundButton.visualFocus; radius: width / 2 }
        }
        contentItem: Item {
            Rectangle {
                anchors.centerIn: parent
                width: roundButton.width / 3
                height: roundButton.height / 15
                color: "#2584b4"
            }
            Rectangle {
                anchors.centerIn: parent
                visible: roundButton.isPlus
                width: roundButton.width / 15
                height: roundButton.height / 3
                color: "#2584b4"
            }
        }
    }

    BasicLabel {
        id: topLabel
        anchors.top: parent.top
        anchors.left: parent.left
        text: control.text
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: 22 * AppStyle.pixelScale
        opacity: visible ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 1000; easing.type: Easing.Linear }
        }
    }

    CircleButton {
        id: minBtn
        objectName: "minBtn"
        width: control.sliderH
        height: control.sliderH
        x: -control.sliderH / 6
        anchors.top: topLabel.bottom
        anchors.topMargin: control.sliderH / 4
        onClicked: {
            if (control.value > control.minimumValue)
                control.value = control.value - control.stepSize
        }
    }

    Slider {
        id: controlSlider
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: topLabel.bottom
        anchors.topMargin: control.sliderH / 4
        width: control.width - 2 * control.sliderH
        height: control.sliderH
        from: control.minimumValue
        to: control.maximumValue
        stepSize: control.stepSize
        snapMode: Slider.SnapAlways

        onVisualPositionChanged: {
            if (control.ready)
                control.value = controlSlider.value
        }

        background: Rectangle {
            x: 0
            y: 0
            width: controlSlider.width
            height: controlSlider.height
            color: "#333"
            radius: controlSlider.height / 2
            opacity: visible ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: 1000; easing.type: Easing.Linear }
            }
        }

        // the face of the handle, in the slider's colours
        readonly property string handleFill: pressed ? "#f0f0f0" : "#f6f6f6"

        handle: Item {
            width: 2.2 * control.handleP
            height: control.handleP
            x: controlSlider.leftPadding + controlSlider.visualPosition * (controlSlider.availableWidth - width)
            y: controlSlider.topPadding + controlSlider.availableHeight / 2 - control.handleP / 2

            Rectangle {
                x: 0
                width: control.handleP
                height: control.handleP
                radius: width / 2
                color: controlSlider.handleFill
            }
            Rectangle {
                x: control.handleP / 2
                width: 1.2 * control.handleP
                height: control.handleP
                color: controlSlider.handleFill
            }
            Rectangle {
                x: 1.2 * control.handleP
                width: control.handleP
                height: control.handleP
                radius: width / 2
                color: controlSlider.handleFill
            }
            FocusRing { shown: controlSlider.visualFocus; radius: height / 2 }
            BasicLabel {
                objectName: "valueLabel"
                anchors.centerIn: parent
                color: control.unset ? AppStyle.unsetValueColor : "black"
                text: control.valueText
                font.pixelSize: 28 * AppStyle.pixelScale
            }
        }
    }

    CircleButton {
        id: plBtn
        objectName: "plBtn"
        isPlus: true
        width: control.sliderH
        height: control.sliderH
        x: control.width - width + control.sliderH / 6
        anchors.top: minBtn.top
        onClicked: {
            if (control.value < control.maximumValue)
                control.value = control.value + control.stepSize
        }
    }
}
