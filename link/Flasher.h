#pragma once

#include "PacketHeader.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>

// What the flasher needs from the kernel and its link. The kernel implements it over
// its socket, send queue and signals; tests implement it over a socket of their own.
class FlasherPort
{
public:
    virtual ~FlasherPort() = default;

    // Link state (SocketStatus) and the device (DeviceModelId); the setters store and
    // signal on change, as the kernel's setVeskoStatus and setDeviceId do.
    virtual int linkStatus() const = 0;
    virtual void setLinkStatus(int status) = 0;
    virtual int deviceId() const = 0;
    virtual void setDeviceId(int id) = 0;

    // A framed command through the send queue.
    virtual void queueCommand(uint8_t command, uint32_t parameter) = 0;
    // Bytes straight onto the socket; the count written, or -1 when it is not connected.
    virtual qint64 writeRaw(const QByteArray &bytes) = 0;
    // Abort the socket and connect again to the device.
    virtual void reconnect() = 0;
    // The device's answer has arrived: the send queue may go on.
    virtual void replyArrived() = 0;
    virtual bool keepOnlineRunning() const = 0;
    virtual void restartKeepOnline() = 0;

    // The dash's identity as its boot loader reports it.
    virtual QString serialHashText() const = 0;
    virtual void setSerialHashText(const QString &text) = 0;
    virtual void setDashFirmwareVersion(const QString &version) = 0;

    // What the user is told.
    virtual void progress(uint percent) = 0;
    virtual void infoMessage(const QString &text) = 0;
    virtual void popUp(const QString &text) = 0;
    virtual void hideBusy() = 0;
    // A flash has ended: the list of local firmware files is read again.
    virtual void refreshFirmwareList() = 0;
};

// Firmware flashing through the dash's and the PDM's boot loaders: the image, the
// packet format, the dash's text dialogue and the PDM's framed one, the two
// watchdogs, progress and the failure texts. Everything runs on the thread that owns
// the object, except building the next packet, which runs on the global thread pool
// on a copy of the image and comes back as a value; a buffer is used again only
// after its preparation has finished.
class Flasher : public QObject
{
    Q_OBJECT
public:
    struct Geometry
    {
        uint32_t headerPart;   // the image's first bytes, sent once in packet 0
        uint32_t packetSize;   // data bytes per packet
        uint32_t firstHalf;    // bytes covered by the first-half CRC
    };
    static constexpr Geometry DashGeometry{164, 40960, 20480};
    static constexpr Geometry PdmGeometry{112, 22528, 11264};
    static constexpr int PacketHeaderSize = 16;
    static constexpr int DefaultFlashingMs = 10000;
    static constexpr int DefaultOldBootLoaderMs = 4000;

    explicit Flasher(FlasherPort &port, QObject *parent = nullptr);
    ~Flasher() override;

    // Watchdog intervals (tests shorten them).
    void setIntervals(int flashingMs, int oldBootLoaderMs);

    // Loads dataFolder + fileName and asks the connected device to restart into its
    // boot loader. A name outside the firmware grammar, a missing or unreadable file,
    // one no longer than its image header and a file of the other device kind are
    // refused with a message, and nothing is sent. True when the request was
    // queued: the link is up (state 1 or 2) and the image is loaded.
    bool flashFirmware(const QString &dataFolder, const QString &fileName);

    // Whether a firmware file name ("firmware_..." for the dash, "pdmFirmware_..."
    // for the PDM) is meant for the device deviceId (or its boot loader); any
    // name while no device is known.
    static bool isForDevice(const QString &fileName, int deviceId);

    // One line of the dash boot loader's text (line end removed).
    void onBootText(const QByteArray &line);
    // A command of the PDM boot loader: DeviceSerialNum, ReadyToFlash, ErrorMessage,
    // FlashPacketVerify, FlashPacketTimeout, FlashPacketBadCrc, FlashingAbort.
    void onFlashCommand(const PacketHeader &header);

    // Watchdog slots (also called directly by the kernel's slots of the same role).
    void flashingTimeout();
    void oldBootLoaderTimeout();

    // Packet n of the loaded image with the geometry of the current device.
    QByteArray preparePacket(uint32_t n) const;

    // Packet n of image: [image header part, packet 0 only] number, data length,
    // first-half CRC, data CRC (signed 32-bit little-endian), data. n past the last
    // packet gives the last one; an image no longer than its header part gives none.
    static QByteArray buildPacket(const QByteArray &image, Geometry g, uint32_t n);
    static uint32_t packetCount(uint32_t imageSize, Geometry g);
    // "CONNECT" and "<size>FLASH", each followed by one byte holding its length and CR LF.
    static QByteArray connectLine();
    static QByteArray flashLine(uint32_t imageSize);

    Geometry geometry() const;
    bool imageLoaded() const { return !firmwareImage.isEmpty(); }
    // A flash reached the boot loader's flashing state and has not ended.
    bool flashing() const { return m_active; }
    bool flashingTimerActive() const { return m_flashingTimer.isActive(); }
    bool oldBootLoaderTimerActive() const { return m_oldBootTimer.isActive(); }

    // Flashing state (read by tests and the kernel).
    QByteArray firmwareImage;
    uint32_t firmwareSize = 0;
    uint32_t packetNumber = 0;
    uint32_t bytesConfirmed = 0;
    uint32_t lastPacketBytes = 0;
    uint8_t timeoutRetryCount = 0;
    bool lastPacketGrace = false;
    uint8_t dashProgressShown = 0;
    uint8_t pdmProgressShown = 0;

    // Texts shown to the user.
    static const QString SuccessText;
    static const QString BootPopUpText;
    static const QString FileMissingText;
    static const QString FileTooSmallText;
    static const QString WrongDeviceText;
    static const QString DashWrongSerialText;
    static const QString DashTimeoutText;
    static const QString DashOtherErrorText;
    static const QString PdmBadFirmwareText;
    static const QString PdmWrongSerialText;
    static const QString PdmTimeoutErrorText;
    static const QString PdmSettingsSizeText;
    static const QString PdmOtherErrorText;
    static const QString PdmAbortText;
    static const QString LinkLostText;  // PDM time-outs in a row, watchdog expiry
    static QString pdmErrorText(uint8_t code);

private:
    enum class Dialogue { Dash, Pdm };

    // The buffer of a packet number's parity, after its preparation has finished.
    QByteArray &buffer(uint32_t n);
    void settle(int parity);
    void settleAll();
    void prepareNow(uint32_t n);
    void prepareInBackground(uint32_t n);
    void startFlashing(Dialogue d);
    void sendStep(Dialogue d);
    void succeed(Dialogue d);
    void fail(const QString &text);
    void clearState();
    bool inReflash(Dialogue d);

    FlasherPort &m_port;
    QTimer m_flashingTimer;
    QTimer m_oldBootTimer;
    std::array<QByteArray, 2> m_buffers;      // [0] even, [1] odd packet numbers
    std::array<QFuture<QByteArray>, 2> m_pending;
    bool m_active = false;
};
