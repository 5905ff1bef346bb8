import QtQuick
import QtQuick.Controls.Basic
import Qt.labs.platform as Platform
import VESKO 1.0
import "../utils/LogsRules.js" as Rules
import "../utils/ShellRules.js" as Shell
import "../utils/FocusChain.js" as FocusChain

// Window "Логирование": the logs in the dash's memory (a click downloads one
// under a typed name), the logs stored on this computer (a click opens one in
// the lap analysis, the first tile imports files), erasing the dash's logs and
// the way to the logging settings. While the window is open the dash pauses
// its logging; closing it tells the dash so. Opened only through the window's
// showLogsDialog(), so there is never a second one.
BasicDialog {
    id: logsBasicDialog
    objectName: "LogsDialog"

    // copies of the kernel's lists, refreshed before the tiles are rebuilt
    property var logsFilesList: []
    property var localLogsFilesList: []
    property bool isOnline: false
    // this window's download: 0 none, 1 asked (waiting for its progress 1),
    // 2 running; only the progress of a download of ours reaches the frame
    property int downloadState: 0
    // the main window's suspend and hide close the window, except while the
    // import's file dialog is open
    property bool importing: false
    readonly property real ps: AppStyle.pixelScale

    isModal: true
    // while the download prompt shows, Tab goes round the prompt alone
    keyScope: saveLogDialog.visible ? saveLogDialog : null
    backgroundItemWidth: (parent ? parent.width : 0) * 0.75
    backgroundItemHeight: vesko.dialogsHeight * 0.92

    ListModel { id: veskoFileListModel }
    ListModel { id: localFileListModel }

    // ---- link ----
    function statusChanged() {
        var status = veskoKernel.veskoStatus
        console.debug(AppLog.ui, "logs window: link status " + status)
        if (status !== VeskoEnums.VeskoOnline && downloadState === 1)
            downloadState = 0 // the queue drops the request while the link is not online
        if (status === VeskoEnums.VeskoOnline) {
            if (isOnline)
                return
            isOnline = true
            if (Qt.application.state === Qt.ApplicationActive)
                timerGetLogFilesList.start()
        } else if (status === VeskoEnums.VeskoOffline) {
            isOnline = false
            veskoFileListModel.clear()
            destroyBasicDialog()
        }
    }

    function followProgress(progress) {
        if (downloadState === 0)
            return
        if (downloadState === 1) {
            if (progress !== 1)
                return // another transfer's report, before our request went out
            downloadState = 2
        }
        logsBasicDialog.progressMove(progress)
        if (progress === 100)
            downloadState = 0
    }

    // ---- the dash's logs ----
    function reloadRemoteFileList() {
        var n = logsFilesList.length
        console.debug(AppLog.ui, "logs on the dash: " + n)
        // a new list may put another file under the chosen index
        if (saveLogDialog.visible)
            cancelPrompt()
        var keyed = keyedTile(remoteListView)
        veskoFileListModel.clear()
        for (var f = 0; f < n; ++f) {
            var e = logsFilesList[f]
            veskoFileListModel.append({ title: String(f + 1), idd: f, startDate: e.startDate, endDate: e.endDate,
                                        startTime: e.startTime, endTime: e.endTime, percent: e.percent })
        }
        keysBackToTile(remoteListView, keyed)
    }

    // A list made again while one of its tiles has the keys: the tile now in
    // its place takes them, ringed as before (the window, when none is left).
    function keyedTile(view) {
        var focused = Window.activeFocusItem
        for (var p = focused; p; p = p.parent) {
            if (p.parent === view.contentItem)
                return { index: p.index, byKey: FocusChain.reachedByKey(focused) }
            if (p === view)
                return { index: -1, byKey: false } // the list itself: the window takes them
        }
        return null
    }
    function keysBackToTile(view, keyed) {
        if (!keyed)
            return
        view.forceLayout()
        var tile = view.count > 0 && keyed.index >= 0 ? view.itemAtIndex(Math.min(keyed.index, view.count - 1)) : null
        var button = tile ? tile.children[0] : null
        if (button && button.visible && button.enabled && view.enabled)
            FocusChain.focusAgain(button, keyed.byKey)
        else
            logsBasicDialog.forceActiveFocus()
    }

    function remoteTileClicked(idd, percent) {
        if (percent <= 0) {
            popUpMessage.popUp("Файл пуст")
            return
        }
        saveLogDialog.fileIdd = idd
        saveLogDialog.visible = true
        nameTextField.text = ""
        nameTextField.forceActiveFocus()
    }

    function eraseAll() {
        createDialog({ dialogTitle: "Внимание", dialogText: "Удалить все файлы логов на Vesko?",
                       isCancelBtnVisible: true }, function() {
            veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.ClearLogs, 0)
            veskoFileListModel.clear()
        })
    }

    // ---- the download prompt ----
    function checkName() {
        var r = Rules.checkName(nameTextField.text, localLogsFilesList)
        nameTextField.color = r.ok ? "black" : "red"
        saveLogButton.enabled = r.ok
        errorTextLabel.markedText = r.error
        return r
    }

    function downloadLog() {
        var r = checkName()
        if (!r.ok || downloadState !== 0)
            return
        veskoKernel.logNameToSave = r.name
        nameTextField.text = ""
        saveLogDialog.visible = false
        logsBasicDialog.forceActiveFocus()
        if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline)
            downloadState = 1
        veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetLogFile, saveLogDialog.fileIdd)
    }

    function cancelPrompt() {
        nameTextField.text = ""
        saveLogDialog.visible = false
        // the window keeps the keys: Tab, Escape
        logsBasicDialog.forceActiveFocus()
    }

    // ---- stored logs ----
    function reloadLocalFileList() {
        var n = localLogsFilesList.length
        console.debug(AppLog.ui, "stored logs: " + n)
        var keyed = keyedTile(localListView)
        localFileListModel.clear()
        if (!isMobile)
            localFileListModel.append({ title: "", idd: 0, isAddNew: true, date: "", name: "", path: "", apath: "", size: 0 })
        for (var i = 0; i < n; ++i) {
            var e = localLogsFilesList[i]
            localFileListModel.append({ title: String(i + 1), idd: i, isAddNew: false, date: e.date, name: e.name,
                                        path: e.path, apath: e.apath, size: e.size })
        }
        keysBackToTile(localListView, keyed)
    }

    function refreshLocal() {
        localLogsFilesList = veskoKernel.localLogsFilesList
        reloadLocalFileList()
    }

    function localTileClicked(isAddNew, path) {
        if (isAddNew)
            openImport()
        else
            showLapsLogDialog(path, false)
    }

    // ---- import ----
    function openImport() {
        var dialog = makeFileDialog(VeskoEnums.Device_Vesko7, VeskoEnums.Vlog_FileType, true, "")
        if (!dialog)
            return
        dialog.fileType = VeskoEnums.Unknown_FileType // this import keeps its own folder
        dialog.nameFilters = ["Vesko log file (*.vlog)"]
        dialog.title = "Импорт vlog файла"
        dialog.fileMode = Platform.FileDialog.OpenFiles
        if (AppSettings.lastLogImportFolder !== "")
            dialog.folder = AppSettings.lastLogImportFolder
        else
            dialog.folder = Shell.startFolder(Platform.StandardPaths)
        importing = true
        dialog.accepted.connect(function() {
            importing = false
            importFiles(dialog.files)
            rememberImportFolder(dialog.folder)
            Qt.callLater(dialog.destroy)
        })
        dialog.rejected.connect(function() {
            importing = false
            rememberImportFolder(dialog.folder)
            Qt.callLater(dialog.destroy)
        })
        dialog.open()
    }

    function rememberImportFolder(folder) {
        if (isMobile)
            return
        AppSettings.lastLogImportFolder = String(folder)
        AppSettings.sync()
    }

    // Hands every chosen log to the kernel; the files that are no logs and those
    // the folder holds already are named in one notice.
    function importFiles(urls) {
        var duplicates = []
        var notLogs = []
        for (var i = 0; i < urls.length; ++i) {
            var url = String(urls[i])
            var name = Rules.fileNameOfUrl(url)
            if (!Rules.isLogFileName(name)) {
                notLogs.push(name)
                continue
            }
            var refused = veskoKernel.importVlog(url)
            if (refused !== "")
                duplicates.push(refused.replace(/\n$/, ""))
        }
        refreshLocal()
        var notice = Rules.importNotice(duplicates, notLogs)
        if (notice !== "")
            infoDialog(notice)
    }

    Connections {
        target: veskoKernel
        function onLogsFileListUpdateSignal() {
            logsBasicDialog.logsFilesList = veskoKernel.logsFilesList
            logsBasicDialog.reloadRemoteFileList()
        }
        function onLocalLogsFileListUpdateSignal() { logsBasicDialog.refreshLocal() }
        function onVeskoStatusChangedSignal() { logsBasicDialog.statusChanged() }
        function onProgressMoving(progress) { logsBasicDialog.followProgress(progress) }
    }

    Connections {
        target: vesko
        enabled: !logsBasicDialog.importing
        function onApplicationSuspended() { logsBasicDialog.destroyBasicDialog() }
        function onApplicationHidden() { logsBasicDialog.destroyBasicDialog() }
    }

    Rectangle {
        id: logsDialog
        objectName: "logsDialog"
        parent: logsBasicDialog.backgroundItem
        anchors.fill: parent
        color: "#D9D8DE"

        MouseArea { anchors.fill: parent }

        Item {
            x: 0
            y: centerRow1.y
            width: centerRow1.width
            height: centerRow1.height
            BusyIndicator {
                id: loadingIndicatorElement1
                objectName: "loadingIndicatorElement1"
                anchors.centerIn: parent
                visible: veskoFileListModel.count === 0
                running: visible
            }
        }

        Column {
            id: column
            anchors.fill: parent
            readonly property int availableHeight: height - topPadding - bottomPadding
            readonly property int rowHeight: availableHeight / 12

            Row {
                id: topRow
                width: column.width
                height: 2 * column.rowHeight
                leftPadding: 0.05 * width
                spacing: 0.05 * width

                BasicLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Логирование "
                    font.pixelSize: Math.max(1, Math.floor(0.6 * settingsButton.height))
                }
                BasicButton {
                    id: settingsButton
                    objectName: "settingsButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Настройки"
                    icon.source: "qrc:/VESKO/images/icons/settings/settings_white.svg"
                    fontSize: 26 * logsBasicDialog.ps
                    onClicked: {
                        showLogsSettingsDialog()
                        logsBasicDialog.closeByUser(settingsButton)
                    }
                }
                BasicLabel {
                    id: lbl2
                    objectName: "lbl2"
                    height: topRow.height
                    readonly property bool online: veskoKernel.veskoStatus === VeskoEnums.VeskoOnline
                    text: online ? "логирование приостановлено,\nпока открыто это окно" : "не подключен"
                    color: online ? "#c60000" : "blue"
                    font.pixelSize: Math.max(1, Math.floor(18 * logsBasicDialog.ps))
                    horizontalAlignment: Text.AlignLeft
                }
            }

            Row {
                id: labelRow1
                width: column.width
                height: column.rowHeight
                leftPadding: 0.05 * width
                spacing: 50 * logsBasicDialog.ps

                BasicLabel {
                    id: lbl1
                    width: labelRow1.width - 2 * labelRow1.leftPadding - labelRow1.spacing - removeButton.width
                    height: labelRow1.height
                    text: "Файлы в памяти Vesko"
                    color: "#666"
                    font.pixelSize: Math.max(1, Math.floor(20 * logsBasicDialog.ps))
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                }
                BasicButton {
                    id: removeButton
                    objectName: "removeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "удалить все файлы на Vesko"
                    color: "#E24147"
                    icon.source: "qrc:/VESKO/images/icons/delete.svg"
                    fontSize: 26 * logsBasicDialog.ps
                    enabled: veskoFileListModel.count !== 0 && logsBasicDialog.downloadState === 0
                             && veskoKernel.veskoStatus === VeskoEnums.VeskoOnline
                    onClicked: logsBasicDialog.eraseAll()
                }
            }

            Row {
                id: centerRow1
                width: 0.95 * column.width
                height: 4 * column.rowHeight
                leftPadding: 0.05 * width

                ListView {
                    id: remoteListView
                    objectName: "remoteListView"
                    width: centerRow1.width - centerRow1.leftPadding
                    height: centerRow1.height
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 0.03 * width
                    highlightFollowsCurrentItem: true
                    // no current tile: a list made again while a tile is ringed
                    // would hand the keys to the new current tile's frame, unringed
                    currentIndex: -1
                    // no tile is taken while a download of ours is asked for or runs
                    enabled: logsBasicDialog.downloadState === 0
                    model: veskoFileListModel
                    delegate: Item {
                        id: remoteTile
                        objectName: "remoteTile" + index
                        required property int index
                        required property string title
                        required property int idd
                        required property string startDate
                        required property string endDate
                        required property string startTime
                        required property string endTime
                        required property int percent
                        readonly property var dates: Rules.tileDates(startDate, endDate, startTime, endTime)
                        height: remoteListView.height
                        width: height / 1.65

                        Button {
                            id: remoteButton
                            objectName: "remoteButton"
                            width: remoteTile.width
                            height: remoteTile.height
                            anchors.top: parent.top
                            anchors.topMargin: remoteListView.spacing
                            padding: 0
                            background: remoteCard
                            onClicked: logsBasicDialog.remoteTileClicked(remoteTile.idd, remoteTile.percent)
                            FocusRing {
                                width: remoteCard.width
                                height: remoteCard.height
                                anchors.fill: undefined
                                anchors.margins: 0
                                radius: remoteCard.radius
                                shown: remoteButton.visualFocus
                            }
                        }
                        Rectangle {
                            id: remoteCard
                            width: remoteButton.width
                            height: 0.8 * remoteButton.height
                            radius: 5 * logsBasicDialog.ps
                            color: remoteButton.pressed ? "#F0D438" : "#ffffff"
                            opacity: remoteListView.enabled ? 1 : 0.6

                            // the four lines centred on the card, made smaller together
                            // where the card is too short for them
                            Item {
                                id: remoteLines
                                width: remoteCard.width
                                height: fileEndDate.y + fileEndDate.contentHeight
                                anchors.centerIn: parent
                                scale: Math.min(1, 0.92 * remoteCard.height / Math.max(1, height))

                                TileText {
                                    id: fileNum
                                    objectName: "fileNum"
                                    width: 0.85 * remoteCard.width
                                    anchors.top: parent.top
                                    text: remoteTile.title
                                    font.pixelSize: Math.max(1, Math.floor(38 * logsBasicDialog.ps))
                                }
                                TileText {
                                    id: filePercent
                                    objectName: "filePercent"
                                    width: 0.85 * remoteCard.width
                                    anchors.top: fileNum.bottom
                                    text: remoteTile.percent + "%"
                                    color: "#666"
                                    font.pixelSize: Math.max(1, Math.floor(20 * logsBasicDialog.ps))
                                }
                                TileText {
                                    id: fileStartDate
                                    objectName: "fileStartDate"
                                    width: remoteCard.width
                                    anchors.top: filePercent.bottom
                                    anchors.topMargin: 5 * logsBasicDialog.ps
                                    text: remoteTile.dates[0]
                                    font.pixelSize: Math.max(1, Math.floor(18 * logsBasicDialog.ps))
                                }
                                TileText {
                                    id: fileEndDate
                                    objectName: "fileEndDate"
                                    width: remoteCard.width
                                    anchors.top: fileStartDate.bottom
                                    anchors.topMargin: 5 * logsBasicDialog.ps
                                    text: remoteTile.dates[1]
                                    font.pixelSize: Math.max(1, Math.floor(18 * logsBasicDialog.ps))
                                }
                            }
                        }
                    }
                }
            }

            Row {
                id: labelRow2
                width: column.width
                height: column.rowHeight
                leftPadding: 0.05 * width
                spacing: 50 * logsBasicDialog.ps

                BasicLabel {
                    width: labelRow2.width - 2 * labelRow2.leftPadding - labelRow2.spacing - removeLocalButton.width
                    height: labelRow2.height
                    text: "Файлы в памяти " + (isMobile ? "мобильного устройства" : "компьютера")
                    color: "#666"
                    font.pixelSize: Math.max(1, Math.floor(20 * logsBasicDialog.ps))
                    horizontalAlignment: Text.AlignLeft
                }
                BasicButton {
                    id: removeLocalButton
                    anchors.verticalCenter: parent.verticalCenter
                    text: "удалить все файлы"
                    color: "#E24147"
                    icon.source: "qrc:/VESKO/images/icons/delete.svg"
                    fontSize: 26 * logsBasicDialog.ps
                    visible: false
                }
            }

            Row {
                id: centerRow2
                width: 0.95 * column.width
                height: 4 * column.rowHeight
                leftPadding: 0.05 * width

                ListView {
                    id: localListView
                    objectName: "localListView"
                    width: centerRow2.width - centerRow2.leftPadding
                    height: centerRow2.height
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 0.03 * width
                    highlightFollowsCurrentItem: true
                    // no current tile: a list made again while a tile is ringed
                    // would hand the keys to the new current tile's frame, unringed
                    currentIndex: -1
                    model: localFileListModel
                    delegate: Item {
                        id: localTile
                        objectName: isAddNew ? "importTile" : "localTile" + (index - (isMobile ? 0 : 1))
                        required property int index
                        required property bool isAddNew
                        required property string name
                        required property string path
                        required property string date
                        required property real size
                        height: localListView.height
                        width: height / 1.65

                        Button {
                            id: localButton
                            objectName: "localButton"
                            width: localTile.width
                            height: localTile.height
                            anchors.top: parent.top
                            anchors.topMargin: localListView.spacing
                            padding: 0
                            background: localCard
                            onClicked: logsBasicDialog.localTileClicked(localTile.isAddNew, localTile.path)
                            FocusRing {
                                width: localCard.width
                                height: localCard.height
                                anchors.fill: undefined
                                anchors.margins: 0
                                radius: localCard.radius
                                shown: localButton.visualFocus
                            }
                        }
                        Rectangle {
                            id: localCard
                            width: localButton.width
                            height: 0.8 * localButton.height
                            radius: 5 * logsBasicDialog.ps
                            color: localButton.pressed ? "#F0D438" : "#ffffff"

                            readonly property int textSize: Math.max(1, Math.floor(18 * logsBasicDialog.ps))
                            readonly property real margin: 10 * logsBasicDialog.ps

                            Image {
                                objectName: "addIcon"
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.verticalCenter: localTitle.verticalCenter
                                readonly property int side: localCard.width / 3
                                width: side
                                height: side
                                sourceSize.width: side
                                source: "qrc:/VESKO/images/icons/plusIcon.svg"
                                fillMode: Image.PreserveAspectFit
                                opacity: 0.85
                                visible: localTile.isAddNew
                            }
                            Text {
                                id: localTitle
                                objectName: "localTitle"
                                textFormat: Text.PlainText
                                width: 0.95 * localCard.width
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.top: parent.top
                                anchors.topMargin: localCard.margin
                                anchors.bottom: localFileSize.top
                                anchors.bottomMargin: localCard.margin
                                text: localTile.name
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                wrapMode: Text.Wrap
                                lineHeight: 1.1
                                clip: true
                                visible: !localTile.isAddNew
                                color: "black"
                                font.family: AppStyle.fontFamily
                                // a file's name, as it is written
                                font.capitalization: Font.MixedCase
                                font.pixelSize: localCard.textSize
                                smooth: true
                            }
                            TileText {
                                id: localFileSize
                                objectName: "localFileSize"
                                width: 0.95 * localCard.width
                                anchors.bottom: localFileDate.top
                                text: localTile.isAddNew ? Rules.importTileText : Rules.sizeText(localTile.size)
                                font.pixelSize: localCard.textSize
                            }
                            TileText {
                                id: localFileDate
                                objectName: "localFileDate"
                                width: localCard.width
                                anchors.bottom: parent.bottom
                                text: localTile.date
                                visible: !localTile.isAddNew
                                font.pixelSize: localCard.textSize
                            }
                        }
                    }
                }
            }
        }
    }

    BasicLabel {
        objectName: "emptyLocalLabel"
        parent: logsBasicDialog.backgroundItem
        anchors.horizontalCenter: parent.horizontalCenter
        y: centerRow2.y + (logsDialog.height - contentHeight - centerRow2.y) / 2
        z: logsDialog.z + 1
        text: "пусто, скачайте файлы с Vesko"
        color: "#666"
        visible: logsBasicDialog.localLogsFilesList.length === 0
    }

    // the texts of the tiles
    component TileText: Text {
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignTop
        height: contentHeight
        color: "black"
        font.family: AppStyle.fontFamily
        font.capitalization: Font.AllUppercase
        wrapMode: Text.WordWrap
        lineHeight: 1.3
        smooth: true
    }

    // ---- the download prompt, over the whole window ----
    Rectangle {
        id: saveLogDialog
        objectName: "saveLogDialog"
        property int fileIdd: 0
        anchors.fill: parent
        z: 11
        color: "black"
        opacity: 0.8
        visible: false

        MouseArea { anchors.fill: parent }

        // Escape closes the prompt first, the window after it
        Keys.onReleased: function(event) {
            if (event.key !== Qt.Key_Escape && event.key !== Qt.Key_Back)
                return
            event.accepted = true
            logsBasicDialog.cancelPrompt()
        }

        BasicLabel {
            id: errorTextLabel
            objectName: "errorTextLabel"
            width: 0.8 * saveLogDialog.width
            height: 2 * font.pixelSize
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: nameTextField.top
            anchors.bottomMargin: 2.5 * height
            color: "red"
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        BasicLabel {
            id: promptLabel
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: nameTextField.top
            anchors.bottomMargin: height / 2
            text: "Введите имя файла для сохранения"
            color: "white"
        }
        MyTextField {
            id: nameTextField
            objectName: "nameTextField"
            anchors.centerIn: parent
            width: saveLogDialog.width / 1.5
            height: 80 * logsBasicDialog.ps
            // a refused name stays in the field for the next keystroke
            releasesOnAccept: false
            onTextChanged: logsBasicDialog.checkName()
            onAccepted: {
                if (saveLogButton.enabled)
                    logsBasicDialog.downloadLog()
            }
        }
        BasicButton {
            id: saveLogButton
            objectName: "saveLogButton"
            anchors.top: nameTextField.bottom
            anchors.topMargin: height / 2
            x: nameTextField.x + (nameTextField.width - (width + cancelLogButton.width + cancelLogButton.anchors.leftMargin)) / 2
            text: "Сохранить"
            enabled: false
            onClicked: logsBasicDialog.downloadLog()
        }
        BasicButton {
            id: cancelLogButton
            objectName: "cancelLogButton"
            anchors.top: nameTextField.bottom
            anchors.topMargin: height / 2
            anchors.left: saveLogButton.right
            anchors.leftMargin: 60 * logsBasicDialog.ps
            text: "Отмена"
            color: "gray"
            onClicked: logsBasicDialog.cancelPrompt()
        }
    }

    Component.onCompleted: {
        isLogDialogOn = true
        if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline) {
            isOnline = true
            veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetLogFilesList, 1)
        }
        refreshLocal()
    }
    Component.onDestruction: {
        isLogDialogOn = false
        // a request the main window still holds would tell the dash the window is open
        timerGetLogFilesList.stop()
        veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetLogFilesList, 0)
    }
}
