import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/Capitals.js" as Capitals
import "../utils/PdmRules.js" as Rules

// Settings page "Настройки PDM": the root of the settings stack while the PDM
// is selected. Its rows open the PDM's pages and overlays, run the reset and
// the file import and export, or carry an inline editor of a general setting
// (CAN bit rate and ECU protocol, PWM frequency of the outputs). Leaving it
// with pending changes asks whether to apply or drop them.
BasicDialog {
    id: page
    objectName: "PdmSettingsDialog"

    readonly property PdmSettings pdm: DevSettings.pdm
    readonly property PdmOtherSettings other: pdm ? pdm.other : null

    readonly property string passwordTitle: other && other.isPasswordProtectionSet === false
                                            ? "Установить парольную защиту настроек"
                                            : "Парольная защита настроек уже установлена"

    readonly property real rowHeight: AppStyle.basicRowHeight * 0.9
    readonly property real spinWidth: 5 * AppStyle.spinboxHeight

    fullScreen: true
    customBackButtonFunction: true
    headerIcon: "qrc:/VESKO/images/icons/settings/settings_white.svg"
    applyButtonRight.visible: pdm !== null && pdm.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewPdmSettings()

    function customBackButtonAction() {
        if (!pdm || !pdm.hasChanges) {
            destroyBasicDialog()
            return
        }
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Применить изменения?",
            acceptBtnText: "Применить",
            cancelBtnText: "Нет, Удалить",
            cancelBtnColor: "#975a5a",
            isExitBtnVisible: true,
            isCancelBtnVisible: true
        }, {
            accepted: function() {
                veskoKernel.applyNewPdmSettings()
                page.destroyBasicDialog()
            },
            canceled: function() {
                page.pdm.reloadFromStruct()
                page.destroyBasicDialog()
            }
        })
    }

    function newConfigDownloadedFromDevice() {
        console.debug(AppLog.ui, "PdmSettingsDialog newConfigDownloadedFromDevice")
        menuListView.model = 0
        menuListView.model = pdmSettingsModel
    }

    function resetSettings() {
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Вы действительно хотите сбросить настройки PDM?",
            isCancelBtnVisible: true
        }, function() {
            AppSettings.canInputMessagesIdFormatIsHex = []
            AppSettings.canOutputMessagesIdFormatIsHex = []
            veskoKernel.loadDefaultPdmSettings(true)
            veskoKernel.newConfigDownloadedFromVesko()
        })
    }

    function openMasterSwitch() {
        var assigned = (other.pdmOtherSettingConfigBits
                        & (1 << VeskoEnums.PdmOtherSettingsConfigBits_isMasterShutdownFunctionEnabled)) !== 0
        createOverlay("qrc:/VESKO/qml/logicDialogs/InternalFunctionSettingsDialog.qml", {
            thisFunctionId: other.masterShutdownFunctionId,
            functionParent: VeskoEnums.FunctionParent_PdmMasterShutdown,
            isAddNew: !assigned
        })
    }

    function rowTapped(idd) {
        switch (idd) {
        case VeskoEnums.PdmSettings_CurrentState:
            if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline)
                veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.PdmStartRealTimeDataLoop, 1)
            isPdmSettingsOnScreen = false
            settingsStackView.push(settingsStackView.pages.pdmRealtimeView)
            break
        case VeskoEnums.PdmSettings_Inputs:
            settingsStackView.push(settingsStackView.pages.pdmInputsSettings)
            break
        case VeskoEnums.PdmSettings_Outputs:
            settingsStackView.push(settingsStackView.pages.pdmOutputsList)
            break
        case VeskoEnums.PdmSettings_Keypad:
            settingsStackView.push(settingsStackView.pages.keypadSettinsDialog)
            break
        case VeskoEnums.PdmSettings_GlobalFunctions:
            settingsStackView.push(settingsStackView.pages.globalFunctionsAndCountersDialog)
            break
        case VeskoEnums.PdmSettings_CanOutput:
            settingsStackView.push(settingsStackView.pages.canOutputMessagesDialog, { parentDev: VeskoEnums.Device_Ostrel })
            break
        case VeskoEnums.PdmSettings_Wifi:
            settingsStackView.push(settingsStackView.pages.wifiDialog, { parentDevice: VeskoEnums.Device_Ostrel })
            break
        case VeskoEnums.PdmSettings_Update:
            settingsStackView.push(settingsStackView.pages.updates, { parentDevice: VeskoEnums.Device_Ostrel })
            break
        case VeskoEnums.PdmSettings_MasterSwitch:
            openMasterSwitch()
            break
        case VeskoEnums.PdmSettings_Password:
            if (other.isPasswordProtectionSet)
                veskoKernel.showSyncDiaglog(true)
            else
                veskoKernel.showPdmSettingsPasswordDialog(true)
            break
        case VeskoEnums.PdmSettings_ResetSettings:
            resetSettings()
            break
        case VeskoEnums.PdmSettings_SaveSettingToFile:
            showFileDialog(VeskoEnums.Device_Ostrel, VeskoEnums.Settings_FileType, false, "")
            break
        case VeskoEnums.PdmSettings_LoadSettingsFromFile:
            showFileDialog(VeskoEnums.Device_Ostrel, VeskoEnums.Settings_FileType, true, "")
            break
        default:
            break // the CAN, ECU and PWM rows act through their own controls
        }
    }

    function rowState(idd) {
        switch (idd) {
        case VeskoEnums.PdmSettings_CanInput: return "canInput"
        case VeskoEnums.PdmSettings_MasterSwitch: return "masterSwitch"
        case VeskoEnums.PdmSettings_Pwm: return "pwm"
        case VeskoEnums.PdmSettings_Ecu: return "canEcu"
        default: return "basic"
        }
    }

    function indexOfIdd(model, idd) {
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).idd === idd)
                return i
        }
        return -1
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.newConfigDownloadedFromDevice() }
    }

    StackView.onActivating: isPdmSettingsOnScreen = true
    Component.onDestruction: isPdmSettingsOnScreen = false

    Component.onCompleted: {
        dialogTitle.text = "Настройки PDM"
        var list = veskoKernel.ecuList_PDM
        for (var i = 0; i < list.length; ++i) {
            var e = list[i]
            if (e && e.name !== undefined && e.name !== "")
                ecuModel.append({ text: e.name, idd: e.idd })
        }
        menuListView.model = pdmSettingsModel
    }

    ListModel {
        id: pdmSettingsModel
        ListElement { title: "Текущее состояние"; imgSrc: "settings/speed.svg"; idd: 0 }
        ListElement { title: "Входы"; imgSrc: "inputs.svg"; idd: 1 }
        ListElement { title: "Выходы"; imgSrc: "outputs.svg"; idd: 2 }
        ListElement { title: "Кейпад"; imgSrc: "keypad.svg"; idd: 3 }
        ListElement { title: "Размыкатель   ->"; imgSrc: "settings48.svg"; idd: 16 }
        ListElement { title: "Глобальные функции и счетчики"; imgSrc: "file_binary.svg"; idd: 4 }
        ListElement { title: "Can связь, скорость   ->"; imgSrc: "settings/ecu.svg"; idd: 15 }
        ListElement { title: "Can прием  ->"; imgSrc: "settings48.svg"; idd: 5 }
        ListElement { title: "Can передача"; imgSrc: "settings48.svg"; idd: 6 }
        ListElement { title: "Частота PWM выходов"; imgSrc: "settings/meandr.svg"; idd: 14 }
        ListElement { title: "WIFI"; imgSrc: "settings/wifi.svg"; idd: 13 }
        ListElement { title: "Обновление прошивки PDM"; imgSrc: "settings/cloud.svg"; idd: 11 }
        ListElement { title: ""; imgSrc: "file_binary.svg"; idd: 18 }
        ListElement { title: "Сбросить настройки PDM"; imgSrc: "settings48.svg"; idd: 8 }
        ListElement { title: "Загрузить настройки PDM из файла"; imgSrc: "import.svg"; idd: 10 }
        ListElement { title: "Сохранить настройки PDM в файл"; imgSrc: "export.svg"; idd: 9 }
    }

    ListModel {
        id: canBusModel
        ListElement { text: "125 kbps"; idd: 0 }
        ListElement { text: "250 kbps"; idd: 1 }
        ListElement { text: "500 kbps"; idd: 2 }
        ListElement { text: "1 Mbit"; idd: 3 }
    }

    ListModel { id: ecuModel }


    Rectangle {
        parent: page.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: menuListView
            objectName: "menuListView"
            anchors.fill: parent
            clip: true
            cacheBuffer: page.rowHeight * 50
            boundsBehavior: Flickable.StopAtBounds
            delegate: menuItem
        }
    }

    Component {
        id: menuItem

        Rectangle {
            id: row
            objectName: "menuRow" + idd

            required property string title
            required property string imgSrc
            required property int idd

            property bool clickable: state !== "canInput"
            readonly property string caption: idd === VeskoEnums.PdmSettings_Password ? page.passwordTitle : title
            readonly property real inlineX: menuItemTitle.x + menuItemTitle.contentWidth + menuItemTitle.anchors.leftMargin
            readonly property real arrowLeft: arrow.x

            width: menuListView.width
            height: page.rowHeight
            color: pressArea.pressed && pressArea.containsMouse ? "white" : "#F4F5F7"
            border.width: 1
            border.color: "lightGray"

            state: page.rowState(idd)
            states: [
                State { name: "basic" },
                State { name: "canInput" },
                State { name: "masterSwitch" },
                State { name: "pwm" },
                State { name: "canEcu" }
            ]

            RowTapArea {
                id: pressArea
                objectName: "rowTapArea"
                anchors.fill: parent
                enabled: row.clickable
                // the PWM, ECU and CAN rows act through their own controls
                keyboard: row.state === "basic" || row.state === "masterSwitch"
                onActivated: page.rowTapped(row.idd)
            }

            ListIconWrapper {
                id: icon
                height: row.height
                icon_src: "qrc:/VESKO/images/icons/" + row.imgSrc
            }

            BasicLabel {
                id: menuItemTitle
                objectName: "menuItemTitle"
                anchors.left: icon.right
                anchors.leftMargin: icon.anchors.leftMargin / 3
                anchors.verticalCenter: parent.verticalCenter
                width: 0.72 * row.width
                height: row.height / 2
                color: "#1a1a1a"
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                text: row.caption
            }

            Image {
                id: arrow
                readonly property int side: 0.3 * row.height
                anchors.right: parent.right
                anchors.rightMargin: 1.18 * row.height
                anchors.verticalCenter: parent.verticalCenter
                height: side
                sourceSize.height: side
                fillMode: Image.PreserveAspectFit
                source: "qrc:/VESKO/images/icons/settings/listItemRight.svg"
                visible: row.state !== "pwm" && row.state !== "canEcu"
            }

            // the three CAN receive pages
            Loader {
                x: row.inlineX
                width: row.width - row.inlineX - menuItemTitle.anchors.leftMargin / 4
                height: row.height
                active: row.state === "canInput"
                sourceComponent: Row {
                    id: extraButtonsRow
                    objectName: "extraButtonsRow"
                    spacing: 0
                    Repeater {
                        model: [
                            { text: "CAN Фильтры", arrow: true, page: settingsStackView.pages.canInputMessagesDialog },
                            { text: "CAN Цифровые\nвходы(биты)", arrow: true, page: settingsStackView.pages.canDigitalInputsDialog },
                            { text: "Прием\nданных", arrow: false, page: settingsStackView.pages.canAnalogInputsDialog }
                        ]
                        delegate: BasicButton {
                            id: canButton
                            required property var modelData
                            required property int index
                            objectName: "canButton" + index
                            width: extraButtonsRow.width / 3.2
                            height: row.height - 2 * row.border.width
                            anchors.verticalCenter: parent.verticalCenter
                            radius: 0
                            color: hovered && !AppStyle.isMobile ? "white" : "transparent"
                            fontColor: "#1a1a1a"
                            fontSize: AppStyle.basicFontSize
                            textHorizontalAlignment: Text.AlignLeft
                            text: modelData.text
                            listRightIcon: modelData.arrow ? "qrc:/VESKO/images/icons/settings/listItemRight.svg" : ""
                            onClicked: settingsStackView.push(modelData.page, { parentDev: VeskoEnums.Device_Ostrel })

                            // the shade at the button's left edge
                            Rectangle {
                                width: 15 * AppStyle.pixelScale
                                height: parent.height
                                opacity: 0.1
                                visible: !canButton.pressed
                                gradient: Gradient {
                                    orientation: Gradient.Horizontal
                                    GradientStop { position: 0; color: "black" }
                                    GradientStop { position: 1; color: "#d5d5d5" }
                                }
                            }
                        }
                    }
                }
            }

            // CAN bit rate and ECU protocol
            Loader {
                x: row.inlineX
                width: row.width - row.inlineX - menuItemTitle.anchors.leftMargin / 4
                height: row.height
                active: row.state === "canEcu"
                sourceComponent: Row {
                    spacing: 10 * AppStyle.pixelScale

                    MyComboBox {
                        id: canBusSpeedCombo
                        objectName: "canBusSpeedCombo"
                        width: 2 / 3 * page.spinWidth
                        anchors.verticalCenter: parent.verticalCenter
                        model: canBusModel
                        // an unknown stored rate shows no row, and is written only
                        // when the user picks one
                        Component.onCompleted: {
                            currentIndex = page.indexOfIdd(canBusModel, page.other.canbusBaud)
                            enabled = true
                        }
                        onCurrentIndexChanged: {
                            if (!enabled || currentIndex < 0)
                                return
                            page.other.canbusBaud = canBusModel.get(currentIndex).idd
                            page.pdm.otherHasChanges = true
                        }
                    }
                    BasicLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        width: contentWidth
                        color: "#1a1a1a"
                        text: " Ecu   ->  "
                    }
                    MyComboBox {
                        id: ecuCombo
                        objectName: "ecuCombo"
                        width: page.spinWidth
                        anchors.verticalCenter: parent.verticalCenter
                        model: ecuModel
                        Component.onCompleted: {
                            currentIndex = page.indexOfIdd(ecuModel, page.other.ecuProtocol)
                            enabled = true
                        }
                        onCurrentIndexChanged: {
                            if (!enabled || currentIndex < 0)
                                return
                            page.other.ecuProtocol = ecuModel.get(currentIndex).idd
                            page.pdm.otherHasChanges = true
                        }
                    }
                }
            }

            // PWM frequency of the outputs
            Loader {
                x: row.inlineX
                anchors.verticalCenter: parent.verticalCenter
                active: row.state === "pwm"
                sourceComponent: MySpinBox {
                    id: pwmFreqSpinBox
                    objectName: "pwmFreqSpinBox"
                    property bool loaded: false
                    width: 5 * height
                    fontSize: height / 2.2
                    units: "Гц"
                    minimumValue: Rules.PwmMin
                    maximumValue: Rules.PwmMax
                    spinStepSize: Rules.pwmStep(value)
                    // a stored 0 or a value out of range is shown corrected, grey:
                    // only offered, it enters the settings with the first change
                    unset: loaded && value !== page.other.pwmFreq
                    Component.onCompleted: {
                        value = Rules.pwmOnOpen(page.other.pwmFreq).value
                        loaded = true
                    }
                    onValueChanged: {
                        if (!loaded || value === page.other.pwmFreq)
                            return
                        page.other.pwmFreq = value
                        page.pdm.otherHasChanges = true
                    }
                }
            }

            // the master switch condition
            Loader {
                x: row.inlineX
                width: Math.max(0, row.arrowLeft - row.inlineX)
                height: row.height
                active: row.state === "masterSwitch"
                sourceComponent: BasicLabel {
                    id: itemDescription
                    objectName: "itemDescription"
                    // the description quotes names: shown as written, not in capitals
                    font.capitalization: Font.MixedCase
                    readonly property bool assigned: page.other
                        && (page.other.pdmOtherSettingConfigBits
                            & (1 << VeskoEnums.PdmOtherSettingsConfigBits_isMasterShutdownFunctionEnabled)) !== 0
                    color: "#909090"
                    font.pixelSize: AppStyle.basicFontSize / 1.1
                    lineHeight: 1.2
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    // the description escapes the names it quotes
                    textFormat: assigned ? Text.StyledText : Text.PlainText
                    text: assigned ? Capitals.shownRich("Все выходы, будут выключены при условии:<br><font color='#000000'>"
                                     + getPdmFunctionDescription(page.other.masterShutdownFunctionId) + "</font>")
                                   : Capitals.shown(" условие не назначено")
                }
            }
        }
    }
}
