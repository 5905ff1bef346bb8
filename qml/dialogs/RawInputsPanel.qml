import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/AnalogSensors.js" as Rules

// The side panel of the user sensors page with the dash's raw analog input
// readings: volts on the 5 V inputs, kilo-ohms on the inputs with pull-up.
// It asks the dash when it opens and on "Обновить"; the list dims while a
// request is out, and lights again on the reply or after 5 s without one (a
// request the link dropped gets no reply).
Rectangle {
    id: settingsPopUp
    objectName: "settingsPopUp"

    // the page the panel slides over
    required property BasicDialog page

    property bool isActive: false
    property bool waiting: false
    readonly property real ps: AppStyle.pixelScale
    readonly property real closedX: page.width

    property alias rawListModel: rawListModel
    property alias refreshButton: refreshRawBtn
    property alias readingsList: rawDataList
    property alias replyTimeout: replyTimer

    parent: page
    z: 1000
    width: 650 * ps
    height: page.height
    x: isActive ? page.width - width : closedX
    visible: x !== closedX
    color: "#F4F5F7"

    Behavior on x { NumberAnimation { duration: 750; easing.type: Easing.OutQuint } }

    function open() {
        page.customBackButtonFunction = true
        isActive = true
        request()
    }

    function close() {
        isActive = false
        page.customBackButtonFunction = false
    }

    function request() {
        waiting = true
        replyTimer.restart()
        veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetVeskoADCRawData, 0)
    }

    function showReadings(rawAdcData) {
        waiting = false
        replyTimer.stop()
        var description = veskoKernel.veskoDescription
        var analog = description ? description.analogInputs : undefined
        var rows = Rules.rawRows(rawAdcData, analog)
        if (rows === null)
            return
        rawListModel.clear()
        for (var i = 0; i < rows.length; ++i)
            rawListModel.append(rows[i])
    }

    Timer {
        id: replyTimer
        interval: 5000
        onTriggered: settingsPopUp.waiting = false
    }

    ListModel { id: rawListModel }

    // the shadow left of the panel and the click beside it that closes it
    Image {
        source: "qrc:/VESKO/images/gradients/333333_transparent.svg"
        width: 15 * scaleX
        height: parent.height
        x: -width
        rotation: 180
        opacity: 0.25
        visible: settingsPopUp.isActive
        sourceSize.height: Math.max(1, height)
        fillMode: Image.Stretch
    }
    MouseArea {
        objectName: "besidePanel"
        x: -settingsPopUp.x
        width: settingsPopUp.x
        height: parent.height
        enabled: settingsPopUp.isActive
        onClicked: settingsPopUp.page.customBackButtonAction()
    }
    MouseArea {
        anchors.fill: parent
    }

    BusyIndicator {
        id: loadingIndicatorElement
        objectName: "loadingIndicatorElement"
        anchors.centerIn: parent
        visible: settingsPopUp.waiting
        running: visible
    }

    Column {
        id: column
        anchors.fill: parent
        topPadding: 15 * settingsPopUp.ps
        spacing: 15 * settingsPopUp.ps

        BasicLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Состояние аналоговых входов"
        }

        ListView {
            id: rawDataList
            objectName: "rawDataList"
            readonly property int rowHeight: AppStyle.basicRowHeight / 2
            readonly property real listItemFontSize: Math.max(1, 0.4 * rowHeight)
            readonly property real headerItemFontSize: Math.max(1, 0.9 * listItemFontSize)
            width: settingsPopUp.width
            height: 0.8 * settingsPopUp.height
            clip: true
            cacheBuffer: 50 * rowHeight
            opacity: settingsPopUp.waiting ? 0.2 : 1
            model: rawListModel
            headerPositioning: ListView.OverlayHeader
            header: Rectangle {
                z: 2
                width: rawDataList.width
                height: 0.8 * rawDataList.rowHeight
                color: "#d5d5d5"
                MyRow {
                    anchors.fill: parent
                    BasicLabel {
                        width: 1.5 / 4 * rawDataList.width
                        height: parent.height
                        font.pixelSize: rawDataList.headerItemFontSize
                        text: "Вход"
                    }
                    BasicLabel {
                        width: 1 / 4 * rawDataList.width
                        height: parent.height
                        font.pixelSize: rawDataList.headerItemFontSize
                        text: "Пин"
                    }
                    BasicLabel {
                        width: 1 / 4 * rawDataList.width
                        height: parent.height
                        font.pixelSize: rawDataList.headerItemFontSize
                        text: "Состояние"
                    }
                }
            }
            delegate: Rectangle {
                objectName: "rawRow_" + index
                required property int index
                required property string inputDesc
                required property string pinText
                required property string dataValue
                width: rawDataList.width
                height: rawDataList.rowHeight
                color: "#F4F5F7"
                border.width: 1
                border.color: "#ecedef"
                clip: true
                Image {
                    source: "qrc:/VESKO/images/shadows_gradients/F4F5F7.svg"
                    width: 15 * scaleX
                    height: parent.height
                    anchors.right: parent.right
                    opacity: 0.1
                    sourceSize.height: Math.max(1, height)
                    fillMode: Image.Stretch
                }
                MyRow {
                    anchors.fill: parent
                    BasicLabel {
                        width: 1.5 / 4 * rawDataList.width
                        height: parent.height
                        font.pixelSize: rawDataList.listItemFontSize
                        elide: Text.ElideRight
                        text: inputDesc
                    }
                    BasicLabel {
                        width: 1 / 4 * rawDataList.width
                        height: parent.height
                        font.pixelSize: rawDataList.listItemFontSize
                        text: pinText
                    }
                    BasicLabel {
                        objectName: "dataValue"
                        width: 1 / 4 * rawDataList.width
                        height: parent.height
                        font.pixelSize: rawDataList.listItemFontSize
                        font.capitalization: Font.MixedCase
                        text: dataValue
                    }
                }
            }

            Image {
                source: "qrc:/VESKO/images/gradients/333333_transparent_h.svg"
                width: parent.width
                height: 15 * scaleX
                anchors.bottom: parent.bottom
                rotation: 180
                opacity: 0.25
                visible: settingsPopUp.isActive
                sourceSize.height: Math.max(1, height)
                fillMode: Image.Stretch
            }
        }

        BasicButton {
            id: refreshRawBtn
            objectName: "refreshRawBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Обновить"
            enabled: !settingsPopUp.waiting
            onClicked: settingsPopUp.request()
        }
    }
}
