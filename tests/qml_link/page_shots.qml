import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "ShotFixture.js" as Fixture
import "ShotScenes.js" as Scenes
import "../../qml/utils/ShellRules.js" as Rules

// Screenshots of the program for review by eye (scripts/page-shots.sh runs this
// file; CTest runs a smoke of it). The main window gets the fixture settings, the
// emulator serves the same blocks, so the link is up and in sync. For each device,
// first offline (no device found) and then online, the home screen, each stack page
// of that device named in VESKO_SHOT_PAGES (all when empty) and the window's
// overlays below are saved as VESKO_SHOT_DIR/<name>-<width>x<height>.png, where
// <name> is the page or overlay id, "-pdm" added for a shared page shot from the
// PDM's interface, "-offline" for offline, and a page's scenes of ShotScenes.js
// follow its plain picture (from the dash's interface where the page is shared). Last, the pictures of
// the run are laid out on contact sheets, contact-<W>x<H>[-N].png.
TestCase {
    id: tc
    name: "PageShots"
    when: windowShown

    property var window: null

    readonly property var rootPages: ({ mainSettings: true, pdmSettings: true })
    // Pages that look different with no device: shot offline too.
    readonly property var offlinePages: ["customAnalogSensors", "gpsModuleSettings", "wifiDialog", "updates",
        "pdmRealtimeView"]
    // Overlays opened on the window, shot after the pages of their device (the
    // PDM's unless `dash`), online unless `offline` (true: offline only, "both"):
    //   url, props: what the window's opener creates; or
    //   open:       opens it (with the test case), for those the window opens itself
    //   name:       the objectName to find it by when `open` returns nothing
    //   before:     run with the dash model and VeskoEnums first; the models are
    //               reloaded from their stored blocks after the shot
    //   scroll, to: a flickable of the overlay scrolled to one of its items
    //   until:      what to wait for before the shot
    //   toast:      a text the toast shows standing in the shot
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
        pdmPasswordSet: { url: passwordUrl, props: { isSetPassword: true } },
        pdmPasswordEnter: { url: passwordUrl, props: { isSetPassword: false } },
        syncPromptPassword: { url: dialogs + "SyncDialog.qml", props: { extra: true } },
        pdmLiveData: { url: "qrc:/VESKO/qml/pdmDialogs/PdmRealtimeDataDialog.qml", props: {},
                       until: function(o) { return o.isOnline } },
        // the window's own overlays and those of the dashboard's cells and menu
        syncPrompt: { dash: true, url: dialogs + "SyncDialog.qml", props: { extra: false } },
        syncPromptReset: { dash: true, url: dialogs + "SyncDialog.qml", props: { extra: true } },
        // the question when the program holds changes the device has not confirmed
        syncPromptPending: { dash: true, open: function() {
            var prompt = tc.window.showSyncOverlay(false); prompt.unwritten = true; return prompt } },
        // the longest notice on the toast, over the sync prompt
        syncPromptToast: { dash: true, open: function() { return tc.window.showSyncOverlay(false) },
                           toast: "все настройки загружены из vesko" },
        syncPromptResetToast: { dash: true, open: function() { return tc.window.showSyncOverlay(true) },
                                toast: "все настройки загружены из vesko" },
        // over an overlay with its close button
        gearToast: { dash: true, url: dialogs + "GearSettingsDialog.qml", props: {},
                     toast: "все настройки загружены из vesko" },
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
        gear: { dash: true, offline: "both", url: dialogs + "GearSettingsDialog.qml", props: {} },
        brightness: { dash: true, url: dialogs + "lightPwmDialog.qml", props: {} },
        tripOnline: { dash: true, url: dialogs + "TripConfigDialog.qml", props: {},
                      until: function(o) { return tc.findChild(o, "tripAValueLabel").text !== "------" } },
        tripOffline: { dash: true, offline: true, url: dialogs + "TripConfigDialog.qml", props: {} },
        // a red line of 15000: fifteen oil pressure bands
        oilWarning15000: { dash: true, url: dialogs + "OilPressureWarningDialog.qml", props: { applyOnSave: true },
                           before: function(dash, E) { dash.sensors[E.EngineRpm_index].maxPossibleValue = 15000 } },
        // no red line yet: no band, and the word what the table waits for
        oilWarningNoBands: { dash: true, url: dialogs + "OilPressureWarningDialog.qml", props: { applyOnSave: true },
                             before: function(dash, E) { dash.sensors[E.EngineRpm_index].maxPossibleValue = 0 } },
        // the logs window, its settings and a log's laps
        logs: { dash: true, offline: "both", url: dialogs + "LogsDialog.qml", props: {},
                until: function(o) { return !o.isLoading } },
        logsSettings: { dash: true, url: dialogs + "LogsSettingsDialog.qml", props: {},
                        until: function(o) { return !o.isLoading } },
        laps: { dash: true, url: dialogs + "LapsLogDialog.qml",
                props: function() { return { logFilePath: tc.lapLog(), isExternalFile: true } },
                until: function(o) { return o.searched } },
        gpsHints: { dash: true, url: "qrc:/VESKO/qml/myComponents/HintDialog.qml",
                    props: { objectName: "gpsHints", hintsCount: 3, currIndex: 1 } },
        // the speed sensor calibration with no position source, and with one reporting 64 km/h
        speedCalibration: { dash: true, url: dialogs + "SpeedGpsCalibrationDialog.qml",
                            props: { portN: 2, positionSourceUrl: "" } },
        speedCalibrationGps: { dash: true, url: dialogs + "SpeedGpsCalibrationDialog.qml",
                               props: { portN: 1, positionSourceUrl: Qt.resolvedUrl("../qml/data/FakeGpsSource.qml") },
                               until: function(o) { o.positionSource.speedReported(63.5 / 3.6); return o.currGpsSpeed > 0 } },
        // the window's notices, message boxes and device selector, before any
        // device is found (spinning: the notice's spinner is part of the picture)
        info: { dash: true, offline: true, spinning: true, url: dialogs + "InfoDialog.qml",
                props: { infoMessageText: "Калибровка выполнена", busyTimeout: 30000 } },
        infoUpdate: { dash: true, offline: true, spinning: true, url: dialogs + "InfoDialog.qml",
                      props: { infoMessageText: "Доступна новая версия программы", busyTimeout: 30000,
                               url: "http://127.0.0.1:9/client.zip" } },
        busy: { dash: true, offline: true, spinning: true, url: dialogs + "InfoDialog.qml",
                props: { infoMessageText: "", busyTimeout: 30000 } },
        boxNotice: { dash: true, offline: true, box: { dialogText: "Настройки сохранены" } },
        boxConfirm: { dash: true, offline: true,
                      box: { dialogTitle: "Вы уверены?", dialogText: "Удалить лог «Трек 1 — квалификация»?",
                             isCancelBtnVisible: true, acceptBtnText: "Да" } },
        boxDelayed: { dash: true, offline: true, box: { dialogText: "Сбросить все настройки устройства на заводские?",
                                                        isCancelBtnVisible: true, acceptBtnDelay: 30000 } },
        boxExit: { dash: true, offline: true, box: { dialogText: "Выйти из программы?", isExitBtnVisible: true,
                                                     isCancelBtnVisible: true } },
        boxText: { dash: true, offline: true, box: { dialogTitle: "Имя трека", isTextInput: true, dialogText: "Трек 1",
                                                     isCancelBtnVisible: true } },
        boxInt: { dash: true, offline: true, box: { dialogTitle: "Число", dialogText: "Количество импульсов на оборот",
                                                    isIntInput: true, intValue: 12, intTo: 100,
                                                    isCancelBtnVisible: true } },
        boxFloat: { dash: true, offline: true, box: { dialogTitle: "Значение", isFloatInput: true, floatValue: 1.25,
                                                      isCancelBtnVisible: true } },
        deviceSelector: { dash: true, offline: true, selector: false },
        deviceSelectorOpen: { dash: true, offline: true, selector: true }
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
        shoot(id + "-more")
    }
    readonly property string counterUrl: "qrc:/VESKO/qml/logicDialogs/CounterFunctionDialog.qml"

    // What the pages' callers pass when they push them, from the interface the
    // page is shown from.
    function pageProps(id, pdm) {
        return Fixture.pageProps(id, device(pdm), VeskoEnums, DevSettings.dash, DevSettings.pdm)
    }

    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function device(pdm) { return pdm ? VeskoEnums.Device_Ostrel : VeskoEnums.Device_Vesko7 }

    // The name of a page's picture shot from the PDM's interface or the dash's.
    function shotName(id, pdm, offline) {
        var shared = pdm && Fixture.pdmOnly.indexOf(id) < 0
        return id + (shared ? "-pdm" : "") + (offline ? "-offline" : "")
    }

    // The pictures of this run, for the contact sheets.
    property var taken: []
    function shoot(name) {
        var path = LinkTest.shot(window.contentItem, name)
        verify(path !== "", "shot of " + name)
        taken.push({ name: name, path: path })
    }

    function useDevice(pdm) {
        if (AppSettings.lastDeviceIdSelected !== device(pdm))
            window.changeCurrentDeviceInterface(device(pdm))
    }

    function connect(pdm) {
        useDevice(pdm)
        LinkTest.stop()
        syncChecks.clear()
        syncPrompts.clear()
        verify(LinkTest.start(["--mode", pdm ? "pdm" : "dash", "--trip", "123456",
                               "--block", LinkTest.writeBlock(LinkTest.kernelBlock(window.kernel, pdm))]))
        tryCompare(window.kernel, "veskoStatus", VeskoEnums.VeskoOnline, 20000)
        tryCompare(window.kernel, "deviceId", device(pdm), 5000)
        // The settings check answers soon after the link is up, and its answer closes
        // any sync prompt: a prompt shot waits for it. The settings were applied
        // offline, so the prompt asks once: the PC's settings go to the device.
        for (var t = 0; t < 50 && syncChecks.count === 0 && syncPrompts.count === 0; ++t)
            wait(100)
        if (syncChecks.count === 0 && syncPrompts.count > 0) {
            if (pdm)
                window.kernel.applyNewPdmSettings()
            else
                window.kernel.applyNewVeskoSettings(true)
            tryVerify(function() { return syncChecks.count > 0 }, 10000, "the upload confirmed")
            tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null }, 3000)
        }
        waitForToast(true)
    }

    SignalSpy {
        id: syncChecks
        target: tc.window ? tc.window.kernel : null
        signalName: "syncCompletedSignal"
    }
    SignalSpy {
        id: syncPrompts
        target: tc.window ? tc.window.kernel : null
        signalName: "showSyncDiaglog"
    }

    // The toast gone up out of sight; offline the search's toasts keep coming:
    // the shot waits a while for a gap, then is taken anyway.
    function waitForToast(online) {
        var toast = findChild(window.contentItem, "popUpMessage")
        var gone = function() { return toast.y + toast.height <= 0 }
        if (online) {
            tryVerify(gone, 8000, "the toast leaves")
            return
        }
        for (var t = 0; t < 30 && !gone(); ++t)
            wait(100)
    }

    // The toast showing a text, standing still once it has slid in.
    function standToast(text) {
        var toast = findChild(window.contentItem, "popUpMessage")
        toast.popUp(text)
        tryVerify(function() { return toast.delayTimer.running }, 3000, "the toast stands")
    }

    function openStack() {
        // the busy notice of a command waiting for its reply takes the clicks
        tryVerify(function() { return !window.isBusyOnScreen }, 8000, "the busy notice goes")
        var menu = findChild(window.contentItem, "mainMenu")
        var stack = null
        // a click the window drops while a popup fades out is given again
        for (var attempt = 0; attempt < 3 && !stack; ++attempt) {
            mouseClick(menu.settingsButton)
            for (var t = 0; t < 20 && !stack; ++t) {
                wait(50)
                stack = findChild(window.contentItem, "settingsStack")
            }
        }
        verify(stack, "the settings button opens the stack")
        tryCompare(stack.currentItem, "opacity", 1)
        return stack
    }

    function shootPages(ids, pdm, online) {
        var stack = openStack()
        for (var i = 0; i < ids.length; ++i) {
            var id = ids[i]
            var page = rootPages[id] ? stack.currentItem : stack.push(stack.pages[id], pageProps(id, pdm))
            verify(page, id)
            tryCompare(page, "opacity", 1)
            tryCompare(stack, "busy", false) // the push has slid in
            if (page.rowsLeft !== undefined)
                tryCompare(page, "rowsLeft", 0, 8000) // a long list fills in a little at a time
            wait(400)
            waitForToast(online)
            var name = shotName(id, pdm, !online)
            shoot(name)
            if (online && name === id)
                moreShots(id, page)
            if (page !== stack.get(0)) {
                page.destroyBasicDialog()
                tryCompare(stack, "depth", 1)
            }
            if (online && name === id)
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
                scene.before(DevSettings.dash, VeskoEnums, DevSettings.pdm)
            var page = stack.push(stack.pages[id], scene.props || pageProps(id, scene.pdm))
            verify(page, id + "-" + scene.name)
            tryCompare(page, "opacity", 1)
            tryCompare(stack, "busy", false)
            if (scene.after)
                scene.after(page, tc)
            wait(900) // a side panel slides in
            waitForToast(true)
            if (scene.toast)
                standToast(scene.toast)
            shoot(id + "-" + scene.name)
            page.destroyBasicDialog()
            tryCompare(stack, "depth", 1)
            DevSettings.dash.reloadFromStruct()
            DevSettings.pdm.reloadFromStruct()
        }
    }

    // a log of three laps, as a file the user opened
    property string lapLogPath: ""
    function lapLog() {
        if (lapLogPath === "")
            lapLogPath = LinkTest.writeLapLog("shot laps.vlog", { laps: [25, 28, 26] })
        verify(lapLogPath !== "")
        return lapLogPath
    }

    function openOverlay(entry) {
        var before = window.contentItem.data.length
        var overlay = null
        if (entry.box)
            overlay = window.createDialog(entry.box)
        else if (entry.url)
            overlay = window.createOverlay(entry.url, typeof entry.props === "function" ? entry.props() : entry.props)
        else
            overlay = entry.open(tc) || null
        tryVerify(function() {
            if (!overlay && entry.name)
                overlay = findChild(window.contentItem, entry.name)
            else if (!overlay && window.contentItem.data.length > before)
                overlay = window.contentItem.data[window.contentItem.data.length - 1]
            return overlay !== null
        }, 3000, "it opens")
        return overlay
    }

    function closeOverlay(overlay) {
        if (typeof overlay.destroyBasicDialog === "function")
            overlay.destroyBasicDialog()
        else if (typeof overlay.hideThisDialog === "function")
            overlay.hideThisDialog()
        else
            overlay.close() // a popup: it goes when closed
    }

    // A notice on the home screen (offline: changes wait for the link) closed as
    // the racer would before going on.
    function dismissNotices() {
        var names = ["infoDialog", "messageBox"]
        for (var i = 0; i < names.length; ++i) {
            // (one a notice: an offline Apply of each device says so)
            for (var notice = findChild(window.contentItem, names[i]); notice;
                 notice = findChild(window.contentItem, names[i])) {
                var closing = notice
                closeOverlay(closing)
                tryVerify(function() { return findChild(window.contentItem, names[i]) !== closing }, 5000,
                          names[i] + " closes")
            }
        }
    }

    function shootOverlays(ids, online) {
        for (var i = 0; i < ids.length; ++i) {
            var entry = overlays[ids[i]]
            if (entry.before)
                entry.before(DevSettings.dash, VeskoEnums)
            if (entry.selector !== undefined) {
                shootSelector(ids[i], entry.selector)
                continue
            }
            var overlay = openOverlay(entry)
            verify(overlay, ids[i])
            var name = overlay.objectName
            if (overlay.opened !== undefined)
                tryCompare(overlay, "opened", true)
            else
                tryCompare(overlay, "opacity", 1)
            if (!entry.spinning && overlay.isLoading !== undefined && overlay.isLoading)
                tryCompare(overlay, "isLoading", false, 8000)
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
            waitForToast(online)
            if (entry.toast)
                standToast(entry.toast)
            shoot(ids[i] + (online || entry.offline === true ? "" : "-offline"))
            // one that closed on its own (a sensor the dash does not have) is gone already
            overlay = name !== "" ? findChild(window.contentItem, name) : overlay
            if (overlay) {
                var gone = false
                overlay.Component.destruction.connect(function() { gone = true })
                closeOverlay(overlay)
                tryVerify(function() { return gone }, 5000, ids[i] + " closes")
            }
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
        shoot(id)
        combo.popup.close()
        selector.isActive = false
        tryVerify(function() { return selector.isAlwaysOnDisplay || selector.y < 0 }, 5000)
    }

    // the overlays wanted of one device, online or offline
    function overlayIds(wanted, pdm, online) {
        return Object.keys(overlays).filter(function(id) {
            var entry = overlays[id]
            var when = entry.offline === "both" || (entry.offline === true) !== online
            return (wanted.length === 0 || wanted.indexOf(id) >= 0) && when && !entry.dash === pdm
        })
    }

    // ---- contact sheets: the run's pictures as captioned thumbnails ----

    readonly property int sheetColumns: 4
    readonly property int sheetRows: 4
    readonly property int thumbWidth: 320

    Component {
        id: sheetComponent
        Rectangle {
            id: sheet
            property var pictures: []
            property real ratio: 0.6
            readonly property int thumbHeight: Math.round(tc.thumbWidth * ratio)
            readonly property int loaded: {
                var n = 0
                for (var i = 0; i < cells.count; ++i)
                    if (cells.itemAt(i) && cells.itemAt(i).ready)
                        ++n
                return n
            }
            color: "#202020"
            width: grid.width + 16
            height: grid.height + 16
            Grid {
                id: grid
                x: 8
                y: 8
                columns: tc.sheetColumns
                spacing: 8
                Repeater {
                    id: cells
                    model: sheet.pictures
                    Column {
                        property bool ready: picture.status === Image.Ready
                        spacing: 2
                        Image {
                            id: picture
                            width: tc.thumbWidth
                            height: sheet.thumbHeight
                            source: "file://" + modelData.path
                            fillMode: Image.PreserveAspectFit
                            smooth: true
                            mipmap: true
                        }
                        Text {
                            width: tc.thumbWidth
                            text: modelData.name
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 15
                            elide: Text.ElideMiddle
                            horizontalAlignment: Text.AlignHCenter
                        }
                    }
                }
            }
        }
    }

    function makeSheets() {
        var size = window.width + "x" + window.height
        var perSheet = sheetColumns * sheetRows
        var count = Math.ceil(taken.length / perSheet)
        for (var n = 0; n < count; ++n) {
            var sheet = sheetComponent.createObject(window.contentItem, {
                pictures: taken.slice(n * perSheet, (n + 1) * perSheet), ratio: window.height / window.width, z: 1000 })
            verify(sheet)
            tryVerify(function() { return sheet.loaded === sheet.pictures.length }, 10000, "the thumbnails load")
            var done = false
            var path = LinkTest.env("VESKO_SHOT_DIR") + "/contact-" + size + (count > 1 ? "-" + (n + 1) : "") + ".png"
            verify(sheet.grabToImage(function(result) { done = result.saveToFile(path) }))
            tryVerify(function() { return done }, 10000, "contact sheet " + path)
            sheet.destroy()
        }
    }

    function test_shots() {
        verify(LinkTest.env("VESKO_SHOT_DIR") !== "", "VESKO_SHOT_DIR names the folder for the pictures")
        // "WxH" or "WxH:height": the screen, and the window's height when it is not its least
        var screen = (LinkTest.env("VESKO_SHOT_SIZE") || "1280x800").split(":")
        var size = screen[0].split("x")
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
        window.height = screen.length > 1 ? Number(screen[1]) : own.height
        Fixture.fillPdm(DevSettings.pdm)
        window.kernel.applyNewPdmSettings()
        Fixture.fillDash(DevSettings.dash, VeskoEnums)
        window.kernel.applyNewVeskoSettings(true)
        window.kernel.saveNewSkinPos(VeskoEnums.Gear_index, 9) // the gear in the cell its chooser is shot on

        // every page id the stack knows, in its order, split by the devices shown from
        var stack = openStack()
        var stackIds = Object.keys(stack.pages)
        stack.destroy()
        wait(100)
        var pages = [[], []]
        for (var i = 0; i < stackIds.length; ++i) {
            var id = stackIds[i]
            if (wanted.length > 0 && wanted.indexOf(id) < 0)
                continue
            if (Fixture.pdmOnly.indexOf(id) < 0)
                pages[0].push(id)
            if (Fixture.dashOnly.indexOf(id) < 0)
                pages[1].push(id)
        }

        // what the racer sees with no device found, then with it online
        for (var online = 0; online < 2; ++online) {
            for (var p = 0; p < 2; ++p) {
                var pdm = p === 1
                if (online) {
                    connect(pdm)
                } else {
                    useDevice(pdm)
                }
                dismissNotices()
                var home = (pdm ? "home-pdm" : "home-dash")
                if (wanted.length === 0 || wanted.indexOf(home) >= 0) {
                    wait(400)
                    waitForToast(online)
                    shoot(home + (online ? "" : "-offline"))
                }
                shootPages(pages[p].filter(function(id) { return online || offlinePages.indexOf(id) >= 0 }),
                           pdm, online === 1)
                shootOverlays(overlayIds(wanted, pdm, online === 1), online === 1)
            }
        }
        if (LinkTest.env("VESKO_SHOT_SHEETS") !== "0")
            makeSheets()
    }
}
