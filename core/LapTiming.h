#pragma once

#include "LogLapSearch.h"
#include "StartLineRecord.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

class SettingsStore;
class RefLapStore;
class VeskoSettings;

// What the lap-timing service asks of its owner: the stored dash block, the settings
// store, the dash model and its apply, and the way to the dash.
class LapTimingHost
{
public:
    virtual ~LapTimingHost() = default;

    virtual const QByteArray &dashBlock() const = 0;
    virtual SettingsStore &store() = 0;
    virtual RefLapStore &refLap() = 0;
    virtual VeskoSettings *dashSettings() = 0;
    virtual void applyDashSettings() = 0;
    // Shows `confirmed` once the dash confirms the write just applied (`notSent` when
    // nothing went out).
    virtual void announceWhenWritten(const QString &confirmed, const QString &notSent) = 0;
    virtual bool linkOnline() const = 0;
    virtual void sendReferenceLap() = 0;
    virtual const ModuleSampleSizes &moduleSampleSizes() const = 0;
};

// The start line and the reference lap of the dash's lap timer: the start point
// stored in the dash block, the start line of the analysed log, the laps of a log
// with its best lap, and the reference lap kept in the settings store ("refLapData").
class LapTiming : public QObject
{
    Q_OBJECT
public:
    explicit LapTiming(LapTimingHost &host) : m_host(host) {}

    // What the user is told once a new start line is applied: the dash confirmed
    // it, or no dash was on the link to take it.
    static const QString StartLineApplied;
    static const QString StartLineNotSent;

    // Writes a start point into the dash model and raises its common-settings flag;
    // false when the model has no GPS settings.
    static bool writeStartPoint(VeskoSettings *dash, float lat, float lon, float course);

    // The start point and the offset from UTC stored in the dash block.
    LogLapSearch::StoredStart storedStart() const;
    // The laps of a log, for the page; keeps the best lap for setRefLapLogFileData.
    QVariantMap findLapsInLog(const QString &inputPath);
    // The stored reference lap for the page: {isLapExist: false} without one.
    QVariantMap refLapInfo() const;
    // The start line of the analysed log; applied to the dash when isApply.
    void setStartLineLogFileData(const QString &name, float lat, float lon, float course, bool isApply);
    // The best lap of the log last searched becomes the reference lap.
    void setRefLapLogFileData();
    void applyStartLineFromRefLap();

    // The start line of the analysed log, as setStartLineLogFileData left it.
    const StartLineRecord &logStartLine() const { return m_logStartLine; }
    // The best lap of the log last searched, qCompress'd; empty without a complete lap.
    QByteArray lastSearchCompressedRefLap() const { return m_lastSearchRefLap; }
    // The path, as given to findLapsInLog, of the log last searched, whose best lap
    // is kept; empty before the first search. A page that shows another log searches
    // its own again before it takes the best lap.
    QString lastSearchPath() const { return m_lastSearchPath; }

signals:
    void showInfoMessage(QString text);
    void hideBusy();
    void progressMoving(uint percent);
    void refLapDataRecieved();

private:
    void applyStartPoint(float lat, float lon, float course);

    LapTimingHost &m_host;
    StartLineRecord m_logStartLine;
    QByteArray m_lastSearchRefLap; // qCompress'd best lap of the log last searched
    QString m_lastSearchPath;      // that log, as the caller named it
};
