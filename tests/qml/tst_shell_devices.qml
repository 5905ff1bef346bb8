import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs
import "../../qml/utils/Capitals.js" as Capitals

// Switching between the dash and the PDM, the selector following the kernel,
// the disabled-mode mask and the toast.
TestCase {
    id: tc
    name: "ShellDevices"
    when: windowShown

    property var window: null
    property var loader: null
    property var selector: null
    property var mask: null
    property var menu: null
    property int loads: 0

    function init() {
        failOnWarning(/./)
        AppSettings.lastDeviceIdSelected = 0
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        loader = findChild(window.contentItem, "mainScreenLoader")
        selector = findChild(window.contentItem, "deviceSelector")
        mask = findChild(window.contentItem, "disabledModeMask")
        menu = findChild(window.contentItem, "mainMenu")
        loads = 0
        loader.sourceChanged.connect(function() { tc.loads++ })
    }
    function cleanup() {
        if (window)
            window.destroy()
        window = null
        wait(0)
    }

    function showsPdm() { return String(loader.source).endsWith("ostrel_logo.qml") }

    function test_switchByHand() {
        window.changeCurrentDeviceInterface(4)
        compare(AppSettings.lastDeviceIdSelected, 4)
        compare(window.kernel.deviceId, 4)
        verify(showsPdm())
        compare(loads, 1)
        compare(menu.settingsButton.title, "Настройки\nPDM")
        verify(menu.currentState.visible && menu.importButton.visible && menu.exportButton.visible)
        verify(!menu.listButton.visible && !menu.logsButton.visible && !menu.brightnessButton.visible)
        compare(selector.isActive, false, "the selector does not switch again")
        window.changeCurrentDeviceInterface(4)
        compare(loads, 1, "the same device reloads nothing")
    }

    function test_comboChoice() {
        var combo = selector.combo
        selector.isActive = true
        combo.currentIndex = 1
        compare(AppSettings.lastDeviceIdSelected, 4)
        verify(showsPdm())
        compare(selector.isActive, false)
        combo.currentIndex = 0
        compare(AppSettings.lastDeviceIdSelected, 0)
        compare(loads, 2)
    }

    function test_kernelReportsADevice_data() {
        return [
            { tag: "pdm boot loader while the dash shows", start: 0, kernel: 5, switched: true, to: 4 },
            { tag: "pdm while the dash shows", start: 0, kernel: 4, switched: true, to: 4 },
            { tag: "dash boot loader while the dash shows", start: 0, kernel: 1, switched: false, to: 0 },
            { tag: "unknown device while the pdm shows", start: 4, kernel: 7, switched: true, to: 0 },
            { tag: "pdm while the pdm shows", start: 4, kernel: 5, switched: false, to: 4 }
        ]
    }
    function test_kernelReportsADevice(d) {
        window.changeCurrentDeviceInterface(d.start)
        loads = 0
        var calls = 0
        selector.deviceSelectorChanged.connect(function() { calls++ })
        window.kernel.deviceId = d.kernel
        compare(AppSettings.lastDeviceIdSelected, d.to)
        compare(loads, d.switched ? 1 : 0)
        compare(selector.isActive, d.switched)
        if (d.switched) {
            compare(selector.combo.currentIndex, d.to === 4 ? 1 : 0)
            compare(mask.isThisModeActive, false, "the mask covers the content while the selector is down")
            tryCompare(selector, "isActive", false, 3000)
            compare(calls, 2)
        }
    }

    function setModesEnabled(bits) {
        var common = DevSettings.dash.commonSettings
        var skins = common.skinsSettings
        var table = []
        for (var i = 0; i < skins.length; ++i) {
            var row = []
            for (var j = 0; j < skins[i].length; ++j)
                row.push(skins[i][j])
            if (i === window.kernel.curSkinNum)
                row[1] = bits
            table.push(row)
        }
        common.skinsSettings = table
        window.kernel.configChangedSignal()
    }

    function test_maskFollowsTheSkinMode() {
        var skins = DevSettings.dash.commonSettings.skinsSettings
        var skin = window.kernel.curSkinNum
        verify(skins.length > skin)
        var row = skins[skin]
        var on = row[1] | (1 << window.kernel.curSkinMode)
        var off = row[1] & ~(1 << window.kernel.curSkinMode)
        setModesEnabled(off)
        compare(mask.isThisModeActive, false)
        tryCompare(mask, "opacity", 1, 2000)
        verify(mask.visible)
        verify(findChild(mask, "settings_button").visible, "the gear shows for the dash")
        setModesEnabled(on)
        compare(mask.isThisModeActive, true)
        tryCompare(mask, "visible", false, 2000)
    }

    function test_maskForThePdm() {
        window.changeCurrentDeviceInterface(4)
        tryCompare(mask, "visible", false, 2000)
        selector.isActive = true
        compare(mask.isThisModeActive, false)
        tryCompare(mask, "opacity", 1, 2000)
        verify(!findChild(mask, "settings_button").visible, "no gear for the pdm")
        // a click on the mask closes the selector
        mouseClick(mask, mask.width - 5, mask.height - 5)
        compare(selector.isActive, false)
        compare(mask.isThisModeActive, true)
    }

    function test_toast() {
        var toast = findChild(window.contentItem, "popUpMessage")
        compare(toast.text, "нет связи c\nустройством")
        compare(toast.z, 1)
        tryVerify(function() { return toast.width > 0 })
        fuzzyCompare(toast.width, 0.3 * window.width, 1e-6)
        fuzzyCompare(toast.anchors.topMargin, -2 * toast.height, 1e-6)
        window.kernel.popUpSignal("Подключен и синхронизирован")
        compare(toast.text, "Подключен и синхронизирован")
        verify(toast.showAnimation.running)
        tryVerify(function() { return toast.delayTimer.running }, 2000)
        fuzzyCompare(toast.anchors.topMargin, toast.height / 2, 1e-6)
        toast.popUp("Файл пуст")
        compare(toast.text, "Файл пуст")
        compare(findChild(toast, "popUpLabel").text, "ФАЙЛ ПУСТ")
        // a name marked in a text stays as written among the capitals, without its marks
        toast.popUp("Лог " + Capitals.asWritten("Заезд 1") + " пуст")
        compare(findChild(toast, "popUpLabel").text, "ЛОГ Заезд 1 ПУСТ")
        verify(!toast.showAnimation.running, "standing, the toast does not move")
        tryVerify(function() { return toast.hideAnimation.running }, 3000)
        toast.popUp("отключен")
        verify(!toast.hideAnimation.running)
        tryVerify(function() { return toast.delayTimer.running }, 2000)
        fuzzyCompare(toast.anchors.topMargin, toast.height / 2, 1e-6)
    }

    function test_pdmWatchdog() {
        var timer = findChild(window, "pdmStartRealtimeTimer")
        verify(timer)
        timer.errors = 5
        timer.start()
        compare(timer.errors, 0)
        window.kernel.veskoStatus = 1
        timer.triggered()
        compare(timer.errors, 1)
        compare(timer.interval, 1500)
        for (var i = 0; i < 10; ++i)
            timer.triggered()
        compare(timer.errors, 11)
        compare(timer.interval, 6000)
        window.kernel.veskoStatus = 0
        timer.triggered()
        compare(timer.errors, 11, "nothing happens while offline")
        timer.stop()
        compare(timer.errors, 0)
    }

    function cleanupTestCase() {
        wait(50)
        ShellPrefs.reset(AppSettings)
    }
}
