#pragma once

// The lap part of the LD export: finds the laps of a log's GPS track on a lap timer,
// thins laps that hold more samples than their GPS lap time accounts for, and
// writes the lap markers into the beacon channel. Plain functions over one run's
// own lap timer, so several exports can run at once.

#include "GPS.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QThreadPool>
#include <QVariantMap>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace LdLaps {

struct LapBeacon
{
    double crossingOffset = 0; // what takeLapEvent returned at the lap start, ms
    uint32_t sampleIndex = 0;  // fix at which the start was seen; moved to a whole second by the marker pass
    int16_t marker = -10000;
    int16_t markerTag = -32767;
    int16_t subSecond = 16384;
};

struct LapSegment
{
    uint32_t start = 0; // first beacon's sample
    uint32_t end = 0;   // closing beacon's sample
    int32_t dropCount = 0;
};

// The state of the lap timer after a fix at which a lap started, as a replay of a
// track left it.
struct LapStart
{
    qsizetype after = 0; // the fix
    GPS::RunState state;
};
using LapStarts = std::vector<LapStart>;

class ThinnedStarts;
class PiecesAhead;

// What works beside a lap search, each when given: `thinned` is handed each lap's
// segment as the lap closes; `pieces` each lap start and each change of the
// reference lap, and is stopped once a lap loses fixes (the lap channels then
// replay another track). With `ready`, each fix is waited for (and asked after
// now and then); when one never comes, the search stops there with no segments.
struct SearchBeside
{
    ThinnedStarts *thinned = nullptr;
    PiecesAhead *pieces = nullptr;
    FixesReady ready;
};

// Replays `track` on `timer` (which keeps the start line it has) and fills
// `segments` with one entry per lap, and `starts`, when given, with the timer's
// state at each lap start. Returns the indices of the fixes the thinned track
// keeps, in order; empty, with no segments, when there are no laps or the lap
// starts do not match the laps.
std::vector<uint32_t> segmentLaps(GPS &timer, const GpsTrackView &track, const TrackGeodesy &geodesy, int rate,
                                  QList<LapSegment> &segments, LapStarts *starts = nullptr,
                                  const SearchBeside &beside = {});

// The lap starts of the thinned track (what lapChannels cuts its replay at), found
// while the lap search runs: a replay of the thinned track on a thread of its own,
// a lap behind the search, since a lap's thinning is known once the lap closes.
// The replay waits for a lap that loses fixes: until then the track is the search's.
// The replay's timer starts as lapChannels' replay does (fresh laps, the start line
// and time zone of `setup`); the states it records are checked against the pieces
// replayed from them, so one that differs only costs the pieces.
class ThinnedStarts
{
public:
    // `setup` as the lap search starts on it; `block` the whole track's `count`
    // fixes, and `geodesy` its geodesics, outlive the object. With `pieceFixes`,
    // the pieces of the thinned track's lap channels are worked out ahead too, on
    // `pieceThreads` threads (PiecesAhead).
    ThinnedStarts(const GPS &setup, const char *block, uint32_t count, const TrackGeodesy &geodesy,
                  qsizetype pieceFixes = 0, int pieceThreads = 1);
    ~ThinnedStarts(); // stops the replay

    // The segment of the lap the search closed last (segmentLaps calls it, in order).
    void addSegment(const LapSegment &s);
    // The search's reference lap, for the pieces (segmentLaps calls it).
    void setReference(const GPS &search);
    // After the search: when `segments` are those added and `kept` the fixes they
    // keep, replays the rest of the track and moves its lap starts into `starts`.
    // False, with `starts` untouched, otherwise.
    bool finish(const QList<LapSegment> &segments, const std::vector<uint32_t> &kept, LapStarts &starts);
    // After a finish that held: the kept fixes (equal to those given it) and the
    // pieces worked out over them. The pieces read the fixes' list: it must
    // outlive them.
    std::vector<uint32_t> takeKept() { return std::move(m_kept); }
    std::unique_ptr<PiecesAhead> takePieces();

private:
    void run();

    const char *const m_block;
    const uint32_t m_count;
    const TrackGeodesy &m_geodesy;
    GPS *m_timer;
    std::vector<uint32_t> m_kept; // reserved whole: the replay's view of it never moves
    LapStarts m_starts;
    std::mutex m_lock;
    std::condition_variable m_more;
    std::vector<LapSegment> m_added; // under m_lock
    bool m_ended = false;            // under m_lock
    std::atomic<bool> m_cancelled{false};
    bool m_complete = false; // the replay ran to the end of the track
    std::unique_ptr<PiecesAhead> m_pieces; // after m_kept: gone before the list they read
    QThreadPool m_thread;
    QFuture<void> m_done;
};

// Samples start..end-1 of `samples` (`sampleSize` bytes each), thinned: with
// dropCount k > 0 and q = (end - start) / k >= 2, the samples whose index i in the
// whole log has i % (q - 1) == 0 are left out. Sample sizes other than 2 and 80
// give nothing.
QByteArray thinSamples(const char *samples, uint32_t start, uint32_t end, int32_t dropCount, int sampleSize);
inline QByteArray thinSamples(const QByteArray &samples, uint32_t start, uint32_t end, int32_t dropCount,
                              int sampleSize)
{
    const qsizetype have = sampleSize > 0 ? samples.size() / sampleSize : 0;
    if (qsizetype(end) > have)
        end = uint32_t(have);
    return thinSamples(samples.constData(), start, end, dropCount, sampleSize);
}

// A whole channel of `count` samples written through the segments: unchanged up to
// the first segment, each segment thinned, unchanged after the last.
QByteArray thinChannel(const char *samples, uint32_t count, const QList<LapSegment> &segments, int sampleSize);
// The indices thinChannel keeps of a channel of `count` samples, in order.
std::vector<uint32_t> keptIndices(const QList<LapSegment> &segments, uint32_t count);

// Double to a sample as the device stores it: truncated toward zero to 32 bits
// (kept in range, NaN giving 0), then to 16 bits.
int32_t truncToInt32(double v);
inline int16_t truncToInt16(double v) { return int16_t(uint16_t(uint32_t(truncToInt32(v)))); }

// The three channels of the exported track that come from replaying it on the lap
// timer: lap markers (110), gain or loss against the best lap (10000) and distance
// into the lap (125). Each replay starts the running lap and the laps afresh and
// keeps the reference lap; the lap timer's laps never depend on the reference lap,
// so the markers and the distances come from one replay, and the gain or loss from
// one more once the reference lap has settled (it is worked out on `threads`
// threads from the positions the replay recorded).
struct LapChannels
{
    QList<int16_t> beacon, gainLoss, lapDistance;
    qsizetype replayPieces = 1; // the pieces the first replay was worked out in
    qsizetype piecesAgain = 0;  // of those worked out ahead, the ones worked out again
};
// How the gain or loss is cut into work for the threads: a batch of fixes ends
// where the search of the reference point starts afresh once it holds `batch`
// fixes, and after `longest` fixes in any case.
struct GainLossBatching
{
    size_t batch = 2048, longest = 16384;
};
// The fixes of a piece of a replay of `count` fixes on `threads` threads: as many
// pieces as threads, four times over.
inline qsizetype pieceFixes(qsizetype count, int threads) { return qMax<qsizetype>(1, count / (4 * qMax(1, threads))); }

// The lap starts of an earlier replay of the same track (segmentLaps of a track
// that is not thinned) let the replay be cut at lap starts into pieces of about
// `fixes` fixes (0: pieceFixes), which are replayed side by side, each from the
// state the earlier replay had there. A piece that does not end in the state the
// next one starts from, or that replaces the reference lap, sends the whole work
// back to one replay after another.
struct ReplayPieces
{
    const LapStarts *starts = nullptr;
    qsizetype fixes = 0;
    // Pieces already worked out while the lap starts were found, in place of
    // `starts`: those replayed against another reference lap than the timer's
    // are worked out again.
    PiecesAhead *ahead = nullptr;
};
LapChannels lapChannels(GPS &timer, const GpsTrackView &track, const TrackGeodesy &geodesy, int rate,
                        int threads, const GainLossBatching &batching = {}, const ReplayPieces &pieces = {});

// The pieces of lapChannels' first replay, worked out while the lap search (or
// the replay that finds the lap starts) runs on: a piece, from a lap start to the
// first one at least `fixes` fixes on, is replayed on `threads` threads as soon as
// both are known, against the reference lap the search has then. lapChannels keeps
// the pieces whose reference lap is the final one and works the others out again.
// The track (the same fixes lapChannels is given later) and the geodesics outlive
// the object; `setup` gives the start line and the time zone.
class PiecesAhead
{
public:
    PiecesAhead(const GPS &setup, const GpsTrackView &track, const TrackGeodesy &geodesy, qsizetype fixes,
                int threads);
    ~PiecesAhead(); // waits for the pieces

    // The search's reference lap, from now on (its thread, at the start and each
    // time the lap changes).
    void setReference(const GPS &search);
    // A lap start of the track (the thread that finds them, in order).
    void addStart(const LapStart &s);
    // No more pieces: the lap channels will not replay this track.
    void stop();

    struct State;

private:
    friend LapChannels lapChannels(GPS &, const GpsTrackView &, const TrackGeodesy &, int, int,
                                   const GainLossBatching &, const ReplayPieces &);
    std::unique_ptr<State> d;
};

// Lap markers into the beacon channel's 16-bit samples. Writes that would fall past
// the channel's end are skipped.
void injectLapBeacons(QList<LapBeacon> &beacons, int rate, QList<int16_t> &samples);
void recomputeGainLoss(QList<LapBeacon> &beacons, int rate, const QList<QVariantMap> &laps,
                       QList<int16_t> &samples);

} // namespace LdLaps
