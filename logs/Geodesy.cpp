#include "Geodesy.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace Geodesy {

namespace {

// WGS-84 as the device uses it.
constexpr double kA = 6378137.0;
constexpr double kB = 6356752.314245;
constexpr double kF = 0.0033528106647474805;
constexpr double kOneMinusF = 0.9966471893352525;
constexpr double kA2MinusB2 = 272331606109.84375;
constexpr double kB2 = 40408299984659.16;

// UTM series constants. The eccentricity is the projection's own value, not one
// derived from the flattening above.
constexpr double kK0 = 0.9996;
constexpr double kFalseEasting = 500000.0;
constexpr double kFalseNorthingSouth = 10000000.0;
constexpr double kE2 = 0.006694379983166804;
constexpr double kEp2 = 0.006739496735207596;
constexpr double k58Ep2 = 0.39089081064204056;
constexpr double k330Ep2 = 2.224033922618507;
constexpr double kM0 = 0.9983242984545433;
constexpr double kM2 = 0.0025146070578944673;
constexpr double kM4 = 2.6390465888249263e-6;
constexpr double kM6 = 3.418046075912556e-9;

// Longitude brought into [-180, 180): 180 becomes -180.
double normalizedLongitude(double lon)
{
    const int t = int((lon + 180.0) / 360.0);
    return (lon + 180.0) - t * 360.0 - 180.0;
}

void project(double lat, double lonNorm, double centralMeridian, bool south, double &easting,
             double &northing)
{
    const double phi = lat * kDegToRad;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double tanPhi = std::tan(phi);
    const double n = kA / std::sqrt(1.0 - kE2 * sinPhi * sinPhi);
    const double t = tanPhi * tanPhi;
    const double c = kEp2 * cosPhi * cosPhi;
    const double a = cosPhi * (lonNorm * kDegToRad - centralMeridian * kDegToRad);
    const double m = kA * (kM0 * phi - kM2 * std::sin(2 * phi) + kM4 * std::sin(4 * phi)
                           - kM6 * std::sin(6 * phi));
    const double a2 = a * a, a3 = a2 * a, a4 = a3 * a, a5 = a4 * a, a6 = a5 * a;

    easting = kK0 * n * (a + (1 - t + c) * a3 / 6.0
                         + (5 - 18 * t + t * t + 72 * c - k58Ep2) * a5 / 120.0)
              + kFalseEasting;
    northing = kK0 * (m + n * tanPhi * (a2 / 2.0 + (5 - t + 9 * c + 4 * c * c) * a4 / 24.0
                                        + (61 - 58 * t + t * t + 600 * c - k330Ep2) * a6 / 720.0));
    if (south)
        northing += kFalseNorthingSouth;
}

// The trigonometry of a latitude or a longitude, worked out once per value and
// kept per thread: a track's fixes take few distinct coordinates (a fix's are
// single-precision values), each met again and again, fix after fix and lap after
// lap. What is kept is exactly what the formulas compute, so every result is the
// same number as without the cache.
template <typename T>
class CoordinateCache
{
public:
    template <typename F>
    const T &get(double x, F &&compute)
    {
        if (std::isnan(x)) { // never kept: its slot's key could not tell it apart
            m_scratch = compute(x);
            return m_scratch;
        }
        uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        // Neighbouring single-precision values fall in neighbouring slots.
        Slot &s = m_slots[size_t(bits ^ (bits >> 29)) % kSlots];
        if (s.key != ~bits) {
            s.key = ~bits; // a NaN's bits: an empty slot matches no number
            s.value = compute(x);
        }
        return s.value;
    }

private:
    static constexpr size_t kSlots = 4096;
    struct Slot
    {
        uint64_t key; // 0: empty
        T value;
    };
    std::array<Slot, kSlots> m_slots;
    T m_scratch;
};

struct ReducedLatitude
{
    double sinU, cosU;
};
ReducedLatitude reducedLatitude(double lat)
{
    const double u = std::atan(kOneMinusF * std::tan(lat * kDegToRad));
    return {std::sin(u), std::cos(u)};
}

// The parallel of a latitude in Earth-centred coordinates: its radius (distance
// from the axis) and height.
struct ParallelCircle
{
    double radius, z;
};
ParallelCircle parallelCircle(double lat)
{
    constexpr double e2 = kA2MinusB2 / (kA * kA);
    const double phi = lat * kDegToRad;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double n = kA / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
    return {n * cosPhi, n * (1.0 - e2) * sinPhi};
}

struct Meridian
{
    double cosLambda, sinLambda;
};
Meridian meridian(double lon)
{
    const double lambda = lon * kDegToRad;
    return {std::cos(lambda), std::sin(lambda)};
}

struct Caches
{
    CoordinateCache<ReducedLatitude> reduced;
    CoordinateCache<ParallelCircle> parallel;
    CoordinateCache<Meridian> meridian;
};
// Zeroed by the allocator: the pages of slots never used are never touched.
struct FreeCaches
{
    void operator()(Caches *c) const { std::free(c); }
};
static_assert(std::is_trivially_default_constructible_v<Caches> && std::is_trivially_destructible_v<Caches>);
Caches &caches()
{
    thread_local const std::unique_ptr<Caches, FreeCaches> c(static_cast<Caches *>(std::calloc(1, sizeof(Caches))));
    if (!c)
        throw std::bad_alloc();
    return *c;
}

} // namespace

double vincentyDistance(double lat1, double lon1, double lat2, double lon2)
{
    return vincentyDistance(GeoPoint::of(lat1, lon1), GeoPoint::of(lat2, lon2));
}

GeoPoint GeoPoint::of(double lat, double lon)
{
    const ReducedLatitude &r = caches().reduced.get(lat, reducedLatitude);
    return {lon, r.sinU, r.cosU};
}

double vincentyDistance(const GeoPoint &a, const GeoPoint &b)
{
    const double l = (b.lon - a.lon) * kDegToRad;
    const double sinU1 = a.sinU, cosU1 = a.cosU;
    const double sinU2 = b.sinU, cosU2 = b.cosU;

    double lambda = l;
    double sinSigma = 0, cosSigma = 0, sigma = 0, cosSqAlpha = 0, cos2SigmaM = 0;
    bool converged = false;
    for (int iter = 0; iter < 100; ++iter) {
        const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
        const double p = cosU2 * sinLambda;
        const double q = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(p * p + q * q);
        if (sinSigma == 0)
            return 0; // coincident points
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        // Along the equator cos²α is 0 and the term vanishes.
        cos2SigmaM = cosSqAlpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha : 0.0;
        const double c = kF / 16 * cosSqAlpha * (4 + kF * (4 - 3 * cosSqAlpha));
        const double lambdaNext =
            l + (1 - c) * kF * sinAlpha
                    * (sigma + c * sinSigma * (cos2SigmaM + c * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        const bool done = std::fabs(lambdaNext - lambda) <= 1e-12;
        lambda = lambdaNext;
        if (done) {
            converged = true;
            break;
        }
    }
    if (!converged) {
        // NaN input never converges; keep it NaN rather than pretending 0 m.
        if (std::isnan(lambda) || std::isnan(sinSigma))
            return std::nan("");
        return 0;
    }

    const double uSq = cosSqAlpha * kA2MinusB2 / kB2;
    const double bigA = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double bigB = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
    const double deltaSigma =
        bigB * sinSigma
        * (cos2SigmaM + bigB / 4 * (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)
                                    - bigB / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma)
                                          * (-3 + 4 * cos2SigmaM * cos2SigmaM)));
    return kB * bigA * (sigma - deltaSigma);
}

EcefPoint EcefPoint::of(double lat, double lon)
{
    Caches &c = caches();
    const ParallelCircle &circle = c.parallel.get(lat, parallelCircle);
    const Meridian &m = c.meridian.get(lon, meridian);
    EcefPoint p;
    p.x = circle.radius * m.cosLambda;
    p.y = circle.radius * m.sinLambda;
    p.z = circle.z;
    return p;
}

EcefPoint EcefPoint::of(const GeoPoint &p)
{
    const Meridian &m = caches().meridian.get(p.lon, meridian);
    return {kA * p.cosU * m.cosLambda, kA * p.cosU * m.sinLambda, kB * p.sinU};
}

bool chordBounds(const EcefPoint &a, const EcefPoint &b, double &lo, double &hi)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    const double chord = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(chord < 10000.0))
        return false;
    // chord³ / (24 ρ²) with ρ = a (1 - e²) = 6335439 m is below 1.1e-15 chord³; the
    // iteration stops within 1e-12 rad of longitude (under 7 µm), rounding adds
    // far less.
    const double margin = 1e-4 + 1e-7 * chord + 2e-15 * chord * chord * chord;
    lo = chord - margin;
    hi = chord + margin;
    return true;
}

bool withinDistance(double lat, double lon, double centreLat, double centreLon, const EcefPoint &centre,
                    double metres)
{
    // The geodesic is never shorter than the meridian arc between the two parallels,
    // at least a (1 - e²) = 6335439 m a radian: most positions are ruled out without
    // a sine. Only where no position is anywhere near antipodal to another.
    constexpr double kShortestMetresPerDegree = 6335439.0 * kDegToRad;
    if (std::fabs(lat) <= 80.0 && std::fabs(centreLat) <= 80.0 && std::fabs(lon - centreLon) < 90.0
        && std::fabs(lat - centreLat) * kShortestMetresPerDegree > metres + 0.01)
        return false;
    const EcefPoint p = EcefPoint::of(lat, lon);
    const double dx = p.x - centre.x, dy = p.y - centre.y, dz = p.z - centre.z;
    const double chord = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A chord longer than the limit (with a centimetre for rounding) means a longer
    // geodesic. Near-antipodal positions, where the iteration may not converge and
    // gives 0, and NaN are left to the geodesic itself.
    if (chord > metres + 0.01 && chord < 1.2e7)
        return false;
    return vincentyDistance(lat, lon, centreLat, centreLon) <= metres;
}

int UtmZone::number() const
{
    return int(std::lround((centralMeridian + 183.0) / 6.0));
}

UtmZone utmZoneOf(double lat, double lon)
{
    const double lonNorm = normalizedLongitude(lon);
    const int z = int((lonNorm + 180.0) / 6.0);
    double cm = 6.0 * z - 177.0;
    if (lat >= 56.0 && lat < 64.0 && lonNorm >= 3.0 && lonNorm < 12.0) {
        cm = 9.0;
    } else if (lat >= 72.0 && lat < 84.0 && lonNorm >= 0.0) {
        if (lonNorm < 9.0)
            cm = 3.0;
        else if (lonNorm < 21.0)
            cm = 15.0;
        else if (lonNorm < 33.0)
            cm = 27.0;
        else if (lonNorm < 42.0)
            cm = 39.0;
    }
    UtmZone zone;
    zone.centralMeridian = cm;
    zone.south = lat < 0;
    return zone;
}

void latLonToUtm(double lat, double lon, double &easting, double &northing)
{
    const UtmZone zone = utmZoneOf(lat, lon);
    project(lat, normalizedLongitude(lon), zone.centralMeridian, zone.south, easting, northing);
}

void latLonToUtm(double lat, double lon, const UtmZone &zone, double &easting, double &northing)
{
    double lonNorm = normalizedLongitude(lon);
    // Across the antimeridian the neighbouring zone lies on the other side of ±180.
    if (lonNorm - zone.centralMeridian > 180.0)
        lonNorm -= 360.0;
    else if (lonNorm - zone.centralMeridian < -180.0)
        lonNorm += 360.0;
    project(lat, lonNorm, zone.centralMeridian, zone.south, easting, northing);
}

char utmLetterDesignator(double lat)
{
    if (std::isnan(lat) || lat > 84.0)
        return 'Z';
    if (lat >= 72.0)
        return 'X';
    if (lat < -80.0)
        return 'Z';
    static const char bands[] = "CDEFGHJKLMNPQRSTUVW"; // 8-degree bands from -80
    const int index = int(std::floor((lat + 80.0) / 8.0));
    return bands[index];
}

StartLine StartLine::make(double lat, double lon, double width, double course)
{
    StartLine line;
    line.zone = utmZoneOf(lat, lon);
    double e = 0, n = 0;
    latLonToUtm(lat, lon, e, n);
    const double theta1 = ((90.0 - course) + 90.0) * kDegToRad;
    const double theta2 = ((90.0 - course) - 90.0) * kDegToRad;
    line.x1 = e + width / 2.0 * std::cos(theta1);
    line.y1 = n + width / 2.0 * std::sin(theta1);
    line.x2 = e + width / 2.0 * std::cos(theta2);
    line.y2 = n + width / 2.0 * std::sin(theta2);
    const float dx = float(line.x1 - line.x2);
    const float dy = float(line.y1 - line.y2);
    line.length = double(std::sqrt(float(dx * dx) + float(dy * dy)));
    line.a = line.y1 - line.y2;
    line.b = line.x2 - line.x1;
    line.c = line.x1 * line.y2 - line.y1 * line.x2;
    return line;
}

double StartLine::signedDistance(double lat, double lon) const
{
    double e = 0, n = 0;
    latLonToUtm(lat, lon, zone, e, n);
    const float dx2 = float(e - x2), dy2 = float(n - y2);
    const float dx1 = float(e - x1), dy1 = float(n - y1);
    const double d2 = double(std::sqrt(float(dx2 * dx2) + float(dy2 * dy2)));
    const double d1 = double(std::sqrt(float(dx1 * dx1) + float(dy1 * dy1)));
    const double s = (d2 + length + d1) / 2.0;
    double radicand = (s - length) * s * (s - d2) * (s - d1);
    // Rounding can push the product below 0 for a position almost on the
    // line's extension; the true value there is 0.
    if (!(radicand > 0))
        radicand = std::isnan(radicand) ? radicand : 0.0;
    const double area = std::sqrt(radicand);
    const double v = a * e + b * n + c;
    if (v == 0)
        return 0;
    const double magnitude = 2.0 * area / length;
    return v < 0 ? -magnitude : magnitude;
}

} // namespace Geodesy
