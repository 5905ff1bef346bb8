#include "QmlRegistration.h"

#include "Logic.h"
#include "ModelRegistration.h"
#include "PdmRealtimeData.h"
#include "PdmSettings.h"
#include "VeskoSettings.h"

#include <QAbstractSocket>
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
