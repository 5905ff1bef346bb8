import QtQuick
import QtQuick.Controls.Basic

// Real-valued captioned slider between a minus and a plus button; the
// handle shows the value (two decimals with isFloat) and its units.
Item {
    id: controlSlider

    property string valueText: ""
    property string units: ""
    property string title: ""
    property real to: 0
    property real from: 0
    property real value: 0
    property real stepSize: 0
    property real titleFontSize: 22 * AppStyle.pixelScale
    property bool isFloat: false
    property alias sliderY: sliderCenter.y
    property alias sliderHeight: sliderCenter.height

    readonly property real sliderH: height / 2
    readonly property real handleP: 0.8 * sliderH
    readonly property real rowTop: title === "" ? sliderH / 4 : sliderTitle.y + sliderTitle.height + sliderH / 4

    function updateText(curValue) {
        valueText = (isFloat ? curValue.toFixed(2) : Math.round(curValue).toString()) + units
    }

    // the declared properties may arrive in any order: the inner slider
    // writes back only once all of them are set
    property bool ready: false
    Component.onCompleted: {
        ready = true
        updateValue()
    }

    function updateValue() {
        if (!ready)
            return
        updateText(sliderCenter.value)
        controlSlider.value = sliderCenter.value
    }

    onIsFloatChanged: updateText(sliderCenter.value)
    onUnitsChanged: updateText(sliderCenter.value)
    onValueChanged: {
        if (!ready)
            return
        // a number beyond the range ends at the bound, also when the inner
        // slider already rests there
        if (to >= from) {
            var bounded = Math.min(Math.max(value, from), to)
            if (bounded !== value)
                value = bounded
        }
    }

    component CircleButton: Button {
        id: roundButton
        property bool isPlus: false
        padding: 0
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
        id: sliderTitle
        x: controlSlider.width / 10
        y: 0
        text: controlSlider.title
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: controlSlider.titleFontSize
    }

    CircleButton {
        id: minusBtn
        objectName: "minusBtn"
        width: controlSlider.sliderH
        height: controlSlider.sliderH
        x: -controlSlider.sliderH / 6
        y: controlSlider.rowTop
        onClicked: sliderCenter.decrease()
    }

    Slider {
        id: sliderCenter
        anchors.horizontalCenter: parent.horizontalCenter
        y: controlSlider.rowTop
        width: controlSlider.width - 2 * controlSlider.sliderH
        height: controlSlider.sliderH
        from: controlSlider.from
        to: controlSlider.to
        value: controlSlider.value
        stepSize: controlSlider.stepSize
        snapMode: Slider.SnapAlways

        onValueChanged: controlSlider.updateValue()
        onVisualPositionChanged: controlSlider.updateValue()
        Component.onCompleted: controlSlider.updateValue()

        background: Rectangle {
            x: 0
            y: 0
            width: sliderCenter.width
            height: sliderCenter.height
            color: "#333"
            radius: sliderCenter.height / 2
        }

        // the face of the handle, in the slider's colours
        readonly property string handleFill: pressed ? "#f0f0f0" : "#f6f6f6"

        handle: Item {
            width: 2.5 * controlSlider.handleP
            height: controlSlider.handleP
            x: sliderCenter.leftPadding + sliderCenter.visualPosition * (sliderCenter.availableWidth - width)
            y: sliderCenter.topPadding + sliderCenter.availableHeight / 2 - controlSlider.handleP / 2

            Rectangle {
                x: 0
                width: controlSlider.handleP
                height: controlSlider.handleP
                radius: width / 2
                color: sliderCenter.handleFill
            }
            Rectangle {
                x: controlSlider.handleP / 2
                width: 1.5 * controlSlider.handleP
                height: controlSlider.handleP
                color: sliderCenter.handleFill
            }
            Rectangle {
                x: 1.5 * controlSlider.handleP
                width: controlSlider.handleP
                height: controlSlider.handleP
                radius: width / 2
                color: sliderCenter.handleFill
            }
            FocusRing { shown: sliderCenter.visualFocus; radius: height / 2 }
            BasicLabel {
                anchors.centerIn: parent
                text: controlSlider.valueText
                font.pixelSize: 28 * AppStyle.pixelScale
            }
        }
    }

    CircleButton {
        id: plBtn1
        objectName: "plBtn1"
        isPlus: true
        width: controlSlider.sliderH
        height: controlSlider.sliderH
        x: controlSlider.width - width + controlSlider.sliderH / 6
        y: controlSlider.rowTop
        onClicked: sliderCenter.increase()
    }
}
