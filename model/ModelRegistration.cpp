#include "ModelRegistration.h"

#include "GpsAccelerationMeasureSettings.h"
#include "LogsSettings.h"
#include "TheCustomAnalogSensor.h"
#include "ThePreferenceTransport.h"
#include "TheSensorConfig.h"
#include "VeskoSettings.h"

#include <QQmlEngine>

void registerModelQmlTypes()
{
    const QString reason = QStringLiteral("Read-only type");
    qmlRegisterUncreatableType<TheCustomAnalogSensor>("VESKO", 1, 0, "TheCustomAnalogSensor", reason);
    qmlRegisterUncreatableType<GpsAccelerationMeasureSettings>("VESKO", 1, 0, "GpsAccelerationMeasureSettings", reason);
    qmlRegisterUncreatableType<LogsSettings>("VESKO", 1, 0, "LogsSettings", reason);
    qmlRegisterUncreatableType<ThePreferenceTransport>("VESKO", 1, 0, "ThePreferenceTransport", reason);
    qmlRegisterUncreatableType<TheSensorConfig>("VESKO", 1, 0, "TheSensorConfig", reason);
    qmlRegisterUncreatableType<VeskoSettings>("VESKO", 1, 0, "VeskoSettings", reason);

    qRegisterMetaType<QList<TheCustomAnalogSensor *>>("QList<TheCustomAnalogSensor*>");
    qRegisterMetaType<QList<TheSensorConfig *>>("QList<TheSensorConfig*>");

    // Value lists of the model properties, so that QML sees them as arrays. Qt 6.4
    // writes back one element of a flat list (`gearRatios[3] = v`) but not of an inner
    // list (`fansSettings[i][j] = v`); the models offer slots for those.
    qmlRegisterAnonymousSequentialContainer<QList<quint8>>("VESKO", 1);
    qmlRegisterAnonymousSequentialContainer<QList<quint16>>("VESKO", 1);
    qmlRegisterAnonymousSequentialContainer<QList<quint32>>("VESKO", 1);
    qmlRegisterAnonymousSequentialContainer<QList<float>>("VESKO", 1);
    qmlRegisterAnonymousSequentialContainer<QList<QList<quint8>>>("VESKO", 1);
    qmlRegisterAnonymousSequentialContainer<QList<QList<quint16>>>("VESKO", 1);
    qmlRegisterAnonymousSequentialContainer<QList<QList<float>>>("VESKO", 1);
    qmlRegisterAnonymousSequentialContainer<QList<QList<QList<quint8>>>>("VESKO", 1);
}
