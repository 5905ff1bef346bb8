import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/LapsRules.js" as Rules

// The reference lap the dash times against, as the PC keeps its copy: shown,
// refreshed from the dash, erased there, exported, imported (and sent), and its
// start point taken as the start line.
Item {
    id: bestLapColumn
    objectName: "bestLapColumn"

    property var refLapData
    property real buttonWidth: 0
    property alias infoVisible: refLapInfoLbl.visible
    readonly property var buttons: Rules.refLapButtons(veskoKernel.veskoStatus, veskoKernel.deviceId, refLapData)

    signal refreshRequested()

    // Shows "Нужно быть подключенным к Vesko" and answers true when the dash is
    // not on the link, where the send queue would drop a command unsent.
    function refuseWithoutDash() {
        if (Rules.dashReachable(veskoKernel.veskoStatus, veskoKernel.deviceId))
            return false
        createDialog({ dialogTitle: "Внимание", dialogText: Rules.NeedDash })
        return true
    }

    function cloudMessage() {
        createDialog({ dialogTitle: "Внимание", dialogText: "Облачный функционал в разработке" })
    }

    GroupBox {
        id: bestLapGroup
        objectName: "bestLapGroup"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 0.95 * parent.width
        height: parent.height - AppStyle.basicRowHeight / 4 * 2
        label: BasicLabel {
            x: bestLapGroup.leftPadding
            width: bestLapGroup.availableWidth
            color: "#1a1a1a"
            text: "Лучший круг(хранится в Vesko)"
        }
        // the frame starts below its title, the content a little below the frame
        background: Rectangle {
            y: bestLapGroup.implicitLabelHeight + 2 * AppStyle.pixelScale
            width: parent.width
            height: parent.height - y
            color: "transparent"
            border.color: bestLapGroup.palette.mid
        }
        topPadding: implicitLabelHeight + 10 * AppStyle.pixelScale

        BasicLabel {
            id: refLapInfoLbl
            objectName: "refLapInfoLbl"
            width: bestLapGroup.availableWidth / 2
            visible: false
            textFormat: Text.StyledText
            wrapMode: Text.WordWrap
            lineHeight: 1.1
            verticalAlignment: Text.AlignTop
            color: "#808080"
            text: Rules.refLapText(bestLapColumn.refLapData)
        }
        BasicButton {
            id: applyStartLineFromBestLampBtn
            objectName: "applyStartLineFromBestLampBtn"
            anchors.top: refLapInfoLbl.bottom
            anchors.topMargin: 5 * AppStyle.pixelScale
            height: 1.3 * 2.4 * fontSize // two lines of caption
            visible: refLapInfoLbl.visible
            enabled: bestLapColumn.buttons.applyStartLine
            color: "#E24147"
            text: "Применить\nлинию старта"
            onClicked: createDialog({ dialogTitle: "Внимание", dialogText: "Применить линию старта из лучшего круга?",
                                      isCancelBtnVisible: true },
                                    function() { veskoKernel.applyStartLineFromRefLap() })
        }

        MyColumn {
            x: refLapInfoLbl.width
            width: bestLapGroup.availableWidth - refLapInfoLbl.width
            height: bestLapGroup.availableHeight
            maxSpacing: 20 * AppStyle.pixelScale
            dynamicHeight: true

            BasicButton {
                id: uploaRefLapBtn
                objectName: "uploaRefLapBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                width: bestLapColumn.buttonWidth > 0 ? bestLapColumn.buttonWidth : implicitWidth
                color: "#2385b2"
                text: "Загрузить"
                icon.source: "qrc:/VESKO/images/icons/cloud_upload_white.svg"
                onClicked: bestLapColumn.cloudMessage()
            }
            BasicButton {
                id: downloadRefLapBtn
                objectName: "downloadRefLapBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                width: uploaRefLapBtn.width
                color: "#2385b2"
                text: "Скачать"
                icon.source: "qrc:/VESKO/images/icons/settings/cloud_white.svg"
                onClicked: bestLapColumn.cloudMessage()
            }
            BasicButton {
                id: shareRefLapBtn
                objectName: "shareRefLapBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                width: uploaRefLapBtn.width
                color: "#2385b2"
                text: "Экспорт"
                icon.source: "qrc:/VESKO/images/icons/export_white.svg"
                enabled: bestLapColumn.buttons.share
                onClicked: showFileDialog(VeskoEnums.Device_Vesko7, VeskoEnums.RefLap_FileType, false, "")
            }
            BasicButton {
                id: importRefLapBtn
                objectName: "importRefLapBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                width: uploaRefLapBtn.width
                color: "#2385b2"
                text: "Импорт"
                icon.source: "qrc:/VESKO/images/icons/export_white.svg"
                buttonIcon.rotation: 180
                enabled: bestLapColumn.buttons.importLap
                onClicked: {
                    if (bestLapColumn.refuseWithoutDash())
                        return
                    showFileDialog(VeskoEnums.Device_Vesko7, VeskoEnums.RefLap_FileType, true, "")
                }
            }
            BasicButton {
                id: getRefLapBtn
                objectName: "getRefLapBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                width: uploaRefLapBtn.width
                color: "#2385b2"
                text: "Обновить"
                enabled: bestLapColumn.buttons.refresh
                onClicked: {
                    if (bestLapColumn.refuseWithoutDash())
                        return
                    bestLapColumn.refreshRequested()
                }
            }
            BasicButton {
                id: deleteRefLapBtn
                objectName: "deleteRefLapBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                color: "#E24147"
                text: "Удалить"
                icon.source: "qrc:/VESKO/images/icons/delete.svg"
                enabled: bestLapColumn.buttons.remove
                onClicked: {
                    if (bestLapColumn.refuseWithoutDash())
                        return
                    createDialog({ dialogTitle: "Внимание", dialogText: "Вы действительно хотите удалить лучший круг?",
                                   isCancelBtnVisible: true }, function() {
                        veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.EraseRefLap, 0)
                        veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetRefLap, 0)
                    })
                }
            }
        }
    }
}
