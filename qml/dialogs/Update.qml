import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/SettingsRules.js" as Rules

// Settings page "Загружайте и устанавливайте обновления": the firmware the dash
// or the PDM runs, the release notes and the firmware files to download,
// install on the linked device or delete.
BasicDialog {
    id: updatesDialog
    objectName: "Update"

    property int parentDevice: VeskoEnums.Device_Vesko7
    readonly property int deviceRow: deviceSelectComboBox.currentIndex

    fullScreen: true
    extraButton: "refresh"
    headerIcon: "qrc:/VESKO/images/icons/settings/cloud_white.svg"

    extraButtonRight.onClicked: veskoKernel.webServerFileListRequest()

    function refreshModel() {
        if (veskoKernel.downloadingFileName === "" || veskoKernel.availableFirmwares.length === 0)
            isLoading = false
        updateDescriptionLabel.text = deviceRow === 0 ? veskoKernel.updatesHistory : veskoKernel.pdmUpdatesHistory
        // The kernel rebuilds its list several times around a download: the rows
        // are updated in place, so that the list keeps its scroll position and
        // a button pressed in between belongs to a row that stays.
        var rows = Rules.firmwareRows(veskoKernel.availableFirmwares, deviceRow)
        if (workingModel.count > rows.length)
            workingModel.remove(rows.length, workingModel.count - rows.length)
        for (var i = 0; i < rows.length; ++i) {
            if (i < workingModel.count)
                workingModel.set(i, rows[i])
            else
                workingModel.append(rows[i])
        }
        var status = veskoKernel.veskoStatus
        if ((status === VeskoEnums.VeskoOffline || status === VeskoEnums.VeskoOnline
             || status === VeskoEnums.VeskoBootOnline)
                && workingModel.count > 0 && veskoKernel.downloadingFileName === "") {
            isLoading = false
            loadingProgressValue = 0
        }
    }

    function download(fileName, version) {
        isLoading = true
        veskoKernel.webServerDownloadFile(fileName, version)
    }

    function deleteFile(fileName) {
        isLoading = true
        veskoKernel.deleteLocalFile(fileName)
    }

    // Only a file in the local folder can go to the device; the link is asked
    // again when the user confirms, and the overlay comes down at once when
    // the kernel queued nothing.
    function install(fileName, downloaded) {
        if (!downloaded)
            return
        var action = Rules.installAction(VeskoEnums, veskoKernel.veskoStatus)
        if (action === "offline") {
            createDialog({ dialogTitle: "Внимание",
                           dialogText: "Для установки обновления, подключитесь к устройству\nиспользуя WiFi" })
            return
        }
        if (action !== "confirm")
            return
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "На установку обновления может понадобится несколько минут.\n\n"
                        + "Во время установки не отключайте питание.\n\nВы уверены что хотите продолжить?",
            isCancelBtnVisible: true
        }, function() { updatesDialog.startFlash(fileName) })
    }

    function startFlash(fileName) {
        if (Rules.installAction(VeskoEnums, veskoKernel.veskoStatus) !== "confirm") {
            createDialog({ dialogTitle: "Внимание",
                           dialogText: "Для установки обновления, подключитесь к устройству\nиспользуя WiFi" })
            return
        }
        isLoading = true
        loadingProgressValue = 0
        if (!veskoKernel.flashFirmware(fileName)) {
            isLoading = false
            loadingProgressValue = 0
        }
    }

    Connections {
        target: veskoKernel
        function onAvailableFirmwaresChanged() { updatesDialog.refreshModel() }
        function onDeviceIdChanged() { updatesDialog.refreshModel() }
        function onVeskoStatusChangedSignal() { updatesDialog.refreshModel() }
        function onProgressMoving(progress) { updatesDialog.progressMove(progress) }
    }

    // A server answer that never comes, or one the kernel drops, must not keep
    // the page covered: while no download or flash runs, the overlay comes
    // down after 15 s.
    Timer {
        id: busyWatchdog
        interval: 15000
        running: updatesDialog.isLoading && veskoKernel.downloadingFileName === ""
                 && veskoKernel.veskoStatus !== VeskoEnums.VeskoReflash
        onTriggered: {
            updatesDialog.isLoading = false
            updatesDialog.loadingProgressValue = 0
        }
    }

    Rectangle {
        id: content
        parent: updatesDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        Rectangle {
            id: updateInfo
            objectName: "updateInfo"
            width: parent.width
            height: isMobile ? 0.45 * parent.height : 210
            color: "#d3d2d7"

            readonly property real h: height
            readonly property real m: versionLabel.height / 1.4
            readonly property real notesWidth: width - h / 1.5 - 2 * m - 0.1 * h

            Text {
                id: versionTitle
                anchors.left: parent.left
                anchors.leftMargin: updateInfo.m
                anchors.bottom: versionLabel.top
                width: 2 * versionLabel.width
                height: updateInfo.h / 5
                text: "Текущая версия"
                color: "gray"
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                clip: true
                font.family: cFontLoaderMediumItalic.name
                font.capitalization: Font.AllUppercase
                font.pixelSize: Math.max(1, Math.floor(updateInfo.h / 10))
            }

            Text {
                id: versionLabel
                objectName: "versionLabel"
                anchors.left: parent.left
                anchors.leftMargin: updateInfo.m
                anchors.verticalCenter: parent.verticalCenter
                width: updateInfo.h / 1.5
                height: updateInfo.h / 3
                text: updatesDialog.deviceRow === 0 ? veskoKernel.currFirmwareVersion : veskoKernel.pdmCurrFirmwareVersion
                textFormat: Text.PlainText
                color: "#1a1a1a"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                clip: true
                font.family: cFontLoaderMediumItalic.name
                font.capitalization: Font.AllUppercase
                font.pixelSize: Math.max(1, Math.floor(updateInfo.h / 4))
            }

            MyComboBox {
                id: deviceSelectComboBox
                objectName: "deviceSelectComboBox"
                readonly property real strip: updateInfo.width - updateInfo.notesWidth
                anchors.left: parent.left
                anchors.leftMargin: 0.15 * strip
                anchors.bottom: parent.bottom
                anchors.bottomMargin: height / 3
                width: 0.7 * strip
                height: width / 5
                uppercase: false
                model: ListModel {
                    ListElement { text: "Vesko" }
                    ListElement { text: "PDM" }
                }
                enabled: veskoKernel.veskoStatus === VeskoEnums.VeskoOffline
                currentIndex: Rules.deviceRow(VeskoEnums, veskoKernel.veskoStatus, veskoKernel.deviceId,
                                              updatesDialog.parentDevice)
                onCurrentIndexChanged: updatesDialog.refreshModel()
            }

            Rectangle {
                id: descriptionRect
                x: versionLabel.x + versionLabel.width + updateInfo.m
                anchors.verticalCenter: parent.verticalCenter
                width: updateInfo.notesWidth
                height: 0.8 * updateInfo.h
                color: "transparent"
                border.color: "lightgray"
                border.width: 2 * scaleX
                radius: 0.05 * height

                Flickable {
                    id: flickArea
                    objectName: "flickArea"
                    clip: true
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 0.05 * descriptionRect.width
                    width: 0.98 * descriptionRect.width - 2 * anchors.leftMargin
                    height: 0.95 * descriptionRect.height
                    flickableDirection: Flickable.VerticalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    contentWidth: width
                    contentHeight: updateDescriptionLabel.height

                    TextEdit {
                        id: updateDescriptionLabel
                        objectName: "updateDescriptionLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 0.8 * descriptionRect.width
                        readOnly: true
                        selectByMouse: false
                        textFormat: TextEdit.RichText
                        wrapMode: TextEdit.WordWrap
                        color: "#1a1a1a"
                        font.family: cFontLoaderMediumItalic.name
                        font.capitalization: Font.AllUppercase
                        font.pixelSize: Math.max(1, Math.floor(descriptionRect.height / 10))
                    }
                }

                Image {
                    anchors.horizontalCenter: flickArea.horizontalCenter
                    anchors.bottom: flickArea.top
                    width: 0.1 * descriptionRect.height
                    height: width
                    sourceSize.width: width
                    rotation: 90
                    source: "qrc:/VESKO/images/icons/list_left.svg"
                }
                Image {
                    anchors.horizontalCenter: flickArea.horizontalCenter
                    anchors.top: flickArea.bottom
                    width: 0.1 * descriptionRect.height
                    height: width
                    sourceSize.width: width
                    rotation: -90
                    source: "qrc:/VESKO/images/icons/list_left.svg"
                }
            }
        }

        ListModel { id: workingModel }

        ListView {
            id: listOfUpdates
            objectName: "listOfUpdates"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.height - updateInfo.height
            clip: true
            cacheBuffer: Math.floor(20 * AppStyle.basicRowHeight)
            model: workingModel

            delegate: Rectangle {
                id: firmwareRow
                objectName: "firmware_" + model.fileName

                required property var model
                readonly property var buttons: Rules.firmwareButtons(model.downloaded, model.flashed)
                readonly property real gap: (width - subTitleLabel.x - subTitleLabel.width - flashButton.width
                                             - downloadButton.width - deleteButton.width) / 4

                width: listOfUpdates.width
                height: AppStyle.basicRowHeight
                color: "#F4F5F7"
                border.color: "lightGray"
                border.width: 1
                clip: true

                Text {
                    id: marker
                    objectName: "marker"
                    width: 1.5 * firmwareRow.height
                    height: firmwareRow.height
                    anchors.verticalCenter: parent.verticalCenter
                    text: Rules.channelWord(firmwareRow.model.version)
                    color: "gray"
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    clip: true
                    font.family: cFontLoaderMediumItalic.name
                    font.capitalization: Font.AllUppercase
                    font.pixelSize: Math.max(1, Math.floor(firmwareRow.height / 5))
                }

                Text {
                    id: titleLabel
                    objectName: "titleLabel"
                    x: marker.width + height / 2
                    width: 0.28 * firmwareRow.width
                    height: firmwareRow.height / 2
                    anchors.verticalCenter: parent.verticalCenter
                    text: firmwareRow.model.title
                    textFormat: Text.PlainText
                    color: "#1a1a1a"
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    clip: true
                    font.family: cFontLoaderMediumItalic.name
                    font.capitalization: Font.AllUppercase
                    font.pixelSize: Math.max(1, Math.floor(height / 1.65))
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.max(1, Math.floor(height / 3))
                }

                Text {
                    id: subTitleLabel
                    objectName: "subTitleLabel"
                    x: titleLabel.x + titleLabel.width
                    height: firmwareRow.height / 2
                    width: 1.5 * height
                    anchors.verticalCenter: parent.verticalCenter
                    text: firmwareRow.model.subTitle
                    textFormat: Text.PlainText
                    color: "gray"
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    clip: true
                    font.family: cFontLoaderMediumItalic.name
                    font.capitalization: Font.AllUppercase
                    font.pixelSize: Math.max(1, Math.floor(height / 2.5))
                }

                BasicButton {
                    id: downloadButton
                    objectName: "downloadButton"
                    x: subTitleLabel.x + subTitleLabel.width + firmwareRow.gap
                    anchors.verticalCenter: parent.verticalCenter
                    fontSize: Math.floor(28 * scaleX)
                    text: firmwareRow.buttons.download.text
                    enabled: firmwareRow.buttons.download.enabled
                    color: "#2385b2"
                    onClicked: updatesDialog.download(firmwareRow.model.fileName, firmwareRow.model.version)
                }

                BasicButton {
                    id: flashButton
                    objectName: "flashButton"
                    x: downloadButton.x + downloadButton.width + firmwareRow.gap
                    anchors.verticalCenter: parent.verticalCenter
                    fontSize: Math.floor(28 * scaleX)
                    visible: firmwareRow.buttons.install.visible
                    text: firmwareRow.buttons.install.text
                    color: firmwareRow.buttons.install.color
                    onClicked: {
                        // the row may be rebuilt while the confirmation is open
                        var fileName = firmwareRow.model.fileName
                        updatesDialog.install(fileName, firmwareRow.model.downloaded)
                    }
                }

                BasicButton {
                    id: deleteButton
                    objectName: "deleteButton"
                    x: flashButton.x + flashButton.width + firmwareRow.gap
                    anchors.verticalCenter: parent.verticalCenter
                    fontSize: Math.floor(28 * scaleX)
                    visible: firmwareRow.buttons.remove.visible
                    text: "Удалить"
                    color: "#fc5a5a"
                    onClicked: updatesDialog.deleteFile(firmwareRow.model.fileName)
                }
            }
        }
    }

    Component.onCompleted: {
        dialogTitle.text = "Загружайте и устанавливайте обновления"
        var status = veskoKernel.veskoStatus
        var answersAtOnce = (status === VeskoEnums.VeskoOnline || status === VeskoEnums.VeskoBootOnline)
                && veskoKernel.downloadingFileName === "" && !veskoKernel.isServerOnline
        if (!answersAtOnce)
            isLoading = true
        veskoKernel.webServerFileListRequest()
    }
}
