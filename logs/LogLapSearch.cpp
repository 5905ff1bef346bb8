/*
 * Builds the lap search's input from a parsed log and the stored start, and runs the whole search
 * from a file path. The log's content buffer lives only inside findLapsInLog, which the search
 * runs within.
 */
#include "LogLapSearch.h"

namespace LogLapSearch {

LapSearchInput inputFor(const VlogContents &log, const StoredStart &stored)
{
    LapSearchInput in;
    in.version = log.version;
    in.fileName = log.logFileName;
    in.rate = log.rate;
    in.headerStartLat = log.startLat;
    in.headerStartLon = log.startLon;
    in.headerStartCourse = log.startCourse;
    in.storedStartLat = stored.lat;
    in.storedStartLon = stored.lon;
    in.storedStartCourse = stored.course;
    in.utcOffset = stored.utcOffset;
    // The first channel with id 202 is the GPS track; without one, or with null data, hasGps stays
    // false and `gps` stays default.
    const qsizetype i = log.channelIds.indexOf(char(202));
    if (i >= 0 && i < log.channelData.size() && log.channelData.at(i)) {
        in.hasGps = true;
        // Logs with a nonzero version use the channel's own sample count; version 0 logs use the
        // log-wide count.
        const qsizetype n = log.version != 0 && i < log.blockSamples.size() ? qsizetype(log.blockSamples.at(i))
                                                                            : qsizetype(log.samplesCount);
        in.gps = GpsTrackView(log.channelData.at(i), n);
    }
    return in;
}

LapSearchResult findLapsInLog(const QString &path, const StoredStart &stored, const LapFinder::Progress &progress,
                              VlogReader::Result *readerFailure, const ModuleSampleSizes &sizes)
{
    QByteArray content;
    VlogContents log;
    const VlogReader::Result r = VlogReader::read(path, content, log, sizes);
    if (readerFailure)
        *readerFailure = r;
    if (r != VlogReader::Ok) {
        // Only the map is set; the rest of the result keeps its defaults.
        LapSearchResult failed;
        failed.map = LapFinder::fileErrorMap();
        return failed;
    }
    // The GPS view points into `content`, which lives until this return, so the search finishes
    // before the buffer goes.
    return LapFinder::findLaps(inputFor(log, stored), progress);
}

} // namespace LogLapSearch
