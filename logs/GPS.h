#pragma once

// The lap timer: replays a GPS track fix by fix, detects crossings of a start
// line, times laps, keeps the best lap, turns it into a reference lap and tells
// the gain or loss of the running lap against the reference lap.
//
// One object serves one run at a time and is not thread-safe; every piece of state
// belongs to the object, so separate runs (the lap search, an LD export) each use
// their own instance. A run: setStartLine, then processFix for every sample in log
// order; after each fix takeLapEvent, deltaToRefLap and lapDistance may be read;
// after the last one lapsList, bestLapString and compressedRefLap.

#include "Geodesy.h"
#include "GpsFixRecord.h"
#include "TrackGeodesy.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>

class GPS : public QObject
{
    Q_OBJECT
public:
    GPS();
    ~GPS() override;

    // Geometry (see Geodesy); the signed distance uses the current start line.
    static double vincentyDistance(double lat1, double lon1, double lat2, double lon2)
    {
        return Geodesy::vincentyDistance(lat1, lon1, lat2, lon2);
    }
    static void latLonToUtm(double lat, double lon, double &easting, double &northing)
    {
        Geodesy::latLonToUtm(lat, lon, easting, northing);
    }
    static char utmLetterDesignator(double lat) { return Geodesy::utmLetterDesignator(lat); }
    double distanceToStartLine(double lat, double lon) const { return m_line.signedDistance(lat, lon); }

    // Clears laps and the reference lap, then builds a line `width` metres wide
    // across `course` at (lat, lon). Latitude or longitude 0 leaves no line, and
    // fixes are then ignored. Callers pass width 20.
    void setStartLine(double lat, double lon, double width, double course);
    void setUtcOffset(uint32_t seconds) { m_utcOffset = seconds; }

    // `step` and `inCircle`, when given, are what the track's TrackGeodesy holds
    // for the fix (inCircle -1: not known).
    void processFix(const GpsFixRecord &fix, const TrackGeodesy::Step *step = nullptr, int inCircle = -1);
    void processFix(const char *rawFix) { processFix(GpsFixRecord::fromBytes(rawFix)); }
    // Fix i of `track`, with the geodesics of the block the track lies over.
    void processFix(const GpsTrackView &track, qsizetype i, const TrackGeodesy &geodesy)
    {
        const qsizetype at = track.blockIndex(i);
        processFix(track.fix(i), geodesy.step(at), geodesy.inCircle(at, startCircle()));
    }
    // The circle around the start line's centre within which fixes are at the line.
    StartCircle startCircle() const;

    // Crossing offset (ms, truncated) of a lap start since the last call; 2 = none.
    int takeLapEvent();
    // Gain (negative) or loss (positive) in ms of the running lap against the
    // reference lap at the current position; within -9000..9000. Also stored in
    // gainLoss().
    double deltaToRefLap();

    // What the gain or loss reads of the running lap after a fix.
    struct LapPosition
    {
        float lat = 0, lon = 0; // a fix's position is single precision, widened where it is used
        double lapDistance = 0;
        double elapsed = 0; // ms since the lap started
        bool running = false;
    };
    LapPosition lapPosition() const;
    // The points of the reference lap, as the gain or loss reads them. A copy
    // shares the lists with the timer and stays as it is when the timer replaces
    // its reference lap, so positions can be worked out from it on other threads
    // while the timer runs on.
    struct RefLapPoints
    {
        QList<double> distances;
        QList<uint32_t> times;
        QList<double> lats, lons;
        QList<int16_t> speeds;
        // The positions' geodesic points and their Earth-centred coordinates, when
        // worked out ahead (withGeoPoints), for a reference lap measured against
        // many times: the search then decides on chords where it can and works out
        // the geodesic only for the points whose distances it uses or cannot tell
        // apart otherwise, with the same results.
        QList<Geodesy::GeoPoint> points;
        QList<Geodesy::EcefPoint> ecef;

        RefLapPoints withGeoPoints() const;
        // deltaToRefLap for a position, with its own search state (the index of
        // the reference point found last).
        double gainLossAt(const LapPosition &pos, uint32_t &nearestIndex) const;
        // True when gainLossAt starts its search afresh at this position, whatever
        // the index found last.
        bool restartsSearch(const LapPosition &pos) const;
        bool comparable(const LapPosition &pos) const;
    };
    const RefLapPoints &refLapPoints() const { return m_ref; }
    // Times the running lap has been dropped since the object was made (a drop
    // also starts the search of the reference point afresh).
    quint64 lapResets() const { return m_lapResets; }
    // Times the reference lap has been replaced since the object was made.
    quint64 refLapReplacements() const { return m_refLapReplacements; }
    // Time of the reference lap in ms; 0 while there is none.
    uint32_t refLapMs() const { return m_refLapTimeMs; }

    // Everything a run carries from one fix to the next besides the start line, the
    // time zone, the reference lap and the counters. A timer with the same line and
    // reference lap that takes over the state a run had after some fix goes on from
    // the next fix exactly as that run did, so a replay can be cut into pieces that
    // are worked out side by side.
    struct RunState
    {
        uint32_t bestLapMs = 0;
        int bestLapIndex = -1;
        QString bestLapText, bestLapString, lastLapString;
        double lapStartTime = 0, prevFixTime = 0, lastFixTime = 0, prevSignedDistance = 0, lapDistance = 0;
        int16_t gainLoss = 0;
        QList<QVariantMap> laps;
        bool hadLapStart = false;
        double fixLat = 0, fixLon = 0, lapEvent = 2;
        QList<double> curDistances;
        QList<uint32_t> curTimes;
        QList<double> curLats, curLons;
        QList<int16_t> curSpeeds;
        uint8_t rememberedMonth = 0, rememberedDay = 0;
        int rememberedYear = 0;
        qint64 firstDay = 0;                          // Julian day of the run's first dated fix; 0 = none yet
        int dayYear = -1, dayMonth = -1, dayDay = -1; // the last date looked up...
        bool dayValid = false;                        // ...whether it is a calendar date...
        qint64 julianDay = 0;                         // ...and its Julian day
        double pseudoTime = 0, standingSince = 0, prevLat = 0, prevLon = 0;
        uint32_t nearestIndex = 0;

        // Equal to the last bit (a zero of either sign and NaNs are told apart).
        bool same(const RunState &o) const;
    };
    RunState runState() const;
    void setRunState(const RunState &s);
    // Takes the start line, the time zone and the reference lap of `other`.
    void copySetup(const GPS &other);

    QList<QVariantMap> lapsList() const { return m_run.laps; }
    QString bestLapString() const { return m_run.bestLapString; }
    double lapDistance() const { return m_run.lapDistance; }
    // qCompress of the reference lap record; empty when no lap has completed
    // since the reference lap was last cleared.
    QByteArray compressedRefLap() const;
    // The uncompressed reference lap record; empty likewise.
    QByteArray refLapBytes() const;
    uint32_t bestLapMs() const { return m_run.bestLapMs; }
    // Index in lapsList() of the best lap, the first complete lap of the smallest
    // time; -1 while no lap is complete.
    int bestLapIndex() const { return m_run.bestLapIndex; }
    bool hadLapStart() const { return m_run.hadLapStart; }
    void setHadLapStart(bool value) { m_run.hadLapStart = value; }
    bool lineValid() const { return m_lineValid; }

    // Laps and the best lap of the run (and the running lap) are dropped.
    void clearLaps();
    // The reference lap is dropped.
    void clearRefLap();
    // The running lap is dropped; the timer returns to the start search.
    void resetCurrentLap();

    // Display getters.
    QString bestLapText() const { return m_run.bestLapText; }
    QString lastLapString() const { return m_run.lastLapString; }
    int currentLapNumber() const;
    QString currentLapNumberString() const;
    QString currentLapString() const;
    int16_t gainLoss() const { return m_run.gainLoss; }
    QString gainLossString();

    // Lap time in ms as "m:ss.zzz", from one hour on "h:mm:ss.zzz"; empty from 24
    // hours on.
    static QString lapTimeText(uint32_t ms);
    // Time in ms of a fix, from which every interval (lap times, gaps, standing) is
    // measured: its calendar date and time of day (UTC), so that it runs on across
    // the end of a month or a year. Month and day of 0 or less take the remembered
    // values, which a fix with values updates (the year goes with the month). A fix
    // whose date is no calendar date falls back to its pseudo-time.
    double fixTime(const GpsFixRecord &fix);
    // Pseudo-time in ms of the last fix given to fixTime(): month x 2.629746e9 +
    // day x 8.64e7 + time of day. Only the finish stamp of a reference lap keeps it.
    double lastPseudoTime() const { return m_run.pseudoTime; }

public slots:
    void loadRefLap() {}
    void eraseRefLap();

signals:
    void lapRunningStateChanged(bool newState);

private:
    bool nearStartLine() const;
    void startSearch(const GpsFixRecord &fix, double t);
    void lapRunning(const GpsFixRecord &fix, double t);
    void completeLap(const GpsFixRecord &fix, double t, double s, float speed);
    void accumulate(double t, float speed);
    void beginLapPoints(double t, double s, float speed);
    void appendPoint(double distance, double elapsedMs, float speed);
    QVariantMap completedLapMap(const GpsFixRecord &fix, uint32_t lapMs, const QString &text) const;
    static QVariantMap incompleteLapMap();
    bool refHeaderEmpty() const { return m_refLapTimeMs == 0; }

    bool m_lineValid = false;
    double m_startLineLat = 0, m_startLineLon = 0, m_startLineCourse = 0;
    Geodesy::StartLine m_line;
    Geodesy::EcefPoint m_lineCentre;
    const TrackGeodesy::Step *m_step = nullptr; // of the fix being processed
    int m_inCircle = -1;                         // likewise
    uint32_t m_utcOffset = 0;

    RunState m_run; // what the timer carries from fix to fix

    RefLapPoints m_ref;
    uint32_t m_refLapTimeMs = 0; // header of the reference lap; 0 = none
    quint64 m_refLapReplacements = 0;
    quint64 m_lapResets = 0;
    bool m_refLapKept = false;     // a lap became the reference lap since it was last cleared
    uint32_t m_refFinishStamp = 0; // of the reference lap record
};
