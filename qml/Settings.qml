import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// The settings page stack of the selected device. The menu creates it; it
// opens on the device's settings menu and destroys itself with its last page.
StackView {
    id: settingsStackView
    objectName: "settingsStack"

    anchors.fill: parent
    focus: true
    // the stack keeps the keys while it is open: nothing beneath it takes one
    readonly property bool keyLayer: true
    Keys.enabled: true
    Keys.priority: Keys.BeforeItem

    Keys.onReleased: function(event) {
        if (event.key !== Qt.Key_Back) {
            event.accepted = false
            return
        }
        event.accepted = true
        if (settingsStackView.depth > 1) {
            settingsStackView.pop(StackView.Immediate)
            settingsStackView.forceActiveFocus()
        } else {
            settingsStackView.destroy()
        }
    }

    Component { id: mainSettings; BasicSettingsDialog {} }
    Component { id: listOfSensorsByInputSource; SensorsByInputType {} }
    Component { id: moduleDigitalInputsDialog; ButtonsSetupDialog {} }
    Component { id: outputPortConfig; OutputPortConfigDialog {} }
    Component { id: customAnalogSensors; CustomAnalogSensorDialog {} }
    Component { id: userCustomSensorDialog; UserCustomSensorDialog {} }
    Component { id: wifiDialog; Wifi {} }
    Component { id: updates; Update {} }
    Component { id: gpsModuleSettings; GpsModuleSettings {} }
    Component { id: allSensorsConfigDialog; AllSensorsConfigDialog {} }
    Component { id: lampsConfigDialog; LampsConfigDialog {} }
    Component { id: gearDigitalInputsDialog; GearDigitalInputsDialog {} }
    Component { id: pdmSettings; PdmSettingsDialog {} }
    Component { id: pdmInputsSettings; PdmInputsSettingsDialog {} }
    Component { id: pdmOutputsList; PdmOutputsListDialog {} }
    Component { id: pdmOutputSettingsDialog; PdmOutputSettingsDialog {} }
    Component { id: pdmRealtimeView; PdmRealtimeDataDialog {} }
    Component { id: keypadSettinsDialog; KeypadSettingsDialog {} }
    Component { id: keypadButtonsSettingsDialog; KeypadButtonsSettingsDialog {} }
    Component { id: keypadTicInputsDialog; KeypadTicInputsDialog {} }
    Component { id: globalFunctionsAndCountersDialog; GlobalFunctionsAndCountersDialog {} }
    Component { id: globalFunctionDialog; GlobalFunctionDialog {} }
    Component { id: canInputMessagesDialog; CanInputMessagesDialog {} }
    Component { id: canDigitalInputsDialog; CanDigitalInputsDialog {} }
    Component { id: canAnalogInputsDialog; CanAnalogInputsDialog {} }
    Component { id: canOutputMessagesDialog; CanOutputMessagesDialog {} }
    Component { id: canOutputDataDialog; CanOutputDataDialog {} }
    Component { id: actionsConfigDialog; ActionsConfigDialog {} }

    // The catalogue by name, for code that holds a page id as text.
    readonly property var pages: ({
        mainSettings: mainSettings, listOfSensorsByInputSource: listOfSensorsByInputSource,
        moduleDigitalInputsDialog: moduleDigitalInputsDialog, outputPortConfig: outputPortConfig,
        customAnalogSensors: customAnalogSensors, userCustomSensorDialog: userCustomSensorDialog,
        wifiDialog: wifiDialog, updates: updates, gpsModuleSettings: gpsModuleSettings,
        allSensorsConfigDialog: allSensorsConfigDialog, lampsConfigDialog: lampsConfigDialog,
        gearDigitalInputsDialog: gearDigitalInputsDialog, pdmSettings: pdmSettings,
        pdmInputsSettings: pdmInputsSettings, pdmOutputsList: pdmOutputsList,
        pdmOutputSettingsDialog: pdmOutputSettingsDialog, pdmRealtimeView: pdmRealtimeView,
        keypadSettinsDialog: keypadSettinsDialog, keypadButtonsSettingsDialog: keypadButtonsSettingsDialog,
        keypadTicInputsDialog: keypadTicInputsDialog,
        globalFunctionsAndCountersDialog: globalFunctionsAndCountersDialog,
        globalFunctionDialog: globalFunctionDialog, canInputMessagesDialog: canInputMessagesDialog,
        canDigitalInputsDialog: canDigitalInputsDialog, canAnalogInputsDialog: canAnalogInputsDialog,
        canOutputMessagesDialog: canOutputMessagesDialog, canOutputDataDialog: canOutputDataDialog,
        actionsConfigDialog: actionsConfigDialog
    })

    Component.onCompleted: {
        var dash = AppSettings.lastDeviceIdSelected === VeskoEnums.Device_Vesko7
        isPdmSettingsOnScreen = !dash
        settingsStackView.push(dash ? mainSettings : pdmSettings)
        settingsStackView.forceActiveFocus()
    }
}
