/*
 * Builds synthetic GPS tracks by turning a time-distance plan into timed positions on an oval.
 * Each Plan call appends a constant-speed piece that starts at the previous piece's end time and
 * arc, so pieces stay in time order. generate() first solves each moving piece exactly for the
 * times it passes the line. It then samples the plan at the fix rate, and makeFix turns each
 * sample's arc into a position through Circuit::position and into raw record fields through
 * encodeCoordinate. Track::atLogRate resamples those fixes for a logging rate.
 */
#include "TrackGenerator.h"

#include <QTimeZone>
#include <cmath>

namespace TrackGenerator {

namespace {
constexpr double kPi = 3.14159265358979323846;
// kA and kE2 serve as the ellipsoid's equatorial radius (m) and squared eccentricity in the
// curvature radii below.
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.00669437999014;

double wrapDegrees(double d)
{
    // fmod keeps the sign, so -30 gives -30 here and 330 after the correction.
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360.0 : d;
}
} // namespace

double Circuit::perimeter() const
{
    return 2 * straight + 2 * kPi * radius;
}

void Circuit::position(double arc, double &outLat, double &outLon, double &heading) const
{
    const double p = perimeter();
    // Folds any arc into [0, p): with the default circuit p is about 1176.99 m, so an arc of
    // -294.25 becomes about 882.74.
    double a = std::fmod(arc, p);
    if (a < 0)
        a += p;
    const double half = straight / 2;
    const double bend = kPi * radius;
    double u = 0, w = 0, turn = 0; // along the first straight, to its left; degrees turned
    // The oval is walked as half a straight from the line, a bend, the far straight backwards, a
    // bend, then the rest of the first straight.
    if (a < half) {
        u = a;
    } else if (a < half + bend) {
        // phi is the angle turned in radians; w grows to 2·radius because the circuit turns left.
        const double phi = (a - half) / radius;
        u = half + radius * std::sin(phi);
        w = radius - radius * std::cos(phi);
        turn = phi * 180.0 / kPi;
    } else if (a < half + bend + straight) {
        u = half - (a - half - bend);
        w = 2 * radius;
        turn = 180.0;
    } else if (a < half + 2 * bend + straight) {
        const double phi = (a - half - bend - straight) / radius;
        u = -half - radius * std::sin(phi);
        w = radius + radius * std::cos(phi);
        turn = 180.0 + phi * 180.0 / kPi;
    } else {
        u = -half + (a - half - 2 * bend - straight);
        turn = 360.0;
    }
    const double c = course * kPi / 180.0;
    // Rotates local (u ahead, w to the left) into east/north: left of course c points along c−90,
    // whose east part is −cos c and north part sin c.
    const double east = u * std::sin(c) - w * std::cos(c);
    const double north = u * std::cos(c) + w * std::sin(c);
    const double phi0 = lat * kPi / 180.0;
    const double sin0 = std::sin(phi0);
    const double denom = 1 - kE2 * sin0 * sin0;
    // Meridian and prime-vertical radii at the line's latitude turn metre offsets into degrees,
    // which holds for a circuit of a few hundred metres.
    const double rMeridian = kA * (1 - kE2) / (denom * std::sqrt(denom));
    const double rNormal = kA / std::sqrt(denom);
    outLat = lat + north / rMeridian * 180.0 / kPi;
    outLon = lon + east / (rNormal * std::cos(phi0)) * 180.0 / kPi;
    // Turning left lowers the compass heading.
    heading = wrapDegrees(course - turn);
}

double Plan::arcNow() const
{
    // Standing pieces have speed 0, so their end arc equals their arc0.
    if (m_pieces.isEmpty())
        return m_startArc;
    const Piece &p = m_pieces.last();
    return p.arc0 + p.speed * (p.t1 - p.t0);
}

Plan &Plan::drive(double metres, double speed)
{
    Piece p;
    p.t0 = duration();
    p.t1 = p.t0 + metres / speed;
    p.arc0 = arcNow();
    p.speed = speed;
    m_pieces.append(p);
    return *this;
}

Plan &Plan::stand(double seconds)
{
    Piece p;
    p.t0 = duration();
    p.t1 = p.t0 + seconds;
    p.arc0 = arcNow();
    m_pieces.append(p);
    return *this;
}

Plan &Plan::gap(double seconds)
{
    stand(seconds);
    m_pieces.last().fixes = false;
    return *this;
}

Plan Plan::laps(const Circuit &circuit, double lineSpeed, const QList<double> &farSpeeds)
{
    const double q = circuit.perimeter() / 4;
    // Starts a quarter lap before the line, so the lead-in ends on it and each lap ends on it too.
    Plan plan(-q);
    plan.drive(q, lineSpeed);
    for (double far : farSpeeds)
        plan.drive(q, lineSpeed).drive(2 * q, far).drive(q, lineSpeed);
    plan.drive(q, lineSpeed);
    return plan;
}

double Plan::lapSeconds(const Circuit &circuit, double lineSpeed, double farSpeed)
{
    const double half = circuit.perimeter() / 2;
    return half / lineSpeed + half / farSpeed;
}

QList<double> Track::lapTimesMs() const
{
    QList<double> out;
    // Fewer than two crossings give an empty list.
    for (qsizetype i = 1; i < crossings.size(); ++i)
        out.append((crossings[i] - crossings[i - 1]) * 1000.0);
    return out;
}

QByteArray Track::atLogRate(int logRateHz) const
{
    QByteArray out;
    if (fixTimes.isEmpty() || logRateHz <= 0)
        return out;
    // Counts samples from t = 0 through the last fix: a last fix at 2.0 s at 10 Hz gives 21. The
    // 1e-9 keeps a product like 19.9999999 from losing a sample.
    const qsizetype samples = qsizetype(std::floor(fixTimes.last() * logRateHz + 1e-9)) + 1;
    qsizetype fix = 0;
    for (qsizetype j = 0; j < samples; ++j) {
        const double t = double(j) / logRateHz;
        // Until the second fix is due, index 0 is used.
        while (fix + 1 < fixTimes.size() && fixTimes[fix + 1] <= t + 1e-9)
            ++fix;
        out.append(fixes.constData() + fix * GpsFixRecord::kSize, GpsFixRecord::kSize);
    }
    return out;
}

void encodeCoordinate(double degrees, int32_t &raw, int32_t &div)
{
    const double a = std::fabs(degrees);
    const double whole = std::floor(a);
    // 48.5 degrees gives 4830; div then drops from 1e7 to 1e5, the first power that keeps 4830·div
    // below 2^31−1.
    const double value = whole * 100.0 + (a - whole) * 60.0;
    div = 10000000;
    while (div > 1 && value * div >= 2147483647.0)
        div /= 10;
    raw = int32_t(std::llround(value * div));
    if (degrees < 0)
        raw = -raw;
}

GpsFixRecord makeFix(const Circuit &circuit, double arc, double speed, const QDateTime &at,
                     int extraMicroseconds)
{
    double lat = 0, lon = 0, heading = 0;
    circuit.position(arc, lat, lon, heading);
    GpsFixRecord f;
    const QDateTime utc = at.toUTC();
    f.hour = utc.time().hour();
    f.minute = utc.time().minute();
    f.second = utc.time().second();
    f.microsecond = utc.time().msec() * 1000 + extraMicroseconds;
    f.day = utc.date().day();
    f.month = utc.date().month();
    f.year = utc.date().year() % 100;
    encodeCoordinate(lat, f.latRaw, f.latDiv);
    encodeCoordinate(lon, f.lonRaw, f.lonDiv);
    f.speedDiv = 1000;
    // m/s to thousandths of a knot, at 1852 m per nautical mile.
    f.speedRaw = int32_t(std::llround(speed * 3600.0 / 1852.0 * 1000.0));
    f.courseDiv = 100;
    // A heading that rounds to 360.00 becomes 0.
    f.courseRaw = int32_t(std::llround(heading * 100.0)) % 36000;
    return f;
}

Track generate(const Circuit &circuit, const Plan &plan, const Options &options)
{
    Track track;
    track.start = options.start;
    const double p = circuit.perimeter();

    for (const Plan::Piece &piece : plan.pieces()) {
        if (piece.speed <= 0)
            continue;
        const double arc1 = piece.arc0 + piece.speed * (piece.t1 - piece.t0);
        // A crossing at the joint of two pieces belongs to the earlier one.
        for (double k = std::floor((piece.arc0 + 1e-9) / p) + 1; k * p <= arc1 + 1e-9; k += 1)
            track.crossings.append(piece.t0 + (k * p - piece.arc0) / piece.speed);
    }

    const QList<Plan::Piece> &pieces = plan.pieces();
    qsizetype pieceIndex = 0;
    for (qint64 i = 0;; ++i) {
        // Derived from the index rather than summed, so rounding does not drift over long plans.
        const double t = options.firstFixDelay + double(i) / options.fixRateHz;
        if (t > plan.duration() + 1e-9)
            break;
        // A fix exactly at a joint belongs to the later piece.
        while (pieceIndex + 1 < pieces.size() && t >= pieces[pieceIndex].t1)
            ++pieceIndex;
        const Plan::Piece &piece = pieces[pieceIndex];
        // A gap drops the fix but i still advances, so later fixes keep their schedule.
        if (!piece.fixes)
            continue;
        const double arc = piece.arc0 + piece.speed * (t - piece.t0);
        const qint64 us = std::llround(t * 1e6);
        // Milliseconds go to addMSecs and the remaining microseconds to the record.
        const QDateTime at = options.start.addMSecs(us / 1000);
        GpsFixRecord f = makeFix(circuit, arc, piece.speed, at, int(us % 1000));
        f.satellites = options.satellites;
        f.altitude = options.altitudeDm;
        if (piece.speed <= 0)
            f.courseRaw = 0;
        track.fixes.append(f.toBytes());
        track.fixTimes.append(t);
    }
    return track;
}

QList<QDate> daysBeforeMidnights()
{
    return {QDate(2024, 1, 15), QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 6, 30), QDate(2023, 12, 31)};
}

Options lateSession(const QDate &day)
{
    Options o;
    o.start = QDateTime(day, QTime(23, 58, 45), QTimeZone::utc());
    return o;
}

} // namespace TrackGenerator
