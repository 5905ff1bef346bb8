import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/AnalogSensors.js" as Rules

// Settings page "Пользовательские датчики": the first 20 of the dash's user
// analog sensor definitions, each a row with its name, type and, by type, the
// line's coefficients or a calibration table. The header's multimeter button
// (online only) slides in the panel with the dash's raw input readings, for
// filling a table against the sensor's real values.
BasicDialog {
    id: customAnalogSensorsDialog
    objectName: "CustomAnalogSensorDialog"

    readonly property VeskoSettings dash: DevSettings.dash
    readonly property int tableRowHeight: AppStyle.basicRowHeight * 0.75
    readonly property bool panelOpen: settingsPopUp.isActive
    readonly property bool online: veskoKernel.veskoStatus === VeskoEnums.VeskoOnline
    // rows still to be built; 0 once the page is whole
    readonly property int rowsLeft: rowFeeder.left

    property alias sensorsModel: sensorsModel
    property alias typesModel: typesModel
    property alias sizesModel: sizesModel
    property alias sensorsList: listOfCustomAnalogSensors
    property alias settingsPopUp: settingsPopUp

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/analog_white.svg"
    extraButton: online ? "qrc:/VESKO/images/icons/multimeter_white.svg" : ""

    applyButtonRight.visible: dash.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewVeskoSettings()
    extraButtonRight.onClicked: settingsPopUp.open()

    function customBackButtonAction() {
        settingsPopUp.close()
    }

    // The rows fill in one a turn: each is heavy.
    function reloadAll() {
        var rows = []
        for (var i = 0; i < Rules.definitionsShown; ++i)
            rows.push({})
        rowFeeder.fill(sensorsModel, rows)
    }

    function gotoIndex(idx) {
        scrollAnim.stop()
        var from = listOfCustomAnalogSensors.contentY
        listOfCustomAnalogSensors.positionViewAtIndex(idx, ListView.Beginning)
        var to = listOfCustomAnalogSensors.contentY
        scrollAnim.from = from
        scrollAnim.to = to
        scrollAnim.start()
    }

    function rawDataRecieved(rawAdcData) {
        settingsPopUp.showReadings(rawAdcData)
    }

    ListModel { id: sensorsModel }
    RowFeeder {
        id: rowFeeder
        perTurn: 1
    }
    ListModel { id: typesModel }
    ListModel { id: sizesModel }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { customAnalogSensorsDialog.reloadAll() }
        function onNewRawAdcDataRecievedFromVesko(rawAdcData) { customAnalogSensorsDialog.rawDataRecieved(rawAdcData) }
    }

    Rectangle {
        id: content
        objectName: "content"
        parent: customAnalogSensorsDialog.backgroundItem
        anchors.fill: parent
        color: customAnalogSensorsDialog.panelOpen ? "#333" : "#F4F5F7"

        ListView {
            id: listOfCustomAnalogSensors
            objectName: "listOfCustomAnalogSensors"
            anchors.fill: parent
            clip: true
            model: sensorsModel
            interactive: !customAnalogSensorsDialog.panelOpen
            enabled: !customAnalogSensorsDialog.panelOpen
            cacheBuffer: 50 * AppStyle.basicRowHeight
            boundsBehavior: Flickable.StopAtBounds
            delegate: CustomAnalogSensorRow {
                tableRowHeight: customAnalogSensorsDialog.tableRowHeight
                pageWidth: content.width
                contentHeight: content.height
                panelOpen: customAnalogSensorsDialog.panelOpen
                typesModel: customAnalogSensorsDialog.typesModel
                sizesModel: customAnalogSensorsDialog.sizesModel
                onTableOpened: function(idx) { customAnalogSensorsDialog.gotoIndex(idx) }
            }
        }

        NumberAnimation {
            id: scrollAnim
            target: listOfCustomAnalogSensors
            property: "contentY"
            duration: 400
            easing.type: Easing.Linear
        }
    }

    RawInputsPanel {
        id: settingsPopUp
        page: customAnalogSensorsDialog
    }

    Component.onCompleted: {
        dialogTitle.text = "Здесь можно добавить свои датчики"
        for (var t = 0; t < Rules.typeTexts.length; ++t)
            typesModel.append({ text: Rules.typeTexts[t] })
        var sizes = Rules.tableSizes()
        for (var s = 0; s < sizes.length; ++s)
            sizesModel.append(sizes[s])
        reloadAll()
    }
}
