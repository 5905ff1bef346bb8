// The LD export read back by a reader written here from the file layout: header
// fields, record links and sample offsets, counts, samples against the log, user
// sensor names, the GPS channels, lap beacons and thinning, failures, and the same
// bytes whatever ran before or beside an export.
#include "GPS.h"
#include "InflateProgress.h"
#include "LdExporter.h"
#include "LdLaps.h"
#include "LogLapSearch.h"
#include "ShownText.h"
#include "TestSupport.h"
#include "TrackGenerator.h"
#include "TrackGeodesy.h"

#include "VlogBuilder.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <algorithm>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtEndian>
#include <QtTest>

namespace {

// ---- an independent reader of the LD layout ----

uint32_t u32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<uint32_t>(b.constData() + at); }
uint16_t u16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<uint16_t>(b.constData() + at); }
QString text(const QByteArray &b, qsizetype at, int width)
{
    const QByteArray f = b.mid(at, width);
    const qsizetype nul = f.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? f : f.left(nul));
}

struct LdChannel
{
    uint32_t prev = 0, next = 0, data = 0, count = 0;
    uint16_t number = 0, kind = 0, bytes = 0, rate = 0, decimals = 0;
    QString name, shortName, unit;
    QList<qint32> samples; // decoded as signed values
};

struct LdFile
{
    QByteArray raw;
    uint32_t channelCount = 0, firstRecord = 0, firstSample = 0;
    QList<LdChannel> channels;
    QString error;

    const LdChannel *byNumber(uint16_t n) const
    {
        for (const LdChannel &c : channels)
            if (c.number == n)
                return &c;
        return nullptr;
    }
};

// Follows the chain from the header's first record; checks the links both ways and
// that the samples lie back to back up to the end of the file.
LdFile readLd(const QByteArray &raw)
{
    LdFile f;
    f.raw = raw;
    if (raw.size() < 13384) {
        f.error = QStringLiteral("short header");
        return f;
    }
    f.channelCount = u32(raw, 86);
    f.firstRecord = u32(raw, 8);
    f.firstSample = u32(raw, 12);
    uint32_t at = f.channelCount ? f.firstRecord : 0;
    uint32_t prev = 0;
    uint32_t expectedData = f.firstSample;
    while (at != 0) {
        if (qsizetype(at) + 124 > raw.size() || f.channels.size() > 1000) {
            f.error = QStringLiteral("record out of the file");
            return f;
        }
        LdChannel c;
        c.prev = u32(raw, at);
        c.next = u32(raw, at + 4);
        c.data = u32(raw, at + 8);
        c.count = u32(raw, at + 12);
        c.number = u16(raw, at + 16);
        c.kind = u16(raw, at + 18);
        c.bytes = u16(raw, at + 20);
        c.rate = u16(raw, at + 22);
        c.decimals = u16(raw, at + 30);
        c.name = text(raw, at + 32, 32);
        c.shortName = text(raw, at + 64, 8);
        c.unit = text(raw, at + 72, 12);
        if (c.prev != prev || c.data != expectedData || (c.bytes != 2 && c.bytes != 4)
            || u16(raw, at + 24) != 0 || u16(raw, at + 26) != 1 || u16(raw, at + 28) != 1
            || raw.mid(at + 84, 40) != QByteArray(40, '\0')) {
            f.error = QStringLiteral("bad record %1").arg(f.channels.size());
            return f;
        }
        if (qsizetype(c.data) + qsizetype(c.count) * c.bytes > raw.size()) {
            f.error = QStringLiteral("samples out of the file");
            return f;
        }
        for (uint32_t i = 0; i < c.count; ++i) {
            const char *p = raw.constData() + c.data + qsizetype(i) * c.bytes;
            c.samples.append(c.bytes == 4 ? qFromLittleEndian<qint32>(p) : qFromLittleEndian<qint16>(p));
        }
        expectedData = c.data + c.count * c.bytes;
        prev = at;
        at = c.next;
        f.channels.append(c);
    }
    if (uint32_t(f.channels.size()) != f.channelCount)
        f.error = QStringLiteral("chain holds %1 records, header says %2").arg(f.channels.size()).arg(f.channelCount);
    else if (qsizetype(expectedData) != raw.size())
        f.error = QStringLiteral("file ends at %1, samples at %2").arg(raw.size()).arg(expectedData);
    return f;
}

QList<qint32> int16Samples(const QByteArray &block)
{
    QList<qint32> out;
    for (qsizetype i = 0; i + 1 < block.size(); i += 2)
        out.append(qFromLittleEndian<qint16>(block.constData() + i));
    return out;
}

// ---- fixtures ----

LogExportSnapshot snapshot()
{
    LogExportSnapshot s;
    const auto builtin = [&s](int id, int number, const char *name, const char *shortName, const char *unit,
                              bool isFloat) {
        LogExportSensor &e = s.sensors[size_t(id)];
        e.present = true;
        e.isFloat = isFloat;
        e.exportChannelId = number;
        e.exportName = QString::fromUtf8(name);
        e.exportShortName = QString::fromUtf8(shortName);
        e.exportUnit = QString::fromUtf8(unit);
    };
    builtin(1, 0x10000 + 38, "Engine RPM", "RPM", "rpm", false);
    builtin(2, 10, "Oil Pressure", "Oil P", "bar", true);
    builtin(3, 11, "A very long channel name that does not fit", "LongShortName", "kilopascals!", false);
    for (int id = 100; id <= 131; ++id) {
        LogExportSensor &e = s.sensors[size_t(id)];
        e.present = e.custom = true;
        e.exportChannelId = 9999;
        e.exportUnit = QStringLiteral("Unit");
    }
    s.veskoSerialNum = 4321;
    return s;
}

VlogBuilder::Channel sensor(uint8_t id, uint32_t samples, const char *name = "", char flag = 0)
{
    return {id, VlogBuilder::sensorTrace(samples, id), {}, flag, QByteArray(name)};
}

struct Written
{
    int result = 0;
    QByteArray file;
    QStringList messages;
    QList<uint> progress;
    int hideBusy = 0;
    QStringList finished;
};

Written exportLog(const QByteArray &vlog, const QString &outName = QStringLiteral("test.ld"),
                  const LogExportSnapshot &snap = snapshot())
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.vlog"));
    const QString out = dir.filePath(outName);
    QFile f(in);
    if (f.open(QIODevice::WriteOnly))
        f.write(vlog);
    f.close();
    LdExporter e;
    Written w;
    QObject::connect(&e, &LdExporter::showInfoMessage, [&w](const QString &t) { w.messages << t; });
    QObject::connect(&e, &LdExporter::progressMoving, [&w](uint p) { w.progress << p; });
    QObject::connect(&e, &LdExporter::hideBusy, [&w] { ++w.hideBusy; });
    QObject::connect(&e, &LdExporter::exportFinished, [&w](const QString &p) { w.finished << p; });
    w.result = e.convertVlogToLD(in, out, snap);
    QFile o(out);
    if (o.open(QIODevice::ReadOnly))
        w.file = o.readAll();
    return w;
}

// The file for parsed contents at a fixed moment (byte-for-byte comparisons).
QByteArray buildLd(const QByteArray &vlog, const LogExportSnapshot &snap = snapshot())
{
    const QByteArray content = qUncompress(vlog);
    VlogContents log;
    if (VlogReader::parse(content, log) != VlogReader::Ok)
        return {};
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    const QDateTime at(QDate(2024, 5, 12), QTime(14, 3, 59));
    if (!LdExporter::writeLd(log, snap, QStringLiteral("run.ld"), at, buf))
        return {};
    return buf.data();
}

// A drive at 25 Hz round a circle, `seconds` long, its start line in the header;
// `clock`: the GPS clock's pace against the samples' (below 1: laps are thinned).
VlogBuilder::Log circleDrive(uint32_t seconds, double clock)
{
    VlogBuilder::Log log;
    log.rate = 25;
    log.samples = 25 * seconds;
    log.startLat = float(55.75 + 190 / 111320.0);
    log.startLon = 37.6f;
    log.startCourse = 90.0f;
    log.channels = {{202, VlogBuilder::gpsDrive(log.samples, 25, 3, clock), {}, 0, {}}};
    return log;
}

using TrackGenerator::Circuit;

// A log of a lapping car at `rate` Hz whose header holds the start line, with a
// sensor whose sample k holds k (so thinning shows which samples went).
QByteArray lapLog(int rate, int declaredRate, const QList<double> &farSpeeds, QByteArray *gpsOut = nullptr,
                 const TrackGenerator::Options &options = {})
{
    const Circuit c;
    const TrackGenerator::Track track =
        TrackGenerator::generate(c, TrackGenerator::Plan::laps(c, 30, farSpeeds), options);
    const QByteArray gps = track.atLogRate(rate);
    const uint32_t s = uint32_t(gps.size() / 80);
    VlogBuilder::Log log;
    log.rate = uint8_t(declaredRate);
    log.samples = s;
    log.startLat = float(c.lat);
    log.startLon = float(c.lon);
    log.startCourse = float(c.course);
    QList<int> index;
    for (uint32_t k = 0; k < s; ++k)
        index << int(k % 30000);
    log.channels = {{1, VlogBuilder::int16Block(index), {}, 0, {}},
                    {202, gps, {}, 0, {}},
                    {204, VlogBuilder::int16Block(index), {}, 0, {}}};
    if (gpsOut)
        *gpsOut = gps;
    return VlogBuilder::file(log);
}

} // namespace

class TstLdExport : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void header();
    void userSensorNames();
    void failures_data();
    void failures();
    void gpsChannelValues();
    void thinSamples_data();
    void thinSamples();
    void lapBeacons();
    void beaconValidity_data();
    void beaconValidity();
    void lapsAndThinningInFile();
    void lapChannelsAsOneReplayPerChannel_data();
    void lapChannelsAsOneReplayPerChannel();
    void sameBytesWhateverRanBefore();
    void sameBytesAsBefore_data();
    void sameBytesAsBefore();
    void lapsAcrossMidnight_data();
    void lapsAcrossMidnight();
    void searchWhileReading_data();
    void searchWhileReading();
};

void TstLdExport::layout_data()
{
    QTest::addColumn<QList<int>>("ids");          // channels of the log, in file order
    QTest::addColumn<QList<int>>("mismatched");   // of those, ids whose block is one sample short
    QTest::addColumn<QList<int>>("numbers");      // channel numbers expected, in record order
    QTest::newRow("two sensors") << QList<int>{1, 2} << QList<int>{} << QList<int>{38, 10};
    QTest::newRow("sensor and time") << QList<int>{1, 200} << QList<int>{} << QList<int>{38};
    QTest::newRow("pdm and time left out") << QList<int>{2, 203, 1, 200} << QList<int>{} << QList<int>{10, 38};
    QTest::newRow("mismatched sensor left out") << QList<int>{1, 2, 3} << QList<int>{2} << QList<int>{38, 11};
    QTest::newRow("unknown id left out") << QList<int>{1, 50, 2} << QList<int>{} << QList<int>{38, 10};
    QTest::newRow("gain/loss last") << QList<int>{204, 1} << QList<int>{} << QList<int>{38, 10001};
}

void TstLdExport::layout()
{
    QFETCH(QList<int>, ids);
    QFETCH(QList<int>, mismatched);
    QFETCH(QList<int>, numbers);
    const uint32_t s = 57;
    VlogBuilder::Log log;
    log.rate = 25;
    log.samples = s;
    QHash<int, QByteArray> blocks;
    for (int id : ids) {
        QByteArray b = id == 200 ? QByteArray(s * 8, '\x11')
                       : id == 203 ? VlogBuilder::pdmRun(s)
                                   : VlogBuilder::sensorTrace(s, id);
        if (mismatched.contains(id))
            b.chop(2);
        blocks.insert(id, b);
        log.channels.append({uint8_t(id), b, {}, 0, {}});
    }
    const Written w = exportLog(VlogBuilder::file(log));
    QCOMPARE(w.result, 1);
    const LdFile f = readLd(w.file);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    const int n = int(numbers.size());
    QCOMPARE(int(f.channelCount), n);
    QCOMPARE(f.firstRecord, 13384u);
    QCOMPARE(f.firstSample, uint32_t(13384 + 124 * n));
    QCOMPARE(w.file.size(), qsizetype(13384 + 124 * n + 2 * n * s));
    for (int k = 0; k < n; ++k) {
        const LdChannel &c = f.channels.at(k);
        QCOMPARE(int(c.number), numbers.at(k));
        QCOMPARE(c.prev, k == 0 ? 0u : uint32_t(13384 + 124 * (k - 1)));
        QCOMPARE(c.next, k == n - 1 ? 0u : uint32_t(13384 + 124 * (k + 1)));
        QCOMPARE(c.count, s);
        QCOMPARE(c.rate, uint16_t(25));
        QCOMPARE(c.kind, uint16_t(3));
        const int id = c.number == 38 ? 1 : c.number == 10 ? 2 : c.number == 11 ? 3 : 204;
        QCOMPARE(c.samples, int16Samples(blocks.value(id)));
        if (c.number == 10001) {
            QCOMPARE(c.name, QStringLiteral("GainLoss_Dash"));
            QCOMPARE(c.shortName, QStringLiteral("GL_Dash"));
            QCOMPARE(c.unit, QString());
            QCOMPARE(c.decimals, uint16_t(3));
        }
    }
    // The records as the catalogue gives them: texts cut to their fields, the low
    // 16 bits of the channel number, 2 decimals for hundredths.
    if (const LdChannel *rpm = f.byNumber(38)) {
        QCOMPARE(rpm->name, QStringLiteral("Engine RPM"));
        QCOMPARE(rpm->decimals, uint16_t(0));
    }
    if (const LdChannel *oil = f.byNumber(10)) {
        QCOMPARE(oil->decimals, uint16_t(2));
        QCOMPARE(oil->unit, QStringLiteral("bar"));
    }
    if (const LdChannel *lng = f.byNumber(11)) {
        QCOMPARE(lng->name, QStringLiteral("A very long channel name that d"));
        QCOMPARE(lng->shortName, QStringLiteral("LongSho"));
        QCOMPARE(lng->unit, QStringLiteral("kilopascals")); // 11 bytes and the NUL
    }
    QCOMPARE(w.progress.first(), 1u);
    QCOMPARE(w.progress.last(), 100u);
    QCOMPARE(w.hideBusy, 1);
    QCOMPARE(w.finished.size(), 1);
    QVERIFY(w.messages.isEmpty());
}

void TstLdExport::header()
{
    VlogBuilder::Log log;
    log.rate = 10;
    log.samples = 3;
    log.channels = {sensor(1, 3), sensor(2, 3)};
    const QByteArray vlog = VlogBuilder::file(log);

    const Written w = exportLog(vlog, QStringLiteral("test.ld"));
    const QByteArray &h = w.file;
    QCOMPARE(w.result, 1);
    QCOMPARE(u32(h, 0), 64u);
    QCOMPARE(u32(h, 36), 1762u);
    QCOMPARE(u32(h, 66), 1000000u);
    QCOMPARE(u32(h, 70), 12007u);
    QCOMPARE(text(h, 74, 8), QStringLiteral("ADL"));
    QCOMPARE(u16(h, 84), uint16_t(128));
    QCOMPARE(u16(h, 90), uint16_t(100));
    QCOMPARE(u16(h, 92), uint16_t(1));
    QVERIFY(QDate::fromString(text(h, 94, 16), QStringLiteral("dd/MM/yyyy")).isValid());
    QCOMPARE(text(h, 94, 16).size(), 10);
    QVERIFY(QTime::fromString(text(h, 126, 16), QStringLiteral("hh:mm:ss")).isValid());
    const struct
    {
        int at, width;
        const char *value;
    } fields[] = {{158, 64, "Driver"},  {222, 64, "Vesko 4321"}, {350, 64, "Place"},     {1572, 64, "shortComment"},
                  {1762, 64, "event"},  {1826, 64, "test.ld"},   {1890, 1024, "Comment"}, {4918, 3102, "venue2"},
                  {8020, 64, "car2"},   {8084, 132, "carDesc"},  {8216, 64, "car3"}};
    for (const auto &fd : fields) {
        QCOMPARE(text(h, fd.at, fd.width), QString::fromUtf8(fd.value));
        const QByteArray rest = h.mid(fd.at + qstrlen(fd.value), fd.width - int(qstrlen(fd.value)));
        QCOMPARE(rest, QByteArray(rest.size(), '\0'));
    }

    // A Cyrillic output name is written transliterated: the file keeps to ASCII.
    const Written cyr = exportLog(vlog, QStringLiteral("Заезд 1.ld"));
    QCOMPARE(cyr.result, 1);
    QCOMPARE(text(cyr.file, 1826, 64), QStringLiteral("Zaezd 1.ld"));
    QCOMPARE(cyr.finished.value(0).section(u'/', -1), QStringLiteral("Заезд 1.ld"));
}

void TstLdExport::userSensorNames()
{
    const uint32_t s = 9;
    VlogBuilder::Log log;
    log.rate = 10;
    log.samples = s;
    // 100 is mismatched and not exported; 101 and 103 keep their own names and flags.
    VlogBuilder::Channel broken = sensor(100, s, "Сломан", 1);
    broken.block.chop(2);
    log.channels = {broken, sensor(101, s, "Давление", 1), sensor(1, s), sensor(103, s, "Вода", 0)};
    const Written w = exportLog(VlogBuilder::file(log));
    QCOMPARE(w.result, 1);
    const LdFile f = readLd(w.file);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    QCOMPARE(f.channels.size(), 3);
    const LdChannel &p = f.channels.at(0);
    QCOMPARE(p.number, uint16_t(9999));
    QCOMPARE(p.name, QStringLiteral("Davlenie"));
    QCOMPARE(p.shortName, QStringLiteral("Davleni"));
    QCOMPARE(p.unit, QStringLiteral("Unit"));
    QCOMPARE(p.decimals, uint16_t(2));
    QCOMPARE(p.samples, int16Samples(VlogBuilder::sensorTrace(s, 101)));
    const LdChannel &v = f.channels.at(2);
    QCOMPARE(v.name, QStringLiteral("Voda"));
    QCOMPARE(v.decimals, uint16_t(0));
    QCOMPARE(v.samples, int16Samples(VlogBuilder::sensorTrace(s, 103)));

    // An old-format log carries no user-sensor names: the sensor's own name stands in.
    VlogBuilder::Log old;
    old.version = 0;
    old.rate = 10;
    old.samples = s;
    old.channels = {sensor(1, s), sensor(102, s)};
    LogExportSnapshot snap = snapshot();
    snap.sensors[102].shortSensorName = QStringLiteral("Масло");
    const Written o = exportLog(VlogBuilder::file(old), QStringLiteral("old.ld"), snap);
    QCOMPARE(o.result, 1);
    const LdFile of = readLd(o.file);
    QVERIFY2(of.error.isEmpty(), qPrintable(of.error));
    QCOMPARE(of.channels.size(), 2);
    QCOMPARE(of.channels.at(1).name, QStringLiteral("Maslo"));
    QCOMPARE(of.channels.at(1).samples, int16Samples(VlogBuilder::sensorTrace(s, 102)));
}

void TstLdExport::failures_data()
{
    QTest::addColumn<QByteArray>("vlog");
    QTest::addColumn<QStringList>("messages");
    VlogBuilder::Log one;
    one.samples = 4;
    one.channels = {sensor(1, 4)};
    QTest::newRow("one channel") << VlogBuilder::file(one) << QStringList{QStringLiteral("пустой лог")};
    QTest::newRow("not a log") << QByteArray("not a log at all")
                               << QStringList{QStringLiteral("Похоже файл поврежден"), QStringLiteral("Ошибка #EL101")};
}

void TstLdExport::failures()
{
    // Every failure ends the busy state and leaves the user's earlier file as it was.
    QFETCH(QByteArray, vlog);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.vlog"));
    const QString out = dir.filePath(QStringLiteral("old.ld"));
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const auto earlierFileKept = [&out] {
        QFile f(out);
        return f.open(QIODevice::ReadOnly) && f.readAll() == "earlier export";
    };
    write(in, vlog);
    write(out, "earlier export");
    LdExporter e;
    QSignalSpy shown(&e, &LdExporter::showInfoMessage);
    QSignalSpy finished(&e, &LdExporter::exportFinished);
    QSignalSpy busyHidden(&e, &LdExporter::hideBusy);
    QSignalSpy progress(&e, &LdExporter::progressMoving);
    QCOMPARE(e.convertVlogToLD(in, out, snapshot()), 0);
    QStringList texts;
    for (const auto &args : shown)
        texts << args.at(0).toString();
    QCOMPARE(texts, messages);
    QCOMPARE(finished.count(), 0);
    QVERIFY(earlierFileKept());
    QVERIFY(busyHidden.count() >= 1);
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.at(0).at(0).toUInt(), 100u);

    // A file that cannot be created: the permission message, no file, busy state over.
    VlogBuilder::Log two;
    two.samples = 2;
    two.channels = {sensor(1, 2), sensor(2, 2)};
    write(in, VlogBuilder::file(two));
    shown.clear();
    busyHidden.clear();
    progress.clear();
    QCOMPARE(e.convertVlogToLD(in, dir.filePath(QStringLiteral("missing/dir/x.ld")), snapshot()), 0);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Похоже нет прав для создания файлов"));
    QVERIFY(busyHidden.count() >= 1);
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.at(0).at(0).toUInt(), 100u);
    QVERIFY(earlierFileKept());

    // A disk that fills up (files of this process may not grow past 4 KiB): said so,
    // the earlier file kept, no temporary left.
    shown.clear();
    finished.clear();
    int result;
    {
        const TestSupport::FileSizeCap cap(4096);
        QVERIFY(cap.active());
        result = e.convertVlogToLD(in, out, snapshot());
    }
    QCOMPARE(result, 0);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(ShownText::plain(shown.at(0).at(0).toString()), QStringLiteral("Ошибка записи файла: недостаточно места на диске\n") + out);
    QVERIFY(earlierFileKept());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"in.vlog", "old.ld"}));
}

void TstLdExport::gpsChannelValues()
{
    // 55°30.5' N, 37°36.25' E, 12:34:56.789 on 12.05.24, 10 knots, course 123.45.
    VlogBuilder::GpsFix g;
    g.hour = 12, g.minute = 34, g.second = 56, g.microsecond = 789000;
    g.latRaw = 55305000, g.latDiv = 10000;
    g.lonRaw = -373625, g.lonDiv = 100;
    g.speedRaw = 1000, g.speedDiv = 100;
    g.courseRaw = 12345, g.courseDiv = 100;
    g.day = 12, g.month = 5, g.year = 24;
    g.satellites = 11;
    g.altitude = -52;
    VlogBuilder::GpsFix none = g;
    none.latDiv = none.lonDiv = none.speedDiv = none.courseDiv = 0;

    VlogBuilder::Log log;
    log.rate = 10;
    log.samples = 2;
    log.channels = {sensor(1, 2), {202, VlogBuilder::gpsRecord(g) + VlogBuilder::gpsRecord(none), {}, 0, {}}};
    const Written w = exportLog(VlogBuilder::file(log));
    QCOMPARE(w.result, 1);
    const LdFile f = readLd(w.file);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    QCOMPARE(f.channels.size(), 12);

    const double lat = double(55.0f + 30.5f / 60.0f); // as the fix decodes, in single precision
    const struct
    {
        uint16_t number;
        const char *name, *shortName, *unit;
        uint16_t kind, decimals;
        qint32 first, second;
    } expected[] = {
        {8067, "GPS Sats Used", "GPSSats", "", 5, 0, 11, 11},
        {8099, "GPS Altitude", "GPS Alt", "m", 5, 1, -52, -52},
        {8112, "GPS Latitude", "GPSLat", "deg", 5, 7, qint32(lat * 1e7), 0},
        {8113, "GPS Longitude", "GPSLong", "deg", 5, 7, qint32(double(-(37.0f + 36.25f / 60.0f)) * 1e7), 0},
        {8115, "GPS Heading", "GPSHead", "deg", 5, 2, qint32(123.45f * 100), 0},
        {8116, "GPS Time", "GPSTime", "", 5, 3, 123456789, 123456789},
        {8117, "GPS Date", "GPSDate", "", 5, 0, 120524, 120524},
        {8162, "GPS Speed", "GPS Spd", "km/h", 5, 1, 185, 0},
        {110, "Beacon", "Beacon", "", 0, 0, 2, 2},
        {10000, "GainLoss_Log", "GL_Log", "", 3, 3, 0, 0},
        {125, "Lap Distance", "Lap Dis", "m", 3, 0, 0, 0},
    };
    QCOMPARE(expected[2].first, 555083351);
    for (int k = 0; k < 11; ++k) {
        const LdChannel &c = f.channels.at(k + 1);
        const auto &e = expected[k];
        QCOMPARE(c.number, e.number);
        QCOMPARE(c.name, QString::fromLatin1(e.name));
        QCOMPARE(c.shortName, QString::fromLatin1(e.shortName));
        QCOMPARE(c.unit, QString::fromLatin1(e.unit));
        QCOMPARE(c.kind, e.kind);
        QCOMPARE(c.bytes, uint16_t(e.kind == 5 ? 4 : 2));
        QCOMPARE(c.decimals, e.decimals);
        QCOMPARE(c.samples, (QList<qint32>{e.first, e.second}));
    }
}

void TstLdExport::thinSamples_data()
{
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("end");
    QTest::addColumn<int>("drop");
    QTest::addColumn<QList<uint>>("dropped"); // indices left out
    QList<uint> of19;
    for (uint i = 1000; i < 2000; ++i)
        if (i % 19 == 0)
            of19 << i;
    QTest::newRow("1000 samples, 50 to drop: multiples of 19") << 1000u << 2000u << 50 << of19;
    QTest::newRow("25 Hz lap, 2 to drop: multiples of 766") << 1000u << 2535u << 2 << QList<uint>{1532, 2298};
    QTest::newRow("nothing to drop") << 0u << 100u << 0 << QList<uint>{};
    QTest::newRow("step below 2 keeps all") << 0u << 10u << 6 << QList<uint>{};
    QTest::newRow("empty range") << 10u << 10u << 3 << QList<uint>{};
}

void TstLdExport::thinSamples()
{
    QFETCH(uint, start);
    QFETCH(uint, end);
    QFETCH(int, drop);
    QFETCH(QList<uint>, dropped);
    QList<int> values;
    for (uint i = 0; i < 3000; ++i)
        values << int(i);
    const QByteArray in = VlogBuilder::int16Block(values);
    QList<qint32> expected;
    for (uint i = start; i < end; ++i)
        if (!dropped.contains(i))
            expected << qint32(i);
    QCOMPARE(int16Samples(LdLaps::thinSamples(in, start, end, drop, 2)), expected);
    QVERIFY(LdLaps::thinSamples(in, start, end, drop, 4).isEmpty());
}

void TstLdExport::lapBeacons()
{
    // 25 Hz: a lap start seen at sample 1037 (41.48 s) marks the second from 41 s,
    // sample 1025, and carries the rest of the second less the crossing offset.
    QList<LdLaps::LapBeacon> beacons(1);
    beacons[0].sampleIndex = 1037;
    beacons[0].crossingOffset = 30.7;
    QList<int16_t> samples(1100, 2);
    LdLaps::injectLapBeacons(beacons, 25, samples);
    QCOMPARE(beacons[0].sampleIndex, 1025u);
    QCOMPARE(samples[1024], int16_t(2));
    QCOMPARE(samples[1025], int16_t(-10000));
    QCOMPARE(samples[1026], int16_t(-32767));
    QCOMPARE(samples[1027], int16_t(16384 + 449 + 1000)); // 480 ms less 30.7, truncated
    QCOMPARE(samples[1028], int16_t(2));

    // A start in the last sample: the marker fits, what follows it is skipped.
    QList<LdLaps::LapBeacon> late(1);
    late[0].sampleIndex = 25;
    QList<int16_t> shortChannel(26, 2);
    LdLaps::injectLapBeacons(late, 25, shortChannel);
    QCOMPARE(shortChannel.size(), 26);
    QCOMPARE(shortChannel[25], int16_t(-10000));
}

void TstLdExport::beaconValidity_data()
{
    QTest::addColumn<QList<bool>>("valid");      // isLapValid of each lap
    QTest::addColumn<QList<int>>("lapMs");       // lap times
    QTest::addColumn<QList<int>>("markers");     // at the lap starts after the first
    // Lap starts every 60 s at 10 Hz: f = L - 60000.
    QTest::newRow("valid, invalid, valid") << QList<bool>{true, false, true} << QList<int>{60000, 0, 60000}
                                           << QList<int>{-9999, -10000, -9999};
    QTest::newRow("difference 8150 is valid") << QList<bool>{true} << QList<int>{68150} << QList<int>{-9999};
    QTest::newRow("difference 8151 is not") << QList<bool>{true} << QList<int>{68151} << QList<int>{-10001};
}

void TstLdExport::beaconValidity()
{
    QFETCH(QList<bool>, valid);
    QFETCH(QList<int>, lapMs);
    QFETCH(QList<int>, markers);
    QList<LdLaps::LapBeacon> beacons(valid.size() + 1);
    QList<QVariantMap> laps;
    for (qsizetype j = 0; j < beacons.size(); ++j) {
        beacons[j].sampleIndex = uint32_t(600 * j);
        beacons[j].subSecond = 1000;
    }
    for (qsizetype j = 0; j < valid.size(); ++j)
        laps.append({{QStringLiteral("isLapValid"), valid[j]},
                     {QStringLiteral("lapTimeMsecs"), QVariant::fromValue<uint>(uint(lapMs[j]))}});
    QList<int16_t> samples(600 * int(beacons.size()), 2);
    LdLaps::recomputeGainLoss(beacons, 10, laps, samples);
    for (qsizetype j = 0; j < markers.size(); ++j) {
        QCOMPARE(int(beacons[j + 1].marker), markers[j]);
        QCOMPARE(int(samples[600 * (j + 1)]), markers[j]);
        const int f = lapMs[j] - 60000;
        QCOMPARE(int(samples[600 * (j + 1) + 2]), markers[j] > (j ? markers[j - 1] : -10000) ? 1000 + f : 1000);
    }
    QCOMPARE(int(samples[0]), 2); // the first start is the injection's business
}

void TstLdExport::lapsAndThinningInFile()
{
    // Fixes at 10 Hz in a 25 Hz log, three laps. Declared as 25 Hz, no lap is
    // longer by its samples than by the GPS clock: nothing thinned. Declared as
    // 24 Hz, every lap holds about 4 % more samples than its time accounts for.
    for (const int declared : {25, 24}) {
        QByteArray gps;
        const QByteArray vlog = lapLog(25, declared, {25, 28, 26}, &gps);
        const uint32_t s = uint32_t(gps.size() / 80);
        const Written w = exportLog(vlog);
        QCOMPARE(w.result, 1);
        const LdFile f = readLd(w.file);
        QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
        QCOMPARE(f.channels.size(), 1 + 11 + 1);
        const uint32_t n = f.channels.first().count;
        for (const LdChannel &c : f.channels)
            QCOMPARE(c.count, n);
        const QList<qint32> kept = f.channels.first().samples; // original sample indices
        QCOMPARE(f.channels.last().samples, kept);               // gain/loss thinned alike

        // Every GPS channel stays aligned with the sensor: the fix at each kept index.
        const LdChannel *time = f.byNumber(8116);
        QVERIFY(time);
        for (uint32_t j = 0; j < n; j += 97) {
            const GpsFixRecord g = GpsFixRecord::fromBytes(gps.constData() + 80 * qsizetype(kept[j]));
            QCOMPARE(time->samples[j], g.hour * 10000000 + g.minute * 100000 + g.second * 1000 + g.microsecond / 1000);
        }

        // Lap starts: the first -10000, then one more per valid lap, each at a whole
        // second of log time with the tag after it.
        const LdChannel *beacon = f.byNumber(110);
        QVERIFY(beacon);
        QList<int> starts;
        for (uint32_t j = 0; j < n; ++j)
            if (beacon->samples[j] <= -10000 + 10 && beacon->samples[j] >= -10000 - 10)
                starts << int(j);
        QCOMPARE(starts.size(), 4);
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(beacon->samples[starts[k]], -10000 + k);
            QCOMPARE(beacon->samples[starts[k] + 1], -32767);
            if (declared == 25)
                QCOMPARE(starts[k] % 25, 0);
        }
        // Lap distance restarts at each lap start and grows within a lap.
        const LdChannel *dist = f.byNumber(125);
        QVERIFY(dist);
        QVERIFY(dist->samples[starts[2] + declared * 10] > 200);
        qint32 nearStart = 100000;
        for (int j = starts[2]; j < starts[2] + declared + 2; ++j)
            nearStart = qMin(nearStart, dist->samples[j]);
        QVERIFY(nearStart < 40);

        if (declared == 25) {
            QCOMPARE(n, s);
        } else {
            QVERIFY(n < s);
            QVERIFY(n > s - s / 10);
            // Left-out indices lie evenly spaced inside the laps.
            QList<int> gone;
            for (uint32_t j = 1; j < n; ++j)
                for (int i = kept[j - 1] + 1; i < kept[j]; ++i)
                    gone << i;
            QCOMPARE(uint32_t(gone.size()), s - n);
            QVERIFY(gone.first() > 0 && uint32_t(gone.last()) < s - 1);
        }
    }
}

void TstLdExport::lapChannelsAsOneReplayPerChannel_data()
{
    QTest::addColumn<QByteArray>("vlog");
    QTest::addColumn<QByteArray>("earlier"); // the log whose laps set the reference lap
    QTest::addColumn<QList<int>>("changedIn"); // replays that replace the reference lap
    QTest::addColumn<bool>("inPieces"); // the first replay can be cut at the lap search's lap starts
    const QByteArray laps = lapLog(25, 25, {25, 28, 26, 24});
    QTest::newRow("laps") << laps << laps << QList<int>{} << true;
    const QByteArray thinned = lapLog(25, 24, {25, 28, 26, 24});
    QTest::newRow("thinned laps") << thinned << thinned << QList<int>{} << false;
    QTest::newRow("a lap faster than the reference") << laps << lapLog(25, 25, {20, 21}) << QList<int>{0} << false;
    // Fixes half a second apart: the first ones of a lap are farther than the search's
    // fresh start from the line, so a piece learns the reference point it goes on
    // from only from the piece before.
    const QByteArray slow = lapLog(2, 2, {25, 28, 26, 24});
    QTest::newRow("two fixes a second") << slow << slow << QList<int>{} << true;
    // Over an hour at 25 Hz, thinned: several windows of the gain/loss replay.
    VlogBuilder::Log drive = circleDrive(3600, 0.97);
    const QByteArray long_ = VlogBuilder::file(drive);
    QTest::newRow("an hour, thinned") << long_ << long_ << QList<int>{} << false;
    // The same hour on a true clock: nothing thinned, many laps.
    drive.channels = {{202, VlogBuilder::gpsDrive(drive.samples, 25, 3, 1.0), {}, 0, {}}};
    const QByteArray hour = VlogBuilder::file(drive);
    QTest::newRow("an hour") << hour << hour << QList<int>{} << true;
    // Dated fixes that run across midnight into the next month, and a drop of the
    // running lap in the middle of the drive (a minute without fixes).
    VlogBuilder::Log night = drive;
    night.samples = 25 * 1800;
    QByteArray track = VlogBuilder::gpsDrive(night.samples, 25, 3, 1.0);
    for (qsizetype i = 0; i < night.samples; ++i) {
        char *r = track.data() + i * GpsFixRecord::kSize;
        GpsFixRecord f = GpsFixRecord::fromBytes(r);
        const qint64 ms = qint64(i) * 40 + (i > night.samples / 2 ? 61000 : 0) + (23 * 3600 + 50 * 60) * 1000LL;
        const QDateTime at = QDateTime(QDate(2024, 1, 31), QTime(0, 0), QTimeZone::utc()).addMSecs(ms);
        f.year = at.date().year() - 2000;
        f.month = at.date().month();
        f.day = at.date().day();
        f.hour = at.time().hour();
        f.minute = at.time().minute();
        f.second = at.time().second();
        f.microsecond = at.time().msec() * 1000;
        std::memcpy(r, f.toBytes().constData(), GpsFixRecord::kSize);
    }
    night.channels = {{202, track, {}, 0, {}}};
    const QByteArray nightLog = VlogBuilder::file(night);
    QTest::newRow("across midnight, with a gap") << nightLog << nightLog << QList<int>{} << true;
}

void TstLdExport::lapChannelsAsOneReplayPerChannel()
{
    // The derived lap channels as the export worked them out before it shared one
    // replay among them: a replay per channel, in record order, each from a fresh
    // running lap, with every geodesic worked out as the replay meets it.
    QFETCH(QByteArray, vlog);
    QFETCH(QByteArray, earlier);
    QFETCH(QList<int>, changedIn);
    QFETCH(bool, inPieces);
    struct Parsed
    {
        QByteArray content;
        VlogContents log;
        GpsTrackView whole;
        TrackGeodesy geodesy;
    };
    GPS lined; // the start line every run here uses
    const auto parse = [&lined](const QByteArray &file, Parsed &p) {
        p.content = qUncompress(file);
        QCOMPARE(VlogReader::parse(p.content, p.log), VlogReader::Ok);
        const qsizetype gps = p.log.channelIds.indexOf(char(202));
        p.whole = GpsTrackView(p.log.channelData.at(gps), qsizetype(p.log.samplesCount));
        StartLineChoice::choose(p.log.version, p.log.startLat, p.log.startLon, p.log.startCourse, 0, 0, 0)
            .applyTo(lined);
        p.geodesy = TrackGeodesy::compute(p.whole, 2, lined.startCircle());
    };
    Parsed now, before;
    parse(vlog, now);
    parse(earlier, before);
    const VlogContents &log = now.log;
    // The laps of the earlier log leave their best lap as the reference lap.
    const auto prepared = [&](GPS &timer) {
        StartLineChoice::choose(log.version, log.startLat, log.startLon, log.startCourse, 0, 0, 0).applyTo(timer);
        QList<LdLaps::LapSegment> segments;
        return LdLaps::segmentLaps(timer, before.whole, before.geodesy, log.rate, segments);
    };
    GPS segmenter;
    StartLineChoice::choose(log.version, log.startLat, log.startLon, log.startCourse, 0, 0, 0).applyTo(segmenter);
    QList<LdLaps::LapSegment> segments;
    LdLaps::LapStarts starts;
    // The lap starts of the thinned track, found beside the search.
    LdLaps::LapStarts thinnedStarts;
    LdLaps::ThinnedStarts beside(segmenter, now.log.channelData.at(now.log.channelIds.indexOf(char(202))),
                                 now.log.samplesCount, now.geodesy, 1, 2);
    // The pieces of the whole track's lap channels, a lap each, worked out while
    // the search runs, each against the reference lap of its time.
    LdLaps::PiecesAhead ahead(segmenter, now.whole, now.geodesy, 1, 2);
    const std::vector<uint32_t> kept =
        LdLaps::segmentLaps(segmenter, now.whole, now.geodesy, log.rate, segments, &starts, {&beside, &ahead, {}});
    QVERIFY(!kept.empty());
    const bool thinned = kept.size() != size_t(now.log.samplesCount);
    // Segments other than those the search handed over give nothing.
    {
        LdLaps::ThinnedStarts other(segmenter, now.log.channelData.at(now.log.channelIds.indexOf(char(202))),
                                    now.log.samplesCount, now.geodesy);
        for (const LdLaps::LapSegment &seg : segments)
            other.addSegment(seg);
        const QList<LdLaps::LapSegment> fewer = segments.mid(0, segments.size() - 1);
        LdLaps::LapStarts untouched;
        QCOMPARE(other.finish(fewer, LdLaps::keptIndices(fewer, now.log.samplesCount), untouched), false);
        QVERIFY(untouched.empty());
    }
    // A track none of whose laps loses a fix is cut at the search's own lap starts.
    QCOMPARE(beside.finish(segments, kept, thinnedStarts), thinned);
    if (thinned)
        QCOMPARE(thinnedStarts.size(), starts.size());
    else
        thinnedStarts = starts;
    const GpsTrackView t(log.channelData.at(log.channelIds.indexOf(char(202))), kept.data(), qsizetype(kept.size()));
    const qsizetype n = t.count();

    GPS reference;
    QVERIFY(!prepared(reference).empty());
    LdLaps::LapChannels expected;
    expected.beacon = QList<int16_t>(n, 2);
    expected.gainLoss = expected.lapDistance = QList<int16_t>(n, 0);
    QList<int> changed;
    const auto replay = [&](int pass, const std::function<void(qsizetype)> &perFix) {
        const quint64 replaced = reference.refLapReplacements();
        reference.resetCurrentLap();
        reference.clearLaps();
        for (qsizetype i = 0; i < n; ++i) {
            reference.processFix(t.rawFix(i));
            perFix(i);
        }
        if (reference.refLapReplacements() != replaced)
            changed << pass;
    };
    QList<LdLaps::LapBeacon> beacons;
    replay(0, [](qsizetype) {});
    replay(1, [&](qsizetype i) {
        const int e = reference.takeLapEvent();
        if (e != 2) {
            LdLaps::LapBeacon b;
            b.crossingOffset = e;
            b.sampleIndex = uint32_t(i);
            beacons.append(b);
        }
    });
    const QList<QVariantMap> laps = reference.lapsList();
    LdLaps::injectLapBeacons(beacons, log.rate, expected.beacon);
    LdLaps::recomputeGainLoss(beacons, log.rate, laps, expected.beacon);
    replay(2, [&](qsizetype i) { expected.gainLoss[i] = LdLaps::truncToInt16(reference.deltaToRefLap()); });
    replay(3, [&](qsizetype i) { expected.lapDistance[i] = LdLaps::truncToInt16(reference.lapDistance()); });
    QCOMPARE(changed, changedIn);
    QVERIFY(std::count(expected.gainLoss.cbegin(), expected.gainLoss.cend(), 0) < n / 2);

    // Tiny batches: most are cut before the search starts afresh and go on from the
    // one before, and the batches' buffers come round many times.
    const LdLaps::GainLossBatching tiny{8, 24};
    for (int threads : {1, 3}) {
        for (const LdLaps::GainLossBatching &batching : {LdLaps::GainLossBatching(), tiny}) {
            GPS timer;
            prepared(timer);
            const LdLaps::LapChannels got = LdLaps::lapChannels(timer, t, now.geodesy, log.rate, threads, batching);
            QCOMPARE(got.beacon, expected.beacon);
            QCOMPARE(got.gainLoss, expected.gainLoss);
            QCOMPARE(got.lapDistance, expected.lapDistance);
            QCOMPARE(got.replayPieces, 1);
        }
    }
    // The first replay in pieces cut at the lap search's lap starts: as many as the
    // threads make (four times over), and a piece per lap, each edge a lap start. A
    // thinned track is not the one the lap starts were found on, and a replay that
    // replaces the reference lap cannot keep it: both go back to one replay.
    QVERIFY(starts.size() > 2);
    qsizetype pieces = 0;
    const auto cutAt = [&](GPS &timer, const LdLaps::LapStarts &at, int threads, qsizetype fixes) {
        prepared(timer);
        const LdLaps::LapChannels got =
            LdLaps::lapChannels(timer, t, now.geodesy, log.rate, threads, {}, {&at, fixes});
        QCOMPARE(got.beacon, expected.beacon);
        QCOMPARE(got.gainLoss, expected.gainLoss);
        QCOMPARE(got.lapDistance, expected.lapDistance);
        pieces = got.replayPieces;
    };
    for (int threads : {1, 3}) {
        for (qsizetype fixes : {qsizetype(0), qsizetype(1)}) {
            GPS timer;
            cutAt(timer, starts, threads, fixes);
            if (!inPieces)
                QCOMPARE(pieces, 1);
            else if (fixes == 1)
                QCOMPARE(pieces, qsizetype(starts.size()) + 1);
            else
                QVERIFY(pieces > 1);
            // Cut at the thinned track's own lap starts instead, the replay of any
            // track is worked out in pieces, unless it replaces the reference lap.
            GPS cut;
            cutAt(cut, thinnedStarts, threads, fixes);
            QCOMPARE(pieces > 1, changedIn.isEmpty());
            QVERIFY(cut.runState().same(timer.runState()));
            // The timer is left as the one replay leaves it.
            GPS serial;
            prepared(serial);
            LdLaps::lapChannels(serial, t, now.geodesy, log.rate, threads);
            QVERIFY(timer.runState().same(serial.runState()));
            QCOMPARE(timer.lapsList(), laps);
        }
    }
    // The pieces worked out during the search: those against a reference lap that
    // a later lap replaced are worked out again; a thinned track is not theirs.
    GPS timer;
    prepared(timer);
    const LdLaps::LapChannels got =
        LdLaps::lapChannels(timer, t, now.geodesy, log.rate, 3, {}, {&starts, 1, &ahead});
    QCOMPARE(got.beacon, expected.beacon);
    QCOMPARE(got.gainLoss, expected.gainLoss);
    QCOMPARE(got.lapDistance, expected.lapDistance);
    QCOMPARE(got.replayPieces, inPieces ? qsizetype(starts.size()) + 1 : 1);
    // The reference lap changed while the search ran: some pieces, not all.
    if (inPieces)
        QVERIFY(got.piecesAgain > 0 && got.piecesAgain < got.replayPieces);
    QCOMPARE(timer.lapsList(), laps);
    // Those of the thinned track, over the very list they read.
    if (thinned) {
        const std::vector<uint32_t> own = beside.takeKept();
        QVERIFY(own == kept);
        const std::unique_ptr<LdLaps::PiecesAhead> thinnedAhead = beside.takePieces();
        QVERIFY(thinnedAhead);
        GPS other;
        prepared(other);
        const GpsTrackView overOwn(log.channelData.at(log.channelIds.indexOf(char(202))), own.data(),
                                   qsizetype(own.size()));
        const LdLaps::LapChannels fromThinned =
            LdLaps::lapChannels(other, overOwn, now.geodesy, log.rate, 3, {}, {&thinnedStarts, 1, thinnedAhead.get()});
        QCOMPARE(fromThinned.beacon, expected.beacon);
        QCOMPARE(fromThinned.gainLoss, expected.gainLoss);
        QCOMPARE(fromThinned.lapDistance, expected.lapDistance);
        QCOMPARE(fromThinned.replayPieces, changedIn.isEmpty() ? qsizetype(thinnedStarts.size()) + 1 : 1);
        QVERIFY(fromThinned.piecesAgain < fromThinned.replayPieces || !changedIn.isEmpty());
    }
}

void TstLdExport::sameBytesWhateverRanBefore()
{
    const QByteArray a = lapLog(25, 24, {25, 28, 26});
    const QByteArray b = lapLog(10, 10, {31, 27});
    const QByteArray alone = buildLd(a);
    QVERIFY(!alone.isEmpty());

    // After another log, and while exports of another log run beside it.
    QCOMPARE(buildLd(b).isEmpty(), false);
    QCOMPARE(buildLd(a), alone);
    QList<QFuture<QByteArray>> running;
    for (int i = 0; i < 3; ++i)
        running << QtConcurrent::run([&b] { return buildLd(b); });
    QCOMPARE(buildLd(a), alone);
    const QByteArray bAlone = buildLd(b);
    for (auto &fut : running)
        QCOMPARE(fut.result(), bAlone);

    // The lap search of a log gives the same map alone, after another log and while
    // an LD export runs.
    QTemporaryDir dir;
    const auto save = [&dir](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return dir.filePath(name);
    };
    const QString pa = save(QStringLiteral("a.vlog"), a), pb = save(QStringLiteral("b.vlog"), b);
    const QVariantMap mapAlone = LogLapSearch::findLapsInLog(pa, {}).map;
    QCOMPARE(mapAlone.value(QStringLiteral("lapsCount")).toLongLong(), 3);
    QVERIFY(LogLapSearch::findLapsInLog(pb, {}).map != mapAlone);
    QCOMPARE(LogLapSearch::findLapsInLog(pa, {}).map, mapAlone);
    QFuture<QByteArray> beside = QtConcurrent::run([&b] { return buildLd(b); });
    QCOMPARE(LogLapSearch::findLapsInLog(pa, {}).map, mapAlone);
    QCOMPARE(beside.result(), bAlone);
}

void TstLdExport::sameBytesAsBefore_data()
{
    // The SHA-256 of each file (at a fixed export moment) as the export wrote it
    // before its geodesics and lap passes were made faster: any change to a byte
    // of the laps, the thinning or the derived channels shows here.
    QTest::addColumn<QByteArray>("vlog");
    QTest::addColumn<bool>("startInSettings");
    QTest::addColumn<int>("lapStarts");
    QTest::addColumn<QByteArray>("sha256");
    QTest::newRow("three laps, 25 Hz")
        << lapLog(25, 25, {25, 28, 26}) << false << 4
        << QByteArray("e10f26f162bf48c2b503d0853fe90d2ba996fbce0a81d2cee6d5ea0aed15e566");
    QTest::newRow("four laps thinned")
        << lapLog(25, 24, {25, 28, 26, 24}) << false << 5
        << QByteArray("058170a534730a0c2551a7151fca1dd224915c95404eeff60ed7dce3525094b7");
    // A 50 Hz drive of over a hundred laps with three sensors and the dash's gain or
    // loss, start line in the header; and the same drive with the time module, the
    // start line from the settings and a sample clock 1 % fast, so that every lap
    // is thinned.
    const auto drive = [](bool header, double clock) {
        VlogBuilder::Log log;
        log.rate = 50;
        log.samples = 50 * 5000;
        if (header) {
            log.startLat = float(55.75 + 190 / 111320.0);
            log.startLon = 37.6f;
            log.startCourse = 90.0f;
        }
        for (uint8_t id : {1, 2, 3})
            log.channels.append({id, VlogBuilder::sensorTrace(log.samples, id), {}, 0, {}});
        log.channels.append({202, VlogBuilder::gpsDrive(log.samples, log.rate, 1, clock), {}, 0, {}});
        log.channels.append({header ? uint8_t(204) : uint8_t(200),
                             header ? VlogBuilder::sensorTrace(log.samples, 204, 500)
                                    : QByteArray(qsizetype(log.samples) * 8, '\0'),
                             {}, 0, {}});
        return VlogBuilder::file(log);
    };
    QTest::newRow("over a hundred laps")
        << drive(true, 1.0) << false << 100
        << QByteArray("9f4573f5927271d84a40a5e23a10dc384bd27a0b7cfaccedf8e6514eac32b01e");
    QTest::newRow("over a hundred laps thinned")
        << drive(false, 0.99) << true << 100
        << QByteArray("b699fb45c3310070d5e6a2ca4dab5280ff5508259c06846ff2743344e6680ee5");
}

void TstLdExport::sameBytesAsBefore()
{
    QFETCH(QByteArray, vlog);
    QFETCH(bool, startInSettings);
    QFETCH(int, lapStarts);
    QFETCH(QByteArray, sha256);
    LogExportSnapshot snap = snapshot();
    if (startInSettings) {
        snap.startPointLat = float(55.75 + 190 / 111320.0);
        snap.startPointLon = 37.6f;
        snap.startPointCourse = 90.0f;
    }
    const QByteArray ld = buildLd(vlog, snap);
    QVERIFY(!ld.isEmpty());
    // The laps are there: a marker tag after each lap start (at least as many).
    const LdFile f = readLd(ld);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    const LdChannel *beacon = f.byNumber(110);
    QVERIFY(beacon);
    QVERIFY(beacon->samples.count(-32767) >= lapStarts);
    QCOMPARE(QCryptographicHash::hash(ld, QCryptographicHash::Sha256).toHex(), sha256);
}

void TstLdExport::lapsAcrossMidnight_data()
{
    QTest::addColumn<QDate>("day");
    for (const QDate &day : TrackGenerator::daysBeforeMidnights())
        QTest::newRow(qPrintable(day.toString(Qt::ISODate))) << day;
}

// A session from 23:58:45 UTC whose second lap runs through midnight: lap starts,
// thinning, lap distance and gain/loss as for the same driving on 12 May at 10:00.
// Only the GPS time and date channels tell the days apart.
void TstLdExport::lapsAcrossMidnight()
{
    QFETCH(QDate, day);
    const TrackGenerator::Options late = TrackGenerator::lateSession(day);
    const LdFile got = readLd(buildLd(lapLog(25, 24, {30, 25, 33}, nullptr, late)));
    const LdFile midMonth = readLd(buildLd(lapLog(25, 24, {30, 25, 33})));
    QVERIFY2(got.error.isEmpty(), qPrintable(got.error));
    QCOMPARE(got.channels.size(), midMonth.channels.size());
    const LdChannel *beacon = midMonth.byNumber(110);
    QVERIFY(beacon);
    QCOMPARE(std::count(beacon->samples.begin(), beacon->samples.end(), -10000 + 3), 1); // three laps
    for (qsizetype i = 0; i < got.channels.size(); ++i) {
        const LdChannel &a = got.channels[i];
        if (a.number == 8116 || a.number == 8117)
            continue;
        QCOMPARE(a.number, midMonth.channels[i].number);
        QVERIFY2(a.samples == midMonth.channels[i].samples, qPrintable(a.name));
    }
}

QTEST_GUILESS_MAIN(TstLdExport)
#include "tst_ldexport.moc"

void TstLdExport::searchWhileReading_data()
{
    // The export of a file searches the track's laps while the file is inflated:
    // whatever the file, its bytes are those of the export of the parsed log.
    QTest::addColumn<QByteArray>("vlog");
    QTest::addColumn<bool>("exported");
    QTest::addColumn<bool>("followed"); // the search ran while reading, and to the end
    const QByteArray thinned = lapLog(25, 24, {25, 28, 26, 24});
    QTest::newRow("thinned laps") << thinned << true << true;
    QTest::newRow("laps") << lapLog(25, 25, {25, 28, 26}) << true << true;
    // The size prefix is only a hint: a stream longer than it says is inflated
    // again into a buffer of its length, one shorter leaves the buffer's end unused.
    QByteArray under = thinned;
    const quint32 size = qFromBigEndian<quint32>(thinned.constData());
    qToBigEndian<quint32>(size / 3, under.data());
    QTest::newRow("prefix says less") << under << true << false;
    QByteArray over = thinned;
    qToBigEndian<quint32>(size + 100000, over.data());
    QTest::newRow("prefix says more") << over << true << true;
    // A stream cut short: no file, whatever the search had seen.
    QTest::newRow("cut short") << thinned.left(thinned.size() * 2 / 3) << false << false;
    // Logs the search cannot follow: the old layout, a GPS block of another length
    // than the samples, two GPS channels (the first is the track).
    VlogBuilder::Log log = circleDrive(600, 0.97);
    log.channels.prepend(sensor(1, log.samples));
    VlogBuilder::Log old = log;
    old.version = 0;
    QTest::newRow("old layout") << VlogBuilder::file(old) << true << false;
    VlogBuilder::Log shortBlock = log;
    shortBlock.channels[1].block.chop(80);
    QTest::newRow("GPS block short of the samples") << VlogBuilder::file(shortBlock) << true << false;
    VlogBuilder::Log twice = log;
    twice.channels.append({202, VlogBuilder::gpsDrive(log.samples, 25, 5, 1.0), {}, 0, {}});
    QTest::newRow("two GPS channels") << VlogBuilder::file(twice) << true << true;
    QTest::newRow("a drive") << VlogBuilder::file(log) << true << true;
    // A size prefix short of the content by less than the channel after the track:
    // the search runs to its end (pieces of the lap channels worked out ahead of
    // it), then the buffer is inflated again; the search lets it go first.
    VlogBuilder::Log trackFirst = circleDrive(600, 1.0);
    trackFirst.channels.append(sensor(1, trackFirst.samples));
    QByteArray shortPrefix = VlogBuilder::file(trackFirst);
    const quint32 whole = qFromBigEndian<quint32>(shortPrefix.constData());
    qToBigEndian<quint32>(whole - trackFirst.samples, shortPrefix.data());
    QTest::newRow("prefix short of the channel after the track") << shortPrefix << true << false;
}

void TstLdExport::searchWhileReading()
{
    QFETCH(QByteArray, vlog);
    QFETCH(bool, exported);
    QFETCH(bool, followed);
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("in.vlog")));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(vlog) == vlog.size());
        f.close();
        QByteArray content;
        VlogContents log;
        InflateProgress progress;
        const LogExportSnapshot snap = snapshot();
        TrackSearchAhead ahead(progress, snap);
        VlogReader::read(f.fileName(), content, log, snap.moduleSampleSizes, &progress);
        QCOMPARE(progress.finished() && ahead.result() != nullptr, followed);
    }
    const Written w = exportLog(vlog, QStringLiteral("run.ld"));
    QCOMPARE(w.result, exported ? 1 : 0);
    if (!exported) {
        QVERIFY(w.file.isEmpty());
        QVERIFY(!w.messages.isEmpty());
        return;
    }
    // The parsed log's export, at another moment: the date and time differ.
    QByteArray content;
    QVERIFY(VlogReader::uncompress(vlog, content, VlogReader::MaxContentSize));
    QByteArray expected = buildLd(qCompress(content));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(w.file.size(), expected.size());
    QByteArray got = w.file;
    for (QByteArray *b : {&got, &expected})
        b->replace(LdFormat::H::Date, LdFormat::H::Driver - LdFormat::H::Date,
                   QByteArray(LdFormat::H::Driver - LdFormat::H::Date, '\0'));
    QVERIFY(got == expected);
}
