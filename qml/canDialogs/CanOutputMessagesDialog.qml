import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/CanDecoder.js" as Can

// Settings page "Настройка передачи Can пакетов": the 8 user CAN transmit messages
// of the PDM or the dash: sent or not, standard or extended identifier (typed in
// decimal or hexadecimal, a remembered choice per message), frame size and rate.
// A message's gear opens the page of its data fields.
BasicDialog {
    id: page
    objectName: "CanOutputMessagesDialog"

    property int parentDev: VeskoEnums.Device_Ostrel
    readonly property bool isPdm: parentDev === VeskoEnums.Device_Ostrel
    property CustomCanSettingsBase customCanSettings: isPdm ? DevSettings.pdm.customCan : DevSettings.dash.extra.customCan
    property bool inited: false
    property var similarIds: [false, false, false, false, false, false, false, false]
    readonly property string hexKey: isPdm ? "canOutputMessagesIdFormatIsHex" : "canOutputMessagesIdFormatIsHexDash"

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/ecu_white.svg"
    applyButtonRight.visible: isPdm ? DevSettings.pdm.hasChanges : DevSettings.dash.hasChanges
    applyButtonRight.onClicked: isPdm ? veskoKernel.applyNewPdmSettings() : veskoKernel.applyNewVeskoSettings()

    function raiseFlag() {
        customCanSettings.hasChanges = true
    }

    // The remembered DEC/HEX choice of this device, one number per message.
    function hexChoices() {
        var list = Can.idFormats(AppSettings[hexKey], customCanSettings.canOutMessages.length)
        if (list !== AppSettings[hexKey])
            AppSettings[hexKey] = list
        return list
    }

    function setHexChoice(i, isHex) {
        AppSettings[hexKey] = Can.withIdFormat(hexChoices(), i, isHex)
        AppSettings.sync()
    }

    function testSimilarIds() {
        similarIds = Can.similarIds(customCanSettings.canOutMessages)
    }

    function updateAll() {
        var hex = hexChoices()
        testSimilarIds()
        inited = false
        messagesModel.clear()
        for (var i = 0; i < customCanSettings.canOutMessages.length; ++i)
            messagesModel.append({ title: "#" + (i + 1), isHex: hex[i] > 0 })
        inited = true
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.updateAll() }
    }

    Component.onCompleted: {
        dialogTitle.text = "Настройка передачи Can пакетов"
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
        id: ratesModel
        Component.onCompleted: {
            for (var i = 0; i < Can.rateRows.length; ++i)
                append(Can.rateRows[i])
        }
    }

    Rectangle {
        parent: page.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: listOfMessages
            objectName: "listOfMessages"
            anchors.fill: parent
            clip: true
            cacheBuffer: AppStyle.basicRowHeight * 50
            boundsBehavior: Flickable.StopAtBounds
            model: messagesModel

            delegate: Rectangle {
                id: listItemBtn
                objectName: "messageRow" + index

                required property int index
                required property string title
                required property bool isHex
                readonly property UserOutCanMessage message: page.customCanSettings.canOutMessages[Math.max(0, index)]

                width: listOfMessages.width
                height: AppStyle.basicRowHeight
                color: "#F4F5F7"
                border.width: 1
                border.color: "lightGray"
                clip: true

                // the frame size and rate of the message, shown without writing
                function showSizeAndRate() {
                    frameSizeCombo.enabled = false
                    frameSizeCombo.currentIndex = message.frameSize >= 1 && message.frameSize <= 8 ? message.frameSize - 1 : -1
                    frameSizeCombo.enabled = true
                    frameRateCombo.enabled = false
                    frameRateCombo.currentIndex = Can.rateRow(message.rateMillis)
                    frameRateCombo.enabled = true
                }

                function setType(typeIndex) {
                    page.raiseFlag()
                    Can.applyIdType(message, typeIndex, index)
                    idEditor.showId(message.canId)
                    showSizeAndRate()
                    page.testSimilarIds()
                }

                function usedFieldCount() {
                    return Can.usedFields(message.userData).length
                }

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 60 * scaleX
                    spacing: 20 * AppStyle.pixelScale

                    BasicLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        color: "#1a1a1a"
                        textFormat: Text.PlainText
                        text: listItemBtn.title
                        width: Math.max(implicitWidth, 30 * AppStyle.pixelScale)
                    }
                    CanIdEditor {
                        id: idEditor
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 20 * AppStyle.pixelScale
                        typeWidth: 240 * AppStyle.pixelScale
                        message: listItemBtn.message
                        isHex: listItemBtn.isHex
                        isBad: page.similarIds[listItemBtn.index] === true
                        inited: page.inited
                        typesModel: canIdModesModel
                        onTypeChosen: function(typeIndex) {
                            var fields = listItemBtn.usedFieldCount()
                            if (typeIndex !== 0 || fields === 0) {
                                listItemBtn.setType(typeIndex)
                                return
                            }
                            // not sending the message clears its data fields: ask first; the
                            // type stays as it was unless the user agrees
                            idEditor.showType(Can.idTypeIndex(listItemBtn.message))
                            createDialog({
                                dialogTitle: "Внимание",
                                dialogText: "Сообщение перестанет передаваться, а его данные (" + fields
                                            + ") будут удалены. Продолжить?",
                                isCancelBtnVisible: true
                            }, function() {
                                listItemBtn.setType(0)
                                idEditor.showType(0)
                            })
                        }
                        onIdEdited: function(id) {
                            page.raiseFlag()
                            listItemBtn.message.canId = id
                            page.testSimilarIds()
                        }
                        onHexChosen: function(hex) { page.setHexChoice(listItemBtn.index, hex) }
                    }
                    MyComboBox {
                        id: frameSizeCombo
                        objectName: "frameSizeCombo"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 145 * scaleX
                        visible: idEditor.inUse
                        model: frameSizesModel
                        Component.onCompleted: listItemBtn.showSizeAndRate()
                        onCurrentIndexChanged: {
                            if (!enabled || !page.inited || currentIndex < 0)
                                return
                            forceActiveFocus()
                            page.raiseFlag()
                            listItemBtn.message.frameSize = currentIndex + 1
                        }
                    }
                    MyComboBox {
                        id: frameRateCombo
                        objectName: "frameRateCombo"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 115 * scaleX
                        visible: idEditor.inUse
                        model: ratesModel
                        onCurrentIndexChanged: {
                            if (!enabled || !page.inited || currentIndex < 0)
                                return
                            forceActiveFocus()
                            page.raiseFlag()
                            listItemBtn.message.rateMillis = ratesModel.get(currentIndex).timeMs
                        }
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
                    visible: idEditor.inUse
                    text: ""
                    icon.source: "qrc:/VESKO/images/icons/settings/custom_white.svg"
                    onClicked: settingsStackView.push(settingsStackView.pages.canOutputDataDialog,
                                                      { parentMessage: listItemBtn.index,
                                                        customCanSettings: page.customCanSettings,
                                                        parentDev: page.parentDev })
                }
            }
        }
    }
}
