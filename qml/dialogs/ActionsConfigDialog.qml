import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/ChannelRules.js" as Rules

// Settings page "Настройка действий": what triggers each of the dash's five
// built-in actions: nothing, one of its digital inputs (inverted, with
// pull-up), a button of CAN keypad 1 or 2, or one of its CAN bit inputs. A
// field is written only when it changes.
BaseChannelConfigDialog {
    id: actionsPage
    objectName: "ActionsConfigDialog"

    function rebuildChannelTypeModel() {
        channelTypeModel.clear()
        var rows = Rules.actionTypeRows(function(k) { return getKeypadName(k, actionsPage.dash.extra.keypads) })
        for (var i = 0; i < rows.length; ++i)
            channelTypeModel.append(rows[i])
    }

    function getKeypadButtonsCount(keypadIndex) {
        var keypads = dash.extra.keypads
        return keypadIndex >= 0 && keypadIndex < keypads.length ? Rules.keypadButtonCount(keypads[keypadIndex].keypadType) : 0
    }

    function updateAll() {
        rebuildChannelTypeModel()
        var rows = []
        for (var i = 0; i < VeskoEnums.MAXID_Action; ++i)
            rows.push({ actionName: getStandardActionName(i), actionIndex: i })
        fillRows(actionsListModel, rows)
    }

    function checkProblems() { return anyRowPending(actionRows) }

    function showInputBusy(ownerName) {
        createDialog({ dialogTitle: "Внимание", dialogText: "Данный вход занят: " + ownerName + "\n\nИзменения не будут сохранены" })
    }

    ListModel { id: actionsListModel }
    ListModel { id: channelTypeModel }

    ChannelList {
        objectName: "actionsList"
        parent: actionsPage.backgroundItem
        shadowX: 80 * AppStyle.pixelScale

        Repeater {
            id: actionRows
            objectName: "rows"
            model: actionsListModel
            delegate: ChannelAssignmentRow {
                id: actionRow
                required property int actionIndex
                required property string actionName
                objectName: "action_" + actionIndex
                page: actionsPage
                assignment: actionsPage.actionsConfig[actionIndex]
                actionId: actionIndex
                caption: actionName
                typeModel: channelTypeModel
                markWidth: 80
                captionWidth: 300
                boxWidth: 340

                BasicLabel {
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    color: "#F4F5F7"
                    text: actionRow.actionIndex + 1
                }
            }
        }
    }

    Component.onCompleted: dialogTitle.text = "Настройка действий"
}
