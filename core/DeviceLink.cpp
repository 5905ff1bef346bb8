#include "DeviceLink.h"

#include "Endpoints.h"
#include "OutgoingMessage.h"

#include <QTcpSocket>
#include <QTimer>

namespace {
QTimer *makeTimer(QObject *owner, int intervalMs)
{
    auto *t = new QTimer(owner);
    t->setInterval(intervalMs);
    return t;
}
} // namespace

void DeviceLink::setUp(QObject *owner)
{
    if (socket)
        return;
    socket = new QTcpSocket(owner);
    socket->setReadBufferSize(0);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    keepOnlineTimer = makeTimer(owner, 1000);
    checkOnlineTimer = makeTimer(owner, 6000);
    flashingTimer = makeTimer(owner, 10000);
    headerWaitTimer = makeTimer(owner, 3000);
    sendQueueTimer = makeTimer(owner, 400);
    oldBootLoaderTimer = makeTimer(owner, 4000);
    headerByteTimer = makeTimer(owner, 50);
}

bool DeviceLink::connectToDevice()
{
    const Endpoints &ep = Endpoints::get();
    if (!socket || !ep.deviceAllowed())
        return false;
    socket->connectToHost(ep.deviceHost, ep.devicePort, QIODevice::ReadWrite);
    return true;
}

void DeviceLink::write(const OutgoingMessage &message)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->waitForBytesWritten(100);
    socket->write(message.headerBytes());
    socket->waitForBytesWritten(100);
    if (message.isData)
        socket->write(message.payload);
}
