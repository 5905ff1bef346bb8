import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/WarningRules.js" as Rules

// How the dash warns about one sensor: a message on its screen, full screen,
// the red lamps, the thresholds and the auto-hide delay. The controls hold the
// edits; "Сохранить" writes what differs into the sensor, raises the sensors'
// flag and, opened from the dashboard, applies at once.
BasicDialog {
    id: warningDialog
    objectName: "WarningDialog"

    property int currIndex: 0
    readonly property TheSensorConfig currentSensor: veskoKernel.getSensor(currIndex)
    readonly property bool isSensBoost: currIndex === VeskoEnums.BoostPressure_index
                                        || currIndex === VeskoEnums.BoostPressure_index2
    // Opened from the dashboard a save applies at once; from a settings page it
    // leaves the apply to the page's header button.
    property bool applyOnSave: !insideSettingsStack

    readonly property real ps: AppStyle.pixelScale
    readonly property bool boostEnabled: {
        var list = DevSettings.dash.sensors
        return (list[VeskoEnums.BoostPressure_index] !== undefined && list[VeskoEnums.BoostPressure_index].enable)
            || (list[VeskoEnums.BoostPressure_index2] !== undefined && list[VeskoEnums.BoostPressure_index2].enable)
    }
    // which thresholds show, their captions and steps; set when the sensor loads
    property var layout: ({ upperVisible: false, lowerVisible: false, upperCaption: "", lowerCaption: "",
                            upperStep: 1, lowerStep: 1 })

    isModal: true
    showDialogButtons: true
    backgroundItemHeight: 700 * ps
    backgroundItem.radius: 10 * ps
    saveButton.onClicked: saveWarningSettingsAndDestroy()

    function reloadWithNewSensor() {
        var s = currentSensor
        var step = s.isFloat ? 10 : 1
        ifMoreWarningSpinbox.minimumValue = 0
        ifMoreWarningSpinbox.maximumValue = s.maxPossibleValue
        ifMoreWarningSpinbox.value = s.warningValueMax
        ifMoreWarningSpinbox.spinStepSize = step
        ifMoreWarningSpinbox.pseudoFloat = s.isFloat
        ifMoreWarningSpinbox.precision = 100

        ifLowerWarningSpinbox.units = s.units
        ifLowerWarningSpinbox.minimumValue = 0
        ifLowerWarningSpinbox.maximumValue = s.maxPossibleValue
        ifLowerWarningSpinbox.value = s.warningValueMin
        ifLowerWarningSpinbox.spinStepSize = step
        ifLowerWarningSpinbox.pseudoFloat = s.isFloat
        ifLowerWarningSpinbox.precision = 100

        layout = Rules.thresholds(s, currIndex, boostEnabled)
        ifLowerWarningSpinbox.spinStepSize = layout.lowerStep

        autoWarningOffTimeSpinBox.value = Rules.delayShown(s.sensorAutoWarningOffDelay)
        autoDisableWarningCheckBox.checked = Rules.delayOn(s.sensorAutoWarningOffDelay)

        useShiftLight.checked = s.isUseShiftLight
        warningEnableCheckBox.checked = s.isWarningEnable
        isFullScreenWarningCheckBox.checked = s.isFullscreenWarningEnabled
        setTitleWithName("Настройка предупреждения: ", s.sensorName)
    }

    function saveWarningSettingsAndDestroy() {
        var s = currentSensor
        if (s) {
            var changed = Rules.changedFields(s, [
                ["isUseShiftLight", useShiftLight.checked],
                ["isWarningEnable", warningEnableCheckBox.checked],
                ["isFullscreenWarningEnabled", isFullScreenWarningCheckBox.checked],
                ["warningValueMax", ifMoreWarningSpinbox.value],
                ["warningValueMin", ifLowerWarningSpinbox.value],
                ["sensorAutoWarningOffDelay", Rules.delayToSave(autoDisableWarningCheckBox.checked,
                                                                autoWarningOffTimeSpinBox.value)]
            ])
            for (var i = 0; i < changed.length; ++i)
                s[changed[i][0]] = changed[i][1]
            if (changed.length > 0) {
                DevSettings.dash.setSensorHasChanges(s.sensorID)
                if (applyOnSave)
                    veskoKernel.applyNewVeskoSettings()
            }
        }
        destroyBasicDialog()
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { warningDialog.destroyBasicDialog() }
    }

    Item {
        id: availableBgItem
        objectName: "availableBgItem"
        parent: warningDialog.backgroundItem
        y: 65 * warningDialog.ps
        width: parent.width
        height: parent.height - warningDialog.saveButton.height - warningDialog.saveButton.anchors.bottomMargin - y

        MyGroup {
            id: checkBoxGroup
            width: 0.9 * parent.width
            height: 4 * warningEnableCheckBox.height + 3 * checkBoxColumn.topPadding + 4 * checkBoxColumn.maxSpacing
            anchors.horizontalCenter: parent.horizontalCenter

            MyColumn {
                id: checkBoxColumn
                anchors.fill: parent
                topPadding: 20 * warningDialog.ps
                maxSpacing: 25 * warningDialog.ps
                dynamicHeight: true

                CheckBoxVesko {
                    id: warningEnableCheckBox
                    objectName: "warningEnableCheckBox"
                    x: 0.05 * checkBoxColumn.width
                    width: 350 * warningDialog.ps
                    text: "Предупреждать\nсообщением на экране"
                }
                CheckBoxVesko {
                    id: isFullScreenWarningCheckBox
                    objectName: "isFullScreenWarningCheckBox"
                    x: 0.05 * checkBoxColumn.width
                    width: 350 * warningDialog.ps
                    enabled: warningEnableCheckBox.checked
                    text: "Предупреждение\nна весь экран"
                }
                CheckBoxVesko {
                    id: useShiftLight
                    objectName: "useShiftLight"
                    x: 0.05 * checkBoxColumn.width
                    width: 350 * warningDialog.ps
                    enabled: warningEnableCheckBox.checked
                    text: "Предупреждать\nподсветкой(Крас. лампы)"
                }
                Rectangle {
                    width: 0.95 * checkBoxColumn.width
                    height: 2
                    x: (checkBoxColumn.width - width) / 2
                    color: "gray"
                }
                CheckBoxVesko {
                    id: autoDisableWarningCheckBox
                    objectName: "autoDisableWarningCheckBox"
                    x: 0.05 * checkBoxColumn.width
                    width: 350 * warningDialog.ps
                    enabled: warningEnableCheckBox.checked
                    text: checked ? "Автоматически скрывать\nпредупреждение через:"
                                  : "Автоматически скрывать\nпредупреждение"
                }
            }

            MySpinBox {
                id: ifMoreWarningSpinbox
                objectName: "ifMoreWarningSpinbox"
                anchors.right: parent.right
                anchors.rightMargin: 90 * warningDialog.ps
                y: checkBoxColumn.y + warningEnableCheckBox.y + warningEnableCheckBox.height / 2
                minimumValue: 0
                maximumValue: 0
                value: 0
                enabled: warningEnableCheckBox.checked
                visible: warningDialog.layout.upperVisible
            }
            MySpinBox {
                id: ifLowerWarningSpinbox
                objectName: "ifLowerWarningSpinbox"
                anchors.right: parent.right
                anchors.rightMargin: 90 * warningDialog.ps
                y: checkBoxColumn.y + warningEnableCheckBox.y + 2 * warningEnableCheckBox.height + 20 * warningDialog.ps
                minimumValue: 0
                maximumValue: 0
                value: 0
                enabled: warningEnableCheckBox.checked
                visible: warningDialog.layout.lowerVisible
            }
            MySpinBox {
                id: autoWarningOffTimeSpinBox
                objectName: "autoWarningOffTimeSpinBox"
                anchors.right: parent.right
                anchors.rightMargin: 90 * warningDialog.ps
                y: checkBoxColumn.y + autoDisableWarningCheckBox.y
                minimumValue: Rules.DelayMin
                maximumValue: Rules.DelayMax
                spinStepSize: 1
                value: Rules.DelayShownWhenOff
                units: "СЕК"
                enabled: autoDisableWarningCheckBox.checked && autoDisableWarningCheckBox.enabled
            }

            BasicLabel {
                objectName: "ifMoreCaption"
                x: ifMoreWarningSpinbox.x
                y: ifMoreWarningSpinbox.y - 1.1 * contentHeight
                font.pixelSize: Math.max(1, 18 * warningDialog.ps)
                text: warningDialog.layout.upperCaption
                opacity: ifMoreWarningSpinbox.opacity
                visible: ifMoreWarningSpinbox.visible
            }
            BasicLabel {
                objectName: "ifLowerCaption"
                x: ifLowerWarningSpinbox.x
                y: ifLowerWarningSpinbox.y - 1.1 * contentHeight
                font.pixelSize: Math.max(1, 18 * warningDialog.ps)
                text: warningDialog.layout.lowerCaption
                opacity: ifLowerWarningSpinbox.opacity
                visible: ifLowerWarningSpinbox.visible
            }
        }

        Component.onCompleted: {
            // the panel follows the window's size
            warningDialog.backgroundItemWidth = Qt.binding(function() { return 900 * warningDialog.ps })
            warningDialog.backgroundItemHeight = Qt.binding(function() {
                return y + checkBoxGroup.height + 2 * warningDialog.saveButton.height
            })
            warningDialog.updateBackgroundItemSize()
        }
    }

    Component.onCompleted: {
        dialogTitle.text = "Настройка предупреждения"
        dialogTitle.font.pixelSize = Qt.binding(function() { return AppStyle.basicTitleSize })
        // an id without a sensor: nothing to edit, close unwritten
        if (!currentSensor) {
            destroyBasicDialog()
            return
        }
        reloadWithNewSensor()
    }
    Component.onDestruction: warningDialogClosed()
}
