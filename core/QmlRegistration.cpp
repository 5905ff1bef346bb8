#include "QmlRegistration.h"

#include "Logic.h"
#include "ModelRegistration.h"
#include "PdmRealtimeData.h"
#include "PdmSettings.h"
#include "VeskoSettings.h"

#include <QAbstractSocket>
#include <QLocale>
#include <QNetworkReply>

void registerVeskoMetaTypes()
{
    qRegisterMetaType<QAbstractSocket::SocketError>();
    qRegisterMetaType<QNetworkReply *>();
    qRegisterMetaType<Logic *>();
    qRegisterMetaType<PdmSettings *>();
    qRegisterMetaType<VeskoSettings *>();
    qRegisterMetaType<PdmRealtimeData *>();
    registerModelListTypes();
}

void setVeskoDefaultLocale()
{
    QLocale c(QLocale::C);
    c.setNumberOptions(c.numberOptions() | QLocale::RejectGroupSeparator);
    QLocale::setDefault(c);
}
