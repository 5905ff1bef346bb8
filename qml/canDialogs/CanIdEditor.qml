import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/CanDecoder.js" as Can

// The identifier of a CAN message row: its type ("не используется", standard,
// extended) and the identifier, typed in decimal or hexadecimal. Both fields
// always hold the same identifier; only the visible one takes typing. The row's
// page does the writing through the signals.
Row {
    id: editor

    property var message: null
    property bool isHex: false
    // another message in use has this identifier and type
    property bool isBad: false
    // false while the page rebuilds its rows: nothing is reported then
    property bool inited: false
    property real typeWidth: 260 * AppStyle.pixelScale
    property ListModel typesModel: null
    readonly property int typeIndex: canMessageIdTypeCombo.currentIndex
    readonly property bool inUse: typeIndex > 0

    signal typeChosen(int index)
    signal idEdited(int id)
    signal hexChosen(bool isHex)

    spacing: 25 * AppStyle.pixelScale

    // the field being typed in keeps its text
    function showId(id) {
        intCanIdField.intValue = id
        if (!intCanIdField.activeFocus)
            intCanIdField.text = String(id)
        hexCanIdField.intValue = id
        if (!hexCanIdField.activeFocus) {
            hexCanIdField.text = "0x" + id.toString(16).toUpperCase()
            hexCanIdField.isValid = id <= hexCanIdField.intTo
        }
    }

    // Shows a type without reporting it.
    function showType(index) {
        canMessageIdTypeCombo.enabled = false
        canMessageIdTypeCombo.currentIndex = index
        canMessageIdTypeCombo.enabled = true
    }

    function entered(id) {
        if (!inited)
            return
        idEdited(id)
        showId(id)
    }

    MyComboBox {
        id: canMessageIdTypeCombo
        objectName: "canMessageIdTypeCombo"
        anchors.verticalCenter: parent.verticalCenter
        width: editor.typeWidth
        model: editor.typesModel
        Component.onCompleted: editor.showType(Can.idTypeIndex(editor.message))
        onCurrentIndexChanged: {
            if (!enabled || !editor.inited)
                return
            forceActiveFocus()
            editor.typeChosen(currentIndex)
        }
    }
    // the longest identifier ("0x1FFFFFFF", ten characters of about 0.65 em)
    // fits whole, also on a small window
    Item {
        width: Math.max(180 * AppStyle.pixelScale, Math.ceil(6.5 * hexCanIdField.font.pixelSize)
                        + hexCanIdField.leftPadding + hexCanIdField.rightPadding + 2)
        height: AppStyle.textInputHeight
        anchors.verticalCenter: parent.verticalCenter
        visible: editor.inUse
        IntTextField {
            id: intCanIdField
            objectName: "intCanIdField"
            anchors.fill: parent
            placeholderText: "CAN ID"
            intFrom: 0
            intTo: Can.idLimit(editor.typeIndex)
            isBad: editor.isBad
            visible: !hexRadioBtn.checked
            Component.onCompleted: {
                editor.showId(editor.message.canId)
                enabled = true
            }
            onValidIntEntered: {
                if (visible && activeFocus)
                    editor.entered(intValue)
            }
        }
        HexTextField {
            id: hexCanIdField
            objectName: "hexCanIdField"
            anchors.fill: parent
            placeholderText: "CAN ID"
            intFrom: 0
            intTo: Can.idLimit(editor.typeIndex)
            isBad: editor.isBad
            visible: hexRadioBtn.checked
            Component.onCompleted: enabled = true
            onIntValueChanged: {
                if (enabled && visible && activeFocus)
                    editor.entered(intValue)
            }
        }
    }
    Row {
        width: 260 * AppStyle.pixelScale
        anchors.verticalCenter: parent.verticalCenter
        visible: editor.inUse
        MyRadioButton {
            id: decRadioBtn
            objectName: "decRadioBtn"
            width: parent.width / 2
            height: AppStyle.basicRowHeight / 2
            font.pixelSize: AppStyle.basicFontSize
            text: "DEC"
            checked: !editor.isHex
        }
        MyRadioButton {
            id: hexRadioBtn
            objectName: "hexRadioBtn"
            width: parent.width / 2
            height: AppStyle.basicRowHeight / 2
            font.pixelSize: AppStyle.basicFontSize
            text: "HEX"
            checked: editor.isHex
            onCheckedChanged: {
                if (editor.inited)
                    editor.hexChosen(checked)
            }
        }
    }
}
