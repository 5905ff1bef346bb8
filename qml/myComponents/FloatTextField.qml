import QtQuick

// Decimal entry with floatDec decimals. A comma is read as a decimal point.
// The value follows every acceptable text while the field is enabled; a
// value set from outside rewrites the text unless the user is editing it.
MyTextField {
    id: control

    property real floatValue: 0.001
    property real floatFrom: 0.001
    property real floatTo: 10000
    property int floatDec: 3

    signal validFloatEntered()

    function zeroText(dec) {
        return dec <= 0 ? "0" : (dec === 1 ? "0.0" : "0.00")
    }
    function displayText(value) {
        return value === 0 ? zeroText(floatDec) : value.toFixed(Math.max(0, floatDec))
    }

    enabled: false
    maximumLength: 12
    validator: DoubleValidator {
        bottom: control.floatFrom
        top: control.floatTo
        decimals: control.floatDec
        // The application's locale refuses group separators, and so would refuse a
        // typed comma; here a comma is let through and the rule below makes it a point.
        locale: "en_US"
    }
    inputMethodHints: Qt.platform.os === "ios" ? Qt.ImhPreferNumbers : Qt.ImhFormattedNumbersOnly
    text: zeroText(floatDec)

    color: acceptableInput ? "black" : "red"
    backColor: text.length > 0 ? "white" : "#ff7f7f"
    borderColor: activeFocus ? (acceptableInput ? "lightGreen" : "red") : AppStyle.borderColor

    onFloatValueChanged: {
        if (!activeFocus)
            text = displayText(floatValue)
    }
    onFloatDecChanged: {
        if (!activeFocus)
            text = displayText(floatValue)
    }
    onTextChanged: {
        if (!enabled)
            return
        // A comma is a decimal point, never a group separator: "1,234.5" is no number.
        var fixed = text.replace(",", ".")
        if (fixed !== text) {
            text = fixed
        } else if (acceptableInput) {
            floatValue = parseFloat(text)
            validFloatEntered()
        }
    }
}
