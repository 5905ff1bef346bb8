import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs
import "../../qml/utils/Capitals.js" as Capitals

// The keypad pages on the real kernel and models, offline: the model catalogue
// and keypad names of the main window, the keypad page of the PDM and the dash,
// the buttons and lamps page and the extra inputs page.
TestCase {
    id: tc
    name: "KeypadPages"
    when: windowShown

    property var window: null
    property var stack: null
    property var pdm: null
    property var dash: null

    function init() {
        failOnWarning(/./)
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Ostrel
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.kernel.loadDefaultPdmSettings(false)
        window.kernel.loadDefaultExtraSettings()
        pdm = DevSettings.pdm
        dash = DevSettings.dash
        dash.hasChanges = false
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

    function settled(page) {
        tryVerify(function() { return !stack.busy && page.opacity === 1 && page.width > 0 }, 3000)
        waitForRendering(page)
        return page
    }
    function push(pageId, props) {
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = findChild(window.contentItem, "settingsStack")
        verify(stack)
        settled(stack.currentItem)
        var page = stack.push(stack.pages[pageId], props ? props : {})
        verify(page)
        return settled(page)
    }
    function rowAt(list, i) {
        list.positionViewAtIndex(i, ListView.Contain)
        tryVerify(function() { return list.itemAtIndex(i) !== null }, 2000)
        return list.itemAtIndex(i)
    }
    function messageBox() {
        var box = null
        tryVerify(function() { box = findChild(window.contentItem, "messageBox"); return box !== null })
        return box
    }
    function lamp(row, colour) {
        return findChild(row, "lamp_" + colour)
    }
    // a condition in a slot, applied, so that every flag is down
    function condition(slot) {
        var f = pdm.functions[slot]
        f.configBits = 1 << VeskoEnums.FunctionIsInternal
        f.inChannelType = VeskoEnums.ChannelType_Tic124LogicInput
        f.inChannel = 1
    }

    // ---- the catalogue and the keypad names of the main window ----

    function test_catalogueAndNames() {
        var rows = findChild(push("keypadSettinsDialog"), "modelCombo").model
        compare(rows.count, 10)
        var want = [[8, 0x118, 0xFFFF, "Vesko 1x7"], [9, 0x118, 0xFFFF, "Vesko 2x4"],
                    [11, 0x180, 0x15, "Blink Marine 4-8 (Link, Ecumaster ID 0x15)"],
                    [26, 0x180, 0x15, "Blink Marine 10 (Link, Ecumaster ID 0x15)"],
                    [10, 0x180, 0x15, "Blink Marine 12 (Link, Ecumaster ID 0x15)"],
                    [12, 0x700, 0xA, "GrayHill-CanOpen (Motec use ID 0xA, Haltech use ID 0xC)"],
                    [23, 0, 0x80, "GrayHill-J1939 (CAN 250kbit)"], [21, 0x267, 0xFFFF, "BMW iDrive"],
                    [24, 0x180, 0, "Tarn-I-X"], [27, 0x180, 0, "Tarn-I-X-RGB"]]
        for (var i = 0; i < want.length; ++i) {
            var r = rows.get(i)
            compare([r.idd, r.defaultCanId, r.defaultSerial, r.text], want[i], "row " + i)
        }

        var k = pdm.keypads
        compare(window.getKeypadName(4, k), "")
        compare(window.getKeypadName(2, dash.extra.keypads), "")
        compare(k[0].keypadConfigBits, 0x02)
        compare(window.getKeypadName(0, k), " -> нет")
        k[1].keypadType = VeskoEnums.Device_GrayHill_CanOpen_Keypad
        k[1].keypadConfigBits = 0x04
        compare(window.getKeypadName(1, k), " -> GrayHill-CanOpen (Motec, Haltech...)")
        k[2].keypadType = VeskoEnums.Device_LinkKeypad
        k[2].keypadConfigBits = 0x05
        compare(window.getKeypadName(2, k), "")
    }

    // ---- keypad page ----

    function test_pdmKeypadPage() {
        pdm.keypads[1].canId = 5
        pdm.keypads[1].keypadSerial = 0x80
        pdm.hasChanges = false
        var page = push("keypadSettinsDialog")
        compare(page.dialogTitle.text, "Настройки клавиатур и кейпадов")
        for (var t = 0; t < 4; ++t)
            verify(findChild(page, "keypadTab" + t), "tab " + t)
        compare(findChild(page, "keypadTab4"), null)
        verify(!page.applyButtonRight.visible)

        mouseClick(findChild(page, "keypadTab1"))
        compare(page.selectedKeypadIndex, 1)
        compare(findChild(page, "canIdField").text, "0x05")
        compare(findChild(page, "serialField").text, "0x0080")
        verify(!findChild(page, "canIdField").enabled)
        verify(!pdm.hasChanges)

        // Vesko 1x7: use alone sets bit 2 and offers the configure switch
        var use = findChild(page, "keypadSlaveEnableCheckbox")
        var configure = findChild(page, "keypadEnableCheckbox")
        var backlight = findChild(page, "backlightSlider")
        verify(!configure.visible)
        compare(use.text, "Использовать\nно без настройки")
        mouseClick(use)
        compare(pdm.keypads[1].keypadConfigBits, 0x06)
        verify(configure.visible)
        verify(!backlight.visible)
        compare(findChild(findChild(page, "keypadTab1"), "tabStatus").text, "Используется, без настройки")
        mouseClick(configure)
        compare(pdm.keypads[1].keypadConfigBits, 0x07)
        verify(backlight.visible)
        compare(use.text, "Использовать")
        compare(findChild(findChild(page, "keypadTab1"), "tabStatus").text, "Используется")
        verify(pdm.keypadsHasChanges)
        verify(page.applyButtonRight.visible)
        compare(backlight.to, 10)
        // the colour chooser stores each component x 255
        var chooser = findChild(page, "colourDialog")
        chooser.selectedColor = Qt.rgba(1, 0.5, 0, 1)
        chooser.accepted()
        compare([pdm.keypads[1].redColor, pdm.keypads[1].greenColor, pdm.keypads[1].blueColor], [255, 128, 0])
        compare(findChild(page, "colourSwatch").color, Qt.rgba(1, 0.5, 0, 1))
        verify(findChild(page, "buttonsButton").enabled)
        verify(findChild(page, "extraInputsButton").enabled)

        // the help opens as a notice in the texts' own case
        mouseClick(findChild(page, "serialInfoButton"))
        var info = null
        tryVerify(function() { info = findChild(window.contentItem, "infoDialog"); return info !== null })
        verify(info.infoMessageText.indexOf("Стандартный Keypad ID Ecumaster: 0x15") > 0)
        compare(info.isAllUppercase, false)
        compare(info.busyTimeout, 60000)
        info.destroy()
        wait(0)

        // use off clears both bits and hides the configure switch
        mouseClick(use)
        compare(pdm.keypads[1].keypadConfigBits, 0x02)
        verify(!configure.visible)
        verify(!findChild(page, "buttonsButton").enabled)
        verify(!findChild(page, "extraInputsButton").enabled)
    }

    function test_modelChange_data() {
        return [
            { tag: "BMW iDrive", row: 7, type: 21, canId: 0x267, serial: 0xFFFF, rgb: [3, 253, 181], serialOn: false,
              canText: "0x267", bits: 0x07, brightness: false },
            { tag: "Blink Marine 10", row: 3, type: 26, canId: 0x180, serial: 0x15, rgb: [255, 255, 7], serialOn: true,
              canText: "0x180", bits: 0x07, brightness: true },
            { tag: "Tarn-I-X", row: 8, type: 24, canId: 0x180, serial: 0, rgb: [3, 253, 181], serialOn: true,
              canText: "0x180", bits: 0x07, brightness: true }
        ]
    }
    function test_modelChange(d) {
        var page = push("keypadSettinsDialog")
        var k = pdm.keypads[0]
        k.keypadConfigBits = 0x07
        findChild(page, "modelCombo").currentIndex = d.row
        compare(k.keypadType, d.type)
        compare(k.keypadConfigBits, 0x02)
        compare(k.canId, d.canId)
        compare(k.keypadSerial, d.serial)
        compare([k.redColor, k.greenColor, k.blueColor], d.rgb)
        compare(findChild(page, "canIdField").text, d.canText)
        compare(findChild(page, "serialField").enabled, d.serialOn)
        verify(pdm.keypadsHasChanges)
        // a model for one device only: use means configure
        mouseClick(findChild(page, "keypadSlaveEnableCheckbox"))
        compare(k.keypadConfigBits, d.bits)
        compare(findChild(page, "backlightSlider").visible, d.brightness)
        if (d.type === 26) {
            compare(findChild(page, "colourCombo").currentText, "Белый")
            verify(findChild(page, "colourCombo").visible)
        }
        // re-selecting the model shown writes nothing
        k.keypadSerial = 0x1234
        findChild(page, "modelCombo").currentIndex = d.row
        compare(k.keypadSerial, 0x1234)
    }

    function test_tarnCanIdEntry() {
        var page = push("keypadSettinsDialog")
        var k = pdm.keypads[0]
        findChild(page, "modelCombo").currentIndex = 8
        var field = findChild(page, "canIdField")
        verify(field.enabled)
        field.forceActiveFocus()
        field.text = "0x1A0"
        compare(k.canId, 416)
        field.text = "0x800"
        compare(field.isValid, false)
        compare(k.canId, 416)
    }

    function test_blinkMarineMigrationAndColour() {
        var k = pdm.keypads[2]
        k.keypadType = VeskoEnums.Device_EcumasterKeypad12
        k.keypadSerial = 0xFFFF
        k.canId = 0x195
        k.keypadConfigBits = 0x07
        k.blueColor = 10
        k.ledsAndWs2812bBrightness = 0xFC
        pdm.hasChanges = false
        var page = push("keypadSettinsDialog")
        mouseClick(findChild(page, "keypadTab2"))
        compare(k.keypadSerial, 0x15)
        compare(k.canId, 0x180)
        compare(findChild(page, "serialField").text, "0x0015")
        compare(findChild(page, "canIdField").text, "0x180")
        verify(page.applyButtonRight.visible)
        // an unknown colour code shows white and stays
        var colour = findChild(page, "colourCombo")
        compare(colour.currentText, "Белый")
        compare(k.blueColor, 10)
        colour.currentIndex = 3
        compare(k.blueColor, 4)
        // out-of-range nibbles shown at the ends, kept until a slider moves
        compare(findChild(page, "backlightSlider").value, 12)
        compare(findChild(page, "indicatorSlider").value, 13)
        compare(k.ledsAndWs2812bBrightness, 0xFC)
    }

    function test_dashKeypadPage_data() {
        return [
            { tag: "Vesko 1x7", row: 0, leds: true },
            { tag: "GrayHill-J1939", row: 6, leds: true },
            { tag: "Blink Marine 4-8", row: 2, leds: false }
        ]
    }
    function test_dashKeypadPage(d) {
        var page = push("keypadSettinsDialog", { parentDev: VeskoEnums.Device_Vesko7 })
        verify(findChild(page, "keypadTab1"))
        compare(findChild(page, "keypadTab2"), null)
        verify(!findChild(page, "extraInputsButton").visible)
        var k = dash.extra.keypads[0]
        k.keypadConfigBits = 0x03
        page.refreshDialog()
        if (d.row !== 0)
            findChild(page, "modelCombo").currentIndex = d.row
        var use = findChild(page, "keypadSlaveEnableCheckbox")
        if (use.checked)
            mouseClick(use)
        mouseClick(use)
        compare(k.keypadConfigBits, 0x06)
        compare(use.text, "Использовать\nно без настройки")
        verify(!findChild(page, "keypadEnableCheckbox").visible)
        verify(dash.extra.keypadsHasChanges)
        verify(!pdm.hasChanges)
        verify(page.applyButtonRight.visible)

        mouseClick(findChild(page, "buttonsButton"))
        var buttons = settled(stack.currentItem)
        compare(buttons.objectName, "KeypadButtonsSettingsDialog")
        compare(buttons.isDash, true)
        compare(buttons.keypadIndex, 0)
        compare(buttons.keypadSettings, k)
        compare(buttons.isCanControlLeds, d.leds)
        mouseClick(findChild(findChild(buttons, "buttonRow0"), "editLamp"))
        var box = messageBox()
        compare(box.dialogTitle, "Внимание")
        if (d.leds)
            compare(box.dialogText, "В разработке")
        else
            verify(box.dialogText.endsWith("Приборная панель не может быть мастер устройством, только PDM"))
        compare(findChild(window.contentItem, "InternalFunctionSettingsDialog"), null)
    }

    // ---- buttons page ----

    function test_buttonRows() {
        var page = push("keypadButtonsSettingsDialog", { keypads: pdm.keypads, keypadIndex: 0 })
        compare(page.dialogTitle.text, "Кнопки, здесь можно здать условия работы ламп")
        var list = findChild(page, "listOfButtons")
        compare(list.count, 7)
        pdm.keypads[0].keypadType = VeskoEnums.Device_EcumasterKeypad10
        window.kernel.newConfigDownloadedFromVesko()
        compare(list.count, 10)
        // scrolling through the rows raises nothing
        list.positionViewAtEnd()
        waitForRendering(list)
        list.positionViewAtBeginning()
        verify(!pdm.hasChanges)
        verify(!page.applyButtonRight.visible)
    }

    function test_deleteLamp() {
        condition(40)
        var k = pdm.keypads[0]
        k.greenFunctionsActiveBits = 0x0004
        var slots = k.ledGreenFunction
        slots[2] = 40
        k.ledGreenFunction = slots
        pdm.keypadsHasChanges = true
        window.kernel.applyNewPdmSettings()
        var notice = null // the PDM is not on the link: the apply says so
        tryVerify(function() { notice = findChild(window.contentItem, "infoDialog"); return notice !== null })
        notice.destroy()
        tryVerify(function() { return findChild(window.contentItem, "infoDialog") === null })
        var used = pdm.activePdmFunctions
        verify(used > 0)

        var page = push("keypadButtonsSettingsDialog", { keypads: pdm.keypads, keypadIndex: 0 })
        var green = lamp(rowAt(findChild(page, "listOfButtons"), 2), "green")
        compare(findChild(green, "lampDescription").text, Capitals.plain(window.getPdmFunctionDescription(40)))
        verify(findChild(green, "deleteLamp").enabled)
        verify(!pdm.hasChanges)

        mouseClick(findChild(green, "deleteLamp"))
        compare(k.greenFunctionsActiveBits, 0)
        compare(k.ledGreenFunction[2], 40)
        compare(findChild(green, "lampDescription").text, "Не назначено")
        verify(!findChild(green, "deleteLamp").enabled)
        verify(pdm.keypadsHasChanges)
        verify(pdm.functionsHasChanges)
        compare(pdm.activePdmFunctions, used)
        mouseClick(page.applyButtonRight)
        compare(pdm.activePdmFunctions, used - 1)
    }

    function test_newRedConditionThroughTheEditor() {
        var page = push("keypadButtonsSettingsDialog", { keypads: pdm.keypads, keypadIndex: 1 })
        var red = lamp(rowAt(findChild(page, "listOfButtons"), 0), "red")
        var slot = window.createNewFuncId(pdm.functions)
        mouseClick(findChild(red, "editLamp"))
        var editor = null
        tryVerify(function() { editor = findChild(window.contentItem, "InternalFunctionSettingsDialog"); return editor !== null })
        compare(editor.isAddNew, true)
        compare(editor.parentKeypad, 1)
        compare(editor.parentKeypadButtonColor, "red")
        tryCompare(editor, "opacity", 1)
        mouseClick(editor.saveButton)
        compare(pdm.keypads[1].redFunctionsActiveBits, 1)
        compare(pdm.keypads[1].ledRedFunction[0], slot)
        verify(pdm.keypadsHasChanges)
        verify(pdm.functionsHasChanges)
        tryCompare(findChild(red, "lampDescription"), "text", Capitals.plain(window.getPdmFunctionDescription(slot)))
    }

    function test_slotPastTheStore() {
        var k = pdm.keypads[0]
        k.blueFunctionsActiveBits = 0x0001
        var slots = k.ledBlueFunction
        slots[0] = 230
        k.ledBlueFunction = slots
        var page = push("keypadButtonsSettingsDialog", { keypads: pdm.keypads, keypadIndex: 0 })
        var blue = lamp(rowAt(findChild(page, "listOfButtons"), 0), "blue")
        compare(findChild(blue, "lampDescription").text, "слот #230 вне списка")
        mouseClick(findChild(blue, "editLamp"))
        var editor = null
        tryVerify(function() { editor = findChild(window.contentItem, "InternalFunctionSettingsDialog"); return editor !== null })
        compare(editor.isAddNew, true)
        editor.destroyBasicDialog()
        // a closing editor takes the clicks until it has gone
        tryVerify(function() { return findChild(window.contentItem, "InternalFunctionSettingsDialog") === null })
        mouseClick(findChild(blue, "deleteLamp"))
        compare(k.blueFunctionsActiveBits, 0)
    }

    function test_dashLampsByNumberAndNames() {
        var k = dash.extra.keypads[1]
        k.redFunctionsActiveBits = 0x0002
        var slots = k.ledRedFunction
        slots[1] = 7
        k.ledRedFunction = slots
        var page = push("keypadButtonsSettingsDialog", { keypads: dash.extra.keypads, keypadIndex: 1, isDash: true,
                                                         isCanControlLeds: true })
        var row = rowAt(findChild(page, "listOfButtons"), 1)
        // the PDM is the selected device: the dash's slot is named by number
        compare(findChild(lamp(row, "red"), "lampDescription").text, "слот #7")
        mouseClick(findChild(lamp(row, "red"), "deleteLamp"))
        compare(k.redFunctionsActiveBits, 0)
        verify(dash.extra.keypadsHasChanges)
        verify(dash.extra.functionsHasChanges)
        verify(!pdm.hasChanges)

        // names: 31 bytes of UTF-8 at the most, the keystroke past them refused
        var field = findChild(row, "buttonNameField")
        field.text = "Фары"
        compare(k.buttonsNames[1], "Фары")
        field.text = "ДальнийСветФарыЖ"
        compare(field.text, "Фары")
        field.text = "ДальнийСветФары"
        compare(k.buttonsNames[1], "ДальнийСветФары")
    }

    // ---- extra inputs ----

    function test_extraInputs() {
        var k = pdm.keypads[1]
        var modes = k.tic124InputsConfig
        modes[0] = 6
        k.tic124InputsConfig = modes
        k.keypadConfigBits = 0x05
        pdm.hasChanges = false
        var keypadPage = push("keypadSettinsDialog")
        mouseClick(findChild(keypadPage, "keypadTab1"))
        mouseClick(findChild(keypadPage, "extraInputsButton"))
        var page = settled(stack.currentItem)
        compare(page.objectName, "KeypadTicInputsDialog")
        compare(page.keypadIndex, 1)
        var list = findChild(page, "listOfInputs")
        compare(list.count, 20)
        verify(!pdm.hasChanges)

        var first = findChild(rowAt(list, 0), "inputModeCombo")
        compare(first.currentText, "не используется")
        compare(k.tic124InputsConfig[0], 6)
        compare(findChild(rowAt(list, 11), "inputModeCombo").count, 2)
        var analog = findChild(rowAt(list, 16), "inputModeCombo")
        compare(analog.model.get(2).text, "Аналоговый вход")
        analog.currentIndex = 2
        compare(k.tic124InputsConfig[16], 2)
        verify(pdm.keypadsHasChanges)
        verify(page.applyButtonRight.visible)

        var name = findChild(rowAt(list, 3), "inputNameField")
        name.text = "Стоп-сигнал"
        compare(k.tic124InputsNames[3], "Стоп-сигнал")
        compare(k.tic124InputsNames[20], "")

        // new settings from the device close the page, dropping nothing else
        window.kernel.newConfigDownloadedFromVesko()
        tryCompare(stack, "depth", 2)
        compare(stack.currentItem, keypadPage)
    }
}
