import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/Capitals.js" as Capitals
import "../utils/TextLimits.js" as TextLimits

// Settings page "Настройка счетчиков и глобальных функций": every global function
// and counter of the PDM in the user's order, each with its description and the
// places that use it; add, rename, reorder, open and delete them. Edits go to the
// model at once and raise functionsHasChanges; "Применить" sends them.
BasicDialog {
    id: page
    objectName: "GlobalFunctionsAndCountersDialog"

    readonly property PdmSettings pdmSettings: DevSettings.pdm
    readonly property var functionsList: pdmSettings.functions
    property var listViewOrder: []
    readonly property string counterUrl: "qrc:/VESKO/qml/logicDialogs/CounterFunctionDialog.qml"
    readonly property string newFunctionName: "Новая функция"
    readonly property real rowHeight: AppStyle.basicRowHeight
    readonly property real guard: 25 * AppStyle.pixelScale

    signal needUpdateSignal()

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/settings_white.svg"
    applyButtonRight.visible: pdmSettings.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewPdmSettings()

    ListModel { id: workingsModel }

    function updateListViewOrder() {
        listViewOrder = pdmSettings.getGlobalFuncListOrder()
    }

    function updateView() {
        updateListViewOrder()
        list.model = null
        workingsModel.clear()
        for (var i = 0; i < listViewOrder.length; ++i) {
            if (listViewOrder[i].funcId < MyDefines.max_PDM_FUNCTIONS_COUNT)
                workingsModel.append({ thisFunctionID: listViewOrder[i].funcId })
        }
        list.model = workingsModel
    }

    function appendRow(slot) {
        workingsModel.append({ thisFunctionID: slot })
        Qt.callLater(function() { list.positionViewAtEnd() })
        updateListViewOrder()
    }

    function addFunction() {
        var slot = createNewFuncId(functionsList)
        if (slot < 0)
            return
        var f = functionsList[slot]
        f.reset() // whatever a foreign file left in the free slot goes
        f.configBits = 1 << VeskoEnums.FunctionIsGlobal
        f.functionName = newFunctionName
        f.listIndex = listViewOrder.length
        pdmSettings.functionsHasChanges = true
        appendRow(slot)
    }

    function addCounter() {
        var counters = pdmSettings.reindexCounters()
        if (counters >= 32) {
            infoDialog("Лимит доступного количества счетчиков исчерпан, 32")
            return
        }
        var slot = createNewFuncId(functionsList)
        if (slot < 0)
            return
        var editor = createOverlay(counterUrl, { thisFunctionId: slot, isAddNew: true,
                                                 listIndex: listViewOrder.length, countersCount: counters })
        if (!editor)
            return
        editor.onAccepted.connect(function() {
            pdmSettings.functionsHasChanges = true
            page.appendRow(slot)
        })
    }

    function openEntry(slot) {
        var f = functionsList[slot]
        if ((f.configBits >>> VeskoEnums.FunctionIsCounter) & 1) {
            var editor = createOverlay(counterUrl, { thisFunctionId: slot, isAddNew: false })
            if (editor)
                editor.onAccepted.connect(page.needUpdateSignal)
        } else if ((f.configBits >>> VeskoEnums.FunctionIsGlobal) & 1) {
            var editorPage = settingsStackView.push(settingsStackView.pages.globalFunctionDialog, { parentFuncId: slot })
            if (editorPage)
                editorPage.onAccepted.connect(page.needUpdateSignal)
        }
    }

    // The rows i and i + 1 exchange their places.
    function swapRows(row, i) {
        var upper = listViewOrder[i]
        var lower = listViewOrder[i + 1]
        if (!upper || !lower || upper.funcId >= MyDefines.max_PDM_FUNCTIONS_COUNT
                || lower.funcId >= MyDefines.max_PDM_FUNCTIONS_COUNT)
            return
        var a = functionsList[upper.funcId]
        var b = functionsList[lower.funcId]
        a.listIndex = a.listIndex + 1
        if (b.listIndex > 0)
            b.listIndex = b.listIndex - 1
        pdmSettings.functionsHasChanges = true
        updateListViewOrder()
    }
    function moveUp(row, i) {
        if (i <= 0)
            return
        swapRows(row, i - 1)
        row.moveInListView(list, i, i - 1)
    }
    function moveDown(row, i) {
        if (i >= workingsModel.count - 1)
            return
        swapRows(row, i)
        row.moveInListView(list, i, i + 1)
    }

    function deleteRow(row, i) {
        if (row.thisFunctionUsage !== "") {
            infoDialog(row.thisFunctionUsage + "\n\nлогика включения и выключения может поменяться!\n"
                       + "Измените настройки перед удалением\n\nУдаление отменено!")
            return
        }
        var slot = row.thisFuncId
        if (row.isEmpty) {
            pdmSettings.deleteGlobFunction(slot)
            updateListViewOrder()
            row.removeInListView(list, i)
            return
        }
        var f = functionsList[slot]
        var isCounter = (f.configBits >>> VeskoEnums.FunctionIsCounter) & 1
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Вы действительно хотите удалить " + (isCounter ? "Счетчик '" : "Функцию '")
                        + Capitals.asWritten(f.functionName) + "' ?",
            isCancelBtnVisible: true,
            acceptBtnText: "Удалить",
            acceptBtnColor: "#975a5a"
        }, function() {
            pdmSettings.deleteGlobFunction(slot)
            page.updateListViewOrder()
            row.removeInListView(list, i)
            page.needUpdateSignal()
        })
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.updateView() }
    }

    Component.onCompleted: {
        dialogTitle.text = "Настройка счетчиков и глобальных функций"
        backgroundItem.color = "#eaeaeb"
        updateView()
    }

    // ---- the bar with the two add buttons ----
    Row {
        id: topBar
        parent: page.backgroundItem
        z: 1
        width: parent.width
        height: page.rowHeight
        Repeater {
            model: [{ text: "Добавить функцию", name: "addFunctionBtn" }, { text: "Добавить счетчик", name: "addCounterBtn" }]
            Rectangle {
                width: topBar.width / 2
                height: topBar.height
                color: "#F4F5F7"
                BasicButton {
                    objectName: modelData.name
                    anchors.centerIn: parent
                    text: modelData.text
                    onClicked: index === 0 ? page.addFunction() : page.addCounter()
                }
            }
        }
    }
    Image {
        parent: page.backgroundItem
        z: 1
        y: topBar.height
        width: parent.width
        height: 15 * scaleX
        source: "qrc:/VESKO/images/shadows_gradients/d5d5d5.svg"
        opacity: 0.1
    }

    ListView {
        id: list
        objectName: "listOfFunctions"
        parent: page.backgroundItem
        y: topBar.height
        width: parent.width
        height: parent.height - topBar.height
        clip: true
        cacheBuffer: page.rowHeight * 40
        Behavior on contentY { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
        displaced: Transition { NumberAnimation { properties: "y"; duration: 300; easing.type: Easing.OutQuad } }
        move: Transition { NumberAnimation { properties: "y"; duration: 300; easing.type: Easing.OutQuad } }
        add: Transition {
            NumberAnimation { property: "x"; from: -20; to: 0; duration: 300 }
            NumberAnimation { property: "opacity"; from: 0.5; to: 1; duration: 200 }
            NumberAnimation { property: "scale"; from: 0.8; to: 1; duration: 300 }
        }

        delegate: MyListViewRow {
            id: row
            objectName: "functionRow" + listBtnIndex

            property int listBtnIndex: index
            property int thisFuncId: thisFunctionID
            readonly property PdmFunctionSettings thisRowFunction: page.functionsList[thisFuncId]
            readonly property bool isThisFuncGlobal: ((thisRowFunction.configBits >>> VeskoEnums.FunctionIsGlobal) & 1) === 1
            readonly property bool isEmpty: isThisFuncGlobal && thisRowFunction.functionsCount === 0
            // a counter's title follows its name
            readonly property string thisFunctionTitle: isThisFuncGlobal
                ? "Функция: " : (thisRowFunction.functionName, getPdmFunctionDescription(thisFuncId))
            property string globalFunctionDescription: ""
            property string thisFunctionUsage: ""
            readonly property real buttonHeight: 0.55 * page.rowHeight
            readonly property real buttonTop: (page.rowHeight - buttonHeight) / 2

            width: list.width
            color: pressArea.pressed ? "white" : "#F4F5F7"

            function updateRowContent() {
                nameField.enabled = false
                nameField.text = thisRowFunction.functionName
                nameField.lastGood = nameField.text
                nameField.cursorPosition = 0 // a long name shows its beginning
                nameField.enabled = true
                var text = isThisFuncGlobal ? getGlobalFuncDescription(page.functionsList, thisFuncId)
                                            : getCounterDescription(page.functionsList, thisFuncId)
                thisFunctionUsage = page.pdmSettings.getFuncUsageInfo(thisFuncId)
                if (thisFunctionUsage === "")
                    text += "<br><br><font color='#f54e42'>нигде не используется</font>"
                globalFunctionDescription = text
                height = page.rowHeight + itemDescription.contentHeight + buttonTop
            }
            Component.onCompleted: updateRowContent()
            Connections {
                target: page
                function onNeedUpdateSignal() { row.updateRowContent() }
            }

            MouseArea {
                id: pressArea
                anchors.fill: parent
                onClicked: page.openEntry(row.thisFuncId)
            }
            // clicks near the name field and the buttons open nothing
            MouseArea {
                visible: nameField.visible
                x: nameField.x - page.guard
                y: nameField.y - page.guard
                width: nameField.width + 2 * page.guard
                height: nameField.height + 2 * page.guard
            }
            MouseArea {
                readonly property Item first: usageBtn.visible ? usageBtn : (upBtn.enabled ? upBtn : downBtn)
                x: first.x - page.guard
                y: row.buttonTop - page.guard
                width: deleteBtn.x + deleteBtn.width + page.guard - x
                height: row.buttonHeight + 2 * page.guard
            }

            BasicLabel {
                id: itemTitle
                objectName: "itemTitle"
                // the description quotes names: shown as written, not in capitals
                font.capitalization: Font.MixedCase
                x: page.rowHeight
                height: page.rowHeight
                color: "#1a1a1a"
                text: Capitals.shown(row.thisFunctionTitle)
            }
            MyTextField {
                id: nameField
                objectName: "functionNameField"
                property string lastGood: ""
                visible: row.isThisFuncGlobal
                anchors.left: itemTitle.right
                anchors.verticalCenter: itemTitle.verticalCenter
                // room for the 30 characters of a Cyrillic name
                width: 30 * font.pixelSize * 0.6
                height: row.buttonHeight
                placeholderText: "название функции"
                maximumLength: 30
                borderColor: activeFocus ? "lightGreen" : AppStyle.borderColor
                onActiveFocusChanged: {
                    if (activeFocus && text === page.newFunctionName)
                        text = ""
                    else if (!activeFocus && text === "")
                        text = page.newFunctionName
                }
                onTextChanged: {
                    if (!enabled)
                        return
                    if (!TextLimits.fits(text, TextLimits.fieldCapacity(40))) {
                        text = lastGood // the name field of the record is full
                        return
                    }
                    lastGood = text
                    row.thisRowFunction.functionName = text.trim()
                    page.pdmSettings.functionsHasChanges = true
                }
            }

            BasicButton {
                id: deleteBtn
                objectName: "deleteBtn"
                height: row.buttonHeight
                y: row.buttonTop
                anchors.right: parent.right
                anchors.rightMargin: 2 * height
                color: "#E24147"
                text: "Удалить"
                icon.source: "qrc:/VESKO/images/icons/delete.svg"
                onClicked: page.deleteRow(row, row.listBtnIndex)
            }
            BasicButton {
                id: downBtn
                objectName: "downBtn"
                width: 1.3 * height
                height: row.buttonHeight
                y: row.buttonTop
                anchors.right: deleteBtn.left
                anchors.rightMargin: height / 2
                color: "#2385b2"
                icon.source: "qrc:/VESKO/images/icons/caret-down_white.svg"
                enabled: row.listBtnIndex < workingsModel.count - 1
                opacity: enabled ? 1 : 0
                onClicked: page.moveDown(row, row.listBtnIndex)
            }
            BasicButton {
                id: upBtn
                objectName: "upBtn"
                width: 1.3 * height
                height: row.buttonHeight
                y: row.buttonTop
                anchors.right: downBtn.left
                anchors.rightMargin: height / 2
                color: "#2385b2"
                icon.source: "qrc:/VESKO/images/icons/caret-arrow-up_white.svg"
                enabled: row.listBtnIndex > 0
                opacity: enabled ? 1 : 0
                onClicked: page.moveUp(row, row.listBtnIndex)
            }
            BasicButton {
                id: usageBtn
                objectName: "usageBtn"
                width: 1.3 * height
                height: row.buttonHeight
                y: row.buttonTop
                anchors.right: upBtn.left
                anchors.rightMargin: height / 2
                color: "#333"
                icon.source: "qrc:/VESKO/images/icons/information.svg"
                visible: row.thisFunctionUsage !== ""
                onClicked: infoDialog(row.thisFunctionUsage)
            }
            Image {
                width: 20 * scaleX
                sourceSize.width: width
                fillMode: Image.PreserveAspectFit
                anchors.right: parent.right
                anchors.rightMargin: 50 * scaleX
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/VESKO/images/icons/settings/listItemRight.svg"
            }

            BasicLabel {
                id: itemDescription
                objectName: "itemDescription"
                // the description quotes names: shown as written, not in capitals
                font.capitalization: Font.MixedCase
                x: page.rowHeight
                y: page.rowHeight
                width: row.width - 2 * page.rowHeight
                color: "#1a1a1a"
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                text: Capitals.shownRich(row.globalFunctionDescription)
            }
        }
    }
}
