import QtQuick
import VESKO 1.0
import "qrc:/VESKO/qml/myComponents/MessageBoxes.js" as MessageBoxes
import "qrc:/VESKO/qml/utils/Keypads.js" as Keypads

// Stands in for the main window in the QML tests and the control gallery: the
// root of a test file,
// so that controls, frames and pages created in it reach the window's
// services by plain name, as they do in the program. It holds a real kernel
// (without a device link in this runner) and records what pages ask of the
// window, for the tests to check. A test that needs the whole window opens
// qrc:/VESKO/qml/main.qml instead.
//
//   StandInWindow {
//       id: win
//       TestCase { ... win.lastDialog, win.infoTexts, win.overlays ... }
//   }
Item {
    id: standIn
    objectName: "vesko"

    width: 1280
    height: 800

    // ---- the window's own names ----
    readonly property Item vesko: standIn
    readonly property Item contentItem: standIn
    readonly property VeskoKernel veskoKernel: kernelObject
    readonly property VeskoKernel kernel: kernelObject
    readonly property bool isMobile: false
    readonly property bool isTablet: false
    readonly property bool isNarrowScreen: false
    readonly property bool isIPhoneX: false
    property real menuWidth: 75
    readonly property real minimumHeight: height
    property int dialogsWidth: width
    property int dialogsHeight: height
    readonly property real scaleX: AppStyle.pixelScale
    readonly property real skinScale: mainScreenLoader.width / 1280
    readonly property var contentRect: Qt.rect(menuWidth, 0, width - menuWidth, height)
    property string wifi_device_name: ""
    readonly property var pdmDescription: kernelObject.pdmDescription
    property bool isSyncDialogOn: false
    property bool isPasswordDialogOn: false
    property bool isLogDialogOn: false
    property bool isBusyOnScreen: false
    property bool isPdmSettingsOnScreen: false
    property bool isBlockImportDialog: false
    property var incomingFileInfo
    readonly property string infoDialogUrl: "qrc:/VESKO/qml/dialogs/InfoDialog.qml"

    property alias cFontLoaderMediumItalic: fontLoader
    property alias popUpMessage: toast
    property alias mainMenuLeft: menuStandIn
    property alias mainScreenLoader: screenStandIn
    property alias deviceSelector: selectorStandIn
    property alias disabledModeMask: maskStandIn
    property alias keypadTypeModel: keypadTypes
    property alias timerDisableAllWarnings: warningsTimer
    property alias timerGetTrips: tripsTimer
    property alias timerGetLogFilesList: logListTimer
    property alias pdmStartRealtimeTimer: pdmLiveTimer

    signal disableAllWarnings()
    signal applicationSuspended()
    signal applicationHidden()
    signal applicationActive()

    // ---- what the pages asked for, newest last ----
    property var lastDialog: null          // the message box createDialog opened
    property var lastHandlers: null        // and the handlers it was given
    property var dialogs: []               // every createDialog's props
    property var infoTexts: []             // texts given to infoDialog
    property var overlays: []              // urls given to createOverlay and the openers
    property var fileDialogs: []           // [devId, fileType, isImport, fileName] of showFileDialog
    property var deviceSwitches: []        // ids given to changeCurrentDeviceInterface
    property int warningsClosed: 0         // calls of warningDialogClosed

    function resetRecords() {
        lastDialog = null
        lastHandlers = null
        dialogs = []
        infoTexts = []
        overlays = []
        fileDialogs = []
        deviceSwitches = []
        warningsClosed = 0
    }

    // ---- the window's services ----
    function createDialog(props, handlers) {
        var initial = {}
        for (var key in props || {})
            initial[key] = props[key]
        if (initial.objectName === undefined)
            initial.objectName = "messageBox"
        dialogs = dialogs.concat([initial])
        lastHandlers = handlers
        lastDialog = MessageBoxes.open(standIn, initial, handlers)
        return lastDialog
    }
    function createOverlay(url, props) {
        overlays = overlays.concat([url])
        var component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.log("overlay " + url + ": " + component.errorString())
            return null
        }
        return component.createObject(standIn, props ? props : {})
    }
    function infoDialog(infoText) { infoTexts = infoTexts.concat([infoText]) }
    function openDesktopFileDialog(dialog) { overlays = overlays.concat(["fileDialog"]) }
    function showBusyOverlay(timeout) { overlays = overlays.concat(["busy"]); return null }
    function showSyncOverlay(extra) { overlays = overlays.concat(["sync"]); return null }
    function showPasswordOverlay(isSetPassword) { overlays = overlays.concat(["password"]); return null }
    function modeMenuShow() { overlays = overlays.concat(["SkinModeSettingsDialog"]) }
    function sensorMenuShow(parent_id, availableStdSensors, availableCustomSensors, isCircuitSensorsAvailable) {
        overlays = overlays.concat(["SensorMenu"])
    }
    function warningDialogShow(currIndex) { overlays = overlays.concat(["WarningDialog"]) }
    function showRpmWarningDialog() { overlays = overlays.concat(["RpmWarningDialog"]) }
    function gearSettingsDialogShow() { overlays = overlays.concat(["GearSettingsDialog"]) }
    function showLogsSettingsDialog() { overlays = overlays.concat(["LogsSettingsDialog"]) }
    function showTripConfigDialog() { overlays = overlays.concat(["TripConfigDialog"]) }
    function oilPressureWarningDialogShow() { overlays = overlays.concat(["OilPressureWarningDialog"]) }
    function showLapsLogDialog(logPath, isExternalFile) { overlays = overlays.concat(["LapsLogDialog"]) }
    function warningDialogClosed() { warningsClosed++ }
    function showFileDialog(devId, fileType, isImport, fileName) {
        fileDialogs = fileDialogs.concat([[devId, fileType, isImport, fileName]])
    }
    function changeCurrentDeviceInterface(deviceId) {
        deviceSwitches = deviceSwitches.concat([deviceId])
        AppSettings.lastDeviceIdSelected = deviceId
        kernelObject.setDeviceId(deviceId)
    }
    function getKeypadName(k, settings) { return Keypads.keypadName(k, settings) }
    // the logic helpers, as the window has them; the limit notice goes to infoTexts
    function createNewFuncId(funcList) { return LogicTexts.createNewFuncId(funcList) }
    function getPdmFunctionDescription(id) { return LogicTexts.functionDescription(DevSettings.pdm, DevSettings.dash, id) }
    function getChannelName(type, channel) { return LogicTexts.channelName(DevSettings.pdm, DevSettings.dash, type, channel) }
    function getGlobalFuncDescription(list, id) { return LogicTexts.globalFunctionDescription(DevSettings.pdm, DevSettings.dash, list, id) }
    function getCounterDescription(list, id) { return LogicTexts.counterDescription(DevSettings.pdm, DevSettings.dash, list, id) }
    Connections {
        target: LogicTexts
        function onNoticeRequested(text) { standIn.infoDialog(text) }
    }

    Component.onCompleted: {
        AppStyle.appWindowWidth = width
        DevSettings.pdm = kernelObject.currentPdmSettings
        DevSettings.dash = kernelObject.currentVeskoSettings
    }
    onWidthChanged: AppStyle.appWindowWidth = width

    VeskoKernel { id: kernelObject }

    FontLoader {
        id: fontLoader
        source: "qrc:/VESKO/fonts/Roboto-MediumItalic.ttf"
    }

    Item {
        id: screenStandIn
        x: standIn.menuWidth
        width: standIn.width - standIn.menuWidth
        height: width / 1.6
    }

    Item {
        id: menuStandIn
        width: standIn.menuWidth
        height: standIn.height
        property QtObject listButton: QtObject { property string title: "" }
    }

    Item {
        id: selectorStandIn
        property bool isActive: false
        signal deviceSelectorChanged()
    }

    Item {
        id: maskStandIn
        property bool isThisModeActive: true
        function updateMask() {}
    }

    ListModel {
        id: keypadTypes
        Component.onCompleted: Keypads.catalogue.forEach(function(row) { append(row) })
    }

    Timer { id: warningsTimer; interval: 1500; onTriggered: standIn.disableAllWarnings() }
    Timer { id: tripsTimer; interval: 1000 }
    Timer { id: logListTimer; interval: 1000 }
    Timer { id: pdmLiveTimer; interval: 1000; repeat: true }

    PopUpMessage { id: toast }
}
