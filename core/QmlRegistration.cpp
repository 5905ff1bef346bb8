#include "QmlRegistration.h"

#include "LogicRegistration.h"
#include "ModelRegistration.h"
#include "NetRegistration.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QAbstractSocket>
#include <QLocale>
#include <QNetworkReply>
#include <QQmlEngine>

void registerVeskoQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qmlRegisterType<Vesko>("VESKO", 1, 0, "VeskoKernel");
    qmlRegisterType<VeskoEnums>("VESKO", 1, 0, "VeskoEnums");
    registerNetQmlTypes();
    registerModelQmlTypes();
    registerLogicQmlTypes();

    qRegisterMetaType<QAbstractSocket::SocketError>();
    qRegisterMetaType<QNetworkReply *>();
    qRegisterMetaType<PdmSettings *>();
    qRegisterMetaType<VeskoSettings *>();
    qRegisterMetaType<PdmRealtimeData *>();
}

void setVeskoDefaultLocale()
{
    QLocale c(QLocale::C);
    c.setNumberOptions(c.numberOptions() | QLocale::RejectGroupSeparator);
    QLocale::setDefault(c);
}
