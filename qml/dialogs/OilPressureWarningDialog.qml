import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/WarningRules.js" as Rules

// How the dash warns about oil pressure: the message, full screen, the LED
// lamps and the auto-hide delay of the oil-pressure sensor, and the least
// pressure for every 1000 rpm up to the red line. "Сохранить" writes what
// differs (the sensor and the common settings each raise their own flag) and,
// opened from the dashboard, applies at once.
BasicDialog {
    id: warningDialog
    objectName: "OilPressureWarningDialog"

    readonly property TheSensorConfig oilSensor: DevSettings.dash.sensors[VeskoEnums.OilPressure_index]
    readonly property TheSensorConfig tachoConfig: DevSettings.dash.sensors[VeskoEnums.EngineRpm_index]
    readonly property ThePreferenceTransport common: DevSettings.dash.commonSettings
    // Opened from the dashboard a save applies at once; from a settings page it
    // leaves the apply to the page's header button.
    property bool applyOnSave: !insideSettingsStack

    readonly property real ps: AppStyle.pixelScale
    readonly property int bands: tableRepeater.count
    readonly property real halfW: backgroundItem.width / 2

    isModal: true
    showDialogButtons: true
    centerButtons: true
    backgroundItemHeight: 700 * ps
    backgroundItem.radius: 10 * ps
    saveButton.onClicked: saveWarningSettingsAndDestroy()

    function updateAll() {
        useShiftLight.checked = oilSensor.isUseShiftLight
        warningEnableCheckBox.checked = oilSensor.isWarningEnable
        isFullScreenWarningCheckBox.checked = oilSensor.isFullscreenWarningEnabled
        tableRepeater.model = Rules.oilBandCount(tachoConfig ? tachoConfig.maxPossibleValue : 0,
                                                 isMobile && isNarrowScreen)
        autoWarningOffTimeSpinBox.units = "сек"
        autoWarningOffTimeSpinBox.value = Rules.delayShown(oilSensor.sensorAutoWarningOffDelay)
        autoDisableWarningCheckBox.checked = Rules.delayOn(oilSensor.sensorAutoWarningOffDelay)
    }

    function saveWarningSettingsAndDestroy() {
        var s = oilSensor
        var changed = false
        var edits = [
            ["isUseShiftLight", useShiftLight.checked],
            ["isWarningEnable", warningEnableCheckBox.checked],
            ["isFullscreenWarningEnabled", isFullScreenWarningCheckBox.checked],
            ["sensorAutoWarningOffDelay", Rules.delayToSave(autoDisableWarningCheckBox.checked,
                                                            autoWarningOffTimeSpinBox.value)]
        ]
        if (Rules.changedFields(s, edits).length > 0) {
            DevSettings.dash.setSensorHasChanges(VeskoEnums.OilPressure_index)
            for (var i = 0; i < edits.length; ++i)
                s[edits[i][0]] = edits[i][1]
            changed = true
        }
        // only the bands shown; the other entries keep their values
        var levels = common.oilPressWarningLevels
        var bandsChanged = false
        for (var b = 0; b < bands && b < levels.length; ++b) {
            var cell = tableRepeater.itemAt(b)
            if (cell && levels[b] !== cell.thisValue) {
                levels[b] = cell.thisValue
                bandsChanged = true
            }
        }
        if (bandsChanged) {
            common.oilPressWarningLevels = levels
            DevSettings.dash.commonSettingsHasChanges = true
            changed = true
        }
        if (changed && applyOnSave)
            veskoKernel.applyNewVeskoSettings()
        destroyBasicDialog()
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { warningDialog.destroyBasicDialog() }
    }

    Item {
        id: content
        parent: warningDialog.backgroundItem
        anchors.fill: parent

        readonly property real saveTop: warningDialog.saveButton.y
        readonly property real groupTop: warningDialog.dialogTitle.y + warningDialog.dialogTitle.contentHeight
                                         + (isMobile ? 25 : 50) * warningDialog.ps

        MyGroup {
            id: checkBoxesArea
            width: warningDialog.halfW * (isMobile ? 0.95 : 0.8)
            x: (warningDialog.halfW - width) / 1.5
            y: content.groupTop
            height: Math.max(0, content.saveTop - 5 - warningDialog.saveButton.anchors.bottomMargin - y)

            MyColumn {
                id: checkBoxColumn
                anchors.fill: parent
                topPadding: 20 * warningDialog.ps
                maxSpacing: 50 * warningDialog.ps
                dynamicHeight: true

                CheckBoxVesko {
                    id: warningEnableCheckBox
                    objectName: "warningEnableCheckBox"
                    width: 0.95 * checkBoxColumn.width
                    x: (checkBoxColumn.width - width) / 2
                    text: "Предупреждать\nсообщением на экране"
                }
                CheckBoxVesko {
                    id: isFullScreenWarningCheckBox
                    objectName: "isFullScreenWarningCheckBox"
                    width: 0.95 * checkBoxColumn.width
                    x: (checkBoxColumn.width - width) / 2
                    enabled: warningEnableCheckBox.checked
                    text: "Предупреждение\nна весь экран"
                }
                CheckBoxVesko {
                    id: useShiftLight
                    objectName: "useShiftLight"
                    width: 0.95 * checkBoxColumn.width
                    x: (checkBoxColumn.width - width) / 2
                    enabled: warningEnableCheckBox.checked
                    text: "Предупреждать\nсветодиодными лампами"
                }
                CheckBoxVesko {
                    id: autoDisableWarningCheckBox
                    objectName: "autoDisableWarningCheckBox"
                    width: 0.95 * checkBoxColumn.width
                    x: (checkBoxColumn.width - width) / 2
                    enabled: warningEnableCheckBox.checked
                    text: checked ? "Автоматически скрывать\nпредупреждение через:"
                                  : "Автоматически скрывать\nпредупреждение"
                }
                MySpinBox {
                    id: autoWarningOffTimeSpinBox
                    objectName: "autoWarningOffTimeSpinBox"
                    x: (checkBoxColumn.width - width) / 2
                    minimumValue: Rules.DelayMin
                    maximumValue: Rules.DelayMax
                    spinStepSize: 1
                    value: Rules.DelayShownWhenOff
                    enabled: autoDisableWarningCheckBox.checked && autoDisableWarningCheckBox.enabled
                }
            }
        }

        // the bands follow the red line of the shift lights: without it, the word why
        BasicLabel {
            objectName: "noBandsLabel"
            visible: warningDialog.bands === 0
            width: 0.8 * tableArea.width
            x: tableArea.x + (tableArea.width - width) / 2
            y: checkBoxesArea.y
            height: checkBoxesArea.height
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: "#1a1a1a"
            text: Rules.oilNoBandsText
        }

        Item {
            id: tableArea
            readonly property int cellW: 170 * warningDialog.ps
            readonly property int cellH: 80 * warningDialog.ps
            readonly property int rows: Math.ceil(warningDialog.bands / 3)
            // a band is a label over a field, a little taller than cellH
            readonly property real bandExtent: 1.5 * bandLabelMetrics.height + AppStyle.textInputHeight
            // from the table's top to just above the buttons
            readonly property real fitHeight: content.saveTop - 10 * warningDialog.ps - (content.groupTop - cellH / 4)
            // rows close up where fifteen bands would reach the buttons, and shrink only
            // where even that is not enough
            readonly property real rowSpacing: (isMobile && rows > 3) ? 0
                : Math.max(0, Math.min(15 * warningDialog.ps,
                                       (fitHeight - (rows - 1) * cellH - bandExtent) / Math.max(1, rows - 1)))
            readonly property real fit: rows === 0 ? 1
                : Math.min(1, fitHeight / ((rows - 1) * (cellH + rowSpacing) + bandExtent))
            readonly property real available: content.height - content.groupTop - warningDialog.saveButton.height
                                              - 2 * warningDialog.saveButton.anchors.bottomMargin
            readonly property int tableTopMargin: height < available ? (available - height) / 2 - cellH / 3 : 0

            width: warningDialog.halfW
            x: warningDialog.halfW - (content.width - checkBoxesArea.width - checkBoxesArea.x - width) / 2
            height: rows * cellH + Math.max(0, rows - 1) * rowSpacing
            y: tableTopMargin !== 0 ? content.groupTop + tableTopMargin : content.groupTop - cellH / 4

            FontMetrics {
                id: bandLabelMetrics
                font.family: AppStyle.fontFamily
                font.pixelSize: AppStyle.basicFontSize
            }

            Grid {
                id: grid
                columns: 3
                scale: tableArea.fit
                transformOrigin: Item.Top
                width: tableArea.width * (isMobile ? 0.95 : 0.8)
                anchors.horizontalCenter: parent.horizontalCenter
                rowSpacing: tableArea.rowSpacing
                columnSpacing: Math.max(0, (width - 3 * tableArea.cellW) / 2)

                Repeater {
                    id: tableRepeater
                    objectName: "tableRepeater"
                    model: 15
                    onCountChanged: {
                        warningDialog.backgroundItemHeight = Rules.oilPanelHeight(count) * warningDialog.ps
                        warningDialog.updateBackgroundItemSize()
                    }

                    Item {
                        id: band
                        required property int index
                        readonly property int thisIndex: index
                        property int thisValue: 0

                        objectName: "band_" + index
                        width: tableArea.cellW
                        height: tableArea.cellH

                        BasicLabel {
                            id: rpmLabel
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: contentHeight / 2
                            text: Rules.oilBandLabel(band.thisIndex)
                        }
                        FloatTextField {
                            id: field
                            objectName: "bandField"
                            width: 0.8 * band.width
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: rpmLabel.y + rpmLabel.contentHeight
                            floatDec: 1
                            floatFrom: 0.1
                            floatTo: 16
                            onValidFloatEntered: band.thisValue = Rules.oilHundredths(floatValue)
                        }

                        Component.onCompleted: {
                            var levels = warningDialog.common.oilPressWarningLevels
                            var stored = index < levels.length ? levels[index] : 0
                            field.text = Rules.oilText(stored)
                            thisValue = stored
                            field.enabled = true
                        }
                    }
                }
            }
        }
    }

    Component.onCompleted: {
        dialogTitle.text = "Настройка предупреждения по давлению масла\n с привязкой к оборотам двигателя"
        dialogTitle.anchors.topMargin = 0.6 * dialogTitle.anchors.topMargin
        if (!oilSensor) {
            destroyBasicDialog()
            return
        }
        updateAll()
    }
    Component.onDestruction: warningDialogClosed()
}
