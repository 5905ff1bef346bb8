import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/SensorInputs.js" as Inputs

// One row of the sensor sources page: the sensor's icon and name, the source
// combo and, for analog, pulse and CAN sources, the input combo; to the right
// what the row still needs or how the value is calibrated, the row's extra
// editors (fuel-level averaging, manual min/max calibration, stoichiometry) and
// the button that opens the row's panel. A choice is stored only once it is
// complete and free: an analog input with its calibration, a pulse input or CAN
// message that nothing else holds.
Button {
    id: row

    required property int index
    required property string title
    required property int idd
    required property string imgSrc
    // the sources page (AllSensorsConfigDialog)
    property var page: null

    readonly property int sensId: idd
    readonly property int rowIndex: index
    readonly property VeskoSettings dash: page ? page.dash : null
    readonly property TheSensorConfig currentSensor: page ? page.sensorOf(idd) : null
    readonly property bool isCalibrationAvailable: currentSensor !== null && dash !== null
                                                   && Inputs.isManualCalibration(currentSensor, dash.customAnalogSensors)
    readonly property int shownType: channelTypeComboBox.currentChannelTypeSelected
    // the source changed to one with inputs and no input has been picked yet
    property bool awaitingPick: false

    readonly property real s: AppStyle.pixelScale
    readonly property int rowB: AppStyle.basicRowHeight
    readonly property int comboH: AppStyle.comboHeight
    readonly property real detailsX: channelTypeComboBox.x + channelTypeComboBox.width + 30 * s

    property alias channelTypeComboBox: channelTypeComboBox
    property alias channelInComboBox: channelInComboBox
    property alias infoLabel: infoLabel
    property alias configBtn: configBtn
    property alias showCalibration: showCalibration

    objectName: "row_" + idd
    // the row acts through its own controls: Tab passes it by
    focusPolicy: Qt.NoFocus
    height: {
        if (!Inputs.hasInputList(shownType))
            return rowB
        if (isCalibrationAvailable && idd === VeskoEnums.FuelLevel_index)
            return 2.2 * rowB + (rowB - comboH) / 2
        return 1.5 * rowB + (rowB - comboH) / 2
    }
    padding: 0
    opacity: !page || !page.customBackButtonFunction || rowIndex === page.lastRowFocusedIndex ? 1 : 0

    Behavior on height {
        NumberAnimation { duration: 300; easing.type: Easing.OutBounce; easing.amplitude: 0.5 }
    }
    Behavior on opacity {
        NumberAnimation { duration: 250 }
    }

    background: Rectangle {
        color: row.pressed ? "white" : "#F4F5F7"
        border.width: 1
        border.color: "lightGray"
    }
    contentItem: Item {}

    // ---- inputs ----

    function inputList(type) {
        if (type === Inputs.InputSourceAnalog)
            return Inputs.analogInputList(page.veskoDescription)
        if (type === Inputs.InputSourceFrequency)
            return Inputs.pulseInputList(page.veskoDescription, page.lampsConfig, page.actionsConfig, page.lampsInfo)
        if (type === Inputs.InputSourceCustomCan)
            return Inputs.canInputList(page.customCanSettings.canInMessages)
        return []
    }

    function modelPosition(inputIndex) {
        for (var i = 0; i < inModel.count; ++i) {
            if (inModel.get(i).inputIndex === inputIndex)
                return i
        }
        return -1
    }

    function selectedInput() {
        var i = channelInComboBox.currentIndex
        return i >= 0 && i < inModel.count ? inModel.get(i) : null
    }

    // Builds the input list for the source at position pos of the source combo.
    // At creation (isInit) the stored input is selected; one the list does not
    // offer is shown as not chosen and waits for a pick.
    function changeChannelInCombo(pos, isInit) {
        if (pos < 0)
            return
        var combo = channelInComboBox
        combo.shown = false
        combo.uppercase = true
        awaitingPick = false
        var type = typeModel.get(pos).channelType
        if (type === Inputs.InputSourceCustomCan)
            combo.uppercase = false
        var list = inputList(type)
        combo.currentIndex = -1
        inModel.clear()
        combo.isSensorChoosed = true
        if (list.length === 0) {
            combo.isChannelOk = true
            return
        }
        for (var i = 0; i < list.length; ++i)
            inModel.append(list[i])
        var sel = isInit ? Inputs.inputPosition(list, currentSensor.inputSourceIndex) : 0
        combo.isChannelOk = true
        combo.conflictString = ""
        page.updateConflict(idd, false)
        combo.currentIndex = sel
        combo.focusHighlight = false
        if (type === Inputs.InputSourceAnalog) {
            combo.isChannelOk = isInit
            combo.isSensorChoosed = isInit
        } else if (type === Inputs.InputSourceFrequency) {
            combo.isChannelOk = isInit
        }
        if (sel < 0) {
            combo.isChannelOk = false
            combo.focusHighlight = true
            awaitingPick = true
        }
        combo.shown = true
    }

    // The user picked another source.
    function sourceChanged() {
        var pos = channelTypeComboBox.currentIndex
        if (pos < 0)
            return
        var type = typeModel.get(pos).channelType
        channelTypeComboBox.currentChannelTypeSelected = type
        page.clearGearDigitalInputLampsIfNeeded(idd, type)
        changeChannelInCombo(pos, false)
        var choice = Inputs.sourceChoice(type, inModel.count)
        if (choice === "canPrompt") {
            // no CAN message to take from: back to none, which is stored
            channelTypeComboBox.currentIndex = 0
            page.openCanFilterPrompt()
            return
        }
        if (choice === "store")
            Inputs.storeInput(dash, currentSensor, type, 0)
        else if (choice === "single")
            setNewSensorSrc(type, inModel.get(0).inputIndex, channelTypeComboBox.steppingByKey)
        else
            awaitingPick = true
        if (type !== Inputs.InputSourceFrequency) {
            checkInputsConflict()
            if (channelInComboBox.shown && choice !== "single")
                channelInComboBox.isChannelOk = false
        }
    }

    // Stores a picked input when it is free; an analog input goes on to the
    // calibration chooser, a CAN message to its decoder.
    // `byKey`: an arrow or a letter stepped the pin list; the calibration
    // chooser then waits for the row's own button
    function setNewSensorSrc(chType, inIndex, byKey) {
        awaitingPick = false
        checkInputsConflict()
        channelInComboBox.isSensorChoosed = chType !== Inputs.InputSourceAnalog
        if (!channelInComboBox.isChannelOk)
            return
        if (chType !== Inputs.InputSourceAnalog)
            Inputs.storeInput(dash, currentSensor, chType, inIndex)
        if ((chType === Inputs.InputSourceAnalog || chType === Inputs.InputSourceCustomCan) && !byKey)
            configClickedFunction()
    }

    function configClickedFunction() {
        page.lastRowFocusedIndex = rowIndex
        if (idd === VeskoEnums.Gear_index && shownType === Inputs.InputSourceCalculated) {
            createOverlay("qrc:/VESKO/qml/dialogs/GearSettingsDialog.qml", { isFromAllSensorsConfigDialog: true })
            return
        }
        if (idd === VeskoEnums.Gear_index && shownType === Inputs.InputSourceDigital_IO) {
            page.openGearDigitalInputs()
            return
        }
        var input = selectedInput()
        if (!input)
            return
        if (shownType === Inputs.InputSourceAnalog)
            page.openCalibrationChooser(row, currentSensor, input.inputIndex)
        else if (shownType === Inputs.InputSourceFrequency)
            page.openPulsePanel(idd, input.inputIndex)
        else if (shownType === Inputs.InputSourceCustomCan)
            page.openCanDecoder(idd, channelInComboBox.currentText)
    }

    // The calibration chooser stored the pick this row asked for.
    function sensorChoosed() {
        channelInComboBox.isSensorChoosed = true
    }

    function getDigitalInputBusyInfo(inputIndex) {
        return Inputs.digitalInputBusyInfo(inputIndex, page.lampsConfig, page.actionsConfig, page.lampsInfo)
    }

    function checkInputsConflict() {
        var combo = channelInComboBox
        combo.isChannelOk = true
        combo.conflictString = ""
        var input = selectedInput()
        if (!combo.shown || !input) {
            // nothing to judge; an offered list with nothing picked still waits
            if (combo.shown && inModel.count > 0)
                combo.isChannelOk = false
            page.updateConflict(idd, false)
            return
        }
        var r = Inputs.inputConflict(currentSensor, shownType, input.inputIndex, input.text, page.conflictContext())
        combo.conflictString = r.text
        combo.isChannelOk = r.ok && !awaitingPick
        if (!r.ok)
            combo.focusHighlight = true
        // a conflict the stored settings already hold is marked, but only one the
        // user makes here holds Apply back
        page.updateConflict(idd, !r.ok && !Inputs.usesInput(currentSensor, shownType, input.inputIndex))
    }

    // Lamps or actions took or gave back digital inputs: a pulse row marks them
    // again and keeps the input it shows.
    function updateDigitalInputsBusyState() {
        if (shownType !== Inputs.InputSourceFrequency)
            return
        var waiting = awaitingPick
        var shown = selectedInput()
        var remembered = shown ? shown.inputIndex : -1
        changeChannelInCombo(channelTypeComboBox.currentIndex, true)
        if (remembered >= 0)
            channelInComboBox.currentIndex = modelPosition(remembered)
        awaitingPick = waiting && channelInComboBox.currentIndex >= 0
        checkInputsConflict()
    }

    Connections {
        target: row.page
        function onCheckInputsConflictSignal() { row.checkInputsConflict() }
        function onDigitalInputsBusyStateChanged() { row.updateDigitalInputsBusyState() }
    }

    ListModel { id: typeModel }
    ListModel { id: inModel }

    // ---- face ----

    ListIconWrapper {
        id: icon
        icon_src: row.imgSrc
    }

    BasicLabel {
        id: titleLabel
        objectName: "titleLabel"
        x: icon.x + icon.width + 10 * row.s
        width: 190 * row.s
        height: 0.85 * row.rowB
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        // a three-line name in the narrow window shrinks clear of the row's lines
        minimumPixelSize: 8
        textFormat: Text.PlainText
        markedText: row.title
    }

    MyComboBox {
        id: channelTypeComboBox
        objectName: "channelTypeComboBox"

        property bool isInited: false
        property int currentChannelTypeSelected: 0
        readonly property bool isCanWithSingleFilter: currentChannelTypeSelected === Inputs.InputSourceCustomCan
                                                      && inModel.count === 1

        x: titleLabel.x + titleLabel.width + 20 * row.s
        anchors.top: parent.top
        anchors.topMargin: (row.rowB - height) / 2
        width: 300 * row.s
        model: typeModel
        comboColor: currentIndex === 0 ? "#717171" : "#2385b2"

        onCurrentIndexChanged: {
            if (enabled && isInited)
                row.sourceChanged()
        }
        onActivated: function(index) {
            if (index !== currentIndexCache && !isCanWithSingleFilter && channelInComboBox.shown)
                channelInComboBox.focusHighlight = true
        }
        onDownChanged: {
            if (row.page)
                row.page.sourceComboDown = down
        }
    }

    MyComboBox {
        id: channelInComboBox
        objectName: "channelInComboBox"

        property bool shown: false
        property bool isChannelOk: true
        property bool isSensorChoosed: true
        property string conflictString: ""

        x: channelTypeComboBox.x
        anchors.bottom: parent.bottom
        anchors.bottomMargin: (row.rowB - height) / 2
        width: 300 * row.s
        model: inModel
        visible: shown
        enabled: shown

        onActivated: function(index) {
            if (isIndexDisabled(index))
                return
            row.setNewSensorSrc(row.shownType, inModel.get(index).inputIndex, steppingByKey)
            focusHighlight = !isChannelOk
        }
    }

    // ---- details ----

    BasicLabel {
        id: infoLabel
        objectName: "infoLabel"

        readonly property bool isCanSummary: row.shownType === Inputs.InputSourceCustomCan && channelInComboBox.shown
                                             && row.currentSensor !== null
                                             && row.currentSensor.inputDataSource === Inputs.InputSourceCustomCan

        anchors.left: parent.left
        anchors.leftMargin: row.detailsX
        anchors.right: configBtn.left
        anchors.rightMargin: 30 * row.s
        // with editors below it the text keeps to the row's upper line
        readonly property bool upperLineOnly: fuelLevelSettings.visible || row.isCalibrationAvailable

        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: upperLineOnly ? (row.rowB - row.height) / 2 : 0
        height: 0.8 * (upperLineOnly ? row.rowB : row.height)
        visible: row.shownType !== Inputs.InputSourceNo && !additionalSettingsLabel.visible
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 10
        verticalAlignment: upperLineOnly ? Text.AlignTop : Text.AlignVCenter
        textFormat: isCanSummary ? Text.RichText : Text.PlainText
        color: Inputs.infoColor(channelInComboBox.isChannelOk, channelInComboBox.isSensorChoosed)
        // the names of user gauges and calibrations show as written
        markedText: {
            if (!row.currentSensor || !row.dash)
                return ""
            var canText = ""
            if (isCanSummary && row.page.customCanSettings)
                canText = row.page.makeCanDescriptionText(Inputs.canSlotIdFromSensorId(row.idd))
            var pulse = row.shownType === Inputs.InputSourceFrequency && channelInComboBox.currentIndex >= 0
                        && channelInComboBox.currentIndex < inModel.count
                        ? inModel.get(channelInComboBox.currentIndex).inputIndex : -1
            return Inputs.infoText({
                isChannelOk: channelInComboBox.isChannelOk,
                conflictString: channelInComboBox.conflictString,
                isSensorChoosed: channelInComboBox.isSensorChoosed,
                shownType: row.shownType,
                sensor: row.currentSensor,
                pulseInput: pulse,
                inputCaptureCorrection: row.dash.extra.inputCaptureCorrection,
                customAnalogSensors: row.dash.customAnalogSensors,
                canSummary: canText
            })
        }
    }

    Item {
        id: fuelLevelSettings
        objectName: "fuelLevelSettings"
        x: row.detailsX
        width: fuelLevelApproxTimeLabel.width + 10 * row.s + fuelLevelApproxTimeValueSpinBox.width
        height: row.rowB
        anchors.bottom: parent.bottom
        anchors.bottomMargin: channelInComboBox.shown ? (row.rowB - row.comboH) / 2 : (row.height - row.rowB) / 2
        visible: row.idd === VeskoEnums.FuelLevel_index && row.shownType !== Inputs.InputSourceNo
                 && channelInComboBox.isSensorChoosed

        BasicLabel {
            id: fuelLevelApproxTimeLabel
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            height: fuelLevelApproxTimeValueSpinBox.height
            font.pixelSize: 0.4 * height
            color: "#1a1a1a"
            text: "Время\nусреднения"
        }
        MySpinBox {
            id: fuelLevelApproxTimeValueSpinBox
            objectName: "fuelLevelApproxTimeValueSpinBox"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: fuelLevelSettings.height / 2
            width: 4.5 * height
            minimumValue: 0
            maximumValue: 600
            spinStepSize: 10
            value: 10
            units: "сек"
            isTextInputAvailable: false
            enabled: false
            onValueChanged: {
                if (!enabled)
                    return
                row.dash.commonSettings.fuelLevelApproxTime = value / 10
                row.dash.commonSettingsHasChanges = true
            }
        }
    }

    // centred in the row, or else on the lower line
    component CalibrationButton: BasicButton {
        property bool shownNow: false
        property bool centred: false
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        anchors.verticalCenterOffset: centred || !parent ? 0 : (parent.height - AppStyle.basicRowHeight) / 2
        opacity: shownNow ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation { duration: 500 }
        }
    }

    CalibrationButton {
        id: showCalibration
        objectName: "showCalibration"
        property bool isClicked: false
        x: row.detailsX
        centred: row.idd === VeskoEnums.FuelLevel_index
        text: "калибровка"
        shownNow: row.isCalibrationAvailable && !isClicked
        onClicked: {
            if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline)
                isClicked = true
            else
                infoDialog("Вы не подключены к Vesko")
        }
    }
    CalibrationButton {
        id: calibrateMin
        objectName: "calibrateMin"
        x: row.detailsX
        centred: row.idd === VeskoEnums.FuelLevel_index
        text: "мин"
        color: "#2385b2"
        shownNow: row.isCalibrationAvailable && showCalibration.isClicked
        onClicked: veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.AnalogCalibrationCommandMin,
                                                Inputs.manualCalibrationParameter(row.currentSensor))
    }
    CalibrationButton {
        id: calibrateMax
        objectName: "calibrateMax"
        x: calibrateMin.x + calibrateMin.width + width / 3
        centred: row.idd === VeskoEnums.FuelLevel_index
        text: "макс"
        color: "#2385b2"
        shownNow: row.isCalibrationAvailable && showCalibration.isClicked
        onClicked: veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.AnalogCalibrationCommandMax,
                                                Inputs.manualCalibrationParameter(row.currentSensor))
    }

    BasicLabel {
        id: additionalSettingsLabel
        objectName: "additionalSettingsLabel"
        x: row.detailsX
        height: row.rowB / 2
        anchors.verticalCenter: parent.verticalCenter
        color: "gray"
        text: "Стехиометрия"
        visible: row.idd === VeskoEnums.Afr_index && row.shownType === Inputs.InputSourceEcu
    }
    FloatTextField {
        id: additionalSettingsFloatTextField
        objectName: "additionalSettingsFloatTextField"
        anchors.left: additionalSettingsLabel.right
        anchors.leftMargin: 20 * row.s
        anchors.verticalCenter: parent.verticalCenter
        floatFrom: 0
        floatTo: 50
        floatDec: 2
        visible: additionalSettingsLabel.visible
        onValidFloatEntered: {
            row.dash.commonSettings.fuelType_stoichiometry = Math.round(floatValue * 100)
            row.dash.commonSettingsHasChanges = true
        }
    }

    BasicButton {
        id: configBtn
        objectName: "configBtn"
        anchors.right: parent.right
        anchors.rightMargin: height
        anchors.verticalCenter: parent.verticalCenter
        icon.source: "qrc:/VESKO/images/icons/settings/custom_white.svg"
        visible: row.shownType === Inputs.InputSourceAnalog || row.shownType === Inputs.InputSourceFrequency
                 || row.shownType === Inputs.InputSourceDigital_IO || row.shownType === Inputs.InputSourceCalculated
                 || (row.shownType === Inputs.InputSourceCustomCan && channelInComboBox.shown)
        enabled: channelInComboBox.isChannelOk
        onClicked: row.configClickedFunction()
    }

    Component.onCompleted: {
        if (!currentSensor || !page)
            return
        var offered = Inputs.offeredSources(currentSensor, dash.commonSettings.currEcuProtocol, page.ecuName)
        for (var i = 0; i < offered.length; ++i)
            typeModel.append(offered[i])
        var pos = Inputs.sourcePosition(offered, currentSensor.inputDataSource)
        channelTypeComboBox.currentIndex = pos
        channelTypeComboBox.currentChannelTypeSelected = offered[pos].channelType
        changeChannelInCombo(pos, true)
        channelTypeComboBox.isInited = true
        channelTypeComboBox.enabled = true

        if (idd === VeskoEnums.FuelLevel_index) {
            var time = dash.commonSettings.fuelLevelApproxTime * 10
            fuelLevelApproxTimeValueSpinBox.value = time >= 0 && time <= 600 ? time : 10
            fuelLevelApproxTimeValueSpinBox.enabled = true
        }
        var ratio = dash.commonSettings.fuelType_stoichiometry / 100
        additionalSettingsFloatTextField.floatValue = ratio
        additionalSettingsFloatTextField.text = additionalSettingsFloatTextField.displayText(ratio)
        additionalSettingsFloatTextField.floatTo = 50
        additionalSettingsFloatTextField.enabled = true

        // an input stored twice shows at once
        checkInputsConflict()
    }
}
