import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/CanDecoder.js" as Can
import "../utils/SensorInputs.js" as Inputs
import "../canDialogs"

// Side panel of the CAN decoder slots: a dash sensor fed from a user CAN receive
// message (sensor sources page) or a named CAN data input of the PDM (with no
// table group). Its editors write into the slot at once (only once the panel is
// filled, isInited) and raise the CAN change flag; the page's Apply sends them.
SensorSidePanel {
    id: customCanPopup
    objectName: "customCanPopup"

    // the dash's or the PDM's user CAN set (both hold canAnalogInputs)
    property var customCanSettings: null
    property bool showTables: true
    // a stored byte position outside the range of its size and order stays as
    // stored until the user sets one (the PDM's inputs); else it is repaired
    property bool keepsStoredByte: false
    property var tablesModel: null
    property bool isInited: false
    property int canSensorIndex: 0
    property int sensID: 0
    property string can_id_txt: ""

    readonly property var record: customCanSettings ? customCanSettings.canAnalogInputs[canSensorIndex] : null
    readonly property real s: AppStyle.pixelScale
    readonly property real groupWidth: lowerArea.width / 3 * 0.8

    property alias byteOffsetSpinBox: byteOffsetSpinBox
    property alias dataSizeCombo: dataSizeCombo
    property alias swapBytesCombo: swapBytesCombo
    property alias frameIdSpinBox: frameIdSpinBox
    property alias hexMaskField: hexMaskField
    property alias multiplierField: multiplierField
    property alias dividerField: dividerField
    property alias offsetField: offsetField
    property alias lastStateRadioBtn: lastStateRadioBtn
    property alias forceStateRadioBtn: forceStateRadioBtn
    property alias forceValueIntField: forceValueIntField
    property alias analogTableCANCombo: analogTableCANCombo

    width: areaWidth

    function raiseFlag() {
        customCanSettings.hasChanges = true
    }

    function setIntField(field, value) {
        field.intValue = value
        field.text = String(value)
    }

    function setMaskField(limit, value, enabled) {
        hexMaskField.enabled = false
        hexMaskField.intTo = limit
        hexMaskField.intValue = value
        hexMaskField.text = "0x" + value.toString(16).toUpperCase()
        hexMaskField.isValid = value <= limit
        hexMaskField.enabled = enabled
    }

    // Fills the editors from the sensor's slot (repairing what the slot cannot
    // mean) and opens the panel.
    function prepareCustomCanPopup(sensorID) {
        sensID = sensorID
        prepareSlot(Inputs.canSlotIdFromSensorId(sensorID))
    }

    function prepareSlot(slotIndex) {
        isInited = false
        canSensorIndex = slotIndex
        var r = record
        if (Can.repairOnOpen(r, keepsStoredByte))
            raiseFlag()
        setMaskField(Can.fullMask(r.isSize16Bit), r.dataMask, !r.isSignedValue)
        setIntField(forceValueIntField, r.dataValueOnTimeout)
        dataSizeCombo.currentIndex = Can.sizeRow(r.isSize16Bit, r.isSignedValue)
        analogTableCANCombo.currentIndex = 0
        analogTableCANCombo.currentIndex = Can.tableRow(tablesRows(), r.analogTableId)
        swapBytesCombo.enabled = r.isSize16Bit
        swapBytesCombo.currentIndex = r.isSize16Bit && r.isSwapBytes ? 1 : 0
        // a kept position past the range shows as 0, one below it as the minimum
        byteOffsetSpinBox.value = r.dataByteIndex <= byteOffsetSpinBox.maximumValue ? r.dataByteIndex : 0
        if (r.isSetValueOnTimeout)
            forceStateRadioBtn.checked = true
        else
            lastStateRadioBtn.checked = true
        setIntField(multiplierField, r.dataValueMultiplier)
        setIntField(dividerField, r.dataValueDivider)
        setIntField(offsetField, r.dataValueOffset)
        frameIdSpinBox.enabled = false
        frameIdSpinBox.value = r.frameId
        frameIdSpinBox.enabled = Can.hasFrameChain(customCanSettings.canInMessages, r.canInMessageIndex)
        isInited = true
        isActive = true
    }

    function tablesRows() {
        var rows = []
        for (var i = 0; tablesModel && i < tablesModel.count; ++i)
            rows.push(tablesModel.get(i))
        return rows
    }

    function sizeChanged(row) {
        if (!isInited)
            return
        dataSizeCombo.forceActiveFocus()
        raiseFlag()
        Can.applySize(record, row)
        var size = Can.sizeRows[row]
        var full = Can.fullMask(size.isSize16Bit)
        setMaskField(full, full, !size.signed)
        swapBytesCombo.currentIndex = 0
        swapBytesCombo.enabled = size.isSize16Bit
    }

    component Caption: CanCaption {
        s: customCanPopup.s
    }

    component Group: CanGroupBox {
        s: customCanPopup.s
        width: customCanPopup.groupWidth
    }

    component CanIntField: IntTextField {
        width: 250 * customCanPopup.s
        height: 50 * customCanPopup.s
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        intFrom: Can.int16Min
        intTo: Can.int16Max
    }

    ListModel {
        id: sizeModel
        Component.onCompleted: {
            for (var i = 0; i < Can.sizeRows.length; ++i)
                append(Can.sizeRows[i])
        }
    }
    ListModel {
        id: orderModel
        Component.onCompleted: {
            for (var i = 0; i < Can.byteOrderRows.length; ++i)
                append(Can.byteOrderRows[i])
        }
    }

    Column {
        id: column
        y: 10 * customCanPopup.s
        width: parent.width
        height: parent.height - y
        spacing: 5 * customCanPopup.s

        CanFrameMap {
            width: 0.8 * column.width
            anchors.horizontalCenter: parent.horizontalCenter
            byteIndex: byteOffsetSpinBox.value
            is16: hexMaskField.intTo === 0xFFFF
            msFirst: swapBytesCombo.currentIndex === 1
            mask: hexMaskField.intValue
        }

        Item {
            id: lowerArea
            width: column.width
            height: column.height - y

            Group {
                id: sourceGroup
                objectName: "canSourceGroup"
                title: "CAN источник"
                x: (lowerArea.width / 3 - width) * 4 / 5
                anchors.top: conversionGroup.top
                anchors.bottom: conversionGroup.bottom

                Column {
                    width: parent.width
                    spacing: 20 * customCanPopup.s

                    Caption {
                        height: 5 * customCanPopup.s
                        topPadding: 10 * customCanPopup.s
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: dataSizeCombo.currentIndex < 2 ? "Байт" : "Младший байт"
                    }
                    MySpinBox {
                        id: byteOffsetSpinBox
                        objectName: "byteOffsetSpinBox"
                        readonly property var range: Can.byteRange(dataSizeCombo.currentIndex >= 2,
                                                                   swapBytesCombo.enabled && swapBytesCombo.currentIndex === 1)
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: 50 * customCanPopup.s
                        width: 5 * height
                        minimumValue: range.from
                        maximumValue: range.to
                        spinStepSize: 1
                        value: 0
                        units: " Байт"
                        uppercase: false
                        onValueChanged: {
                            if (!customCanPopup.isInited)
                                return
                            customCanPopup.raiseFlag()
                            customCanPopup.record.dataByteIndex = value
                        }
                    }
                    MyComboBox {
                        id: dataSizeCombo
                        objectName: "dataSizeCombo"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: byteOffsetSpinBox.width
                        height: 50 * customCanPopup.s
                        model: sizeModel
                        enabled: true
                        onCurrentIndexChanged: customCanPopup.sizeChanged(currentIndex)
                    }
                    MyComboBox {
                        id: swapBytesCombo
                        objectName: "swapBytesCombo"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: byteOffsetSpinBox.width
                        height: 50 * customCanPopup.s
                        model: orderModel
                        onCurrentIndexChanged: {
                            if (!customCanPopup.isInited)
                                return
                            forceActiveFocus()
                            customCanPopup.raiseFlag()
                            customCanPopup.record.isSwapBytes = currentIndex > 0
                        }
                    }
                    Caption {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Индекс в цепочке:"
                    }
                    MySpinBox {
                        id: frameIdSpinBox
                        objectName: "frameIdSpinBox"
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: 50 * customCanPopup.s
                        width: 5 * height
                        minimumValue: 0
                        maximumValue: Can.frameIdMax
                        spinStepSize: 1
                        value: 0
                        uppercase: false
                        enabled: false
                        onValueChanged: {
                            if (!enabled)
                                return
                            customCanPopup.raiseFlag()
                            customCanPopup.record.frameId = value
                        }
                    }
                }
            }

            Group {
                id: conversionGroup
                objectName: "conversionGroup"
                title: "Конвертация данных"
                anchors.horizontalCenter: parent.horizontalCenter

                Column {
                    width: parent.width
                    spacing: 15 * customCanPopup.s

                    Caption {
                        height: 5 * customCanPopup.s
                        topPadding: 10 * customCanPopup.s
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "1.Маска"
                    }
                    HexTextField {
                        id: hexMaskField
                        objectName: "hexMaskField"
                        width: 250 * customCanPopup.s
                        height: 50 * customCanPopup.s
                        anchors.horizontalCenter: parent.horizontalCenter
                        placeholderText: "HEX"
                        intFrom: 1
                        intTo: 0xFF
                        onIntValueChanged: {
                            if (!customCanPopup.isInited || !enabled || !Can.acceptMask(intValue, intTo))
                                return
                            Can.writeMask(customCanPopup.record, intValue)
                            customCanPopup.raiseFlag()
                        }
                    }
                    Caption {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "2.Множитель"
                    }
                    CanIntField {
                        id: multiplierField
                        objectName: "multiplierField"
                        placeholderText: "множитель"
                        enabled: true
                        onValidIntEntered: {
                            if (!customCanPopup.isInited || !Can.acceptScale(intValue))
                                return
                            customCanPopup.record.dataValueMultiplier = intValue
                            customCanPopup.raiseFlag()
                        }
                    }
                    Caption {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "3.Делитель"
                    }
                    CanIntField {
                        id: dividerField
                        objectName: "dividerField"
                        placeholderText: "делитель"
                        enabled: true
                        onValidIntEntered: {
                            if (!customCanPopup.isInited || !Can.acceptScale(intValue))
                                return
                            customCanPopup.record.dataValueDivider = intValue
                            customCanPopup.raiseFlag()
                        }
                    }
                    Caption {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "4.Оффсет"
                    }
                    CanIntField {
                        id: offsetField
                        objectName: "offsetField"
                        placeholderText: "смещение"
                        enabled: true
                        onValidIntEntered: {
                            if (!customCanPopup.isInited || !Can.acceptInt16(intValue))
                                return
                            customCanPopup.record.dataValueOffset = intValue
                            customCanPopup.raiseFlag()
                        }
                    }
                }
            }

            Group {
                id: lastStateGroup
                objectName: "lastStateGroup"
                title: "при таймауте пакета"
                anchors.right: parent.right
                anchors.rightMargin: (lowerArea.width / 3 - width) / 5 * 4
                anchors.top: conversionGroup.top

                Column {
                    width: parent.width
                    spacing: 30 * customCanPopup.s

                    MyRadioButton {
                        id: lastStateRadioBtn
                        objectName: "lastStateRadioBtn"
                        width: parent.width
                        height: 50 * customCanPopup.s
                        font.pixelSize: 20 * customCanPopup.s
                        text: "Последнее состояние"
                        onCheckedChanged: {
                            if (!checked || !customCanPopup.isInited)
                                return
                            customCanPopup.record.isSetValueOnTimeout = false
                            customCanPopup.raiseFlag()
                        }
                    }
                    MyRadioButton {
                        id: forceStateRadioBtn
                        objectName: "forceStateRadioBtn"
                        width: parent.width
                        height: 50 * customCanPopup.s
                        font.pixelSize: 20 * customCanPopup.s
                        text: "установить значение:"
                        onCheckedChanged: {
                            if (!checked || !customCanPopup.isInited)
                                return
                            customCanPopup.record.isSetValueOnTimeout = true
                            customCanPopup.raiseFlag()
                        }
                    }
                    IntTextField {
                        id: forceValueIntField
                        objectName: "forceValueIntField"
                        width: parent.width
                        height: 50 * customCanPopup.s
                        intFrom: Can.int16Min
                        intTo: Can.int16Max
                        enabled: forceStateRadioBtn.checked
                        onValidIntEntered: {
                            if (!customCanPopup.isInited || !Can.acceptInt16(intValue))
                                return
                            customCanPopup.record.dataValueOnTimeout = intValue
                            customCanPopup.raiseFlag()
                        }
                    }
                }
            }

            Group {
                id: tableGroup
                objectName: "tableGroup"
                visible: customCanPopup.showTables
                title: "Таблица, датчик"
                anchors.right: lastStateGroup.right
                anchors.top: lastStateGroup.bottom
                anchors.topMargin: 15 * customCanPopup.s
                anchors.bottom: conversionGroup.bottom

                MyComboBox {
                    id: analogTableCANCombo
                    objectName: "analogTableCANCombo"
                    anchors.centerIn: parent
                    width: 0.95 * parent.width
                    height: 50 * customCanPopup.s
                    model: customCanPopup.tablesModel
                    enabled: customCanPopup.isInited && customCanPopup.isActive
                    onCurrentIndexChanged: {
                        if (!enabled || currentIndex < 0)
                            return
                        forceActiveFocus()
                        customCanPopup.raiseFlag()
                        customCanPopup.record.analogTableId = customCanPopup.tablesModel.get(currentIndex).tableId
                    }
                }
            }
        }
    }
}
