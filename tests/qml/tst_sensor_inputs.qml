import QtQuick
import QtTest
import VESKO 1.0
import VeskoText 1.0
import "../../qml/utils/SensorInputs.js" as Inputs

// Where sensors take their values from, as tables: rows, sources, input lists,
// conflicts and busy inputs, calibrations, storing, row texts and the
// sensors-by-input lists. The fixture: oil and fuel pressure, lamp 2 on digital
// input 0; the catalogue cases read the dash model's own sensors.
TestCase {
    name: "SensorInputs"

    property var dash: testDashSettings

    function init() { failOnWarning(/./) }
    function cleanup() { dash.reloadFromStruct() }

    readonly property var board: ({
        analogInputs: {
            pin: ["23", "22", "31", "21", "30", "29", "34", "33", "32", "25", "24"],
            description: ["1 Вход 5В", "2 Вход 5В", "3 Вход 5В", "4 Вход 5В", "5 Вход 5В", "6 Вход 5В",
                          "1 Вход(с подтяжкой)", "2 Вход(с подтяжкой)", "3 Вход(с подтяжкой)",
                          "4 Вход(с подтяжкой)", "5 Вход(с подтяжкой)"]
        },
        freqInputs: {
            pin: ["13", "16", "8", "5"],
            description: ["1 Вход для датчиков Холла", "2 Вход для индуктивных датчиков",
                          "3 Вход для индуктивных датчиков", "4 Вход для датчиков Холла"],
            inputIndex: [0, 1, 2, 3]
        }
    })
    readonly property var lampsInfo: [
        { lampIndex: 1, lampName: "Неисправность ABS", icon: "" },
        { lampIndex: 2, lampName: "Левый поворотник", icon: "" }
    ]

    function sensor(id, name, src, index, group, extra) {
        var s = { sensorID: id, sensorName: name, inputDataSource: src, inputSourceIndex: index,
                  analogGroup: group, analogGroupListNames: group === 1 ? ["P1", "P2"] : [],
                  analogTableID: 0, icon: "i" + id, custom: id >= 100, ecuProtocolsSupport: [5] }
        for (var k in extra || {})
            s[k] = extra[k]
        return s
    }
    function assignment(type, channel) {
        return { inChannelType: type, inChannel: channel, isInverse: false, isPullUp: false }
    }
    // oil pressure on analog 0, fuel pressure free; lamp 2 on digital input 0
    function fixture() {
        var sensors = [sensor(0, "", 0, 0, 0), sensor(1, "Давление масла", 2, 0, 1),
                       sensor(4, "Давление топлива", 0, 0, 1), sensor(0, "", 2, 0, 0)]
        var lamps = []
        for (var i = 0; i < 45; ++i)
            lamps.push(assignment(0, 0))
        lamps[2] = assignment(Inputs.ChannelType_VeskoInputsState, 0)
        var actions = []
        for (i = 0; i < 5; ++i)
            actions.push(assignment(0, 0))
        return { sensors: sensors, customSensors: [sensor(100, "Boost", 0, 0, 0)], lamps: lamps,
                 actions: actions, lampsInfo: lampsInfo, customAnalogSensors: [] }
    }

    function test_enumValues() {
        compare(Inputs.InputSourceCustomCan, VeskoEnums.InputSourceCustomCan)
        compare(Inputs.InputSourceCustomAnalog, VeskoEnums.InputSourceCustomAnalog)
        compare(Inputs.InputSourceCalculated, VeskoEnums.InputSourceCalculated)
        compare(Inputs.InputSourceEgtModule, VeskoEnums.InputSourceEgtModule)
        compare(Inputs.Gear_index, VeskoEnums.Gear_index)
        compare(Inputs.GSensorZ_index, VeskoEnums.GSensorZ_index)
        compare(Inputs.RangeTable_CustomAnalogType, VeskoEnums.RangeTable_CustomAnalogType)
        compare(Inputs.Level_varistor_analog, VeskoEnums.Level_varistor_analog)
        compare(Inputs.ChannelType_VeskoInputsState, VeskoEnums.ChannelType_VeskoInputsState)
        compare(Inputs.Lamp_Gear_Neutral, VeskoEnums.Lamp_Gear_Neutral)
        compare(Inputs.Lamp_Gear_8, VeskoEnums.Lamp_Gear_8)
    }

    // the built-in catalogue in Russian: 19 rows in group order; a named user gauge first
    function test_rows() {
        dash.commonSettings.isRu = 1
        var rows = Inputs.sensorRows(dash.sensors, dash.customSensors, 12)
        compare(rows.map(function(r) { return r.idd }),
                [16, 17, 1, 4, 13, 14, 2, 3, 5, 10, 11, 7, 8, 6, 22, 15, 9, 18, 19])
        compare(rows[0].title, "Обороты двигателя")
        compare(rows[18].title, "Передача")
        compare(rows[18].imgSrc, dash.sensors[19].icon)
        dash.customSensors[3].config = 2 // a user gauge (the zero block has no flags)
        dash.customSensors[3].customShortName = "Boost"
        dash.customSensors[3].analogGroup = 2
        rows = Inputs.sensorRows(dash.sensors, dash.customSensors, 12)
        compare(rows.length, 20)
        compare(rows[0].idd, 103)
        compare(rows[0].title, "\u2068Boost\u2069", "the user's name, marked to show as written")
        compare(rows[1].title, "Обороты двигателя")
    }

    function test_canTables() {
        var cals = [{ sensorType: 1, name: "a" }, { sensorType: 5, name: "" }, { sensorType: 6, name: "Range" },
                    { sensorType: 4, name: "m" }]
        compare(Inputs.canCalibrationTables(cals),
                [{ text: "нет", tableId: 0 }, { text: "#2 ", tableId: 2 }, { text: "#3 " + ShownText.asWritten("Range"), tableId: 3 }])
        compare(Inputs.ecuName([{ name: "Не выбрано" }, { name: "AEMnet" }], 1), "AEMnet")
        compare(Inputs.ecuName([{ name: "Не выбрано" }], 22), "")
    }

    function test_sources_data() {
        var haltech = "ECU Haltech Can protocol V2"
        return [
            { tag: "engine speed", s: sensor(16, "", 0, 0, 0), ecu: 5,
              out: ["Нет(другое)", "Импульсный датчик", haltech, "CAN"] },
            { tag: "speed, protocol not supported", s: sensor(17, "", 0, 0, 0), ecu: 3,
              out: ["Нет(другое)", "Импульсный датчик", "CAN"] },
            { tag: "gear", s: sensor(19, "", 0, 0, 10), ecu: 5,
              out: ["Нет(другое)", "Аналоговый датчик", "Расчет из скорости и оборотов", "Цифровые входы", haltech, "CAN"] },
            { tag: "exhaust", s: sensor(6, "", 0, 0, 6), ecu: 0,
              out: ["Нет(другое)", "Аналоговый датчик", "EGT CAN модуль", "CAN"] },
            { tag: "user gauge group 0", s: sensor(100, "x", 0, 0, 0, { ecuProtocolsSupport: [] }), ecu: 5,
              out: ["Нет(другое)", "Аналоговый датчик", "Импульсный датчик", "CAN"] },
            { tag: "user gauge group 3", s: sensor(101, "x", 0, 0, 3, { ecuProtocolsSupport: [] }), ecu: 5,
              out: ["Нет(другое)", "Аналоговый датчик", "CAN"] }
        ]
    }
    function test_sources(d) {
        var list = Inputs.offeredSources(d.s, d.ecu, "Haltech Can protocol V2")
        compare(list.map(function(e) { return e.text }), d.out)
    }

    function test_sourcePosition() {
        var list = Inputs.offeredSources(sensor(1, "", 0, 0, 1), 0, "")
        compare(Inputs.sourcePosition(list, Inputs.InputSourceCustomAnalog), 1) // the analog entry
        compare(Inputs.sourcePosition(list, Inputs.InputSourceCustomCan), 2)
        compare(Inputs.sourcePosition(list, Inputs.InputSourceEcu), 0) // not offered: none
    }

    function test_inputLists() {
        var f = fixture()
        var analog = Inputs.analogInputList(board)
        compare(analog.length, 11)
        compare(analog[7].text, "Пин 33, 2 Вход(с подтяжкой)")
        var pulse = Inputs.pulseInputList(board, f.lamps, f.actions, lampsInfo)
        compare(pulse[0].text, "Пин 13, 1 Вход для датчиков Холла — занят индикатором: Левый поворотник")
        verify(pulse[0].disabled)
        compare(pulse[1].text, "Пин 16, 2 Вход для индуктивных датчиков")
        verify(!pulse[1].disabled)
        var msgs = [0, 1, 2].map(function(m) {
            return { isMessageEnabled: m !== 1, getCanIdStr: function() { return "0x" + (m + 10) + "(" + m + ")" } }
        })
        var can = Inputs.canInputList(msgs)
        compare(can.map(function(e) { return e.inputIndex }), [0, 2])
        compare(can[1].text, "CAN ID 0x12(2)")
        // a stored message that is not offered is not shown as chosen
        compare(Inputs.inputPosition(can, 2), 1)
        compare(Inputs.inputPosition(can, 1), -1)
        compare(Inputs.inputPosition(analog, 11), -1)
    }

    // the conflict of the fuel pressure row for an input, against the fixture
    function test_conflicts_data() {
        return [
            { tag: "same analog input", type: 2, k: 0, text: "Пин 23, 1 Вход 5В занят Давление масла" },
            { tag: "user calibration against analog", type: 2, k: 0, oilSrc: 5,
              text: "Пин 23, 1 Вход 5В занят Давление масла" },
            { tag: "user gauge on the input", type: 2, k: 7, gaugeSrc: 5, gaugeIndex: 7,
              cals: [{ sensorType: 3, name: "" }], text: "Пин 23, 1 Вход 5В занят \u2068Boost\u2069" }, // the user's name, marked
            { tag: "pulse against analog on one index is none", type: 2, k: 2, oilSrc: 3, oilIndex: 2, text: "" },
            { tag: "pulse input held by a lamp", type: 3, k: 0,
              text: "Пин 23, 1 Вход 5В занят индикатором\nЛевый поворотник" },
            { tag: "pulse input held by an action", type: 3, k: 1, action: 1,
              text: "Пин 23, 1 Вход 5В занят действием\nСброс предупреждений" },
            { tag: "pulse input taken by a sensor first", type: 3, k: 0, oilSrc: 3,
              text: "Пин 23, 1 Вход 5В занят Давление масла" },
            { tag: "CAN never", type: 10, k: 0, oilSrc: 10, text: "" },
            { tag: "no calibration for the input", type: 2, k: 7, text: Inputs.noCalibrationText },
            { tag: "range table fits", type: 2, k: 7, cals: [{ sensorType: 6, name: "" }], text: "" }
        ]
    }
    function test_conflicts(d) {
        var f = fixture()
        if (d.oilSrc !== undefined)
            f.sensors[1].inputDataSource = d.oilSrc
        if (d.oilIndex !== undefined)
            f.sensors[1].inputSourceIndex = d.oilIndex
        if (d.gaugeSrc !== undefined) {
            f.customSensors[0].inputDataSource = d.gaugeSrc
            f.customSensors[0].inputSourceIndex = d.gaugeIndex
        }
        if (d.action !== undefined)
            f.actions[d.action] = assignment(Inputs.ChannelType_VeskoInputsState, d.k)
        if (d.cals)
            f.customAnalogSensors = d.cals
        var r = Inputs.inputConflict(f.sensors[2], d.type, d.k, "Пин 23, 1 Вход 5В", f)
        compare(r.text, d.text)
        compare(r.ok, d.text === "")
    }

    function test_ownInputIsNoConflict() {
        var f = fixture()
        compare(Inputs.inputConflict(f.sensors[1], 2, 0, "x", f).ok, true)
    }

    function test_holderNames_data() {
        return [
            { tag: "lamp in the catalogue", kind: Inputs.HolderLamp, i: 2, out: "Левый поворотник" },
            { tag: "lamp 24", kind: Inputs.HolderLamp, i: 24, out: "индикатор #24" },
            { tag: "lamp 50", kind: Inputs.HolderLamp, i: 50, out: "индикатор #50" },
            { tag: "action 0", kind: Inputs.HolderAction, i: 0, out: "Кнопка 3 в 1, листать, сбрасывать варнинги и пики" },
            { tag: "action 4", kind: Inputs.HolderAction, i: 4, out: "Предыдущий экран" },
            { tag: "action 7", kind: Inputs.HolderAction, i: 7, out: "действие #8" }
        ]
    }
    function test_holderNames(d) {
        compare(Inputs.holderName(d.kind, d.i, lampsInfo), d.out)
    }

    function test_busyInfo() {
        var f = fixture()
        f.lamps[0] = assignment(Inputs.ChannelType_VeskoInputsState, 3) // lamp 0 never counts
        f.lamps[24] = assignment(Inputs.ChannelType_VeskoInputsState, 2)
        compare(Inputs.digitalInputBusyInfo(3, f.lamps, f.actions, lampsInfo).isBusy, false)
        compare(Inputs.digitalInputBusyInfo(2, f.lamps, f.actions, lampsInfo).comboText,
                " — занят индикатором: индикатор #24")
        f.actions[2] = assignment(Inputs.ChannelType_VeskoInputsState, 0)
        compare(Inputs.digitalInputBusyInfo(0, f.lamps, f.actions, lampsInfo).conflictText,
                "занят индикатором\nЛевый поворотник") // the lamp is found first
    }

    // calibrations offered for a sensor of the catalogue on an input
    readonly property var cals: [
        { sensorType: 1, name: "lin" }, { sensorType: 3, name: "res" }, { sensorType: 4, name: "man" },
        { sensorType: 5, name: "can" }, { sensorType: 6, name: "range" }, { sensorType: 2, name: "tab" },
        { sensorType: 0, name: "off" }, { sensorType: 4, name: "" }
    ]
    function userTitles(n) { return "Пользовательский датчик #" + n }
    function test_calibrations_data() {
        return [
            { tag: "oil pressure, 5 V", id: 1, k: 0, users: [0, 2, 4, 5, 7], tables: 16 },
            { tag: "oil pressure, pull-up", id: 1, k: 7, users: [1, 2, 4, 7], tables: 0 },
            { tag: "water temperature, 5 V", id: 3, k: 2, users: [0, 2, 4, 5, 7], tables: 0 },
            { tag: "water temperature, pull-up", id: 3, k: 6, users: [1, 2, 4, 7], tables: 7 },
            { tag: "gear, 5 V", id: 19, k: 0, users: [0, 2, 4, 5, 7], tables: 1,
              last: "SAMSONAS секвентальная кпп, 5 передач(5В подключение)" },
            { tag: "gear, pull-up", id: 19, k: 10, users: [1, 2, 4, 7], tables: 1,
              last: "SAMSONAS секвентальная кпп, 5 передач(белый и черный провода)" }
        ]
    }
    function test_calibrations(d) {
        var s = dash.sensors[d.id]
        var list = Inputs.calibrationEntries(s, d.k, cals)
        var users = list.filter(function(e) { return e.isCustomAnalog })
        compare(users.map(function(e) { return e.aidd }), d.users)
        compare(list.length - users.length, d.tables)
        compare(users[users.length - 1].title, "Пользовательский датчик #8 ") // a nameless one still listed
        compare(users[0].title, "Пользовательский датчик #" + (users[0].aidd + 1) + " \u2068" + cals[users[0].aidd].name + "\u2069")
        if (d.last) {
            compare(list[list.length - 1].title, d.last)
            compare(list[list.length - 1].tableId, 0)
        }
        if (d.id === 1 && d.k === 0)
            compare(list[users.length + 13].title, "0-6 Бар 0.5в - 4.5в")
    }

    function test_calibrationAvailable() {
        var gauge = dash.customSensors[0] // group 0: no built-in table
        var none = [{ sensorType: 5, name: "" }]
        compare(Inputs.hasCalibrationFor(gauge, 0, none), false)
        var beyond = []
        for (var i = 0; i < 21; ++i)
            beyond.push({ sensorType: i === 20 ? 6 : 0, name: "" })
        compare(Inputs.hasCalibrationFor(gauge, 0, beyond), false) // index 20 is never offered
        var range = [{ sensorType: 6, name: "" }]
        for (var k = 0; k <= 10; ++k)
            verify(Inputs.hasCalibrationFor(gauge, k, range), "input " + k)
        compare(Inputs.hasCalibrationFor(dash.sensors[9], 2, none), false) // fuel level, 5 V
        compare(Inputs.hasCalibrationFor(dash.sensors[9], 6, none), true)  // its tables are pull-up
    }

    function test_manualCalibration() {
        var s = { inputDataSource: 5, analogTableID: 2, inputSourceIndex: 4 }
        compare(Inputs.manualCalibrationParameter(s), 36)
        verify(Inputs.isManualCalibration(s, [{}, {}, { sensorType: 4 }]))
        verify(!Inputs.isManualCalibration(s, [{}, {}, { sensorType: 2 }]))
        verify(!Inputs.isManualCalibration({ inputDataSource: 5, analogTableID: 40 }, []))
        verify(!Inputs.isManualCalibration({ inputDataSource: 2, analogTableID: 2 }, [{}, {}, { sensorType: 4 }]))
    }

    function test_sourceChoice_data() {
        return [
            { tag: "none", type: 0, n: 0, out: "store" },
            { tag: "ECU", type: 1, n: 0, out: "store" },
            { tag: "EGT module", type: 9, n: 0, out: "store" },
            { tag: "calculated", type: 7, n: 0, out: "store" },
            { tag: "digital inputs", type: 4, n: 0, out: "store" },
            { tag: "analog waits for a pick", type: 2, n: 11, out: "wait" },
            { tag: "pulse waits for a pick", type: 3, n: 4, out: "wait" },
            { tag: "CAN, no message", type: 10, n: 0, out: "canPrompt" },
            { tag: "CAN, one message", type: 10, n: 1, out: "single" },
            { tag: "CAN, two messages", type: 10, n: 2, out: "wait" }
        ]
    }
    function test_sourceChoice(d) {
        compare(Inputs.sourceChoice(d.type, d.n), d.out)
    }

    function test_storing() {
        var speed = dash.sensors[17]
        Inputs.storeInput(dash, speed, Inputs.InputSourceCustomCan, 3)
        compare(speed.inputDataSource, 10)
        compare(speed.inputSourceIndex, 3)
        compare(dash.extra.customCan.canAnalogInputs[17].canInMessageIndex, 3)
        verify(dash.extra.customCan.hasChanges)
        verify(dash.sensorsHasChanges)
        verify(!dash.customSensorsHasChanges)
        var gauge = dash.customSensors[5]
        Inputs.storeInput(dash, gauge, Inputs.InputSourceCustomCan, 1)
        compare(dash.extra.customCan.canAnalogInputs[37].canInMessageIndex, 1)
        verify(dash.customSensorsHasChanges)
        Inputs.storeCalibration(dash, dash.sensors[1], { isCustomAnalog: false, aidd: 0, tableId: 13 }, 0)
        compare([dash.sensors[1].inputDataSource, dash.sensors[1].analogTableID, dash.sensors[1].inputSourceIndex],
                [2, 13, 0])
        Inputs.storeCalibration(dash, dash.sensors[1], { isCustomAnalog: true, aidd: 2, tableId: 2 }, 4)
        compare([dash.sensors[1].inputDataSource, dash.sensors[1].analogTableID, dash.sensors[1].inputSourceIndex],
                [5, 2, 4])
    }

    function test_gearLamps() {
        var lamps = dash.extra.lamps
        compare(Inputs.clearGearLamps(lamps), false)
        lamps[33].inChannelType = Inputs.ChannelType_VeskoInputsState
        lamps[33].inChannel = 3
        lamps[44].isInverse = true
        lamps[31].inChannelType = Inputs.ChannelType_VeskoInputsState // not a gear lamp
        compare(Inputs.clearGearLamps(lamps), true)
        compare([lamps[33].inChannelType, lamps[33].inChannel, lamps[44].isInverse], [0, 0, false])
        compare(lamps[31].inChannelType, Inputs.ChannelType_VeskoInputsState)
        compare(Inputs.clearGearLamps(lamps), false)
    }

    function test_canSlot() {
        compare(Inputs.canSlotIdFromSensorId(17), 17)
        compare(Inputs.canSlotIdFromSensorId(100), 32)
        compare(Inputs.canSlotIdFromSensorId(131), 63)
    }

    function test_infoText_data() {
        var names = ["t0", "t1"]
        return [
            { tag: "conflict", st: { isChannelOk: false, conflictString: "x занят y" }, out: "x занят y." },
            { tag: "needs an input", st: { isChannelOk: false, conflictString: "", shownType: 2 },
              out: "<- Выберите нужный вход" },
            { tag: "needs a CAN filter", st: { isChannelOk: false, conflictString: "", shownType: 10 },
              out: "<- Выберите нужный CAN фильтр" },
            { tag: "needs a calibration", st: { isChannelOk: true, isSensorChoosed: false }, out: "Выберите тарировку ->" },
            { tag: "built-in table", sensor: { inputDataSource: 2, analogTableID: 1, analogGroupListNames: names },
              out: "t1" },
            { tag: "pulse coefficient", sensor: { inputDataSource: 3 }, pulse: 2, out: "Коеффициент: 1.000" },
            { tag: "pulse coefficient 1234", sensor: { inputDataSource: 3 }, pulse: 1, out: "Коеффициент: 1.234" },
            { tag: "user calibration", sensor: { inputDataSource: 5, analogTableID: 2 },
              out: "Пользовательский датчик #3 \u2068Press\u2069" },
            { tag: "CAN summary", sensor: { inputDataSource: 10 }, can: "БАЙТ", out: "БАЙТ" },
            { tag: "CAN without a filter", sensor: { inputDataSource: 10 }, can: "", out: "ошибка, настройте CAN фильтры" },
            { tag: "ECU", sensor: { inputDataSource: 1 }, out: "" }
        ]
    }
    function test_infoText(d) {
        var st = { isChannelOk: true, conflictString: "", isSensorChoosed: true, shownType: 2,
                   sensor: d.sensor, pulseInput: d.pulse === undefined ? -1 : d.pulse,
                   inputCaptureCorrection: [0, 1234, 1000, 0],
                   customAnalogSensors: [{}, {}, { name: "Press" }], canSummary: d.can || "" }
        for (var k in d.st || {})
            st[k] = d.st[k]
        compare(Inputs.infoText(st), d.out)
        compare(Inputs.infoColor(st.isChannelOk, st.isSensorChoosed), st.isChannelOk && st.isSensorChoosed ? "#333" : "red")
    }

    // sensors by input type
    function byId(list) {
        return function(id) {
            for (var i = 0; i < list.length; ++i) {
                if (list[i].sensorID === id)
                    return list[i]
            }
            return null
        }
    }
    function test_byInputRows() {
        var list = [
            sensor(3, "ОЖ", 0, 0, 4, { isWarningPermit: true, isWarningEnable: false }),
            sensor(7, "AFR", 1, 0, 5, { isWarningPermit: false, isWarningEnable: true }),
            sensor(12, "Батарея", 8, 0, 0, { isWarningPermit: true, isWarningEnable: true, ecuProtocolsSupport: [] }),
            sensor(100, "Boost", 2, 0, 0, { isWarningPermit: true, isWarningEnable: true, ecuProtocolsSupport: [] })
        ]
        var rows = Inputs.sensorsByInputRows(Inputs.ModeWarnings, [3, 7, 12, 100, 55], byId(list), 5)
        compare(rows.map(function(r) { return r.idd }), [12, 100, 3])
        compare(rows.map(function(r) { return r.title }), ["Батарея", "\u2068Boost\u2069", "ОЖ"]) // the user's name marked
        compare(rows[2].isEnabled, false)
        rows = Inputs.sensorsByInputRows(Inputs.ModeEcu, [3, 7, 12, 100], byId(list), 5)
        compare(rows.map(function(r) { return r.idd }), [7, 3])
        compare(rows[0].isEnabled, true)
    }

    function test_subTitles_data() {
        return [
            { tag: "battery", s: { sensorID: 12, inputDataSource: 1, dataSourceName: "ECU" }, out: "Встроенный" },
            { tag: "analog", s: { sensorID: 1, inputDataSource: 2, inputSourceIndex: 2 }, out: "Аналоговый 3 Вход 5В, пин 31" },
            { tag: "user calibration", s: { sensorID: 1, inputDataSource: 5, inputSourceIndex: 6 },
              out: "Аналоговый 1 Вход(с подтяжкой), пин 34" },
            { tag: "pulse", s: { sensorID: 16, inputDataSource: 3, inputSourceIndex: 1 },
              out: "2 Вход для индуктивных датчиков, пин 16" },
            { tag: "digital", s: { sensorID: 19, inputDataSource: 4, inputSourceIndex: 0,
                                   dataSourceName: "Вход/Выход общего назначения" },
              out: "Вход/Выход общего назначения #1" },
            { tag: "ECU", s: { sensorID: 3, inputDataSource: 1, dataSourceName: "ECU" }, out: "ECU" }
        ]
    }
    function test_subTitles(d) {
        compare(Inputs.subTitle(d.s, board), d.out)
    }

    function test_warningLevels_data() {
        return [
            { tag: "oil pressure", s: { sensorID: 1 }, out: "По таблице" },
            { tag: "float above", s: { sensorID: 4, isWarningIfMore: true, isFloat: true, warningValueMax: 150, units: "bar" },
              out: "> 1.50bar" },
            { tag: "integer below", s: { sensorID: 3, isWarningIfMore: false, isFloat: false, warningValueMin: 5, units: "°C" },
              out: "< 5°C" }
        ]
    }
    function test_warningLevels(d) {
        compare(Inputs.warningLevelText(d.s), d.out)
    }

    function test_ecuSwitch() {
        compare(Inputs.ecuConfirmText({ inputDataSource: 2, inputSourceIndex: 2, dataSourceName: "Аналоговый вход" }),
                "Данный показатель уже подключен используя\nАналоговый вход #3\n\nХотите переназначить?")
        compare(Inputs.ecuConfirmText({ inputDataSource: 5, inputSourceIndex: 2, dataSourceName: "Аналоговый вход" }),
                "Данный показатель уже подключен используя\nАналоговый вход\n\nХотите переназначить?")
        compare(Inputs.ecuSwitchAction(true, 0), "ecu")
        compare(Inputs.ecuSwitchAction(true, 3), "confirm")
        compare(Inputs.ecuSwitchAction(false, 1), "none")
    }
}
