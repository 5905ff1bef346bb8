#pragma once

// GPS module and acceleration-measurement settings: bytes 648..699 of the common
// settings record, plus the start-line name kept in the persistent store.

#include <QList>
#include <QObject>
#include "SettingsStore.h"
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class GpsAccelerationMeasureSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(QList<QList<quint16>> userSpeedRanges READ userSpeedRanges WRITE setUserSpeedRanges NOTIFY dataChanged)
    Q_PROPERTY(QList<QList<quint16>> userDistanceRanges READ userDistanceRanges WRITE setUserDistanceRanges
                   NOTIFY dataChanged)
    Q_PROPERTY(quint16 userBreakingSpeed READ userBreakingSpeed WRITE setUserBreakingSpeed NOTIFY dataChanged)
    Q_PROPERTY(quint16 configBits READ configBits WRITE setConfigBits NOTIFY dataChanged)
    Q_PROPERTY(qint16 accXCalibrationValue READ accXCalibrationValue WRITE setAccXCalibrationValue NOTIFY dataChanged)
    Q_PROPERTY(qint16 accYCalibrationValue READ accYCalibrationValue WRITE setAccYCalibrationValue NOTIFY dataChanged)
    Q_PROPERTY(qint16 accZCalibrationValue READ accZCalibrationValue WRITE setAccZCalibrationValue NOTIFY dataChanged)
    Q_PROPERTY(float startPointLat READ startPointLat WRITE setStartPointLat NOTIFY dataChanged)
    Q_PROPERTY(float startPointLon READ startPointLon WRITE setStartPointLon NOTIFY dataChanged)
    Q_PROPERTY(float startPointCourse READ startPointCourse WRITE setStartPointCourse NOTIFY dataChanged)
    Q_PROPERTY(QString startPointName READ startPointName WRITE setStartPointName NOTIFY dataChanged)

public:
    static constexpr int SpeedRanges = 4;
    static constexpr int DistanceRanges = 3;

    explicit GpsAccelerationMeasureSettings(QObject *parent = nullptr);

    // `commonRecord` points at the start of the 980-byte common settings record.
    void loadFromStruct(const char *commonRecord);
    void saveToStruct(char *commonRecord) const;

    QList<QList<quint16>> userSpeedRanges() const { return m_userSpeedRanges; }
    QList<QList<quint16>> userDistanceRanges() const { return m_userDistanceRanges; }
    quint16 userBreakingSpeed() const { return m_userBreakingSpeed; }
    quint16 configBits() const { return m_configBits; }
    qint16 accXCalibrationValue() const { return m_accXCalibrationValue; }
    qint16 accYCalibrationValue() const { return m_accYCalibrationValue; }
    qint16 accZCalibrationValue() const { return m_accZCalibrationValue; }
    float startPointLat() const { return m_startPointLat; }
    float startPointLon() const { return m_startPointLon; }
    float startPointCourse() const { return m_startPointCourse; }
    QString startPointName() const;

    // The list setters keep the fixed shape (4 or 3 ranges of 2 values).
    void setUserSpeedRanges(const QList<QList<quint16>> &v);
    void setUserDistanceRanges(const QList<QList<quint16>> &v);
    void setUserBreakingSpeed(quint16 v) { assign(m_userBreakingSpeed, v); }
    void setConfigBits(quint16 v) { assign(m_configBits, v); }
    void setAccXCalibrationValue(qint16 v) { assign(m_accXCalibrationValue, v); }
    void setAccYCalibrationValue(qint16 v) { assign(m_accYCalibrationValue, v); }
    void setAccZCalibrationValue(qint16 v) { assign(m_accZCalibrationValue, v); }
    void setStartPointLat(float v) { assignFloat(m_startPointLat, v); }
    void setStartPointLon(float v) { assignFloat(m_startPointLon, v); }
    void setStartPointCourse(float v) { assignFloat(m_startPointCourse, v); }
    // Stored under "startPointName" and synced at once; emits nothing.
    void setStartPointName(const QString &name);

    // Direct writes for the start-line operations, which emit dataChanged() themselves.
    void setStartPointDirect(float lat, float lon, float course)
    {
        m_startPointLat = lat;
        m_startPointLon = lon;
        m_startPointCourse = course;
    }

public slots:
    // One value of a range (index 0 from, 1 to); QML cannot write into an inner
    // list of a nested list property in place.
    void setUserSpeedRangeValue(int range, int index, int value);
    void setUserDistanceRangeValue(int range, int index, int value);

signals:
    void dataChanged();

private:
    template <typename T> void assign(T &member, T value)
    {
        if (member == value)
            return;
        member = value;
        emit dataChanged();
    }
    void assignFloat(float &member, float value)
    {
        if (member == value)
            return; // NaN never compares equal, so NaN over NaN still emits
        member = value;
        emit dataChanged();
    }
    void setRangeValue(QList<QList<quint16>> &ranges, int range, int index, int value);

    QList<QList<quint16>> m_userSpeedRanges;
    QList<QList<quint16>> m_userDistanceRanges;
    quint16 m_userBreakingSpeed = 0;
    quint16 m_configBits = 0;
    qint16 m_accXCalibrationValue = 0;
    qint16 m_accYCalibrationValue = 0;
    qint16 m_accZCalibrationValue = 0;
    float m_startPointLat = 0;
    float m_startPointLon = 0;
    float m_startPointCourse = 0;
    SettingsStore m_store;
};
