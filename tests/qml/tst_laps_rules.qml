import QtQuick
import QtTest
import VESKO 1.0
import "../../qml/utils/LapsRules.js" as Rules

// The rules of the laps review page and the GPS module page, without a window:
// lap rows, gaps and best marks, the header, start-line, best-lap and
// reference-lap texts, the export name, the map link and the buttons' states.
TestCase {
    name: "LapsRules"

    function test_constantsMatchTheEnums() {
        compare(Rules.Online, VeskoEnums.VeskoOnline)
        compare(Rules.Dash, VeskoEnums.Device_Vesko7)
    }

    function lap(ms, finish) {
        if (ms === 0)
            return { isLapValid: false, lapTimeMsecs: 0, lapTimeString: "", finishTime: "", finishDate: "" }
        return { isLapValid: true, lapTimeMsecs: ms, lapTimeString: "t" + ms, finishTime: finish || "12:00:00",
                 finishDate: "12 May 24" }
    }

    function test_rows_data() {
        return [
            { tag: "gaps from the best", laps: [lap(61250), lap(60000), lap(62500)], best: 60000,
              marks: [false, true, false], gaps: ["+1.250", "", "+2.500"], centre: 1 },
            { tag: "two laps tied: both best, the later centred", laps: [lap(60000), lap(61000), lap(60000)],
              best: 60000, marks: [true, false, true], gaps: ["", "+1.000", ""], centre: 2 },
            { tag: "incomplete laps are never best nor gapped", laps: [lap(0), lap(70000), lap(0), lap(69999)],
              best: 69999, marks: [false, false, false, true], gaps: ["", "+0.001", "", ""], centre: 3 },
            { tag: "no complete lap: no best row", laps: [lap(0), lap(0)], best: undefined,
              marks: [false, false], gaps: ["", ""], centre: -1 },
            { tag: "no laps", laps: [], best: undefined, marks: [], gaps: [], centre: -1 }
        ]
    }
    function test_rows(data) {
        var r = Rules.lapRows(data.laps, data.best)
        compare(r.bestLapNum, data.centre)
        compare(r.rows.length, data.laps.length)
        for (var i = 0; i < r.rows.length; ++i) {
            compare(r.rows[i].lapId, i + 1)
            compare(r.rows[i].isBestLap, data.marks[i], "mark of row " + i)
            if (!data.marks[i])
                compare(r.rows[i].diffString, data.gaps[i], "gap of row " + i)
        }
    }

    function test_headerText_data() {
        return [
            { tag: "read", info: { logRate: 25, version: 1, fileName: "a.vlog" }, count: 4,
              text: "Частота: 25Гц\nВерсия: 1\nКол-во кругов: 4" },
            { tag: "laps error", info: { logRate: 10, version: 0, lapsError: "Круги не найдены" }, count: 0,
              text: "Частота: 10Гц\nВерсия: 0\nКол-во кругов: 0" },
            { tag: "file error is blank", info: { fileError: "Не могу открыть файл, ошибка!" }, count: 0, text: "" },
            { tag: "before the search", info: undefined, count: 0, text: "" }
        ]
    }
    function test_headerText(data) {
        compare(Rules.headerText(data.info, data.count), data.text)
    }

    function test_texts() {
        compare(Rules.startLineText(55.7512345, -37.25, 123.456), "Lat: 55.7512345\nLon: -37.2500000\nCourse: 123.46")
        compare(Rules.startLineText(0, 0, 0), "Lat: 0.0000000\nLon: 0.0000000\nCourse: 0.00")
        compare(Rules.bestLapText("1:00:00.001", { finishTime: "13:01:02", finishDate: "12 May 24" }),
                "1:00:00.001\n\nВремя финиша\n13:01:02\n12 May 24")
        compare(Rules.bestLapText("", null), "")
        compare(Rules.bestLapText("", { finishTime: "", finishDate: "" }), "")
    }

    function test_exportName_data() {
        return [
            { tag: "extension cut", name: "run 12.05.vlog", base: "run 12.05" },
            { tag: "no dot keeps the whole name", name: "session", base: "session" },
            { tag: "leading dot only", name: ".vlog", base: ".vlog" },
            { tag: "empty", name: "", base: "" }
        ]
    }
    function test_exportName(data) {
        compare(Rules.exportBaseName(data.name), data.base)
    }

    // the file an export writes carries the chosen format's extension; the kernel
    // is handed that file (the gzip export without the ".gzip" it adds itself); the
    // page asks about replacing it only when it is not the file chosen in the dialog
    function test_exportTarget_data() {
        var d = "file:///home/racer/Рабочий стол/"
        return [
            { tag: "CSV proposed", format: 0, url: d + "race1.csv", written: d + "race1.csv", target: d + "race1.csv" },
            { tag: "CSV typed without extension", format: 0, url: d + "race1", written: d + "race1.csv", target: d + "race1.csv" },
            { tag: "gzip proposed", format: 1, url: d + "race1.csv.gzip", written: d + "race1.csv.gzip", target: d + "race1.csv" },
            { tag: "gzip typed without extension", format: 1, url: d + "race1", written: d + "race1.csv.gzip", target: d + "race1.csv" },
            { tag: "gzip under a CSV name", format: 1, url: d + "Race2.csv", written: d + "Race2.csv.gzip", target: d + "Race2.csv" },
            { tag: "CSV under a gzip name", format: 0, url: d + "Race2.csv.gzip", written: d + "Race2.csv", target: d + "Race2.csv" },
            { tag: "gzip in capitals kept", format: 1, url: d + "R.CSV.GZIP", written: d + "R.CSV.GZIP", target: d + "R.CSV" },
            { tag: "LD under a CSV name", format: 3, url: d + "race1.csv", written: d + "race1.ld", target: d + "race1.ld" },
            { tag: "vlog copy", format: 2, url: d + "race1.LD", written: d + "race1.vlog", target: d + "race1.vlog" },
            { tag: "extension in capitals kept", format: 0, url: d + "RACE1.CSV", written: d + "RACE1.CSV", target: d + "RACE1.CSV" },
            { tag: "other dots kept", format: 3, url: d + "race 12.05", written: d + "race 12.05.ld", target: d + "race 12.05.ld" },
            { tag: "a folder named like a file", format: 0, url: "file:///tmp/x.ld/race", written: "file:///tmp/x.ld/race.csv",
              target: "file:///tmp/x.ld/race.csv" }
        ]
    }
    function test_exportTarget(data) {
        compare(Rules.exportWrittenFile(data.url, data.format), data.written)
        compare(Rules.exportTarget(data.url, data.format), data.target)
        compare(Rules.exportNeedsOwnQuestion(data.url, data.format), data.written !== data.url)
    }

    function test_exportFileName() {
        compare([0, 1, 2, 3].map(function(f) { return Rules.exportFileName("Race1.vlog", f) }),
                ["Race1.csv", "Race1.csv.gzip", "Race1.vlog", "Race1.ld"])
        compare(Rules.exportFileName("session", 3), "session.ld")
    }

    function test_exportFilters() {
        compare([0, 1, 2, 3].map(Rules.exportNameFilter),
                ["Comma separated (*.csv)", "Comma separated, gzip (*.csv.gzip)", "Vesko log file (*.vlog)",
                 "LD log file (*.ld)"])
        compare(Rules.exportFormats(false).length, 4)
        compare(Rules.exportFormats(true).length, 3)
        compare(Rules.exportFormats(false)[3], "формат LD(I2)")
    }

    function test_sideBarButtons_data() {
        var laps = { fileName: "a", logRate: 10, version: 1, lapsCount: 2, bestLapMsec: 60000,
                     startPointLat: 55.5, startPointLon: 37.5, startPointCourse: 90 }
        function with_(changes) {
            var m = {}
            for (var k in laps) m[k] = laps[k]
            for (var c in changes) {
                if (changes[c] === undefined) delete m[c]
                else m[c] = changes[c]
            }
            return m
        }
        return [
            { tag: "laps with a start point", info: laps, line: true, lap: true },
            { tag: "south and west only", info: with_({ startPointLat: -33.8688, startPointLon: 0, startPointCourse: 0 }),
              line: true, lap: true },
            { tag: "timed on the settings' line: 0, 0, 0", info: with_({ startPointLat: 0, startPointLon: 0,
              startPointCourse: 0 }), line: false, lap: true },
            { tag: "no complete lap", info: with_({ bestLapMsec: undefined }), line: true, lap: false },
            { tag: "laps error", info: { fileName: "a", logRate: 10, version: 1, lapsError: "Круги не найдены",
              startPointLat: 1, startPointLon: 1, startPointCourse: 1 }, line: false, lap: false },
            { tag: "file error", info: { fileError: "x" }, line: false, lap: false },
            { tag: "before the search", info: undefined, line: false, lap: false }
        ]
    }
    function test_sideBarButtons(data) {
        var b = Rules.sideBarButtons(data.info)
        compare([b.startLineExport, b.startLineApply], [data.line, data.line])
        compare([b.bestLapExport, b.bestLapApply], [data.lap, data.lap])
    }

    function test_refLapText() {
        var lapData = { isLapExist: true, lapTimeString: "1:02.345", finishTime: "14:05", finishDate: "12.05.24",
                        startPointLat: 55.75123596191406, startPointLon: -37.5, startPointCourse: 123.456,
                        isStartPointValid: true }
        var valid = Rules.refLapText(lapData)
        compare(valid, "Время круга<br><font color='#000000'>1:02.345</font><br>"
                + "<br>Дата финиша<br><font color='#000000'>14:05 12.05.24</font><br>"
                + "<br>Координаты<br>старта<br><font color='#000000'>55.751236<br>-37.500000<br>123.5</font><br>")
        lapData.isStartPointValid = false
        compare(Rules.refLapText(lapData), valid + "<br><font color='#bd0000'>Точка старта не соответсвует!</font>")
        compare(Rules.refLapText({ isLapExist: false }), "<font color='#000000'>нет данных</font>")
    }

    // Every link state, the dash or the PDM, a stored lap or none.
    function test_refLapButtons() {
        var withLap = { isLapExist: true, isStartPointValid: false }
        var validLap = { isLapExist: true, isStartPointValid: true }
        var none = { isLapExist: false }
        for (var status = 0; status <= 5; ++status) {
            var devices = [VeskoEnums.Device_Vesko7, VeskoEnums.Device_Ostrel]
            for (var d = 0; d < devices.length; ++d) {
                var reachable = status === VeskoEnums.VeskoOnline && devices[d] === VeskoEnums.Device_Vesko7
                var tag = "status " + status + " device " + devices[d]
                compare(Rules.dashReachable(status, devices[d]), reachable, tag)
                var b = Rules.refLapButtons(status, devices[d], withLap)
                compare([b.applyStartLine, b.share, b.refresh, b.importLap, b.remove, b.upload, b.download],
                        [true, true, reachable, true, true, true, true], tag + " with a lap")
                b = Rules.refLapButtons(status, devices[d], validLap)
                compare([b.applyStartLine, b.share], [false, true], tag + " lap on the dash's line")
                b = Rules.refLapButtons(status, devices[d], none)
                compare([b.applyStartLine, b.share, b.refresh], [false, false, reachable], tag + " no lap")
            }
        }
    }

    function test_mapUrlAndRanges() {
        compare(Rules.mapUrl("-33.8688000", "151.2093000"),
                "https://www.openstreetmap.org/?mlat=-33.8688000&mlon=151.2093000#map=17/-33.8688000/151.2093000")
        verify(Rules.mapUrl("1&x=2", "0").indexOf("&x=") < 0)
        compare([Rules.latitudeRange.from, Rules.latitudeRange.to, Rules.longitudeRange.from, Rules.longitudeRange.to],
                [-90, 90, -180, 180])
    }

    function test_bits() {
        compare(Rules.withBit(0x13, 5, true), 0x33)
        compare(Rules.withBit(0x3F, 5, false), 0x1F)
        compare(Rules.withBit(0xFFFF, 2, false), 0xFFFB)
        verify(!Rules.isCalibrated({ accXCalibrationValue: 0, accYCalibrationValue: 0, accZCalibrationValue: 0 }))
        verify(Rules.isCalibrated({ accXCalibrationValue: 0, accYCalibrationValue: 0, accZCalibrationValue: -1 }))
    }
}
