#pragma once

// Synthetic GPS tracks for the lap timer tests and the log fixtures: a vehicle
// driving an oval circuit (two straights joined by two half circles) with a known
// time-distance plan, sampled as 80-byte GPS fix records at 1-10 Hz. Because the
// plan is exact, so are the times at which the vehicle passes the start line.

#include "GpsFixRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QTimeZone>

namespace TrackGenerator {

struct Circuit
{
    // Centre of the start line, in the middle of the first straight, and the
    // direction of travel there (degrees from north). The circuit turns left.
    double lat = 0.7;
    double lon = 0.8;
    double course = 30.0;
    double straight = 400.0; // length of each straight, m
    double radius = 60.0;    // of both bends, m

    double perimeter() const;
    // Position and heading at `arc` metres along the circuit from the line
    // (any value; the circuit repeats).
    void position(double arc, double &lat, double &lon, double &heading) const;
};

// What the vehicle does, piece after piece, starting `startArc` metres along the
// circuit (negative: before the line).
class Plan
{
public:
    explicit Plan(double startArc = 0) : m_startArc(startArc) {}

    // Drives `metres` along the circuit at a constant `speed` (m/s).
    Plan &drive(double metres, double speed);
    // Stands still (speed 0) for `seconds`.
    Plan &stand(double seconds);
    // Stands still for `seconds` without any fix (receiver lost).
    Plan &gap(double seconds);

    // The usual run: a lead-in of a quarter lap at `lineSpeed`, then one lap per
    // entry of `farSpeeds`, each lap driving its first and last quarter at
    // `lineSpeed` and its middle half at its far speed, then a quarter lap more.
    // Lap k then lasts exactly (P/2)/lineSpeed + (P/2)/farSpeeds[k].
    static Plan laps(const Circuit &circuit, double lineSpeed, const QList<double> &farSpeeds);
    static double lapSeconds(const Circuit &circuit, double lineSpeed, double farSpeed);

    struct Piece
    {
        double t0 = 0, t1 = 0;     // seconds from the plan's start
        double arc0 = 0, speed = 0; // arc at t0; arc = arc0 + speed (t - t0)
        bool fixes = true;
    };
    const QList<Piece> &pieces() const { return m_pieces; }
    double duration() const { return m_pieces.isEmpty() ? 0 : m_pieces.last().t1; }
    double startArc() const { return m_startArc; }

private:
    double arcNow() const;
    double m_startArc = 0;
    QList<Piece> m_pieces;
};

struct Options
{
    double fixRateHz = 10;
    // Time of the plan's start (UTC); the first fix comes `firstFixDelay` s later.
    QDateTime start = QDateTime(QDate(2024, 5, 12), QTime(10, 0), QTimeZone::utc());
    double firstFixDelay = 0.0;
    uint8_t satellites = 9;
    int16_t altitudeDm = 1234;
};

struct Track
{
    QByteArray fixes;          // 80-byte records at the fix rate
    QList<double> fixTimes;    // seconds from the plan's start, one per fix
    QList<double> crossings;   // seconds from the plan's start at which the vehicle passes the line
    QDateTime start;           // the plan's start

    qsizetype fixCount() const { return fixes.size() / GpsFixRecord::kSize; }
    // Lap times in ms between consecutive crossings.
    QList<double> lapTimesMs() const;
    // The GPS channel of a log at `logRateHz`: every sample holds the latest fix
    // (the first one before it arrives), so fixes repeat between updates.
    QByteArray atLogRate(int logRateHz) const;
};

Track generate(const Circuit &circuit, const Plan &plan, const Options &options = {});

// One fix of the circuit at `arc` metres, moving at `speed` m/s, at the UTC time
// `at` plus `extraMicroseconds`.
GpsFixRecord makeFix(const Circuit &circuit, double arc, double speed, const QDateTime &at,
                     int extraMicroseconds = 0);
// NMEA ddmm.mmmm times the largest power of ten that keeps it in 32 bits.
void encodeCoordinate(double degrees, int32_t &raw, int32_t &div);

// Days whose midnight a session may drive through: the middle of a month and the ends
// of a 31-day month, of February in a leap year, of a 30-day month and of a year.
QList<QDate> daysBeforeMidnights();
// A session that starts at 23:58:45 UTC on `day`.
Options lateSession(const QDate &day);

} // namespace TrackGenerator
