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

function fillDash(dash) {
    for (var i = 0; i < dash.customAnalogSensors.length && i < analogNames.length; ++i)
        dash.customAnalogSensors[i].name = analogNames[i]
    dash.customAnalogSensorsHasChanges = true
}
