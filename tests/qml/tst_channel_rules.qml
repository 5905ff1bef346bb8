import QtQuick
import QtTest
import VESKO 1.0
import VeskoText 1.0
import "../../qml/utils/ChannelRules.js" as Rules

// The rules of the lamp, gear-lamp, action, module and switched-output pages as
// tables: names, who holds a dash input, input lists, keypad buttons, module
// bytes and fan sources.
TestCase {
    name: "ChannelRules"

    function init() { failOnWarning(/./) }

    readonly property var lampsInfo: [
        { lampIndex: 1, lampName: "Неисправность ABS", icon: "" },
        { lampIndex: 33, lampName: "Передача: Задний ход", icon: "" }
    ]

    function assignment(type, channel) {
        return { inChannelType: type, inChannel: channel, isInverse: false, isPullUp: false }
    }
    function sensor(id, name, src, index) {
        return { sensorID: id, sensorName: name, inputDataSource: src, inputSourceIndex: index }
    }
    // 64 free lamps, 32 free actions, no pulse sensor
    function fixture() {
        var lamps = []
        for (var i = 0; i < 64; ++i)
            lamps.push(assignment(0, 0))
        var actions = []
        for (i = 0; i < 32; ++i)
            actions.push(assignment(0, 0))
        return { sensors: [sensor(0, "", 0, 0), sensor(16, "Обороты", 0, 0)],
                 customSensors: [sensor(100, "Boost", 0, 0)], lamps: lamps, actions: actions }
    }
    function heldInput(ch) { return assignment(Rules.ChannelType_VeskoInputsState, ch) }
    function lampName(id) { return Rules.lampName(id, lampsInfo) }
    function busy(input, f, skipLamp, skipAction) {
        return Rules.inputBusyInfo(input, f, skipLamp, skipAction, lampName).text
    }

    function test_enumValues() {
        compare(Rules.ChannelType_DisabledFunction, VeskoEnums.ChannelType_DisabledFunction)
        compare(Rules.ChannelType_PdmOutputState, VeskoEnums.ChannelType_PdmOutputState)
        compare(Rules.ChannelType_VeskoInputsState, VeskoEnums.ChannelType_VeskoInputsState)
        compare(Rules.ChannelType_Keypad1, VeskoEnums.ChannelType_Keypad1)
        compare(Rules.ChannelType_Keypad2, VeskoEnums.ChannelType_Keypad2)
        compare(Rules.ChannelType_VeskoCanbusDigitalInput, VeskoEnums.ChannelType_VeskoCanbusDigitalInput)
        compare(Rules.InputSourceFrequency, VeskoEnums.InputSourceFrequency)
        compare(Rules.Lamp_Gear_Neutral, VeskoEnums.Lamp_Gear_Neutral)
        compare(Rules.Lamp_Gear_8, VeskoEnums.Lamp_Gear_8)
        compare(Rules.Device_Keypad7, VeskoEnums.Device_Keypad7)
        compare(Rules.Device_EcumasterKeypad10, VeskoEnums.Device_EcumasterKeypad10)
        compare(Rules.Device_EcumasterKeypad12, VeskoEnums.Device_EcumasterKeypad12)
        compare(Rules.Output_Fan, VeskoEnums.Output_Fan)
    }

    function test_names_data() {
        return [
            { tag: "lamp in the catalogue", out: Rules.lampName(1, lampsInfo), want: "Неисправность ABS" },
            { tag: "lamp 50", out: Rules.lampName(50, lampsInfo), want: "лампа #51" },
            { tag: "lamp 24", out: Rules.lampName(24, lampsInfo), want: "лампа #25" },
            { tag: "gear page, gear lamp", out: Rules.gearPageLampName(33, lampsInfo), want: "Задний ход" },
            { tag: "gear page, other lamp", out: Rules.gearPageLampName(1, lampsInfo), want: "Неисправность ABS" },
            { tag: "gear page, last gear", out: Rules.gearPageLampName(44, lampsInfo), want: "Восьмая передача" },
            { tag: "action 2", out: Rules.actionName(2), want: "Сброс пиков" },
            { tag: "action 6", out: Rules.actionName(6), want: "действие #7" }
        ]
    }
    function test_names(d) { compare(d.out, d.want) }

    // who holds an input: a sensor before a lamp, a lamp before an action, a
    // built-in sensor before a user one; a row never finds itself
    function test_busyRule() {
        var f = fixture()
        compare(Rules.inputBusyInfo(4, f, -1, -1, lampName), { isBusy: false, ownerName: "", text: "" })
        f.lamps[1] = heldInput(4)
        f.actions[2] = heldInput(4)
        compare(Rules.inputBusyInfo(4, f, -1, -1, lampName),
                { isBusy: true, ownerName: "Неисправность ABS", text: " — занят индикатором: Неисправность ABS" })
        compare(busy(4, f, 1, -1), " — занят действием: Сброс пиков")
        compare(busy(4, f, 1, 2), "")
        // a switched-off pulse sensor still takes its input, ahead of the lamp
        f.sensors[1].inputDataSource = Rules.InputSourceFrequency
        f.sensors[1].inputSourceIndex = 4
        f.customSensors[0].inputDataSource = Rules.InputSourceFrequency
        f.customSensors[0].inputSourceIndex = 4
        compare(busy(4, f, -1, -1), " — занят датчиком: Обороты")
        f.sensors[1].inputSourceIndex = 0
        compare(busy(4, f, -1, -1), " — занят датчиком: Boost")
        // a lamp without a catalogue entry, an action beyond the built-ins
        f = fixture()
        f.lamps[50] = heldInput(0)
        f.actions[6] = heldInput(3)
        compare(busy(0, f, -1, -1), " — занят индикатором: лампа #51")
        compare(busy(3, f, -1, -1), " — занят действием: действие #7")
        // CAN bit inputs are never taken
        f.lamps[5] = assignment(Rules.ChannelType_VeskoCanbusDigitalInput, 5)
        f.lamps[6] = assignment(Rules.ChannelType_VeskoCanbusDigitalInput, 5)
        compare(busy(5, f, -1, -1), "")
        var can = Rules.canInputEntries([{ inputName: "" }, { inputName: "Ручник" }])
        compare(can[0].disabled || can[1].disabled, false)
    }

    function test_inputLists() {
        var f = fixture()
        f.lamps[1] = heldInput(0)
        var pins = ["13", "16", "8", "5", "28", "11", "3", "12", "4", "20"]
        var di = Rules.digitalInputEntries(pins, function(i) { return Rules.inputBusyInfo(i, f, 2, -1, lampName) })
        compare(di.map(function(e) { return e.channelIndex }), [0, 3, 4, 5, 6, 7, 8, 9])
        compare(di[0], { text: "Пин 13, вход #1 — занят индикатором: Неисправность ABS", channelIndex: 0, disabled: true })
        compare(di[2], { text: "Пин 28, вход #5", channelIndex: 4, disabled: false })
        // the older board names no pin for inputs 9 and 10
        var old = Rules.digitalInputEntries(["G1 - 4", "G1 - 5", "G1 - 6", "G1 - 7", "BR1 - 12", "BR1 - 11",
                                             "BR1 - 2", "BR1 - 1", " -- ", " -- "], function(i) { return { isBusy: false, text: "" } })
        compare([old[0].text, old[6].text, old[7].text], ["Пин G1 - 4, вход #1", "Вход #9", "Вход #10"])
        var can = Rules.canInputEntries([{ inputName: "Ручник" }, { inputName: "" }])
        compare(can.map(function(e) { return e.text }), ["#1 Ручник", "#2 без имени"])
        var none = Rules.canInputEntries(null)
        compare(none.length, 32)
        compare(none[31], { text: "#32 без имени", channelIndex: 31, disabled: false })
        var outs = []
        for (var i = 0; i < 32; ++i)
            outs.push({ outputName: "Out" + (i + 1) })
        var pdm = Rules.pdmOutputEntries(outs)
        compare(pdm.length, 30)
        compare(pdm[29], { text: "Выход #30 Out30", channelIndex: 29, disabled: false })
    }

    function test_keypadButtons_data() {
        return [
            { tag: "Vesko 1x7", type: 8, count: 7 },
            { tag: "Vesko 2x4", type: 9, count: 8 },
            { tag: "Blink Marine 4-8", type: 11, count: 8 },
            { tag: "Blink Marine 10", type: 26, count: 10 },
            { tag: "Blink Marine 12", type: 10, count: 12 },
            { tag: "BMW iDrive", type: 21, count: 16 },
            { tag: "GrayHill", type: 12, count: 16 }
        ]
    }
    function test_keypadButtons(d) {
        var names = []
        for (var i = 0; i < 16; ++i)
            names.push("B" + (i + 1))
        var list = Rules.keypadButtonEntries({ keypadType: d.type, buttonsNames: names })
        compare(list.length, d.count)
        compare(list[d.count - 1].text, "Кнопка #" + d.count + " B" + d.count)
    }

    function test_typeRows() {
        var f = fixture()
        compare(Rules.usesPdmOutputs(f.lamps), false)
        f.lamps[60].inChannelType = Rules.ChannelType_PdmOutputState
        compare(Rules.usesPdmOutputs(f.lamps), true)
        var rows = Rules.actionTypeRows(function(k) { return k === 0 ? " -> Vesko 1x7" : " -> нет" })
        compare(rows.map(function(r) { return r.text }),
                ["Нет", "Цифровые входы Vesko", "CAN цифровые входы Vesko", "Кейпад 1 -> Vesko 1x7", "Кейпад 2 -> нет"])
        compare(rows.map(function(r) { return r.channelTypeIndex }), [0, 12, 29, 15, 16])
        compare(Rules.positionOf(Rules.lampTypeRows(false), "channelTypeIndex", 15), -1)
        compare(Rules.positionOf(Rules.lampTypeRows(true), "channelTypeIndex", 3), 3)
    }

    function test_flagsOnStore_data() {
        return [
            { tag: "lamp to CAN keeps inversion", action: false, type: 29, out: { isInverse: true, isPullUp: false } },
            { tag: "action to a keypad drops both", action: true, type: 15, out: { isInverse: false, isPullUp: false } },
            { tag: "dash input keeps both", action: true, type: 12, out: { isInverse: true, isPullUp: true } }
        ]
    }
    function test_flagsOnStore(d) { compare(Rules.flagsOnStore(d.action, d.type, true, true), d.out) }

    // module bytes: what a row shows and what the user's choices store
    function test_moduleBytes_data() {
        return [
            { tag: "0x85", b: 0x85, row: 5, text: "Лампа дальнего света", inv: true },
            { tag: "0x20", b: 0x20, row: 25, text: "Передача - N", inv: false },
            { tag: "0xAC", b: 0xAC, row: 37, text: "Передача - 8", inv: true },
            { tag: "user lamp 0x9E", b: 0x9E, row: -1, text: "", inv: true },
            { tag: "id 45", b: 45, row: -1, text: "", inv: false }
        ]
    }
    function test_moduleBytes(d) {
        var rows = Rules.moduleIndicatorRows()
        compare(rows.length, 38)
        var r = Rules.moduleInputRows([d.b])[0]
        var pos = Rules.positionOf(rows, "idd", r.actionIndex)
        compare(pos, d.row)
        if (pos >= 0)
            compare(rows[pos].text, d.text)
        compare(r.isInverted, d.inv)
        compare(r.title, "       Логический вход #1")
    }
    function test_moduleStore() {
        var rows = Rules.moduleIndicatorRows()
        compare(rows[0].text, "----------------")
        compare(Rules.moduleByte(rows[Rules.positionOf(rows, "text", "Передача - R")].idd, true), 0xA1)
        compare(Rules.moduleByte(0, false), 0)
        // the invert box on a stored id without a row keeps the id
        compare(Rules.moduleByte(Rules.moduleIndicatorId(0x9E), false), 0x1E)
        compare(Rules.moduleByte(Rules.moduleIndicatorId(0x1E), true), 0x9E)
    }

    function test_fanSources() {
        var sensors = []
        for (var i = 0; i < 32; ++i)
            sensors.push({ sensorName: "S" + i })
        var gauges = []
        for (i = 0; i < 32; ++i)
            gauges.push({ sensorID: 100 + i, shortSensorName: "" })
        gauges[4].shortSensorName = "Масло КПП"
        gauges[5].shortSensorName = "   "
        var rows = Rules.fanSourceRows(Rules.Output_Fan, sensors, gauges)
        compare(rows.map(function(r) { return r.idd }), [3, 2, 5, 10, 11, 15, 17, 20, 104])
        compare(rows[0].text, "S3")
        compare(rows[8].text, ShownText.asWritten("Масло КПП"))
        compare(Rules.fanSourceRows(Rules.Output_No, sensors, gauges), [{ text: "-------", idd: 0 }])
        compare(Rules.positionOf(rows, "idd", 105), -1)
        compare(Rules.fanModeRows.map(function(r) { return r.text }), ["--------", "Вентилятор(Гистерезис)"])
    }
}
