import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/LapsRules.js" as Rules

// Settings page "Настройки GPS модуля": tab "Кольцевые гонки" with the start
// line the dash times laps against and the reference lap it keeps, and tab
// "G сенсор" with the accelerometer's axes and calibration.
BasicDialog {
    id: gpsModuleSettingsDialog
    objectName: "GpsModuleSettings"

    readonly property GpsAccelerationMeasureSettings gpsModuleSettings:
        DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
    readonly property var refLapData: veskoKernel.refLapData
    property bool inited: false
    property int selectedTab: 0
    property bool isOnline: false
    // How the map is opened; tests replace it.
    property var openUrl: function(url) { Qt.openUrlExternally(url) }

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/gps_white.svg"
    extraButton: "qrc:/VESKO/images/icons/information.svg"

    applyButtonRight.visible: DevSettings.dash.hasChanges
    applyButtonRight.onClicked: {
        veskoKernel.applyNewVeskoSettings()
        veskoKernel.refLapDataRecieved()
    }
    extraButtonRight.onClicked: createOverlay("qrc:/VESKO/qml/myComponents/HintDialog.qml", {
        objectName: "gpsHints", hintsCount: 3, currIndex: 1, hintsExt: ".png",
        hintsPath: "qrc:/VESKO/images/hints/gps_hints/gps_hint_" })

    // Fills every control from the model; the edit handlers ignore what this
    // causes. Then every reader of the reference lap reads it again.
    function reloadData() {
        inited = false
        var bits = gpsModuleSettings.configBits
        invertXCheckBox.checked = ((bits >> VeskoEnums.GpsModule_IsAccXInverted) & 1) !== 0
        invertYCheckBox.checked = ((bits >> VeskoEnums.GpsModule_IsAccYInverted) & 1) !== 0
        swapXYCheckBox.checked = ((bits >> VeskoEnums.GpsModule_IsAccXYSwaped) & 1) !== 0
        startLinePanel.fill(gpsModuleSettings)
        inited = true
        veskoKernel.refLapDataRecieved()
    }

    function calibrateDone() {
        reloadData()
        createOverlay(infoDialogUrl, { infoMessageText: "Калибровка выполнена", busyTimeout: 10000,
                                       ignoreHideBusy: true })
    }

    function refLapInfoUpdate() {
        refLapPanel.infoVisible = true
    }

    function statusChanged() {
        if (!isOnline && veskoKernel.veskoStatus === VeskoEnums.VeskoOnline) {
            isOnline = true
            requestRefLap(true)
        } else if (veskoKernel.veskoStatus === VeskoEnums.VeskoOffline) {
            isOnline = false
        }
    }

    // Asks the dash for its reference lap; with hideText the text hides until
    // the answer.
    function requestRefLap(hideText) {
        if (!Rules.dashReachable(veskoKernel.veskoStatus, veskoKernel.deviceId))
            return
        if (hideText)
            refLapPanel.infoVisible = false
        veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetRefLap, 0)
    }

    function setBit(bit, on) {
        if (!inited)
            return
        gpsModuleSettings.configBits = Rules.withBit(gpsModuleSettings.configBits, bit, on)
        DevSettings.dash.commonSettingsHasChanges = true
    }

    Rectangle {
        id: content
        objectName: "content"
        parent: gpsModuleSettingsDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        Row {
            id: tabsRow
            objectName: "tabsRow"
            width: parent.width
            height: 0.7 * AppStyle.basicRowHeight
            z: 9
            Repeater {
                model: ["Кольцевые гонки", "G сенсор"]
                Rectangle {
                    id: tab
                    required property int index
                    required property string modelData
                    objectName: "tab" + index
                    width: tabsRow.width / 2
                    height: tabsRow.height
                    color: gpsModuleSettingsDialog.selectedTab === index ? "#F4F5F7" : "#ebebeb"
                    BasicLabel {
                        anchors.centerIn: parent
                        color: "#333"
                        text: tab.modelData
                    }
                    Image {
                        anchors.left: parent.left
                        width: 15 * AppStyle.pixelScale
                        height: parent.height
                        rotation: 180
                        opacity: 0.1
                        source: "qrc:/VESKO/images/shadows_gradients/d5d5d5.svg"
                        visible: tab.index > 0 && gpsModuleSettingsDialog.selectedTab !== tab.index
                    }
                    Image {
                        anchors.right: parent.right
                        width: 15 * AppStyle.pixelScale
                        height: parent.height
                        opacity: 0.1
                        source: "qrc:/VESKO/images/shadows_gradients/d5d5d5.svg"
                        visible: gpsModuleSettingsDialog.selectedTab === tab.index + 1
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: gpsModuleSettingsDialog.selectedTab = tab.index
                    }
                }
            }
        }

        GpsStartLinePanel {
            id: startLinePanel
            x: 40 * AppStyle.pixelScale
            y: tabsRow.height
            width: 575 * AppStyle.pixelScale
            height: parent.height - tabsRow.height
            visible: gpsModuleSettingsDialog.selectedTab === 0
            gps: gpsModuleSettingsDialog.gpsModuleSettings
            inited: gpsModuleSettingsDialog.inited
            onMapRequested: function(url) { openUrl(url) }
        }

        GpsRefLapPanel {
            id: refLapPanel
            x: startLinePanel.x + startLinePanel.width
            y: tabsRow.height + AppStyle.basicRowHeight / 4
            width: parent.width - x - 20 * AppStyle.pixelScale
            height: parent.height - tabsRow.height - AppStyle.basicRowHeight / 4
            visible: gpsModuleSettingsDialog.selectedTab === 0
            refLapData: gpsModuleSettingsDialog.refLapData
            buttonWidth: startLinePanel.buttonWidth
            onRefreshRequested: gpsModuleSettingsDialog.requestRefLap(true)
        }

        Column {
            id: gSensorColumn
            objectName: "gSensorColumn"
            y: tabsRow.height
            width: parent.width
            height: parent.height - tabsRow.height
            topPadding: 10 * AppStyle.pixelScale
            spacing: 30 * AppStyle.pixelScale
            visible: gpsModuleSettingsDialog.selectedTab === 1

            Item {
                width: 0.9 * parent.width
                height: 35 * AppStyle.pixelScale
                anchors.horizontalCenter: parent.horizontalCenter
                BasicLabel {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: parent.height
                    // one line: smaller type rather than a second line under the tabs
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    font.pixelSize: 22 * AppStyle.pixelScale
                    text: "Настройки акселерометра, Применяются в зависимости от расположения модуля на кузове авто"
                }
            }

            Row {
                id: switchesRow
                // three switches side by side, each caption on one line
                readonly property real switchWidth: Math.max(350 * AppStyle.pixelScale, (width - 20 * AppStyle.pixelScale) / 3)
                width: 0.98 * parent.width
                height: 50 * AppStyle.pixelScale
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Math.max(0, (width - 3 * switchWidth) / 2)
                CheckBoxVesko {
                    id: invertXCheckBox
                    objectName: "invertXCheckBox"
                    width: switchesRow.switchWidth
                    oneLineCaption: true
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: gpsModuleSettingsDialog.inited
                    text: "Инвертировать ось X (Ускорение)"
                    onCheckedChanged: gpsModuleSettingsDialog.setBit(VeskoEnums.GpsModule_IsAccXInverted, checked)
                }
                CheckBoxVesko {
                    id: invertYCheckBox
                    objectName: "invertYCheckBox"
                    width: switchesRow.switchWidth
                    oneLineCaption: true
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: gpsModuleSettingsDialog.inited
                    text: "Инвертировать ось Y (Б. Перегрузка)"
                    onCheckedChanged: gpsModuleSettingsDialog.setBit(VeskoEnums.GpsModule_IsAccYInverted, checked)
                }
                CheckBoxVesko {
                    id: swapXYCheckBox
                    objectName: "swapXYCheckBox"
                    width: switchesRow.switchWidth
                    oneLineCaption: true
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: gpsModuleSettingsDialog.inited
                    text: "Сменить оси Y и X "
                    onCheckedChanged: gpsModuleSettingsDialog.setBit(VeskoEnums.GpsModule_IsAccXYSwaped, checked)
                }
            }

            Row {
                id: calibrationRow
                width: 0.9 * parent.width
                height: 50 * AppStyle.pixelScale
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 50 * AppStyle.pixelScale
                leftPadding: Math.max(0, (width - resetCalibrationBtn.width - calibrateBtn.width - spacing) / 2)
                BasicButton {
                    id: calibrateBtn
                    objectName: "calibrateBtn"
                    height: parent.height
                    text: "Калибровать акселерометр"
                    onClicked: {
                        if (refLapPanel.refuseWithoutDash())
                            return
                        veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.AccelerometerCalibration, 0)
                    }
                }
                BasicButton {
                    id: resetCalibrationBtn
                    objectName: "resetCalibrationBtn"
                    readonly property bool isCalibrated: Rules.isCalibrated(gpsModuleSettingsDialog.gpsModuleSettings)
                    height: parent.height
                    color: "#E24147"
                    text: "Сбросить калибровку акселерометра"
                    enabled: isCalibrated
                    onClicked: {
                        var gps = gpsModuleSettingsDialog.gpsModuleSettings
                        gps.accXCalibrationValue = 0
                        gps.accYCalibrationValue = 0
                        gps.accZCalibrationValue = 0
                        DevSettings.dash.commonSettingsHasChanges = true
                    }
                }
            }
        }
    }

    Connections {
        target: veskoKernel
        function onConfigChangedSignal() { gpsModuleSettingsDialog.reloadData() }
        function onRefLapDataRecieved() { gpsModuleSettingsDialog.refLapInfoUpdate() }
        function onNewConfigDownloadedFromVesko() { gpsModuleSettingsDialog.reloadData() }
        function onAccelerometerCalibrationDataRecieved() { gpsModuleSettingsDialog.calibrateDone() }
        function onVeskoStatusChangedSignal() { gpsModuleSettingsDialog.statusChanged() }
    }

    Component.onCompleted: {
        dialogTitle.text = "Настройки GPS модуля"
        isOnline = veskoKernel.veskoStatus === VeskoEnums.VeskoOnline
        reloadData()
        requestRefLap(false)
    }
}
