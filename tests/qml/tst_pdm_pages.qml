import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "shellprefs.js" as ShellPrefs
import "Shields.js" as Shields

// The PDM pages on the real kernel and models, offline: the settings menu and
// its inline editors, the inputs page, the outputs list and the output page.
TestCase {
    id: tc
    name: "PdmPages"
    when: windowShown

    property var window: null
    property var stack: null
    property var pdm: null

    function init() {
        failOnWarning(/./)
        AppSettings.lastDeviceIdSelected = 4
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.kernel.loadDefaultPdmSettings(false)
        pdm = DevSettings.pdm
        verify(!pdm.hasChanges)
    }
    function cleanup() {
        var s = window ? findChild(window.contentItem, "settingsStack") : null
        if (s)
            s.destroy()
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

    // a page that has faded in, its lists laid out
    function settled(page) {
        tryVerify(function() { return !stack.busy && page.opacity === 1 && page.width > 0 }, 3000)
        waitForRendering(page)
        return page
    }
    function openMenu() {
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = findChild(window.contentItem, "settingsStack")
        verify(stack)
        compare(stack.currentItem.objectName, "PdmSettingsDialog")
        return settled(stack.currentItem)
    }
    function push(pageId, props) {
        openMenu()
        var page = stack.push(stack.pages[pageId], props ? props : {})
        verify(page)
        return settled(page)
    }
    // rows past the view are made in the list's cache between frames, late on a
    // loaded machine or under the sanitizer
    function rowAt(list, i) {
        tryVerify(function() { return list.itemAtIndex(i) !== null }, 10000, "row " + i)
        return list.itemAtIndex(i)
    }
    function messageBox() {
        var box = null
        tryVerify(function() { box = findChild(window.contentItem, "messageBox"); return box !== null })
        return box
    }
    function overlays(objectName) {
        var found = []
        var items = window.contentItem.children
        for (var i = 0; i < items.length; ++i) {
            if (items[i].objectName === objectName)
                found.push(items[i])
        }
        return found
    }
    // a menu row, scrolled into view
    function row(page, name) {
        var r = null
        tryVerify(function() { r = findChild(page, name); return r !== null }, 2000, name)
        var list = findChild(page, "menuListView")
        for (var i = 0; i < list.count; ++i) {
            if (list.itemAtIndex(i) === r)
                list.positionViewAtIndex(i, ListView.Center)
        }
        waitForRendering(list)
        return r
    }

    // ---- settings menu ----

    function test_menuRowsAndPasswordRow() {
        var page = openMenu()
        var list = findChild(page, "menuListView")
        compare(list.count, 16)
        var order = []
        for (var i = 0; i < list.count; ++i)
            order.push(rowAt(list, i).idd)
        compare(order, [0, 1, 2, 3, 16, 4, 15, 5, 6, 14, 13, 11, 18, 8, 10, 9])
        // the inline editors exist only on their rows
        compare(findChild(row(page, "menuRow0"), "pwmFreqSpinBox"), null)
        verify(findChild(row(page, "menuRow14"), "pwmFreqSpinBox"))
        verify(findChild(row(page, "menuRow15"), "ecuCombo"))
        compare(findChild(row(page, "menuRow5"), "canBusSpeedCombo"), null)

        var password = row(page, "menuRow18")
        compare(findChild(password, "menuItemTitle").text, "Установить парольную защиту настроек")
        mouseClick(password)
        var dialogs = overlays("PdmPasswordSettingsDialog")
        compare(dialogs.length, 1)
        compare(dialogs[0].isSetPassword, true)
        dialogs[0].destroy()
        wait(0)

        pdm.other.isPasswordProtectionSet = true
        compare(findChild(password, "menuItemTitle").text, "Парольная защита настроек уже установлена")
        mouseClick(password)
        compare(overlays("PdmPasswordSettingsDialog").length, 0)
        compare(overlays("SyncDialog").length, 1)
        compare(overlays("SyncDialog")[0].extra, true)
    }

    // "Ok" of a notice over a menu row: the click that closes it, and a second
    // one while it fades, stop at the notice; the row beneath opens only once
    // the notice has gone.
    function test_noticeOkDoesNotReachTheRowBeneath() {
        var page = openMenu()
        var list = findChild(page, "menuListView")
        window.infoDialog("Настройки НЕ записаны в устройство")
        var notice = null
        tryVerify(function() { notice = overlays("infoDialog")[0]; return notice && notice.opacity === 1 })
        var ok = findChild(notice, "okButton")
        var at = ok.mapToItem(window.contentItem, ok.width / 2, ok.height / 2)
        // the password row, which opens its panel, under the notice's "Ok"
        var password = row(page, "menuRow18")
        var inView = window.contentItem.mapToItem(list, at.x, at.y)
        list.contentY = password.y + password.height / 2 - inView.y
        waitForRendering(list)
        var inList = window.contentItem.mapToItem(list.contentItem, at.x, at.y)
        compare(list.itemAt(inList.x, inList.y), password)

        mouseClick(window.contentItem, at.x, at.y)
        mouseClick(window.contentItem, at.x, at.y)
        tryVerify(function() { return overlays("infoDialog").length === 0 }, 3000)
        compare(overlays("PdmPasswordSettingsDialog").length, 0)
        compare(stack.depth, 1)

        // the same click with no notice over the row opens it, once the
        // double-click time of the click on "Ok" has run out
        Shields.gone(tc, window.contentItem)
        mouseClick(window.contentItem, at.x, at.y)
        tryVerify(function() { return overlays("PdmPasswordSettingsDialog").length === 1 }, 3000,
                  "the row beneath opens")
    }

    function test_unknownStoredChoices() {
        pdm.other.canbusBaud = 255
        pdm.other.ecuProtocol = 1
        var page = openMenu()
        var baud = findChild(page, "canBusSpeedCombo")
        var ecu = findChild(page, "ecuCombo")
        // open for a choice, nothing selected, nothing written
        compare(baud.enabled, true)
        compare(baud.currentIndex, -1)
        compare(ecu.enabled, true)
        compare(ecu.currentIndex, -1)
        compare(pdm.otherHasChanges, false)
        compare(pdm.other.canbusBaud, 255)
        // the user's choice writes
        baud.currentIndex = 2
        compare(pdm.other.canbusBaud, 2)
        ecu.currentIndex = 7
        compare(pdm.other.ecuProtocol, 13)
        compare(pdm.otherHasChanges, true)
        verify(page.applyButtonRight.visible)
    }

    // A stored value no box can show is shown corrected and grey, only offered:
    // opening the menu (also right after a download) changes nothing and raises no
    // flag; the first step of the box stores its value with the flag.
    function test_pwmFrequency_data() {
        return [
            { tag: "stored 0", stored: 0, shown: 17000, unset: true },
            { tag: "stored 30000", stored: 30000, shown: 25000, unset: true },
            { tag: "stored 13000", stored: 13000, shown: 13000, unset: false }
        ]
    }
    function test_pwmFrequency(d) {
        pdm.other.pwmFreq = d.stored
        var menu = openMenu()
        var spin = findChild(menu, "pwmFreqSpinBox")
        compare(spin.value, d.shown)
        compare(spin.displayText, d.shown + " Гц")
        compare(spin.unset, d.unset)
        compare(pdm.other.pwmFreq, d.stored)
        compare(pdm.otherHasChanges, false)
        verify(!menu.applyButtonRight.visible)
        // the first change stores what the box shows, with the flag
        mouseClick(spin.plusButton)
        mouseClick(spin.minusButton)
        compare(pdm.other.pwmFreq, d.shown === 25000 ? 24900 : d.shown)
        compare(spin.unset, false)
        compare(pdm.otherHasChanges, true)
        // stepping: 1 below 100, then 100; the minimum is 2
        spin.value = 100
        mouseClick(spin.minusButton)
        compare(pdm.other.pwmFreq, 2)
        spin.value = 99
        mouseClick(spin.plusButton)
        compare(pdm.other.pwmFreq, 100)
    }

    function test_backWithChanges_data() {
        return [
            { tag: "Нет, Удалить", apply: false },
            { tag: "Применить", apply: true }
        ]
    }
    function test_backWithChanges(d) {
        var page = openMenu()
        pdm.inputs[0].inputName = "Стартер"
        pdm.inputsHasChanges = true
        page.backAction()
        var box = messageBox()
        compare(box.dialogText, "Применить изменения?")
        compare(box.cancelBtnText, "Нет, Удалить")
        if (d.apply)
            box.acceptClicked()
        else
            box.cancelClicked()
        compare(pdm.hasChanges, false)
        compare(pdm.inputs[0].inputName, d.apply ? "Стартер" : "")
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 2000)
    }

    function test_backWithoutChangesCloses() {
        var page = openMenu()
        page.backAction()
        compare(findChild(window.contentItem, "messageBox"), null)
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 2000)
    }

    // The keyboard on the menu: Tab reaches the rows that open a page (not the
    // CAN, ECU and PWM rows, whose own controls act), Enter opens the page,
    // Escape comes back
    function test_menuRowsByKeyboard() {
        window.requestActivate()
        tryVerify(function() { return window.active }, 3000, "the window is active: keys reach it")
        var page = openMenu()
        var outputs = findChild(row(page, "menuRow2"), "rowTapArea")
        verify(outputs.activeFocusOnTab)
        verify(!findChild(row(page, "menuRow14"), "rowTapArea").activeFocusOnTab, "the PWM row acts through its box")
        verify(!findChild(row(page, "menuRow15"), "rowTapArea").activeFocusOnTab, "the ECU row acts through its combos")
        for (var i = 0; i < 40 && !outputs.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(outputs.activeFocus, "Tab reaches the outputs row")
        verify(outputs.focusRing.visible)
        keyClick(Qt.Key_Space)
        tryCompare(stack, "depth", 2)
        settled(stack.currentItem)
        keyClick(Qt.Key_Escape)
        tryCompare(stack, "depth", 1)
        tryVerify(function() { return page.holdsFocus }, 3000, "the menu takes the keys again")
    }

    function test_resetOffline() {
        pdm.other.canbusBaud = 1
        pdm.other.ecuProtocol = 13
        pdm.other.pwmFreq = 500
        AppSettings.canInputMessagesIdFormatIsHex = [1, 0]
        var page = openMenu()
        mouseClick(row(page, "menuRow8"))
        var box = messageBox()
        compare(box.dialogText, "Вы действительно хотите сбросить настройки PDM?")
        box.acceptClicked()
        compare(AppSettings.canInputMessagesIdFormatIsHex.length, 0)
        compare(AppSettings.canOutputMessagesIdFormatIsHex.length, 0)
        compare(pdm.hasChanges, false)
        // the rows are built anew from the defaults
        wait(0)
        compare(findChild(row(page, "menuRow15"), "canBusSpeedCombo").currentText, "1 Mbit")
        compare(findChild(row(page, "menuRow15"), "ecuCombo").currentText, "Не выбрано")
        compare(findChild(row(page, "menuRow14"), "pwmFreqSpinBox").value, 13000)
        compare(findChild(row(page, "menuRow16"), "itemDescription").text, " УСЛОВИЕ НЕ НАЗНАЧЕНО")
        compare(findChild(row(page, "menuRow18"), "menuItemTitle").text, "Установить парольную защиту настроек")
        verify(!page.applyButtonRight.visible)
    }

    // ---- inputs ----

    function test_inputs() {
        var page = push("pdmInputsSettings")
        var list = findChild(page, "listOfInputs")
        compare(list.count, 20)
        var first = rowAt(list, 0)
        compare(findChild(first, "itemTitle").text, "       Вход #1 пин A-33")
        var combo = findChild(first, "inputConfigCombo")
        combo.currentIndex = 3
        compare(pdm.inputs[0].config, 1)
        compare(combo.comboColor, "#2385b2")
        combo.currentIndex = 1
        compare(pdm.inputs[0].config, 4)
        compare(combo.comboColor, "#83221d")
        compare(pdm.inputsHasChanges, true)

        // the boot input keeps mode 7, which its list lacks, until a choice
        var boot = rowAt(list, 19)
        compare(findChild(boot, "inputConfigCombo").currentIndex, -1)
        compare(findChild(boot, "inputConfigCombo").enabled, true)
        compare(pdm.inputs[19].config, 7)
        compare(findChild(boot, "inputNameField").enabled, false)
        compare(findChild(boot, "inputNameField").text, "Служеб. кнопка")

        // names: every keystroke writes; 31 bytes of UTF-8 at the most
        var field = findChild(rowAt(list, 2), "inputNameField")
        field.text = "Вентилятор"
        compare(pdm.inputs[2].inputName, "Вентилятор")
        field.text = "ВентиляторВентиляторW"
        compare(field.text, "ВентиляторВентиляторW".substring(0, 15))
        compare(pdm.inputs[2].inputName, "ВентиляторВенти")
    }

    // The mode list reached with Tab and moved with the arrow keys: the mode
    // that cannot be chosen yet is passed over, a step with nothing to choose
    // changes nothing, and the change flag goes up only for a new mode.
    function test_inputModeByKeys_data() {
        return [
            { tag: "down passes the analog mode", config: 4, key: Qt.Key_Down, index: 3, stored: 1, changed: true },
            { tag: "up passes it back", config: 1, key: Qt.Key_Up, index: 1, stored: 4, changed: true },
            { tag: "down below the last mode is refused", config: 1, key: Qt.Key_Down, index: 3, stored: 1, changed: false },
            { tag: "up above the first mode is refused", config: 0, key: Qt.Key_Up, index: 0, stored: 0, changed: false }
        ]
    }
    function test_inputModeByKeys(d) {
        pdm.inputs[0].config = d.config
        var page = push("pdmInputsSettings")
        verify(!pdm.inputsHasChanges)
        var combo = findChild(rowAt(findChild(page, "listOfInputs"), 0), "inputConfigCombo")
        tryVerify(function() { return combo.enabled })
        combo.forceActiveFocus()
        keyClick(d.key)
        compare(combo.currentIndex, d.index)
        compare(pdm.inputs[0].config, d.stored)
        compare(pdm.inputsHasChanges, d.changed)
        compare(page.applyButtonRight.visible, d.changed)
    }

    // ---- outputs list ----

    function test_outputsList() {
        pdm.outputs[0].outputName = "Насос"
        pdm.outputs[0].maxCurrent = 20
        var page = push("pdmOutputsList")
        var list = findChild(page, "listOfOutputs")
        compare(list.count, 30)
        var r = rowAt(list, 0)
        compare(findChild(r, "itemTitle").text, "  #1 ")
        verify(findChild(r, "limitLbl").visible)
        verify(findChild(r, "limitLbl").text.indexOf("Лимит: <font color='#000000'>20A</font>") === 0)
        compare(findChild(rowAt(list, 28), "itemDescription").text, "Выход 15A ШИМ\nпин " + window.pdmDescription["outputPins"][28])
        // an output without a name cannot be configured
        compare(findChild(rowAt(list, 1), "configBtn").enabled, false)
        // typed names are stored without outer blanks
        findChild(rowAt(list, 1), "nameField").text = "  Фары "
        compare(pdm.outputs[1].outputName, "Фары")
        compare(findChild(rowAt(list, 1), "configBtn").enabled, true)
    }

    // A value the output's page cannot show (239 A on a 25 A output) is marked on
    // the list and kept through a rename, up to the saved record.
    function test_renameKeepsOutOfRange() {
        pdm.outputs[0].outputName = "Насос"
        pdm.outputs[0].maxCurrent = 20
        var o = pdm.outputs[3]
        o.outputName = "Фары"
        o.maxCurrent = 239
        var page = push("pdmOutputsList")
        var list = findChild(page, "listOfOutputs")
        var mark = findChild(rowAt(list, 3), "rangeMark")
        verify(mark.visible)
        compare(mark.text, "вне допустимого диапазона")
        verify(!findChild(rowAt(list, 0), "rangeMark").visible)
        findChild(rowAt(list, 3), "nameField").text = "Фары левые"
        compare(o.outputName, "Фары левые")
        compare(o.maxCurrent, 239)
        verify(pdm.outputsHasChanges)
        verify(mark.visible)
        window.kernel.applyNewPdmSettings()
        compare(new Uint8Array(LinkTest.kernelBlock(window.kernel, true))[4096 + 92 * 3 + 39], 239)
        // changed on its page, the value is in range and the mark goes
        o.maxCurrent = 25
        verify(!mark.visible)
    }

    function test_deleteOutput_data() {
        return [
            { tag: "with conditions", count: 2, functionsFlag: true },
            { tag: "without conditions", count: 0, functionsFlag: false }
        ]
    }
    function test_deleteOutput(d) {
        pdm.outputs[4].outputName = "Вентилятор"
        pdm.outputs[4].functionsCount = d.count
        var page = push("pdmOutputsList")
        var list = findChild(page, "listOfOutputs")
        mouseClick(findChild(rowAt(list, 4), "clearBtn"))
        var box = messageBox()
        // the program's words in capitals, the output's name as written
        compare(findChild(box.contentItem, "dialogTextLabel").text,
                "ВЫ ДЕЙСТВИТЕЛЬНО ХОТИТЕ УДАЛИТЬ НАСТРОЙКИ ВЫХОДА 5 Вентилятор ?")
        box.acceptClicked()
        compare(pdm.functionsHasChanges, d.functionsFlag)
        compare(pdm.outputsHasChanges, true)
        compare(pdm.outputs[4].outputName, "")
        var r = rowAt(list, 4)
        compare(findChild(r, "nameField").text, "")
        compare(findChild(r, "configBtn").enabled, false)
        compare(findChild(r, "clearBtn").enabled, false)
        compare(findChild(r, "limitLbl").visible, false)
        verify(page.applyButtonRight.visible)
    }

    // ---- output page: parameters ----

    function test_limitPushesPeak() {
        var o = pdm.outputs[0]
        o.maxCurrent = 20
        o.maxInrushCurrent = 21
        var page = push("pdmOutputSettingsDialog", { currOutput: 0 })
        var limit = findChild(page, "maximumCurrentSlider")
        var peak = findChild(page, "maximumInrushCurrentSlider")
        compare(limit.value, 20)
        compare(peak.value, 21)
        compare(pdm.hasChanges, false)
        mouseClick(findChild(limit, "plBtn"))
        compare(o.maxCurrent, 21)
        compare(o.maxInrushCurrent, 22)
        compare(pdm.outputsHasChanges, true)
    }

    // An empty record opens with values its controls can show, grey and only
    // offered: opening changes nothing. The first edit of the output takes them all
    // as shown, with the outputs' flag: what Apply writes is what was shown.
    function test_outputOffersStartingValues_data() {
        return [
            { tag: "restart switch", edit: function(page) { findChild(page, "alwaysRetryCheckbox").checked = false },
              retryCount: 3 },
            { tag: "peak current", edit: function(page) { mouseClick(findChild(findChild(page, "maximumInrushCurrentSlider"), "plBtn")) },
              retryCount: 255, peak: 41 },
            { tag: "master switch", edit: function(page) { findChild(page, "shutdownWithMasterShutdownCheckbox").checked = true },
              retryCount: 255 }
        ]
    }
    function test_outputOffersStartingValues(d) {
        var o = pdm.outputs[2]
        o.maxCurrent = 0
        o.maxInrushCurrent = 0
        o.inrushDelay = 50
        o.retryDelay = 0
        o.minDuty = 0
        o.retryCount = 255
        o.configBits = 0
        var page = push("pdmOutputSettingsDialog", { currOutput: 2 })
        compare(findChild(page, "maximumCurrentSlider").valueText, "5A")
        compare(findChild(page, "maximumInrushCurrentSlider").valueText, "40A")
        compare(findChild(page, "inrushDelaySlider").valueText, "1.00 с")
        compare(findChild(page, "retryDelaySlider").valueText, "1.00 с")
        var grey = ["maximumCurrentSlider", "maximumInrushCurrentSlider", "inrushDelaySlider", "retryDelaySlider"]
        for (var i = 0; i < grey.length; ++i)
            verify(findChild(page, grey[i]).unset, grey[i] + " is marked as not set")
        verify(findChild(page, "offeredNote").visible)
        compare(findChild(page, "alwaysRetryCheckbox").checked, true)
        compare(findChild(page, "retryCountSpinBox").visible, false)
        compare(findChild(page, "isPwmModeCheckbox").visible, false)
        wait(50) // nothing comes later either
        compare(pdm.hasChanges, false)
        compare([o.maxCurrent, o.maxInrushCurrent, o.inrushDelay, o.retryDelay, o.minDuty], [0, 0, 50, 0, 0])
        verify(!page.applyButtonRight.visible)

        d.edit(page)
        compare([o.maxCurrent, o.maxInrushCurrent, o.inrushDelay, o.retryDelay], [5, d.peak || 40, 1000, 1000])
        compare(o.minDuty, 0, "the hidden duty box offers nothing")
        compare(o.retryCount, d.retryCount)
        compare(pdm.outputsHasChanges, true)
        verify(page.applyButtonRight.visible)
        for (i = 0; i < grey.length; ++i)
            verify(!findChild(page, grey[i]).unset, grey[i] + " holds its value")
        compare(findChild(page, "offeredNote").opacity, 0)
    }

    // The note over grey values says what the PDM holds and when they are
    // written; it keeps its place when they are taken, so the column does not move
    // under the pointer.
    function test_offeredNote_data() {
        return [
            { tag: "empty record", limit: 0, peak: 0,
              note: "Выход не настроен в PDM (0 А). Серые значения будут записаны после первого изменения",
              shown: "5A", taken: [6, 40] },
            { tag: "limit out of range", limit: 239, peak: 240,
              note: "Допустимый ток в PDM — вне допустимого диапазона: 239 А\n"
                    + "Допустимый пиковый ток в PDM — вне допустимого диапазона: 240 А\n"
                    + "Эти значения останутся в PDM без изменений, пока вы их не измените",
              shown: "25A", taken: [24, 240], peakStillGrey: true },
            { tag: "peak time unset", limit: 20, peak: 80, peakTime: 0,
              note: "Серые значения не заданы в PDM и будут записаны после первого изменения",
              shown: "20A", taken: [21, 80] }
        ]
    }
    function test_offeredNote(d) {
        var o = pdm.outputs[0]
        o.outputName = "Фары"
        o.maxCurrent = d.limit
        o.maxInrushCurrent = d.peak
        o.inrushDelay = d.peakTime === undefined ? 1500 : d.peakTime
        o.retryDelay = 2000
        o.retryCount = 3
        var page = push("pdmOutputSettingsDialog", { currOutput: 0 })
        var note = findChild(page, "offeredNote")
        compare(note.text, d.note)
        verify(note.visible && note.opacity === 1)
        var limit = findChild(page, "maximumCurrentSlider")
        compare(limit.valueText, d.shown)
        verify(limit.unset === (d.limit !== 20))
        compare(pdm.hasChanges, false)
        var y = limit.mapToItem(page, 0, 0).y
        mouseClick(findChild(limit, d.limit === 239 ? "minBtn" : "plBtn"))
        compare([o.maxCurrent, o.maxInrushCurrent], d.taken)
        compare(o.inrushDelay, d.peakTime === undefined ? 1500 : 1000)
        verify(pdm.outputsHasChanges)
        // a value out of range stays as the PDM holds it, grey, with its note
        compare(findChild(page, "maximumInrushCurrentSlider").unset, d.peakStillGrey === true)
        compare(note.opacity, d.peakStillGrey ? 1 : 0)
        waitForRendering(page)
        compare(limit.mapToItem(page, 0, 0).y, y, "the column stays where it was")
    }

    // An existing condition opened from the output's page, changed (its input
    // 3) and saved.
    function conditionChanged(open) {
        return function(page) {
            open(page)
            var editor = null
            tryVerify(function() {
                editor = findChild(window.contentItem, "InternalFunctionSettingsDialog")
                return editor !== null
            }, 3000)
            tryCompare(editor, "opacity", 1)
            var slot = editor.thisFunctionId
            var inputs = findChild(editor, "inChannelComboBox")
            verify(inputs.enabled)
            inputs.currentIndex = 3
            verify(editor.saveButton.enabled)
            mouseClick(editor.saveButton)
            tryVerify(function() { return findChild(window.contentItem, "InternalFunctionSettingsDialog") === null }, 3000)
            compare(pdm.functions[slot].inChannel, 3, "the condition is written")
        }
    }

    // Every edit of an output, whatever control or list makes it, takes the values
    // its page offers for those the output holds none of, and leaves one outside
    // its control's range (a retry count of 100) as it is: Apply writes what the
    // page showed and nothing the user did not change.
    function test_everyOutputEditTakesOfferedValues_data() {
        var rowButton = function(name, index) {
            return function(page) {
                var list = findChild(page, "listOfFunctions")
                mouseClick(findChild(rowAt(list, index), name))
            }
        }
        var dutyButton = function(name, level) {
            return function(page) {
                page.normalFuncTab = false
                var list = findChild(page, "listOfPwmFunctions")
                var r = null
                tryVerify(function() { r = findChild(list, "dutyRow" + level); return r !== null })
                list.positionViewAtIndex(level, ListView.Center)
                waitForRendering(list)
                mouseClick(findChild(r, name))
            }
        }
        return [
            { tag: "operator И/Или", edit: function(page) {
                findChild(rowAt(findChild(page, "listOfFunctions"), 1), "orAndComboBox").currentIndex = 1 } },
            { tag: "condition deleted", edit: rowButton("deleteFuncBtn", 1) },
            { tag: "condition up", edit: rowButton("upFuncBtn", 2) },
            { tag: "condition down", edit: rowButton("downFuncBtn", 0) },
            { tag: "duty condition deleted", pwm: true, edit: dutyButton("deletePwmFuncBtn", 2) },
            { tag: "duty condition up", pwm: true, edit: dutyButton("upPwmFuncBtn", 2) },
            { tag: "duty condition down", pwm: true, edit: dutyButton("downPwmFuncBtn", 1) },
            { tag: "master switch", edit: function(page) {
                findChild(page, "shutdownWithMasterShutdownCheckbox").checked = true } },
            { tag: "peak time", edit: function(page) {
                mouseClick(findChild(findChild(page, "inrushDelaySlider"), "plBtn")) }, peakTime: 1100 },
            { tag: "name on the outputs list", list: true },
            { tag: "condition changed by the editor", edit: conditionChanged(function(page) {
                mouseClick(findChild(rowAt(findChild(page, "listOfFunctions"), 1), "itemTitle")) }) },
            { tag: "duty condition changed by the editor", pwm: true, edit: conditionChanged(function(page) {
                page.normalFuncTab = false
                var list = findChild(page, "listOfPwmFunctions")
                var r = null
                tryVerify(function() { r = findChild(list, "dutyRow2"); return r !== null })
                list.positionViewAtIndex(2, ListView.Center)
                waitForRendering(list)
                mouseClick(findChild(r, "dutyCondition")) }) },
            { tag: "condition added by the editor", edit: function(page) {
                var list = findChild(page, "listOfFunctions")
                list.positionViewAtEnd()
                mouseClick(findChild(rowAt(list, 3), "addConditionBtn"))
                var editor = null
                tryVerify(function() {
                    editor = findChild(window.contentItem, "InternalFunctionSettingsDialog")
                    return editor !== null
                }, 3000)
                tryCompare(editor, "opacity", 1)
                verify(editor.saveButton.enabled)
                mouseClick(editor.saveButton)
                compare(pdm.outputs[page.currOutput].functionsCount, 4)
            } }
        ]
    }
    function test_everyOutputEditTakesOfferedValues(d) {
        var index = d.pwm ? 28 : 5
        var o = pdm.outputs[index]
        o.outputName = d.list ? "" : "Фары"
        o.maxCurrent = 0
        o.maxInrushCurrent = 0
        o.inrushDelay = 0
        o.retryDelay = 50
        o.retryCount = 100
        o.minDuty = 0
        for (var f = 10; f <= 12; ++f) {
            pdm.functions[f].configBits = 1 << VeskoEnums.FunctionIsInternal
            pdm.functions[f].inChannelType = 1
            pdm.functions[f].inChannel = f - 10
        }
        if (d.pwm) {
            o.configBits = 1 << VeskoEnums.OutputPwmModeActive
            o.pwmFunctionsOrder = [0, 10, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
            o.pwmFunctionsActiveBits = 0x6
        } else {
            o.configBits = 0
            o.functionsOrder = [10, 11, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
            o.functionsCount = 3
        }
        if (d.list) {
            var listPage = push("pdmOutputsList")
            var field = findChild(rowAt(findChild(listPage, "listOfOutputs"), index), "nameField")
            field.text = "Насос"
            compare(o.outputName, "Насос")
        } else {
            d.edit(push("pdmOutputSettingsDialog", { currOutput: index }))
        }
        compare([o.maxCurrent, o.maxInrushCurrent, o.inrushDelay, o.retryDelay], [5, 40, d.peakTime || 1000, 1000])
        compare(o.minDuty, d.pwm ? 10 : 0, "the duty minimum only in PWM mode")
        compare(o.retryCount, 100, "out of range, kept")
        verify(pdm.outputsHasChanges)
        wait(100) // a moved row's scroll runs two turns later

        // the record as the apply saves it
        window.kernel.applyNewPdmSettings()
        var b = new Uint8Array(LinkTest.kernelBlock(window.kernel, true))
        var at = 4096 + 92 * index
        compare([b[at + 39], b[at + 38], b[at + 36] | (b[at + 37] << 8), b[at + 42] | (b[at + 43] << 8), b[at + 41],
                 b[at + 46]], [5, 40, d.peakTime || 1000, 1000, 100, d.pwm ? 10 : 0])
        compare(pdm.hasChanges, false)
    }

    function test_alwaysRetry() {
        var o = pdm.outputs[2]
        o.retryCount = 255
        var page = push("pdmOutputSettingsDialog", { currOutput: 2 })
        // restarting always off stores 3 attempts, on again 255
        findChild(page, "alwaysRetryCheckbox").checked = false
        compare(o.retryCount, 3)
        compare(findChild(page, "retryCountSpinBox").value, 3)
        findChild(page, "alwaysRetryCheckbox").checked = true
        compare(o.retryCount, 255)
    }

    function test_pwmMode() {
        var o = pdm.outputs[28]
        o.pwmFunctionsOrder = [5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
        o.pwmFunctionsActiveBits = 0x000F
        o.minDuty = 10
        var page = push("pdmOutputSettingsDialog", { currOutput: 28 })
        var pwm = findChild(page, "isPwmModeCheckbox")
        verify(pwm.visible)
        pwm.checked = true
        compare(page.normalFuncTab, false)
        compare(findChild(page, "listOfPwmFunctions").count, 16)
        // raising the minimum duty from 10 to 30 frees levels 0-3
        var minDuty = findChild(page, "minDutySpinBox")
        minDuty.value = 30
        compare(o.minDuty, 30)
        compare(o.pwmFunctionsActiveBits, 0)
        compare(o.pwmFunctionsOrder.slice(0, 4), [0, 0, 0, 0])
        compare(findChild(page, "listOfPwmFunctions").count, 12)
        verify(pdm.functionsHasChanges && pdm.outputsHasChanges)
        // PWM off clears the levels and returns to the switch-on list
        o.pwmFunctionsActiveBits = 0x8000
        pwm.checked = false
        compare(o.pwmFunctionsActiveBits, 0)
        compare(page.normalFuncTab, true)
        compare(findChild(page, "normalAndPwmFunctionsTabs").visible, false)
    }

    // ---- output page: switch-on conditions ----

    // Three conditions 10, 11, 12: the second joined by "Или", the third by "И".
    function conditionPage() {
        var o = pdm.outputs[5]
        o.outputName = "Фары"
        for (var f = 10; f <= 12; ++f) {
            pdm.functions[f].configBits = 1 << VeskoEnums.FunctionIsInternal
            pdm.functions[f].inChannelType = 1
            pdm.functions[f].inChannel = f - 10
        }
        o.functionsOrder = [10, 11, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
        o.functionsCount = 3
        o.operatorsBetweenFunctions = 0x2
        var page = push("pdmOutputSettingsDialog", { currOutput: 5 })
        // the title quotes the output's name as it is written
        var title = findChild(page, "headerTitleText")
        compare(title.text, "НАСТРОЙКА ВЫХОДА #6 Фары")
        compare(title.font.capitalization, Font.MixedCase)
        var list = findChild(page, "listOfFunctions")
        compare(list.count, 4, "three conditions and the add row")
        compare(findChild(rowAt(list, 1), "orAndComboBox").currentText, "Или")
        compare(findChild(rowAt(list, 2), "orAndComboBox").currentText, "И")
        return list
    }

    function test_conditionRows_data() {
        return [
            { tag: "delete the first", row: 0, button: "deleteFuncBtn", order: [11, 12], ops: 0x1, rows: 3 },
            { tag: "delete the second", row: 1, button: "deleteFuncBtn", order: [10, 12], ops: 0x1, rows: 3 },
            { tag: "third up", row: 2, button: "upFuncBtn", order: [10, 12, 11], ops: 0x1, rows: 4 },
            { tag: "second up", row: 1, button: "upFuncBtn", order: [11, 10, 12], ops: 0x2, rows: 4 },
            { tag: "first down", row: 0, button: "downFuncBtn", order: [11, 10, 12], ops: 0x2, rows: 4 }
        ]
    }
    function test_conditionRows(d) {
        var list = conditionPage()
        var o = pdm.outputs[5]
        mouseClick(findChild(rowAt(list, d.row), d.button))
        compare(o.functionsOrder.slice(0, d.order.length), d.order)
        compare(o.functionsCount, d.order.length)
        compare(o.operatorsBetweenFunctions & 0x3, d.ops)
        compare(pdm.outputsHasChanges, true)
        compare(pdm.functionsHasChanges, d.button === "deleteFuncBtn")
        // the rows follow: each condition shows its own operator
        tryCompare(list, "count", d.rows)
        tryVerify(function() {
            for (var i = 1; i < d.order.length; ++i) {
                var want = (d.ops >> (i - 1)) & 1 ? "И" : "Или"
                if (findChild(rowAt(list, i), "orAndComboBox").currentText !== want)
                    return false
            }
            return true
        }, 2000)
        wait(100) // the moved row's scroll runs two turns later
    }

    function test_operatorChoice() {
        var list = conditionPage()
        var o = pdm.outputs[5]
        findChild(rowAt(list, 1), "orAndComboBox").currentIndex = 1
        compare(o.operatorsBetweenFunctions & 0x3, 0x3)
        compare(pdm.outputsHasChanges, true)
        compare(pdm.functionsHasChanges, false)
    }

    function test_seventeenthConditionRefused() {
        var o = pdm.outputs[5]
        o.outputName = "Фары"
        for (var f = 20; f < 36; ++f) {
            pdm.functions[f].configBits = 1 << VeskoEnums.FunctionIsInternal
            pdm.functions[f].inChannelType = 1
        }
        o.functionsOrder = [20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35]
        o.functionsCount = 16
        var page = push("pdmOutputSettingsDialog", { currOutput: 5 })
        var list = findChild(page, "listOfFunctions")
        compare(list.count, 17)
        list.positionViewAtEnd()
        mouseClick(findChild(rowAt(list, 16), "addConditionBtn"))
        var notice = null
        tryVerify(function() { notice = findChild(window.contentItem, "infoDialog"); return notice !== null })
        verify(notice.infoMessageText.indexOf("Лимит 16 строчек!") === 0)
        compare(findChild(window.contentItem, "InternalFunctionSettingsDialog"), null)
    }
}
