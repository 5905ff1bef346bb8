/*
 * Chooses a start line for a log, replays every GPS fix of the log through a lap timer, and packs
 * the laps, the best lap and the reference lap into one result. StartLineChoice::choose prefers
 * the header's line, then the settings' line. applyTo hands that choice to the timer, and every
 * path of findLaps calls it, so no earlier line survives. findLaps then computes the track's
 * geodesy once, feeds the fixes in order to processFix, and reads the lap list, the best lap index
 * and the reference lap bytes back from the timer. Progress is reported in whole percents and ends
 * at 100 once the fixes were replayed.
 */
#include "LapFinder.h"

#include "ExportThreads.h"
#include "GPS.h"
#include "TrackGeodesy.h"

StartLineChoice StartLineChoice::choose(int version, float headerLat, float headerLon, float headerCourse,
                                        float storedLat, float storedLon, float storedCourse)
{
    StartLineChoice c;
    // A field counts as absent only when it is exactly zero, and one absent field rejects the
    // whole source. For example, version 3 with lat 55.7, lon 37.6 and course 0 skips the header
    // and falls back to the settings, which must have all three fields nonzero.
    if (version != 0 && headerLat != 0 && headerLon != 0 && headerCourse != 0) {
        c.source = LogHeader;
        c.lat = headerLat;
        c.lon = headerLon;
        c.course = headerCourse;
    } else if (storedLat != 0 && storedLon != 0 && storedCourse != 0) {
        c.source = Settings;
        c.lat = storedLat;
        c.lon = storedLon;
        c.course = storedCourse;
    }
    return c;
}

void StartLineChoice::applyTo(GPS &timer) const
{
    // None still calls setStartLine, with zero coordinates and course, so a line left from an
    // earlier run is replaced.
    if (source == None)
        timer.setStartLine(0, 0, LapFinder::kStartLineWidth, 0);
    else
        timer.setStartLine(lat, lon, LapFinder::kStartLineWidth, course);
}

namespace LapFinder {

QVariantMap fileErrorMap()
{
    return {{QStringLiteral("fileError"), QStringLiteral("Не могу открыть файл, ошибка!")}};
}

LapSearchResult findLaps(const LapSearchInput &input, const Progress &progress)
{
    GPS timer;
    timer.setUtcOffset(input.utcOffset);
    return findLaps(input, timer, progress);
}

LapSearchResult findLaps(const LapSearchInput &input, GPS &timer, const Progress &progress)
{
    LapSearchResult result;
    QVariantMap &map = result.map;
    map.insert(QStringLiteral("version"), input.version);
    map.insert(QStringLiteral("fileName"), input.fileName);
    map.insert(QStringLiteral("logRate"), input.rate);

    if (!input.hasGps) {
        StartLineChoice().applyTo(timer); // nothing of an earlier log stays behind
        map.insert(QStringLiteral("lapsError"), QStringLiteral("Данные GPS не найдены\nв данном лог файле!"));
        return result;
    }

    const StartLineChoice line =
        StartLineChoice::choose(input.version, input.headerStartLat, input.headerStartLon,
                                input.headerStartCourse, input.storedStartLat, input.storedStartLon,
                                input.storedStartCourse);
    line.applyTo(timer);
    // A header line reports its own coordinates; a line from the settings reports zeros in the
    // three start point keys; None ends the search before any fix is replayed.
    switch (line.source) {
    case StartLineChoice::LogHeader:
        map.insert(QStringLiteral("startPointLat"), input.headerStartLat);
        map.insert(QStringLiteral("startPointLon"), input.headerStartLon);
        map.insert(QStringLiteral("startPointCourse"), input.headerStartCourse);
        break;
    case StartLineChoice::Settings:
        map.insert(QStringLiteral("startPointLat"), 0);
        map.insert(QStringLiteral("startPointLon"), 0);
        map.insert(QStringLiteral("startPointCourse"), 0);
        break;
    case StartLineChoice::None:
        map.insert(QStringLiteral("lapsError"), QStringLiteral("Некорректные координаты\nстартовой линии!"));
        return result;
    }

    const qsizetype n = input.gps.count();
    // Must come after applyTo, because the geodesy is computed against the timer's start circle.
    const TrackGeodesy geodesy = TrackGeodesy::compute(input.gps, exportThreads(), timer.startCircle());
    // Starting at 1 means the loop never reports 0 or 1; with n = 250 the first call is at i = 5,
    // p = 2, and each later percent is reported once.
    quint64 lastProgress = 1;
    for (qsizetype i = 0; i < n; ++i) {
        const quint64 p = quint64(100) * quint64(i) / quint64(n);
        if (p != 0 && p != lastProgress) {
            lastProgress = p;
            if (progress)
                progress(uint(p));
        }
        timer.processFix(input.gps, i, geodesy);
    }

    const QList<QVariantMap> laps = timer.lapsList();
    result.refLapBytes = timer.refLapBytes();
    result.compressedRefLap = timer.compressedRefLap();
    // Even without laps, the reference lap fields are already copied into the result.
    if (laps.isEmpty()) {
        map.insert(QStringLiteral("lapsError"), QStringLiteral("Круги не найдены"));
        if (progress)
            progress(100);
        return result;
    }

    QVariantList list;
    list.reserve(laps.size());
    for (const QVariantMap &lap : laps)
        list.append(lap);
    // The best lap is the timer's, taken by its place in the list: only a complete
    // lap is ever best, and a lap's text (which two laps may share) plays no part.
    const int best = timer.bestLapIndex();
    // The bounds check keeps a negative index (no complete lap) from reaching laps.at.
    if (best >= 0 && best < laps.size())
        map.insert(QStringLiteral("bestLapMsec"), laps.at(best).value(QStringLiteral("lapTimeMsecs")));
    map.insert(QStringLiteral("lapsCount"), qlonglong(laps.size()));
    map.insert(QStringLiteral("bestLapString"), timer.bestLapString());
    map.insert(QStringLiteral("lapsList"), list);
    if (progress)
        progress(100);
    return result;
}

} // namespace LapFinder
