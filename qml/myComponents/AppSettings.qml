pragma Singleton
import QtQuick
import Qt.labs.settings as LabsSettings
import "SettingsLists.js" as SettingsLists

// The user-interface preferences that survive a restart. They live at the
// top level of the application's default settings store, next to the
// kernel's own keys (no name is shared).
LabsSettings.Settings {
    id: appSettings

    property int deviceSelectorStartupShowCount: 0
    property int lastDeviceIdSelected: 0          // Device_Vesko7
    property string lastSettingsFolder: ""
    property string lastLogsFolder: ""
    property string lastStartPointFolder: ""
    property string lastRefLapFolder: ""
    property string lastUserLogoFolder: ""
    property int lastLogExportFileFormat: 0
    property var canInputMessagesIdFormatIsHex: []
    property var canOutputMessagesIdFormatIsHex: []
    property var canInputMessagesIdFormatIsHexDash: []
    property var canOutputMessagesIdFormatIsHexDash: []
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

    // Lists come back from the store as strings: turn them into numbers
    // once they are loaded, so that pages compare them with 0 and 1.
    function normaliseLists() {
        var names = ["canInputMessagesIdFormatIsHex", "canOutputMessagesIdFormatIsHex",
                     "canInputMessagesIdFormatIsHexDash", "canOutputMessagesIdFormatIsHexDash"]
        for (var i = 0; i < names.length; ++i) {
            var current = appSettings[names[i]]
            var numbers = SettingsLists.toIntList(current)
            if (JSON.stringify(current) !== JSON.stringify(numbers))
                appSettings[names[i]] = numbers
        }
    }

    Component.onCompleted: normaliseLists()
}
