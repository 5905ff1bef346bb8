.pragma library
.import "ChannelRules.js" as Channels
.import "Capitals.js" as Capitals

// Where the dash's sensors and user gauges take their values from: the rows of
// the sensor sources page, the sources and inputs each sensor is offered, input
// conflicts and inputs held by lamps or actions, the calibrations an analog input
// can take, the texts a row shows, and the lists of the sensors-by-input page.
//
// Every function takes plain values or model objects (duck-typed: a
// TheSensorConfig, VeskoLamp, TheCustomAnalogSensor... or a JS object with the
// same members), so the rules are testable without a page. The numbers below are
// the values of VeskoEnums that the rules name; tests check them against it.

// InputSources
var InputSourceNo = 0
var InputSourceEcu = 1
var InputSourceAnalog = 2
var InputSourceFrequency = 3
var InputSourceDigital_IO = 4
var InputSourceCustomAnalog = 5
var InputSourceCalculated = 7
var InputSourceEgtModule = 9
var InputSourceCustomCan = 10

// SensorsIndexes named by the rules
var OilPressure_index = 1
var ExhaustTemp_index = 6
var Afr_index = 7
var FuelLevel_index = 9
var BatteryVolts_index = 12
var EngineRpm_index = 16
var Speed_index = 17
var Gear_index = 19
var GPS_Speed_index = 20
var AWD_Indicator_index = 21
var ExhaustTemp2_index = 22
var GSensorX_index = 23
var GSensorY_index = 24
var GSensorZ_index = 25
var firstUserGaugeId = 100

// CustomAnalogSensorTypes
var Linear5V_CustomAnalogType = 1
var Table5V_CustomAnalogType = 2
var TableResistance_CustomAnalogType = 3
var ManualCalibration_CustomAnalogType = 4
var CanData_CustomAnalogType = 5
var RangeTable_CustomAnalogType = 6

// AnalogGroups whose built-in tables are for inputs with pull-up
var Liquid_temperature_thermistor_analog = 4
var Air_temperature_thermistor_analog = 8
var Level_varistor_analog = 10

// Lamps and actions that hold a dash digital input
var ChannelType_DisabledFunction = 0
var ChannelType_VeskoInputsState = 12
var Lamp_Gear_Neutral = 32
var Lamp_Gear_8 = 44

// Only the first 20 user calibrations and the first 20 user gauges are offered.
var userCalibrationsOffered = 20
var userGaugeRows = 20
// Analog inputs 0-5 are 5 V inputs, 6-10 inputs with pull-up.
var lastFiveVoltInput = 5

var gearFiveVoltTable = "SAMSONAS секвентальная кпп, 5 передач(5В подключение)"

// ---------------------------------------------------------------- rows

function isUserGauge(sensorId) {
    return sensorId >= firstUserGaugeId
}

// The sensor object of a row: user gauges by id - 100, built-in sensors by id.
function sensorOf(sensorId, sensors, customSensors) {
    var list = isUserGauge(sensorId) ? customSensors : sensors
    var i = isUserGauge(sensorId) ? sensorId - firstUserGaugeId : sensorId
    return (list && i >= 0 && i < list.length) ? list[i] : null
}

// Built-in sensors that never get a row of the sources page: their values come
// from inside the dash.
function isInternalSensor(index) {
    return index === BatteryVolts_index || index === GPS_Speed_index || index === AWD_Indicator_index
        || index === GSensorX_index || index === GSensorY_index || index === GSensorZ_index
}

// A sensor's name for a row's title: a user gauge's as the user wrote it (marked).
function sensorTitle(sensor) {
    return isUserGauge(sensor.sensorID) ? Capitals.asWritten(sensor.sensorName) : sensor.sensorName
}

function rowOf(sensor) {
    return { title: sensorTitle(sensor), idd: sensor.sensorID, imgSrc: sensor.icon }
}

// The rows of the sources page: named user gauges by id, then the built-in
// sensors by analog group and, inside a group, by id.
function sensorRows(sensors, customSensors, groupCount) {
    var rows = []
    var i
    for (i = 0; i < customSensors.length; ++i) {
        if (customSensors[i].sensorName !== "")
            rows.push(rowOf(customSensors[i]))
    }
    for (var g = 0; g < groupCount; ++g) {
        for (i = 1; i < sensors.length; ++i) {
            var s = sensors[i]
            if (s.analogGroup !== g || isInternalSensor(i) || s.sensorName === "")
                continue
            rows.push(rowOf(s))
        }
    }
    return rows
}

// The tables a CAN decoder can use: "нет", then every user calibration of the
// CAN-data or range-table kind as "#n name" with tableId n (1-based), the
// name marked: shown as written.
function canCalibrationTables(customAnalogSensors) {
    var rows = [{ text: "нет", tableId: 0 }]
    for (var n = 0; n < customAnalogSensors.length; ++n) {
        var t = customAnalogSensors[n].sensorType
        if (t === CanData_CustomAnalogType || t === RangeTable_CustomAnalogType)
            rows.push({ text: "#" + (n + 1) + " " + Capitals.asWritten(customAnalogSensors[n].name), tableId: n + 1 })
    }
    return rows
}

// The name of the dash's current ECU protocol, "" beyond the list.
function ecuName(ecuList, currEcuProtocol) {
    return (ecuList && currEcuProtocol < ecuList.length) ? ecuList[currEcuProtocol].name : ""
}

function listContains(list, value) {
    if (!list)
        return false
    for (var i = 0; i < list.length; ++i) {
        if (list[i] === value)
            return true
    }
    return false
}

// ---------------------------------------------------------------- sources and inputs

// The sources a sensor is offered, in combo order: {text, channelType}.
function offeredSources(sensor, currEcuProtocol, currEcuName) {
    var id = sensor.sensorID
    var rpmOrSpeed = id === Speed_index || id === EngineRpm_index
    var list = [{ text: "Нет(другое)", channelType: InputSourceNo }]
    if (!rpmOrSpeed)
        list.push({ text: "Аналоговый датчик", channelType: InputSourceAnalog })
    if (rpmOrSpeed || (sensor.custom && sensor.analogGroup === 0))
        list.push({ text: "Импульсный датчик", channelType: InputSourceFrequency })
    if (id === ExhaustTemp_index || id === ExhaustTemp2_index)
        list.push({ text: "EGT CAN модуль", channelType: InputSourceEgtModule })
    if (id === Gear_index) {
        list.push({ text: "Расчет из скорости и оборотов", channelType: InputSourceCalculated })
        list.push({ text: "Цифровые входы", channelType: InputSourceDigital_IO })
    }
    if (listContains(sensor.ecuProtocolsSupport, currEcuProtocol))
        list.push({ text: "ECU " + currEcuName, channelType: InputSourceEcu })
    list.push({ text: "CAN", channelType: InputSourceCustomCan })
    return list
}

// Position of the stored source among the offered ones; a user calibration shows
// as the analog entry; a source the row does not offer shows as none (0).
function sourcePosition(offered, storedSource) {
    var wanted = storedSource === InputSourceCustomAnalog ? InputSourceAnalog : storedSource
    for (var i = 0; i < offered.length; ++i) {
        if (offered[i].channelType === wanted)
            return i
    }
    return 0
}

// Sources stored the moment they are chosen; the others wait for an input
// (pulse, CAN) or a calibration (analog).
function isStoredOnChoice(type) {
    return type === InputSourceNo || type === InputSourceEcu || type === InputSourceEgtModule
        || type === InputSourceDigital_IO || type === InputSourceCalculated
}

function hasInputList(type) {
    return type === InputSourceAnalog || type === InputSourceFrequency || type === InputSourceCustomCan
}

// What choosing a source in a row leads to, given how many inputs its list has:
//   store      the source is stored at once, with input 0
//   canPrompt  CAN without any enabled receive message: back to none (stored)
//              and the offer to set up the CAN filters
//   single     CAN with one message: that message is stored and its decoder opens
//   wait       the row waits for the user to pick an input
function sourceChoice(type, inputCount) {
    if (isStoredOnChoice(type))
        return "store"
    if (type === InputSourceCustomCan && inputCount === 0)
        return "canPrompt"
    if (type === InputSourceCustomCan && inputCount === 1)
        return "single"
    return "wait"
}

// Input lists: {text, inputIndex} and, for pulse inputs, disabled while busy.
function analogInputList(description) {
    var a = description ? description.analogInputs : null
    var list = []
    if (!a || !a.pin)
        return list
    for (var k = 0; k < a.pin.length; ++k)
        list.push({ text: "Пин " + a.pin[k] + ", " + a.description[k], inputIndex: k, disabled: false })
    return list
}

function pulseInputList(description, lamps, actions, lampsInfo) {
    var f = description ? description.freqInputs : null
    var list = []
    if (!f || !f.pin)
        return list
    for (var j = 0; j < f.pin.length; ++j) {
        var busy = digitalInputBusyInfo(f.inputIndex[j], lamps, actions, lampsInfo)
        list.push({ text: "Пин " + f.pin[j] + ", " + f.description[j] + busy.comboText,
                    inputIndex: f.inputIndex[j], disabled: busy.isBusy })
    }
    return list
}

function canInputList(canInMessages) {
    var list = []
    for (var m = 0; m < canInMessages.length; ++m) {
        if (canInMessages[m].isMessageEnabled)
            list.push({ text: "CAN ID " + canInMessages[m].getCanIdStr(), inputIndex: m, disabled: false })
    }
    return list
}

// Position of the entry with this inputIndex, -1 when the list has none: a stored
// input that the list does not offer (a disabled CAN message, a number beyond the
// board's inputs) is shown as not chosen rather than as the first entry.
function inputPosition(list, inputIndex) {
    for (var i = 0; i < list.length; ++i) {
        if (list[i].inputIndex === inputIndex)
            return i
    }
    return -1
}

// Stores a chosen input in the sensor and flags it: any source but analog (an
// analog input is stored together with its calibration, storeCalibration). A CAN
// message is also written into the sensor's decoder slot.
function storeInput(dash, sensor, type, inputIndex) {
    sensor.inputDataSource = type
    sensor.inputSourceIndex = inputIndex
    if (type === InputSourceCustomCan) {
        var can = dash.extra.customCan
        can.canAnalogInputs[canSlotIdFromSensorId(sensor.sensorID)].canInMessageIndex = inputIndex
        can.hasChanges = true
    }
    dash.setSensorHasChanges(sensor.sensorID)
}

// Stores an analog input with the calibration picked for it (an entry of
// calibrationEntries) and flags the sensor.
function storeCalibration(dash, sensor, entry, inputIndex) {
    sensor.inputDataSource = entry.isCustomAnalog ? InputSourceCustomAnalog : InputSourceAnalog
    sensor.analogTableID = entry.isCustomAnalog ? entry.aidd : entry.tableId
    sensor.inputSourceIndex = inputIndex
    dash.setSensorHasChanges(sensor.sensorID)
}

// ---------------------------------------------------------------- lamps and actions

var HolderLamp = "lamp"
var HolderAction = "action"

// The name of what holds a dash input: a lamp by its id (from the lamp catalogue,
// else "индикатор #id") or a built-in action by its index (else "действие #n",
// n = index + 1).
function holderName(kind, index, lampsInfo) {
    if (kind === HolderLamp)
        return Channels.lampName(index, lampsInfo, function(id) { return "индикатор #" + id })
    return Channels.actionName(index)
}

// Who holds dash digital input inputIndex (the pin of pulse input inputIndex):
// the first lamp (1 and up) or else the first action that uses it.
function digitalInputBusyInfo(inputIndex, lamps, actions, lampsInfo) {
    var holder = Channels.assignmentHolder(inputIndex, lamps, actions, 0, -1)
    if (!holder)
        return { isBusy: false, comboText: "", conflictText: "" }
    var kind = holder.kind === "lamp" ? HolderLamp : HolderAction
    var name = holderName(kind, holder.index, lampsInfo)
    var what = kind === HolderLamp ? "индикатором" : "действием"
    return { isBusy: true, comboText: " — занят " + what + ": " + name, conflictText: "занят " + what + "\n" + name }
}

// Releases the digital inputs of the gear lamps 32-44; true when a lamp changed.
function clearGearLamps(lamps) {
    var changed = false
    for (var i = Lamp_Gear_Neutral; i <= Lamp_Gear_8 && i < lamps.length; ++i) {
        var l = lamps[i]
        if (l.inChannelType !== ChannelType_DisabledFunction || l.inChannel !== 0 || l.isInverse || l.isPullUp) {
            l.inChannelType = ChannelType_DisabledFunction
            l.inChannel = 0
            l.isInverse = false
            l.isPullUp = false
            changed = true
        }
    }
    return changed
}

// ---------------------------------------------------------------- calibrations

function isPullUpInput(inputIndex) {
    return inputIndex > lastFiveVoltInput
}

function userCalibrationFits(sensorType, pullUp) {
    if (sensorType === ManualCalibration_CustomAnalogType || sensorType === RangeTable_CustomAnalogType)
        return true
    if (pullUp)
        return sensorType === TableResistance_CustomAnalogType
    return sensorType === Linear5V_CustomAnalogType || sensorType === Table5V_CustomAnalogType
}

function hasPullUpTables(analogGroup) {
    return analogGroup === Liquid_temperature_thermistor_analog || analogGroup === Air_temperature_thermistor_analog
        || analogGroup === Level_varistor_analog
}

// The calibrations that can turn analog input inputIndex into the sensor's value,
// in chooser order: the fitting user calibrations 0-19, then the built-in tables
// of the sensor's group that suit the kind of input (and, for the gear of group
// 10 on a 5 V input, its 5 V table). Entries carry the chooser's roles.
function calibrationEntries(sensor, inputIndex, customAnalogSensors) {
    var pullUp = isPullUpInput(inputIndex)
    var list = []
    var n = Math.min(userCalibrationsOffered, customAnalogSensors.length)
    for (var i = 0; i < n; ++i) {
        if (!userCalibrationFits(customAnalogSensors[i].sensorType, pullUp))
            continue
        list.push({ title: "Пользовательский датчик #" + (i + 1) + " " + Capitals.asWritten(customAnalogSensors[i].name),
                    imgSrc: sensor.icon, isCustomAnalog: true, aidd: i, tableId: i, idd: sensor.sensorID })
    }
    var group = sensor.analogGroup
    if (pullUp === hasPullUpTables(group)) {
        var names = sensor.analogGroupListNames
        for (var k = 0; names && k < names.length; ++k)
            list.push({ title: names[k], imgSrc: sensor.icon, isCustomAnalog: false, aidd: 0, tableId: k,
                        idd: sensor.sensorID })
    }
    if (!pullUp && sensor.sensorID === Gear_index && group === Level_varistor_analog)
        list.push({ title: gearFiveVoltTable, imgSrc: sensor.icon, isCustomAnalog: false, aidd: 0, tableId: 0,
                    idd: sensor.sensorID })
    return list
}

function hasCalibrationFor(sensor, inputIndex, customAnalogSensors) {
    return calibrationEntries(sensor, inputIndex, customAnalogSensors).length > 0
}

// The sensor is fed through a user calibration of the manual (min/max) kind.
function isManualCalibration(sensor, customAnalogSensors) {
    if (sensor.inputDataSource !== InputSourceCustomAnalog)
        return false
    var c = customAnalogSensors[sensor.analogTableID]
    return c !== undefined && c !== null && c.sensorType === ManualCalibration_CustomAnalogType
}

// Parameter of the min/max calibration commands: the user calibration in bits 4
// and up, the analog input in bits 0-3, both as stored in the sensor (the input
// combo may show another input that is not stored yet).
function manualCalibrationParameter(sensor) {
    return ((sensor.analogTableID << 4) | (sensor.inputSourceIndex & 0x0F)) >>> 0
}

// ---------------------------------------------------------------- conflicts

var noCalibrationText = "нет доступной тарировки, попробуйте другой тип входа или создайте тарировку в пользовательских датчиках"

function usesInput(sensor, type, inputIndex) {
    var src = sensor.inputDataSource
    return (src === type || (src === InputSourceCustomAnalog && type === InputSourceAnalog))
        && sensor.inputSourceIndex === inputIndex
}

// The conflict of input inputIndex (entry text entryText) of source type for the
// row of sensor rowSensor, judged against what the model stores now:
// {ok, text}. ctx: sensors, customSensors, lamps, actions, lampsInfo,
// customAnalogSensors. Only analog and pulse inputs can conflict.
function inputConflict(rowSensor, type, inputIndex, entryText, ctx) {
    if (type !== InputSourceAnalog && type !== InputSourceFrequency)
        return { ok: true, text: "" }
    var own = rowSensor.sensorID
    var i, s
    for (i = 0; i < ctx.sensors.length; ++i) {
        s = ctx.sensors[i]
        if (s.sensorID === 0 || s.sensorID === own)
            continue
        if (usesInput(s, type, inputIndex))
            return { ok: false, text: entryText + " занят " + s.sensorName }
    }
    for (i = 0; i < ctx.customSensors.length; ++i) {
        s = ctx.customSensors[i]
        if (s.sensorID === own)
            continue
        if (usesInput(s, type, inputIndex))
            return { ok: false, text: entryText + " занят " + Capitals.asWritten(s.sensorName) }
    }
    if (type === InputSourceFrequency) {
        var busy = digitalInputBusyInfo(inputIndex, ctx.lamps, ctx.actions, ctx.lampsInfo)
        if (busy.isBusy)
            return { ok: false, text: entryText + " " + busy.conflictText }
    }
    if (type === InputSourceAnalog && !hasCalibrationFor(rowSensor, inputIndex, ctx.customAnalogSensors))
        return { ok: false, text: noCalibrationText }
    return { ok: true, text: "" }
}

// ---------------------------------------------------------------- row texts

// The information text of a row. st: isChannelOk, conflictString, isSensorChoosed,
// shownType (the source the row shows), sensor, pulseInput (the inputIndex
// selected in a pulse list, -1 for none), inputCaptureCorrection,
// customAnalogSensors, canSummary (the decoder summary, "" when the row shows no
// CAN message).
function infoText(st) {
    if (!st.isChannelOk) {
        if (st.conflictString !== "")
            return st.conflictString + "."
        return "<- Выберите нужный " + (st.shownType === InputSourceCustomCan ? "CAN фильтр" : "вход")
    }
    if (!st.isSensorChoosed)
        return "Выберите тарировку ->"
    var s = st.sensor
    switch (s.inputDataSource) {
    case InputSourceAnalog: {
        var names = s.analogGroupListNames
        var name = names ? names[s.analogTableID] : undefined
        return name !== undefined ? name : ""
    }
    case InputSourceFrequency: {
        var corr = st.inputCaptureCorrection
        if (st.pulseInput < 0 || !corr || st.pulseInput >= corr.length)
            return "."
        return "Коеффициент: " + (corr[st.pulseInput] / 1000).toFixed(3)
    }
    case InputSourceCustomAnalog: {
        var c = st.customAnalogSensors[s.analogTableID]
        return "Пользовательский датчик #" + (s.analogTableID + 1) + " " + (c ? Capitals.asWritten(c.name) : "")
    }
    case InputSourceCustomCan:
        return st.canSummary !== "" ? st.canSummary : "ошибка, настройте CAN фильтры"
    default:
        return ""
    }
}

function infoColor(isChannelOk, isSensorChoosed) {
    return isChannelOk && isSensorChoosed ? "#333" : "red"
}

// Slot of the CAN decoder that feeds a sensor: built-in sensors use their id,
// user gauges 100-131 the slots 32-63.
function canSlotIdFromSensorId(sensorId) {
    return isUserGauge(sensorId) ? sensorId - firstUserGaugeId + 32 : sensorId
}

// ---------------------------------------------------------------- sensors by input type

var ModeWarnings = "warnings"
var ModeEcu = "ecu"

// The rows of the sensors-by-input page from the active sensor ids: in warnings
// mode the sensors that allow warnings, in ECU mode those the protocol supplies;
// the switched-on rows first, each group in id order.
function sensorsByInputRows(mode, activeIds, getSensor, currEcuProtocol) {
    var on = []
    var off = []
    for (var i = 0; i < activeIds.length; ++i) {
        var s = getSensor(activeIds[i])
        if (!s)
            continue
        var enabled
        if (mode === ModeWarnings) {
            if (!s.isWarningPermit)
                continue
            enabled = s.isWarningEnable
        } else {
            if (!listContains(s.ecuProtocolsSupport, currEcuProtocol))
                continue
            enabled = s.inputDataSource === InputSourceEcu
        }
        var row = { title: sensorTitle(s), idd: s.sensorID, imgSrc: s.icon, isEnabled: enabled }
        if (enabled)
            on.push(row)
        else
            off.push(row)
    }
    return on.concat(off)
}

function listEntry(map, key, i) {
    var list = map && map[key] ? map[key] : null
    return list && i < list.length ? list[i] : ""
}

// Where a sensor's value comes from, as the second line of its row.
function subTitle(sensor, description) {
    var i = sensor.inputSourceIndex
    var src = sensor.inputDataSource
    if (sensor.sensorID === BatteryVolts_index)
        return "Встроенный"
    if (src === InputSourceAnalog || src === InputSourceCustomAnalog) {
        var a = description ? description.analogInputs : null
        return "Аналоговый " + listEntry(a, "description", i) + ", пин " + listEntry(a, "pin", i)
    }
    if (src === InputSourceFrequency) {
        var f = description ? description.freqInputs : null
        return listEntry(f, "description", i) + ", пин " + listEntry(f, "pin", i)
    }
    if (src === InputSourceDigital_IO)
        return sensor.dataSourceName + " #" + (i + 1)
    return sensor.dataSourceName
}

function valueText(sensor, value) {
    return sensor.isFloat ? (value / 100).toFixed(2) : String(value)
}

// The warning threshold of a row: "> max" or "< min" with the units; the oil
// pressure warns by its table of levels.
function warningLevelText(sensor) {
    if (sensor.sensorID === OilPressure_index)
        return "По таблице"
    if (sensor.isWarningIfMore)
        return "> " + valueText(sensor, sensor.warningValueMax) + sensor.units
    return "< " + valueText(sensor, sensor.warningValueMin) + sensor.units
}

// The question before a sensor with another source is given to the ECU.
function ecuConfirmText(sensor) {
    var number = sensor.inputDataSource === InputSourceAnalog ? " #" + (sensor.inputSourceIndex + 1) : ""
    return "Данный показатель уже подключен используя\n" + sensor.dataSourceName + number
        + "\n\nХотите переназначить?"
}

// What the ECU switch of a row does: "ecu" stores the ECU as the source, "none"
// stores no source, "confirm" asks first (the sensor has another source).
function ecuSwitchAction(checked, storedSource) {
    if (!checked)
        return "none"
    return storedSource === InputSourceNo ? "ecu" : "confirm"
}
