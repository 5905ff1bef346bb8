#include "QmlRegistration.h"

#include "ModelRegistration.h"
#include "NetRegistration.h"
#include "VeskoEnums.h"

#include <QQmlEngine>

void registerVeskoQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qmlRegisterType<VeskoEnums>("VESKO", 1, 0, "VeskoEnums");
    registerNetQmlTypes();
    registerModelQmlTypes();
}
