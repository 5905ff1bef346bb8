import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/Capitals.js" as Capitals
import "../utils/ConditionRules.js" as Cond

// Settings page of one global function: its conditions in order, each as a
// sentence, joined by "И" and "Или" (AND binds tighter); add, open, move and
// remove rows. Every action writes the model at once and raises
// functionsHasChanges. Emits onAccepted() when it goes, however it is left,
// so that the list of global functions refreshes its rows.
BasicDialog {
    id: page
    objectName: "GlobalFunctionDialog"

    property int parentFuncId: 0
    readonly property PdmFunctionSettings thisGlobalFunc: DevSettings.pdm.functions[parentFuncId]
    property bool inited: false
    readonly property string editorUrl: "qrc:/VESKO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"
    readonly property real rowHeight: AppStyle.basicRowHeight

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/file_binary_white.svg"
    applyButtonRight.visible: DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewPdmSettings()

    ListModel { id: workingsModel }
    ListModel { id: emptyModel }
    ListModel {
        id: ifOrModel
        ListElement { text: "Или" }
        ListElement { text: "И" }
    }

    // ---- rows ----
    function updateAll() {
        inited = false
        listOfFunctions.model = emptyModel
        workingsModel.clear()
        var n = thisGlobalFunc.functionsCount
        if (n <= 16) {
            var order = thisGlobalFunc.functionsOrder
            for (var i = 0; i < n; ++i)
                workingsModel.append({ isAddNewButton: false, thisFunctionID: order[i] })
        }
        workingsModel.append({ isAddNewButton: true, thisFunctionID: 0 })
        listOfFunctions.model = workingsModel
        inited = true
    }

    function positionOf(funcId) {
        return thisGlobalFunc.functionsOrder.indexOf(funcId)
    }

    function openEditor(props) {
        return createOverlay(editorUrl, props)
    }

    function addCondition() {
        if (thisGlobalFunc.functionsCount >= 16) {
            infoDialog("Лимит 16 строчек!\nНо вы можете вложить одну глобальную функцию в другую...")
            return
        }
        var editor = openEditor({
            thisFunctionId: 0,
            isAddNew: true,
            functionParent: VeskoEnums.FunctionParent_PdmGlobalFunction,
            parentGlobalFunction: parentFuncId,
            parentFunctionsCount: thisGlobalFunc.functionsCount
        })
        if (!editor)
            return
        editor.onAccepted.connect(function() {
            var count = thisGlobalFunc.functionsCount
            var newId = thisGlobalFunc.functionsOrder[count - 1]
            var n = workingsModel.count - 1 // where the add row stands
            if (n >= 1)
                thisGlobalFunc.operatorsBetweenFunctions = thisGlobalFunc.operatorsBetweenFunctions | (1 << (n - 1))
            workingsModel.insert(n, { isAddNewButton: false, thisFunctionID: newId })
            Qt.callLater(function() { listOfFunctions.positionViewAtEnd() })
        })
    }

    function openCondition(row) {
        var editor = openEditor({
            thisFunctionId: row.thisFuncId,
            isAddNew: false,
            functionParent: VeskoEnums.FunctionParent_PdmGlobalFunction,
            parentGlobalFunction: parentFuncId,
            parentFunctionsCount: thisGlobalFunc.functionsCount
        })
        if (editor)
            editor.onAccepted.connect(function() { row.updateRowContent() })
    }

    function operatorChosen(position, isAnd) {
        var ops = thisGlobalFunc.operatorsBetweenFunctions
        thisGlobalFunc.operatorsBetweenFunctions = isAnd ? (ops | (1 << (position - 1))) : (ops & ~(1 << (position - 1)))
        DevSettings.pdm.functionsHasChanges = true
        console.debug(AppLog.ui, "operatorsBetweenFunctions " + thisGlobalFunc.operatorsBetweenFunctions.toString(2))
    }

    function removeRow(row) {
        var position = positionOf(row.thisFuncId)
        if (!thisGlobalFunc.removeChildFunc(position)) {
            console.warn(AppLog.ui, "some error with func")
            return
        }
        DevSettings.pdm.functionsHasChanges = true
        row.removeInListView(listOfFunctions, position)
    }

    function moveRow(row, up) {
        var position = positionOf(row.thisFuncId)
        var moved = up ? thisGlobalFunc.moveUpChildFunc(position) : thisGlobalFunc.moveDownChildFunc(position)
        if (!moved) {
            console.warn(AppLog.ui, "some error with func")
            return
        }
        DevSettings.pdm.functionsHasChanges = true
        if (up && position > 0)
            row.moveInListView(listOfFunctions, position, position - 1)
        else if (!up && position < thisGlobalFunc.functionsCount - 1)
            row.moveInListView(listOfFunctions, position, position + 1)
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.destroyBasicDialog() }
    }

    Component.onCompleted: {
        setTitleWithName("Настройка функции '", thisGlobalFunc.functionName, "'")
        backgroundItem.color = "#eaeaeb"
        updateAll()
    }
    Component.onDestruction: page.onAccepted()

    // ---- the page ----
    Rectangle {
        id: strip
        parent: page.backgroundItem
        z: 1
        width: parent.width
        height: page.rowHeight / 2
        color: "gray"
        Text {
            x: strip.height
            width: strip.width / 2
            height: strip.height
            verticalAlignment: Text.AlignVCenter
            color: "white"
            font.family: AppStyle.fontFamily
            font.capitalization: Font.AllUppercase
            font.pixelSize: strip.height / 2
            text: "Вложенные условия глобальной функции"
        }
    }

    ListView {
        id: listOfFunctions
        objectName: "listOfFunctions"
        parent: page.backgroundItem
        y: strip.height
        width: parent.width
        height: parent.height - strip.height
        clip: true
        cacheBuffer: page.rowHeight * 1.7 * 100
        Behavior on contentY { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
        displaced: Transition { NumberAnimation { properties: "y"; duration: 300; easing.type: Easing.OutQuad } }
        move: Transition { NumberAnimation { properties: "y"; duration: 300; easing.type: Easing.OutQuad } }
        add: Transition {
            NumberAnimation { property: "x"; from: -20; to: 0; duration: 300 }
            NumberAnimation { property: "opacity"; from: 0.5; to: 1; duration: 200 }
            NumberAnimation { property: "scale"; from: 0.8; to: 1; duration: 300 }
        }

        delegate: MyListViewRow {
            id: listBtn
            objectName: isAddRow ? "addRow" : "conditionRow" + listBtnIndex

            property int thisFuncId: thisFunctionID !== undefined ? thisFunctionID : 0
            property int listBtnIndex: index
            readonly property bool isAddRow: isAddNewButton === true
            property string thisFunctionTitle: ""
            readonly property bool isCondition: !isAddRow
            readonly property bool showsOperator: isCondition && listBtnIndex > 0
            readonly property bool isAnd: showsOperator && orAndComboBox.currentIndex === 1
            readonly property real buttonHeight: 0.55 * height
            readonly property real buttonWidth: 1.3 * buttonHeight
            readonly property real selectorWidth: 90 * scaleX
            readonly property real gap: Math.max(2, (width - 3 * buttonWidth - selectorWidth - 0.6 * width) / 6)

            width: listOfFunctions.width
            height: page.rowHeight

            function updateRowContent() {
                orAndComboBox.enabled = false
                var count = page.thisGlobalFunc.functionsCount
                if (listBtnIndex >= 1 && listBtnIndex <= count - 1) {
                    orAndComboBox.currentIndex = Cond.hasBit(page.thisGlobalFunc.operatorsBetweenFunctions,
                                                              listBtnIndex - 1) ? 1 : 0
                    orAndComboBox.enabled = true
                }
                thisFunctionTitle = isCondition ? getPdmFunctionDescription(thisFuncId) : ""
            }
            Component.onCompleted: updateRowContent()

            MouseArea {
                objectName: "rowClickArea"
                x: listBtn.isAddRow ? 0 : inner.x + inner.leftPadding + listBtn.selectorWidth + 10
                width: listBtn.isAddRow ? listBtn.width : deleteFuncBtn.x + inner.x - 10 - x
                height: listBtn.height
                onClicked: {
                    if (listBtn.isAddRow)
                        page.addCondition()
                    else
                        page.openCondition(listBtn)
                }
            }

            Row {
                id: inner
                visible: listBtn.isCondition
                height: 0.97 * listBtn.height
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: listBtn.isAnd ? 2 * listBtn.gap : listBtn.gap
                spacing: listBtn.gap

                MyComboBox {
                    id: orAndComboBox
                    objectName: "orAndComboBox"
                    width: listBtn.selectorWidth
                    height: 0.55 * inner.height
                    anchors.verticalCenter: parent.verticalCenter
                    model: ifOrModel
                    visible: listBtn.showsOperator
                    onCurrentIndexChanged: {
                        if (enabled && page.inited)
                            page.operatorChosen(listBtn.listBtnIndex, currentIndex === 1)
                    }
                }
                BasicLabel {
                    id: itemTitle
                    objectName: "itemTitle"
                    // the description quotes names: shown as written, not in capitals
                    font.capitalization: Font.MixedCase
                    width: listBtn.listBtnIndex === 0 ? 0.6 * listBtn.width + listBtn.selectorWidth + listBtn.gap
                                                      : (listBtn.isAnd ? 0.6 * listBtn.width - listBtn.gap : 0.6 * listBtn.width)
                    height: inner.height
                    color: "#1a1a1a"
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    text: Capitals.shown(listBtn.thisFunctionTitle)
                }
                BasicButton {
                    id: deleteFuncBtn
                    objectName: "deleteFuncBtn"
                    width: listBtn.buttonWidth
                    height: listBtn.buttonHeight
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#E24147"
                    icon.source: "qrc:/VESKO/images/icons/delete.svg"
                    onClicked: page.removeRow(listBtn)
                }
                BasicButton {
                    id: upFuncBtn
                    objectName: "upFuncBtn"
                    width: listBtn.buttonWidth
                    height: listBtn.buttonHeight
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#2385b2"
                    icon.source: "qrc:/VESKO/images/icons/caret-arrow-up_white.svg"
                    enabled: listBtn.listBtnIndex > 0
                    opacity: enabled ? 1 : 0
                    onClicked: page.moveRow(listBtn, true)
                }
                BasicButton {
                    id: downFuncBtn
                    objectName: "downFuncBtn"
                    width: listBtn.buttonWidth
                    height: listBtn.buttonHeight
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#2385b2"
                    icon.source: "qrc:/VESKO/images/icons/caret-down_white.svg"
                    enabled: listBtn.listBtnIndex < page.thisGlobalFunc.functionsCount - 1
                    opacity: enabled ? 1 : 0
                    onClicked: page.moveRow(listBtn, false)
                }
            }

            BasicButton {
                objectName: listBtn.isAddRow ? "addFunctionBtn" : ""
                visible: listBtn.isAddRow
                x: listBtn.gap
                anchors.verticalCenter: parent.verticalCenter
                text: "+  Добавить условие"
                onClicked: page.addCondition()
            }
            Image {
                visible: listBtn.isAddRow
                height: 0.3 * listBtn.height
                sourceSize.height: height
                fillMode: Image.PreserveAspectFit
                anchors.right: parent.right
                anchors.rightMargin: 1.18 * listBtn.height
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/VESKO/images/icons/settings/listItemRight.svg"
            }
        }
    }
}
