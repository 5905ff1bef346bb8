.pragma library

// Further pictures of a page in a state that takes more than a push: a side
// panel open, a conflict, another mode. Each scene of a page id is shot after the
// page's plain picture as OUTDIR/<page id>-<scene>-<size>.png.
//   props:  what the page is pushed with instead of its usual properties
//   pdm:    pushed with what the PDM's interface passes (a shared page)
//   before: run with the dash model, VeskoEnums and the PDM model before the push
//   after:  run with the page and the test case once the page is shown
//   toast:  a text the toast shows standing in the picture
// The shooter reloads the models from their stored blocks after every scene.

function row(t, page, id) {
    var r = null
    t.tryVerify(function() { r = t.findChild(page, "row_" + id); return r !== null }, 3000, "row " + id)
    return r
}

// Gives a lamp or an action its input and raises the extra settings' flag.
function assign(dash, a, type, channel, inverse, pullUp) {
    a.inChannelType = type
    a.inChannel = channel
    a.isInverse = inverse
    a.isPullUp = pullUp
    dash.extraSettingsHasChanges = true
}

// A keypad record as a racer would have it set up.
function keypadSetUp(k, type, bits, canId, serial, rgb, brightness) {
    k.keypadType = type
    k.keypadConfigBits = bits
    k.canId = canId
    k.keypadSerial = serial
    k.redColor = rgb[0]
    k.greenColor = rgb[1]
    k.blueColor = rgb[2]
    k.ledsAndWs2812bBrightness = brightness
}

// Output 15 with none of the limits and times its page edits.
function unsetOutput15(dash, E, pdm) {
    var o = pdm.outputs[14]
    o.maxCurrent = 0
    o.maxInrushCurrent = 0
    o.inrushDelay = 0
    o.retryDelay = 0
}

// A list reached by the keyboard, opened by Enter or Space, a row lower lit
// by Down (past a row that cannot be chosen).
function openByKeys(t, combo, opener) {
    t.tryVerify(function() { return combo.enabled && combo.visible }, 5000, "the list can be opened")
    var w = t.window
    w.requestActivate()
    t.tryVerify(function() { return w.active }, 3000, "the window takes the keys")
    combo.forceActiveFocus(Qt.TabFocusReason)
    t.keyClick(opener)
    t.tryVerify(function() { return combo.popup.opened }, 3000, "the list opens")
    t.keyClick(Qt.Key_Down)
    t.wait(300) // the list is placed at the next turn of the event loop
}

var scenes = {
    pdmOutputsList: [
        // limits the output pages cannot show, kept and marked on the list
        { name: "range",
          before: function(dash, E, pdm) {
              pdm.outputs[0].maxCurrent = 239
              pdm.outputs[2].inrushDelay = 50000
          } }
    ],
    // an input's mode list opened by Enter, the light past the analog mode
    pdmInputsSettings: [
        { name: "modeKeys",
          after: function(page, t) {
              var list = t.findChild(page, "listOfInputs")
              t.tryVerify(function() { return list.itemAtIndex(0) !== null }, 5000, "the first input")
              var combo = t.findChild(list.itemAtIndex(0), "inputConfigCombo")
              combo.currentIndex = 1
              openByKeys(t, combo, Qt.Key_Return)
          } }
    ],
    pdmOutputSettingsDialog: [
        // an output the PDM holds no limits for: grey offered values and the note
        { name: "unset", props: { currOutput: 14 }, before: unsetOutput15 },
        // the same after the first "+": the values taken, the column where it was
        { name: "unset-taken", props: { currOutput: 14 }, before: unsetOutput15,
          after: function(page, t) {
              t.mouseClick(t.findChild(t.findChild(page, "maximumCurrentSlider"), "plBtn"))
          } },
        // a limit no control can show
        { name: "range", props: { currOutput: 14 },
          before: function(dash, E, pdm) {
              pdm.outputs[14].maxCurrent = 239
              pdm.outputs[14].inrushDelay = 50000
          } }
    ],
    actionsConfigDialog: [
        { name: "assigned",
          before: function(dash, E) {
              assign(dash, dash.extra.actions[2], E.ChannelType_VeskoInputsState, 4, true, true)
              assign(dash, dash.extra.actions[3], E.ChannelType_Keypad1, 1, false, false)
          } }
    ],
    allSensorsConfigDialog: [
        // the longest notice on the toast, over the header's "Применить" and "+"
        { name: "toast", toast: "все настройки загружены из vesko",
          before: function(dash, E) { dash.sensorsHasChanges = true } },
        { name: "conflict",
          before: function(dash, E) {
              // fuel pressure stored on the pin the oil pressure has
              dash.sensors[4].inputDataSource = E.InputSourceAnalog
              dash.sensors[4].inputSourceIndex = 0
              dash.sensors[4].analogTableID = 13
              dash.sensorsHasChanges = true
          } },
        { name: "chooser",
          after: function(page, t) {
              var fuel = row(t, page, 4)
              fuel.channelTypeComboBox.currentIndex = 1 // "Аналоговый датчик"
              fuel.channelInComboBox.currentIndex = 1
              fuel.channelInComboBox.activated(1)
          } },
        // a user gauge on the pin the fuel pressure picks: its name as written
        { name: "userGauge",
          before: function(dash, E) {
              var gauge = dash.customSensors[0]
              gauge.customShortName = "Мой датчик"
              gauge.inputDataSource = E.InputSourceCustomAnalog
              gauge.inputSourceIndex = 0
              dash.customSensorsHasChanges = true
          },
          after: function(page, t) {
              var fuel = row(t, page, 4)
              fuel.channelTypeComboBox.currentIndex = 1 // "Аналоговый датчик"
              fuel.channelInComboBox.currentIndex = 0
              fuel.channelInComboBox.activated(0)
          } },
        // the fuel pressure's pin list opened by Space, a row lower lit by Down
        { name: "pinKeys",
          before: function(dash, E) {
              dash.sensors[4].inputDataSource = E.InputSourceAnalog
              dash.sensors[4].inputSourceIndex = 1
              dash.sensors[4].analogTableID = 13
          },
          after: function(page, t) { openByKeys(t, row(t, page, 4).channelInComboBox, Qt.Key_Space) } },
        { name: "pulse",
          after: function(page, t) { row(t, page, 17).configClickedFunction() } },
        { name: "can",
          before: function(dash, E) {
              var msg = dash.extra.customCan.canInMessages[1]
              msg.isMessageEnabled = true
              msg.isFrameSet = true
              var slot = dash.extra.customCan.canAnalogInputs[13]
              slot.canInMessageIndex = 1
              slot.isSize16Bit = true
              slot.dataByteIndex = 2
              slot.dataMask = 0x0FFF
              slot.isSetupByMask = true
              slot.dataValueMultiplier = 1
              slot.dataValueDivider = 10
              slot.frameId = 3
              dash.sensors[13].inputDataSource = E.InputSourceCustomCan
              dash.sensors[13].inputSourceIndex = 1
              dash.sensorsHasChanges = true
          },
          after: function(page, t) { row(t, page, 13).configClickedFunction() } }
    ],
    canAnalogInputsDialog: [
        { name: "rows",
          after: function(page, t) {
              canDataInputLayout(page.customCan)
              page.updateAll()
          } },
        { name: "panel",
          after: function(page, t) {
              canDataInputLayout(page.customCan)
              page.updateAll()
              openCanPanel(t, page, 0)
          } }
    ],
    canDigitalInputsDialog: [
        { name: "rows",
          before: function(dash, E) { canBitInputLayout(dash.extra.customCan) } },
        { name: "panel",
          before: function(dash, E) { canBitInputLayout(dash.extra.customCan) },
          after: function(page, t) { openCanPanel(t, page, 0) } },
        { name: "panel-pdm", props: { parentDev: 4 },
          after: function(page, t) {
              canBitInputLayout(page.customCanSettings)
              page.updateAll()
              openCanPanel(t, page, 0)
          } }
    ],
    canInputMessagesDialog: [
        { name: "panel",
          before: function(dash, E) { canReceiveLayout(dash.extra.customCan) },
          after: function(page, t) { page.openPanel(2) } },
        { name: "hex",
          before: function(dash, E) { canReceiveLayout(dash.extra.customCan) },
          after: function(page, t) { showCanHex(t, page) } },
        { name: "hex-pdm", props: { parentDev: 4 },
          after: function(page, t) {
              canReceiveLayout(page.customCanSettings)
              page.updateAll()
              showCanHex(t, page)
          } }
    ],
    canOutputDataDialog: [
        { name: "rows",
          before: function(dash, E) { canTransmitLayout(dash.extra.customCan) } },
        { name: "overlap",
          before: function(dash, E) { canTransmitLayout(dash.extra.customCan) },
          after: function(page, t) { page.prepareSettingsPopup(2) } },
        { name: "overlap-pdm", props: { parentMessage: 0, parentDev: 4 },
          after: function(page, t) {
              canTransmitLayout(page.canSet)
              page.updateAll()
              page.prepareSettingsPopup(2)
          } }
    ],
    canOutputMessagesDialog: [
        { name: "used",
          before: function(dash, E) { canTransmitMessages(dash.extra.customCan) } }
    ],
    customAnalogSensors: [
        { name: "table",
          before: function(dash, E) {
              var def = dash.customAnalogSensors[0]
              var table = def.analogTable
              var points = [[-20, 4500], [0, 3900], [40, 2200], [80, 900], [120, 300]]
              for (var i = 0; i < points.length; ++i)
                  table[i] = points[i]
              def.analogTable = table
              def.tableSize = points.length
          },
          after: function(page, t) { t.mouseClick(row(t, page, 0).tableButton) } },
        // every kind of row: a line, a calibration, a CAN table, a range table
        { name: "kinds",
          before: function(dash, E) {
              var kinds = [1, 4, 5, 6]
              for (var i = 0; i < kinds.length; ++i)
                  dash.customAnalogSensors[2 + i].sensorType = kinds[i]
          } },
        { name: "readings",
          after: function(page, t) {
              t.mouseClick(page.extraButtonRight)
              t.tryCompare(page.settingsPopUp.rawListModel, "count", 11, 5000)
          } }
    ],
    gearDigitalInputsDialog: [
        { name: "assigned",
          before: function(dash, E) {
              assign(dash, dash.extra.lamps[33], E.ChannelType_VeskoInputsState, 5, true, false)
          } }
    ],
    gpsModuleSettings: [
        { name: "gsensor",
          after: function(page, t) { page.selectedTab = 1 } }
    ],
    keypadSettinsDialog: [
        // keypad 1 a configured Vesko 1x7, keypad 2 a Blink Marine 12 in amber
        { name: "vesko", pdm: true,
          after: function(page, t) {
              keypadSetUp(page.keypads[0], 8, 0x07, 0x118, 0xFFFF, [255, 140, 0], 0xA7)
              keypadSetUp(page.keypads[1], 10, 0x07, 0x180, 0x15, [0, 0, 8], 0xD9)
              page.refreshDialog()
          } },
        { name: "blink", pdm: true,
          after: function(page, t) {
              keypadSetUp(page.keypads[1], 10, 0x07, 0x180, 0x15, [0, 0, 8], 0xD9)
              t.mouseClick(t.findChild(page, "keypadTab1"))
          } },
        { name: "dash", props: { parentDev: 0 },
          after: function(page, t) {
              keypadSetUp(page.keypads[0], 23, 0x06, 0x000, 0x80, [3, 253, 181], 0xF6)
              page.refreshDialog()
          } }
    ],
    keypadButtonsSettingsDialog: [
        // named buttons, lamps on conditions of the fixture and one slot past the store
        { name: "lamps", pdm: true,
          after: function(page, t) {
              var k = page.keypadSettings
              k.buttonsNames = ["Стартер", "Фары", "Дворники", "Омыватель", "Подогрев зеркал", "", "Аварийка"]
                  .concat(["", "", "", "", "", "", "", "", ""])
              k.greenFunctionsActiveBits = 0x0003
              k.redFunctionsActiveBits = 0x0005
              k.blueFunctionsActiveBits = 0x0002
              k.ledGreenFunction = [10, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
              k.ledRedFunction = [11, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
              k.ledBlueFunction = [0, 230, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
              page.updateAll()
          } }
    ],
    keypadTicInputsDialog: [
        { name: "named", pdm: true,
          after: function(page, t) {
              var k = page.keypad
              k.tic124InputsConfig = [4, 1, 0, 4, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 2, 6, 0, 0, 0, 0, 0, 0]
              var names = k.tic124InputsNames
              names[0] = "Кнопка стартера"
              names[1] = "Концевик капота"
              names[3] = "Свет салона"
              names[10] = "Датчик дождя"
              names[16] = "Давление в шинах"
              k.tic124InputsNames = names
              page.updateAll()
          } }
    ],
    lampsConfigDialog: [
        { name: "pending",
          before: function(dash, E) {
              // the ABS lamp on the pin a pulse sensor holds: the row opens marked
              assign(dash, dash.extra.lamps[1], E.ChannelType_VeskoInputsState, 0, true, true)
              assign(dash, dash.extra.lamps[3], E.ChannelType_VeskoCanbusDigitalInput, 5, false, false)
          },
          after: function(page, t) {
              var r = t.findChild(page, "lamp_2")
              r.channelTypeCombo.currentIndexCache = 0
              r.channelTypeCombo.currentIndex = 1
              r.channelTypeCombo.activated(1)
          } }
    ],
    listOfSensorsByInputSource: [
        { name: "warnings", props: { setWarnings: true } }
    ],
    moduleDigitalInputsDialog: [
        { name: "bytes",
          before: function(dash, E) {
              dash.commonSettings.input16ChannelModuleSettings = [0x85, 0x20, 0xAC, 0x9E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
              dash.commonSettingsHasChanges = true
          } }
    ],
    outputPortConfig: [
        { name: "fan",
          before: function(dash, E) {
              var c = dash.commonSettings
              c.setFansSettingsValue(0, E.Output_Config, E.Output_Fan)
              c.setFansSettingsValue(0, E.Output_SourceIndex, E.WaterTemp_index)
              c.setFansSettingsValue(0, E.Output_OnValue, 95)
              c.setFansSettingsValue(0, E.Output_OffValue_Interval, 88)
              dash.commonSettingsHasChanges = true
          } }
    ]
}

// ---- user CAN scenes ----

function canReceive(set, i, id, extended) {
    var m = set.canInMessages[i]
    m.isMessageEnabled = true
    m.isIdExtended = extended
    m.canId = id
    m.frameSize = 8
    m.timeoutMillis = 2000
}

// three messages, two of them with the same standard identifier
function canReceiveLayout(set) {
    canReceive(set, 0, 0x123, false)
    canReceive(set, 1, 0x123, false)
    canReceive(set, 2, 0x18FF50E5, true)
    set.canInMessages[2].isFrameSet = true
}

function showCanHex(t, page) {
    for (var i = 0; i < 3; ++i)
        page.setHexChoice(i, true)
    page.updateAll()
}

function openCanPanel(t, page, i) {
    var list = t.findChild(page, "listOfMessages")
    t.tryVerify(function() { return list.itemAtIndex(i) !== null })
    page.openPanel(i)
}

function canBitInputLayout(set) {
    canReceive(set, 0, 0x123, false)
    var input = set.canDigitalInputs[0]
    input.inputName = "Стоп-сигнал"
    input.isInputEnabled = true
    input.canInMessageIndex = 0
    input.dataByteIndex = 2
    input.dataMask = 0x20
    input.isResetOnTimeout = true
    var second = set.canDigitalInputs[1]
    second.inputName = "Ручник"
    second.isInputEnabled = true
    second.canInMessageIndex = 5
    second.dataMask = 0x0C
    second.isSetupByMask = true
}

function canDataInputLayout(set) {
    canReceive(set, 0, 0x360, false)
    var input = set.canAnalogInputs[0]
    input.inputName = "Давление топлива"
    input.isInputEnabled = true
    input.canInMessageIndex = 0
    input.isSize16Bit = true
    input.dataByteIndex = 2
    input.dataMask = 0x0FF0
    input.isSetupByMask = true
    input.dataValueMultiplier = 1
    input.dataValueDivider = 10
}

function canField(f, type, channel, size, byteIndex, swap) {
    f.inChannelType = type
    f.inChannel = channel
    f.dataSize = size
    f.dataByteIndex = byteIndex
    f.isSwapBytes = swap
    f.dataValueMultiplier = 1
    f.dataValueDivider = 1
}

// two fields on byte 2, a 16-bit field high byte first at 5, one beyond the frame
function canTransmitLayout(set) {
    var m = set.canOutMessages[0]
    m.isMessageEnabled = true
    m.frameSize = 7
    canField(m.userData[0], 6, 0, 8, 2, false)
    m.userData[0].constantData = 42
    canField(m.userData[1], 6, 0, 8, 2, false)
    canField(m.userData[2], 6, 0, 15, 5, true)
    m.userData[2].constantData = -300
    canField(m.userData[3], 6, 0, 4, 7, false)
}

// three messages sent, two with the same identifier, one extended at 50 Hz
function canTransmitMessages(set) {
    var ids = [0x550, 0x550, 0x18FF50E5]
    for (var i = 0; i < 3; ++i) {
        var m = set.canOutMessages[i]
        m.isMessageEnabled = true
        m.isIdExtended = i === 2
        m.canId = ids[i]
        m.frameSize = i === 2 ? 5 : 8
        m.rateMillis = i === 2 ? 20 : 100
    }
}
