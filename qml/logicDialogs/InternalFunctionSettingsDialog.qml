import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/ConditionRules.js" as Rules

// The editor of one PDM logic condition, an overlay over the whole window.
//
// Opening: create it on the main window, e.g.
//   createOverlay("qrc:/VESKO/qml/logicDialogs/InternalFunctionSettingsDialog.qml", props)
// with these properties (defaults in brackets):
//   thisFunctionId (0)       slot 0-199 of DevSettings.pdm.functions; ignored for a new condition
//   isAddNew (false)         true: a new condition in the lowest free slot
//   functionParent (FunctionParent_PdmOutput)  VeskoEnums.PdmFunctionParentTypes of the owner
//   parentOutput (0)         output 0-29 (output row or PWM level)
//   parentFunctionsCount (0) the parent's functionsCount at opening (output or global function):
//                            the list position a new condition takes
//   isPwmModeActive (false), functionDutyIndex (0)   a PWM duty level 0-15 of parentOutput
//   parentGlobalFunction (0) slot of the owning global function
//   parentKeypad (0), parentKeypadButtonIndex (0), parentKeypadButtonColor ("red", "green", "blue")
//   master switch: functionParent FunctionParent_PdmMasterShutdown, thisFunctionId =
//   other.masterShutdownFunctionId, isAddNew while its enable bit is clear.
// Results: "Сохранить" writes the slot, links a new condition into its parent (output row,
// PWM level, global function row, keypad lamp or master switch; never the joining operator),
// raises functionsHasChanges (and outputs/keypads/other for the parent it wrote) and then
// emits onAccepted() once. The new slot is entry parentFunctionsCount of the parent's
// functionsOrder. "Отмена", Escape and new settings from the device close it writing nothing;
// so does opening a new condition with no free slot (the limit notice is shown).
BasicDialog {
    id: page
    objectName: "InternalFunctionSettingsDialog"

    // ---- opening properties ----
    property int thisFunctionId: 0
    property bool isAddNew: false
    property int functionParent: VeskoEnums.FunctionParent_PdmOutput
    property int parentOutput: 0
    property int parentFunctionsCount: 0
    property bool isPwmModeActive: false
    property int functionDutyIndex: 0
    property int parentGlobalFunction: 0
    property int parentKeypad: 0
    property int parentKeypadButtonIndex: 0
    property string parentKeypadButtonColor: ""

    // ---- page state ----
    readonly property PdmSettings pdmSettings: DevSettings.pdm
    readonly property var editedSlot: pdmSettings && thisFunctionId >= 0 && thisFunctionId < pdmSettings.functions.length
                                      ? pdmSettings.functions[thisFunctionId] : null
    readonly property bool isMaster: functionParent === VeskoEnums.FunctionParent_PdmMasterShutdown
    property bool isFlash: false
    property bool isToggle: false
    property bool isPulse: false
    property bool isValueCompare: false
    property bool isHysteresis: false
    property real maxPossibleValue: 1024
    property bool isFloatValue: false
    // a stored type the list does not offer stands selected: the slot keeps its record
    property bool keepsStoredRecord: false
    property int typeIndexInForce: -1
    property bool loaded: false

    readonly property real s: AppStyle.pixelScale
    readonly property real fieldWidth: 0.4 * flick.width
    readonly property bool eepromMissing: !veskoKernel.IsPdmEeepromOk && veskoKernel.veskoStatus !== VeskoEnums.VeskoOffline
                                          && veskoKernel.deviceId === VeskoEnums.Device_Ostrel

    isModal: true
    showDialogButtons: true
    showWithAnimation: false
    destroyOnOverlayClick: false
    backgroundItemWidth: width * 0.7
    backgroundItemHeight: 700 * s
    onBackgroundItemWidthChanged: updateBackgroundItemSize()
    onBackgroundItemHeightChanged: updateBackgroundItemSize()

    // ---- lists ----
    ListModel { id: channelTypeModel }
    ListModel { id: inOutModel }
    ListModel { id: operatorsModel }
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

    function fill(model, rows) {
        model.clear()
        for (var i = 0; i < rows.length; ++i)
            model.append(rows[i])
    }
    function rowsOf(model) {
        var rows = []
        for (var i = 0; i < model.count; ++i)
            rows.push(model.get(i))
        return rows
    }
    function selectedType() {
        var row = inChannelTypeComboBox.currentIndex >= 0 && inChannelTypeComboBox.currentIndex < channelTypeModel.count
                  ? channelTypeModel.get(inChannelTypeComboBox.currentIndex) : null
        return row ? row.channelTypeIndex : 0
    }
    function selectedChannel() {
        var i = inChannelComboBox.currentIndex
        return i >= 0 && i < inOutModel.count ? inOutModel.get(i).channelIndex : 0
    }
    function selectedOperator() {
        var i = operatorComboBox.currentIndex
        return i >= 0 && i < operatorsModel.count ? operatorsModel.get(i).operatorIndexBit : 0
    }
    function storedBit(bit) {
        return !isAddNew && editedSlot !== null && Rules.hasBit(editedSlot.configBits, bit)
    }
    function setOperatorFlags(op) {
        var flags = Rules.operatorFlags(op)
        isFlash = flags.isFlash
        isToggle = flags.isToggle
        isPulse = flags.isPulse
        isValueCompare = flags.isValueCompare
        isHysteresis = flags.isHysteresis
    }
    function showHelp(text) {
        createOverlay(infoDialogUrl, { infoMessageText: text, busyTimeout: 60000, ignoreHideBusy: true })
    }

    // ---- loading ----
    function updateAll() {
        var types = Rules.typeRows(functionParent, [0, 1, 2, 3].map(function(k) {
            return getKeypadName(k, pdmSettings.keypads)
        }))
        if (isAddNew) {
            var id = createNewFuncId(pdmSettings.functions)
            if (id < 0) {
                destroyBasicDialog()
                return
            }
            thisFunctionId = id
            fill(channelTypeModel, types)
            hystOffTimeSpinBox.value = 0
            hystOnTimeSpinBox.value = 0
            channelTypeChanged(VeskoEnums.ChannelType_Tic124LogicInput, true)
        } else {
            if (!editedSlot) {
                destroyBasicDialog()
                return
            }
            fill(channelTypeModel, Rules.withStoredType(types, editedSlot.inChannelType))
            hystOnTimeSpinBox.minimumValue = isMaster ? Rules.MasterMinOnTime : 0
            hystOnTimeSpinBox.value = Rules.clampTime(editedSlot.trueDelayHystOrFlash, hystOnTimeSpinBox.minimumValue)
            hystOffTimeSpinBox.value = Rules.clampTime(editedSlot.falseDelayHystOrFlash)
            timeSecOrMinComboBox.currentIndex = storedBit(Rules.Bit.Minutes) ? 1 : 0
            channelTypeChanged(editedSlot.inChannelType, true)
        }
        loaded = true
        flick.scrollbar.color = "white"
    }

    // Rebuilds the panel for a channel type: at opening (fromLoading) or when the user picks one.
    function channelTypeChanged(newChannelType, fromLoading) {
        inChannelComboBox.enabled = false
        operatorComboBox.enabled = false
        inChannelTypeComboBox.enabled = false
        inChannelComboBox.model = emptyModel
        operatorComboBox.model = emptyModel
        var typeRow = fromLoading ? Rules.typeRowIndex(rowsOf(channelTypeModel), newChannelType)
                                  : inChannelTypeComboBox.currentIndex
        var foreign = fromLoading && !isAddNew && typeRow >= 0 && channelTypeModel.get(typeRow).stored === true
        keepsStoredRecord = foreign
        if (!fromLoading || isAddNew)
            hystOnTimeSpinBox.value = 0
        var opts = {
            parentGlobalFunction: functionParent === VeskoEnums.FunctionParent_PdmGlobalFunction ? parentGlobalFunction : -1,
            storedEcuSensor: fromLoading && !isAddNew && newChannelType === VeskoEnums.ChannelType_ECU_CanData
                             ? editedSlot.inChannel : -1
        }
        var sources = foreign ? [] : Rules.sourceRows(newChannelType, pdmSettings, DevSettings.dash, opts)
        var operators = foreign ? [] : Rules.operatorRows(newChannelType)
        fill(inOutModel, sources)
        fill(operatorsModel, operators)
        if (!fromLoading || isAddNew) {
            var preset = Rules.onTimePreset(newChannelType)
            if (preset > 0)
                hystOnTimeSpinBox.value = preset
        }
        inChannelComboBox.model = inOutModel
        operatorComboBox.model = operatorsModel
        inChannelComboBox.currentIndex = 0
        operatorComboBox.currentIndex = 0
        if (!fromLoading) {
            eepromStateComboBox.currentIndex = 0
        } else {
            inChannelTypeComboBox.currentIndex = Math.max(0, typeRow)
            if (!isAddNew) {
                inChannelComboBox.currentIndex = Math.max(0, Rules.rowIndex(sources, "channelIndex", editedSlot.inChannel))
                operatorComboBox.currentIndex = Math.max(0, Rules.rowIndex(operators, "operatorIndexBit",
                                                                           editedSlot.conditionOperator))
            }
        }
        typeIndexInForce = inChannelTypeComboBox.currentIndex
        hystOnTimeSpinBox.minimumValue = isMaster ? Rules.MasterMinOnTime : 0
        if (newChannelType === VeskoEnums.ChannelType_Constant) {
            inChannelComboBox.currentIndex = 1
        } else {
            inChannelComboBox.enabled = true
        }
        operatorComboBox.enabled = true
        inChannelTypeComboBox.enabled = true
        setOperatorFlags(foreign ? -1 : selectedOperator())
        riseOrFallEdgeComboBox.currentIndex = isAddNew || storedBit(Rules.Bit.Rising) ? 1 : 0
        eepromStateComboBox.currentIndex = storedBit(Rules.Bit.Remember) ? 1 : 0
        initialStateComboBox.currentIndex = storedBit(Rules.Bit.ToggleOnStart) ? 1 : 0
        invertResultComboBox.currentIndex = storedBit(Rules.Bit.Invert) ? 1 : 0
        loadCompareValues()
    }

    // Bounds and scaling of the selected source; the stored values of an existing condition.
    function loadCompareValues() {
        if (keepsStoredRecord) {
            saveButton.enabled = true
            return
        }
        var type = selectedType()
        if (inOutModel.count === 0) {
            saveButton.enabled = false
            if (type === VeskoEnums.ChannelType_GlobalCounter)
                infoDialog("список счетчиков пуст")
            else if (type === VeskoEnums.ChannelType_GlobalFunction)
                infoDialog("список глобальных функций пуст")
            return
        }
        saveButton.enabled = true
        var scale = Rules.valueScale(type, selectedChannel(), function(id) { return veskoKernel.getSensor(id) })
        isFloatValue = scale.isFloat
        maxPossibleValue = scale.max
        if (isAddNew || !editedSlot)
            return
        var hysteresis = selectedOperator() === VeskoEnums.IfHysteresis
        var upper = Rules.shownValue(hysteresis ? editedSlot.constMaxValueToCompareWith
                                                : editedSlot.constValueToCompareWith, scale)
        var lower = Rules.shownValue(editedSlot.constMinValueToCompareWith, scale)
        setField(scale.isFloat ? maxValueFloatTextField : maxValueIntTextField, upper)
        if (hysteresis)
            setField(scale.isFloat ? minValueFloatTextField : minValueIntTextField, lower)
    }

    function setField(field, value) {
        field.enabled = false
        if (field === maxValueFloatTextField || field === minValueFloatTextField)
            field.floatValue = value
        else
            field.intValue = Math.round(value)
        field.enabled = true
    }

    // The user picks another operator.
    function operatorChanged() {
        var op = selectedOperator()
        var flags = Rules.operatorFlags(op)
        isFlash = flags.isFlash
        isToggle = flags.isToggle
        isPulse = flags.isPulse
        if (!isPulse && !isFlash)
            timeSecOrMinComboBox.currentIndex = 0
        isValueCompare = flags.isValueCompare
        isHysteresis = flags.isHysteresis
        var time = isFlash || isPulse ? 500 : 0
        hystOnTimeSpinBox.value = time
        hystOffTimeSpinBox.value = time
    }

    // ---- saving ----
    function fieldValue(isFloat, floatField, intField) {
        var v = isFloat ? floatField.floatValue : intField.intValue
        return Math.max(0, Math.min(v, maxPossibleValue))
    }

    function save() {
        var f = editedSlot
        if (!f)
            return
        if (!keepsStoredRecord) {
            if (isAddNew)
                f.reset() // whatever a foreign file left in the free slot goes
            var op = selectedOperator()
            Rules.writeSlot(f, Rules.savedFields({
                type: selectedType(),
                channel: selectedChannel(),
                op: op,
                edge: riseOrFallEdgeComboBox.currentIndex,
                minutes: timeSecOrMinComboBox.currentIndex,
                remember: eepromStateComboBox.currentIndex,
                startOn: initialStateComboBox.currentIndex,
                invert: invertResultComboBox.currentIndex,
                onTime: hystOnTimeSpinBox.value,
                offTime: hystOffTimeSpinBox.value,
                value: fieldValue(isFloatValue, maxValueFloatTextField, maxValueIntTextField),
                lower: fieldValue(isFloatValue, minValueFloatTextField, minValueIntTextField),
                isFloat: isFloatValue
            }))
        }
        Rules.conditionSaved(pdmSettings, page, thisFunctionId, vesko.pdmDescription)
        pdmSettings.functionsHasChanges = true
        page.onAccepted()
    }

    function newConfigDownloadedFromDevice() {
        destroyBasicDialog()
    }

    Connections {
        target: page.saveButton
        function onClicked() { page.save() }
    }
    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.newConfigDownloadedFromDevice() }
    }

    Component.onCompleted: {
        backgroundItem.color = "#D9D8DE"
        backgroundItem.radius = 5 * s
        updateBackgroundItemSize()
        updateAll()
    }

    // ---- the panel ----
    MyFlickable {
        id: flick
        objectName: "conditionFlick"
        parent: page.backgroundItem
        x: 0
        y: 0
        width: parent.width
        height: parent.height - 2 * page.saveButton.height
        contentHeight: Math.max(600 * AppStyle.pixelScale, grid.height + 2 * grid.spacing)
        clip: true

        Grid {
            id: grid
            columns: 2
            spacing: 34 * page.s
            y: spacing
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalItemAlignment: Grid.AlignHCenter
            verticalItemAlignment: Grid.AlignVCenter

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
            }

            Caption {
                text: "Выберите тип источника"
            }
            Choice {
                id: inChannelTypeComboBox
                objectName: "inChannelTypeComboBox"
                model: channelTypeModel
                onCurrentIndexChanged: {
                    if (!enabled || currentIndex < 0 || currentIndex >= channelTypeModel.count)
                        return
                    if (currentIndex === page.typeIndexInForce || channelTypeModel.get(currentIndex).disabled)
                        return
                    page.channelTypeChanged(channelTypeModel.get(currentIndex).channelTypeIndex, false)
                }
            }

            Caption {
                text: page.selectedType() === VeskoEnums.ChannelType_Constant ? " " : "Выберите источник"
                visible: inChannelComboBox.visible
            }
            Choice {
                id: inChannelComboBox
                objectName: "inChannelComboBox"
                // the channels' names as they are written
                uppercase: false
                visible: count > 0
                onCurrentIndexChanged: {
                    if (enabled && page.loaded)
                        page.loadCompareValues()
                }
            }

            Caption {
                text: "выберите оператор условия"
                visible: operatorComboBox.visible
            }
            Choice {
                id: operatorComboBox
                objectName: "operatorComboBox"
                visible: inChannelComboBox.visible
                onCurrentIndexChanged: {
                    if (enabled && page.loaded)
                        page.operatorChanged()
                }
            }

            Caption {
                text: " "
                visible: riseOrFallEdgeComboBox.visible
            }
            Choice {
                id: riseOrFallEdgeComboBox
                objectName: "riseOrFallEdgeComboBox"
                model: riseOrFallEdgeModel
                enabled: true
                visible: page.isPulse || page.isToggle
                Help {
                    objectName: "edgeHelpButton"
                    x: parent.width + 0.5 * width
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: page.showHelp(Rules.edgeHelpText)
                }
            }

            Caption {
                text: " "
                visible: timeSecOrMinComboBox.visible
            }
            Choice {
                id: timeSecOrMinComboBox
                objectName: "timeSecOrMinComboBox"
                enabled: true
                visible: false
                model: ListModel {
                    ListElement { text: "в секундах" }
                    ListElement { text: "в минутах" }
                }
            }

            Caption {
                text: "Запоминать состояние"
                      + (page.eepromMissing ? "<br><font color='#FF0000'>не доступно в данном PDM</font>" : "")
                textFormat: Text.StyledText
                visible: eepromStateComboBox.visible
            }
            Choice {
                id: eepromStateComboBox
                objectName: "eepromStateComboBox"
                model: noYesModel
                enabled: true
                visible: page.isToggle
                onCurrentIndexChanged: {
                    if (currentIndex === 1)
                        initialStateComboBox.currentIndex = 0
                }
                Help {
                    objectName: "eepromHelpButton"
                    x: parent.width + 0.5 * width
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: page.showHelp(Rules.eepromHelpText)
                }
            }

            Caption {
                text: "Состояние при старте PDM"
                visible: initialStateComboBox.visible
            }
            Choice {
                id: initialStateComboBox
                objectName: "initialStateComboBox"
                enabled: eepromStateComboBox.currentIndex === 0
                visible: page.isToggle
                model: ListModel {
                    ListElement { text: "Выкл" }
                    ListElement { text: "Вкл" }
                }
            }

            Caption {
                text: page.isHysteresis ? "Активный если > чем" : "значение для сравнения"
                visible: page.isValueCompare || page.isHysteresis
            }
            Item {
                width: page.fieldWidth
                height: hystOnTimeSpinBox.height
                visible: page.isValueCompare || page.isHysteresis
                FloatTextField {
                    id: maxValueFloatTextField
                    objectName: "maxValueFloatTextField"
                    anchors.fill: parent
                    visible: page.isFloatValue
                    floatFrom: 0
                    floatTo: page.maxPossibleValue
                    floatDec: 2
                    floatValue: 0
                    enabled: true
                }
                IntTextField {
                    id: maxValueIntTextField
                    objectName: "maxValueIntTextField"
                    anchors.fill: parent
                    visible: !page.isFloatValue
                    intFrom: 0
                    intTo: page.maxPossibleValue
                    enabled: true
                }
            }

            Caption {
                text: "Не активный если < чем"
                visible: page.isHysteresis
            }
            Item {
                width: page.fieldWidth
                height: hystOnTimeSpinBox.height
                visible: page.isHysteresis
                FloatTextField {
                    id: minValueFloatTextField
                    objectName: "minValueFloatTextField"
                    anchors.fill: parent
                    visible: page.isFloatValue
                    floatFrom: 0
                    floatTo: page.maxPossibleValue
                    floatDec: 2
                    floatValue: 0
                    enabled: true
                }
                IntTextField {
                    id: minValueIntTextField
                    objectName: "minValueIntTextField"
                    anchors.fill: parent
                    visible: !page.isFloatValue
                    intFrom: 0
                    intTo: page.maxPossibleValue
                    enabled: true
                }
            }

            Caption {
                text: page.isFlash || page.isPulse ? "Время активности" : "Задержка включения"
                visible: hystOnTimeSpinBox.visible
            }
            Caption {
                text: page.isFlash ? "Время не активности" : "Задержка выключения"
                visible: hystOffTimeSpinBox.visible
            }
            MySpinBox {
                id: hystOnTimeSpinBox
                objectName: "hystOnTimeSpinBox"
                width: page.fieldWidth
                height: width / 5
                fontSize: height / 2.2
                visible: !page.keepsStoredRecord && !page.isToggle && operatorComboBox.visible
                minimumValue: 0
                maximumValue: 60000
                spinStepSize: 100
                value: 0
                pseudoFloat: true
                units: timeSecOrMinComboBox.currentIndex === 1 ? "мин" : "сек"
            }
            MySpinBox {
                id: hystOffTimeSpinBox
                objectName: "hystOffTimeSpinBox"
                width: page.fieldWidth
                height: width / 5
                fontSize: height / 2.2
                visible: hystOnTimeSpinBox.visible && !page.isPulse
                minimumValue: 0
                maximumValue: 60000
                spinStepSize: 100
                value: 0
                pseudoFloat: true
                units: hystOnTimeSpinBox.units
            }

            Caption {
                text: "Инвертировать результат"
                visible: invertResultComboBox.visible
            }
            Choice {
                id: invertResultComboBox
                objectName: "invertResultComboBox"
                model: noYesModel
                enabled: true
                visible: !page.keepsStoredRecord && !page.isFlash && !page.isToggle && operatorComboBox.visible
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
