// The lap timer and the lap search on synthetic circuits with known lap times:
// laps, lap times, the best and the reference lap, the gain/loss against it,
// interruptions, the course check, the result map and repeatable results.
#include "GPS.h"
#include "LapFinder.h"
#include "RefLapRecord.h"
#include "TrackGenerator.h"

#include <QtConcurrent>
#include <QtTest>
#include <cmath>
#include <numbers>

using namespace TrackGenerator;

namespace {

struct RunResult
{
    QList<QVariantMap> laps;
    QString bestLapString;
    QByteArray refLap;
    QByteArray compressedRefLap;
    QList<int> events;       // takeLapEvent after every fix, "none" (2) left out
    QList<double> deltas;    // deltaToRefLap after every fix
    QList<double> distances; // lapDistance after every fix

    bool operator==(const RunResult &o) const
    {
        return laps == o.laps && bestLapString == o.bestLapString && refLap == o.refLap
               && compressedRefLap == o.compressedRefLap && events == o.events && deltas == o.deltas
               && distances == o.distances;
    }
};

RunResult runTimer(GPS &gps, const Circuit &line, const QByteArray &fixes, double lineCourse)
{
    gps.setStartLine(line.lat, line.lon, 20.0, lineCourse);
    RunResult r;
    const GpsTrackView view(fixes);
    for (qsizetype i = 0; i < view.count(); ++i) {
        gps.processFix(view.rawFix(i));
        const int e = gps.takeLapEvent();
        if (e != 2)
            r.events.append(e);
        r.deltas.append(gps.deltaToRefLap());
        r.distances.append(gps.lapDistance());
    }
    r.laps = gps.lapsList();
    r.bestLapString = gps.bestLapString();
    r.refLap = gps.refLapBytes();
    r.compressedRefLap = gps.compressedRefLap();
    return r;
}

RunResult runTimer(const Circuit &line, const QByteArray &fixes)
{
    GPS gps;
    return runTimer(gps, line, fixes, line.course);
}

QList<bool> validity(const QList<QVariantMap> &laps)
{
    QList<bool> out;
    for (const QVariantMap &lap : laps)
        out.append(lap.value("isLapValid").toBool());
    return out;
}

// The lap time a user sees is the true one truncated to the millisecond; allow
// one millisecond either way.
void verifyLapTime(const QVariantMap &lap, double expectedMs, double toleranceMs = 1.0)
{
    const double shown = lap.value("lapTimeMsecs").toDouble();
    QVERIFY2(std::fabs(shown - std::floor(expectedMs)) <= toleranceMs,
             qPrintable(QStringLiteral("lap time %1 ms, expected %2 ms").arg(shown).arg(expectedMs, 0, 'f', 3)));
    QCOMPARE(lap.value("lapTimeString").toString(), GPS::lapTimeText(uint32_t(shown)));
    QCOMPARE(lap.value("isLapValid").toBool(), true);
}

// Time (s from the plan's start) of the first fix after `t`.
double firstFixAfter(const Track &track, double t)
{
    for (double f : track.fixTimes)
        if (f > t)
            return f;
    return -1;
}

LapSearchInput inputFor(const QByteArray &fixes, const Circuit &c)
{
    LapSearchInput in;
    in.version = 1;
    in.fileName = QStringLiteral("run.vlog");
    in.rate = 10;
    in.hasGps = true;
    in.gps = GpsTrackView(fixes);
    in.headerStartLat = float(c.lat);
    in.headerStartLon = float(c.lon);
    in.headerStartCourse = float(c.course);
    return in;
}

} // namespace

class TstLapTimer : public QObject
{
    Q_OBJECT
private slots:
    void lapTimesOnCircuit_data();
    void lapTimesOnCircuit();
    void repeatedFixesAtLogRate_data();
    void repeatedFixesAtLogRate();
    void crossingOffsetAndFirstPoint();
    void bestAndReferenceLap_data();
    void bestAndReferenceLap();
    void gainLossAgainstReferenceLap_data();
    void gainLossAgainstReferenceLap();
    void interruptions_data();
    void interruptions();
    void fixesWithoutPosition();
    void fixesWithoutDate();
    void courseCheck_data();
    void courseCheck();
    void sameResultEveryRun();
    void runsOnSeveralThreads();
    void lapSearchMap_data();
    void lapSearchMap();
    void lapSearchProgress();
    void lapsAcrossMidnight_data();
    void lapsAcrossMidnight();
    void lapTimeTexts_data();
    void lapTimeTexts();
    void bestLapAmongCompleteLaps_data();
    void bestLapAmongCompleteLaps();
    void gainLossOnChordsIsTheGeodesicsAnswer_data();
    void gainLossOnChordsIsTheGeodesicsAnswer();
};

void TstLapTimer::lapTimesOnCircuit_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("fixRate");
    QTest::addColumn<double>("lineSpeed");
    QTest::addColumn<double>("course");
    QTest::addColumn<double>("delay");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("1 Hz") << 0.7 << 0.8 << 1.0 << 15.0 << 30.0 << 0.0 << 1.0;
    QTest::newRow("1 Hz, other phase") << 0.7 << 0.8 << 1.0 << 17.0 << 250.0 << 0.37 << 1.0;
    QTest::newRow("2 Hz") << 0.7 << 0.8 << 2.0 << 25.0 << 100.0 << 0.1 << 1.0;
    QTest::newRow("5 Hz") << 0.7 << 0.8 << 5.0 << 30.0 << 181.0 << 0.05 << 1.0;
    QTest::newRow("10 Hz") << 0.7 << 0.8 << 10.0 << 40.0 << 30.0 << 0.0 << 1.0;
    QTest::newRow("10 Hz, heading north") << 0.7 << 0.8 << 10.0 << 35.0 << 0.0 << 0.013 << 1.0;
    QTest::newRow("10 Hz, southern and western") << -0.6 << -0.9 << 10.0 << 32.0 << 300.0 << 0.021 << 1.0;
    // Fixes are decoded in single precision, which at 55 degrees resolves about
    // 0.4 m: at race speed that alone is worth a few milliseconds per crossing.
    QTest::newRow("10 Hz, mid latitude") << 55.7 << 37.6 << 10.0 << 35.0 << 77.0 << 0.013 << 6.0;
}

void TstLapTimer::lapTimesOnCircuit()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, fixRate);
    QFETCH(double, lineSpeed);
    QFETCH(double, course);
    QFETCH(double, delay);
    QFETCH(double, tolerance);
    Circuit c;
    c.lat = lat;
    c.lon = lon;
    c.course = course;
    const QList<double> far = {30, 33.3, 31, 29.7, 36};
    Options o;
    o.fixRateHz = fixRate;
    o.firstFixDelay = delay;
    const Track track = generate(c, Plan::laps(c, lineSpeed, far), o);
    const QList<double> expected = track.lapTimesMs();
    QCOMPARE(expected.size(), far.size());
    for (int k = 0; k < far.size(); ++k)
        QVERIFY(std::fabs(expected[k] - 1000 * Plan::lapSeconds(c, lineSpeed, far[k])) < 1e-6);

    const RunResult r = runTimer(c, track.fixes);
    QCOMPARE(r.laps.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        verifyLapTime(r.laps[i], expected[i], tolerance);
    QCOMPARE(r.events.size(), track.crossings.size());
    // Lap 5 (far speed 36) is the fastest.
    QCOMPARE(r.bestLapString, r.laps[4].value("lapTimeString").toString());
}

// A log samples the GPS channel at its own rate: the same fix repeats until the
// receiver delivers the next one, and the repeats change nothing.
void TstLapTimer::repeatedFixesAtLogRate_data()
{
    QTest::addColumn<double>("fixRate");
    QTest::addColumn<int>("logRate");
    QTest::newRow("1 Hz fixes in a 10 Hz log") << 1.0 << 10;
    QTest::newRow("5 Hz fixes in a 25 Hz log") << 5.0 << 25;
    QTest::newRow("10 Hz fixes in a 50 Hz log") << 10.0 << 50;
}

void TstLapTimer::repeatedFixesAtLogRate()
{
    QFETCH(double, fixRate);
    QFETCH(int, logRate);
    Circuit c;
    Options o;
    o.fixRateHz = fixRate;
    const Track track = generate(c, Plan::laps(c, 15, {25, 28, 24}), o);
    const QByteArray logChannel = track.atLogRate(logRate);
    QCOMPARE(logChannel.size() / GpsFixRecord::kSize, qsizetype((track.fixCount() - 1) * logRate / fixRate) + 1);

    const LapSearchResult atFixRate = LapFinder::findLaps(inputFor(track.fixes, c));
    const LapSearchResult inLog = LapFinder::findLaps(inputFor(logChannel, c));
    QCOMPARE(inLog.map.value("lapsCount").toLongLong(), 3);
    QCOMPARE(inLog.map, atFixRate.map);
    QCOMPARE(inLog.refLapBytes, atFixRate.refLapBytes);
}

// The arming fix 0.6 m before the line, the next 0.43 m past it 100 ms later, at
// 20 knots: the lap starts 58.32 ms after the arming fix and its first point is
// 41 ms into the lap.
void TstLapTimer::crossingOffsetAndFirstPoint()
{
    Circuit c;
    c.lat = 0.3;
    c.lon = 0.9;
    c.course = 0;
    const double speed = 20 * 1852.0 / 3600.0; // 20 knots
    const double step = speed * 0.1;
    Plan plan(-0.6 - 10 * step);
    plan.drive(c.perimeter() + 40, speed);
    const Track track = generate(c, plan, {});

    GPS gps;
    gps.setStartLine(c.lat, c.lon, 20, c.course);
    const GpsTrackView view(track.fixes);
    QList<int> events;
    for (qsizetype i = 0; i < view.count(); ++i) {
        gps.processFix(view.rawFix(i));
        events.append(gps.takeLapEvent());
        if (i == 11)
            QCOMPARE(gps.takeLapEvent(), 2); // taken once only
    }
    QCOMPARE(events.mid(0, 11), QList<int>(11, 2));
    QCOMPARE(events.at(11), 58);
    QCOMPARE(gps.lapsList().size(), 1);

    const auto ref = RefLapRecord::fromBytes(gps.refLapBytes());
    QVERIFY(ref.has_value());
    QCOMPARE(ref->pointTimes.first(), 41);
    QCOMPARE(ref->pointSpeeds.first(), int16_t(370)); // 20 knots = 37.04 km/h
    QVERIFY(std::fabs(ref->pointDistances.first() - 0.43) < 0.01);
}

void TstLapTimer::bestAndReferenceLap_data()
{
    QTest::addColumn<double>("fixRate");
    QTest::addColumn<double>("lineSpeed");
    QTest::newRow("1 Hz") << 1.0 << 16.0;
    QTest::newRow("4 Hz") << 4.0 << 22.0;
    QTest::newRow("10 Hz") << 10.0 << 30.0;
}

void TstLapTimer::bestAndReferenceLap()
{
    QFETCH(double, fixRate);
    QFETCH(double, lineSpeed);
    Circuit c;
    Options o;
    o.fixRateHz = fixRate;
    o.firstFixDelay = 0.3 / fixRate;
    // Lap 2 is the fastest; laps 3 and 4 are slower and must not replace it.
    const Track track = generate(c, Plan::laps(c, lineSpeed, {30, 36, 28, 33}), o);
    GPS gps;
    gps.setUtcOffset(3 * 3600);
    const RunResult r = runTimer(gps, c, track.fixes, c.course);
    QCOMPARE(r.laps.size(), 4);
    const QVariantMap best = r.laps[1];
    QCOMPARE(r.bestLapString, best.value("lapTimeString").toString());
    QCOMPARE(gps.bestLapMs(), best.value("lapTimeMsecs").toUInt());

    // The finish of lap 2 as the user sees it: the fix that completed it, in the
    // dash's local time.
    const double finishFix = firstFixAfter(track, track.crossings[2]);
    const QDateTime finishUtc = track.start.addMSecs(qint64(std::llround(finishFix * 1000)));
    QCOMPARE(best.value("finishTime").toString(), finishUtc.addSecs(3 * 3600).toString("HH:mm:ss"));
    QCOMPARE(best.value("finishDate").toString(), QStringLiteral("12 May 24"));

    const auto ref = RefLapRecord::fromBytes(r.refLap);
    QVERIFY(ref.has_value());
    QCOMPARE(qUncompress(r.compressedRefLap), r.refLap);
    QCOMPARE(ref->lapTimeMs, best.value("lapTimeMsecs").toUInt());
    QCOMPARE(ref->lineLat, c.lat);
    QCOMPARE(ref->lineLon, c.lon);
    QCOMPARE(ref->lineCourse, c.course);

    // Its points: one per fix of lap 2, the first one just past the line, timed
    // from the interpolated crossing (also below 10 Hz).
    const double lapStart = track.crossings[1];
    const double firstFix = firstFixAfter(track, lapStart);
    qsizetype fixesInLap = 0;
    for (double f : track.fixTimes)
        fixesInLap += (f > lapStart && f <= track.crossings[2]) ? 1 : 0;
    QCOMPARE(ref->pointCount(), fixesInLap);
    QVERIFY2(std::fabs(ref->pointTimes.first() - std::floor((firstFix - lapStart) * 1000)) <= 1,
             qPrintable(QString::number(ref->pointTimes.first())));
    QVERIFY(std::abs(ref->pointSpeeds.first() - lineSpeed * 36) <= 1); // tenths of km/h
    for (qsizetype i = 1; i < ref->pointCount(); ++i) {
        QVERIFY(ref->pointTimes[i] > ref->pointTimes[i - 1]);
        QVERIFY(ref->pointDistances[i] > ref->pointDistances[i - 1]);
    }
    const double spacing = 36.0 / fixRate; // the fastest speed over a fix interval
    QVERIFY(std::fabs(ref->pointDistances.last() - c.perimeter()) < spacing);
    QVERIFY(std::fabs(ref->pointLats.first() - c.lat) < 0.0002);

    // The stamp is the finishing fix's pseudo-time in seconds: month, day and
    // time of day (UTC).
    const auto stamp = RefLapRecord::decodeFinishStamp(ref->finishStamp);
    QVERIFY(stamp.has_value());
    QCOMPARE(stamp->month, 5);
    QCOMPARE(stamp->day, 12);
    QCOMPARE(QTime(stamp->hour, stamp->minute, stamp->second), finishUtc.time().addMSecs(-finishUtc.time().msec()));
}

void TstLapTimer::gainLossAgainstReferenceLap_data()
{
    QTest::addColumn<double>("fixRate");
    QTest::addColumn<QList<double>>("farSpeeds");
    QTest::addColumn<double>("bound");
    QTest::newRow("identical laps, 10 Hz") << 10.0 << QList<double>{30, 30, 30} << 5.0;
    QTest::newRow("identical laps, 5 Hz") << 5.0 << QList<double>{30, 30, 30} << 10.0;
    QTest::newRow("identical laps, 1 Hz") << 1.0 << QList<double>{15, 15, 15} << 20.0;
    QTest::newRow("slower second lap") << 10.0 << QList<double>{30, 25} << 5.0;
    QTest::newRow("faster second lap") << 10.0 << QList<double>{30, 34} << 5.0;
    QTest::newRow("much slower second lap") << 10.0 << QList<double>{30, 10} << 5.0;
}

// Against the reference (the first lap), the gain or loss at the end of a later
// lap is the difference of the lap times; on identical laps it stays near 0.
void TstLapTimer::gainLossAgainstReferenceLap()
{
    QFETCH(double, fixRate);
    QFETCH(QList<double>, farSpeeds);
    QFETCH(double, bound);
    Circuit c;
    const double lineSpeed = fixRate < 2 ? 15 : 30;
    Options o;
    o.fixRateHz = fixRate;
    o.firstFixDelay = 0.29 / fixRate;
    const Track track = generate(c, Plan::laps(c, lineSpeed, farSpeeds), o);
    const RunResult r = runTimer(c, track.fixes);
    QCOMPARE(r.laps.size(), farSpeeds.size());

    const double spacing = std::max(lineSpeed, *std::max_element(farSpeeds.begin(), farSpeeds.end())) / fixRate;
    for (qsizetype i = 0; i < track.fixCount(); ++i) {
        const double t = track.fixTimes[i];
        if (t <= track.crossings[1] || t > track.crossings.last()) {
            if (t <= track.crossings[1])
                QCOMPARE(r.deltas[i], 0.0); // no reference lap yet
            continue;
        }
        // Lap k (from 1) against lap 0: the far half runs at another speed, so
        // the loss builds up over it.
        int k = 1;
        while (t > track.crossings[k + 1])
            ++k;
        const double into = t - track.crossings[k];
        const double half = c.perimeter() / 2, quarter = c.perimeter() / 4;
        const double arc = into <= quarter / lineSpeed ? into * lineSpeed
                         : into <= quarter / lineSpeed + half / farSpeeds[k]
                             ? quarter + (into - quarter / lineSpeed) * farSpeeds[k]
                             : quarter + half + (into - quarter / lineSpeed - half / farSpeeds[k]) * lineSpeed;
        const double refTime = arc <= quarter ? arc / lineSpeed
                             : arc <= quarter + half ? quarter / lineSpeed + (arc - quarter) / farSpeeds[0]
                                                     : quarter / lineSpeed + half / farSpeeds[0] + (arc - quarter - half) / lineSpeed;
        const double unclamped = (into - refTime) * 1000;
        const double expected = qBound(-9000.0, unclamped, 9000.0);
        const double got = r.deltas[i];
        if (std::fabs(unclamped) > 9000 + bound)
            QCOMPARE(got, expected);
        // Next to the line the nearest reference point is its first or last one,
        // where the reference time is taken as it stands, without interpolation.
        else if (r.distances[i] > 1.5 * spacing && r.distances[i] < c.perimeter() - 1.5 * spacing)
            QVERIFY2(std::fabs(got - expected) <= bound,
                     qPrintable(QStringLiteral("fix %1: delta %2, expected %3").arg(i).arg(got).arg(expected, 0, 'f', 2)));
    }
}

void TstLapTimer::interruptions_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QList<bool>>("valid");
    QTest::newRow("no fix for 59 s keeps the lap") << "gap" << 59.0 << QList<bool>{true, true, true};
    QTest::newRow("no fix for 61 s ends the lap") << "gap" << 61.0 << QList<bool>{true, false, true};
    QTest::newRow("standing 55 s keeps the lap") << "stand" << 55.0 << QList<bool>{true, true, true};
    QTest::newRow("standing 65 s ends the lap") << "stand" << 65.0 << QList<bool>{true, false, true};
}

// A lap cut off by a long gap or a long stop is listed as incomplete when the
// next lap starts; shorter interruptions stay part of the lap time.
void TstLapTimer::interruptions()
{
    QFETCH(QString, what);
    QFETCH(double, seconds);
    QFETCH(QList<bool>, valid);
    Circuit c;
    const double q = c.perimeter() / 4;
    const double v = 30;
    Plan plan(-q);
    plan.drive(q, v).drive(4 * q, v); // lead-in, lap 1
    plan.drive(2 * q, v);             // half of lap 2
    if (what == "gap")
        plan.gap(seconds);
    else
        plan.stand(seconds);
    plan.drive(2 * q, v).drive(4 * q, v).drive(q, v); // rest of lap 2, lap 3, run-out
    const Track track = generate(c, plan, {});
    const QList<double> expected = track.lapTimesMs();
    QCOMPARE(expected.size(), 3);

    const RunResult r = runTimer(c, track.fixes);
    QCOMPARE(validity(r.laps), valid);
    for (qsizetype i = 0; i < r.laps.size(); ++i) {
        if (valid[i]) {
            verifyLapTime(r.laps[i], expected[i]);
        } else {
            QCOMPARE(r.laps[i].value("lapTimeMsecs"), QVariant(0));
            QCOMPARE(r.laps[i].value("lapTimeString").toString(), QString());
            QCOMPARE(r.laps[i].value("finishTime").toString(), QString());
            QCOMPARE(r.laps[i].value("finishDate").toString(), QString());
        }
    }
}

// Fixes without a position in the middle of a lap add nothing: the lap, its
// distance and the reference lap stay intact.
void TstLapTimer::fixesWithoutPosition()
{
    Circuit c;
    const Track track = generate(c, Plan::laps(c, 30, {30, 25}), {});
    QByteArray damaged = track.fixes;
    qsizetype damagedCount = 0;
    for (qsizetype i = 0; i < track.fixCount(); ++i) {
        const double t = track.fixTimes[i];
        if (t > track.crossings[0] + 15 && t < track.crossings[0] + 17) { // on the back straight
            GpsFixRecord f = GpsFixRecord::fromBytes(damaged.constData() + i * GpsFixRecord::kSize);
            f.latDiv = 0;
            damaged.replace(i * GpsFixRecord::kSize, GpsFixRecord::kSize, f.toBytes());
            ++damagedCount;
        }
    }
    QCOMPARE(damagedCount, 20);
    const RunResult clean = runTimer(c, track.fixes);
    const RunResult r = runTimer(c, damaged);
    QCOMPARE(r.laps, clean.laps);
    for (double d : r.distances)
        QVERIFY(std::isfinite(d));
    const auto ref = RefLapRecord::fromBytes(r.refLap);
    QVERIFY(ref.has_value());
    const auto cleanRef = RefLapRecord::fromBytes(clean.refLap);
    QCOMPARE(ref->pointCount(), cleanRef->pointCount() - damagedCount);
    for (qsizetype i = 0; i < ref->pointCount(); ++i)
        QVERIFY(std::isfinite(ref->pointLats[i]) && std::isfinite(ref->pointDistances[i]));
    QVERIFY(std::fabs(ref->pointDistances.last() - cleanRef->pointDistances.last()) < 0.5);
}

// Fixes whose day and month are 0 take the date of the last fix that had one.
void TstLapTimer::fixesWithoutDate()
{
    Circuit c;
    const Track track = generate(c, Plan::laps(c, 30, {30, 25, 33}), {});
    QByteArray undated = track.fixes;
    for (qsizetype i = 1; i < track.fixCount(); ++i) {
        GpsFixRecord f = GpsFixRecord::fromBytes(undated.constData() + i * GpsFixRecord::kSize);
        f.day = 0;
        f.month = i % 2 ? 0 : f.month;
        undated.replace(i * GpsFixRecord::kSize, GpsFixRecord::kSize, f.toBytes());
    }
    const RunResult clean = runTimer(c, track.fixes);
    const RunResult r = runTimer(c, undated);
    QCOMPARE(r.laps.size(), 3);
    for (qsizetype i = 0; i < r.laps.size(); ++i)
        QCOMPARE(r.laps[i].value("lapTimeMsecs"), clean.laps[i].value("lapTimeMsecs"));
    QCOMPARE(r.refLap.mid(0, 32), clean.refLap.mid(0, 32));
}

void TstLapTimer::courseCheck_data()
{
    QTest::addColumn<double>("travel");
    QTest::addColumn<double>("lineCourse");
    QTest::addColumn<int>("laps");
    QTest::addColumn<double>("tolerance"); // lap times, ms; 0 = not checked
    QTest::newRow("line 358, travel 2") << 2.0 << 358.0 << 3 << 3.0;
    QTest::newRow("line 0, travel 359") << 359.0 << 0.0 << 3 << 3.0;
    QTest::newRow("line 350, travel 10") << 10.0 << 350.0 << 3 << 3.0;
    // A line far from square to the track is crossed at a slant: laps are
    // found, their times only roughly.
    QTest::newRow("line 10, travel 70") << 70.0 << 10.0 << 3 << 0.0;
    QTest::newRow("wrong way") << 190.0 << 10.0 << 0 << 0.0;
    QTest::newRow("line 300, travel 40: 100 degrees off") << 40.0 << 300.0 << 0 << 0.0;
}

void TstLapTimer::courseCheck()
{
    QFETCH(double, travel);
    QFETCH(double, lineCourse);
    QFETCH(int, laps);
    QFETCH(double, tolerance);
    Circuit c;
    c.course = travel;
    const Track track = generate(c, Plan::laps(c, 30, {30, 32, 31}), {});
    GPS gps;
    const RunResult r = runTimer(gps, c, track.fixes, lineCourse);
    QCOMPARE(r.laps.size(), qsizetype(laps));
    const QList<double> expected = track.lapTimesMs();
    // A line not square to the track still times the crossing of its centre.
    for (qsizetype i = 0; i < r.laps.size() && tolerance > 0; ++i)
        verifyLapTime(r.laps[i], expected[i], tolerance);
}

// One timer per run and nothing carried over: the same log gives the same result
// alone, after other logs and on a fresh timer; a log without laps reports no
// best lap and no reference lap.
void TstLapTimer::sameResultEveryRun()
{
    Circuit a;
    Circuit b;
    b.lat = -0.6;
    b.lon = 0.5;
    b.course = 200;
    const Track trackA = generate(a, Plan::laps(a, 25, {30, 33, 29}), {});
    Plan partial(-a.perimeter() / 4);
    partial.drive(a.perimeter() * 0.6, 25).stand(40); // starts a lap, then stands: no lap ends
    const Track trackB = generate(b, partial, {});

    const RunResult alone = runTimer(a, trackA.fixes);
    QCOMPARE(alone.laps.size(), 3);
    QVERIFY(!alone.compressedRefLap.isEmpty());

    GPS shared;
    QCOMPARE(runTimer(shared, a, trackA.fixes, a.course), alone);
    const RunResult noLaps = runTimer(shared, b, trackB.fixes, b.course);
    QVERIFY(noLaps.laps.isEmpty());
    QCOMPARE(noLaps.events.size(), 1);
    QCOMPARE(noLaps.bestLapString, QString());
    QVERIFY(noLaps.refLap.isEmpty());
    QVERIFY(noLaps.compressedRefLap.isEmpty());
    QCOMPARE(runTimer(shared, a, trackA.fixes, a.course), alone);
    QCOMPARE(runTimer(shared, a, trackA.fixes, a.course), alone);

    // Without a line nothing is recorded.
    shared.setStartLine(0, a.lon, 20, a.course);
    for (qsizetype i = 0; i < trackA.fixCount(); ++i)
        shared.processFix(trackA.fixes.constData() + i * GpsFixRecord::kSize);
    QVERIFY(shared.lapsList().isEmpty());
    QVERIFY(shared.compressedRefLap().isEmpty());

    const LapSearchResult first = LapFinder::findLaps(inputFor(trackA.fixes, a));
    const LapSearchResult none = LapFinder::findLaps(inputFor(trackB.fixes, b));
    const LapSearchResult again = LapFinder::findLaps(inputFor(trackA.fixes, a));
    QCOMPARE(again.map, first.map);
    QCOMPARE(again.compressedRefLap, first.compressedRefLap);
    QCOMPARE(none.map.value("lapsError").toString(), QStringLiteral("Круги не найдены"));
    QVERIFY(none.compressedRefLap.isEmpty());

    // On a timer that outlives the search (the kernel's), a log without laps or
    // without GPS data leaves no laps and no reference lap of the log before.
    for (bool hasGps : {true, false}) {
        GPS kept;
        QCOMPARE(LapFinder::findLaps(inputFor(trackA.fixes, a), kept).map, first.map);
        QCOMPARE(kept.compressedRefLap(), first.compressedRefLap);
        LapSearchInput other = inputFor(trackB.fixes, b);
        other.hasGps = hasGps;
        LapFinder::findLaps(other, kept);
        QVERIFY(kept.lapsList().isEmpty());
        QVERIFY(kept.compressedRefLap().isEmpty());
        QCOMPARE(kept.bestLapString(), QString());
    }
}

// Runs on pool threads (as an export would) and on this thread at the same time
// give the results of a run alone.
void TstLapTimer::runsOnSeveralThreads()
{
    Circuit a;
    Circuit b;
    b.lat = 0.4;
    b.course = 135;
    const Track trackA = generate(a, Plan::laps(a, 25, {30, 33, 29, 31}), {});
    const Track trackB = generate(b, Plan::laps(b, 28, {27, 35}), {});
    const RunResult aloneA = runTimer(a, trackA.fixes);
    const RunResult aloneB = runTimer(b, trackB.fixes);
    QCOMPARE(aloneA.laps.size(), 4);

    QList<QFuture<RunResult>> runs;
    for (int i = 0; i < 6; ++i) {
        runs.append(QtConcurrent::run([&, i] {
            return i % 2 ? runTimer(b, trackB.fixes) : runTimer(a, trackA.fixes);
        }));
    }
    const LapSearchResult searchAlone = LapFinder::findLaps(inputFor(trackA.fixes, a));
    for (int i = 0; i < 3; ++i) {
        const LapSearchResult r = LapFinder::findLaps(inputFor(trackA.fixes, a));
        QCOMPARE(r.map, searchAlone.map);
        QCOMPARE(r.refLapBytes, searchAlone.refLapBytes);
    }
    for (int i = 0; i < runs.size(); ++i)
        QVERIFY(runs[i].result() == (i % 2 ? aloneB : aloneA));
}

void TstLapTimer::lapSearchMap_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("hasGps");
    QTest::addColumn<bool>("headerLine");
    QTest::addColumn<bool>("storedLine");
    QTest::addColumn<bool>("lineElsewhere");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("error");
    const QStringList base = {"fileName", "logRate", "version"};
    const QStringList laps = base + QStringList{"bestLapMsec", "bestLapString", "lapsCount", "lapsList",
                                                "startPointCourse", "startPointLat", "startPointLon"};
    QTest::newRow("no GPS channel") << 1 << false << true << true << false << base
                                    << "Данные GPS не найдены\nв данном лог файле!";
    QTest::newRow("line from the log") << 1 << true << true << false << false << laps << "";
    QTest::newRow("line from the settings, old log") << 0 << true << true << true << false << laps << "";
    QTest::newRow("line from the settings") << 1 << true << false << true << false << laps << "";
    QTest::newRow("no line") << 1 << true << false << false << false << base
                             << "Некорректные координаты\nстартовой линии!";
    QTest::newRow("old log, no stored line") << 0 << true << true << false << false << base
                                             << "Некорректные координаты\nстартовой линии!";
    QTest::newRow("never crosses the line") << 1 << true << true << false << true
                                            << base + QStringList{"startPointCourse", "startPointLat", "startPointLon"}
                                            << "Круги не найдены";
}

void TstLapTimer::lapSearchMap()
{
    QFETCH(int, version);
    QFETCH(bool, hasGps);
    QFETCH(bool, headerLine);
    QFETCH(bool, storedLine);
    QFETCH(bool, lineElsewhere);
    QFETCH(QStringList, keys);
    QFETCH(QString, error);
    Circuit c;
    const Track track = generate(c, Plan::laps(c, 25, {30, 30.5}), {});
    LapSearchInput in = inputFor(track.fixes, c);
    in.version = version;
    in.rate = 25;
    in.hasGps = hasGps;
    const double shift = lineElsewhere ? 0.01 : 0;
    if (!headerLine)
        in.headerStartCourse = 0;
    else
        in.headerStartLat = float(c.lat + shift);
    if (storedLine) {
        in.storedStartLat = float(c.lat);
        in.storedStartLon = float(c.lon);
        in.storedStartCourse = float(c.course);
    }
    const QVariantMap map = LapFinder::findLaps(in).map;
    QStringList got = map.keys();
    if (!error.isEmpty())
        keys.append("lapsError");
    keys.sort();
    QCOMPARE(got, keys);
    QCOMPARE(map.value("version").toInt(), version);
    QCOMPARE(map.value("fileName").toString(), QStringLiteral("run.vlog"));
    QCOMPARE(map.value("logRate").toInt(), 25);
    QCOMPARE(map.value("lapsError").toString(), error);
    if (!map.contains("startPointLat"))
        return;
    const bool fromLog = version != 0 && headerLine;
    QCOMPARE(map.value("startPointLat").typeId(), fromLog ? QMetaType::Float : QMetaType::Int);
    if (fromLog) {
        QCOMPARE(map.value("startPointLat").toFloat(), float(c.lat + shift));
        QCOMPARE(map.value("startPointLon").toFloat(), float(c.lon));
        QCOMPARE(map.value("startPointCourse").toFloat(), float(c.course));
    } else {
        QCOMPARE(map.value("startPointLon"), QVariant(0));
    }
    if (!error.isEmpty())
        return;
    const QVariantList laps = map.value("lapsList").toList();
    QCOMPARE(map.value("lapsCount"), QVariant(qlonglong(2)));
    QCOMPARE(laps.size(), 2);
    const QVariantMap best = laps[1].toMap(); // the second lap is faster
    QCOMPARE(map.value("bestLapString").toString(), best.value("lapTimeString").toString());
    QCOMPARE(map.value("bestLapMsec"), best.value("lapTimeMsecs"));
    QCOMPARE(map.value("bestLapMsec").typeId(), QMetaType::UInt);
}

void TstLapTimer::lapSearchProgress()
{
    Circuit c;
    const Track track = generate(c, Plan::laps(c, 25, {30}), {});
    QList<uint> progress;
    const QByteArray fifty = track.fixes.left(50 * GpsFixRecord::kSize);
    LapSearchInput in = inputFor(fifty, c);
    LapFinder::findLaps(in, [&](uint p) { progress.append(p); });
    QList<uint> expected;
    for (uint p = 2; p <= 98; p += 2)
        expected.append(p);
    expected.append(100);
    QCOMPARE(progress, expected);
}

void TstLapTimer::lapsAcrossMidnight_data()
{
    QTest::addColumn<QDate>("day");
    for (const QDate &day : TrackGenerator::daysBeforeMidnights())
        QTest::newRow(qPrintable(day.toString(Qt::ISODate))) << day;
}

// A session from 23:58:45 UTC whose second lap runs through midnight gives the same
// laps and reference lap as the same driving on 12 May at 10:00, whatever the day.
void TstLapTimer::lapsAcrossMidnight()
{
    QFETCH(QDate, day);
    const Circuit c;
    const Plan plan = Plan::laps(c, 30, {30, 25, 33});
    const Options late = lateSession(day);
    const Track track = generate(c, plan, late);
    const QDateTime midnight(day.addDays(1), QTime(0, 0), QTimeZone::utc());
    QVERIFY(late.start.addMSecs(qint64(track.crossings[1] * 1000)) < midnight);
    QVERIFY(late.start.addMSecs(qint64(track.crossings[2] * 1000)) > midnight);

    struct Found
    {
        QStringList laps;
        QByteArray refLap;
    };
    const auto search = [&c](const Track &t) {
        const LapSearchResult r = LapFinder::findLaps(inputFor(t.fixes, c));
        Found f;
        for (const QVariant &lap : r.map.value("lapsList").toList()) {
            const QVariantMap m = lap.toMap();
            f.laps << m.value("lapTimeMsecs").toString() + (m.value("isLapValid").toBool() ? "" : " invalid");
        }
        f.refLap = r.refLapBytes;
        if (f.refLap.size() > 36)
            f.refLap.replace(32, 4, QByteArray(4, '\0')); // the finish stamp tells the day
        return f;
    };
    const Found got = search(track);
    const Found midMonth = search(generate(c, plan, {}));
    QCOMPARE(midMonth.laps.size(), 3);
    QCOMPARE(got.laps, midMonth.laps);
    QCOMPARE(got.refLap, midMonth.refLap);
}

QTEST_GUILESS_MAIN(TstLapTimer)
#include "tst_laptimer.moc"

void TstLapTimer::lapTimeTexts_data()
{
    QTest::addColumn<uint>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0u << "0:00.000";
    QTest::newRow("a minute and a bit") << 61250u << "1:01.250";
    QTest::newRow("just under an hour") << 3599999u << "59:59.999";
    QTest::newRow("an hour") << 3600000u << "1:00:00.000";
    QTest::newRow("an hour and a millisecond") << 3600001u << "1:00:00.001";
    QTest::newRow("ten hours") << 36061001u << "10:01:01.001";
    QTest::newRow("last of a day") << 86399999u << "23:59:59.999";
    QTest::newRow("a day") << 86400000u << "";
    QTest::newRow("a negative int32 read unsigned") << 0xFFFFFFFFu << "";
}

// Lap texts keep their hours, so that a lap of over an hour never reads as minutes.
void TstLapTimer::lapTimeTexts()
{
    QFETCH(uint, ms);
    QFETCH(QString, text);
    QCOMPARE(GPS::lapTimeText(ms), text);
}

void TstLapTimer::bestLapAmongCompleteLaps_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QList<bool>>("valid");
    QTest::addColumn<int>("best"); // index of the best lap; -1: none
    QTest::newRow("complete laps only") << "laps" << QList<bool>{true, true, true} << 1;
    QTest::newRow("an incomplete lap first") << "cut first" << QList<bool>{false, true, true} << 2;
    QTest::newRow("no complete lap") << "cut all" << QList<bool>{false, false} << -1;
    QTest::newRow("a lap over an hour") << "hour" << QList<bool>{true} << 0;
}

// The result map's best lap is the timer's, a complete lap taken by its place in
// the list: an incomplete lap (time 0) is never best, and without a complete lap
// the map has no best time at all.
void TstLapTimer::bestLapAmongCompleteLaps()
{
    QFETCH(QString, plan);
    QFETCH(QList<bool>, valid);
    QFETCH(int, best);
    Circuit c;
    Options options;
    const double q = c.perimeter() / 4;
    Plan p(-q);
    if (plan == "laps") {
        p = Plan::laps(c, 30, {25, 30, 26});
    } else if (plan == "cut first") {
        p.drive(q, 30).drive(2 * q, 30).gap(61); // lead-in, half a lap cut off
        p.drive(2 * q, 30).drive(4 * q, 30).drive(4 * q, 34).drive(q, 30);
    } else if (plan == "cut all") {
        p.drive(q, 30).drive(2 * q, 30).gap(61).drive(4 * q, 30).gap(61).drive(3 * q, 30);
    } else {
        // A long circuit driven slowly: a lap of about 72 minutes at one fix a second.
        c.straight = 4000;
        const double quarter = c.perimeter() / 4;
        p = Plan(-quarter);
        p.drive(quarter, 10).drive(quarter, 10).drive(2 * quarter, 1).drive(quarter, 10).drive(quarter, 10);
        options.fixRateHz = 1;
    }
    const Track track = generate(c, p, options);
    const QVariantMap map = LapFinder::findLaps(inputFor(track.fixes, c)).map;
    const QVariantList laps = map.value("lapsList").toList();
    QList<bool> got;
    for (const QVariant &lap : laps)
        got.append(lap.toMap().value("isLapValid").toBool());
    QCOMPARE(got, valid);
    if (best < 0) {
        QVERIFY(!map.contains("bestLapMsec"));
        QCOMPARE(map.value("bestLapString").toString(), QString());
        return;
    }
    const QVariantMap bestLap = laps.at(best).toMap();
    QCOMPARE(map.value("bestLapMsec"), bestLap.value("lapTimeMsecs"));
    QCOMPARE(map.value("bestLapString").toString(), bestLap.value("lapTimeString").toString());
    for (const QVariant &lap : laps) {
        const QVariantMap m = lap.toMap();
        if (m.value("isLapValid").toBool())
            QVERIFY(m.value("lapTimeMsecs").toUInt() >= map.value("bestLapMsec").toUInt());
    }
    if (plan == "hour") {
        QVERIFY(bestLap.value("lapTimeMsecs").toUInt() > 3600000u);
        QVERIFY(QRegularExpression("^1:\\d\\d:\\d\\d\\.\\d{3}$").match(map.value("bestLapString").toString()).hasMatch());
    }
}

void TstLapTimer::gainLossOnChordsIsTheGeodesicsAnswer_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("spacing"); // metres between reference points, about
    QTest::addColumn<int>("stepMs");     // between reference points
    QTest::newRow("mid latitude, 50 Hz") << 55.7517 << 37.6 << 1.0 << 20;
    QTest::newRow("mid latitude, slow") << 55.7517 << 37.6 << 0.3 << 100;
    QTest::newRow("mid latitude, 10 Hz fast") << 55.7517 << 37.6 << 8.0 << 100;
    QTest::newRow("south, 25 Hz") << -33.9 << 151.2 << 2.0 << 40;
    QTest::newRow("centimetres apart at 0, 0") << 0.00001 << -0.00002 << 0.01 << 20;
    QTest::newRow("across the antimeridian") << 0.5 << 179.9995 << 3.0 << 20;
    QTest::newRow("far north") << 69.9 << 18.9 << 1.5 << 20;
}

// The LD export reads the gain or loss off a reference lap whose Earth-centred
// points are kept, deciding on chord bounds where they settle the value; a lap
// timer reads it off the geodesics. Both give the same value, also for positions
// where the bounds are closest to a millisecond's edge: abreast of a point, on the
// reference line, far off it, around the 300 m beyond which no interpolation is
// done, and at differences within a microsecond of a whole millisecond.
void TstLapTimer::gainLossOnChordsIsTheGeodesicsAnswer()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, spacing);
    QFETCH(int, stepMs);
    constexpr double kMetresPerDegree = 111320.0;
    const double cosLat = std::cos(lat * std::numbers::pi / 180.0);
    // A position `north` and `east` metres from the centre, single precision as a fix's.
    const auto at = [&](double north, double east) {
        double lo = lon + east / (kMetresPerDegree * cosLat);
        if (lo >= 180.0)
            lo -= 360.0;
        return std::pair<float, float>(float(lat + north / kMetresPerDegree), float(lo));
    };
    // The reference lap: a bend of 60 m radius, points a varying distance apart,
    // some at the same time stamp.
    QRandomGenerator rng(52);
    GPS::RefLapPoints ref;
    std::vector<std::pair<double, double>> local; // north, east of each point
    double angle = 0, elapsed = 0;
    for (int i = 0; i < 80; ++i) {
        const double north = 60.0 * std::sin(angle), east = 60.0 * (1 - std::cos(angle));
        const auto [la, lo] = at(north, east);
        if (!ref.lats.isEmpty() && double(la) == ref.lats.last() && double(lo) == ref.lons.last()) {
            angle += spacing / 60.0;
            continue; // the same position in single precision
        }
        const double step = ref.lats.isEmpty() ? 0.0 : GPS::vincentyDistance(la, lo, ref.lats.last(), ref.lons.last());
        ref.distances.append(ref.lats.isEmpty() ? 0.0 : ref.distances.last() + step);
        ref.times.append(uint32_t(elapsed));
        ref.lats.append(la);
        ref.lons.append(lo);
        ref.speeds.append(0);
        local.push_back({north, east});
        angle += spacing * (0.5 + rng.generateDouble()) / 60.0;
        elapsed += i % 7 == 3 ? 0 : stepMs;
    }
    const GPS::RefLapPoints bounded = ref.withGeoPoints();
    QVERIFY(ref.distances.size() > 40);
    // A position on a reference point is taken to be 0 m from it without the
    // geodesic, which gives 0 there too.
    for (qsizetype i = 0; i < ref.lats.size(); ++i)
        QCOMPARE(GPS::vincentyDistance(ref.lats.at(i), ref.lons.at(i), ref.lats.at(i), ref.lons.at(i)), 0.0);

    int compared = 0, differing = 0;
    QString first;
    const auto check = [&](const GPS::LapPosition &pos, uint32_t from) {
        uint32_t exactIndex = from, boundedIndex = from;
        const double exact = ref.gainLossAt(pos, exactIndex);
        const double onChords = bounded.gainLossAt(pos, boundedIndex);
        ++compared;
        if ((exact != onChords || exactIndex != boundedIndex) && differing++ == 0)
            first = (QStringLiteral("at %1 %2, %3 ms into the lap: %4 (point %5) on the geodesics, "
                                            "%6 (point %7) on chords")
                                 .arg(double(pos.lat), 0, 'g', 9).arg(double(pos.lon), 0, 'g', 9)
                                 .arg(pos.elapsed, 0, 'g', 17).arg(exact).arg(exactIndex).arg(onChords)
                                 .arg(boundedIndex));
    };
    const double offsets[] = {0.0, 0.05, -0.4, 1.0, -2.5, 7.0, 40.0, -150.0, 299.0, 301.0, -1000.0};
    for (qsizetype i = 1; i + 1 < ref.distances.size(); ++i) {
        const auto [north, east] = local[size_t(i)];
        const auto [nNext, eNext] = local[size_t(i + 1)];
        // Unit normal to the reference line at point i.
        const double dn = nNext - north, de = eNext - east, len = std::hypot(dn, de);
        for (double offset : offsets) {
            for (double along : {0.0, 0.02, 0.5, -0.3}) {
                const auto [la, lo] = at(north + along * dn - offset * de / len, east + along * de + offset * dn / len);
                GPS::LapPosition pos{la, lo, ref.distances.at(i), 0, true};
                const uint32_t from = uint32_t(qMax<qsizetype>(0, i - 3));
                // The elapsed time at which the value steps from one millisecond
                // to the next, found on the geodesics, and times around it.
                pos.elapsed = ref.times.at(i) + 500.25;
                uint32_t k = from;
                const double v = ref.gainLossAt(pos, k);
                double below = pos.elapsed - 2, above = pos.elapsed + 2; // values v - 1 or less, v + 1 or more
                for (int b = 0; b < 60; ++b) {
                    GPS::LapPosition mid = pos;
                    mid.elapsed = (below + above) / 2;
                    k = from;
                    (ref.gainLossAt(mid, k) > v ? above : below) = mid.elapsed;
                }
                for (double dt : {0.0, -1e-9, 1e-9, -1e-6, 1e-6, -1e-4, 1e-4, -0.01, 0.01, 0.37}) {
                    GPS::LapPosition p = pos;
                    p.elapsed = above + dt;
                    check(p, from);
                }
            }
        }
    }
    // A fix without a position.
    check({float(NAN), float(NAN), 100.0, 3000.0, true}, 0);
    QVERIFY2(differing == 0,
             qPrintable(QStringLiteral("%1 of %2 differ, first %3").arg(differing).arg(compared).arg(first)));
    QVERIFY(compared > 10000);
}
