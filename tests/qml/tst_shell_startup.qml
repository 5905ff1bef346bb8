import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs

// Start-up of the main window with each stored device, created at once and
// by asynchronous incubation (which completes the objects in another order).
TestCase {
    id: tc
    name: "ShellStartup"
    when: windowShown

    property var window: null

    function init() { failOnWarning(/./) }
    function cleanup() {
        if (window)
            window.destroy()
        window = null
        wait(0)
    }

    function createWindow(incubate, props) {
        var component = Qt.createComponent("qrc:/VESKO/qml/main.qml")
        verify(component.status === Component.Ready, component.errorString())
        if (!incubate)
            return component.createObject(null, props ? props : {})
        var incubator = component.incubateObject(null, {}, Qt.Asynchronous)
        tryVerify(function() { return incubator.status !== Component.Loading }, 10000)
        compare(incubator.status, Component.Ready)
        return incubator.object
    }

    function test_startup_data() {
        var rows = []
        var cases = [
            { dev: 0, kernel: 0, stored: 0, home: "DashVeskoSkin.qml", caption: "Настройки\nVesko", dashSet: true },
            { dev: 4, kernel: 4, stored: 4, home: "ostrel_logo.qml", caption: "Настройки\nPDM", dashSet: false },
            // a value of no known device shows the dash; the selector then stores the dash
            { dev: 7, kernel: 0, stored: 0, home: "DashVeskoSkin.qml", caption: "Настройки\nVesko", dashSet: true }
        ]
        // as the program starts it, the home screen follows the first frame
        var modes = ["", " incubated", " home after the first frame"]
        for (var i = 0; i < cases.length; ++i) {
            for (var m = 0; m < modes.length; ++m) {
                var c = Object.assign({}, cases[i])
                c.incubate = m === 1
                c.later = m === 2
                c.tag = "device " + c.dev + modes[m]
                rows.push(c)
            }
        }
        return rows
    }

    function test_startup(d) {
        AppSettings.lastDeviceIdSelected = d.dev
        AppStyle.appWindowWidth = 0 // left by an earlier window
        window = createWindow(d.incubate, { homeAfterFirstFrame: d.later })
        verify(window)
        var kernel = window.kernel
        compare(kernel.deviceId, d.kernel)
        verify(DevSettings.dash === kernel.currentVeskoSettings)
        verify(DevSettings.pdm === kernel.currentPdmSettings)
        compare(window.scaleX, window.width / 1280)

        var loader = findChild(window.contentItem, "mainScreenLoader")
        if (d.later) {
            // the first frame holds the window and the splash screen alone: the menu,
            // the mask, the selector and the toast come with the home screen after it,
            // and the selector then stores the kernel's device
            verify(String(loader.source).endsWith("splashScreen.qml"), String(loader.source))
            for (var name of ["mainMenu", "disabledModeMask", "deviceSelector", "popUpMessage", "writingSign"])
                compare(findChild(window.contentItem, name), null, name)
            compare(window.mainMenuLeft, null)
            compare(AppSettings.lastDeviceIdSelected, d.dev)
            // nor the scripts of the services it does not use
            compare(window.windowServices, null)
            compare(findChild(window, "keypadTypeModel").count, 0)
            window.firstFrameShown()
            verify(window.mainMenuLeft === findChild(window.contentItem, "mainMenu"))
            verify(window.disabledModeMask === findChild(window.contentItem, "disabledModeMask"))
            verify(window.deviceSelector === findChild(window.contentItem, "deviceSelector"))
            verify(window.popUpMessage === findChild(window.contentItem, "popUpMessage"))
        }
        // the style the pages read follows the window, the first frame's or not
        compare(AppStyle.appWindowWidth, window.width)
        compare(window.scaleX, AppStyle.pixelScale)
        compare(AppSettings.lastDeviceIdSelected, d.stored)
        verify(String(loader.source).endsWith(d.home), String(loader.source))
        tryCompare(loader, "status", Loader.Ready)
        // the keypad models the keypad pages choose from
        var keypadModels = findChild(window, "keypadTypeModel")
        verify(keypadModels.count > 0)
        compare(keypadModels.get(0).text, "Vesko 1x7")

        var menu = findChild(window.contentItem, "mainMenu")
        compare(menu.settingsButton.title, d.caption)
        compare(menu.listButton.visible, d.dashSet)
        compare(menu.logsButton.visible, d.dashSet)
        compare(menu.brightnessButton.visible, d.dashSet)
        compare(menu.currentState.visible, !d.dashSet)
        compare(menu.importButton.visible, !d.dashSet)
        compare(menu.exportButton.visible, !d.dashSet)

        // the mask was evaluated with the models in place and follows the kernel
        var mask = findChild(window.contentItem, "disabledModeMask")
        var selector = findChild(window.contentItem, "deviceSelector")
        selector.isActive = true
        compare(mask.isThisModeActive, false)
        selector.isActive = false
        if (!d.dashSet)
            compare(mask.isThisModeActive, true)

        // the selector listens to the kernel from the start
        kernel.deviceId = d.dashSet ? 5 : 1
        compare(AppSettings.lastDeviceIdSelected, d.dashSet ? 4 : 0)
        compare(selector.isActive, true)
    }

    // The SVG of the splash screen as Qt's own image reader draws it from the resources.
    Component {
        id: readerPicture
        Image {
            source: "qrc:/VESKO/images/splash.svg"
            smooth: true
            antialiasing: true
        }
    }

    // the first frame's splash screen shows its picture at once, at a quarter of the
    // content area's width, as large as Qt's own reader draws it (tst_svgimages: with
    // the same pixels)
    function test_splashPicture() {
        AppSettings.lastDeviceIdSelected = 0
        window = createWindow(false, { homeAfterFirstFrame: true })
        var loader = findChild(window.contentItem, "mainScreenLoader")
        var picture = findChild(loader.item, "splashImage")
        verify(picture)
        compare(picture.status, Image.Ready)
        var side = Math.floor(loader.width / 4)
        compare(picture.width, side)
        compare(picture.height, side)
        var at = picture.mapToItem(loader, 0, 0)
        // in the middle of the content area (anchors keep it on whole pixels)
        fuzzyCompare(at.x + side / 2, loader.width / 2, 0.5)
        fuzzyCompare(at.y + side / 2, loader.height / 2, 0.5)
        var reference = readerPicture.createObject(window.contentItem, { "sourceSize.width": side })
        tryCompare(reference, "status", Image.Ready)
        compare(picture.implicitWidth, reference.implicitWidth)
        compare(picture.implicitHeight, reference.implicitHeight)
        compare(picture.sourceSize, reference.sourceSize)
        compare(picture.paintedWidth, reference.paintedWidth)
        reference.destroy()
    }

    // a text the kernel pops up before the toast is made shows once it is
    function test_earlyPopUpShowsAfterTheFirstFrame() {
        AppSettings.lastDeviceIdSelected = 0
        window = createWindow(false, { homeAfterFirstFrame: true })
        window.kernel.popUpSignal("Подключен и синхронизирован")
        tryVerify(function() { return window.contentItem.width > 0 }) // as after a frame
        window.firstFrameShown()
        var toast = findChild(window.contentItem, "popUpMessage")
        compare(toast.text, "Подключен и синхронизирован")
        verify(toast.showAnimation.running)
        window.firstFrameShown() // once only
        compare(findChild(window.contentItem, "popUpMessage"), toast)
    }

    // a message box made before the first frame is drawn at the window's scale
    function test_boxBeforeTheFirstFrameHasTheStyle() {
        AppSettings.lastDeviceIdSelected = 0
        AppStyle.appWindowWidth = 0 // left by an earlier window
        window = createWindow(false, { homeAfterFirstFrame: true })
        verify(window.createDialog({ dialogTitle: "Внимание", dialogText: "Файл получен" }))
        compare(AppStyle.appWindowWidth, window.width)
        compare(window.scaleX, AppStyle.pixelScale)
        // a kernel notice made before the menu exists is placed without it (no warning)
        verify(window.createOverlay(window.infoDialogUrl, { infoMessageText: "Файл получен" }))
    }

    function test_titleFollowsTheLink() {
        AppSettings.lastDeviceIdSelected = 0
        window = createWindow(false)
        compare(window.title, "Оффлайн ")
        window.wifi_device_name = "Трек"
        window.kernel.veskoStatus = 1
        compare(window.kernel.veskoStatus, 1)
        compare(window.wifi_device_name, "")
        compare(window.title, "Подключен ")     // a status change empties the name
        window.wifi_device_name = "Трек"
        compare(window.title, "Подключен Трек")
        // the home screen's footer: the caption in capitals, the network name as written
        var ssid = null
        tryVerify(function() { return (ssid = findChild(window.contentItem, "networkNameLbl")) !== null })
        compare(ssid.text, "WIFI SSID: Трек")
        compare(ssid.font.capitalization, Font.MixedCase)
        for (var s = 2; s <= 5; ++s) {
            window.kernel.veskoStatus = s
            compare(window.title, "Оффлайн ", "status " + s)
        }
        window.kernel.veskoStatus = 0
    }

    // the width is fixed: the window offers no maximise button, only minimise and close
    function test_noMaximise() {
        AppSettings.lastDeviceIdSelected = 0
        window = createWindow(false)
        compare(window.flags & Qt.WindowMaximizeButtonHint, 0)
        verify(window.flags & Qt.WindowMinimizeButtonHint)
        verify(window.flags & Qt.WindowCloseButtonHint)
        compare(window.minimumWidth, window.maximumWidth)
    }

    // saved geometry is restored inside the screen; a partial one centres the window
    function test_geometry_data() {
        return [
            { tag: "saved", x: 20, y: 30, extra: 40, saved: true },
            { tag: "partly saved", x: 20, y: -1, extra: 40, saved: false }
        ]
    }
    function test_geometry(d) {
        AppSettings.lastDeviceIdSelected = 0
        AppSettings.variableHeightDemoCnt = 3
        AppSettings.app_x = d.x
        AppSettings.app_y = d.y
        AppSettings.app_height = 0 // replaced below, once the minimum height is known
        window = createWindow(false)
        var minH = window.minimumHeight
        window.destroy()
        wait(50)
        AppSettings.app_x = d.x
        AppSettings.app_y = d.y
        AppSettings.app_height = Math.ceil(minH) + d.extra
        window = createWindow(false)
        var scr = window.screen
        if (d.saved) {
            compare(window.x, d.x)
            compare(window.y, d.y)
            compare(window.height, Math.ceil(minH) + d.extra)
        } else {
            compare(window.x, Math.max(10, Math.min(scr.width - window.width - 10, scr.width / 2 - window.width / 2)))
            verify(window.height >= Math.floor(window.width / 1.6) - 1 || window.height === scr.height - 20)
        }
        // a move is saved half a second later
        window.x = d.x + 5
        tryCompare(AppSettings, "app_x", d.x + 5, 2000)
        compare(AppSettings.app_height, window.height)
    }

    function test_applicationState() {
        AppSettings.lastDeviceIdSelected = 0
        window = createWindow(false)
        var hidden = 0, active = 0, suspended = 0
        window.applicationHidden.connect(function() { hidden++ })
        window.applicationActive.connect(function() { active++ })
        window.applicationSuspended.connect(function() { suspended++ })
        window.kernel.veskoStatus = 1
        window.applicationStateChanged(Qt.ApplicationInactive)
        compare(hidden, 1)
        compare(window.kernel.veskoStatus, 1, "losing the focus keeps the link")
        window.applicationStateChanged(Qt.ApplicationActive)
        compare(active, 1)
        window.applicationStateChanged(Qt.ApplicationSuspended)
        compare(suspended, 1)
        window.kernel.veskoStatus = 0
    }

    function cleanupTestCase() {
        wait(50)
        ShellPrefs.reset(AppSettings)
    }
    // Qt's own dialogs and buttons speak Russian like the rest of the program:
    // the texts of the file dialog and the standard buttons come translated.
    function test_qtTextsInRussian_data() {
        return [
            { tag: "Save", context: "QPlatformTheme", text: "Save", ru: "Сохранить" },
            { tag: "Cancel", context: "QPlatformTheme", text: "Cancel", ru: "Отмена" },
            { tag: "Open", context: "QPlatformTheme", text: "Open", ru: "Открыть" },
            { tag: "Look in", context: "QFileDialog", text: "Look in:", ru: "Перейти к:" },
            { tag: "File name", context: "QFileDialog", text: "File &name:", ru: "&Имя файла:" }
        ]
    }
    function test_qtTextsInRussian(d) {
        compare(qsTranslate(d.context, d.text), d.ru)
    }
}
