/*
 * Packs a reference lap into one byte record and reads it back: a fixed header (lap time,
 * finish-line position and course, finish stamp, point count), then one column per point field
 * (times, speeds, distances, latitudes, longitudes), each column n entries long. The stored form
 * is a length-prefixed compressed block that uncompress() checks before handing out the record. A
 * finish stamp carries month, day and time of day but no year; finishTexts() picks the year and
 * applies the UTC offset for display.
 */
#include "RefLapRecord.h"

#include "ByteIo.h"
#include "Gzip.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtEndian>

namespace {
constexpr uint32_t kMonthSeconds = 2629746; // mean Gregorian month
constexpr uint32_t kDaySeconds = 86400;

int maxDayOfMonth(int month)
{
    // February allows 29 so a leap day decodes; the year is only checked later, against real
    // years.
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (month >= 1 && month <= 12) ? days[month - 1] : 0;
}
} // namespace

QByteArray RefLapRecord::toBytes() const
{
    const qsizetype n = pointCount();
    // Bytes 4 to 7 of the header are never written and stay zero.
    QByteArray out(kHeaderSize + kPointSize * n, '\0');
    char *d = out.data();
    ByteIo::put<uint32_t>(d, 0, lapTimeMs);
    ByteIo::put<double>(d, 8, lineLat);
    ByteIo::put<double>(d, 16, lineLon);
    ByteIo::put<double>(d, 24, lineCourse);
    ByteIo::put<uint32_t>(d, 32, finishStamp);
    ByteIo::put<uint32_t>(d, 36, uint32_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        // Column starts follow from the field widths: times at 4i, speeds after 4n bytes,
        // distances after 6n, latitudes after 14n, longitudes after 22n, so each point takes 30
        // bytes.
        ByteIo::put<int32_t>(d, kHeaderSize + 4 * i, pointTimes.at(i));
        ByteIo::put<int16_t>(d, kHeaderSize + 4 * n + 2 * i, pointSpeeds.at(i));
        ByteIo::put<double>(d, kHeaderSize + 6 * n + 8 * i, pointDistances.at(i));
        ByteIo::put<double>(d, kHeaderSize + 14 * n + 8 * i, pointLats.at(i));
        ByteIo::put<double>(d, kHeaderSize + 22 * n + 8 * i, pointLons.at(i));
    }
    return out;
}

std::optional<RefLapRecord> RefLapRecord::headerOf(const QByteArray &bytes)
{
    if (!holdsLap(bytes))
        return std::nullopt;
    RefLapRecord r;
    r.lapTimeMs = ByteIo::u32(bytes, 0);
    r.lineLat = ByteIo::get<double>(bytes, 8);
    r.lineLon = ByteIo::get<double>(bytes, 16);
    r.lineCourse = ByteIo::get<double>(bytes, 24);
    r.finishStamp = ByteIo::u32(bytes, 32);
    return r;
}

qsizetype RefLapRecord::pointsIn(const QByteArray &bytes)
{
    if (bytes.size() <= kHeaderSize)
        return 0;
    const uint32_t n = ByteIo::u32(bytes, 36);
    // A zero count, one above kMaxPoints, or a record too short for all n points each yield 0,
    // which isValid() and fromBytes() treat as no lap.
    if (n == 0 || n > uint32_t(kMaxPoints) || bytes.size() < kHeaderSize + qsizetype(kPointSize) * n)
        return 0;
    return qsizetype(n);
}

bool RefLapRecord::isValid(const QByteArray &bytes)
{
    return pointsIn(bytes) > 0;
}

std::optional<RefLapRecord> RefLapRecord::fromBytes(const QByteArray &bytes)
{
    const qsizetype n = pointsIn(bytes);
    if (n == 0)
        return std::nullopt;
    RefLapRecord r = *headerOf(bytes);
    const char *d = bytes.constData();
    r.pointTimes.reserve(n);
    r.pointSpeeds.reserve(n);
    r.pointDistances.reserve(n);
    r.pointLats.reserve(n);
    r.pointLons.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        r.pointTimes.append(ByteIo::get<int32_t>(d, kHeaderSize + 4 * i));
        r.pointSpeeds.append(ByteIo::get<int16_t>(d, kHeaderSize + 4 * n + 2 * i));
        r.pointDistances.append(ByteIo::get<double>(d, kHeaderSize + 6 * n + 8 * i));
        r.pointLats.append(ByteIo::get<double>(d, kHeaderSize + 14 * n + 8 * i));
        r.pointLons.append(ByteIo::get<double>(d, kHeaderSize + 22 * n + 8 * i));
    }
    return r;
}

RefLapRecord::Unpacked RefLapRecord::uncompress(const QByteArray &compressed, QByteArray &record)
{
    record.clear();
    if (compressed.size() < 4)
        return Unpacked::Bad;
    // The leading big-endian length is the inflated size; one no larger than the header means a
    // record without points, told apart from damage before anything is inflated.
    if (qFromBigEndian<quint32>(compressed.constData()) <= quint32(kHeaderSize))
        return Unpacked::NoLap;
    QByteArray bytes;
    if (!qUncompressLimited(compressed, bytes, kMaxSize) || !isValid(bytes))
        return Unpacked::Bad;
    // The record is set only for a valid lap; on NoLap or Bad it stays empty, which fromVrlFile()
    // returns as is.
    record = bytes;
    return Unpacked::Lap;
}

QByteArray RefLapRecord::fromVrlFile(const QByteArray &fileBytes)
{
    QByteArray record;
    uncompress(fileBytes, record);
    return record;
}

std::optional<RefLapRecord::FinishStamp> RefLapRecord::decodeFinishStamp(uint32_t stamp)
{
    const uint32_t m0 = stamp / kMonthSeconds;
    // A day of up to 31 can push the quotient one month too high, so one month less is tried too.
    // Example: 31 January, 00:00 gives 2629746 + 31*86400 = 5308146; month 2 leaves day 0 and
    // fails, month 1 leaves day 31. With m0 = 0, m0 - 1 wraps and fails the range check.
    for (uint32_t month : {m0, m0 - 1}) {
        if (month < 1 || month > 12)
            continue;
        const uint32_t rest = stamp - month * kMonthSeconds;
        const uint32_t day = rest / kDaySeconds;
        if (day < 1 || int(day) > maxDayOfMonth(int(month)))
            continue;
        const uint32_t tod = rest % kDaySeconds;
        FinishStamp f;
        f.month = int(month);
        f.day = int(day);
        f.hour = int(tod / 3600);
        f.minute = int(tod / 60 % 60);
        f.second = int(tod % 60);
        return f;
    }
    return std::nullopt;
}

void RefLapRecord::finishTexts(uint32_t stamp, uint32_t utcOffsetSeconds, const QDate &today,
                               QString &timeText, QString &dateText)
{
    timeText.clear();
    dateText.clear();
    const auto f = decodeFinishStamp(stamp);
    if (!f)
        return;
    // The latest year in which the day exists and is not after today.
    QDate date;
    // Looks back at most eight years, newest first, so a 29 February lands on a recent leap year.
    for (int year = today.year(); year > today.year() - 8 && !date.isValid(); --year) {
        const QDate candidate(year, f->month, f->day);
        if (candidate.isValid() && candidate <= today)
            date = candidate;
    }
    if (!date.isValid())
        return;
    // The date is chosen on the UTC day; the offset added afterwards may move both texts across
    // midnight.
    const QDateTime at = QDateTime(date, QTime(f->hour, f->minute, f->second), QTimeZone::utc())
                             .addSecs(qint64(utcOffsetSeconds));
    timeText = at.toString(QStringLiteral("HH:mm"));
    dateText = at.toString(QStringLiteral("dd.MM.yy"));
}
