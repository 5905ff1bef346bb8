.pragma library
.import "../../qml/utils/ConditionRules.js" as Cond

// What a racer's settings look like, for screenshots: names of the PDM's outputs,
// inputs and a few functions, and of the dash's user analog sensors. Written into
// the kernel's models and applied (offline: stored only), so that the emulator can
// then serve the very same blocks. Add what a page needs to look real.

var outputNames = ["Вентилятор радиатора", "Топливный насос", "Ближний свет", "Дальний свет",
                   "Стартер", "Зажигание", "Стоп-сигналы", "Поворотники", "Насос омывателя",
                   "Дворники", "Подогрев зеркал", "Блок ECU", "Звуковой сигнал", "Вентилятор салона",
                   "Резерв 15", "Резерв 16"]
var inputNames = ["Кнопка старт", "Педаль тормоза", "Ручной тормоз", "Фары", "Поворот левый",
                  "Поворот правый", "Дворники", "Датчик давления масла", "Уровень топлива",
                  "Задний ход", "Нейтраль", "Концевик двери"]
var analogNames = ["Давление тормозов", "Температура масла КПП", "Уровень омывателя"]

function fillPdm(pdm) {
    var i
    for (i = 0; i < pdm.outputs.length && i < outputNames.length; ++i)
        pdm.outputs[i].outputName = outputNames[i]
    for (i = 0; i < pdm.inputs.length && i < inputNames.length; ++i) {
        pdm.inputs[i].inputName = inputNames[i]
        pdm.inputs[i].config = 1 // wired, with the pull-down
    }
    fillLogic(pdm)
    pdm.outputsHasChanges = true
    pdm.inputsHasChanges = true
    pdm.functionsHasChanges = true
}

function setSlot(slot, fields) {
    for (var key in fields)
        slot[key] = fields[key]
}

function bits(list) {
    var value = 0
    for (var i = 0; i < list.length; ++i)
        value |= 1 << list[i]
    return value
}

function condition(slot, type, channel, op, fields) {
    setSlot(slot, { configBits: bits([Cond.Bit.Internal, Cond.Bit.Rising]), inChannelType: type,
                    inChannel: channel, conditionOperator: op, trueDelayHystOrFlash: 100 })
    setSlot(slot, fields || {})
}

function linkToOutput(output, slots) {
    var order = output.functionsOrder
    for (var i = 0; i < slots.length; ++i)
        order[i] = slots[i]
    output.functionsOrder = order
    output.functionsCount = slots.length
}

// Two global functions and a counter with two override rules, hooked to the
// outputs: the fan runs on (input 1 and output 1 above 12.34 A) or the starter
// counter at 3 and above; the brake lights follow the brake pedal.
function fillLogic(pdm) {
    var f = pdm.functions
    setSlot(f[0], { functionName: "Вентилятор по температуре", configBits: bits([Cond.Bit.Global]),
                    listIndex: 0, functionsCount: 3, operatorsBetweenFunctions: 0x01 })
    var order = f[0].functionsOrder
    order[0] = 10; order[1] = 11; order[2] = 12
    f[0].functionsOrder = order
    condition(f[10], Cond.T.Input, 0, Cond.Op.True, { trueDelayHystOrFlash: 2000, falseDelayHystOrFlash: 500 })
    condition(f[11], Cond.T.Current, 0, Cond.Op.Greater, { constValueToCompareWith: 1234 })
    condition(f[12], Cond.T.Counter, 2, Cond.Op.GreaterEq, { constValueToCompareWith: 3 })

    setSlot(f[1], { functionName: "Стоп-сигналы", configBits: bits([Cond.Bit.Global]), listIndex: 2,
                    functionsCount: 1 })
    order = f[1].functionsOrder
    order[0] = 13
    f[1].functionsOrder = order
    condition(f[13], Cond.T.Input, 1, Cond.Op.True, { trueDelayHystOrFlash: 0 })

    // counts starter presses up on input 1, down when the starter output goes
    // off; held at 0 while the handbrake is on, set to 5 when the brake lights
    // come on
    setSlot(f[2], { functionName: "Нажатия кнопки старт", listIndex: 1,
                    configBits: bits([Cond.Bit.Counter, Cond.Bit.Rising, 11]),
                    inChannelType: Cond.T.Input, inChannel: 0,
                    additionalInChannelType: Cond.T.OutputState, additionalInChannel: 4,
                    constMinValueToCompareWith: 0, constMaxValueToCompareWith: 5, constValueToCompareWith: 0,
                    additionalConstValueToCompareWith: 0, operatorsBetweenFunctions: 0x2D })
    var types = f[2].currentStateOveride_InChannelType
    types[0] = Cond.T.Input; types[1] = Cond.T.Global
    f[2].currentStateOveride_InChannelType = types
    order = f[2].functionsOrder
    order[0] = 2; order[1] = 1; order[4] = 0; order[5] = 5
    f[2].functionsOrder = order

    condition(f[14], Cond.T.Global, 0, Cond.Op.True)
    linkToOutput(pdm.outputs[0], [14])
    condition(f[15], Cond.T.Global, 1, Cond.Op.True)
    linkToOutput(pdm.outputs[6], [15])
    // the indicators blink all the time
    condition(f[16], Cond.T.Constant, 1, Cond.Op.Flash, { trueDelayHystOrFlash: 500, falseDelayHystOrFlash: 500 })
    linkToOutput(pdm.outputs[7], [16])

    fillPwmOutput(pdm, pdm.outputs[28])
}

// Output 29, a PWM output, runs the radiator fan: on with the ignition, or the
// engine hot and the handbrake off; 30 % with the ignition on, 65 % above 95 C,
// full above 105 C.
function fillPwmOutput(pdm, output) {
    var f = pdm.functions
    output.outputName = "Вентилятор ШИМ"
    output.changeConfigBit(2, true) // OutputPwmModeActive
    output.minDuty = 10
    condition(f[20], Cond.T.OutputState, 5, Cond.Op.True)
    condition(f[21], Cond.T.Input, 11, Cond.Op.True)
    condition(f[22], Cond.T.Input, 2, Cond.Op.False)
    linkToOutput(output, [20, 21, 22])
    output.operatorsBetweenFunctions = 0x02 // ... or (hot and handbrake off)

    var levels = [[4, 23, Cond.T.OutputState, 5, 0], [11, 24, Cond.T.Input, 11, 0],
                  [15, 25, Cond.T.Input, 10, 0]]
    var order = output.pwmFunctionsOrder
    var active = 0
    for (var i = 0; i < levels.length; ++i) {
        condition(f[levels[i][1]], levels[i][2], levels[i][3], Cond.Op.True)
        order[levels[i][0]] = levels[i][1]
        active |= 1 << levels[i][0]
    }
    output.pwmFunctionsOrder = order
    output.pwmFunctionsActiveBits = active
}

// The dash: named user analog sensors; an ECU that sends engine speed and
// water temperature; oil pressure on analog input 1, speed on pulse input 1; two
// user gauges; a few warnings on; shift lights and trip meters set.
function fillDash(dash, E) {
    for (var i = 0; i < dash.customAnalogSensors.length && i < analogNames.length; ++i)
        dash.customAnalogSensors[i].name = analogNames[i]
    dash.customAnalogSensors[0].sensorType = E.Table5V_CustomAnalogType
    dash.customAnalogSensors[1].sensorType = E.TableResistance_CustomAnalogType
    dash.customAnalogSensorsHasChanges = true

    dash.commonSettings.currEcuProtocol = 5
    dash.commonSettingsHasChanges = true
    var s = dash.sensors
    s[E.EngineRpm_index].inputDataSource = E.InputSourceEcu
    s[E.WaterTemp_index].inputDataSource = E.InputSourceEcu
    s[E.WaterTemp_index].isWarningEnable = true
    s[E.OilPressure_index].inputDataSource = E.InputSourceAnalog
    s[E.OilPressure_index].inputSourceIndex = 0
    s[E.OilPressure_index].analogTableID = 13
    s[E.OilPressure_index].isWarningEnable = true
    s[E.Speed_index].inputDataSource = E.InputSourceFrequency
    s[E.Speed_index].inputSourceIndex = 0
    dash.sensorsHasChanges = true

    var gauges = [["Boost", E.Map_analog], ["EGT 3", E.Egt_analog]]
    for (i = 0; i < gauges.length; ++i) {
        var g = dash.customSensors[i]
        g.customShortName = gauges[i][0]
        g.analogGroup = gauges[i][1]
        g.setupCustomSens()
    }
    dash.customSensors[0].inputDataSource = E.InputSourceCustomAnalog
    dash.customSensors[0].inputSourceIndex = 2
    dash.customSensors[0].analogTableID = 0
    dash.customSensors[0].isWarningEnable = true
    dash.customSensorsHasChanges = true

    // shift lights from 5000, the red line at 8000; boost warned about; trip
    // meter A started at 120.0 km of the dash's counter, B at 3.4 km
    var tacho = s[E.EngineRpm_index]
    tacho.maxPossibleValue = 8000
    tacho.preWarningValue = 5000
    tacho.warningValueMin = 6000
    tacho.warningValueMax = 7000
    tacho.isUseShiftLight = true
    tacho.isWarningEnable = true
    s[E.BoostPressure_index].isWarningEnable = true
    dash.commonSettings.shiftLightPwmDuty = 70
    dash.commonSettings.tripA = 120000
    dash.commonSettings.tripB = 3456
}

// Pages only the PDM's settings lead to, and those only the dash's; the others
// are shown from both.
var pdmOnly = ["pdmSettings", "pdmInputsSettings", "pdmOutputsList", "pdmOutputSettingsDialog",
               "pdmRealtimeView", "globalFunctionsAndCountersDialog", "globalFunctionDialog"]
var dashOnly = ["mainSettings", "listOfSensorsByInputSource", "moduleDigitalInputsDialog",
                "outputPortConfig", "customAnalogSensors", "userCustomSensorDialog", "gpsModuleSettings",
                "allSensorsConfigDialog", "lampsConfigDialog", "gearDigitalInputsDialog", "actionsConfigDialog"]

// What the pages' callers pass when they push them, from the dash's interface
// or from the PDM's (device: E.Device_Vesko7 or E.Device_Ostrel).
function pageProps(id, device, E, dash, pdm) {
    switch (id) {
    case "listOfSensorsByInputSource": return { setEcu: true }
    case "wifiDialog": return { parentDevice: device }
    case "updates": return { parentDevice: device }
    case "pdmOutputSettingsDialog": return { currOutput: 28 }
    case "keypadSettinsDialog": return { parentDev: device }
    case "keypadButtonsSettingsDialog":
        return device === E.Device_Ostrel
               ? { keypads: pdm.keypads, keypadIndex: 0, isDash: false, isCanControlLeds: true }
               : { keypads: dash.extra.keypads, keypadIndex: 0, isDash: true, isCanControlLeds: false }
    case "keypadTicInputsDialog": return { keypadIndex: 0 }
    case "globalFunctionDialog": return { parentFuncId: 0 }
    case "canInputMessagesDialog":
    case "canDigitalInputsDialog":
    case "canAnalogInputsDialog":
    case "canOutputMessagesDialog":
        return { parentDev: device }
    case "canOutputDataDialog":
        return { parentMessage: 0, parentDev: device,
                 customCanSettings: device === E.Device_Ostrel ? pdm.customCan : dash.extra.customCan }
    }
    return {}
}

// Stack pages only one device's settings lead to; every other page is shared.
var pdmOnly = ["pdmSettings", "pdmInputsSettings", "pdmOutputsList", "pdmOutputSettingsDialog",
               "pdmRealtimeView", "globalFunctionsAndCountersDialog", "globalFunctionDialog"]
var dashOnly = ["mainSettings", "listOfSensorsByInputSource", "moduleDigitalInputsDialog",
                "outputPortConfig", "customAnalogSensors", "userCustomSensorDialog", "gpsModuleSettings",
                "allSensorsConfigDialog", "lampsConfigDialog", "gearDigitalInputsDialog", "actionsConfigDialog"]
