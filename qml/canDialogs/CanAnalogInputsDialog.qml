import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/CanDecoder.js" as Can
import "../dialogs"

// Settings page "Настройка приема данных кан": the PDM's 16 CAN data inputs. A row
// names an input (a name switches it on), picks its receive message and sums up
// its decoding; the side panel sets the byte, size, order, mask, scaling, chain
// index and the value on a timeout, with the frame's bit map.
BasicDialog {
    id: page
    objectName: "CanAnalogInputsDialog"

    // the page always edits the PDM's set
    property int parentDev: VeskoEnums.Device_Ostrel
    readonly property PdmCustomCanSettings customCan: DevSettings.pdm.customCan
    property bool inited: false
    property int lastRowFocusedIndex: 0

    fullScreen: true
    // leaving asks while an input waits for its receive message (the panel closes first)
    confirmBeforeDestroy: !settingsPopUp.isActive
    headerIcon: "qrc:/VESKO/images/icons/settings/ecu_white.svg"
    applyButtonRight.visible: DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewPdmSettings()

    function updateAll() {
        customBackButtonAction()
        inited = false
        canAiModel.clear()
        canInputMessagesModel.clear()
        var rows = Can.enabledMessageRows(customCan.canInMessages)
        for (var m = 0; m < rows.length; ++m)
            canInputMessagesModel.append(rows[m])
        for (var i = 0; i < customCan.canAnalogInputs.length; ++i)
            canAiModel.append({ title: "#" + (i + 1) })
        inited = true
    }

    // (a row being destroyed asks with index -1)
    function makeDescriptionText(t) {
        if (t < 0)
            return ""
        return Can.summary(customCan.canAnalogInputs[t], customCan.canInMessages, true)
    }

    // Closing writes nothing; the panel's editors stay quiet until it is filled again.
    function customBackButtonAction() {
        settingsPopUp.isActive = false
        settingsPopUp.isInited = false
        customBackButtonFunction = false
    }

    function openPanel(i) {
        if (canInputMessagesModel.count === 0) {
            createOverlay(infoDialogUrl, { infoMessageText: "Нужен хотя бы один настроенный CAN входящий пакет",
                                           busyTimeout: 20000, ignoreHideBusy: true })
            return
        }
        lastRowFocusedIndex = i
        customBackButtonFunction = true
        settingsPopUp.prepareSlot(i)
    }

    function confirmFunction() {
        var rows = []
        for (var i = 0; i < canInputMessagesModel.count; ++i)
            rows.push(canInputMessagesModel.get(i))
        if (Can.pendingInputs(customCan.canAnalogInputs, rows).length === 0) {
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
        dialogTitle.text = "Настройка приема данных кан"
        updateAll()
    }

    ListModel { id: canAiModel }
    ListModel { id: canInputMessagesModel }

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
            model: canAiModel

            delegate: CanInputRow {
                objectName: "inputRow" + index
                width: listOfMessages.width
                input: page.customCan.canAnalogInputs[Math.max(0, index)]
                customCan: page.customCan
                messagesModel: canInputMessagesModel
                inited: page.inited
                description: page.makeDescriptionText(index)
                freshDecoding: function(r) {
                    r.dataValueMultiplier = 1
                    r.dataValueDivider = 1
                }
                dimmed: settingsPopUp.isActive && index !== page.lastRowFocusedIndex
                onConfigClicked: page.openPanel(index)
            }
        }

        CanDecoderPanel {
            id: settingsPopUp
            objectName: "settingsPopUp"
            readonly property int currentItemIndex: canSensorIndex
            customCanSettings: page.customCan
            showTables: false
            keepsStoredByte: true
        }
    }
}
