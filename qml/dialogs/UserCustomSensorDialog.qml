import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../myComponents/ListRows.js" as ListRows
import "../utils/TextLimits.js" as TextLimits

// Settings page "добавить свои показатели и настроить их": the first 20 user
// gauges, each with its short name and its type (analog group). A name puts a
// gauge in use and sets it up for its type; clearing the name frees it again
// with its source. Every stored change of a name or type is announced with
// customHasChangesSignal(row).
BasicDialog {
    id: page
    objectName: "UserCustomSensorDialog"

    readonly property VeskoSettings dash: DevSettings.dash
    // the gauge's name field holds 24 bytes with the closing zero
    readonly property int nameBytes: TextLimits.fieldCapacity(24)
    readonly property int nameChars: 11
    readonly property int rowCount: 20

    signal customHasChangesSignal(var data)

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/custom_white.svg"

    applyButtonRight.visible: dash !== null && dash.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewVeskoSettings()

    function loadModel() {
        sensorTypeModel.clear()
        customSensorsListModel.clear()
        var names = veskoKernel.analogGroupsNames
        for (var i = 0; i < names.length; ++i)
            sensorTypeModel.append({ text: names[i] })
        for (i = 0; i < rowCount; ++i)
            customSensorsListModel.append({ gauge: i })
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.loadModel() }
    }

    ListModel { id: sensorTypeModel }
    ListModel { id: customSensorsListModel }

    ListView {
        id: listOfCustomAnalogSensors
        objectName: "listOfCustomAnalogSensors"
        parent: page.backgroundItem
        anchors.fill: parent
        clip: true
        model: customSensorsListModel
        cacheBuffer: 20 * AppStyle.basicRowHeight

        delegate: Rectangle {
            id: listBtn

            required property int index
            property bool inited: false
            // the name as last accepted, for refusing a keystroke that does not fit
            property string acceptedText: ""
            readonly property int curIndex: index
            // none while the row is being taken away: it does nothing then
            readonly property TheSensorConfig thisRowSensor: ListRows.entryAt(page.dash.customSensors, curIndex)
            onThisRowSensorChanged: if (!thisRowSensor) inited = false
            readonly property real s: AppStyle.pixelScale

            objectName: "gaugeRow_" + index
            width: listOfCustomAnalogSensors.width
            height: AppStyle.basicRowHeight
            color: sensorTypeCombo.currentIndex > 0 || sensorNameField.text !== "" ? "#F4F5F7" : "#ebeced"
            border.width: 1
            border.color: "lightGray"

            function changeName() {
                if (!inited)
                    return
                var kept = TextLimits.refuse(acceptedText, sensorNameField.text, page.nameBytes)
                if (kept !== sensorNameField.text) {
                    sensorNameField.text = kept
                    return
                }
                acceptedText = kept
                var wasFree = thisRowSensor.customShortName === ""
                var name = kept.trim()
                if (name !== thisRowSensor.customShortName) {
                    thisRowSensor.customShortName = name
                    if (wasFree)
                        thisRowSensor.setupCustomSens()
                    page.dash.customSensorsHasChanges = true
                    page.customHasChangesSignal(curIndex)
                }
                if (thisRowSensor.customShortName === "") {
                    sensorTypeCombo.enabled = false
                    sensorTypeCombo.currentIndex = 0
                    thisRowSensor.resetCustomSensor()
                } else {
                    sensorTypeCombo.enabled = true
                }
            }

            function changeType(group) {
                if (!inited || !sensorTypeCombo.enabled || thisRowSensor.analogGroup === group)
                    return
                thisRowSensor.analogGroup = group
                thisRowSensor.setupCustomSens()
                page.customHasChangesSignal(curIndex)
                page.dash.customSensorsHasChanges = true
            }

            Text {
                id: rowNumber
                x: height / 2
                height: AppStyle.basicRowHeight / 2
                width: 3 * height
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Math.max(1, height / 2)
                font.family: AppStyle.fontFamily
                color: "gray"
                text: listBtn.curIndex + 1
            }

            Row {
                id: editors
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: listBtn.width - (rowNumber.x + rowNumber.width)
                spacing: 30 * listBtn.s

                MyTextField {
                    id: sensorNameField
                    objectName: "sensorNameField"
                    width: editors.width / 4
                    height: sensorTypeCombo.height
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: "название"
                    maximumLength: page.nameChars
                    onTextChanged: listBtn.changeName()
                    onAccepted: listBtn.changeName()
                }
                BasicLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#1a1a1a"
                    text: "Тип: "
                }
                MyComboBox {
                    id: sensorTypeCombo
                    objectName: "sensorTypeCombo"
                    width: editors.width / 3
                    height: AppStyle.textInputHeight
                    anchors.verticalCenter: parent.verticalCenter
                    model: sensorTypeModel
                    onCurrentIndexChanged: listBtn.changeType(currentIndex)
                }
            }

            Component.onCompleted: {
                if (!thisRowSensor)
                    return
                sensorTypeCombo.currentIndex = thisRowSensor.analogGroup
                acceptedText = thisRowSensor.customShortName
                sensorNameField.text = acceptedText
                sensorTypeCombo.enabled = acceptedText !== ""
                inited = true
            }
        }
    }

    Component.onCompleted: {
        dialogTitle.text = "добавить свои показатели и настроить их"
        loadModel()
    }
}
