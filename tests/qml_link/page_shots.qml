import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "ShotFixture.js" as Fixture
import "ShotScenes.js" as Scenes
import "../../qml/utils/ShellRules.js" as Rules

// Screenshots of the settings pages for review by eye (scripts/page-shots.sh runs
// this file; CTest does not). The main window gets the fixture settings, the
// emulator serves the same blocks, so the link is up and in sync; then each stack
// page named in VESKO_SHOT_PAGES (all when empty) is pushed and saved as
// VESKO_SHOT_DIR/<page id>-<width>x<height>.png, followed by its scenes of
// ShotScenes.js, with the two home screens and the overlays below (the PDM's
// logic editors, the sync prompt, the dashboard's chooser, warning, brightness
// and trip overlays).
TestCase {
    id: tc
    name: "PageShots"
    when: windowShown

    property var window: null

    // Pages only the PDM's settings lead to are shot from its interface, those
    // only the dash's lead to from the dash's; the shared pages from both, the
    // PDM's picture named <page id>-pdm.
    readonly property var rootPages: ({ mainSettings: true, pdmSettings: true })
    // Overlays opened on the window, shot after the pages of their device (the
    // PDM's unless `dash`), or first, before any device is found (`offline`):
    //   url, props: what the window's opener creates
    //   before:     run with the dash model and VeskoEnums first; the models are
    //               reloaded from their stored blocks after the shot
    //   scroll, to: a flickable of the overlay scrolled to one of its items
    //   until:      what to wait for before the shot
    readonly property string conditionUrl: "qrc:/VESKO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"
    readonly property string dialogs: "qrc:/VESKO/qml/dialogs/"
    readonly property var overlays: ({
        conditionInput: { url: conditionUrl, props: { thisFunctionId: 10 } },
        conditionCurrent: { url: conditionUrl, props: { thisFunctionId: 11 } },
        conditionConstant: { url: conditionUrl, props: { thisFunctionId: 16 } },
        counterFunctionDialog: { url: counterUrl, props: { thisFunctionId: 2, isAddNew: false } },
        // the same counter scrolled down to its lock rule and its set-by-edge rule
        counterRules: { url: counterUrl, props: { thisFunctionId: 2, isAddNew: false },
                        scroll: "counterFlick", to: "rulesGroup" },
        counterRules2: { url: counterUrl, props: { thisFunctionId: 2, isAddNew: false },
                         scroll: "counterFlick", to: "ruleBlock1" },
        pdmLiveData: { url: "qrc:/VESKO/qml/pdmDialogs/PdmRealtimeDataDialog.qml", props: {},
                       until: function(o) { return o.isOnline } },
        pdmPasswordSet: { url: passwordUrl, props: { isSetPassword: true } },
        pdmPasswordEnter: { url: passwordUrl, props: { isSetPassword: false } },
        syncPromptPassword: { url: dialogs + "SyncDialog.qml", props: { extra: true } },
        // the window's own overlays and those of the dashboard's cells and menu
        syncPrompt: { dash: true, url: dialogs + "SyncDialog.qml", props: { extra: false } },
        skinModeMenu: { dash: true, url: dialogs + "SkinModeSettingsDialog.qml", props: {} },
        sensorChooserGear: { dash: true, url: dialogs + "SensorMenu.qml",
                             props: { parent_id: 9, availableStdSensors: 0xFFFFFFFF,
                                      availableCustomSensors: 0xFFFFFFFF, isCircuitSensorsAvailable: true } },
        warningBoost: { dash: true, url: dialogs + "WarningDialog.qml",
                        props: { currIndex: VeskoEnums.BoostPressure_index, applyOnSave: true } },
        warningFuel: { dash: true, url: dialogs + "WarningDialog.qml",
                       props: { currIndex: VeskoEnums.FuelPress_index, applyOnSave: true } },
        rpmWarning: { dash: true, url: dialogs + "RpmWarningDialog.qml", props: { applyOnSave: true } },
        oilWarning: { dash: true, url: dialogs + "OilPressureWarningDialog.qml", props: { applyOnSave: true } },
        brightness: { dash: true, url: dialogs + "lightPwmDialog.qml", props: {} },
        tripOnline: { dash: true, url: dialogs + "TripConfigDialog.qml", props: {},
                      until: function(o) { return tc.findChild(o, "tripAValueLabel").text !== "------" } },
        tripOffline: { offline: true, url: dialogs + "TripConfigDialog.qml", props: {} },
        // the window's notices, message boxes and device selector, before any
        // device is found
        info: { offline: true, url: dialogs + "InfoDialog.qml",
                props: { infoMessageText: "Калибровка выполнена", busyTimeout: 30000 } },
        infoUpdate: { offline: true, url: dialogs + "InfoDialog.qml",
                      props: { infoMessageText: "Доступна новая версия программы", busyTimeout: 30000,
                               url: "http://127.0.0.1:9/client.zip" } },
        busy: { offline: true, url: dialogs + "InfoDialog.qml", props: { infoMessageText: "", busyTimeout: 30000 } },
        boxNotice: { offline: true, box: { dialogText: "Настройки сохранены" } },
        boxConfirm: { offline: true, box: { dialogTitle: "Вы уверены?", dialogText: "Удалить лог «Трек 1 — квалификация»?",
                                            isCancelBtnVisible: true, acceptBtnText: "Да" } },
        boxDelayed: { offline: true, box: { dialogText: "Сбросить все настройки устройства на заводские?",
                                            isCancelBtnVisible: true, acceptBtnDelay: 30000 } },
        boxExit: { offline: true, box: { dialogText: "Выйти из программы?", isExitBtnVisible: true,
                                         isCancelBtnVisible: true } },
        boxText: { offline: true, box: { dialogTitle: "Имя трека", isTextInput: true, dialogText: "Трек 1",
                                         isCancelBtnVisible: true } },
        boxInt: { offline: true, box: { dialogTitle: "Число", dialogText: "Количество импульсов на оборот",
                                        isIntInput: true, intValue: 12, intTo: 100, isCancelBtnVisible: true } },
        boxFloat: { offline: true, box: { dialogTitle: "Значение", isFloatInput: true, floatValue: 1.25,
                                          isCancelBtnVisible: true } },
        deviceSelector: { offline: true, selector: false },
        deviceSelectorOpen: { offline: true, selector: true },
        // the logs window, its settings and a log's laps
        logs: { dash: true, url: dialogs + "LogsDialog.qml", props: {},
                until: function(o) { return !o.isLoading } },
        logsSettings: { dash: true, url: dialogs + "LogsSettingsDialog.qml", props: {},
                        until: function(o) { return !o.isLoading } },
        laps: { dash: true, url: dialogs + "LapsLogDialog.qml",
                props: function() { return { logFilePath: tc.lapLog(), isExternalFile: true } },
                until: function(o) { return o.searched } },
        // a red line of 15000: fifteen oil pressure bands
        oilWarning15000: { dash: true, url: dialogs + "OilPressureWarningDialog.qml", props: { applyOnSave: true },
                           before: function(dash, E) { dash.sensors[E.EngineRpm_index].maxPossibleValue = 15000 } }
    })
    readonly property string passwordUrl: "qrc:/VESKO/qml/pdmDialogs/PdmPasswordSettingsDialog.qml"

    // Further pictures of a page in another state, taken after its first one.
    function moreShots(id, page) {
        switch (id) {
        case "pdmOutputSettingsDialog": // the duty levels of the PWM output
            mouseClick(findChild(page, "pwmTab"))
            break
        case "pdmRealtimeView": // the first picture is veiled; the page asks for live data itself
            tryCompare(page, "isOnline", true, 8000)
            break
        default:
            return
        }
        wait(400)
        verify(LinkTest.shot(window.contentItem, id + "-more") !== "", "second shot of " + id)
    }
    readonly property string counterUrl: "qrc:/VESKO/qml/logicDialogs/CounterFunctionDialog.qml"

    // What the pages' callers pass when they push them, from the interface the
    // page is shown from.
    function pageProps(id, pdm) {
        var device = pdm ? VeskoEnums.Device_Ostrel : AppSettings.lastDeviceIdSelected
        return Fixture.pageProps(id, device, VeskoEnums, DevSettings.dash, DevSettings.pdm)
    }

    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function connect(device) {
        var pdm = device === VeskoEnums.Device_Ostrel
        if (AppSettings.lastDeviceIdSelected !== device)
            window.changeCurrentDeviceInterface(device)
        LinkTest.stop()
        syncChecks.clear()
        verify(LinkTest.start(["--mode", pdm ? "pdm" : "dash", "--trip", "123456",
                               "--block", LinkTest.writeBlock(LinkTest.kernelBlock(window.kernel, pdm))]))
        tryCompare(window.kernel, "veskoStatus", VeskoEnums.VeskoOnline, 20000)
        tryCompare(window.kernel, "deviceId", device, 5000)
        // The settings check answers soon after the link is up, and its answer closes
        // any sync prompt: a prompt shot waits for it.
        for (var t = 0; t < 50 && syncChecks.count === 0; ++t)
            wait(100)
        waitForToast()
    }

    SignalSpy {
        id: syncChecks
        target: tc.window ? tc.window.kernel : null
        signalName: "syncCompletedSignal"
    }

    // the toast gone up out of sight
    function waitForToast() {
        var toast = findChild(window.contentItem, "popUpMessage")
        tryVerify(function() { return toast.y + toast.height <= 0 }, 8000, "the toast leaves")
    }

    // The settings button's stack; a click the window drops while a popup
    // fades out is given again.
    function openStack() {
        // the busy notice of a command waiting for its reply takes the clicks
        tryVerify(function() { return !window.isBusyOnScreen }, 8000, "the busy notice goes")
        var button = findChild(window.contentItem, "mainMenu").settingsButton
        var stack = null
        for (var attempt = 0; attempt < 3 && !stack; ++attempt) {
            mouseClick(button)
            for (var t = 0; t < 20 && !stack; ++t) {
                wait(50)
                stack = findChild(window.contentItem, "settingsStack")
            }
        }
        verify(stack, "the settings button opens the stack")
        return stack
    }

    function shootPages(ids, pdm) {
        // the busy notice of a command waiting for its reply takes the clicks
        var stack = openStack()
        tryCompare(stack.currentItem, "opacity", 1)
        for (var i = 0; i < ids.length; ++i) {
            var id = ids[i]
            var page = rootPages[id] ? stack.currentItem : stack.push(stack.pages[id], pageProps(id))
            verify(page, id)
            tryCompare(page, "opacity", 1)
            tryCompare(stack, "busy", false) // the push has slid in
            wait(400)
            waitForToast()
            var shared = pdm && Fixture.pdmOnly.indexOf(id) < 0
            verify(LinkTest.shot(window.contentItem, shared ? id + "-pdm" : id) !== "", "shot of " + id)
            if (!shared)
                moreShots(id, page)
            if (page !== stack.get(0)) {
                page.destroyBasicDialog()
                tryCompare(stack, "depth", 1)
            }
            if (!shared)
                shootScenes(stack, id)
        }
        stack.destroy()
        wait(100)
    }

    function shootScenes(stack, id) {
        var list = Scenes.scenes[id] || []
        for (var i = 0; i < list.length; ++i) {
            var scene = list[i]
            if (scene.before)
                scene.before(DevSettings.dash, VeskoEnums)
            var page = stack.push(stack.pages[id], scene.props || pageProps(id, scene.pdm))
            verify(page, id + "-" + scene.name)
            tryCompare(page, "opacity", 1)
            tryCompare(stack, "busy", false)
            if (scene.after)
                scene.after(page, tc)
            wait(900) // a side panel slides in
            waitForToast()
            verify(LinkTest.shot(window.contentItem, id + "-" + scene.name) !== "", "shot of " + scene.name)
            page.destroyBasicDialog()
            tryCompare(stack, "depth", 1)
            DevSettings.dash.reloadFromStruct()
            DevSettings.pdm.reloadFromStruct()
        }
    }

    function shootOverlays(ids, searching) {
        for (var i = 0; i < ids.length; ++i) {
            var entry = overlays[ids[i]]
            if (entry.before)
                entry.before(DevSettings.dash, VeskoEnums)
            if (entry.selector !== undefined) {
                shootSelector(ids[i], entry.selector)
                continue
            }
            var props = typeof entry.props === "function" ? entry.props() : entry.props
            var overlay = entry.box ? window.createDialog(entry.box) : window.createOverlay(entry.url, props)
            verify(overlay, ids[i])
            var name = overlay.objectName
            tryCompare(overlay, "opacity", 1)
            if (entry.scroll) {
                var flick = findChild(overlay, entry.scroll)
                var target = findChild(overlay, entry.to)
                var top = target.mapToItem(flick.contentItem, 0, 0).y - 60
                flick.contentY = Math.min(top, flick.contentHeight - flick.height)
                tryCompare(flick, "contentY", Math.min(top, flick.contentHeight - flick.height))
            }
            if (entry.until)
                tryVerify(function() { return entry.until(overlay) }, 5000, "ready for the shot of " + ids[i])
            wait(400)
            if (!searching) // the search's toasts keep coming
                waitForToast()
            verify(LinkTest.shot(window.contentItem, ids[i]) !== "", "shot of " + ids[i])
            // one that closed on its own (a sensor the dash does not have) is gone already
            overlay = findChild(window.contentItem, name)
            if (entry.box)
                overlay.cancelClicked()
            else if (overlay && typeof overlay.destroyBasicDialog === "function")
                overlay.destroyBasicDialog()
            else if (overlay)
                overlay.hideThisDialog()
            tryVerify(function() { return findChild(window.contentItem, name) === null })
            if (entry.before) {
                DevSettings.dash.reloadFromStruct()
                DevSettings.pdm.reloadFromStruct()
            }
        }
    }

    // The device selector pulled down, and with its list open.
    function shootSelector(id, open) {
        var selector = findChild(window.contentItem, "deviceSelector")
        selector.isActive = true
        wait(1100) // it bounces down
        tryVerify(function() { return Math.abs(selector.y) < 0.5 }, 3000, "the selector is down")
        var combo = findChild(selector, "deviceCombo")
        if (open) {
            combo.popup.open()
            tryCompare(combo.popup, "opened", true)
        }
        wait(300)
        verify(LinkTest.shot(window.contentItem, id) !== "", "shot of " + id)
        combo.popup.close()
        selector.isActive = false
        tryVerify(function() { return selector.isAlwaysOnDisplay || selector.y < 0 }, 5000)
    }

    // a log of three laps, as a file the user opened
    property string lapLogPath: ""
    function lapLog() {
        if (lapLogPath === "")
            lapLogPath = LinkTest.writeLapLog("shot laps.vlog", { laps: [25, 28, 26] })
        return lapLogPath
    }

    // the overlays wanted of one device, or those shot offline
    function overlayIds(wanted, dash, offline) {
        return Object.keys(overlays).filter(function(id) {
            var entry = overlays[id]
            return (wanted.length === 0 || wanted.indexOf(id) >= 0) && !!entry.offline === offline
                    && (offline || !!entry.dash === dash)
        })
    }

    function test_shots() {
        verify(LinkTest.env("VESKO_SHOT_DIR") !== "", "VESKO_SHOT_DIR names the folder for the pictures")
        var size = (LinkTest.env("VESKO_SHOT_SIZE") || "1280x800").split("x")
        var wanted = LinkTest.env("VESKO_SHOT_PAGES").split(/[\s,]+/).filter(function(s) { return s !== "" })

        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        AppSettings.variableHeightDemoCnt = 3
        // the notice that changes wait for the link has been read often enough:
        // it would come at random over the pictures
        AppSettings.store.setValue("teach1", 3)
        AppSettings.sync()
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        // the window as the program sizes itself on a screen of that size (the
        // offscreen platform's own screen has another size)
        var own = Rules.desktopWindowSize(Number(size[0]), window.menuWidth)
        window.width = own.width
        window.height = own.height
        Fixture.fillPdm(DevSettings.pdm)
        window.kernel.applyNewPdmSettings()
        Fixture.fillDash(DevSettings.dash, VeskoEnums)
        window.kernel.applyNewVeskoSettings(true)
        window.kernel.saveNewSkinPos(VeskoEnums.Gear_index, 9) // the gear in the cell its chooser is shot on

        // before the first link: what the racer sees with no device found
        shootOverlays(overlayIds(wanted, false, true), true)

        var stackIds = null
        var dashIds = []
        var pdmIds = []
        for (var device = 0; device < 2; ++device) {
            var dev = device === 0 ? VeskoEnums.Device_Vesko7 : VeskoEnums.Device_Ostrel
            connect(dev)
            var name = dev === VeskoEnums.Device_Ostrel ? "home-pdm" : "home-dash"
            if (wanted.length === 0 || wanted.indexOf(name) >= 0)
                verify(LinkTest.shot(window.contentItem, name) !== "")
            if (stackIds === null) {
                // every page id the stack knows, in its order
                var stack = openStack()
                stackIds = Object.keys(stack.pages)
                stack.destroy()
                wait(100)
                for (var i = 0; i < stackIds.length; ++i) {
                    if (wanted.length > 0 && wanted.indexOf(stackIds[i]) < 0)
                        continue
                    if (Fixture.dashOnly.indexOf(stackIds[i]) < 0)
                        pdmIds.push(stackIds[i])
                    if (Fixture.pdmOnly.indexOf(stackIds[i]) < 0)
                        dashIds.push(stackIds[i])
                }
            }
            shootPages(dev === VeskoEnums.Device_Ostrel ? pdmIds : dashIds, dev === VeskoEnums.Device_Ostrel)
            shootOverlays(overlayIds(wanted, dev === VeskoEnums.Device_Vesko7, false))
        }
    }
}
