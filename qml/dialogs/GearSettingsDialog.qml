import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/AnalogSensors.js" as Rules
import "../utils/SensorInputs.js" as Inputs

// Overlay "Передачи": where the dash takes the gear number from and, when it
// calculates it itself, the gear count, the final drive, each gear's ratio
// and the two calibrations the dash runs while driving (one gear's ratio, the
// wheel size in a chosen gear). Edits go into the model at once; opened from
// the dashboard "Сохранить" and a wheel calibration also apply, opened from
// the sensor sources page that page's apply does.
BasicSimpleDialog {
    id: gearDialog
    objectName: "GearSettingsDialog"

    property bool isFromAllSensorsConfigDialog: false
    // the dashboard has no apply button: the overlay applies by itself there
    property bool applyAtOnce: !isFromAllSensorsConfigDialog

    readonly property TheSensorConfig gearSensor: DevSettings.dash.sensors[VeskoEnums.Gear_index]
    readonly property ThePreferenceTransport common: DevSettings.dash.commonSettings
    readonly property int margin: 30 * scaleX
    // the calculated source is the combo's second row; the row writes the source at once
    readonly property bool calculated: gearSensor.inputDataSource === VeskoEnums.InputSourceCalculated
    readonly property int gearCount: gearsCountSpinBox.value
    readonly property real ratioPanelWidth: 320 * scaleX
    readonly property real columnWidth: 0.8 * width - 3.5 * margin - ratioPanelWidth

    property alias sourceCombo: sourceCombo
    property alias gearsCountSpinBox: gearsCountSpinBox
    property alias gearsListView: gearsListView
    property alias gearSelect: gearSelect
    property alias wheelButton: wheelButton
    property alias saveButton: saveButton
    property alias backgroundRect: backgroundRect

    // the layout follows the source without animating while the overlay opens
    property bool ready: false

    readonly property string offlineNotice: "нет подключения к Vesko, калибровка возможна только при активном подключении и находясь в движении, со скоростью больше 30 км/ч и оборотами двигателя выше 1000 \n двигаться нужно равномерно, удерживая скорость и обороты примерно в одном значении"

    function raiseFlag() {
        if (!DevSettings.dash.commonSettingsHasChanges)
            DevSettings.dash.commonSettingsHasChanges = true
    }

    function isOnline() {
        return veskoKernel.veskoStatus === VeskoEnums.VeskoOnline
    }

    function setGearRatio(gear, thousandths) {
        common.gearRatios = Rules.withGearRatio(common.gearRatios, gear, thousandths)
        raiseFlag()
    }

    function calibrateGear(gear) {
        if (!isOnline()) {
            infoDialog(offlineNotice)
            return
        }
        veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GearCalibration, gear)
    }

    function chooseWheelGear() {
        if (!isOnline()) {
            infoDialog(offlineNotice)
            return
        }
        gearSelect.enabled = false
        gearSelectModel.clear()
        var rows = Rules.wheelChooserRows(gearCount)
        for (var i = 0; i < rows.length; ++i)
            gearSelectModel.append(rows[i])
        gearSelect.currentIndex = 0
        gearSelect.visible = true
        gearSelect.enabled = true
    }

    function newValueRecieved(num, value, isGear) {
        if (isGear) {
            // a gear the panel does not show has no ratio to take it
            if (Rules.gearResultFits(num, gearCount))
                setGearRatio(num, value)
            return
        }
        infoDialog("Калибровка с учетом колеса, по " + num + " передаче произведена успешно")
        common.wheelCircleLenght = value
        raiseFlag()
        if (applyAtOnce)
            veskoKernel.applyNewVeskoSettings()
    }

    function showHelp() {
        var caption = "\"" + wheelButton.text + "\""
        infoDialog(["Внимание, расчет работает только со скоростью взятой с датчика абс или трансмиссии.",
                    "Расчет по скорости GPS не работает",
                    "1. Если вам известны главная пара и передаточные числа трансмиссии, то после того как вы заполните все поля, нужно произвести окончальную калибровку, нажав на кнопку " + caption + " находясь в движении",
                    "2. Если вам не известны передаточные числа трансмиссии, то вы можете произвести примерную (внимание, примерную) их калибровку, нажав на кнопку со значком калькулятора, напротив той передачи, на который вы находитесь в движении.",
                    "3. Если вам известна одна передача трансмиссии (например 4-я передача 1:1) и главная пара, то вы можете указать известные передаточные числа в соответсвующих полях, после чего нажать на кнопку " + caption + " находясь в движении на известной передаче. Далее калибровать остальные передачи, как описано в варианте 2. Таким образом, полученные числа будут более реальными",
                    "Двигаться во время калибровки нужно равномерно, удерживая скорость и обороты примерно в одном значении"
                   ].join("\n\n\n") + "\n")
    }

    // `button`: the button clicked, which keeps its clicks for the double-click time
    function save(button) {
        if (applyAtOnce)
            veskoKernel.applyNewVeskoSettings()
        hideByUser(button)
    }

    // the sources the gear number can come from; the calculated one is always second
    function buildSources() {
        inputsListModel.clear()
        var src = gearSensor.inputDataSource
        inputsListModel.append({ text: "Не использовать индикатор передачи", inputSource: VeskoEnums.InputSourceNo })
        inputsListModel.append({ text: "Автоматически рассчитывать номер передачи",
                                 inputSource: VeskoEnums.InputSourceCalculated })
        if (src === VeskoEnums.InputSourceAnalog || src === VeskoEnums.InputSourceCustomAnalog)
            inputsListModel.append({ text: "Аналоговый вход #" + (gearSensor.inputSourceIndex + 1), inputSource: src })
        if (Inputs.listContains(gearSensor.ecuProtocolsSupport, common.currEcuProtocol))
            inputsListModel.append({ text: "Получать номер передачи с ECU", inputSource: VeskoEnums.InputSourceEcu })
        if (src === VeskoEnums.InputSourceDigital_IO)
            inputsListModel.append({ text: "Цифровые входы", inputSource: VeskoEnums.InputSourceDigital_IO })
        if (src === VeskoEnums.InputSourceCustomCan)
            inputsListModel.append({ text: "Custom CAN", inputSource: VeskoEnums.InputSourceCustomCan })
        console.debug(AppLog.ui, "model loaded")
        var chosen = 0
        for (var i = 0; i < inputsListModel.count; ++i) {
            if (inputsListModel.get(i).inputSource === src) {
                chosen = i
                break
            }
        }
        sourceCombo.currentIndex = chosen
        sourceCombo.enabled = true
    }

    // a pair of options in a grey box
    component OptionBox: Rectangle {
        id: box
        property alias first: firstOption
        property alias second: secondOption
        property string firstText
        property string secondText
        property string firstName
        property string secondName
        // an option became checked by the user (not while loading)
        signal firstChosen()
        signal secondChosen()
        property real captionSize: 1
        property bool shown: true
        property bool animate: false
        width: parent ? parent.width : 0
        height: 2.2 * firstOption.height
        color: "lightGray"
        border.width: 1
        border.color: "gray"
        radius: 0.01 * width
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { enabled: box.animate; NumberAnimation { duration: 250 } }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            x: 0.02 * box.width
            MyRadioButton {
                id: firstOption
                objectName: box.firstName
                onCheckedChanged: if (enabled && checked) box.firstChosen()
                width: Math.min(650 * AppStyle.pixelScale, 0.96 * box.width)
                height: 50 * AppStyle.pixelScale
                text: box.firstText
                font.pixelSize: box.captionSize
                enabled: false
            }
            MyRadioButton {
                id: secondOption
                objectName: box.secondName
                onCheckedChanged: if (enabled && checked) box.secondChosen()
                width: firstOption.width
                height: 50 * AppStyle.pixelScale
                text: box.secondText
                font.pixelSize: box.captionSize
                enabled: false
            }
        }
    }

    ListModel { id: inputsListModel }
    ListModel { id: gearSelectModel }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { gearDialog.hideThisDialog() }
        function onNewGearCalibrationValueRecieved(num, value, isGear) { gearDialog.newValueRecieved(num, value, isGear) }
    }

    Item {
        id: content
        objectName: "content"
        readonly property real onlyWidth: sourceCombo.width + 3 * gearDialog.margin
        readonly property real onlyHeight: sourceCombo.height + 3 * gearDialog.margin + infoLabel.contentHeight

        // the two layouts; a switch between them animates, a window resize does not
        states: [
            State {
                name: "calculated"
                when: gearDialog.calculated
                PropertyChanges {
                    target: content
                    width: 0.8 * gearDialog.width
                    height: 0.95 * vesko.dialogsHeight
                    x: (gearDialog.width - width) / 2
                    y: (gearDialog.height - height) / 2
                }
            },
            State {
                name: "sourceOnly"
                when: !gearDialog.calculated
                PropertyChanges {
                    target: content
                    width: content.onlyWidth
                    height: content.onlyHeight
                    x: (gearDialog.width - sourceCombo.width - 4 * gearDialog.margin) / 2
                    y: (gearDialog.height - sourceCombo.height - 2 * gearDialog.margin) / 2
                }
            }
        ]
        transitions: Transition {
            enabled: gearDialog.ready
            NumberAnimation { properties: "x,y"; duration: 500 }
            NumberAnimation { properties: "width,height"; duration: 250 }
        }

        Rectangle {
            id: backgroundRect
            objectName: "backgroundRect"
            anchors.fill: parent
            color: "#F4F5F7"
            radius: 0.01 * width
            clip: true

            // the panel takes its clicks: only the backdrop beside it closes the overlay
            MouseArea { anchors.fill: parent }

            Column {
                id: tyreAndDiffSettings
                x: gearDialog.margin
                y: gearDialog.margin
                width: gearDialog.columnWidth
                spacing: 1.2 * gearDialog.margin

                MyComboBox {
                    id: sourceCombo
                    objectName: "sourceCombo"
                    width: parent.width
                    height: 50 * scaleX
                    comboColor: "white"
                    textColor: "#353637"
                    borderColor: "gray"
                    model: inputsListModel
                    visible: !gearDialog.isFromAllSensorsConfigDialog
                    onCurrentIndexChanged: {
                        if (!enabled || currentIndex < 0 || currentIndex >= inputsListModel.count)
                            return
                        gearDialog.gearSensor.inputDataSource = inputsListModel.get(currentIndex).inputSource
                        DevSettings.dash.setSensorHasChanges(gearDialog.gearSensor.sensorID)
                        console.debug(AppLog.ui, "gearSensor.inputDataSource " + gearDialog.gearSensor.inputDataSource)
                    }
                }

                BasicLabel {
                    id: infoLabel
                    objectName: "infoLabel"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    color: "gray"
                    text: "Данную настройку можно произвести в окне:\n'Настройка данных всех показателей'\nВ меню настроек Vesko"
                    visible: !gearDialog.calculated && !gearDialog.isFromAllSensorsConfigDialog
                }

                Row {
                    spacing: gearDialog.margin
                    opacity: gearDialog.calculated ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { enabled: gearDialog.ready; NumberAnimation { duration: 250 } }
                    MySpinBox {
                        id: gearsCountSpinBox
                        objectName: "gearsCountSpinBox"
                        width: 220 * scaleX
                        height: 50 * scaleX
                        property bool loaded: false
                        onValueChanged: {
                            if (!loaded)
                                return
                            gearDialog.common.gearsCount = value
                            gearDialog.raiseFlag()
                        }
                    }
                    BasicLabel {
                        height: gearsCountSpinBox.height
                        color: "#1a1a1a"
                        text: "кол-во передач"
                    }
                }

                // all four captions take the size the longest one gets
                readonly property real captionSize: Math.max(1, Math.trunc(
                    Math.min(650 * scaleX, 0.96 * width) / "главная пара не известна, использовать стандартную".length * 1.5))

                OptionBox {
                    id: diffBox
                    objectName: "diffBox"
                    firstText: "Использовать в расчетах главную пару"
                    secondText: "главная пара не известна, использовать стандартную"
                    captionSize: tyreAndDiffSettings.captionSize
                    shown: gearDialog.calculated
                    animate: gearDialog.ready
                    firstName: "isUseDiff"
                    secondName: "isNoUseDiff"
                    onFirstChosen: AppSettings.gear_settings_isUseDiff = true
                    onSecondChosen: {
                        gearDialog.common.diffRatio = 3900
                        gearDialog.raiseFlag()
                        AppSettings.gear_settings_isUseDiff = false
                    }
                }

                OptionBox {
                    id: gearsBox
                    objectName: "gearsBox"
                    firstText: "Использовать в расчетах передаточные числа"
                    secondText: "перед. числа не известны, рассчитать примерные"
                    captionSize: tyreAndDiffSettings.captionSize
                    shown: gearDialog.calculated
                    animate: gearDialog.ready
                    firstName: "isGearsKnown"
                    secondName: "isNoGearsKnown"
                    onFirstChosen: AppSettings.gear_settings_isGearsKnown = true
                    onSecondChosen: AppSettings.gear_settings_isGearsKnown = false
                }
            }

            Rectangle {
                id: gearSettingsPart
                objectName: "gearSettingsPart"
                width: gearDialog.ratioPanelWidth
                height: backgroundRect.height - 3 * gearDialog.margin - buttonsRow.height
                anchors.top: parent.top
                anchors.topMargin: gearDialog.margin
                anchors.right: parent.right
                anchors.rightMargin: gearDialog.margin
                color: "lightGray"
                border.width: 1
                border.color: "gray"
                radius: 0.05 * width
                opacity: gearDialog.calculated ? 1 : 0
                visible: opacity > 0
                Behavior on opacity {
                    enabled: gearDialog.ready
                    NumberAnimation { duration: gearDialog.calculated ? 100 : 2000 }
                }

                ListView {
                    id: gearsListView
                    objectName: "gearsListView"
                    anchors.fill: parent
                    anchors.topMargin: 15 * scaleX
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    // the final drive, then one row per gear of the spin box's count
                    model: gearDialog.gearCount + 1
                    delegate: Item {
                        id: oneGearRow
                        objectName: "row_" + index
                        required property int index
                        property bool inited: false
                        readonly property int stored: index === 0 ? gearDialog.common.diffRatio
                            : (index - 1 < gearDialog.common.gearRatios.length ? gearDialog.common.gearRatios[index - 1] : 0)
                        readonly property bool fieldEnabled: inited && (index > 0 || AppSettings.gear_settings_isUseDiff)
                        property alias ratioField: ratioValueField
                        property alias calibrateButton: calibrateGearButton
                        property alias numLabel: gearNumLabel
                        width: gearsListView.width
                        height: 70 * scaleX

                        function load() {
                            ratioValueField.floatValue = stored / 1000
                            ratioValueField.text = Rules.ratioText(stored)
                        }
                        onStoredChanged: {
                            if (!ratioValueField.activeFocus)
                                load()
                        }

                        BasicButton {
                            id: calibrateGearButton
                            objectName: "calibrateGearButton"
                            x: gearDialog.margin
                            width: 55 * scaleX
                            height: 55 * scaleX
                            anchors.verticalCenter: parent.verticalCenter
                            color: "#2385b2"
                            text: ""
                            visible: oneGearRow.index > 0 && !AppSettings.gear_settings_isGearsKnown
                            onClicked: gearDialog.calibrateGear(oneGearRow.index)
                            Image {
                                anchors.centerIn: parent
                                width: 0.8 * parent.width
                                height: width
                                sourceSize.width: width
                                sourceSize.height: height
                                source: "qrc:/VESKO/images/icons/calculator_white.svg"
                            }
                        }
                        BasicLabel {
                            id: gearNumLabel
                            objectName: "gearNumLabel"
                            anchors.right: ratioValueField.left
                            anchors.rightMargin: 20 * scaleX
                            height: parent.height
                            horizontalAlignment: Text.AlignRight
                            color: "gray"
                            text: oneGearRow.index === 0 ? "Главная\nпара" : String(oneGearRow.index)
                        }
                        FloatTextField {
                            id: ratioValueField
                            objectName: "ratioValueField"
                            width: 150 * scaleX
                            height: 60 * scaleX
                            anchors.right: parent.right
                            anchors.rightMargin: gearDialog.margin
                            anchors.verticalCenter: parent.verticalCenter
                            floatFrom: Rules.ratioFrom
                            floatTo: Rules.ratioTo
                            floatDec: 3
                            enabled: oneGearRow.fieldEnabled
                            opacity: oneGearRow.index === 0 && !AppSettings.gear_settings_isUseDiff ? 0.5 : 1
                            Behavior on opacity { NumberAnimation { duration: 500 } }
                            onValidFloatEntered: {
                                if (!oneGearRow.inited)
                                    return
                                var r = Rules.ratioFromValue(floatValue)
                                if (r < 1 || r > 65535)
                                    return
                                if (oneGearRow.index === 0) {
                                    gearDialog.common.diffRatio = r
                                    gearDialog.raiseFlag()
                                } else {
                                    gearDialog.setGearRatio(oneGearRow.index, r)
                                }
                            }
                        }
                        Component.onCompleted: {
                            load()
                            inited = true
                        }
                    }
                }
            }

            Row {
                id: buttonsRow
                objectName: "buttonsRow"
                x: gearDialog.margin
                anchors.bottom: parent.bottom
                anchors.bottomMargin: gearDialog.margin
                spacing: gearDialog.margin / 2
                opacity: gearDialog.calculated ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { enabled: gearDialog.ready; NumberAnimation { duration: 250 } }

                BasicButton {
                    id: wheelButton
                    objectName: "wheelButton"
                    text: "Калибровать по передаче, размер колеса"
                    color: "#2385b2"
                    fontSize: 25 * scaleX
                    width: gearDialog.columnWidth
                    onClicked: gearDialog.chooseWheelGear()

                    MyComboBox {
                        id: gearSelect
                        objectName: "gearSelect"
                        anchors.fill: parent
                        comboColor: "#333"
                        model: gearSelectModel
                        visible: false
                        onCurrentIndexChanged: {
                            if (!enabled || currentIndex < 1)
                                return
                            veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.AllGearsCalibration,
                                                         currentIndex)
                            enabled = false
                            visible = false
                        }
                    }
                }
                BasicButton {
                    objectName: "helpButton"
                    text: "помощь"
                    color: "gray"
                    fontSize: 25 * scaleX
                    width: (gearDialog.ratioPanelWidth - buttonsRow.spacing) / 2
                    onClicked: gearDialog.showHelp()
                }
                BasicButton {
                    id: saveButton
                    objectName: "saveButton"
                    text: "Сохранить"
                    fontSize: 25 * scaleX
                    width: (gearDialog.ratioPanelWidth - buttonsRow.spacing) / 2
                    onClicked: gearDialog.save(saveButton)
                }
            }
        }
    }

    Component.onCompleted: {
        buildSources()
        gearsCountSpinBox.minimumValue = Rules.minGears
        gearsCountSpinBox.maximumValue = Rules.maxGears
        gearsCountSpinBox.spinStepSize = 1
        gearsCountSpinBox.value = common.gearsCount
        gearsCountSpinBox.loaded = true
        diffBox.first.checked = AppSettings.gear_settings_isUseDiff
        diffBox.second.checked = !AppSettings.gear_settings_isUseDiff
        diffBox.first.enabled = true
        diffBox.second.enabled = true
        gearsBox.first.checked = AppSettings.gear_settings_isGearsKnown
        gearsBox.second.checked = !AppSettings.gear_settings_isGearsKnown
        gearsBox.first.enabled = true
        gearsBox.second.enabled = true
        // the layout takes its first state as the creation ends: no animation for it
        Qt.callLater(function() { gearDialog.ready = true })
    }

    Component.onDestruction: warningDialogClosed()
}
