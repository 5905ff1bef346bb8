#pragma once

// A reference lap: 48-byte header and N points stored array after array
// (48 + 30 N bytes, little-endian). Built by the lap timer, exchanged with the dash
// as qCompress'd payload, kept uncompressed under "refLapData" and qCompress'd in
// ".vrl" files.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

struct RefLapRecord
{
    static constexpr int kHeaderSize = 48;
    static constexpr int kPointSize = 30; // int32 time, int16 speed, 3 x float64
    // The most points a reference lap may hold: more than half an hour of fixes at
    // the highest logging rate (50 Hz). Nothing larger is stored, sent or decompressed.
    static constexpr int kMaxPoints = 100000;
    static constexpr qsizetype kMaxSize = kHeaderSize + qsizetype(kPointSize) * kMaxPoints;

    uint32_t lapTimeMs = 0;
    double lineLat = 0;
    double lineLon = 0;
    double lineCourse = 0;
    uint32_t finishStamp = 0; // lap timer: pseudo-time of the finishing fix, seconds

    QList<int32_t> pointTimes;     // ms since the lap start
    QList<int16_t> pointSpeeds;    // tenths of km/h
    QList<double> pointDistances;  // metres into the lap
    QList<double> pointLats;       // degrees
    QList<double> pointLons;       // degrees

    qsizetype pointCount() const { return pointTimes.size(); }

    // Serialises the record; every point list must hold pointCount() entries.
    QByteArray toBytes() const;
    // A record counts its N points in its header (0 < N <= kMaxPoints) and holds at
    // least 48 + 30 N bytes; bytes after the last point (some firmware keeps them)
    // are no part of the lap and are ignored.
    static std::optional<RefLapRecord> fromBytes(const QByteArray &bytes);
    static bool isValid(const QByteArray &bytes);
    // N for a valid record, else 0.
    static qsizetype pointsIn(const QByteArray &bytes);

    // Reads the header fields of stored bytes of any size over 48 (the stored
    // key may hold what the dash sent); nullopt for 48 bytes or fewer.
    static std::optional<RefLapRecord> headerOf(const QByteArray &bytes);
    // Stored bytes of 48 or fewer hold no reference lap.
    static bool holdsLap(const QByteArray &bytes) { return bytes.size() > kHeaderSize; }

    // ".vrl" file contents: qCompress of the record bytes.
    static QByteArray toVrlFile(const QByteArray &recordBytes) { return qCompress(recordBytes); }

    // A qCompress'd record, as the dash sends it and ".vrl" files hold it.
    enum class Unpacked { Lap, NoLap, Bad };
    // The announced length is checked before anything is decompressed: 48 bytes or
    // fewer is no reference lap (NoLap); more than kMaxSize, a broken stream or
    // bytes that are not a valid record give Bad. `record` holds the bytes of a Lap
    // only; no more than the announced (bounded) length is ever allocated.
    static Unpacked uncompress(const QByteArray &compressed, QByteArray &record);
    // Decompresses a ".vrl" file and checks it; returns the record bytes, or an
    // empty array (and nothing is to be stored or sent) when the file is not a
    // reference lap. The caller then shows badFileMessage().
    static QByteArray fromVrlFile(const QByteArray &fileBytes);
    static QString badFileMessage() { return QStringLiteral("Упс, с файлом что-то не то"); }

    // The lap timer's finish stamp read back: the pseudo-seconds of a fix's month,
    // day and time of day (UTC). The stamp carries no year. Where the month arithmetic
    // makes two readings possible, the later month wins.
    struct FinishStamp
    {
        int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    };
    static std::optional<FinishStamp> decodeFinishStamp(uint32_t stamp);
    // "HH:mm" and "dd.MM.yy" for the reference-lap description: the stamp plus the
    // dash's offset from UTC, in the latest year that does not put the finish after
    // `today`. Both empty when the stamp is not one the lap timer writes.
    static void finishTexts(uint32_t stamp, uint32_t utcOffsetSeconds, const QDate &today,
                            QString &timeText, QString &dateText);
};
