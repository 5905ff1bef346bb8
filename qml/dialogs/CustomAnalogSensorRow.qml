import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../myComponents/ListRows.js" as ListRows
import "../utils/AnalogSensors.js" as Rules

// One user analog sensor definition on the user sensors page: its number,
// name and type, and by type the line's a and b, the manual calibration hint
// or the calibration table with its size (and, for a position sensor, the
// tolerance that makes every input a range). Every accepted edit goes into the
// definition at once and raises the section's flag; loading writes nothing.
Rectangle {
    id: listBtn
    objectName: "row_" + index

    required property int index
    // what the page gives its rows
    property int tableRowHeight: AppStyle.basicRowHeight * 0.75
    property real pageWidth: width
    property real contentHeight: 0
    property bool panelOpen: false
    property ListModel typesModel
    property ListModel sizesModel

    // the table was opened: the page scrolls this row to the top
    signal tableOpened(int index)

    // A row the page is taking away holds no definition: it does nothing then.
    readonly property TheCustomAnalogSensor thisSensor: sensorAt(index)
    onThisSensorChanged: if (!thisSensor) inited = false
    function sensorAt(i) {
        return ListRows.entryAt(DevSettings.dash ? DevSettings.dash.customAnalogSensors : null, i)
    }
    property bool inited: false
    property bool tableHidden: true
    readonly property string tableUnits: Rules.tableUnits(stateType)

    readonly property int rowHeight: AppStyle.basicRowHeight
    readonly property real margin: rowLabel.height / 1.5 * 2
    readonly property int stateType: Rules.rowStates.indexOf(state)
    readonly property bool tableState: Rules.isTableType(stateType)
    readonly property bool tableOpen: tableState && !tableHidden
    readonly property bool rangeOpen: tableOpen && state === "showRangeTable"
    readonly property int tableSizeShown: sensorTableSizeCombo.currentIndex + 2
    readonly property real shadowHeight: gradientImage.height
    readonly property real toleranceBlock: 2 * toleranceLbl.contentHeight + toleranceField.height
                                           + 3 * toleranceField.anchors.topMargin
    readonly property real openHeight: 1.5 * rowHeight + tableRowHeight * tableSizeShown + shadowHeight
                                       + (state === "showRangeTable" ? toleranceBlock : 0)
    readonly property real captionHeight: Math.max(1, Math.floor(0.03 * pageWidth))

    property alias nameField: sensorNameField
    property alias typeCombo: sensorTypeCombo
    property alias sizeCombo: sensorTableSizeCombo
    property alias tableButton: showTable
    property alias tableModel: sensorTableListModel

    width: ListView.view ? ListView.view.width : pageWidth
    height: tableOpen ? openHeight : rowHeight
    color: sensorTypeCombo.currentIndex === 0 ? "#dedede" : "#F4F5F7"
    border.width: 1
    border.color: "lightGray"
    clip: true
    opacity: panelOpen ? 0 : 1

    Behavior on height { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }
    Behavior on opacity { NumberAnimation { duration: 250 } }

    // ---- the rows of the open table, rebuilt from the definition ----
    function reloadAnalogTableModel(inIndex) {
        var s = sensorAt(inIndex)
        sensorTableListModel.clear()
        if (!s)
            return
        var rows = Rules.tableRows(s.analogTable, s.tableSize)
        for (var r = 0; r < rows.length; ++r)
            sensorTableListModel.append(rows[r])
    }

    function raiseFlag() {
        if (!DevSettings.dash.customAnalogSensorsHasChanges)
            DevSettings.dash.customAnalogSensorsHasChanges = true
    }

    // The type box changed: refuse a type the sensors using this definition
    // cannot take, else show the type's controls and store it.
    function changeSensorType() {
        if (!thisSensor)
            return
        var next = sensorTypeCombo.currentIndex
        if (inited) {
            var previous = thisSensor.sensorType
            var analog = veskoKernel.veskoDescription ? veskoKernel.veskoDescription.analogInputs : undefined
            var refusal = Rules.typeChangeRefusal(index, previous, next, DevSettings.dash.getActiveSensorsList(),
                                                  function(id) { return veskoKernel.getSensor(id) }, analog)
            if (refusal !== "") {
                createOverlay(infoDialogUrl, { infoMessageText: refusal })
                inited = false
                sensorTypeCombo.currentIndex = previous < Rules.typeTexts.length ? previous : -1
                inited = true
                return
            }
        }
        var st = Rules.rowState(next)
        if (state !== st)
            state = st
        if (inited && next >= 0 && thisSensor.sensorType !== next) {
            thisSensor.sensorType = next
            raiseFlag()
        }
    }

    // Fills a decimal field from the model without taking it for an entry.
    function loadFloat(field, value) {
        field.floatValue = value
        field.text = field.displayText(value)
    }

    function toggleTable() {
        tableHidden = !tableHidden
        if (!tableHidden) {
            reloadAnalogTableModel(index)
            tableOpened(index)
        }
    }

    ListModel { id: sensorTableListModel }

    BasicLabel {
        id: rowLabel
        objectName: "rowLabel"
        height: listBtn.rowHeight / 2
        y: (listBtn.rowHeight - height) / 2
        x: height / 1.5 * 2
        font.pixelSize: Math.max(1, height / 2)
        color: "gray"
        text: listBtn.index + 1
    }

    MyTextField {
        id: sensorNameField
        objectName: "sensorNameField"
        x: rowLabel.x + rowLabel.width + listBtn.margin / 2
        width: listBtn.width / 4.5
        height: sensorTypeCombo.height
        y: (listBtn.rowHeight - height) / 2
        placeholderText: "без имени"
        // a name takes up to 31 characters: a smaller face shows more of it
        font.pixelSize: Math.max(1, Math.floor(0.4 * height))
        onTextChanged: {
            if (!listBtn.inited)
                return
            var kept = Rules.acceptedName(listBtn.thisSensor.name, text)
            if (kept !== text) {
                text = kept
                return
            }
            if (listBtn.thisSensor.name === kept)
                return
            listBtn.thisSensor.name = kept
            listBtn.raiseFlag()
        }
    }

    MyComboBox {
        id: sensorTypeCombo
        objectName: "sensorTypeCombo"
        x: sensorNameField.x + sensorNameField.width + listBtn.margin / 2
        width: listBtn.width / 4
        height: width / 6
        y: (listBtn.rowHeight - height) / 2
        model: listBtn.typesModel
        onCurrentIndexChanged: {
            if (enabled)
                listBtn.changeSensorType()
        }
    }

    // ---- the line: y = a * x + b ----
    Item {
        id: linear
        objectName: "linear"
        x: sensorTypeCombo.x + sensorTypeCombo.width
        width: listBtn.width - x
        height: listBtn.rowHeight
        opacity: listBtn.state === "linearState" ? 1 : 0
        visible: opacity > 0

        readonly property real labelSize: Math.max(1, sensorNameField.height / 2)

        BasicLabel {
            id: formulaLabel
            x: listBtn.margin / 2
            height: parent.height
            color: "gray"
            font.pixelSize: linear.labelSize
            font.capitalization: Font.MixedCase
            text: "y = a * x + b"
        }
        BasicLabel {
            id: aLabel
            x: formulaLabel.x + formulaLabel.width + listBtn.margin / 2
            height: parent.height
            color: "gray"
            font.pixelSize: linear.labelSize
            font.capitalization: Font.MixedCase
            text: "a = "
        }
        FloatTextField {
            id: linearAField
            objectName: "linearAField"
            x: aLabel.x + aLabel.width
            width: linear.width / 5
            height: sensorNameField.height
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: "A"
            floatFrom: -999999
            floatTo: 999999
            enabled: listBtn.inited
            onValidFloatEntered: {
                if (!listBtn.inited)
                    return
                listBtn.thisSensor.linearA = floatValue
                listBtn.raiseFlag()
            }
        }
        BasicLabel {
            id: bLabel
            x: linearAField.x + linearAField.width + listBtn.margin / 3
            height: parent.height
            color: "gray"
            font.pixelSize: linear.labelSize
            font.capitalization: Font.MixedCase
            text: "b = "
        }
        FloatTextField {
            id: linearBField
            objectName: "linearBField"
            x: bLabel.x + bLabel.width
            width: linear.width / 5
            height: sensorNameField.height
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: "B"
            floatFrom: -999999
            floatTo: 999999
            enabled: listBtn.inited
            onValidFloatEntered: {
                if (!listBtn.inited)
                    return
                listBtn.thisSensor.linearB = floatValue
                listBtn.raiseFlag()
            }
        }
    }

    // ---- the hint or the size caption right of the type box ----
    BasicLabel {
        id: infoLabel
        objectName: "infoLabel"
        readonly property bool calibrate: listBtn.state === "calibrateState"
        x: sensorTypeCombo.x + sensorTypeCombo.width
           + (listBtn.tableOpen ? listBtn.margin + showTable.width : calibrate ? listBtn.margin / 2 : 0)
        width: listBtn.width - x
        height: Math.max(1, 0.06 * listBtn.contentHeight)
        y: (listBtn.rowHeight - height) / 2
        font.pixelSize: Math.max(1, 18 * AppStyle.pixelScale)
        // the three lines of the calibration hint shrink rather than reach the edge
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
        horizontalAlignment: Text.AlignLeft
        color: "gray"
        text: listBtn.tableOpen ? "Размер\nтаблицы:"
            : calibrate ? "Калибровку можно провести после назначения\nна физический вход, в окне настройки показателей.\nВнимание! 5В входы не имеют внутренней подтяжки"
            : ""
        opacity: (listBtn.tableOpen || calibrate) ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 500 } }
    }

    // ---- the table editor ----
    BasicButton {
        id: showTable
        objectName: "showTable"
        text: "таблица"
        color: "#2385b2"
        fontSize: 27 * scaleX
        x: sensorTypeCombo.x + sensorTypeCombo.width + listBtn.margin / 2
        y: (listBtn.rowHeight - height) / 2
        opacity: listBtn.tableState ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 500 } }
        onClicked: listBtn.toggleTable()
    }

    TextMetrics {
        id: sizeCaptionMetrics
        font: infoLabel.font
        text: "таблицы:"
    }

    MyComboBox {
        id: sensorTableSizeCombo
        objectName: "sensorTableSizeCombo"
        comboColor: "gray"
        width: listBtn.width / 12
        height: width / 2
        x: infoLabel.x + sizeCaptionMetrics.advanceWidth + listBtn.margin / 2
        y: (listBtn.rowHeight - height) / 2
        model: listBtn.sizesModel
        opacity: listBtn.tableOpen ? (enabled ? 1 : 0.5) : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 500 } }
        onCurrentIndexChanged: {
            if (!enabled || !listBtn.inited || count === 0 || currentIndex < 0)
                return
            listBtn.thisSensor.tableSize = currentIndex + 2
            listBtn.raiseFlag()
            listBtn.reloadAnalogTableModel(listBtn.index)
        }
    }

    Image {
        id: gradientImage
        source: "qrc:/VESKO/images/gradients/333333_transparent_h.svg"
        width: listBtn.width
        height: listBtn.rowHeight / 8
        y: listBtn.rowHeight
        opacity: 0.1
        visible: listBtn.tableOpen
        sourceSize.height: Math.max(1, height)
        fillMode: Image.Stretch
    }

    BasicLabel {
        id: toleranceLbl
        objectName: "toleranceLbl"
        height: listBtn.captionHeight
        font.pixelSize: Math.max(1, height / 2)
        anchors.horizontalCenter: parent.horizontalCenter
        y: listBtn.rowHeight + listBtn.shadowHeight + contentHeight
        color: "gray"
        text: "Допустимое отклонение"
        visible: listBtn.rangeOpen
    }

    IntTextField {
        id: toleranceField
        objectName: "toleranceField"
        width: listBtn.width / 6
        height: listBtn.tableRowHeight
        anchors.top: toleranceLbl.bottom
        anchors.topMargin: toleranceLbl.contentHeight / 4
        anchors.horizontalCenter: parent.horizontalCenter
        intFrom: 0
        intTo: 65534
        enabled: listBtn.inited
        visible: toleranceLbl.visible
        onIntValueChanged: {
            if (!listBtn.inited || !enabled || intValue < 0 || intValue > 65534)
                return
            if (listBtn.thisSensor.rangeTolerance !== intValue) {
                listBtn.thisSensor.rangeTolerance = intValue
                listBtn.raiseFlag()
            }
        }
    }

    BasicButton {
        id: gearboxHelp
        objectName: "gearboxHelp"
        text: "справка по кпп"
        color: "#333"
        icon.source: "qrc:/VESKO/images/icons/information.svg"
        fontSize: 20 * AppStyle.pixelScale
        height: toleranceField.height
        anchors.left: toleranceField.right
        anchors.leftMargin: 30 * AppStyle.pixelScale
        anchors.verticalCenter: toleranceField.verticalCenter
        visible: toleranceLbl.visible
        onClicked: createOverlay(infoDialogUrl, {
            infoMessageText: "В случае настройки отображения передач кпп\nвзамен буквенных символов в колонке результат нужно использовать данные цифры\nR = -1 или 11\nN = 0\nP = 10\nD = 12\nM = 13\n\nЕсли данные приходят по CAN и диапозоны не нужны, достаточно выставить отклонение равное нулю и прописать входные и выходные значения соответственно",
            busyTimeout: 60000, ignoreHideBusy: true })
    }

    BasicLabel {
        objectName: "resultCaption"
        height: listBtn.captionHeight
        font.pixelSize: Math.max(1, height / 2)
        horizontalAlignment: Text.AlignHCenter
        color: "gray"
        text: "Результат"
        x: listBtn.width / 2 - listBtn.tableRowHeight / 2 - width
        y: sensorAnalogTable.y - height
        visible: sensorAnalogTable.visible
    }
    BasicLabel {
        objectName: "unitsCaption"
        height: listBtn.captionHeight
        font.pixelSize: Math.max(1, height / 2)
        horizontalAlignment: Text.AlignHCenter
        color: "gray"
        text: listBtn.tableUnits
        x: listBtn.width / 2 + listBtn.tableRowHeight / 2
        y: sensorAnalogTable.y - height
        visible: sensorAnalogTable.visible
    }

    Item {
        id: sensorAnalogTable
        objectName: "sensorAnalogTable"
        width: 0.8 * listBtn.pageWidth
        height: listBtn.tableRowHeight * sensorTableListModel.count
        anchors.horizontalCenter: parent.horizontalCenter
        y: listBtn.height - listBtn.tableRowHeight / 4 - height
        visible: listBtn.tableOpen

        Repeater {
            model: sensorTableListModel
            delegate: Item {
                id: tableRow
                objectName: "tableRow_" + index
                required property int index
                required property real value
                required property real voltsOrOhms
                property bool inited: false
                property alias valueField: valueField
                property alias inputField: voltsOrOhmsField
                property alias rangeLabel: rangeLabel

                width: sensorAnalogTable.width / 2
                height: listBtn.tableRowHeight
                anchors.horizontalCenter: parent.horizontalCenter
                y: index * height

                readonly property real fieldWidth: width / 3
                readonly property real fieldHeight: 0.85 * height

                FloatTextField {
                    id: valueField
                    objectName: "valueField"
                    width: tableRow.fieldWidth
                    height: tableRow.fieldHeight
                    x: (tableRow.width - 2 * width - height) / 2
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: "значение"
                    floatFrom: -9999
                    floatTo: 9999
                    enabled: tableRow.inited
                    onValidFloatEntered: {
                        if (!tableRow.inited || !listBtn.inited)
                            return
                        listBtn.thisSensor.setAnalogTableValue(tableRow.index, 0, floatValue)
                        listBtn.raiseFlag()
                    }
                }
                BasicLabel {
                    anchors.centerIn: parent
                    height: valueField.height
                    font.pixelSize: Math.max(1, height / 3)
                    color: "gray"
                    text: tableRow.index + 1
                }
                MyTextField {
                    id: voltsOrOhmsField
                    objectName: "voltsOrOhmsField"
                    width: tableRow.fieldWidth
                    height: tableRow.fieldHeight
                    x: valueField.x + valueField.width + height
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(tableRow.voltsOrOhms)
                    placeholderText: listBtn.tableUnits
                    validator: IntValidator { bottom: 0; top: Rules.inputTop(listBtn.stateType) }
                    inputMethodHints: Qt.platform.os === "ios" ? Qt.ImhPreferNumbers : Qt.ImhFormattedNumbersOnly
                    color: acceptableInput ? "#1a1a1a" : "red"
                    backColor: text.length > 0 ? "white" : "#ff7f7f"
                    borderColor: activeFocus ? (acceptableInput ? "lightGreen" : "red") : AppStyle.borderColor
                    onTextChanged: {
                        if (!tableRow.inited || !listBtn.inited)
                            return
                        var v = Rules.inputValue(text, listBtn.stateType)
                        if (v === null)
                            return
                        listBtn.thisSensor.setAnalogTableValue(tableRow.index, 1, v)
                        listBtn.raiseFlag()
                    }
                }
                BasicLabel {
                    id: rangeLabel
                    objectName: "rangeLabel"
                    anchors.left: voltsOrOhmsField.right
                    anchors.leftMargin: 20 * AppStyle.pixelScale
                    anchors.verticalCenter: voltsOrOhmsField.verticalCenter
                    height: listBtn.captionHeight
                    font.pixelSize: Math.max(1, height / 2)
                    horizontalAlignment: Text.AlignHCenter
                    color: "gray"
                    text: Rules.rangeLabel(voltsOrOhmsField.text, toleranceField.intValue)
                    visible: toleranceField.visible && toleranceField.intValue > 0
                }
                Component.onCompleted: {
                    listBtn.loadFloat(valueField, tableRow.value)
                    inited = true
                }
            }
        }
    }

    Component.onCompleted: {
        inited = false
        if (!thisSensor)
            return
        if (thisSensor.tableSize < 2) {
            thisSensor.tableSize = 2
            raiseFlag()
        }
        var type = thisSensor.sensorType
        sensorTypeCombo.currentIndex = type < Rules.typeTexts.length ? type : -1
        sensorTableSizeCombo.currentIndex = Rules.sizeIndex(thisSensor.tableSize)
        sensorNameField.text = thisSensor.name
        sensorNameField.cursorPosition = 0
        loadFloat(linearAField, thisSensor.linearA)
        loadFloat(linearBField, thisSensor.linearB)
        toleranceField.intValue = thisSensor.rangeTolerance
        sensorTypeCombo.enabled = true
        sensorTableSizeCombo.enabled = true
        changeSensorType()
        inited = true
    }
}
