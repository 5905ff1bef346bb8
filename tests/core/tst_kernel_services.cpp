// The kernel's page-facing slots reach their services: the lap search of a log and
// the best-lap and start-line operations on its result, the log reader's messages,
// the local log folder, the LD export through the export entry, the update-server
// probe (against the loopback test server) and the board descriptions.
#include "ByteIo.h"
#include "DeviceBlocks.h"
#include "BoardRecords.h"
#include "RefLapRecord.h"
#include "RefLapStore.h"
#include "SettingsStore.h"
#include "ShownText.h"
#include "TestSupport.h"
#include "TrackGenerator.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include "VlogBuilder.h"
#include "../net/HttpTestServer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using TrackGenerator::Circuit;

// A log of three laps around the generator's circuit; with `withLine` its header
// holds the start line.
QByteArray lapLog(bool withLine)
{
    // The default circuit carries the start line (lat, lon, course) that the tests compare against
    // later, and the plan drives three laps around it, one per entry in the list.
    const Circuit c;
    const TrackGenerator::Track track = TrackGenerator::generate(c, TrackGenerator::Plan::laps(c, 30, {25, 28, 26}));
    // The GPS track is sampled at 10 per second, the same rate written into the log header below.
    const QByteArray gps = track.atLogRate(10);
    VlogBuilder::Log log;
    log.rate = 10;
    // The GPS bytes hold 80 bytes per sample, so 8000 bytes would give 100 samples. The sensor
    // trace below is built with this count, so both channels cover the same span.
    log.samples = uint32_t(gps.size() / 80);
    // Without the line the start fields keep their defaults, and the lap search then answers with
    // the "incorrect start line coordinates" error checked in lapSearchAndBestLap.
    if (withLine) {
        log.startLat = float(c.lat);
        log.startLon = float(c.lon);
        log.startCourse = float(c.course);
    }
    // There are two channels: id 1 is a sensor trace and id 202 carries the GPS bytes.
    log.channels = {{1, VlogBuilder::sensorTrace(log.samples, 1), {}, 0, {}}, {202, gps, {}, 0, {}}};
    return VlogBuilder::file(log);
}

// Writes `bytes` under `name` in the temporary folder and returns the path. If the file cannot be
// opened, nothing is written but the path is still returned, so the failure only shows when the
// kernel reads it.
QString save(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return dir.filePath(name);
}

// Collects the first argument of every captured signal, passed through ShownText::plain, so tests
// can compare shown messages as a plain list in the order they were emitted.
QStringList texts(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &args : spy)
        out << ShownText::plain(args.at(0).toString());
    return out;
}

} // namespace

// Each test builds its own kernel. The temporary folder is shared by all tests, so each test
// writes its files under its own names.
class TstKernelServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before every test: clearing the settings and the stored reference lap makes each kernel
    // start with no best lap, no start point and no reference lap.
    void init()
    {
        SettingsStore s;
        s.clear();
        RefLapStore(s).remove();
    }
    void lapSearchAndBestLap();
    void readerFailureIsShown();
    void localLogFolder();
    void ldExportThroughExportEntry();
    void toolCsvIsTheProgramsCsv();
    void serverProbe();
    void boardDescriptions();

private:
    QTemporaryDir dir;
};

void TstKernelServices::initTestCase()
{
    // The suite refuses to run unless the loopback-only switch is set to "1", since serverProbe
    // makes the kernel reach its update endpoints.
    QVERIFY(qEnvironmentVariable("VESKO_LOOPBACK_ONLY") == QLatin1String("1"));
    // These names choose where QSettings keeps its data, which is the same store the tests read
    // back with a default QSettings().
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    QVERIFY(dir.isValid());
}

void TstKernelServices::lapSearchAndBestLap()
{
    Vesko k;
    QSignalSpy shown(&k, &Vesko::showInfoMessage);
    QSignalSpy progress(&k, &Vesko::progressMoving);
    QSignalSpy refLap(&k, &Vesko::refLapDataRecieved);

    // Before any search the kernel knows no best-lap log.
    QCOMPARE(k.bestLapLogPath(), QString());
    const QString lapsPath = save(dir, QStringLiteral("laps.vlog"), lapLog(true));
    // The searched path becomes the kernel's best-lap log whatever the search finds; the log
    // without a start line below shows the same.
    const QVariantMap laps = k.findLapsInLog(lapsPath);
    QCOMPARE(k.bestLapLogPath(), lapsPath);
    QCOMPARE(laps.value(QStringLiteral("lapsCount")).toLongLong(), 3);
    QCOMPARE(laps.value(QStringLiteral("fileName")).toString(), QStringLiteral("laps.vlog"));
    QCOMPARE(laps.value(QStringLiteral("startPointLat")).toFloat(), float(Circuit().lat));
    // The progress signal's last value is 100 once the search has finished.
    QCOMPARE(progress.last().at(0).toUInt(), 100u);

    // The best lap becomes the stored reference lap and is described from there.
    k.setRefLapLogFileData();
    QCOMPARE(texts(shown), QStringList{QStringLiteral("Настройки лучшего круга загружены")});
    QCOMPARE(refLap.count(), 1);
    // The stored reference lap is kept so that the failed load below can be shown to leave it
    // untouched.
    const QByteArray stored = k.refLapStoreRef().value();
    QVERIFY(RefLapRecord::isValid(stored));
    const QVariantMap info = k.property("refLapData").toMap();
    QCOMPARE(info.value(QStringLiteral("isLapExist")).toBool(), true);
    QCOMPARE(info.value(QStringLiteral("lapTimeString")).toString(), laps.value(QStringLiteral("bestLapString")).toString());
    QCOMPARE(info.value(QStringLiteral("startPointCourse")).toFloat(), float(Circuit().course));
    QCOMPARE(info.value(QStringLiteral("isStartPointValid")).toBool(), false); // the settings hold no start point

    // A log without a start line has no lap: the earlier best lap is not offered
    // again, and the stored one stays.
    shown.clear();
    const QString nolinePath = save(dir, QStringLiteral("noline.vlog"), lapLog(false));
    const QVariantMap none = k.findLapsInLog(nolinePath);
    QCOMPARE(k.bestLapLogPath(), nolinePath); // the kernel's best lap (none) is this log's now
    // The search result carries the error text in place of lap data.
    QCOMPARE(none.value(QStringLiteral("lapsError")).toString(), QStringLiteral("Некорректные координаты\nстартовой линии!"));
    k.setRefLapLogFileData();
    QCOMPARE(texts(shown), QStringList{QStringLiteral("В логе нет ни одного полного круга, лучший круг не загружен")});
    // The failed load neither replaces the stored reference lap nor emits a new reference-lap
    // signal.
    QCOMPARE(k.refLapStoreRef().value(), stored);
    QCOMPARE(refLap.count(), 1);

    // The reference lap's start line goes into the settings.
    shown.clear();
    k.applyStartLineFromRefLap();
    // no dash on the link: nothing says it has the line
    QCOMPARE(texts(shown), QStringList{QStringLiteral("Настройки стартовой линии сохранены в программе. Vesko не на "
                                                      "связи: при следующем подключении откроется окно синхронизации "
                                                      "настроек")});
    // The start point is checked on the GPS settings object reached through the common settings'
    // property.
    QObject *gps = k.getCurrentVeskoSettings()->commonSettings()->property("gpsAccelerationMeasureSettings").value<QObject *>();
    QVERIFY(gps);
    QCOMPARE(gps->property("startPointLat").toFloat(), float(Circuit().lat));
    QCOMPARE(gps->property("startPointCourse").toFloat(), float(Circuit().course));
    // Applied: the start point is in the dash block and its stored copy, the flag cleared.
    QCOMPARE(k.getCurrentVeskoSettings()->commonSettingsHasChanges(), false);
    QCOMPARE(ByteIo::f32(k.dashBlock(), DashBlock::CommonOffset + 688), float(Circuit().lat));
    // The whole dash block is also persisted in the settings under "allSettingsData", byte for
    // byte.
    QCOMPARE(QSettings().value(QStringLiteral("allSettingsData")).toByteArray(), k.dashBlock());

    // A start line of the log kept for export, and applied with its name.
    shown.clear();
    // The name is kept both on the log's start-line record and in the settings under
    // "startPointName".
    k.setStartLineLogFileData(QStringLiteral("Трасса"), 55.5f, 37.25f, 120.0f, true);
    QCOMPARE(k.getLogStartLineRecord().name, QStringLiteral("Трасса"));
    QCOMPARE(QSettings().value(QStringLiteral("startPointName")).toString(), QStringLiteral("Трасса"));
    QCOMPARE(gps->property("startPointLon").toFloat(), 37.25f);
    // As with the reference-lap line above, the kernel has no device link, so the message shown is
    // the not-sent one.
    QCOMPARE(texts(shown), QStringList{LapTiming::StartLineNotSent});
}

void TstKernelServices::readerFailureIsShown()
{
    // A missing file and a file that is not a log give different messages.
    Vesko k;
    QSignalSpy shown(&k, &Vesko::showInfoMessage);
    QSignalSpy busy(&k, &Vesko::hideBusy);
    k.findLapsInLog(dir.filePath(QStringLiteral("absent.vlog")));
    QCOMPARE(texts(shown), QStringList{QStringLiteral("Похоже файл не найден")});
    // The busy indicator is hidden exactly once even though the search fails.
    QCOMPARE(busy.count(), 1);

    shown.clear();
    const QVariantMap map = k.findLapsInLog(save(dir, QStringLiteral("junk.vlog"), "not a log"));
    // For an unreadable log the returned map holds only the file error, with no lap keys.
    QCOMPARE(map, (QVariantMap{{QStringLiteral("fileError"), QStringLiteral("Не могу открыть файл, ошибка!")}}));
    QCOMPARE(texts(shown), QStringList{QStringLiteral("Похоже файл поврежден")});
}

void TstKernelServices::localLogFolder()
{
    Vesko k;
    QSignalSpy listChanged(&k, &Vesko::localLogsFileListUpdateSignal);
    QSignalSpy incoming(&k, &Vesko::incomingFileSignal);
    const QString src = save(dir, QStringLiteral("import me.vlog"), lapLog(true));
    QCOMPARE(k.importVlog(src), QString());
    // The folder list is updated asynchronously after the import, so the test waits up to 10 s for
    // the first change.
    QTRY_COMPARE_WITH_TIMEOUT(listChanged.count(), 1, 10000);
    const QVariantList list = k.property("localLogsFilesList").toList();
    QCOMPARE(list.size(), 1);
    const QString inFolder = list.first().toMap().value(QStringLiteral("apath")).toString();
    QVERIFY(inFolder.startsWith(k.getDataFolder()));
    // A second import of the same file is refused, and the returned text names that file, ending
    // in a newline.
    QCOMPARE(k.importVlog(src), QStringLiteral("import me.vlog\n"));

    // The incoming-file signal is emitted before parseIncomingFile returns, since it is counted
    // right after the call.
    k.parseIncomingFile(src);
    QCOMPARE(incoming.count(), 1);
    const QVariantMap info = incoming.first().at(0).toMap();
    QCOMPARE(info.value(QStringLiteral("fileType")).toInt(), int(VeskoEnums::Vlog_FileType));
    QCOMPARE(info.value(QStringLiteral("deviceId")).toInt(), 0);
    QCOMPARE(info.value(QStringLiteral("fileName")).toString(), QStringLiteral("import me.vlog"));

    // Deleting the copy empties the list at once and emits at least one more list change.
    k.deleteFileWithAbsolutePath(inFolder);
    QVERIFY(k.property("localLogsFilesList").toList().isEmpty());
    QVERIFY(listChanged.count() >= 2);

    // The logNameToSave property is forwarded to the log transfer.
    k.setProperty("logNameToSave", QStringLiteral("run 5"));
    QCOMPARE(k.logTransferRef().logNameToSave(), QStringLiteral("run 5"));
}

void TstKernelServices::toolCsvIsTheProgramsCsv()
{
    // vesko-tool csv on a log of built-in (one of them in hundredths), user, GPS and
    // PDM channels writes the bytes the program writes with its default settings.
    const QString build = QStringLiteral(VESKO_BUILD_DIR);
    const QString in = dir.filePath(QStringLiteral("all.vlog"));
    // The generated log holds 60 samples at 25 per second with five sensors (105 stored as float),
    // plus GPS, PDM and time channels.
    QCOMPARE(TestSupport::runProcess(build + QStringLiteral("/vesko-vlog-gen"),
                                     {in, "--rate", "25", "--samples", "60", "--sensors", "1,2,13,17,105", "--float",
                                      "105", "--gps", "--pdm", "--time"}),
             0);
    Vesko k;
    const QString program = dir.filePath(QStringLiteral("program.csv"));
    const QString tool = dir.filePath(QStringLiteral("tool.csv"));
    // convertVlogToCSV reports success as 1.
    QCOMPARE(k.convertVlogToCSV(in, program, false), 1);
    QCOMPARE(TestSupport::runProcess(build + QStringLiteral("/vesko-tool"), {"csv", in, tool}), 0);
    const auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray expected = read(program);
    // The header row starts with Time and names no channel with the generic "Channel " fallback.
    QVERIFY(expected.startsWith("Time,"));
    QVERIFY(!expected.left(expected.indexOf('\n')).contains("Channel "));
    QCOMPARE(read(tool), expected);
}

void TstKernelServices::ldExportThroughExportEntry()
{
    Vesko k;
    QSignalSpy shown(&k, &Vesko::showInfoMessage);
    QSignalSpy progress(&k, &Vesko::progressMoving);
    const QString in = save(dir, QStringLiteral("ld.vlog"), lapLog(true));
    const QString out = dir.filePath(QStringLiteral("out.ld"));
    k.exportLog_x64(QStringLiteral("file://") + in, QStringLiteral("file://") + out, 3);
    QTRY_COMPARE_WITH_TIMEOUT(texts(shown), QStringList{QStringLiteral("Успешно экспортирован лог\n") + out}, 20000);
    QCOMPARE(progress.last().at(0).toUInt(), 100u);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray ld = f.readAll();
    // The 32-bit little-endian count at byte 86 is the number of channels: one sensor plus eleven
    // from the GPS log channel.
    QCOMPARE(qFromLittleEndian<uint32_t>(ld.constData() + 86), 1u + 11u); // sensor and GPS channels

    // The direct slot gives the same file.
    QCOMPARE(k.convertVlogToLD(in, dir.filePath(QStringLiteral("direct.ld"))), 1);
    QFile g(dir.filePath(QStringLiteral("direct.ld")));
    QVERIFY(g.open(QIODevice::ReadOnly));
    const QByteArray direct = g.readAll();
    QCOMPARE(direct.size(), ld.size());
    // The files must be the same size, and only the bytes from 13384 on are compared.
    QCOMPARE(direct.mid(13384), ld.mid(13384));
}

void TstKernelServices::serverProbe()
{
    // The loopback server stands in for the update endpoints and answers "pong" to the ping.
    HttpTestServer server;
    QVERIFY(server.start());
    server.useAsEndpoints();
    QVERIFY(server.set("ping", "pong"));
    Vesko k;
    QSignalSpy online(&k, &Vesko::isServerOnline_Changed);
    // A new kernel starts offline and probes the server on its own, turning online within 10 s.
    QCOMPARE(k.property("isServerOnline").toBool(), false);
    QTRY_VERIFY_WITH_TIMEOUT(k.property("isServerOnline").toBool(), 10000);
    QCOMPARE(online.first().at(0).toBool(), true);
    // The probe is a plain GET of the ping query on app.php.
    QVERIFY(server.requestLines().contains("GET /app.php?ping HTTP/1.1"));
}

void TstKernelServices::boardDescriptions()
{
    Vesko k;
    // Without a connected board, the kernel's descriptions equal the records built from these
    // fixed arguments and from empty board info.
    QCOMPARE(k.property("pdmDescription").toMap().value(QStringLiteral("outputsCount")).toInt(), 30);
    QCOMPARE(k.property("pdmDescription").toMap(), BoardRecords::pdmDescription(2));
    QCOMPARE(k.property("veskoDescription").toMap(), BoardRecords::dashDescription(4));
    QCOMPARE(k.property("pdmBoardInfo").toMap(), BoardRecords::decodePdmBoardInfo({}));
    QVERIFY(!k.property("lampsInfo").toList().isEmpty());
    QVERIFY(!k.property("units").toStringList().isEmpty());
}

// QTEST_MAIN provides the application object that the settings and signal spies above need.
QTEST_MAIN(TstKernelServices)
#include "tst_kernel_services.moc"
