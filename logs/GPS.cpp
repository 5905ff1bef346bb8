#include "GPS.h"

#include "RefLapRecord.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kCircleMetres = 20.0;     // fixes farther from the line centre are not at the line
constexpr double kMetresPerSecondPerKnot = 0.51444;
constexpr double kMonthMs = 2.629746e9;    // mean Gregorian month
constexpr double kDayMs = 8.64e7;
constexpr double kDatedBaseMs = 1e11;      // fix times of dated fixes start here, above any pseudo-time
constexpr double kGapMs = 60000.0;         // a longer gap or standing time drops the running lap
constexpr double kMinLapMs = 20000.0;      // a lap lasts longer than this
constexpr double kNoEvent = 2.0;

// Double to a 16-bit value as the device stores it: truncated, then the low 16 bits.
int16_t truncToInt16(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        v = 2147483647.0;
    else if (v <= -2147483648.0)
        v = -2147483648.0;
    return int16_t(int32_t(v));
}

// Non-negative double to uint32, truncated and kept in range.
uint32_t truncToUint32(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 4294967295.0)
        return std::numeric_limits<uint32_t>::max();
    return uint32_t(v);
}

// Smaller angle between two courses, 0..180 degrees.
double courseDifference(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// Height over side g of the triangle with sides g, p, q (Heron); a radicand that
// rounding pushed below 0 counts as 0.
double heronHeight(double g, double p, double q)
{
    const double s = (g + p + q) / 2.0;
    double radicand = s * (s - g) * (s - p) * (s - q);
    if (radicand < 0)
        radicand = 0;
    return 2.0 * std::sqrt(radicand) / g;
}

// Along-side distance from the foot of height h to the vertex at distance p.
double footDistance(double p, double h)
{
    const double r = p * p - h * h;
    return std::sqrt(r < 0 ? 0.0 : r);
}

} // namespace

GPS::GPS()
{
    clearRefLap();
    clearLaps();
}

GPS::~GPS() = default;

QString GPS::lapTimeText(uint32_t ms)
{
    if (ms >= 86400000u)
        return QString();
    // A lap of an hour or more keeps its hours: "1:00:00.001", not "0:00.001".
    const QTime t = QTime::fromMSecsSinceStartOfDay(int(ms));
    return t.toString(ms >= 3600000u ? QStringLiteral("h:mm:ss.zzz") : QStringLiteral("m:ss.zzz"));
}

double GPS::fixTime(const GpsFixRecord &fix)
{
    int month = m_run.rememberedMonth;
    int day = m_run.rememberedDay;
    int year = m_run.rememberedYear;
    if (fix.month >= 1) {
        month = fix.month;
        year = fix.year;
        m_run.rememberedMonth = uint8_t(fix.month);
        m_run.rememberedYear = fix.year;
    }
    if (fix.day >= 1) {
        day = fix.day;
        m_run.rememberedDay = uint8_t(fix.day);
    }
    const double timeOfDay = fix.hour * 3.6e6 + fix.minute * 6e4 + fix.second * 1e3 + fix.microsecond / 1e3;
    m_run.pseudoTime = month * kMonthMs + day * kDayMs + timeOfDay;
    // The calendar day of the fix before is the day of most fixes.
    if (year != m_run.dayYear || month != m_run.dayMonth || day != m_run.dayDay) {
        const QDate date(2000 + year, month, day);
        m_run.dayYear = year;
        m_run.dayMonth = month;
        m_run.dayDay = day;
        m_run.dayValid = date.isValid();
        m_run.julianDay = m_run.dayValid ? date.toJulianDay() : 0;
    }
    if (!m_run.dayValid)
        return m_run.pseudoTime; // no calendar date
    // Days counted from the run's first dated fix keep the numbers small (and their
    // sub-millisecond precision) and apart from any pseudo-time.
    if (m_run.firstDay == 0)
        m_run.firstDay = m_run.julianDay;
    return kDatedBaseMs + double(m_run.julianDay - m_run.firstDay) * kDayMs + timeOfDay;
}

void GPS::setStartLine(double lat, double lon, double width, double course)
{
    clearLaps();
    clearRefLap();
    m_lineValid = false;
    if (lon == 0 || lat == 0)
        return;
    m_startLineLat = lat;
    m_startLineLon = lon;
    m_startLineCourse = course;
    m_line = Geodesy::StartLine::make(lat, lon, width, course);
    m_lineCentre = Geodesy::EcefPoint::of(lat, lon);
    m_lineValid = true;
}

void GPS::resetCurrentLap()
{
    ++m_lapResets;
    m_run.lapStartTime = 0;
    m_run.prevFixTime = 0;
    m_run.prevSignedDistance = 0;
    m_run.lapDistance = 0;
    m_run.curDistances.clear();
    m_run.curTimes.clear();
    m_run.curLats.clear();
    m_run.curLons.clear();
    m_run.curSpeeds.clear();
    // A new lap owes nothing to the one dropped.
    m_run.standingSince = 0;
    m_run.prevLat = 0;
    m_run.prevLon = 0;
    m_run.nearestIndex = 0;
    emit lapRunningStateChanged(false);
}

void GPS::clearLaps()
{
    m_run.hadLapStart = false;
    m_run.laps.clear();
    m_run.bestLapMs = 0;
    m_run.bestLapIndex = -1;
    m_run.bestLapText = QStringLiteral("0:0.00");
    m_run.lastLapString = QStringLiteral("0:0.00");
    m_run.bestLapString.clear();
    // The run starts afresh: no previous fix and no remembered date.
    m_run.lastFixTime = 0;
    m_run.rememberedMonth = 0;
    m_run.rememberedDay = 0;
    m_run.rememberedYear = 0;
    m_run.firstDay = 0;
    m_run.lapEvent = kNoEvent;
    m_run.gainLoss = 0;
    resetCurrentLap();
}

void GPS::clearRefLap()
{
    m_ref.distances.clear();
    m_ref.times.clear();
    m_ref.lats.clear();
    m_ref.lons.clear();
    m_ref.speeds.clear();
    m_refLapTimeMs = 0;
    m_refLapKept = false;
    m_refFinishStamp = 0;
}

QByteArray GPS::refLapBytes() const
{
    if (!m_refLapKept)
        return {};
    RefLapRecord rec;
    rec.lapTimeMs = m_refLapTimeMs;
    rec.lineLat = m_startLineLat;
    rec.lineLon = m_startLineLon;
    rec.lineCourse = m_startLineCourse;
    rec.finishStamp = m_refFinishStamp;
    rec.pointTimes.reserve(m_ref.times.size());
    for (uint32_t v : m_ref.times)
        rec.pointTimes.append(int32_t(v));
    rec.pointSpeeds = m_ref.speeds;
    rec.pointDistances = m_ref.distances;
    rec.pointLats = m_ref.lats;
    rec.pointLons = m_ref.lons;
    return rec.toBytes();
}

QByteArray GPS::compressedRefLap() const
{
    const QByteArray bytes = refLapBytes();
    return bytes.isEmpty() ? QByteArray() : qCompress(bytes);
}

void GPS::eraseRefLap()
{
    clearRefLap();
    const QString path = QStringLiteral("/logs/refLap.vrl");
    if (QFile::exists(path))
        QFile::remove(path);
}

namespace {

template <typename T>
bool sameBits(const T &a, const T &b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T>
bool sameBits(const QList<T> &a, const QList<T> &b)
{
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.constData(), b.constData(), sizeof(T) * size_t(a.size())) == 0);
}

} // namespace

bool GPS::RunState::same(const RunState &o) const
{
    return bestLapMs == o.bestLapMs && bestLapIndex == o.bestLapIndex && bestLapText == o.bestLapText
           && bestLapString == o.bestLapString && lastLapString == o.lastLapString
           && sameBits(lapStartTime, o.lapStartTime) && sameBits(prevFixTime, o.prevFixTime)
           && sameBits(lastFixTime, o.lastFixTime) && sameBits(prevSignedDistance, o.prevSignedDistance)
           && sameBits(lapDistance, o.lapDistance) && gainLoss == o.gainLoss && laps == o.laps
           && hadLapStart == o.hadLapStart && sameBits(fixLat, o.fixLat) && sameBits(fixLon, o.fixLon)
           && sameBits(lapEvent, o.lapEvent) && sameBits(curDistances, o.curDistances) && curTimes == o.curTimes
           && sameBits(curLats, o.curLats) && sameBits(curLons, o.curLons) && curSpeeds == o.curSpeeds
           && rememberedMonth == o.rememberedMonth && rememberedDay == o.rememberedDay
           && rememberedYear == o.rememberedYear && firstDay == o.firstDay && dayYear == o.dayYear
           && dayMonth == o.dayMonth && dayDay == o.dayDay && dayValid == o.dayValid && julianDay == o.julianDay
           && sameBits(pseudoTime, o.pseudoTime) && sameBits(standingSince, o.standingSince)
           && sameBits(prevLat, o.prevLat) && sameBits(prevLon, o.prevLon) && nearestIndex == o.nearestIndex;
}

GPS::RunState GPS::runState() const
{
    RunState s = m_run;
    // Copies of their own, just as long: a shared list would keep the whole
    // capacity the running lap's list grew to, and be copied again when it grows.
    s.curDistances = QList<double>(m_run.curDistances.cbegin(), m_run.curDistances.cend());
    s.curTimes = QList<uint32_t>(m_run.curTimes.cbegin(), m_run.curTimes.cend());
    s.curLats = QList<double>(m_run.curLats.cbegin(), m_run.curLats.cend());
    s.curLons = QList<double>(m_run.curLons.cbegin(), m_run.curLons.cend());
    s.curSpeeds = QList<int16_t>(m_run.curSpeeds.cbegin(), m_run.curSpeeds.cend());
    return s;
}

void GPS::setRunState(const RunState &s)
{
    m_run = s;
}

void GPS::copySetup(const GPS &other)
{
    m_lineValid = other.m_lineValid;
    m_startLineLat = other.m_startLineLat;
    m_startLineLon = other.m_startLineLon;
    m_startLineCourse = other.m_startLineCourse;
    m_line = other.m_line;
    m_lineCentre = other.m_lineCentre;
    m_utcOffset = other.m_utcOffset;
    m_ref = other.m_ref;
    m_refLapTimeMs = other.m_refLapTimeMs;
    m_refLapKept = other.m_refLapKept;
    m_refFinishStamp = other.m_refFinishStamp;
}

StartCircle GPS::startCircle() const
{
    if (!m_lineValid)
        return {};
    return {m_startLineLat, m_startLineLon, kCircleMetres};
}

void GPS::processFix(const GpsFixRecord &fix, const TrackGeodesy::Step *step, int inCircle)
{
    if (!m_lineValid)
        return;
    m_step = step;
    m_inCircle = inCircle;
    const double t = fixTime(fix);
    if (t == m_run.lastFixTime)
        return; // the same fix repeated at the log's sample rate
    if (t - m_run.lastFixTime > kGapMs)
        resetCurrentLap();
    m_run.lastFixTime = t;
    m_run.fixLat = fix.latitude();
    m_run.fixLon = fix.longitude();
    if (m_run.lapStartTime == 0)
        startSearch(fix, t);
    else
        lapRunning(fix, t);
}

bool GPS::nearStartLine() const
{
    if (m_inCircle >= 0)
        return m_inCircle == 1;
    return Geodesy::withinDistance(m_run.fixLat, m_run.fixLon, m_startLineLat, m_startLineLon, m_lineCentre, kCircleMetres);
}

void GPS::startSearch(const GpsFixRecord &fix, double t)
{
    if (!nearStartLine())
        return;
    if (fix.speedDiv == 0)
        return;
    const float speed = fix.speedKnots();
    const float course = fix.courseDegrees();
    if (speed < 0.5f)
        return;
    if (courseDifference(m_startLineCourse, course) >= 100.0)
        return;
    if (std::isnan(m_run.prevSignedDistance) || m_run.prevSignedDistance > 0)
        return;
    const double s = distanceToStartLine(m_run.fixLat, m_run.fixLon);
    if (std::isnan(s))
        return;
    if (m_run.prevSignedDistance == 0 || s < 0) {
        if (s < 0) {
            m_run.prevSignedDistance = s;
            m_run.prevFixTime = t;
        }
        return;
    }

    // Armed, and this fix is at or past the line: the lap starts at the
    // interpolated crossing.
    const double offset = std::fabs(m_run.prevSignedDistance) * 1000.0 / (kMetresPerSecondPerKnot * speed);
    m_run.lapStartTime = m_run.prevFixTime + offset;
    emit lapRunningStateChanged(true);
    m_run.prevSignedDistance = 0;
    if (m_run.hadLapStart)
        m_run.laps.append(incompleteLapMap()); // the lap before was cut off
    m_run.hadLapStart = true;
    m_run.lapEvent = int(offset) == 2 ? 3.0 : offset;
    beginLapPoints(t, s, speed);
}

void GPS::lapRunning(const GpsFixRecord &fix, double t)
{
    const float speed = fix.speedDiv == 0 ? 0.0f : fix.speedKnots();
    if (fix.speedDiv == 0 || speed < 0.5f) {
        if (m_run.standingSince == 0) {
            m_run.standingSince = t;
        } else if (t - m_run.standingSince > kGapMs) {
            m_run.standingSince = 0;
            resetCurrentLap();
        }
        m_run.prevFixTime = t;
        return;
    }
    m_run.standingSince = 0;

    if (!nearStartLine()) {
        if (speed < 1.0f) {
            m_run.prevFixTime = t;
            return;
        }
        accumulate(t, speed);
        return;
    }
    if (speed < 1.0f) {
        m_run.prevFixTime = t;
        return;
    }
    if (t - m_run.lapStartTime <= kMinLapMs || std::isnan(m_run.prevSignedDistance) || m_run.prevSignedDistance > 0) {
        accumulate(t, speed);
        return;
    }
    const double s = distanceToStartLine(m_run.fixLat, m_run.fixLon);
    if (m_run.prevSignedDistance == 0) {
        if (s < 0)
            m_run.prevSignedDistance = s;
        accumulate(t, speed);
        return;
    }
    if (s >= 0) {
        completeLap(fix, t, s, speed);
        return;
    }
    if (!std::isnan(s))
        m_run.prevSignedDistance = s;
    accumulate(t, speed);
}

void GPS::completeLap(const GpsFixRecord &fix, double t, double s, float speed)
{
    const double offset = std::fabs(m_run.prevSignedDistance) * 1000.0 / (kMetresPerSecondPerKnot * speed);
    const double lapTime = m_run.prevFixTime + offset - m_run.lapStartTime;
    const uint32_t lapMs = truncToUint32(lapTime);
    const QString text = lapTimeText(lapMs);

    m_run.lapStartTime = m_run.prevFixTime + offset;
    emit lapRunningStateChanged(true);
    m_run.prevSignedDistance = 0;
    m_run.lapEvent = int(offset) == 2 ? 3.0 : offset;
    m_run.lastLapString = text;

    if (m_run.bestLapMs == 0 || m_run.bestLapMs > lapTime) {
        m_run.bestLapMs = lapMs;
        m_run.bestLapIndex = int(m_run.laps.size());
        m_run.bestLapText = text;
        m_run.bestLapString = text;
    }
    m_run.laps.append(completedLapMap(fix, lapMs, text));

    if (m_refLapTimeMs == 0 || m_refLapTimeMs > m_run.bestLapMs) {
        m_ref.distances = m_run.curDistances;
        m_ref.times = m_run.curTimes;
        m_ref.lats = m_run.curLats;
        m_ref.lons = m_run.curLons;
        m_ref.speeds = m_run.curSpeeds;
        m_refLapTimeMs = m_run.bestLapMs;
        ++m_refLapReplacements;

        m_refLapKept = true;
        m_refFinishStamp = truncToUint32(m_run.pseudoTime / 1000.0); // the stamp's format is the pseudo-time
    }

    beginLapPoints(t, s, speed);
    m_run.prevFixTime = t;
}

void GPS::beginLapPoints(double t, double s, float speed)
{
    m_run.lapDistance = s;
    m_run.prevLat = m_run.fixLat;
    m_run.prevLon = m_run.fixLon;
    m_run.curDistances.clear();
    m_run.curTimes.clear();
    m_run.curLats.clear();
    m_run.curLons.clear();
    m_run.curSpeeds.clear();
    appendPoint(m_run.lapDistance, t - m_run.lapStartTime, speed);
}

void GPS::accumulate(double t, float speed)
{
    // A fix without a position adds neither distance nor a point.
    if (!std::isnan(m_run.fixLat) && !std::isnan(m_run.fixLon)) {
        m_run.lapDistance += m_step && m_step->from(m_run.prevLat, m_run.prevLon)
                             ? m_step->distance
                             : vincentyDistance(m_run.fixLat, m_run.fixLon, m_run.prevLat, m_run.prevLon);
        m_run.prevLat = m_run.fixLat;
        m_run.prevLon = m_run.fixLon;
        appendPoint(m_run.lapDistance, t - m_run.lapStartTime, speed);
    }
    m_run.prevFixTime = t;
}

void GPS::appendPoint(double distance, double elapsedMs, float speed)
{
    m_run.curDistances.append(distance);
    m_run.curTimes.append(truncToUint32(elapsedMs));
    m_run.curLats.append(m_run.fixLat);
    m_run.curLons.append(m_run.fixLon);
    m_run.curSpeeds.append(truncToInt16(speed * 18.52));
}

QVariantMap GPS::completedLapMap(const GpsFixRecord &fix, uint32_t lapMs, const QString &text) const
{
    const int year = (fix.year >= 0 && fix.year <= 99) ? 2000 + fix.year : fix.year;
    const QDate date(year, fix.month, fix.day);
    const QTime time(fix.hour, fix.minute, fix.second, fix.microsecond / 1000);
    QString finishTime, finishDate;
    if (date.isValid() && time.isValid()) {
        const QDateTime at = QDateTime(date, time, QTimeZone::utc()).addSecs(qint64(m_utcOffset));
        finishTime = QLocale::c().toString(at, QStringLiteral("HH:mm:ss"));
        finishDate = QLocale::c().toString(at, QStringLiteral("dd MMM yy"));
    }
    QVariantMap lap;
    lap.insert(QStringLiteral("lapTimeMsecs"), QVariant::fromValue<uint>(lapMs));
    lap.insert(QStringLiteral("finishTime"), finishTime);
    lap.insert(QStringLiteral("finishDate"), finishDate);
    lap.insert(QStringLiteral("lapTimeString"), text);
    lap.insert(QStringLiteral("isLapValid"), true);
    return lap;
}

QVariantMap GPS::incompleteLapMap()
{
    QVariantMap lap;
    lap.insert(QStringLiteral("lapTimeMsecs"), 0);
    lap.insert(QStringLiteral("finishTime"), QString());
    lap.insert(QStringLiteral("finishDate"), QString());
    lap.insert(QStringLiteral("lapTimeString"), QString());
    lap.insert(QStringLiteral("isLapValid"), false);
    return lap;
}

int GPS::takeLapEvent()
{
    if (!m_run.hadLapStart) {
        m_run.lapEvent = kNoEvent;
        return 2;
    }
    const int e = int(m_run.lapEvent);
    m_run.lapEvent = kNoEvent;
    return e;
}

GPS::LapPosition GPS::lapPosition() const
{
    return {float(m_run.fixLat), float(m_run.fixLon), m_run.lapDistance, m_run.lastFixTime - m_run.lapStartTime, m_run.lapStartTime != 0};
}

double GPS::deltaToRefLap()
{
    m_run.gainLoss = int16_t(m_ref.gainLossAt(lapPosition(), m_run.nearestIndex));
    return m_run.gainLoss;
}

GPS::RefLapPoints GPS::RefLapPoints::withGeoPoints() const
{
    RefLapPoints r = *this;
    r.points.clear();
    r.ecef.clear();
    r.points.reserve(lats.size());
    r.ecef.reserve(lats.size());
    for (qsizetype i = 0; i < lats.size() && i < lons.size(); ++i) {
        r.points.append(Geodesy::GeoPoint::of(lats.at(i), lons.at(i)));
        r.ecef.append(Geodesy::EcefPoint::of(r.points.last()));
    }
    return r;
}

bool GPS::RefLapPoints::comparable(const LapPosition &pos) const
{
    const qsizetype n = distances.size();
    return n != 0 && pos.running && !(pos.lapDistance < distances.first()) && !(pos.lapDistance > distances.last())
           && times.size() == n && lats.size() == n && lons.size() == n;
}

bool GPS::RefLapPoints::restartsSearch(const LapPosition &pos) const
{
    return comparable(pos) && pos.lapDistance < 20;
}

namespace {

// The distances from a position to the points of a reference lap, as the search
// of the nearest point reads them: the geodesic of a point worked out once, when
// asked for, and bounds of it from the chord, when the points' Earth-centred
// coordinates are kept, for deciding which of two points is nearer without it.
class RefDistances
{
public:
    RefDistances(const GPS::RefLapPoints &ref, const GPS::LapPosition &pos)
        : m_ref(ref), m_pos(pos), m_pointsKept(ref.points.size() == ref.distances.size()),
          m_bounded(m_pointsKept && ref.ecef.size() == ref.distances.size())
    {
        // The Earth-centred point straight from the degrees: the reduced latitude
        // the geodesic works from is worked out only if a geodesic is needed.
        if (m_bounded)
            m_hereXyz = Geodesy::EcefPoint::of(double(pos.lat), double(pos.lon));
    }

    double exact(qsizetype i)
    {
        Entry &e = entry(i);
        if (!e.haveExact && same(i)) {
            e.exact = 0; // the geodesic's value between equal positions
            e.haveExact = true;
        }
        if (!e.haveExact) {
            if (!m_haveHere) {
                m_here = Geodesy::GeoPoint::of(m_pos.lat, m_pos.lon);
                m_haveHere = true;
            }
            e.exact = Geodesy::vincentyDistance(m_here, m_pointsKept ? m_ref.points.at(i)
                                                                      : Geodesy::GeoPoint::of(m_ref.lats.at(i),
                                                                                              m_ref.lons.at(i)));
            e.haveExact = true;
        }
        return e.exact;
    }
    // Bounds of the distance to point i without working out its geodesic (the
    // distance itself when it is known); false when there are none.
    bool range(qsizetype i, double &lo, double &hi)
    {
        if (same(i))
            exact(i);
        const Entry &e = bounded(i);
        if (e.haveExact) {
            lo = hi = e.exact;
            return !std::isnan(e.exact);
        }
        if (!e.haveBounds)
            return false;
        lo = std::max(0.0, e.lo);
        hi = e.hi;
        return true;
    }
    // Whether the distance to point i is at most `limit`.
    bool atMost(qsizetype i, double limit)
    {
        const Entry &e = bounded(i);
        if (e.haveBounds && !e.haveExact) {
            if (e.hi <= limit)
                return true;
            if (e.lo > limit)
                return false;
        }
        return exact(i) <= limit;
    }
    // Whether point i is at most as far as point k, and whether it is farther (both
    // false when a distance is NaN).
    bool notFarther(qsizetype i, qsizetype k) { return compare(i, k) <= 0; }
    bool farther(qsizetype i, qsizetype k) { return compare(i, k) == 1; }

private:
    // Whether the position is point i's (a lap driven again over the same fixes).
    bool same(qsizetype i) const
    {
        return double(m_pos.lat) == m_ref.lats.at(i) && double(m_pos.lon) == m_ref.lons.at(i);
    }
    // Whether points i and k have the very same coordinates, signs of zeros included.
    bool samePoint(qsizetype i, qsizetype k) const
    {
        const double ai = m_ref.lats.at(i), ak = m_ref.lats.at(k), oi = m_ref.lons.at(i), ok = m_ref.lons.at(k);
        return ai == ak && oi == ok && std::signbit(ai) == std::signbit(ak) && std::signbit(oi) == std::signbit(ok);
    }
    struct Entry
    {
        qsizetype index = -1;
        double exact = 0, lo = 0, hi = 0;
        bool haveExact = false, haveBounds = false, boundsTried = false;
    };
    // The few points one search meets lie next to each other: a slot per point.
    Entry &entry(qsizetype i)
    {
        Entry &e = m_entries[size_t(i) % m_entries.size()];
        if (e.index != i)
            e = Entry{i};
        return e;
    }
    const Entry &bounded(qsizetype i)
    {
        Entry &e = entry(i);
        if (!e.boundsTried && m_bounded) {
            e.boundsTried = true;
            e.haveBounds = Geodesy::chordBounds(m_hereXyz, m_ref.ecef.at(i), e.lo, e.hi);
        }
        return e;
    }
    // -1: point i is nearer than point k; 0: as far; 1: farther; 2: unordered (NaN).
    int compare(qsizetype i, qsizetype k)
    {
        const Entry a = bounded(i);
        const Entry b = bounded(k);
        if (a.haveBounds && b.haveBounds && !(a.haveExact && b.haveExact)) {
            if (a.hi < b.lo)
                return -1;
            if (a.lo > b.hi)
                return 1;
            // Two points at one position (the lap ran on without moving a whole
            // step of the coordinates) are as far as each other.
            if (samePoint(i, k))
                return 0;
        }
        const double x = exact(i), y = exact(k);
        if (x < y)
            return -1;
        if (x > y)
            return 1;
        return x == y ? 0 : 2;
    }

    const GPS::RefLapPoints &m_ref;
    const GPS::LapPosition &m_pos;
    Geodesy::GeoPoint m_here;
    bool m_haveHere = false;
    Geodesy::EcefPoint m_hereXyz;
    const bool m_pointsKept, m_bounded;
    std::array<Entry, 8> m_entries;
};

// The gain or loss read against reference time r: the difference truncated to the
// millisecond, or the limit beyond ±9000 ms. Never decreasing as the difference
// grows, so a range of reference times that gives one value at both ends gives it
// throughout.
double gainLossFor(double elapsed, double r)
{
    const double delta = elapsed - r;
    if (std::fabs(delta) < 9000)
        return truncToInt16(delta);
    return delta < 0 ? -9000 : 9000;
}

// Bounds of footDistance(p, heronHeight(g, p, q)) as worked out in floating point,
// for any p in pLo..pHi and q in qLo..qHi (g > 0, all at least 0). Without
// rounding the value is min(p, |p² + g² - q²| / 2g), and p² + g² - q² grows with
// p and falls with q. Rounding in Heron's product is at most a few units of the last
// place of s⁴, which the height squared carries divided by g²/4, plus as much
// of p² in the difference under the root: the bounds allow more than ten times
// that.
void footRange(double g, double pLo, double pHi, double qLo, double qHi, double &lo, double &hi)
{
    const double aLo = pLo * pLo + g * g - qHi * qHi;
    const double aHi = pHi * pHi + g * g - qLo * qLo;
    double fLo = 0, fHi = 0;
    if (aLo >= 0) {
        fLo = aLo / (2 * g);
        fHi = aHi / (2 * g);
    } else if (aHi <= 0) {
        fLo = -aHi / (2 * g);
        fHi = -aLo / (2 * g);
    } else {
        fHi = std::max(-aLo, aHi) / (2 * g);
    }
    // The rounding of the lines above.
    const double own = 1e-15 * (pHi * pHi + g * g + qHi * qHi) / g + 1e-12;
    fLo = std::min(pLo, std::max(0.0, fLo - own));
    fHi = std::min(pHi, fHi + own);
    const double s = (g + pHi + qHi) / 2;
    const double heron = 1e-13 * (s * s * s * s / (g * g) + pHi * pHi);
    lo = std::sqrt(std::max(0.0, fLo * fLo - heron)) * (1 - 1e-14);
    hi = std::sqrt(fHi * fHi + heron) * (1 + 1e-14);
}

// The gain or loss at reference point j (the nearest one found), decided on the
// chord bounds of the distances to j and to its neighbour where every distance
// within them gives the same value; false when they leave it open, and the
// geodesics decide. The arithmetic after the distances is the exact reading's, in
// the same order, and never decreases as the position along the side grows.
bool gainLossOnBounds(const GPS::RefLapPoints &ref, RefDistances &d, qsizetype j, double elapsed, double &out)
{
    const qsizetype n = ref.distances.size();
    double pLo = 0, pHi = 0;
    if (!(j > 0 && j < n - 1)) {
        out = gainLossFor(elapsed, ref.times.at(j));
        return true;
    }
    if (!d.range(j, pLo, pHi))
        return false;
    if (pHi == 0 || pLo >= 300) {
        out = gainLossFor(elapsed, ref.times.at(j));
        return true;
    }
    if (!(pLo > 0 && pHi < 300))
        return false;
    const bool before = d.farther(j + 1, j - 1);
    const qsizetype a = before ? j - 1 : j; // the side runs from point a to a + 1
    const double g = ref.distances.at(a + 1) - ref.distances.at(a);
    if (!(g > 0)) {
        out = gainLossFor(elapsed, ref.times.at(j));
        return true;
    }
    double qLo = 0, qHi = 0, fLo = 0, fHi = 0;
    if (!d.range(before ? j - 1 : j + 1, qLo, qHi))
        return false;
    footRange(g, pLo, pHi, qLo, qHi, fLo, fHi);
    const double xLo = before ? g - fHi : fLo;
    const double xHi = before ? g - fLo : fHi;
    const double step = uint32_t(ref.times.at(a + 1) - ref.times.at(a));
    const double rLo = ref.times.at(a) + step * xLo / g;
    const double rHi = ref.times.at(a) + step * xHi / g;
    if (!(std::isfinite(rLo) && std::isfinite(rHi)))
        return false; // a side too short for the bounds to mean anything
    const double v = gainLossFor(elapsed, rHi);
    if (v != gainLossFor(elapsed, rLo))
        return false;
    out = v;
    return true;
}

} // namespace

double GPS::RefLapPoints::gainLossAt(const LapPosition &pos, uint32_t &nearestIndex) const
{
    if (!comparable(pos))
        return 0;
    const qsizetype n = distances.size();
    if (pos.lapDistance < 20)
        nearestIndex = 0;

    // The nearest reference point from the last one on: the search stops at the
    // first point after it that is farther. A point counts once it is within
    // 1000 km.
    RefDistances d(*this, pos);
    qsizetype nearest = -1;
    for (qsizetype i = nearestIndex; i < n; ++i) {
        if (nearest < 0) {
            if (d.atMost(i, 1000000.0))
                nearest = i;
        } else if (d.notFarther(i, nearest)) {
            nearest = i;
        } else {
            break;
        }
    }
    if (nearest >= 0)
        nearestIndex = uint32_t(nearest);
    if (qsizetype(nearestIndex) >= n)
        return 0;

    const qsizetype j = nearestIndex;
    double decided = 0;
    if (nearest >= 0 && gainLossOnBounds(*this, d, j, pos.elapsed, decided))
        return decided;
    const double best = nearest >= 0 ? d.exact(j) : 1000000.0;
    double r = times.at(j);
    if (best != 0 && best < 300 && j > 0 && j < n - 1) {
        if (d.farther(j + 1, j - 1)) {
            // Between points j - 1 and j.
            const double g = distances.at(j) - distances.at(j - 1);
            if (g > 0) {
                const double h = heronHeight(g, best, d.exact(j - 1));
                const double x = g - footDistance(best, h);
                const double step = uint32_t(times.at(j) - times.at(j - 1));
                const double candidate = times.at(j - 1) + step * x / g;
                if (!std::isnan(candidate))
                    r = candidate;
            }
        } else {
            // Between points j and j + 1.
            const double g = distances.at(j + 1) - distances.at(j);
            if (g > 0) {
                const double h = heronHeight(g, best, d.exact(j + 1));
                const double x = footDistance(best, h);
                const double step = uint32_t(times.at(j + 1) - times.at(j));
                const double candidate = times.at(j) + step * x / g;
                if (!std::isnan(candidate))
                    r = candidate;
            }
        }
    }

    return gainLossFor(pos.elapsed, r);
}

int GPS::currentLapNumber() const
{
    if (!m_run.laps.isEmpty())
        return int(m_run.laps.size()) + 1;
    return m_run.lapStartTime != 0 ? 1 : -1;
}

QString GPS::currentLapNumberString() const
{
    const int n = currentLapNumber();
    return n < 0 ? QStringLiteral("--") : QString::number(n);
}

QString GPS::currentLapString() const
{
    if (m_run.lapStartTime > 0 && m_run.prevFixTime > 0 && m_run.prevFixTime > m_run.lapStartTime) {
        QString text = lapTimeText(truncToUint32(m_run.prevFixTime - m_run.lapStartTime));
        text.chop(2);
        return text;
    }
    return QStringLiteral("0:0.0");
}

QString GPS::gainLossString()
{
    if (m_ref.distances.isEmpty())
        return QStringLiteral("-?");
    if (m_run.lapStartTime == 0)
        return QStringLiteral("--");
    if (m_run.lapDistance < m_ref.distances.first() || m_run.lapDistance > m_ref.distances.last()
        || m_ref.times.size() != m_ref.distances.size())
        return QStringLiteral("-.-");
    const double d = deltaToRefLap();
    if (d == 9000)
        return QStringLiteral("9.0+");
    if (d == -9000)
        return QStringLiteral("-9.0+");
    return QString::number(d / 1000.0, 'f', 2);
}
