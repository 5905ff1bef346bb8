.pragma library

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
var functionNames = ["Вентилятор по температуре", "Стоп-сигналы", "Аварийка", "Задержка стартера"]
var analogNames = ["Давление тормозов", "Температура масла КПП", "Уровень омывателя"]

function fillPdm(pdm) {
    var i
    for (i = 0; i < pdm.outputs.length && i < outputNames.length; ++i)
        pdm.outputs[i].outputName = outputNames[i]
    for (i = 0; i < pdm.inputs.length && i < inputNames.length; ++i)
        pdm.inputs[i].inputName = inputNames[i]
    for (i = 0; i < pdm.functions.length && i < functionNames.length; ++i)
        pdm.functions[i].functionName = functionNames[i]
    pdm.outputsHasChanges = true
    pdm.inputsHasChanges = true
    pdm.functionsHasChanges = true
}

// The dash: named user analog sensors; an ECU that sends engine speed and
// water temperature; oil pressure on analog input 1, speed on pulse input 1; two
// user gauges; a few warnings on.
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
}
