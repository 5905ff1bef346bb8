// Geodesy of the lap timer checked against GeographicLib's command-line tools
// (GeodSolve, GeoConvert; Debian package geographiclib-tools), which the test
// runs for every row: geodesic distances and UTM coordinates within 1 mm, the
// zone exceptions, the band letters and the signed distance to a start line.
#include "Geodesy.h"
#include "TestSupport.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace Geodesy;

namespace {

// Numbers go to the tools in fixed notation: they read an exponent's "e" as
// the hemisphere letter E.
// Runs one GeographicLib tool on one input line; the fields of its answer.
QStringList oracle(const QString &tool, const QStringList &args, const QString &line)
{
    // Returns an empty list when the tool is not found on the search path or exits non-zero, so
    // each caller's check of the field count fails instead of reading a partial answer.
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        return {};
    QByteArray out;
    // The input is a single line ended by '\n'. simplified() collapses the answer's whitespace, so
    // splitting on single spaces yields just its fields.
    if (TestSupport::runProcess(path, args, (line + QLatin1Char('\n')).toLatin1(), &out) != 0)
        return {};
    return QString::fromLatin1(out).simplified().split(QLatin1Char(' '));
}

// A position reached from (lat, lon) by `along` metres on azimuth `course`, then
// `right` metres to the right of that direction.
void offsetPosition(double lat, double lon, double course, double along, double right, double &outLat,
                    double &outLon)
{
    // Starts at the given point. A leg of zero metres is skipped and leaves the position and
    // azimuth as they are, so with both distances zero the result is exactly the input point.
    outLat = lat;
    outLon = lon;
    double azimuth = course;
    const auto leg = [&](double az, double dist) {
        if (dist == 0)
            return;
        // GeodSolve without -i solves the direct problem at 9 decimals. From latitude, longitude,
        // azimuth and distance it answers the end point and the azimuth of travel there. A
        // negative distance is passed as is.
        const QStringList f = oracle(QStringLiteral("GeodSolve"), {QStringLiteral("-p"), QStringLiteral("9")},
                                     QStringLiteral("%1 %2 %3 %4")
                                         .arg(outLat, 0, 'f', 12)
                                         .arg(outLon, 0, 'f', 12)
                                         .arg(az, 0, 'f', 12)
                                         .arg(dist, 0, 'f', 12));
        QVERIFY2(f.size() == 3, "GeodSolve did not answer");
        outLat = f[0].toDouble();
        outLon = f[1].toDouble();
        // The right-hand leg turns from the azimuth at the end of the first leg, not from the
        // starting course, since a geodesic's azimuth changes along its length.
        azimuth = f[2].toDouble();
    };
    leg(course, along);
    // Adding 90 degrees to the azimuth turns clockwise, to the right of travel; a negative right
    // distance goes to the left.
    leg(azimuth + 90.0, right);
}

} // namespace

class TstGeodesy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void distanceMatchesGeodSolve_data();
    void distanceMatchesGeodSolve();
    void distanceEdgeValues();
    void resultsDoNotDependOnWhatCameBefore();
    void withinDistanceIsTheGeodesicsAnswer();
    void chordBoundsHoldTheGeodesic();
    void utmMatchesGeoConvert_data();
    void utmMatchesGeoConvert();
    void utmInGivenZoneMatchesGeoConvert_data();
    void utmInGivenZoneMatchesGeoConvert();
    void bandLetter_data();
    void bandLetter();
    void signedDistanceToLine_data();
    void signedDistanceToLine();
};

// Fails the run at the start when either tool is missing, rather than letting every oracle call
// come back empty.
void TstGeodesy::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("GeodSolve")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("GeoConvert")).isEmpty())
        QFAIL("GeodSolve/GeoConvert missing: run scripts/setup.sh (package geographiclib-tools)");
}

void TstGeodesy::distanceMatchesGeodSolve_data()
{
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lon2");
    QTest::newRow("same point") << 55.75 << 37.62 << 55.75 << 37.62;
    QTest::newRow("one degree of meridian") << 45.0 << 37.0 << 46.0 << 37.0;
    QTest::newRow("one fix apart") << 55.7 << 37.6 << 55.70001 << 37.60003;
    QTest::newRow("track scale") << 55.7 << 37.6 << 55.704 << 37.612;
    QTest::newRow("cities") << 55.75 << 37.62 << 59.93 << 30.31;
    QTest::newRow("southern") << -33.9 << 18.4 << -34.1 << 18.9;
    QTest::newRow("western") << -22.9 << -43.2 << -23.5 << -46.6;
    QTest::newRow("across the equator") << -0.5 << 30.0 << 0.5 << 30.2;
    // 179.9 to -179.9 is 0.2 degree across the antimeridian, not 359.8 degrees the long way round.
    QTest::newRow("across the antimeridian") << 10.0 << 179.9 << 10.0 << -179.9;
    QTest::newRow("ocean crossing") << 40.64 << -73.78 << 51.47 << -0.45;
    QTest::newRow("high north") << 78.2 << 15.6 << 78.9 << 11.9;
    QTest::newRow("along the equator") << 0.0 << 10.0 << 0.0 << 20.0;
    QTest::newRow("along the equator, short") << 0.0 << 0.7 << 0.0 << 0.7002;
}

void TstGeodesy::distanceMatchesGeodSolve()
{
    QFETCH(double, lat1);
    QFETCH(double, lon1);
    QFETCH(double, lat2);
    QFETCH(double, lon2);
    // GeodSolve -i solves the inverse problem. Its three fields are the two azimuths and then the
    // distance, which is why f[2] is read.
    const QStringList f = oracle(QStringLiteral("GeodSolve"), {QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("6")},
                                 QStringLiteral("%1 %2 %3 %4").arg(lat1, 0, 'f', 12).arg(lon1, 0, 'f', 12)
                                     .arg(lat2, 0, 'f', 12).arg(lon2, 0, 'f', 12));
    QCOMPARE(f.size(), 3);
    const double expected = f[2].toDouble();
    const double got = vincentyDistance(lat1, lon1, lat2, lon2);
    // Every row must agree with GeodSolve within 0.001 m.
    QVERIFY2(std::fabs(got - expected) <= 0.001,
             qPrintable(QStringLiteral("got %1, GeodSolve %2").arg(got, 0, 'f', 6).arg(expected, 0, 'f', 6)));
}

void TstGeodesy::distanceEdgeValues()
{
    // Identical points must give exactly zero, and a NaN in any coordinate must give NaN.
    QCOMPARE(vincentyDistance(0.7, 0.8, 0.7, 0.8), 0.0);
    QVERIFY(std::isnan(vincentyDistance(std::nan(""), 37.0, 55.0, 37.0)));
    QVERIFY(std::isnan(vincentyDistance(55.0, 37.0, 55.0, std::nan(""))));
    // Both points on the equator: a finite distance, never NaN.
    QVERIFY(std::isfinite(vincentyDistance(0.0, 0.0, 0.0, 0.0001)));
}

// The trigonometry of coordinates is kept per thread: positions whose coordinates
// share a place in what is kept, met in any order and on any thread, give the very
// same bits as on a thread that meets each for the first time.
void TstGeodesy::resultsDoNotDependOnWhatCameBefore()
{
    // Single-precision coordinates, as a fix's are, 4096 steps of the last place
    // apart; a zero of either sign.
    const auto stepped = [](float x, int steps) {
        // Adds steps to the float's bit pattern. For a positive float this moves up by that many
        // representable values, and for a negative one away from zero, giving values 4096, 8192
        // and 12288 steps apart.
        uint32_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        bits += uint32_t(steps);
        std::memcpy(&x, &bits, sizeof bits);
        return double(x);
    };
    // Nine latitudes by nine longitudes give 81 positions and 6561 ordered pairs, including pairs
    // that mix zeros of both signs.
    QList<double> lats{55.75, 0.0, -0.0}, lons{37.6, 0.0, -0.0};
    for (int k = 1; k <= 3; ++k) {
        lats << stepped(55.75f, 4096 * k) << stepped(-33.9f, 4096 * k);
        lons << stepped(37.6f, 4096 * k) << stepped(-151.2f, 4096 * k);
    }
    // Every pair of positions: the distances and the Earth-centred points.
    const auto measure = [&](bool reversed) {
        QByteArray bits;
        const auto add = [&bits](double v) { bits.append(reinterpret_cast<const char *>(&v), sizeof v); };
        // Pair index a splits into the first position a / n and the second a % n. Each position
        // index then splits into a latitude, index / lons.size(), and a longitude, index %
        // lons.size().
        const qsizetype n = lats.size() * lons.size();
        for (qsizetype k = 0; k < n * n; ++k) {
            const qsizetype a = reversed ? n * n - 1 - k : k;
            const double lat1 = lats[a / n / lons.size()], lon1 = lons[a / n % lons.size()];
            const double lat2 = lats[a % n / lons.size()], lon2 = lons[a % n % lons.size()];
            add(Geodesy::vincentyDistance(lat1, lon1, lat2, lon2));
            const Geodesy::EcefPoint p = Geodesy::EcefPoint::of(lat1, lon1);
            const Geodesy::EcefPoint q = Geodesy::EcefPoint::of(Geodesy::GeoPoint::of(lat2, lon2));
            // Each pair adds seven doubles, 56 bytes: the distance and two Earth-centred points of
            // three coordinates each. The second point is built through GeoPoint, so both forms of
            // EcefPoint::of are covered.
            for (double v : {p.x, p.y, p.z, q.x, q.y, q.z})
                add(v);
        }
        // The reversed run produces the pairs last to first, so its 56-byte blocks are put back
        // into forward order before comparing.
        if (reversed) { // back into the forward order, seven values a pair
            QByteArray forward;
            for (qsizetype k = bits.size() / 56 - 1; k >= 0; --k)
                forward.append(bits.mid(k * 56, 56));
            bits = forward;
        }
        return bits;
    };
    QByteArray fresh;
    // The forward measurement runs first, on a new thread that has met none of these positions.
    // The main thread then measures in reverse and forward order, and both must match it bit for
    // bit.
    QThread *t = QThread::create([&] { fresh = measure(false); });
    t->start();
    // Waits at most 60 s for the thread, then deletes the thread object.
    QVERIFY(t->wait(60000));
    delete t;
    QCOMPARE(measure(true), fresh);
    QCOMPARE(measure(false), fresh);
}

void TstGeodesy::withinDistanceIsTheGeodesicsAnswer()
{
    // Positions around centres at several latitudes, from a metre to across the
    // globe, those right at the limit, NaN, a zero of either sign, and points
    // nearly antipodal to the centre, where the iteration gives 0.
    QRandomGenerator rng(5);
    // near counts the cases where the geodesic answer is true, to show the rows reach both
    // outcomes.
    int near = 0;
    const double centres[][2] = {{55.7517, 37.6}, {0.0, 0.0}, {-33.9, 151.2}, {89.9, 10.0}, {-0.0, -179.99999}};
    for (const auto &c : centres) {
        const EcefPoint centre = EcefPoint::of(c[0], c[1]);
        // Fixed points: the centre itself, a NaN latitude, a NaN longitude, the antipode, a point
        // 0.2 and 0.3 degree from the antipode, and a negative-zero latitude.
        QList<QPair<double, double>> points{{c[0], c[1]},
                                            {std::nan(""), c[1]},
                                            {c[0], std::nan("")},
                                            {-c[0], c[1] > 0 ? c[1] - 180.0 : c[1] + 180.0},
                                            {-c[0] + 0.2, c[1] > 0 ? c[1] - 179.7 : c[1] + 179.7},
                                            {-0.0, c[1]}};
        const auto uniform = [&rng](double lo, double hi) { return lo + (hi - lo) * rng.generateDouble(); };
        for (int i = 0; i < 4000; ++i) {
            // Offsets run from 10^-7 to 10^2 degrees on a log scale. Latitude is clamped to the
            // valid range and longitude is left unwrapped.
            const double scale = std::pow(10.0, uniform(-7.0, 2.0)); // degrees
            points.append({qBound(-90.0, c[0] + scale * uniform(-1.0, 1.0), 90.0), c[1] + scale * uniform(-1.0, 1.0)});
        }
        for (const auto &[lat, lon] : points) {
            // Each point is tried at 20 m and at exactly its own distance. With <= the second
            // limit is true unless the distance is NaN, so withinDistance must agree right at the
            // boundary.
            for (double limit : {20.0, vincentyDistance(lat, lon, c[0], c[1])}) {
                const bool exact = vincentyDistance(lat, lon, c[0], c[1]) <= limit;
                near += exact;
                if (withinDistance(lat, lon, c[0], c[1], centre, limit) != exact)
                    QFAIL(qPrintable(QStringLiteral("%1 %2 from %3 %4 within %5").arg(lat, 0, 'g', 17).arg(lon, 0, 'g', 17)
                                         .arg(c[0]).arg(c[1]).arg(limit, 0, 'g', 17)));
            }
        }
    }
    // Across the five centres there must be more than 4000 true answers.
    QVERIFY(near > 4000); // the rows reach both answers
}

void TstGeodesy::chordBoundsHoldTheGeodesic()
{
    // Pairs from a millimetre to beyond the 10 km the bounds are given for, around
    // several latitudes, the poles and the antimeridian: whenever there are bounds,
    // the geodesic lies within them, and they are close enough to tell points a
    // centimetre apart.
    QRandomGenerator rng(7);
    const auto uniform = [&rng](double lo, double hi) { return lo + (hi - lo) * rng.generateDouble(); };
    const double centres[][2] = {{55.7517, 37.6}, {0.0, 0.0}, {-33.9, 151.2}, {89.99, 10.0}, {-0.0, -179.99999},
                                 {-89.5, -60.0}, {45.0, 180.0}};
    int bounded = 0;
    for (const auto &c : centres) {
        for (int i = 0; i < 4000; ++i) {
            // Both points are drawn within 10^-8 to 1 degree of the centre, so separations run
            // from about a millimetre to beyond the 10 km range.
            const double scale = std::pow(10.0, uniform(-8.0, 0.0)); // degrees
            const double lat1 = qBound(-90.0, c[0] + scale * uniform(-1.0, 1.0), 90.0);
            const double lon1 = c[1] + scale * uniform(-1.0, 1.0);
            const double lat2 = qBound(-90.0, c[0] + scale * uniform(-1.0, 1.0), 90.0);
            const double lon2 = c[1] + scale * uniform(-1.0, 1.0);
            const GeoPoint a = GeoPoint::of(lat1, lon1), b = GeoPoint::of(lat2, lon2);
            const double d = vincentyDistance(a, b);
            double lo = 0, hi = 0;
            // A pair without bounds must be more than 9999 m apart. Bounds, when given, must
            // contain the geodesic distance and be at most 0.01 m wide.
            if (!chordBounds(EcefPoint::of(a), EcefPoint::of(b), lo, hi)) {
                QVERIFY2(d > 9999, qPrintable(QStringLiteral("no bounds at %1 m").arg(d)));
                continue;
            }
            ++bounded;
            if (!(lo <= d && d <= hi) || hi - lo > 0.01)
                QFAIL(qPrintable(QStringLiteral("%1 %2 to %3 %4: %5 not within %6..%7")
                                     .arg(lat1, 0, 'g', 17).arg(lon1, 0, 'g', 17).arg(lat2, 0, 'g', 17)
                                     .arg(lon2, 0, 'g', 17).arg(d, 0, 'g', 17).arg(lo, 0, 'g', 17).arg(hi, 0, 'g', 17)));
        }
    }
    // At least 20000 of the 28000 pairs, 4000 around each of seven centres, must get bounds.
    QVERIFY(bounded > 20000);
    double lo = 0, hi = 0;
    // A NaN coordinate must yield no bounds.
    QVERIFY(!chordBounds(EcefPoint::of(GeoPoint::of(std::nan(""), 1.0)), EcefPoint::of(GeoPoint::of(1.0, 1.0)), lo, hi));
}

void TstGeodesy::utmMatchesGeoConvert_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::newRow("mid latitude") << 55.75 << 37.62;
    QTest::newRow("near the central meridian") << 45.0 << 9.0001;
    QTest::newRow("zone edge, west side") << 45.0 << 5.999;
    QTest::newRow("zone edge, east side") << 45.0 << 6.0;
    QTest::newRow("Norway: 5E is zone 32") << 60.0 << 5.0;
    QTest::newRow("Norway: widest point") << 63.9 << 3.0;
    QTest::newRow("Norway ends at 64N") << 64.0 << 5.0;
    QTest::newRow("Svalbard: 10E is zone 33") << 78.0 << 10.0;
    QTest::newRow("Svalbard: zone 31 up to 9E") << 72.0 << 8.99;
    QTest::newRow("Svalbard: zone 33 from 9E") << 72.0 << 9.0;
    QTest::newRow("Svalbard: zone 35") << 83.9 << 32.99;
    QTest::newRow("Svalbard: zone 37") << 75.0 << 41.99;
    QTest::newRow("Svalbard: 42E is zone 38") << 72.0 << 42.0;
    QTest::newRow("longitude 180 is zone 1") << 0.0 << 180.0;
    QTest::newRow("southern") << -33.9 << 18.4;
    QTest::newRow("just south of the equator") << -0.0001 << 10.0;
    QTest::newRow("equator") << 0.0 << 0.7;
    QTest::newRow("western") << 40.7 << -74.0;
    QTest::newRow("far south") << -79.9 << -60.0;
}

void TstGeodesy::utmMatchesGeoConvert()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    // GeoConvert -u answers the zone with its hemisphere, then easting, then northing. The zone
    // text here is written as two digits and n or s; for example 55.75, 37.62 lies in zone 37
    // north, written "37n".
    const QStringList f = oracle(QStringLiteral("GeoConvert"), {QStringLiteral("-u"), QStringLiteral("-p"), QStringLiteral("6")},
                                 QStringLiteral("%1 %2").arg(lat, 0, 'f', 12).arg(lon, 0, 'f', 12));
    QCOMPARE(f.size(), 3);
    const UtmZone zone = utmZoneOf(lat, lon);
    const QString zoneText = QStringLiteral("%1%2").arg(zone.number(), 2, 10, QLatin1Char('0'))
                                 .arg(zone.south ? QLatin1Char('s') : QLatin1Char('n'));
    QCOMPARE(zoneText, f[0]);
    double e = 0, n = 0;
    latLonToUtm(lat, lon, e, n);
    // Easting and northing must both agree with GeoConvert within 1 mm.
    QVERIFY2(std::fabs(e - f[1].toDouble()) <= 0.001, qPrintable(QStringLiteral("easting %1 vs %2").arg(e, 0, 'f', 6).arg(f[1])));
    QVERIFY2(std::fabs(n - f[2].toDouble()) <= 0.001, qPrintable(QStringLiteral("northing %1 vs %2").arg(n, 0, 'f', 6).arg(f[2])));
}

// Positions projected in a start line's zone rather than their own.
void TstGeodesy::utmInGivenZoneMatchesGeoConvert_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lineLat");
    QTest::addColumn<double>("lineLon");
    QTest::addColumn<QString>("zone");
    QTest::newRow("east neighbour") << 45.0 << 6.001 << 45.0 << 5.9999 << "31n";
    QTest::newRow("west neighbour") << 45.0 << 5.999 << 45.0 << 6.0001 << "32n";
    QTest::newRow("south of a northern line") << -0.001 << 10.0 << 0.00001 << 10.0 << "32n";
    QTest::newRow("north of a southern line") << 0.001 << 10.0 << -0.00001 << 10.0 << "32s";
    QTest::newRow("across the antimeridian") << 10.0 << -179.9999 << 10.0 << 179.9999 << "60n";
    QTest::newRow("Norway line, fix in zone 31") << 60.0 << 2.999 << 60.0 << 3.001 << "32n";
}

void TstGeodesy::utmInGivenZoneMatchesGeoConvert()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, lineLat);
    QFETCH(double, lineLon);
    QFETCH(QString, zone);
    // The expected zone text first confirms that utmZoneOf picks the line's own zone. GeoConvert
    // -z then forces that zone for a position that lies outside it.
    const UtmZone lineZone = utmZoneOf(lineLat, lineLon);
    QCOMPARE(QStringLiteral("%1%2").arg(lineZone.number(), 2, 10, QLatin1Char('0'))
                 .arg(lineZone.south ? QLatin1Char('s') : QLatin1Char('n')),
             zone);
    // latLonToUtm with the line's zone must match GeoConvert's forced-zone answer within 1 mm.
    const QStringList f = oracle(QStringLiteral("GeoConvert"),
                                 {QStringLiteral("-u"), QStringLiteral("-p"), QStringLiteral("6"), QStringLiteral("-z"), zone},
                                 QStringLiteral("%1 %2").arg(lat, 0, 'f', 12).arg(lon, 0, 'f', 12));
    QCOMPARE(f.size(), 3);
    double e = 0, n = 0;
    latLonToUtm(lat, lon, lineZone, e, n);
    QVERIFY2(std::fabs(e - f[1].toDouble()) <= 0.001, qPrintable(QStringLiteral("easting %1 vs %2").arg(e, 0, 'f', 6).arg(f[1])));
    QVERIFY2(std::fabs(n - f[2].toDouble()) <= 0.001, qPrintable(QStringLiteral("northing %1 vs %2").arg(n, 0, 'f', 6).arg(f[2])));
}

void TstGeodesy::bandLetter_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<QChar>("letter");
    QTest::newRow("84 is still X") << 84.0 << QChar('X');
    QTest::newRow("above 84") << 84.0001 << QChar('Z');
    QTest::newRow("72 starts X") << 72.0 << QChar('X');
    QTest::newRow("below 72") << 71.9999 << QChar('W');
    QTest::newRow("56 starts V") << 56.0 << QChar('V');
    QTest::newRow("equator") << 0.0 << QChar('N');
    QTest::newRow("just south") << -0.0001 << QChar('M');
    QTest::newRow("-8 starts M") << -8.0 << QChar('M');
    QTest::newRow("-40 starts H") << -40.0 << QChar('H');
    QTest::newRow("-80 is C") << -80.0 << QChar('C');
    QTest::newRow("below -80") << -80.0001 << QChar('Z');
    // NaN gets 'Z', like latitudes outside the -80 to 84 range.
    QTest::newRow("NaN") << std::nan("") << QChar('Z');
}

void TstGeodesy::bandLetter()
{
    QFETCH(double, lat);
    QFETCH(QChar, letter);
    // utmLetterDesignator returns a char, wrapped in QChar so QCOMPARE shows both letters on
    // failure.
    QCOMPARE(QChar(utmLetterDesignator(lat)), letter);
}

// Positions laid out with GeodSolve at known distances along the line's course
// (and to its right); the signed distance must follow the course.
void TstGeodesy::signedDistanceToLine_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("course");
    QTest::addColumn<double>("along");
    QTest::addColumn<double>("right");
    QTest::newRow("on the line") << 55.75 << 39.0 << 30.0 << 0.0 << 0.0;
    QTest::newRow("1 m past") << 55.75 << 39.0 << 30.0 << 1.0 << 0.0;
    QTest::newRow("1 m before") << 55.75 << 39.0 << 30.0 << -1.0 << 0.0;
    QTest::newRow("0.6 m before, off centre") << 55.75 << 39.0 << 200.0 << -0.6 << 7.0;
    QTest::newRow("past, beyond the segment's end") << 55.75 << 39.0 << 300.0 << 2.0 << 15.0;
    QTest::newRow("on the segment's extension") << 55.75 << 39.0 << 0.0 << 0.0 << 25.0;
    QTest::newRow("on the extension, other side") << 55.75 << 39.0 << 123.0 << 0.0 << -40.0;
    QTest::newRow("southern, course 180") << -33.9 << 21.0 << 180.0 << 3.0 << 0.0;
    QTest::newRow("past into the next zone") << 45.0 << 5.99999 << 90.0 << 1.0 << 0.0;
    QTest::newRow("before, from the next zone") << 45.0 << 6.00001 << 270.0 << -1.0 << 0.0;
    QTest::newRow("past into the southern hemisphere") << 0.000005 << 10.0 << 180.0 << 1.0 << 0.0;
    QTest::newRow("past across the antimeridian") << 10.0 << 179.99995 << 90.0 << 10.0 << 0.0;
}

void TstGeodesy::signedDistanceToLine()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, course);
    QFETCH(double, along);
    QFETCH(double, right);
    // The line is made at the base point with the row's course. The position is then laid out from
    // the same point with GeodSolve.
    const StartLine line = StartLine::make(lat, lon, 20.0, course);
    double pLat = 0, pLon = 0;
    offsetPosition(lat, lon, course, along, right, pLat, pLon);
    // A point past the line along its course must give a positive distance, and one before it a
    // negative distance.
    const double s = line.signedDistance(pLat, pLon);
    QVERIFY2(!std::isnan(s), "signed distance is NaN");
    // The grid's scale (0.9996..1.001) and, off the central meridian, its small
    // rotation against true north bound the agreement.
    // Off the segment the single-precision side lengths in Heron's formula cost a
    // little more.
    const double tolerance = 0.002 + 0.002 * std::fabs(along) + 0.001 * std::fabs(right);
    QVERIFY2(std::fabs(s - along) <= tolerance,
             qPrintable(QStringLiteral("signed distance %1, expected %2").arg(s, 0, 'f', 5).arg(along)));
    // Only the on-the-line row has both distances zero. offsetPosition then returns the base point
    // unchanged, so the distance must be exactly zero, not merely within tolerance.
    if (along == 0 && right == 0)
        QCOMPARE(s, 0.0);
}

// Runs the test slots with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TstGeodesy)
#include "tst_geodesy.moc"
