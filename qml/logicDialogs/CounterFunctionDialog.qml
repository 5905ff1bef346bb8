import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/ConditionRules.js" as Cond
import "../utils/CounterRules.js" as Counter
import "../utils/TextLimits.js" as TextLimits

// The editor of one PDM counter, an overlay over the whole window: its name,
// the channels that count it up and down, its limits and start value, and four
// override or lock rules. Opened by the list of global functions and counters
// with thisFunctionId, isAddNew, listIndex and countersCount (a new counter's
// position and counter index). Edits stay in the controls until "Сохранить",
// which writes the record, raises functionsHasChanges and emits onAccepted().
BasicDialog {
    id: page
    objectName: "CounterFunctionDialog"

    property bool isAddNew: true
    property int thisFunctionId: 0
    property int countersCount: 0
    property int listIndex: 0
    readonly property PdmFunctionSettings thisFunc: DevSettings.pdm.functions[thisFunctionId]

    // what Save writes for the two counting channels: the user's choice, or the
    // stored source when its type is not in the list
    property int upType: 0
    property int upChannel: 0
    property int downType: 0
    property int downChannel: 0
    property var typeRows: []
    property var globals: []
    property bool loaded: false

    readonly property real s: AppStyle.pixelScale
    readonly property real fieldWidth: 0.4 * flick.width
    readonly property bool iosTyping: Qt.platform.os === "ios" && counterNameField.activeFocus
    readonly property string rulesHelp: "Доступно 4 слота для настройки переназначения текущей величины счетчика\n\n"
        + " Два режима, блокировка и переназначение(по фронту)\n\n"
        + " В режиме блокировки значение счетчика удерживается постоянным, несмотря на другие события\n"
        + "В режиме по фронту, счетчик переназначается разово, во время события\n\n"
        + " Соответственно режим блокировки имеет приоритет\n\n"
        + "Приоритеты так же есть у каждого слота\n Нижний слот имеет наивысший приоритет"
    readonly property bool eepromMissing: !veskoKernel.IsPdmEeepromOk && veskoKernel.veskoStatus !== VeskoEnums.VeskoOffline
                                          && veskoKernel.deviceId === VeskoEnums.Device_Ostrel

    isModal: true
    showDialogButtons: true
    showWithAnimation: false
    backgroundItemWidth: width * 0.7
    backgroundItemHeight: height
    onHeightChanged: {
        if (!AppStyle.isMobile)
            workingHeight = height
        updateBackgroundItemSize()
    }
    onWidthChanged: updateBackgroundItemSize()

    ListModel { id: channelTypeModel }
    ListModel { id: upChannelModel }
    ListModel { id: downChannelModel }
    ListModel { id: emptyModel }
    ListModel {
        id: riseOrFallEdgeModel
        ListElement { text: "По заднему фронту" }
        ListElement { text: "По переднему фронту" }
    }
    ListModel {
        id: noYesModel
        ListElement { text: "Нет" }
        ListElement { text: "Да" }
    }
    ListModel {
        id: overrideModeModel
        ListElement { text: "постоянно(блокировать)" }
        ListElement { text: "по фронту(разово)" }
    }
    ListModel {
        id: trueFalseModel
        ListElement { text: "нет" }
        ListElement { text: "да" }
    }
    ListModel {
        id: riseFallModel
        ListElement { text: "По переднему фронту" }
        ListElement { text: "По заднему фронту" }
    }

    function fill(model, rows) {
        model.clear()
        for (var i = 0; i < rows.length; ++i)
            model.append({ text: rows[i].text, channelIndex: rows[i].channelIndex })
    }
    function showHelp(text, timeout) {
        createOverlay(infoDialogUrl, { infoMessageText: text, busyTimeout: timeout, ignoreHideBusy: true })
    }

    // ---- the counting channels ----
    // One side's type: at loading (fromLoading) or chosen by the user.
    function channelTypeChanged(newType, fromLoading, isUp) {
        var typeCombo = isUp ? increaseChannelTypeComboBox : decreaseChannelTypeComboBox
        var channelCombo = isUp ? increaseChannelComboBox : decreaseChannelComboBox
        var edgeCombo = isUp ? increaseRiseOrFallEdgeComboBox : decreaseRiseOrFallEdgeComboBox
        var model = isUp ? upChannelModel : downChannelModel
        typeCombo.enabled = false
        channelCombo.enabled = false
        channelCombo.model = emptyModel
        var rows = Counter.channelRows(newType, DevSettings.pdm, globals)
        fill(model, rows)
        channelCombo.model = model
        channelCombo.currentIndex = 0
        var channel = rows.length > 0 ? rows[0].channelIndex : 0
        if (fromLoading) {
            typeCombo.currentIndex = 0
            if (!isAddNew) {
                var storedChannel = isUp ? thisFunc.inChannel : thisFunc.additionalInChannel
                var row = Cond.rowIndex(typeRows, "channelTypeIndex", newType)
                if (row < 0) {
                    // a type this page does not offer: shown as "Нет", kept as stored
                    console.warn(AppLog.ui, "Тип канала не найден")
                    channel = storedChannel
                } else {
                    typeCombo.currentIndex = row
                    var at = Cond.rowIndex(rows, "channelIndex", storedChannel)
                    if (at >= 0) {
                        channelCombo.currentIndex = at
                        channel = storedChannel
                    }
                }
            }
        }
        if (isUp) {
            upType = newType
            upChannel = channel
        } else {
            downType = newType
            downChannel = channel
        }
        var storedEdge = Cond.hasBit(thisFunc.configBits, isUp ? Counter.Bit.UpRising : Counter.Bit.DownRising)
        edgeCombo.currentIndex = isAddNew || storedEdge ? 1 : 0
        channelCombo.enabled = loaded || !fromLoading
        typeCombo.enabled = true
    }

    function channelPicked(isUp, index) {
        var model = isUp ? upChannelModel : downChannelModel
        if (index < 0 || index >= model.count)
            return
        if (isUp)
            upChannel = model.get(index).channelIndex
        else
            downChannel = model.get(index).channelIndex
    }

    // ---- loading ----
    function updateAll() {
        if (isAddNew) {
            increaseChannelTypeComboBox.currentIndex = 0
            decreaseChannelTypeComboBox.currentIndex = 0
            increaseChannelTypeComboBox.enabled = true
            decreaseChannelTypeComboBox.enabled = true
            resetToMaxCheckbox.checked = true
            eepromStateComboBox.currentIndex = 0
        } else {
            channelTypeChanged(thisFunc.inChannelType, true, true)
            channelTypeChanged(thisFunc.additionalInChannelType, true, false)
            counterNameField.text = thisFunc.functionName
            counterNameField.lastGood = thisFunc.functionName
            maxValueSpinBox.value = thisFunc.constMaxValueToCompareWith
            minimumValueSpinBox.value = thisFunc.constMinValueToCompareWith
            initialValueSpinBox.value = thisFunc.constValueToCompareWith
            resetToMaxCheckbox.checked = Cond.hasBit(thisFunc.configBits, Counter.Bit.ResetToMaxAtMin)
            resetToMinCheckbox.checked = Cond.hasBit(thisFunc.configBits, Counter.Bit.ResetToMinAtMax)
            eepromStateComboBox.currentIndex = Cond.hasBit(thisFunc.configBits, Counter.Bit.Remember) ? 1 : 0
        }
        loaded = true
        increaseChannelComboBox.enabled = true
        decreaseChannelComboBox.enabled = true
        increaseRiseOrFallEdgeComboBox.enabled = true
        decreaseRiseOrFallEdgeComboBox.enabled = true
        var stored = Counter.readRules(thisFunc)
        for (var i = 0; i < Counter.Rules; ++i)
            overrideRepeater.itemAt(i).load(stored[i])
    }

    // ---- saving ----
    function save() {
        var rules = []
        for (var i = 0; i < Counter.Rules; ++i) {
            var b = overrideRepeater.itemAt(i)
            rules.push({ inChannelType: b.inChannelType, inChannel: b.inChannel, constValue: b.constValue,
                         isTrue: b.isTrue, overrideMode: b.overrideMode })
        }
        Counter.saveCounter(thisFunc, {
            name: counterNameField.text,
            upType: upType, upChannel: upChannel, upEdge: increaseRiseOrFallEdgeComboBox.currentIndex,
            resetToMinAtMax: resetToMinCheckbox.checked,
            downType: downType, downChannel: downChannel, downEdge: decreaseRiseOrFallEdgeComboBox.currentIndex,
            resetToMaxAtMin: resetToMaxCheckbox.checked,
            remember: eepromStateComboBox.currentIndex,
            minimum: minimumValueSpinBox.value, maximum: maxValueSpinBox.value, start: initialValueSpinBox.value,
            rules: rules
        }, isAddNew, countersCount, listIndex)
        DevSettings.pdm.functionsHasChanges = true
        page.onAccepted()
    }

    Connections {
        target: page.saveButton
        function onClicked() { page.save() }
    }
    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.destroyBasicDialog() }
    }

    Component.onCompleted: {
        backgroundItem.color = "#D9D8DE"
        backgroundItem.radius = 10 * s
        if (!AppStyle.isMobile)
            workingHeight = height
        updateBackgroundItemSize()
        var names = [0, 1, 2, 3].map(function(k) { return getKeypadName(k, DevSettings.pdm.keypads) })
        globals = Counter.globalRows(DevSettings.pdm, isAddNew ? -1 : thisFunctionId)
        typeRows = Counter.typeRows(names, globals.length > 0)
        for (var i = 0; i < typeRows.length; ++i)
            channelTypeModel.append(typeRows[i])
        updateAll()
        flick.scrollbar.color = "white"
        if (isAddNew) {
            counterNameField.forceActiveFocus()
            counterNameField.selectAll()
        }
    }

    saveButton.enabled: Counter.nameAccepted(counterNameField.text)

    // ---- the panel ----
    MyFlickable {
        id: flick
        objectName: "counterFlick"
        parent: page.backgroundItem
        width: parent.width
        height: parent.height - 2 * page.saveButton.height
        contentHeight: rulesGroup.y + rulesGroup.height + 2 * grid.spacing
        clip: true
        interactive: !page.iosTyping

        component Caption: BasicLabel {
            color: "#1a1a1a"
            horizontalAlignment: Text.AlignHCenter
        }
        component Choice: MyComboBox {
            width: page.fieldWidth
            height: 55 * page.s
        }
        component Help: BasicButton {
            color: "#333"
            icon.source: "qrc:/VESKO/images/icons/information.svg"
            width: height
            height: 45 * page.s
            x: parent.width + 0.5 * width
            anchors.verticalCenter: parent.verticalCenter
        }
        component Count: MySpinBox {
            width: page.fieldWidth
            height: width / 5
            fontSize: height / 2.2
            spinStepSize: 1
        }

        Grid {
            id: grid
            columns: 2
            spacing: 34 * page.s
            y: spacing
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalItemAlignment: Grid.AlignHCenter
            verticalItemAlignment: Grid.AlignVCenter

            Caption { text: "Имя счетчика" }
            MyTextField {
                id: counterNameField
                objectName: "counterNameField"
                property string lastGood: ""
                width: page.fieldWidth
                height: 55 * page.s
                placeholderText: "название счетчика"
                maximumLength: 38
                borderColor: text.length === 0 ? "red" : AppStyle.borderColor
                onTextEdited: {
                    var kept = TextLimits.refuse(lastGood, text, TextLimits.fieldCapacity(40))
                    if (kept !== text)
                        text = kept
                    lastGood = kept
                }
            }

            Caption { text: "Увеличение\nсчетчика" }
            Choice {
                id: increaseChannelTypeComboBox
                objectName: "increaseChannelTypeComboBox"
                model: channelTypeModel
                enabled: false
                onCurrentIndexChanged: {
                    if (enabled && !page.iosTyping && currentIndex >= 0 && currentIndex < channelTypeModel.count)
                        page.channelTypeChanged(channelTypeModel.get(currentIndex).channelTypeIndex, false, true)
                }
            }
            Caption { text: " "; visible: increaseChannelComboBox.visible }
            Choice {
                id: increaseChannelComboBox
                objectName: "increaseChannelComboBox"
                // the channels' names as they are written
                uppercase: false
                visible: increaseChannelTypeComboBox.currentIndex !== 0
                onCurrentIndexChanged: {
                    if (enabled && !page.iosTyping)
                        page.channelPicked(true, currentIndex)
                }
            }
            Caption { text: " "; visible: increaseRiseOrFallEdgeComboBox.visible }
            Choice {
                id: increaseRiseOrFallEdgeComboBox
                objectName: "increaseRiseOrFallEdgeComboBox"
                model: riseOrFallEdgeModel
                visible: increaseChannelComboBox.visible
                Help {
                    objectName: "increaseEdgeHelpButton"
                    onClicked: page.showHelp(Cond.edgeHelpText, 60000)
                }
            }
            Caption { text: "При макс. значении"; visible: resetToMinCheckbox.visible }
            CheckBoxVesko {
                id: resetToMinCheckbox
                objectName: "resetToMinCheckbox"
                width: page.fieldWidth
                text: "Сбрасывать на минимум"
                visible: increaseChannelComboBox.visible
            }

            Caption { text: "Уменьшение\nсчетчика" }
            Choice {
                id: decreaseChannelTypeComboBox
                objectName: "decreaseChannelTypeComboBox"
                model: channelTypeModel
                enabled: false
                onCurrentIndexChanged: {
                    if (enabled && !page.iosTyping && currentIndex >= 0 && currentIndex < channelTypeModel.count)
                        page.channelTypeChanged(channelTypeModel.get(currentIndex).channelTypeIndex, false, false)
                }
            }
            Caption { text: " "; visible: decreaseChannelComboBox.visible }
            Choice {
                id: decreaseChannelComboBox
                objectName: "decreaseChannelComboBox"
                // the channels' names as they are written
                uppercase: false
                visible: decreaseChannelTypeComboBox.currentIndex !== 0
                onCurrentIndexChanged: {
                    if (enabled && !page.iosTyping)
                        page.channelPicked(false, currentIndex)
                }
            }
            Caption { text: " "; visible: decreaseRiseOrFallEdgeComboBox.visible }
            Choice {
                id: decreaseRiseOrFallEdgeComboBox
                objectName: "decreaseRiseOrFallEdgeComboBox"
                model: riseOrFallEdgeModel
                visible: decreaseChannelComboBox.visible
                Help {
                    objectName: "decreaseEdgeHelpButton"
                    onClicked: page.showHelp(Cond.edgeHelpText, 60000)
                }
            }
            Caption { text: "При мин. значении"; visible: resetToMaxCheckbox.visible }
            CheckBoxVesko {
                id: resetToMaxCheckbox
                objectName: "resetToMaxCheckbox"
                width: page.fieldWidth
                text: "Сбрасывать на макс."
                visible: decreaseChannelComboBox.visible
            }

            Caption { text: "Минимальное" }
            Count {
                id: minimumValueSpinBox
                objectName: "minimumValueSpinBox"
                minimumValue: 0
                maximumValue: maxValueSpinBox.value
                value: 0
            }
            Caption { text: "Максимальное" }
            Count {
                id: maxValueSpinBox
                objectName: "maxValueSpinBox"
                minimumValue: minimumValueSpinBox.value
                maximumValue: Counter.MaxValue
                value: 2
            }
            Caption { text: "При старте PDM" }
            Count {
                id: initialValueSpinBox
                objectName: "initialValueSpinBox"
                minimumValue: 0
                maximumValue: maxValueSpinBox.value
                value: 0
                enabled: eepromStateComboBox.currentIndex === 0
            }
            Caption {
                text: "Запоминать состояние"
                      + (page.eepromMissing ? "<br><font color='#FF0000'>не доступно в данном PDM</font>" : "")
                textFormat: Text.StyledText
            }
            Choice {
                id: eepromStateComboBox
                objectName: "eepromStateComboBox"
                model: noYesModel
                enabled: true
                onCurrentIndexChanged: {
                    if (currentIndex === 1)
                        initialValueSpinBox.value = 0
                }
                Help {
                    objectName: "eepromHelpButton"
                    onClicked: page.showHelp(Cond.eepromHelpText, 30000)
                }
            }
        }

        // ---- the override and lock rules ----
        Rectangle {
            id: rulesGroup
            objectName: "rulesGroup"
            // the title above the frame keeps a row's spacing from the grid
            y: grid.y + grid.height + grid.spacing + rulesTitle.height
            width: 0.9 * flick.width
            height: rulesColumn.height + grid.spacing
            anchors.horizontalCenter: parent.horizontalCenter
            color: "transparent"
            border.width: 1
            border.color: "gray"
            radius: 5 * page.s

            BasicLabel {
                id: rulesTitle
                x: 50 * page.s
                y: -height - 4 * page.s
                color: "#1a1a1a"
                text: "Переназначение, блокировка счетчика(опционально)"
            }
            Help {
                objectName: "rulesHelpButton"
                // in line with the remember selector's help button
                x: (flick.width + grid.width) / 2 + 0.5 * width - rulesGroup.x
                y: -height / 2
                anchors.verticalCenter: undefined
                onClicked: page.showHelp(page.rulesHelp, 60000)
            }

            Column {
                id: rulesColumn
                width: parent.width
                y: grid.spacing / 2

                Repeater {
                    id: overrideRepeater
                    model: Counter.Rules

                    Item {
                        id: block
                        objectName: "ruleBlock" + index

                        property int inChannelType: 0
                        property int inChannel: 0
                        property int constValue: 0
                        property int isTrue: 1
                        property int overrideMode: 0
                        property bool thisInited: false
                        readonly property bool ruleOn: overrideChannelTypeComboBox.currentIndex !== 0
                        readonly property bool lockMode: overrideModeComboBox.currentIndex === 0

                        width: rulesColumn.width
                        height: ruleGrid.height + ruleGrid.spacing
                        enabled: thisInited

                        ListModel { id: mutableModel }

                        // Loads the holder from the record, then the controls (still disabled).
                        function load(rule) {
                            constValue = rule.constValue
                            inChannelType = rule.inChannelType
                            inChannel = rule.inChannel
                            isTrue = rule.isTrue
                            overrideMode = rule.overrideMode
                            overrideChannelTypeComboBox.currentIndex = 0
                            if (page.isAddNew) {
                                overrideTrueFalseComboBox.currentIndex = 1
                                isTrue = 1
                            } else {
                                overrideValueSpinBox.value = constValue
                                overrideModeComboBox.currentIndex = overrideMode
                                overrideTrueFalseComboBox.currentIndex = isTrue
                                var row = Cond.rowIndex(page.typeRows, "channelTypeIndex", inChannelType)
                                if (row >= 0) {
                                    overrideChannelTypeComboBox.currentIndex = row
                                    fillChannels(inChannelType)
                                    var at = Cond.rowIndex(Counter.channelRows(inChannelType, DevSettings.pdm, page.globals),
                                                           "channelIndex", inChannel)
                                    if (at >= 0)
                                        overrideChannelComboBox.currentIndex = at
                                }
                            }
                            thisInited = true
                        }
                        function fillChannels(type) {
                            overrideChannelComboBox.model = null
                            page.fill(mutableModel, Counter.channelRows(type, DevSettings.pdm, page.globals))
                            overrideChannelComboBox.model = mutableModel
                            overrideChannelComboBox.currentIndex = 0
                        }
                        function typePicked(row) {
                            overrideChannelComboBox.enabled = false
                            inChannelType = page.typeRows[row].channelTypeIndex
                            if (row > 0) {
                                fillChannels(inChannelType)
                                inChannel = mutableModel.count > 0 ? mutableModel.get(0).channelIndex : 0
                                overrideChannelComboBox.enabled = true
                                flick.scroll_to_item_vert(block, 20)
                            }
                        }

                        Grid {
                            id: ruleGrid
                            columns: 2
                            spacing: 34 * page.s
                            // half a spacing above and below, so the line between
                            // blocks keeps clear of their rows
                            y: spacing / 2
                            anchors.horizontalCenter: parent.horizontalCenter
                            horizontalItemAlignment: Grid.AlignHCenter
                            verticalItemAlignment: Grid.AlignVCenter

                            Caption { text: "Установить \nзначение счетчика" }
                            Count {
                                id: overrideValueSpinBox
                                objectName: "overrideValueSpinBox"
                                minimumValue: 0
                                maximumValue: Counter.MaxValue
                                value: 0
                                onValueChanged: {
                                    if (block.thisInited)
                                        block.constValue = value
                                }
                            }
                            Caption { text: "Когда"; visible: block.ruleOn }
                            Choice {
                                id: overrideModeComboBox
                                objectName: "overrideModeComboBox"
                                model: overrideModeModel
                                enabled: true
                                visible: block.ruleOn
                                onCurrentIndexChanged: {
                                    if (!block.thisInited)
                                        return
                                    block.overrideMode = currentIndex
                                    overrideTrueFalseComboBox.currentIndex = 0
                                    block.isTrue = 0
                                }
                            }
                            Caption { text: block.ruleOn && block.lockMode ? "Если" : " " }
                            Choice {
                                id: overrideChannelTypeComboBox
                                objectName: "overrideChannelTypeComboBox"
                                model: channelTypeModel
                                enabled: true
                                onCurrentIndexChanged: {
                                    if (block.thisInited && currentIndex >= 0 && currentIndex < page.typeRows.length)
                                        block.typePicked(currentIndex)
                                }
                            }
                            Caption { text: block.lockMode ? "состояние" : " "; visible: block.ruleOn }
                            Choice {
                                id: overrideChannelComboBox
                                objectName: "overrideChannelComboBox"
                                // the channels' names as they are written
                                uppercase: false
                                enabled: true
                                visible: block.ruleOn
                                onCurrentIndexChanged: {
                                    if (block.thisInited && enabled && currentIndex >= 0 && currentIndex < mutableModel.count)
                                        block.inChannel = mutableModel.get(currentIndex).channelIndex
                                }
                            }
                            Caption { text: block.lockMode ? "равно" : " "; visible: block.ruleOn }
                            Choice {
                                id: overrideTrueFalseComboBox
                                objectName: "overrideTrueFalseComboBox"
                                model: block.lockMode ? trueFalseModel : riseFallModel
                                enabled: true
                                visible: block.ruleOn
                                onCurrentIndexChanged: {
                                    if (block.thisInited)
                                        block.isTrue = currentIndex
                                }
                            }
                        }

                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: "gray"
                            opacity: 0.5
                            visible: index < Counter.Rules - 1
                        }
                    }
                }
            }
        }
    }

    // a faint shadow along the lower edge of the scrolling area
    Image {
        parent: page.backgroundItem
        y: flick.height
        z: -1
        width: parent.width
        height: 15 * page.s
        source: "qrc:/VESKO/images/shadows_gradients/d5d5d5.svg"
        opacity: 0.1
    }
}
