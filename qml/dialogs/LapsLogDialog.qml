import QtQuick
import QtQuick.Controls.Basic
import Qt.labs.platform as Platform
import VESKO 1.0
import "../utils/LapsRules.js" as Rules
import "../utils/LogsRules.js" as LogsRules
import "../utils/Capitals.js" as Capitals
import "../utils/ShellRules.js" as Shell

// Page "laps of a log": the laps the lap search found in one log, with the best
// lap and every other complete lap's gap to it, and a side bar that exports or
// deletes the log and exports or applies the log's start line and best lap.
// The main window creates it for a local log or a log handed to the program.
BasicDialog {
    id: page
    objectName: "LapsLogDialog"

    property string logFilePath: ""
    property bool isExternalFile: false

    // What the lap search reported; set once, one frame after the page shows.
    property var logInfo
    property string logFileName: ""
    property var lapsList
    property int lapsCount: 0
    property string bestLapTimeString: ""
    property int bestLapNum: -1
    property string lapsErrorString: ""
    readonly property string logInfoString: Rules.headerText(logInfo, lapsCount)
    property string startLineString: ""
    property string bestLapString: ""
    readonly property var sideButtons: Rules.sideBarButtons(logInfo)
    property bool searched: false

    // How the map and the export dialog are reached; tests replace them.
    property var openSaveDialog: function(dialog) { openDesktopFileDialog(dialog) }

    fullScreen: true
    isModal: true
    isLoading: !searched
    headerIcon: "qrc:/VESKO/images/icons/lap_white.svg"

    // The search blocks the window for up to a second on a long log: it runs
    // once the page with its spinner is on screen.
    function runSearch() {
        if (searched)
            return
        var info = veskoKernel.findLapsInLog(logFilePath)
        searched = true
        showSearch(info)
    }

    function showSearch(info) {
        logInfo = info
        // a log that cannot be read: the kernel's notice has said why, and is
        // the one box the user answers
        if (info.fileError !== undefined)
            return
        logFileName = info.fileName
        setTitleWithName("", logFileName)
        if (info.lapsError !== undefined) {
            lapsErrorString = info.lapsError
            return
        }
        lapsCount = info.lapsCount
        bestLapTimeString = info.bestLapString
        lapsList = info.lapsList
        loadModel()
        startLineString = Rules.startLineText(info.startPointLat, info.startPointLon, info.startPointCourse)
        bestLapString = Rules.bestLapText(bestLapTimeString, bestLapNum >= 0 ? workingModel.get(bestLapNum) : null)
    }

    function loadModel() {
        workingModel.clear()
        var built = Rules.lapRows(lapsList, logInfo.bestLapMsec)
        for (var i = 0; i < built.rows.length; ++i)
            workingModel.append(built.rows[i])
        bestLapNum = built.bestLapNum
        if (bestLapNum >= 0)
            listOfLaps.positionViewAtIndex(bestLapNum, ListView.Center)
    }

    // The kernel keeps the best lap of the log it searched last; another laps
    // page may have searched since.
    function ensureOwnBestLap() {
        if (veskoKernel.bestLapLogPath() !== logFilePath)
            veskoKernel.findLapsInLog(logFilePath)
    }

    // ---- side bar actions ----
    function logBaseName() {
        var name = logFileName !== "" ? logFileName : logFilePath.substring(logFilePath.lastIndexOf("/") + 1)
        return Rules.exportBaseName(name)
    }

    function startExport() {
        var format = formatCombo.currentIndex
        if (isMobile) {
            veskoKernel.exportLog_mobile(logFilePath, format)
            return
        }
        var dialog = exportDialogComponent.createObject(page)
        if (!dialog)
            return
        dialog.nameFilters = [Rules.exportNameFilter(format)]
        dialog.defaultSuffix = Rules.exportExtension(format)
        dialog.title = "Укажите куда сохранить файл"
        dialog.fileMode = Platform.FileDialog.SaveFile
        if (AppSettings.lastLogExportFolder !== "")
            dialog.folder = AppSettings.lastLogExportFolder
        dialog.currentFile = String(dialog.folder) + "/" + Rules.exportFileName(logBaseName(), format)
        openSaveDialog(dialog)
    }

    // The chosen file gets the chosen format's extension. The dialog asked about
    // replacing the file chosen in it; a different file that the export writes (a
    // name typed with another extension) is asked about here.
    function exportChosen(fileUrl, folder) {
        var format = formatCombo.currentIndex
        rememberExportFolder(folder)
        var written = Rules.exportWrittenFile(fileUrl, format)
        var target = Rules.exportTarget(fileUrl, format)
        if (Rules.exportNeedsOwnQuestion(fileUrl, format) && veskoKernel.fileExists(written)) {
            createDialog({ dialogTitle: "Внимание", isCancelBtnVisible: true,
                           dialogText: "Файл уже существует. Заменить его?\n" + Capitals.asWritten(LogsRules.fileNameOfUrl(written)) },
                         function() { veskoKernel.exportLog_x64(page.logFilePath, target, format) })
            return
        }
        veskoKernel.exportLog_x64(logFilePath, target, format)
    }

    function rememberExportFolder(folder) {
        AppSettings.lastLogExportFolder = String(folder)
        AppSettings.sync()
    }

    function askDelete() {
        createDialog({ dialogTitle: "Внимание", dialogText: "Вы действительно хотите удалить файл лога?",
                       isCancelBtnVisible: true }, function() {
            veskoKernel.deleteFileWithAbsolutePath(page.logFilePath)
            page.destroyBasicDialog()
        })
    }

    function askStartLineName(handler) {
        createDialog({ dialogTitle: "Введите название точки старта", dialogText: "", isTextInput: true,
                       isCancelBtnVisible: true }, function(box) { handler(box.dialogText) })
    }

    function exportStartLine() {
        askStartLineName(function(name) {
            veskoKernel.setStartLineLogFileData(name, page.logInfo.startPointLat, page.logInfo.startPointLon,
                                                page.logInfo.startPointCourse, false)
            showFileDialog(VeskoEnums.Device_Vesko7, VeskoEnums.StartLineInLog_FileType, false, name)
        })
    }

    function applyStartLine() {
        createDialog({ dialogTitle: "Внимание", dialogText: "Перезаписать линию старта в настройках на взятую из лога?",
                       isCancelBtnVisible: true }, function() {
            page.askStartLineName(function(name) {
                veskoKernel.setStartLineLogFileData(name, page.logInfo.startPointLat, page.logInfo.startPointLon,
                                                    page.logInfo.startPointCourse, true)
            })
        })
    }

    function exportBestLap() {
        ensureOwnBestLap()
        showFileDialog(VeskoEnums.Device_Vesko7, VeskoEnums.RefLapInLog_FileType, false, "")
    }

    function applyBestLap() {
        if (!Rules.dashReachable(veskoKernel.veskoStatus, veskoKernel.deviceId)) {
            createDialog({ dialogTitle: "Внимание", dialogText: Rules.NeedDash })
            return
        }
        createDialog({ dialogTitle: "Внимание", dialogText: "Перезаписать лучший круг в Vesko на взятый из лога?",
                       isCancelBtnVisible: true }, function() {
            page.ensureOwnBestLap()
            veskoKernel.setRefLapLogFileData()
        })
    }

    Component {
        id: exportDialogComponent
        Platform.FileDialog {
            id: exportDialog
            folder: Shell.startFolder(Platform.StandardPaths)
            onAccepted: {
                page.exportChosen(exportDialog.file, exportDialog.folder)
                exportDialog.destroy()
            }
            onRejected: {
                page.rememberExportFolder(exportDialog.folder)
                exportDialog.destroy()
            }
        }
    }

    ListModel { id: workingModel }

    // ---- header information ----
    Item {
        id: fileDataHeader
        objectName: "fileDataHeader"
        parent: page.header
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 0.25 * parent.width
        height: 0.95 * parent.height

        BasicLabel {
            objectName: "logInfoLabel"
            anchors.fill: parent
            color: "white"
            // three lines in the header's height: each line a third of it
            lineHeightMode: Text.FixedHeight
            lineHeight: height / 3
            font.pixelSize: Math.max(1, Math.min(0.9 * AppStyle.basicFontSize, 0.7 * lineHeight))
            text: page.logInfoString
        }
    }

    Rectangle {
        id: content
        objectName: "content"
        parent: page.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: listOfLaps
            objectName: "listOfLaps"
            width: parent.width / 2
            height: parent.height
            clip: true
            cacheBuffer: 20 * AppStyle.basicRowHeight
            highlightFollowsCurrentItem: false
            currentIndex: -1
            model: workingModel
            delegate: Rectangle {
                id: row
                required property int index
                required property int lapId
                required property bool isLapValid
                required property real lapTimeMsecs
                required property string lapTimeString
                required property string finishTime
                required property string finishDate
                required property string diffString
                required property bool isBestLap

                objectName: "lapRow" + index
                width: ListView.view.width
                height: (isLapValid ? 0.75 : 0.5) * AppStyle.basicRowHeight
                color: rowArea.pressed ? "white" : (isBestLap ? "#d1f0d1" : (isLapValid ? "#F4F5F7" : "#d7d8db"))
                border.color: "lightGray"
                border.width: 1

                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                }

                BasicLabel {
                    id: lapNum
                    objectName: "lapNum"
                    x: AppStyle.basicRowHeight
                    width: 20 * AppStyle.pixelScale
                    height: row.height
                    color: "#1a1a1a"
                    font.pixelSize: 1.25 * AppStyle.basicFontSize
                    text: row.lapId
                }
                BasicLabel {
                    id: lapResult
                    objectName: "lapResult"
                    anchors.left: lapNum.right
                    anchors.leftMargin: 0.5 * AppStyle.basicRowHeight
                    anchors.top: parent.top
                    height: row.isLapValid ? 2 * row.height / 3 : row.height
                    color: "#1a1a1a"
                    text: row.isLapValid ? row.lapTimeString : "Не полный круг"
                }
                BasicLabel {
                    objectName: "lapDateTime"
                    anchors.left: lapResult.left
                    anchors.bottom: parent.bottom
                    height: row.height / 2
                    visible: row.isLapValid
                    color: "gray"
                    font.pixelSize: 0.8 * AppStyle.basicFontSize
                    text: "финиш: " + row.finishTime + " (" + row.finishDate + ")"
                }
                BasicLabel {
                    objectName: "bestlap"
                    anchors.right: parent.right
                    anchors.rightMargin: 0.5 * AppStyle.basicRowHeight
                    anchors.top: parent.top
                    height: row.height
                    visible: row.isLapValid
                    color: "#1a1a1a"
                    text: row.isBestLap ? "Лучший круг" : row.diffString
                }
            }
        }

        BasicLabel {
            id: lapsErrorLbl
            objectName: "lapsErrorLbl"
            anchors.centerIn: listOfLaps
            width: listOfLaps.width
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: "#1a1a1a"
            visible: page.lapsErrorString !== ""
            text: page.lapsErrorString + "\n\nСписок кругов не доступен"
        }

        LapsSideBar {
            id: sideBar
            canDelete: !page.isExternalFile
            buttons: page.sideButtons
            startLineText: page.startLineString
            bestLapText: page.bestLapString
            onExportLog: page.startExport()
            onDeleteLog: page.askDelete()
            onExportStartLine: page.exportStartLine()
            onApplyStartLine: page.applyStartLine()
            onExportBestLap: page.exportBestLap()
            onApplyBestLap: page.applyBestLap()
            x: parent.width / 2
            width: parent.width / 2
            height: parent.height
        }
    }

    readonly property alias formatCombo: sideBar.formatCombo

    Connections {
        target: page.Window.window
        enabled: !page.searched
        function onFrameSwapped() { Qt.callLater(page.runSearch) }
    }
    // For a window that draws no frame (hidden, minimised).
    Timer {
        interval: 250
        running: !page.searched
        onTriggered: page.runSearch()
    }

    Component.onCompleted: dialogTitle.text = ""
    Component.onDestruction: {
        if (isExternalFile)
            veskoKernel.ios_stop_securityScope(logFilePath)
    }
}
