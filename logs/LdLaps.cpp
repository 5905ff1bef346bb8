#include "LdLaps.h"

#include "GPS.h"
#include "GpsFixRecord.h"
#include "LargeBuffer.h"
#include "TrackGeodesy.h"

#include <QThreadPool>
#include <QtConcurrent>
#include <cstring>
#include <deque>

namespace LdLaps {

namespace {

void appendRange(QByteArray &out, const char *samples, uint32_t from, uint32_t to, int sampleSize)
{
    if (from < to)
        out.append(samples + qsizetype(from) * sampleSize, qsizetype(to - from) * sampleSize);
}

// `n` samples of `value`, faulted in at once.
QList<int16_t> preparedSamples(qsizetype n, int16_t value)
{
    QList<int16_t> samples;
    samples.reserve(n);
    LargeBuffer::prepare(samples.data(), sizeof(int16_t) * size_t(n));
    samples.fill(value, n);
    return samples;
}

void setSample(QList<int16_t> &samples, quint64 index, int16_t value)
{
    if (index < quint64(samples.size()))
        samples[qsizetype(index)] = value;
}

// Whether thinning leaves fixes out of start..end - 1: dropCount k > 0 and
// (end - start) / k >= 2.
bool losesFixes(uint32_t start, uint32_t end, int32_t dropCount)
{
    return dropCount > 0 && (end - start) / uint32_t(dropCount) >= 2;
}

// The runs of indices from start to end - 1 that thinning keeps, in order: with
// dropCount k > 0 and q = (end - start) / k >= 2, every index i with
// i % (q - 1) == 0 is left out.
template <typename F>
void forEachKeptRun(uint32_t start, uint32_t end, int32_t dropCount, F &&run)
{
    if (start >= end)
        return;
    const uint32_t span = end - start;
    if (!losesFixes(start, end, dropCount)) {
        run(start, end);
        return;
    }
    const uint32_t step = span / uint32_t(dropCount) - 1;
    uint32_t runStart = start;
    for (uint64_t i = (uint64_t(start) + step - 1) / step * step; i < end; i += step) {
        run(runStart, uint32_t(i));
        runStart = uint32_t(i) + 1;
    }
    run(runStart, end);
}

// Every run kept of a whole channel of `count` samples: unchanged up to the first
// segment, each segment thinned, unchanged after the last.
template <typename F>
void forEachKeptRun(const QList<LapSegment> &segments, uint32_t count, F &&run)
{
    if (segments.isEmpty()) {
        run(0, count);
        return;
    }
    run(0, qMin(segments.first().start, count));
    for (const LapSegment &s : segments)
        forEachKeptRun(s.start, qMin(s.end, count), s.dropCount, run);
    run(segments.last().end, count);
}

} // namespace

QByteArray thinSamples(const char *samples, uint32_t start, uint32_t end, int32_t dropCount, int sampleSize)
{
    QByteArray out;
    if (sampleSize != 2 && sampleSize != GpsFixRecord::kSize)
        return out;
    if (start < end)
        out.reserve(qsizetype(end - start) * sampleSize);
    forEachKeptRun(start, end, dropCount,
                   [&](uint32_t from, uint32_t to) { appendRange(out, samples, from, to, sampleSize); });
    return out;
}

QByteArray thinChannel(const char *samples, uint32_t count, const QList<LapSegment> &segments, int sampleSize)
{
    QByteArray out;
    out.reserve(qsizetype(count) * sampleSize);
    forEachKeptRun(segments, count,
                   [&](uint32_t from, uint32_t to) { appendRange(out, samples, from, to, sampleSize); });
    return out;
}

// The lap start the timer saw at fix i, if any, as a beacon at that sample.
static void takeLapBeacon(GPS &timer, qsizetype i, QList<LapBeacon> &beacons)
{
    const int e = timer.takeLapEvent();
    if (e != 2) {
        LapBeacon b;
        b.crossingOffset = e;
        b.sampleIndex = uint32_t(i);
        beacons.append(b);
    }
}

std::vector<uint32_t> keptIndices(const QList<LapSegment> &segments, uint32_t count)
{
    std::vector<uint32_t> kept;
    kept.reserve(count);
    LargeBuffer::prepare(kept.data(), sizeof(uint32_t) * count);
    forEachKeptRun(segments, count, [&](uint32_t from, uint32_t to) {
        for (uint32_t i = from; i < to; ++i)
            kept.push_back(i);
    });
    return kept;
}

// Lap j's segment: from its start to the next lap's, with the samples to drop when
// they outnumber what its GPS lap time accounts for (by less than a tenth).
static LapSegment lapSegment(const QList<LapBeacon> &beacons, const QList<QVariantMap> &laps, qsizetype j, int rate)
{
    const quint64 r = quint64(rate);
    const uint32_t t = beacons.at(j).sampleIndex;
    const uint32_t u = beacons.at(j + 1).sampleIndex;
    const quint64 lapMs = laps.at(j).value(QStringLiteral("lapTimeMsecs")).toUInt();
    quint64 d = quint64(u - t) * 1000 / r;
    d = d / 1000 * 1000;
    int32_t drop = 0;
    if (lapMs != 0 && lapMs < d) {
        const quint64 k = (d - lapMs) / (1000 / r);
        const quint64 p = k * 100 / quint64(u - t);
        if (p < 10)
            drop = int32_t(k);
    }
    return {t, u, drop};
}

std::vector<uint32_t> segmentLaps(GPS &timer, const GpsTrackView &track, const TrackGeodesy &geodesy, int rate,
                                  QList<LapSegment> &segments, LapStarts *starts, const SearchBeside &beside)
{
    const FixesReady &ready = beside.ready;
    PiecesAhead *pieces = beside.pieces;
    segments.clear();
    if (starts)
        starts->clear();
    timer.setHadLapStart(false);
    timer.clearRefLap();
    timer.resetCurrentLap();
    timer.clearLaps();

    QList<LapBeacon> beacons;
    const qsizetype s = track.count();
    qsizetype readable = ready ? 0 : s;
    quint64 reference = timer.refLapReplacements();
    if (pieces)
        pieces->setReference(timer);
    if (beside.thinned)
        beside.thinned->setReference(timer);
    for (qsizetype i = 0; i < s; ++i) {
        if (ready && (i >= readable || (i & 1023) == 0)) {
            readable = ready(i + 1);
            if (readable < 0) {
                if (starts)
                    starts->clear();
                return {};
            }
        }
        timer.processFix(track, i, geodesy);
        const qsizetype had = beacons.size();
        takeLapBeacon(timer, i, beacons);
        if (beacons.size() == had)
            continue;
        // A lap that closes may become the reference lap.
        if (timer.refLapReplacements() != reference) {
            reference = timer.refLapReplacements();
            if (pieces)
                pieces->setReference(timer);
            if (beside.thinned)
                beside.thinned->setReference(timer);
        }
        if (starts || pieces) {
            LapStart start{i, timer.runState()};
            if (pieces)
                pieces->addStart(start);
            if (starts)
                starts->push_back(std::move(start));
        }
        // The lap before this start closed.
        const qsizetype j = beacons.size() - 2;
        if (j >= 0 && rate > 0 && timer.lapsList().size() > j) {
            const LapSegment segment = lapSegment(beacons, timer.lapsList(), j, rate);
            if (beside.thinned)
                beside.thinned->addSegment(segment);
            if (pieces && losesFixes(segment.start, segment.end, segment.dropCount))
                pieces->stop();
        }
    }

    const QList<QVariantMap> laps = timer.lapsList();
    if (laps.isEmpty() || laps.size() + 1 != beacons.size() || rate <= 0)
        return {};

    for (qsizetype j = 0; j < laps.size(); ++j)
        segments.append(lapSegment(beacons, laps, j, rate));
    return keptIndices(segments, uint32_t(s));
}

ThinnedStarts::ThinnedStarts(const GPS &setup, const char *block, uint32_t count, const TrackGeodesy &geodesy,
                             qsizetype pieceFixes, int pieceThreads)
    : m_block(block), m_count(count), m_geodesy(geodesy), m_timer(new GPS)
{
    m_timer->copySetup(setup);
    m_timer->resetCurrentLap();
    m_timer->clearLaps();
    m_kept.reserve(count); // faulted in on the replay's thread
    if (pieceFixes > 0)
        m_pieces = std::make_unique<PiecesAhead>(setup, GpsTrackView(block, m_kept.data(), qsizetype(count)),
                                                 geodesy, pieceFixes, pieceThreads);
    m_thread.setMaxThreadCount(1);
    m_done = QtConcurrent::run(&m_thread, [this] { run(); });
}

ThinnedStarts::~ThinnedStarts()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_cancelled = true;
    }
    m_more.notify_all();
    m_done.waitForFinished();
    delete m_timer;
}

void ThinnedStarts::addSegment(const LapSegment &s)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_added.push_back(s);
    }
    m_more.notify_one();
}

void ThinnedStarts::run()
{
    LargeBuffer::prepare(m_kept.data(), sizeof(uint32_t) * m_count);
    const GpsTrackView track(m_block, m_kept.data(), qsizetype(m_count));
    bool overflow = false; // more kept than fixes: the segments are no laps of this track
    const auto keep = [this, &overflow](uint32_t from, uint32_t to) {
        for (uint32_t i = from; i < to; ++i) {
            if (m_kept.size() == m_count) {
                overflow = true;
                return;
            }
            m_kept.push_back(i);
        }
    };
    size_t taken = 0;
    qsizetype replayed = 0;
    // The replay waits for a lap that loses fixes: until then the search's own lap
    // starts are the track's.
    bool thinning = false;
    std::vector<LapSegment> fresh;
    while (true) {
        bool ended = false;
        uint32_t lastEnd = 0;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_more.wait(hold, [&] { return m_added.size() > taken || m_ended || m_cancelled; });
            if (m_cancelled)
                return;
            fresh.assign(m_added.begin() + qsizetype(taken), m_added.end());
            taken = m_added.size();
            ended = m_ended;
            if (taken > 0)
                lastEnd = m_added.back().end;
        }
        // What thinChannel keeps: up to the first segment as it is, each segment
        // thinned, after the last as it is.
        for (const LapSegment &s : fresh) {
            if (&s == fresh.data() && taken == fresh.size())
                keep(0, qMin(s.start, m_count));
            forEachKeptRun(s.start, qMin(s.end, m_count), s.dropCount, keep);
            thinning = thinning || losesFixes(s.start, s.end, s.dropCount);
        }
        if (ended && taken > 0)
            keep(lastEnd, m_count);
        if (overflow) {
            m_kept.clear();
            return;
        }
        for (; thinning && replayed < qsizetype(m_kept.size()); ++replayed) {
            if ((replayed & 1023) == 0 && m_cancelled.load(std::memory_order_relaxed))
                return;
            m_timer->processFix(track, replayed, m_geodesy);
            if (m_timer->takeLapEvent() != 2) {
                m_starts.push_back({replayed, m_timer->runState()});
                if (m_pieces)
                    m_pieces->addStart(m_starts.back());
            }
        }
        if (ended) {
            m_complete = replayed == qsizetype(m_kept.size());
            return;
        }
    }
}

void ThinnedStarts::setReference(const GPS &search)
{
    if (m_pieces)
        m_pieces->setReference(search);
}

std::unique_ptr<PiecesAhead> ThinnedStarts::takePieces()
{
    return std::move(m_pieces);
}

bool ThinnedStarts::finish(const QList<LapSegment> &segments, const std::vector<uint32_t> &kept, LapStarts &starts)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_ended = true;
    }
    m_more.notify_all();
    m_done.waitForFinished();
    if (!m_complete || size_t(segments.size()) != m_added.size() || m_kept != kept)
        return false;
    for (qsizetype j = 0; j < segments.size(); ++j) {
        const LapSegment &a = segments.at(j), &b = m_added[size_t(j)];
        if (a.start != b.start || a.end != b.end || a.dropCount != b.dropCount)
            return false;
    }
    starts = std::move(m_starts);
    return true;
}

int32_t truncToInt32(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return int32_t(-2147483647 - 1);
    return int32_t(v);
}

namespace {

// Every fix of `track` replayed on `timer` from a fresh running lap and fresh laps,
// `perFix(i, dropped)` after each; `dropped` tells that the fix dropped the running
// lap.
template <typename F>
void replay(GPS &timer, const GpsTrackView &track, const TrackGeodesy &geodesy, F &&perFix)
{
    timer.resetCurrentLap();
    timer.clearLaps();
    for (qsizetype i = 0; i < track.count(); ++i) {
        const quint64 resets = timer.lapResets();
        timer.processFix(track, i, geodesy);
        perFix(i, timer.lapResets() != resets);
    }
}

// The gain or loss after every fix of a replay against one reference lap, worked
// out on a pool while the replay runs on. The replay hands over what the search of
// the reference point reads after each fix; the fixes are gathered in batches that
// begin where the search starts afresh (a dropped lap, no running lap, or the
// start of the reference lap), so each batch is worked out on its own. A batch
// that grows too long without such a fix is cut anyway, and the next one goes on
// from where it ended. The batches' buffers are reused.
class GainLossBatches
{
public:
    GainLossBatches(const GPS::RefLapPoints &ref, QList<int16_t> &out, int threads, const GainLossBatching &sizes)
        : m_ref(ref.withGeoPoints()), m_out(out.data()), m_sizes(sizes), m_batches(size_t(qMax(1, threads) + 2))
    {
        m_pool.setMaxThreadCount(qMax(1, threads));
    }
    ~GainLossBatches() { finish(); }

    // What the search reads after fix i of the replay.
    void add(qsizetype i, const GPS::LapPosition &pos, bool dropped)
    {
        Batch *b = &m_batches[m_current];
        if (b->fixes.size() >= m_sizes.batch) {
            const bool afresh = dropped || !pos.running || m_ref.restartsSearch(pos);
            if (afresh || b->fixes.size() >= m_sizes.longest)
                b = next(afresh);
        }
        if (b->fixes.empty()) {
            b->first = i;
            b->fixes.reserve(2 * m_sizes.batch);
        }
        b->fixes.push_back({pos, dropped});
    }

    // Waits until every value is written.
    void finish()
    {
        if (!m_batches[m_current].fixes.empty())
            next(true);
        m_pool.waitForDone();
    }

private:
    struct Fix
    {
        GPS::LapPosition pos;
        bool dropped = false;
    };
    struct Batch
    {
        qsizetype first = 0;
        std::vector<Fix> fixes;
        bool goesOn = false;  // starts where the batch before ended, not afresh
        uint32_t nearest = 0; // the search's state at the start, then at the end
        QFuture<void> done;
    };

    void work(Batch &b) const
    {
        uint32_t nearest = b.nearest;
        int16_t *out = m_out + b.first;
        for (const Fix &f : b.fixes) {
            if (f.dropped)
                nearest = 0;
            *out++ = truncToInt16(m_ref.gainLossAt(f.pos, nearest));
        }
        b.nearest = nearest;
    }

    // Starts the current batch and returns the next, empty one.
    Batch *next(bool afresh)
    {
        Batch &b = m_batches[m_current];
        const size_t before = (m_current + m_batches.size() - 1) % m_batches.size();
        if (b.goesOn) {
            m_batches[before].done.waitForFinished();
            b.nearest = m_batches[before].nearest;
        }
        b.done = QtConcurrent::run(&m_pool, [this, &b] { work(b); });
        m_current = (m_current + 1) % m_batches.size();
        Batch &n = m_batches[m_current];
        n.done.waitForFinished();
        n.fixes.clear();
        n.goesOn = !afresh;
        n.nearest = 0;
        return &n;
    }

    const GPS::RefLapPoints m_ref;
    int16_t *const m_out;
    const GainLossBatching m_sizes;
    std::vector<Batch> m_batches;
    size_t m_current = 0;
    QThreadPool m_pool;
};

// A replay of `track` that writes the gain or loss against the reference lap the
// timer has when it starts; `perFix(i)` after each fix. False, with the values
// left unfinished, when the replay replaced the reference lap.
template <typename F>
bool replayWithGainLoss(GPS &timer, const GpsTrackView &track, const TrackGeodesy &geodesy, QList<int16_t> &out,
                        int threads, const GainLossBatching &batching, F &&perFix)
{
    const quint64 before = timer.refLapReplacements();
    GainLossBatches gainLoss(timer.refLapPoints(), out, threads, batching);
    replay(timer, track, geodesy, [&](qsizetype i, bool dropped) {
        perFix(i);
        if (timer.refLapReplacements() == before)
            gainLoss.add(i, timer.lapPosition(), dropped);
    });
    gainLoss.finish();
    return timer.refLapReplacements() == before;
}

// A piece of the first replay, from fix `first` to `end` - 1, replayed on a timer
// of its own from the state the timer had after the fix before.
struct Piece
{
    qsizetype first = 0, end = 0;
    const GPS::RunState *from = nullptr;
    QList<LapBeacon> beacons;
    GPS::RunState last; // the state after the last fix
    bool failed = false; // replaced the reference lap, or too many positions waited
    // The search of the reference point: its index once it is known in the piece
    // (from the start of the first piece, or from a fix that starts the search
    // afresh), and the positions before that, worked out once the piece before is.
    bool known = false;
    uint32_t nearest = 0;
    std::vector<std::pair<qsizetype, GPS::LapPosition>> waiting;
};

// Positions a piece may hold back before the search's index is known: a lap's
// first fixes, in any log a lap timer can time.
constexpr size_t kMostWaiting = 8192;

void replayPiece(const GPS &setup, const GPS::RefLapPoints &ref, const GpsTrackView &track,
                 const TrackGeodesy &geodesy, int16_t *gainLoss, int16_t *lapDistance, Piece &p)
{
    GPS timer;
    timer.copySetup(setup);
    timer.setRunState(*p.from);
    const quint64 replacements = timer.refLapReplacements();
    for (qsizetype i = p.first; i < p.end; ++i) {
        const quint64 resets = timer.lapResets();
        timer.processFix(track, i, geodesy);
        takeLapBeacon(timer, i, p.beacons);
        lapDistance[i] = truncToInt16(timer.lapDistance());
        if (timer.refLapReplacements() != replacements) {
            p.failed = true;
            return;
        }
        const GPS::LapPosition pos = timer.lapPosition();
        if (timer.lapResets() != resets) {
            p.known = true;
            p.nearest = 0;
        }
        if (!p.known) {
            if (!ref.comparable(pos)) {
                gainLoss[i] = 0; // whatever the index, and it stays as it is
                continue;
            }
            if (!ref.restartsSearch(pos)) {
                if (p.waiting.size() >= kMostWaiting) {
                    p.failed = true;
                    return;
                }
                p.waiting.emplace_back(i, pos);
                continue;
            }
            p.known = true;
        }
        gainLoss[i] = truncToInt16(ref.gainLossAt(pos, p.nearest));
    }
    p.last = timer.runState();
}

// The pieces of the first replay, each replayed, joined: false when a piece
// failed or does not end where the next one starts.
template <typename Parts>
bool joinPieces(GPS &timer, Parts &parts, const GPS::RefLapPoints &ref, int16_t *gainLoss, LapChannels &c,
                QList<LapBeacon> &beacons, QList<QVariantMap> &laps)
{
    for (size_t k = 0; k < parts.size(); ++k)
        if (parts[k].failed || (k + 1 < parts.size() && !parts[k].last.same(*parts[k + 1].from)))
            return false;

    // The positions held back, in order, each piece going on from the index the
    // one before ended with.
    uint32_t nearest = parts[0].nearest;
    for (size_t k = 1; k < parts.size(); ++k) {
        for (const auto &[i, pos] : parts[k].waiting)
            gainLoss[i] = truncToInt16(ref.gainLossAt(pos, nearest));
        if (parts[k].known)
            nearest = parts[k].nearest;
    }
    for (const Piece &p : parts)
        beacons.append(p.beacons);
    laps = parts.back().last.laps;
    timer.setRunState(parts.back().last);
    c.replayPieces = qsizetype(parts.size());
    return true;
}

// The first replay cut into pieces at the lap starts of an earlier replay of the
// same track; false when a piece fails or does not end where the next one starts.
bool replayInPieces(GPS &timer, const GpsTrackView &track, const TrackGeodesy &geodesy, int threads,
                    const ReplayPieces &pieces, LapChannels &c, QList<LapBeacon> &beacons, QList<QVariantMap> &laps)
{
    const qsizetype n = track.count();
    if (!pieces.starts || pieces.starts->empty() || n == 0)
        return false;
    timer.resetCurrentLap();
    timer.clearLaps();
    const GPS::RunState fresh = timer.runState();
    const qsizetype size = pieces.fixes > 0 ? pieces.fixes : pieceFixes(n, threads);

    std::vector<Piece> parts(1);
    parts[0].from = &fresh;
    parts[0].known = true;
    for (const LapStart &s : *pieces.starts) {
        const qsizetype at = s.after + 1;
        if (at <= parts.back().first || at >= n)
            continue;
        if (at - parts.back().first < size)
            continue;
        parts.back().end = at;
        Piece next;
        next.first = at;
        next.from = &s.state;
        parts.push_back(std::move(next));
    }
    parts.back().end = n;
    if (parts.size() < 2)
        return false;

    const GPS::RefLapPoints ref = timer.refLapPoints().withGeoPoints();
    int16_t *gainLoss = c.gainLoss.data();
    int16_t *lapDistance = c.lapDistance.data();
    {
        QThreadPool pool;
        pool.setMaxThreadCount(qMax(1, threads));
        std::vector<QFuture<void>> running;
        running.reserve(parts.size());
        for (Piece &p : parts)
            running.push_back(QtConcurrent::run(
                &pool, [&, pp = &p] { replayPiece(timer, ref, track, geodesy, gainLoss, lapDistance, *pp); }));
        for (QFuture<void> &f : running)
            f.waitForFinished();
    }

    return joinPieces(timer, parts, ref, gainLoss, c, beacons, laps);
}

// A reference lap as a piece reads it: the timer's setup (its line, time zone and
// reference lap time) and points, and which of the search's reference laps it is.
struct Reference
{
    GPS setup;
    GPS::RefLapPoints points;
    quint64 version = 0;

    explicit Reference(const GPS &search)
        : points(search.refLapPoints().withGeoPoints()), version(search.refLapReplacements())
    {
        setup.copySetup(search);
    }
    // The same lap on the same line, to the last bit: a piece replayed against one
    // is what it would be against the other.
    bool same(const Reference &o) const
    {
        const auto bits = [](const auto &a, const auto &b) {
            return a.size() == b.size()
                   && (a.isEmpty() || std::memcmp(a.constData(), b.constData(), sizeof(a[0]) * size_t(a.size())) == 0);
        };
        return version == o.version && setup.refLapMs() == o.setup.refLapMs()
               && setup.startCircle() == o.setup.startCircle() && bits(points.distances, o.points.distances)
               && bits(points.times, o.points.times) && bits(points.lats, o.points.lats)
               && bits(points.lons, o.points.lons) && bits(points.speeds, o.points.speeds);
    }
};

} // namespace

struct PiecesAhead::State
{
    GpsTrackView track;
    const TrackGeodesy &geodesy;
    qsizetype size = 1;
    std::mutex lock;
    std::shared_ptr<const Reference> reference; // under lock
    bool stopped = false;                       // under lock
    // Each piece starts from the state of the one before it; the first from a
    // fresh run. Both lists only grow, so their entries stay where they are.
    std::deque<GPS::RunState> froms;
    std::deque<Piece> parts;
    std::vector<std::shared_ptr<const Reference>> used; // the reference lap of each piece replayed
    std::vector<QFuture<void>> running;
    QList<int16_t> gainLoss, lapDistance; // the track's whole length, once a piece is replayed
    QThreadPool pool; // last: destroyed first, waiting for the pieces

    State(const GpsTrackView &t, const TrackGeodesy &g) : track(t), geodesy(g) {}

    // Replays part k of `over` (the track or one as long as its part) against
    // `ref` on the pool.
    void start(size_t k, std::shared_ptr<const Reference> ref, const GpsTrackView &over)
    {
        if (gainLoss.isEmpty()) {
            gainLoss = preparedSamples(track.count(), 0);
            lapDistance = preparedSamples(track.count(), 0);
        }
        if (used.size() <= k)
            used.resize(k + 1);
        used[k] = ref;
        Piece &p = parts[k];
        int16_t *gl = gainLoss.data(), *ld = lapDistance.data();
        running.push_back(QtConcurrent::run(&pool, [this, &p, ref, over, gl, ld] {
            replayPiece(ref->setup, ref->points, over, geodesy, gl, ld, p);
        }));
    }
};

PiecesAhead::PiecesAhead(const GPS &setup, const GpsTrackView &track, const TrackGeodesy &geodesy, qsizetype fixes,
                         int threads)
    : d(std::make_unique<State>(track, geodesy))
{
    d->size = qMax<qsizetype>(1, fixes);
    d->pool.setMaxThreadCount(qMax(1, threads));
    GPS fresh;
    fresh.copySetup(setup);
    fresh.resetCurrentLap();
    fresh.clearLaps();
    d->froms.push_back(fresh.runState());
    Piece first;
    first.from = &d->froms.back();
    first.known = true;
    d->parts.push_back(std::move(first));
}

PiecesAhead::~PiecesAhead()
{
    stop();
    d->pool.waitForDone();
}

void PiecesAhead::setReference(const GPS &search)
{
    auto ref = std::make_shared<const Reference>(search);
    const std::lock_guard<std::mutex> hold(d->lock);
    d->reference = std::move(ref);
}

void PiecesAhead::addStart(const LapStart &s)
{
    std::shared_ptr<const Reference> ref;
    {
        const std::lock_guard<std::mutex> hold(d->lock);
        if (d->stopped)
            return;
        ref = d->reference;
    }
    const qsizetype at = s.after + 1;
    Piece &last = d->parts.back();
    if (!ref || at <= last.first || at - last.first < d->size || at >= d->track.count())
        return;
    last.end = at;
    d->start(d->parts.size() - 1, ref, d->track);
    d->froms.push_back(s.state);
    Piece next;
    next.first = at;
    next.from = &d->froms.back();
    d->parts.push_back(std::move(next));
}

void PiecesAhead::stop()
{
    const std::lock_guard<std::mutex> hold(d->lock);
    d->stopped = true;
}

namespace {

// The pieces worked out ahead, the last one and those replayed against another
// reference lap than the timer's (worked out now, on `threads` threads), joined.
bool finishAhead(PiecesAhead::State &a, GPS &timer, const GpsTrackView &track, int threads, LapChannels &c,
                 QList<LapBeacon> &beacons, QList<QVariantMap> &laps)
{
    {
        const std::lock_guard<std::mutex> hold(a.lock);
        a.stopped = true;
    }
    // The track may be shorter than the one the pieces were cut on (a thinned
    // track whose length was not known), never longer.
    const qsizetype n = track.count();
    if (a.parts.size() < 2 || n > a.track.count() || n == 0 || a.parts.back().first >= n) {
        a.pool.waitForDone();
        return false;
    }
    timer.resetCurrentLap();
    timer.clearLaps();
    const auto final = std::make_shared<const Reference>(timer);
    a.pool.setMaxThreadCount(qMax(1, threads));
    a.parts.back().end = n;
    a.start(a.parts.size() - 1, final, track);
    for (QFuture<void> &f : a.running)
        f.waitForFinished();
    a.running.clear();
    for (size_t k = 0; k < a.parts.size(); ++k) {
        if (a.used[k]->same(*final))
            continue;
        Piece &p = a.parts[k];
        p.beacons.clear();
        p.waiting.clear();
        p.failed = false;
        p.known = k == 0;
        p.nearest = 0;
        a.start(k, final, track);
        ++c.piecesAgain;
    }
    for (QFuture<void> &f : a.running)
        f.waitForFinished();
    a.running.clear();
    if (!joinPieces(timer, a.parts, final->points, a.gainLoss.data(), c, beacons, laps))
        return false;
    c.gainLoss = std::move(a.gainLoss);
    c.lapDistance = std::move(a.lapDistance);
    c.gainLoss.resize(n);
    c.lapDistance.resize(n);
    return true;
}

} // namespace

LapChannels lapChannels(GPS &timer, const GpsTrackView &track, const TrackGeodesy &geodesy, int rate, int threads,
                        const GainLossBatching &batching, const ReplayPieces &pieces)
{
    const qsizetype n = track.count();
    LapChannels c;
    c.beacon = preparedSamples(n, 2);

    // The first replay worked out in pieces side by side, when the laps were found
    // on this very track (ahead of this call, or from the lap starts); its
    // reference lap stays.
    {
        QList<LapBeacon> beacons;
        QList<QVariantMap> laps;
        bool inPieces = pieces.ahead && finishAhead(*pieces.ahead->d, timer, track, threads, c, beacons, laps);
        if (!inPieces) {
            c.gainLoss = preparedSamples(n, 0);
            c.lapDistance = preparedSamples(n, 0);
            inPieces = !pieces.ahead && replayInPieces(timer, track, geodesy, threads, pieces, c, beacons, laps);
        }
        if (inPieces) {
            injectLapBeacons(beacons, rate, c.beacon);
            recomputeGainLoss(beacons, rate, laps, c.beacon);
            return c;
        }
    }

    // The replay of the first channel that drives the timer (satellites). Its
    // markers and distances are those of any replay, and unless it replaces the
    // reference lap, no later replay does, and its gain or loss is the channel's.
    QList<LapBeacon> beacons;
    const bool kept = replayWithGainLoss(timer, track, geodesy, c.gainLoss, threads, batching, [&](qsizetype i) {
        takeLapBeacon(timer, i, beacons);
        c.lapDistance[i] = truncToInt16(timer.lapDistance());
    });
    const QList<QVariantMap> laps = timer.lapsList();
    injectLapBeacons(beacons, rate, c.beacon);
    recomputeGainLoss(beacons, rate, laps, c.beacon);
    if (kept)
        return c;

    // The beacon channel's own replay, then the gain or loss channel's: against the
    // reference lap the beacon channel's leaves, when that one keeps it.
    const quint64 mid = timer.refLapReplacements();
    replay(timer, track, geodesy, [](qsizetype, bool) {});
    if (timer.refLapReplacements() == mid
        && replayWithGainLoss(timer, track, geodesy, c.gainLoss, threads, batching, [](qsizetype) {}))
        return c;
    replay(timer, track, geodesy, [&](qsizetype i, bool) { c.gainLoss[i] = truncToInt16(timer.deltaToRefLap()); });
    return c;
}

void injectLapBeacons(QList<LapBeacon> &beacons, int rate, QList<int16_t> &samples)
{
    if (rate <= 0)
        return;
    const quint64 r = quint64(rate);
    const quint64 m = 1000 / r;
    if (m == 0)
        return;
    for (LapBeacon &b : beacons) {
        const quint64 n = b.sampleIndex;
        const quint64 i = (m * n / 1000 * 1000) / m;
        b.sampleIndex = uint32_t(i);
        setSample(samples, i, b.marker);
        setSample(samples, i + 1, b.markerTag);
        if (i < n) {
            quint64 e = (n - i) * 1000 / r;
            if (double(e) > b.crossingOffset)
                e = quint64(double(e) - b.crossingOffset);
            b.subSecond = int16_t(uint16_t(uint16_t(b.subSecond) + uint16_t(e + 1000)));
        }
        setSample(samples, i + 2, b.subSecond);
    }
}

void recomputeGainLoss(QList<LapBeacon> &beacons, int rate, const QList<QVariantMap> &laps,
                       QList<int16_t> &samples)
{
    if (laps.isEmpty() || beacons.size() != laps.size() + 1 || rate <= 0)
        return;
    int32_t counter = -10000;
    for (qsizetype j = 0; j < laps.size(); ++j) {
        const QVariantMap &lap = laps.at(j);
        LapBeacon &a = beacons[j];
        LapBeacon &b = beacons[j + 1];
        const int64_t lapMs = lap.value(QStringLiteral("lapTimeMsecs")).toUInt();
        const int64_t span = (int64_t(b.sampleIndex) - int64_t(a.sampleIndex)) * 1000 / rate;
        const int32_t f = int32_t(lapMs + a.subSecond - span - b.subSecond);
        const bool valid = lap.value(QStringLiteral("isLapValid")).toBool() && f <= 8150 && f >= -8150;
        if (valid) {
            ++counter;
            b.subSecond = int16_t(uint16_t(uint16_t(b.subSecond) + uint16_t(f)));
        } else {
            --counter;
        }
        b.marker = int16_t(counter);
        setSample(samples, b.sampleIndex, b.marker);
        setSample(samples, quint64(b.sampleIndex) + 2, b.subSecond);
    }
}

} // namespace LdLaps
