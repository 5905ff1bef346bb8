import QtQuick

// Decimal integer entry. The value follows every acceptable text while the
// field is enabled; a value set from outside rewrites the text unless the
// user is editing it. Pages fill it disabled and enable it afterwards.
MyTextField {
    id: control

    property int intValue: 0
    property int intFrom: 0
    property int intTo: 250
    property bool isBad: false

    signal validIntEntered()

    enabled: false
    text: "0"
    validator: IntValidator {
        bottom: control.intFrom
        top: control.intTo
    }
    inputMethodHints: Qt.platform.os === "ios" ? Qt.ImhPreferNumbers : Qt.ImhDigitsOnly

    color: acceptableInput ? "black" : "red"
    backColor: text.length > 0 ? "white" : "#ff7f7f"
    borderColor: (activeFocus || isBad)
                 ? ((acceptableInput && intFrom <= intValue && intValue <= intTo && !isBad) ? "lightGreen" : "red")
                 : AppStyle.borderColor

    onIntValueChanged: {
        if (!activeFocus)
            text = intValue.toString()
    }
    onTextChanged: {
        if (enabled && acceptableInput) {
            intValue = parseInt(text, 10)
            validIntEntered()
        }
    }
}
