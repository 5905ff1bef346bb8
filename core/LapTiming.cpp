/*
 * Keeps the lap timer's start line and reference lap in step with the host. The stored start point
 * and UTC offset are read straight from the dash settings block. A log is searched for laps, and
 * the best lap of the last searched log can become the reference lap. findLapsInLog must run
 * before setRefLapLogFileData, which takes only the compressed lap that search kept. Applying a
 * start line, from a log or from the reference lap, goes through writeStartPoint into the dash
 * model, stores the start-point name, applies the dash settings and asks the host to announce once
 * the write is confirmed.
 */
#include "LapTiming.h"

#include "ByteIo.h"
#include "DeviceBlocks.h"
#include "GPS.h"
#include "GpsAccelerationMeasureSettings.h"
#include "LocalPath.h"
#include "RefLapRecord.h"
#include "RefLapStore.h"
#include "VeskoSettings.h"

#include <QDate>
#include "SettingsStore.h"

namespace {

// Start point and offset from UTC in the stored dash settings block (common settings
// at 5880: offset from UTC at +276, start point floats at +688, +692, +696).
constexpr int StoredUtcOffset = DashBlock::CommonOffset + 276;
// Latitude, longitude and course are three consecutive 4-byte floats from here, so storedStart
// reads +0, +4 and +8 and needs 12 bytes.
constexpr int StoredStartLat = DashBlock::CommonOffset + 688;

// A start line from a log stores its name under this key; one taken from the reference lap stores
// an empty name.
const QString kStartPointNameKey = QStringLiteral("startPointName");

} // namespace

const QString LapTiming::StartLineApplied = QStringLiteral("Настройки стартовой линии применены");
const QString LapTiming::StartLineNotSent = QStringLiteral(
    "Настройки стартовой линии сохранены в программе. Vesko не на связи: при следующем подключении откроется окно "
    "синхронизации настроек");

// Static, so it works on any dash model; a null dash is accepted and gives false.
bool LapTiming::writeStartPoint(VeskoSettings *dash, float lat, float lon, float course)
{
    // Each step of the chain may be null: a null dash, common settings or GPS settings gives false
    // with nothing written.
    ThePreferenceTransport *common = dash ? dash->commonSettings() : nullptr;
    GpsAccelerationMeasureSettings *gps = common ? common->gpsAccelerationMeasureSettings() : nullptr;
    if (!gps)
        return false;
    gps->setStartPointDirect(lat, lon, course);
    // Raised by hand on the GPS settings object, so whatever reads it sees the new point.
    emit gps->dataChanged();
    if (!dash->commonSettingsHasChanges())
        dash->setCommonSettingsHasChanges(true);
    return true;
}

LogLapSearch::StoredStart LapTiming::storedStart() const
{
    LogLapSearch::StoredStart st;
    const QByteArray &b = m_host.dashBlock();
    // Each group is read only when the block is long enough for it; otherwise that group keeps the
    // values a fresh StoredStart holds.
    if (b.size() >= StoredStartLat + 12) {
        st.lat = ByteIo::f32(b, StoredStartLat);
        st.lon = ByteIo::f32(b, StoredStartLat + 4);
        st.course = ByteIo::f32(b, StoredStartLat + 8);
    }
    if (b.size() >= StoredUtcOffset + 2)
        st.utcOffset = ByteIo::u16(b, StoredUtcOffset);
    return st;
}

QVariantMap LapTiming::findLapsInLog(const QString &inputPath)
{
    // Every search runs on a lap timer of its own; only the best lap of this log is kept.
    VlogReader::Result r = VlogReader::Ok;
    // The callback forwards each progress percent as progressMoving; r receives the reader's
    // status.
    const LapSearchResult result = LogLapSearch::findLapsInLog(
        LocalPath::fromUrlOrPath(inputPath), storedStart(), [this](uint p) { emit progressMoving(p); }, &r,
        m_host.moduleSampleSizes());
    // On a read failure the busy indicator is hidden and the reader's message shown; the result is
    // still kept and returned below.
    if (r != VlogReader::Ok) {
        emit hideBusy();
        emit showInfoMessage(VlogReader::message(r));
    }
    // Overwritten by every search, a failed one included, so the kept lap and path always belong
    // to the latest call.
    m_lastSearchRefLap = result.compressedRefLap;
    m_lastSearchPath = inputPath;
    return result.map;
}

QVariantMap LapTiming::refLapInfo() const
{
    const QByteArray bytes = m_host.refLap().value();
    // Without a header in the stored bytes, an empty store included, the page gets only isLapExist
    // false.
    const std::optional<RefLapRecord> header = RefLapRecord::headerOf(bytes);
    if (!header)
        return {{QStringLiteral("isLapExist"), false}};
    const float lat = float(header->lineLat), lon = float(header->lineLon), course = float(header->lineCourse);
    const LogLapSearch::StoredStart stored = storedStart();
    QString finishTime, finishDate;
    // The finish stamp becomes time and date texts using the dash block's UTC offset and today's
    // date.
    RefLapRecord::finishTexts(header->finishStamp, stored.utcOffset, QDate::currentDate(), finishTime, finishDate);
    QVariantMap d;
    d.insert(QStringLiteral("isLapExist"), true);
    d.insert(QStringLiteral("lapTimeString"), GPS::lapTimeText(header->lapTimeMs));
    d.insert(QStringLiteral("finishTime"), finishTime);
    d.insert(QStringLiteral("finishDate"), finishDate);
    d.insert(QStringLiteral("startPointLat"), lat);
    d.insert(QStringLiteral("startPointLon"), lon);
    d.insert(QStringLiteral("startPointCourse"), course);
    // Exact float comparison: true only when the dash block holds the very start point the lap's
    // header carries.
    d.insert(QStringLiteral("isStartPointValid"), lat == stored.lat && lon == stored.lon && course == stored.course);
    return d;
}

void LapTiming::applyStartPoint(float lat, float lon, float course)
{
    // The result of writeStartPoint is not used here; a model without GPS settings is left
    // unchanged.
    writeStartPoint(m_host.dashSettings(), lat, lon, course);
}

void LapTiming::setStartLineLogFileData(const QString &name, float lat, float lon, float course, bool isApply)
{
    // The log's start line is recorded whether or not it is applied.
    m_logStartLine.name = name;
    m_logStartLine.latitude = lat;
    m_logStartLine.longitude = lon;
    m_logStartLine.course = course;
    if (!isApply)
        return;
    // With isApply the name is stored and synced first, then the point goes into the model, the
    // dash settings are applied and the announcement is armed.
    SettingsStore &store = m_host.store();
    store.setValue(kStartPointNameKey, name);
    store.sync();
    applyStartPoint(lat, lon, course);
    m_host.applyDashSettings();
    m_host.announceWhenWritten(StartLineApplied, StartLineNotSent);
}

void LapTiming::setRefLapLogFileData()
{
    // Only a complete lap of the log last searched becomes the reference lap; the
    // stored one is never replaced by nothing or by an earlier log's lap.
    const QByteArray bytes = m_lastSearchRefLap.isEmpty() ? QByteArray() : qUncompress(m_lastSearchRefLap);
    if (!RefLapRecord::isValid(bytes)) {
        emit showInfoMessage(QStringLiteral("В логе нет ни одного полного круга, лучший круг не загружен"));
        return;
    }
    // The store's failedText gives the reason the write failed.
    if (!m_host.refLap().setValue(bytes)) {
        emit showInfoMessage(m_host.refLap().failedText());
        return;
    }
    emit refLapDataRecieved();
    emit showInfoMessage(QStringLiteral("Настройки лучшего круга загружены"));
    // Sent to the dash only when the link is online; otherwise the lap is only stored.
    if (m_host.linkOnline())
        m_host.sendReferenceLap();
}

void LapTiming::applyStartLineFromRefLap()
{
    // refLapInfo's map lacks startPointLat exactly when no reference lap header exists, so nothing
    // happens then.
    const QVariantMap d = refLapInfo();
    if (!d.contains(QStringLiteral("startPointLat")))
        return;
    SettingsStore &store = m_host.store();
    // The name is cleared, since this line comes from the lap and not from a named log line.
    store.setValue(kStartPointNameKey, QString());
    store.sync();
    applyStartPoint(d.value(QStringLiteral("startPointLat")).toFloat(), d.value(QStringLiteral("startPointLon")).toFloat(),
                    d.value(QStringLiteral("startPointCourse")).toFloat());
    m_host.applyDashSettings();
    m_host.announceWhenWritten(StartLineApplied, StartLineNotSent);
}
