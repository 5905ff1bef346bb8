import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/CanDecoder.js" as Can
import "../utils/TextLimits.js" as TextLimits

// A row of the CAN bit inputs and data inputs pages: the input's number, its name
// (a name switches the input on), its receive message and a summary of its
// decoding, and the gear that opens the page's side panel. A stored message that
// is not offered (disabled, or none) leaves the chooser empty with a red frame
// until the user picks one.
Rectangle {
    id: listItemBtn

    required property int index
    required property string title
    property var input: null
    property CustomCanSettingsBase customCan: null
    property ListModel messagesModel: null
    // false while the page rebuilds its lists: the chooser writes nothing then
    property bool inited: false
    property string description: ""
    // what an input switched on by its name starts with (besides its message)
    property var freshDecoding: function(r) {}
    property bool dimmed: false
    readonly property bool isInputEnabled: input !== null && input.isInputEnabled

    signal configClicked()

    height: AppStyle.basicRowHeight
    color: "#F4F5F7"
    border.width: 1
    border.color: "lightGray"
    clip: true
    opacity: dimmed ? 0.01 : 1

    function messageRowOf(idd) {
        for (var i = 0; messagesModel && i < messagesModel.count; ++i) {
            if (messagesModel.get(i).idd === idd)
                return i
        }
        return -1
    }

    function showMessage() {
        canMessageIdCombo.enabled = false
        var row = messageRowOf(input.canInMessageIndex)
        canMessageIdCombo.currentIndex = row
        canMessageIdCombo.focusHighlight = row < 0 && input.isInputEnabled && messagesModel.count > 0
        canMessageIdCombo.enabled = messagesModel.count > 0
    }

    Row {
        id: rowItems
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: 80 * AppStyle.pixelScale
        rightPadding: configBtn.width + configBtn.anchors.rightMargin
        spacing: 25 * scaleX

        BasicLabel {
            id: itemTitle
            objectName: "itemTitle"
            anchors.verticalCenter: parent.verticalCenter
            color: "#1a1a1a"
            textFormat: Text.PlainText
            text: listItemBtn.title
            // "#1" to "#32" take one width, so the rows line up
            width: Math.max(implicitWidth, 45 * AppStyle.pixelScale)
        }
        MyTextField {
            id: nameField
            objectName: "nameField"
            anchors.verticalCenter: parent.verticalCenter
            width: 250 * scaleX
            height: 0.58 * listItemBtn.height
            placeholderText: "имя входа"
            maximumLength: 30
            enabled: false
            Component.onCompleted: {
                text = listItemBtn.input.inputName
                enabled = true
            }
            onTextChanged: {
                if (!enabled)
                    return
                // the record keeps 31 bytes of UTF-8
                var fitted = TextLimits.cut(text, TextLimits.fieldCapacity(32))
                if (fitted !== text) {
                    text = fitted
                    return
                }
                listItemBtn.customCan.hasChanges = true
                var first = listItemBtn.messagesModel.count > 0 ? listItemBtn.messagesModel.get(0).idd : 0
                if (Can.applyInputName(listItemBtn.input, text, first, listItemBtn.freshDecoding))
                    listItemBtn.showMessage()
            }
        }
        BasicLabel {
            anchors.verticalCenter: parent.verticalCenter
            visible: listItemBtn.isInputEnabled
            color: "#1a1a1a"
            font.pixelSize: itemTitle.font.pixelSize
            lineHeight: 0.85
            text: "CAN\nпакет: "
        }
        MyComboBox {
            id: canMessageIdCombo
            objectName: "canMessageIdCombo"
            anchors.verticalCenter: parent.verticalCenter
            width: 200 * scaleX
            height: 0.58 * listItemBtn.height
            visible: listItemBtn.isInputEnabled
            uppercase: false
            model: listItemBtn.messagesModel
            Component.onCompleted: listItemBtn.showMessage()
            onCurrentIndexChanged: {
                if (!enabled || !listItemBtn.inited || currentIndex < 0)
                    return
                forceActiveFocus()
                focusHighlight = false
                listItemBtn.customCan.hasChanges = true
                var idd = listItemBtn.messagesModel.get(currentIndex).idd
                listItemBtn.input.canInMessageIndex = idd < listItemBtn.customCan.canInMessages.length ? idd : 0
            }
        }
        BasicLabel {
            objectName: "descriptionLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, listItemBtn.width - x - rowItems.rightPadding)
            visible: listItemBtn.isInputEnabled
            color: "#909090"
            font.pixelSize: itemTitle.font.pixelSize * 0.8
            font.capitalization: Font.MixedCase
            lineHeight: 0.9
            elide: Text.ElideRight
            textFormat: Text.StyledText
            text: listItemBtn.description
        }
    }

    BasicButton {
        id: configBtn
        objectName: "configBtn"
        anchors.right: parent.right
        anchors.rightMargin: height
        anchors.verticalCenter: parent.verticalCenter
        height: 0.6 * listItemBtn.height
        width: height * 1.4
        visible: listItemBtn.isInputEnabled
        enabled: nameField.text.trim() !== ""
        text: ""
        icon.source: "qrc:/VESKO/images/icons/settings/custom_white.svg"
        onClicked: listItemBtn.configClicked()
    }
}
