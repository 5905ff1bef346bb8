import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs
import "Shown.js" as Shown

// The lamp, gear-lamp, action, module and switched-output pages in the real
// window on the real dash model: what they store, what they refuse, the pending
// mark and the question on leaving, and that opening a page stores nothing.
TestCase {
    id: tc
    name: "ChannelPages"
    when: windowShown

    property var window: null
    property var stack: null
    readonly property var dash: DevSettings.dash
    readonly property int dashInputs: VeskoEnums.ChannelType_VeskoInputsState

    function init() {
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = findChild(window.contentItem, "settingsStack")
        verify(stack)
    }
    function cleanup() {
        dash.reloadFromStruct()
        if (stack)
            stack.destroy()
        if (window)
            window.destroy()
        window = null
        stack = null
        wait(0)
    }
    function cleanupTestCase() {
        wait(50)
        ShellPrefs.reset(AppSettings)
    }

    function openPage(id) {
        var page = stack.push(stack.pages[id])
        verify(page)
        tryCompare(stack, "busy", false)
        if (page.rowsLeft !== undefined)
            tryCompare(page, "rowsLeft", 0) // long lists fill in a little at a time
        return page
    }
    function row(page, name) {
        var r = findChild(page, name)
        verify(r, name)
        return r
    }
    // what a user's pick in a combo box does
    function pick(combo, i) {
        combo.currentIndexCache = combo.currentIndex
        combo.currentIndex = i
        combo.activated(i)
    }
    function texts(combo) {
        var list = []
        for (var i = 0; i < combo.count; ++i)
            list.push(combo.getModelText(i))
        return list
    }
    function fields(a) {
        return [a.inChannelType, a.inChannel, a.isInverse, a.isPullUp]
    }
    function messageBox() {
        var box = null
        tryVerify(function() { box = findChild(window.contentItem, "messageBox"); return box !== null })
        return box
    }
    function store(a, type, channel, inverse, pullUp) {
        a.inChannelType = type
        a.inChannel = channel
        a.isInverse = inverse
        a.isPullUp = pullUp
    }

    function test_lampsOpenQuietly() {
        var page = openPage("lampsConfigDialog")
        compare(page.dialogTitle.text, "Настройка лампочек")
        compare(findChild(page, "rows").count, 43)
        var abs = row(page, "lamp_1")
        compare(texts(abs.channelTypeCombo), ["Нет", "Цифровые входы Vesko", "CAN цифровые входы Vesko"])
        compare(abs.channelTypeCombo.currentText, "Нет")
        verify(!abs.channelInCombo.visible)
        verify(!abs.invertCheckbox.enabled && !abs.pulUpCheckbox.enabled)
        compare(findChild(page, "lamp_24"), null)
        compare(dash.hasChanges, false)
        compare(page.applyButtonRight.visible, false)
    }

    // input 0 given to the ABS lamp is taken in every other row; "Нет" frees it
    function test_lampTakesInput() {
        var page = openPage("lampsConfigDialog")
        var abs = row(page, "lamp_1")
        var turn = row(page, "lamp_2")
        pick(abs.channelTypeCombo, 1)
        verify(abs.hasUnselectedCombo)
        verify(page.checkProblems())
        compare(abs.channelInCombo.currentIndex, 0)
        compare(dash.extra.lamps[1].inChannelType, 0) // nothing stored yet
        compare(texts(abs.channelInCombo)[2], "Пин 28, вход #5")
        pick(abs.channelInCombo, 0)
        compare(fields(dash.extra.lamps[1]), [dashInputs, 0, false, false])
        verify(dash.extraSettingsHasChanges)
        verify(!abs.hasUnselectedCombo)
        verify(abs.invertCheckbox.enabled && abs.pulUpCheckbox.enabled)
        compare(page.applyButtonRight.visible, true)

        pick(turn.channelTypeCombo, 1)
        var busyText = "Пин 13, вход #1 — занят индикатором: Неисправность ABS"
        compare(turn.channelInCombo.getModelText(0), busyText)
        verify(turn.channelInCombo.isIndexDisabled(0))
        // the dimmed row is refused: the box goes back and nothing is stored
        turn.channelInCombo.currentIndexCache = 1
        turn.channelInCombo.currentIndex = 0
        turn.channelInCombo.activated(0)
        compare(turn.channelInCombo.currentIndex, 1)
        compare(dash.extra.lamps[2].inChannelType, 0)
        // a stale list that still offers it: the page's message, nothing stored
        turn.channelInModel.setProperty(0, "disabled", false)
        pick(turn.channelInCombo, 0)
        compare(messageBox().dialogText, "Данный вход занят: Неисправность ABS\n\nизменения не будут сохранены")
        verify(turn.hasUnselectedCombo)
        compare(dash.extra.lamps[2].inChannelType, 0)
        messageBox().acceptClicked()

        pick(abs.channelTypeCombo, 0)
        compare(fields(dash.extra.lamps[1]), [0, 0, false, false])
        verify(!turn.channelInCombo.isIndexDisabled(0))
        compare(turn.channelInCombo.getModelText(0), "Пин 13, вход #1")
    }

    // CAN: stored with the input; the inversion stays, the pull-up goes
    function test_lampToCan() {
        store(dash.extra.lamps[5], dashInputs, 4, true, true)
        dash.extra.customCan.canDigitalInputs[5].inputName = "Дальний"
        var page = openPage("lampsConfigDialog")
        var beam = row(page, "lamp_5")
        compare(beam.channelInCombo.currentText, "Пин 28, вход #5")
        verify(beam.invertCheckbox.checked && beam.pulUpCheckbox.checked)
        pick(beam.channelTypeCombo, 2)
        compare(fields(dash.extra.lamps[5]), [dashInputs, 4, true, true])
        compare(texts(beam.channelInCombo).slice(4, 6), ["#5 без имени", "#6 Дальний"])
        verify(!beam.channelInCombo.uppercase, "the inputs' names as they are written")
        pick(beam.channelInCombo, 5)
        compare(fields(dash.extra.lamps[5]), [VeskoEnums.ChannelType_VeskoCanbusDigitalInput, 5, true, false])
        verify(!beam.pulUpCheckbox.checked && beam.invertCheckbox.checked)
        // several lamps may share a CAN input
        var abs = row(page, "lamp_1")
        pick(abs.channelTypeCombo, 2)
        verify(!abs.channelInCombo.isIndexDisabled(5))
    }

    // two lamps stored on one input both open marked; nothing is written, and
    // as nothing waits for a choice the page is left without a question
    function test_storedConflictOpensMarked() {
        store(dash.extra.lamps[1], dashInputs, 3, false, false)
        store(dash.extra.lamps[6], dashInputs, 3, false, false)
        var page = openPage("lampsConfigDialog")
        for (var l = 0; l < 2; ++l) {
            var r = row(page, l === 0 ? "lamp_1" : "lamp_6")
            verify(r.channelInCombo.focusHighlight, "marked")
            verify(!r.hasUnselectedCombo, "no choice waits")
        }
        compare(row(page, "lamp_6").channelInCombo.currentText,
                "Пин 5, вход #4 — занят индикатором: Неисправность ABS")
        compare(dash.hasChanges, false)
        page.backAction()
        tryVerify(function() { return stack.currentItem !== page })
        compare(findChild(window.contentItem, "messageBox"), null)
    }

    // the question on leaving; the lamp keeps its previous channel; a reload drops the marks
    function test_leaveGuardAndReload() {
        store(dash.extra.lamps[1], dashInputs, 4, true, true)
        var page = openPage("lampsConfigDialog")
        var abs = row(page, "lamp_1")
        pick(abs.channelTypeCombo, 2)
        verify(abs.hasUnselectedCombo)
        page.backAction()
        var box = messageBox()
        compare(box.dialogTitle, "Внимание")
        compare(box.dialogText, "Некоторые изменения не будут применены\n\nВы не выбрали пункт списка\n(отмечено красным цветом)!\n\nВсе равно выйти?")
        box.cancelClicked()
        tryVerify(function() { return findChild(window.contentItem, "messageBox") === null })
        compare(stack.currentItem, page)
        window.kernel.newConfigDownloadedFromVesko()
        abs = row(page, "lamp_1")
        verify(!abs.hasUnselectedCombo)
        compare(abs.channelTypeCombo.currentText, "Цифровые входы Vesko")
        pick(abs.channelTypeCombo, 2)
        page.backAction()
        messageBox().acceptClicked()
        tryVerify(function() { return stack.currentItem !== page })
        compare(fields(dash.extra.lamps[1]), [dashInputs, 4, true, true])
    }

    // a stored type or input the lists do not offer shows no row and is not a pending choice
    function test_unofferedStoredValues() {
        store(dash.extra.lamps[3], VeskoEnums.ChannelType_Keypad1, 2, true, false)
        store(dash.extra.lamps[4], dashInputs, 1, false, false)
        var page = openPage("lampsConfigDialog")
        var right = row(page, "lamp_3")
        compare(right.channelTypeCombo.currentIndex, -1)
        verify(!right.channelInCombo.visible)
        var park = row(page, "lamp_4")
        compare(park.channelInCombo.currentIndex, -1)
        verify(!park.hasUnselectedCombo)
        compare(page.checkProblems(), false)
        compare(dash.hasChanges, false)
        compare(fields(dash.extra.lamps[3]), [VeskoEnums.ChannelType_Keypad1, 2, true, false])
    }

    // the PDM outputs are offered once a lamp uses them, also on a later fill
    function test_pdmOutputsOffered() {
        var page = openPage("gearDigitalInputsDialog")
        var n = row(page, "lamp_32")
        compare(n.channelTypeCombo.count, 3)
        store(dash.extra.lamps[60], VeskoEnums.ChannelType_PdmOutputState, 6, false, false)
        DevSettings.pdm.outputs[6].outputName = "Вентилятор"
        window.kernel.newConfigDownloadedFromVesko()
        n = row(page, "lamp_32")
        compare(n.channelTypeCombo.count, 4)
        pick(n.channelTypeCombo, 3)
        compare(n.channelInCombo.count, 30)
        compare(n.channelInCombo.getModelText(6), "Выход #7 Вентилятор")
        DevSettings.pdm.outputs[6].outputName = ""
    }

    // on the gear page an input a gear lamp holds is named by its gear; refused with a notice
    function test_gearPage() {
        store(dash.extra.lamps[37], dashInputs, 5, false, false)
        var relayed = 0
        var page = openPage("gearDigitalInputsDialog")
        page.digitalInputsBusyStateChanged.connect(function() { ++relayed })
        compare(page.dialogTitle.text, "Настройка передач")
        var r = row(page, "lamp_33")
        compare(row(page, "lamp_37").caption, "Первая передача")
        pick(r.channelTypeCombo, 1)
        compare(r.channelInCombo.getModelText(3), "Пин 11, вход #6 — занят индикатором: Первая передача")
        r.channelInModel.setProperty(3, "disabled", false)
        pick(r.channelInCombo, 3)
        verify(r.hasUnselectedCombo)
        var notice = null
        tryVerify(function() { notice = findChild(window.contentItem, "infoDialog"); return notice !== null })
        compare(notice.infoMessageText, "данный вход занят, Первая передача\n\nизменения не будут сохранены")
        pick(r.channelInCombo, 4)
        compare(fields(dash.extra.lamps[33]), [dashInputs, 6, false, false])
        verify(relayed > 0)
    }

    // an action switched to a keypad keeps its whole input until a button is chosen
    function test_actionKeepsInputWhilePending() {
        store(dash.extra.actions[2], dashInputs, 4, true, true)
        dash.extra.keypads[0].keypadType = VeskoEnums.Device_Keypad7
        dash.extra.keypads[0].keypadConfigBits = 1
        var page = openPage("actionsConfigDialog")
        compare(page.dialogTitle.text, "Настройка действий")
        var peaks = row(page, "action_2")
        compare(peaks.caption, "Сброс пиков")
        compare(peaks.channelTypeCombo.getModelText(3), "Кейпад 1 -> Vesko 1x7")
        compare(peaks.channelTypeCombo.getModelText(4), "Кейпад 2 -> нет")
        verify(peaks.invertCheckbox.checked && peaks.pulUpCheckbox.checked)
        pick(peaks.channelTypeCombo, 3)
        compare(fields(dash.extra.actions[2]), [dashInputs, 4, true, true])
        compare(dash.hasChanges, false)
        compare(texts(peaks.channelInCombo).length, 7)
        page.backAction()
        messageBox().acceptClicked()
        tryVerify(function() { return stack.currentItem !== page })
        compare(fields(dash.extra.actions[2]), [dashInputs, 4, true, true])
        compare(dash.hasChanges, false)
    }

    function test_actionStoresButton() {
        store(dash.extra.actions[2], dashInputs, 4, true, true)
        var page = openPage("actionsConfigDialog")
        // "Нет" on an unassigned action changes nothing and raises nothing
        pick(row(page, "action_0").channelTypeCombo, 0)
        compare(dash.hasChanges, false)
        var peaks = row(page, "action_2")
        var warn = row(page, "action_1")
        pick(warn.channelTypeCombo, 1)
        compare(warn.channelInCombo.getModelText(2), "Пин 28, вход #5 — занят действием: Сброс пиков")
        pick(peaks.channelTypeCombo, 3)
        verify(!peaks.invertCheckbox.parent.visible) // the boxes belong to the dash inputs
        pick(peaks.channelInCombo, 2)
        compare(fields(dash.extra.actions[2]), [VeskoEnums.ChannelType_Keypad1, 2, false, false])
        verify(dash.extraSettingsHasChanges)
        verify(!warn.channelInCombo.isIndexDisabled(2))
    }

    // module bytes: shown, chosen, and an id without a row kept on inversion
    function test_modulePage() {
        dash.commonSettings.input16ChannelModuleSettings = [0x85, 0x20, 0x9E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
        var page = openPage("moduleDigitalInputsDialog")
        compare(page.dialogTitle.text, "Настройка кнопок и других логических входов")
        var list = findChild(page, "inputsList")
        tryVerify(function() { return list.itemAtIndex(2) !== null })
        var r0 = list.itemAtIndex(0)
        var c0 = findChild(r0, "indicatorCombo")
        compare(c0.currentText, "Лампа дальнего света")
        verify(findChild(r0, "invertedBox").checked)
        compare(findChild(list.itemAtIndex(1), "indicatorCombo").currentIndex, 25)
        compare(dash.hasChanges, false)
        var r2 = list.itemAtIndex(2)
        compare(findChild(r2, "indicatorCombo").currentIndex, -1)
        var box = findChild(r2, "invertedBox")
        mouseClick(box)
        compare(dash.commonSettings.input16ChannelModuleSettings[2], 0x1E)
        verify(dash.commonSettingsHasChanges)
        var r3 = list.itemAtIndex(3)
        mouseClick(findChild(r3, "invertedBox"))
        pick(findChild(r3, "indicatorCombo"), 26)
        compare(dash.commonSettings.input16ChannelModuleSettings[3], 0xA1)
        compare(dash.commonSettings.input16ChannelModuleSettings[0], 0x85)
    }

    // a fan on a blank-named gauge opens as it is; a new fan takes the first source
    function test_outputsPage() {
        var c = dash.commonSettings
        c.setFansSettingsValue(0, 0, 1)
        c.setFansSettingsValue(0, 1, 105)
        c.setFansSettingsValue(0, 4, 7)
        c.setFansSettingsValue(1, 0, 0)
        c.setFansSettingsValue(1, 1, 0)
        dash.customSensors[4].customShortName = "Масло кпп"
        var first = c.fansSettings[0]
        var second = c.fansSettings[1]
        var page = openPage("outputPortConfig")
        compare(page.dialogTitle.text, "Здесь можно управлять настройками выходов")
        var out1 = findChild(page, "output_0")
        var out2 = findChild(page, "output_1")
        compare(out1.modeCombo.currentText, "Вентилятор(Гистерезис)")
        compare(out1.sourceCombo.currentIndex, -1)
        compare(out1.sourceCombo.count, 9)
        verify(out1.sourceCombo.getModelText(8).indexOf("Масло кпп") >= 0)
        compare(c.fansSettings[0], first)
        compare(dash.hasChanges, false)
        compare(out2.sourceCombo.currentText, "-------")
        verify(!out2.sourceCombo.enabled)

        pick(out2.modeCombo, 1)
        compare(c.fansSettings[1].slice(0, 2), [1, 3])
        compare(out2.sourceCombo.currentIndex, 0)
        verify(out2.sourceCombo.enabled)
        verify(dash.commonSettingsHasChanges)
        out2.onField.text = "90"
        compare(c.fansSettings[1][2], 90)
        out2.onField.text = "251"
        compare(c.fansSettings[1][2], 90)
        pick(out2.modeCombo, 0)
        compare(c.fansSettings[1], [0, 0, 90, second[3], second[4]])
        // the user's choice of source
        pick(out1.sourceCombo, 1)
        compare(c.fansSettings[0], [1, 2, first[2], first[3], 7])
        compare(Shown.faceText(out1.sourceCombo), dash.sensors[2].sensorName.toUpperCase())
        // the closed list shows a gauge's name as written
        pick(out1.sourceCombo, 8)
        compare(c.fansSettings[0][1], 104)
        compare(Shown.faceText(out1.sourceCombo), "Масло кпп")
        // settings received anew are shown at once
        c.setFansSettingsValue(2, 0, 1)
        c.setFansSettingsValue(2, 1, 17)
        window.kernel.newConfigDownloadedFromVesko()
        compare(findChild(page, "output_2").sourceCombo.currentText, dash.sensors[17].sensorName)
    }
}
