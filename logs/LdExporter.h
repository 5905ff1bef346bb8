#pragma once

// LD export of a log: a 13,384-byte header, one 124-byte record per channel linked
// to its neighbours, then the samples of every channel in record order. Sensor
// channels come straight from the log; a GPS track adds eleven derived channels
// (position, speed, heading, time, date, satellites, altitude, lap beacons, gain or
// loss against the best lap, lap distance), and laps whose GPS time is shorter
// than their sample count says are thinned evenly in every channel.
//
// Safe to run on any thread and several at once: each run uses its own lap timer
// and reads only its arguments; it reports through its signals.

#include "LdLaps.h"
#include "LdTrackSearch.h"
#include "LogExportSnapshot.h"
#include "VlogReader.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <cstdint>

namespace LdFormat {

inline constexpr int HeaderSize = 13384;
inline constexpr int RecordSize = 124;
inline constexpr int EventBlock = 1762;

enum Kind : uint16_t { KindBeacon = 0, KindInt16 = 3, KindInt32 = 5 };

// Header and record fields.
namespace H {
inline constexpr int Marker = 0, FirstRecord = 8, FirstSample = 12, EventPtr = 36, Const66 = 66, Const70 = 70,
                     Device = 74, Const82 = 82, Const84 = 84, ChannelCount = 86, Const90 = 90, Const92 = 92,
                     Date = 94, Time = 126, Driver = 158, Vehicle = 222, Venue = 350, ShortComment = 1572,
                     Event = 1762, Session = 1826, Comment = 1890, Venue2 = 4918, Car2 = 8020, CarDesc = 8084,
                     Car3 = 8216;
}
namespace R {
inline constexpr int Prev = 0, Next = 4, Data = 8, Count = 12, Number = 16, Kind = 18, Bytes = 20, Rate = 22,
                     Shift = 24, Mul = 26, Scale = 28, Decimals = 30, Name = 32, ShortName = 64, Unit = 72;
inline constexpr int NameWidth = 32, ShortNameWidth = 8, UnitWidth = 12;
}

// UTF-8 text cut to width - 1 bytes on a character boundary, then NUL; the rest of
// the field is left as it is (zero in a fresh buffer).
void copyUtf8Field(char *field, int width, const QString &text);

} // namespace LdFormat

class LdExporter : public QObject
{
    Q_OBJECT
public:
    explicit LdExporter(QObject *parent = nullptr) : QObject(parent) {}

    // Reads `inputPath` and writes the LD file at `outputPath` (an earlier file
    // there is removed first). Returns 1 when the file was written, 0 otherwise.
    // Success raises progressMoving(1), hideBusy, progressMoving(100) and
    // exportFinished(outputPath); failures raise their message.
    int convertVlogToLD(const QString &inputPath, const QString &outputPath, const LogExportSnapshot &snapshot);

    // The whole file for parsed contents, written to `out`; `session` is the text
    // of the session field, `now` the export time. False when writing fails.
    // `ahead`, when given, is a search of the track worked out while the log was
    // read: taken over when it was run over this very track.
    static bool writeLd(const VlogContents &log, const LogExportSnapshot &snapshot, const QString &session,
                        const QDateTime &now, QIODevice &out, TrackSearch *ahead = nullptr);

    // The session field's text for an output path: the file name, transliterated.
    static QString sessionText(const QString &outputPath);

signals:
    void hideBusy();
    void progressMoving(uint progress);
    void showInfoMessage(const QString &text);
    void exportFinished(const QString &outputPath);
};
