.pragma library

// Further pictures of a page in a state that takes more than a push: a side
// panel open, a conflict, another mode. Each scene of a page id is shot after the
// page's plain picture as OUTDIR/<page id>-<scene>-<size>.png.
//   props:  what the page is pushed with instead of its usual properties
//   before: run with the dash model and VeskoEnums before the push
//   after:  run with the page and the test case once the page is shown
// The shooter reloads the models from their stored blocks after every scene.

function row(t, page, id) {
    var r = null
    t.tryVerify(function() { r = t.findChild(page, "row_" + id); return r !== null }, 3000, "row " + id)
    return r
}

var scenes = {
    actionsConfigDialog: [
        { name: "assigned",
          before: function(dash, E) {
              var a = dash.extra.actions[2]
              a.inChannelType = E.ChannelType_VeskoInputsState
              a.inChannel = 4
              a.isInverse = true
              a.isPullUp = true
              dash.extra.actions[3].inChannelType = E.ChannelType_Keypad1
              dash.extra.actions[3].inChannel = 1
              dash.extraSettingsHasChanges = true
          } }
    ],
    allSensorsConfigDialog: [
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
    gearDigitalInputsDialog: [
        { name: "assigned",
          before: function(dash, E) {
              var l = dash.extra.lamps[33]
              l.inChannelType = E.ChannelType_VeskoInputsState
              l.inChannel = 5
              l.isInverse = true
              dash.extraSettingsHasChanges = true
          } }
    ],
    gpsModuleSettings: [
        { name: "gsensor",
          after: function(page, t) { page.selectedTab = 1 } }
    ],
    lampsConfigDialog: [
        { name: "pending",
          before: function(dash, E) {
              var l = dash.extra.lamps[1]
              l.inChannelType = E.ChannelType_VeskoInputsState
              l.inChannel = 0
              l.isInverse = true
              l.isPullUp = true
              dash.extra.lamps[3].inChannelType = E.ChannelType_VeskoCanbusDigitalInput
              dash.extra.lamps[3].inChannel = 5
              dash.extraSettingsHasChanges = true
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
