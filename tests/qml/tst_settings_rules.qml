import QtQuick
import QtTest
import VESKO 1.0
import "qrc:/VESKO/qml/utils/SettingsRules.js" as Rules

// Rules of the dash settings menu and the pages it opens.
TestCase {
    name: "SettingsRules"

    function test_rootRowsInOrder() {
        var rows = Rules.rootRows(VeskoEnums)
        var ids = rows.map(function(r) { return r.idd })
        compare(ids, [0, 2, 17, 18, 24, 1, 21, 19, 22, 23, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 15, 20])
        compare(rows[0].title, "Язык")
        compare(rows[21].title, "Логотип, заставка")
        // areas without a row on this menu
        verify(Rules.rootRow(VeskoEnums, VeskoEnums.Settings_PDM) === null)
        verify(Rules.rootRow(VeskoEnums, VeskoEnums.Settings_AnalogInputs) === null)
        compare(Rules.rootRow(VeskoEnums, VeskoEnums.Settings_Updates).props.parentDevice, VeskoEnums.Device_Vesko7)
    }

    function test_badge_data() {
        return [{ tag: "0", count: 0, shown: true }, { tag: "4", count: 4, shown: true },
                { tag: "5", count: 5, shown: false }, { tag: "40", count: 40, shown: false }]
    }
    function test_badge(data) {
        compare(Rules.showsBadge(data.count), data.shown)
    }

    function test_canSpeedRow_data() {
        return [
            { tag: "not used", baud: -1, row: 0 }, { tag: "125", baud: 0, row: 1 },
            { tag: "1M", baud: 3, row: 4 }, { tag: "unknown", baud: 7, row: -1 },
            { tag: "negative unknown", baud: -5, row: -1 }
        ]
    }
    function test_canSpeedRow(data) {
        compare(Rules.canSpeedRow(VeskoEnums, data.baud), data.row)
    }

    function test_egtSources_data() {
        var No = VeskoEnums.InputSourceNo, Egt = VeskoEnums.InputSourceEgtModule, Ecu = VeskoEnums.InputSourceEcu
        return [
            { tag: "0 frees the module", n: 0, before: [Egt, Egt], after: [No, No] },
            { tag: "0 keeps other sources", n: 0, before: [Ecu, No], after: [Ecu, No] },
            { tag: "1 takes EGT 1 only", n: 1, before: [Ecu, Egt], after: [Egt, No] },
            { tag: "1 keeps EGT 2's own source", n: 1, before: [Egt, Ecu], after: [Egt, Ecu] },
            { tag: "2 takes both", n: 2, before: [No, Ecu], after: [Egt, Egt] },
            { tag: "8 takes both", n: 8, before: [Egt, No], after: [Egt, Egt] }
        ]
    }
    function test_egtSources(data) {
        compare(Rules.egtSources(VeskoEnums, data.n, data.before[0], data.before[1]), data.after)
    }

    // ---- firmware ----

    function test_sizeText_data() {
        return [{ tag: "512", kb: "512", text: "512Кб" }, { tag: "1024", kb: "1024", text: "1024Кб" },
                { tag: "1025", kb: "1025", text: "1.00Мб" }, { tag: "1536", kb: "1536", text: "1.50Мб" }]
    }
    function test_sizeText(data) {
        compare(Rules.sizeText(data.kb), data.text)
    }

    function entry(kind, version, kb, name, downloaded, flashed) {
        return [kind, version, kb, "01.02.24", "ABC", "x", name, downloaded ? "true" : "false", flashed ? "true" : "false"]
    }
    function test_firmwareRows() {
        var entries = [entry("firmware", "S1.10", "512", "A", true, false),
                       entry("pdmFirmware", "B2.00", "1536", "B", false, true),
                       entry("firmware", "", "1025", "C", false, false),
                       entry("other", "S1.00", "1", "D", true, true)]
        var dash = Rules.firmwareRows(entries, 0)
        compare(dash.map(function(r) { return r.fileName }), ["C", "A"])
        compare(dash[0].title, "Версия  от 01.02.24")
        compare(dash[0].version, "")
        compare(dash[1], { title: "Версия S1.10 от 01.02.24", subTitle: "512Кб", downloaded: true, flashed: false,
                           fileName: "A", version: "S" })
        var pdm = Rules.firmwareRows(entries, 1)
        compare(pdm.length, 1)
        compare(pdm[0].subTitle, "1.50Мб")
        verify(pdm[0].flashed)
    }

    function test_channelWord_data() {
        return [{ tag: "S", letter: "S", word: "Стабильная" }, { tag: "B", letter: "B", word: "Бета" },
                { tag: "P", letter: "P", word: "Персональная" }, { tag: "T", letter: "T", word: "Тестовая" },
                { tag: "other", letter: "X", word: "" }, { tag: "lower case", letter: "s", word: "" },
                { tag: "empty", letter: "", word: "" }]
    }
    function test_channelWord(data) {
        compare(Rules.channelWord(data.letter), data.word)
    }

    function test_deviceRow_data() {
        var E = VeskoEnums
        return [
            { tag: "offline, opened for the dash", status: E.VeskoOffline, dev: E.Device_Ostrel, parent: E.Device_Vesko7, row: 0 },
            { tag: "offline, opened for the PDM", status: E.VeskoOffline, dev: E.Device_Vesko7, parent: E.Device_Ostrel, row: 1 },
            { tag: "dash linked", status: E.VeskoOnline, dev: E.Device_Vesko7, parent: E.Device_Ostrel, row: 0 },
            { tag: "dash boot loader", status: E.VeskoBootOnline, dev: E.Device_Vesko7Boot, parent: E.Device_Ostrel, row: 0 },
            { tag: "PDM boot loader", status: E.VeskoBootOnline, dev: E.Device_OstrelBoot, parent: E.Device_Vesko7, row: 1 },
            { tag: "PDM live", status: E.VeskoRealTimeLoop, dev: E.Device_Ostrel, parent: E.Device_Vesko7, row: 1 }
        ]
    }
    function test_deviceRow(data) {
        compare(Rules.deviceRow(VeskoEnums, data.status, data.dev, data.parent), data.row)
    }

    function test_firmwareButtons_data() {
        return [
            { tag: "on the server only", d: false, f: false, dl: [true, "Загрузить"], inst: [false], del: false },
            { tag: "downloaded", d: true, f: false, dl: [false, "Загружено"], inst: [true, "Установить", "#454545"], del: true },
            { tag: "installed, not downloaded", d: false, f: true, dl: [true, "Загрузить"], inst: [true, "Установлено", "#67AA43"], del: false },
            { tag: "installed and downloaded", d: true, f: true, dl: [false, "Загружено"], inst: [true, "Установлено", "#67AA43"], del: true }
        ]
    }
    function test_firmwareButtons(data) {
        var b = Rules.firmwareButtons(data.d, data.f)
        compare([b.download.enabled, b.download.text], data.dl)
        compare(b.install.visible, data.inst[0])
        if (data.inst[0])
            compare([b.install.text, b.install.color], data.inst.slice(1))
        compare(b.remove.visible, data.del)
    }

    function test_installAction() {
        var E = VeskoEnums
        compare([E.VeskoOffline, E.VeskoOnline, E.VeskoBootOnline, E.VeskoRealTimeLoop, E.VeskoReflash, E.VeskoLogTransfer]
                .map(function(s) { return Rules.installAction(E, s) }),
                ["offline", "confirm", "confirm", "ignore", "ignore", "ignore"])
    }

    // ---- Wi-Fi ----

    function test_parseWifiReply_data() {
        return [
            { tag: "plain", text: "Dash7:12345678", result: { ssid: "Dash7", pass: "12345678" } },
            { tag: "three parts", text: "a:b:c", result: { ssid: "a", pass: "b" } },
            { tag: "line ends", text: "Dash7:12345678\r\n", result: { ssid: "Dash7", pass: "12345678" } },
            { tag: "empty password", text: "Dash7:", result: { ssid: "Dash7", pass: "" } },
            { tag: "lone colon", text: ":", result: null },
            { tag: "no colon", text: "Dash7", result: null },
            { tag: "empty", text: "", result: null },
            { tag: "error page", text: "<html><body>Error: 404</body></html>", result: null }
        ]
    }
    function test_parseWifiReply(data) {
        compare(Rules.parseWifiReply(data.text), data.result)
    }

    function test_wifiCredentialError_data() {
        var passNotice = "Пароль должен быть 8-10 знаков\nПароль не должен содержать пробелы"
        var nameNotice = "Имя точки доступа должно быть от 1 до 14 знаков"
        return [
            { tag: "8", ssid: "Dash7", pass: "12345678", error: "" },
            { tag: "10", ssid: "Dash7", pass: "123456789A", error: "" },
            { tag: "7", ssid: "Dash7", pass: "1234567", error: passNotice },
            { tag: "11", ssid: "Dash7", pass: "123456789AB", error: passNotice },
            { tag: "space", ssid: "Dash7", pass: "1234 5678", error: passNotice },
            { tag: "tab", ssid: "Dash7", pass: "1234\t5678", error: passNotice },
            { tag: "cyrillic", ssid: "Dash7", pass: "пароль12", error: passNotice },
            { tag: "empty name", ssid: "", pass: "12345678", error: nameNotice },
            { tag: "name of 14", ssid: "ABCDEFGHIJKLMN", pass: "12345678", error: "" },
            { tag: "name of 15", ssid: "ABCDEFGHIJKLMNO", pass: "12345678", error: nameNotice }
        ]
    }
    function test_wifiCredentialError(data) {
        compare(Rules.wifiCredentialError(data.ssid, data.pass), data.error)
    }

    // ---- skin modes ----

    function test_skinModeState_data() {
        return [
            { tag: "active, not default", modes: 0x07, def: 0, mode: 1,
              toggle: ["сделать не активным", true], makeDefault: ["сделать по умолчанию", true] },
            { tag: "active default", modes: 0x07, def: 1, mode: 1,
              toggle: ["сделать не активным", false], makeDefault: ["этот режим активный при включении", false] },
            { tag: "inactive", modes: 0x05, def: 0, mode: 1,
              toggle: ["сделать активным", true], makeDefault: ["сделать по умолчанию", false] },
            { tag: "default but inactive", modes: 0x04, def: 1, mode: 1,
              toggle: ["сделать активным", true], makeDefault: ["этот режим активный при включении", false] },
            { tag: "only active mode", modes: 0x02, def: 0, mode: 1,
              toggle: ["сделать не активным", false], makeDefault: ["сделать по умолчанию", true] }
        ]
    }
    function test_skinModeState(data) {
        var s = Rules.skinModeState(data.modes, data.def, data.mode)
        compare([s.toggleText, s.toggleEnabled], data.toggle)
        compare([s.defaultText, s.defaultEnabled], data.makeDefault)
    }

    function test_toggledModes() {
        compare(Rules.toggledModes(0x05, 1), 0x07)
        compare(Rules.toggledModes(0x07, 1), 0x05)
        compare(Rules.toggledModes(0x80, 7), 0x00)
    }
}
