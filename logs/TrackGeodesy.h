#pragma once

// The geodesic work of a lap timer's run over a GPS track that does not depend on
// the laps: for each fix, the Vincenty distance from the previous fix at another
// position, which is what the timer adds to the lap distance whenever the lap runs
// on from that fix. Worked out once per fix, on several threads, and shared by every
// run over the track; a run that comes from another position (a dropped fix, a lap
// that started anew) works its step out itself, so the results never differ.

#include "GpsFixRecord.h"

#include <cmath>
#include <cstdint>
#include <vector>

class TrackGeodesy
{
public:
    struct Step
    {
        double distance = 0;
        // The position the distance is measured from: fix positions are single-
        // precision values widened, so they are kept exactly.
        float fromLat = 0, fromLon = 0;
        bool none = true; // the first fix with a position has no step

        // True when (lat, lon) is exactly the position measured from (a zero of
        // the other sign is another position to the geodesic).
        bool from(double lat, double lon) const
        {
            return !none && double(fromLat) == lat && double(fromLon) == lon
                   && std::signbit(fromLat) == std::signbit(lat) && std::signbit(fromLon) == std::signbit(lon);
        }
    };

    TrackGeodesy() = default;
    // The steps of every fix of `track`, on up to `threads` threads.
    static TrackGeodesy compute(const GpsTrackView &track, int threads);

    // The step of fix i (by its index in the whole track), or null.
    const Step *step(qsizetype i) const
    {
        return i >= 0 && size_t(i) < m_steps.size() ? &m_steps[size_t(i)] : nullptr;
    }

private:
    std::vector<Step> m_steps;
};
