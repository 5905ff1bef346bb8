import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/CanDecoder.js" as Can

// Settings page "Настройка передачи данных по Can": the data fields of one user
// CAN transmit message of the PDM or the dash. At the top the frame's bit map
// shows the bits each field takes, overlaps and bits beyond the frame in red;
// below, one row per field in use (a row stands for its own entry: gaps a stored
// message holds stay as they are) and the row that adds one. A side panel edits a field:
// its source, size, position, byte order and scaling.
BasicDialog {
    id: page
    objectName: "CanOutputDataDialog"

    property var veskoDescription: veskoKernel.veskoDescription
    property int parentDev: VeskoEnums.Device_Ostrel
    readonly property bool isPdm: parentDev === VeskoEnums.Device_Ostrel
    // the pushing page hands its set; without it the device's own
    property CustomCanSettingsBase customCanSettings: null
    readonly property CustomCanSettingsBase canSet: customCanSettings ? customCanSettings
                                                                      : (isPdm ? DevSettings.pdm.customCan : DevSettings.dash.extra.customCan)
    property int parentMessage: 0
    readonly property UserOutCanMessage message: canSet.canOutMessages[parentMessage]
    property int lastRowFocusedIndex: 0
    // true only while the panel is open and filled: its controls write then
    property bool setupWindowInited: false
    property var packetGraphBitsArray: []
    property var dataChannelsErrors: [false, false, false, false, false, false, false, false,
                                      false, false, false, false, false, false, false, false]
    readonly property int usedCount: canOutputDataModel.count - 1
    // the entry the panel was opened on
    readonly property UserOutCanMessageData editedField: message.userData[lastRowFocusedIndex]

    signal popUpBackSignal()

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/ecu_white.svg"
    applyButtonRight.visible: isPdm ? DevSettings.pdm.hasChanges : DevSettings.dash.hasChanges
    applyButtonRight.onClicked: isPdm ? veskoKernel.applyNewPdmSettings() : veskoKernel.applyNewVeskoSettings()

    function mark() {
        canSet.hasChanges = true
    }

    // a write of the panel or the list: flagged, and the map redrawn
    function fieldChanged() {
        mark()
        updatePacketGraph()
    }

    function updatePacketGraph() {
        var res = Can.transmitMap(message.frameSize, message.userData, settingsPopUp.currentItemIndex)
        dataChannelsErrors = res.errors
        packetGraphBitsArray = res.bytes
    }

    function channelSources() {
        return {
            inputs: DevSettings.pdm.inputs, outputs: DevSettings.pdm.outputs, functions: DevSettings.pdm.functions,
            sensors: DevSettings.dash.sensors, userSensors: DevSettings.dash.customSensors,
            ecuProtocol: DevSettings.pdm.other.ecuProtocol, keypads: DevSettings.pdm.keypads,
            pins: veskoDescription && veskoDescription["DI"] ? veskoDescription["DI"] : []
        }
    }

    function fillModel(model, rows) {
        model.clear()
        for (var i = 0; i < rows.length; ++i)
            model.append(rows[i])
    }

    function rowsOf(model) {
        var rows = []
        for (var i = 0; i < model.count; ++i)
            rows.push(model.get(i))
        return rows
    }

    function inChannelTypeChanged(type) {
        fillModel(inChannelModel, Can.transmitChannelRows(type, channelSources()))
    }

    // (Re)builds the map, the type list and the rows; a reload closes the panel.
    function updateAll() {
        if (settingsPopUp.isActive)
            customBackButtonAction()
        updatePacketGraph()
        fillModel(inChannelTypeModel, Can.transmitTypeRows(isPdm, DevSettings.pdm.functions))
        canOutputDataModel.clear()
        var used = Can.usedFields(message.userData)
        for (var i = 0; i < used.length; ++i)
            canOutputDataModel.append({ isAddNew: false, entry: used[i] })
        canOutputDataModel.append({ isAddNew: true, entry: -1 })
    }

    function makeDescriptionText(t) {
        if (t < 0 || t >= 16) {
            console.warn(AppLog.ui, "makeDescriptionText ERROR", t)
            return ""
        }
        var f = message.userData[t]
        return Can.transmitRowText(f, dataChannelsErrors[t] === true, getChannelName(f.inChannelType, f.inChannel))
    }

    function addField() {
        var k = Can.firstFreeField(message.userData)
        if (k < 0)
            return
        mark()
        var f = message.userData[k]
        var src = Can.newFieldSource(isPdm)
        f.inChannelType = src.type
        f.inChannel = src.channel
        var pos = 0
        while (pos < canOutputDataModel.count - 1 && canOutputDataModel.get(pos).entry < k)
            ++pos
        canOutputDataModel.insert(pos, { isAddNew: false, entry: k })
        listOfData.positionViewAtIndex(pos, ListView.Center)
        prepareSettingsPopup(k)
        fieldChanged()
    }

    // Removes one entry: the entries behind it move up one place and a free one
    // is appended, so the fields in use stay together at the front (the device
    // reads the fields up to the first free one).
    function deleteField(row) {
        var entry = canOutputDataModel.get(row).entry
        mark()
        message.removeUserDataAt(entry)
        canOutputDataModel.remove(row)
        for (var i = row; i < canOutputDataModel.count; ++i) {
            var e = canOutputDataModel.get(i).entry
            if (e > entry)
                canOutputDataModel.setProperty(i, "entry", e - 1)
        }
        updatePacketGraph()
    }

    function sizeOfRow(row) {
        return row >= 0 ? Can.outSizeRows[row].sizeId : editedField.dataSize
    }

    // Fills the panel from entry t (repairing what the editor cannot show, as a
    // change) and opens it.
    function prepareSettingsPopup(t) {
        setupWindowInited = false
        lastRowFocusedIndex = t
        settingsPopUp.currentItemIndex = t
        customBackButtonFunction = true
        var f = message.userData[t]
        if (Can.repairFieldOnOpen(f))
            mark()
        // a size and sign no row means stay stored; no row is shown until the user picks
        dataSizeCombo.currentIndex = Can.outSizeRow(f.dataSize, f.isSignedValue)
        swapBytesCombo.enabled = false
        swapBytesCombo.currentIndex = f.dataSize > 8 && f.isSwapBytes ? 1 : 0
        swapBytesCombo.enabled = f.dataSize > 8
        byteOffsetSpinBox.value = f.dataByteIndex
        setIntField(multiplierField, f.dataValueMultiplier)
        setIntField(dividerField, f.dataValueDivider)
        setIntField(offsetField, f.dataValueOffset)
        bitOffsetSpinBox.enabled = false
        bitOffsetSpinBox.maximumValue = Can.outBitMax(f.dataSize)
        bitOffsetSpinBox.value = f.dataBitIndex
        bitOffsetSpinBox.enabled = f.dataSize < 8
        var typeRow = Can.rowOfKey(rowsOf(inChannelTypeModel), "channelTypeIndex", f.inChannelType)
        if (typeRow < 0) {
            var src = Can.newFieldSource(isPdm)
            f.inChannelType = src.type
            f.inChannel = src.channel
            mark()
            typeRow = Can.rowOfKey(rowsOf(inChannelTypeModel), "channelTypeIndex", f.inChannelType)
        }
        inChannelTypeCombo.currentIndex = typeRow
        inChannelCombo.enabled = false
        inChannelTypeChanged(f.inChannelType)
        inChannelCombo.currentIndex = Math.max(0, Can.rowOfKey(rowsOf(inChannelModel), "channelIndex", f.inChannel))
        inChannelCombo.enabled = inChannelModel.count > 0
        setIntField(constantValueField, f.constantData)
        updatePacketGraph()
        setupWindowInited = true
        settingsPopUp.isActive = true
    }

    function setIntField(field, value) {
        field.intValue = value
        field.text = String(value)
    }

    function customBackButtonAction() {
        settingsPopUp.isActive = false
        setupWindowInited = false
        settingsPopUp.currentItemIndex = 255
        customBackButtonFunction = false
        updatePacketGraph()
        popUpBackSignal()
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.updateAll() }
    }

    Component.onCompleted: {
        dialogTitle.text = "Настройка передачи данных по Can"
        updateAll()
    }

    ListModel { id: canOutputDataModel }
    ListModel { id: inChannelTypeModel }
    ListModel { id: inChannelModel }
    ListModel {
        id: dataSizeModel
        Component.onCompleted: page.fillModel(dataSizeModel, Can.outSizeRows)
    }
    ListModel {
        id: byteOrderModel
        Component.onCompleted: page.fillModel(byteOrderModel, Can.byteOrderRows)
    }

    Rectangle {
        id: content
        parent: page.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        CanFrameMap {
            id: linkg4Hint
            width: 0.98 * content.width
            anchors.horizontalCenter: parent.horizontalCenter
            packetBits: page.packetGraphBitsArray
        }

        ListView {
            id: listOfData
            objectName: "listOfData"
            y: linkg4Hint.height
            width: content.width
            height: content.height - y
            clip: true
            cacheBuffer: AppStyle.basicRowHeight * 50
            boundsBehavior: Flickable.StopAtBounds
            model: canOutputDataModel

            delegate: Rectangle {
                id: listItemBtn
                objectName: isAddNew ? "addRow" : "dataRow" + index

                required property int index
                required property bool isAddNew
                required property int entry

                width: listOfData.width
                height: AppStyle.basicRowHeight
                border.width: 1
                border.color: "lightGray"
                clip: true
                color: !isAddNew && entry === settingsPopUp.currentItemIndex ? "white" : "#F4F5F7"

                function blink() {
                    if (isAddNew || entry !== page.lastRowFocusedIndex)
                        return
                    blinkTo.to = page.dataChannelsErrors[entry] ? "#FF0000" : "#d1ecff"
                    blinkAnimation.restart()
                }

                SequentialAnimation {
                    id: blinkAnimation
                    ColorAnimation { id: blinkTo; target: listItemBtn; property: "color"; duration: 600 }
                    ColorAnimation { target: listItemBtn; property: "color"; to: "#F4F5F7"; duration: 600 }
                }

                Connections {
                    target: page
                    function onPopUpBackSignal() { listItemBtn.blink() }
                }

                BasicLabel {
                    objectName: "descriptionLabel"
                    visible: !listItemBtn.isAddNew
                    x: 70 * AppStyle.pixelScale
                    width: deleteBtn.x - x - 15 * AppStyle.pixelScale
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    color: "#909090"
                    font.pixelSize: Math.floor(22 * AppStyle.pixelScale)
                    font.capitalization: Font.MixedCase
                    textFormat: Text.RichText
                    text: listItemBtn.isAddNew ? "" : page.makeDescriptionText(listItemBtn.entry)

                    // a held press previews the field in the map
                    MouseArea {
                        anchors.fill: parent
                        onPressedChanged: {
                            settingsPopUp.currentItemIndex = pressed ? listItemBtn.entry : 255
                            page.updatePacketGraph()
                        }
                    }
                }
                BasicButton {
                    id: deleteBtn
                    objectName: "deleteBtn"
                    visible: !listItemBtn.isAddNew
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    anchors.rightMargin: height + gearBtn.width + gearBtn.anchors.rightMargin
                    height: 0.6 * listItemBtn.height
                    width: height * 1.4
                    text: ""
                    color: "#E24147"
                    icon.source: "qrc:/VESKO/images/icons/delete.svg"
                    onClicked: page.deleteField(listItemBtn.index)
                }
                BasicButton {
                    id: gearBtn
                    objectName: "configBtn"
                    visible: !listItemBtn.isAddNew
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    anchors.rightMargin: height
                    height: 0.6 * listItemBtn.height
                    width: height * 1.4
                    text: ""
                    icon.source: "qrc:/VESKO/images/icons/settings/custom_white.svg"
                    onClicked: page.prepareSettingsPopup(listItemBtn.entry)
                }
                BasicButton {
                    objectName: "addButton"
                    visible: listItemBtn.isAddNew
                    anchors.centerIn: parent
                    height: 0.6 * listItemBtn.height
                    text: "Добавить данные"
                    enabled: page.usedCount < 16
                    onClicked: page.addField()
                }
            }
        }

        Image {
            y: linkg4Hint.height
            width: content.width
            height: 15 * AppStyle.pixelScale
            opacity: 0.2
            source: "qrc:/VESKO/images/gradients/333333_transparent_h.svg"
            sourceSize.width: 64
            fillMode: Image.Stretch
        }

        Rectangle {
            id: settingsPopUp
            objectName: "settingsPopUp"

            property bool isActive: false
            property int currentItemIndex: 255
            readonly property real s: scaleX
            readonly property real groupWidth: width / 3 * 0.8

            x: isActive ? 0 : content.width
            y: linkg4Hint.height
            width: content.width
            height: content.height - y
            visible: x < content.width
            color: "#F4F5F7"
            z: 99999
            Behavior on x { NumberAnimation { duration: 750; easing.type: Easing.OutQuint } }

            MouseArea { anchors.fill: parent }

            component Caption: CanCaption {
                s: settingsPopUp.s
                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            }

            Item {
                id: groupsArea
                y: 10 * settingsPopUp.s
                width: parent.width
                height: parent.height - y

                CanGroupBox {
                    id: sourceGroup
                    title: "CAN передача"
                    s: settingsPopUp.s
                    width: settingsPopUp.groupWidth
                    x: (groupsArea.width / 3 - width) / 5 * 4

                    Column {
                        width: parent.width
                        spacing: 20 * settingsPopUp.s

                        Caption {
                            height: 5 * settingsPopUp.s
                            topPadding: 10 * settingsPopUp.s
                            text: "Тип данных:"
                        }
                        MyComboBox {
                            id: inChannelTypeCombo
                            objectName: "inChannelTypeCombo"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: byteOffsetSpinBox.width
                            height: 50 * settingsPopUp.s
                            model: inChannelTypeModel
                            enabled: true
                            onCurrentIndexChanged: {
                                if (!page.setupWindowInited || currentIndex < 0)
                                    return
                                forceActiveFocus()
                                var f = page.editedField
                                f.inChannelType = inChannelTypeModel.get(currentIndex).channelTypeIndex
                                f.constantData = 0
                                inChannelCombo.enabled = false
                                page.inChannelTypeChanged(f.inChannelType)
                                f.inChannel = inChannelModel.count > 0 ? inChannelModel.get(0).channelIndex : 0
                                inChannelCombo.currentIndex = 0
                                inChannelCombo.enabled = inChannelModel.count > 0
                                page.setIntField(constantValueField, 0)
                                page.fieldChanged()
                            }
                        }
                        Caption { text: "Источник данных:" }
                        MyComboBox {
                            id: inChannelCombo
                            objectName: "inChannelCombo"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: byteOffsetSpinBox.width
                            height: 50 * settingsPopUp.s
                            visible: !constantValueField.visible
                            model: inChannelModel
                            onCurrentIndexChanged: {
                                if (!page.setupWindowInited || !enabled || currentIndex < 0)
                                    return
                                forceActiveFocus()
                                // written through a check: the ahead-of-time compiler of Qt 6.4
                                // crashes on the plain assignment of a row's role to this property
                                var row = inChannelModel.get(currentIndex)
                                page.editedField.inChannel = row ? row.channelIndex : 0
                                page.fieldChanged()
                            }
                        }
                        IntTextField {
                            id: constantValueField
                            objectName: "constantValueField"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: byteOffsetSpinBox.width
                            height: 50 * settingsPopUp.s
                            visible: page.editedField.inChannelType === 6
                            intFrom: Can.int16Min
                            intTo: Can.int16Max
                            enabled: true
                            onValidIntEntered: {
                                if (!page.setupWindowInited)
                                    return
                                page.editedField.constantData = intValue
                                page.fieldChanged()
                            }
                        }
                    }
                }

                CanGroupBox {
                    id: positionGroup
                    title: "CAN передача"
                    s: settingsPopUp.s
                    width: settingsPopUp.groupWidth
                    anchors.horizontalCenter: parent.horizontalCenter

                    Column {
                        width: parent.width
                        spacing: 20 * settingsPopUp.s

                        Caption {
                            height: 5 * settingsPopUp.s
                            topPadding: 10 * settingsPopUp.s
                            text: dataSizeCombo.currentIndex >= 5 ? "Младший байт" : "Байт"
                        }
                        MySpinBox {
                            id: byteOffsetSpinBox
                            objectName: "byteOffsetSpinBox"
                            readonly property var range: Can.outByteRange(page.sizeOfRow(dataSizeCombo.currentIndex),
                                                                          swapBytesCombo.enabled && swapBytesCombo.currentIndex === 1)
                            anchors.horizontalCenter: parent.horizontalCenter
                            height: 50 * settingsPopUp.s
                            width: 5 * height
                            minimumValue: range.from
                            maximumValue: range.to
                            spinStepSize: 1
                            value: 0
                            units: " Байт"
                            uppercase: false
                            onValueChanged: {
                                if (!page.setupWindowInited)
                                    return
                                page.editedField.dataByteIndex = value
                                page.fieldChanged()
                            }
                        }
                        Caption { text: "Начальный бит:" }
                        MySpinBox {
                            id: bitOffsetSpinBox
                            objectName: "bitOffsetSpinBox"
                            anchors.horizontalCenter: parent.horizontalCenter
                            height: 50 * settingsPopUp.s
                            width: 5 * height
                            minimumValue: 0
                            maximumValue: 7
                            spinStepSize: 1
                            value: 0
                            uppercase: false
                            enabled: false
                            onValueChanged: {
                                if (!page.setupWindowInited || !enabled)
                                    return
                                page.editedField.dataBitIndex = value
                                page.fieldChanged()
                            }
                        }
                        MyComboBox {
                            id: dataSizeCombo
                            objectName: "dataSizeCombo"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: byteOffsetSpinBox.width
                            height: 50 * settingsPopUp.s
                            model: dataSizeModel
                            enabled: true
                            onCurrentIndexChanged: {
                                if (!page.setupWindowInited || currentIndex < 0)
                                    return
                                forceActiveFocus()
                                var row = Can.outSizeRows[currentIndex]
                                var f = page.editedField
                                f.dataSize = row.sizeId
                                f.isSignedValue = row.signed
                                f.isSwapBytes = false
                                swapBytesCombo.enabled = false
                                swapBytesCombo.currentIndex = 0
                                swapBytesCombo.enabled = row.sizeId > 8
                                bitOffsetSpinBox.enabled = false
                                bitOffsetSpinBox.value = 0
                                bitOffsetSpinBox.maximumValue = Can.outBitMax(row.sizeId)
                                f.dataBitIndex = 0
                                bitOffsetSpinBox.enabled = row.sizeId < 8
                                page.fieldChanged()
                            }
                        }
                        MyComboBox {
                            id: swapBytesCombo
                            objectName: "swapBytesCombo"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: byteOffsetSpinBox.width
                            height: 50 * settingsPopUp.s
                            model: byteOrderModel
                            onCurrentIndexChanged: {
                                if (!page.setupWindowInited || !enabled)
                                    return
                                forceActiveFocus()
                                page.editedField.isSwapBytes = currentIndex > 0
                                page.fieldChanged()
                            }
                        }
                    }
                }

                CanGroupBox {
                    id: conversionGroup
                    title: "Конвертация данных"
                    s: settingsPopUp.s
                    width: settingsPopUp.groupWidth
                    anchors.right: parent.right
                    anchors.rightMargin: (groupsArea.width / 3 - width) / 5 * 4

                    Column {
                        width: parent.width
                        spacing: 15 * settingsPopUp.s

                        Caption {
                            height: 5 * settingsPopUp.s
                            topPadding: 10 * settingsPopUp.s
                            text: "1.Множитель"
                        }
                        IntTextField {
                            id: multiplierField
                            objectName: "multiplierField"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: byteOffsetSpinBox.width
                            height: 50 * settingsPopUp.s
                            placeholderText: "множитель"
                            intFrom: Can.int16Min
                            intTo: Can.int16Max
                            enabled: true
                            onValidIntEntered: {
                                if (!page.setupWindowInited || !Can.acceptScale(intValue))
                                    return
                                page.editedField.dataValueMultiplier = intValue
                                page.fieldChanged()
                            }
                        }
                        Caption { text: "2.Делитель" }
                        IntTextField {
                            id: dividerField
                            objectName: "dividerField"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: byteOffsetSpinBox.width
                            height: 50 * settingsPopUp.s
                            placeholderText: "делитель"
                            intFrom: Can.int16Min
                            intTo: Can.int16Max
                            enabled: true
                            onValidIntEntered: {
                                if (!page.setupWindowInited || !Can.acceptScale(intValue))
                                    return
                                page.editedField.dataValueDivider = intValue
                                page.fieldChanged()
                            }
                        }
                        Caption { text: "3.Оффсет" }
                        IntTextField {
                            id: offsetField
                            objectName: "offsetField"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: byteOffsetSpinBox.width
                            height: 50 * settingsPopUp.s
                            placeholderText: "смещение"
                            intFrom: Can.int16Min
                            intTo: Can.int16Max
                            enabled: true
                            onValidIntEntered: {
                                if (!page.setupWindowInited)
                                    return
                                page.editedField.dataValueOffset = intValue
                                page.fieldChanged()
                            }
                        }
                    }
                }
            }
        }
    }
}
