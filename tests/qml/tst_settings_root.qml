import QtQuick
import QtTest
import QtQuick.Controls
import VESKO 1.0
import "shellprefs.js" as ShellPrefs

// The dash settings menu in the real window: its rows, where they lead, the
// inline controls and the prompt on leaving with unapplied edits.
TestCase {
    id: tc
    name: "SettingsRoot"
    when: windowShown

    property var window: null
    property var stack: null
    property var page: null
    readonly property var dash: DevSettings.dash

    function init() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = findChild(window.contentItem, "settingsStack")
        verify(stack)
        tryCompare(stack, "busy", false)
        page = stack.currentItem
        compare(page.objectName, "BasicSettingsDialog")
    }
    function cleanup() {
        var box
        while ((box = findChild(window.contentItem, "messageBox")) !== null) {
            box.objectName = ""
            box.destroy()
        }
        dash.reloadFromStruct()
        if (stack)
            stack.destroy()
        if (window)
            window.destroy()
        window = null
        stack = null
        page = null
        wait(0)
    }
    function cleanupTestCase() {
        wait(50)
        AppSettings.vesko_keypad_new_cnt = 0
        AppSettings.vesko_actions_new_cnt = 0
        ShellPrefs.reset(AppSettings)
    }

    // The live row (a row of the list before a reload may still wait for its
    // deletion under the same name, out of the list)
    function row(idd) {
        var r = null
        tryVerify(function() {
            r = findChild(page, "row_" + idd)
            return r !== null && r.model.index >= 0
        }, 2000, "row " + idd)
        return r
    }
    function combo(idd) { return findChild(row(idd), "itemCombo") }
    function tap(idd) {
        var r = row(idd)
        var list = findChild(page, "mainSettingListView")
        list.positionViewAtIndex(r.model.index, ListView.Contain)
        mouseClick(findChild(r, "rowMouseArea"), 5, r.height / 2)
    }
    function box() { return findChild(window.contentItem, "messageBox") }

    function test_openAndScrollRaiseNoFlag() {
        compare(page.dialogTitle.text, "меню настроек")
        var list = findChild(page, "mainSettingListView")
        compare(list.count, 22)
        list.positionViewAtEnd()
        wait(50)
        list.positionViewAtBeginning()
        compare(dash.hasChanges, false)
        compare(page.applyButtonRight.visible, false)
        verify(combo(VeskoEnums.Settings_Language).enabled)
        verify(!combo(VeskoEnums.Settings_Warnings).visible, "a page row shows no combo")
        page.customBackButtonAction()
        verify(box() === null, "nothing to ask")
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 2000)
        stack = null
    }

    function test_tapRouting_data() {
        return [
            { tag: "warnings", idd: VeskoEnums.Settings_Warnings, page: "SensorsByInputType" },
            { tag: "keypad", idd: VeskoEnums.Settings_Keypad, page: "KeypadSettingsDialog" },
            { tag: "wifi", idd: VeskoEnums.Settings_Wifi, page: "Wifi" },
            { tag: "updates", idd: VeskoEnums.Settings_Updates, page: "Update" },
            { tag: "language", idd: VeskoEnums.Settings_Language, page: "" },
            { tag: "can speed", idd: VeskoEnums.Settings_CanBus, page: "" },
            { tag: "egt", idd: VeskoEnums.Settings_ModuleEGT, page: "" },
            { tag: "logo", idd: VeskoEnums.Settings_Logo, page: "" },
            { tag: "can input outside its buttons", idd: VeskoEnums.Settings_CanInput, page: "" },
            { tag: "ecu without a protocol", idd: VeskoEnums.Settings_Ecu, page: "" },
            { tag: "gps switched off", idd: VeskoEnums.Settings_ModuleGPS, page: "" }
        ]
    }
    function test_tapRouting(data) {
        if (data.idd === VeskoEnums.Settings_Ecu)
            combo(VeskoEnums.Settings_Ecu).currentIndex = 0
        tap(data.idd)
        if (data.page === "") {
            wait(100)
            compare(stack.depth, 1)
            return
        }
        tryCompare(stack, "depth", 2)
        compare(stack.currentItem.objectName, data.page)
        if (data.idd === VeskoEnums.Settings_Warnings)
            verify(stack.currentItem.setWarnings)
    }

    // The keyboard takes the same ways: Tab reaches the rows that open a page
    // (with the focus ring on the row), Enter opens it, Escape comes back to
    // the menu; a row that acts through its own combo or switch is reached
    // through that control instead.
    function test_keyboardRouting_data() { return test_tapRouting_data() }
    function test_keyboardRouting(data) {
        if (data.idd === VeskoEnums.Settings_Ecu)
            combo(VeskoEnums.Settings_Ecu).currentIndex = 0
        window.requestActivate()
        tryVerify(function() { return window.active }, 3000, "the window is active: keys reach it")
        tryCompare(page, "opacity", 1)
        var area = findChild(row(data.idd), "rowMouseArea")
        compare(area.activeFocusOnTab, data.page !== "")
        if (data.page === "")
            return
        verify(!area.focusRing.visible)
        for (var i = 0; i < 60 && !area.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(area.activeFocus, "Tab reaches the row")
        verify(area.focusRing.visible)
        var list = findChild(page, "mainSettingListView")
        var top = area.mapToItem(list, 0, 0).y
        verify(top >= -1 && top + area.height <= list.height + 1, "the list shows the row reached")
        keyClick(Qt.Key_Return)
        tryCompare(stack, "depth", 2)
        compare(stack.currentItem.objectName, data.page)
        tryCompare(stack, "busy", false)
        tryCompare(stack.currentItem, "opacity", 1)
        keyClick(Qt.Key_Escape)
        tryCompare(stack, "depth", 1)
        tryVerify(function() { return page.holdsFocus }, 3000, "the menu takes the keys again")
        keyClick(Qt.Key_Escape)
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 3000,
                  "Escape leaves the menu")
        stack = null
    }

    function test_keypadBadgeGoesAfterTheFifthTap() {
        AppSettings.vesko_keypad_new_cnt = 4
        page.reloadAll()
        var keypad = row(VeskoEnums.Settings_Keypad)
        verify(keypad.showAsNew)
        verify(!row(VeskoEnums.Settings_Wifi).showAsNew)
        tap(VeskoEnums.Settings_Keypad)
        compare(AppSettings.vesko_keypad_new_cnt, 5)
        tryCompare(stack, "depth", 2)
        stack.pop(StackView.Immediate)
        tryCompare(stack, "depth", 1)
        // back on the menu, the rows are built again
        tryVerify(function() { var r = findChild(page, "row_" + VeskoEnums.Settings_Keypad); return r && !r.showAsNew })
    }

    function test_leavePrompt_data() {
        return [{ tag: "apply", answer: "apply" }, { tag: "discard", answer: "discard" },
                { tag: "corner close", answer: "corner" }]
    }
    function test_leavePrompt(data) {
        var wasRu = dash.commonSettings.isRu !== 0
        combo(VeskoEnums.Settings_Language).currentIndex = wasRu ? 1 : 0
        verify(dash.commonSettingsHasChanges)
        // an edit made on another page of the stack
        var oldSource = dash.sensors[1].inputDataSource
        dash.sensors[1].inputDataSource = VeskoEnums.InputSourceEcu
        dash.sensorsHasChanges = true
        verify(page.applyButtonRight.visible)

        page.customBackButtonAction()
        var b = box()
        verify(b)
        compare(b.dialogText, "Применить изменения?")
        compare(b.acceptBtnText, "Применить")
        compare(b.cancelBtnText, "Нет, Удалить")
        verify(b.isExitBtnVisible)
        if (data.answer === "apply") {
            b.acceptClicked()
            compare(dash.hasChanges, false)
            dash.reloadFromStruct()
            compare(dash.commonSettings.isRu !== 0, !wasRu, "the choice was stored")
            compare(dash.sensors[1].inputDataSource, VeskoEnums.InputSourceEcu)
            tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 2000)
            stack = null
            // put the stored settings back for the next tests
            dash.setIsRu(wasRu)
            dash.sensors[1].inputDataSource = oldSource
            dash.sensorsHasChanges = true
            window.kernel.applyNewVeskoSettings()
        } else if (data.answer === "discard") {
            b.cancelClicked()
            compare(dash.hasChanges, false)
            compare(dash.commonSettings.isRu !== 0, wasRu)
            compare(dash.sensors[1].inputDataSource, oldSource)
            tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 2000)
            stack = null
        } else {
            mouseClick(findChild(b, "cornerCloseIcon"))
            tryVerify(function() { return box() === null })
            wait(300)
            compare(stack.currentItem, page)
            verify(page.applyButtonRight.visible)
            verify(dash.hasChanges)
        }
    }

    function test_egtCountWritesOnlyChangedSources() {
        var egt1 = dash.sensors[VeskoEnums.ExhaustTemp_index], egt2 = dash.sensors[VeskoEnums.ExhaustTemp2_index]
        egt1.inputDataSource = VeskoEnums.InputSourceEgtModule
        egt2.inputDataSource = VeskoEnums.InputSourceNo
        dash.commonSettings.egt2canSensorsCount = 2
        page.reloadAll()
        var c = combo(VeskoEnums.Settings_ModuleEGT)
        compare(c.currentIndex, 2)
        c.currentIndex = 1
        compare(dash.commonSettings.egt2canSensorsCount, 1)
        verify(dash.commonSettingsHasChanges)
        verify(!dash.sensorsHasChanges, "EGT 1 already on the module, EGT 2 not: no source written")
        c.currentIndex = 2
        compare(egt2.inputDataSource, VeskoEnums.InputSourceEgtModule)
        verify(dash.sensorsHasChanges)
    }

    function test_unknownCanSpeedIsKeptUntilChosen() {
        dash.commonSettings.can1BaudId = 7
        page.reloadAll()
        var c = combo(VeskoEnums.Settings_CanBus)
        verify(c.enabled, "the user can still choose a speed")
        compare(c.currentIndex, -1)
        compare(dash.hasChanges, false)
        compare(dash.commonSettings.can1BaudId, 7)
        c.currentIndex = 3
        compare(dash.commonSettings.can1BaudId, VeskoEnums.CanbusBaud_500kbps)
        verify(dash.commonSettingsHasChanges)
    }

    function test_ecuChangeTakesUnsupportedSources() {
        // a sensor fed by the ECU that protocol 0 cannot feed
        var s = null
        for (var i = 0; i < dash.sensors.length && !s; ++i)
            if (dash.sensors[i].ecuProtocolsSupport.indexOf(0) < 0 && dash.sensors[i].ecuProtocolsSupport.length > 0)
                s = dash.sensors[i]
        verify(s)
        dash.setCurrEcu(s.ecuProtocolsSupport[0])
        s.inputDataSource = VeskoEnums.InputSourceEcu
        window.kernel.applyNewVeskoSettings(true)
        page.reloadAll()
        var ecuRow = row(VeskoEnums.Settings_Ecu)
        compare(findChild(ecuRow, "listIcon").scale, 1)
        var canCombo = combo(VeskoEnums.Settings_CanBus)
        combo(VeskoEnums.Settings_Ecu).currentIndex = 0
        compare(dash.commonSettings.currEcuProtocol, 0)
        compare(s.inputDataSource, VeskoEnums.InputSourceNo)
        verify(dash.sensorsHasChanges)
        tryVerify(function() { return canCombo.scale > 1.05 }, 1500, "the CAN speed combo pulses")
        tap(VeskoEnums.Settings_Ecu)
        wait(100)
        compare(stack.depth, 1)
        dash.reloadFromStruct()
        dash.setCurrEcu(0)
        window.kernel.applyNewVeskoSettings(true)
    }

    // the GPS hint pictures: about 900 x 540 each
    function test_gpsHintPictures() {
        for (var n = 1; n <= 3; ++n) {
            var img = Qt.createQmlObject('import QtQuick; Image { source: "qrc:/VESKO/images/hints/gps_hints/gps_hint_'
                                         + n + '.png" }', tc)
            compare(img.status, Image.Ready, "picture " + n)
            verify(Math.abs(img.sourceSize.width - 900) <= 45 && Math.abs(img.sourceSize.height - 540) <= 27,
                   "picture " + n + " is " + img.sourceSize.width + " x " + img.sourceSize.height)
            img.destroy()
        }
    }

    function test_gpsSwitchThenHints() {
        var gps = row(VeskoEnums.Settings_ModuleGPS)
        var sw = findChild(gps, "itemCheckBox")
        verify(sw.enabled)
        compare(sw.checked, false)
        dash.sensors[VeskoEnums.GSensorX_index].inputDataSource = VeskoEnums.InputSourceEcu
        sw.checked = true
        var ids = [VeskoEnums.GPS_Speed_index, VeskoEnums.GSensorX_index, VeskoEnums.GSensorY_index]
        for (var i = 0; i < ids.length; ++i)
            compare(dash.sensors[ids[i]].inputDataSource, VeskoEnums.InputSourceGpsModule)
        verify(dash.sensorsHasChanges)
        // a tap during the arrow's growth opens the hints at once
        tap(VeskoEnums.Settings_ModuleGPS)
        var hints = null
        tryVerify(function() { hints = findChild(window.contentItem, "gpsHints"); return hints !== null }, 500)
        compare(hints.hintsCount, 3)
        compare(stack.depth, 1)
        // each of the three pictures is in the resources
        var picture = findChild(hints, "picture")
        tryCompare(picture, "status", Image.Ready, 5000, picture.source)
        hints.forward()
        tryCompare(picture, "status", Image.Ready, 5000, picture.source)
        hints.forward()
        tryCompare(picture, "status", Image.Ready, 5000, picture.source)
        compare(hints.acceptBtnText, "Закрыть")
        hints.forward()
        tryCompare(stack, "depth", 2)
        compare(stack.currentItem.objectName, "GpsModuleSettings")
        stack.pop(StackView.Immediate)
        // back on the menu the switch is rebuilt on, its arrow shown
        tryVerify(function() {
            var r = findChild(page, "row_" + VeskoEnums.Settings_ModuleGPS)
            return r && findChild(r, "itemCheckBox").checked && findChild(r, "listIcon").scale === 1
        })
        findChild(row(VeskoEnums.Settings_ModuleGPS), "itemCheckBox").checked = false
        for (i = 0; i < ids.length; ++i)
            compare(dash.sensors[ids[i]].inputDataSource, VeskoEnums.InputSourceNo)
    }

    function test_logoButtonsOffline() {
        var logo = row(VeskoEnums.Settings_Logo)
        findChild(page, "mainSettingListView").positionViewAtEnd()
        wait(50)
        mouseClick(findChild(logo, "logoDeleteButton"))
        var b = box()
        verify(b)
        compare(b.dialogText, "Нужно быть подключенным к Vesko")
        b.acceptClicked()
        mouseClick(findChild(logo, "logoInfoButton"))
        var info = null
        tryVerify(function() {
            var items = window.contentItem.children
            for (var i = 0; i < items.length; ++i)
                if (items[i].objectName === "infoDialog" && items[i].infoMessageText.indexOf("30 кБайт") > 0)
                    info = items[i]
            return info !== null
        })
        compare(info.busyTimeout, 20000)
        verify(info.ignoreHideBusy)
    }

    function test_resetOfflineStoresDefaults() {
        dash.commonSettings.can1BaudId = VeskoEnums.CanbusBaud_125kbps
        dash.commonSettingsHasChanges = true
        window.kernel.applyNewVeskoSettings()
        var notice = null // the dash is not on the link: the apply says so
        tryVerify(function() { notice = findChild(window.contentItem, "infoDialog"); return notice !== null })
        notice.closeByUser()
        tryVerify(function() { return findChild(window.contentItem, "infoDialog") === null })
        page.reloadAll()
        compare(combo(VeskoEnums.Settings_CanBus).currentIndex, 1)
        AppSettings.canInputMessagesIdFormatIsHexDash = [1, 0]
        tap(VeskoEnums.Settings_RESET)
        var b = box()
        verify(b)
        compare(b.dialogText, "Вы действительно хотите сбросить настройки Vesko?")
        b.acceptClicked()
        compare(dash.commonSettings.can1BaudId, VeskoEnums.CanbusBaud_1000kbps)
        compare(dash.hasChanges, false)
        compare(AppSettings.canInputMessagesIdFormatIsHexDash.length, 0)
        dash.reloadFromStruct()
        compare(dash.commonSettings.can1BaudId, VeskoEnums.CanbusBaud_1000kbps, "the defaults are stored")
    }
}
