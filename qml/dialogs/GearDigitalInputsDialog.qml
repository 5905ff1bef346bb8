import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/ChannelRules.js" as Rules

// Settings page "Настройка передач": what signals each gear position (the gear
// lamps 32-44: N, R, P, D, M, 1-8) when the gear sensor reads digital inputs.
// The rows edit the same lamp objects as the lamp page; an input a gear lamp
// holds is named by its gear. The sensor sources page below relays
// digitalInputsBusyStateChanged to its own rows.
BaseChannelConfigDialog {
    id: gearPage
    objectName: "GearDigitalInputsDialog"

    readonly property VeskoCustomCanSettings customCanSettings: dash.extra.customCan
    readonly property var gearShortName: Rules.gearShortNames
    readonly property var gearFullName: Rules.gearFullNames

    headerIcon: "qrc:/VESKO/images/icons/settings/button_white.svg"

    function updateAll() {
        fillTypes(channelTypeModel, Rules.lampTypeRows(false))
        offerPdmOutputsIfUsed(channelTypeModel)
        var rows = []
        for (var id = VeskoEnums.Lamp_Gear_Neutral; id <= VeskoEnums.Lamp_Gear_8; ++id)
            rows.push({ gear_index: id })
        fillRows(gearsListModel, rows)
    }

    function checkProblems() { return anyRowPending(gearRows) }

    function getLampNameByIndex(lampIndex) {
        return Rules.gearPageLampName(lampIndex, lampsInfo)
    }

    function showInputBusy(ownerName) {
        infoDialog("данный вход занят, " + ownerName + "\n\nизменения не будут сохранены")
    }

    ListModel { id: gearsListModel }
    ListModel { id: channelTypeModel }

    ChannelList {
        objectName: "gearsList"
        parent: gearPage.backgroundItem
        shadowX: 150 * AppStyle.pixelScale

        Repeater {
            id: gearRows
            objectName: "rows"
            model: gearsListModel
            delegate: ChannelAssignmentRow {
                id: gearRow
                required property int gear_index
                objectName: "lamp_" + gear_index
                page: gearPage
                assignment: gearPage.lampsConfig[gear_index]
                lampId: gear_index
                caption: gearPage.gearFullName[gear_index - VeskoEnums.Lamp_Gear_Neutral]
                typeModel: channelTypeModel

                Item {
                    x: 30 * AppStyle.pixelScale
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1.5 * AppStyle.basicRowHeight
                    height: AppStyle.basicRowHeight

                    BasicLabel {
                        anchors.centerIn: parent
                        width: 0.6 * parent.height
                        height: width
                        horizontalAlignment: Text.AlignHCenter
                        color: "white"
                        font.pixelSize: 0.9 * width
                        text: gearPage.gearShortName[gearRow.gear_index - VeskoEnums.Lamp_Gear_Neutral]
                    }
                }
            }
        }
    }

    Component.onCompleted: dialogTitle.text = "Настройка передач"
}
