import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/Capitals.js" as Capitals
import "../utils/PdmRules.js" as Rules
import "../utils/TextLimits.js" as TextLimits

// Settings page "Список выходов PDM": one row per output of the board with its
// name, rating and pin, a summary of its limits and restarts, and the buttons
// that open its page or delete its settings. An output without a name is not
// in use.
BasicDialog {
    id: page
    objectName: "PdmOutputsListDialog"

    readonly property PdmSettings pdm: DevSettings.pdm
    readonly property var board: vesko.pdmDescription
    // false while reloadListViewModel rebuilds the rows
    property bool inited: false

    readonly property int nameBytes: 31

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/custom_white.svg"
    applyButtonRight.visible: pdm !== null && pdm.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewPdmSettings()

    function reloadListViewModel() {
        var y = listOfOutputs.contentY
        inited = false
        listOfOutputs.model = emptyModel
        workingsModel.clear()
        var count = board ? board["outputsCount"] : 0
        for (var i = 0; i < count; ++i)
            workingsModel.append({ idd: i })
        listOfOutputs.model = workingsModel
        listOfOutputs.contentY = y
        inited = true
    }

    function deleteOutput(index, shownName) {
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Вы действительно хотите удалить настройки выхода " + (index + 1) + " " + Capitals.asWritten(shownName) + " ?",
            isCancelBtnVisible: true
        }, function() {
            var output = page.pdm.outputs[index]
            if (output.functionsCount !== 0)
                page.pdm.functionsHasChanges = true
            output.outputName = ""
            Rules.outputEdited(page.pdm, index, page.board)
            page.reloadListViewModel()
        })
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.reloadListViewModel() }
    }

    Component.onCompleted: {
        dialogTitle.text = "Список выходов PDM"
        reloadListViewModel()
    }

    ListModel { id: workingsModel }
    ListModel { id: emptyModel }

    Rectangle {
        parent: page.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: listOfOutputs
            objectName: "listOfOutputs"
            anchors.fill: parent
            clip: true
            cacheBuffer: 1.5 * AppStyle.basicRowHeight * 50
            boundsBehavior: Flickable.StopAtBounds

            delegate: Rectangle {
                id: thisItem
                objectName: "outputRow" + index

                required property int index
                readonly property int curIndex: index
                readonly property PdmOutputSettings output: page.pdm.outputs[curIndex]
                readonly property bool inUse: nameField.text.trim() !== ""
                readonly property real gap: height / 3 / 1.5

                width: listOfOutputs.width
                height: 1.5 * AppStyle.basicRowHeight
                color: "#F4F5F7"
                clip: true
                border.width: 1
                border.color: "lightGray"

                BasicLabel {
                    id: itemTitle
                    objectName: "itemTitle"
                    x: thisItem.height
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#1a1a1a"
                    font.pixelSize: 1.5 * AppStyle.basicFontSize
                    textFormat: Text.PlainText
                    text: Rules.outputRowTitle(thisItem.curIndex)
                }

                BasicLabel {
                    id: itemDescription
                    objectName: "itemDescription"
                    anchors.left: itemTitle.left
                    anchors.leftMargin: thisItem.height / 1.2
                    anchors.verticalCenter: parent.verticalCenter
                    width: 11 / 1.5 * font.pixelSize
                    color: "#505050"
                    lineHeight: 2
                    textFormat: Text.PlainText
                    text: page.inited ? Rules.outputBoardLabel(page.board["outputsRecommendedCurrent"][thisItem.curIndex],
                                                               page.board["isOutputPwm"][thisItem.curIndex],
                                                               page.board["outputPins"][thisItem.curIndex])
                                      : ""
                }

                MyTextField {
                    id: nameField
                    objectName: "nameField"
                    anchors.left: itemDescription.right
                    anchors.leftMargin: thisItem.gap
                    anchors.verticalCenter: parent.verticalCenter
                    width: 275 * AppStyle.pixelScale
                    placeholderText: "название выхода"
                    maximumLength: 30
                    enabled: false
                    Component.onCompleted: {
                        text = thisItem.output.outputName
                        enabled = true
                    }
                    onTextChanged: {
                        if (!enabled || !page.inited)
                            return
                        var fitted = TextLimits.cut(text, page.nameBytes)
                        if (fitted !== text) {
                            text = fitted
                            return
                        }
                        thisItem.output.outputName = text.trim()
                        Rules.outputEdited(page.pdm, thisItem.curIndex, page.board)
                    }
                }

                // an output in use holding a value its page cannot show, kept as the
                // PDM holds it
                BasicLabel {
                    id: rangeMark
                    objectName: "rangeMark"
                    anchors.left: nameField.left
                    anchors.top: nameField.bottom
                    anchors.topMargin: 0.04 * thisItem.height
                    color: "#E24147"
                    font.pixelSize: Math.floor(0.85 * AppStyle.basicFontSize)
                    textFormat: Text.PlainText
                    text: page.inited ? Rules.outputRangeMark(thisItem.output, page.board, thisItem.curIndex) : ""
                    visible: thisItem.inUse && text !== ""
                }

                BasicButton {
                    id: configBtn
                    objectName: "configBtn"
                    anchors.left: nameField.right
                    anchors.leftMargin: thisItem.gap
                    anchors.top: parent.top
                    anchors.topMargin: 0.07 * thisItem.height
                    height: 0.4 * thisItem.height
                    fontSize: AppStyle.basicFontSize
                    text: "Настроить"
                    icon.source: "qrc:/VESKO/images/icons/settings/custom_white.svg"
                    enabled: thisItem.inUse
                    onClicked: settingsStackView.push(settingsStackView.pages.pdmOutputSettingsDialog, { currOutput: thisItem.curIndex })
                }

                BasicButton {
                    id: clearBtn
                    objectName: "clearBtn"
                    anchors.left: configBtn.left
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: configBtn.anchors.topMargin
                    width: configBtn.width
                    height: configBtn.height
                    fontSize: configBtn.fontSize
                    text: "Удалить"
                    color: "#E24147"
                    icon.source: "qrc:/VESKO/images/icons/delete.svg"
                    enabled: configBtn.enabled
                    onClicked: page.deleteOutput(thisItem.curIndex, nameField.text)
                }

                BasicLabel {
                    id: limitLbl
                    objectName: "limitLbl"
                    anchors.left: configBtn.right
                    anchors.leftMargin: thisItem.gap
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#909090"
                    // four lines must fit the row
                    font.pixelSize: Math.floor(Math.min(thisItem.width / 62, thisItem.height / 6.3))
                    lineHeight: 1.2
                    elide: Text.ElideRight
                    visible: thisItem.inUse
                    // numbers and fixed words only
                    textFormat: Text.StyledText
                    text: page.inited ? Rules.outputSummary(thisItem.output) : ""
                }
            }
        }
    }
}
