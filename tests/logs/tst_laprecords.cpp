// The start-line record (".vsl") and the reference-lap record (".vrl"): their
// bytes, the checks applied when a file is read and the reading of the lap
// timer's finish stamp.
#include "ByteIo.h"
#include "GpsFixRecord.h"
#include "RefLapRecord.h"
#include "StartLineRecord.h"
#include "Tools.h"

#include <QtEndian>
#include <QtTest>
#include <cmath>

namespace {

// Builds a lap whose point values follow from the index: time 100*i+41, speed 1000+i, distance
// 2.5*i, latitude 55.5+i*1e-5 and longitude 37.25-i*1e-5. The layout test can therefore predict
// any point's bytes; for example, point 99 has time 9941 and distance 247.5.
RefLapRecord sampleLap(int points)
{
    RefLapRecord r;
    r.lapTimeMs = 61234;
    r.lineLat = 55.5;
    r.lineLon = 37.25;
    r.lineCourse = 123.5;
    r.finishStamp = 0x01020304;
    for (int i = 0; i < points; ++i) {
        r.pointTimes.append(100 * i + 41);
        r.pointSpeeds.append(int16_t(1000 + i));
        r.pointDistances.append(2.5 * i);
        r.pointLats.append(55.5 + i * 1e-5);
        r.pointLons.append(37.25 - i * 1e-5);
    }
    return r;
}

// Pseudo-seconds as the lap timer writes them.
uint32_t stampOf(int month, int day, int hour, int minute, int second)
{
    // Every month counts as 2629746 seconds (365.2425 days / 12) and every day as 86400, with
    // month and day used as written rather than from zero. Adjacent moments can therefore share
    // one number: stampOf(1,31,23,59,59) and stampOf(2,1,13,30,53) both come to 5394545.
    return uint32_t(month * 2629746.0 + day * 86400.0 + hour * 3600 + minute * 60 + second);
}

} // namespace

class TstLapRecords : public QObject
{
    Q_OBJECT
private slots:
    void fixDecoding_data();
    void fixDecoding();
    void startLineBytes_data();
    void startLineBytes();
    void startLineFilesRefused_data();
    void startLineFilesRefused();
    void refLapLayout();
    void refLapFiles_data();
    void refLapFiles();
    void finishStamp_data();
    void finishStamp();
    void finishTexts();
};

// raw/div is the NMEA value ddmm.mmmm. For example, 55305000/10000 = 5530.5 reads as 55 degrees
// plus 30.5/60 minutes. The expected values are written as floats, so the comparison only passes
// if decoding happens in single precision.
void TstLapRecords::fixDecoding_data()
{
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("div");
    QTest::addColumn<float>("degrees");
    QTest::newRow("55 deg 30.5 min north") << 55305000 << 10000 << 55.508335f;
    QTest::newRow("south") << -55305000 << 10000 << -55.508335f;
    QTest::newRow("37 deg 36.7 min, divisor 100000") << 373670000 << 100000 << 3670000.0f / 6000000.0f + 37.0f;
    QTest::newRow("under one degree") << 420000000 << 10000000 << 0.7f;
    QTest::newRow("west, 3 digits of degrees") << -122051234 << 10000 << -51234.0f / 600000.0f - 122.0f;
}

// A coordinate in NMEA form decodes to degrees in single precision; a divisor
// of 0 means no value.
void TstLapRecords::fixDecoding()
{
    QFETCH(int, raw);
    QFETCH(int, div);
    QFETCH(float, degrees);
    // The double result must equal the float value widened. A divisor of 0 has to give NaN rather
    // than a number.
    QCOMPARE(GpsFixRecord::decodeCoordinate(raw, div), double(degrees));
    QVERIFY(std::isnan(GpsFixRecord::decodeCoordinate(raw, 0)));

    GpsFixRecord f;
    f.hour = 12;
    f.microsecond = 789000;
    f.latRaw = raw;
    f.latDiv = div;
    f.speedRaw = 20000;
    f.speedDiv = 1000;
    f.courseRaw = 35999;
    f.courseDiv = 100;
    f.satellites = 11;
    f.altitude = -25;
    const QByteArray b = f.toBytes();
    // A fix record is 80 bytes. Microseconds sit at 12, raw latitude at 20, satellites in the byte
    // at 73 and altitude as a signed 16-bit value at 76.
    QCOMPARE(b.size(), 80);
    QCOMPARE(ByteIo::i32(b, 12), 789000);
    QCOMPARE(ByteIo::i32(b, 20), raw);
    QCOMPARE(ByteIo::u8(b, 73), uint8_t(11));
    QCOMPARE(ByteIo::i16(b, 76), int16_t(-25));
    const GpsFixRecord back = GpsFixRecord::fromBytes(b.constData());
    QCOMPARE(back.latitude(), double(degrees));
    // The speed is 20000/1000 knots and the course is 35999/100, which is 359.99 only to float
    // precision.
    QCOMPARE(back.speedKnots(), 20.0f);
    QCOMPARE(back.courseDegrees(), 359.99f);
    // Unlike decodeCoordinate, a zero course divisor yields 0 rather than NaN.
    f.courseDiv = 0;
    QCOMPARE(f.courseDegrees(), 0.0f);
}

// The name field is 60 bytes and holds at most 59 bytes of UTF-8, so a terminating zero always
// follows. Each Cyrillic letter here takes two bytes, so 30 letters (60 bytes) are cut to 29
// letters (58 bytes) rather than to 59 bytes.
void TstLapRecords::startLineBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("short") << QStringLiteral("Moscow Raceway") << QByteArray("Moscow Raceway");
    QTest::newRow("70 letters keep 59") << QString(70, QLatin1Char('a')) << QByteArray(59, 'a');
    QTest::newRow("30 Cyrillic letters keep 29")
        << QString(30, QChar(0x0416)) << QString(29, QChar(0x0416)).toUtf8();
    QTest::newRow("empty") << QString() << QByteArray();
}

void TstLapRecords::startLineBytes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, field);
    StartLineRecord rec;
    rec.name = name;
    rec.latitude = 55.123456f;
    rec.longitude = -3.5f;
    rec.course = 271.25f;
    const QByteArray bytes = rec.toBytes();
    // The record is the 60-byte name, then latitude, longitude and course as floats at 60, 64 and
    // 68, then a CRC32 of the first 72 bytes at 72.
    QCOMPARE(bytes.size(), 76);
    QCOMPARE(bytes.left(field.size()), field);
    QCOMPARE(bytes.at(field.size()), '\0');
    QCOMPARE(bytes.mid(field.size(), 60 - field.size()), QByteArray(60 - field.size(), '\0'));
    QCOMPARE(ByteIo::f32(bytes, 60), 55.123456f);
    QCOMPARE(ByteIo::f32(bytes, 64), -3.5f);
    QCOMPARE(ByteIo::f32(bytes, 68), 271.25f);
    QCOMPARE(ByteIo::u32(bytes, 72), Tools::calcCrc32(bytes.constData(), 72));

    // The name comes back as the truncated field, not as the name that was set.
    const auto back = StartLineRecord::fromVslFile(rec.toVslFile());
    QVERIFY(back.has_value());
    QCOMPARE(back->name, QString::fromUtf8(field));
    QCOMPARE(back->latitude, rec.latitude);
    QCOMPARE(back->longitude, rec.longitude);
    QCOMPARE(back->course, rec.course);
}

// qCompress prefixes the inflated size as four big-endian bytes. The last row overwrites that
// prefix on a 1 MiB stream so it claims the exact record size, and the reader must still refuse
// it.
void TstLapRecords::startLineFilesRefused_data()
{
    StartLineRecord rec;
    rec.name = QStringLiteral("Линия");
    rec.latitude = 55.7f;
    const QByteArray good = rec.toBytes();
    QByteArray badCrc = good;
    // Flipping a bit in byte 61, inside the latitude, leaves the length valid but breaks the CRC.
    badCrc[61] = char(badCrc[61] ^ 1);
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("75 bytes") << qCompress(good.left(75));
    QTest::newRow("77 bytes") << qCompress(good + '\0');
    QTest::newRow("wrong CRC") << qCompress(badCrc);
    QTest::newRow("not compressed") << good;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << qCompress(good).left(20);
    QByteArray longer = qCompress(QByteArray(1024 * 1024, '\0'));
    qToBigEndian<quint32>(quint32(StartLineRecord::kSize), longer.data());
    QTest::newRow("1 MiB announced as 76 bytes") << longer;
}

void TstLapRecords::startLineFilesRefused()
{
    QFETCH(QByteArray, file);
    QVERIFY(!StartLineRecord::fromVslFile(file).has_value());
}

void TstLapRecords::refLapLayout()
{
    const RefLapRecord rec = sampleLap(100);
    const QByteArray b = rec.toBytes();
    // The header is 48 bytes and each point adds 30 (4+2+8+8+8). Point arrays are stored whole:
    // times from 48, speeds from 448, distances from 648, latitudes from 1448 and longitudes from
    // 2248.
    QCOMPARE(b.size(), 48 + 3000);
    QCOMPARE(ByteIo::u32(b, 0), 61234u);
    // Bytes 4 to 7 and 40 to 47 are written as zeros.
    QCOMPARE(ByteIo::u32(b, 4), 0u);
    QCOMPARE(ByteIo::get<double>(b, 8), 55.5);
    QCOMPARE(ByteIo::get<double>(b, 16), 37.25);
    QCOMPARE(ByteIo::get<double>(b, 24), 123.5);
    QCOMPARE(ByteIo::u32(b, 32), 0x01020304u);
    QCOMPARE(ByteIo::u32(b, 36), 100u);
    QCOMPARE(b.mid(40, 8), QByteArray(8, '\0'));
    // Whole arrays one after the other.
    QCOMPARE(ByteIo::i32(b, 48), 41);
    QCOMPARE(ByteIo::i32(b, 48 + 4 * 99), 9941);
    QCOMPARE(ByteIo::i16(b, 448), int16_t(1000));
    QCOMPARE(ByteIo::i16(b, 448 + 2 * 99), int16_t(1099));
    QCOMPARE(ByteIo::get<double>(b, 648 + 8 * 99), 247.5);
    QCOMPARE(ByteIo::get<double>(b, 1448), 55.5);
    // Reads the longitude of point 1, which is 37.25-1e-5.
    QCOMPARE(ByteIo::get<double>(b, 2248 + 8), 37.25 - 1e-5);

    const auto back = RefLapRecord::fromBytes(b);
    QVERIFY(back.has_value());
    // Re-encoding must reproduce the bytes exactly. The padded case shows that trailing bytes are
    // dropped on re-encoding.
    QCOMPARE(back->toBytes(), b);
    // with bytes after the last point the arrays still sit where the count puts them
    const auto padded = RefLapRecord::fromBytes(b + QByteArray(45, '\x7f'));
    QVERIFY(padded.has_value());
    QCOMPARE(padded->toBytes(), b);
}

void TstLapRecords::refLapFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("accepted");
    // A one-point record is 78 bytes, so the "one byte short" row keeps 77 of them.
    const QByteArray one = sampleLap(1).toBytes();
    const QByteArray many = sampleLap(250).toBytes();
    QByteArray miscounted = sampleLap(2).toBytes();
    // The point count at offset 36 is raised to 3 while the data holds only 2 points.
    ByteIo::setU32(miscounted, 36, 3);
    QTest::newRow("one point") << qCompress(one) << true;
    QTest::newRow("250 points") << qCompress(many) << true;
    QTest::newRow("header only") << qCompress(sampleLap(0).toBytes()) << false;
    QTest::newRow("one byte short") << qCompress(one.left(77)) << false;
    // bytes after the last point are the dash's and are kept, but read as no point
    QTest::newRow("bytes after the last point") << qCompress(one + QByteArray(7, '\0')) << true;
    QTest::newRow("counts more points than it holds") << qCompress(miscounted) << false;
    QTest::newRow("not compressed") << one << false;
    QTest::newRow("cut short") << qCompress(many).left(200) << false;
    QTest::newRow("empty") << QByteArray() << false;
    // kMaxPoints is accepted and one point more is refused.
    QTest::newRow("the most points") << qCompress(sampleLap(RefLapRecord::kMaxPoints).toBytes()) << true;
    QTest::newRow("one point too many") << qCompress(sampleLap(RefLapRecord::kMaxPoints + 1).toBytes()) << false;
    // 143,165,574 points (4 GB) announced in front of a short stream.
    QByteArray huge = qCompress(one);
    // 48 + 30*143165574 = 4294967268, which still fits in 32 bits. The prefix therefore announces
    // nearly 4 GB, while the stream inflates to only 78 bytes.
    qToBigEndian<quint32>(48u + 30u * 143165574u, huge.data());
    QTest::newRow("announces 4 GB") << huge << false;
}

// What may be stored and sent to the dash from a ".vrl" file.
void TstLapRecords::refLapFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, accepted);
    // Returns the inflated bytes when the file is accepted and an empty array otherwise, so
    // callers test for emptiness.
    const QByteArray bytes = RefLapRecord::fromVrlFile(file);
    if (accepted)
        QCOMPARE(bytes, qUncompress(file));
    else
        QVERIFY(bytes.isEmpty());
    QCOMPARE(RefLapRecord::badFileMessage(), QStringLiteral("Упс, с файлом что-то не то"));
}

void TstLapRecords::finishStamp_data()
{
    // Each expected reading is built from stampOf with the same fields. Zero and a value far
    // beyond a year of pseudo-seconds decode to nothing.
    QTest::addColumn<uint>("stamp");
    QTest::addColumn<QString>("reading"); // "M-D hh:mm:ss", empty = none
    QTest::newRow("mid month") << uint(stampOf(5, 12, 10, 0, 59)) << "5-12 10:00:59";
    QTest::newRow("first of January") << uint(stampOf(1, 1, 0, 0, 0)) << "1-1 00:00:00";
    QTest::newRow("New Year's Eve") << uint(stampOf(12, 31, 23, 59, 59)) << "12-31 23:59:59";
    QTest::newRow("30 April evening") << uint(stampOf(4, 30, 20, 0, 0)) << "4-30 20:00:00";
    // The same number as 1 February 13:30:53: the later month wins.
    QTest::newRow("31 January late") << uint(stampOf(1, 31, 23, 59, 59)) << "2-1 13:30:53";
    QTest::newRow("zero") << 0u << "";
    QTest::newRow("epoch seconds") << 1765600000u << "";
}

void TstLapRecords::finishStamp()
{
    QFETCH(uint, stamp);
    QFETCH(QString, reading);
    // Returns an empty optional when the stamp is not a plausible month, day and time.
    const auto f = RefLapRecord::decodeFinishStamp(stamp);
    const QString got = f ? QStringLiteral("%1-%2 %3").arg(f->month).arg(f->day)
                                .arg(QTime(f->hour, f->minute, f->second).toString("hh:mm:ss"))
                          : QString();
    QCOMPARE(got, reading);
}

// The reference-lap description shows the finish in the dash's local time, in
// the latest year that does not lie in the future.
void TstLapRecords::finishTexts()
{
    QString time, date;
    const uint32_t stamp = stampOf(5, 12, 22, 30, 0);
    // A 3-hour offset moves 22:30 on 12 May to 01:30 on 13 May. With today at 13 December 2026,
    // that date is already past, so the year shown is 26.
    RefLapRecord::finishTexts(stamp, 3 * 3600, QDate(2026, 12, 13), time, date);
    QCOMPARE(time, QStringLiteral("01:30"));
    QCOMPARE(date, QStringLiteral("13.05.26"));
    // On 1 March 2026, 12 May 2026 would lie in the future, so the date falls back to 2025.
    RefLapRecord::finishTexts(stamp, 0, QDate(2026, 3, 1), time, date);
    QCOMPARE(time, QStringLiteral("22:30"));
    QCOMPARE(date, QStringLiteral("12.05.25"));
    // A stamp that decodeFinishStamp rejects leaves both texts empty.
    RefLapRecord::finishTexts(1765600000u, 0, QDate(2026, 3, 1), time, date);
    QCOMPARE(time, QString());
    QCOMPARE(date, QString());
}

QTEST_GUILESS_MAIN(TstLapRecords)
#include "tst_laprecords.moc"
