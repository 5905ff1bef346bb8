#include "LdLaps.h"

#include "GPS.h"
#include "GpsFixRecord.h"
#include "TrackGeodesy.h"

#include <QThreadPool>
#include <QtConcurrent>
#include <cstring>

namespace LdLaps {

namespace {

void appendRange(QByteArray &out, const char *samples, uint32_t from, uint32_t to, int sampleSize)
{
    if (from < to)
        out.append(samples + qsizetype(from) * sampleSize, qsizetype(to - from) * sampleSize);
}

void setSample(QList<int16_t> &samples, quint64 index, int16_t value)
{
    if (index < quint64(samples.size()))
        samples[qsizetype(index)] = value;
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
    if (dropCount <= 0 || span / uint32_t(dropCount) < 2) {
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

std::vector<uint32_t> keptIndices(const QList<LapSegment> &segments, uint32_t count)
{
    std::vector<uint32_t> kept;
    kept.reserve(count);
    forEachKeptRun(segments, count, [&](uint32_t from, uint32_t to) {
        for (uint32_t i = from; i < to; ++i)
            kept.push_back(i);
    });
    return kept;
}

std::vector<uint32_t> segmentLaps(GPS &timer, const GpsTrackView &track, const TrackGeodesy &geodesy, int rate,
                                  QList<LapSegment> &segments)
{
    segments.clear();
    timer.setHadLapStart(false);
    timer.clearRefLap();
    timer.resetCurrentLap();
    timer.clearLaps();

    QList<LapBeacon> beacons;
    const qsizetype s = track.count();
    for (qsizetype i = 0; i < s; ++i) {
        timer.processFix(track, i, geodesy);
        const int e = timer.takeLapEvent();
        if (e != 2) {
            LapBeacon b;
            b.crossingOffset = e;
            b.sampleIndex = uint32_t(i);
            beacons.append(b);
        }
    }

    const QList<QVariantMap> laps = timer.lapsList();
    if (laps.isEmpty() || laps.size() + 1 != beacons.size() || rate <= 0)
        return {};

    const quint64 r = quint64(rate);
    for (qsizetype j = 0; j < laps.size(); ++j) {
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
        segments.append({t, u, drop});
    }
    return keptIndices(segments, uint32_t(s));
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
// `perFix(i)` after each.
template <typename F>
void replay(GPS &timer, const GpsTrackView &track, const TrackGeodesy &geodesy, F &&perFix)
{
    timer.resetCurrentLap();
    timer.clearLaps();
    for (qsizetype i = 0; i < track.count(); ++i) {
        timer.processFix(track, i, geodesy);
        perFix(i);
    }
}

// The gain or loss after every fix, with a reference lap that no fix of the replay
// replaces. The replay records what the search reads, window by window; each window
// is cut where the search starts afresh, and the pieces are worked out at once.
void gainLossChannel(GPS &timer, const GpsTrackView &track, const TrackGeodesy &geodesy, QList<int16_t> &out,
                     int threads)
{
    constexpr qsizetype kWindow = 1 << 16;
    constexpr qsizetype kPiece = 2048;
    const qsizetype n = track.count();
    std::vector<GPS::LapPosition> positions;
    std::vector<char> dropped; // the running lap was dropped at this fix
    QThreadPool pool;
    pool.setMaxThreadCount(qMax(1, threads));
    uint32_t carried = 0; // the search's state at the end of the last window
    timer.resetCurrentLap();
    timer.clearLaps();
    for (qsizetype w0 = 0; w0 < n; w0 += kWindow) {
        const qsizetype w1 = qMin(n, w0 + kWindow);
        positions.resize(size_t(w1 - w0));
        dropped.assign(size_t(w1 - w0), 0);
        QList<QPair<qsizetype, qsizetype>> pieces;
        qsizetype p0 = w0;
        for (qsizetype i = w0; i < w1; ++i) {
            const quint64 resets = timer.lapResets();
            timer.processFix(track, i, geodesy);
            GPS::LapPosition &pos = positions[size_t(i - w0)];
            pos = timer.lapPosition();
            dropped[size_t(i - w0)] = timer.lapResets() != resets;
            if (i - p0 >= kPiece && (dropped[size_t(i - w0)] || timer.restartsSearch(pos))) {
                pieces.append({p0, i});
                p0 = i;
            }
        }
        pieces.append({p0, w1});
        std::vector<uint32_t> last(size_t(pieces.size()));
        QList<int> order;
        for (int k = 0; k < pieces.size(); ++k)
            order.append(k);
        const auto work = [&](int k) {
            // A piece after the first starts where the search starts afresh.
            uint32_t nearest = k == 0 ? carried : 0;
            for (qsizetype i = pieces[k].first; i < pieces[k].second; ++i) {
                if (dropped[size_t(i - w0)])
                    nearest = 0;
                out[i] = truncToInt16(timer.gainLossAt(positions[size_t(i - w0)], nearest));
            }
            last[size_t(k)] = nearest;
        };
        if (pieces.size() == 1 || threads <= 1) {
            for (int k : order)
                work(k);
        } else {
            QtConcurrent::blockingMap(&pool, order, work);
        }
        carried = last.back();
    }
}

} // namespace

LapChannels lapChannels(GPS &timer, const GpsTrackView &track, const TrackGeodesy &geodesy, int rate, int threads)
{
    const qsizetype n = track.count();
    LapChannels c;
    c.beacon = QList<int16_t>(n, 2);
    c.gainLoss = QList<int16_t>(n, 0);
    c.lapDistance = QList<int16_t>(n, 0);

    // The replay of the first channel that drives the timer (satellites), which may
    // replace the reference lap; the markers and the distances are those of any
    // replay.
    const quint64 before = timer.refLapReplacements();
    QList<LapBeacon> beacons;
    replay(timer, track, geodesy, [&](qsizetype i) {
        const int e = timer.takeLapEvent();
        if (e != 2) {
            LapBeacon b;
            b.crossingOffset = e;
            b.sampleIndex = uint32_t(i);
            beacons.append(b);
        }
        c.lapDistance[i] = truncToInt16(timer.lapDistance());
    });
    const QList<QVariantMap> laps = timer.lapsList();
    injectLapBeacons(beacons, rate, c.beacon);
    recomputeGainLoss(beacons, rate, laps, c.beacon);

    // The beacon channel's own replay: it can change the reference lap only when
    // the one before did. When it changes nothing, neither does the next.
    bool settled = true;
    if (timer.refLapReplacements() != before) {
        const quint64 mid = timer.refLapReplacements();
        replay(timer, track, geodesy, [](qsizetype) {});
        settled = timer.refLapReplacements() == mid;
    }
    if (settled)
        gainLossChannel(timer, track, geodesy, c.gainLoss, threads);
    else
        replay(timer, track, geodesy, [&](qsizetype i) { c.gainLoss[i] = truncToInt16(timer.deltaToRefLap()); });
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
