import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import VESKO 1.0
import "../utils/Keypads.js" as Keypads

// Settings page "Настройки клавиатур и кейпадов": the CAN keypads of the PDM (four)
// or of the dash (two, parentDev Device_Vesko7). Per keypad tab: the model, its use
// (and, on the PDM, whether this device configures it), CAN id, keypad id,
// brightness and backlight colour; "кнопки" opens the keypad's buttons and lamps,
// "доп. входы" the extra inputs of a PDM keypad. Edits go into the keypad records at
// once and raise the device's keypad flag; "Применить" sends them.
BasicDialog {
    id: page
    objectName: "KeypadSettingsDialog"

    property int parentDev: VeskoEnums.Device_Ostrel
    readonly property bool isDash: parentDev === VeskoEnums.Device_Vesko7
    readonly property var keypads: isDash ? DevSettings.dash.extra.keypads : DevSettings.pdm.keypads
    readonly property int maxKeypads: isDash ? 2 : 4
    property int selectedKeypadIndex: 0
    property var selectedKeypad: null
    // false while refreshDialog loads the selected keypad into the controls
    property bool inited: false
    readonly property bool isFullConfigAllowed: !isDash

    readonly property int keypadType: selectedKeypad ? selectedKeypad.keypadType : 0
    readonly property var caps: Keypads.capabilities(keypadType)
    readonly property bool isVeskoKeypads: caps.isVeskoKeypads
    readonly property bool isSlaveAvailable: caps.isSlaveAvailable
    readonly property bool isBackBrighnessAvailable: caps.isBackBrighnessAvailable
    readonly property bool isLedsBrighnessAvailable: caps.isLedsBrighnessAvailable
    readonly property bool isEcumasterKeypad: caps.isEcumasterKeypad
    readonly property bool isSerialChangeable: caps.isSerialChangeable
    readonly property bool isCanIdChangeable: caps.isCanIdChangeable
    readonly property bool isColorChangeable: caps.isColorChangeable

    // the configure state is the configure switch, also while it is hidden
    readonly property bool configureOn: keypadEnableCheckbox.checked
    readonly property bool useOn: keypadSlaveEnableCheckbox.checked
    readonly property bool backlightShown: configureOn && isBackBrighnessAvailable
    readonly property bool indicatorShown: configureOn && isLedsBrighnessAvailable

    readonly property real s: AppStyle.pixelScale
    readonly property real fieldHeight: AppStyle.textInputHeight
    readonly property real rowHeight: 1.5 * fieldHeight

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/keypad_white.svg"
    applyButtonRight.visible: isDash ? DevSettings.dash.hasChanges : DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: {
        if (page.isDash)
            veskoKernel.applyNewVeskoSettings()
        else
            veskoKernel.applyNewPdmSettings()
    }

    function markHasChanges() {
        if (isDash)
            DevSettings.dash.extra.keypadsHasChanges = true
        else
            DevSettings.pdm.keypadsHasChanges = true
    }

    function write(fields) {
        for (var key in fields)
            selectedKeypad[key] = fields[key]
    }

    function refreshDialog() {
        inited = false
        selectedKeypad = selectedKeypadIndex < keypads.length ? keypads[selectedKeypadIndex] : null
        var k = selectedKeypad
        if (!k)
            return
        var migrated = Keypads.blinkMarineMigration(k)
        if (migrated) {
            write(migrated)
            markHasChanges()
        }
        swatch.color = Qt.rgba(k.redColor / 255, k.greenColor / 255, k.blueColor / 255, 1)

        canIdField.enabled = false
        canIdField.intValue = k.canId
        canIdField.text = Keypads.canIdText(k.canId)
        serialField.enabled = false
        serialField.intValue = k.keypadSerial
        serialField.text = Keypads.serialText(k.keypadSerial)

        backlightSlider.value = Keypads.backlightShown(k.ledsAndWs2812bBrightness, k.keypadType)
        indicatorSlider.value = Keypads.indicatorShown(k.ledsAndWs2812bBrightness)

        var row = Keypads.catalogueRow(k.keypadType)
        if (row >= 0)
            modelCombo.currentIndex = row
        canIdField.enabled = isCanIdChangeable
        serialField.enabled = isSerialChangeable
        modelCombo.enabled = true

        colourCombo.currentIndex = Keypads.colourRow(k.blueColor)
        colourCombo.enabled = true

        var sw = Keypads.switchesOf(k.keypadConfigBits)
        keypadEnableCheckbox.checked = sw.configure
        keypadSlaveEnableCheckbox.checked = sw.use
        inited = true
    }

    function modelChosen(row) {
        if (!selectedKeypad || Keypads.catalogue[row].idd === selectedKeypad.keypadType)
            return
        write(Keypads.modelChange(selectedKeypad, row))
        markHasChanges()
        refreshDialog()
    }

    function useSwitched(on) {
        var r = Keypads.useSwitched(selectedKeypad.keypadConfigBits, on, isDash, keypadType, keypadEnableCheckbox.checked)
        selectedKeypad.keypadConfigBits = r.bits
        keypadEnableCheckbox.checked = r.configure
        markHasChanges()
    }

    function configureSwitched(on) {
        selectedKeypad.keypadConfigBits = Keypads.configureSwitched(selectedKeypad.keypadConfigBits, on)
        markHasChanges()
    }

    function openButtons() {
        settingsStackView.push(settingsStackView.pages.keypadButtonsSettingsDialog, {
            keypads: keypads, keypadIndex: selectedKeypadIndex, isDash: isDash,
            isCanControlLeds: Keypads.canControlLeds(selectedKeypad.keypadConfigBits, keypadType)
        })
    }

    function openExtraInputs() {
        settingsStackView.push(settingsStackView.pages.keypadTicInputsDialog, { keypadIndex: selectedKeypadIndex })
    }

    function showInfo(text, timeout) {
        createOverlay(infoDialogUrl, { infoMessageText: text, busyTimeout: timeout, isAllUppercase: false,
                                       ignoreHideBusy: true })
    }

    readonly property string serialInfoText: [
        "", "Для кейпадов Vesko:", "0xFFFF если кейпад один.", "Eсли кейпадов несколько,",
        "нужно указать серийник кейпада", "", "В случае использования пары Blink Marine или Grayhill,",
        "для второго кейпад нужно изменить Keypad ID", "", "Стандартный Keypad ID Ecumaster: 0x15", "",
        "Для кейпадов GrayGill CANOpen Keypad ID:", "Default 0xA", "Motec 0xA", "Haltech 0xC"].join("\n")
    readonly property string useInfoText: [
        "",
        "НАСТРОЙКА ЛЮБОГО КЕЙПАДА ДОЛЖНА ПРОИСХОДИТЬ ТОЛЬКО В ОДНОМ УСТРОЙСТВЕ, например в Vesko, OSTREL, ECU...",
        "",
        "Но некоторые модели кейпадов позволяют после настройки использовать его с разных устройст, т.е. считывать кнопки и зажигать лампы над этими кнопками.",
        "Например, первую кнопку можно настроить в OSTREL, вторую кнопку настроить в Vesko, третью кнопку настроить во втором OSTREL, а также лампочки кнопок тоже можно выборочно влючать с разных устройств, без конфликтов между собой.",
        "",
        "Кейпады которые МОГУТ работать одновременно с несколькими устройствами:",
        "Vesko 1x7", "Vesko 1x8", "GrayHill-J1939",
        "",
        "ПРОЧИЕ КЕЙПАДЫ, могут работать только с одним устройством, если настроить такой кейпад одновременно например в двух OSTREL, то будет конфликт, т.е первый OSTREL будет тушить лампы, которые зажег второй OSTREL и наоборот.",
        "В таком случае, необходимо настроить кейпад только в одном устройстве и самостоятельно принимать и передавать данные через шину CAN в другое устройство",
        ""].join("\n")

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.refreshDialog() }
    }

    Component.onCompleted: {
        dialogTitle.text = "Настройки клавиатур и кейпадов"
        Keypads.colourNames.forEach(function(name) { colourModel.append({ text: name }) })
        refreshDialog()
    }

    ListModel { id: colourModel }

    ColorDialog {
        id: colourDialog
        objectName: "colourDialog"
        title: "Please choose a color"
        onAccepted: {
            var c = selectedColor
            page.write({ redColor: Math.round(c.r * 255), greenColor: Math.round(c.g * 255),
                         blueColor: Math.round(c.b * 255) })
            swatch.color = Qt.rgba(c.r, c.g, c.b, 1)
            page.markHasChanges()
        }
    }

    component Caption: BasicLabel {
        anchors.centerIn: parent
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.pixelSize: AppStyle.basicFontSize
    }

    component Cell: Item {
        width: cells.columnWidth
        height: page.rowHeight
    }

    component InfoButton: BasicButton {
        width: 40 * page.s
        height: width
        radius: width / 2
        color: "#333"
        icon.source: "qrc:/VESKO/images/icons/information.svg"
        transformOrigin: Item.Center
    }

    component LevelSlider: Slider {
        id: levelSlider
        anchors.centerIn: parent
        width: 0.9 * parent.width
        height: page.fieldHeight
        stepSize: 1
        snapMode: Slider.SnapAlways
        handle: Rectangle {
            x: levelSlider.leftPadding + levelSlider.visualPosition * (levelSlider.availableWidth - width)
            y: levelSlider.topPadding + (levelSlider.availableHeight - height) / 2
            width: 0.85 * page.fieldHeight
            height: width
            radius: width / 2
            color: levelSlider.pressed ? "#f0f0f0" : "white"
            border.color: "#777"
        }
    }

    Rectangle {
        id: content
        parent: page.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        // ---- keypad tabs ----
        Row {
            id: tabs
            width: parent.width
            height: 0.07 * parent.width
            z: 1

            Repeater {
                model: page.maxKeypads
                delegate: Rectangle {
                    id: tab
                    objectName: "keypadTab" + index
                    required property int index
                    readonly property bool active: index === page.selectedKeypadIndex
                    readonly property var keypad: index < page.keypads.length ? page.keypads[index] : null
                    width: tabs.width / page.maxKeypads
                    height: tabs.height
                    color: active ? "#F4F5F7" : "#ebebeb"

                    BasicLabel {
                        y: 0
                        width: parent.width
                        height: 2 * parent.height / 3
                        horizontalAlignment: Text.AlignHCenter
                        color: "#333"
                        text: "Кейпад " + (tab.index + 1)
                    }
                    BasicLabel {
                        objectName: "tabStatus"
                        y: 2 * parent.height / 3 - 0.1 * parent.height
                        width: parent.width
                        height: parent.height / 3
                        horizontalAlignment: Text.AlignHCenter
                        color: "#67AA43"
                        font.pixelSize: 0.7 * AppStyle.basicFontSize
                        text: tab.keypad ? Keypads.statusText(tab.keypad.keypadConfigBits) : ""
                    }
                    // the faint shadow on the edges next to the active tab
                    Image {
                        visible: tab.index === page.selectedKeypadIndex + 1
                        anchors.left: parent.left
                        width: 15 * page.s
                        height: parent.height
                        opacity: 0.1
                        source: "qrc:/VESKO/images/shadows_gradients/d5d5d5.svg"
                    }
                    Image {
                        visible: tab.index === page.selectedKeypadIndex - 1
                        anchors.right: parent.right
                        width: 15 * page.s
                        height: parent.height
                        opacity: 0.1
                        mirror: true
                        source: "qrc:/VESKO/images/shadows_gradients/d5d5d5.svg"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            page.selectedKeypadIndex = tab.index
                            page.refreshDialog()
                        }
                    }
                }
            }
        }

        // ---- the settings of the selected keypad: five rows of three cells ----
        Flickable {
            id: gridFlick
            anchors.top: tabs.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            contentHeight: cells.height
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: cells
                readonly property real leftPadding: 0.1 * gridFlick.width
                readonly property real columnWidth: 0.9 * (gridFlick.width - 2 * leftPadding) / 3
                x: leftPadding
                topPadding: page.rowHeight / 2
                bottomPadding: page.rowHeight / 2
                spacing: Math.max(0, (gridFlick.height - 6 * page.rowHeight) / 4)

                // row 1: model and the buttons page
                Row {
                    Cell { Caption { text: "Модель кейпада" } }
                    Cell {
                        MyComboBox {
                            id: modelCombo
                            objectName: "modelCombo"
                            anchors.centerIn: parent
                            width: 0.97 * parent.width
                            model: keypadTypeModel
                            onCurrentIndexChanged: {
                                infoPulse.restart()
                                if (enabled && page.inited && currentIndex >= 0)
                                    page.modelChosen(currentIndex)
                            }
                        }
                    }
                    Cell {
                        // the two buttons may be wider than the cell: they grow into the margin
                        Row {
                            anchors.left: parent.left
                            anchors.leftMargin: 10 * page.s
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10 * page.s
                            BasicButton {
                                id: buttonsButton
                                objectName: "buttonsButton"
                                height: page.fieldHeight
                                text: "кнопки"
                                color: "#2385b2"
                                icon.source: "qrc:/VESKO/images/icons/keypad_white.svg"
                                enabled: page.useOn && page.selectedKeypad !== null
                                onClicked: page.openButtons()
                            }
                            BasicButton {
                                id: extraInputsButton
                                objectName: "extraInputsButton"
                                height: page.fieldHeight
                                text: "доп. входы"
                                color: "#2385b2"
                                visible: !page.isDash
                                enabled: page.useOn && page.selectedKeypad !== null
                                onClicked: page.openExtraInputs()
                            }
                        }
                    }
                }

                // row 2: CAN id and the use switch
                Row {
                    Cell { Caption { text: "CAN ID (hex)"; opacity: canIdField.enabled ? 1 : 0.5 } }
                    Cell {
                        HexTextField {
                            id: canIdField
                            objectName: "canIdField"
                            anchors.centerIn: parent
                            width: 0.7 * parent.width
                            height: page.fieldHeight
                            intTo: Keypads.CanIdMax
                            placeholderText: "HEX"
                            onIntValueChanged: {
                                if (enabled && page.inited) {
                                    page.selectedKeypad.canId = intValue
                                    page.markHasChanges()
                                }
                            }
                        }
                    }
                    Cell {
                        CheckBoxVesko {
                            id: keypadSlaveEnableCheckbox
                            objectName: "keypadSlaveEnableCheckbox"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            text: Keypads.useCaption(page.isDash, page.keypadType, page.configureOn)
                            onCheckedChanged: if (page.inited) page.useSwitched(checked)
                        }
                        InfoButton {
                            id: useInfoButton
                            objectName: "useInfoButton"
                            anchors.left: keypadSlaveEnableCheckbox.right
                            anchors.leftMargin: 35 * AppStyle.pixelScale - width
                            anchors.verticalCenter: parent.verticalCenter
                            scale: serialInfoButton.scale
                            onClicked: page.showInfo(page.useInfoText, 120000)
                        }
                    }
                }

                // row 3: keypad id and the configure switch
                Row {
                    Cell {
                        Caption {
                            id: serialCaption
                            text: "Кейпад ID (HEX)"
                            opacity: serialField.enabled ? 1 : 0.5
                        }
                        InfoButton {
                            id: serialInfoButton
                            objectName: "serialInfoButton"
                            anchors.verticalCenter: parent.verticalCenter
                            x: (parent.width - serialCaption.contentWidth) / 2 - 35 * AppStyle.pixelScale - width / 2
                            onClicked: page.showInfo(page.serialInfoText, 60000)
                        }
                    }
                    Cell {
                        HexTextField {
                            id: serialField
                            objectName: "serialField"
                            anchors.centerIn: parent
                            width: 0.7 * parent.width
                            height: page.fieldHeight
                            intTo: Keypads.SerialMax
                            placeholderText: "HEX"
                            onIntValueChanged: {
                                if (enabled && page.inited) {
                                    page.selectedKeypad.keypadSerial = intValue
                                    page.markHasChanges()
                                }
                            }
                        }
                    }
                    Cell {
                        CheckBoxVesko {
                            id: keypadEnableCheckbox
                            objectName: "keypadEnableCheckbox"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            text: "Настроить этот кейпад"
                            visible: Keypads.configureOffered(page.isDash, page.keypadType, page.useOn)
                            enabled: page.useOn
                            onCheckedChanged: if (page.inited) page.configureSwitched(checked)
                        }
                    }
                }

                // row 4: backlight brightness and colour
                Row {
                    Cell { Caption { text: "Яркость подсветки"; visible: page.backlightShown } }
                    Cell {
                        LevelSlider {
                            id: backlightSlider
                            objectName: "backlightSlider"
                            visible: page.backlightShown
                            from: 0
                            to: Keypads.backlightMax(page.keypadType)
                            onMoved: {
                                var k = page.selectedKeypad
                                k.ledsAndWs2812bBrightness = Keypads.withBacklight(k.ledsAndWs2812bBrightness, value)
                                page.markHasChanges()
                            }
                        }
                    }
                    Cell {
                        id: colourCell
                        objectName: "colourCell"
                        visible: page.backlightShown
                        enabled: page.isColorChangeable
                        Column {
                            anchors.centerIn: parent
                            visible: page.isEcumasterKeypad
                            spacing: 5 * page.s
                            BasicLabel {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: "цвет подсветки"
                                opacity: colourCell.enabled ? 1 : 0.5
                            }
                            MyComboBox {
                                id: colourCombo
                                objectName: "colourCombo"
                                width: 0.9 * colourCell.width
                                model: colourModel
                                onCurrentIndexChanged: {
                                    if (enabled && page.inited && visible && colourCell.enabled) {
                                        page.selectedKeypad.blueColor = Keypads.colourCode(currentIndex)
                                        page.markHasChanges()
                                    }
                                }
                            }
                        }
                        Row {
                            anchors.centerIn: parent
                            visible: !page.isEcumasterKeypad
                            spacing: 15 * page.s
                            opacity: colourCell.enabled ? 1 : 0.5
                            BasicLabel {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "цвет подсветки"
                            }
                            Rectangle {
                                id: swatch
                                objectName: "colourSwatch"
                                anchors.verticalCenter: parent.verticalCenter
                                width: colourCell.width / 6
                                height: page.fieldHeight
                                border.color: "grey"
                            }
                            BasicButton {
                                objectName: "colourButton"
                                anchors.verticalCenter: parent.verticalCenter
                                height: page.fieldHeight
                                width: height
                                color: "#2385b2"
                                icon.source: "qrc:/VESKO/images/icons/settings/settings_white.svg"
                                onClicked: {
                                    var k = page.selectedKeypad
                                    colourDialog.selectedColor = Qt.rgba(k.redColor / 255, k.greenColor / 255,
                                                                         k.blueColor / 255, 1)
                                    colourDialog.open()
                                }
                            }
                        }
                    }
                }

                // row 5: indicator brightness
                Row {
                    Cell { Caption { text: "Яркость индикации"; visible: page.indicatorShown } }
                    Cell {
                        LevelSlider {
                            id: indicatorSlider
                            objectName: "indicatorSlider"
                            visible: page.indicatorShown
                            from: Keypads.IndicatorMin
                            to: Keypads.IndicatorMax
                            onMoved: {
                                var k = page.selectedKeypad
                                k.ledsAndWs2812bBrightness = Keypads.withIndicator(k.ledsAndWs2812bBrightness, value)
                                page.markHasChanges()
                            }
                        }
                    }
                }
            }
        }
    }

    // a new model draws the eye to the keypad id's help
    SequentialAnimation {
        id: infoPulse
        NumberAnimation { target: serialInfoButton; property: "scale"; from: 1; to: 1.4; duration: 600; easing.type: Easing.InExpo }
        NumberAnimation { target: serialInfoButton; property: "scale"; to: 1; duration: 700; easing.type: Easing.OutBounce }
    }
}
