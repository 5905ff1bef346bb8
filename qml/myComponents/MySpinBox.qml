import QtQuick
import QtQuick.Controls.Basic

// Integer spin box: minus and plus buttons either side of a white box with
// the value and its units. Holding a button repeats the step at a rising
// rate; a tap on the box opens the message box for typed entry. With
// pseudoFloat the value is shown and entered divided by precision.
Item {
    id: root

    property int value: 1000
    property int minimumValue: 1000
    property int maximumValue: 15000
    property int spinStepSize: 50
    property string units: ""
    // the value shown is only offered: the setting holds no value of its own yet
    // (the text is grey)
    property bool unset: false
    property real fontSize: AppStyle.basicFontSize
    property bool uppercase: true
    property bool pseudoFloat: false
    property int precision: 1000
    property bool customBtnFunctions: false
    property bool isTextInputAvailable: true
    property alias centerSpinBox: centerBox
    property alias minusButton: minusBtn
    property alias plusButton: plusBtn
    readonly property string displayText: (pseudoFloat ? (value / precision).toFixed(2) : value.toString())
                                          + " " + units

    signal newInputValueAccepted()
    // With customBtnFunctions the buttons step nothing themselves: a click, and
    // every repeat of a held button, asks the page for a step instead.
    signal customStepRequested(int direction)

    height: AppStyle.spinboxHeight
    width: 5 * height
    // the value box is a stop of Tab while typed entry is on: Enter or Space
    // there opens it, as a tap does
    activeFocusOnTab: isTextInputAvailable
    Keys.onReturnPressed: function(event) { event.accepted = keyOpensEntry() }
    Keys.onEnterPressed: function(event) { event.accepted = keyOpensEntry() }
    Keys.onSpacePressed: function(event) { event.accepted = keyOpensEntry() }
    // only on the value box itself: a key on minus or plus is theirs
    function keyOpensEntry() {
        if (!activeFocus)
            return false
        openTypedEntry()
        return true
    }
    opacity: enabled ? 1 : 0.5
    Behavior on opacity {
        NumberAnimation { duration: 500; easing.type: Easing.Linear }
    }

    // the declared properties may arrive in any order: clamp once they are
    // all set, and on every change after that
    property bool ready: false
    Component.onCompleted: {
        ready = true
        clampValue()
    }
    function clampValue() {
        if (maximumValue > minimumValue) {
            if (value < minimumValue)
                value = minimumValue
            else if (value > maximumValue)
                value = maximumValue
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
    onValueChanged: {
        if (ready)
            clampValue()
    }

    function stepDown() {
        if (customBtnFunctions) {
            customStepRequested(-1)
            return
        }
        value = (value - spinStepSize > minimumValue) ? value - spinStepSize : minimumValue
    }
    function stepUp() {
        if (customBtnFunctions) {
            customStepRequested(1)
            return
        }
        value = (value + spinStepSize < maximumValue) ? value + spinStepSize : maximumValue
    }

    function openDialog(props, handler) {
        return createDialog(props, handler)
    }

    function openTypedEntry() {
        if (!isTextInputAvailable || !enabled)
            return
        if (pseudoFloat) {
            openDialog({
                dialogTitle: "Ввод значения",
                dialogText: "",
                isCancelBtnVisible: true,
                isFloatInput: true,
                floatValue: value / precision,
                floatFrom: minimumValue / precision,
                floatTo: maximumValue / precision,
                floatDec: spinStepSize === 100 ? 1 : 2
            }, function(box) {
                var scaled = box.floatValue * root.precision
                root.value = scaled < 0 ? -Math.round(-scaled) : Math.round(scaled)
                root.newInputValueAccepted()
            })
        } else {
            openDialog({
                dialogTitle: "Ввод значения",
                dialogText: "",
                isCancelBtnVisible: true,
                isIntInput: true,
                intValue: value,
                intFrom: minimumValue,
                intTo: maximumValue
            }, function(box) {
                root.value = box.intValue
                root.newInputValueAccepted()
            })
        }
    }

    Timer {
        id: repeatTimer
        interval: 200
        repeat: true
        running: false
        onTriggered: {
            if (interval > 75)
                interval -= 20
            if (plusBtn.pressed)
                root.stepUp()
            else if (minusBtn.pressed)
                root.stepDown()
        }
    }

    Rectangle {
        id: centerBox
        width: 3 * root.height
        height: root.height
        anchors.horizontalCenter: parent.horizontalCenter
        color: "white"
        border.width: 1
        border.color: "gray"

        FocusRing { objectName: "valueFocusRing"; shown: root.activeFocus }

        Text {
            objectName: "valueText"
            textFormat: Text.PlainText
            anchors.fill: parent
            color: root.unset ? AppStyle.unsetValueColor : "black"
            text: root.displayText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: AppStyle.fontFamily
            font.pixelSize: root.fontSize
            font.capitalization: root.uppercase ? Font.AllUppercase : Font.MixedCase
            smooth: true
        }

        MouseArea {
            id: tapArea
            x: parent.width / 6
            width: parent.width * 2 / 3
            height: parent.height
            enabled: root.enabled
            onClicked: root.openTypedEntry()
        }
    }

    component StepButton: Button {
        id: stepButton
        property bool isPlus: false
        padding: 0
        background: Rectangle {
            color: stepButton.pressed ? "lightGray" : "white"
            border.width: 1
            border.color: "gray"
            radius: 0.08 * stepButton.width
            FocusRing { shown: stepButton.visualFocus; radius: parent.radius }
        }
        contentItem: Item {
            Rectangle {
                anchors.centerIn: parent
                width: stepButton.width / 3
                height: stepButton.height / 15
                color: "#2584b4"
            }
            Rectangle {
                anchors.centerIn: parent
                visible: stepButton.isPlus
                width: stepButton.width / 15
                height: stepButton.width / 3
                color: "#2584b4"
            }
        }
    }

    StepButton {
        id: minusBtn
        width: root.height
        height: root.height
        visible: root.enabled
        x: 0.06 * root.height
        onClicked: root.stepDown()
        onPressAndHold: repeatTimer.start()
        onReleased: repeatTimer.stop()
        onCanceled: repeatTimer.stop()
    }

    StepButton {
        id: plusBtn
        isPlus: true
        width: root.height
        height: root.height
        visible: root.enabled
        x: root.width - width - 0.06 * root.height
        onClicked: root.stepUp()
        onPressAndHold: {
            repeatTimer.interval = 250
            repeatTimer.start()
        }
        onReleased: {
            repeatTimer.interval = 250
            repeatTimer.stop()
        }
        onCanceled: {
            repeatTimer.interval = 250
            repeatTimer.stop()
        }
    }
}
