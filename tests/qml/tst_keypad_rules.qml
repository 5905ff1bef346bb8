import QtQuick
import QtTest
import VESKO 1.0
import "../../qml/utils/Keypads.js" as Keypads

// The keypad rules: switches to config bits, what a model change writes, ids,
// brightness nibbles, colour codes, button rows, lamp fields and texts, and the
// extra inputs' modes.
TestCase {
    name: "KeypadRules"

    function init() { failOnWarning(/./) }

    function test_typesAreTheEnumValues() {
        var T = Keypads.Type
        var pairs = [[T.Keypad7, VeskoEnums.Device_Keypad7], [T.Keypad8, VeskoEnums.Device_Keypad8],
                     [T.BlinkMarine12, VeskoEnums.Device_EcumasterKeypad12],
                     [T.BlinkMarineUpTo8, VeskoEnums.Device_EcumasterKeypadUpTo8],
                     [T.BlinkMarine10, VeskoEnums.Device_EcumasterKeypad10],
                     [T.GrayHillCanOpen, VeskoEnums.Device_GrayHill_CanOpen_Keypad],
                     [T.GrayHillJ1939, VeskoEnums.Device_GrayHill_J1939_Keypad], [T.Link, VeskoEnums.Device_LinkKeypad],
                     [T.BmwIDrive, VeskoEnums.Device_BMW_IDrive_Joystic], [T.TarnI, VeskoEnums.Device_Tarn_I_Keypad],
                     [T.TarnRgb, VeskoEnums.Device_Tarn_RGB_Keypad]]
        for (var i = 0; i < pairs.length; ++i)
            compare(pairs[i][0], pairs[i][1], "pair " + i)
    }

    // device x model x use switch on/off, from a keypad whose switches are off
    // (bit 1, the sleep request, always stays)
    function test_useSwitch_data() {
        return [
            { tag: "PDM Vesko 1x7 on", dash: false, type: 8, on: true, bits: 0x06, conf: false },
            { tag: "PDM Vesko 1x7 off", dash: false, type: 8, on: false, bits: 0x02, conf: false },
            { tag: "PDM GrayHill-J1939 on", dash: false, type: 23, on: true, bits: 0x06, conf: false },
            { tag: "PDM Blink Marine 12 on", dash: false, type: 10, on: true, bits: 0x07, conf: true },
            { tag: "PDM Blink Marine 12 off", dash: false, type: 10, on: false, bits: 0x02, conf: false },
            { tag: "PDM Link keypad on", dash: false, type: 20, on: true, bits: 0x07, conf: true },
            { tag: "dash Vesko 1x7 on", dash: true, type: 8, on: true, bits: 0x06, conf: false },
            { tag: "dash Blink Marine 10 on", dash: true, type: 26, on: true, bits: 0x06, conf: false },
            { tag: "dash Tarn-I-X off", dash: true, type: 24, on: false, bits: 0x02, conf: false }
        ]
    }
    function test_useSwitch(d) {
        var r = Keypads.useSwitched(0x02, d.on, d.dash, d.type, false)
        compare(r.bits, d.bits)
        compare(r.configure, d.conf)
        compare(Keypads.switchesOf(r.bits).use, d.on)
        compare(Keypads.switchesOf(r.bits).configure, d.conf)
    }

    function test_useSwitchFromConfigured() {
        // a configured Vesko 2x4 switched off loses both bits and the configure switch
        var off = Keypads.useSwitched(0x07, false, false, 9, true)
        compare(off.bits, 0x02)
        compare(off.configure, false)
        verify(!Keypads.configureOffered(false, 9, false))
        // a dash keypad loaded with bit 0 drops it when its use switch is turned on again
        compare(Keypads.useSwitched(0x01, true, true, 8, true).bits, 0x04)
        compare(Keypads.configureSwitched(0x06, true), 0x07)
        compare(Keypads.configureSwitched(0x07, false), 0x06)
    }

    function test_switchCaptionsAndStatus() {
        compare(Keypads.useCaption(true, 10, false), "Использовать\nно без настройки")
        compare(Keypads.useCaption(false, 8, false), "Использовать\nно без настройки")
        compare(Keypads.useCaption(false, 8, true), "Использовать")
        compare(Keypads.useCaption(false, 10, false), "Использовать")
        verify(Keypads.configureOffered(false, 23, true))
        verify(!Keypads.configureOffered(true, 8, true))
        verify(!Keypads.configureOffered(false, 11, true))
        compare(Keypads.statusText(0x02), "")
        compare(Keypads.statusText(0x04), "Используется, без настройки")
        compare(Keypads.statusText(0x01), "Используется")
        compare(Keypads.statusText(0x05), "Используется")
    }

    function test_capabilities_data() {
        // flags: vesko, slave, backlight, indicator, blink, serial, canId, colour
        return [
            { tag: "Vesko 1x7", type: 8, flags: [1, 1, 1, 1, 0, 1, 0, 1] },
            { tag: "Vesko 2x4", type: 9, flags: [1, 1, 1, 1, 0, 1, 0, 1] },
            { tag: "Blink Marine 4-8", type: 11, flags: [0, 0, 1, 1, 1, 1, 0, 1] },
            { tag: "GrayHill-CanOpen", type: 12, flags: [0, 0, 1, 1, 0, 1, 0, 0] },
            { tag: "GrayHill-J1939", type: 23, flags: [0, 1, 1, 1, 0, 1, 0, 0] },
            { tag: "BMW iDrive", type: 21, flags: [0, 0, 0, 0, 0, 0, 0, 0] },
            { tag: "Tarn-I-X", type: 24, flags: [0, 0, 1, 0, 0, 1, 1, 0] },
            { tag: "Tarn-I-X-RGB", type: 27, flags: [0, 0, 1, 0, 0, 1, 1, 0] },
            { tag: "Link keypad", type: 20, flags: [0, 0, 1, 1, 0, 1, 0, 0] },
            { tag: "type 0", type: 0, flags: [0, 0, 1, 1, 0, 1, 0, 0] }
        ]
    }
    function test_capabilities(d) {
        var c = Keypads.capabilities(d.type)
        var got = [c.isVeskoKeypads, c.isSlaveAvailable, c.isBackBrighnessAvailable, c.isLedsBrighnessAvailable,
                   c.isEcumasterKeypad, c.isSerialChangeable, c.isCanIdChangeable, c.isColorChangeable]
        compare(got.map(function(b) { return b ? 1 : 0 }), d.flags)
        compare(Keypads.canControlLeds(0x04, d.type), c.isSlaveAvailable)
        verify(Keypads.canControlLeds(0x05, d.type))
    }

    function test_modelChange_data() {
        return [
            { tag: "BMW iDrive", row: 7, type: 21, canId: 0x267, serial: 0xFFFF, rgb: [3, 253, 181] },
            { tag: "Blink Marine 10", row: 3, type: 26, canId: 0x180, serial: 0x15, rgb: [40, 50, 7] },
            { tag: "GrayHill-J1939", row: 6, type: 23, canId: 0, serial: 0x80, rgb: [3, 253, 181] },
            { tag: "Tarn-I-X", row: 8, type: 24, canId: 0x180, serial: 0, rgb: [3, 253, 181] }
        ]
    }
    function test_modelChange(d) {
        var record = { keypadConfigBits: 0x07, keypadType: 8, canId: 0x118, keypadSerial: 0x1234,
                       redColor: 40, greenColor: 50, blueColor: 60 }
        var w = Keypads.modelChange(record, d.row)
        for (var key in w)
            record[key] = w[key]
        compare(record.keypadConfigBits, 0x02)
        compare(record.keypadType, d.type)
        compare(record.canId, d.canId)
        compare(record.keypadSerial, d.serial)
        compare([record.redColor, record.greenColor, record.blueColor], d.rgb)
    }

    function test_blinkMarineMigration() {
        compare(Keypads.blinkMarineMigration({ keypadType: 11, keypadSerial: 0xFFFF, canId: 0x195 }),
                { keypadSerial: 0x15, canId: 0x180 })
        compare(Keypads.blinkMarineMigration({ keypadType: 10, keypadSerial: 0xFFFF, canId: 0x180 }), null)
        compare(Keypads.blinkMarineMigration({ keypadType: 8, keypadSerial: 0xFFFF, canId: 0x195 }), null)
    }

    function test_idTexts() {
        compare(Keypads.canIdText(5), "0x05")
        compare(Keypads.canIdText(0x15), "0x15")
        compare(Keypads.canIdText(0x118), "0x118")
        compare(Keypads.canIdText(0), "0x00")
        compare(Keypads.serialText(0x80), "0x0080")
        compare(Keypads.serialText(0), "0x0000")
        compare(Keypads.serialText(0xFFFF), "0xFFFF")
    }

    function test_brightness() {
        // backlight 0-10 on Vesko keypads, 0-15 elsewhere; shown clamped, stored as it was
        compare(Keypads.backlightMax(8), 10)
        compare(Keypads.backlightMax(10), 15)
        compare(Keypads.backlightShown(0xFC, 8), 10)
        compare(Keypads.backlightShown(0xFC, 10), 12)
        compare(Keypads.indicatorShown(0xF6), 13)
        compare(Keypads.indicatorShown(0x06), 1)
        compare(Keypads.indicatorShown(0x76), 7)
        compare(Keypads.withBacklight(0xF6, 9), 0xF9)
        compare(Keypads.withIndicator(0xF6, 3), 0x36)
        compare(Keypads.withIndicator(0x0A, 13), 0xDA)
    }

    function test_colourCodes() {
        compare(Keypads.colourNames.length, 9)
        compare(Keypads.colourRow(1), 0)
        compare(Keypads.colourNames[Keypads.colourRow(9)], "Желтый / Зеленый")
        compare(Keypads.colourNames[Keypads.colourRow(0)], "Белый")
        compare(Keypads.colourNames[Keypads.colourRow(10)], "Белый")
        compare(Keypads.colourCode(Keypads.WhiteRow), 7)
    }

    function test_buttonCount_data() {
        return [{ type: 8, n: 7 }, { type: 9, n: 8 }, { type: 11, n: 8 }, { type: 26, n: 10 }, { type: 10, n: 12 },
                { type: 12, n: 16 }, { type: 21, n: 16 }, { type: 27, n: 16 }, { type: 99, n: 16 }]
    }
    function test_buttonCount(d) {
        compare(Keypads.buttonCount(d.type), d.n)
    }

    function test_lamps() {
        compare(Keypads.lamps.map(function(l) { return l.colour }), ["green", "blue", "red"])
        compare(Keypads.lampFields("green"), { bits: "greenFunctionsActiveBits", slots: "ledGreenFunction" })
        compare(Keypads.lampFields("red"), { bits: "redFunctionsActiveBits", slots: "ledRedFunction" })
        var record = { greenFunctionsActiveBits: 0x0005, ledGreenFunction: [9, 0, 12, 0] }
        compare(Keypads.lampOf(record, "green", 2), { active: true, slot: 12 })
        compare(Keypads.lampOf(record, "green", 1), { active: false, slot: 0 })
        compare(Keypads.lampCleared(record, "green", 2), { greenFunctionsActiveBits: 0x0001 })
    }

    function test_lampDescription_data() {
        return [
            { tag: "PDM, not set", dash: false, active: false, slot: 5, sel: false, text: "Не назначено" },
            { tag: "PDM condition", dash: false, active: true, slot: 5, sel: false, text: "pdm 5" },
            { tag: "PDM slot past the store", dash: false, active: true, slot: 200, sel: false, text: "слот #200 вне списка" },
            { tag: "dash, dash selected", dash: true, active: true, slot: 7, sel: true, text: "dash 7" },
            { tag: "dash, PDM selected", dash: true, active: true, slot: 7, sel: false, text: "слот #7" },
            { tag: "dash slot past the store", dash: true, active: true, slot: 60, sel: true, text: "слот #60 вне списка" },
            { tag: "dash, not set", dash: true, active: false, slot: 7, sel: true, text: "Не назначено" }
        ]
    }
    function test_lampDescription(d) {
        compare(Keypads.lampDescription(d.dash, { active: d.active, slot: d.slot }, d.sel,
                                        function(s) { return "pdm " + s }, function(s) { return "dash " + s }), d.text)
    }

    function test_editorProps() {
        var p = Keypads.editorProps(2, 4, "red", { active: true, slot: 33 }, VeskoEnums.FunctionParent_PdmKeypad)
        compare(p, { thisFunctionId: 33, isAddNew: false, parentKeypad: 2, parentKeypadButtonIndex: 4,
                     parentKeypadButtonColor: "red", functionParent: VeskoEnums.FunctionParent_PdmKeypad })
        verify(Keypads.editorProps(0, 0, "red", { active: false, slot: 33 }, 1).isAddNew)
        var past = Keypads.editorProps(0, 0, "red", { active: true, slot: 230 }, 1)
        verify(past.isAddNew)
        compare(past.thisFunctionId, 0)
    }

    function test_inputModes() {
        function values(n) { return Keypads.inputModes(n).map(function(m) { return m.newConfig }) }
        compare(values(0), [0, 4, 1])
        compare(values(9), [0, 4, 1])
        compare(values(11), [0, 4])
        compare(Keypads.inputModes(11).map(function(m) { return m.text }), ["не используется", "Подтяжка к питанию"])
        compare(values(15), [0, 4])
        compare(values(16), [0, 4, 2])
        compare(Keypads.inputModes(16)[2].text, "Аналоговый вход")
        compare(Keypads.modeIndex(Keypads.inputModes(0), 6), 0)
        compare(Keypads.modeIndex(Keypads.inputModes(0), 1), 2)
        compare(Keypads.modeIndex(Keypads.inputModes(12), 2), 0)
        compare(Keypads.modeColour(1), "#83221d")
    }

    function test_keypadName() {
        var keypads = [{ keypadConfigBits: 0x02, keypadType: 12 }, { keypadConfigBits: 0x04, keypadType: 12 },
                       { keypadConfigBits: 0x05, keypadType: 20 }]
        compare(Keypads.keypadName(3, keypads), "")
        compare(Keypads.keypadName(0, keypads), " -> нет")
        compare(Keypads.keypadName(1, keypads), " -> GrayHill-CanOpen (Motec, Haltech...)")
        compare(Keypads.keypadName(2, keypads), "")
    }
}
