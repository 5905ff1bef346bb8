import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/CanDecoder.js" as Can
import "../dialogs"

// Settings page "Настройка входных Can пакетов": the 8 user CAN receive messages
// (filters) of the PDM or the dash: used or not, standard or extended identifier,
// typed in decimal or hexadecimal (a remembered choice per message); in a side
// panel the timeout, frame size, single frame or frame chain and the chain
// index's byte and mask.
BasicDialog {
    id: page
    objectName: "CanInputMessagesDialog"

    property int parentDev: VeskoEnums.Device_Ostrel
    readonly property bool isPdm: parentDev === VeskoEnums.Device_Ostrel
    property CustomCanSettingsBase customCanSettings: isPdm ? DevSettings.pdm.customCan : DevSettings.dash.extra.customCan
    // false while updateAll rebuilds the rows, or the panel is filled: nothing is written then
    property bool inited: false
    property bool setupWindowInited: false
    property int lastRowFocusedIndex: 0
    property var similarIds: [false, false, false, false, false, false, false, false]
    readonly property string hexKey: isPdm ? "canInputMessagesIdFormatIsHex" : "canInputMessagesIdFormatIsHexDash"
    readonly property UserInCanMessage editedMessage: customCanSettings.canInMessages[settingsPopUp.currentItemIndex]

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/ecu_white.svg"
    applyButtonRight.visible: isPdm ? DevSettings.pdm.hasChanges : DevSettings.dash.hasChanges
    applyButtonRight.onClicked: isPdm ? veskoKernel.applyNewPdmSettings() : veskoKernel.applyNewVeskoSettings()

    function raiseFlag() {
        customCanSettings.hasChanges = true
    }

    // The remembered DEC/HEX choice of this device, one number per message.
    function hexChoices() {
        var list = Can.idFormats(AppSettings[hexKey], customCanSettings.canInMessages.length)
        if (list !== AppSettings[hexKey])
            AppSettings[hexKey] = list
        return list
    }

    function setHexChoice(i, isHex) {
        AppSettings[hexKey] = Can.withIdFormat(hexChoices(), i, isHex)
        AppSettings.sync()
    }

    function testSimilarIds() {
        similarIds = Can.similarIds(customCanSettings.canInMessages)
    }

    // (Re)builds the rows from the model; a reload closes an open panel.
    function updateAll() {
        customBackButtonAction()
        var hex = hexChoices()
        testSimilarIds()
        inited = false
        messagesModel.clear()
        for (var i = 0; i < customCanSettings.canInMessages.length; ++i)
            messagesModel.append({ title: "#" + (i + 1), isHex: hex[i] > 0 })
        inited = true
    }

    // Closing writes nothing; the panel's controls stay quiet until it is filled again.
    function customBackButtonAction() {
        settingsPopUp.isActive = false
        setupWindowInited = false
        customBackButtonFunction = false
    }

    function rebuildPositions(count) {
        framePosModel.clear()
        for (var i = 0; i < count; ++i)
            framePosModel.append({ text: "байт #" + i })
    }

    // Fills the panel from message i (repairing what the record cannot mean, as a
    // change) and opens it.
    function openPanel(i) {
        setupWindowInited = false
        lastRowFocusedIndex = i
        settingsPopUp.currentItemIndex = i
        customBackButtonFunction = true
        var m = editedMessage
        if (!Can.timeoutValid(m.timeoutMillis)) {
            m.timeoutMillis = Can.timeoutDefault
            raiseFlag()
        }
        timeoutSpinBox.value = m.timeoutMillis
        var masks = customCanSettings.canInMessagesFrameIdMask
        if (!Can.frameIdMaskValid(masks[i])) {
            masks[i] = 0xFF
            customCanSettings.canInMessagesFrameIdMask = masks
            raiseFlag()
        }
        hexMaskField.intValue = masks[i]
        hexMaskField.text = "0x" + masks[i].toString(16).toUpperCase()
        hexMaskField.isValid = true
        if (m.frameSize < 1 || m.frameSize > 8) {
            m.frameSize = 8
            raiseFlag()
        }
        frameSizeCombo.currentIndex = m.frameSize - 1
        rebuildPositions(m.frameSize)
        frameTypeCombo.currentIndex = m.isFrameSet ? 1 : 0
        frameIdPosCombo.enabled = m.isFrameSet
        frameIdPosCombo.currentIndex = m.frameIdPosition >= 1 && m.frameIdPosition < m.frameSize ? m.frameIdPosition : 0
        setupWindowInited = true
        settingsPopUp.isActive = true
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.updateAll() }
    }

    Component.onCompleted: {
        dialogTitle.text = "Настройка входных Can пакетов"
        updateAll()
    }

    ListModel { id: messagesModel }
    ListModel {
        id: canIdModesModel
        Component.onCompleted: {
            for (var i = 0; i < Can.idTypeRows.length; ++i)
                append(Can.idTypeRows[i])
        }
    }
    ListModel {
        id: frameSizesModel
        Component.onCompleted: {
            for (var i = 0; i < Can.frameSizeNames.length; ++i)
                append({ text: Can.frameSizeNames[i] })
        }
    }
    ListModel {
        id: frameTypesModel
        ListElement { text: "Одиночный кадр" }
        ListElement { text: "Цепочка кадров" }
    }
    ListModel { id: framePosModel }

    Rectangle {
        id: content
        parent: page.backgroundItem
        anchors.fill: parent
        color: settingsPopUp.isActive ? "#333" : "#F4F5F7"

        ListView {
            id: listOfMessages
            objectName: "listOfMessages"
            anchors.fill: parent
            clip: true
            interactive: !settingsPopUp.isActive
            cacheBuffer: AppStyle.basicRowHeight * 50
            boundsBehavior: Flickable.StopAtBounds
            model: messagesModel

            delegate: Rectangle {
                id: listItemBtn
                objectName: "messageRow" + index

                required property int index
                required property string title
                required property bool isHex
                readonly property UserInCanMessage message: page.customCanSettings.canInMessages[Math.max(0, index)]
                readonly property bool inUse: idEditor.inUse

                width: listOfMessages.width
                height: AppStyle.basicRowHeight
                color: "#F4F5F7"
                border.width: 1
                border.color: "lightGray"
                clip: true
                opacity: settingsPopUp.isActive && index !== page.lastRowFocusedIndex ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 250 } }

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 80 * scaleX
                    spacing: 25 * AppStyle.pixelScale

                    BasicLabel {
                        id: itemTitle
                        anchors.verticalCenter: parent.verticalCenter
                        color: "#1a1a1a"
                        textFormat: Text.PlainText
                        text: listItemBtn.title
                        width: Math.max(implicitWidth, 30 * AppStyle.pixelScale)
                    }
                    CanIdEditor {
                        id: idEditor
                        anchors.verticalCenter: parent.verticalCenter
                        message: listItemBtn.message
                        isHex: listItemBtn.isHex
                        isBad: page.similarIds[listItemBtn.index] === true
                        inited: page.inited
                        typesModel: canIdModesModel
                        onTypeChosen: function(typeIndex) {
                            Can.applyIdType(listItemBtn.message, typeIndex, listItemBtn.index)
                            idEditor.showId(listItemBtn.message.canId)
                            page.testSimilarIds()
                            page.raiseFlag()
                        }
                        onIdEdited: function(id) {
                            page.raiseFlag()
                            listItemBtn.message.canId = id
                            page.testSimilarIds()
                        }
                        onHexChosen: function(hex) { page.setHexChoice(listItemBtn.index, hex) }
                    }
                    BasicLabel {
                        objectName: "descriptionLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: listItemBtn.inUse
                        color: "#909090"
                        font.pixelSize: itemTitle.font.pixelSize * 0.8
                        font.capitalization: Font.MixedCase
                        lineHeight: 0.9
                        textFormat: Text.StyledText
                        text: Can.inMessageText(listItemBtn.message)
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
                    visible: listItemBtn.inUse
                    text: ""
                    icon.source: "qrc:/VESKO/images/icons/settings/custom_white.svg"
                    onClicked: page.openPanel(listItemBtn.index)
                }
            }
        }

        // a click beside the open panel closes it
        MouseArea {
            anchors.fill: parent
            enabled: settingsPopUp.isActive
            onClicked: page.customBackButtonAction()
        }

        SensorSidePanel {
            id: settingsPopUp
            objectName: "settingsPopUp"

            property int currentItemIndex: 0
            readonly property real s: scaleX

            width: 1.4 * timeoutSpinBox.width

            component Caption: BasicLabel {
                width: parent ? parent.width : 0
                font.pixelSize: 22 * settingsPopUp.s
                horizontalAlignment: Text.AlignLeft
                color: "#1a1a1a"
            }

            Flickable {
                anchors.fill: parent
                contentHeight: panelColumn.height + 20 * settingsPopUp.s
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

                Column {
                    id: panelColumn
                    width: 0.8 * settingsPopUp.width
                    x: (settingsPopUp.width - width) / 2
                    topPadding: 10 * settingsPopUp.s
                    spacing: 25 * settingsPopUp.s

                    Caption { text: "Таймаут:" }
                    MySpinBox {
                        id: timeoutSpinBox
                        objectName: "timeoutSpinBox"
                        height: 50 * settingsPopUp.s
                        width: 5 * height
                        minimumValue: Can.timeoutMin
                        maximumValue: Can.timeoutMax
                        spinStepSize: 100
                        pseudoFloat: true
                        units: " сек"
                        value: Can.timeoutDefault
                        onValueChanged: {
                            if (!page.setupWindowInited)
                                return
                            page.raiseFlag()
                            page.editedMessage.timeoutMillis = value
                        }
                    }
                    Caption { text: "Размер кадра" }
                    MyComboBox {
                        id: frameSizeCombo
                        objectName: "frameSizeCombo"
                        width: timeoutSpinBox.width
                        height: 50 * settingsPopUp.s
                        model: frameSizesModel
                        enabled: true
                        onCurrentIndexChanged: {
                            if (!page.setupWindowInited || currentIndex < 0)
                                return
                            forceActiveFocus()
                            page.raiseFlag()
                            var m = page.editedMessage
                            m.frameSize = currentIndex + 1
                            // a position beyond the new last byte returns to byte 0
                            var pos = m.frameIdPosition > currentIndex ? 0 : m.frameIdPosition
                            var posEnabled = frameIdPosCombo.enabled
                            frameIdPosCombo.enabled = false
                            page.rebuildPositions(currentIndex + 1)
                            frameIdPosCombo.currentIndex = pos
                            frameIdPosCombo.enabled = posEnabled
                            m.frameIdPosition = pos
                        }
                    }
                    Caption { text: "Тип кадра" }
                    MyComboBox {
                        id: frameTypeCombo
                        objectName: "frameTypeCombo"
                        width: timeoutSpinBox.width
                        height: 50 * settingsPopUp.s
                        model: frameTypesModel
                        enabled: true
                        onCurrentIndexChanged: {
                            if (!page.setupWindowInited)
                                return
                            forceActiveFocus()
                            page.raiseFlag()
                            page.editedMessage.isFrameSet = currentIndex === 1
                            frameIdPosCombo.enabled = currentIndex === 1
                            if (currentIndex === 0) {
                                page.editedMessage.frameIdPosition = 0
                                frameIdPosCombo.currentIndex = 0
                            }
                        }
                    }
                    Caption { text: "Позиция индекса кадра" }
                    MyComboBox {
                        id: frameIdPosCombo
                        objectName: "frameIdPosCombo"
                        width: timeoutSpinBox.width
                        height: 50 * settingsPopUp.s
                        model: framePosModel
                        onCurrentIndexChanged: {
                            if (!page.setupWindowInited || !enabled || currentIndex < 0)
                                return
                            forceActiveFocus()
                            page.raiseFlag()
                            page.editedMessage.frameIdPosition = currentIndex
                        }
                    }
                    Caption { text: "Маска индекса кадра" }
                    HexTextField {
                        id: hexMaskField
                        objectName: "hexMaskField"
                        height: 50 * settingsPopUp.s
                        width: 5 * height
                        placeholderText: "HEX"
                        intFrom: 1
                        intTo: 0xFF
                        enabled: page.setupWindowInited && frameIdPosCombo.enabled
                        onIntValueChanged: {
                            // a mask of 0 keeps no index bit: not taken
                            if (!page.setupWindowInited || !enabled || !activeFocus || !Can.frameIdMaskValid(intValue))
                                return
                            var masks = page.customCanSettings.canInMessagesFrameIdMask
                            masks[settingsPopUp.currentItemIndex] = intValue
                            page.raiseFlag()
                            page.customCanSettings.canInMessagesFrameIdMask = masks
                        }
                    }
                }
            }
        }
    }
}
