#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class VeskoSettings;

// Stand-in until the dash settings model lands: only what the kernel uses.
class TheSensorConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint8_t sensorID READ sensorID WRITE setSensorID NOTIFY dataChanged)
    Q_PROPERTY(bool isFloat READ isFloat WRITE setIsFloat NOTIFY dataChanged)
    Q_PROPERTY(bool isWarningPermit READ isWarningPermit WRITE setIsWarningPermit NOTIFY dataChanged)
    Q_PROPERTY(bool enable READ enable NOTIFY dataChanged)
    Q_PROPERTY(QString icon READ getIcon CONSTANT)
    Q_PROPERTY(QString sensorName READ sensorName NOTIFY dataChanged)
    Q_PROPERTY(QString shortSensorName READ shortSensorName NOTIFY dataChanged)
public:
    explicit TheSensorConfig(QObject *parent = nullptr);

    uint8_t sensorID() const { return m_sensorID; }
    void setSensorID(uint8_t v);
    bool isFloat() const { return m_isFloat; }
    void setIsFloat(bool v);
    bool isWarningPermit() const { return m_isWarningPermit; }
    void setIsWarningPermit(bool v);
    bool enable() const;
    QString getIcon() const { return icon; }
    QString sensorName() const { return nameRu; }
    QString shortSensorName() const { return shortNameRu; }

    QString nameRu, nameEn, shortNameRu, shortNameEn, icon;
    VeskoSettings *settings = nullptr;

signals:
    void dataChanged();

private:
    uint8_t m_sensorID = 0;
    bool m_isFloat = false;
    bool m_isWarningPermit = true;
};
