#include "LdTrackSearch.h"

#include "ByteIo.h"
#include "ExportThreads.h"
#include "InflateProgress.h"
#include "LapFinder.h"
#include "VlogReader.h"

#include <QtConcurrent>
#include <cstring>

TrackSearchInput TrackSearchInput::of(const VlogContents &log, qsizetype gpsIndex)
{
    return {log.channelData.at(gpsIndex), log.samplesCount, log.version, log.rate,
            log.startLat, log.startLon, log.startCourse};
}

bool TrackSearchInput::operator==(const TrackSearchInput &o) const
{
    const auto sameBits = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return block == o.block && samples == o.samples && version == o.version && rate == o.rate
           && sameBits(startLat, o.startLat) && sameBits(startLon, o.startLon) && sameBits(startCourse, o.startCourse);
}

TrackSearch TrackSearch::run(const TrackSearchInput &in, const LogExportSnapshot &snapshot, const FixesReady &ready)
{
    TrackSearch t;
    t.input = in;
    t.timer = std::make_unique<GPS>();
    GPS &timer = *t.timer;
    timer.setUtcOffset(snapshot.utcOffset);
    timer.resetCurrentLap();
    timer.clearLaps();
    StartLineChoice::choose(in.version, in.startLat, in.startLon, in.startCourse, snapshot.startPointLat,
                            snapshot.startPointLon, snapshot.startPointCourse)
        .applyTo(timer);
    timer.clearRefLap();
    const uint32_t s = in.samples;
    const GpsTrackView whole(in.block, qsizetype(s));
    const int threads = exportThreads();
    // Following the reader, two threads keep up with the inflating (about as fast
    // as one works geodesics out), and more would only take cores from it.
    t.geodesy = std::make_unique<TrackGeodesy>(
        TrackGeodesy::compute(whole, ready ? qMin(2, threads) : threads, timer.startCircle(), ready));
    // Beside the search: the thinned track's lap starts, and the pieces of the
    // lap channels of both tracks, each on two threads while the search runs.
    std::optional<LdLaps::ThinnedStarts> thinned;
    if (in.rate > 0) {
        thinned.emplace(timer, in.block, s, *t.geodesy, LdLaps::pieceFixes(s, threads), qMin(2, threads));
        t.pieces = std::make_unique<LdLaps::PiecesAhead>(timer, whole, *t.geodesy, LdLaps::pieceFixes(s, threads),
                                                         qMin(2, threads));
    }
    t.kept = LdLaps::segmentLaps(timer, whole, *t.geodesy, in.rate, t.segments, &t.starts,
                                 {thinned ? &*thinned : nullptr, t.pieces.get(), ready});
    // No lap thinned: every channel is written as it is, without a copy.
    if (t.kept.size() == size_t(s))
        t.kept.clear();
    // The lap search's states at the lap starts hold for the channels' replay only
    // when it replays the very same fixes; a thinned track has its own.
    if (!t.kept.empty()) {
        t.starts.clear();
        t.pieces.reset();
        if (thinned && thinned->finish(t.segments, t.kept, t.starts)) {
            // The very list the pieces worked out ahead read, and the pieces.
            t.kept = thinned->takeKept();
            t.pieces = thinned->takePieces();
        }
    }
    if (t.kept.empty())
        t.segments.clear();
    return t;
}

LdLaps::LapChannels TrackSearch::lapChannels(const GpsTrackView &track) const
{
    return LdLaps::lapChannels(*timer, track, *geodesy, input.rate, exportThreads(), {},
                               {&starts, LdLaps::pieceFixes(track.count(), exportThreads()), pieces.get()});
}

TrackSearchAhead::TrackSearchAhead(InflateProgress &progress, const LogExportSnapshot &snapshot)
    : m_progress(progress), m_snapshot(snapshot)
{
    m_thread.setMaxThreadCount(1);
    m_done = QtConcurrent::run(&m_thread, [this] { follow(); });
}

TrackSearchAhead::~TrackSearchAhead()
{
    m_progress.abandon();
    m_done.waitForFinished();
}

TrackSearch *TrackSearchAhead::result()
{
    m_done.waitForFinished();
    return m_result ? &*m_result : nullptr;
}

void TrackSearchAhead::follow()
{
    qsizetype capacity = 0;
    const char *const data = m_progress.hold(&capacity);
    if (!data)
        return;
    struct Release
    {
        InflateProgress &p;
        ~Release() { p.release(); }
    } release{m_progress};

    // The header: the current format only (an old log's blocks are known only
    // once the whole content is).
    constexpr qsizetype kHeader = 20;
    if (capacity < kHeader || m_progress.waitFor(kHeader) < 0)
        return;
    TrackSearchInput in;
    in.version = ByteIo::get<uint8_t>(data, 0);
    in.rate = ByteIo::get<uint8_t>(data, 1);
    const qsizetype n = ByteIo::get<uint8_t>(data, 2);
    in.startLat = ByteIo::get<float>(data, 4);
    in.startLon = ByteIo::get<float>(data, 8);
    in.startCourse = ByteIo::get<float>(data, 12);
    in.samples = ByteIo::get<uint32_t>(data, 16);
    if (in.version == 0 || capacity < kHeader + 5 * n || m_progress.waitFor(kHeader + 5 * n) < 0)
        return;
    // The first GPS channel, when every GPS channel holds the header's samples.
    qint64 offset = kHeader + 5 * n, gps = -1;
    for (qsizetype i = 0; i < n; ++i)
        if (const uint8_t id = ByteIo::get<uint8_t>(data, kHeader + i); id >= 100 && id <= 131)
            offset += 25;
    const uint32_t fixSize = m_snapshot.moduleSampleSizes[202 - 200];
    if (fixSize != GpsFixRecord::kSize)
        return;
    for (qsizetype i = 0; i < n; ++i) {
        const uint32_t length = ByteIo::get<uint32_t>(data, kHeader + n + 4 * i);
        if (ByteIo::get<uint8_t>(data, kHeader + i) == 202) {
            if (length / fixSize != in.samples)
                return;
            if (gps < 0)
                gps = offset;
        }
        offset += length;
    }
    const qint64 end = gps + qint64(in.samples) * fixSize;
    if (gps < 0 || end > capacity)
        return; // more than the buffer holds: the reader will find the log damaged
    in.block = data + gps;

    std::atomic<bool> cut{false};
    const FixesReady ready = [this, gps, end, &cut](qsizetype need) -> qsizetype {
        // Asked for in the pieces the geodesics are worked out in: the search
        // waits for those anyway, and fewer waits wake fewer threads.
        need = (need + TrackGeodesy::kPiece - 1) / TrackGeodesy::kPiece * TrackGeodesy::kPiece;
        const qsizetype have = m_progress.waitFor(qsizetype(qMin<qint64>(end, gps + qint64(need) * GpsFixRecord::kSize)));
        if (have < 0) {
            cut = true;
            return -1;
        }
        return qsizetype((qMin<qint64>(have, end) - gps) / GpsFixRecord::kSize);
    };
    TrackSearch t = TrackSearch::run(in, m_snapshot, ready);
    // The pieces worked out ahead may still be reading the track: the buffer is
    // let go only once the reader has finished with it for good, or, when it
    // abandons it, once the search and all its work are gone.
    if (!cut && m_progress.waitForEnd())
        m_result.emplace(std::move(t));
}
