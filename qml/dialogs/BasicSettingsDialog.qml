import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/SettingsRules.js" as Rules

// Settings menu of the dash: one row per settings area. Most rows open their
// page; language, ECU, CAN 1 speed, EGT count and the GPS module switch edit
// the dash model in the row itself; reset, import, export and the logo
// buttons act at once. Leaving with unapplied edits asks to apply or discard.
BasicDialog {
    id: basicSettingsDialog
    objectName: "BasicSettingsDialog"

    readonly property VeskoSettings dash: DevSettings.dash
    property bool built: false

    signal ecuChanged()

    fullScreen: true
    customBackButtonFunction: true
    headerIcon: "qrc:/VESKO/images/icons/settings/settings_white.svg"

    applyButtonRight.visible: dash.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewVeskoSettings()

    function customBackButtonAction() {
        if (!dash.hasChanges) {
            destroyBasicDialog()
            return
        }
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Применить изменения?",
            acceptBtnText: "Применить",
            cancelBtnText: "Нет, Удалить",
            cancelBtnColor: "#975a5a",
            isCancelBtnVisible: true,
            isExitBtnVisible: true
        }, {
            accepted: function() {
                veskoKernel.applyNewVeskoSettings()
                basicSettingsDialog.destroyBasicDialog()
            },
            canceled: function() {
                DevSettings.dash.reloadFromStruct()
                basicSettingsDialog.destroyBasicDialog()
            }
        })
    }

    function reloadAll() {
        settingsModel.clear()
        var rows = Rules.rootRows(VeskoEnums)
        for (var i = 0; i < rows.length; ++i)
            settingsModel.append({ title: rows[i].title, imgSrc: rows[i].imgSrc,
                                   idd: rows[i].idd })
    }

    function pushPage(row) {
        if (row.counter) {
            AppSettings[row.counter] = AppSettings[row.counter] + 1
            AppSettings.sync()
        }
        if (row.props)
            settingsStackView.push(settingsStackView.pages[row.page], row.props)
        else
            settingsStackView.push(settingsStackView.pages[row.page])
    }

    function needsLink() {
        if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline)
            return false
        createDialog({ dialogTitle: "Внимание", dialogText: "Нужно быть подключенным к Vesko" })
        return true
    }

    function askReset() {
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Вы действительно хотите сбросить настройки Vesko?",
            isCancelBtnVisible: true
        }, function() { basicSettingsDialog.resetDash() })
    }

    // The defaults go to the dash whole: a reset raises no section flag, so a
    // plain apply would leave the dash on its old settings.
    function resetDash() {
        AppSettings.canInputMessagesIdFormatIsHexDash = []
        AppSettings.canOutputMessagesIdFormatIsHexDash = []
        veskoKernel.resetVeskoSettings()
        reloadAll()
        veskoKernel.applyNewVeskoSettings(true)
        if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline)
            veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.ChangeScreen, veskoKernel.curSkinMode)
    }

    function openGpsHints() {
        var hints = createOverlay("qrc:/VESKO/qml/myComponents/HintDialog.qml", {
            objectName: "gpsHints",
            hintsCount: 3,
            currIndex: 1,
            hintsExt: ".png",
            hintsPath: "qrc:/VESKO/images/hints/gps_hints/gps_hint_"
        })
        if (!hints)
            return
        var stack = settingsStackView
        hints.onAccepted.connect(function() { stack.push(stack.pages.gpsModuleSettings) })
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { basicSettingsDialog.reloadAll() }
    }

    // Back from a page pushed over this one: the rows show what that page changed.
    // The row that opened the page keeps the keys it had: rebuilt, the row at
    // its place takes them back.
    property int keyedIndex: -1
    StackView.onActivated: {
        if (built) {
            reloadAll()
            if (keyedIndex >= 0)
                Qt.callLater(basicSettingsDialog.focusRow, keyedIndex)
            keyedIndex = -1
        }
        built = true
    }
    function keyedRow() {
        for (var i = 0; i < mainSettingListView.count; ++i) {
            var row = mainSettingListView.itemAtIndex(i)
            var area = row ? findChildNamed(row, "rowMouseArea") : null
            if (area && area.activeFocus)
                return i
        }
        return -1
    }
    function focusRow(index) {
        mainSettingListView.forceLayout()
        var row = mainSettingListView.itemAtIndex(index)
        var area = row ? findChildNamed(row, "rowMouseArea") : null
        if (area && area.activeFocusOnTab)
            area.forceActiveFocus(Qt.TabFocusReason)
    }
    function findChildNamed(item, name) {
        for (var i = 0; i < item.children.length; ++i) {
            var c = item.children[i]
            if (c.objectName === name)
                return c
            var inner = findChildNamed(c, name)
            if (inner)
                return inner
        }
        return null
    }

    ListModel { id: settingsModel }
    ListModel { id: emptyModel }
    ListModel {
        id: languageModel
        ListElement { text: "Русский" }
        ListElement { text: "English" }
    }
    ListModel { id: ecuModel }
    ListModel { id: canSpeedModel }
    ListModel { id: egtModel }

    Rectangle {
        parent: basicSettingsDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: mainSettingListView
            objectName: "mainSettingListView"
            anchors.fill: parent
            clip: true
            model: settingsModel
            cacheBuffer: Math.floor(AppStyle.basicRowHeight * 0.9 * 20)
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            delegate: Item {
                id: listBtn
                objectName: "row_" + model.idd

                required property var model
                property int iddd: model.idd
                property bool showAsNew: false
                readonly property var rule: Rules.rootRow(VeskoEnums, iddd)
                readonly property bool comboShown: itemCombo.model !== emptyModel
                property real comboMargin: 1.18 * AppStyle.basicRowHeight

                width: mainSettingListView.width
                height: AppStyle.basicRowHeight * 0.9

                function hintCanBaud() {
                    if (iddd === VeskoEnums.Settings_CanBus)
                        scaleAnimationOnHint1.restart()
                }

                function tapped() {
                    var r = rule
                    if (r.tap === "push") {
                        basicSettingsDialog.pushPage(r)
                    } else if (r.tap === "ecu") {
                        if (itemCombo.currentIndex > 0)
                            basicSettingsDialog.pushPage(r)
                    } else if (r.tap === "gps") {
                        if (!itemCheckBox.checked)
                            return
                        if (scaleAnimationOnShow.running)
                            scaleAnimationOnShow.stop()
                        else
                            settingsStackView.push(settingsStackView.pages.gpsModuleSettings)
                    } else if (r.tap === "reset") {
                        basicSettingsDialog.askReset()
                    } else if (r.tap === "import" || r.tap === "export") {
                        showFileDialog(VeskoEnums.Device_Vesko7, VeskoEnums.Settings_FileType, r.tap === "import", "")
                    }
                }

                function comboChosen(index) {
                    var common = DevSettings.dash.commonSettings
                    if (iddd === VeskoEnums.Settings_Language) {
                        DevSettings.dash.setIsRu(index === 0)
                    } else if (iddd === VeskoEnums.Settings_Ecu) {
                        scaleAnimationOnShow.running = index > 0
                        scaleAnimationOnHide.running = index === 0
                        DevSettings.dash.setCurrEcu(index)
                        basicSettingsDialog.ecuChanged()
                    } else if (iddd === VeskoEnums.Settings_CanBus) {
                        if (index < 0)
                            return
                        common.can1BaudId = canSpeedModel.get(index).baudId
                        DevSettings.dash.commonSettingsHasChanges = true
                    } else if (iddd === VeskoEnums.Settings_ModuleEGT) {
                        var sensors = DevSettings.dash.sensors
                        var egt1 = sensors[VeskoEnums.ExhaustTemp_index]
                        var egt2 = sensors[VeskoEnums.ExhaustTemp2_index]
                        var wanted = Rules.egtSources(VeskoEnums, index, egt1.inputDataSource, egt2.inputDataSource)
                        var written = false
                        if (egt1.inputDataSource !== wanted[0]) {
                            egt1.inputDataSource = wanted[0]
                            written = true
                        }
                        if (egt2.inputDataSource !== wanted[1]) {
                            egt2.inputDataSource = wanted[1]
                            written = true
                        }
                        if (written)
                            DevSettings.dash.sensorsHasChanges = true
                        common.egt2canSensorsCount = index
                        DevSettings.dash.commonSettingsHasChanges = true
                    }
                }

                function gpsToggled(on) {
                    var source = on ? VeskoEnums.InputSourceGpsModule : VeskoEnums.InputSourceNo
                    var sensors = DevSettings.dash.sensors
                    sensors[VeskoEnums.GPS_Speed_index].inputDataSource = source
                    sensors[VeskoEnums.GSensorX_index].inputDataSource = source
                    sensors[VeskoEnums.GSensorY_index].inputDataSource = source
                    DevSettings.dash.sensorsHasChanges = true
                    scaleAnimationOnShow.running = on
                    scaleAnimationOnHide.running = !on
                }

                Rectangle {
                    anchors.fill: parent
                    clip: true
                    border.color: "lightGray"
                    border.width: 1
                    color: rowMouseArea.pressed && listBtn.iddd !== VeskoEnums.Settings_CanInput ? "white" : "#F4F5F7"
                }

                RowTapArea {
                    id: rowMouseArea
                    objectName: "rowMouseArea"
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: listBtn.comboShown ? itemCombo.x - 20 * AppStyle.pixelScale : listBtn.width
                    // rows that act on a tap (open a page, ask, pick a file) take Tab
                    keyboard: listBtn.rule.tap === "ecu" ? itemCombo.currentIndex > 0
                              : listBtn.rule.tap === "gps" ? itemCheckBox.checked
                              : listBtn.rule.tap !== "none"
                    onActivated: {
                        basicSettingsDialog.keyedIndex = rowMouseArea.activeFocus ? basicSettingsDialog.keyedRow() : -1
                        listBtn.tapped()
                    }
                }

                MouseArea {
                    x: itemCombo.x - 20 * AppStyle.pixelScale
                    width: itemCombo.width + 40 * AppStyle.pixelScale
                    height: listBtn.height
                    enabled: listBtn.comboShown
                }

                ListIconWrapper {
                    id: iconCell
                    icon_src: listBtn.model.imgSrc
                }

                BasicLabel {
                    id: caption
                    anchors.left: iconCell.right
                    anchors.leftMargin: height / 2
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#1a1a1a"
                    text: listBtn.model.title
                }

                Image {
                    id: newBadge
                    anchors.left: caption.right
                    anchors.leftMargin: 40 * AppStyle.pixelScale
                    anchors.verticalCenter: parent.verticalCenter
                    height: 45 * AppStyle.pixelScale
                    width: height
                    sourceSize.width: width
                    fillMode: Image.PreserveAspectFit
                    opacity: 0.9
                    visible: listBtn.showAsNew
                    source: "qrc:/VESKO/images/icons/new_red.svg"
                    Component.onCompleted: {
                        if (implicitHeight > 0 && implicitWidth / implicitHeight > 1.8)
                            height = 0.8 * listBtn.height
                    }
                }

                Row {
                    id: extraButtonsRow
                    readonly property bool canInput: listBtn.iddd === VeskoEnums.Settings_CanInput
                    readonly property bool logo: listBtn.iddd === VeskoEnums.Settings_Logo
                    visible: canInput || logo
                    x: caption.x + caption.contentWidth + caption.anchors.leftMargin + 10 * AppStyle.pixelScale
                    width: listBtn.width - x - caption.anchors.leftMargin / 4
                    height: listBtn.height
                    spacing: 10 * scaleX

                    Repeater {
                        model: extraButtonsRow.canInput
                               ? [{ name: "canFiltersButton", text: "  Фильтры", page: "canInputMessagesDialog",
                                    arrow: "qrc:/VESKO/images/icons/settings/listItemRight.svg" },
                                  { name: "canBitsButton", text: "  Цифровые\n  входы(биты)", page: "canDigitalInputsDialog",
                                    arrow: "" }]
                               : []
                        delegate: BasicButton {
                            required property var modelData
                            objectName: modelData.name
                            anchors.verticalCenter: parent.verticalCenter
                            width: extraButtonsRow.width / 2.2 - 2 * extraButtonsRow.spacing
                            height: listBtn.height - 2
                            text: modelData.text
                            listRightIcon: modelData.arrow
                            textHorizontalAlignment: Text.AlignLeft
                            radius: 0
                            hoverEnabled: true
                            color: hovered && !isMobile ? "white" : "transparent"
                            fontColor: caption.color
                            fontSize: caption.font.pixelSize
                            onClicked: settingsStackView.push(settingsStackView.pages[modelData.page],
                                                              { parentDev: VeskoEnums.Device_Vesko7 })
                            Image {
                                anchors.left: parent.left
                                height: parent.height
                                width: 15 * scaleX
                                opacity: 0.1
                                rotation: 180
                                visible: !parent.pressed
                                source: "qrc:/VESKO/images/shadows_gradients/d5d5d5.svg"
                            }
                        }
                    }

                    BasicButton {
                        objectName: "logoLoadButton"
                        visible: extraButtonsRow.logo
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Загрузить"
                        color: "#2385b2"
                        icon.source: "qrc:/VESKO/images/icons/export_white.svg"
                        buttonIcon.rotation: 180
                        onClicked: {
                            if (basicSettingsDialog.needsLink())
                                return
                            showFileDialog(VeskoEnums.Device_Vesko7, VeskoEnums.UserLogoSvg_FileType, true, "")
                        }
                    }
                    BasicButton {
                        objectName: "logoDeleteButton"
                        visible: extraButtonsRow.logo
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Удалить"
                        color: "#E24147"
                        icon.source: "qrc:/VESKO/images/icons/delete.svg"
                        onClicked: {
                            if (basicSettingsDialog.needsLink())
                                return
                            createDialog({
                                dialogTitle: "Внимание",
                                dialogText: "Вы действительно хотите удалить заставку?",
                                isCancelBtnVisible: true
                            }, function() {
                                veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.RemoveUserLogo, 0)
                            })
                        }
                    }
                    BasicButton {
                        objectName: "logoInfoButton"
                        visible: extraButtonsRow.logo
                        anchors.verticalCenter: parent.verticalCenter
                        color: "#333"
                        icon.source: "qrc:/VESKO/images/icons/information.svg"
                        onClicked: createOverlay(infoDialogUrl, {
                            infoMessageText: "Допустимы файлы формата SVG,\nразмером не более 30 кБайт\n\n"
                                             + "изображение автоматически\n выставляется в центр экрана\n\n"
                                             + "размер экрана 1024 x 600 пикселей\n(в старых моделях 1280 x 800)",
                            busyTimeout: 20000,
                            ignoreHideBusy: true
                        })
                    }
                }

                Image {
                    id: listIcon
                    objectName: "listIcon"
                    anchors.right: parent.right
                    anchors.rightMargin: 1.18 * listBtn.height
                    anchors.verticalCenter: parent.verticalCenter
                    height: 0.3 * listBtn.height
                    sourceSize.height: height
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/VESKO/images/icons/settings/listItemRight.svg"

                    NumberAnimation {
                        id: scaleAnimationOnShow
                        target: listIcon
                        property: "scale"
                        from: 0; to: 1
                        duration: 1000
                        easing.type: Easing.OutCubic
                        easing.amplitude: 3
                        onStopped: {
                            if (listBtn.iddd === VeskoEnums.Settings_ModuleGPS && itemCheckBox.checked)
                                basicSettingsDialog.openGpsHints()
                        }
                    }
                    NumberAnimation {
                        id: scaleAnimationOnHide
                        target: listIcon
                        property: "scale"
                        from: 1; to: 0
                        duration: 1500
                        easing.type: Easing.InElastic
                        easing.amplitude: 2
                    }
                }

                CheckBoxVesko {
                    id: itemCheckBox
                    objectName: "itemCheckBox"
                    visible: listBtn.iddd === VeskoEnums.Settings_ModuleGPS
                    enabled: false
                    anchors.verticalCenter: parent.verticalCenter
                    x: listIcon.x - 3 * height
                    width: 2 * height
                    onCheckedChanged: {
                        if (enabled)
                            listBtn.gpsToggled(checked)
                    }
                }

                MyComboBox {
                    id: itemCombo
                    objectName: "itemCombo"
                    model: emptyModel
                    visible: listBtn.comboShown
                    uppercase: false
                    anchors.verticalCenter: parent.verticalCenter
                    width: listBtn.width / 4
                    x: listBtn.width - listBtn.comboMargin - width
                    onCurrentIndexChanged: {
                        if (enabled)
                            listBtn.comboChosen(currentIndex)
                    }

                    NumberAnimation {
                        id: scaleAnimationOnHint1
                        target: itemCombo
                        property: "scale"
                        from: 1; to: 1.4
                        duration: 600
                        easing.type: Easing.InExpo
                        onStopped: scaleAnimationOnHint2.start()
                    }
                    NumberAnimation {
                        id: scaleAnimationOnHint2
                        target: itemCombo
                        property: "scale"
                        from: 1.4; to: 1
                        duration: 700
                        easing.type: Easing.OutBounce
                    }
                }

                Component.onCompleted: {
                    basicSettingsDialog.ecuChanged.connect(hintCanBaud)
                    // read here: a reset or a load may give the model a new common settings object
                    var common = DevSettings.dash.commonSettings
                    var sensors = DevSettings.dash.sensors
                    comboMargin = (common.currEcuProtocol === 0 ? 1.18 : 1.7) * AppStyle.basicRowHeight
                    var arrow = rule.arrow
                    if (arrow === "hidden")
                        listIcon.visible = false
                    else if (arrow === "ecu")
                        listIcon.scale = common.currEcuProtocol === 0 ? 0 : 1
                    if (rule.counter)
                        showAsNew = Rules.showsBadge(AppSettings[rule.counter])

                    if (iddd === VeskoEnums.Settings_Language) {
                        itemCombo.model = languageModel
                        itemCombo.currentIndex = common.isRu !== 0 ? 0 : 1
                        itemCombo.enabled = true
                    } else if (iddd === VeskoEnums.Settings_Ecu) {
                        itemCombo.model = ecuModel
                        itemCombo.currentIndex = common.currEcuProtocol
                        itemCombo.enabled = true
                    } else if (iddd === VeskoEnums.Settings_CanBus) {
                        // a stored speed of none of the rows shows no row and is
                        // kept until the user picks one
                        itemCombo.model = canSpeedModel
                        itemCombo.currentIndex = Rules.canSpeedRow(VeskoEnums, common.can1BaudId)
                        itemCombo.enabled = true
                    } else if (iddd === VeskoEnums.Settings_ModuleEGT) {
                        itemCombo.model = egtModel
                        itemCombo.currentIndex = common.egt2canSensorsCount
                        itemCombo.enabled = true
                    } else if (iddd === VeskoEnums.Settings_ModuleGPS) {
                        var on = sensors[VeskoEnums.GPS_Speed_index].enable
                                 && sensors[VeskoEnums.GSensorX_index].enable
                                 && sensors[VeskoEnums.GSensorY_index].enable
                        itemCheckBox.checked = on
                        listIcon.scale = on ? 1 : 0
                        itemCheckBox.enabled = true
                    }
                }
                Component.onDestruction: basicSettingsDialog.ecuChanged.disconnect(hintCanBaud)
            }
        }
    }

    Component.onCompleted: {
        dialogTitle.text = "меню настроек"
        var ecus = veskoKernel.ecuList_Vesko
        for (var i = 0; i < ecus.length; ++i)
            if (ecus[i].name !== "")
                ecuModel.append({ text: ecus[i].name })
        var speeds = Rules.canSpeedRows(VeskoEnums)
        for (var s = 0; s < speeds.length; ++s)
            canSpeedModel.append(speeds[s])
        for (var n = 0; n < Rules.egtTexts.length; ++n)
            egtModel.append({ text: Rules.egtTexts[n] })
        reloadAll()
    }
}
