.pragma library
.import "Capitals.js" as Capitals

// Rules of the main window that pages and tests reach without a window:
// file names and filters, incoming-file prompts, the home screen of a
// device, the disabled-mode mask, the close guard and the device page reply.

var Device_Vesko7 = 0
var Device_Vesko7Boot = 1
var Device_Ostrel = 4
var Device_OstrelBoot = 5

var Settings_FileType = 1
var Vlog_FileType = 2
var StartLine_FileType = 3
var StartLineInLog_FileType = 4
var RefLap_FileType = 5
var RefLapInLog_FileType = 6
var UserLogoSvg_FileType = 7

var ModesEnabled = 1
var VeskoOnline = 1

// The main window's flags (Qt.WindowFlags), as numbers: the window's first frame
// would otherwise read Qt's enumerations, and the first read of them builds the
// table of all of Qt's names. On the desktop: a window with a title, the system
// menu, minimise and close buttons, and no maximise button (the width is fixed,
// maximising would only add a black band).
var QtWindow = 0x00000001
var QtWindowTitleHint = 0x00001000
var QtWindowSystemMenuHint = 0x00002000
var QtWindowMinimizeButtonHint = 0x00004000
var QtCustomizeWindowHint = 0x02000000
var QtWindowCloseButtonHint = 0x08000000

function windowFlags(isMobile) {
    return isMobile ? QtWindow
                    : QtWindow | QtCustomizeWindowHint | QtWindowTitleHint | QtWindowSystemMenuHint
                      | QtWindowMinimizeButtonHint | QtWindowCloseButtonHint
}

// The main window's title: the connected device's network name, or offline.
function windowTitle(linkStatus, deviceName) {
    return linkStatus === VeskoOnline ? "Подключен " + deviceName : "Оффлайн "
}

var dashHomeScreen = "qrc:/VESKO/qml/skins/dashVesko/DashVeskoSkin.qml"
var pdmHomeScreen = "qrc:/VESKO/qml/ostrel_logo.qml"
var splashScreen = "qrc:/VESKO/qml/splashScreen.qml"

// Download site of the client installers; the kernel's downloader checks
// every address against the allowed endpoints before it connects.
var installerSite = "https://updates.vesko.invalid/"

// A device's network name as part of a file name: every character other
// than a letter (Latin or Cyrillic), a digit, "-", "_" or "." becomes "_",
// and leading dots go, so the name cannot leave the chosen folder or hide.
function safeFileNamePart(name) {
    var s = String(name === undefined || name === null ? "" : name)
    s = s.replace(/[^0-9A-Za-z\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u024F\u0400-\u04FF._-]/g, "_")
    return s.replace(/^\.+/, "")
}

// The proposed name of an export: a settings export is prefixed with the
// device's network name when it is known. An export always proposes a whole
// file name with its filter's extension: a name left empty (no network name
// known, or none given) becomes the device's, "Vesko_" or "OSTREL_", never
// nothing (the dialog would then show its folder's name in the name field).
function exportFileName(wifiName, fileName, fileType, isImport, devId) {
    var name = fileName === undefined || fileName === null ? "" : String(fileName)
    if (isImport)
        return name
    if (wifiName && fileType === Settings_FileType)
        name = safeFileNamePart(wifiName) + "_" + name
    var suffix = defaultSuffix(devId, fileType)
    var ext = suffix !== "" ? "." + suffix : ""
    var hasExt = ext !== "" && name.toLowerCase().endsWith(ext.toLowerCase())
    var stem = hasExt ? name.substring(0, name.length - ext.length) : name
    if (stem.trim() === "")
        return (devId === Device_Ostrel ? "OSTREL" : "Vesko") + "_" + ext
    return hasExt ? name : name + ext
}

function nameFilters(devId, fileType) {
    switch (fileType) {
    case Settings_FileType:
        return devId === Device_Vesko7 ? ["файлы настроек Vesko 7 (*.vesko7)"]
                                       : ["файлы настроек OSTREL (*.ostrel)"]
    case Vlog_FileType: return ["файлы логов Vesko (*.vlog)"]
    case StartLine_FileType:
    case StartLineInLog_FileType: return ["файлы настроек Vesko (*.vsl)"]
    case RefLap_FileType:
    case RefLapInLog_FileType: return ["файлы настроек Vesko (*.vrl)"]
    case UserLogoSvg_FileType: return ["файлы SVG (*.svg)"]
    }
    return []
}

// The extension of the filter, so that a saved file can be imported again.
function defaultSuffix(devId, fileType) {
    var f = nameFilters(devId, fileType)
    if (f.length === 0)
        return ""
    var m = /\(\*\.([^)\s]+)\)/.exec(f[0])
    return m ? m[1] : ""
}

// Opens a desktop file dialog (Qt.labs.platform) in its folder, with its
// proposed file in the name field: the widget dialog the platform falls back to
// reads neither before it is shown, so both are given again once it is open.
function openFileDialog(dialog) {
    var folder = dialog.folder
    var file = dialog.currentFile
    dialog.open()
    dialog.folder = folder
    if (String(file) !== "" && dialog.fileMode === 2 /* save */)
        dialog.currentFile = file
}

// The folder a file dialog opens in when none is remembered: the user's desktop
// when there is one, else the home (a file proposed in a folder that does not exist
// cannot be saved). `paths` is the StandardPaths of Qt.labs.platform.
function startFolder(paths) {
    var desktop = String(paths.locate(paths.DesktopLocation, "", paths.LocateDirectory))
    if (desktop === "")
        return paths.writableLocation(paths.HomeLocation)
    return desktop.length > 8 ? desktop.replace(/\/+$/, "") : desktop
}

// The AppSettings key that remembers the folder of a file type ("" for none).
function folderKey(fileType) {
    switch (fileType) {
    case Settings_FileType: return "lastSettingsFolder"
    case Vlog_FileType: return "lastLogsFolder"
    case StartLine_FileType:
    case StartLineInLog_FileType: return "lastStartPointFolder"
    case RefLap_FileType:
    case RefLapInLog_FileType: return "lastRefLapFolder"
    case UserLogoSvg_FileType: return "lastUserLogoFolder"
    }
    return ""
}

// The question asked before a file handed to the program is loaded.
function incomingPromptText(info) {
    var name = Capitals.asWritten(info && info.fileName !== undefined ? String(info.fileName) : "")
    var type = info ? info.fileType : undefined
    switch (type) {
    case Settings_FileType:
        var dev = info.deviceId === Device_Vesko7 ? "Vesko" : (info.deviceId === Device_Ostrel ? "OSTREL" : "")
        return "Настройки " + dev + " будут загружены из файла\n " + name
    case StartLine_FileType: return "Координаты стартовой линии будут загружены из файла\n " + name
    case RefLap_FileType: return "Лучший круг будет загружен из файла\n " + name
    case UserLogoSvg_FileType: return "Изображение будет загружено из файла\n " + name
    case Vlog_FileType: return "Лог будет загружен из файла\n " + name
    }
    return "Загрузить файл " + name + "?"
}

// The home screen shown in the content area for the selected device.
function homeScreen(devId) {
    return devId === Device_Ostrel ? pdmHomeScreen : dashHomeScreen
}

// The notice of a link that could not be made: it goes as soon as a device
// answers, not to stand under a title that says "Подключен".
var noLinkNotice = "соединение с устройством не установлено. Изменения, сделанные без связи, сохранятся в программе: при следующем подключении откроется окно синхронизации настроек, и вы выберете, записать их в устройство или скачать настройки с устройства"

// The notice of a write the device did not acknowledge (the kernel's text, which
// names the device), with what the user can do next on the screen it shows over:
// "Применить" where that device's settings pages are open (applyShown), else
// what the next connection brings.
function notWrittenNotice(text, applyShown, devId) {
    var name = devId === Device_Ostrel ? "OSTREL" : "Vesko"
    return text + "\nИзменения сохранены в программе"
        + (applyShown ? ", нажмите \"Применить\" ещё раз, когда " + name + " будет на связи."
                      : ": при следующем подключении к " + name + " откроется окно синхронизации настроек.")
}

// The sync prompt's question; when the program holds changes the device has not
// confirmed (unwritten), it says so and that the download replaces them.
function syncPromptText(mobile, unwritten, deviceName) {
    var text = "Синхронизация \n какие настройки вы бы хотели использовать?\n ранее сохраненные в устройстве, либо применить текущие с "
        + (mobile ? "мобильного устройства" : "компьютера") + "?"
    if (unwritten)
        text += "\n\nВ программе есть изменения, ещё не записанные в " + deviceName
            + ": \"скачать с устройства\" заменит их настройками устройства"
    return text
}

// The device of the selector's list that a device answering on the link
// belongs to.
function selectorDevice(kernelDeviceId) {
    if (kernelDeviceId === Device_Ostrel || kernelDeviceId === Device_OstrelBoot)
        return Device_Ostrel
    return Device_Vesko7
}

// Whether the content is usable (the disabled-mode mask hidden). For the
// dash: the current skin mode's bit in ModesEnabled; a skin row or entry
// that is missing counts as "mode on".
function isModeActive(selectedDevice, selectorActive, skinsSettings, skinNum, skinMode) {
    if (selectorActive)
        return false
    if (selectedDevice !== Device_Vesko7)
        return true
    if (!skinsSettings || skinNum < 0 || skinNum >= skinsSettings.length)
        return true
    var row = skinsSettings[skinNum]
    if (!row || row.length <= ModesEnabled)
        return true
    var bits = Number(row[ModesEnabled])
    if (isNaN(bits) || skinMode < 0 || skinMode > 31)
        return true
    return ((bits >>> skinMode) & 1) === 1
}

// Close guard: "close" lets the window close, "ask" asks about the pending
// changes first.
function closeAction(dashHasChanges, pdmHasChanges) {
    return (dashHasChanges || pdmHasChanges) ? "ask" : "close"
}

// The network name from the device's "getData.htm" reply ("" when none).
function parseDeviceName(reply) {
    var text = reply === undefined || reply === null ? "" : String(reply)
    if (text.indexOf("div") !== -1)
        return ""
    var parts = text.split(":")
    return parts.length >= 2 ? parts[0] : ""
}

// Address of the installer of a newer client version.
function installerUrl(site, verNum, isWindows) {
    return site + "downloads/" + (isWindows ? "win/" : "macos/") + "Vesko_v" + verNum + (isWindows ? ".exe" : ".dmg")
}

// Size of the desktop window on a screen: at most 900 wide, 70 % of a small
// screen, and tall enough for the content area beside the menu.
function desktopWindowSize(screenWidth, menuWidth) {
    var w = screenWidth - menuWidth > 900 ? 900 : Math.floor(screenWidth * 0.7)
    return { width: w, height: (w - menuWidth) / 1.6 }
}

// ---- the toast ----

// Where the toast stands along its band (top .. top + height): the place
// nearest the usual one (preferredX) that lies within [minX, maxX] and covers
// none of the controls under it (rects { x, y, width, height } in the same
// coordinates), kept gap away from them; of equally near places the one
// further right. When every place covers one, the place covering the least.
function toastX(preferredX, width, top, height, minX, maxX, controls, gap) {
    var clampX = function(x) { return Math.max(minX, Math.min(maxX, x)) }
    var inBand = []
    for (var i = 0; i < controls.length; ++i) {
        var c = controls[i]
        if (c.y < top + height && c.y + c.height > top && c.width > 0 && c.height > 0)
            inBand.push(c)
    }
    var covered = function(x) {
        var area = 0
        for (var k = 0; k < inBand.length; ++k) {
            var r = inBand[k]
            var w = Math.min(x + width, r.x + r.width + gap) - Math.max(x, r.x - gap)
            var h = Math.min(top + height, r.y + r.height) - Math.max(top, r.y)
            if (w > 0 && h > 0)
                area += w * h
        }
        return area
    }
    var candidates = [clampX(preferredX), minX, maxX]
    for (var j = 0; j < inBand.length; ++j) {
        candidates.push(clampX(inBand[j].x - gap - width))
        candidates.push(clampX(inBand[j].x + inBand[j].width + gap))
    }
    var best = candidates[0]
    var bestArea = covered(best)
    for (var n = 1; n < candidates.length; ++n) {
        var x = candidates[n]
        var area = covered(x)
        var nearer = Math.abs(x - preferredX) < Math.abs(best - preferredX)
                     || (Math.abs(x - preferredX) === Math.abs(best - preferredX) && x > best)
        if (area < bestArea || (area === bestArea && nearer)) {
            best = x
            bestArea = area
        }
    }
    return best
}

// Content area, mask and menu spacing of the window (lengths in pixels).
function contentGeometry(W, H, m, xm) {
    var w = (W - 1.6 * H > m - 1) ? 1.6 * H : W - m
    var h = w / 1.6
    var band = W - m - xm
    var x = band > w ? (band - w) / 2 + m + xm : W - w
    return { x: x, y: (H - h) / 2, width: w, height: h, maskX: xm + m, maskWidth: W - m - xm }
}

function menuSpacing(H, w, s) {
    return (H - 4 * w - w / 4 - 2 * 20 * s) / 3
}

// ---- notices ----

// A notice or question as the window shows it in capitals: the program's words
// upper-cased, a name marked where the text was put together (Capitals.asWritten
// here, ShownText::asWritten in the kernel) as it is written, the marks dropped.
function capitalizedNotice(text) {
    return Capitals.shown(text)
}
