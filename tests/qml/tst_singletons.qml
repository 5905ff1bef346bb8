import QtQuick
import QtTest
import Qt.labs.settings as LabsSettings
import VESKO 1.0
import "../../qml/myComponents/SettingsLists.js" as SettingsLists

TestCase {
    id: tc
    name: "Singletons"

    function init() { failOnWarning(/./) }
    function cleanupTestCase() { AppStyle.appWindowWidth = 1280 }

    function test_style_sizes_data() {
        return [
            { tag: "900", w: 900, scale: 0.703125, combo: 31, input: 35, row: 53, font: 14, title: 17 },
            { tag: "682", w: 682, scale: 0.5328125, combo: 23, input: 26, row: 40, font: 10, title: 13 },
            { tag: "1280", w: 1280, scale: 1, combo: 45, input: 50, row: 76, font: 20, title: 25 },
            { tag: "no window yet", w: 0, scale: 0, combo: 0, input: 0, row: 0, font: 0, title: 0 }
        ]
    }
    function test_style_sizes(d) {
        AppStyle.appWindowWidth = d.w
        compare(AppStyle.pixelScale, d.scale)
        compare(AppStyle.comboHeight, d.combo)
        compare(AppStyle.checkboxHeight, d.combo)
        compare(AppStyle.textInputHeight, d.input)
        compare(AppStyle.spinboxHeight, d.input)
        compare(AppStyle.basicRowHeight, d.row)
        compare(AppStyle.basicFontSize, d.font)
        compare(AppStyle.basicTitleSize, d.title)
        compare(AppStyle.borderColor, "#b6b6b6")
    }

    function test_display_font_loaded() {
        tryCompare(AppStyle.displayFontLoader, "status", FontLoader.Ready)
        verify(AppStyle.fontFamily.length > 0)
    }

    function test_limits_and_models() {
        compare(MyDefines.max_PDM_FUNCTIONS_COUNT, 200)
        compare(MyDefines.max_DASH_FUNCTIONS_COUNT, 60)
        compare(DevSettings.pdm, null)
        compare(DevSettings.dash, null)
    }

    // a fresh settings store: the dash is selected, folders empty, hex lists empty
    function test_fresh_preferences() {
        compare(AppSettings.lastDeviceIdSelected, 0)
        compare(AppSettings.deviceSelectorStartupShowCount, 0)
        compare(AppSettings.lastSettingsFolder, "")
        compare(AppSettings.lastLogExportFolder, "")
        compare(AppSettings.app_x, -1)
        compare(AppSettings.app_height, -1)
        compare(AppSettings.gear_settings_isUseDiff, true)
        compare(AppSettings.gear_settings_isGearsKnown, true)
        compare(AppSettings.canInputMessagesIdFormatIsHex.length, 0)
        compare(AppSettings.canOutputMessagesIdFormatIsHexDash.length, 0)
    }

    function test_int_list_data() {
        return [
            { tag: "nothing stored", v: undefined, e: [] },
            { tag: "empty text", v: "", e: [] },
            { tag: "one element comes back as text", v: "1", e: [1] },
            { tag: "strings", v: ["1", "0", "1"], e: [1, 0, 1] },
            { tag: "numbers", v: [0, 1], e: [0, 1] },
            { tag: "joined text", v: "1, 0", e: [1, 0] },
            { tag: "garbage reads as 0", v: ["x"], e: [0] }
        ]
    }
    function test_int_list(d) {
        compare(SettingsLists.toIntList(d.v), d.e)
    }

    Component {
        id: storeComponent
        LabsSettings.Settings {}
    }

    // the lists really reach the application's store and come back as numbers
    function test_list_round_trip_through_store_data() {
        return [
            { tag: "three", list: [1, 0, 1] },
            { tag: "one", list: [1] },
            { tag: "empty", list: [] }
        ]
    }
    function test_list_round_trip_through_store(d) {
        AppSettings.canInputMessagesIdFormatIsHexDash = d.list
        AppSettings.sync()
        var reader = storeComponent.createObject(tc)
        compare(SettingsLists.toIntList(reader.value("canInputMessagesIdFormatIsHexDash", [])), d.list)
        reader.destroy()
        compare(AppSettings.canInputMessagesIdFormatIsHexDash, d.list)
    }

    function test_scalar_preference_is_stored() {
        AppSettings.lastLogsFolder = "/home/racer/logs"
        AppSettings.vesko_keypad_new_cnt = 3
        AppSettings.sync()
        var reader = storeComponent.createObject(tc)
        compare(reader.value("lastLogsFolder", ""), "/home/racer/logs")
        compare(Number(reader.value("vesko_keypad_new_cnt", 0)), 3)
        reader.destroy()
    }
}
