#include "TrackGeodesy.h"

#include "Geodesy.h"

#include <QThreadPool>
#include <QtConcurrent>

TrackGeodesy TrackGeodesy::compute(const GpsTrackView &track, int threads)
{
    TrackGeodesy g;
    const qsizetype n = track.count();
    g.m_steps.resize(size_t(n));
    // Where each step starts: the last earlier fix at a position other than the
    // fix's own. `cur` is the latest position, `before` the last one different
    // from it (repeated fixes share a position).
    Step cur, before;
    for (qsizetype i = 0; i < n; ++i) {
        const GpsFixRecord f = track.fix(i);
        const double la = f.latitude(), lo = f.longitude();
        if (std::isnan(la) || std::isnan(lo))
            continue;
        Step &s = g.m_steps[size_t(i)];
        if (cur.from(la, lo)) {
            s = before;
        } else {
            s = cur;
            before = cur;
            cur = Step{0, float(la), float(lo), false};
        }
    }
    const auto work = [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            Step &s = g.m_steps[size_t(i)];
            if (s.none)
                continue;
            const GpsFixRecord f = track.fix(i);
            s.distance = Geodesy::vincentyDistance(f.latitude(), f.longitude(), s.fromLat, s.fromLon);
        }
    };
    constexpr qsizetype kChunk = 8192;
    QList<qsizetype> chunks;
    for (qsizetype b = 0; b < n; b += kChunk)
        chunks.append(b);
    if (threads <= 1 || chunks.size() <= 1) {
        work(0, n);
    } else {
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        QtConcurrent::blockingMap(&pool, chunks, [&](qsizetype b) { work(b, qMin(n, b + kChunk)); });
    }
    return g;
}
