#pragma once

#include "TheSensorConfig.h"

#include <QByteArray>
#include <QList>
#include <QObject>

// Stand-in until the dash settings model lands: only what the kernel uses.
class VeskoSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<TheSensorConfig *> sensors READ sensors NOTIFY dataChanged)
    Q_PROPERTY(QList<TheSensorConfig *> customSensors READ customSensors NOTIFY dataChanged)
public:
    explicit VeskoSettings(QObject *parent = nullptr);

    QList<TheSensorConfig *> sensors() const { return m_sensors; }
    QList<TheSensorConfig *> customSensors() const { return m_customSensors; }

    void loadFromStruct(QByteArray *block);

signals:
    void dataChanged();

private:
    QList<TheSensorConfig *> m_sensors;
    QList<TheSensorConfig *> m_customSensors;
};
