#pragma once

#include "LinkSupervisor.h"
#include "ReceiveParser.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

struct OutgoingMessage;
class QObject;
class QTcpSocket;
class QTimer;
class Vesko;

// The TCP link to the device's access point. Owns the socket, the keep-online and
// check-online supervision and the receive timer (the flasher keeps its own); feeds every
// read to the kernel's receive state machine and turns its events into calls on the
// kernel's send queue and its reply and data handlers.
class DeviceLink : public LinkHost
{
public:
    explicit DeviceLink(Vesko *kernel) : kernel(kernel) {}
    ~DeviceLink() override;

    // Creates the socket (unlimited read buffer, low delay, keep-alive), the
    // supervision and the receive timer as children of owner. The kernel connects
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
    QTimer *rxTimer = nullptr; // the receive path's next deadline (50 ms gap, 3 s payload)

    // LinkHost
    int veskoStatus() const override;
    int deviceId() const override;
    bool socketConnected() const override;
    bool socketUnconnected() const override;
    bool isMobile() const override;
    bool receiving() const override;
    bool payloadPending() const override;
    bool logBufferEmpty() const override;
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
    void armRxTimer();
    void dispatchAll(const QList<RxEvent> &events);
    void afterPayload(const RxEvent &event);

    Vesko *kernel;
    QElapsedTimer clock;
    QString lastError;
};
