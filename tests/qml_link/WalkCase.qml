import QtQuick
import QtQuick.Controls
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "ShotFixture.js" as Fixture

// The walk's machinery, shared by the walks: opening the program, going
// online and offline for either device, opening each stack page with what its
// callers pass and each overlay the window creates, closing them the user's way,
// and checking that nothing is left behind. A walk names the rows it takes in
// its test_ functions; inspect(item, tag) is called on every page and overlay
// once it has settled, and dress(model, pdm) on the settings before they are
// applied at the start.
TestCase {
    id: tc
    when: windowShown

    property var window: null
    property var stackIds: []

    // Pages only the PDM's settings lead to; shared pages are walked for both.
    readonly property var pdmOnly: Fixture.pdmOnly
    readonly property var dashOnly: Fixture.dashOnly

    readonly property string conditionUrl: "qrc:/VESKO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"
    readonly property string counterUrl: "qrc:/VESKO/qml/logicDialogs/CounterFunctionDialog.qml"

    function init() { failOnWarning(/./) }

    function initTestCase() { openWindow() }

    // what a walk does to the settings before they are applied, and checks on
    // each page and overlay once it has settled
    function dress(model, pdm) {}
    function inspect(item, tag) {}

    function openWindow() { openWindowSized({ width: 1280, height: 800 }) }

    function openWindowSized(size) {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        AppSettings.variableHeightDemoCnt = 3
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = size.width
        window.height = size.height
        // a racer's settings: named outputs, inputs, functions and sensors
        Fixture.fillPdm(DevSettings.pdm)
        tc.dress(DevSettings.pdm, true)
        window.kernel.applyNewPdmSettings()
        Fixture.fillDash(DevSettings.dash, VeskoEnums)
        tc.dress(DevSettings.dash, false)
        window.kernel.applyNewVeskoSettings(true)
        // both devices are off the link: each Apply said so; the notices are closed
        for (var notice = findChild(window.contentItem, "infoDialog"); notice;
             notice = findChild(window.contentItem, "infoDialog")) {
            var closing = notice
            closing.destroy()
            tryVerify(function() { return findChild(window.contentItem, "infoDialog") !== closing })
        }
        var stack = openStack()
        stackIds = Object.keys(stack.pages)
        leave(stack.currentItem)
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 3000)
    }

    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    // ---- helpers ----

    function device(pdm) { return pdm ? VeskoEnums.Device_Ostrel : VeskoEnums.Device_Vesko7 }

    function useDevice(pdm, online) {
        var dev = device(pdm)
        if (AppSettings.lastDeviceIdSelected !== dev)
            window.changeCurrentDeviceInterface(dev)
        var wanted = online ? (pdm ? "pdm" : "dash") : ""
        if (tc.linkMode === wanted)
            return
        LinkTest.stop()
        tc.linkMode = wanted
        if (online) {
            // the emulator holds what the PC holds; the PC's settings were applied
            // offline, so the prompt asks once, and the PC's settings are kept
            tc.verdicts = []
            verify(LinkTest.start(["--mode", wanted,
                                   "--block", LinkTest.writeBlock(LinkTest.kernelBlock(window.kernel, pdm))]))
            tryCompare(window.kernel, "veskoStatus", VeskoEnums.VeskoOnline, 20000)
            tryCompare(window.kernel, "deviceId", dev, 5000)
            tryVerify(function() { return tc.verdicts.length > 0 }, 10000, "the connection's check")
            if (tc.verdicts[0] === "prompt") {
                if (pdm)
                    window.kernel.applyNewPdmSettings()
                else
                    window.kernel.applyNewVeskoSettings(true)
                tryVerify(function() { return tc.verdicts.indexOf("synced") >= 0 }, 10000, "the upload confirmed")
                tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null }, 3000)
            }
        } else {
            // the link itself is down (the other device's screens see it offline at once)
            tryCompare(window.kernel, "linkedDeviceId", 255, 10000)
        }
        tryVerify(function() { return !window.isBusyOnScreen }, 8000, "the busy notice goes")
    }
    property string linkMode: ""
    // what the connection's settings checks ended in: "prompt" or "synced"
    property var verdicts: []
    // the kernel's notices since the window opened
    property var infos: []
    Connections {
        target: tc.window ? tc.window.kernel : null
        function onShowSyncDiaglog(extra) { tc.verdicts = tc.verdicts.concat(["prompt"]) }
        function onSyncCompletedSignal() { tc.verdicts = tc.verdicts.concat(["synced"]) }
        function onShowInfoMessage(text) { tc.infos = tc.infos.concat([text]) }
    }

    function openStack() {
        var stack = findChild(window.contentItem, "settingsStack")
        if (stack)
            return stack
        tryVerify(function() { return !window.isBusyOnScreen }, 8000, "the busy notice goes")
        waitForToast()
        var button = findChild(window.contentItem, "mainMenu").settingsButton
        // right after a stack has closed the first click may meet the
        // window still settling: a racer clicks once more
        for (var attempt = 0; attempt < 2 && !stack; ++attempt) {
            mouseClick(button)
            for (var t = 0; t < 20 && !stack; ++t) {
                wait(50)
                stack = findChild(window.contentItem, "settingsStack")
            }
        }
        verify(stack, "the settings button opens the stack")
        tryCompare(stack.currentItem, "opacity", 1)
        // the menu's rows past the view are made between frames (slowly under load or
        // the sanitizer), and a row still being made is already in the Tab chain
        // without its ring: the walks start once every row is made
        var menu = findChild(stack.currentItem, "menuListView")
        if (menu)
            tryVerify(function() {
                for (var i = 0; i < menu.count; ++i)
                    if (menu.itemAtIndex(i) === null)
                        return false
                return true
            }, 20000, "the menu's rows are made")
        return stack
    }

    // a button that closed something keeps its clicks for the double-click time
    function waitForShields() {
        tryVerify(function() { return findChild(window.contentItem, "closingShield") === null }, 3000,
                  "the closing shields go")
    }

    // the link toast gone up out of sight: it lies over the header's buttons
    function waitForToast() {
        var toast = findChild(window.contentItem, "popUpMessage")
        tryVerify(function() { return toast.y + toast.height <= 0 }, 20000, "the toast leaves")
    }

    // The back button of a page's header; a leave prompt about unapplied
    // changes is answered with its first button.
    function leave(page) {
        waitForToast()
        waitForShields()
        verify(findChild(window.contentItem, "messageBox") === null, "a message box is open before leaving")
        var b = page.header.backButton
        mouseClick(page.header.backButton)
        var prompt = null
        var acts = function() {
            prompt = findChild(window.contentItem, "messageBox")
            return prompt !== null || page.closing || page.opacity < 1
        }
        for (var t = 0; t < 20 && !acts(); ++t)
            wait(50)
        if (!acts()) {
            // on a loaded machine the offscreen window sometimes drops the
            // click: what the button runs
            console.log("back click not delivered on " + page.objectName)
            page.backAction()
        }
        tryVerify(acts, 3000, "the back button acts")
        if (prompt) {
            console.log("leave prompt: " + prompt.dialogText)
            wait(prompt.acceptBtnDelay)
            mouseClick(findChild(prompt, "okBtn"))
        }
    }

    // Waits until the frame has faded in and finished loading.
    function settle(frame) {
        tryCompare(frame, "opacity", 1, 3000)
        if (frame.isLoading !== undefined)
            tryCompare(frame, "isLoading", false, 8000)
        if (frame.rowsLeft !== undefined) // a long list fills in a little at a time
            tryCompare(frame, "rowsLeft", 0, 8000)
        wait(150) // replies to what it asked for on opening
    }

    // Opens the logs window and lets it settle. Online, the window asks the device for
    // its log list as it opens, and the answer replaces the remote tiles: a list a test
    // puts in must come after it, however late a loaded machine brings it.
    function openLogsWindow() {
        var kernel = window.kernel
        var answered = false
        var onList = function() { answered = true }
        kernel.logsFileListUpdateSignal.connect(onList)
        var online = kernel.veskoStatus === VeskoEnums.VeskoOnline
        var dlg = window.showLogsDialog()
        verify(dlg)
        settle(dlg)
        if (online)
            tryVerify(function() { return answered }, 10000, "the device answers the logs window's list")
        kernel.logsFileListUpdateSignal.disconnect(onList)
        return dlg
    }

    // Fails unless obj is destroyed and the window holds no more than before.
    function expectGone(obj, what, before) {
        var gone = false
        obj.Component.destruction.connect(function() { gone = true })
        return function() {
            tryVerify(function() { return gone }, 3000, what + " is left alive")
            tryVerify(function() { return window.contentItem.data.length <= before }, 3000,
                      what + " left something on the window")
            var box = findChild(window.contentItem, "messageBox")
            verify(box === null, what + " left a message box: " + (box ? box.dialogText : ""))
        }
    }

    function walkRows(pdm) {
        var rows = []
        var skip = pdm ? dashOnly : pdmOnly
        for (var i = 0; i < stackIds.length; ++i) {
            if (skip.indexOf(stackIds[i]) < 0)
                rows.push({ tag: stackIds[i], page: stackIds[i] })
        }
        return rows
    }

    function walkPage(pdm, online, id) {
        useDevice(pdm, online)
        var stack = openStack()
        if (stack.depth > 1) // what an earlier failed row left
            stack.pop(stack.get(0), StackView.Immediate)
        var root = stack.get(0)
        var before = window.contentItem.data.length
        if (root === stack.currentItem && (id === "mainSettings" || id === "pdmSettings")
                && root.objectName === (pdm ? "PdmSettingsDialog" : "BasicSettingsDialog")) {
            // the root page: its back button ends the stack
            settle(root)
            tc.inspect(root, id)
            var stackGone = expectGone(stack, id, before - 1)
            leave(root)
            stackGone()
            return
        }
        var props = Fixture.pageProps(id, device(pdm), VeskoEnums, DevSettings.dash, DevSettings.pdm)
        var page = stack.push(stack.pages[id], props)
        verify(page, id)
        tryCompare(stack, "busy", false)
        settle(page)
        tc.inspect(page, id)
        var pageGone = expectGone(page, id, before)
        leave(page)
        pageGone()
        compare(stack.depth, 1)
    }

    // The overlays the window creates, how each is opened and how the user closes
    // it: "escape" (the key), "corner" (the close corner), a button's objectName,
    // "program" (the program closes it) or "timeout" (the busy notice goes by itself).
    function overlayRows(pdm) {
        var hints = { url: "qrc:/VESKO/qml/myComponents/HintDialog.qml",
                      props: { objectName: "gpsHints", hintsCount: 3, currIndex: 1, hintsExt: ".png",
                               hintsPath: "qrc:/VESKO/images/hints/gps_hints/gps_hint_" } }
        var boxes = [
            { tag: "notice", props: { dialogText: "Настройки сохранены" }, close: "okBtn" },
            { tag: "confirm", props: { dialogTitle: "Вы уверены?", dialogText: "Удалить лог?",
                                       isCancelBtnVisible: true, acceptBtnText: "Да" }, close: "cancelBtn" },
            { tag: "delayedConfirm", props: { dialogText: "Сбросить настройки?", isCancelBtnVisible: true,
                                              acceptBtnDelay: 300 }, close: "escape" },
            { tag: "exitPrompt", props: { dialogText: "Выйти?", isExitBtnVisible: true,
                                          isCancelBtnVisible: true }, close: "corner" },
            { tag: "textInput", props: { dialogTitle: "Имя", isTextInput: true, dialogText: "Трек 1",
                                         isCancelBtnVisible: true }, close: "okBtn" },
            { tag: "intInput", props: { dialogTitle: "Число", isIntInput: true, intValue: 12, intTo: 100,
                                        isCancelBtnVisible: true }, close: "okBtn" },
            { tag: "floatInput", props: { dialogTitle: "Значение", isFloatInput: true, floatValue: 1.25,
                                          isCancelBtnVisible: true }, close: "cancelBtn" }
        ]
        var rows = []
        for (var i = 0; i < boxes.length; ++i)
            rows.push({ tag: "messageBox-" + boxes[i].tag, box: boxes[i].props, close: boxes[i].close, name: "messageBox" })
        rows.push({ tag: "info", open: function() { window.infoDialog("Калибровка выполнена") }, close: "corner" })
        rows.push({ tag: "busy", open: function() { window.showBusyOverlay(400) }, close: "timeout" })
        // the prompt is answered, not dismissed: Escape leaves it open, the
        // program closes it once the settings agree
        rows.push({ tag: "syncPrompt", open: function() { window.showSyncOverlay(false) }, close: "program" })
        rows.push({ tag: "syncPromptReset", open: function() { window.showSyncOverlay(true) }, close: "escape" })
        if (pdm) {
            rows.push({ tag: "pdmLiveData", url: "qrc:/VESKO/qml/pdmDialogs/PdmRealtimeDataDialog.qml", close: "escape" })
            rows.push({ tag: "passwordSet", open: function() { window.showPasswordOverlay(true) }, close: "escape" })
            rows.push({ tag: "passwordEnter", open: function() { window.showPasswordOverlay(false) }, close: "escape" })
            rows.push({ tag: "conditionEditor", url: conditionUrl, props: { thisFunctionId: 10 }, close: "escape" })
            rows.push({ tag: "counterEditor", url: counterUrl, props: { thisFunctionId: 2, isAddNew: false },
                        close: "escape" })
            return rows
        }
        var dash = [
            { tag: "logs", url: "qrc:/VESKO/qml/dialogs/LogsDialog.qml" },
            { tag: "logsSettings", open: function() { window.showLogsSettingsDialog() } },
            { tag: "laps", open: function() { window.showLapsLogDialog(tc.lapLog(), true) } },
            { tag: "skinModeMenu", open: function() { window.modeMenuShow() } },
            { tag: "sensorMenu", open: function() { window.sensorMenuShow(0, 0xFFFFFFFF, 0xFFFFFFFF, true) } },
            { tag: "warning", open: function() { window.warningDialogShow(VeskoEnums.WaterTemp_index) } },
            { tag: "rpmWarning", open: function() { window.showRpmWarningDialog() } },
            { tag: "oilWarning", open: function() { window.oilPressureWarningDialogShow() } },
            { tag: "gear", open: function() { window.gearSettingsDialogShow() } },
            { tag: "trip", open: function() { window.showTripConfigDialog() } },
            { tag: "brightness", url: "qrc:/VESKO/qml/dialogs/lightPwmDialog.qml" },
            { tag: "gpsHints", url: hints.url, props: hints.props, name: "gpsHints" }
        ]
        for (i = 0; i < dash.length; ++i) {
            dash[i].close = "escape"
            rows.push(dash[i])
        }
        return rows
    }

    // a log of three laps, as a file the user opened
    property string lapLogName: "walk laps.vlog"
    property string lapLogPath: ""
    function lapLog() {
        if (lapLogPath === "")
            lapLogPath = LinkTest.writeLapLog(lapLogName, { laps: [25, 28, 26] })
        verify(lapLogPath !== "")
        return lapLogPath
    }

    // the newest item on the window: what the row just opened (popups are found by name)
    function newest(before) {
        var data = window.contentItem.data
        return data.length > before ? data[data.length - 1] : null
    }

    function walkOverlay(pdm, online, d) {
        useDevice(pdm, online)
        window.requestActivate()
        tryVerify(function() { return window.active }, 3000, "the window is active")
        var before = window.contentItem.data.length
        if (d.box)
            window.createDialog(d.box)
        else if (d.url)
            window.createOverlay(d.url, d.props || {})
        else
            d.open()
        var overlay = null
        tryVerify(function() {
            overlay = d.name ? findChild(window.contentItem, d.name) : newest(before)
            return overlay !== null
        }, 3000, d.tag + " opens")
        if (d.close !== "timeout" && overlay.isLoading !== undefined)
            settle(overlay)
        if (overlay.searched !== undefined) // the laps page reads its log
            tryCompare(overlay, "searched", true, 8000)
        else
            wait(300)
        var gone = expectGone(overlay, d.tag, before)
        if (d.close !== "timeout") // the busy notice may go while it is looked at
            tc.inspect(overlay, d.tag)
        switch (d.close) {
        case "timeout":
            break
        case "program":
            overlay.destroyBasicDialog()
            break
        case "escape":
            if (overlay.forceActiveFocus)
                overlay.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            break
        case "corner":
            waitForToast()
            mouseClick(findChild(overlay, "cornerCloseIcon"))
            break
        default:
            waitForToast()
            mouseClick(findChild(overlay, d.close))
        }
        gone()
    }
}
