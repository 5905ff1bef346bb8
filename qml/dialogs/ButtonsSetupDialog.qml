import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/ChannelRules.js" as Rules

// Settings page "Настройка кнопок и других логических входов": the 16 inputs of
// the input-expansion module, each switching one lamp or gear indication of the
// dash, directly or inverted. A byte per input: bits 0-6 the indicator, bit 7
// the inversion. A stored indicator the list does not offer (a user lamp) shows
// no row and keeps its id when only the inversion is changed.
BasicDialog {
    id: moduleDigitalInputsDialog
    objectName: "ButtonsSetupDialog"

    readonly property ThePreferenceTransport common: DevSettings.dash.commonSettings
    property bool inited: false

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/button_white.svg"

    applyButtonRight.visible: DevSettings.dash.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewVeskoSettings()

    function updateAll() {
        inited = false
        if (indicatorModel.count === 0) {
            var indicators = Rules.moduleIndicatorRows()
            for (var k = 0; k < indicators.length; ++k)
                indicatorModel.append(indicators[k])
        }
        inputsListModel.clear()
        var rows = Rules.moduleInputRows(common.input16ChannelModuleSettings)
        for (var i = 0; i < rows.length; ++i)
            inputsListModel.append(rows[i])
        inited = true
    }

    function storeByte(input, value) {
        if (!inited)
            return
        var bytes = common.input16ChannelModuleSettings
        bytes[input] = value
        common.input16ChannelModuleSettings = bytes
        DevSettings.dash.commonSettingsHasChanges = true
    }

    ListModel { id: inputsListModel }
    ListModel { id: indicatorModel }

    ListView {
        id: inputsList
        objectName: "inputsList"
        parent: moduleDigitalInputsDialog.backgroundItem
        anchors.fill: parent
        clip: true
        model: inputsListModel
        cacheBuffer: 10 * AppStyle.basicRowHeight

        delegate: Button {
            id: inputRow
            required property int index
            required property string title
            required property int actionIndex
            required property bool isInverted

            objectName: "input_" + index
            width: inputsList.width
            height: AppStyle.basicRowHeight
            padding: 0
            clip: true
            contentItem: Item {}
            background: Rectangle {
                color: inputRow.pressed ? "white" : "#F4F5F7"
                border.width: 1
                border.color: "lightGray"
            }

            function storedByte() {
                return moduleDigitalInputsDialog.common.input16ChannelModuleSettings[index]
            }

            Row {
                x: inputRow.height / 2
                height: inputRow.height

                BasicLabel {
                    height: parent.height
                    color: "#1a1a1a"
                    text: inputRow.title
                }
                Item { width: inputRow.height; height: 1 }
                MyComboBox {
                    id: indicatorCombo
                    objectName: "indicatorCombo"
                    anchors.verticalCenter: parent.verticalCenter
                    width: inputRow.width / 4
                    height: 0.55 * inputRow.height
                    model: indicatorModel
                    currentIndex: Rules.positionOf(Rules.moduleIndicatorRows(), "idd", inputRow.actionIndex)
                    onActivated: function(i) {
                        if (!enabled)
                            return
                        moduleDigitalInputsDialog.storeByte(inputRow.index, Rules.moduleByte(indicatorModel.get(i).idd,
                                                                                              invertedBox.checked))
                    }
                    Component.onCompleted: enabled = true
                }
                Item { width: inputRow.height / 2; height: 1 }
                CheckBoxVesko {
                    id: invertedBox
                    objectName: "invertedBox"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Инвертированный"
                    checked: inputRow.isInverted
                    enabled: false
                    onToggled: {
                        var id = Rules.moduleIndicatorId(inputRow.storedByte())
                        moduleDigitalInputsDialog.storeByte(inputRow.index, Rules.moduleByte(id, checked))
                    }
                    Component.onCompleted: enabled = true
                }
            }
        }
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { moduleDigitalInputsDialog.updateAll() }
    }

    Component.onCompleted: {
        dialogTitle.text = "Настройка кнопок и других логических входов"
        updateAll()
    }
}
