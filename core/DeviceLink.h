#pragma once

#include <QByteArray>

struct OutgoingMessage;
class QObject;
class QTcpSocket;
class QTimer;

// The TCP link to the device's access point: the socket and its supervision
// timers. Socket and timers are children of the kernel, which connects their
// signals to its own slots; the supervision itself (keep-online poll, reconnect,
// silence detection) lives with the send queue and the receive path.
class DeviceLink
{
public:
    // Creates the socket (unlimited read buffer, low delay, keep-alive) and the
    // seven link timers as children of owner. Timers are created stopped.
    void setUp(QObject *owner);
    bool isSetUp() const { return socket != nullptr; }

    // Starts connecting to the configured device address. Refused (false, and no
    // packet leaves the machine) when the endpoints configuration forbids the host.
    bool connectToDevice();
    // Writes one message: header, then the payload of a data message. Nothing is
    // written when the socket is not connected.
    void write(const OutgoingMessage &message);

    QTcpSocket *socket = nullptr;
    QTimer *keepOnlineTimer = nullptr;   // 1000 ms
    QTimer *checkOnlineTimer = nullptr;  // 6000 ms
    QTimer *flashingTimer = nullptr;     // 10000 ms
    QTimer *headerWaitTimer = nullptr;   // 3000 ms
    QTimer *sendQueueTimer = nullptr;    // 400 ms
    QTimer *oldBootLoaderTimer = nullptr; // 4000 ms
    QTimer *headerByteTimer = nullptr;   // 50 ms
};
