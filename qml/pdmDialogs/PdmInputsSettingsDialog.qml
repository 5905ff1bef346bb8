import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../myComponents/ListRows.js" as ListRows
import "../utils/TextLimits.js" as TextLimits

// Settings page "Настройка физических входов PDM": for each input of the board
// its circuit mode (the modes the board offers for it) and its name. The boot
// input's name is fixed.
BasicDialog {
    id: page
    objectName: "PdmInputsSettingsDialog"

    readonly property PdmSettings pdm: DevSettings.pdm
    readonly property var board: vesko.pdmDescription
    // false while updateAll rebuilds the rows: nothing is written then
    property bool inited: false

    // the PDM block keeps an input name in 31 bytes of UTF-8
    readonly property int nameBytes: 31

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/inputs_white.svg"
    applyButtonRight.visible: pdm !== null && pdm.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewPdmSettings()

    // the captions share one width, so that the choosers and the names line up
    TextMetrics {
        id: titleMetrics
        font.family: AppStyle.fontFamily
        font.pixelSize: AppStyle.basicFontSize
        font.capitalization: Font.AllUppercase
        text: "       Вход #20 пин W-20"
    }

    function updateAll() {
        inited = false
        inputsModel.clear()
        var count = board ? board["inputsCount"] : 0
        for (var i = 0; i < count; ++i)
            inputsModel.append({ title: "       Вход #" + (i + 1) + " пин " + board["inputsPins"][i] })
        inited = true
    }

    // The mode list of an input from the modes its circuit offers.
    function modesFor(available) {
        if ((available & 7) === 7)
            return inputsFullModes
        if ((available & 6) === 6)
            return inputsHalfModes
        return inputsBootMode
    }

    function comboColor(index) {
        return ["#717171", "#83221d", "#717171", "#2385b2"][index] || "#717171"
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.updateAll() }
    }

    Component.onCompleted: {
        dialogTitle.text = "Настройка физических входов PDM"
        updateAll()
    }

    ListModel { id: inputsModel }

    ListModel {
        id: inputsFullModes
        ListElement { text: "не используется"; newConfig: 0; disabled: false }
        ListElement { text: "Подтяжка к питанию"; newConfig: 4; disabled: false }
        ListElement { text: "Аналоговый вход(пока не работает)"; newConfig: 2; disabled: true }
        ListElement { text: "Подтяжка к 0 В"; newConfig: 1; disabled: false }
    }
    ListModel {
        id: inputsHalfModes
        ListElement { text: "не используется"; newConfig: 0; disabled: false }
        ListElement { text: "Подтяжка к питанию"; newConfig: 4; disabled: false }
        ListElement { text: "Аналоговый вход(пока не работает)"; newConfig: 2; disabled: false }
    }
    ListModel {
        id: inputsBootMode
        ListElement { text: "не используется"; newConfig: 0; disabled: false }
        ListElement { text: "Подтяжка к питанию"; newConfig: 4; disabled: false }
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
            cacheBuffer: AppStyle.basicRowHeight * 50
            boundsBehavior: Flickable.StopAtBounds
            model: inputsModel

            delegate: Rectangle {
                id: inputBtn
                objectName: "inputRow" + index

                required property int index
                required property string title
                readonly property int curIndex: index
                // none while the row is being taken away: it writes nothing then
                readonly property PdmTicInput input: ListRows.entryAt(page.pdm.inputs, curIndex)
                readonly property bool isBoot: curIndex === page.board["bootInputIndex"]

                width: listOfInputs.width
                height: AppStyle.basicRowHeight
                color: "#F4F5F7"
                clip: true
                border.width: 1
                border.color: "lightGray"

                BasicLabel {
                    id: itemTitle
                    objectName: "itemTitle"
                    x: inputBtn.height / 2
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(contentWidth, titleMetrics.advanceWidth)
                    color: "#1a1a1a"
                    textFormat: Text.PlainText
                    text: inputBtn.title
                }

                MyComboBox {
                    id: inputConfigCombo
                    objectName: "inputConfigCombo"
                    anchors.left: itemTitle.right
                    anchors.leftMargin: inputBtn.height
                    anchors.verticalCenter: parent.verticalCenter
                    width: inputBtn.width / 4
                    comboColor: page.comboColor(currentIndex)
                    Component.onCompleted: {
                        model = page.modesFor(page.board["inputsAvailableModes"][inputBtn.curIndex])
                        var found = -1
                        for (var i = 0; i < model.count; ++i) {
                            if (model.get(i).newConfig === inputBtn.input.config) {
                                found = i
                                break
                            }
                        }
                        // a mode the list lacks shows no row and stays stored
                        // until the user picks one
                        currentIndex = found
                        enabled = true
                    }
                    onCurrentIndexChanged: {
                        if (!enabled || !page.inited || currentIndex < 0 || !inputBtn.input)
                            return
                        page.pdm.inputsHasChanges = true
                        inputBtn.input.config = model.get(currentIndex).newConfig
                    }
                }

                MyTextField {
                    id: inputNameField
                    objectName: "inputNameField"
                    anchors.left: inputConfigCombo.right
                    anchors.leftMargin: inputBtn.height
                    anchors.verticalCenter: parent.verticalCenter
                    width: inputBtn.width / 4
                    placeholderText: "название входа"
                    maximumLength: 30
                    enabled: false
                    Component.onCompleted: {
                        if (!inputBtn.input)
                            return
                        text = inputBtn.input.inputName
                        enabled = !inputBtn.isBoot
                    }
                    onTextChanged: {
                        if (!enabled || !page.inited || !inputBtn.input)
                            return
                        var fitted = TextLimits.cut(text, page.nameBytes)
                        if (fitted !== text) {
                            text = fitted
                            return
                        }
                        page.pdm.inputsHasChanges = true
                        inputBtn.input.inputName = text
                    }
                    onAccepted: {
                        if (enabled && page.inited && inputBtn.input && text !== inputBtn.input.inputName) {
                            page.pdm.inputsHasChanges = true
                            inputBtn.input.inputName = text
                        }
                        focus = false
                    }
                }
            }
        }
    }
}
