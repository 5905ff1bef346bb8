#pragma once

// The geodesic work of a lap timer's run over a GPS track that does not depend on
// the laps: for each fix, whether it lies within the circle around the start line's
// centre, and the Vincenty distance from the previous fix at another position, which
// is what the timer adds to the lap distance whenever the lap runs on from that fix.
// Worked out once per fix, on several threads, and shared by every run over the
// track; a run that comes to a fix from another position (a dropped fix, a lap that
// started anew) or times another line works its geodesics out itself, so the
// results never differ. The work goes on in the background, piece by piece in track
// order, so a run can start on the first fixes while the later ones are worked out.

#include "GpsFixRecord.h"

#include <QFuture>
#include <QThreadPool>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// The circle around a start line's centre, as a lap timer draws it.
struct StartCircle
{
    double lat = NAN, lon = NAN, metres = 0;
    bool operator==(const StartCircle &o) const { return lat == o.lat && lon == o.lon && metres == o.metres; }
};

// How many of a track's first fixes can be read: at least `need`, waiting until
// they can, or -1 when they never will. Empty: the whole track can.
using FixesReady = std::function<qsizetype(qsizetype need)>;

class TrackGeodesy
{
public:
    struct Step
    {
        double distance = 0;
        // The position the distance is measured from (NaN: none). Fix positions are
        // single-precision values widened, so they are kept exactly.
        float fromLat = NAN, fromLon = NAN;

        // True when (lat, lon) is exactly the position measured from (a zero of
        // the other sign is another position to the geodesic).
        bool from(double lat, double lon) const
        {
            return double(fromLat) == lat && double(fromLon) == lon && std::signbit(fromLat) == std::signbit(lat)
                   && std::signbit(fromLon) == std::signbit(lon);
        }
    };

    TrackGeodesy() = default;
    TrackGeodesy(TrackGeodesy &&) = default;
    // Waits for the work of the object it replaces before taking over.
    TrackGeodesy &operator=(TrackGeodesy &&other) noexcept
    {
        if (this != &other) {
            m_pending.reset();
            m_steps = std::move(other.m_steps);
            m_inCircle = std::move(other.m_inCircle);
            m_count = other.m_count;
            m_circle = other.m_circle;
            m_pending = std::move(other.m_pending);
        }
        return *this;
    }
    // The steps of every fix of `track` and whether it lies in `circle` (none for a
    // circle with a NaN centre), on up to `threads` threads; returns while the work
    // goes on. The track's bytes must outlive the object. With `ready`, each piece
    // waits for its fixes; a piece whose fixes never come holds no geodesics.
    static TrackGeodesy compute(const GpsTrackView &track, int threads, const StartCircle &circle = StartCircle(),
                                const FixesReady &ready = {});

    // The step of fix i (by its index in the whole track), or null; waits until the
    // fix is worked out.
    const Step *step(qsizetype i) const
    {
        if (i < 0 || i >= m_count)
            return nullptr;
        waitFor(i);
        return &m_steps[size_t(i)];
    }
    // 1 when fix i lies in `circle`, 0 when not, -1 when not worked out for it.
    int inCircle(qsizetype i, const StartCircle &circle) const
    {
        if (!(circle == m_circle) || !m_inCircle || i < 0 || i >= m_count)
            return -1;
        waitFor(i);
        return m_inCircle[size_t(i)];
    }

    // The fixes worked out together, in track order.
    static constexpr qsizetype kPiece = 8192;

private:

    // The work still going on: a flag per piece, raised when it is done.
    struct Pending
    {
        std::unique_ptr<std::atomic<bool>[]> done;
        std::vector<QFuture<void>> pieces;
        QThreadPool pool; // last: destroyed first, waiting for the work
    };
    void waitFor(qsizetype i) const
    {
        if (!m_pending)
            return;
        const size_t piece = size_t(i / kPiece);
        if (!m_pending->done[piece].load(std::memory_order_acquire))
            m_pending->pieces[piece].waitForFinished();
    }

    // Left unwritten by the calling thread: the work writes every entry, so the
    // memory is first touched on the threads that work the pieces out.
    struct Free
    {
        void operator()(void *p) const { std::free(p); }
    };
    std::unique_ptr<Step[], Free> m_steps;
    std::unique_ptr<int8_t[], Free> m_inCircle;
    qsizetype m_count = 0;
    StartCircle m_circle;
    std::unique_ptr<Pending> m_pending; // last: destroyed first
};
