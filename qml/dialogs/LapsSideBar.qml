import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/LapsRules.js" as Rules

// The side bar of the laps page: export or delete the log, export or apply the
// start line and the best lap found in it. It shows what the page hands it and
// tells the page what the user chose; the page does the work.
Flickable {
    id: bar
    objectName: "lapsSideBar"

    property bool canDelete: true
    property var buttons: Rules.sideBarButtons(undefined)
    property string startLineText: ""
    property string bestLapText: ""
    property alias formatCombo: formatCombo

    signal exportLog()
    signal deleteLog()
    signal exportStartLine()
    signal applyStartLine()
    signal exportBestLap()
    signal applyBestLap()

    readonly property real groupHeight: 160 * AppStyle.pixelScale

    clip: true
    flickableDirection: Flickable.VerticalFlick
    contentHeight: 3 * groupHeight + 2 * sideBar.topPadding + 2 * sideBar.spacing + 2 * AppStyle.basicFontSize
    ScrollBar.vertical: ScrollBar {
        policy: ScrollBar.AlwaysOn
    }

    // The three groups' buttons share one width: the widest caption's.
    readonly property real buttonWidth: convertLogBtn.implicitWidth

    // A group's two buttons, one above the other: export to a file and apply.
    component LapGroupButtons: MyColumn {
        id: groupButtons
        property string name: ""
        property real buttonWidth: 0
        property bool exportEnabled: false
        property bool applyEnabled: false
        signal exportClicked()
        signal applyClicked()
        maxSpacing: 20 * AppStyle.pixelScale
        BasicButton {
            id: exportButton
            objectName: groupButtons.name + "ExportBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            width: groupButtons.buttonWidth
            text: "Экспорт в файл"
            icon.source: "qrc:/VESKO/images/icons/export_white.svg"
            enabled: groupButtons.exportEnabled
            onClicked: groupButtons.exportClicked()
        }
        BasicButton {
            objectName: groupButtons.name + "ApplyBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            width: exportButton.width
            text: "Применить"
            enabled: groupButtons.applyEnabled
            onClicked: groupButtons.applyClicked()
        }
    }

    Column {
        id: sideBar
        objectName: "sideBar"
        width: bar.width
        topPadding: 0.5 * AppStyle.basicRowHeight + AppStyle.basicFontSize
        spacing: 0.5 * AppStyle.basicRowHeight + AppStyle.basicFontSize

        MyGroup {
            id: fileExportGroup
            objectName: "fileExportGroup"
            title: "Конвертация, экспорт, удаление файла vlog"
            width: 0.9 * sideBar.width
            height: bar.groupHeight
            anchors.horizontalCenter: parent.horizontalCenter

            MyColumn {
                id: fileExportGroupClmn
                width: convertLogBtn.width
                height: parent.height
                MyComboBox {
                    id: formatCombo
                    objectName: "formatCombo"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: convertLogBtn.width
                    height: 60 * AppStyle.pixelScale
                    uppercase: false
                    model: ListModel { id: formatModel }
                    onCurrentIndexChanged: {
                        if (!enabled)
                            return
                        AppSettings.lastLogExportFileFormat = currentIndex
                    }
                    Component.onCompleted: {
                        var captions = Rules.exportFormats(isMobile)
                        for (var i = 0; i < captions.length; ++i)
                            formatModel.append({ text: captions[i] })
                        var stored = AppSettings.lastLogExportFileFormat
                        currentIndex = stored >= 0 && stored < captions.length ? stored : 0
                        enabled = true
                    }
                }
                BasicButton {
                    id: convertLogBtn
                    objectName: "convertLogBtn"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: bar.buttonWidth
                    text: "Экспорт в файл"
                    icon.source: "qrc:/VESKO/images/icons/export_white.svg"
                    onClicked: bar.exportLog()
                }
            }
            Rectangle {
                x: fileExportGroupClmn.width + fileExportGroup.padding
                width: 2
                height: parent.height
                color: "transparent"
                border.color: "#999"
                border.width: 0.5
            }
            Item {
                anchors.right: parent.right
                width: parent.width - fileExportGroupClmn.width - 2 - 2 * fileExportGroup.padding
                height: parent.height
                BasicButton {
                    id: deleteLogBtn
                    objectName: "deleteLogBtn"
                    anchors.centerIn: parent
                    text: "Удалить"
                    color: "#E24147"
                    enabled: bar.canDelete
                    onClicked: bar.deleteLog()
                }
            }
        }

        MyGroup {
            id: startExportGroup
            objectName: "startExportGroup"
            title: "Линия старта(в логе)"
            width: 0.9 * sideBar.width
            height: bar.groupHeight
            anchors.horizontalCenter: parent.horizontalCenter

            BasicLabel {
                objectName: "startLineText"
                width: 0.4 * parent.width
                height: parent.height
                font.pixelSize: 0.85 * AppStyle.basicFontSize
                fontSizeMode: Text.Fit
                minimumPixelSize: 8
                color: "#1a1a1a"
                text: bar.startLineText
            }
            LapGroupButtons {
                id: startButtons
                name: "start"
                anchors.right: parent.right
                width: 0.6 * parent.width
                height: parent.height
                buttonWidth: bar.buttonWidth
                exportEnabled: bar.buttons.startLineExport
                applyEnabled: bar.buttons.startLineApply
                onExportClicked: bar.exportStartLine()
                onApplyClicked: bar.applyStartLine()
            }
        }

        MyGroup {
            id: bestLapExportGroup
            objectName: "bestLapExportGroup"
            title: "Лучший круг(в логе)"
            width: 0.9 * sideBar.width
            height: bar.groupHeight
            anchors.horizontalCenter: parent.horizontalCenter

            BasicLabel {
                objectName: "bestLapText"
                width: 0.4 * parent.width
                height: parent.height
                font.pixelSize: 0.85 * AppStyle.basicFontSize
                fontSizeMode: Text.Fit
                minimumPixelSize: 8
                color: "#1a1a1a"
                text: bar.bestLapText
            }
            LapGroupButtons {
                id: bestLapButtons
                name: "bestLap"
                anchors.right: parent.right
                width: 0.6 * parent.width
                height: parent.height
                buttonWidth: bar.buttonWidth
                exportEnabled: bar.buttons.bestLapExport
                applyEnabled: bar.buttons.bestLapApply
                onExportClicked: bar.exportBestLap()
                onApplyClicked: bar.applyBestLap()
            }
        }
    }
}
