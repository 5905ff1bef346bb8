#pragma once

// The lap search of a log file, from the path to the page's result map: reads the
// log, takes its first GPS channel and runs the lap search on a lap timer of this
// run only, so a search never sees what an earlier search or an LD export left.

#include "LapFinder.h"
#include "VlogReader.h"

#include <QString>

namespace LogLapSearch {

struct StoredStart
{
    float lat = 0, lon = 0, course = 0; // start point of the dash settings block
    uint32_t utcOffset = 0;             // the dash's offset from UTC, seconds
};

// The search input for parsed contents (the GPS view points into the log's buffer).
LapSearchInput inputFor(const VlogContents &log, const StoredStart &stored);

// Reads `path` and searches it. When the reader fails, the result map is the
// file-error map and `readerFailure` (when given) receives the reader's result.
LapSearchResult findLapsInLog(const QString &path, const StoredStart &stored,
                              const LapFinder::Progress &progress = {},
                              VlogReader::Result *readerFailure = nullptr,
                              const ModuleSampleSizes &sizes = VlogReader::defaultModuleSampleSizes());

} // namespace LogLapSearch
