#pragma once

// The lap part of an LD export that comes before its first byte: the lap search
// over the log's GPS track on a lap timer of the export's own, the geodesics it
// shares with the lap channels, the laps' thinning and the lap starts the lap
// channels' replay is cut at. Worked out over a parsed log, or by
// TrackSearchAhead while the log is still being inflated, a few fixes behind.

#include "GPS.h"
#include "LdLaps.h"
#include "LogExportSnapshot.h"
#include "TrackGeodesy.h"

#include <QFuture>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class InflateProgress;

// What the search reads of a log besides the snapshot.
struct TrackSearchInput
{
    const char *block = nullptr; // the GPS channel's fixes
    uint32_t samples = 0;
    int version = 0, rate = 0;
    float startLat = 0, startLon = 0, startCourse = 0; // the log header's start line

    static TrackSearchInput of(const VlogContents &log, qsizetype gpsIndex);
    // The same log, to the last bit.
    bool operator==(const TrackSearchInput &o) const;
};

struct TrackSearch
{
    TrackSearchInput input;
    // Each where it stays when the search moves: the pieces worked out ahead read
    // the timer's setup and the geodesics.
    std::unique_ptr<GPS> timer;
    std::unique_ptr<TrackGeodesy> geodesy;
    QList<LdLaps::LapSegment> segments; // empty when no lap is thinned
    std::vector<uint32_t> kept;         // the fixes of the thinned track; empty: the whole track
    LdLaps::LapStarts starts;           // the lap starts of the track the channels replay
    std::unique_ptr<LdLaps::PiecesAhead> pieces; // of the lap channels' replay; after `kept`, which it reads

    // The lap channels of the track (`track`: the whole track or the kept fixes).
    LdLaps::LapChannels lapChannels(const GpsTrackView &track) const;

    static TrackSearch run(const TrackSearchInput &in, const LogExportSnapshot &snapshot, const FixesReady &ready = {});
};

// The search of a log being read, run while the reader inflates it: once the
// header is in, the GPS channel is searched fix by fix as its bytes come. Made
// before the read starts and given its progress; both the progress and the
// content buffer outlive the object.
class TrackSearchAhead
{
public:
    TrackSearchAhead(InflateProgress &progress, const LogExportSnapshot &snapshot);
    ~TrackSearchAhead(); // stops following, and waits

    // After the read: the search of the log, when it could follow it to the end.
    TrackSearch *result();

private:
    void follow();

    InflateProgress &m_progress;
    const LogExportSnapshot &m_snapshot;
    std::optional<TrackSearch> m_result;
    QThreadPool m_thread;
    QFuture<void> m_done;
};
