// Firmware flashing against the device emulator's boot loaders. The harness plays the
// kernel's part of the link (socket, receive state machine, keep-online poll, send
// queue, the KeepOnline replies) and hands boot-loader lines and flashing commands to
// the Flasher, whose raw writes go to the same socket. Each case checks what the
// emulator received (frames, text lines, packets, the image it assembled) and what the
// user was told (progress, messages).
#include "FirmwareCache.h"
#include "Flasher.h"
#include "OutgoingMessage.h"
#include "ReceiveParser.h"
#include "LinkEmulator.h"
#include "TestSupport.h"
#include "VeskoEnums.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

using E = VeskoEnums;

// Deterministic filler bytes: the same size and seed always give the same array, so an image
// written to a file can later be compared byte for byte with what the emulator assembled.
// Arithmetic is on uint32_t, so every step wraps modulo 2^32.
QByteArray pattern(int size, uint32_t seed)
{
    // Left uninitialized because the loop overwrites every byte.
    QByteArray b(size, Qt::Uninitialized);
    // The seed is mixed once before the sequence starts; the +1 means a zero seed starts the state
    // at 1 rather than 0.
    uint32_t x = seed * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // Each byte takes bits 16 to 23 of the new state, since the low bits of this kind of
        // generator repeat in short cycles.
        b[i] = char(x >> 16);
    }
    return b;
}

// A kernel in miniature around one Flasher and one emulator process.
class Harness : public QObject, public FlasherPort
{
public:
    // Sets up timing for the whole harness. The keep-online poll runs every 200 ms, the send queue
    // sends one command every 40 ms, and the expiry tick calls the parser every 10 ms. Most tests
    // keep the Flasher's intervals set here; watchdog overrides them.
    Harness()
    {
        connect(&socket, &QTcpSocket::readyRead, this, &Harness::onReadyRead);
        connect(&socket, &QTcpSocket::connected, this, &Harness::onConnected);
        connect(&socket, &QTcpSocket::disconnected, this, &Harness::onDisconnected);
        keepOnline.setInterval(200);
        connect(&keepOnline, &QTimer::timeout, this, &Harness::onKeepOnline);
        queueTimer.setInterval(40);
        connect(&queueTimer, &QTimer::timeout, this, &Harness::onQueueTick);
        expiry.setInterval(10);
        // Lets the parser act on time passing when no bytes arrive. Whatever events it returns go
        // through handle just like events from received bytes.
        connect(&expiry, &QTimer::timeout, this, [this] { handle(parser.expire(clock.elapsed())); });
        flasher.setIntervals(3000, 300);
        // Every time given to the parser and recorded in progressAt and messageAt is measured from
        // this start.
        clock.start();
    }

    ~Harness() override
    {
        // Drops the connection at once and discards unsent bytes, while the members the slots use
        // still exist.
        socket.abort();
    }

    // Returns false if the emulator process does not start. On success the emulator saves the
    // image it assembles to written.bin in its own folder, which writtenImage later reads.
    bool startEmulator(const QStringList &args)
    {
        imagePath = emu.dir.filePath(QStringLiteral("written.bin"));
        if (!emu.start(QStringList{QStringLiteral("--save-image"), imagePath} + args))
            return false;
        port = emu.port;
        return true;
    }

    // The poll and expiry timers start only here, so a harness that never connects, as in
    // dashHandshakeLines, has no background traffic.
    void connectLink()
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        keepOnline.start();
        expiry.start();
    }

    // A firmware file of the cache's naming in the data folder.
    QString writeFirmware(const QByteArray &bytes, const QString &kind = QStringLiteral("firmware"))
    {
        // The size field is the byte count divided by 1024 and rounded down, so 100,164 bytes
        // gives 97. The content's md5 is part of the name.
        const QString name = QStringLiteral("%1_S1.16_%2_2026-01-01_%3_test.bin")
                                 .arg(kind)
                                 .arg(bytes.size() / 1024)
                                 .arg(FirmwareCache::md5Hex(bytes));
        QFile f(dataFolder() + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return name;
    }
    // Ends in a slash, so a file name can be appended directly.
    QString dataFolder() const { return dir.path() + QLatin1Char('/'); }

    // Re-reads the emulator's whole log on every call. It returns an empty array while the file
    // cannot be opened.
    QByteArray frameLog() const
    {
        QFile f(emu.logPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // "n=0 len=40960 head=164 ok", one per packet the boot loader took.
    QStringList packets() const
    {
        // Strips the 10-character "RX-PACKET " prefix and keeps the rest of each line.
        QStringList out;
        for (const QByteArray &line : frameLog().split('\n'))
            if (line.startsWith("RX-PACKET "))
                out << QString::fromLatin1(line.mid(10));
        return out;
    }
    // Commands the emulator received, as "command:parameter".
    QStringList commands() const
    {
        // Splits each matching line on spaces and drops the two-character key from fields 2 and 4
        // (counting from zero). A third word "c=13" and a fifth word "p=100164" give "13:100164".
        QStringList out;
        for (const QByteArray &line : frameLog().split('\n')) {
            if (!line.startsWith("RX a=1 "))
                continue;
            const QList<QByteArray> f = line.split(' ');
            out << QString::fromLatin1(f.at(2).mid(2) + ':' + f.at(4).mid(2));
        }
        return out;
    }
    QByteArray textReceived() const
    {
        // Each RX-TEXT line holds hex. The decoded bytes are joined in log order, so text split
        // over several writes reads back as one stream.
        QByteArray out;
        for (const QByteArray &line : frameLog().split('\n'))
            if (line.startsWith("RX-TEXT "))
                out += QByteArray::fromHex(line.mid(8));
        return out;
    }
    QByteArray writtenImage() const
    {
        // Empty when the emulator saved no image; the failure cases rely on this.
        QFile f(imagePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A KeepOnline is dropped whenever anything is already waiting. A command equal to the one at
    // the head of the queue is also dropped, but only the head is compared. The first entry starts
    // the send timer.
    void enqueue(uint8_t command, uint32_t parameter)
    {
        if (command == E::KeepOnline && !queue.isEmpty())
            return;
        if (!queue.isEmpty() && queue.first() == qMakePair(command, parameter))
            return;
        queue.append(qMakePair(command, parameter));
        if (!queueTimer.isActive())
            queueTimer.start();
    }

    // ---- FlasherPort
    int linkStatus() const override { return status; }
    // statusHistory gets an entry only when the status actually changes.
    void setLinkStatus(int s) override
    {
        if (s != status)
            statusHistory << s;
        status = s;
    }
    int deviceId() const override { return device; }
    void setDeviceId(int id) override { device = id; }
    void queueCommand(uint8_t command, uint32_t parameter) override { enqueue(command, parameter); }
    // Every attempt is recorded, even when there is no connection and -1 is returned. This is how
    // dashHandshakeLines sees the CONNECT and FLASH lines with no emulator running.
    qint64 writeRaw(const QByteArray &bytes) override
    {
        rawWrites << bytes;
        if (socket.state() != QAbstractSocket::ConnectedState)
            return -1;
        return socket.write(bytes);
    }
    // If the socket was connected, abort runs onDisconnected: the status goes offline, the parser
    // is reset and the queue is cleared before the new connection to the same port starts.
    void reconnect() override
    {
        ++reconnects;
        socket.abort();
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    void replyArrived() override {}
    bool keepOnlineRunning() const override { return keepOnline.isActive(); }
    // QTimer::start on a running timer restarts its full interval.
    void restartKeepOnline() override { keepOnline.start(); }
    QString serialHashText() const override { return serialHash; }
    void setSerialHashText(const QString &text) override { serialHash = text; }
    void setDashFirmwareVersion(const QString &version) override { firmware = version; }
    // The timestamps let watchdog measure how long the link stayed silent before the result was
    // reported.
    void progress(uint percent) override
    {
        progressShown << percent;
        progressAt << clock.elapsed();
    }
    void infoMessage(const QString &text) override
    {
        messages << text;
        messageAt = clock.elapsed();
        statusAtMessage = status;
    }
    void popUp(const QString &text) override { popUps << text; }
    void hideBusy() override { ++busyHidden; }
    void refreshFirmwareList() override { ++listRefreshes; }

    // Declared first among the members, so it is built before the socket and timers exist, even
    // though its constructor already receives this port. It is also destroyed last.
    Flasher flasher{*this};
    // Holds the firmware files that writeFirmware creates; the folder is removed together with the
    // harness.
    QTemporaryDir dir;
    LinkTest::Emulator emu;
    QString imagePath;
    quint16 port = 0;
    QTcpSocket socket;
    ReceiveParser parser;
    QElapsedTimer clock;
    // keepOnline polls the device, queueTimer sends queued commands, and expiry gives the parser
    // time ticks.
    QTimer keepOnline, queueTimer, expiry;
    // Pending (command, parameter) pairs, sent one per queueTimer tick in order.
    QList<QPair<uint8_t, uint32_t>> queue;

    int status = E::veskoOffline;
    // 255 until a reply or the Flasher sets a device.
    int device = 255;
    QString serialHash, firmware;
    QList<int> statusHistory;
    QList<uint> progressShown;
    // Every byte array the Flasher asked to write raw, in call order, whether or not it reached
    // the socket.
    QByteArrayList rawWrites;
    QList<qint64> progressAt;
    qint64 messageAt = 0;
    // the link's state as the result was said: the keep-online poll may bring a device
    // that still answers back on line before the test looks
    int statusAtMessage = -1;
    QStringList messages, popUps;
    // Counts of busy-indicator hides, firmware-list refreshes and reconnects the Flasher
    // requested.
    int busyHidden = 0, listRefreshes = 0, reconnects = 0;

private:
    // Passes everything available, with the current time, so the parser can split lines and frames
    // that arrive over several reads.
    void onReadyRead() { handle(parser.feed(socket.readAll(), clock.elapsed())); }

    // Boot-loader text lines go to the Flasher, and command headers go to onCommand. Any other
    // event kind is ignored.
    void handle(const QList<RxEvent> &events)
    {
        for (const RxEvent &e : events) {
            if (e.kind == RxEvent::BootLine)
                flasher.onBootText(e.bytes);
            else if (e.kind == RxEvent::Command)
                onCommand(e.header);
        }
    }

    void onCommand(const PacketHeader &h)
    {
        switch (h.dataOrCommand) {
        case E::KeepOnline:
            // The comparison depends on the order of the status values: once the link is at or
            // above boot-online, repeated boot KeepOnlines change nothing. The first one marks the
            // boot loader online and asks for its serial number.
            if (h.sender == E::Device_OstrelBoot) {
                if (status >= E::veskoBootOnline)
                    return;
                device = E::Device_OstrelBoot;
                setLinkStatus(E::veskoBootOnline);
                enqueue(E::DeviceSerialNum, 0);
            } else {
                setLinkStatus(E::veskoOnline);
                device = h.sender == E::Device_Ostrel ? E::Device_Ostrel : E::Device_Vesko7;
                // The parameter's four bytes are read in memory order and split two plus two. The
                // bytes 'S','1','1','5' become "S1.15", which dashSuccess checks.
                const QByteArray v = QByteArray::fromRawData(reinterpret_cast<const char *>(&h.parameter), 4);
                firmware = QString::fromLatin1(v.left(2) + '.' + v.mid(2));
            }
            return;
        // Only these flashing replies reach the Flasher; any other command is dropped here.
        case E::DeviceSerialNum:
        case E::ReadyToFlash:
        case E::ErrorMessage:
        case E::FlashPacketVerify:
        case E::FlashPacketTimeout:
        case E::FlashPacketBadCrc:
        case E::FlashingAbort:
            flasher.onFlashCommand(h);
            return;
        default:
            return;
        }
    }

    // Skips the poll while flashing (status above online) or while a frame is half received. A
    // connected link gets a KeepOnline carrying the current status unless the device is the dash
    // boot loader. An unconnected socket is reconnected, and a socket still connecting is left
    // alone.
    void onKeepOnline()
    {
        if (status > E::veskoOnline || parser.receiving())
            return;
        if (socket.state() == QAbstractSocket::ConnectedState) {
            if (device != E::Device_Vesko7Boot)
                enqueue(E::KeepOnline, uint32_t(status));
        } else if (socket.state() == QAbstractSocket::UnconnectedState) {
            socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        }
    }

    // buildOutgoingMessage decides from the status and device whether the command goes out at all.
    // A command taken off the queue while the socket is down is lost, not put back.
    void onQueueTick()
    {
        if (queue.isEmpty()) {
            queueTimer.stop();
            return;
        }
        const auto [command, parameter] = queue.takeFirst();
        OutgoingContext ctx;
        ctx.veskoStatus = status;
        ctx.deviceId = device;
        const OutgoingMessage m = buildOutgoingMessage(ctx, E::CommandMessage, command, parameter);
        if (m.send && socket.state() == QAbstractSocket::ConnectedState)
            socket.write(m.headerBytes());
    }

    // Drops anything queued while the link was down. Unless already online, a KeepOnline goes out
    // at once so the device can identify itself.
    void onConnected()
    {
        queue.clear();
        if (status != E::veskoOnline)
            enqueue(E::KeepOnline, uint32_t(status));
    }

    // The parser is reset so bytes from the old connection cannot combine with bytes from the new
    // one.
    void onDisconnected()
    {
        setLinkStatus(E::veskoOffline);
        parser.reset();
        queue.clear();
    }
};

// Dash: 164 + 100,000 bytes, three packets of 40,960, 40,960 and 18,080 data bytes.
QByteArray dashImage()
{
    return pattern(164 + 100000, 7);
}
// Expected RX-PACKET lines; only packet 0 carries the 164-byte image header.
const QStringList DashPackets{"n=0 len=40960 head=164 ok", "n=1 len=40960 ok", "n=2 len=18080 ok"};

// PDM: 112 + 22,528 · 2 + 1,000 bytes, three packets.
QByteArray pdmImage()
{
    // 112 + 45,056 + 1,000 = 46,168 bytes, the size pdmSuccess expects in its PrepareToFlash
    // commands.
    return pattern(112 + 2 * 22528 + 1000, 11);
}
// Packet 0 carries the 112-byte header; the last packet holds the remaining 1,000 bytes.
const QStringList PdmPackets{"n=0 len=22528 head=112 ok", "n=1 len=22528 ok", "n=2 len=1000 ok"};

// Connects and waits up to 5 s for a KeepOnline reply. onCommand must have set both the online
// status and the expected device.
bool online(Harness &h, int deviceId)
{
    h.connectLink();
    return QTest::qWaitFor([&] { return h.status == E::veskoOnline && h.device == deviceId; }, 5000);
}

} // namespace

class TstFlasher : public QObject
{
    Q_OBJECT
private slots:
    void packetFormat_data();
    void packetFormat();
    void dashHandshakeLines_data();
    void dashHandshakeLines();
    void dashSuccess_data();
    void dashSuccess();
    void dashErrors_data();
    void dashErrors();
    void watchdog_data();
    void watchdog();
    void pdmSuccess_data();
    void pdmSuccess();
    void pdmFailures_data();
    void pdmFailures();
    void refusedFiles_data();
    void refusedFiles();
    void strayFlashRepliesSendNothing();
    void bootLoaderLineSplitAtEveryByte();
};

// Expected size and fields of single packets built straight from an image, with no link involved.
void TstFlasher::packetFormat_data()
{
    QTest::addColumn<bool>("pdm");
    QTest::addColumn<int>("imageSize");
    QTest::addColumn<int>("packet");
    QTest::addColumn<int>("wireSize");
    QTest::addColumn<int>("dataLength");
    QTest::addColumn<bool>("hasFirstHalf");
    // 164 header bytes + 16 bytes of packet fields + 40,960 data bytes = 41,140.
    QTest::newRow("dash packet 0 carries the image header") << false << 164 + 100000 << 0 << 164 + 16 + 40960
                                                            << 40960 << true;
    QTest::newRow("dash last packet, short") << false << 164 + 100000 << 2 << 16 + 18080 << 18080 << false;
    // Packet 7 of a three-packet image is clamped to packet 2.
    QTest::newRow("past the last packet gives the last") << false << 164 + 100000 << 7 << 16 + 18080 << 18080
                                                         << false;
    // The third field is zero when the data is at most 20,480 bytes, half of a 40,960-byte packet;
    // the next row, with 20,481 bytes, gets a nonzero field.
    QTest::newRow("dash last packet of 20,480: no first half") << false << 164 + 40960 + 20480 << 1
                                                               << 16 + 20480 << 20480 << false;
    QTest::newRow("dash last packet of 20,481: first half") << false << 164 + 40960 + 20481 << 1
                                                            << 16 + 20481 << 20481 << true;
    QTest::newRow("PDM single packet, first half 11,264") << true << 112 + 22528 << 0 << 112 + 16 + 22528 << 22528
                                                          << true;
    // 112 bytes is only the PDM header, so there is no data to send and the packet is empty.
    QTest::newRow("image no longer than its header: none") << true << 112 << 0 << 0 << 0 << false;
}

// Checks the wire layout: the image header (only in packet 0), then 16 bytes of little-endian
// fields (number, data length, a field checked only for being nonzero, and one unchecked), then
// the data slice of the image.
void TstFlasher::packetFormat()
{
    QFETCH(bool, pdm);
    QFETCH(int, imageSize);
    QFETCH(int, packet);
    QFETCH(int, wireSize);
    QFETCH(int, dataLength);
    QFETCH(bool, hasFirstHalf);
    const Flasher::Geometry g = pdm ? Flasher::PdmGeometry : Flasher::DashGeometry;
    const QByteArray image = pattern(imageSize, 3);
    const QByteArray p = Flasher::buildPacket(image, g, uint32_t(packet));
    QCOMPARE(p.size(), wireSize);
    // An empty packet has no fields to check.
    if (!wireSize)
        return;
    // Whatever comes before the 16 field bytes is the header. For dash packet 0: 41,140 − 16 −
    // 40,960 = 164.
    const int head = p.size() - 16 - dataLength;
    // Clamped the same way buildPacket clamps: requesting packet 7 of 3 expects number 2.
    const int number = std::min<int>(packet, int(Flasher::packetCount(uint32_t(imageSize), g)) - 1);
    // Reads four bytes at offset o as a little-endian unsigned value.
    auto u32 = [&](int o) {
        return uint32_t(uchar(p[o]) | uchar(p[o + 1]) << 8 | uchar(p[o + 2]) << 16) | uint32_t(uchar(p[o + 3])) << 24;
    };
    QCOMPARE(p.left(head), image.left(head));
    QCOMPARE(u32(head), uint32_t(number));
    QCOMPARE(u32(head + 4), uint32_t(dataLength));
    QCOMPARE(u32(head + 8) != 0, hasFirstHalf);
    // Data starts after the image header at number × packetSize; for dash packet 1 that is 164 +
    // 40,960.
    QCOMPARE(p.mid(head + 16), image.mid(int(g.headerPart) + number * int(g.packetSize), dataLength));
}

void TstFlasher::dashHandshakeLines_data()
{
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<int>("imageSize"); // 0: no image loaded
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<int>("status");
    const QByteArray connectLine("CONNECT\x07\r\n");
    // A hash of exactly 128 characters gets a CONNECT reply; the next row shows that 127
    // characters get none.
    QTest::newRow("bootloader with a 128-character hash: CONNECT")
        << QByteArrayList{"bootloader:" + QByteArray(128, 'a')} << 0 << QByteArrayList{connectLine}
        << int(E::veskoOffline);
    QTest::newRow("bootloader with 127 characters: no CONNECT")
        << QByteArrayList{"bootloader:" + QByteArray(127, 'a')} << 0 << QByteArrayList{} << int(E::veskoOffline);
    QTest::newRow("BOOT without a version: CONNECT again") << QByteArrayList{"BOOT:"} << 0
                                                           << QByteArrayList{connectLine} << int(E::veskoOffline);
    // The FLASH line starts with the image size in decimal.
    QTest::newRow("BOOT with a version and an image: the FLASH line")
        << QByteArrayList{"BOOT:S1.15"} << 245760 << QByteArrayList{QByteArray("245760FLASH\x0b\r\n")}
        << int(E::veskoBootOnline);
    QTest::newRow("BOOT without an image: boot loader online, nothing written")
        << QByteArrayList{"BOOT:S1.15"} << 0 << QByteArrayList{} << int(E::veskoBootOnline);
    QTest::newRow("a line without a colon is ignored") << QByteArrayList{"BOOT", "W"} << 245760 << QByteArrayList{}
                                                       << int(E::veskoOffline);
}

// There is no emulator and the socket never connects. Writes are still captured by rawWrites, and
// the status comes only from the Flasher.
void TstFlasher::dashHandshakeLines()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(int, imageSize);
    QFETCH(QByteArrayList, writes);
    QFETCH(int, status);
    Harness h; // no device: the lines are fed by hand
    // With the link offline, flashFirmware only loads the image; nothing is sent.
    if (imageSize)
        h.flasher.flashFirmware(h.dataFolder(), h.writeFirmware(pattern(imageSize, 1)));
    QCOMPARE(h.flasher.imageLoaded(), imageSize > 0);
    for (const QByteArray &line : lines)
        h.flasher.onBootText(line);
    QCOMPARE(h.rawWrites, writes);
    QCOMPARE(h.status, status);
    if (lines.first().startsWith("bootloader"))
        QCOMPARE(h.device, int(E::Device_Vesko7Boot));
    // The old-boot-loader timer runs exactly when a FLASH line was written.
    QCOMPARE(h.flasher.oldBootLoaderTimerActive(), !writes.isEmpty() && writes.first().contains("FLASH"));
    QVERIFY(h.messages.isEmpty());
}

void TstFlasher::dashSuccess_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("packets");
    QTest::addColumn<int>("reconnects");
    QTest::newRow("new boot loader") << QStringList{} << DashPackets << 0;
    QTest::newRow("old boot loader: no FLASHREADY, asks with TIMEOUT:0")
        << QStringList{"--boot", "old", "--old-boot-wait", "0.8"} << DashPackets << 0;
    QTest::newRow("BADCRC: packet 1 sent again")
        << QStringList{"--flash-fault", "badcrc:1"}
        << QStringList{DashPackets[0], DashPackets[1] + " fault=badcrc", DashPackets[1], DashPackets[2]} << 0;
    // Five timeouts on packet 1 follow packet 0, then packets 1 and 2 succeed; this row expects
    // one reconnect.
    QStringList fiveTimeouts{DashPackets[0]};
    for (int i = 0; i < 5; ++i)
        fiveTimeouts << DashPackets[1] + " fault=timeout";
    QTest::newRow("fifth TIMEOUT in a row: reconnect, the flash goes on")
        << QStringList{"--flash-fault", "timeout:1:5"} << (fiveTimeouts + DashPackets.mid(1)) << 1;
    // Boot-loader lines that reach the program over several reads.
    QTest::newRow("every text write split at every byte")
        << QStringList{"--split-text", "each:any:1000:2"} << DashPackets << 0;
    QTest::newRow("W and DONE written together, split inside DONE")
        << QStringList{"--split-text", "6:W:10:30"} << DashPackets << 0;
}

void TstFlasher::dashSuccess()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, packets);
    QFETCH(int, reconnects);
    Harness h;
    QVERIFY(h.startEmulator(QStringList{"--mode", "dash"} + args));
    QVERIFY(online(h, E::Device_Vesko7));
    // Version from the KeepOnline reply's parameter, before flashing.
    QCOMPARE(h.firmware, QStringLiteral("S1.15"));
    const QByteArray image = dashImage();
    QVERIFY(h.flasher.flashFirmware(h.dataFolder(), h.writeFirmware(image)));

    QTRY_VERIFY_WITH_TIMEOUT(!h.messages.isEmpty(), 20000);
    QCOMPARE(h.messages, QStringList{Flasher::SuccessText});
    QCOMPARE(h.progressShown, (QList<uint>{1, 41, 81, 100}));
    QCOMPARE(h.popUps, QStringList{Flasher::BootPopUpText});
    QCOMPARE(h.statusAtMessage, int(E::veskoOffline));
    QCOMPARE(h.reconnects, reconnects);
    QCOMPARE(h.listRefreshes, 1);
    // The image is released once the flash is over.
    QVERIFY(!h.flasher.imageLoaded());

    // On the wire: PrepareToFlash with the size, CONNECT and FLASH lines, the packets,
    // and the image the boot loader put together is the file.
    QVERIFY(h.commands().contains(QStringLiteral("13:100164")));
    QVERIFY(h.textReceived().startsWith(QByteArray("CONNECT\x07\r\n100164FLASH\x0b\r\n")));
    QCOMPARE(h.packets(), packets);
    QCOMPARE(h.writtenImage(), image);

    // The dash is back with its new firmware.
    h.device = E::Device_Vesko7;
    // The device is set back from the boot loader to the dash, because onKeepOnline sends nothing
    // while the device is the dash boot loader and the outgoing message is built from this device.
    h.enqueue(E::KeepOnline, 0);
    QTRY_COMPARE(h.firmware, QStringLiteral("S1.16"));
    QCOMPARE(h.status, int(E::veskoOnline));
}

// The fault names the packet at which the boot loader reports an error, so packet N gives N+1
// packets seen; the text after it selects the message.
void TstFlasher::dashErrors_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("packetsSeen");
    QTest::newRow("WRONG SERIALNUM") << "error:0:WRONG SERIALNUM" << Flasher::DashWrongSerialText << 1;
    QTest::newRow("TIMEOUT") << "error:1:TIMEOUT" << Flasher::DashTimeoutText << 2;
    QTest::newRow("any other") << "error:2:FLASH WRITE" << Flasher::DashOtherErrorText << 3;
}

void TstFlasher::dashErrors()
{
    QFETCH(QString, fault);
    QFETCH(QString, text);
    QFETCH(int, packetsSeen);
    Harness h;
    QVERIFY(h.startEmulator({"--mode", "dash", "--flash-fault", fault}));
    QVERIFY(online(h, E::Device_Vesko7));
    h.flasher.flashFirmware(h.dataFolder(), h.writeFirmware(dashImage()));

    QTRY_VERIFY_WITH_TIMEOUT(!h.messages.isEmpty(), 20000);
    QCOMPARE(h.messages, QStringList{text});
    QCOMPARE(h.progressShown.last(), 100u);
    QCOMPARE(h.statusAtMessage, int(E::veskoOffline));
    QVERIFY(!h.flasher.imageLoaded());
    QVERIFY(!h.flasher.flashingTimerActive());
    // Gives the Flasher time to send anything more, so the count below shows that nothing followed
    // the error.
    QTest::qWait(300);
    const QStringList seen = h.packets();
    QCOMPARE(seen.size(), packetsSeen); // nothing after the error
    QVERIFY(seen.last().endsWith(QLatin1String("fault=error")));
    QVERIFY(h.writtenImage().isEmpty());
}

void TstFlasher::watchdog_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("packetsSeen");
    QTest::newRow("dash never reaches its boot loader") << QStringList{"--mode", "dash", "--boot", "none"} << 0;
    QTest::newRow("PDM never reaches its boot loader") << QStringList{"--mode", "pdm", "--boot", "none"} << 0;
    QTest::newRow("dash boot loader falls silent mid-image")
        << QStringList{"--mode", "dash", "--flash-fault", "silence:1"} << 2;
    QTest::newRow("dash boot loader falls silent on the last packet")
        << QStringList{"--mode", "dash", "--flash-fault", "silence:2"} << 3;
}

// Checks that a boot loader going silent ends the flash with the link-lost message, both before
// the first packet and during the image.
void TstFlasher::watchdog()
{
    QFETCH(QStringList, args);
    QFETCH(int, packetsSeen);
    const bool pdm = args.contains(QStringLiteral("pdm"));
    Harness h;
    // Shorter intervals than the constructor's keep each row quick.
    h.flasher.setIntervals(600, 300);
    QVERIFY(h.startEmulator(args));
    QVERIFY(online(h, pdm ? E::Device_Ostrel : E::Device_Vesko7));
    // The PDM image needs the PDM kind in its file name.
    h.flasher.flashFirmware(h.dataFolder(), h.writeFirmware(pdm ? pdmImage() : dashImage(), pdm ? QStringLiteral("pdmFirmware") : QStringLiteral("firmware")));
    QTRY_VERIFY_WITH_TIMEOUT(!h.messages.isEmpty(), 10000);
    // Far from the end one silent period ends the flash; the last packet gets one more.
    if (packetsSeen > 0) {
        // Index size − 2 is the progress reported before the final 100. Silence on a middle packet
        // must end in under 1 s; silence on the last packet must last at least 1 s.
        const qint64 silent = h.messageAt - h.progressAt.at(h.progressShown.size() - 2);
        QVERIFY2(packetsSeen == 3 ? silent >= 1000 : silent < 1000, qPrintable(QString::number(silent)));
    }
    QCOMPARE(h.messages, QStringList{Flasher::LinkLostText});
    QCOMPARE(h.progressShown.last(), 100u);
    QCOMPARE(h.statusAtMessage, int(E::veskoOffline));
    QVERIFY(!h.flasher.imageLoaded());
    QCOMPARE(h.packets().size(), packetsSeen);
}

void TstFlasher::pdmSuccess_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("packets");
    QTest::newRow("clean") << QStringList{} << PdmPackets;
    QTest::newRow("bad CRC: packet 1 sent again")
        << QStringList{"--flash-fault", "badcrc:1"}
        << QStringList{PdmPackets[0], PdmPackets[1] + " fault=badcrc", PdmPackets[1], PdmPackets[2]};
    QTest::newRow("four time-outs in a row are retried")
        << QStringList{"--flash-fault", "timeout:2:4"}
        << (PdmPackets.mid(0, 2) + QStringList(4, PdmPackets[2] + " fault=timeout") + PdmPackets.mid(2));
}

void TstFlasher::pdmSuccess()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, packets);
    Harness h;
    QVERIFY(h.startEmulator(QStringList{"--mode", "pdm"} + args));
    QVERIFY(online(h, E::Device_Ostrel));
    QCOMPARE(h.firmware, QStringLiteral("P1.02"));
    const QByteArray image = pdmImage();
    h.flasher.flashFirmware(h.dataFolder(), h.writeFirmware(image, QStringLiteral("pdmFirmware")));

    QTRY_VERIFY_WITH_TIMEOUT(!h.messages.isEmpty(), 20000);
    QCOMPARE(h.messages, QStringList{Flasher::SuccessText});
    // For the PDM the progress values are 1, 49, 97, 100.
    QCOMPARE(h.progressShown, (QList<uint>{1, 49, 97, 100}));
    QCOMPARE(h.statusAtMessage, int(E::veskoOffline));
    QVERIFY(h.busyHidden >= 2); // ReadyToFlash and the end
    QCOMPARE(h.reconnects, 0);

    // PrepareToFlash to the PDM, the boot loader's serial request, PrepareToFlash to the
    // boot loader, then the packets; the assembled image is the file.
    const QStringList cmds = h.commands();
    // Command 13 with the PDM image size 46,168. It must appear, then 36:0 must appear after it,
    // then command 13 must appear again after that.
    const qsizetype first = cmds.indexOf(QStringLiteral("13:46168"));
    QVERIFY(first >= 0);
    QVERIFY(cmds.indexOf(QStringLiteral("36:0"), first) > first);
    QVERIFY(cmds.indexOf(QStringLiteral("13:46168"), first + 1) > cmds.indexOf(QStringLiteral("36:0"), first));
    QCOMPARE(h.packets(), packets);
    QCOMPARE(h.writtenImage(), image);

    // The PDM is back with its new firmware.
    h.enqueue(E::KeepOnline, 0);
    QTRY_COMPARE(h.firmware, QStringLiteral("P1.03"));
    QCOMPARE(h.device, int(E::Device_Ostrel));
}

void TstFlasher::pdmFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("packetsSeen");
    QTest::addColumn<int>("reconnects");
    // Packet 0 plus five timed-out tries of packet 1 make six packets, with one reconnect.
    QTest::newRow("fifth time-out in a row") << "timeout:1:5" << Flasher::LinkLostText << 6 << 1;
    QTest::newRow("abort") << "abort:1" << Flasher::PdmAbortText << 2 << 0;
    // Error codes 0 to 6 in order; codes 2, 5 and 6 share the text for other errors.
    const QStringList codeTexts{Flasher::PdmBadFirmwareText, Flasher::PdmWrongSerialText, Flasher::PdmOtherErrorText,
                                Flasher::PdmTimeoutErrorText, Flasher::PdmSettingsSizeText,
                                Flasher::PdmOtherErrorText, Flasher::PdmOtherErrorText};
    // Each code is reported at packet 1, so two packets are seen.
    for (int code = 0; code < codeTexts.size(); ++code)
        QTest::addRow("error code %d", code) << QStringLiteral("error:1:%1").arg(code) << codeTexts[code] << 2 << 0;
}

void TstFlasher::pdmFailures()
{
    QFETCH(QString, fault);
    QFETCH(QString, text);
    QFETCH(int, packetsSeen);
    QFETCH(int, reconnects);
    Harness h;
    QVERIFY(h.startEmulator({"--mode", "pdm", "--flash-fault", fault}));
    QVERIFY(online(h, E::Device_Ostrel));
    h.flasher.flashFirmware(h.dataFolder(), h.writeFirmware(pdmImage(), QStringLiteral("pdmFirmware")));

    QTRY_VERIFY_WITH_TIMEOUT(!h.messages.isEmpty(), 20000);
    QCOMPARE(h.messages, QStringList{text});
    QCOMPARE(h.progressShown.first(), 1u);
    QCOMPARE(h.progressShown.last(), 100u);
    QCOMPARE(h.reconnects, reconnects);
    QVERIFY(!h.flasher.imageLoaded());
    QVERIFY(!h.flasher.flashingTimerActive());
    QTest::qWait(500); // nothing more goes out, also after the link comes back
    QCOMPARE(h.packets().size(), packetsSeen);
    QVERIFY(h.writtenImage().isEmpty());
    // The result is reported once, even if the link comes back afterwards.
    QCOMPARE(h.messages.size(), 1);
}

// size ≥ 0 writes a file of that size; −1 uses a name whose file is never written; −2 uses a path
// outside the name form; −3 and −4 use the other device's image.
void TstFlasher::refusedFiles_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("size"); // -1: no such file
    QTest::addColumn<QString>("text");
    QTest::newRow("missing file") << "dash" << -1 << Flasher::FileMissingText;
    QTest::newRow("dash file of its header only") << "dash" << 164 << Flasher::FileTooSmallText;
    QTest::newRow("PDM file of its header only") << "pdm" << 112 << Flasher::FileTooSmallText;
    QTest::newRow("empty file") << "pdm" << 0 << Flasher::FileTooSmallText;
    QTest::newRow("name outside the firmware grammar") << "dash" << -2 << Flasher::FileMissingText;
    QTest::newRow("a dash file for the PDM") << "pdm" << -3 << Flasher::WrongDeviceText;
    QTest::newRow("a PDM file for the dash") << "dash" << -4 << Flasher::WrongDeviceText;
}

// Every refused file must leave the link online, with no PrepareToFlash command and no boot-loader
// text sent.
void TstFlasher::refusedFiles()
{
    QFETCH(QString, mode);
    QFETCH(int, size);
    QFETCH(QString, text);
    Harness h;
    QVERIFY(h.startEmulator({"--mode", mode}));
    // An image loaded earlier while offline: nothing was sent, and it is not reused.
    h.flasher.flashFirmware(h.dataFolder(), h.writeFirmware(dashImage()));
    QVERIFY(h.flasher.imageLoaded());
    QVERIFY(h.messages.isEmpty());
    QVERIFY(online(h, mode == QLatin1String("pdm") ? E::Device_Ostrel : E::Device_Vesko7));

    // A name in the cache's form whose file is never written.
    QString name = QStringLiteral("firmware_S1.16_1_2026-01-01_00000000000000000000000000000000_gone.bin");
    const bool pdm = mode == QLatin1String("pdm");
    if (size >= 0)
        name = h.writeFirmware(pattern(size, 5), pdm ? QStringLiteral("pdmFirmware") : QStringLiteral("firmware"));
    else if (size == -3)
        name = h.writeFirmware(dashImage());
    else if (size == -4)
        name = h.writeFirmware(pdmImage(), QStringLiteral("pdmFirmware"));
    else if (size == -2) {
        QFile f(h.dataFolder() + QStringLiteral("x.bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dashImage());
        f.close();
        // The path leaves the data folder and comes back into it, so the file exists but the name
        // does not follow the firmware form.
        name = QStringLiteral("../") + QFileInfo(h.dir.path()).fileName() + QStringLiteral("/x.bin");
    }
    QVERIFY(!h.flasher.flashFirmware(h.dataFolder(), name));
    QCOMPARE(h.messages, QStringList{text});
    QVERIFY(!h.flasher.imageLoaded());
    QVERIFY(!h.flasher.flashingTimerActive());
    QTest::qWait(600);
    // No command 13 may have reached the emulator.
    for (const QString &c : h.commands())
        QVERIFY2(!c.startsWith(QLatin1String("13:")), qPrintable(c));
    QVERIFY(h.textReceived().isEmpty());
    QCOMPARE(h.status, int(E::veskoOnline));
}

void TstFlasher::strayFlashRepliesSendNothing()
{
    // Flashing replies from a PDM in normal operation never make raw packets go into
    // the framed link, even with an image loaded.
    Harness h;
    QVERIFY(h.startEmulator({"--mode", "pdm", "--boot", "none"}));
    QVERIFY(online(h, E::Device_Ostrel));
    const QByteArray image = pdmImage();
    h.flasher.flashFirmware(h.dataFolder(), h.writeFirmware(image, QStringLiteral("pdmFirmware")));
    QVERIFY(h.flasher.imageLoaded());
    // The emulator's input command sends each flashing reply, with the image size as its
    // parameter, while the PDM is in normal operation.
    for (int command : {E::ReadyToFlash, E::FlashPacketVerify, E::FlashPacketTimeout, E::FlashPacketBadCrc})
        h.emu.proc.write(QStringLiteral("send cmd %1 %2\n").arg(command).arg(image.size()).toLatin1());
    // Allows time for any raw packet or text to reach the emulator before checking.
    QTest::qWait(800);
    QVERIFY(h.textReceived().isEmpty());
    QCOMPARE(h.status, int(E::veskoOnline));
    QVERIFY(h.messages.isEmpty());
    QVERIFY(h.flasher.imageLoaded());
}

void TstFlasher::bootLoaderLineSplitAtEveryByte()
{
    // The boot loader's introduction, 141 bytes with its line end, cut once at byte
    // 1, then at byte 2, ... up to 140, the rest 10 ms later: each one is answered.
    Harness h;
    QVERIFY(h.startEmulator({"--mode", "dash"}));
    QVERIFY(online(h, E::Device_Vesko7));
    // 64 bytes give 128 upper-case hex characters, so the line is 11 + 128 = 139 bytes.
    const QByteArray hash = pattern(64, 5).toHex().toUpper();
    const QByteArray line = "bootloader:" + hash;
    const int cuts = int(line.size()) + 1; // the positions inside line + CR LF
    // Asks the emulator to cut the next bootloader lines at successive positions, one per line
    // sent.
    h.emu.control("split-text sweep bootloader " + QByteArray::number(cuts) + " 10");
    // Sends one line per cut position, so every cut is tried once.
    for (int i = 0; i < cuts; ++i)
        h.emu.control("send text " + line);
    const QByteArray connect("CONNECT\x07\r\n");
    // One CONNECT per line proves that each split line was put back together and answered.
    QTRY_COMPARE_WITH_TIMEOUT(h.textReceived().count(connect), qsizetype(cuts), 10000);
    QCOMPARE(h.textReceived(), connect.repeated(cuts));
    // The hash from the line is stored as the serial hash text.
    QCOMPARE(h.serialHash, QString::fromLatin1(hash));
    QCOMPARE(h.device, int(E::Device_Vesko7Boot));
}

// No GUI application is needed; the QCoreApplication event loop drives the sockets and timers.
QTEST_GUILESS_MAIN(TstFlasher)
#include "tst_flasher.moc"
