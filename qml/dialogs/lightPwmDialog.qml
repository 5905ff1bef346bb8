import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/WarningRules.js" as Rules

// Screen and LED brightness and the light sensor's sensitivity, live on the
// dash: a slider's value goes to the dash while it moves; an "Автонастройка"
// switch stores and applies the common settings at once; "Сохранить" applies
// and closes.
BasicDialog {
    id: lightPwmDialog
    objectName: "lightPwmDialog"

    readonly property ThePreferenceTransport common: DevSettings.dash.commonSettings
    readonly property int maxHeight: 700 * AppStyle.pixelScale
    readonly property real ps: AppStyle.pixelScale

    fullScreen: false
    isModal: true
    backgroundItemHeight: 0.9 * Math.min(height, maxHeight)

    // a switch: both brightness values as they stand, the switch's bit, apply
    function autoToggled(bit, on) {
        veskoKernel.setPwmDuty(Math.floor(lcdPwmSlider.value), 0, 0)
        veskoKernel.setPwmDuty(Math.floor(shiftLightPwmSlider.value), 1, 0)
        common.autoBrightness = Rules.withBit(common.autoBrightness, bit, on)
        DevSettings.dash.commonSettingsHasChanges = true
        veskoKernel.applyNewVeskoSettings()
    }

    Column {
        id: column
        parent: lightPwmDialog.backgroundItem
        readonly property int rowHeight: height / 14 * 3
        // a control row's width less its left padding
        readonly property int availableWidth: 0.95 * width
        width: parent.width
        height: 0.85 * parent.height
        y: (parent.height - height) / 2
        spacing: 5 * lightPwmDialog.ps

        LabelRow { text: "Минимальная яркость экрана" }
        ControlRow {
            SliderLightPWM {
                id: lcdPwmSlider
                objectName: "lcdPwmSlider"
                enabled: false
                width: 0.6 * column.availableWidth
                anchors.verticalCenter: parent.verticalCenter
                onValueChanged: {
                    if (enabled)
                        veskoKernel.setPwmDuty(Rules.roundTo(value, 10), 0, 1)
                }
            }
            AutoSwitch {
                id: lcdAuto
                objectName: "lcdAuto"
                slider: lcdPwmSlider
                onCheckedChanged: {
                    if (enabled)
                        lightPwmDialog.autoToggled(0, checked)
                }
            }
        }
        LabelRow { text: "Минимальная яркость светодиодной подсветки" }
        ControlRow {
            SliderLightPWM {
                id: shiftLightPwmSlider
                objectName: "shiftLightPwmSlider"
                enabled: false
                width: 0.6 * column.availableWidth
                anchors.verticalCenter: parent.verticalCenter
                onValueChanged: {
                    if (enabled)
                        veskoKernel.setPwmDuty(Rules.roundTo(value, 10), 1, 1)
                }
            }
            AutoSwitch {
                id: shiftLightAuto
                objectName: "shiftLightAuto"
                slider: shiftLightPwmSlider
                onCheckedChanged: {
                    if (enabled)
                        lightPwmDialog.autoToggled(1, checked)
                }
            }
        }
        LabelRow { objectName: "sensorSensivityLabel"; text: "Чувствительность датчика освещения" }
        ControlRow {
            SliderLightPWM {
                id: sensorSensivitySlider
                objectName: "sensorSensivitySlider"
                enabled: false
                to: 255
                width: 0.6 * column.availableWidth
                anchors.verticalCenter: parent.verticalCenter
                onValueChanged: {
                    if (enabled)
                        veskoKernel.setPwmDuty(Rules.roundTo(value, 5), 3, 1)
                }
            }
        }
        Item {
            width: column.width
            height: column.rowHeight
            BasicButton {
                id: pwmSaveButton
                objectName: "saveButton"
                anchors.centerIn: parent
                text: "Сохранить"
                onClicked: {
                    veskoKernel.applyNewVeskoSettings()
                    lightPwmDialog.closeByUser(pwmSaveButton)
                }
            }
        }
    }

    component LabelRow: Item {
        property alias text: label.text
        width: column.width
        height: 30 * lightPwmDialog.ps
        BasicLabel {
            id: label
            x: 0.05 * parent.width
            anchors.verticalCenter: parent.verticalCenter
            width: 0.9 * parent.width
            elide: Text.ElideRight
        }
    }
    component ControlRow: Row {
        width: column.width
        height: column.rowHeight
        leftPadding: 0.05 * width
        spacing: 40 * lightPwmDialog.ps
    }
    // As high as a slider / 1.5 and 7 times as wide, no wider than the row leaves.
    component AutoSwitch: CheckBoxVesko {
        property Item slider: null
        enabled: false
        text: "Автонастройка"
        height: slider ? slider.height / 1.5 : 0
        width: Math.max(0, Math.min(7 * height, column.width * 0.95 - (slider ? slider.x + slider.width : 0)
                                                - 40 * lightPwmDialog.ps))
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    }

    Component.onCompleted: {
        lcdAuto.checked = Rules.bitSet(common.autoBrightness, 0)
        shiftLightAuto.checked = Rules.bitSet(common.autoBrightness, 1)
        lcdPwmSlider.value = common.lcdPwmDuty
        shiftLightPwmSlider.value = common.shiftLightPwmDuty
        sensorSensivitySlider.value = common.lightSensorSensivity
        lcdAuto.enabled = true
        shiftLightAuto.enabled = true
        lcdPwmSlider.enabled = true
        shiftLightPwmSlider.enabled = true
        sensorSensivitySlider.enabled = true
    }
}
