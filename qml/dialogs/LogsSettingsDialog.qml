import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/LogsRules.js" as Rules
import "../utils/SensorInputs.js" as Inputs

// Window "Настройки логирования": the dash's logging (on or off, ring
// overwrite, files, rate, stop delay, two start triggers) on the first tab, the
// logged channels on the second, and the recording time they give. The window
// edits copies: nothing reaches the dash model before "Сохранить" and its
// warning, and settings arriving from the dash meanwhile are loaded anew.
BasicSimpleDialog {
    id: logsSettingsRoot
    objectName: "LogsSettingsDialog"

    property LogsSettings logsSettings: DevSettings.dash.commonSettings.logsSettings
    readonly property bool logingActive: logOnOffCheckbox.checked
    property bool isSettingsActive: true
    property bool inited: false
    property string logDuration: "0"
    property string logFileDuration: "0"
    // the logged channels as the switches left them; written by the save
    property real stdMask: 0
    property real customMask: 0
    property real modulesMask: 0
    readonly property real ps: AppStyle.pixelScale

    ListModel { id: logRateModel }
    ListModel { id: sensorAndModulesListModel }
    ListModel { id: trigger1ListModel }
    ListModel { id: trigger2ListModel }
    ListModel {
        id: orAndModel
        ListElement { text: "или" }
        ListElement { text: "и" }
    }
    ListModel {
        id: lessMoreModel
        ListElement { text: "<" }
        ListElement { text: ">" }
    }

    // ---- load ----
    function loadSettings() {
        inited = false
        logOnOffCheckbox.checked = false
        var f = Rules.loadForm(logsSettings, false, false)
        logCloseloopCheckbox.checked = f.closeloop
        logFilesAmountSpinBox.value = f.filesCount
        logRateCombo.currentIndex = f.rateIndex
        logFileSizeSpinBox.value = f.fileSize
        logTrigger1IfMoreCombo.currentIndex = f.trigger1MoreIndex
        logTrigger2IfMoreCombo.currentIndex = f.trigger2MoreIndex
        logTriggersOrAndCombo.currentIndex = f.bothIndex
        logDelayCombo.currentIndex = f.delayIndex
        loadModels()
        calculateRecordTime()
        // each threshold in the decimals its field took from the chosen sensor, so
        // that a save without an edit stores the same number
        logTrigger1ValueField.floatValue = Rules.thresholdShown(logsSettings.trigger1Value, logTrigger1ValueField.floatDec > 0)
        logTrigger2ValueField.floatValue = Rules.thresholdShown(logsSettings.trigger2Value, logTrigger2ValueField.floatDec > 0)
        logOnOffCheckbox.checked = f.logOn
        inited = true
    }

    function loadModels() {
        sensorAndModulesListModel.clear()
        trigger1ListModel.clear()
        trigger2ListModel.clear()
        trigger2ListModel.append({ text: "нет", idd: 0 })
        stdMask = logsSettings.stdSensors
        customMask = logsSettings.customSensors
        modulesMask = logsSettings.modules
        var selected1 = -1
        var selected2 = -1
        var sensors = Rules.offeredSensors(DevSettings.dash.getActiveSensorsList(),
                                           function(id) { return veskoKernel.getSensor(id) })
        for (var i = 0; i < sensors.length; ++i) {
            var s = sensors[i]
            var where = Rules.channelBit(s.sensorID, false)
            // a user gauge's name as written
            var title = Inputs.sensorTitle(s)
            trigger1ListModel.append({ text: title, idd: s.sensorID })
            trigger2ListModel.append({ text: title, idd: s.sensorID })
            sensorAndModulesListModel.append({ title: title, idd: s.sensorID, imgSrc: s.icon,
                                               isLogging: Rules.bitSet(maskOf(where.mask), where.bit),
                                               isModule: false })
            if (s.sensorID === logsSettings.logTrigger1SourceId)
                selected1 = trigger1ListModel.count - 1
            if (s.sensorID === logsSettings.logTrigger2SourceId)
                selected2 = trigger2ListModel.count - 1
        }
        for (var m = 0; m < Rules.moduleRows.length; ++m) {
            var row = Rules.moduleRows[m]
            sensorAndModulesListModel.append({ title: row.title, idd: row.idd, imgSrc: row.imgSrc,
                                               isLogging: Rules.bitSet(modulesMask, row.idd - 200), isModule: true })
        }
        // a stored source that is not listed shows the first row
        logTrigger1SourceCombo.currentIndex = selected1 >= 0 ? selected1 : (trigger1ListModel.count > 0 ? 0 : -1)
        logTrigger2SourceCombo.currentIndex = selected2 >= 0 ? selected2 : 0
        applyDecimals(logTrigger1SourceCombo, trigger1ListModel, logTrigger1ValueField)
        applyDecimals(logTrigger2SourceCombo, trigger2ListModel, logTrigger2ValueField)
    }

    function maskOf(name) {
        return name === "std" ? stdMask : (name === "custom" ? customMask : modulesMask)
    }

    // A threshold has 2 decimals for a sensor with fractional values, else none.
    function applyDecimals(combo, model, field) {
        if (model.count === 0 || combo.currentIndex < 0)
            return
        var s = veskoKernel.getSensor(model.get(combo.currentIndex).idd)
        field.floatDec = s && s.isFloat ? 2 : 0
    }

    // ---- estimate ----
    function currentRate() {
        var i = logRateCombo.currentIndex
        return i >= 0 && i < logRateModel.count ? logRateModel.get(i).rate : Rules.rates[0]
    }

    function calculateRecordTime() {
        var r = Rules.recordTime(currentRate(), stdMask, customMask, modulesMask,
                                 logFilesAmountSpinBox.value, logFileSizeSpinBox.value)
        logDuration = r.total
        logFileDuration = r.file
    }

    // ---- channel switches ----
    function setChannel(idd, isModule, on) {
        if (!inited)
            return
        var where = Rules.channelBit(idd, isModule)
        if (where.mask === "std")
            stdMask = Rules.withBit(stdMask, where.bit, on)
        else if (where.mask === "custom")
            customMask = Rules.withBit(customMask, where.bit, on)
        else
            modulesMask = Rules.withBit(modulesMask, where.bit, on)
        calculateRecordTime()
    }

    // ---- save ----
    function thresholdProblem() {
        var fields = [logTrigger1ValueField, logTrigger2ValueField]
        for (var i = 0; i < fields.length; ++i) {
            var f = fields[i]
            if (Rules.thresholdStored(f.floatValue, f.floatDec) < 0)
                return "Значение триггера " + (i + 1) + " должно быть от 0 до " + Rules.thresholdFieldTop(f.floatDec)
        }
        return ""
    }

    function askToSave() {
        var problem = thresholdProblem()
        if (problem !== "") {
            infoDialog(problem)
            return
        }
        createDialog({ dialogTitle: "Внимание", dialogText: Rules.saveWarningText(isMobile), isCancelBtnVisible: true },
                     function() {
                         if (logsSettingsRoot.saveNewLogsSettings())
                             logsSettingsRoot.hideThisDialog()
                     })
    }

    function saveNewLogsSettings() {
        if (thresholdProblem() !== "")
            return false
        var out = Rules.saveForm({
            logOn: logOnOffCheckbox.checked, closeloop: logCloseloopCheckbox.checked,
            trigger1MoreIndex: logTrigger1IfMoreCombo.currentIndex,
            trigger2MoreIndex: logTrigger2IfMoreCombo.currentIndex,
            bothIndex: logTriggersOrAndCombo.currentIndex,
            filesCount: logFilesAmountSpinBox.value, rateIndex: logRateCombo.currentIndex,
            fileSize: logFileSizeSpinBox.value, delayIndex: logDelayCombo.currentIndex,
            trigger1Value: logTrigger1ValueField.floatValue, trigger1Dec: logTrigger1ValueField.floatDec,
            trigger2Value: logTrigger2ValueField.floatValue, trigger2Dec: logTrigger2ValueField.floatDec
        }, logsSettings.config)
        logsSettings.config = out.config
        logsSettings.maxFilesCount = out.maxFilesCount
        logsSettings.rateHz = out.rateHz
        logsSettings.logFileSizeMB = out.logFileSizeMB
        // a trigger without a listed sensor keeps its stored source
        if (logTrigger1SourceCombo.currentIndex >= 0 && logTrigger1SourceCombo.currentIndex < trigger1ListModel.count)
            logsSettings.logTrigger1SourceId = trigger1ListModel.get(logTrigger1SourceCombo.currentIndex).idd
        if (logTrigger2SourceCombo.currentIndex >= 0 && logTrigger2SourceCombo.currentIndex < trigger2ListModel.count)
            logsSettings.logTrigger2SourceId = trigger2ListModel.get(logTrigger2SourceCombo.currentIndex).idd
        logsSettings.trigger1Value = out.trigger1Value
        logsSettings.trigger2Value = out.trigger2Value
        logsSettings.logPauseDelay = out.logPauseDelay
        logsSettings.stdSensors = stdMask
        logsSettings.customSensors = customMask
        logsSettings.modules = modulesMask
        DevSettings.dash.commonSettingsHasChanges = true
        veskoKernel.applyNewVeskoSettings()
        return true
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() {
            logsSettingsRoot.loadSettings()
            popUpMessage.popUp("Настройки обновлены")
        }
    }

    Rectangle {
        id: logSettingsDialog
        objectName: "logSettingsDialog"
        width: 0.77 * logsSettingsRoot.width
        height: 0.92 * dialogsHeight
        anchors.centerIn: parent
        color: "#D9D8DE"

        MouseArea { anchors.fill: parent }

        Tab {
            id: settingsTab
            objectName: "settingsTab"
            x: 0
            width: logSettingsDialog.width / 2
            height: 0.15 * logSettingsDialog.height
            caption: "Настройки логирования"
            selected: logsSettingsRoot.isSettingsActive
            onChosen: logsSettingsRoot.isSettingsActive = true
        }
        Tab {
            id: sensorsListTab
            objectName: "sensorsListTab"
            x: width
            width: logSettingsDialog.width / 2
            height: 0.15 * logSettingsDialog.height
            caption: "Данные для логирования"
            selected: !logsSettingsRoot.isSettingsActive
            onChosen: logsSettingsRoot.isSettingsActive = false
        }

        // ---- settings tab ----
        Column {
            id: settingsColumn
            objectName: "settingsColumn"
            x: 0
            y: settingsTab.height
            width: logSettingsDialog.width
            height: logSettingsDialog.height - settingsTab.height - saveButton.height - 2 * saveButton.anchors.bottomMargin
            visible: logsSettingsRoot.isSettingsActive
            spacing: 20 * scaleX
            topPadding: 10 * scaleX
            bottomPadding: 0

            readonly property int availableHeight: height - topPadding - bottomPadding
            readonly property int maxRowHeight: 2 * AppStyle.comboHeight
            readonly property int calculatedRowHeight: (availableHeight - 3 * spacing) / 4
            readonly property int rowHeight: calculatedRowHeight > maxRowHeight ? maxRowHeight : calculatedRowHeight

            // row 1: logging on, ring overwrite
            Row {
                id: row1
                width: settingsColumn.width
                height: settingsColumn.rowHeight
                spacing: 0.05 * width / 2
                Item {
                    width: (row1.width - row1.spacing) / 2
                    height: row1.height
                    CheckBoxVesko {
                        id: logOnOffCheckbox
                        objectName: "logOnOffCheckbox"
                        anchors.centerIn: parent
                        text: "Логировать данные"
                    }
                }
                Item {
                    width: (row1.width - row1.spacing) / 2
                    height: row1.height
                    CheckBoxVesko {
                        id: logCloseloopCheckbox
                        objectName: "logCloseloopCheckbox"
                        anchors.centerIn: parent
                        text: "Перезаписывать файлы по кругу"
                        enabled: logsSettingsRoot.logingActive
                    }
                }
            }

            // row 2: recording limits
            Row {
                id: row2
                width: settingsColumn.width
                height: settingsColumn.rowHeight
                leftPadding: height / 2
                readonly property real cellWidth: (width - 2 * leftPadding) / 4

                LimitCell {
                    width: row2.cellWidth
                    height: row2.height
                    caption: "макс. кол-во файлов"
                    MySpinBox {
                        id: logFilesAmountSpinBox
                        objectName: "logFilesAmountSpinBox"
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: logRateCombo.height
                        width: 5 * height
                        minimumValue: Rules.filesMin
                        maximumValue: Rules.filesMax
                        spinStepSize: 1
                        value: Rules.filesMin
                        enabled: logsSettingsRoot.logingActive
                        onValueChanged: {
                            if (enabled)
                                logsSettingsRoot.calculateRecordTime()
                        }
                    }
                }
                LimitCell {
                    width: row2.cellWidth
                    height: row2.height
                    caption: "частота"
                    MyComboBox {
                        id: logRateCombo
                        objectName: "logRateCombo"
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 120 * AppStyle.pixelScale
                        height: AppStyle.comboHeight
                        comboColor: "white"
                        textColor: "black"
                        borderColor: "gray"
                        textRole: "text"
                        model: logRateModel
                        enabled: logsSettingsRoot.logingActive
                        onCurrentTextChanged: logsSettingsRoot.calculateRecordTime()
                    }
                }
                LimitCell {
                    width: row2.cellWidth
                    height: row2.height
                    caption: "макс. размер файла"
                    MySpinBox {
                        id: logFileSizeSpinBox
                        objectName: "logFileSizeSpinBox"
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: logRateCombo.height
                        width: 5 * height
                        minimumValue: Rules.sizeMin
                        maximumValue: Rules.sizeMax
                        spinStepSize: 1
                        value: Rules.sizeMin
                        units: " Мб"
                        enabled: logsSettingsRoot.logingActive
                        onValueChanged: {
                            if (enabled)
                                logsSettingsRoot.calculateRecordTime()
                        }
                    }
                }
                LimitCell {
                    id: delayCell
                    width: row2.cellWidth
                    height: row2.height
                    caption: "пауза выкл."
                    MyComboBox {
                        id: logDelayCombo
                        objectName: "logDelayCombo"
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 0.75 * delayCell.width
                        height: AppStyle.comboHeight
                        comboColor: "white"
                        textColor: "black"
                        borderColor: "gray"
                        textRole: "text"
                        model: delayModel
                        enabled: logsSettingsRoot.logingActive
                        ListModel { id: delayModel }
                    }
                }
            }

            // rows 3 and 4: start triggers
            Row {
                id: row3
                width: settingsColumn.width
                height: settingsColumn.rowHeight
                leftPadding: 40 * scaleX
                spacing: leftPadding
                readonly property real unit: (width - 5 * leftPadding) / 20

                TriggerCell {
                    id: orAndCell
                    height: row3.height
                    width: 3 * row3.unit
                    y: height / 1.6
                    MyComboBox {
                        id: logTriggersOrAndCombo
                        objectName: "logTriggersOrAndCombo"
                        anchors.bottom: parent.bottom
                        width: orAndCell.width
                        comboColor: "white"
                        textColor: "black"
                        borderColor: "gray"
                        textRole: "text"
                        model: orAndModel
                        enabled: logsSettingsRoot.logingActive
                    }
                }
                TriggerCell {
                    id: source1Cell
                    height: row3.height
                    width: 10 * row3.unit
                    caption: "Триггер 1"
                    MyComboBox {
                        id: logTrigger1SourceCombo
                        objectName: "logTrigger1SourceCombo"
                        anchors.bottom: parent.bottom
                        width: source1Cell.width
                        comboColor: "white"
                        textColor: "black"
                        borderColor: "gray"
                        textRole: "text"
                        model: trigger1ListModel
                        enabled: logsSettingsRoot.logingActive
                        onCurrentIndexChanged: logsSettingsRoot.applyDecimals(logTrigger1SourceCombo, trigger1ListModel,
                                                                              logTrigger1ValueField)
                    }
                }
                TriggerCell {
                    id: more1Cell
                    height: row3.height
                    width: 3 * row3.unit
                    caption: "если"
                    MyComboBox {
                        id: logTrigger1IfMoreCombo
                        objectName: "logTrigger1IfMoreCombo"
                        anchors.bottom: parent.bottom
                        width: more1Cell.width
                        comboColor: "white"
                        textColor: "black"
                        borderColor: "gray"
                        textRole: "text"
                        model: lessMoreModel
                        enabled: logsSettingsRoot.logingActive
                    }
                }
                TriggerCell {
                    id: value1Cell
                    height: row3.height
                    width: 4 * row3.unit
                    caption: "значение"
                    FloatTextField {
                        id: logTrigger1ValueField
                        objectName: "logTrigger1ValueField"
                        anchors.bottom: parent.bottom
                        width: value1Cell.width
                        height: AppStyle.textInputHeight
                        floatFrom: 0
                        floatTo: Rules.thresholdFieldTop(floatDec)
                        floatDec: 2
                        enabled: logsSettingsRoot.logingActive
                    }
                }
            }
            Row {
                id: row4
                width: settingsColumn.width
                height: settingsColumn.rowHeight
                leftPadding: row3.leftPadding
                spacing: row3.spacing

                Item {
                    width: 3 * row3.unit
                    height: row4.height
                }
                TriggerCell {
                    id: source2Cell
                    height: row3.height
                    width: 10 * row3.unit
                    caption: "Триггер 2"
                    MyComboBox {
                        id: logTrigger2SourceCombo
                        objectName: "logTrigger2SourceCombo"
                        anchors.bottom: parent.bottom
                        width: source2Cell.width
                        comboColor: "white"
                        textColor: "black"
                        borderColor: "gray"
                        textRole: "text"
                        model: trigger2ListModel
                        enabled: logsSettingsRoot.logingActive
                        onCurrentIndexChanged: logsSettingsRoot.applyDecimals(logTrigger2SourceCombo, trigger2ListModel,
                                                                              logTrigger2ValueField)
                    }
                }
                TriggerCell {
                    id: more2Cell
                    height: row3.height
                    width: 3 * row3.unit
                    caption: "если"
                    MyComboBox {
                        id: logTrigger2IfMoreCombo
                        objectName: "logTrigger2IfMoreCombo"
                        anchors.bottom: parent.bottom
                        width: more2Cell.width
                        comboColor: "white"
                        textColor: "black"
                        borderColor: "gray"
                        textRole: "text"
                        model: lessMoreModel
                        enabled: logsSettingsRoot.logingActive
                    }
                }
                TriggerCell {
                    id: value2Cell
                    height: row3.height
                    width: 4 * row3.unit
                    caption: "значение"
                    FloatTextField {
                        id: logTrigger2ValueField
                        objectName: "logTrigger2ValueField"
                        anchors.bottom: parent.bottom
                        width: value2Cell.width
                        height: AppStyle.textInputHeight
                        floatFrom: 0
                        floatTo: Rules.thresholdFieldTop(floatDec)
                        floatDec: 2
                        enabled: logsSettingsRoot.logingActive
                    }
                }
            }
        }

        // ---- channels tab ----
        Column {
            id: sensorListColumn
            objectName: "sensorListColumn"
            x: 0
            y: settingsTab.height
            width: logSettingsDialog.width
            height: settingsColumn.height
            topPadding: 30 * scaleX
            bottomPadding: 0
            visible: !logsSettingsRoot.isSettingsActive
            readonly property int availableHeight: height - topPadding - bottomPadding

            ListView {
                id: listOfSensors
                objectName: "listOfSensors"
                width: sensorListColumn.width
                height: sensorListColumn.availableHeight
                clip: true
                model: sensorAndModulesListModel
                cacheBuffer: 20 * AppStyle.basicRowHeight
                enabled: logsSettingsRoot.logingActive
                opacity: enabled ? 1 : 0.5
                delegate: Item {
                    id: channelRow
                    objectName: "channel" + idd
                    required property string title
                    required property int idd
                    required property string imgSrc
                    required property bool isModule
                    readonly property var where: Rules.channelBit(idd, isModule)
                    // the switch shows the window's mask, also in a row made anew
                    readonly property bool logged: Rules.bitSet(where.mask === "std" ? logsSettingsRoot.stdMask
                                                                : (where.mask === "custom" ? logsSettingsRoot.customMask
                                                                                           : logsSettingsRoot.modulesMask),
                                                                where.bit)
                    property string subTitleText: ""
                    readonly property bool oneLine: isModule || subTitleText === ""
                    width: listOfSensors.width
                    height: AppStyle.basicRowHeight

                    Button {
                        id: lBtn
                        anchors.fill: parent
                        padding: 0
                        background: rowFace
                    }
                    Rectangle {
                        id: rowFace
                        clip: true
                        color: lBtn.pressed ? "white" : "transparent"
                        border.color: "lightGray"
                        border.width: 1

                        ListIconWrapper { icon_src: channelRow.imgSrc }
                        BasicLabel {
                            objectName: "itemTitle"
                            height: channelRow.height / 2
                            x: 0.85 * AppStyle.basicRowHeight + 1.4 * AppStyle.basicRowHeight + height / 2
                            anchors.verticalCenter: parent.verticalCenter
                            markedText: channelRow.title
                            color: "#1a1a1a"
                            visible: channelRow.oneLine
                        }
                        BasicLabel {
                            height: channelRow.height / 2
                            x: 0.85 * AppStyle.basicRowHeight + 1.4 * AppStyle.basicRowHeight + height / 2
                            y: 0.1 * height
                            markedText: channelRow.title
                            color: "#1a1a1a"
                            visible: !channelRow.oneLine
                        }
                        BasicLabel {
                            objectName: "subTitle"
                            height: channelRow.height / 2
                            x: 0.85 * AppStyle.basicRowHeight + 1.4 * AppStyle.basicRowHeight + height / 2
                            y: channelRow.height - height - 0.1 * height
                            text: channelRow.subTitleText
                            color: "#666"
                            visible: !channelRow.oneLine
                        }
                    }
                    Item {
                        anchors.fill: parent
                        clip: true
                        CheckBoxVesko {
                            id: enablChkBox
                            objectName: "enablChkBox"
                            height: channelRow.height / 2
                            width: 2 * height
                            anchors.right: parent.right
                            anchors.rightMargin: AppStyle.basicRowHeight
                            anchors.verticalCenter: parent.verticalCenter
                            checked: channelRow.logged
                            onToggled: logsSettingsRoot.setChannel(channelRow.idd, channelRow.isModule, checked)
                        }
                    }

                    Component.onCompleted: {
                        if (isModule)
                            return
                        var s = veskoKernel.getSensor(idd)
                        if (s)
                            subTitleText = Rules.channelSubtitle(s.sensorID, s.dataSourceName, s.inputDataSource,
                                                                s.inputSourceIndex)
                    }
                }
            }
        }

        Item {
            objectName: "fadeBand"
            z: 10
            width: logSettingsDialog.width
            height: 0.03 * logSettingsDialog.height
            y: sensorListColumn.y + sensorListColumn.height - height
            visible: !logsSettingsRoot.isSettingsActive
            // grey over its lowest tenth, fading out upwards
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "transparent" }
                    GradientStop { position: 0.9; color: "#AAA" }
                }
            }
        }

        BasicLabel {
            id: estimateLabel
            objectName: "estimateLabel"
            x: saveButton.anchors.rightMargin
            anchors.verticalCenter: saveButton.verticalCenter
            width: saveButton.x - x - saveButton.anchors.rightMargin / 2
            text: Rules.estimateText(logsSettingsRoot.logFileDuration, logsSettingsRoot.logDuration)
            elide: Text.ElideRight
        }

        BasicButton {
            id: saveButton
            objectName: "saveButton"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: height / 2
            anchors.right: parent.right
            anchors.rightMargin: height
            text: "Сохранить"
            onClicked: logsSettingsRoot.askToSave()
        }
    }

    // a tab: the chosen one shows the panel through, the other is a blue block
    component Tab: Rectangle {
        id: tab
        property string caption: ""
        property bool selected: false
        property bool pressed: tabArea.pressed
        signal chosen()
        color: selected || pressed ? "transparent" : "#2385b2"
        BasicLabel {
            width: tab.width
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: tab.caption
            font.pixelSize: Math.max(1, Math.floor(22 * AppStyle.pixelScale))
            color: tab.selected || tab.pressed ? "black" : "white"
        }
        MouseArea {
            id: tabArea
            anchors.fill: parent
            onClicked: tab.chosen()
        }
    }

    // a cell of the limits row: caption at the top, its control at the bottom
    component LimitCell: Item {
        property alias caption: limitCaption.text
        BasicLabel {
            id: limitCaption
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: Math.max(1, Math.floor(22 * AppStyle.pixelScale))
        }
    }

    // a cell of the trigger rows
    component TriggerCell: Item {
        property alias caption: triggerCaption.text
        BasicLabel {
            id: triggerCaption
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: Math.max(1, Math.floor(22 * AppStyle.pixelScale))
        }
    }

    Component.onCompleted: {
        for (var r = 0; r < Rules.rates.length; ++r)
            logRateModel.append({ text: String(Rules.rates[r]), rate: Rules.rates[r] })
        for (var i = 0; i < Rules.delayRows; ++i)
            delayModel.append({ text: (i + 1) + " сек" })
        loadSettings()
    }
}
