#include "TrackGeodesy.h"

#include "ByteIo.h"
#include "Geodesy.h"

#include <QThreadPool>
#include <QtConcurrent>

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

TrackGeodesy TrackGeodesy::compute(const GpsTrackView &track, int threads, const StartCircle &circle)
{
    TrackGeodesy g;
    const qsizetype n = track.count();
    g.m_steps.resize(size_t(n));
    const bool circled = !std::isnan(circle.lat) && !std::isnan(circle.lon);
    if (circled) {
        g.m_circle = circle;
        g.m_inCircle.assign(size_t(n), -1);
    }
    const Geodesy::EcefPoint centre = circled ? Geodesy::EcefPoint::of(circle.lat, circle.lon) : Geodesy::EcefPoint();

    // A piece of the track: each step starts at the last earlier fix at a position
    // other than the fix's own. `cur` is the latest position, `before` the last one
    // different from it; a piece finds both by looking back from its start.
    const auto work = [&](qsizetype begin, qsizetype end) {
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
            if (!p.valid())
                continue;
            Step &s = g.m_steps[size_t(i)];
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
                g.m_inCircle[size_t(i)] =
                    Geodesy::withinDistance(p.lat, p.lon, circle.lat, circle.lon, centre, circle.metres) ? 1 : 0;
        }
    };
    constexpr qsizetype kPiece = 8192;
    QList<qsizetype> pieces;
    for (qsizetype b = 0; b < n; b += kPiece)
        pieces.append(b);
    if (threads <= 1 || pieces.size() <= 1) {
        work(0, n);
    } else {
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        QtConcurrent::blockingMap(&pool, pieces, [&](qsizetype b) { work(b, qMin(n, b + kPiece)); });
    }
    return g;
}
