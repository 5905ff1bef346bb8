// The CSV export: a golden file over every channel kind, the gzip form, the number
// texts against Qt's own, time cells, progress and every ending.
#include "CsvExporter.h"
#include "CsvFormat.h"
#include "Gzip.h"
#include "GzipStreamWriter.h"
#include "ShownText.h"
#include "TestSupport.h"

#include "VlogBuilder.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <zlib.h>

using namespace VlogBuilder;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file fails the comparison
// that follows instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text one of the cursor writers puts into a buffer of ample size.
template <typename F>
QString put(F &&write)
{
    // Sixty-four bytes is taken as room enough for any single number, time or date one writer
    // puts. Each writer returns the position after its last character, and the distance from the
    // start is the length of the text.
    char buf[64];
    return QString::fromLatin1(buf, write(buf) - buf);
}

// Opening for writing replaces any earlier content, which the tests use to lay down the earlier
// files they later check are untouched.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

LogExportSnapshot goldenSnapshot()
{
    LogExportSnapshot s;
    // Fills one sensor slot by id. Ids 105 and 110 are custom and have no English name, and 110
    // also has an empty short name, so the golden file covers sensors whose names are partly or
    // wholly missing.
    const auto set = [&s](int id, bool custom, bool isFloat, const QString &en, const QString &shortName) {
        s.sensors[size_t(id)].present = true;
        s.sensors[size_t(id)].custom = custom;
        s.sensors[size_t(id)].isFloat = isFloat;
        s.sensors[size_t(id)].englishShortName = en;
        s.sensors[size_t(id)].shortSensorName = shortName;
    };
    set(3, false, false, QStringLiteral("RPM"), QStringLiteral("Обороты"));
    set(7, false, true, QStringLiteral("OilP"), QStringLiteral("Давл. масла"));
    set(105, true, false, {}, QStringLiteral("Давление, бар"));
    set(110, true, true, {}, QString());
    set(166, false, false, QStringLiteral("Lap"), QStringLiteral("Круг"));
    // PDM names come from a 40960-byte zero-filled block with UTF-8 fields written at fixed
    // offsets, which setPdmNamesFromBlock reads.
    QByteArray pdm(40960, '\0');
    ByteIo::writeUtf8Field(pdm, 2672, 32, QStringLiteral("Старт"));
    ByteIo::writeUtf8Field(pdm, 4096 + 92 * 6, 32, QStringLiteral("Насос, ТНВД"));
    ByteIo::writeUtf8Field(pdm, 4096 + 92 * 29, 32, QStringLiteral("Fan PWM"));
    s.setPdmNamesFromBlock(pdm);
    return s;
}

// Three samples at 25 Hz of every kind of channel.
Log goldenLog()
{
    // Each raw coordinate, speed and course pairs with its own divisor. For example 55305000 over
    // 10000 is 5530.5, the packed form of the degrees and minutes noted alongside.
    GpsFix a;
    a.hour = 12, a.minute = 34, a.second = 56, a.microsecond = 789000;
    a.latRaw = 55305000, a.latDiv = 10000; // 55 deg 30.5 min
    a.lonRaw = 373612345, a.lonDiv = 100000;
    a.speedRaw = 1234, a.speedDiv = 100, a.courseRaw = 9000, a.courseDiv = 100;
    a.day = 12, a.month = 5, a.year = 24, a.satellites = 9, a.altitude = 1234;
    GpsFix b; // no fix yet: zero divisors, no time, no date
    b.hour = 25, b.month = 13, b.altitude = -15;
    // The third fix sits at midnight, just under 51 ms, in the southern and western hemispheres.
    // It also has a negative speed and the last day of a year.
    GpsFix c;
    c.hour = 0, c.minute = 0, c.second = 0, c.microsecond = 50999;
    c.latRaw = -33521234, c.latDiv = 10000, c.lonRaw = -15123456, c.lonDiv = 10000;
    c.speedRaw = -1, c.speedDiv = 1000, c.courseRaw = 35999, c.courseDiv = 100;
    c.day = 31, c.month = 12, c.year = 99, c.satellites = 12, c.altitude = -5;

    // p0 sets input, output, overcurrent and fault bits, and currents and duties at indices 0, 6,
    // 28 and 29, including 65535, the largest 16-bit current. p1 changes only voltage and current,
    // and p2 sets every input and output bit.
    PdmSample p0, p1, p2;
    p0.boardTemperature = -12, p0.totalCurrent = 1235, p0.battVoltage = 13850;
    p0.inputsState = 0x80001, p0.outputsState = 0x20000041, p0.overcurrent = 0x40, p0.fault = 0x1;
    p0.outputsCurrent[0] = 125, p0.outputsCurrent[6] = 1999, p0.outputsCurrent[29] = 65535;
    p0.pwmDuties[0] = 77, p0.pwmDuties[28] = 50, p0.pwmDuties[29] = 100;
    p1.battVoltage = 12250, p1.totalCurrent = 5;
    p2.boardTemperature = 85, p2.inputsState = 0xFFFFFFFF, p2.outputsState = 0xFFFFFFFF;

    Log log;
    log.rate = 25;
    log.samples = 3;
    log.channels = {
        {3, int16Block({-1, 0, 32767}), {}, 0, {}},
        {7, int16Block({1234, -1, 1200}), {}, 0, {}},
        {150, int16Block({1, 2}), {}, 0, {}}, // holds 2 samples of 3: left out
        {105, int16Block({5, -6, 7}), {}, 0, QByteArray("boost")},
        {202, gpsRecord(a) + gpsRecord(b) + gpsRecord(c), {}, 0, {}},
        {110, int16Block({1250, -5, 0}), {}, 1, {}},
        {203, pdmRecord(p0) + pdmRecord(p1) + pdmRecord(p2), {}, 0, {}},
        {204, int16Block({-300, 0, 250}), {}, 0, {}},
        {166, int16Block({1, 2, 3}), {}, 0, {}},
        {40, int16Block({-32768, 1, 2}), {}, 0, {}},
        {200, QByteArray(24, '\x01'), {}, 0, {}},
    };
    return log;
}

// Records every signal of one exporter from the moment it is built. Each test builds it before
// starting the export, so no emission is missed.
struct Endings
{
    explicit Endings(CsvExporter &e)
        : busy(&e, &CsvExporter::hideBusy), progress(&e, &CsvExporter::progressMoving),
          info(&e, &CsvExporter::showInfoMessage), done(&e, &CsvExporter::exportFinished)
    {
    }
    QSignalSpy busy, progress, info, done;
    // Each message's first argument goes through ShownText::plain, so expectations are compared to
    // the plain form of the shown text.
    QStringList messages() const
    {
        QStringList out;
        for (const auto &a : info)
            out << ShownText::plain(a.at(0).toString());
        return out;
    }
    // Returns zero when no progress was sent, so a run that never reported cannot pass a check for
    // 100.
    uint lastProgress() const { return progress.isEmpty() ? 0 : progress.last().at(0).toUInt(); }
};

} // namespace

class TstCsvExport : public QObject
{
    Q_OBJECT
private slots:
    void golden_data();
    void golden();
    void timeCells_data();
    void timeCells();
    void progressOncePerPercent();
    void parallelFormattingKeepsLineOrder();
    void largeGzipIsOneStreamOfTheSameCsv_data();
    void largeGzipIsOneStreamOfTheSameCsv();
    void gzipPiecesJoinIntoOneStream_data();
    void gzipPiecesJoinIntoOneStream();
    void failuresEndTheExport_data();
    void failuresEndTheExport();
    void hundredthsMatchQt();
    void fixedMatchesQt();
    void timeAndDateMatchQt();
    void everySampleValuePrintsAsQtDoes();
};

void TstCsvExport::golden_data()
{
    QTest::addColumn<bool>("compress");
    QTest::newRow("plain") << false;
    QTest::newRow("gzip") << true;
}

// Both rows compare the same golden bytes. The gzip row decompresses its output first.
void TstCsvExport::golden()
{
    QFETCH(bool, compress);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("run.vlog"));
    const QString out = dir.filePath(QStringLiteral("run.csv"));
    writeFile(in, file(goldenLog()));
    // A plain export must replace a file already at the chosen path. A gzip export writes to that
    // name with ".gzip" appended and must leave this file alone.
    writeFile(out, "an earlier export the user chose to replace");

    CsvExporter e;
    Endings end(e);
    // A return of 1 means the export succeeded; the failure test expects 0.
    QCOMPARE(e.convertVlogToCSV(in, out, compress, goldenSnapshot()), 1);
    const QString written = compress ? out + QStringLiteral(".gzip") : out;
    QByteArray csv = readAll(written);
    if (compress) {
        QByteArray plain;
        QVERIFY(gzipDecompress(csv, plain));
        csv = plain;
        // only the file written is touched: the plain file of the chosen name stays
        QCOMPARE(readAll(out), QByteArray("an earlier export the user chose to replace"));
    }
    // (the source tree, not QFINDTESTDATA: a compiler cache may leave the source path relative)
    const QString goldenPath = TestSupport::testsDir() + QStringLiteral("/logs/data/golden.csv");
    // Setting VESKO_WRITE_GOLDEN rewrites the golden file from this run, and only from the plain
    // row, so it is written once. The comparison below then passes trivially for that run.
    if (qEnvironmentVariableIsSet("VESKO_WRITE_GOLDEN") && !compress)
        writeFile(goldenPath, csv);
    QCOMPARE(csv, readAll(goldenPath));

    // Header and data lines have the same number of cells.
    const QList<QByteArray> lines = csv.split('\n');
    // Splitting on '\n' leaves an empty last element because the CSV ends with a line end.
    QCOMPARE(lines.size(), 5); // header, 3 samples, empty after the last line end
    for (int i = 1; i < 4; ++i)
        QCOMPARE(lines[i].count(','), lines[0].count(','));

    // Expects exactly one busy-hide and one finished signal, the last progress at 100, and no
    // message. The finished signal carries the path actually written, which for gzip ends in
    // ".gzip".
    QCOMPARE(end.busy.count(), 1);
    QCOMPARE(end.lastProgress(), 100u);
    QVERIFY(end.info.isEmpty());
    QCOMPARE(end.done.count(), 1);
    QCOMPARE(end.done.at(0).at(0).toString(), written);
    // the log and the export only (and the earlier plain file beside a gzip export)
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), compress ? 3 : 2);
}

// Time cells are whole milliseconds computed from the sample index, not added up step by step. At
// 30 Hz the fourth cell is 3 * 1000 / 30 = 100, where adding 33 three times would give 99. At 7 Hz
// the cells are 1000 / 7 = 142, 2000 / 7 = 285 and 3000 / 7 = 428, rounded down.
void TstCsvExport::timeCells_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("25 Hz") << 25 << QByteArray("Time\n0\n40\n80\n120\n");
    QTest::newRow("50 Hz") << 50 << QByteArray("Time\n0\n20\n40\n60\n");
    QTest::newRow("30 Hz does not drift") << 30 << QByteArray("Time\n0\n33\n66\n100\n");
    QTest::newRow("7 Hz") << 7 << QByteArray("Time\n0\n142\n285\n428\n");
}

// With an empty snapshot and a log holding only a rate and a sample count, each line holds the
// time cell alone.
void TstCsvExport::timeCells()
{
    QFETCH(int, rate);
    QFETCH(QByteArray, expected);
    VlogContents log;
    log.rate = uint8_t(rate);
    log.samplesCount = 4;
    QByteArray csv;
    // writeCsv hands its text to this sink in pieces. Returning true lets it go on.
    QVERIFY(CsvExporter::writeCsv(log, LogExportSnapshot(), [&csv](const char *d, size_t n) {
        csv.append(d, qsizetype(n));
        return true;
    }));
    QCOMPARE(csv, expected);
}

// One sensor over 1000 samples. Progress must be sent once for each percent from 2 to 99, with no
// repeats, and then 100 at the end.
void TstCsvExport::progressOncePerPercent()
{
    QTemporaryDir dir;
    Log log;
    log.samples = 1000;
    log.channels = {{3, sensorTrace(1000, 3), {}, 0, {}}};
    writeFile(dir.filePath(QStringLiteral("a.vlog")), file(log));
    CsvExporter e;
    Endings end(e);
    QCOMPARE(e.convertVlogToCSV(dir.filePath(QStringLiteral("a.vlog")), dir.filePath(QStringLiteral("a.csv")), false,
                                LogExportSnapshot()),
             1);
    QList<uint> seen;
    for (const auto &a : end.progress)
        seen << a.at(0).toUInt();
    QList<uint> expected;
    for (uint p = 2; p <= 99; ++p)
        expected << p;
    expected << 100;
    QCOMPARE(seen, expected);
}

// Formats 5000 samples of a sensor, GPS, PDM and a fourth channel. The first run uses one thread
// and a 1 MiB chunk; later runs use 2, 3 and 8 threads with 4096-byte chunks. Every parallel run
// must give exactly the single-threaded bytes.
void TstCsvExport::parallelFormattingKeepsLineOrder()
{
    Log log;
    log.samples = 5000;
    log.channels = {{3, sensorTrace(5000, 3), {}, 0, {}},
                    {202, gpsDrive(5000, 50), {}, 0, {}},
                    {203, pdmRun(5000), {}, 0, {}},
                    {110, sensorTrace(5000, 110), {}, 1, {}}};
    const QByteArray content = VlogBuilder::content(log);
    VlogContents c;
    QCOMPARE(VlogReader::parse(content, c), VlogReader::Ok);
    // failAfter names the sink call that refuses. Calls count from 1, so 0 never matches and the
    // sink always accepts. A value of 5 keeps the first four pieces and refuses the fifth.
    const auto run = [&c](int threads, size_t chunk, int failAfter, bool *ok) {
        QByteArray out;
        int calls = 0;
        *ok = CsvExporter::writeCsv(
            c, goldenSnapshot(),
            [&](const char *d, size_t n) {
                if (++calls == failAfter)
                    return false;
                out.append(d, qsizetype(n));
                return true;
            },
            {}, chunk, threads);
        return out;
    };
    bool ok = false;
    const QByteArray one = run(1, 1 << 20, 0, &ok);
    QVERIFY(ok);
    // There are 5001 line ends: the header plus one per sample.
    QCOMPARE(one.count('\n'), 5001);
    for (int threads : {2, 3, 8}) {
        QCOMPARE(run(threads, 4096, 0, &ok), one);
        QVERIFY(ok);
    }
    // A sink that fails stops the export.
    const QByteArray cut = run(3, 4096, 5, &ok);
    QVERIFY(!ok);
    QVERIFY(one.startsWith(cut) && cut.size() < one.size());
}

// Each row gives a log file and a lower bound on its CSV size in bytes: 3 << 20 is 3 MiB and 18 <<
// 20 is 18 MiB.
void TstCsvExport::largeGzipIsOneStreamOfTheSameCsv_data()
{
    QTest::addColumn<QByteArray>("vlog");
    QTest::addColumn<qsizetype>("atLeast"); // bytes of CSV
    // About 5 MB of CSV: several compressed blocks joined into one stream.
    Log pdm;
    pdm.samples = 12000;
    pdm.channels = {{202, gpsDrive(12000, 50), {}, 0, {}}, {203, pdmRun(12000), {}, 0, {}}};
    QTest::newRow("gps and pdm") << file(pdm) << qsizetype(3 << 20);
    // A 50 Hz drive of over a hundred laps with three sensors and the dash's gain or
    // loss: about 20 MB of coordinates, times and small numbers, the text whose
    // compression costs most.
    Log laps;
    laps.samples = 50 * 5000;
    laps.startLat = float(55.75 + 190 / 111320.0);
    laps.startLon = 37.6f;
    laps.startCourse = 90.0f;
    for (uint8_t id : {1, 2, 3})
        laps.channels.append({id, sensorTrace(laps.samples, id), {}, 0, {}});
    laps.channels.append({202, gpsDrive(laps.samples, 50), {}, 0, {}});
    laps.channels.append({204, sensorTrace(laps.samples, 204, 500), {}, 0, {}});
    QTest::newRow("gps with many laps") << file(laps) << qsizetype(18 << 20);
}

// Exports the same log twice with the same snapshot, plain and compressed. The compressed file
// must decompress to exactly the plain bytes and pass the external readers below.
void TstCsvExport::largeGzipIsOneStreamOfTheSameCsv()
{
    QFETCH(QByteArray, vlog);
    QFETCH(qsizetype, atLeast);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("big.vlog")), vlog);
    CsvExporter e;
    QCOMPARE(e.convertVlogToCSV(dir.filePath(QStringLiteral("big.vlog")), dir.filePath(QStringLiteral("plain.csv")), false,
                                goldenSnapshot()),
             1);
    QCOMPARE(e.convertVlogToCSV(dir.filePath(QStringLiteral("big.vlog")), dir.filePath(QStringLiteral("z.csv")), true,
                                goldenSnapshot()),
             1);
    const QByteArray plain = readAll(dir.filePath(QStringLiteral("plain.csv")));
    QVERIFY(plain.size() > atLeast);
    const QByteArray gz = readAll(dir.filePath(QStringLiteral("z.csv.gzip")));
    QByteArray back;
    QVERIFY(gzipDecompress(gz, back, 1 << 28));
    QCOMPARE(back.size(), plain.size());
    QVERIFY(back == plain);
    // The trailer holds the CRC-32 and length of the whole CSV.
    QCOMPARE(ByteIo::get<uint32_t>(gz.constData(), gz.size() - 8),
             uint32_t(crc32(0, reinterpret_cast<const Bytef *>(plain.constData()), uInt(plain.size()))));
    // The gzip length field holds the size modulo 2^32. These CSVs are far below that, so the
    // plain size compares as is.
    QCOMPARE(ByteIo::get<uint32_t>(gz.constData(), gz.size() - 4), uint32_t(plain.size()));
    // Other readers see the same: gzip itself and Python's gzip module.
    const QString path = dir.filePath(QStringLiteral("z.csv.gzip"));
    // Runs a program for up to 120000 ms and returns its standard output. On a timeout, a crash or
    // a non-zero exit it returns "failed: " followed by its standard error, so a failing
    // comparison shows the reason.
    const auto output = [](const QString &program, const QStringList &args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QByteArray("failed: ") + p.readAllStandardError();
        return p.readAllStandardOutput();
    };
    // gzip -t prints nothing for an intact stream, so any output, including a failure text, breaks
    // the comparison.
    QCOMPARE(output(QStringLiteral("gzip"), {QStringLiteral("-t"), path}), QByteArray());
    QVERIFY(output(QStringLiteral("gzip"), {QStringLiteral("-dc"), path}) == plain);
    QVERIFY(output(QStringLiteral("python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import gzip, sys; sys.stdout.buffer.write(gzip.open(sys.argv[1]).read())"), path})
            == plain);
}

void TstCsvExport::gzipPiecesJoinIntoOneStream_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("the export's level") << GzipStreamWriter::Level;
    QTest::newRow("level 9") << 9;
    QTest::newRow("level 12") << 12;
}

// Builds one gzip stream by hand: a fixed ten-byte header, then each piece's compressed output in
// turn, then an eight-byte trailer computed here.
void TstCsvExport::gzipPiecesJoinIntoOneStream()
{
    // Pieces of every kind (none, a few bytes, text, bytes that do not compress,
    // runs of one byte) compressed apart end at every bit of their last byte, in
    // blocks of every type; joined behind a gzip header they are one stream of
    // the whole.
    QFETCH(int, level);
    // A fixed seed gives the same pieces on every run, so a failing piece index can be reproduced.
    QRandomGenerator rng(44);
    GzipStreamWriter::PieceCompressor c(level);
    QVERIFY(c.valid());
    QByteArray whole, gz("\x1f\x8b\x08\0\0\0\0\0\x02\x03", 10);
    const int pieces = 240;
    for (int k = 0; k < pieces; ++k) {
        // Every fifth piece is empty. The others get 0 to 60 * k bytes, so the last pieces reach
        // about 14 KB.
        const int size = k % 5 == 0 ? 0 : int(rng.bounded(1 + 60 * k));
        QByteArray piece;
        for (int i = 0; i < size; ++i) {
            // k % 4 picks the content: random bytes, characters from a small set of digits and
            // separators, a run of 'x', or rising decimal numbers with commas.
            switch (k % 4) {
            case 0: piece += char(rng.bounded(256)); break;
            case 1: piece += "0123456789,.\n"[rng.bounded(13)]; break;
            case 2: piece += 'x'; break;
            default: piece += QByteArray::number(i % 977) + ','; break;
            }
        }
        // The numeric case appends several characters at once and can overshoot, so the piece is
        // cut back to the chosen size.
        piece.truncate(size);
        QByteArray out(c.bound(piece.size()), '\0');
        // Only the last piece is compressed as final. Every earlier piece, empty ones included,
        // must still yield at least one byte, or the check below fails.
        const qsizetype n = c.compress(piece.constData(), piece.size(), k == pieces - 1, out.data(), out.size());
        QVERIFY2(n > 0, qPrintable(QStringLiteral("piece %1").arg(k)));
        gz += out.left(n);
        whole += piece;
    }
    char trailer[8];
    // The trailer is the CRC-32 of the whole input followed by its length, which a gzip reader
    // checks after the last block.
    ByteIo::put<uint32_t>(trailer, 0, uint32_t(crc32(0, reinterpret_cast<const Bytef *>(whole.constData()),
                                                      uInt(whole.size()))));
    ByteIo::put<uint32_t>(trailer, 4, uint32_t(whole.size()));
    gz.append(trailer, 8);
    QByteArray back;
    QVERIFY(gzipDecompress(gz, back, 1 << 26));
    QVERIFY(back == whole);
}

// Each row names a failure and the only message it expects. %OUT% is replaced with the output path
// after the row is fetched, so the gzip row expects that path with ".gzip" appended.
void TstCsvExport::failuresEndTheExport_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("log missing") << "missing" << QStringList{QStringLiteral("Похоже файл не найден")};
    QTest::newRow("log damaged") << "damaged" << QStringList{QStringLiteral("Похоже файл поврежден")};
    QTest::newRow("folder missing") << "nofolder" << QStringList{QStringLiteral("Похоже нет прав для создания файлов")};
    QTest::newRow("disk full") << "full"
                               << QStringList{QStringLiteral("Ошибка записи файла: недостаточно места на диске\n%OUT%")};
    QTest::newRow("disk full, gzip")
        << "fullgz" << QStringList{QStringLiteral("Ошибка записи файла: недостаточно места на диске\n%OUT%.gzip")};
}

void TstCsvExport::failuresEndTheExport()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.vlog"));
    QString out = dir.filePath(QStringLiteral("out.csv"));
    Log log;
    log.samples = 20000;
    log.channels = {{3, sensorTrace(20000, 3), {}, 0, {}}};
    // The "missing" row writes no log and the "damaged" row writes a few bytes that are not a log.
    // Every other row writes a 20000-sample log.
    if (kind != QLatin1String("missing"))
        writeFile(in, kind == QLatin1String("damaged") ? QByteArray("garbage") : file(log));
    if (kind == QLatin1String("nofolder"))
        out = dir.filePath(QStringLiteral("no/such/folder/out.csv"));
    // Both possible outputs exist beforehand with known content, so the test can tell whether a
    // failed export touched either of them.
    writeFile(dir.filePath(QStringLiteral("out.csv")), "earlier");
    writeFile(dir.filePath(QStringLiteral("out.csv.gzip")), "earlier");

    CsvExporter e;
    Endings end(e);
    std::optional<TestSupport::FileSizeCap> cap;
    // For the disk-full rows a FileSizeCap of 4096 must be active during the export. It is
    // released right after, before any check.
    if (kind.startsWith(QLatin1String("full")))
        QVERIFY(cap.emplace(4096).active());
    const int r = e.convertVlogToCSV(in, out, kind == QLatin1String("fullgz"), LogExportSnapshot());
    cap.reset();

    QCOMPARE(r, 0);
    // Fills in the actual output path, which for the "nofolder" row lies inside the missing
    // folders.
    messages.replaceInStrings(QStringLiteral("%OUT%"), out);
    QCOMPARE(end.messages(), messages);
    // Even on failure the busy indicator is hidden at least once and progress ends at 100, while
    // the finished signal is never sent.
    QVERIFY(end.busy.count() >= 1);
    QCOMPARE(end.lastProgress(), 100u);
    QVERIFY(end.done.isEmpty());
    // Earlier files stay as they were; no partial file or temporary is left.
    QCOMPARE(readAll(dir.filePath(QStringLiteral("out.csv"))), QByteArray("earlier"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("out.csv.gzip"))), QByteArray("earlier"));
    // The top folder holds the two earlier outputs plus the log, which only the "missing" row does
    // not write.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), kind == QLatin1String("missing") ? 2 : 3);
}

// Every signed 16-bit value printed as hundredths must equal Qt's default text for the float v /
// 100. For example, 100 gives "1", -5 gives "-0.05" and 12345 gives "123.45".
void TstCsvExport::hundredthsMatchQt()
{
    for (int v = -32768; v <= 32767; ++v) {
        const QString s = put([v](char *p) { return CsvFormat::putHundredths(p, v); });
        const QString qt = QString::number(float(v) / 100.0f);
        if (s != qt)
            QFAIL(qPrintable(QStringLiteral("%1: %2 vs %3").arg(v).arg(s, qt)));
    }
}

void TstCsvExport::fixedMatchesQt()
{
    // Compares putFixed with Qt's fixed notation at the same number of decimals, both taking the
    // float widened to double.
    const auto check = [](float f, int decimals) {
        return put([&](char *p) { return CsvFormat::putFixed(p, f, decimals); })
               == QString::number(double(f), 'f', decimals);
    };
    // Covers all 65536 raw values as hundredths and as thousandths at one decimal, and the signed
    // range as hundredths at two decimals.
    for (int v = 0; v <= 65535; ++v) {
        QVERIFY2(check(float(v) / 100.0f, 1), qPrintable(QString::number(v)));
        QVERIFY2(check(float(v) / 1000.0f, 1), qPrintable(QString::number(v)));
        QVERIFY2(check(float(v - 32768) / 100.0f, 2), qPrintable(QString::number(v)));
    }
    QRandomGenerator rng(7);
    for (int i = 0; i < 200000; ++i) {
        // The raw value is a random 32-bit integer and the divisor runs from 1 to 999999. div *
        // 100 stays below 10^8, inside int32_t.
        const int32_t raw = int32_t(rng.generate());
        const int32_t div = int32_t(rng.bounded(1, 1000000));
        QVERIFY(check(float(raw) / float(div), 2));
        // Reads raw / div as degrees and minutes packed as DDMM.mmmm. With raw 55305000 and div
        // 10000, raw / 1000000 is 55 whole degrees, and the remainder 305000 over 600000 adds
        // 0.508333, giving 55.508333. Integer division truncates toward zero, so a negative raw
        // makes both parts negative.
        const float deg = float(raw % (div * 100)) / float(div * 60) + float(raw / (div * 100));
        QVERIFY2(check(deg, 6), qPrintable(QStringLiteral("%1/%2").arg(raw).arg(div)));
    }
    // Covers zeros of both signs, a small negative that rounds to nothing at these decimals, and
    // the binary halves 1.25 and 0.125, which sit on a rounding midpoint at one and two decimals.
    // 1e30 is far beyond any coordinate.
    for (float f : {0.0f, -0.0f, -0.004f, 1.25f, -1.25f, 0.125f, 1e30f})
        QVERIFY(check(f, 1) && check(f, 2) && check(f, 6));
}

void TstCsvExport::timeAndDateMatchQt()
{
    QRandomGenerator rng(11);
    for (int i = 0; i < 100000; ++i) {
        // Each time field is drawn one step beyond its valid range at both ends. QTime decides
        // validity, and an invalid time must produce no text at all.
        const int h = rng.bounded(-1, 26), m = rng.bounded(-1, 61), s = rng.bounded(-1, 61), ms = rng.bounded(-1, 1001);
        const QString expected = QTime::isValid(h, m, s, ms) ? QTime(h, m, s, ms).toString(QStringLiteral("HH:mm:ss.z"))
                                                              : QString();
        QCOMPARE(put([&](char *p) { return CsvFormat::putTime(p, h, m, s, ms); }), expected);
        // Years from -150 to 249, months 0 to 13 and days 0 to 32 reach invalid dates on every
        // field. "dd.MM.yy" keeps two digits of the year.
        const int y = rng.bounded(-150, 250), mo = rng.bounded(0, 14), d = rng.bounded(0, 33);
        const QString ed = QDate::isValid(y, mo, d) ? QDate(y, mo, d).toString(QStringLiteral("dd.MM.yy")) : QString();
        QCOMPARE(put([&](char *p) { return CsvFormat::putDate(p, y, mo, d); }), ed);
    }
}

// Every 16-bit value of a plain and a hundredths sensor, and of a PDM output current,
// through the whole export: each cell as Qt prints the value.
void TstCsvExport::everySampleValuePrintsAsQtDoes()
{
    Log log;
    log.samples = 65536;
    QList<int> values;
    // Casting through uint16_t to int16_t walks 0..32767 and then -32768..-1, so every 16-bit
    // pattern appears exactly once.
    for (int v = 0; v < 65536; ++v)
        values << int16_t(uint16_t(v));
    // Each PDM sample sets only current 29, to its row number, so that column runs through every
    // unsigned 16-bit value.
    QList<PdmSample> pdm(65536);
    QByteArray pdmBlock;
    for (int v = 0; v < 65536; ++v) {
        pdm[v].outputsCurrent[29] = uint16_t(v);
        pdmBlock += pdmRecord(pdm[v]);
    }
    log.channels = {{3, int16Block(values), {}, 0, {}}, {7, int16Block(values), {}, 0, {}}, {203, pdmBlock, {}, 0, {}}};
    const QByteArray content = VlogBuilder::content(log);
    VlogContents c;
    QCOMPARE(VlogReader::parse(content, c), VlogReader::Ok);
    QByteArray csv;
    QVERIFY(CsvExporter::writeCsv(c, goldenSnapshot(), [&csv](const char *d, size_t n) {
        csv.append(d, qsizetype(n));
        return true;
    }));
    const QList<QByteArray> lines = csv.split('\n');
    // The split gives the header, 65536 rows and the empty element after the final line end.
    QCOMPARE(lines.size(), 65536 + 2);
    for (int r = 0; r < 65536; ++r) {
        const QList<QByteArray> cells = lines[r + 1].split(',');
        const int v = int16_t(uint16_t(r));
        // The expected current is the raw value over 100 in fixed notation with one decimal; for
        // example 1234 gives "12.3". A failing row is shown by its first 80 characters.
        const QString current = QString::number(double(float(uint16_t(r)) / 100.0f), 'f', 1);
        // Time, the two sensors, then output 30's current among the PDM columns.
        if (cells[1] != QByteArray::number(v) || cells[2] != QString::number(float(v) / 100.0f).toLatin1()
            || cells[3 + 3 + 20 + 30 + 29] != current.toLatin1())
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(r).arg(QString::fromLatin1(lines[r + 1].left(80)))));
    }
}

// Runs the test slots with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TstCsvExport)
#include "tst_csvexport.moc"
