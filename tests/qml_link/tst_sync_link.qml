import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "Notices.js" as Notices

// What the window says the device holds, as a racer meets it against the
// emulator: a language change that the silent dash never confirms (a sign while
// it is written, then a plain notice, Apply offered again, the prompt on the
// next connection); the PDM answering while a dash page is open (only the PDM's
// screens left); the PDM's prompt not closed by its EEPROM bit; a fresh PDM
// download that tells what its first apply resets; a PDM output stored as its
// page showed it.
TestCase {
    id: tc
    name: "SyncLink"
    when: windowShown

    property var window: null
    property var stack: null
    property var prompts: []
    property int synced: 0
    readonly property var kernel: window ? window.kernel : null
    readonly property string noLink: "соединение с устройством не установлено. Изменения, сделанные без связи, "
        + "сохранятся в программе: при следующем подключении откроется окно синхронизации настроек, и вы выберете, "
        + "записать их в устройство или скачать настройки с устройства"
    // over the dash's settings, where "Применить" is
    readonly property string notWritten: "Настройки НЕ записаны в Vesko: устройство не подтвердило запись.\n"
        + "Изменения сохранены в программе, нажмите \"Применить\" ещё раз, когда Vesko будет на связи."

    Connections {
        target: tc.kernel
        function onShowSyncDiaglog(extra) { tc.prompts = tc.prompts.concat([extra]) }
        function onSyncCompletedSignal() { ++tc.synced }
    }

    function initTestCase() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = 1280
        window.height = 800
        // the dash holds what the PC holds
        verify(LinkTest.start(["--mode", "dash", "--block", LinkTest.writeBlock(LinkTest.kernelBlock(kernel, false))]))
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function tap(item) { mouseClick(item, item.width / 2, item.height / 2) }
    function find(name, timeout) {
        var item = null
        tryVerify(function() { return (item = findChild(window.contentItem, name)) !== null }, timeout || 8000, name)
        return item
    }
    function gone(name) {
        tryVerify(function() { return findChild(window.contentItem, name) === null }, 5000, name + " goes")
    }
    function openStack() {
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        var toast = findChild(window.contentItem, "popUpMessage")
        tryVerify(function() { return toast.y + toast.height <= 0 }, 10000, "the toast leaves")
        tap(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = find("settingsStack")
        tryCompare(stack, "busy", false)
        return stack.currentItem
    }
    function choose(combo, index) {
        tap(combo)
        tryVerify(function() { return combo.popup.opened }, 3000, "the list opens")
        var list = combo.popupList
        list.positionViewAtIndex(index, ListView.Contain)
        var row = null
        tryVerify(function() { return (row = list.itemAtIndex(index)) !== null }, 3000)
        tap(row)
        tryVerify(function() { return !combo.popup.visible }, 3000, "the list closes")
        wait(50)
    }
    function u16(block, at) { var b = new Uint8Array(block); return b[at] | (b[at + 1] << 8) }

    function test_1_silentDashLeavesTheChangeOffered() {
        tryVerify(function() { return tc.synced > 0 }, 10000, "the dash holds the PC's settings")
        compare(tc.prompts, [])
        var page = openStack()
        var row = null
        tryVerify(function() { return (row = findChild(page, "row_" + VeskoEnums.Settings_Language)) !== null })
        var combo = findChild(row, "itemCombo")
        choose(combo, combo.currentIndex === 0 ? 1 : 0)
        verify(page.applyButtonRight.visible)

        LinkTest.control("silence on")
        tap(page.applyButtonRight)
        // the sign, where it does not cover Apply, until the dash answers or not
        var sign = findChild(window.contentItem, "writingSign")
        verify(sign.visible)
        compare(findChild(sign, "writingLabel").text, "Запись в устройство...")
        verify(!page.applyButtonRight.visible)
        tryVerify(function() { return Notices.texts(window).indexOf(tc.notWritten) >= 0 }, 20000, "the notice")
        verify(!sign.visible)
        verify(page.applyButtonRight.visible, "Apply offered again")
        compare(window.title, "Оффлайн ")

        // the dash answers again (it took the change without saying so): the
        // change is still pending, and the prompt asks
        LinkTest.control("silence off")
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 15000)
        var p = find("SyncDialog")
        compare(tc.prompts, [false])
        // it says the program holds a change the dash has not confirmed, and what
        // the download does to it; the answers stay where they were
        compare(findChild(p, "titleText").text, "Синхронизация \n какие настройки вы бы хотели использовать?\n "
                + "ранее сохраненные в устройстве, либо применить текущие с компьютера?\n\nВ программе есть изменения, "
                + "ещё не записанные в Vesko: \"скачать с устройства\" заменит их настройками устройства")
        var local = findChild(p, "localButton"), download = findChild(p, "veskoButton")
        verify(local.mapToItem(p, 0, 0).x < download.mapToItem(p, 0, 0).x, "download stays on the right")
    }

    function test_2_thePdmAnswersWhileADashPageIsOpen() {
        verify(findChild(window.contentItem, "settingsStack"))
        window.showTripConfigDialog()
        find("TripConfigDialog")
        Notices.closeAll(tc, window)
        LinkTest.stop()
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOffline, 10000)
        // no device found: the notice says so (once the searching has gone on a while)
        tryVerify(function() { return Notices.texts(window).indexOf(tc.noLink) >= 0 }, 15000, "the no-link notice")
        tc.prompts = []
        verify(LinkTest.start(["--mode", "pdm"]))
        tryCompare(kernel, "deviceId", VeskoEnums.Device_Ostrel, 15000)
        compare(AppSettings.lastDeviceIdSelected, VeskoEnums.Device_Ostrel)
        // nothing of the dash's stays: its stack, its overlay, its prompt, its notices
        gone("settingsStack")
        gone("TripConfigDialog")
        var p = find("SyncDialog")
        compare(tc.prompts, [false])
        verify(String(findChild(p, "deviceIcon").source).indexOf("OSTRELicon_white.svg") >= 0)
        // nothing of the PDM's is pending: the plain question
        verify(findChild(p, "titleText").text.indexOf("В программе есть изменения") < 0)
        compare(Notices.texts(window).filter(function(t) { return t !== "" }), [])
        verify(window.title.indexOf("Подключен") === 0, window.title)
    }

    function test_3_theEepromBitLeavesThePromptOpen() {
        var p = find("SyncDialog")
        var bit = kernel.IsPdmEeepromOk
        LinkTest.control("send cmd " + VeskoEnums.CheckPdmSettingsSync + " 0 " + (bit ? 0 : 1))
        tryVerify(function() { return tc.prompts.length === 2 }, 5000, "the answer is weighed")
        wait(400)
        compare(findChild(window.contentItem, "SyncDialog"), p, "the same prompt, never closed")
        verify(!p.closing)
        compare(kernel.IsPdmEeepromOk, !bit)
    }

    // A fresh PDM holds zeros: its outputs have no name, and the first apply that
    // writes the outputs would give them their defaults. That is done as the block
    // is loaded, with the outputs' flag alone, and told in one notice; opening the
    // menu changes nothing more.
    function test_4_aFreshPdmDownloadTellsItsRepairs() {
        var p = find("SyncDialog")
        tap(findChild(p, "veskoButton"))
        gone("SyncDialog")
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        compare(Notices.texts(window), ["При применении будут сброшены: выходы 1–32 (без названия).\n"
                                        + "Чтобы сохранить настройки выхода, дайте ему название до применения."])
        Notices.closeAll(tc, window)
        var menu = openStack()
        compare(menu.objectName, "PdmSettingsDialog")
        tryVerify(function() { return findChild(menu, "pwmFreqSpinBox") !== null }, 3000)
        wait(200)
        var pdm = DevSettings.pdm
        compare([pdm.otherHasChanges, pdm.inputsHasChanges, pdm.outputsHasChanges, pdm.functionsHasChanges,
                 pdm.keypadsHasChanges, pdm.customCanHasChanges], [false, false, true, false, false, false])
        verify(menu.applyButtonRight.visible)
    }

    function test_5_anEmptyOutputIsStoredAsShown() {
        var list = stack.push(stack.pages.pdmOutputsList)
        tryCompare(stack, "busy", false)
        var outputs = findChild(list, "listOfOutputs")
        outputs.positionViewAtIndex(9, ListView.Contain)
        var row = null
        tryVerify(function() { return (row = findChild(list, "outputRow9")) !== null })
        waitForRendering(outputs)
        var name = findChild(row, "nameField")
        compare(name.text, "")
        name.text = "Насос"
        tap(findChild(row, "configBtn"))
        tryCompare(stack, "busy", false)
        var page = stack.currentItem
        compare(page.objectName, "PdmOutputSettingsDialog")
        var shown = ["maximumCurrentSlider", "maximumInrushCurrentSlider", "inrushDelaySlider", "retryDelaySlider"]
                .map(function(n) { return findChild(page, n).valueText })
        var values = ["maximumCurrentSlider", "maximumInrushCurrentSlider", "inrushDelaySlider", "retryDelaySlider"]
                .map(function(n) { return findChild(page, n).value })
        verify(page.applyButtonRight.visible)
        tap(page.applyButtonRight)
        tryVerify(function() { return !kernel.settingsWriting && !page.applyButtonRight.visible }, 10000)
        // output 10's record: limit, peak, peak time, retry pause as the page showed them
        var at = 4096 + 92 * 9
        var saved = null
        tryVerify(function() { saved = LinkTest.savedBlock(); return saved.byteLength === 40960 }, 5000)
        var b = new Uint8Array(saved)
        compare([b[at + 39], b[at + 38], u16(saved, at + 36), u16(saved, at + 42)], values)
        compare(Notices.texts(window).filter(function(t) { return t !== "" }), [])

        // reopened, the page shows the same
        stack.pop()
        tryCompare(stack, "busy", false)
        findChild(stack.currentItem, "listOfOutputs").positionViewAtIndex(9, ListView.Contain)
        waitForRendering(stack.currentItem)
        tap(findChild(findChild(stack.currentItem, "outputRow9"), "configBtn"))
        tryCompare(stack, "busy", false)
        compare(["maximumCurrentSlider", "maximumInrushCurrentSlider", "inrushDelaySlider", "retryDelaySlider"]
                .map(function(n) { return findChild(stack.currentItem, n).valueText }), shown)
        verify(!stack.currentItem.applyButtonRight.visible)
    }
}
