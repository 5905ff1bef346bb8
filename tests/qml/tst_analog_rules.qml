import QtQuick
import QtTest
import VESKO 1.0
import "../../qml/utils/AnalogSensors.js" as Rules

// The rules of the user analog sensors page and of the gear and speed
// calibration overlays, as tables.
TestCase {
    name: "AnalogRules"

    function init() { failOnWarning(/./) }

    function test_enumValues() {
        compare(Rules.Disabled_CustomAnalogType, VeskoEnums.Disabled_CustomAnalogType)
        compare(Rules.SpeedSensor_1_GpsCalibration, VeskoEnums.SpeedSensor_1_GpsCalibration)
    }

    readonly property var inputs: ({
        description: ["1 Вход 5В", "2 Вход 5В", "3 Вход 5В", "4 Вход 5В", "5 Вход 5В", "6 Вход 5В",
                      "1 Вход(с подтяжкой)", "2 Вход(с подтяжкой)", "3 Вход(с подтяжкой)",
                      "4 Вход(с подтяжкой)", "5 Вход(с подтяжкой)"],
        pin: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"]
    })

    function user(index, input) {
        return { inputDataSource: VeskoEnums.InputSourceCustomAnalog, analogTableID: index, inputSourceIndex: input }
    }

    // the guard over a list of sensors standing for the active ones, ids 0, 1, ...
    function refusal(index, from, to, sensors, analog) {
        var ids = []
        for (var i = 0; i < sensors.length; ++i)
            ids.push(i)
        return Rules.typeChangeRefusal(index, from, to, ids, function(id) { return sensors[id] }, analog)
    }

    // definition 3 used by a sensor on input `input`: the change from `from` to `to`
    // is allowed ("") or refused with the rule's text
    function test_typeGuard_data() {
        var toRes = "c '0-5В датчик' на 'термистор, варистор'"
        var toVolt = "c 'термистор, варистор' на '0-5В датчик'"
        return [
            { tag: "2 -> 3 on a 5 V input", from: 2, to: 3, input: 0, rule: toRes },
            { tag: "3 -> 1 on a pull-up input", from: 3, to: 1, input: 6, rule: toVolt },
            { tag: "4 -> 5 refused", from: 4, to: 5, input: 0, rule: toRes },
            { tag: "5 -> 4 refused", from: 5, to: 4, input: 7, rule: toVolt },
            { tag: "1 -> 0 refused", from: 1, to: 0, input: 2, rule: toRes },
            { tag: "1 -> 2 allowed", from: 1, to: 2, input: 0, rule: "" },
            { tag: "2 -> 4 allowed", from: 2, to: 4, input: 5, rule: "" },
            { tag: "5 -> 3 allowed on pull-up", from: 5, to: 3, input: 8, rule: "" },
            { tag: "2 -> 6 allowed", from: 2, to: 6, input: 1, rule: "" },
            { tag: "6 -> 3 allowed on pull-up", from: 6, to: 3, input: 9, rule: "" },
            { tag: "0 -> 2 allowed on a 5 V input", from: 0, to: 2, input: 3, rule: "" },
            // the new type must fit the input of the sensor that uses it
            { tag: "4 -> 1 on a pull-up input", from: 4, to: 1, input: 6, rule: toVolt },
            { tag: "6 -> 3 on a 5 V input", from: 6, to: 3, input: 4, rule: toRes },
            { tag: "6 -> 0 on a 5 V input", from: 6, to: 0, input: 0, rule: toRes },
            { tag: "0 -> 3 on a 5 V input", from: 0, to: 3, input: 0, rule: toRes },
            { tag: "3 -> 5 on a pull-up input", from: 3, to: 5, input: 10, rule: toVolt }
        ]
    }
    function test_typeGuard(d) {
        var text = refusal(3, d.from, d.to, [user(3, d.input)], inputs)
        if (d.rule === "") {
            compare(text, "")
            return
        }
        compare(text, "Аналоговый вход " + inputs.description[d.input] + " (пин " + inputs.pin[d.input]
                + ") уже использует этот датчик,\nнельзя удалить или сменить его тип\n" + d.rule
                + "\nЧтобы изменить тип, освободите аналоговый вход")
    }

    function test_typeGuardLooksOnlyAtUsers() {
        var others = [
            user(4, 0),                                                   // another definition
            { inputDataSource: VeskoEnums.InputSourceAnalog, analogTableID: 3, inputSourceIndex: 0 }, // a built-in table
            null
        ]
        compare(refusal(3, 2, 3, others, inputs), "")
        // two users: the first in list order is named
        var text = refusal(3, 2, 3, [user(3, 2), user(3, 5)], inputs)
        verify(text.indexOf("3 Вход 5В (пин 3)") === "Аналоговый вход ".length, text)
        // a board without descriptions still names the input, counted from 1
        verify(refusal(3, 2, 3, [user(3, 0)], {}).indexOf("Аналоговый вход №1 ") === 0)
    }

    function test_rawReadingText_data() {
        return [
            { tag: "3.3 V", input: 0, value: 3300, text: "3.30 В" },
            { tag: "zero volts", input: 5, value: 0, text: "0.00 В" },
            { tag: "5 mV rounds up", input: 1, value: 5, text: "0.01 В" },
            { tag: "half a hundredth up", input: 2, value: 1005, text: "1.01 В" },
            { tag: "4.7 kOhm", input: 6, value: 4700, text: "4.70 кОм" },
            { tag: "2.2 MOhm edge", input: 10, value: 2200000, text: "2200.00 кОм" },
            { tag: "above 2.2 MOhm", input: 7, value: 2200001, text: "> 2 МОм" },
            { tag: "65535 mV", input: 3, value: 65535, text: "65.54 В" }
        ]
    }
    function test_rawReadingText(d) {
        compare(Rules.rawReadingText(d.input, d.value), d.text)
    }

    function test_rawRows() {
        var rows = Rules.rawRows([3300, 0, 0, 0, 0, 0, 4700, 0, 0, 0, 2200001], inputs)
        compare(rows.length, 11)
        compare(rows[0].inputDesc, "1 Вход 5В")
        compare(rows[0].pinText, "1")
        compare(rows[0].dataValue, "3.30 В")
        compare(rows[6].dataValue, "4.70 кОм")
        compare(rows[10].dataValue, "> 2 МОм")
        compare(Rules.rawRows([1, 2, 3], inputs), null)
        compare(Rules.rawRows([], undefined), null)
    }

    function test_rangeLabel_data() {
        return [
            { tag: "2500 +- 100", input: "2500", tol: 100, text: "Диапазон от 2400 до 2600" },
            { tag: "50 +- 100", input: "50", tol: 100, text: "Диапазон от -50 до 150" },
            { tag: "tolerance 0", input: "2500", tol: 0, text: "" },
            { tag: "empty input", input: "", tol: 100, text: "" },
            { tag: "not a number", input: "12a", tol: 100, text: "" }
        ]
    }
    function test_rangeLabel(d) {
        compare(Rules.rangeLabel(d.input, d.tol), d.text)
    }

    function test_tableInput_data() {
        return [
            { tag: "5000 mV", text: "5000", type: 2, value: 5000 },
            { tag: "5001 mV", text: "5001", type: 2, value: null },
            { tag: "999999 ohm", text: "999999", type: 3, value: 999999 },
            { tag: "1000000 ohm", text: "1000000", type: 6, value: null },
            { tag: "empty", text: "", type: 5, value: null },
            { tag: "fraction", text: "12.5", type: 3, value: null }
        ]
    }
    function test_tableInput(d) {
        compare(Rules.inputValue(d.text, d.type), d.value)
    }

    function test_tableRowsAndSizes() {
        var table = []
        for (var r = 0; r < 32; ++r)
            table.push([r * 1.5, r * 100])
        var rows = Rules.tableRows(table, 5)
        compare(rows.length, 5)
        compare(rows[4].value, 6)
        compare(rows[4].voltsOrOhms, 400)
        compare(Rules.tableRows(table, 40).length, 32)
        compare(Rules.tableSizes().length, 31)
        compare(Rules.tableSizes()[0].text, "2")
        compare(Rules.sizeIndex(2), 0)
        compare(Rules.sizeIndex(32), 30)
        compare(Rules.sizeIndex(200), 30)
        compare(Rules.rowState(6), "showRangeTable")
        compare(Rules.rowState(7), "disabledState")
    }

    function test_name_data() {
        return [
            { tag: "15 Cyrillic letters fit", prev: "", typed: "абвгдеёжзийклмн", kept: "абвгдеёжзийклмн" },
            { tag: "16 Cyrillic letters do not", prev: "абвгдеёжзийклмн", typed: "абвгдеёжзийклмно", kept: "абвгдеёжзийклмн" },
            { tag: "31 ascii fit", prev: "", typed: "abcdefghijabcdefghijabcdefghij1", kept: "abcdefghijabcdefghijabcdefghij1" },
            { tag: "a 4-byte sign at the edge fits", prev: "", typed: "abcdefghijabcdefghijabcdefg😀", kept: "abcdefghijabcdefghijabcdefg😀" },
            { tag: "a 4-byte sign over the edge", prev: "abcdefghijabcdefghijabcdefgh", typed: "abcdefghijabcdefghijabcdefgh😀", kept: "abcdefghijabcdefghijabcdefgh" }
        ]
    }
    function test_name(d) {
        compare(Rules.acceptedName(d.prev, d.typed), d.kept)
    }

    function test_ratios_data() {
        return [
            { tag: "comma", text: "3,7", value: 3700 },
            { tag: "three decimals", text: "0.753", value: 753 },
            { tag: "top", text: "65.535", value: 65535 },
            { tag: "above the top", text: "65.536", value: null },
            { tag: "10000 wraps no more", text: "10000", value: null },
            { tag: "smallest", text: "0.001", value: 1 },
            { tag: "zero", text: "0", value: null },
            { tag: "fourth decimal", text: "1.2345", value: null },
            { tag: "not a number", text: "abc", value: null }
        ]
    }
    function test_ratios(d) {
        compare(Rules.ratioFromText(d.text), d.value)
    }

    function test_ratioText() {
        compare(Rules.ratioText(3900), "3.900")
        compare(Rules.ratioText(753), "0.753")
        compare(Rules.ratioText(65535), "65.535")
        compare(Rules.ratioText(1005), "1.005")
        compare(Rules.ratioFromValue(1.0005), 1001)
        compare(Rules.ratioFromValue(3.7), 3700)
    }

    function test_gearRows() {
        var ratios = [3251, 1955, 1310, 1000, 753]
        for (var i = 5; i < 24; ++i)
            ratios.push(500)
        var rows = Rules.gearRows(3900, ratios, 5)
        compare(rows.length, 6)
        compare(rows[0], { gearNum: 0, gearRatio: 3900 })
        compare(rows[5], { gearNum: 5, gearRatio: 753 })
        // a stored count outside 2..12 gives the spin box's bound
        compare(Rules.gearRows(3900, ratios, 0).length, 3)
        compare(Rules.gearRows(3900, ratios, 30).length, 13)
        compare(Rules.gearRows(3900, [], 3)[3].gearRatio, 0)

        var chooser = Rules.wheelChooserRows(12)
        compare(chooser.length, 13)
        compare(chooser[0].text, "Выберите передачу, по которой калибровать размер колеса")
        compare(chooser[12].text, " по 12 передаче")
        compare(Rules.wheelChooserRows(0).length, 3)

        compare([Rules.gearResultFits(0, 5), Rules.gearResultFits(1, 5), Rules.gearResultFits(5, 5),
                 Rules.gearResultFits(6, 5), Rules.gearResultFits(30, 40)], [false, true, true, false, false])
        compare(Rules.withGearRatio([1, 2, 3], 2, 9), [1, 9, 3])
        compare(Rules.withGearRatio([1, 2, 3], 4, 9), [1, 2, 3])
    }

    function test_kmh_data() {
        return [
            { tag: "63.5 km/h", mps: 63.5 / 3.6, kmh: 64 },
            { tag: "63.4 km/h", mps: 63.4 / 3.6, kmh: 63 },
            { tag: "0.4 km/h", mps: 0.4 / 3.6, kmh: 0 },
            { tag: "not a number", mps: NaN, kmh: 0 },
            { tag: "none", mps: undefined, kmh: 0 },
            { tag: "60 km/h", mps: 60 / 3.6, kmh: 60 }
        ]
    }
    function test_kmh(d) {
        compare(Rules.kmhFromMps(d.mps), d.kmh)
    }

    function test_gpsMode() {
        var sat = Rules.SatellitePositioningMethods
        var all = Rules.AllPositioningMethods
        compare([Rules.gpsModeOn(sat, false), Rules.gpsModeOn(all, false), Rules.gpsModeOn(0, false),
                 Rules.gpsModeOn(0xffffff00, false), Rules.gpsModeOn(sat, true), Rules.gpsModeOn(all, true),
                 Rules.gpsModeOn(-1, false)],
                [true, true, false, false, false, false, true])
        // after a change of the error state: a phone keeps GPS while the error is gone
        compare([Rules.gpsModeOn(sat, false, true, false), Rules.gpsModeOn(sat, false, true, true),
                 Rules.gpsModeOn(sat, true, true, true), Rules.gpsModeOn(0, false, true, true)],
                [false, true, false, false])
        compare([Rules.speedCommand(0), Rules.speedCommand(2), Rules.speedCommand(3)], [20, 22, 23])
        compare([Rules.calibrationSpeed(true, 64), Rules.calibrationSpeed(false, 64)], [64, 60])
    }
}
