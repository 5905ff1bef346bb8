#pragma once

// The lap search of a log: chooses the start line, replays the log's GPS fixes
// through a lap timer of its own and builds the result map the lap analysis page
// shows. Works on a plain description of the log (LapSearchInput), so the reader
// that fills it stays outside.

#include "GpsFixRecord.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <functional>

class GPS;

struct LapSearchInput
{
    // Facts of the log that was read.
    int version = 0;     // 0 = old format (no start line in the header)
    QString fileName;    // without its folder
    int rate = 0;        // samples per second
    // The first GPS channel's fixes (sample count: the block's samples for a
    // current-format log, the header's count for an old one); hasGps false
    // when the log has no GPS channel.
    bool hasGps = false;
    GpsTrackView gps;
    // Start line in the log's header (current format only).
    float headerStartLat = 0, headerStartLon = 0, headerStartCourse = 0;
    // Start point stored in the dash settings block.
    float storedStartLat = 0, storedStartLon = 0, storedStartCourse = 0;
    // The dash's offset from UTC (seconds), for the laps' finish times.
    uint32_t utcOffset = 0;
};

// The start line a run over a log uses: the log's own when it has one, else the
// one stored in the settings, else none. A NaN value counts as set.
struct StartLineChoice
{
    enum Source { None, LogHeader, Settings };
    Source source = None;
    double lat = 0, lon = 0, course = 0;

    static StartLineChoice choose(int version, float headerLat, float headerLon, float headerCourse,
                                  float storedLat, float storedLon, float storedCourse);
    // setStartLine with the chosen line, 20 m wide (no line for None).
    void applyTo(GPS &timer) const;
};

struct LapSearchResult
{
    QVariantMap map;            // the page's result map
    QByteArray refLapBytes;     // best lap of the log as a RefLapRecord; empty without a complete lap
    QByteArray compressedRefLap; // qCompress of refLapBytes; empty likewise
};

namespace LapFinder {

inline constexpr double kStartLineWidth = 20.0;

// Progress in percent, as the kernel's progressMoving.
using Progress = std::function<void(uint)>;

// Everything after the file was read: keys "version", "fileName", "logRate",
// then "lapsError" or the start point and the lap keys. Runs on a timer of its
// own, with the input's UTC offset.
LapSearchResult findLaps(const LapSearchInput &input, const Progress &progress = {});
// The same on the caller's timer, which starts afresh (its UTC offset stays) and
// keeps the laps, the best lap and the reference lap of this log afterwards.
LapSearchResult findLaps(const LapSearchInput &input, GPS &timer, const Progress &progress = {});

// The map for a file the reader refused: {"fileError": ...}.
QVariantMap fileErrorMap();

} // namespace LapFinder
