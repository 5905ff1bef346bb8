.pragma library

// Rules of the laps review page and of the GPS module page: the lap rows with
// their gaps and best marks, the texts of the header, the start line, the best
// lap and the reference lap, the entry ranges of the start line, the map link,
// the log export's file name and filter, and which buttons are enabled. The
// pages only bind to them.

// ---- ids (copies of the kernel's enums, checked by the rules test) ----
var Online = 1      // SocketStatus veskoOnline
var Dash = 0        // DeviceModelId Device_Vesko7

var NeedDash = "Нужно быть подключенным к Vesko"

// Commands that go to the dash are sent only while the link is up and the dash
// is the device: in any other state the send queue drops them unsent.
function dashReachable(status, deviceId) {
    return status === Online && deviceId === Dash
}

// ---- laps review page ----

function gapText(lapMs, bestMs) {
    return "+" + ((lapMs - bestMs) / 1000).toFixed(3)
}

// The rows of the lap list, one per lap of the search's "lapsList", and the
// index of the row to centre: the last best row, -1 when no lap is complete.
// Only a complete lap of exactly the best time is marked best; an incomplete
// lap shows neither gap nor mark.
function lapRows(lapsList, bestLapMsec) {
    var rows = []
    var bestNum = -1
    var hasBest = bestLapMsec !== undefined && bestLapMsec !== null
    var laps = lapsList || []
    for (var i = 0; i < laps.length; ++i) {
        var lap = laps[i]
        var valid = lap.isLapValid === true
        var ms = Number(lap.lapTimeMsecs)
        var best = valid && hasBest && ms === Number(bestLapMsec)
        if (best)
            bestNum = i
        rows.push({
            lapId: i + 1,
            isLapValid: valid,
            lapTimeMsecs: ms,
            finishTime: String(lap.finishTime || ""),
            finishDate: String(lap.finishDate || ""),
            lapTimeString: String(lap.lapTimeString || ""),
            diffString: valid && hasBest ? gapText(ms, Number(bestLapMsec)) : "",
            isBestLap: best
        })
    }
    return { rows: rows, bestLapNum: bestNum }
}

// The header's three lines; blank while nothing was read (no search yet, or a
// file error).
function headerText(logInfo, lapsCount) {
    if (!logInfo || logInfo.fileError !== undefined || logInfo.logRate === undefined)
        return ""
    return "Частота: " + logInfo.logRate + "Гц" + "\nВерсия: " + logInfo.version + "\nКол-во кругов: " + lapsCount
}

function startLineText(lat, lon, course) {
    return "Lat: " + Number(lat).toFixed(7) + "\nLon: " + Number(lon).toFixed(7)
            + "\nCourse: " + Number(course).toFixed(2)
}

// The best-lap group's text: the time and the finish of the best row; empty
// without a complete lap.
function bestLapText(bestLapTimeString, bestRow) {
    if (!bestRow || bestLapTimeString === "")
        return ""
    return bestLapTimeString + "\n\nВремя финиша" + "\n" + bestRow.finishTime + "\n" + bestRow.finishDate
}

// Whether the search gave laps: no file error and no laps error.
function searchSucceeded(logInfo) {
    return !!logInfo && logInfo.fileError === undefined && logInfo.lapsError === undefined
}

// A start line of 0, 0, 0 is what a log without its own start point reports:
// nothing to export or apply.
function hasStartPoint(logInfo) {
    if (!logInfo)
        return false
    return Number(logInfo.startPointLat || 0) !== 0 || Number(logInfo.startPointLon || 0) !== 0
            || Number(logInfo.startPointCourse || 0) !== 0
}

// Enabled state of the side bar's start-line and best-lap buttons.
function sideBarButtons(logInfo) {
    var ok = searchSucceeded(logInfo)
    var line = ok && hasStartPoint(logInfo)
    var lap = ok && logInfo.bestLapMsec !== undefined
    return { startLineExport: line, startLineApply: line, bestLapExport: lap, bestLapApply: lap }
}

// The proposed export name: the log's name without its extension, the whole
// name when it has none.
function exportBaseName(logFileName) {
    var name = String(logFileName || "")
    var dot = name.lastIndexOf(".")
    return dot > 0 ? name.substring(0, dot) : name
}

// The file extension of what an export format writes: CSV, CSV compressed with
// gzip (the kernel writes the chosen CSV name with ".gzip" added), the log copy, LD.
function exportExtension(format) {
    return format === 1 ? "csv.gzip" : format === 2 ? "vlog" : (format === 3 ? "ld" : "csv")
}

// The name the save dialog proposes: the log's name with the extension of the file
// the format writes, so that the dialog's overwrite question is about that file.
function exportFileName(logFileName, format) {
    return exportBaseName(logFileName) + "." + exportExtension(format)
}

// The file an export writes: the chosen one with the chosen format's extension.
// A name without it gets it; the extension of another export format gives way.
function exportWrittenFile(fileUrl, format) {
    var target = String(fileUrl)
    var ext = "." + exportExtension(format)
    if (target.toLowerCase().endsWith(ext))
        return target
    var other = /\.(csv\.gzip|csv|ld|vlog)$/i.exec(target)
    if (other && other.index > target.lastIndexOf("/") + 1)
        target = target.substring(0, other.index)
    return target + ext
}

// What the kernel is handed for the written file: the gzip export adds ".gzip"
// to the name it is given itself.
function exportTarget(fileUrl, format) {
    var written = exportWrittenFile(fileUrl, format)
    return format === 1 ? written.substring(0, written.length - ".gzip".length) : written
}

// Whether the page must ask about replacing the written file itself: the dialog
// asked only about the file chosen in it (none when it was not there).
function exportNeedsOwnQuestion(fileUrl, format) {
    return exportWrittenFile(fileUrl, format) !== String(fileUrl)
}

function exportNameFilter(format) {
    if (format === 1)
        return "Comma separated, gzip (*.csv.gzip)"
    if (format === 2)
        return "Vesko log file (*.vlog)"
    if (format === 3)
        return "LD log file (*.ld)"
    return "Comma separated (*.csv)"
}

function exportFormats(isMobile) {
    var list = ["формат CSV (Excel, LibreOffice Calc)", "формат CSV + сжатие gzip", "формат vlog(Vesko)"]
    if (!isMobile)
        list.push("формат LD(I2)")
    return list
}

// ---- GPS module page ----

// Entry ranges of the start line: any point on Earth.
var latitudeRange = { from: -90, to: 90, decimals: 7 }
var longitudeRange = { from: -180, to: 180, decimals: 7 }
var courseRange = { from: 0, to: 360, decimals: 2 }

// The place page of a point on the online map, from the fields' texts as shown.
function mapUrl(latText, lonText) {
    var lat = encodeURIComponent(String(latText))
    var lon = encodeURIComponent(String(lonText))
    return "https://www.openstreetmap.org/?mlat=" + lat + "&mlon=" + lon + "#map=17/" + lat + "/" + lon
}

// The reference lap panel's rich text.
function refLapText(refLap) {
    if (!refLap || refLap.isLapExist !== true)
        return "<font color='#000000'>нет данных</font>"
    var text = "Время круга<br><font color='#000000'>" + refLap.lapTimeString + "</font><br>"
            + "<br>Дата финиша<br><font color='#000000'>" + refLap.finishTime + " " + refLap.finishDate + "</font><br>"
            + "<br>Координаты<br>старта<br><font color='#000000'>" + Number(refLap.startPointLat).toFixed(6)
            + "<br>" + Number(refLap.startPointLon).toFixed(6) + "<br>" + Number(refLap.startPointCourse).toFixed(1)
            + "</font><br>"
    if (refLap.isStartPointValid !== true)
        text += "<br><font color='#bd0000'>Точка старта не соответсвует!</font>"
    return text
}

// Enabled state of the reference lap panel's buttons. Refresh needs the dash on
// the link; Import and Delete stay enabled and refuse on click without it.
function refLapButtons(status, deviceId, refLap) {
    var lap = !!refLap && refLap.isLapExist === true
    return {
        applyStartLine: lap && refLap.isStartPointValid !== true,
        upload: true,
        download: true,
        share: lap,
        importLap: true,
        refresh: dashReachable(status, deviceId),
        remove: true
    }
}

// The accelerometer's offsets: all three 0 means not calibrated.
function isCalibrated(gps) {
    return !!gps && (gps.accXCalibrationValue !== 0 || gps.accYCalibrationValue !== 0
                     || gps.accZCalibrationValue !== 0)
}

// configBits with one bit set or cleared, every other bit kept.
function withBit(bits, bit, on) {
    return on ? ((bits | (1 << bit)) & 0xFFFF) : (bits & ~(1 << bit) & 0xFFFF)
}
