import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/ChannelRules.js" as Rules

// Settings page "Здесь можно управлять настройками выходов": the dash's three
// switched outputs side by side. Each has no function or works as a fan with
// hysteresis: on and off by one sensor's value against two thresholds. Opening
// the page stores nothing: a stored mode or source the lists do not offer shows
// no row until the user chooses one.
BasicDialog {
    id: page
    objectName: "OutputPortConfigDialog"

    readonly property ThePreferenceTransport common: DevSettings.dash.commonSettings

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/fans_white.svg"

    applyButtonRight.visible: DevSettings.dash.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewVeskoSettings()

    function storeValue(port, index, value) {
        common.setFansSettingsValue(port, index, value)
        DevSettings.dash.commonSettingsHasChanges = true
    }

    function ensureModes() {
        if (modeModel.count > 0)
            return
        for (var i = 0; i < Rules.fanModeRows.length; ++i)
            modeModel.append(Rules.fanModeRows[i])
    }

    ListModel { id: modeModel }

    Item {
        id: frame
        parent: page.backgroundItem
        width: 0.95 * parent.width
        height: parent.height
        anchors.horizontalCenter: parent.horizontalCenter

        Repeater {
            id: columns
            model: page.common.fansSettings.length

            delegate: Item {
                id: panel
                required property int index
                readonly property int portN: index
                property bool inited: false
                readonly property real s: AppStyle.pixelScale

                objectName: "output_" + index
                width: frame.width / 3
                height: 0.9 * frame.height
                x: width * index
                anchors.verticalCenter: frame.verticalCenter
                clip: true

                property alias modeCombo: modeCombo
                property alias sourceCombo: sourceCombo
                property alias onField: onField
                property alias offField: offField

                function stored(i) {
                    return page.common.fansSettings[portN][i]
                }

                // Rebuilds the source list for mode `config` and selects the stored
                // source. After the user's change of mode a source the list does not
                // offer gives way to the first row, which is stored.
                function loadSourceModel(config, byUser) {
                    sourceCombo.enabled = false
                    sourceModel.clear()
                    var rows = Rules.fanSourceRows(config, DevSettings.dash.sensors, DevSettings.dash.customSensors)
                    for (var i = 0; i < rows.length; ++i)
                        sourceModel.append(rows[i])
                    var pos = Rules.positionOf(rows, "idd", stored(VeskoEnums.Output_SourceIndex))
                    if (pos < 0 && byUser) {
                        pos = 0
                        page.storeValue(portN, VeskoEnums.Output_SourceIndex, rows[0].idd)
                    }
                    sourceCombo.currentIndex = pos
                    sourceCombo.enabled = modeCombo.currentIndex > 0
                }

                function reloadData() {
                    inited = false
                    page.ensureModes()
                    modeCombo.enabled = false
                    modeCombo.currentIndex = Rules.positionOf(Rules.fanModeRows, "idd", stored(VeskoEnums.Output_Config))
                    modeCombo.enabled = true
                    loadSourceModel(modeCombo.currentIndex > 0 ? Rules.Output_Fan : Rules.Output_No, false)
                    onField.enabled = false
                    offField.enabled = false
                    onField.intValue = stored(VeskoEnums.Output_OnValue)
                    onField.text = String(onField.intValue)
                    offField.intValue = stored(VeskoEnums.Output_OffValue_Interval)
                    offField.text = String(offField.intValue)
                    inited = true
                    onField.enabled = true
                    offField.enabled = true
                }

                function modeChosen(row) {
                    if (!inited)
                        return
                    var mode = modeModel.get(row).idd
                    if (mode !== stored(VeskoEnums.Output_Config))
                        page.storeValue(portN, VeskoEnums.Output_Config, mode)
                    loadSourceModel(mode, true)
                }

                function sourceChosen(row) {
                    if (!inited || !sourceCombo.enabled || row < 0 || row >= sourceModel.count)
                        return
                    var id = sourceModel.get(row).idd
                    if (id !== stored(VeskoEnums.Output_SourceIndex))
                        page.storeValue(portN, VeskoEnums.Output_SourceIndex, id)
                }

                function thresholdTyped(field, index) {
                    if (!inited || !field.enabled)
                        return
                    if (field.intValue !== stored(index))
                        page.storeValue(portN, index, field.intValue)
                }

                ListModel { id: sourceModel }

                Column {
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 30 * panel.s

                    BasicLabel {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: panel.width / 3.5
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: width / 4
                        fontSizeMode: Text.HorizontalFit
                        text: "Выход #" + (panel.portN + 1)
                    }
                    MyComboBox {
                        id: modeCombo
                        objectName: "modeCombo"
                        anchors.horizontalCenter: parent.horizontalCenter
                        // wide enough for "Вентилятор(Гистерезис)" in capitals
                        width: 0.85 * panel.width
                        height: 0.14 * panel.width
                        model: modeModel
                        onActivated: function(row) { panel.modeChosen(row) }
                    }
                    BasicLabel {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Работает по показаниям: "
                    }
                    MyComboBox {
                        id: sourceCombo
                        objectName: "sourceCombo"
                        anchors.horizontalCenter: parent.horizontalCenter
                        // wide enough for "Вентилятор(Гистерезис)" in capitals
                        width: 0.85 * panel.width
                        height: 0.14 * panel.width
                        model: sourceModel
                        onActivated: function(row) { panel.sourceChosen(row) }
                    }
                    Column {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 0.85 * panel.width
                        height: 2.5 * sourceCombo.height

                        Row {
                            width: parent.width
                            height: parent.height / 2
                            spacing: 20 * panel.s
                            Repeater {
                                model: ["Температура\nвключения", "Температура\nвыключения"]
                                BasicLabel {
                                    required property string modelData
                                    width: (parent.width - 20 * panel.s) / 2
                                    height: parent.height
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.WordWrap
                                    text: modelData
                                }
                            }
                        }
                        Row {
                            width: parent.width
                            height: parent.height / 2
                            spacing: 20 * panel.s
                            IntTextField {
                                id: onField
                                objectName: "onField"
                                width: (parent.width - 20 * panel.s) / 2
                                height: parent.height
                                horizontalAlignment: Text.AlignHCenter
                                onIntValueChanged: panel.thresholdTyped(onField, VeskoEnums.Output_OnValue)
                            }
                            IntTextField {
                                id: offField
                                objectName: "offField"
                                width: (parent.width - 20 * panel.s) / 2
                                height: parent.height
                                horizontalAlignment: Text.AlignHCenter
                                onIntValueChanged: panel.thresholdTyped(offField, VeskoEnums.Output_OffValue_Interval)
                            }
                        }
                    }
                }

                Rectangle {
                    visible: panel.portN < 2
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 2
                    height: 0.85 * parent.height
                    color: "#9e9fa1"
                    opacity: 0.3
                }

                // settings received or loaded anew are shown at once
                Connections {
                    target: veskoKernel
                    function onNewConfigDownloadedFromVesko() { panel.reloadData() }
                }

                Component.onCompleted: reloadData()
            }
        }
    }

    Component.onCompleted: dialogTitle.text = "Здесь можно управлять настройками выходов"
}
