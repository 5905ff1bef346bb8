.import "Capitals.js" as Capitals
.pragma library

// The rules of the logs window and of the logging settings window: the tiles'
// texts, the download name check, the import notice, the recording-time
// estimate, the logging masks and how the settings form is loaded from and
// saved into the dash's logging fields.

// ---- logging settings: choices ----
var rates = [10, 25, 50]           // the offered sample rates, row by row
var filesMin = 2
var filesMax = 20
var sizeMin = 1
var sizeMax = 24                   // megabytes of 1024 x 1024 bytes
var delayRows = 10                 // 1 to 10 seconds
var thresholdTop = 15000           // the threshold field's top
var storedThresholdTop = 65535     // the 16-bit stored field's top

// config bits
var Log_OnOff = 0
var Log_Closeloop = 1
var Log_Trigger1IfMore = 2
var Log_Trigger2IfMore = 3
var Log_TriggerIfBoth = 4

// module channels (bit = id - 200)
var Module_GPS = 202
var Module_OSTREL = 203
var Module_GPS_GainLoss = 204
var BatteryVolts_index = 12

// ---- bits of the unsigned masks (bit 31 included) ----
function bitSet(mask, bit) {
    return ((mask >>> bit) & 1) === 1
}

function withBit(mask, bit, on) {
    return (on ? (mask | (1 << bit)) : (mask & ~(1 << bit))) >>> 0
}

function bitCount(mask) {
    var m = mask >>> 0
    var n = 0
    while (m !== 0) {
        n += m & 1
        m = m >>> 1
    }
    return n
}

// The mask and bit of a channel of the channel list: a user sensor (id 100 to
// 131) in "custom", a module (id 200 and up) in "modules", any other sensor in
// "std".
function channelBit(idd, isModule) {
    if (isModule)
        return { mask: "modules", bit: idd - 200 }
    if (idd > 99)
        return { mask: "custom", bit: idd - 100 }
    return { mask: "std", bit: idd }
}

// ---- recording-time estimate ----
function twoDigits(n) {
    return n < 10 ? "0" + n : String(n)
}

// Seconds as "hh:mm:ss"; the hours take as many digits as they need.
function durationText(seconds) {
    var h = Math.floor(seconds / 3600)
    var m = Math.floor((seconds - 3600 * h) / 60)
    var s = Math.floor(seconds - 3600 * h - 60 * m)
    return twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(s)
}

// How long one file and all files record: every logged sensor takes 2 bytes a
// sample, every sample a 64-bit time stamp, the GPS module 80 bytes and the
// OSTREL module 336; the gain-loss channel adds nothing.
function recordTime(rate, stdSensors, customSensors, modules, filesCount, fileSizeMb) {
    var n = bitCount(stdSensors) + bitCount(customSensors)
    var m = 8
    if (bitSet(modules, Module_GPS - 200))
        m += 80
    if (bitSet(modules, Module_OSTREL - 200))
        m += 336
    if (n === 0 && m === 8)
        return { file: "00:00:00", total: "00:00:00" }
    var bytesPerSecond = rate * 2 * n + rate * m
    var fileBytes = fileSizeMb * 1024 * 1024
    return { file: durationText(fileBytes / bytesPerSecond),
             total: durationText(filesCount * fileBytes / bytesPerSecond) }
}

function estimateText(fileDuration, totalDuration) {
    return "± вместимость файла  " + fileDuration + "  общая  " + totalDuration
}

// ---- logs window: tiles ----
// The two date lines of a dash log's tile.
function tileDates(startDate, endDate, startTime, endTime) {
    if (startDate === endDate)
        return [startDate, startTime + " - " + endTime]
    return [startDate + " " + startTime, endDate + " " + endTime]
}

// A stored log's size: kilobytes up to 1024 x 1024 bytes, megabytes above, one
// decimal rounded half up (worked in whole tenths, so no binary fraction shows).
function sizeText(size) {
    var big = size > 1048576
    var unit = big ? 1048576 : 1024
    var tenths = Math.floor((size * 10 + unit / 2) / unit)
    return Math.floor(tenths / 10) + "." + (tenths % 10) + (big ? " Mb" : " Kb")
}

var importTileText = "Импорт\n(*.vlog)"

// ---- the download's name ----
var reservedNamePattern = /^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])$/

// Whether a typed name may become the stored log's name. The result's error is
// the red text under the prompt ("" for a blank name). Letter case does not
// count when names are compared: on the systems that ignore it, "ABC" would
// replace abc.vlog.
function checkName(text, localList) {
    var t = String(text).trim()
    if (t === "")
        return { ok: false, name: "", error: "" }
    if (/[\\\/:*?"<>|]/.test(t))
        return { ok: false, name: t, error: "Имя файла не может содержать символы \\ / : * ? \" < > |" }
    if (/[\u0000-\u001f\u007f]/.test(t))
        return { ok: false, name: t, error: "Имя файла не может содержать управляющие символы" }
    if (t.charAt(t.length - 1) === ".")
        return { ok: false, name: t, error: "Имя файла не может заканчиваться точкой" }
    if (reservedNamePattern.test(t.split(".")[0].trim().toUpperCase()))
        return { ok: false, name: t, error: "Имя " + Capitals.asWritten(t) + " зарезервировано системой, выберите другое" }
    var list = localList ? localList : []
    var candidate = (t + ".vlog").toLowerCase()
    for (var i = 0; i < list.length; ++i) {
        if (String(list[i].name).toLowerCase() === candidate)
            return { ok: false, name: t, error: duplicateText(list) }
    }
    return { ok: true, name: t, error: "" }
}

function duplicateText(list) {
    var text = "Файл с таким именем уже существует \r\n"
    for (var i = 0; i < list.length; ++i)
        text += Capitals.asWritten(list[i].name) + ", "
    return text + "\r\nвсего файлов: " + list.length
}

// ---- import ----
// The file name of a chosen file's URL (its escapes decoded).
function fileNameOfUrl(url) {
    var s = String(url)
    var cut = s.search(/[?#]/)
    if (cut >= 0)
        s = s.substring(0, cut)
    var name = s.substring(s.lastIndexOf("/") + 1)
    try {
        return decodeURIComponent(name)
    } catch (e) {
        return name
    }
}

function isLogFileName(name) {
    return /\.vlog$/i.test(String(name))
}

// The notice after an import: the refused files by reason, each name on a line
// of its own; "" when every file was taken.
function importNotice(duplicates, notLogs) {
    var parts = []
    if (duplicates.length > 0)
        parts.push("Файлы\n" + duplicates.map(Capitals.asWritten).join("\n") + "\nуже присутсвуют, их импорт отменен")
    if (notLogs.length > 0)
        parts.push("Файлы\n" + notLogs.map(Capitals.asWritten).join("\n")
                   + "\nне являются логами Vesko (*.vlog), их импорт отменен")
    return parts.join("\n\n")
}

// ---- logging settings form ----
function clamp(v, low, high) {
    return v < low ? low : (v > high ? high : v)
}

// The stored threshold as the field shows it.
function thresholdShown(stored, isFloat) {
    return isFloat ? Number((stored / 100).toFixed(2)) : stored
}

// The threshold field's top: a value in hundredths has to fit the 16-bit field.
function thresholdFieldTop(decimals) {
    return decimals > 0 ? storedThresholdTop / 100 : thresholdTop
}

// The field's value as stored: hundredths with decimals, else whole, rounded to
// the nearest; -1 when it does not fit the 16-bit field.
function thresholdStored(value, decimals) {
    var n = Math.round(decimals > 0 ? value * 100 : value)
    return n >= 0 && n <= storedThresholdTop ? n : -1
}

// What the controls show for the stored logging fields `s` (config, rateHz,
// maxFilesCount, logFileSizeMB, logPauseDelay, trigger1Value, trigger2Value).
// Values no control can show are brought to a choice: a rate not offered to the
// first row, a delay of 0 or above 10 s to 10 s.
function loadForm(s, isFloat1, isFloat2) {
    var rateIndex = rates.indexOf(s.rateHz)
    return {
        logOn: bitSet(s.config, Log_OnOff),
        closeloop: bitSet(s.config, Log_Closeloop),
        trigger1MoreIndex: bitSet(s.config, Log_Trigger1IfMore) ? 1 : 0,
        trigger2MoreIndex: bitSet(s.config, Log_Trigger2IfMore) ? 1 : 0,
        bothIndex: bitSet(s.config, Log_TriggerIfBoth) ? 1 : 0,
        filesCount: clamp(s.maxFilesCount, filesMin, filesMax),
        rateIndex: rateIndex < 0 ? 0 : rateIndex,
        fileSize: clamp(s.logFileSizeMB, sizeMin, sizeMax),
        delayIndex: s.logPauseDelay === 0 || s.logPauseDelay > delayRows ? delayRows - 1 : s.logPauseDelay - 1,
        trigger1Value: thresholdShown(s.trigger1Value, isFloat1),
        trigger2Value: thresholdShown(s.trigger2Value, isFloat2)
    }
}

// The stored fields for the form `f` (as loadForm gives it, with trigger1Dec and
// trigger2Dec, the decimals of the threshold fields); bits 5 to 7 of `config`
// are kept. A threshold that does not fit is -1 and must not be saved.
function saveForm(f, config) {
    var c = config
    c = withBit(c, Log_OnOff, f.logOn)
    c = withBit(c, Log_Closeloop, f.closeloop)
    c = withBit(c, Log_Trigger1IfMore, f.trigger1MoreIndex !== 0)
    c = withBit(c, Log_Trigger2IfMore, f.trigger2MoreIndex !== 0)
    c = withBit(c, Log_TriggerIfBoth, f.bothIndex !== 0)
    return {
        config: c & 0xFF,
        maxFilesCount: f.filesCount >= filesMin ? f.filesCount : filesMin,
        rateHz: f.rateIndex >= 0 && f.rateIndex < rates.length ? rates[f.rateIndex] : rates[0],
        logFileSizeMB: f.fileSize >= sizeMin ? f.fileSize : sizeMin,
        logPauseDelay: f.delayIndex >= 0 && f.delayIndex < delayRows ? f.delayIndex + 1 : delayRows,
        trigger1Value: thresholdStored(f.trigger1Value, f.trigger1Dec),
        trigger2Value: thresholdStored(f.trigger2Value, f.trigger2Dec)
    }
}

// ---- channel list ----
var analogLikeSources = [2, 3, 4, 5] // analog, pulse, general purpose I/O, user analog

// The line under a sensor's name: where its value comes from, with the input's
// number (counted from 1) for the numbered inputs; the battery voltage is
// always the built-in one.
function channelSubtitle(sensorId, sourceName, source, sourceIndex) {
    if (sensorId === BatteryVolts_index)
        return "Встроенный"
    var name = sourceName ? String(sourceName) : ""
    if (name !== "" && analogLikeSources.indexOf(source) >= 0)
        return name + " #" + (sourceIndex + 1)
    return name
}

// The sensors the channel list and the trigger lists offer: the enabled ones
// of the active list, in its order. `sensorOf` gives a sensor by its id.
function offeredSensors(ids, sensorOf) {
    var out = []
    for (var i = 0; i < ids.length; ++i) {
        var s = sensorOf(ids[i])
        if (s && s.enable)
            out.push(s)
    }
    return out
}

var moduleRows = [
    { title: "GPS модуль", idd: Module_GPS, imgSrc: "qrc:/VESKO/images/icons/settings/gps.svg" },
    { title: "GPS Gain-Loss(Дельта)", idd: Module_GPS_GainLoss, imgSrc: "qrc:/VESKO/images/icons/settings/gps.svg" },
    { title: "OSTREL", idd: Module_OSTREL, imgSrc: "qrc:/VESKO/images/icons/settings/graph.svg" }
]

// The warning before a save.
function saveWarningText(isMobile) {
    return "при изменении настроек логирования, все файлы логов находящиеся в памяти Vesko будут удалены\n\n"
            + "если вы не скачали нужные файлы на " + (isMobile ? "мобильное устройство" : "компьютер")
            + ", сделайте это перед изменением настроек логирования"
}
