import QtQuick

// Hexadecimal entry ("0x" prefix). A number above intTo is not taken and
// marks the entry invalid; one below intFrom is taken and only the border
// shows it.
MyTextField {
    id: control

    property int intValue: 0
    property int intFrom: 0
    property int intTo: 250
    property bool isValid: false
    property bool isBad: false
    property RegularExpressionValidator hexValidator: RegularExpressionValidator {
        regularExpression: /^0x[0-9A-Fa-f]+/
    }

    readonly property bool isAndroid: Qt.platform.os === "android"

    enabled: false
    text: ""

    color: acceptableInput ? "black" : "red"
    backColor: text.length > 0 ? "white" : "#ff7f7f"
    borderColor: (activeFocus || isBad)
                 ? ((acceptableInput && isValid && intFrom <= intValue && intValue <= intTo && !isBad) ? "lightGreen" : "red")
                 : AppStyle.borderColor

    onIntValueChanged: {
        if (!activeFocus) {
            text = "0x" + intValue.toString(16).toUpperCase()
            isValid = intValue <= intTo
        }
    }
    onTextChanged: {
        if (enabled && acceptableInput) {
            var n = parseInt(text, 16)
            if (!isNaN(n) && n <= intTo) {
                isValid = true
                intValue = n
            } else {
                isValid = false
            }
        }
        if (!isAndroid && text.indexOf("0x") < 0)
            text = "0x" + text.toUpperCase()
    }

    Component.onCompleted: {
        if (!isAndroid)
            validator = hexValidator
        if (intValue === 0)
            text = "0x0"
    }
}
