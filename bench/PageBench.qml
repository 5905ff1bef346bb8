import QtQuick
import QtQuick.Controls
import VESKO 1.0
import VeskoTest 1.0
import "../tests/qml_link/ShotFixture.js" as Fixture

// What bench_pages drives: the program's window with a racer's settings, its
// settings stack and its overlays, opened one at a time; a bare page and a bare
// overlay of the same frame are the baseline. No device is linked.
Item {
    id: bench

    property var window: null
    property var stack: null
    property var current: null

    readonly property var pdmOnly: Fixture.pdmOnly
    readonly property var dashOnly: Fixture.dashOnly

    // created where the pages and overlays are, so that they see the same names
    readonly property url bareUrl: Qt.resolvedUrl("BarePage.qml")

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        var kids = item.children
        for (var i = 0; i < kids.length; ++i) {
            var r = find(kids[i], name)
            if (r)
                return r
        }
        return null
    }

    function openWindow(width, height) {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        AppSettings.variableHeightDemoCnt = 3
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        window.width = width
        window.height = height
        Fixture.fillPdm(DevSettings.pdm)
        window.kernel.applyNewPdmSettings()
        Fixture.fillDash(DevSettings.dash, VeskoEnums)
        window.kernel.applyNewVeskoSettings(true)
        return window
    }

    function useDevice(pdm) {
        closeStack()
        var dev = pdm ? VeskoEnums.Device_Ostrel : VeskoEnums.Device_Vesko7
        if (AppSettings.lastDeviceIdSelected !== dev)
            window.changeCurrentDeviceInterface(dev)
    }
    // pages are measured on a stack already open on its root page
    // true once no notice or prompt of the window's own is left on it
    function prepare(overlay) {
        if (overlay)
            closeStack()
        else
            openStack()
        return !window.isBusyOnScreen && !window.isSyncDialogOn && !window.isPasswordDialogOn
    }

    // the settings stack on its root page
    function openStack() {
        if (!stack) {
            find(window.contentItem, "mainMenu").settingsButton.clicked()
            stack = find(window.contentItem, "settingsStack")
            stack.Component.destruction.connect(function() { bench.stack = null })
        }
        return stack
    }
    function closeStack() {
        if (stack)
            stack.destroy()
        stack = null
    }
    function stackIds() { return Object.keys(openStack().pages) }

    // pages of one device: shared ones, and those only its settings lead to
    function pageIds(pdm) {
        var ids = stackIds()
        var skip = pdm ? dashOnly : pdmOnly
        var out = []
        for (var i = 0; i < ids.length; ++i)
            if (skip.indexOf(ids[i]) < 0)
                out.push(ids[i])
        return out
    }

    function openPage(id, pdm) {
        var s = openStack()
        if (id === "")
            current = s.push(bareUrl, { fullScreen: true })
        else
            current = s.push(s.pages[id], Fixture.pageProps(id, pdm ? VeskoEnums.Device_Ostrel
                                                                      : VeskoEnums.Device_Vesko7,
                                                          VeskoEnums, DevSettings.dash, DevSettings.pdm))
        return current !== null
    }

    // shown, faded in, its stack still, nothing loading
    function settled() {
        if (!current)
            return true
        if (current.opacity < 1 || (stack && stack.busy))
            return false
        if (current.rowsLeft !== undefined && current.rowsLeft > 0)
            return false // a long list still filling in
        if (current.objectName === "infoDialog" && current.infoMessageText === "")
            return true // the busy notice spins until its time is up
        return current.isLoading === undefined || !current.isLoading
    }

    function closeCurrent() {
        if (!current)
            return
        if (stack && current.StackView.view === stack) {
            if (stack.depth > 1)
                stack.pop(StackView.Immediate)
            else
                closeStack()
        } else if (current.destroyBasicDialog !== undefined) {
            current.isLoading = false
            current.destroyBasicDialog() // as the user closes it: its flags go with it
        } else if (current.close !== undefined) {
            current.close()
        } else {
            current.destroy()
        }
        current = null
    }

    // The overlays the window creates, as the walk opens them.
    function overlayTags(pdm) {
        var common = ["messageBox", "info", "busy", "syncPrompt"]
        var more = pdm ? ["pdmLiveData", "passwordSet", "conditionEditor", "counterEditor"]
                       : ["logs", "logsSettings", "laps", "skinModeMenu", "sensorMenu", "warning", "rpmWarning",
                          "oilWarning", "gear", "trip", "brightness", "gpsHints"]
        return common.concat(more)
    }

    function newest(before) {
        var data = window.contentItem.data
        return data.length > before ? data[data.length - 1] : null
    }

    property string lapLogPath: ""

    function openOverlay(tag) {
        var before = window.contentItem.data.length
        var made = null
        switch (tag) {
        case "": made = window.createOverlay(bareUrl, { isModal: true }); break
        case "messageBox":
            made = window.createDialog({ dialogTitle: "Вы уверены?", dialogText: "Удалить лог?",
                                         isCancelBtnVisible: true }); break
        case "info": window.infoDialog("Калибровка выполнена"); break
        case "busy": made = window.showBusyOverlay(60000); break
        case "syncPrompt": made = window.showSyncOverlay(false); break
        case "pdmLiveData": made = window.createOverlay("qrc:/VESKO/qml/pdmDialogs/PdmRealtimeDataDialog.qml"); break
        case "passwordSet": made = window.showPasswordOverlay(true); break
        case "conditionEditor":
            made = window.createOverlay("qrc:/VESKO/qml/logicDialogs/InternalFunctionSettingsDialog.qml",
                                        { thisFunctionId: 10 }); break
        case "counterEditor":
            made = window.createOverlay("qrc:/VESKO/qml/logicDialogs/CounterFunctionDialog.qml",
                                        { thisFunctionId: 2, isAddNew: false }); break
        case "logs": made = window.createOverlay("qrc:/VESKO/qml/dialogs/LogsDialog.qml"); break
        case "logsSettings": window.showLogsSettingsDialog(); break
        case "laps":
            if (lapLogPath === "")
                lapLogPath = LinkTest.writeLapLog("bench laps.vlog", { laps: [25, 28, 26] })
            window.showLapsLogDialog(lapLogPath, true); break
        case "skinModeMenu": window.modeMenuShow(); break
        case "sensorMenu": window.sensorMenuShow(0, 0xFFFFFFFF, 0xFFFFFFFF, true); break
        case "warning": window.warningDialogShow(VeskoEnums.WaterTemp_index); break
        case "rpmWarning": window.showRpmWarningDialog(); break
        case "oilWarning": window.oilPressureWarningDialogShow(); break
        case "gear": window.gearSettingsDialogShow(); break
        case "trip": window.showTripConfigDialog(); break
        case "brightness": made = window.createOverlay("qrc:/VESKO/qml/dialogs/lightPwmDialog.qml"); break
        case "gpsHints":
            made = window.createOverlay("qrc:/VESKO/qml/myComponents/HintDialog.qml",
                                        { hintsCount: 3, currIndex: 1, hintsExt: ".png",
                                          hintsPath: "qrc:/VESKO/images/hints/gps_hints/gps_hint_" }); break
        }
        current = made ? made : newest(before)
        return current !== null
    }
}
