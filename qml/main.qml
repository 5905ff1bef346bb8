import QtQuick
import VESKO 1.0
import NetHelpers 1.0
import "utils/ShellRules.js" as Rules
import "utils/Capitals.js" as Capitals
import "utils/FocusChain.js" as FocusChain

// The main window: the selected device's home screen in a 16:10 content
// area beside the menu column, the device selector, the toast and the
// services every page calls by name (message boxes, notices, overlay
// openers, file dialogs, shared timers and flags).
Window {
    id: vesko
    objectName: "vesko"

    readonly property VeskoKernel kernel: veskoKernel

    // ---- screen class and sizes ----
    readonly property bool isMobile: Qt.platform.os === "android" || Qt.platform.os === "ios"
    readonly property bool isTablet: width / height < 1.4
    readonly property bool isNarrowScreen: Screen.width / Screen.height > 2
    readonly property bool isIPhoneX: isNarrowScreen && Qt.platform.os === "ios"
    property var menuWidth: isMobile ? Screen.width * (isNarrowScreen ? 0.10 : (isTablet ? 0.08 : 0.11)) : 75
    property int dialogsWidth: isNarrowScreen ? Math.min(height * 1.6, width) : width
    property int dialogsHeight: Math.min((width - menuWidth) / 1.6, height)
    // AppStyle's pixel scale; the window's own width until the style is reached (shellStyled)
    readonly property real scaleX: shellStyled ? AppStyle.pixelScale : width / 1280
    readonly property real skinScale: mainScreenLoader.width / 1280
    readonly property real menuX: isIPhoneX ? 30 : 0
    readonly property var contentRect: Rules.contentGeometry(width, height, menuWidth, menuX)

    // ---- state shared with pages and overlays ----
    property string wifi_device_name: ""
    readonly property var pdmDescription: veskoKernel.pdmDescription
    property bool isSyncDialogOn: false
    property bool isPasswordDialogOn: false
    property var logRatesNotice: null
    property bool isLogDialogOn: false
    property bool isBusyOnScreen: false
    property bool isPdmSettingsOnScreen: false
    property bool isBlockImportDialog: false
    // the notice that no device could be reached, while it is on screen
    property var noLinkNotice: null
    property var incomingFileInfo
    property bool started: false
    // Set by the program: the first frame shows the window with the splash screen
    // in the content area; the menu, the mask, the device selector, the toast and
    // the home screen follow it (firstFrameShown), so that the window shows without
    // waiting for them.
    property bool homeAfterFirstFrame: false
    // The style (AppStyle) and the display face are reached with the shell: the first
    // frame draws no text, and the first face loaded starts the whole font system.
    property bool shellStyled: !homeAfterFirstFrame

    // The menu column, the mask over the content area (for pages and the dash
    // preview), the device selector and the toast (ShellParts.qml), under the names
    // pages use; null until they are made.
    property var mainMenuLeft: null
    property var disabledModeMask: null
    property var deviceSelector: null
    property var popUpMessage: null
    // The last text the kernel popped up before the toast was made.
    property string earlyPopUpText: ""

    // What ends the program after the close guard; tests put their own here.
    property var quitFunction: function() { Qt.quit() }

    signal disableAllWarnings()
    signal applicationSuspended()
    signal applicationHidden()
    signal applicationActive()

    width: isMobile ? Screen.width : Rules.desktopWindowSize(Screen.width, menuWidth).width
    height: isMobile ? Screen.height : Rules.desktopWindowSize(Screen.width, menuWidth).height
    minimumWidth: width
    maximumWidth: width
    minimumHeight: isMobile ? height : (width - menuWidth) / 1.6
    maximumHeight: isMobile ? height : Screen.height
    visibility: isMobile ? Window.FullScreen : Window.AutomaticVisibility
    flags: Rules.windowFlags(isMobile)
    visible: true
    color: "black"
    title: Rules.windowTitle(veskoKernel.veskoStatus, wifi_device_name)

    onWidthChanged: {
        if (shellStyled)
            AppStyle.appWindowWidth = width
    }
    onHeightChanged: windowUtils.saveWindowLater()
    onXChanged: windowUtils.saveWindowLater()
    onYChanged: windowUtils.saveWindowLater()
    onClosing: function(close) { vesko.closeGuard(close) }

    // ---- start-up ----
    // Every step of the start-up runs here, in this order, once all children
    // exist; the children connect to the kernel declaratively, so nothing
    // depends on the order in which their own completion steps run.
    function startUp() {
        if (started)
            return
        started = true
        if (shellStyled)
            AppStyle.appWindowWidth = width
        DevSettings.pdm = veskoKernel.currentPdmSettings
        DevSettings.dash = veskoKernel.currentVeskoSettings
        windowUtils.restoreWindow()
        if (!isMobile && height === minimumHeight && AppSettings.variableHeightDemoCnt < 3)
            variableHeightDemoAnim.start()
        var selected = AppSettings.lastDeviceIdSelected
        if (!homeAfterFirstFrame) {
            services()
            makeShellParts()
            mainScreenLoader.source = Rules.homeScreen(selected)
        }
        veskoKernel.setDeviceId(selected === Rules.Device_Ostrel ? Rules.Device_Ostrel : Rules.Device_Vesko7)
        veskoKernel.IsMobile = isMobile
        if (disabledModeMask)
            disabledModeMask.updateMask()
        if (!homeAfterFirstFrame)
            veskoKernel.showLogWarningMessage()
    }

    // The style and the display face, before anything that shows text is made.
    function reachStyle() {
        if (shellStyled)
            return
        shellStyled = true
        AppStyle.appWindowWidth = width
    }

    // The menu, the mask, the device selector and the toast, once.
    function makeShellParts() {
        if (mainMenuLeft)
            return
        var component = Qt.createComponent("qrc:/VESKO/qml/ShellParts.qml")
        if (!component.createObject(vesko))
            console.warn(AppLog.ui, "shell parts: " + component.errorString())
    }

    // Called by the program once the window has drawn its first frame: the kernel's
    // stored settings, device link and update check, the style and the display face,
    // the menu, the mask, the device selector and the toast, then the selected
    // device's home screen, unless a switch of device has put one there already.
    function firstFrameShown() {
        if (mainMenuLeft)
            return
        veskoKernel.completeStartUp()
        reachStyle()
        services()
        makeShellParts()
        if (deviceSelector) {
            // What the selector would have done had it heard the kernel's device at start-up.
            deviceSelector.connectToDevice()
            disabledModeMask.updateMask()
        }
        if (popUpMessage && earlyPopUpText !== "")
            popUpMessage.popUp(earlyPopUpText)
        if (String(mainScreenLoader.source) === Rules.splashScreen)
            mainScreenLoader.source = Rules.homeScreen(AppSettings.lastDeviceIdSelected)
        veskoKernel.showLogWarningMessage()
    }

    Connections {
        target: veskoKernel
        enabled: popUpMessage === null
        function onPopUpSignal(popUpText) { vesko.earlyPopUpText = popUpText }
    }

    Component.onCompleted: startUp()
    Component.onDestruction: windowUtils.saveWindow()

    // ---- close guard ----
    function closeGuard(close) {
        var dashChanges = DevSettings.dash !== null && DevSettings.dash.hasChanges
        var pdmChanges = DevSettings.pdm !== null && DevSettings.pdm.hasChanges
        if (Rules.closeAction(dashChanges, pdmChanges) === "close")
            return null
        close.accepted = false
        return createDialog({
            dialogTitle: "Внимание",
            dialogText: "У вас есть не сохраненные изменения\nПрименить?",
            acceptBtnText: "Применить",
            cancelBtnText: "Нет, Удалить",
            cancelBtnColor: "#975a5a",
            isExitBtnVisible: true,
            isCancelBtnVisible: true
        }, {
            accepted: function() {
                if (DevSettings.dash && DevSettings.dash.hasChanges)
                    veskoKernel.applyNewVeskoSettings()
                if (DevSettings.pdm && DevSettings.pdm.hasChanges)
                    veskoKernel.applyNewPdmSettings()
                // the program ends only while no device is connected (the device shown
                // may be offline while the other one, on the link, takes a write)
                if (veskoKernel.veskoStatus === VeskoEnums.VeskoOffline && !veskoKernel.settingsWriting)
                    vesko.quitFunction()
            },
            canceled: function() { vesko.quitFunction() }
        })
    }

    // Nothing beneath the top open window, frame or overlay takes a key: a
    // keyboard focus that strays beneath it (given back by a window that went
    // beneath a later one, or moved on by the window's own Tab chain) goes
    // back to that top one.
    onActiveFocusItemChanged: keepKeysOnTop()
    function keepKeysOnTop() {
        var layer = FocusChain.strayedBelow(vesko.contentItem, vesko.activeFocusItem)
        if (layer)
            FocusChain.giveKeysTo(layer)
    }

    // ---- window services ----
    // What the window opened for the device shown: pages, overlays and message
    // boxes, closed all at once when another device is shown.
    property var deviceScreens: []
    // (a list keeps its entries when they are destroyed: a destroyed one has no methods left)
    function isAlive(item) { return item !== null && typeof item.destroy === "function" }
    function keepDeviceScreen(item) {
        if (item)
            deviceScreens = deviceScreens.filter(isAlive).concat([item])
        return item
    }

    function createDialog(props, handlers) {
        reachStyle()
        return keepDeviceScreen(services().openMessageBox(vesko.contentItem, props, handlers))
    }

    // The services whose scripts the first frame does not need (WindowServices.qml),
    // made once; the keypad models' list is filled then.
    property var windowServices: null
    function services() {
        if (!windowServices) {
            var component = Qt.createComponent("qrc:/VESKO/qml/utils/WindowServices.qml")
            windowServices = component.createObject(vesko)
            if (!windowServices) {
                console.warn(AppLog.ui, "window services: " + component.errorString())
                return null
            }
            windowServices.keypadCatalogue.forEach(function(row) { keypadTypeModel.append(row) })
        }
        return windowServices
    }

    // Creates a page or overlay on the window from its resource path; it
    // destroys itself when it closes. Null when it cannot be created.
    function createOverlay(url, props) {
        reachStyle()
        var component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            if (component.status === Component.Error)
                console.warn(AppLog.ui, "overlay " + url + ": " + component.errorString())
            return null
        }
        return keepDeviceScreen(component.createObject(vesko.contentItem, props ? props : {}))
    }

    // The settings stack is on the window (the settings of the device shown).
    function settingsStackOpen() {
        var kids = vesko.contentItem.children
        for (var i = 0; i < kids.length; ++i)
            if (kids[i].objectName === "settingsStack" && kids[i].closing !== true)
                return true
        return false
    }

    readonly property string infoDialogUrl: "qrc:/VESKO/qml/dialogs/InfoDialog.qml"

    function infoDialog(infoText) {
        createOverlay(infoDialogUrl, { infoMessageText: infoText, busyTimeout: 30000 })
    }

    // One busy indicator at a time; the flag is raised only once it is shown.
    function showBusyOverlay(timeout) {
        if (isBusyOnScreen) {
            console.debug(AppLog.ui, "isBusyOnScreen = true")
            return null
        }
        var overlay = createOverlay(infoDialogUrl, { infoMessageText: "", busyTimeout: timeout })
        if (overlay)
            isBusyOnScreen = true
        return overlay
    }

    function showSyncOverlay(extra) {
        if (isSyncDialogOn)
            return null
        var overlay = createOverlay("qrc:/VESKO/qml/dialogs/SyncDialog.qml", { extra: extra })
        if (overlay)
            isSyncDialogOn = true
        return overlay
    }

    // One settings password overlay at a time: a second refusal of the PDM
    // while one is open adds nothing.
    function showPasswordOverlay(isSetPassword) {
        if (isPasswordDialogOn)
            return null
        var overlay = createOverlay("qrc:/VESKO/qml/pdmDialogs/PdmPasswordSettingsDialog.qml",
                                    { isSetPassword: isSetPassword })
        if (overlay)
            isPasswordDialogOn = true
        return overlay
    }

    function modeMenuShow() { createOverlay("qrc:/VESKO/qml/dialogs/SkinModeSettingsDialog.qml") }
    function sensorMenuShow(parent_id, availableStdSensors, availableCustomSensors, isCircuitSensorsAvailable) {
        createOverlay("qrc:/VESKO/qml/dialogs/SensorMenu.qml", {
            parent_id: parent_id, availableStdSensors: availableStdSensors,
            availableCustomSensors: availableCustomSensors, isCircuitSensorsAvailable: isCircuitSensorsAvailable })
    }
    // the warning overlays the window opens apply their save at once: the dashboard has no apply button
    function warningDialogShow(currIndex) {
        createOverlay("qrc:/VESKO/qml/dialogs/WarningDialog.qml", { currIndex: currIndex, applyOnSave: true })
    }
    function showRpmWarningDialog() { createOverlay("qrc:/VESKO/qml/dialogs/RpmWarningDialog.qml", { applyOnSave: true }) }
    function gearSettingsDialogShow() { createOverlay("qrc:/VESKO/qml/dialogs/GearSettingsDialog.qml") }
    // The one logs window: a second call brings the open one forward; one that
    // comes while the window fades out opens a new window once the old one has
    // told the dash it closed. Held untyped: a frame's type here would load the
    // controls before the window's first frame, which shows none of them.
    property var logsWindow: null
    property bool logsWindowWanted: false
    onLogsWindowChanged: {
        if (logsWindow === null && logsWindowWanted) {
            logsWindowWanted = false
            Qt.callLater(showLogsDialog)
        }
    }
    function showLogsDialog() {
        if (logsWindow && logsWindow.closing) {
            logsWindowWanted = true
            return null
        }
        if (logsWindow) {
            var top = 0
            var siblings = vesko.contentItem.children
            for (var i = 0; i < siblings.length; ++i) {
                if (siblings[i] !== logsWindow && siblings[i].z < 999)
                    top = Math.max(top, siblings[i].z)
            }
            logsWindow.z = top + 1
            logsWindow.forceActiveFocus()
            return logsWindow
        }
        logsWindow = createOverlay("qrc:/VESKO/qml/dialogs/LogsDialog.qml")
        return logsWindow
    }
    function showLogsSettingsDialog() { createOverlay("qrc:/VESKO/qml/dialogs/LogsSettingsDialog.qml") }
    function showTripConfigDialog() { createOverlay("qrc:/VESKO/qml/dialogs/TripConfigDialog.qml") }
    function oilPressureWarningDialogShow() {
        createOverlay("qrc:/VESKO/qml/dialogs/OilPressureWarningDialog.qml", { applyOnSave: true })
    }
    function showLapsLogDialog(logPath, isExternalFile) {
        createOverlay("qrc:/VESKO/qml/dialogs/LapsLogDialog.qml", { logFilePath: logPath, isExternalFile: isExternalFile })
    }

    function warningDialogClosed() {
        if (!timerDisableAllWarnings.running)
            timerDisableAllWarnings.start()
    }

    // ---- file dialogs and incoming files ----
    // The desktop dialog of one import or export, set up but not yet open.
    function makeFileDialog(devId, fileType, isImport, fileName) {
        var component = Qt.createComponent("qrc:/VESKO/qml/myComponents/DesktopFileDialog.qml")
        if (component.status !== Component.Ready) {
            if (component.status === Component.Error)
                console.warn(AppLog.ui, "file dialog: " + component.errorString())
            return null
        }
        var dialog = component.createObject(vesko)
        if (!dialog)
            return null
        var key = Rules.folderKey(fileType)
        var remembered = key !== "" ? AppSettings[key] : ""
        if (remembered !== "")
            dialog.folder = remembered
        var filters = Rules.nameFilters(devId, fileType)
        if (filters.length > 0) {
            dialog.nameFilters = filters
            dialog.defaultSuffix = Rules.defaultSuffix(devId, fileType)
        }
        dialog.fileType = fileType
        if (isImport) {
            dialog.title = "Выберите файл"
            dialog.fileMode = 0 // open one file
        } else {
            dialog.fileMode = 2 // save a file
            dialog.currentFile = String(dialog.folder) + "/" + fileName
            dialog.title = "Укажите куда сохранить файл"
        }
        return dialog
    }

    function openDesktopFileDialog(dialog) { Rules.openFileDialog(dialog) }

    function showFileDialog(devId, fileType, isImport, fileName) {
        fileName = Rules.exportFileName(wifi_device_name, fileName, fileType, isImport, devId)
        if (isMobile) {
            if (isImport) {
                veskoKernel.loadDataFromFile("openDialog", devId, fileType)
                return
            }
            createDialog({ dialogTitle: "Введите имя файла", dialogText: fileName,
                           isCancelBtnVisible: true, isTextInput: true },
                         function(box) { veskoKernel.exportFile(box.dialogText, devId, fileType) })
            return
        }
        var dialog = makeFileDialog(devId, fileType, isImport, fileName)
        if (!dialog)
            return
        dialog.accepted.connect(function() {
            var chosen = String(dialog.files[0])
            if (isImport)
                veskoKernel.loadDataFromFile(chosen, devId, fileType)
            else
                veskoKernel.exportFile(chosen, devId, fileType)
            Qt.callLater(dialog.destroy)
        })
        dialog.rejected.connect(function() { Qt.callLater(dialog.destroy) })
        openDesktopFileDialog(dialog)
    }

    function openIncomingFileDialog(fileInfo) {
        isBlockImportDialog = false
        blockImportDialogTimer.stop()
        var info = fileInfo ? fileInfo : {}
        return createDialog({ dialogTitle: "Внимание", dialogText: Rules.incomingPromptText(info),
                              isCancelBtnVisible: true }, {
            accepted: function() { veskoKernel.loadDataFromFile(info.url, info.deviceId, info.fileType) },
            canceled: function() {
                console.debug(AppLog.ui, "try ios_stop_securityScope")
                veskoKernel.ios_stop_securityScope(info.url)
            }
        })
    }

    // ---- device switching ----
    function changeCurrentDeviceInterface(deviceId) {
        if (deviceId === AppSettings.lastDeviceIdSelected)
            return
        closeDeviceScreens()
        AppSettings.lastDeviceIdSelected = deviceId
        veskoKernel.setDeviceId(deviceId)
        mainScreenLoader.source = Rules.homeScreen(deviceId)
    }

    // The pages, overlays, prompts and boxes of the device shown so far close at
    // once, so that only the next device's screens are left (its sync prompt
    // included, which the open-prompt guard would otherwise hold back).
    function closeDeviceScreens() {
        var screens = deviceScreens
        deviceScreens = []
        for (var i = 0; i < screens.length; ++i)
            if (isAlive(screens[i]))
                screens[i].destroy()
        isSyncDialogOn = false
        isBusyOnScreen = false
        isPasswordDialogOn = false
    }

    // ---- the device's network name ----
    function refreshNetworkName() {
        wifi_device_name = ""
        if (veskoKernel.dev_conn_type !== VeskoEnums.Connection_Wifi)
            return
        if (veskoKernel.veskoStatus === VeskoEnums.VeskoOffline) {
            deviceWebPage.cancel()
            return
        }
        deviceWebPage.fetch("getData.htm")
    }

    // ---- logic functions in words (LogicTexts reads the PDM model) ----
    // The user's names in them are marked: a label drawn in capitals shows them
    // through Capitals.shown() (shownRich for the rich texts), which keeps the
    // names as written; the channel names go to lists drawn as written.
    // The lowest free slot of funcList, or -1 after the limit notice.
    function createNewFuncId(funcList) { return LogicTexts.createNewFuncId(funcList) }
    function getPdmFunctionDescription(thisFunctionID) { return LogicTexts.functionDescription(DevSettings.pdm, DevSettings.dash, thisFunctionID) }
    function getChannelName(inChannelType, inChannel) { return Capitals.plain(LogicTexts.channelName(DevSettings.pdm, DevSettings.dash, inChannelType, inChannel)) }
    // Rich texts: line breaks and grey connecting words; names come escaped.
    function getGlobalFuncDescription(f_list, f_id) { return LogicTexts.globalFunctionDescription(DevSettings.pdm, DevSettings.dash, f_list, f_id) }
    function getCounterDescription(f_list, f_id) { return LogicTexts.counterDescription(DevSettings.pdm, DevSettings.dash, f_list, f_id) }

    Connections {
        target: LogicTexts
        function onNoticeRequested(text) { vesko.infoDialog(text) }
    }

    // ---- keypads ----
    // The suffix naming keypad k of a keypad list (" -> Vesko 1x7", " -> нет", "").
    function getKeypadName(k, settings) { return services().keypadName(k, settings) }

    // ==== children ====

    WindowLayoutUtils {
        id: windowUtils
        win: vesko
        settings: AppSettings
    }

    SequentialAnimation {
        id: variableHeightDemoAnim
        loops: 2
        NumberAnimation { target: vesko; property: "height"; from: vesko.minimumHeight; to: vesko.minimumHeight + 30; duration: 300; easing.type: Easing.Linear }
        NumberAnimation { target: vesko; property: "height"; from: vesko.minimumHeight + 30; to: vesko.minimumHeight; duration: 300; easing.type: Easing.Linear }
        onStopped: AppSettings.variableHeightDemoCnt = AppSettings.variableHeightDemoCnt + 1
    }

    FontLoader {
        id: cFontLoaderMediumItalic
        source: vesko.shellStyled ? "qrc:/VESKO/fonts/Roboto-MediumItalic.ttf" : ""
    }

    Connections {
        target: Application
        function onStateChanged() { vesko.applicationStateChanged(Application.state) }
    }

    function applicationStateChanged(state) {
        switch (state) {
        case Qt.ApplicationSuspended:
        case Qt.ApplicationHidden:
            if (isLogDialogOn)
                veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetLogFilesList, 0)
            if (state === Qt.ApplicationSuspended)
                applicationSuspended()
            else
                applicationHidden()
            veskoKernel.goWifiOffline()
            break
        case Qt.ApplicationInactive:
            applicationHidden()
            break
        case Qt.ApplicationActive:
            applicationActive()
            break
        }
    }

    VeskoKernel {
        id: veskoKernel

        // One notice of the old log rates at a time: each download of a dash that
        // still holds them asks again, and a box already waiting for its answer
        // is that same question (boxes left open would pile up one per block).
        function showLogWarningMessage() {
            if (!veskoKernel.IsLogsSettingsMustBeChanged)
                return
            if (vesko.isAlive(vesko.logRatesNotice) && !vesko.logRatesNotice.answered)
                return
            vesko.logRatesNotice = vesko.createDialog({
                dialogTitle: "Внимание",
                dialogText: "В текущей версии доступные частоты логирования\n изменены на 10, 25 или 50гц\nВам нужно изменить настройки логирования",
                isCancelBtnVisible: false
            }, function() { vesko.showLogsDialog() })
        }

        onIncomingEvent_focusWindow_signal: windowUtils.raiseWindow()
        onNewConfigDownloadedFromVesko: veskoKernel.showLogWarningMessage()
        onShowInfoMessage: function(infoMessageText) {
            var notice = vesko.createOverlay(vesko.infoDialogUrl, { infoMessageText: infoMessageText,
                                                                    busyTimeout: 30000, ignoreHideBusy: true })
            if (infoMessageText === Rules.noLinkNotice)
                vesko.noLinkNotice = notice
        }
        onSettingsNotWritten: function(deviceId, text) {
            // "Применить" is on the screen only where that device's settings are open
            var applyShown = AppSettings.lastDeviceIdSelected === deviceId && vesko.settingsStackOpen()
            vesko.createOverlay(vesko.infoDialogUrl, { infoMessageText: Rules.notWrittenNotice(text, applyShown, deviceId),
                                                       busyTimeout: 30000, ignoreHideBusy: true })
        }
        onNewClientVersionFound: function(verNum) {
            vesko.createOverlay(vesko.infoDialogUrl, {
                infoMessageText: "Доступна новая версия данного приложения!\n" + "v" + verNum,
                busyTimeout: 20000, ignoreHideBusy: true,
                url: Rules.installerUrl(Rules.installerSite, verNum, Qt.platform.os === "windows") })
        }
        onShowBusy: vesko.showBusyOverlay(3000)
        onShowBusyWithTimeout: function(timeoutValue) { vesko.showBusyOverlay(timeoutValue) }
        onShowSyncDiaglog: function(extra) { vesko.showSyncOverlay(extra) }
        onSyncCompletedSignal: {
            if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline && vesko.isBlockImportDialog)
                vesko.openIncomingFileDialog(vesko.incomingFileInfo)
        }
        onIncomingFileSignal: function(fileInfo) {
            vesko.incomingFileInfo = fileInfo
            if (vesko.isMobile && veskoKernel.veskoStatus === VeskoEnums.VeskoOffline) {
                vesko.isBlockImportDialog = true
                blockImportDialogTimer.start()
                veskoKernel.showBusyWithTimeout(2000)
            } else {
                vesko.openIncomingFileDialog(vesko.incomingFileInfo)
            }
        }
        onShowPdmSettingsPasswordDialog: function(isSetPassword) { vesko.showPasswordOverlay(isSetPassword) }
        onVeskoStatusChangedSignal: {
            vesko.refreshNetworkName()
            if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline && vesko.noLinkNotice)
                vesko.noLinkNotice.destroy()
        }
        onIncomingVlog_signal: function(vlog_path) { vesko.showLapsLogDialog(vlog_path, true) }
    }

    // The device's page "getData.htm": only the latest request's reply counts,
    // and only while the link is up.
    DeviceWebPage {
        id: deviceWebPage
        onFinished: function(body) {
            if (veskoKernel.veskoStatus !== VeskoEnums.VeskoOffline)
                vesko.wifi_device_name = Rules.parseDeviceName(body)
        }
    }

    Timer {
        id: blockImportDialogTimer
        objectName: "blockImportDialogTimer"
        interval: 2000
        repeat: false
        onTriggered: {
            veskoKernel.hideBusy()
            vesko.openIncomingFileDialog(vesko.incomingFileInfo)
        }
    }

    Timer {
        id: timerDisableAllWarnings
        objectName: "timerDisableAllWarnings"
        interval: 1500
        repeat: false
        onTriggered: vesko.disableAllWarnings()
    }

    Timer {
        id: timerGetTrips
        objectName: "timerGetTrips"
        interval: 1000
        repeat: false
        onTriggered: {
            console.debug(AppLog.ui, "getTrips")
            veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetTrip, 0)
        }
    }

    Timer {
        id: timerGetLogFilesList
        objectName: "timerGetLogFilesList"
        interval: 1000
        repeat: false
        // only for an open logs window: after it closed the dash must go on logging
        onTriggered: {
            console.debug(AppLog.ui, "getLogFilesList after delay")
            if (vesko.isLogDialogOn)
                veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetLogFilesList, 1)
        }
    }

    // Watchdog of the PDM live data: while the data stays away it asks the
    // PDM again, every 1.5 s for ten ticks, then every 6 s.
    Timer {
        id: pdmStartRealtimeTimer
        objectName: "pdmStartRealtimeTimer"
        property int errors: 0
        interval: 1000
        repeat: true
        onRunningChanged: errors = 0
        onTriggered: {
            var tick = vesko.services().watchdogTick(errors, veskoKernel.veskoStatus !== VeskoEnums.VeskoOffline, interval)
            if (tick.send)
                veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.PdmStartRealTimeDataLoop, 1)
            errors = tick.errors
            interval = tick.interval
        }
    }

    Loader {
        id: mainScreenLoader
        objectName: "mainScreenLoader"
        x: vesko.contentRect.x
        y: vesko.contentRect.y
        width: vesko.contentRect.width
        height: vesko.contentRect.height
        source: Rules.splashScreen
        Component.onCompleted: console.debug(AppLog.ui, "LOADER ON COMPLETE")
        onSourceChanged: console.debug(AppLog.ui, "LOADER onSourceChanged " + source)
    }

    Rectangle {
        id: menuStrip
        x: 0
        width: vesko.menuX
        height: vesko.height
        color: "#222222"
        visible: width > 0
    }

    // The keypad models a user can choose (roles text, shortName, idd, defaultCanId,
    // defaultSerial), filled with the window's services.
    ListModel {
        id: keypadTypeModel
        objectName: "keypadTypeModel"
    }
}
