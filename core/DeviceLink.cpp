#include "DeviceLink.h"

#include "Endpoints.h"
#include "OutgoingMessage.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcLink, "vesko.link", QtInfoMsg)

namespace {

using E = VeskoEnums;

bool isSettingsBlock(uint8_t type)
{
    return type == E::AllData || type == E::PdmCommonSettings;
}

bool isLive(uint8_t type)
{
    return type == E::PdmRealtimeData_MessageType;
}

} // namespace

DeviceLink::~DeviceLink() = default;

void DeviceLink::setUp(QObject *owner)
{
    if (socket)
        return;
    clock.start();
    if (kernel)
        kernel->receiveParser.reset();
    socket = new QTcpSocket(owner);
    socket->setReadBufferSize(0);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    supervisor = new LinkSupervisor(this, owner);
    rxTimer = new QTimer(owner);
    rxTimer->setSingleShot(true);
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

// ---------------------------------------------------------------- socket events

void DeviceLink::onReadyRead()
{
    if (!socket)
        return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    supervisor->restartCheckOnline();
    dispatchAll(kernel->receiveParser.feed(bytes, clock.elapsed()));
    armRxTimer();
}

void DeviceLink::expireReceive()
{
    dispatchAll(kernel->receiveParser.expire(clock.elapsed()));
    armRxTimer();
}

void DeviceLink::armRxTimer()
{
    if (!rxTimer)
        return;
    if (const auto deadline = kernel->receiveParser.nextDeadline())
        rxTimer->start(int(std::clamp<qint64>(*deadline - clock.elapsed(), 0, 60000)));
    else
        rxTimer->stop();
}

void DeviceLink::onConnected()
{
    lastError.clear();
    qCInfo(lcLink) << "connected to" << socket->peerName() << socket->peerPort();
    kernel->sendQueue.clear();
    supervisor->onConnected();
}

void DeviceLink::onDisconnected()
{
    qCInfo(lcLink) << "disconnected";
    setVeskoStatus(E::veskoOffline);
    supervisor->onDisconnected();
    kernel->receiveParser.reset();
    armRxTimer();
    kernel->sendQueue.clear();
    emit kernel->hideBusy();
    emit kernel->popUpSignal(QStringLiteral("отключен"));
    kernel->settingsSynchronised = false;
}

void DeviceLink::onError()
{
    // Refused connections repeat every second while no device is there: said once,
    // in the log and on the toast, which would otherwise slide in and out for as
    // long as the program runs and keep the window drawing.
    const bool news = socket->errorString() != lastError;
    if (news) {
        lastError = socket->errorString();
        qCInfo(lcLink) << "socket error:" << lastError;
    }
    setVeskoStatus(E::veskoOffline);
    kernel->receiveParser.reset();
    armRxTimer();
    if (news)
        emit kernel->popUpSignal(LinkSupervisor::NoLinkText);
    socket->disconnectFromHost();
    socket->abort();
    kernel->settingsSynchronised = false;
}

void DeviceLink::restartCheckOnline(int ms)
{
    if (!supervisor)
        return;
    if (ms < 0)
        supervisor->restartCheckOnline();
    else
        supervisor->restartCheckOnline(ms);
}

void DeviceLink::restartKeepOnline()
{
    if (supervisor)
        supervisor->restartKeepOnline();
}

void DeviceLink::setKeepOnlineInterval(int ms)
{
    if (supervisor)
        supervisor->setKeepOnlineInterval(ms);
}

// ---------------------------------------------------------------- receive events

void DeviceLink::dispatchAll(const QList<RxEvent> &events)
{
    for (const RxEvent &e : events)
        dispatch(e);
}

// The common first steps of a complete payload, whatever its CRC.
void DeviceLink::afterPayload(const RxEvent &e)
{
    const uint8_t type = e.header.dataOrCommand;
    if (isSettingsBlock(type))
        emit kernel->progressMoving(100);
    kernel->sendQueue.replyArrived();
    if (!isLive(type))
        restartKeepOnline();
}

void DeviceLink::dispatch(const RxEvent &e)
{
    Vesko &k = *kernel;
    const uint8_t type = e.header.dataOrCommand;
    switch (e.kind) {
    case RxEvent::Command:
        k.sendQueue.replyArrived();
        k.replyHandler.handle(e.header);
        break;
    case RxEvent::DataHeader:
        if (isSettingsBlock(type))
            emit k.hideBusy();
        if (!isLive(type) && supervisor->keepOnlineActive())
            restartKeepOnline();
        break;
    case RxEvent::PayloadProgress:
        if (isSettingsBlock(type)) {
            if (e.firstPiece)
                emit k.showBusy();
            const uint32_t len = e.header.payloadLength;
            emit k.progressMoving(len == 0 ? 1u : std::max<uint32_t>(1, uint32_t(quint64(e.received) * 100 / len)));
        }
        k.logTransfer.onPayloadBytes();
        break;
    case RxEvent::Data:
        afterPayload(e);
        k.dataHandler.handle(e.bytes, type, e.header.parameter, e.header.extraByte);
        break;
    case RxEvent::PayloadCrcBad:
        afterPayload(e);
        if (type == E::LogFileData) {
            // Answered at once by the download (LogPacketCrcBAD with the bytes held).
            k.logTransfer.onLogFileDataBadCrc();
        } else if (!k.isPdmRealtimeModeOn) {
            k.sendQueue.enqueue(E::CommandMessage, E::AskResendPrevPacket, 0);
        }
        break;
    case RxEvent::BadHeader:
        k.sendQueue.replyArrived();
        break;
    case RxEvent::TooManyBadHeaders:
        disconnectSocket();
        break;
    case RxEvent::HeaderGapTimeout:
        k.sendQueue.replyArrived();
        if (e.dataHeaderStarting || !k.settingsSynchronised)
            k.sendQueue.enqueue(E::CommandMessage, E::AskResendPrevPacket, 0);
        break;
    case RxEvent::PayloadTimeout:
        k.sendQueue.replyArrived();
        restartKeepOnline();
        if (type != E::LogFileData)
            emit k.progressMoving(100);
        if (k.logTransfer.onPayloadStalled(type == E::LogFileData))
            break; // the download asked for the chunk again
        if (!k.isPdmRealtimeModeOn)
            k.sendQueue.enqueue(E::CommandMessage, E::AskResendPrevPacket, 0);
        break;
    case RxEvent::BootLine:
        k.handleBootText(e.bytes);
        break;
    }
}

// ---------------------------------------------------------------- LinkHost

int DeviceLink::veskoStatus() const
{
    return kernel->veskoStatus;
}

int DeviceLink::deviceId() const
{
    return kernel->deviceId;
}

bool DeviceLink::socketConnected() const
{
    return socket && socket->state() == QAbstractSocket::ConnectedState;
}

bool DeviceLink::socketUnconnected() const
{
    return !socket || socket->state() == QAbstractSocket::UnconnectedState;
}

bool DeviceLink::isMobile() const
{
    return kernel->IsMobile;
}

bool DeviceLink::receiving() const
{
    return kernel->receiveParser.receiving();
}

bool DeviceLink::payloadPending() const
{
    return kernel->receiveParser.payloadPending();
}

bool DeviceLink::logBufferEmpty() const
{
    return !kernel->logTransfer.holdsBytes();
}

void DeviceLink::setVeskoStatus(int status)
{
    if (status != kernel->veskoStatus)
        qCInfo(lcLink) << "status" << kernel->veskoStatus << "->" << status;
    kernel->logTransfer.setLinkOffline(status == E::veskoOffline);
    kernel->setVeskoStatus(uint8_t(status));
}

void DeviceLink::queueKeepOnline()
{
    kernel->sendQueue.enqueue(E::CommandMessage, E::KeepOnline, kernel->veskoStatus);
}

void DeviceLink::closeAndAbortSocket()
{
    if (!socket)
        return;
    socket->close();
    socket->abort();
}

void DeviceLink::disconnectSocket()
{
    if (socket)
        socket->disconnectFromHost();
}

void DeviceLink::popUp(const QString &text)
{
    emit kernel->popUpSignal(text);
}

void DeviceLink::showInfo(const QString &text)
{
    emit kernel->showInfoMessage(text);
}

void DeviceLink::hideBusy()
{
    emit kernel->hideBusy();
}

int DeviceLink::teachCount() const
{
    return kernel->settingsStore.value(QStringLiteral("teach1"), 0).toInt();
}

void DeviceLink::setTeachCount(int count)
{
    kernel->settingsStore.setValue(QStringLiteral("teach1"), count);
}
