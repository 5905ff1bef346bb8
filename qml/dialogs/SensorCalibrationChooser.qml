import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Side panel of the sensor sources page: the calibrations that fit a sensor on an
// analog input. The page fills adcSensorsListModel and opens it; a tap on an
// entry reports it through chosen(), and the page stores it.
SensorSidePanel {
    id: adcInputSettingsPopUp
    objectName: "adcInputSettingsPopUp"

    property int currentSensIndex: 0
    property int inputIndex: 0
    property alias adcSensorsListModel: entries

    signal chosen(var entry)
    signal sensorChoosedSignal()

    width: 0.8 * areaWidth

    ListModel { id: entries }

    BasicLabel {
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "Нет ни одной доступной тарировки"
        visible: entries.count === 0
    }

    ListView {
        id: listOfAnalogInputs
        objectName: "listOfAnalogInputs"
        anchors.fill: parent
        clip: true
        model: entries

        delegate: Button {
            id: entryButton
            required property int index
            required property string title
            required property string imgSrc

            objectName: "calibration_" + index
            width: listOfAnalogInputs.width
            height: AppStyle.basicRowHeight
            padding: 0
            background: Rectangle {
                color: entryButton.pressed ? "white" : "#F4F5F7"
                border.width: 1
                border.color: "lightGray"
            }
            contentItem: Item {
                ListIconWrapper {
                    icon_src: entryButton.imgSrc
                }
                BasicLabel {
                    // right of the icon cell (its left margin and width, ListIconWrapper)
                    x: 0.85 * AppStyle.basicRowHeight + 1.4 * AppStyle.basicRowHeight + height / 2
                    width: parent.width - x - 20 * AppStyle.pixelScale
                    height: 0.5 * AppStyle.basicRowHeight
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#1a1a1a"
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    markedText: entryButton.title
                }
            }
            onClicked: adcInputSettingsPopUp.chosen(entries.get(index))
        }
    }
}
