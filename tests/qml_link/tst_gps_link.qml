import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// The laps page and the GPS module page against the dash emulator: a log's start
// line and best lap applied online, the reference lap read, erased and refused,
// the accelerometer and start-line calibrations, read from what the dash got.
TestCase {
    id: tc
    name: "GpsLink"
    when: windowShown

    property var window: null
    property var stack: null
    readonly property var kernel: window ? window.kernel : null
    property var notices: []
    // notices that came while "Запись в устройство..." showed
    property var whileWriting: []
    property string threeLaps: ""
    property string otherLaps: ""

    function initTestCase() {
        threeLaps = LinkTest.writeLapLog("three laps.vlog", { laps: [25, 28, 26], cut: 1 })
        otherLaps = LinkTest.writeLapLog("other.vlog", { laps: [20, 22] })
        verify(LinkTest.start(["--mode", "dash"]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = 1280
        window.height = 800
        kernel.showInfoMessage.connect(function(text) {
            tc.notices = tc.notices.concat([text])
            if (kernel.settingsWriting)
                tc.whileWriting = tc.whileWriting.concat([text])
        })
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        closeSync()
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }
    function cleanup() {
        var laps
        while ((laps = findChild(window.contentItem, "LapsLogDialog")) !== null) {
            laps.objectName = ""
            laps.destroy()
        }
        closeBoxes()
        if (stack) {
            stack.destroy()
            stack = null
        }
        wait(0)
    }

    // the dash holds other settings than the PC: the window asks which to keep;
    // the PC's go to the dash whole, so that later checks find both alike
    function closeSync() {
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 5000)
        var whole = data(VeskoEnums.AllData).length
        kernel.applyNewVeskoSettings(true)
        tryVerify(function() { return data(VeskoEnums.AllData).length === whole + 1 }, 5000)
        sync.destroyBasicDialog()
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null })
    }
    // A user reads the kernel's notices (they lie above the pages for 30 s) and
    // closes them before the next tap.
    function tap(item) {
        var items = window.contentItem.children
        for (var i = 0; i < items.length; ++i)
            if (items[i].objectName === "infoDialog" && items[i].infoMessageText !== "")
                items[i].destroy()
        // a command queued a moment ago shows its busy notice on the next tick
        wait(450)
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null }, 3000)
        online()
        mouseClick(item)
    }
    function closeBoxes() {
        var box
        while ((box = findChild(window.contentItem, "messageBox")) !== null) {
            box.objectName = ""
            box.destroy()
        }
    }
    function online() {
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        // the busy notice of a command waiting for its reply covers the window
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
    }
    // Pictures for review at both sizes, when VESKO_SHOT_DIR is set.
    function shot(name) {
        if (LinkTest.env("VESKO_SHOT_DIR") === "")
            return
        var items = window.contentItem.children
        for (var n = 0; n < items.length; ++n)
            if (items[n].objectName === "infoDialog" && items[n].infoMessageText !== "")
                items[n].destroy()
        var toast = findChild(window.contentItem, "popUpMessage")
        tryVerify(function() { return toast.y + toast.height <= 0 }, 8000, "the toast leaves")
        var sizes = [[1280, 800], [1024, 600], [1280, 800]]
        for (var i = 0; i < sizes.length; ++i) {
            window.width = sizes[i][0]
            window.height = sizes[i][1]
            wait(400)
            if (i < 2)
                LinkTest.shot(window.contentItem, name)
        }
    }
    function commands(cmd) { return LinkTest.frames(VeskoEnums.CommandMessage, cmd) }
    function data(type) { return LinkTest.frames(VeskoEnums.FlashData, type) }
    function u32(buffer, offset) { return new DataView(buffer).getUint32(offset, true) }
    function accept(text) {
        var box = null
        tryVerify(function() { box = findChild(window.contentItem, "messageBox"); return box !== null }, 3000)
        if (text !== undefined)
            findChild(box, "textInput").text = text
        box.objectName = ""
        mouseClick(findChild(box, "okBtn"))
    }
    function lapsPages() {
        var out = []
        var items = window.contentItem.children
        for (var i = 0; i < items.length; ++i)
            if (items[i].objectName === "LapsLogDialog")
                out.push(items[i])
        return out
    }
    function openLaps(path) {
        var before = lapsPages().length
        window.showLapsLogDialog(path, false)
        var page = null
        tryVerify(function() { var p = lapsPages(); page = p[p.length - 1]; return p.length === before + 1 }, 3000)
        tryCompare(page, "searched", true, 5000)
        tryCompare(page, "opacity", 1)
        return page
    }
    // The page, once it has asked the dash for its reference lap (it does on opening).
    function openGps() {
        var asked = commands(VeskoEnums.GetRefLap).length
        var button = findChild(window.contentItem, "mainMenu").settingsButton
        tap(button)
        // a tap in the same moment as a link event may go astray: tap again
        tryVerify(function() {
            stack = findChild(window.contentItem, "settingsStack")
            if (stack === null)
                mouseClick(button)
            return stack !== null
        }, 5000)
        var page = stack.push(stack.pages.gpsModuleSettings)
        tryVerify(function() { return !stack.busy && page.opacity === 1 }, 3000)
        tryVerify(function() { return commands(VeskoEnums.GetRefLap).length > asked }, 5000)
        return page
    }

    // The line is said to be applied only once the dash has confirmed it: never
    // while "Запись в устройство..." shows.
    function test_1_startLineFromALogAppliedOnline() {
        online()
        var page = openLaps(threeLaps)
        var before = data(VeskoEnums.CommonSettingsData).length
        var whole = data(VeskoEnums.AllData).length
        notices = []
        whileWriting = []
        tap(findChild(page, "startApplyBtn"))
        accept()
        accept("Кольцо")
        tryVerify(function() { return data(VeskoEnums.CommonSettingsData).length === before + 1 }, 5000)
        tryVerify(function() { return notices.indexOf("Настройки стартовой линии применены") >= 0 }, 30000,
                  "the dash confirms the line")
        verify(!kernel.settingsWriting)
        compare(whileWriting, [])
        compare(data(VeskoEnums.CommonSettingsData).length, before + 1)
        compare(data(VeskoEnums.AllData).length, whole)
        var c = LinkTest.lapCircuit()
        var block = new DataView(LinkTest.savedBlock())
        compare(block.getFloat32(6568, true), c.lat)
        compare(block.getFloat32(6572, true), c.lon)
        compare(block.getFloat32(6576, true), c.course)
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        closeBoxes()
        shot("LapsLog")
        page.destroy()
        var failed = openLaps(LinkTest.writeLapLog("no gps.vlog", { gps: false }))
        verify(findChild(failed, "lapsErrorLbl").visible)
        shot("LapsLog-error")
    }

    // A second page searched its own log since; back on the first, Apply sends
    // the first log's best lap.
    function test_2_bestLapApplySendsItsOwnLap() {
        online()
        var first = openLaps(threeLaps)
        var second = openLaps(otherLaps)
        verify(first.bestLapTimeString !== second.bestLapTimeString)
        second.destroyBasicDialog()
        tryVerify(function() { return lapsPages().length === 1 })
        var before = data(VeskoEnums.RefLapData).length
        tap(findChild(first, "bestLapApplyBtn"))
        accept()
        tryVerify(function() { return data(VeskoEnums.RefLapData).length === before + 1 }, 5000)
        var sent = data(VeskoEnums.RefLapData)[before]
        var record = LinkTest.qtUncompress(sent.payload)
        verify(record.byteLength > 48)
        var bestRow = findChild(first, "lapRow" + first.bestLapNum)
        compare(u32(record, 0), bestRow.lapTimeMsecs)
    }

    // The page asks the dash for its reference lap on opening and shows the answer.
    function test_3_gpsPageShowsTheDashsLap() {
        var before = commands(VeskoEnums.GetRefLap).length
        var page = openGps()
        tryVerify(function() { return commands(VeskoEnums.GetRefLap).length === before + 1 }, 5000)
        var label = findChild(page, "refLapInfoLbl")
        tryVerify(function() { return label.visible && label.text.indexOf("Время круга") === 0 }, 5000)
        compare(label.text.indexOf(kernel.refLapData.lapTimeString) > 0, true)
        verify(findChild(page, "getRefLapBtn").enabled)
        shot("GpsModule-lap")
    }

    function test_4_deleteErasesThenAsks() {
        var page = openGps()
        online()
        var erased = commands(VeskoEnums.EraseRefLap).length
        var asked = commands(VeskoEnums.GetRefLap).length
        tap(findChild(page, "deleteRefLapBtn"))
        accept()
        tryVerify(function() { return commands(VeskoEnums.GetRefLap).length === asked + 1 }, 8000)
        compare(commands(VeskoEnums.EraseRefLap).length, erased + 1)
        verify(commands(VeskoEnums.EraseRefLap)[erased].ms <= commands(VeskoEnums.GetRefLap)[asked].ms)
        var label = findChild(page, "refLapInfoLbl")
        tryCompare(label, "text", "<font color='#000000'>нет данных</font>", 5000)
        verify(!findChild(page, "shareRefLapBtn").enabled)
        shot("GpsModule-nolap")
    }

    // Link 1 -> 0 -> 1 while the page is open: one more request.
    function test_5_reconnectAsksAgain() {
        var page = openGps()
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        var asked = commands(VeskoEnums.GetRefLap).length
        LinkTest.control("close")
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOffline, 10000)
        compare(page.isOnline, false)
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 15000)
        tryVerify(function() { return commands(VeskoEnums.GetRefLap).length === asked + 1 }, 8000)
        verify(page.isOnline)
        var sync = findChild(window.contentItem, "SyncDialog")
        if (sync)
            sync.destroyBasicDialog()
    }

    function test_6_errorAnswerAndBadFile() {
        var page = openGps()
        online()
        LinkTest.control("ref-lap error")
        notices = []
        tap(findChild(page, "getRefLapBtn"))
        tryVerify(function() { return notices.indexOf("Ошибка #178, не могу скачать лучший круг") >= 0 }, 8000)
        tryCompare(findChild(page, "refLapInfoLbl"), "text", "<font color='#000000'>нет данных</font>", 5000)
        LinkTest.control("ref-lap ok")

        // A file that is no reference lap is refused; nothing goes to the dash.
        var sent = data(VeskoEnums.RefLapData).length
        var junk = LinkTest.writeLapLog("junk.vrl", { junk: true })
        notices = []
        kernel.loadDataFromFile("file://" + junk, VeskoEnums.Device_Vesko7, VeskoEnums.RefLap_FileType)
        compare(notices, ["Упс, с файлом что-то не то"])
        wait(500)
        compare(data(VeskoEnums.RefLapData).length, sent)
    }

    function test_7_accelerometerCalibration() {
        var page = openGps()
        online()
        page.selectedTab = 1
        var gps = DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
        var before = commands(VeskoEnums.AccelerometerCalibration).length

        // The PDM answering in the dash's place takes the dash's pages away: nothing
        // is sent from them.
        kernel.deviceId = VeskoEnums.Device_Ostrel
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 3000)
        stack = null
        kernel.deviceId = VeskoEnums.Device_Vesko7
        tryCompare(AppSettings, "lastDeviceIdSelected", VeskoEnums.Device_Vesko7, 3000)
        wait(500)
        compare(commands(VeskoEnums.AccelerometerCalibration).length, before)
        page = openGps()
        online()
        page.selectedTab = 1

        tap(findChild(page, "calibrateBtn"))
        tryVerify(function() { return commands(VeskoEnums.AccelerometerCalibration).length === before + 1 }, 5000)
        tryCompare(gps, "accXCalibrationValue", 3, 5000)
        compare(gps.accYCalibrationValue, -2)
        tryVerify(function() {
            var items = window.contentItem.children
            for (var i = 0; i < items.length; ++i)
                if (items[i].objectName === "infoDialog" && items[i].infoMessageText === "Калибровка выполнена")
                    return true
            return false
        }, 3000)
        verify(findChild(page, "resetCalibrationBtn").enabled)
        shot("GpsModule-gsensor")
    }

    // The dash's start line answer, south and west, reaches the fields.
    function test_8_startLineCalibrationSouthWest() {
        var page = openGps()
        online()
        LinkTest.control("start-line -335212800 -1511255800 12345")
        var before = commands(VeskoEnums.StartLineCalibration).length
        notices = []
        whileWriting = []
        tap(findChild(page, "calibrateStartLineBtn"))
        compare(findChild(window.contentItem, "messageBox").dialogTitle, "Калибровка активирована!")
        closeBoxes()
        tryVerify(function() { return commands(VeskoEnums.StartLineCalibration).length === before + 1 }, 5000)
        var gps = DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
        tryVerify(function() { return Math.abs(gps.startPointLat + 33.8688) < 1e-4 }, 5000)
        verify(Math.abs(gps.startPointLon + 151.2093) < 1e-4)
        var lat = findChild(page, "latFloatField")
        // single precision, shown to 7 decimals
        tryCompare(lat, "text", Number(gps.startPointLat).toFixed(7), 3000)
        verify(lat.acceptableInput)
        verify(findChild(page, "lonFloatField").acceptableInput)
        // the line the dash measured is said to be applied once it has it back
        tryVerify(function() { return notices.indexOf("Настройки стартовой линии применены") >= 0 }, 30000,
                  "the dash confirms the line")
        compare(whileWriting.indexOf("Настройки стартовой линии применены"), -1)
    }
    // A lap the dash keeps with bytes after its last point is its lap all the
    // same: shown, and kept byte for byte (an export holds what the dash sent).
    function test_9_lapWithBytesAfterItsPoints() {
        online()
        var laps = openLaps(threeLaps)
        var before = data(VeskoEnums.RefLapData).length
        tap(findChild(laps, "bestLapApplyBtn"))
        accept()
        tryVerify(function() { return data(VeskoEnums.RefLapData).length === before + 1 }, 5000)
        var sent = LinkTest.qtUncompress(data(VeskoEnums.RefLapData)[before].payload)
        laps.destroyBasicDialog()
        tryVerify(function() { return lapsPages().length === 0 })
        closeBoxes()
        LinkTest.control("ref-lap pad 7")
        notices = []
        var page = openGps()
        var label = findChild(page, "refLapInfoLbl")
        tryVerify(function() { return label.visible && label.text.indexOf("Время круга") === 0 }, 5000)
        compare(notices.indexOf("Получен повреждённый лучший круг, сохранённый круг не изменён"), -1, notices.join("; "))
        var file = LinkTest.tempDir() + "/padded.vrl"
        kernel.exportFile(file, VeskoEnums.Device_Vesko7, VeskoEnums.RefLap_FileType)
        var kept = LinkTest.qtUncompress(LinkTest.readFile(file))
        compare(kept.byteLength, sent.byteLength + 7)
        compare(u32(kept, 0), u32(sent, 0))
        closeBoxes()
    }
}
