/*
 * Holds the GPS and acceleration-measurement settings as a QML-visible object backed by a raw
 * settings record. loadFromStruct copies every field out of the record at fixed byte offsets and
 * emits dataChanged once. saveToStruct writes the same offsets back. The property setters change
 * one field at a time and emit only when the stored value really differs. The two range tables
 * always keep SpeedRanges and DistanceRanges rows of two values each, which the record loops rely
 * on. The start-point name is not in the record: it is read from and written to the SettingsStore.
 */
#include "GpsAccelerationMeasureSettings.h"

#include "ByteIo.h"

namespace {
const QString StartPointNameKey = QStringLiteral("startPointName");

// Returns exactly `ranges` rows of two values, copying whatever fits from `in` and zero-filling
// the rest; extra rows or values are dropped. Example: in {{10,20},{30}} with ranges 4 gives
// {{10,20},{30,0},{0,0},{0,0}}.
QList<QList<quint16>> shaped(const QList<QList<quint16>> &in, int ranges)
{
    QList<QList<quint16>> out(ranges, QList<quint16>(2, 0));
    for (int i = 0; i < ranges && i < in.size(); ++i)
        for (int j = 0; j < 2 && j < in.at(i).size(); ++j)
            out[i][j] = in.at(i).at(j);
    return out;
}
} // namespace

// Both tables start zero-filled at full size, so loadFromStruct and saveToStruct can index every
// row and both columns without bounds checks.
GpsAccelerationMeasureSettings::GpsAccelerationMeasureSettings(QObject *parent)
    : QObject(parent),
      m_userSpeedRanges(SpeedRanges, QList<quint16>(2, 0)),
      m_userDistanceRanges(DistanceRanges, QList<quint16>(2, 0))
{
}

QString GpsAccelerationMeasureSettings::startPointName() const
{
    // Falls back to a fixed default text when nothing is stored under the key.
    return m_store.value(StartPointNameKey, QStringLiteral("без имени")).toString();
}

void GpsAccelerationMeasureSettings::setStartPointName(const QString &name)
{
    m_store.setValue(StartPointNameKey, name);
    m_store.sync();
}

void GpsAccelerationMeasureSettings::setUserSpeedRanges(const QList<QList<quint16>> &v)
{
    const auto s = shaped(v, SpeedRanges);
    // The comparison is made after reshaping, so input that differs only in entries that shaping
    // drops or zero-fills emits nothing.
    if (s == m_userSpeedRanges)
        return;
    m_userSpeedRanges = s;
    emit dataChanged();
}

void GpsAccelerationMeasureSettings::setUserDistanceRanges(const QList<QList<quint16>> &v)
{
    const auto s = shaped(v, DistanceRanges);
    if (s == m_userDistanceRanges)
        return;
    m_userDistanceRanges = s;
    emit dataChanged();
}

void GpsAccelerationMeasureSettings::setRangeValue(QList<QList<quint16>> &ranges, int range, int index, int value)
{
    // The row must exist and the column must be 0 or 1; anything else is ignored without a signal.
    if (range < 0 || range >= ranges.size() || index < 0 || index > 1)
        return;
    // Truncates to 16 bits: 70000 becomes 4464, and -1 becomes 65535.
    const quint16 v = quint16(value);
    // The comparison is made after truncation, so a value that wraps to the current one emits
    // nothing.
    if (ranges.at(range).at(index) == v)
        return;
    ranges[range][index] = v;
    emit dataChanged();
}

void GpsAccelerationMeasureSettings::setUserSpeedRangeValue(int range, int index, int value)
{
    setRangeValue(m_userSpeedRanges, range, index, value);
}

void GpsAccelerationMeasureSettings::setUserDistanceRangeValue(int range, int index, int value)
{
    setRangeValue(m_userDistanceRanges, range, index, value);
}

void GpsAccelerationMeasureSettings::loadFromStruct(const char *r)
{
    using ByteIo::get;
    // Row i takes 4 bytes, with 'from' at 648+4i and 'to' at 650+4i. With 4 rows the table ends at
    // byte 663, where the distance table begins.
    for (int i = 0; i < SpeedRanges; ++i) {
        m_userSpeedRanges[i][0] = get<quint16>(r, 648 + 4 * i);
        m_userSpeedRanges[i][1] = get<quint16>(r, 650 + 4 * i);
    }
    // Three distance rows occupy bytes 664..675, ending just before the braking speed at 676.
    for (int j = 0; j < DistanceRanges; ++j) {
        m_userDistanceRanges[j][0] = get<quint16>(r, 664 + 4 * j);
        m_userDistanceRanges[j][1] = get<quint16>(r, 666 + 4 * j);
    }
    m_userBreakingSpeed = get<quint16>(r, 676);
    m_configBits = get<quint16>(r, 678);
    m_accXCalibrationValue = get<qint16>(r, 680);
    m_accYCalibrationValue = get<qint16>(r, 682);
    m_accZCalibrationValue = get<qint16>(r, 684);
    // 686..687: gap
    m_startPointLat = get<float>(r, 688);
    m_startPointLon = get<float>(r, 692);
    m_startPointCourse = get<float>(r, 696);
    // Members are set directly, bypassing the setters, so the whole load raises a single signal.
    emit dataChanged();
}

// Only the listed offsets are written; bytes 686..687 and the rest of the record keep whatever the
// buffer held. No signal is emitted.
void GpsAccelerationMeasureSettings::saveToStruct(char *r) const
{
    using ByteIo::put;
    for (int i = 0; i < SpeedRanges; ++i) {
        // `.at(i).at(0)` and `.at(1)` rely on the full table shape that the constructor and
        // shaped() maintain.
        put<quint16>(r, 648 + 4 * i, m_userSpeedRanges.at(i).at(0));
        put<quint16>(r, 650 + 4 * i, m_userSpeedRanges.at(i).at(1));
    }
    for (int j = 0; j < DistanceRanges; ++j) {
        put<quint16>(r, 664 + 4 * j, m_userDistanceRanges.at(j).at(0));
        put<quint16>(r, 666 + 4 * j, m_userDistanceRanges.at(j).at(1));
    }
    put<quint16>(r, 676, m_userBreakingSpeed);
    put<quint16>(r, 678, m_configBits);
    put<qint16>(r, 680, m_accXCalibrationValue);
    put<qint16>(r, 682, m_accYCalibrationValue);
    put<qint16>(r, 684, m_accZCalibrationValue);
    put<float>(r, 688, m_startPointLat);
    put<float>(r, 692, m_startPointLon);
    put<float>(r, 696, m_startPointCourse);
}
