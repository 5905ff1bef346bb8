#pragma once

#include "LinkSupervisor.h"
#include "ReceiveParser.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

struct DeviceSession;
struct OutgoingContext;
struct OutgoingMessage;
class QObject;
class SettingsStore;
class QTcpSocket;
class QTimer;
class SendQueue;

// What the device link asks of its owner: where the received messages go, the
// status change with its consequences, the device log download's view of the
// receive path, the settings store and the notices for the pages.
class DeviceLinkHost
{
public:
    virtual ~DeviceLinkHost() = default;

    virtual void commandReply(const PacketHeader &header) = 0;
    virtual void dataMessage(const QByteArray &payload, const PacketHeader &header) = 0;
    virtual void bootText(const QByteArray &line) = 0;
    // Sets the link status (SocketStatus) and announces it.
    virtual void setStatus(int status) = 0;
    virtual bool pdmRealtimeOn() const = 0;
    virtual bool isMobile() const = 0;
    virtual SettingsStore &store() = 0;
    // What outgoing messages are built from: the session, the blocks, the clock.
    virtual OutgoingContext outgoingContext() const = 0;
    // A command is about to be written: what the pages and the log download make of it.
    virtual void commandGoingOut(uint8_t command) = 0;

    // The device log download.
    virtual void logPayloadBytes() = 0;
    virtual void logChunkBadCrc() = 0;
    // A payload stalled; true when the download asked for its chunk again.
    virtual bool logPayloadStalled(bool isLogData) = 0;
    virtual bool logBufferEmpty() const = 0;
    // A message arrived damaged, cut or stalled (type: its data type, 255 when its header
    // was cut before its kind came); true when the owner asked for it again itself, so
    // that no resend request goes.
    virtual bool messageLost(uint8_t type) = 0;

    virtual void showBusy() = 0;
    virtual void hideBusy() = 0;
    virtual void progress(uint percent) = 0;
    virtual void popUp(const QString &text) = 0;
    virtual void showInfo(const QString &text) = 0;
};

// The TCP link to the device's access point. Owns the socket, the receive state
// machine with its timer, and the keep-online and check-online supervision (the
// flasher keeps its own timers); turns the receive events into calls on the send
// queue and on its host.
class DeviceLink : public LinkHost
{
public:
    // How soon a receive time-out looks again when the device's bytes were waiting
    // with the system (the event loop reads them first).
    static constexpr int WaitingRecheckMs = 10;

    DeviceLink(DeviceSession &session, SendQueue &queue, DeviceLinkHost &host)
        : m_session(session), m_queue(queue), m_host(host)
    {
    }
    ~DeviceLink() override;

    // Creates the socket (unlimited read buffer, low delay, keep-alive), the
    // supervision and the receive timer as children of owner. The owner connects
    // their signals and starts connecting.
    void setUp(QObject *owner);
    bool isSetUp() const { return socket != nullptr; }

    // Starts connecting to the configured device address. Refused (false, and no
    // packet leaves the machine) when the endpoints configuration forbids the host.
    bool connectToDevice();
    // Writes one message: waits up to 100 ms for earlier bytes, writes the header,
    // waits again, then writes the payload of a data message. Nothing is written
    // when the socket is not connected.
    void write(const OutgoingMessage &message);
    // Builds one message from the host's context and writes it; a message the
    // context refuses (see buildOutgoingMessage) is dropped.
    void send(uint action, uint dataOrCommand, uint parameter);
    // Goes offline by hand: status offline, socket closed, the dash's identity
    // forgotten.
    void goOffline();

    // Socket and timer events.
    void onReadyRead();
    void onConnected();
    void onDisconnected();
    void onError();
    void expireReceive();
    // Every read and every sent item other than KeepOnline restart the silence watchdog.
    void restartCheckOnline(int ms = -1);
    void restartKeepOnline();
    void setKeepOnlineInterval(int ms);
    // Acts on one event of the receive state machine.
    void dispatch(const RxEvent &event);

    LinkSupervisor *supervisor = nullptr;
    QTcpSocket *socket = nullptr;
    QTimer *rxTimer = nullptr; // the receive path's next deadline (50 ms header gap, a payload's pace)

    // LinkHost
    int veskoStatus() const override;
    int deviceId() const override;
    bool socketConnected() const override;
    bool socketUnconnected() const override;
    bool isMobile() const override;
    bool receiving() const override;
    bool payloadUnderWay() const override;
    bool logBufferEmpty() const override;
    bool readWaiting() override;
    void setVeskoStatus(int status) override;
    void queueKeepOnline() override;
    void connectSocket() override { connectToDevice(); }
    void closeAndAbortSocket() override;
    void disconnectSocket() override;
    void popUp(const QString &text) override;
    void showInfo(const QString &text) override;
    void hideBusy() override;
    int teachCount() const override;
    void setTeachCount(int count) override;

private:
    // Bytes of the device the system holds for the socket that the event loop has
    // not delivered yet (the window's thread was busy).
    bool systemBytesWaiting() const;
    void armRxTimer();
    void dispatchAll(const QList<RxEvent> &events);
    void afterPayload(const RxEvent &event);
    // A whole frame arrived: what the silence watchdog counts.
    void deviceSpoke();

    DeviceSession &m_session;
    SendQueue &m_queue;
    DeviceLinkHost &m_host;
    ReceiveParser m_parser;
    QElapsedTimer clock;
    // When the socket was last seen holding nothing for us: bytes read later came
    // after this, however late the window's thread got to them.
    qint64 quietSince = 0;
    QString lastError;
};
