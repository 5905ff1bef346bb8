#pragma once

// Geometry of the lap timer on the WGS-84 ellipsoid: the geodesic distance
// (Vincenty's inverse problem), the UTM projection with its zone exceptions and
// latitude band letter, and the signed distance of a position to a start line
// laid across the course in the UTM plane. Pure functions; thread-safe.

namespace Geodesy {

// Degree-to-radian factor used by every operation here.
inline constexpr double kDegToRad = 0.017453292519943295;

// Distance in metres along the ellipsoid between two positions given in degrees.
// 0 for coincident points and when the iteration does not converge (nearly
// antipodal points); NaN when an input is NaN.
double vincentyDistance(double lat1, double lon1, double lat2, double lon2);

// A position with the reduced latitude the distance works from, for a position
// measured from or to many times: the distance between two such points is the
// same number as from their degrees.
struct GeoPoint
{
    double lon = 0; // degrees
    double sinU = 0, cosU = 0;
    static GeoPoint of(double lat, double lon);
};
double vincentyDistance(const GeoPoint &a, const GeoPoint &b);

// A position on the ellipsoid in Earth-centred Cartesian coordinates (metres), for
// a cheap lower bound of the geodesic distance: the straight chord between two
// points is never longer than the path along the surface.
struct EcefPoint
{
    double x = 0, y = 0, z = 0;
    static EcefPoint of(double lat, double lon);
    // The same point from its reduced latitude: one sine and cosine of the longitude.
    static EcefPoint of(const GeoPoint &p);
};

// Bounds of vincentyDistance between two positions from the chord between them,
// for positions less than 10 km apart: the geodesic is never shorter than the
// chord, and longer by less than chord³ / (24 ρ²), ρ being the ellipsoid's
// smallest radius of curvature; a margin covers the iteration's and rounding's
// error. False (no bounds) farther apart and for NaN, so that a nearest point or a
// threshold is decided on the chord and only the few close calls need the geodesic.
bool chordBounds(const EcefPoint &a, const EcefPoint &b, double &lo, double &hi);

// Exactly vincentyDistance(lat, lon, centre) <= metres (false for NaN), with the
// geodesic worked out only for positions whose chord to the centre leaves the
// answer open. `centre` is EcefPoint::of(centreLat, centreLon).
bool withinDistance(double lat, double lon, double centreLat, double centreLon, const EcefPoint &centre,
                    double metres);

// The UTM zone a position falls in: the central meridian (degrees) after the
// Norway and Svalbard exceptions, and whether the southern false northing applies.
struct UtmZone
{
    double centralMeridian = 0;
    bool south = false;
    // Zone number 1..60 (for display and tests).
    int number() const;
};
UtmZone utmZoneOf(double lat, double lon);

// Easting and northing (metres) of a position projected in its own zone.
void latLonToUtm(double lat, double lon, double &easting, double &northing);
// The same, projected in the given zone (central meridian and hemisphere), so
// that positions near a zone boundary or the equator share one plane.
void latLonToUtm(double lat, double lon, const UtmZone &zone, double &easting, double &northing);

// UTM latitude band: 'C'..'X' without I and O; 'Z' outside -80..84 and for NaN.
char utmLetterDesignator(double lat);

// A start line: a segment laid across the course, centred on a point, in the
// UTM plane of that point's zone.
struct StartLine
{
    UtmZone zone;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // end points P1 (left of travel), P2
    double length = 0;                      // computed in single precision
    double a = 0, b = 0, c = 0;             // A*E + B*N + C > 0 past the line

    static StartLine make(double lat, double lon, double width, double course);
    // Signed distance in metres to the line through P1 and P2: negative before it,
    // positive past it, 0 exactly on it. Never NaN for a finite position.
    double signedDistance(double lat, double lon) const;
};

} // namespace Geodesy
