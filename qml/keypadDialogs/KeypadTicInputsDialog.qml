import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/Keypads.js" as Keypads
import "../utils/TextLimits.js" as TextLimits

// Settings page "Настройка дополнительных входов кейпад": mode and name of the
// first 20 extra inputs of one PDM keypad. Edits go into the keypad record at once
// and raise the PDM's keypad flag; "Применить" sends them with the rest of the PDM
// settings. New settings from the device close the page.
BasicDialog {
    id: page
    objectName: "KeypadTicInputsDialog"

    property int keypadIndex: 0
    readonly property PdmSettings pdm: DevSettings.pdm
    readonly property PdmKeypadConfig keypad: pdm && keypadIndex >= 0 && keypadIndex < pdm.keypads.length
                                              ? pdm.keypads[keypadIndex] : null
    // false while updateAll rebuilds the rows
    property bool inited: false

    // an input name is kept in 31 bytes of UTF-8
    readonly property int nameBytes: TextLimits.fieldCapacity(32)

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/button_white.svg"
    applyButtonRight.visible: pdm !== null && pdm.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewPdmSettings()

    function updateAll() {
        inited = false
        inputsModel.clear()
        if (keypad) {
            for (var n = 0; n < Keypads.ExtraInputsShown; ++n)
                inputsModel.append({ title: "       Вход #" + (n + 1) })
        }
        inited = true
    }

    function modesFor(n) {
        return n < 10 ? inputs0_9_Model : (n < 16 ? inputs10_15_Model : inputs16_19_Model)
    }

    function writeMode(n, value) {
        keypad.tic124InputsConfig = Keypads.withEntry(keypad.tic124InputsConfig, n, value)
        pdm.keypadsHasChanges = true
    }

    function writeName(n, name) {
        keypad.tic124InputsNames = Keypads.withEntry(keypad.tic124InputsNames, n, name)
        pdm.keypadsHasChanges = true
    }

    function newConfigDownloadedFromDevice() {
        destroyBasicDialog()
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.newConfigDownloadedFromDevice() }
    }

    Component.onCompleted: {
        dialogTitle.text = "Настройка дополнительных входов кейпад"
        var lists = [[inputs0_9_Model, 0], [inputs10_15_Model, 10], [inputs16_19_Model, 16]]
        lists.forEach(function(l) { Keypads.inputModes(l[1]).forEach(function(m) { l[0].append(m) }) })
        updateAll()
    }

    ListModel { id: inputsModel }
    ListModel { id: inputs0_9_Model }
    ListModel { id: inputs10_15_Model }
    ListModel { id: inputs16_19_Model }

    // the captions share one width, so that the choosers and the names line up
    TextMetrics {
        id: titleMetrics
        font.family: AppStyle.fontFamily
        font.pixelSize: AppStyle.basicFontSize
        font.capitalization: Font.AllUppercase
        text: "       Вход #20"
    }

    Rectangle {
        parent: page.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: listOfInputs
            objectName: "listOfInputs"
            anchors.fill: parent
            clip: true
            cacheBuffer: 50 * AppStyle.basicRowHeight
            boundsBehavior: Flickable.StopAtBounds
            model: inputsModel
            ScrollBar.vertical: ScrollBar {}

            delegate: Rectangle {
                id: inputRow
                objectName: "inputRow" + index

                required property int index
                required property string title

                width: listOfInputs.width
                height: AppStyle.basicRowHeight
                color: "#F4F5F7"
                border.width: 1
                border.color: "lightGray"

                BasicLabel {
                    id: itemTitle
                    x: inputRow.height / 2
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(contentWidth, titleMetrics.advanceWidth)
                    color: "#1a1a1a"
                    textFormat: Text.PlainText
                    text: inputRow.title
                }

                MyComboBox {
                    id: modeCombo
                    objectName: "inputModeCombo"
                    anchors.left: itemTitle.right
                    anchors.leftMargin: inputRow.height
                    anchors.verticalCenter: parent.verticalCenter
                    width: inputRow.width / 4
                    height: 0.55 * inputRow.height
                    comboColor: Keypads.modeColour(currentIndex)
                    Component.onCompleted: {
                        model = page.modesFor(inputRow.index)
                        currentIndex = Keypads.modeIndex(Keypads.inputModes(inputRow.index),
                                                         page.keypad.tic124InputsConfig[inputRow.index])
                        enabled = true
                    }
                    onCurrentIndexChanged: {
                        if (!enabled || !page.inited || currentIndex < 0)
                            return
                        page.writeMode(inputRow.index, model.get(currentIndex).newConfig)
                    }
                }

                MyTextField {
                    id: nameField
                    objectName: "inputNameField"
                    anchors.left: modeCombo.right
                    anchors.leftMargin: inputRow.height
                    anchors.verticalCenter: parent.verticalCenter
                    width: inputRow.width / 4
                    placeholderText: "название входа"
                    maximumLength: page.nameBytes
                    enabled: false
                    Behavior on anchors.leftMargin {
                        NumberAnimation { duration: 800; easing.type: Easing.OutElastic }
                    }
                    Component.onCompleted: {
                        text = page.keypad.tic124InputsNames[inputRow.index]
                        enabled = true
                    }
                    onTextChanged: {
                        if (!enabled || !page.inited)
                            return
                        var stored = page.keypad.tic124InputsNames[inputRow.index]
                        var kept = TextLimits.refuse(stored, text, page.nameBytes)
                        if (kept !== text) {
                            text = kept
                            return
                        }
                        if (kept !== stored)
                            page.writeName(inputRow.index, kept)
                    }
                }
            }
        }
    }
}
