.pragma library

// Rules of the dash's settings menu and the pages reached from it, kept apart
// from the pages so that they can be checked on their own. Values of
// VeskoEnums are passed in by the callers (the enumeration object `E`).

// ---- settings menu ----

// Arrow of a row when the row is created: "hidden", "shown", "ecu" (by the
// ECU protocol) or "gps" (by the GPS module switch).
// Tap: "none", "push" (page, props), "ecu", "gps" or an action keyword.
function rootRows(E) {
    return [
        { title: "Язык", imgSrc: "qrc:/VESKO/images/icons/settings/lang.svg", idd: E.Settings_Language, arrow: "hidden", tap: "none" },
        { title: "Предупреждения", imgSrc: "qrc:/VESKO/images/icons/settings/alert.svg", idd: E.Settings_Warnings, arrow: "shown",
          tap: "push", page: "listOfSensorsByInputSource", props: { setWarnings: true } },
        { title: "Настройка данных всех показателей", imgSrc: "qrc:/VESKO/images/icons/settings/custom.svg", idd: E.Settings_SensorsInputConfig,
          arrow: "shown", tap: "push", page: "allSensorsConfigDialog" },
        { title: "Настройка значков индикаторов(лампы)", imgSrc: "qrc:/VESKO/images/icons/settings/custom.svg", idd: E.Settings_LampsConfig,
          arrow: "shown", tap: "push", page: "lampsConfigDialog" },
        { title: "Кейпад", imgSrc: "qrc:/VESKO/images/icons/keypad.svg", idd: E.Settings_Keypad, arrow: "shown",
          tap: "push", page: "keypadSettinsDialog", props: { parentDev: E.Device_Vesko7 }, counter: "vesko_keypad_new_cnt" },
        { title: "Связь с Ecu, CAN 1 или RS232", imgSrc: "qrc:/VESKO/images/icons/settings/ecu.svg", idd: E.Settings_Ecu, arrow: "ecu",
          tap: "ecu", page: "listOfSensorsByInputSource", props: { setEcu: true } },
        { title: "Can 1 Скорость", imgSrc: "qrc:/VESKO/images/icons/canbus.svg", idd: E.Settings_CanBus, arrow: "hidden", tap: "none" },
        { title: "Can 1 прием ->", imgSrc: "qrc:/VESKO/images/icons/canbus.svg", idd: E.Settings_CanInput, arrow: "shown", tap: "none" },
        { title: "Can 1 передача", imgSrc: "qrc:/VESKO/images/icons/canbus.svg", idd: E.Settings_CanBus_Transmit, arrow: "shown",
          tap: "push", page: "canOutputMessagesDialog", props: { parentDev: E.Device_Vesko7 } },
        { title: "Встроенные функции и действия", imgSrc: "qrc:/VESKO/images/icons/settings/button.svg", idd: E.Settings_VeskoActions,
          arrow: "shown", tap: "push", page: "actionsConfigDialog", counter: "vesko_actions_new_cnt" },
        { title: "Выходы для вентиляторов и прочего", imgSrc: "qrc:/VESKO/images/icons/settings/fans.svg", idd: E.Settings_Outputs,
          arrow: "shown", tap: "push", page: "outputPortConfig" },
        { title: "Пользовательские датчики", imgSrc: "qrc:/VESKO/images/icons/settings/analog.svg", idd: E.Settings_UserSensors,
          arrow: "shown", tap: "push", page: "customAnalogSensors" },
        { title: "Пользовательские показатели", imgSrc: "qrc:/VESKO/images/icons/settings/custom.svg", idd: E.Settings_UserGauges,
          arrow: "shown", tap: "push", page: "userCustomSensorDialog" },
        { title: "WIFI", imgSrc: "qrc:/VESKO/images/icons/settings/wifi.svg", idd: E.Settings_Wifi, arrow: "shown",
          tap: "push", page: "wifiDialog" },
        { title: "Обновление прошивки Vesko", imgSrc: "qrc:/VESKO/images/icons/settings/cloud.svg", idd: E.Settings_Updates, arrow: "shown",
          tap: "push", page: "updates", props: { parentDevice: E.Device_Vesko7 } },
        { title: "Модуль расширения логических входов", imgSrc: "qrc:/VESKO/images/icons/settings/button.svg", idd: E.Settings_ModuleDigitalInputs,
          arrow: "shown", tap: "push", page: "moduleDigitalInputsDialog" },
        { title: "Модуль GPS, CAN 2", imgSrc: "qrc:/VESKO/images/icons/settings/gps.svg", idd: E.Settings_ModuleGPS, arrow: "gps", tap: "gps" },
        { title: "Модуль EGT -> CAN 1 или CAN 2", imgSrc: "qrc:/VESKO/images/icons/EGT.svg", idd: E.Settings_ModuleEGT, arrow: "hidden", tap: "none" },
        { title: "Сбросить настройки Vesko", imgSrc: "qrc:/VESKO/images/icons/settings48.svg", idd: E.Settings_RESET, arrow: "hidden", tap: "reset" },
        { title: "Загрузить настройки Vesko из файла", imgSrc: "qrc:/VESKO/images/icons/import.svg", idd: E.Settings_ImportFile, arrow: "shown",
          tap: "import" },
        { title: "Сохранить настройки Vesko в файл", imgSrc: "qrc:/VESKO/images/icons/export.svg", idd: E.Settings_ExportFile, arrow: "shown",
          tap: "export" },
        { title: "Логотип, заставка", imgSrc: "qrc:/VESKO/images/icons/settings48.svg", idd: E.Settings_Logo, arrow: "hidden", tap: "none" }
    ]
}

function rootRow(E, idd) {
    var rows = rootRows(E)
    for (var i = 0; i < rows.length; ++i)
        if (rows[i].idd === idd)
            return rows[i]
    return null
}

// A tap counter's badge: shown for the first five taps.
function showsBadge(count) {
    return Number(count) < 5
}

function canSpeedRows(E) {
    return [
        { text: "CAN 1: Не используется", baudId: E.CanbusBaud_Disable },
        { text: "CAN 1: 125 kbps", baudId: E.CanbusBaud_125kbps },
        { text: "CAN 1: 250 kbps", baudId: E.CanbusBaud_250kbps },
        { text: "CAN 1: 500 kbps", baudId: E.CanbusBaud_500kbps },
        { text: "CAN 1: 1 Mbit/s", baudId: E.CanbusBaud_1000kbps }
    ]
}

// Row of the CAN 1 speed combo for a stored speed; -1 when none matches.
function canSpeedRow(E, baudId) {
    var rows = canSpeedRows(E)
    for (var i = 0; i < rows.length; ++i)
        if (rows[i].baudId === baudId)
            return i
    return -1
}

var egtTexts = ["нет", "1 датчик", "2 датчика", "3 датчика", "4 датчика",
                "5 датчиков", "6 датчиков", "7 датчиков", "8 датчиков"]

// Sources of the two EGT sensors for n EGT channels read from the module:
// a channel in use takes the module; a channel not in use gives up the
// module, and keeps any other source.
function egtSources(E, n, source1, source2) {
    function free(source) { return source === E.InputSourceEgtModule ? E.InputSourceNo : source }
    return [n >= 1 ? E.InputSourceEgtModule : free(source1),
            n >= 2 ? E.InputSourceEgtModule : free(source2)]
}

// ---- firmware update page ----

// Size of a firmware file in KB, as the server writes it, for its row.
function sizeText(kbText) {
    var kb = Number(kbText)
    if (kb > 1024)
        return (kb / 1024).toFixed(2) + "Мб"
    return kbText + "Кб"
}

// Caption of a release channel.
function channelWord(letter) {
    switch (letter) {
    case "S": return "Стабильная"
    case "B": return "Бета"
    case "P": return "Персональная"
    case "T": return "Тестовая"
    }
    return ""
}

// Row of the device choice (0 the dash, 1 the PDM): the linked device while
// a link is up, else the device the page was opened for.
function deviceRow(E, status, deviceId, parentDevice) {
    if (status === E.VeskoOffline)
        return parentDevice === E.Device_Vesko7 ? 0 : 1
    return deviceId === E.Device_Vesko7 || deviceId === E.Device_Vesko7Boot ? 0 : 1
}

// The kernel's firmware entries of one device kind as list rows, newest
// (the kernel's last) first.
function firmwareRows(entries, row) {
    var kind = row === 0 ? "firmware" : "pdmFirmware"
    var rows = []
    for (var i = entries.length - 1; i >= 0; --i) {
        var e = entries[i]
        if (e[0] !== kind)
            continue
        var version = String(e[1])
        rows.push({
            title: "Версия " + version + " от " + e[3],
            subTitle: sizeText(e[2]),
            downloaded: e[7] === "true",
            flashed: e[8] === "true",
            fileName: e[6],
            version: version.length > 0 ? version.charAt(0) : ""
        })
    }
    return rows
}

// Looks of a row's three buttons.
function firmwareButtons(downloaded, flashed) {
    return {
        download: { enabled: !downloaded, text: downloaded ? "Загружено" : "Загрузить" },
        install: { visible: downloaded || flashed, text: flashed ? "Установлено" : "Установить",
                   color: flashed ? "#67AA43" : "#454545" },
        remove: { visible: downloaded }
    }
}

// What a click on install does in a link state: "confirm", "offline" or
// "ignore".
function installAction(E, status) {
    if (status === E.VeskoOnline || status === E.VeskoBootOnline)
        return "confirm"
    if (status === E.VeskoOffline)
        return "offline"
    return "ignore"
}

// ---- device Wi-Fi page ----

// The device page's answer "name:password". A name is kept only when the
// text is the device's plain answer: one line, no markup, a name before the
// colon. Returns null when it carries nothing.
function parseWifiReply(text) {
    var plain = String(text === undefined || text === null ? "" : text).replace(/[\r\n]/g, "")
    if (plain.indexOf("<") >= 0)
        return null
    var parts = plain.split(":")
    if (parts.length < 2 || parts[0] === "")
        return null
    return { ssid: parts[0], pass: parts[1] }
}

// Why a new name and password cannot be sent, or "" when they can. The
// device takes a password of 8 to 10 printable ASCII characters without
// spaces and a name of 1 to 14 characters.
function wifiCredentialError(ssid, pass) {
    if (ssid.length < 1 || ssid.length > 14)
        return "Имя точки доступа должно быть от 1 до 14 знаков"
    if (pass.length < 8 || pass.length > 10 || !/^[\x21-\x7E]+$/.test(pass))
        return "Пароль должен быть 8-10 знаков\nПароль не должен содержать пробелы"
    return ""
}

// ---- skin mode menu ----

// States of the menu for the current mode of the current skin. A mode that
// is the only active one keeps its bit: the dash needs one mode to show.
function skinModeState(modesEnabled, defaultMode, mode) {
    var active = ((modesEnabled >> mode) & 1) === 1
    var isDefault = defaultMode === mode
    var othersActive = (modesEnabled & ~(1 << mode) & 0xFF) !== 0
    return {
        active: active,
        isDefault: isDefault,
        toggleText: active ? "сделать не активным" : "сделать активным",
        toggleColor: active ? "#E24147" : "#67AA43",
        toggleEnabled: active ? (!isDefault && othersActive) : true,
        defaultText: isDefault ? "этот режим активный при включении" : "сделать по умолчанию",
        defaultEnabled: active && !isDefault
    }
}

// The ModesEnabled byte with the mode's bit flipped.
function toggledModes(modesEnabled, mode) {
    return (modesEnabled ^ (1 << mode)) & 0xFF
}
