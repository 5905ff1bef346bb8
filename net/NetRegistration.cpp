/*
 * Registers the three net helper types under the QML module NetHelpers 1.0, so scripts can create
 * them by these names.
 */
#include "NetRegistration.h"

#include "DeviceWebPage.h"
#include "HttpRawPost.h"
#include "RawHttpReply.h"

#include <QQmlEngine>

void registerNetQmlTypes()
{
    qmlRegisterType<HttpRawPost>("NetHelpers", 1, 0, "HttpRawPost");
    qmlRegisterType<RawHttpReply>("NetHelpers", 1, 0, "RawHttpReply");
    qmlRegisterType<DeviceWebPage>("NetHelpers", 1, 0, "DeviceWebPage");
}
