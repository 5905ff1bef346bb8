#include "ModelRegistration.h"

#include "GpsAccelerationMeasureSettings.h"
#include "LogsSettings.h"
#include "TheCustomAnalogSensor.h"
#include "ThePreferenceTransport.h"
#include "TheSensorConfig.h"
#include "VeskoSettings.h"

#include <QQmlEngine>

// ---- extra settings, user CAN, keypads and logic function slots ----
#include "ObjectWithChildFunctions.h"
#include "PdmCustomCanSettings.h"
#include "PdmFunctionSettings.h"
#include "PdmKeypadConfig.h"
#include "PdmUserCanAnalogInput.h"
#include "UserCanDigitalInput.h"
#include "UserInCanMessage.h"
#include "UserOutCanMessage.h"
#include "UserOutCanMessageData.h"
#include "VeskoAction.h"
#include "VeskoCustomCanSettings.h"
#include "VeskoExtraSettings.h"
#include "VeskoLamp.h"

static void registerExtraSettingsQmlTypes()
{
    static const char *uri = "VESKO";
    const QString reason = QStringLiteral("Read-only type");
    qmlRegisterUncreatableType<ObjectWithChildFunctions>(uri, 1, 0, "ObjectWithChildFunctions", reason);
    qmlRegisterUncreatableType<PdmCustomCanSettings>(uri, 1, 0, "PdmCustomCanSettings", reason);
    qmlRegisterUncreatableType<PdmFunctionSettings>(uri, 1, 0, "PdmFunctionSettings", reason);
    qmlRegisterUncreatableType<PdmKeypadConfig>(uri, 1, 0, "PdmKeypadConfig", reason);
    qmlRegisterUncreatableType<PdmUserCanAnalogInput>(uri, 1, 0, "PdmUserCanAnalogInput", reason);
    qmlRegisterUncreatableType<UserCanDigitalInput>(uri, 1, 0, "UserCanDigitalInput", reason);
    qmlRegisterUncreatableType<UserInCanMessage>(uri, 1, 0, "UserInCanMessage", reason);
    qmlRegisterUncreatableType<UserOutCanMessage>(uri, 1, 0, "UserOutCanMessage", reason);
    qmlRegisterUncreatableType<UserOutCanMessageData>(uri, 1, 0, "UserOutCanMessageData", reason);
    qmlRegisterUncreatableType<VeskoLamp>(uri, 1, 0, "VeskoLamp", reason);
    qmlRegisterUncreatableType<VeskoAction>(uri, 1, 0, "VeskoAction", reason);
    qmlRegisterUncreatableType<VeskoExtraSettings>(uri, 1, 0, "VeskoExtraSettings", reason);
    qmlRegisterUncreatableType<VeskoCustomCanSettings>(uri, 1, 0, "VeskoCustomCanSettings", reason);

    qRegisterMetaType<QList<PdmFunctionSettings *>>("QList<PdmFunctionSettings*>");
    qRegisterMetaType<QList<PdmKeypadConfig *>>("QList<PdmKeypadConfig*>");
    qRegisterMetaType<QList<VeskoLamp *>>("QList<VeskoLamp*>");
    qRegisterMetaType<QList<VeskoAction *>>("QList<VeskoAction*>");
}
// ---- end of extra settings block ----

// ---- PDM settings model and live data ----
#include "PdmOtherSettings.h"
#include "PdmOutputSettings.h"
#include "PdmRealtimeData.h"
#include "PdmSettings.h"
#include "PdmTicInput.h"

static void registerPdmQmlTypes()
{
    static const char *uri = "VESKO";
    const QString reason = QStringLiteral("Read-only type");
    qmlRegisterUncreatableType<PdmOtherSettings>(uri, 1, 0, "PdmOtherSettings", reason);
    qmlRegisterUncreatableType<PdmOutputSettings>(uri, 1, 0, "PdmOutputSettings", reason);
    qmlRegisterUncreatableType<PdmTicInput>(uri, 1, 0, "PdmTicInput", reason);
    qmlRegisterUncreatableType<PdmSettings>(uri, 1, 0, "PdmSettings", reason);
    qmlRegisterUncreatableType<PdmRealtimeData>(uri, 1, 0, "PdmRealtimeData", reason);

    qRegisterMetaType<QList<PdmTicInput *>>("QList<PdmTicInput*>");
    qRegisterMetaType<QList<PdmOutputSettings *>>("QList<PdmOutputSettings*>");
}
// ---- end of PDM block ----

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

    registerExtraSettingsQmlTypes();
    registerPdmQmlTypes();
}
