#include "ModelRegistration.h"

#include <QQmlEngine>

void registerModelQmlTypes()
{
}
