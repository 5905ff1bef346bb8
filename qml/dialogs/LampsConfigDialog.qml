import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/ChannelRules.js" as Rules

// Settings page "Настройка лампочек": for every lamp the dash knows, what
// lights it: nothing, one of the dash's digital inputs (inverted, with
// pull-up), one of its CAN bit inputs or, once the settings use them, the state
// of a PDM output. Each choice goes straight into the lamp's object.
BaseChannelConfigDialog {
    id: lampsPage
    objectName: "LampsConfigDialog"

    headerIcon: "qrc:/VESKO/images/icons/settings/button_white.svg"

    function updateAll() {
        fillTypes(channelTypeModel, Rules.lampTypeRows(false))
        offerPdmOutputsIfUsed(channelTypeModel)
        var rows = []
        for (var i = 0; i < lampsInfo.length; ++i)
            rows.push({ lampName: lampsInfo[i].lampName, lampIndex: lampsInfo[i].lampIndex,
                        lampsIcon: lampsInfo[i].icon })
        fillRows(lampsListModel, rows)
    }

    function checkProblems() { return anyRowPending(lampRows) }

    ListModel { id: lampsListModel }
    ListModel { id: channelTypeModel }

    ChannelList {
        id: list
        objectName: "lampsList"
        parent: lampsPage.backgroundItem
        shadowX: 150 * AppStyle.pixelScale

        Repeater {
            id: lampRows
            objectName: "rows"
            model: lampsListModel
            delegate: ChannelAssignmentRow {
                required property int lampIndex
                required property string lampName
                required property string lampsIcon
                objectName: "lamp_" + lampIndex
                page: lampsPage
                assignment: lampsPage.lampsConfig[lampIndex]
                lampId: lampIndex
                caption: lampName
                typeModel: channelTypeModel

                ListIconWrapper {
                    anchors.leftMargin: 30 * AppStyle.pixelScale
                    width: 90 * AppStyle.pixelScale
                    icon_src: lampsIcon
                }
            }
        }
    }

    Component.onCompleted: dialogTitle.text = "Настройка лампочек"
}
