#include "VeskoSettings.h"

VeskoSettings::VeskoSettings(QObject *parent) : QObject(parent)
{
    for (int i = 0; i < 32; ++i) {
        auto *s = new TheSensorConfig(this);
        s->setSensorID(uint8_t(i < 26 ? i : 0));
        m_sensors.append(s);
        auto *c = new TheSensorConfig(this);
        c->setSensorID(uint8_t(100 + i));
        m_customSensors.append(c);
    }
}

void VeskoSettings::loadFromStruct(QByteArray *block)
{
    Q_UNUSED(block);
    emit dataChanged();
}
