import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/CanDecoder.js" as Can
import "../dialogs"

// Settings page "Настройка цифровых Can входов": the 32 CAN bit inputs of the PDM
// or the dash. A row names an input (a name switches it on) and picks its receive
// message; the side panel sets the byte, one bit or a mask, the chain index and
// what the input does when its message times out, with the frame's bit map.
BasicDialog {
    id: page
    objectName: "CanDigitalInputsDialog"

    property int parentDev: VeskoEnums.Device_Ostrel
    readonly property bool isPdm: parentDev === VeskoEnums.Device_Ostrel
    property CustomCanSettingsBase customCanSettings: isPdm ? DevSettings.pdm.customCan : DevSettings.dash.extra.customCan
    property bool inited: false
    // false while the panel is filled from an input: its controls write nothing then
    property bool setupWindowInited: false
    property int lastRowFocusedIndex: 0
    readonly property UserCanDigitalInput editedInput: customCanSettings.canDigitalInputs[settingsPopUp.currentItemIndex]
    // rows still to be built; 0 once the page is whole
    readonly property int rowsLeft: rowFeeder.left

    fullScreen: true
    // leaving asks while an input waits for its receive message (the panel closes first)
    confirmBeforeDestroy: !settingsPopUp.isActive
    headerIcon: "qrc:/VESKO/images/icons/settings/ecu_white.svg"
    applyButtonRight.visible: isPdm ? DevSettings.pdm.hasChanges : DevSettings.dash.hasChanges
    applyButtonRight.onClicked: isPdm ? veskoKernel.applyNewPdmSettings() : veskoKernel.applyNewVeskoSettings()

    function raiseFlag() {
        customCanSettings.hasChanges = true
    }

    // (Re)builds the rows from the model; a reload closes an open panel. The 32
    // rows fill in a few a turn: built at once they freeze the window.
    function updateAll() {
        customBackButtonAction()
        inited = false
        canDiModel.clear()
        canInputMessagesModel.clear()
        var rows = Can.enabledMessageRows(customCanSettings.canInMessages)
        for (var m = 0; m < rows.length; ++m)
            canInputMessagesModel.append(rows[m])
        var inputs = []
        for (var i = 0; i < customCanSettings.canDigitalInputs.length; ++i)
            inputs.push({ title: "#" + (i + 1) })
        rowFeeder.fill(canDiModel, inputs)
        inited = true
    }

    // (a row being destroyed asks with index -1)
    function makeDescriptionText(t) {
        if (t < 0)
            return ""
        return Can.bitInputText(customCanSettings.canDigitalInputs[t], customCanSettings.canInMessages)
    }

    // Closing writes nothing; the panel's controls stay quiet until it is filled again.
    function customBackButtonAction() {
        settingsPopUp.isActive = false
        setupWindowInited = false
        customBackButtonFunction = false
    }

    function showMask(mask) {
        hexMaskField.intValue = mask
        hexMaskField.text = "0x" + mask.toString(16).toUpperCase()
        hexMaskField.isValid = true
        bitOffsetSpinBox.value = Can.lowestBit(mask)
    }

    // Fills the panel from input i (repairing what the record cannot keep, as a
    // change) and opens it; without an enabled receive message only a notice.
    function openPanel(i) {
        if (canInputMessagesModel.count === 0) {
            createOverlay(infoDialogUrl, { infoMessageText: "Нужен хотя бы один настроенный CAN входящий пакет",
                                           busyTimeout: 20000, ignoreHideBusy: true })
            return
        }
        setupWindowInited = false
        lastRowFocusedIndex = i
        settingsPopUp.currentItemIndex = i
        customBackButtonFunction = true
        var r = editedInput
        if (Can.repairBitInput(r))
            raiseFlag()
        byteOffsetSpinBox.value = r.dataByteIndex <= 7 ? r.dataByteIndex : 0
        showMask(r.dataMask)
        setupModeCombo.currentIndex = r.isSetupByMask ? 1 : 0
        timeoutRadios.itemAt(Can.bitTimeoutRow(r)).checked = true
        frameIdSpinBox.enabled = false
        frameIdSpinBox.value = r.frameId
        frameIdSpinBox.enabled = Can.hasFrameChain(customCanSettings.canInMessages, r.canInMessageIndex)
        setupWindowInited = true
        settingsPopUp.isActive = true
    }

    function confirmFunction() {
        var rows = []
        for (var i = 0; i < canInputMessagesModel.count; ++i)
            rows.push(canInputMessagesModel.get(i))
        if (Can.pendingInputs(customCanSettings.canDigitalInputs, rows).length === 0) {
            destroyBasicDialog()
            return
        }
        createDialog({ dialogTitle: "Внимание", dialogText: Can.pendingLeaveText, isCancelBtnVisible: true },
                     function() { page.destroyBasicDialog() })
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.updateAll() }
    }

    Component.onCompleted: {
        dialogTitle.text = "Настройка цифровых Can входов"
        updateAll()
    }

    ListModel { id: canDiModel }
    RowFeeder {
        id: rowFeeder
        perTurn: 4
    }
    ListModel { id: canInputMessagesModel }
    ListModel {
        id: setupModesModel
        ListElement { text: "по номеру бита" }
        ListElement { text: "по маске" }
    }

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
            enabled: !settingsPopUp.isActive
            cacheBuffer: AppStyle.basicRowHeight * 50
            boundsBehavior: Flickable.StopAtBounds
            model: canDiModel

            delegate: CanInputRow {
                objectName: "inputRow" + index
                width: listOfMessages.width
                input: page.customCanSettings.canDigitalInputs[Math.max(0, index)]
                customCan: page.customCanSettings
                messagesModel: canInputMessagesModel
                inited: page.inited
                description: page.makeDescriptionText(index)
                freshDecoding: function(r) { r.dataMask = 1 }
                dimmed: settingsPopUp.isActive && index !== page.lastRowFocusedIndex
                onConfigClicked: page.openPanel(index)
            }
        }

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
            readonly property real groupWidth: 0.4 * width

            width: 0.65 * content.width

            Column {
                id: panelColumn
                y: 10 * settingsPopUp.s
                width: parent.width
                spacing: 5 * settingsPopUp.s

                CanFrameMap {
                    id: linkg4Hint
                    width: 0.7 * panelColumn.width
                    anchors.horizontalCenter: parent.horizontalCenter
                    windowBytes: 3
                    byteIndex: byteOffsetSpinBox.value
                    mask: hexMaskField.intValue & 0xFF
                }

                Item {
                    width: panelColumn.width
                    height: settingsPopUp.height - linkg4Hint.height - 2 * panelColumn.spacing - panelColumn.y

                    CanGroupBox {
                        objectName: "canSourceGroup"
                        title: "CAN источник"
                        s: settingsPopUp.s
                        width: settingsPopUp.groupWidth
                        x: (parent.width / 2 - width) / 2
                        y: 10 * settingsPopUp.s

                        Column {
                            width: parent.width
                            spacing: 30 * settingsPopUp.s

                            MySpinBox {
                                id: byteOffsetSpinBox
                                objectName: "byteOffsetSpinBox"
                                anchors.horizontalCenter: parent.horizontalCenter
                                height: 50 * settingsPopUp.s
                                width: 5 * height
                                minimumValue: 0
                                maximumValue: 7
                                spinStepSize: 1
                                value: 0
                                units: " Байт"
                                uppercase: false
                                onValueChanged: {
                                    if (!page.setupWindowInited)
                                        return
                                    page.raiseFlag()
                                    page.editedInput.dataByteIndex = value
                                }
                            }
                            MyComboBox {
                                id: setupModeCombo
                                objectName: "setupModeCombo"
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: byteOffsetSpinBox.width
                                height: 50 * settingsPopUp.s
                                model: setupModesModel
                                enabled: true
                                onCurrentIndexChanged: {
                                    if (!page.setupWindowInited)
                                        return
                                    forceActiveFocus()
                                    page.raiseFlag()
                                    page.editedInput.isSetupByMask = currentIndex > 0
                                    page.setupWindowInited = false
                                    page.editedInput.dataMask = 1
                                    page.showMask(1)
                                    page.setupWindowInited = true
                                }
                            }
                            MySpinBox {
                                id: bitOffsetSpinBox
                                objectName: "bitOffsetSpinBox"
                                anchors.horizontalCenter: parent.horizontalCenter
                                height: 50 * settingsPopUp.s
                                width: 5 * height
                                visible: setupModeCombo.currentIndex === 0
                                minimumValue: 0
                                maximumValue: 7
                                spinStepSize: 1
                                value: 0
                                units: " Бит"
                                uppercase: false
                                onValueChanged: {
                                    if (!page.setupWindowInited || setupModeCombo.currentIndex !== 0 || value > 7)
                                        return
                                    page.raiseFlag()
                                    page.setupWindowInited = false
                                    page.editedInput.dataMask = 1 << value
                                    page.showMask(1 << value)
                                    page.setupWindowInited = true
                                }
                            }
                            HexTextField {
                                id: hexMaskField
                                objectName: "hexMaskField"
                                anchors.horizontalCenter: parent.horizontalCenter
                                height: 50 * settingsPopUp.s
                                width: 5 * height
                                visible: setupModeCombo.currentIndex === 1
                                placeholderText: "HEX"
                                intFrom: 1
                                intTo: 0xFF
                                enabled: true
                                onIntValueChanged: {
                                    // a mask of 0 would keep no bit: not taken
                                    if (!page.setupWindowInited || setupModeCombo.currentIndex !== 1 || !Can.acceptMask(intValue, 0xFF))
                                        return
                                    page.raiseFlag()
                                    page.editedInput.dataMask = intValue
                                    page.setupWindowInited = false
                                    bitOffsetSpinBox.value = Can.lowestBit(intValue)
                                    page.setupWindowInited = true
                                }
                            }
                            CanCaption {
                                s: settingsPopUp.s
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: "Индекс в цепочке:"
                            }
                            MySpinBox {
                                id: frameIdSpinBox
                                objectName: "frameIdSpinBox"
                                anchors.horizontalCenter: parent.horizontalCenter
                                height: 50 * settingsPopUp.s
                                width: 5 * height
                                minimumValue: 0
                                maximumValue: Can.frameIdMax
                                spinStepSize: 1
                                value: 0
                                uppercase: false
                                enabled: false
                                onValueChanged: {
                                    if (!enabled || !page.setupWindowInited)
                                        return
                                    page.raiseFlag()
                                    page.editedInput.frameId = value
                                }
                            }
                        }
                    }

                    CanGroupBox {
                        objectName: "timeoutGroup"
                        title: "при таймауте пакета"
                        s: settingsPopUp.s
                        width: settingsPopUp.groupWidth
                        x: parent.width / 2 + (parent.width / 2 - width) / 2
                        y: 10 * settingsPopUp.s

                        Column {
                            width: parent.width
                            spacing: 30 * settingsPopUp.s

                            Repeater {
                                id: timeoutRadios
                                model: Can.bitTimeoutRows
                                MyRadioButton {
                                    required property int index
                                    required property var modelData
                                    objectName: ["lastStateRadioBtn", "resetStateRadioBtn", "forceStateRadioBtn"][index]
                                    width: parent.width
                                    height: 50 * settingsPopUp.s
                                    font.pixelSize: 20 * settingsPopUp.s
                                    text: modelData.text
                                    onCheckedChanged: {
                                        if (!checked || !page.setupWindowInited)
                                            return
                                        page.raiseFlag()
                                        page.editedInput.isResetOnTimeout = modelData.reset
                                        page.editedInput.isSetOnTimeout = modelData.set
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
