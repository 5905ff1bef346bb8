import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/Capitals.js" as Capitals
import "../utils/PdmRules.js" as Rules

// Settings page of one PDM output. Left: PWM mode, wiper hold, minimum duty,
// permitted and peak current, restart attempts and the master switch. Right:
// the switch-on conditions joined by AND/OR and, in PWM mode, one condition
// per duty level. Every edit goes straight into the output; Apply sends.
BasicDialog {
    id: page
    objectName: "PdmOutputSettingsDialog"

    property int currOutput: 0
    readonly property PdmSettings pdm: DevSettings.pdm
    readonly property PdmOutputSettings thisOutput: pdm.outputs[currOutput]
    readonly property var board: vesko.pdmDescription
    readonly property bool isOutputPWM: board["isOutputPwm"][currOutput] === true
    readonly property int ratedCurrent: board["outputsRecommendedCurrent"][currOutput]
    readonly property bool isPwmMode: isOutputPWM && isPwmModeCheckbox.checked
    // true once updateAll has loaded the controls; no handler writes before
    property bool inited: false
    property bool normalFuncTab: true
    readonly property bool pwmFuncTab: !normalFuncTab

    readonly property string editorUrl: "qrc:/VESKO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"
    readonly property int maxConditions: 16

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/outputs_white.svg"
    applyButtonRight.visible: pdm.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewPdmSettings()

    function bitOf(word, n) {
        return ((word >> n) & 1) === 1
    }

    function updateAll() {
        inited = false
        listOfFunctions.model = emptyModel
        listOfPwmFunctions.model = emptyModel
        workingsModel.clear()
        workingsPwmModel.clear()
        var o = thisOutput
        var shown = Rules.outputShown(o, board, currOutput)
        isPwmModeCheckbox.checked = bitOf(o.configBits, VeskoEnums.OutputPwmModeActive)
        isPwmModeCheckbox.enabled = true
        isWipersModeCheckbox.checked = bitOf(o.configBits, VeskoEnums.OutputWipersMode)
        isWipersModeCheckbox.enabled = true
        minDutySpinBox.value = shown.minDuty ? shown.minDuty.value : Rules.outputOffered("minDuty", o.minDuty)
        minDutySpinBox.enabled = true
        maximumCurrentSlider.value = shown.maxCurrent.value
        maximumCurrentSlider.enabled = true
        maximumInrushCurrentSlider.value = shown.maxInrushCurrent.value
        maximumInrushCurrentSlider.enabled = true
        inrushDelaySlider.value = shown.inrushDelay.value
        inrushDelaySlider.enabled = true
        retryDelaySlider.value = shown.retryDelay.value
        retryDelaySlider.enabled = true
        retryCountSpinBox.value = o.retryCount === Rules.RetryAlways ? 0 : shown.retryCount.value
        retryCountSpinBox.enabled = o.retryCount !== Rules.RetryAlways
        shutdownWithMasterShutdownCheckbox.checked = bitOf(o.configBits, VeskoEnums.OutputShutdownWithMasterShutdown)
        shutdownWithMasterShutdownCheckbox.enabled = true
        alwaysRetryCheckbox.checked = o.retryCount === Rules.RetryAlways
        alwaysRetryCheckbox.enabled = true
        reloadPwmList()
        reloadFuncList()
        // the note keeps its place until the page closes: nothing moves under the
        // pointer when its values are taken
        offeredNote.keptText = Rules.outputNote(shown)
        inited = true
    }

    // A value no control can show (an empty record's zeros, a stored value outside
    // the control's range) is only offered, shown grey, and opening the page
    // changes nothing. Every edit of the output, whatever control or list made
    // it, ends here once its own change is in: the output takes the values the
    // page offers for those it holds none of, with the outputs' change flag; a
    // value outside its range stays as the PDM holds it until its own control
    // changes it.
    function outputEdited() {
        Rules.outputEdited(pdm, currOutput, board)
    }
    // the control shows a value the output does not hold
    function offered(control, field) {
        return inited && thisOutput[field] !== control.value
    }

    function reloadFuncList() {
        listOfFunctions.model = emptyModel
        workingsModel.clear()
        var count = thisOutput.functionsCount
        if (count >= 0 && count <= maxConditions) {
            var order = thisOutput.functionsOrder
            for (var i = 0; i < count; ++i)
                workingsModel.append({ isAddNewButton: false, thisFunctionID: order[i] })
            workingsModel.append({ isAddNewButton: true, thisFunctionID: 0 })
        }
        listOfFunctions.model = workingsModel
    }

    function reloadPwmList() {
        listOfPwmFunctions.model = emptyModel
        workingsPwmModel.clear()
        // read the switch itself: this runs from its own change handler
        if (isOutputPWM && isPwmModeCheckbox.checked) {
            var rows = Rules.dutyRows(minDutySpinBox.value)
            for (var i = 0; i < rows.length; ++i)
                workingsPwmModel.append(rows[i])
        }
        listOfPwmFunctions.model = workingsPwmModel
    }

    function newConfigDownloadedFromDevice() {
        destroyBasicDialog()
    }

    // edit handlers: only the user's changes write
    function editable(control) {
        return control.enabled && inited
    }

    function pwmSwitched(on) {
        if (!on) {
            thisOutput.pwmFunctionsActiveBits = 0
            thisOutput.pwmFunctionsOrder = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
            pdm.functionsHasChanges = true
        }
        normalFuncTab = !on
        thisOutput.changeConfigBit(VeskoEnums.OutputPwmModeActive, on)
        // in PWM mode the minimum duty is one of the values taken
        outputEdited()
        if (on)
            reloadPwmList()
    }

    function minDutyChanged(m) {
        thisOutput.minDuty = m
        var order = thisOutput.pwmFunctionsOrder
        var bits = thisOutput.pwmFunctionsActiveBits
        var cleared = Rules.levelsBelow(m)
        for (var i = 0; i < cleared.length; ++i) {
            order[cleared[i]] = 0
            bits &= ~(1 << cleared[i])
        }
        thisOutput.pwmFunctionsOrder = order
        thisOutput.pwmFunctionsActiveBits = bits
        outputEdited()
        pdm.functionsHasChanges = true
        reloadPwmList()
    }

    function alwaysRetrySwitched(on) {
        if (on) {
            thisOutput.retryCount = Rules.RetryAlways
        } else {
            thisOutput.retryCount = 3
            retryCountSpinBox.value = 3
        }
        retryCountSpinBox.enabled = !on
        outputEdited()
    }

    function writeField(control, field) {
        if (!editable(control) || control.value === thisOutput[field])
            return
        thisOutput[field] = control.value
        outputEdited()
    }

    function openEditor(props) {
        return createOverlay(editorUrl, props)
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.newConfigDownloadedFromDevice() }
    }

    Component.onCompleted: {
        setTitleWithName("Настройка выхода #" + (currOutput + 1) + " ", thisOutput.outputName)
        updateAll()
    }

    ListModel { id: workingsModel }
    ListModel { id: workingsPwmModel }
    ListModel { id: emptyModel }
    ListModel {
        id: ifOrModel
        ListElement { text: "Или" }
        ListElement { text: "И" }
    }

    component Separator: Item {
        width: outputSettingsItem.width
        height: 20 * AppStyle.pixelScale
        Rectangle {
            anchors.centerIn: parent
            width: parent.width
            height: 5 * AppStyle.pixelScale
            radius: height / 2
            color: "#333"
        }
    }

    // rows that change places slide in together
    component RowMove: Transition {
        ParallelAnimation {
            NumberAnimation { property: "y"; duration: 300; easing.type: Easing.OutQuad }
            NumberAnimation { property: "x"; from: -20; to: 0; duration: 300 }
            NumberAnimation { property: "opacity"; from: 0.5; to: 1; duration: 200 }
            NumberAnimation { property: "scale"; from: 0.8; to: 1; duration: 300 }
        }
    }

    component RowButton: BasicButton {
        property bool shown: true
        height: 0.55 * AppStyle.basicRowHeight * 1.2
        width: 1.3 * height
        radius: 0.15 * height
        opacity: shown ? 1 : 0
        enabled: shown
    }

    Rectangle {
        id: content
        parent: page.backgroundItem
        anchors.fill: parent
        color: "#eaeaeb"

        // ---- parameters of the output ----
        Flickable {
            id: leftFlickable
            objectName: "leftFlickable"
            x: 30 * AppStyle.pixelScale
            width: outputSettingsItem.width + 30 * AppStyle.pixelScale
            height: parent.height
            clip: true
            contentWidth: outputSettingsItem.width
            contentHeight: outputSettingsItem.height
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AlwaysOn
            }

            Column {
                id: outputSettingsItem
                objectName: "outputSettingsItem"
                readonly property real controlWidth: 0.85 * width
                width: 0.3 * content.width
                spacing: 20 * AppStyle.pixelScale
                topPadding: 2 * spacing
                bottomPadding: 2 * spacing

                BasicLabel {
                    id: offeredNote
                    objectName: "offeredNote"
                    // the note as the page opened; it keeps its place once its values are taken
                    property string keptText: ""
                    readonly property bool showing: maximumCurrentSlider.unset || maximumInrushCurrentSlider.unset
                                                    || inrushDelaySlider.unset || retryDelaySlider.unset
                                                    || retryCountSpinBox.unset
                                                    || (minDutySpinBox.visible && minDutySpinBox.unset)
                    x: 30 * AppStyle.pixelScale
                    width: outputSettingsItem.width - 2 * x
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    font.pixelSize: 18 * AppStyle.pixelScale
                    color: AppStyle.unsetValueColor
                    textFormat: Text.PlainText
                    text: keptText
                    visible: keptText !== ""
                    opacity: showing ? 1 : 0
                }
                CheckBoxVesko {
                    id: isPwmModeCheckbox
                    objectName: "isPwmModeCheckbox"
                    x: maximumCurrentSlider.x
                    width: outputSettingsItem.width - x
                    text: "PWM режим"
                    visible: page.isOutputPWM
                    enabled: false
                    onCheckedChanged: if (page.editable(isPwmModeCheckbox)) page.pwmSwitched(checked)
                }
                CheckBoxVesko {
                    id: isWipersModeCheckbox
                    objectName: "isWipersModeCheckbox"
                    x: maximumCurrentSlider.x
                    width: outputSettingsItem.width - x
                    text: "Стеклоочиститель\n(удержание)"
                    visible: page.isPwmMode
                    enabled: false
                    onCheckedChanged: {
                        if (!page.editable(isWipersModeCheckbox))
                            return
                        page.thisOutput.changeConfigBit(VeskoEnums.OutputWipersMode, checked)
                        page.outputEdited()
                    }
                }
                BasicLabel {
                    x: 30 * AppStyle.pixelScale
                    height: 1.2 * contentHeight
                    horizontalAlignment: Text.AlignLeft
                    font.pixelSize: 22 * AppStyle.pixelScale
                    text: "Минимальная скважность"
                    visible: isPwmModeCheckbox.checked
                }
                MySpinBox {
                    id: minDutySpinBox
                    objectName: "minDutySpinBox"
                    unset: page.offered(minDutySpinBox, "minDuty")
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: outputSettingsItem.controlWidth
                    height: width / 5
                    fontSize: height / 2.2
                    isTextInputAvailable: false
                    minimumValue: 10
                    maximumValue: 85
                    spinStepSize: 5
                    value: 10
                    units: "%"
                    visible: isPwmModeCheckbox.checked
                    enabled: false
                    onValueChanged: {
                        if (page.editable(minDutySpinBox) && value !== page.thisOutput.minDuty)
                            page.minDutyChanged(value)
                    }
                }
                MySlider {
                    id: maximumCurrentSlider
                    objectName: "maximumCurrentSlider"
                    unset: page.offered(maximumCurrentSlider, "maxCurrent")
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: outputSettingsItem.controlWidth
                    text: "Допустимый ток"
                    minimumValue: page.ratedCurrent > 15 ? 5 : 1
                    maximumValue: page.board["outputsMaxCurrent"][page.currOutput]
                    stepSize: 1
                    units: "A"
                    enabled: false
                    onValueChanged: page.writeField(maximumCurrentSlider, "maxCurrent")
                }
                MySlider {
                    id: maximumInrushCurrentSlider
                    objectName: "maximumInrushCurrentSlider"
                    unset: page.offered(maximumInrushCurrentSlider, "maxInrushCurrent")
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: outputSettingsItem.controlWidth
                    text: "Допустимый пиковый ток"
                    minimumValue: maximumCurrentSlider.value + 1
                    maximumValue: page.ratedCurrent < 20 ? 100 : 150
                    stepSize: 1
                    units: "A"
                    enabled: false
                    onValueChanged: page.writeField(maximumInrushCurrentSlider, "maxInrushCurrent")
                }
                MySlider {
                    id: inrushDelaySlider
                    objectName: "inrushDelaySlider"
                    unset: page.offered(inrushDelaySlider, "inrushDelay")
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: outputSettingsItem.controlWidth
                    text: "Время допустимого \nпикового тока (секунды)"
                    pseudoFloat: true
                    minimumValue: 100
                    maximumValue: 12000
                    stepSize: 100
                    units: " с"
                    enabled: false
                    onValueChanged: page.writeField(inrushDelaySlider, "inrushDelay")
                }
                Separator {}
                CheckBoxVesko {
                    id: alwaysRetryCheckbox
                    objectName: "alwaysRetryCheckbox"
                    x: maximumCurrentSlider.x
                    width: outputSettingsItem.width - x
                    text: "Всегда\nперезапускать"
                    enabled: false
                    onCheckedChanged: if (page.editable(alwaysRetryCheckbox)) page.alwaysRetrySwitched(checked)
                }
                MySlider {
                    id: retryDelaySlider
                    objectName: "retryDelaySlider"
                    unset: page.offered(retryDelaySlider, "retryDelay")
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: outputSettingsItem.controlWidth
                    text: "Пауза между попытками\nперезапуска (секунды)"
                    pseudoFloat: true
                    minimumValue: 100
                    maximumValue: 20000
                    stepSize: 100
                    units: " с"
                    enabled: false
                    onValueChanged: page.writeField(retryDelaySlider, "retryDelay")
                }
                MySlider {
                    id: retryCountSpinBox
                    objectName: "retryCountSpinBox"
                    unset: page.thisOutput.retryCount !== Rules.RetryAlways && page.offered(retryCountSpinBox, "retryCount")
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: outputSettingsItem.controlWidth
                    text: "Кол-во попыток перезапуска"
                    minimumValue: 0
                    maximumValue: 25
                    stepSize: 1
                    units: ""
                    visible: !alwaysRetryCheckbox.checked
                    enabled: false
                    onValueChanged: page.writeField(retryCountSpinBox, "retryCount")
                }
                Separator {}
                CheckBoxVesko {
                    id: shutdownWithMasterShutdownCheckbox
                    objectName: "shutdownWithMasterShutdownCheckbox"
                    x: maximumCurrentSlider.x
                    width: outputSettingsItem.width - x
                    text: "Выкл. вместе с\nразмыкателем"
                    enabled: false
                    onCheckedChanged: {
                        if (!page.editable(shutdownWithMasterShutdownCheckbox))
                            return
                        page.thisOutput.changeConfigBit(VeskoEnums.OutputShutdownWithMasterShutdown, checked)
                        page.outputEdited()
                    }
                }
            }
        }

        // the outline of the parameter column
        Rectangle {
            x: 0
            width: 2 * maximumCurrentSlider.x + maximumCurrentSlider.width + 2 * leftFlickable.x
            height: parent.height
            color: "transparent"
            border.width: 1
            border.color: "#999"
        }

        // ---- conditions ----
        Item {
            id: conditions
            x: leftFlickable.x + leftFlickable.width
            width: parent.width - x
            height: parent.height

            Row {
                id: normalAndPwmFunctionsTabs
                objectName: "normalAndPwmFunctionsTabs"
                width: parent.width
                height: 70 * AppStyle.pixelScale
                visible: page.isPwmMode

                Repeater {
                    model: [{ text: "Вкл/выкл", normal: true }, { text: "Скважность", normal: false }]
                    delegate: Rectangle {
                        id: tab
                        required property var modelData
                        required property int index
                        readonly property bool selected: page.normalFuncTab === modelData.normal
                        objectName: modelData.normal ? "normalTab" : "pwmTab"
                        width: normalAndPwmFunctionsTabs.width / 2
                        height: normalAndPwmFunctionsTabs.height
                        color: selected ? "#F4F5F7" : "#ebebeb"

                        // the shade beside the selected tab
                        Rectangle {
                            width: 15 * AppStyle.pixelScale
                            height: parent.height
                            x: tab.index === 0 ? parent.width - width : 0
                            opacity: 0.1
                            visible: !tab.selected
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: tab.index === 0 ? "#d5d5d5" : "black" }
                                GradientStop { position: 1; color: tab.index === 0 ? "black" : "#d5d5d5" }
                            }
                        }
                        BasicLabel {
                            anchors.centerIn: parent
                            color: "#333"
                            text: tab.modelData.text
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: page.normalFuncTab = tab.modelData.normal
                        }
                    }
                }
            }

            Rectangle {
                id: listViewHeader
                objectName: "listViewHeader"
                y: normalAndPwmFunctionsTabs.visible ? normalAndPwmFunctionsTabs.height : 0
                z: 1
                width: parent.width
                height: AppStyle.basicRowHeight / 2
                color: "gray"
                BasicLabel {
                    x: listViewHeader.height
                    width: listViewHeader.width - 2 * x
                    anchors.verticalCenter: parent.verticalCenter
                    color: "white"
                    font.pixelSize: listViewHeader.height / 2
                    text: page.isPwmMode ? "Условия назначения скважности выхода PDM" : "Условия включения выхода PDM"
                }
            }

            ListView {
                id: listOfFunctions
                objectName: "listOfFunctions"
                readonly property int rowHeight: AppStyle.basicRowHeight * 1.2
                y: listViewHeader.y + listViewHeader.height
                width: parent.width
                height: parent.height - y
                clip: true
                visible: page.normalFuncTab
                cacheBuffer: rowHeight > 0 ? rowHeight * 100 : 0
                boundsBehavior: Flickable.StopAtBounds
                Behavior on contentY { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
                move: RowMove {}
                displaced: RowMove {}
                delegate: conditionRow
            }

            ListView {
                id: listOfPwmFunctions
                objectName: "listOfPwmFunctions"
                y: listOfFunctions.y
                width: parent.width
                height: parent.height - y
                clip: true
                visible: page.pwmFuncTab && page.isPwmMode
                cacheBuffer: count > 0 ? listOfFunctions.rowHeight * 100 : 0
                boundsBehavior: Flickable.StopAtBounds
                Behavior on contentY { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
                delegate: dutyRow
            }
        }
    }

    // ---- a switch-on condition, or the add row ----
    Component {
        id: conditionRow

        MyListViewRow {
            id: listBtn
            objectName: isAddNewButton ? "addConditionRow" : "conditionRow" + index

            required property int index
            required property bool isAddNewButton
            required property int thisFunctionID
            readonly property int thisFuncId: thisFunctionID
            readonly property int listBtnIndex: index
            property string thisFunctionTitle: ""
            readonly property bool joinedByAnd: orAndComboBox.visible && orAndComboBox.currentIndex === 1
            readonly property real s: (width - 3 * deleteFuncBtn.width - orAndComboBox.width - width / 2) / 6

            width: listOfFunctions.width
            height: listOfFunctions.rowHeight

            function updateRowContent() {
                orAndComboBox.enabled = false
                if (index >= 1 && index < page.thisOutput.functionsCount) {
                    orAndComboBox.currentIndex = page.bitOf(page.thisOutput.operatorsBetweenFunctions, index - 1) ? 1 : 0
                    orAndComboBox.enabled = true
                }
                thisFunctionTitle = isAddNewButton ? "" : getPdmFunctionDescription(thisFuncId)
            }

            function showInternalFuncDialog() {
                var o = page.thisOutput
                if (isAddNewButton && o.functionsCount >= page.maxConditions) {
                    infoDialog("Лимит 16 строчек!\nНо вы можете вложить логику в глобальные функции\nпосле чего применить здесь")
                    return
                }
                var editor = page.openEditor({
                    thisFunctionId: isAddNewButton ? 0 : thisFuncId,
                    isAddNew: isAddNewButton,
                    parentOutput: page.currOutput,
                    parentFunctionsCount: o.functionsCount
                })
                if (!editor)
                    return
                var row = listBtn
                var adding = isAddNewButton
                editor.onAccepted.connect(function() {
                    if (adding) {
                        var id = o.functionsOrder[o.functionsCount - 1]
                        var n = row.index
                        if (n >= 1)
                            o.operatorsBetweenFunctions = o.operatorsBetweenFunctions | (1 << (n - 1))
                        workingsModel.insert(n, { isAddNewButton: false, thisFunctionID: id })
                        Qt.callLater(function() { listOfFunctions.positionViewAtEnd() })
                    } else {
                        var item = listOfFunctions.itemAtIndex(row.index)
                        if (item)
                            item.updateRowContent()
                    }
                })
            }

            function deleteCondition() {
                var index = page.thisOutput.functionsOrder.indexOf(thisFuncId)
                page.pdm.functionsHasChanges = true
                if (!page.thisOutput.removeChildFunc(index)) {
                    console.warn(AppLog.ui, "some error with func")
                    return
                }
                page.outputEdited()
                removeInListView(listOfFunctions, index)
            }

            function moveCondition(up) {
                var index = page.thisOutput.functionsOrder.indexOf(thisFuncId)
                var ok = up ? page.thisOutput.moveUpChildFunc(index) : page.thisOutput.moveDownChildFunc(index)
                if (!ok) {
                    console.warn(AppLog.ui, "some error with func")
                    return
                }
                page.outputEdited()
                if (up && index > 0)
                    moveInListView(listOfFunctions, index, index - 1)
                else if (!up && index < workingsModel.count - 1)
                    moveInListView(listOfFunctions, index, index + 1)
            }

            Component.onCompleted: updateRowContent()

            Row {
                id: thisListItemRow
                height: 0.97 * listBtn.height
                width: listBtn.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: Math.max(0, listBtn.s)
                leftPadding: listBtn.joinedByAnd ? 2 * spacing : spacing
                visible: !listBtn.isAddNewButton

                MyComboBox {
                    id: orAndComboBox
                    objectName: "orAndComboBox"
                    width: 90 * AppStyle.pixelScale
                    height: 0.55 * thisListItemRow.height
                    anchors.verticalCenter: parent.verticalCenter
                    model: ifOrModel
                    visible: listBtn.index >= 1
                    onCurrentIndexChanged: {
                        if (!enabled || listBtn.index < 1)
                            return
                        var o = page.thisOutput
                        var mask = 1 << (listBtn.index - 1)
                        o.operatorsBetweenFunctions = currentIndex === 1 ? (o.operatorsBetweenFunctions | mask)
                                                                         : (o.operatorsBetweenFunctions & ~mask)
                        page.outputEdited()
                    }
                }
                BasicLabel {
                    id: itemTitle
                    objectName: "itemTitle"
                    // in capitals but for the names the description quotes, which show as written
                    font.capitalization: Font.MixedCase
                    width: listBtn.index === 0 ? listBtn.width / 2 + orAndComboBox.width + thisListItemRow.spacing
                                               : (listBtn.joinedByAnd ? listBtn.width / 2 - thisListItemRow.spacing
                                                                      : listBtn.width / 2)
                    height: thisListItemRow.height
                    color: "#1a1a1a"
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    font.pixelSize: 0.8 * AppStyle.basicFontSize
                    // plain text: the description quotes names as they are
                    textFormat: Text.PlainText
                    text: Capitals.shown(listBtn.thisFunctionTitle)
                }
                RowButton {
                    id: deleteFuncBtn
                    objectName: "deleteFuncBtn"
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#E24147"
                    icon.source: "qrc:/VESKO/images/icons/delete.svg"
                    onClicked: listBtn.deleteCondition()
                }
                RowButton {
                    objectName: "upFuncBtn"
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#2385b2"
                    icon.source: "qrc:/VESKO/images/icons/caret-arrow-up_white.svg"
                    shown: listBtn.index > 0
                    onClicked: listBtn.moveCondition(true)
                }
                RowButton {
                    objectName: "downFuncBtn"
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#2385b2"
                    icon.source: "qrc:/VESKO/images/icons/caret-down_white.svg"
                    shown: listBtn.index < page.thisOutput.functionsCount - 1
                    onClicked: listBtn.moveCondition(false)
                }
            }

            // opens the editor: the row's text, or the whole add row
            MouseArea {
                x: listBtn.isAddNewButton ? 0 : thisListItemRow.leftPadding + orAndComboBox.width + 10
                width: listBtn.isAddNewButton ? listBtn.width
                                              : deleteFuncBtn.x - 10 - x
                height: listBtn.height
                onClicked: listBtn.showInternalFuncDialog()
            }

            BasicButton {
                objectName: "addConditionBtn"
                x: Math.max(0, listBtn.s)
                anchors.verticalCenter: parent.verticalCenter
                text: "+  Добавить условие"
                visible: listBtn.isAddNewButton
                onClicked: listBtn.showInternalFuncDialog()
            }
            Image {
                readonly property int side: 0.3 * listBtn.height
                anchors.right: parent.right
                anchors.rightMargin: 1.18 * listBtn.height
                anchors.verticalCenter: parent.verticalCenter
                height: side
                sourceSize.height: side
                fillMode: Image.PreserveAspectFit
                source: "qrc:/VESKO/images/icons/settings/listItemRight.svg"
                visible: listBtn.isAddNewButton
            }
        }
    }

    // ---- a duty level ----
    Component {
        id: dutyRow

        MyListViewRow {
            id: listPwmBtn
            objectName: "dutyRow" + idd

            required property int index
            required property int idd
            required property string duty
            readonly property int listPwmBtnIndex: index
            readonly property int thisFunctionID: page.thisOutput.pwmFunctionsOrder[idd]
            readonly property bool isFunctionActive: page.bitOf(page.thisOutput.pwmFunctionsActiveBits, idd)
            readonly property string thisFunctionTitle: isFunctionActive ? getPdmFunctionDescription(thisFunctionID) : ""
            readonly property real s: (width - dutyLabel.width - 3 * deletePwmFuncBtn.width - width / 2) / 6

            width: listOfPwmFunctions.width
            height: listOfFunctions.rowHeight

            function showInternalFuncDialog(isAddNew) {
                page.openEditor({
                    thisFunctionId: thisFunctionID,
                    isAddNew: isAddNew,
                    parentOutput: page.currOutput,
                    isPwmModeActive: page.isPwmMode,
                    functionDutyIndex: idd
                })
            }

            function neighbour(offset) {
                var item = listOfPwmFunctions.itemAtIndex(index + offset)
                if (item)
                    item.blinkColor()
                smoothScrollToIndex(listOfPwmFunctions, index + offset)
            }

            // opens the editor of an active level
            MouseArea {
                width: deletePwmFuncBtn.x + pwmFuncRow.x - 10
                height: listPwmBtn.height
                enabled: listPwmBtn.isFunctionActive
                onClicked: listPwmBtn.showInternalFuncDialog(false)
            }

            Row {
                id: pwmFuncRow
                height: 0.97 * listPwmBtn.height
                width: listPwmBtn.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: Math.max(0, listPwmBtn.s)
                leftPadding: spacing
                rightPadding: 2 * spacing

                BasicLabel {
                    id: dutyLabel
                    objectName: "dutyLabel"
                    font.pixelSize: pwmFuncRow.height / 4.5
                    width: 4 / 1.5 * font.pixelSize
                    height: pwmFuncRow.height
                    color: "#1a1a1a"
                    textFormat: Text.PlainText
                    text: listPwmBtn.duty
                }
                BasicLabel {
                    objectName: "dutyCondition"
                    // the description quotes names: shown as written, not in capitals
                    font.capitalization: Font.MixedCase
                    width: 0.4 * listPwmBtn.width + pwmFuncRow.spacing
                    height: pwmFuncRow.height
                    color: "#1a1a1a"
                    font.pixelSize: 0.8 * AppStyle.basicFontSize
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    visible: listPwmBtn.isFunctionActive
                    textFormat: Text.PlainText
                    text: Capitals.shown(listPwmBtn.isFunctionActive ? listPwmBtn.thisFunctionTitle : "нет условия")
                }
                BasicButton {
                    id: addPwmFunctionBtn
                    objectName: "addPwmFunctionBtn"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "+  Добавить условие"
                    visible: !listPwmBtn.isFunctionActive
                    onClicked: listPwmBtn.showInternalFuncDialog(true)
                }
                RowButton {
                    id: deletePwmFuncBtn
                    objectName: "deletePwmFuncBtn"
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#E24147"
                    icon.source: "qrc:/VESKO/images/icons/delete.svg"
                    visible: listPwmBtn.isFunctionActive
                    onClicked: {
                        if (!page.thisOutput.removePwmFunc(listPwmBtn.idd))
                            return
                        page.outputEdited()
                        page.pdm.functionsHasChanges = true
                        listPwmBtn.blinkColor()
                    }
                }
                RowButton {
                    objectName: "upPwmFuncBtn"
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#2385b2"
                    icon.source: "qrc:/VESKO/images/icons/caret-arrow-up_white.svg"
                    visible: listPwmBtn.isFunctionActive
                    shown: listPwmBtn.index > 0
                    onClicked: {
                        if (!page.thisOutput.moveUpPwmFunc(listPwmBtn.idd))
                            return
                        page.outputEdited()
                        listPwmBtn.neighbour(-1)
                    }
                }
                RowButton {
                    objectName: "downPwmFuncBtn"
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#2385b2"
                    icon.source: "qrc:/VESKO/images/icons/caret-down_white.svg"
                    visible: listPwmBtn.isFunctionActive
                    shown: listPwmBtn.index < workingsPwmModel.count - 1
                    onClicked: {
                        if (!page.thisOutput.moveDownPwmFunc(listPwmBtn.idd))
                            return
                        page.outputEdited()
                        listPwmBtn.neighbour(1)
                    }
                }
            }

            Image {
                readonly property int side: 0.3 * listPwmBtn.height
                anchors.right: parent.right
                anchors.rightMargin: listPwmBtn.s
                anchors.verticalCenter: parent.verticalCenter
                height: side
                sourceSize.height: side
                fillMode: Image.PreserveAspectFit
                source: "qrc:/VESKO/images/icons/settings/listItemRight.svg"
                visible: listPwmBtn.isFunctionActive
            }
        }
    }
}
