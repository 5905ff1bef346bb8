#include "ModelRegistration.h"

#include "PdmFunctionSettings.h"
#include "PdmKeypadConfig.h"
#include "PdmOutputSettings.h"
#include "PdmTicInput.h"
#include "TheCustomAnalogSensor.h"
#include "TheSensorConfig.h"
#include "VeskoAction.h"
#include "VeskoLamp.h"

#include <QQmlEngine>

void registerModelListTypes()
{
    qRegisterMetaType<QList<PdmFunctionSettings *>>("QList<PdmFunctionSettings*>");
    qRegisterMetaType<QList<PdmKeypadConfig *>>("QList<PdmKeypadConfig*>");
    qRegisterMetaType<QList<PdmOutputSettings *>>("QList<PdmOutputSettings*>");
    qRegisterMetaType<QList<PdmTicInput *>>("QList<PdmTicInput*>");
    qRegisterMetaType<QList<TheCustomAnalogSensor *>>("QList<TheCustomAnalogSensor*>");
    qRegisterMetaType<QList<TheSensorConfig *>>("QList<TheSensorConfig*>");
    qRegisterMetaType<QList<VeskoAction *>>("QList<VeskoAction*>");
    qRegisterMetaType<QList<VeskoLamp *>>("QList<VeskoLamp*>");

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
