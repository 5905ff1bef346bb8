#include "LdLaps.h"

#include "GPS.h"
#include "GpsFixRecord.h"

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

} // namespace

QByteArray thinSamples(const char *samples, uint32_t start, uint32_t end, int32_t dropCount, int sampleSize)
{
    QByteArray out;
    if (sampleSize != 2 && sampleSize != GpsFixRecord::kSize)
        return out;
    if (start >= end)
        return out;
    const uint32_t span = end - start;
    if (dropCount <= 0 || span / uint32_t(dropCount) < 2) {
        appendRange(out, samples, start, end, sampleSize);
        return out;
    }
    const uint32_t step = span / uint32_t(dropCount) - 1;
    out.reserve(qsizetype(span) * sampleSize);
    uint32_t runStart = start;
    for (uint32_t i = start; i < end; ++i) {
        if (i % step == 0) {
            appendRange(out, samples, runStart, i, sampleSize);
            runStart = i + 1;
        }
    }
    appendRange(out, samples, runStart, end, sampleSize);
    return out;
}

QByteArray thinChannel(const char *samples, uint32_t count, const QList<LapSegment> &segments, int sampleSize)
{
    QByteArray out;
    if (segments.isEmpty()) {
        appendRange(out, samples, 0, count, sampleSize);
        return out;
    }
    out.reserve(qsizetype(count) * sampleSize);
    appendRange(out, samples, 0, qMin(segments.first().start, count), sampleSize);
    for (const LapSegment &s : segments)
        out.append(thinSamples(samples, s.start, qMin(s.end, count), s.dropCount, sampleSize));
    appendRange(out, samples, segments.last().end, count, sampleSize);
    return out;
}

QByteArray segmentLaps(GPS &timer, const GpsTrackView &track, int rate, QList<LapSegment> &segments)
{
    segments.clear();
    timer.setHadLapStart(false);
    timer.clearRefLap();
    timer.resetCurrentLap();
    timer.clearLaps();

    QList<LapBeacon> beacons;
    const qsizetype s = track.count();
    for (qsizetype i = 0; i < s; ++i) {
        timer.processFix(track.rawFix(i));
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
    const char *fixes = track.rawFix(0);
    QByteArray out;
    out.reserve(s * GpsFixRecord::kSize);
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
        if (j == 0)
            appendRange(out, fixes, 0, t, GpsFixRecord::kSize);
        out.append(thinSamples(fixes, t, u, drop, GpsFixRecord::kSize));
        if (j == laps.size() - 1)
            appendRange(out, fixes, u, uint32_t(s), GpsFixRecord::kSize);
    }
    return out;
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
