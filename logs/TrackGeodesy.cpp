#include "TrackGeodesy.h"

#include "ByteIo.h"
#include "Geodesy.h"
#include "LargeBuffer.h"

#include <QThreadPool>
#include <QtConcurrent>
#include <new>

namespace {

struct Position
{
    float lat = NAN, lon = NAN;
    Geodesy::GeoPoint point; // of a valid position
    bool valid() const { return !std::isnan(lat) && !std::isnan(lon); }
    // The same position to the geodesic: equal values of equal signs.
    bool same(const Position &o) const
    {
        return lat == o.lat && lon == o.lon && std::signbit(lat) == std::signbit(o.lat)
               && std::signbit(lon) == std::signbit(o.lon);
    }
};

Position positionOf(const GpsTrackView &track, qsizetype i)
{
    const char *raw = track.rawFix(i);
    GpsFixRecord g;
    g.latRaw = ByteIo::get<int32_t>(raw, 20);
    g.latDiv = ByteIo::get<int32_t>(raw, 24);
    g.lonRaw = ByteIo::get<int32_t>(raw, 28);
    g.lonDiv = ByteIo::get<int32_t>(raw, 32);
    Position p{float(g.latitude()), float(g.longitude()), {}};
    if (p.valid())
        p.point = Geodesy::GeoPoint::of(p.lat, p.lon);
    return p;
}

} // namespace

TrackGeodesy TrackGeodesy::compute(const GpsTrackView &track, int threads, const StartCircle &circle,
                                   const FixesReady &ready)
{
    TrackGeodesy g;
    const qsizetype n = track.count();
    g.m_count = n;
    g.m_steps.reset(static_cast<Step *>(std::malloc(sizeof(Step) * size_t(qMax<qsizetype>(1, n)))));
    LargeBuffer::prepare(g.m_steps.get(), sizeof(Step) * size_t(n));
    const bool circled = !std::isnan(circle.lat) && !std::isnan(circle.lon);
    if (circled) {
        g.m_circle = circle;
        g.m_inCircle.reset(static_cast<int8_t *>(std::malloc(size_t(qMax<qsizetype>(1, n)))));
    }
    const Geodesy::EcefPoint centre = circled ? Geodesy::EcefPoint::of(circle.lat, circle.lon) : Geodesy::EcefPoint();

    // A piece of the track: each step starts at the last earlier fix at a position
    // other than the fix's own. `cur` is the latest position, `before` the last one
    // different from it; a piece finds both by looking back from its start. The
    // work writes only into the buffers, which stay where they are when the object
    // moves.
    Step *const steps = g.m_steps.get();
    int8_t *const inCircle = g.m_inCircle.get();
    const auto work = [track, circle, circled, centre, steps, inCircle](qsizetype begin, qsizetype end) {
        Position cur, before;
        qsizetype j = begin - 1;
        for (; j >= 0 && !cur.valid(); --j)
            cur = positionOf(track, j);
        for (; j >= 0 && cur.valid() && !before.valid(); --j) {
            const Position p = positionOf(track, j);
            if (p.valid() && !p.same(cur))
                before = p;
        }
        for (qsizetype i = begin; i < end; ++i) {
            const Position p = positionOf(track, i);
            Step &s = *new (&steps[i]) Step;
            if (circled)
                inCircle[i] = -1;
            if (!p.valid())
                continue;
            const Position from = p.same(cur) ? before : cur;
            if (!p.same(cur)) {
                before = cur;
                cur = p;
            }
            if (from.valid()) {
                s.fromLat = from.lat;
                s.fromLon = from.lon;
                s.distance = Geodesy::vincentyDistance(p.point, from.point);
            }
            if (circled)
                inCircle[i] =
                    Geodesy::withinDistance(p.lat, p.lon, circle.lat, circle.lon, centre, circle.metres) ? 1 : 0;
        }
    };
    // A piece whose fixes never come: none of its steps is known.
    const auto piece = [work, ready, steps, inCircle](qsizetype begin, qsizetype end) {
        if (!ready || ready(end) >= 0) {
            work(begin, end);
            return;
        }
        for (qsizetype i = begin; i < end; ++i) {
            new (&steps[i]) Step;
            if (inCircle)
                inCircle[i] = -1;
        }
    };
    const qsizetype pieces = (n + kPiece - 1) / kPiece;
    if (threads <= 1 || pieces <= 1) {
        piece(0, n);
        return g;
    }
    g.m_pending = std::make_unique<Pending>();
    Pending &p = *g.m_pending;
    p.pool.setMaxThreadCount(threads);
    p.done = std::make_unique<std::atomic<bool>[]>(size_t(pieces));
    std::atomic<bool> *const done = p.done.get();
    for (qsizetype k = 0; k < pieces; ++k) {
        done[k].store(false, std::memory_order_relaxed);
        p.pieces.push_back(QtConcurrent::run(&p.pool, [piece, done, k, n] {
            piece(k * kPiece, qMin(n, (k + 1) * kPiece));
            done[k].store(true, std::memory_order_release);
        }));
    }
    return g;
}
