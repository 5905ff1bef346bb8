import QtQuick
import QtTest
import VESKO 1.0
import "../../qml/utils/ShellRules.js" as Rules
import "../../qml/utils/Capitals.js" as Capitals
import "../common/ShownTextCases.js" as Cases
import "../../qml/utils/WindowGeometry.js" as Geometry

// The window's rules as tables: export names, filters and folders, incoming
// prompts, the device page reply, the mask, the close guard and the layout.
TestCase {
    name: "ShellRules"

    function init() { failOnWarning(/./) }

    // The rules keep their own copies of the back end's numbers (a library of the
    // module cannot import the module): each copy against its enum.
    function test_enumValues() {
        var names = ["Device_Vesko7", "Device_Vesko7Boot", "Device_Ostrel", "Device_OstrelBoot",
                     "Settings_FileType", "Vlog_FileType", "StartLine_FileType", "StartLineInLog_FileType",
                     "RefLap_FileType", "RefLapInLog_FileType", "UserLogoSvg_FileType", "ModesEnabled",
                     "VeskoOnline"]
        for (var i = 0; i < names.length; ++i) {
            verify(VeskoEnums[names[i]] !== undefined, names[i])
            compare(Rules[names[i]], VeskoEnums[names[i]], names[i])
        }
    }

    // The window's flags and title: the flags against Qt's own names.
    function test_windowFlagsAndTitle() {
        compare(Rules.windowFlags(false), Qt.Window | Qt.CustomizeWindowHint | Qt.WindowTitleHint
                | Qt.WindowSystemMenuHint | Qt.WindowMinimizeButtonHint | Qt.WindowCloseButtonHint)
        compare(Rules.windowFlags(true), Qt.Window)
        compare(Rules.windowTitle(VeskoEnums.VeskoOnline, "VESKO-12"), "Подключен VESKO-12")
        compare(Rules.windowTitle(VeskoEnums.VeskoOffline, "VESKO-12"), "Оффлайн ")
        compare(Rules.windowTitle(VeskoEnums.VeskoBootOnline, "VESKO-12"), "Оффлайн ")
    }

    function test_exportName_data() {
        return [
            { tag: "two words", wifi: "Vesko Track", file: "", type: 1, dev: 0, imp: false, out: "Vesko_Track_.vesko7" },
            { tag: "not connected, dash", wifi: "", file: "", type: 1, dev: 0, imp: false, out: "Vesko_.vesko7" },
            { tag: "not connected, PDM", wifi: "", file: "", type: 1, dev: 4, imp: false, out: "OSTREL_.ostrel" },
            { tag: "PDM linked", wifi: "Box 2", file: "", type: 1, dev: 4, imp: false, out: "Box_2_.ostrel" },
            { tag: "import gets no prefix", wifi: "Vesko Track", file: "", type: 1, dev: 0, imp: true, out: "" },
            { tag: "start line keeps its name", wifi: "Vesko", file: "Нева", type: 3, dev: 0, imp: false, out: "Нева.vsl" },
            { tag: "name with its extension", wifi: "", file: "Нева.VSL", type: 3, dev: 0, imp: false, out: "Нева.VSL" },
            { tag: "blank start line name", wifi: "", file: "  ", type: 4, dev: 0, imp: false, out: "Vesko_.vsl" },
            { tag: "best lap, no name", wifi: "Vesko", file: "", type: 5, dev: 0, imp: false, out: "Vesko_.vrl" },
            { tag: "path characters", wifi: "../a/b\\c:d", file: "", type: 1, dev: 0, imp: false, out: "_a_b_c_d_.vesko7" },
            { tag: "leading dots", wifi: "..hidden", file: "", type: 1, dev: 0, imp: false, out: "hidden_.vesko7" },
            { tag: "cyrillic and allowed marks", wifi: "Трек-1_a.b", file: "", type: 1, dev: 0, imp: false, out: "Трек-1_a.b_.vesko7" },
            { tag: "quotes and stars", wifi: "a\"b*c?<>|", file: "x", type: 1, dev: 0, imp: false, out: "a_b_c_____x.vesko7" }
        ]
    }
    function test_exportName(d) {
        compare(Rules.exportFileName(d.wifi, d.file, d.type, d.imp, d.dev), d.out)
    }

    function test_fileKinds_data() {
        return [
            { tag: "dash settings", dev: 0, type: 1, filter: "файлы настроек Vesko 7 (*.vesko7)", suffix: "vesko7", key: "lastSettingsFolder" },
            { tag: "pdm settings", dev: 4, type: 1, filter: "файлы настроек OSTREL (*.ostrel)", suffix: "ostrel", key: "lastSettingsFolder" },
            { tag: "other device settings", dev: 7, type: 1, filter: "файлы настроек OSTREL (*.ostrel)", suffix: "ostrel", key: "lastSettingsFolder" },
            { tag: "log", dev: 0, type: 2, filter: "файлы логов Vesko (*.vlog)", suffix: "vlog", key: "lastLogsFolder" },
            { tag: "start line", dev: 0, type: 3, filter: "файлы настроек Vesko (*.vsl)", suffix: "vsl", key: "lastStartPointFolder" },
            { tag: "start line of a log", dev: 0, type: 4, filter: "файлы настроек Vesko (*.vsl)", suffix: "vsl", key: "lastStartPointFolder" },
            { tag: "reference lap", dev: 0, type: 5, filter: "файлы настроек Vesko (*.vrl)", suffix: "vrl", key: "lastRefLapFolder" },
            { tag: "reference lap of a log", dev: 0, type: 6, filter: "файлы настроек Vesko (*.vrl)", suffix: "vrl", key: "lastRefLapFolder" },
            { tag: "user logo", dev: 0, type: 7, filter: "файлы SVG (*.svg)", suffix: "svg", key: "lastUserLogoFolder" },
            { tag: "unknown", dev: 0, type: 9, filter: "", suffix: "", key: "" }
        ]
    }
    function test_fileKinds(d) {
        var f = Rules.nameFilters(d.dev, d.type)
        compare(f.length ? f[0] : "", d.filter)
        compare(Rules.defaultSuffix(d.dev, d.type), d.suffix)
        compare(Rules.folderKey(d.type), d.key)
    }

    // the prompt's words, and as the question box shows them: in capitals, the file's name as written
    function test_incomingPrompt_data() {
        return [
            { tag: "dash settings", info: { fileType: 1, deviceId: 0, fileName: "Мой a.vesko7" },
              text: "Настройки Vesko будут загружены из файла\n Мой a.vesko7",
              shown: "НАСТРОЙКИ VESKO БУДУТ ЗАГРУЖЕНЫ ИЗ ФАЙЛА\n Мой a.vesko7" },
            { tag: "pdm settings", info: { fileType: 1, deviceId: 4, fileName: "b.ostrel" },
              text: "Настройки OSTREL будут загружены из файла\n b.ostrel",
              shown: "НАСТРОЙКИ OSTREL БУДУТ ЗАГРУЖЕНЫ ИЗ ФАЙЛА\n b.ostrel" },
            { tag: "settings of no known device", info: { fileType: 1, deviceId: 9, fileName: "c" },
              text: "Настройки  будут загружены из файла\n c", shown: "НАСТРОЙКИ  БУДУТ ЗАГРУЖЕНЫ ИЗ ФАЙЛА\n c" },
            { tag: "start line", info: { fileType: 3, fileName: "Трасса s.vsl" },
              text: "Координаты стартовой линии будут загружены из файла\n Трасса s.vsl",
              shown: "КООРДИНАТЫ СТАРТОВОЙ ЛИНИИ БУДУТ ЗАГРУЖЕНЫ ИЗ ФАЙЛА\n Трасса s.vsl" },
            { tag: "reference lap", info: { fileType: 5, fileName: "r.vrl" },
              text: "Лучший круг будет загружен из файла\n r.vrl", shown: "ЛУЧШИЙ КРУГ БУДЕТ ЗАГРУЖЕН ИЗ ФАЙЛА\n r.vrl" },
            { tag: "logo", info: { fileType: 7, fileName: "l.svg" },
              text: "Изображение будет загружено из файла\n l.svg", shown: "ИЗОБРАЖЕНИЕ БУДЕТ ЗАГРУЖЕНО ИЗ ФАЙЛА\n l.svg" },
            { tag: "log", info: { fileType: 2, fileName: "x.vlog" },
              text: "Лог будет загружен из файла\n x.vlog", shown: "ЛОГ БУДЕТ ЗАГРУЖЕН ИЗ ФАЙЛА\n x.vlog" },
            { tag: "other type", info: { fileType: 4, fileName: "Кто?.y" },
              text: "Загрузить файл Кто?.y?", shown: "ЗАГРУЗИТЬ ФАЙЛ Кто?.y?" }
        ]
    }
    function test_incomingPrompt(d) {
        var prompt = Rules.incomingPromptText(d.info)
        compare(Capitals.plain(prompt), d.text)
        compare(Rules.capitalizedNotice(prompt), d.shown)
    }

    function test_deviceName_data() {
        return [
            { tag: "name and password", reply: "Vesko Track:12345678", name: "Vesko Track" },
            { tag: "extra colons", reply: "a:b:c", name: "a" },
            { tag: "no colon", reply: "Vesko", name: "" },
            { tag: "empty", reply: "", name: "" },
            { tag: "html page", reply: "<div>a:b</div>", name: "" },
            { tag: "empty name", reply: ":pass", name: "" }
        ]
    }
    function test_deviceName(d) {
        compare(Rules.parseDeviceName(d.reply), d.name)
    }

    function test_installerUrl() {
        compare(Rules.installerUrl("https://x/", "1.87", true), "https://x/downloads/win/Vesko_v1.87.exe")
        compare(Rules.installerUrl("https://x/", "1.87", false), "https://x/downloads/macos/Vesko_v1.87.dmg")
    }

    function test_modeActive_data() {
        var skins = [[3, 5], [2, 2]]   // skin 0: modes 0 and 2 on; skin 1: mode 1 on
        return [
            { tag: "dash mode on", dev: 0, sel: false, skins: skins, skin: 0, mode: 0, active: true },
            { tag: "dash mode off", dev: 0, sel: false, skins: skins, skin: 0, mode: 1, active: false },
            { tag: "dash other skin", dev: 0, sel: false, skins: skins, skin: 1, mode: 1, active: true },
            { tag: "dash selector open", dev: 0, sel: true, skins: skins, skin: 0, mode: 0, active: false },
            { tag: "dash missing row", dev: 0, sel: false, skins: skins, skin: 5, mode: 0, active: true },
            { tag: "dash short row", dev: 0, sel: false, skins: [[3]], skin: 0, mode: 0, active: true },
            { tag: "dash no table", dev: 0, sel: false, skins: null, skin: 0, mode: 0, active: true },
            { tag: "pdm", dev: 4, sel: false, skins: skins, skin: 0, mode: 1, active: true },
            { tag: "pdm selector open", dev: 4, sel: true, skins: skins, skin: 0, mode: 0, active: false }
        ]
    }
    function test_modeActive(d) {
        compare(Rules.isModeActive(d.dev, d.sel, d.skins, d.skin, d.mode), d.active)
    }

    function test_closeGuard_data() {
        return [
            { tag: "no changes", dash: false, pdm: false, action: "close" },
            { tag: "dash", dash: true, pdm: false, action: "ask" },
            { tag: "pdm", dash: false, pdm: true, action: "ask" },
            { tag: "both", dash: true, pdm: true, action: "ask" }
        ]
    }
    function test_closeGuard(d) {
        compare(Rules.closeAction(d.dash, d.pdm), d.action)
    }

    function test_homeAndSelector() {
        compare(Rules.homeScreen(4), Rules.pdmHomeScreen)
        compare(Rules.homeScreen(0), Rules.dashHomeScreen)
        compare(Rules.homeScreen(7), Rules.dashHomeScreen)
        var map = [[0, 0], [1, 0], [4, 4], [5, 4], [7, 0], [255, 0]]
        for (var i = 0; i < map.length; ++i)
            compare(Rules.selectorDevice(map[i][0]), map[i][1], "kernel device " + map[i][0])
    }

    function test_contentGeometry_data() {
        return [
            { tag: "wide window", W: 1175, H: 500, x: 225, y: 0, w: 800, h: 500, maskX: 75, maskW: 1100 },
            { tag: "tall window", W: 900, H: 600, x: 75, y: 42.1875, w: 825, h: 515.625, maskX: 75, maskW: 825 },
            { tag: "half a pixel over the menu", W: 75 + 800 - 0.5, H: 500, x: 74.5, y: 0, w: 800, h: 500, maskX: 75, maskW: 799.5 }
        ]
    }
    function test_contentGeometry(d) {
        var g = Rules.contentGeometry(d.W, d.H, 75, 0)
        fuzzyCompare(g.x, d.x, 1e-9)
        fuzzyCompare(g.y, d.y, 1e-9)
        fuzzyCompare(g.width, d.w, 1e-9)
        fuzzyCompare(g.height, d.h, 1e-9)
        compare(g.maskX, d.maskX)
        fuzzyCompare(g.maskWidth, d.maskW, 1e-9)
    }

    function test_desktopWindowSize_data() {
        return [
            { tag: "laptop", sw: 1280, w: 900, h: 515.625 },
            { tag: "full HD", sw: 1920, w: 900, h: 515.625 },
            { tag: "small screen", sw: 960, w: 672, h: 373.125 },
            { tag: "just under 900 beside the menu", sw: 974, w: 681, h: 378.75 }
        ]
    }
    function test_desktopWindowSize(d) {
        var s = Rules.desktopWindowSize(d.sw, 75)
        compare(s.width, d.w)
        fuzzyCompare(s.height, d.h, 1e-9)
    }

    function test_menuSpacing() {
        fuzzyCompare(Rules.menuSpacing(515.625, 75, 0.703125), 56.25, 1e-9)
    }

    // the toast (270 x 45 at y 12) in a 900-wide window, at most 9 from either edge
    function test_toastX_data() {
        var apply = { x: 703, y: 0, width: 148, height: 49 }
        var extra = { x: 851, y: 0, width: 49, height: 49 }
        var back = { x: 0, y: 0, width: 49, height: 49 }
        var close = { x: 805, y: 31, width: 63, height: 63 }
        return [
            { tag: "nothing under it", controls: [], x: 607.5 },
            { tag: "below its band", controls: [{ x: 600, y: 60, width: 300, height: 40 }], x: 607.5 },
            { tag: "left of the header's buttons", controls: [back, apply, extra], x: 703 - 9 - 270 },
            { tag: "left of the close corner", controls: [close], x: 805 - 9 - 270 },
            { tag: "between two buttons", controls: [{ x: 100, y: 0, width: 50, height: 50 }, { x: 500, y: 0, width: 400, height: 50 }],
              x: 500 - 9 - 270 },
            { tag: "no room left of them: right of them", controls: [{ x: 9, y: 0, width: 600, height: 50 }], x: 618 },
            { tag: "no free place: the least covered",
              controls: [{ x: 0, y: 0, width: 400, height: 50 }, { x: 420, y: 0, width: 480, height: 20 }], x: 409 }
        ]
    }
    function test_toastX(d) {
        compare(Rules.toastX(607.5, 270, 12, 45, 9, 621, d.controls, 9), d.x)
    }

    function test_placement_data() {
        var screen = { x: 0, y: 0, width: 1920, height: 1080 }
        return [
            { tag: "centred default", r: screen, x: 510, y: 282, h: 562.5, min: 515, max: 1080, ox: 510, oy: 282, oh: 562.5 },
            { tag: "too tall", r: screen, x: 100, y: 100, h: 2000, min: 515, max: 5000, ox: 100, oy: 10, oh: 1060 },
            { tag: "off the right edge", r: screen, x: 1900, y: 100, h: 600, min: 515, max: 1080, ox: 1010, oy: 100, oh: 600 },
            { tag: "above the top", r: screen, x: 100, y: -300, h: 600, min: 515, max: 1080, ox: 100, oy: 10, oh: 600 },
            { tag: "window wider than the screen", r: { x: 0, y: 0, width: 800, height: 600 }, x: 300, y: 0, h: 400, min: 300, max: 600, ox: 10, oy: 10, oh: 400 },
            { tag: "second screen", r: { x: 1920, y: 0, width: 1280, height: 1024 }, x: 2000, y: 50, h: 600, min: 515, max: 1024, ox: 2000, oy: 50, oh: 600 }
        ]
    }
    function test_placement(d) {
        var p = Geometry.placeOnScreen(d.r, d.x, d.y, d.h, 900, d.min, d.max)
        compare(p.x, d.ox)
        compare(p.y, d.oy)
        compare(p.height, d.oh)
    }

    function test_screenChoice() {
        var screens = [{ x: 0, y: 0, width: 1920, height: 1080 }, { x: 1920, y: 0, width: 1920, height: 1080 }]
        compare(Geometry.bestScreenIndex(screens, { x: 1800, y: 0, width: 900, height: 500 }), 1)
        compare(Geometry.bestScreenIndex(screens, { x: 1470, y: 0, width: 900, height: 500 }), 0, "a tie goes to the first")
        compare(Geometry.bestScreenIndex(screens, { x: 5000, y: 0, width: 900, height: 500 }), -1)
        verify(Geometry.hasSavedGeometry(1, 2, 3))
        verify(!Geometry.hasSavedGeometry(1, -1, 3))
        verify(!Geometry.hasSavedGeometry(1, 2, undefined))
    }
    // notices in capitals keep a quoted path or name as written
    function test_notWrittenNotice_data() {
        return [
            { tag: "dash, settings open", text: "Настройки НЕ записаны в Vesko: устройство не подтвердило запись.",
              apply: true, dev: Rules.Device_Vesko7,
              out: "Настройки НЕ записаны в Vesko: устройство не подтвердило запись.\nИзменения сохранены в программе, "
                   + "нажмите \"Применить\" ещё раз, когда Vesko будет на связи." },
            { tag: "dash, home screen", text: "Настройки НЕ записаны в Vesko: устройство не подтвердило запись.",
              apply: false, dev: Rules.Device_Vesko7,
              out: "Настройки НЕ записаны в Vesko: устройство не подтвердило запись.\nИзменения сохранены в программе: "
                   + "при следующем подключении к Vesko откроется окно синхронизации настроек." },
            { tag: "PDM, over the dash's screens", text: "Настройки НЕ записаны в OSTREL: устройство не подтвердило запись.",
              apply: false, dev: Rules.Device_Ostrel,
              out: "Настройки НЕ записаны в OSTREL: устройство не подтвердило запись.\nИзменения сохранены в программе: "
                   + "при следующем подключении к OSTREL откроется окно синхронизации настроек." }
        ]
    }
    function test_notWrittenNotice(d) {
        compare(Rules.notWrittenNotice(d.text, d.apply, d.dev), d.out)
    }

    function test_syncPromptText_data() {
        var question = "Синхронизация \n какие настройки вы бы хотели использовать?\n ранее сохраненные в устройстве, "
            + "либо применить текущие с "
        return [
            { tag: "computer", mobile: false, unwritten: false, out: question + "компьютера?" },
            { tag: "phone", mobile: true, unwritten: false, out: question + "мобильного устройства?" },
            { tag: "unwritten changes", mobile: false, unwritten: true,
              out: question + "компьютера?\n\nВ программе есть изменения, ещё не записанные в OSTREL: "
                   + "\"скачать с устройства\" заменит их настройками устройства" }
        ]
    }
    function test_syncPromptText(d) {
        compare(Rules.syncPromptText(d.mobile, d.unwritten, "OSTREL"), d.out)
    }

    // the notices as the kernel and the pages put them together, each name marked
    // where it is put in, and as the window shows them
    function test_capitalizedNotice_data() {
        var n = Capitals.asWritten
        return [
            { tag: "export", text: "Успешно экспортирован лог\n" + n("/home/Racer/Мой Лог/Race1.csv"),
              shown: "УСПЕШНО ЭКСПОРТИРОВАН ЛОГ\n/home/Racer/Мой Лог/Race1.csv" },
            { tag: "import of a missing file", text: "Не удалось импортировать файл\n" + n("/tmp/Нет.vlog"),
              shown: "НЕ УДАЛОСЬ ИМПОРТИРОВАТЬ ФАЙЛ\n/tmp/Нет.vlog" },
            { tag: "two names", text: "Лог с именем " + n("Race1.vlog") + " уже есть, новый лог сохранен как " + n("Race1 (2).vlog"),
              shown: "ЛОГ С ИМЕНЕМ Race1.vlog УЖЕ ЕСТЬ, НОВЫЙ ЛОГ СОХРАНЕН КАК Race1 (2).vlog" },
            { tag: "a name holding the words", text: "Загрузить файл " + n("Кто?.vlog") + "?", shown: "ЗАГРУЗИТЬ ФАЙЛ Кто?.vlog?" },
            { tag: "settings file saved", text: "Файл сохранен успешно\n" + n("/home/Racer/Desktop/Vesko_.vesko7"),
              shown: "ФАЙЛ СОХРАНЕН УСПЕШНО\n/home/Racer/Desktop/Vesko_.vesko7" },
            { tag: "a folder at the lap's file",
              text: "Не удалось сохранить лучший круг на компьютере: на месте файла \"" + n("/home/Racer/.config/Vesko/refLapData.bin") + "\" находится папка",
              shown: "НЕ УДАЛОСЬ СОХРАНИТЬ ЛУЧШИЙ КРУГ НА КОМПЬЮТЕРЕ: НА МЕСТЕ ФАЙЛА \"/home/Racer/.config/Vesko/refLapData.bin\" НАХОДИТСЯ ПАПКА" },
            { tag: "no quote", text: "Файл сохранен успешно", shown: "ФАЙЛ СОХРАНЕН УСПЕШНО" },
            // a name the text leaves unmarked is a word of the program's: the window guesses nothing
            { tag: "an unmarked path", text: "Успешно экспортирован лог\n/home/racer/a.csv",
              shown: "УСПЕШНО ЭКСПОРТИРОВАН ЛОГ\n/HOME/RACER/A.CSV" },
            { tag: "an output's name", text: "Вы действительно хотите удалить настройки выхода 3 " + n("Pump") + " ?",
              shown: "ВЫ ДЕЙСТВИТЕЛЬНО ХОТИТЕ УДАЛИТЬ НАСТРОЙКИ ВЫХОДА 3 Pump ?" },
            { tag: "a function's name", text: "Вы действительно хотите удалить Функцию '" + n("myFunc") + "' ?",
              shown: "ВЫ ДЕЙСТВИТЕЛЬНО ХОТИТЕ УДАЛИТЬ ФУНКЦИЮ 'myFunc' ?" }
        ]
    }

    // the rule of capitals: the program's words in capitals, a marked name as written.
    // The table is the back end's test's too; here it goes through the pages' callers:
    // Capitals.js and a label given the text as its markedText.
    function test_capitals_data() {
        return Cases.shownCases.concat([
            { tag: "undefined", text: undefined, shown: "" },
            { tag: "a number", text: 12, shown: "12" }
        ])
    }
    function test_capitals(d) {
        compare(d.rich ? Capitals.shownRich(d.text) : Capitals.shown(d.text), d.shown)
        compare(Capitals.plain(d.text), String(d.text === undefined ? "" : d.text).replace(/[\u2068\u2069]/g, ""))
        if (d.text === undefined)
            return
        label.textFormat = d.rich ? Text.StyledText : Text.PlainText
        label.markedText = d.text
        compare(label.text, d.shown)
        compare(label.font.capitalization, Font.MixedCase)
    }
    function test_asWritten_data() { return Cases.writtenCases }
    function test_asWritten(d) {
        compare(Capitals.asWritten(d.name), d.written)
    }
    // the capitals are those a label in capitals draws: the same text given as
    // text and as markedText lays out alike
    function test_capitalsAsDrawn_data() {
        return [{ tag: "straße", text: "straße" }, { tag: "outside the BMP", text: "\uD801\uDC28\uD801\uDC28x" },
                { tag: "Cyrillic", text: "ёлка щука" }]
    }
    function test_capitalsAsDrawn(d) {
        label.textFormat = Text.PlainText
        label.markedText = d.text
        drawn.text = d.text
        compare(label.contentWidth, drawn.contentWidth)
    }

    BasicLabel { id: label }
    BasicLabel { id: drawn }

    function test_capitalizedNotice(d) {
        compare(Rules.capitalizedNotice(d.text), d.shown)
    }
}
