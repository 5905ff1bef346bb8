pragma Singleton
import QtQuick
import VeskoStore 1.0
import "SettingsLists.js" as SettingsLists

// The user-interface preferences that survive a restart. They live at the
// top level of the application's default settings store, next to the
// kernel's own keys (no name is shared).
QtObject {
    id: appSettings

    property alias deviceSelectorStartupShowCount: store.deviceSelectorStartupShowCount
    property alias lastDeviceIdSelected: store.lastDeviceIdSelected
    property alias lastSettingsFolder: store.lastSettingsFolder
    property alias lastLogsFolder: store.lastLogsFolder
    property alias lastStartPointFolder: store.lastStartPointFolder
    property alias lastRefLapFolder: store.lastRefLapFolder
    property alias lastUserLogoFolder: store.lastUserLogoFolder
    property alias lastLogExportFileFormat: store.lastLogExportFileFormat
    property alias app_x: store.app_x
    property alias app_y: store.app_y
    property alias app_height: store.app_height
    property alias variableHeightDemoCnt: store.variableHeightDemoCnt
    property alias lastLogImportFolder: store.lastLogImportFolder
    property alias lastLogExportFolder: store.lastLogExportFolder
    property alias gear_settings_isUseDiff: store.gear_settings_isUseDiff
    property alias gear_settings_isGearsKnown: store.gear_settings_isGearsKnown
    property alias vesko_keypad_new_cnt: store.vesko_keypad_new_cnt
    property alias vesko_actions_new_cnt: store.vesko_actions_new_cnt
    property alias android_privacy_cnt: store.android_privacy_cnt

    // Lists of 0/1 per CAN message. A list held in a QML property cannot be
    // written to the store as it is, so each list is kept under its key as
    // comma-separated text ("1,0,1") and read back as numbers.
    property var canInputMessagesIdFormatIsHex: []
    property var canOutputMessagesIdFormatIsHex: []
    property var canInputMessagesIdFormatIsHexDash: []
    property var canOutputMessagesIdFormatIsHexDash: []

    readonly property var listKeys: ["canInputMessagesIdFormatIsHex", "canOutputMessagesIdFormatIsHex",
                                     "canInputMessagesIdFormatIsHexDash", "canOutputMessagesIdFormatIsHexDash"]
    property bool listsLoaded: false

    readonly property var scalarKeys: ["deviceSelectorStartupShowCount", "lastDeviceIdSelected",
        "lastSettingsFolder", "lastLogsFolder", "lastStartPointFolder", "lastRefLapFolder",
        "lastUserLogoFolder", "lastLogExportFileFormat", "app_x", "app_y", "app_height",
        "variableHeightDemoCnt", "lastLogImportFolder", "lastLogExportFolder",
        "gear_settings_isUseDiff", "gear_settings_isGearsKnown", "vesko_keypad_new_cnt",
        "vesko_actions_new_cnt", "android_privacy_cnt"]

    // Writes every value at once (the store otherwise writes changes after a
    // short delay).
    function sync() {
        for (var i = 0; i < scalarKeys.length; ++i)
            store.setValue(scalarKeys[i], store[scalarKeys[i]])
        store.sync()
    }

    function storeList(key) {
        if (!listsLoaded)
            return
        store.setValue(key, SettingsLists.toIntList(appSettings[key]).join(","))
    }

    onCanInputMessagesIdFormatIsHexChanged: storeList("canInputMessagesIdFormatIsHex")
    onCanOutputMessagesIdFormatIsHexChanged: storeList("canOutputMessagesIdFormatIsHex")
    onCanInputMessagesIdFormatIsHexDashChanged: storeList("canInputMessagesIdFormatIsHexDash")
    onCanOutputMessagesIdFormatIsHexDashChanged: storeList("canOutputMessagesIdFormatIsHexDash")

    property PreferenceStore store: PreferenceStore {
        id: store

        property int deviceSelectorStartupShowCount: 0
        property int lastDeviceIdSelected: 0          // Device_Vesko7
        property string lastSettingsFolder: ""
        property string lastLogsFolder: ""
        property string lastStartPointFolder: ""
        property string lastRefLapFolder: ""
        property string lastUserLogoFolder: ""
        property int lastLogExportFileFormat: 0
        property int app_x: -1
        property int app_y: -1
        property int app_height: -1
        property int variableHeightDemoCnt: 0
        property string lastLogImportFolder: ""
        property string lastLogExportFolder: ""
        property bool gear_settings_isUseDiff: true
        property bool gear_settings_isGearsKnown: true
        property int vesko_keypad_new_cnt: 0
        property int vesko_actions_new_cnt: 0
        property int android_privacy_cnt: 0
    }

    Component.onCompleted: {
        for (var i = 0; i < listKeys.length; ++i)
            appSettings[listKeys[i]] = SettingsLists.toIntList(store.value(listKeys[i], []))
        listsLoaded = true
    }
}
