#include "TheSensorConfig.h"

#include "VeskoSettings.h"

TheSensorConfig::TheSensorConfig(QObject *parent) : QObject(parent), settings(qobject_cast<VeskoSettings *>(parent))
{
}

void TheSensorConfig::setSensorID(uint8_t v)
{
    if (v == m_sensorID)
        return;
    m_sensorID = v;
    emit dataChanged();
}

void TheSensorConfig::setIsFloat(bool v)
{
    if (v == m_isFloat)
        return;
    m_isFloat = v;
    emit dataChanged();
}

void TheSensorConfig::setIsWarningPermit(bool v)
{
    if (v == m_isWarningPermit)
        return;
    m_isWarningPermit = v;
    emit dataChanged();
}

bool TheSensorConfig::enable() const
{
    return m_sensorID >= 164 && m_sensorID <= 179;
}
