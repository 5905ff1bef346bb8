#include "DeviceLink.h"

#include "DeviceSession.h"
#include "Endpoints.h"
#include "OutgoingMessage.h"
#include "SendQueue.h"
#include "VeskoEnums.h"

#include <QLoggingCategory>
#include "SettingsStore.h"
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/ioctl.h>
#endif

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
    m_parser.reset();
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
    supervisor->messageSent();
    socket->waitForBytesWritten(100);
    socket->write(message.headerBytes());
    socket->waitForBytesWritten(100);
    if (message.isData)
        socket->write(message.payload);
}

void DeviceLink::send(uint action, uint dataOrCommand, uint parameter)
{
    const OutgoingMessage m = buildOutgoingMessage(m_host.outgoingContext(), action, dataOrCommand, parameter);
    if (!m.send)
        return;
    if (action == E::CommandMessage)
        m_host.commandGoingOut(uint8_t(dataOrCommand));
    // The log download asks for its chunk again from the bytes it holds: the rest of a
    // chunk still under way is not wanted, and the device owes the new one from now.
    if (action == E::CommandMessage && dataOrCommand == E::LogPacketCrcBAD && m_parser.payloadPending()
        && m_parser.pendingType() == E::LogFileData) {
        m_parser.abandonPayload();
        armRxTimer();
        if (supervisor)
            supervisor->payloadStalled();
    }
    write(m);
}

void DeviceLink::goOffline()
{
    setVeskoStatus(E::veskoOffline);
    if (socket)
        socket->close();
    m_session.serialHashText.clear();
}

// ---------------------------------------------------------------- socket events

void DeviceLink::onReadyRead()
{
    // Bytes that come while the handlers of a read run (a message written meanwhile
    // waits for its bytes to go, and takes in what arrives) get no readyRead of
    // their own: they are taken in the same call.
    while (socket && socket->isOpen() && socket->bytesAvailable() > 0) {
        const QByteArray bytes = socket->readAll();
        if (bytes.isEmpty())
            break;
        const qint64 now = clock.elapsed();
        // The header-gap and payload time-outs judge when the bytes arrived, not when
        // this handler got to run: a window's thread that was busy, however briefly,
        // does not make bytes late that came in time. When they arrived is known only
        // as after the socket was last seen holding nothing; a time-out that fell due
        // while the thread was free found it empty then, and judged at once.
        const qint64 arrivedAfter = quietSince;
        quietSince = now;
        dispatchAll(m_parser.feed(bytes, now, arrivedAfter));
        armRxTimer();
    }
}

void DeviceLink::expireReceive()
{
    // Nothing is judged missing while the device's bytes wait unread.
    if (readWaiting()) {
        if (rxTimer && !rxTimer->isActive())
            rxTimer->start(WaitingRecheckMs); // they are with the system: the next pass reads them
        return;
    }
    quietSince = clock.elapsed();
    dispatchAll(m_parser.expire(quietSince));
    armRxTimer();
}

bool DeviceLink::readWaiting()
{
    if (!socket)
        return false;
    if (socket->isOpen() && socket->bytesAvailable() > 0) {
        onReadyRead();
        return true;
    }
    if (systemBytesWaiting())
        return true;
    quietSince = clock.elapsed();
    return false;
}

bool DeviceLink::systemBytesWaiting() const
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return false;
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return false;
#ifdef Q_OS_WIN
    u_long n = 0;
    return ioctlsocket(SOCKET(fd), FIONREAD, &n) == 0 && n > 0;
#else
    int n = 0;
    return ::ioctl(int(fd), FIONREAD, &n) == 0 && n > 0;
#endif
}

void DeviceLink::armRxTimer()
{
    if (!rxTimer)
        return;
    if (const auto deadline = m_parser.nextDeadline())
        rxTimer->start(int(std::clamp<qint64>(*deadline - clock.elapsed(), 0, 60000)));
    else
        rxTimer->stop();
}

void DeviceLink::onConnected()
{
    lastError.clear();
    quietSince = clock.elapsed();
    qCInfo(lcLink) << "connected to" << socket->peerName() << socket->peerPort();
    m_queue.clear();
    supervisor->onConnected();
}

void DeviceLink::onDisconnected()
{
    qCInfo(lcLink) << "disconnected";
    setVeskoStatus(E::veskoOffline);
    supervisor->onDisconnected();
    m_parser.reset();
    armRxTimer();
    m_queue.clear();
    m_host.hideBusy();
    m_host.popUp(QStringLiteral("отключен"));
    m_session.settingsSynchronised = false;
}

void DeviceLink::onError()
{
    // A write that waited its 100 ms for earlier bytes to go reports a time-out; the
    // connection itself is fine (a slow peer or a loaded machine), and the silence
    // watchdog still notices a device that is really gone.
    if (socket->error() == QAbstractSocket::SocketTimeoutError
        && socket->state() == QAbstractSocket::ConnectedState) {
        qCInfo(lcLink) << "write still under way after its wait";
        return;
    }
    // Refused connections repeat every second while no device is there: said once,
    // in the log and on the toast, which would otherwise slide in and out for as
    // long as the program runs and keep the window drawing.
    const bool news = socket->errorString() != lastError;
    if (news) {
        lastError = socket->errorString();
        qCInfo(lcLink) << "socket error:" << lastError;
    }
    setVeskoStatus(E::veskoOffline);
    m_parser.reset();
    armRxTimer();
    if (news)
        m_host.popUp(LinkSupervisor::NoLinkText);
    socket->disconnectFromHost();
    socket->abort();
    m_session.settingsSynchronised = false;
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

void DeviceLink::deviceSpoke()
{
    if (supervisor)
        supervisor->frameReceived();
}

// The common first steps of a complete payload, whatever its CRC.
void DeviceLink::afterPayload(const RxEvent &e)
{
    const uint8_t type = e.header.dataOrCommand;
    if (isSettingsBlock(type))
        m_host.progress(100);
    m_queue.replyArrived();
    if (!isLive(type))
        restartKeepOnline();
}

void DeviceLink::dispatch(const RxEvent &e)
{
    const uint8_t type = e.header.dataOrCommand;
    switch (e.kind) {
    case RxEvent::Command:
        // A request to send something again answers nothing the device owes: a device
        // that only asks for resends is silent.
        if (type != E::AskResendPrevPacket)
            deviceSpoke();
        m_queue.replyArrived();
        m_host.commandReply(e.header);
        break;
    case RxEvent::DataHeader:
        if (supervisor)
            supervisor->payloadAnnounced();
        if (isSettingsBlock(type))
            m_host.hideBusy();
        if (!isLive(type) && supervisor && supervisor->keepOnlineActive())
            restartKeepOnline();
        break;
    case RxEvent::PayloadProgress:
        if (isSettingsBlock(type)) {
            if (e.firstPiece)
                m_host.showBusy();
            const uint32_t len = e.header.payloadLength;
            m_host.progress(len == 0 ? 1u : std::max<uint32_t>(1, uint32_t(quint64(e.received) * 100 / len)));
        }
        m_host.logPayloadBytes();
        break;
    case RxEvent::PayloadPace:
        if (supervisor)
            supervisor->payloadKeptPace();
        break;
    case RxEvent::Data:
        if (supervisor)
            supervisor->payloadReceived();
        afterPayload(e);
        m_host.dataMessage(e.bytes, e.header);
        break;
    case RxEvent::PayloadCrcBad:
        if (supervisor)
            supervisor->payloadReceived();
        afterPayload(e);
        if (type == E::LogFileData) {
            // Answered at once by the download (LogPacketCrcBAD with the bytes held).
            m_host.logChunkBadCrc();
        } else if (!m_host.messageLost(type) && !m_host.pdmRealtimeOn()) {
            m_queue.enqueue(E::CommandMessage, E::AskResendPrevPacket, 0);
        }
        break;
    case RxEvent::BadHeader:
        m_queue.replyArrived();
        break;
    case RxEvent::TooManyBadHeaders:
        disconnectSocket();
        break;
    case RxEvent::HeaderGapTimeout:
        m_queue.replyArrived();
        if (e.dataHeaderStarting && m_host.messageLost(type))
            break;
        if (e.dataHeaderStarting || !m_session.settingsSynchronised)
            m_queue.enqueue(E::CommandMessage, E::AskResendPrevPacket, 0);
        break;
    case RxEvent::PayloadTimeout:
        if (supervisor)
            supervisor->payloadStalled();
        m_queue.replyArrived();
        restartKeepOnline();
        if (type != E::LogFileData)
            m_host.progress(100);
        if (m_host.logPayloadStalled(type == E::LogFileData))
            break; // the download asked for the chunk again
        if (type != E::LogFileData && m_host.messageLost(type))
            break;
        if (!m_host.pdmRealtimeOn())
            m_queue.enqueue(E::CommandMessage, E::AskResendPrevPacket, 0);
        break;
    case RxEvent::PayloadTooSlow:
        qCInfo(lcLink) << "payload of type" << type << "too slow:" << e.received << "of" << e.header.payloadLength;
        m_queue.replyArrived();
        if (type != E::LogFileData)
            m_host.progress(100);
        if (supervisor)
            supervisor->payloadTooSlow();
        break;
    case RxEvent::BootLine:
        m_host.bootText(e.bytes);
        // The dash's boot loader talks in lines; anywhere else a line is no frame, and
        // text that only trickles in does not keep a link.
        if (m_session.status == E::veskoBootOnline || m_session.status == E::veskoReflash)
            deviceSpoke();
        break;
    }
}

// ---------------------------------------------------------------- LinkHost

int DeviceLink::veskoStatus() const
{
    return m_session.status;
}

int DeviceLink::deviceId() const
{
    return m_session.onLink();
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
    return m_host.isMobile();
}

bool DeviceLink::receiving() const
{
    return m_parser.receiving();
}

bool DeviceLink::payloadUnderWay() const
{
    return m_parser.payloadPending();
}

bool DeviceLink::logBufferEmpty() const
{
    return m_host.logBufferEmpty();
}

void DeviceLink::setVeskoStatus(int status)
{
    if (status != m_session.status)
        qCInfo(lcLink) << "status" << m_session.status << "->" << status;
    m_host.setStatus(status);
}

void DeviceLink::queueKeepOnline()
{
    m_queue.enqueue(E::CommandMessage, E::KeepOnline, uint32_t(m_session.status));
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
    m_host.popUp(text);
}

void DeviceLink::showInfo(const QString &text)
{
    m_host.showInfo(text);
}

void DeviceLink::hideBusy()
{
    m_host.hideBusy();
}

int DeviceLink::teachCount() const
{
    return m_host.store().value(QStringLiteral("teach1"), 0).toInt();
}

void DeviceLink::setTeachCount(int count)
{
    m_host.store().setValue(QStringLiteral("teach1"), count);
}
