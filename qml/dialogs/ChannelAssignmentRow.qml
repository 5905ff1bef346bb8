import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/Capitals.js" as Capitals
import "../utils/ChannelRules.js" as Rules

// One row of the lamp, gear-lamp and action pages: at the left a cell the page
// fills (a lamp icon, a gear mark, a number), then the function's name, the
// type box (what kind of channel drives it) above the input box (which channel),
// and the boxes "Инвертированный" and "Подтяжка". A type with inputs is stored
// together with the input the user then picks; until then the input box wears
// the red pending frame and the function keeps its previous channel whole,
// inversion included. A dash digital input another user holds is dimmed and
// refused.
Rectangle {
    id: row

    // the page (a BaseChannelConfigDialog) and what the row edits
    property BaseChannelConfigDialog page: null
    property VeskoInputAssignment assignment: null
    property int lampId: -1
    property int actionId: -1
    property string caption: ""
    property ListModel typeModel: null
    // sizes in design pixels
    property real markWidth: 150
    property real captionWidth: 250
    property real boxWidth: 300
    // what the page puts into the cell at the left
    default property alias markContent: markCell.data

    readonly property bool isAction: actionId >= 0
    readonly property real s: AppStyle.pixelScale
    readonly property real boxMargin: (AppStyle.basicRowHeight - AppStyle.comboHeight) / 2
    readonly property int shownType: page ? page.selectedChannelType(channelTypeCombo, typeModel)
                                          : VeskoEnums.ChannelType_DisabledFunction
    property bool inputShown: false
    // the stored input is one another user holds too: the row is marked, but no
    // choice of the user waits in it
    property bool storedConflict: false
    readonly property bool hasUnselectedCombo: inputShown && channelInCombo.focusHighlight && !storedConflict

    property alias channelTypeCombo: channelTypeCombo
    property alias channelInCombo: channelInCombo
    property alias invertCheckbox: invertCheckbox
    property alias pulUpCheckbox: pulUpCheckbox
    property alias channelInModel: channelInModel

    width: parent ? parent.width : 0
    height: 1.5 * AppStyle.basicRowHeight + boxMargin
    color: "#1a1a1a"
    clip: true

    // ---- lists ----

    function selectedChannelType() {
        return page.selectedChannelType(channelTypeCombo, typeModel)
    }
    function selectedChannelIndex() {
        return page.selectedChannelIndex(channelInCombo, channelInModel)
    }
    function hasInputRow() {
        var i = channelInCombo.currentIndex
        return i >= 0 && i < channelInModel.count
    }
    function getVeskoInputBusyInfo(inputIndex) {
        return page.getVeskoInputBusyInfo(inputIndex, lampId, actionId)
    }

    function inputEntries(type) {
        var d = page.veskoDescription
        var dash = page.dash
        return Rules.inputEntries(type, {
            pins: d && d["DI"] ? d["DI"] : [],
            busyOf: getVeskoInputBusyInfo,
            canDigitalInputs: type === VeskoEnums.ChannelType_VeskoCanbusDigitalInput ? dash.extra.customCan.canDigitalInputs : null,
            pdmOutputs: type === VeskoEnums.ChannelType_PdmOutputState ? DevSettings.pdm.outputs : null,
            keypads: dash.extra.keypads
        })
    }

    // Rebuilds the input list for the type the type box shows. Initialising, the
    // stored input is selected (none when the list does not offer it) and
    // nothing is written; else the first input is shown, and "Нет" is stored.
    function channelTypeChanged(isInit) {
        var type = selectedChannelType()
        channelInModel.clear()
        inputShown = false
        if (type === VeskoEnums.ChannelType_DisabledFunction) {
            channelInCombo.currentIndex = -1
            if (!isInit)
                storeNone()
            return
        }
        var entries = inputEntries(type)
        for (var i = 0; i < entries.length; ++i)
            channelInModel.append(entries[i])
        var pos = 0
        if (isInit && assignment.inChannelType === type)
            pos = Rules.positionOf(entries, "channelIndex", assignment.inChannel)
        channelInCombo.currentIndex = pos
        inputShown = true
    }

    // ---- storing ----

    // Actions write a field only when it differs; lamps write it anyway.
    function write(field, value) {
        if (isAction && assignment[field] === value)
            return false
        assignment[field] = value
        return true
    }
    function raiseFlag(changed) {
        if (changed || !isAction)
            page.dash.extraSettingsHasChanges = true
    }
    function syncCheckboxes() {
        invertCheckbox.checked = assignment.isInverse
        pulUpCheckbox.checked = assignment.isPullUp
    }

    // The red frame of a choice the user still has to make (or made and had refused).
    function markPending(on) {
        channelInCombo.focusHighlight = on
        storedConflict = false
    }

    function storeNone() {
        var changed = write("inChannelType", VeskoEnums.ChannelType_DisabledFunction)
        changed = write("inChannel", 0) || changed
        changed = write("isInverse", false) || changed
        changed = write("isPullUp", false) || changed
        syncCheckboxes()
        raiseFlag(changed)
        markPending(false)
        page.notifyDigitalInputsBusyStateChanged()
    }

    // A dash input someone else holds is refused with the page's message.
    function checkIfConflicts() {
        if (selectedChannelType() !== VeskoEnums.ChannelType_VeskoInputsState || !hasInputRow())
            return true
        var busy = getVeskoInputBusyInfo(selectedChannelIndex())
        if (!busy.isBusy)
            return true
        page.showInputBusy(busy.ownerIsName ? Capitals.asWritten(busy.ownerName) : busy.ownerName)
        markPending(true)
        return false
    }

    function saveSelected() {
        if (!hasInputRow()) {
            markPending(true)
            return
        }
        var type = selectedChannelType()
        var flags = Rules.flagsOnStore(isAction, type, assignment.isInverse, assignment.isPullUp)
        var changed = write("inChannelType", type)
        changed = write("inChannel", selectedChannelIndex()) || changed
        changed = write("isInverse", flags.isInverse) || changed
        changed = write("isPullUp", flags.isPullUp) || changed
        syncCheckboxes()
        raiseFlag(changed)
        markPending(false)
        page.notifyDigitalInputsBusyStateChanged()
    }

    function typeChosen() {
        if (channelTypeCombo.currentIndex === channelTypeCombo.currentIndexCache) {
            // the type already shown: its list again, with the stored input
            channelTypeChanged(true)
            return
        }
        markPending(true)
        channelTypeChanged(false)
    }

    function inputChosen(index) {
        // a dimmed row: the box went back to the row it showed
        if (channelInCombo.isIndexDisabled(index))
            return
        if (selectedChannelType() === VeskoEnums.ChannelType_DisabledFunction)
            return
        if (checkIfConflicts())
            saveSelected()
    }

    function flagToggled(field, checked) {
        raiseFlag(write(field, checked))
    }

    // ---- refresh ----

    function updateDigitalInputsBusyState() {
        if (selectedChannelType() !== VeskoEnums.ChannelType_VeskoInputsState)
            return
        var saved = assignment.inChannelType === VeskoEnums.ChannelType_VeskoInputsState ? assignment.inChannel : -1
        var held = page.updateDigitalInputsBusyState(saved, channelInCombo, channelInModel, channelTypeChanged)
        if (held && !channelInCombo.focusHighlight) {
            channelInCombo.focusHighlight = true
            storedConflict = true
        } else if (!held && storedConflict) {
            channelInCombo.focusHighlight = false
            storedConflict = false
        }
    }

    function initRow() {
        channelTypeCombo.currentIndex = Rules.positionOf(listRows(typeModel), "channelTypeIndex", assignment.inChannelType)
        channelTypeChanged(true)
        syncCheckboxes()
    }
    function listRows(list) {
        var rows = []
        for (var i = 0; list && i < list.count; ++i)
            rows.push(list.get(i))
        return rows
    }

    ListModel { id: channelInModel }

    Connections {
        target: row.page
        function onDigitalInputsBusyStateChanged() { row.updateDigitalInputsBusyState() }
    }
    Connections {
        target: row.assignment
        function onDataChanged() { row.syncCheckboxes() }
    }

    // ---- look ----

    Item {
        id: markCell
        width: row.markWidth * row.s
        height: row.height
    }

    Rectangle {
        x: row.markWidth * row.s
        width: row.width - x
        height: row.height
        color: "#F4F5F7"
        border.width: 1
        border.color: "lightGray"

        Row {
            x: 50 * row.s
            height: parent.height
            spacing: 30 * row.s

            BasicLabel {
                objectName: "caption"
                width: row.captionWidth * row.s
                height: parent.height
                color: "#1a1a1a"
                wrapMode: Text.WordWrap
                text: row.caption
            }

            Item {
                width: row.boxWidth * row.s
                height: parent.height

                MyComboBox {
                    id: channelTypeCombo
                    objectName: "channelTypeCombo"
                    y: row.boxMargin
                    width: parent.width
                    enabled: true
                    model: row.typeModel
                    onActivated: row.typeChosen()
                }
                MyComboBox {
                    id: channelInCombo
                    objectName: "channelInCombo"
                    // the channels' names as they are written
                    uppercase: false
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: row.boxMargin
                    width: parent.width
                    visible: row.inputShown
                    enabled: row.shownType !== VeskoEnums.ChannelType_DisabledFunction
                    model: channelInModel
                    onActivated: function(index) { row.inputChosen(index) }
                }
            }

            Item {
                width: invertCheckbox.width
                height: parent.height
                visible: !row.isAction || row.shownType === VeskoEnums.ChannelType_VeskoInputsState

                CheckBoxVesko {
                    id: invertCheckbox
                    objectName: "invertCheckbox"
                    y: row.boxMargin
                    text: "Инвертированный"
                    enabled: parent.visible && row.shownType !== VeskoEnums.ChannelType_DisabledFunction
                             && !row.channelInCombo.focusHighlight
                    onToggled: row.flagToggled("isInverse", checked)
                }
                CheckBoxVesko {
                    id: pulUpCheckbox
                    objectName: "pulUpCheckbox"
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: row.boxMargin
                    text: "Подтяжка"
                    enabled: parent.visible && row.shownType === VeskoEnums.ChannelType_VeskoInputsState
                             && !row.channelInCombo.focusHighlight
                    onToggled: row.flagToggled("isPullUp", checked)
                }
            }
        }
    }

    Component.onCompleted: initRow()
}
