import QtQuick
import QtTest
import VESKO 1.0
import "../../qml/utils/LogsRules.js" as Rules
import "../../qml/utils/Capitals.js" as Capitals

// The rules of the logs window and the logging settings window, without a
// window: the estimate, the masks, the tiles' texts, the download name check,
// the import notice and the settings form's load and save.
TestCase {
    name: "LogsRules"

    function test_constantsMatchTheEnums() {
        var pairs = [[Rules.Log_OnOff, VeskoEnums.Log_OnOff], [Rules.Log_Closeloop, VeskoEnums.Log_Closeloop],
                     [Rules.Log_Trigger1IfMore, VeskoEnums.Log_Trigger1IfMore],
                     [Rules.Log_Trigger2IfMore, VeskoEnums.Log_Trigger2IfMore],
                     [Rules.Log_TriggerIfBoth, VeskoEnums.Log_TriggerIfBoth],
                     [Rules.Module_GPS, VeskoEnums.Module_GPS], [Rules.Module_OSTREL, VeskoEnums.Module_OSTREL],
                     [Rules.Module_GPS_GainLoss, VeskoEnums.Module_GPS_GainLoss],
                     [Rules.BatteryVolts_index, VeskoEnums.BatteryVolts_index]]
        for (var i = 0; i < pairs.length; ++i)
            compare(pairs[i][0], pairs[i][1], "pair " + i)
    }

    // ---- estimate ----
    function test_estimate_data() {
        var gps = 1 << 2, ostrel = 1 << 3, gainLoss = 1 << 4
        return [
            { tag: "two sensors, 10 Hz, 2 x 1 MB", rate: 10, std: 0x3, custom: 0, modules: 0, files: 2, size: 1,
              file: "02:25:38", total: "04:51:16" },
            { tag: "GPS only", rate: 10, std: 0, custom: 0, modules: gps, files: 2, size: 1,
              file: "00:19:51", total: "00:39:43" },
            { tag: "gain-loss only", rate: 10, std: 0, custom: 0, modules: gainLoss, files: 2, size: 1,
              file: "00:00:00", total: "00:00:00" },
            { tag: "nothing logged", rate: 50, std: 0, custom: 0, modules: 0, files: 20, size: 24,
              file: "00:00:00", total: "00:00:00" },
            { tag: "hours past 99", rate: 10, std: 1 << 7, custom: 0, modules: 0, files: 10, size: 24,
              file: "69:54:18", total: "699:03:02" },
            // bit 31 of the user sensors counts like any other: the same as one built-in sensor
            { tag: "user sensor 131", rate: 10, std: 0, custom: 0x80000000, modules: 0, files: 10, size: 24,
              file: "69:54:18", total: "699:03:02" },
            // 50 Hz, 3 sensors, OSTREL: 50 * 6 + 50 * 344 = 17500 bytes a second
            { tag: "OSTREL and three sensors", rate: 50, std: 0x5, custom: 1, modules: ostrel, files: 2, size: 1,
              file: "00:00:59", total: "00:01:59" }
        ]
    }
    function test_estimate(d) {
        var r = Rules.recordTime(d.rate, d.std, d.custom, d.modules, d.files, d.size)
        compare(r.file, d.file)
        compare(r.total, d.total)
    }

    function test_masks() {
        compare(Rules.withBit(0, 31, true), 0x80000000)
        compare(Rules.withBit(0xFFFFFFFF, 31, false), 0x7FFFFFFF)
        compare(Rules.withBit(0x80000001, 0, false), 0x80000000)
        verify(Rules.bitSet(0x80000000, 31))
        verify(!Rules.bitSet(0x7FFFFFFF, 31))
        compare(Rules.bitCount(0xFFFFFFFF), 32)
        // switching a channel off and on leaves the mask as loaded
        var m = 0x80000005
        compare(Rules.withBit(Rules.withBit(m, 2, false), 2, true), m)
        compare(Rules.channelBit(131, false), { mask: "custom", bit: 31 })
        compare(Rules.channelBit(25, false), { mask: "std", bit: 25 })
        compare(Rules.channelBit(Rules.Module_GPS_GainLoss, true), { mask: "modules", bit: 4 })
    }

    // ---- tiles ----
    function test_tileDates() {
        compare(Rules.tileDates("05 Jun", "05 Jun", "14:03", "15:20"), ["05 Jun", "14:03 - 15:20"])
        compare(Rules.tileDates("05 Jun", "06 Jun", "23:50", "00:40"), ["05 Jun 23:50", "06 Jun 00:40"])
        compare(Rules.tileDates("", "", "", ""), ["", " - "])
    }

    function test_sizeText_data() {
        return [
            { tag: "exactly 1 MB", size: 1048576, text: "1024.0 Kb" },
            { tag: "one byte more", size: 1048577, text: "1.0 Mb" },
            { tag: "empty", size: 0, text: "0.0 Kb" },
            { tag: "one and a half KB", size: 1536, text: "1.5 Kb" },
            { tag: "below a half", size: 1075, text: "1.0 Kb" },   // 1.0498
            { tag: "a half and up", size: 1076, text: "1.1 Kb" },  // 1.0508
            { tag: "megabytes", size: 5 * 1048576 + 943718, text: "5.9 Mb" }
        ]
    }
    function test_sizeText(d) {
        compare(Rules.sizeText(d.size), d.text)
    }

    // ---- download name ----
    function test_checkName_data() {
        var stored = [{ name: "abc.vlog" }, { name: "track1.vlog" }]
        // the stored names are the user's: marked to show as written
        var duplicate = "Файл с таким именем уже существует \r\n\u2068abc.vlog\u2069, \u2068track1.vlog\u2069, \r\nвсего файлов: 2"
        return [
            { tag: "blank", text: "   ", ok: false, name: "", error: "" },
            { tag: "free name with blanks", text: " abc2 ", ok: true, name: "abc2", error: "" },
            { tag: "stored name with blanks", text: " abc ", ok: false, name: "abc", error: duplicate },
            { tag: "stored name in capitals", text: "ABC", ok: false, name: "ABC", error: duplicate },
            { tag: "extension typed", text: "abc.vlog", ok: true, name: "abc.vlog", error: "" },
            { tag: "separator", text: "a/b", ok: false, name: "a/b",
              error: "Имя файла не может содержать символы \\ / : * ? \" < > |" },
            { tag: "backslash", text: "a\\b", ok: false, name: "a\\b",
              error: "Имя файла не может содержать символы \\ / : * ? \" < > |" },
            { tag: "question mark", text: "run?", ok: false, name: "run?",
              error: "Имя файла не может содержать символы \\ / : * ? \" < > |" },
            { tag: "reserved device", text: "con", ok: false, name: "con",
              error: "Имя \u2068con\u2069 зарезервировано системой, выберите другое" },
            { tag: "reserved with extension", text: "LPT1.run", ok: false, name: "LPT1.run",
              error: "Имя \u2068LPT1.run\u2069 зарезервировано системой, выберите другое" },
            { tag: "console-like but free", text: "console", ok: true, name: "console", error: "" },
            { tag: "trailing dot", text: "x.", ok: false, name: "x.", error: "Имя файла не может заканчиваться точкой" },
            { tag: "tab inside", text: "a\tb", ok: false, name: "a\tb",
              error: "Имя файла не может содержать управляющие символы" },
            { tag: "Cyrillic", text: "заезд 2", ok: true, name: "заезд 2", error: "" }
        ]
    }
    function test_checkName(d) {
        var r = Rules.checkName(d.text, [{ name: "abc.vlog" }, { name: "track1.vlog" }])
        compare(r.ok, d.ok)
        compare(r.name, d.name)
        compare(r.error, d.error)
    }

    // ---- import ----
    function test_import() {
        compare(Rules.fileNameOfUrl("file:///home/a/my%20run.vlog"), "my run.vlog")
        compare(Rules.fileNameOfUrl("file:///home/a/%D0%B7.VLOG"), "з.VLOG")
        verify(Rules.isLogFileName("з.VLOG"))
        verify(!Rules.isLogFileName("notes.txt"))
        verify(!Rules.isLogFileName("run.vlog.bak"))
        compare(Rules.importNotice([], []), "")
        compare(Capitals.plain(Rules.importNotice(["a.vlog", "b.vlog"], [])),
                "Файлы\na.vlog\nb.vlog\nуже присутсвуют, их импорт отменен")
        // the notice box shows the files' names as written
        compare(Capitals.shown(Rules.importNotice(["Заезд a.vlog"], ["Notes.txt"])),
                "ФАЙЛЫ\nЗаезд a.vlog\nУЖЕ ПРИСУТСВУЮТ, ИХ ИМПОРТ ОТМЕНЕН\n\n"
                + "ФАЙЛЫ\nNotes.txt\nНЕ ЯВЛЯЮТСЯ ЛОГАМИ VESKO (*.VLOG), ИХ ИМПОРТ ОТМЕНЕН")
    }

    // ---- settings form ----
    function stored(fields) {
        var s = { config: 0, rateHz: 10, maxFilesCount: 5, logFileSizeMB: 4, logPauseDelay: 3,
                  trigger1Value: 0, trigger2Value: 0 }
        for (var k in fields)
            s[k] = fields[k]
        return s
    }
    // loads, then saves without an edit, with the decimals the trigger sensors give
    function roundTrip(s, isFloat1, isFloat2) {
        var f = Rules.loadForm(s, isFloat1, isFloat2)
        f.trigger1Dec = isFloat1 ? 2 : 0
        f.trigger2Dec = isFloat2 ? 2 : 0
        return Rules.saveForm(f, s.config)
    }

    function test_formRoundTrip_data() {
        return [
            { tag: "config 0x1E", s: { config: 0x1E }, field: "config", saved: 0x1E },
            { tag: "bits 5-7 kept", s: { config: 0xE1 }, field: "config", saved: 0xE1 },
            { tag: "one file", s: { maxFilesCount: 1 }, field: "maxFilesCount", form: "filesCount", shown: 2, saved: 2 },
            { tag: "30 files", s: { maxFilesCount: 30 }, field: "maxFilesCount", form: "filesCount", shown: 20, saved: 20 },
            { tag: "size 0", s: { logFileSizeMB: 0 }, field: "logFileSizeMB", form: "fileSize", shown: 1, saved: 1 },
            { tag: "size 40", s: { logFileSizeMB: 40 }, field: "logFileSizeMB", form: "fileSize", shown: 24, saved: 24 },
            { tag: "rate 25", s: { rateHz: 25 }, field: "rateHz", form: "rateIndex", shown: 1, saved: 25 },
            { tag: "rate 30", s: { rateHz: 30 }, field: "rateHz", form: "rateIndex", shown: 0, saved: 10 },
            { tag: "delay 0", s: { logPauseDelay: 0 }, field: "logPauseDelay", form: "delayIndex", shown: 9, saved: 10 },
            { tag: "delay 3", s: { logPauseDelay: 3 }, field: "logPauseDelay", form: "delayIndex", shown: 2, saved: 3 },
            { tag: "delay 12", s: { logPauseDelay: 12 }, field: "logPauseDelay", form: "delayIndex", shown: 9, saved: 10 },
            { tag: "decimal threshold", s: { trigger1Value: 1234 }, float1: true, field: "trigger1Value",
              form: "trigger1Value", shown: 12.34, saved: 1234 },
            { tag: "whole threshold", s: { trigger2Value: 3000 }, field: "trigger2Value",
              form: "trigger2Value", shown: 3000, saved: 3000 },
            { tag: "whole threshold above the field's top", s: { trigger1Value: 20000 }, field: "trigger1Value",
              form: "trigger1Value", shown: 20000, saved: 20000 },
            { tag: "largest decimal threshold", s: { trigger2Value: 65535 }, float2: true, field: "trigger2Value",
              form: "trigger2Value", shown: 655.35, saved: 65535 }
        ]
    }
    function test_formRoundTrip(d) {
        var s = stored(d.s)
        if (d.form !== undefined)
            compare(Rules.loadForm(s, !!d.float1, !!d.float2)[d.form], d.shown)
        compare(roundTrip(s, !!d.float1, !!d.float2)[d.field], d.saved)
    }

    function test_formFlags() {
        var f = Rules.loadForm(stored({ config: 0x1E }), false, false)
        compare([f.logOn, f.closeloop, f.trigger1MoreIndex, f.trigger2MoreIndex, f.bothIndex], [false, true, 1, 1, 1])
        f.logOn = true
        f.bothIndex = 0
        f.trigger1Dec = 0
        f.trigger2Dec = 0
        compare(Rules.saveForm(f, 0xFE).config, 0xEF)
    }

    function test_thresholds() {
        compare(Rules.thresholdStored(4.35, 2), 435)
        compare(Rules.thresholdStored(12.34, 2), 1234)
        compare(Rules.thresholdStored(655.35, 2), 65535)
        compare(Rules.thresholdStored(700.00, 2), -1)
        compare(Rules.thresholdStored(12.6, 0), 13)
        compare(Rules.thresholdStored(15000, 0), 15000)
        compare(Rules.thresholdFieldTop(2), 655.35)
        compare(Rules.thresholdFieldTop(0), 15000)
    }

    // ---- channel list ----
    function test_channelSubtitle_data() {
        return [
            { tag: "analog input 3", id: 5, name: "Аналоговый вход", source: 2, index: 2, text: "Аналоговый вход #3" },
            { tag: "pulse input", id: 7, name: "Вход для импульсных датчиков", source: 3, index: 0,
              text: "Вход для импульсных датчиков #1" },
            { tag: "ECU", id: 1, name: "ECU", source: 1, index: 4, text: "ECU" },
            { tag: "battery", id: 12, name: "ECU", source: 1, index: 0, text: "Встроенный" },
            { tag: "source without a name", id: 3, name: "", source: 11, index: 1, text: "" }
        ]
    }
    function test_channelSubtitle(d) {
        compare(Rules.channelSubtitle(d.id, d.name, d.source, d.index), d.text)
    }
}
