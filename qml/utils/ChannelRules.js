.pragma library
.import "Capitals.js" as Capitals

// What drives the dash's lamps, gear lamps and built-in actions, its input
// expansion module and its switched outputs: names, who holds a dash digital
// input, the type and input lists of the assignment rows, keypad button counts,
// the module's bytes and the fan sources.
//
// Every function takes plain values or model objects (duck-typed: a VeskoLamp,
// TheSensorConfig, UserCanDigitalInput... or a JS object with the same members),
// so the rules are testable without a page. The numbers below are the values of
// VeskoEnums that the rules name; tests check them against it.

// PdmFunctionsInChannelTypes
var ChannelType_DisabledFunction = 0
var ChannelType_PdmOutputState = 3
var ChannelType_VeskoInputsState = 12
var ChannelType_Keypad1 = 15
var ChannelType_Keypad2 = 16
var ChannelType_VeskoCanbusDigitalInput = 29

// InputSources
var InputSourceFrequency = 3

// ButtonsActionIndexes
var Lamp_User1 = 25
var Lamp_User7 = 31
var Lamp_Gear_Neutral = 32
var Lamp_Gear_8 = 44

// DeviceModelId of the keypads with fewer than 16 buttons
var Device_Keypad7 = 8
var Device_Keypad8 = 9
var Device_EcumasterKeypad12 = 10
var Device_EcumasterKeypadUpTo8 = 11
var Device_EcumasterKeypad10 = 26

// OutputActionIndexes
var Output_No = 0
var Output_Fan = 1

// The dash digital inputs 1 and 2 are the inductive pulse inputs: never offered.
var pdmOutputsOffered = 30
var canDigitalInputCount = 32

// ---------------------------------------------------------------- names

var actionNames = [
    "Кнопка 3 в 1, листать, сбрасывать варнинги и пики",
    "Сброс предупреждений",
    "Сброс пиков",
    "Следующий экран",
    "Предыдущий экран"
]

var gearShortNames = ["N", "R", "P", "D", "M", "1", "2", "3", "4", "5", "6", "7", "8"]
var gearFullNames = ["Нейтраль", "Задний ход", "Парковка", "Drive", "Ручной режим", "Первая передача",
                     "Вторая передача", "Третья передача", "Четвертая передача", "Пятая передача",
                     "Шестая передача", "Седьмая передача", "Восьмая передача"]

// The name of built-in action actionIndex; other slots are "действие #n", n = index + 1.
function actionName(actionIndex) {
    return actionIndex >= 0 && actionIndex < actionNames.length ? actionNames[actionIndex]
                                                                : "действие #" + (actionIndex + 1)
}

// The name of lamp lampIndex from the lamp catalogue lampsInfo. A lamp the
// catalogue lacks is named by unnamed(lampIndex) when given, else "лампа #n",
// n = id + 1.
function lampName(lampIndex, lampsInfo, unnamed) {
    if (lampsInfo) {
        for (var i = 0; i < lampsInfo.length; ++i) {
            if (lampsInfo[i].lampIndex === lampIndex)
                return lampsInfo[i].lampName
        }
    }
    return unnamed ? unnamed(lampIndex) : "лампа #" + (lampIndex + 1)
}

function isGearLamp(lampIndex) {
    return lampIndex >= Lamp_Gear_Neutral && lampIndex <= Lamp_Gear_8
}

// A lamp as the gear page names it: a gear lamp by its gear, others as lampName.
function gearPageLampName(lampIndex, lampsInfo) {
    return isGearLamp(lampIndex) ? gearFullNames[lampIndex - Lamp_Gear_Neutral] : lampName(lampIndex, lampsInfo)
}

// ---------------------------------------------------------------- who holds an input

function holdsDigitalInput(assignment, inputIndex) {
    return assignment.inChannelType === ChannelType_VeskoInputsState && assignment.inChannel === inputIndex
}

// The first lamp, else the first action, that holds dash digital input
// inputIndex, leaving out lamp skipLamp and action skipAction (-1: none):
// {kind: "lamp" | "action", index}, or null when none does.
function assignmentHolder(inputIndex, lamps, actions, skipLamp, skipAction) {
    var i
    for (i = 0; lamps && i < lamps.length; ++i) {
        if (i !== skipLamp && holdsDigitalInput(lamps[i], inputIndex))
            return { kind: "lamp", index: i }
    }
    for (i = 0; actions && i < actions.length; ++i) {
        if (i !== skipAction && holdsDigitalInput(actions[i], inputIndex))
            return { kind: "action", index: i }
    }
    return null
}

// The first sensor (built-in, then user) that reads pulse input inputIndex,
// switched on or not; null when none does.
function pulseSensorOn(inputIndex, sensors, customSensors) {
    var lists = [sensors, customSensors]
    for (var l = 0; l < lists.length; ++l) {
        for (var i = 0; lists[l] && i < lists[l].length; ++i) {
            var s = lists[l][i]
            if (s.inputDataSource === InputSourceFrequency && s.inputSourceIndex === inputIndex)
                return s
        }
    }
    return null
}

// ownerIsName: the owner is named by the user (a sensor), not by the program
function busyRecord(ownerName, prefix, ownerIsName) {
    var record = { isBusy: true, ownerName: ownerName, text: prefix + ownerName }
    if (ownerIsName)
        record.ownerIsName = true
    return record
}

// Who, other than lamp skipLamp and action skipAction, uses dash digital input
// inputIndex: {isBusy, ownerName, text}. A pulse sensor first, then a lamp, then
// an action. ctx: sensors, customSensors, lamps, actions; lampNameOf(id) names
// a lamp, actionNameOf(index) an action (actionName when not given).
function inputBusyInfo(inputIndex, ctx, skipLamp, skipAction, lampNameOf, actionNameOf) {
    var sensor = pulseSensorOn(inputIndex, ctx.sensors, ctx.customSensors)
    if (sensor)
        return busyRecord(sensor.sensorName, " — занят датчиком: ", true)
    var holder = assignmentHolder(inputIndex, ctx.lamps, ctx.actions, skipLamp, skipAction)
    if (holder && holder.kind === "lamp")
        return busyRecord(lampNameOf(holder.index), " — занят индикатором: ")
    if (holder)
        return busyRecord((actionNameOf || actionName)(holder.index), " — занят действием: ")
    return { isBusy: false, ownerName: "", text: "" }
}

// ---------------------------------------------------------------- type lists

var typeNone = { text: "Нет", channelTypeIndex: ChannelType_DisabledFunction }
var typeDashInputs = { text: "Цифровые входы Vesko", channelTypeIndex: ChannelType_VeskoInputsState }
var typeCanInputs = { text: "CAN цифровые входы Vesko", channelTypeIndex: ChannelType_VeskoCanbusDigitalInput }
var typePdmOutputs = { text: "Состояние выходов OSTREL", channelTypeIndex: ChannelType_PdmOutputState }

// The lamp pages' types; the PDM outputs only once some lamp uses them.
function lampTypeRows(offerPdmOutputs) {
    var rows = [typeNone, typeDashInputs, typeCanInputs]
    if (offerPdmOutputs)
        rows.push(typePdmOutputs)
    return rows
}

function usesPdmOutputs(lamps) {
    for (var i = 0; lamps && i < lamps.length; ++i) {
        if (lamps[i].inChannelType === ChannelType_PdmOutputState)
            return true
    }
    return false
}

// The actions page's types; keypadSuffix(k) names keypad k (the window's getKeypadName).
function actionTypeRows(keypadSuffix) {
    return [typeNone, typeDashInputs, typeCanInputs,
            { text: "Кейпад 1" + keypadSuffix(0), channelTypeIndex: ChannelType_Keypad1 },
            { text: "Кейпад 2" + keypadSuffix(1), channelTypeIndex: ChannelType_Keypad2 }]
}

// Position of the first row whose `key` is value, -1 when no row has it: a
// stored value that a list does not offer is shown as not chosen.
function positionOf(rows, key, value) {
    for (var i = 0; rows && i < rows.length; ++i) {
        if (rows[i][key] === value)
            return i
    }
    return -1
}

// ---------------------------------------------------------------- input lists

function entry(text, channelIndex, disabled) {
    return { text: text, channelIndex: channelIndex, disabled: disabled === true }
}

function isOfferedDigitalInput(position) {
    return position !== 1 && position !== 2
}

// A dash digital input as the lists name it: "Пин 28, вход #5"; an input whose
// pin the board does not name (" -- ") is "Вход #9".
function digitalInputText(pin, position) {
    var p = String(pin === undefined || pin === null ? "" : pin).trim()
    return p === "" || p === "--" ? "Вход #" + (position + 1) : "Пин " + p + ", вход #" + (position + 1)
}

// The dash digital inputs but positions 1 and 2, each with its holder:
// busyOf(position) gives a busy record (inputBusyInfo).
function digitalInputEntries(pins, busyOf) {
    var list = []
    for (var i = 0; pins && i < pins.length; ++i) {
        if (!isOfferedDigitalInput(i))
            continue
        var busy = busyOf(i)
        list.push(entry(digitalInputText(pins[i], i) + busy.text, i, busy.isBusy))
    }
    return list
}

// The CAN bit inputs "#n name", "#n без имени" unnamed; 32 unnamed ones when
// the list cannot be read or is empty.
function canInputEntries(canDigitalInputs) {
    var list = []
    var n = canDigitalInputs ? Math.min(canDigitalInputCount, canDigitalInputs.length) : 0
    for (var i = 0; i < n; ++i) {
        var name = canDigitalInputs[i] ? canDigitalInputs[i].inputName : ""
        list.push(entry("#" + (i + 1) + " " + (name ? name : "без имени"), i))
    }
    if (list.length === 0) {
        for (i = 0; i < canDigitalInputCount; ++i)
            list.push(entry("#" + (i + 1) + " без имени", i))
    }
    return list
}

// PDM outputs 1 to 30 "Выход #n name".
function pdmOutputEntries(outputs) {
    var list = []
    for (var n = 1; n <= pdmOutputsOffered; ++n) {
        var o = outputs && n - 1 < outputs.length ? outputs[n - 1] : null
        list.push(entry("Выход #" + n + " " + (o ? o.outputName : ""), n - 1))
    }
    return list
}

function keypadButtonCount(keypadType) {
    switch (keypadType) {
    case Device_Keypad7: return 7
    case Device_Keypad8: return 8
    case Device_EcumasterKeypadUpTo8: return 8
    case Device_EcumasterKeypad10: return 10
    case Device_EcumasterKeypad12: return 12
    default: return 16
    }
}

// The buttons of a keypad "Кнопка #n name"; none without a keypad.
function keypadButtonEntries(keypad) {
    var list = []
    if (!keypad)
        return list
    var names = keypad.buttonsNames
    var count = keypadButtonCount(keypad.keypadType)
    for (var i = 0; i < count; ++i)
        list.push(entry("Кнопка #" + (i + 1) + " " + (names && i < names.length ? names[i] : ""), i))
    return list
}

// What a row lists for a type. src: pins (the board's "DI"), busyOf,
// canDigitalInputs, pdmOutputs, keypads.
function inputEntries(type, src) {
    switch (type) {
    case ChannelType_VeskoInputsState: return digitalInputEntries(src.pins, src.busyOf)
    case ChannelType_VeskoCanbusDigitalInput: return canInputEntries(src.canDigitalInputs)
    case ChannelType_PdmOutputState: return pdmOutputEntries(src.pdmOutputs)
    case ChannelType_Keypad1: return keypadButtonEntries(src.keypads ? src.keypads[0] : null)
    case ChannelType_Keypad2: return keypadButtonEntries(src.keypads ? src.keypads[1] : null)
    default: return []
    }
}

// What a row stores with a chosen input, from the stored flags: a lamp off the
// dash inputs keeps its inversion and loses the pull-up; an action off the dash
// inputs loses both.
function flagsOnStore(isAction, type, isInverse, isPullUp) {
    if (type === ChannelType_VeskoInputsState)
        return { isInverse: isInverse, isPullUp: isPullUp }
    return { isInverse: isAction ? false : isInverse, isPullUp: false }
}

// ---------------------------------------------------------------- input expansion module

var moduleNoIndicator = "----------------"
var moduleLampCaptions = [
    "Лампа неисправности ABS", "Лампа левого поворотника", "Лампа правого поворотника",
    "Лампа парковочных огней/ближнего света", "Лампа дальнего света", "Лампа неисправности двигателя",
    "Лампа индикатор передней блокировки дифф.", "Лампа индикатор меж-осевой блокировки дифф.",
    "Лампа индикатор задней блокировки дифф.", "Лампа индикатор полного привода",
    "Лампа неисправности полного привода", "Лампа OverDrive OFF", "Лампа неисправности тормозной системы",
    "Лампа открытых дверей", "Лампа низкого давления масла", "Лампа DCCD Auto", "Лампа DCCD Lock",
    "Лампа DCCD 85%", "Лампа DCCD 65%", "Лампа DCCD 35%", "Лампа DCCD 15%", "Лампа DCCD 0%",
    "Лампа Launch", "Лампа Nitro"
]
var moduleGearMarks = ["N", "R", "P", "D", "M", "1", "2", "3", "4", "5", "6", "7", "8"]

// The 38 indicators a module input can switch, {text, idd}: none, lamps 1-24,
// then the gear lamps 32-44 (the user lamps 25-31 are not offered).
function moduleIndicatorRows() {
    var rows = [{ text: moduleNoIndicator, idd: 0 }]
    for (var i = 0; i < moduleLampCaptions.length; ++i)
        rows.push({ text: moduleLampCaptions[i], idd: i + 1 })
    for (i = 0; i < moduleGearMarks.length; ++i)
        rows.push({ text: "Передача - " + moduleGearMarks[i], idd: Lamp_Gear_Neutral + i })
    return rows
}

function moduleIndicatorId(byte) {
    return byte & 0x7F
}

function moduleIsInverted(byte) {
    return (byte & 0x80) !== 0
}

function moduleByte(indicatorId, inverted) {
    return (indicatorId & 0x7F) | (inverted ? 0x80 : 0)
}

// The module rows of the page: "       Логический вход #n" (seven blanks).
function moduleInputRows(bytes) {
    var rows = []
    for (var i = 0; bytes && i < bytes.length; ++i)
        rows.push({ title: "       Логический вход #" + (i + 1), actionIndex: moduleIndicatorId(bytes[i]),
                    isInverted: moduleIsInverted(bytes[i]) })
    return rows
}

// ---------------------------------------------------------------- switched outputs

var fanModeRows = [{ text: "--------", idd: Output_No }, { text: "Вентилятор(Гистерезис)", idd: Output_Fan }]
// water, oil, fuel, rear differential oil, gearbox oil and intake air
// temperature, speed and GPS speed
var fanBuiltInSources = [3, 2, 5, 10, 11, 15, 17, 20]

// The sources of an output in mode `mode`, {text, idd}: none for no function;
// for a fan the eight built-in sensors (named from sensors by id), then the
// user gauges whose short name is not blank (marked: shown as written).
function fanSourceRows(mode, sensors, customSensors) {
    if (mode !== Output_Fan)
        return [{ text: "-------", idd: 0 }]
    var rows = []
    for (var i = 0; i < fanBuiltInSources.length; ++i) {
        var id = fanBuiltInSources[i]
        var s = sensors && id < sensors.length ? sensors[id] : null
        rows.push({ text: s ? s.sensorName : "", idd: id })
    }
    for (i = 0; customSensors && i < customSensors.length; ++i) {
        var g = customSensors[i]
        var name = g.shortSensorName ? String(g.shortSensorName) : ""
        if (name.trim() !== "")
            rows.push({ text: Capitals.asWritten(name), idd: g.sensorID })
    }
    return rows
}
