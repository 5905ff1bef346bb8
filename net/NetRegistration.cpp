#include "NetRegistration.h"

#include <QQmlEngine>

void registerNetQmlTypes()
{
}
