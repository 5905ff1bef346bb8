import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/ChannelRules.js" as Rules

// The common base of the pages that choose what drives the dash's lamps, gear
// lamps and built-in actions. It holds the model lists they edit, the names of
// lamps and actions, the rule that gives each dash digital input to one user
// only (a pulse sensor, a lamp or an action), the signal on which every row
// rebuilds its input list, Apply, the question before leaving a row unchosen
// and the reload when new settings arrive. The derived page puts its rows into
// backgroundItem and supplies updateAll() and checkProblems().
BasicDialog {
    id: base

    readonly property VeskoSettings dash: DevSettings.dash
    readonly property var lampsInfo: veskoKernel.lampsInfo
    readonly property var lampsConfig: dash.extra.lamps
    readonly property var actionsConfig: dash.extra.actions
    readonly property var veskoDescription: veskoKernel.veskoDescription
    readonly property var veskoStandartSensors: dash.sensors
    readonly property var veskoCustomSensors: dash.customSensors

    // rows still to be built; 0 once the page is whole
    readonly property int rowsLeft: rowFeeder.left

    // an assignment on this page changed: every row rebuilds its dash input list
    signal digitalInputsBusyStateChanged()

    fullScreen: true
    customBackButtonFunction: true

    applyButtonRight.visible: dash.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewVeskoSettings()

    function notifyDigitalInputsBusyStateChanged() {
        digitalInputsBusyStateChanged()
    }

    // Hooks of the derived page: fill the rows from the model (through fillRows);
    // whether a row waits for an input choice.
    function updateAll() {}
    function checkProblems() { return false }

    // Puts the rows into the list a few at a time (a long list would otherwise
    // freeze the window while it is built).
    function fillRows(model, rows) {
        rowFeeder.fill(model, rows)
    }

    // Fills the page; once every row is there, each checks its stored input once, so
    // that two users stored on one input both open marked.
    function reload() {
        updateAll()
    }

    RowFeeder {
        id: rowFeeder
        onFilled: base.notifyDigitalInputsBusyStateChanged()
    }

    function customBackButtonAction() {
        if (!checkProblems()) {
            destroyBasicDialog()
            return
        }
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Некоторые изменения не будут применены\n\nВы не выбрали пункт списка\n(отмечено красным цветом)!\n\nВсе равно выйти?",
            isCancelBtnVisible: true
        }, function() { base.destroyBasicDialog() })
    }

    // The message on a dash input another user holds; the pages word it their way.
    function showInputBusy(ownerName) {
        createDialog({ dialogTitle: "Внимание", dialogText: "Данный вход занят: " + ownerName + "\n\nизменения не будут сохранены" })
    }

    function rowOf(box, list) {
        var i = box ? box.currentIndex : -1
        return list && i >= 0 && i < list.count ? list.get(i) : null
    }

    function selectedChannelType(typeBox, typeList) {
        var row = rowOf(typeBox, typeList)
        return row ? row.channelTypeIndex : VeskoEnums.ChannelType_DisabledFunction
    }

    function selectedChannelIndex(inputBox, inputList) {
        var row = rowOf(inputBox, inputList)
        return row ? row.channelIndex : 0
    }

    function getStandardActionName(actionIndex) {
        return Rules.actionName(actionIndex)
    }

    function getLampNameByIndex(lampIndex) {
        return Rules.lampName(lampIndex, lampsInfo)
    }

    function getVeskoInputBusyInfo(inputIndex, skipLampIndex, skipActionIndex) {
        var ctx = { sensors: veskoStandartSensors, customSensors: veskoCustomSensors,
                    lamps: lampsConfig, actions: actionsConfig }
        return Rules.inputBusyInfo(inputIndex, ctx, skipLampIndex, skipActionIndex,
                                   function(id) { return base.getLampNameByIndex(id) },
                                   function(i) { return base.getStandardActionName(i) })
    }

    // Rebuilds one row's input list with fresh busy marks and selects the stored
    // input again; true when another user holds that input.
    function updateDigitalInputsBusyState(savedChannelIndex, inputBox, inputList, channelTypeChanged) {
        channelTypeChanged(true)
        for (var i = 0; i < inputList.count; ++i) {
            if (inputList.get(i).channelIndex === savedChannelIndex) {
                inputBox.currentIndex = i
                break
            }
        }
        var row = rowOf(inputBox, inputList)
        return row !== null && row.disabled === true
    }

    // Whether a row of the repeater waits for an input choice.
    function anyRowPending(rows) {
        for (var i = 0; i < rows.count; ++i) {
            var r = rows.itemAt(i)
            if (r && r.hasUnselectedCombo)
                return true
        }
        return false
    }

    // Fills a type list the first time; later fills keep it (and a PDM row added to it).
    function fillTypes(typeList, rows) {
        if (typeList.count > 0)
            return
        for (var i = 0; i < rows.length; ++i)
            typeList.append(rows[i])
    }

    // Offers the PDM outputs in a type list once some lamp uses them; the row stays.
    function offerPdmOutputsIfUsed(typeList) {
        if (!Rules.usesPdmOutputs(lampsConfig))
            return
        for (var i = 0; i < typeList.count; ++i) {
            if (typeList.get(i).channelTypeIndex === VeskoEnums.ChannelType_PdmOutputState)
                return
        }
        typeList.append(Rules.typePdmOutputs)
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { base.reload() }
    }

    Component.onCompleted: reload()
}
