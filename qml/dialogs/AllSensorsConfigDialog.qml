import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/CanDecoder.js" as Can
import "../utils/SensorInputs.js" as Inputs

// Settings page "Настройка данных, для всех активных показателей": one row per
// named user gauge and per built-in sensor that can take its value from outside.
// Each row chooses the sensor's source and input; its details say what is
// missing or how the value is calibrated. Three side panels slide in over the
// rows: the calibration chooser, the pulse coefficient and the CAN decoder.
// Every choice goes straight into the dash model and raises its flag; Apply
// sends the changed sections. A taken input is refused and keeps Apply grey.
BasicDialog {
    id: sensorsInputsConfigDialog
    objectName: "AllSensorsConfigDialog"

    readonly property VeskoSettings dash: DevSettings.dash

    // rows still to be built; 0 once the page is whole
    readonly property int rowsLeft: rowFeeder.left
    property bool isHaveConflicts: false
    property var conflictsMap: ({})
    readonly property var veskoDescription: veskoKernel.veskoDescription
    readonly property var veskoStandartSensors: dash ? dash.sensors : []
    readonly property var veskoCustomSensors: dash ? dash.customSensors : []
    readonly property var actionsConfig: dash ? dash.extra.actions : []
    readonly property var lampsConfig: dash ? dash.extra.lamps : []
    readonly property var lampsInfo: veskoKernel.lampsInfo
    property VeskoCustomCanSettings customCanSettings: dash ? dash.extra.customCan : null
    property int lastRowFocusedIndex: 0
    // a row's source combo is pulled down: the list stays put
    property bool sourceComboDown: false
    readonly property string ecuName: dash ? Inputs.ecuName(veskoKernel.ecuList_Vesko, dash.commonSettings.currEcuProtocol) : ""
    readonly property string pageTitle: "Настройка данных, для всех активных показателей"

    // the row that opened the calibration chooser and waits for its choice
    property Item chooserRow: null

    signal checkInputsConflictSignal()
    signal digitalInputsBusyStateChanged()

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/custom_white.svg"
    extraButton: customCanPopup.isActive ? "" : "qrc:/VESKO/images/icons/plusIcon_white.svg"

    // ---- rows ----

    function loadModel() {
        // the rows fill in a little at a time: each is heavy, and there are many
        rowFeeder.fill(sensorsListModel,
                       Inputs.sensorRows(dash.sensors, dash.customSensors, veskoKernel.analogGroupsNames.length))
        analogTablesListModel.clear()
        var tables = Inputs.canCalibrationTables(dash.customAnalogSensors)
        for (var i = 0; i < tables.length; ++i)
            analogTablesListModel.append(tables[i])
    }

    function refreshModel() {
        customBackButtonAction()
        clearConflicts()
        loadModel()
        listOfSensors.currentIndex = 0
        listOfSensors.positionViewAtBeginning()
    }

    function updateConflict(sensorID, isConflict) {
        var map = conflictsMap
        map[sensorID] = isConflict
        var any = false
        for (var id in map) {
            if (map[id])
                any = true
        }
        conflictsMap = map
        isHaveConflicts = any
    }

    function clearConflicts() {
        conflictsMap = {}
        isHaveConflicts = false
    }

    // What the conflict rules compare a row's input with.
    function conflictContext() {
        return { sensors: veskoStandartSensors, customSensors: veskoCustomSensors, lamps: lampsConfig,
                 actions: actionsConfig, lampsInfo: lampsInfo, customAnalogSensors: dash.customAnalogSensors }
    }

    function sensorOf(sensorId) {
        return Inputs.sensorOf(sensorId, veskoStandartSensors, veskoCustomSensors)
    }

    // ---- gear lamps ----

    function clearGearDigitalInputLamps() {
        if (!Inputs.clearGearLamps(lampsConfig))
            return
        dash.extraSettingsHasChanges = true
        digitalInputsBusyStateChanged()
        checkInputsConflictSignal()
    }

    function clearGearDigitalInputLampsIfNeeded(sensorId, newInputSource) {
        if (sensorId === VeskoEnums.Gear_index && newInputSource !== VeskoEnums.InputSourceDigital_IO)
            clearGearDigitalInputLamps()
    }

    // ---- side panels and pages ----

    function customBackButtonAction() {
        if (customCanPopup.isActive)
            customCanSettingsChanged()
        freqInputSettingsPopUp.isActive = false
        adcInputSettingsPopUp.isActive = false
        customCanPopup.isActive = false
        chooserRow = null
        customBackButtonFunction = false
    }

    function openCalibrationChooser(row, sensor, inputIndex) {
        customBackButtonFunction = true
        adcInputSettingsPopUp.currentSensIndex = sensor.sensorID
        adcInputSettingsPopUp.inputIndex = inputIndex
        var model = adcInputSettingsPopUp.adcSensorsListModel
        model.clear()
        var entries = Inputs.calibrationEntries(sensor, inputIndex, dash.customAnalogSensors)
        for (var i = 0; i < entries.length; ++i)
            model.append(entries[i])
        chooserRow = row
        adcInputSettingsPopUp.isActive = true
    }

    function calibrationChosen(entry) {
        var sensor = sensorOf(adcInputSettingsPopUp.currentSensIndex)
        if (!sensor)
            return
        if (sensor.sensorID === VeskoEnums.Gear_index)
            clearGearDigitalInputLamps()
        Inputs.storeCalibration(dash, sensor, entry, adcInputSettingsPopUp.inputIndex)
        checkInputsConflictSignal()
        var row = chooserRow
        chooserRow = null
        adcInputSettingsPopUp.sensorChoosedSignal()
        if (row)
            row.sensorChoosed()
        customBackButtonAction()
    }

    function openPulsePanel(sensorId, pulseInput) {
        customBackButtonFunction = true
        freqInputSettingsPopUp.open(sensorId, pulseInput)
    }

    function openCanDecoder(sensorId, messageText) {
        customBackButtonFunction = true
        customCanPopup.can_id_txt = messageText
        customCanPopup.prepareCustomCanPopup(sensorId)
    }

    function makeCanDescriptionText(slot) {
        var records = customCanSettings.canAnalogInputs
        return slot >= 0 && slot < records.length ? Can.summary(records[slot], customCanSettings.canInMessages) : ""
    }

    // Pushes a page and, one turn of the event loop later, relays its signal.
    function pushAndListen(component, signalName, handler) {
        settingsStackView.push(component)
        Qt.callLater(function() {
            var top = settingsStackView.currentItem
            if (top && top[signalName] && typeof top[signalName].connect === "function")
                top[signalName].connect(handler)
        })
    }

    function openGearDigitalInputs() {
        pushAndListen(settingsStackView.pages.gearDigitalInputsDialog, "digitalInputsBusyStateChanged", function() {
            sensorsInputsConfigDialog.digitalInputsBusyStateChanged()
            sensorsInputsConfigDialog.checkInputsConflictSignal()
        })
    }

    function openCanFilterPrompt() {
        createDialog({
            dialogTitle: "Не настроен ни один CAN Фильтр",
            dialogText: "Перейти к настройкам CAN фильтров?",
            isCancelBtnVisible: true
        }, function() {
            settingsStackView.push(settingsStackView.pages.canInputMessagesDialog, { parentDev: VeskoEnums.Device_Vesko7 })
        })
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { sensorsInputsConfigDialog.refreshModel() }
    }

    applyButtonRight.visible: dash !== null && dash.hasChanges
    applyButtonRight.enabled: !isHaveConflicts
    applyButtonRight.onClicked: veskoKernel.applyNewVeskoSettings()
    extraButtonRight.onClicked: pushAndListen(settingsStackView.pages.userCustomSensorDialog, "customHasChangesSignal",
                                              refreshModel)

    ListModel { id: sensorsListModel }
    RowFeeder {
        id: rowFeeder
        perTurn: 2
    }
    ListModel { id: analogTablesListModel }

    Item {
        id: content
        parent: sensorsInputsConfigDialog.backgroundItem
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            color: sensorsInputsConfigDialog.customBackButtonFunction ? "#333" : "#F4F5F7"
        }

        ListView {
            id: listOfSensors
            objectName: "listOfSensors"
            anchors.fill: parent
            clip: true
            model: sensorsListModel
            cacheBuffer: 20 * AppStyle.basicRowHeight
            highlightFollowsCurrentItem: true
            highlightMoveDuration: 500
            highlightRangeMode: ListView.ApplyRange
            highlight: Item {}
            interactive: !sensorsInputsConfigDialog.sourceComboDown
            delegate: SensorSourceRow {
                page: sensorsInputsConfigDialog
                width: listOfSensors.width
            }
        }

        // a press beside the chooser or the coefficient panel closes it
        MouseArea {
            objectName: "panelClickCatcher"
            z: 99998
            height: parent.height
            width: parent.width - (adcInputSettingsPopUp.isActive ? adcInputSettingsPopUp.width
                                   : freqInputSettingsPopUp.isActive ? freqInputSettingsPopUp.width : 0)
            visible: adcInputSettingsPopUp.isActive || freqInputSettingsPopUp.isActive
            onClicked: sensorsInputsConfigDialog.customBackButtonAction()
        }

        SensorCalibrationChooser {
            id: adcInputSettingsPopUp
            onChosen: function(entry) { sensorsInputsConfigDialog.calibrationChosen(entry) }
        }

        PulseCoefficientPanel {
            id: freqInputSettingsPopUp
            dash: sensorsInputsConfigDialog.dash
        }

        CanDecoderPanel {
            id: customCanPopup
            customCanSettings: sensorsInputsConfigDialog.customCanSettings
            tablesModel: analogTablesListModel
        }
    }

    Component.onCompleted: {
        dialogTitle.text = Qt.binding(function() {
            return customCanPopup.isActive
                ? "Прием <- " + dash.getSensorName(customCanPopup.sensID) + " <- " + customCanPopup.can_id_txt
                : pageTitle
        })
        refreshModel()
    }
}
