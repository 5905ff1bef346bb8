// Cross-check of two independent framings: messages built by our codec go over
// loopback TCP to the Python device emulator, and what it answers must come out of
// our receive state machine as the expected messages, also under injected faults.
#include "DeviceBlocks.h"
#include "Gzip.h"
#include "OutgoingMessage.h"
#include "PacketHeader.h"
#include "ReceiveParser.h"
#include "LinkEmulator.h"
#include "TestSupport.h"
#include "Tools.h"
#include "VeskoEnums.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

using E = VeskoEnums;

// One emulator process, one connection to it and our parser on its replies.
class Peer
{
public:
    // The clock started here is the parser's only time base: every feed and expire in collect is
    // stamped with clock.elapsed().
    bool start(const QStringList &args)
    {
        if (!emu.start(args))
            return false;
        socket.connectToHost(QStringLiteral("127.0.0.1"), emu.port);
        clock.start();
        return socket.waitForConnected(5000);
    }

    // Sends one text control line to the emulator, such as "fault stall d8" or "live off", which
    // changes how it answers later messages.
    void control(const QByteArray &line) { emu.control(line); }

    // Builds the message from the peer's current ctx, so tests change ctx fields before sending.
    // Only the header bytes are returned; dashConnectSequence looks for them in the emulator's
    // frame log.
    QByteArray send(unsigned action, unsigned type, unsigned parameter)
    {
        const OutgoingMessage m = buildOutgoingMessage(ctx, action, type, parameter);
        const QByteArray wire = m.headerBytes() + (m.isData ? m.payload : QByteArray());
        socket.write(wire);
        socket.waitForBytesWritten(1000);
        return m.headerBytes();
    }

    // Feeds replies to the parser until `done` says so or the time is up.
    QList<RxEvent> collect(const std::function<bool(const QList<RxEvent> &)> &done, int timeoutMs = 5000)
    {
        QList<RxEvent> got;
        QElapsedTimer t;
        t.start();
        while (!done(got) && t.elapsed() < timeoutMs) {
            // Each wait is at most 50 ms, cut to the time left before the parser's next deadline
            // but never under 1 ms. A gap or payload timeout is therefore reported close to when
            // it falls due.
            int wait = 50;
            if (auto d = parser.nextDeadline())
                wait = int(std::clamp<qint64>(*d - clock.elapsed(), 1, 50));
            // Bytes already buffered are fed without waiting. All bytes read in one pass are fed
            // together, so several frames can arrive in one feed.
            if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(wait))
                got += parser.feed(socket.readAll(), clock.elapsed());
            // expire runs on every pass, including passes with no new bytes, so timeouts are
            // reported while the line is silent.
            got += parser.expire(clock.elapsed());
        }
        // Returns every event gathered, including any that arrived after the stopping one in the
        // same read.
        return got;
    }

    QList<RxEvent> until(RxEvent::Kind kind, int type, int timeoutMs = 5000)
    {
        // A type of -1 matches any dataOrCommand of the given kind.
        return collect([=](const QList<RxEvent> &ev) {
            for (const RxEvent &e : ev)
                if (e.kind == kind && (type < 0 || e.header.dataOrCommand == type))
                    return true;
            return false;
        }, timeoutMs);
    }

    QByteArray frameLog() const
    {
        // An unreadable log gives an empty array, so a contains check simply stays false until the
        // file exists.
        QFile f(emu.logPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    LinkTest::Emulator emu;
    QTcpSocket socket;
    ReceiveParser parser;
    QElapsedTimer clock;
    // Positional defaults: online, the dash device, firmware S1.15 and zero-filled dash and PDM
    // blocks of full size. Tests change single fields before sending.
    OutgoingContext ctx{E::veskoOnline, E::Device_Vesko7, 0, QStringLiteral("S1.15"),
                        QByteArray(DashBlock::Size, '\0'), QByteArray(PdmBlock::Size, '\0'), {}, {}, 0};
};

// Returns the first match or nullptr. The pointer stays valid only while the list it points into
// is alive and unchanged.
const RxEvent *find(const QList<RxEvent> &ev, RxEvent::Kind kind, int type = -1)
{
    for (const RxEvent &e : ev)
        if (e.kind == kind && (type < 0 || e.header.dataOrCommand == type))
            return &e;
    return nullptr;
}
// The result points into the list: a temporary list would leave it dangling.
const RxEvent *find(QList<RxEvent> &&, RxEvent::Kind, int = -1) = delete;

// Renders events as short codes for comparisons and failure messages: C plus the type for a
// command, D type:size for data, X for a bad payload CRC, B for a bad header, G for a header gap
// timeout, T for a payload timeout. Other kinds are left out.
QStringList kinds(const QList<RxEvent> &ev)
{
    QStringList r;
    for (const RxEvent &e : ev) {
        switch (e.kind) {
        case RxEvent::Command: r << QStringLiteral("C%1").arg(e.header.dataOrCommand); break;
        case RxEvent::Data: r << QStringLiteral("D%1:%2").arg(e.header.dataOrCommand).arg(e.bytes.size()); break;
        case RxEvent::PayloadCrcBad: r << QStringLiteral("X%1").arg(e.header.dataOrCommand); break;
        case RxEvent::BadHeader: r << QStringLiteral("B"); break;
        case RxEvent::HeaderGapTimeout: r << QStringLiteral("G"); break;
        case RxEvent::PayloadTimeout: r << QStringLiteral("T%1").arg(e.header.dataOrCommand); break;
        default: break;
        }
    }
    return r;
}

// A zero dash block with four fixed bytes at the start of the extra section, so that it differs
// from an all-zero block.
QByteArray dashBlockWithMarker()
{
    QByteArray b(DashBlock::Size, '\0');
    b[DashBlock::ExtraOffset + 0] = char(0x00);
    b[DashBlock::ExtraOffset + 1] = char(0x90);
    b[DashBlock::ExtraOffset + 2] = char(0x80);
    b[DashBlock::ExtraOffset + 3] = char(0x70);
    return b;
}

} // namespace

class TstEmulatorLink : public QObject
{
    Q_OBJECT
private slots:
    void dashConnectSequence();
    void settingsBlocks_data();
    void settingsBlocks();
    void sectionUploadThenSyncMatches();
    void pdmPassword();
    void faults_data();
    void faults();
    void logDownload_data();
    void logDownload();
    void pdmLiveData_data();
    void pdmLiveData();
    void pdmLiveSwitch();
    void gpsAndLogAnswers_data();
    void gpsAndLogAnswers();
    void resendRequests();
    void closeSilenceAndReconnect();
};

void TstEmulatorLink::dashConnectSequence()
{
    Peer peer;
    QVERIFY(peer.start({"--mode", "dash", "--serial", "777", "--board-rev", "3"}));
    // KeepOnline with veskoOnline as its parameter is the first exchange. The reply must name the
    // dash as sender, and its parameter holds the four firmware characters.
    const QByteArray sent = peer.send(E::CommandMessage, E::KeepOnline, E::veskoOnline);
    QList<RxEvent> ev = peer.until(RxEvent::Command, E::KeepOnline);
    const RxEvent *keep = find(ev, RxEvent::Command, E::KeepOnline);
    QVERIFY(keep);
    QCOMPARE(keep->header.sender, uint8_t(E::Device_Vesko7));
    // Firmware version bytes in header order: S, 1, 1, 5.
    QCOMPARE(QByteArray::fromRawData(reinterpret_cast<const char *>(&keep->header.parameter), 4), QByteArray("S115"));

    peer.send(E::CommandMessage, E::SerialHashRequest, 0);
    ev = peer.until(RxEvent::Data, E::VeskoSerialNumData);
    const RxEvent *serial = find(ev, RxEvent::Data, E::VeskoSerialNumData);
    QVERIFY(serial);
    QCOMPARE(serial->bytes.size(), 64);
    // The serial data reply is 64 bytes long. Its parameter echoes --serial 777 and its extraByte
    // echoes --board-rev 3.
    QCOMPARE(serial->header.parameter, 777u);
    QCOMPARE(serial->header.extraByte, uint8_t(3));

    // The emulator logged exactly the bytes we sent.
    QTRY_VERIFY(peer.frameLog().contains("H=" + sent.toHex()));
}

void TstEmulatorLink::settingsBlocks_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("deviceId");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::newRow("dash, 28,876 bytes after the filler") << QStringList{"--mode", "dash"} << int(E::Device_Vesko7)
                                                         << int(E::AllData) << DashBlock::Size;
    QTest::newRow("dash, old 16,588-byte block")
        << QStringList{"--mode", "dash", "--block-size", "16588", "--firmware", "S0.94"} << int(E::Device_Vesko7)
        << int(E::AllData) << DashBlock::OldSize;
    QTest::newRow("PDM, 40,960 bytes, no filler") << QStringList{"--mode", "pdm"} << int(E::Device_Ostrel)
                                                  << int(E::PdmCommonSettings) << PdmBlock::Size;
}

void TstEmulatorLink::settingsBlocks()
{
    QFETCH(QStringList, args);
    QFETCH(int, deviceId);
    QFETCH(int, type);
    QFETCH(int, size);
    Peer peer;
    QVERIFY(peer.start(args));
    // The device id in ctx picks the block the codec uses. GetSettings must be answered by a data
    // message of the row's type whose size is the full block size.
    peer.ctx.deviceId = deviceId;
    peer.send(E::CommandMessage, E::GetSettings, 0);
    const QList<RxEvent> ev = peer.until(RxEvent::Data, type);
    const RxEvent *block = find(ev, RxEvent::Data, type);
    QVERIFY2(block, qPrintable(kinds(ev).join(' ')));
    QCOMPARE(block->bytes.size(), size);
    // The first four bytes, read little-endian, must equal the device CRC over the remaining Size
    // - 4 bytes of the PDM block.
    if (type == E::PdmCommonSettings) // the PDM block carries its own CRC over bytes 4..
        QCOMPARE(quint32(uchar(block->bytes[0]) | uchar(block->bytes[1]) << 8 | uchar(block->bytes[2]) << 16
                         | quint32(uchar(block->bytes[3])) << 24),
                 Tools::calcCrc32(block->bytes.constData() + 4, PdmBlock::Size - 4));
}

void TstEmulatorLink::sectionUploadThenSyncMatches()
{
    // Our gzip and CRCs against the emulator's: a changed common section makes the sync
    // check fail, uploading the section makes it match.
    Peer peer;
    QVERIFY(peer.start({"--mode", "dash"}));
    peer.ctx.dashBlock = dashBlockWithMarker();
    // One changed common byte makes our block differ from the emulator's, so the first sync check
    // is expected to answer with parameter 0.
    peer.ctx.dashBlock[DashBlock::CommonOffset + 10] = 'Q';

    peer.send(E::CommandMessage, E::CheckSettingsSync, 1234);
    QList<RxEvent> ev = peer.until(RxEvent::Command, E::CheckSettingsSync);
    QVERIFY(find(ev, RxEvent::Command, E::CheckSettingsSync));
    QCOMPARE(find(ev, RxEvent::Command, E::CheckSettingsSync)->header.parameter, 0u);

    // Uploading only the common section, built from our block, must be answered with VerifiedOk.
    // The same sync check is then expected to answer with parameter 1, so our gzip and CRCs agree
    // with the emulator's.
    peer.send(E::FlashData, E::CommonSettingsData, 0);
    ev = peer.until(RxEvent::Command, E::VerifiedOk);
    QVERIFY2(find(ev, RxEvent::Command, E::VerifiedOk), qPrintable(kinds(ev).join(' ')));

    peer.send(E::CommandMessage, E::CheckSettingsSync, 1234);
    ev = peer.until(RxEvent::Command, E::CheckSettingsSync);
    QVERIFY(find(ev, RxEvent::Command, E::CheckSettingsSync));
    QCOMPARE(find(ev, RxEvent::Command, E::CheckSettingsSync)->header.parameter, 1u);
}

void TstEmulatorLink::pdmPassword()
{
    Peer peer;
    QVERIFY(peer.start({"--mode", "pdm", "--pdm-password", "abc"}));
    peer.ctx.deviceId = E::Device_Ostrel;
    peer.send(E::CommandMessage, E::GetSettings, 0);
    // Without a digest in our block, GetSettings to a password-protected PDM is answered with
    // SettingsPasswordBad, parameter 0, and no block.
    QList<RxEvent> ev = peer.until(RxEvent::Command, E::SettingsPasswordBad);
    QVERIFY2(find(ev, RxEvent::Command, E::SettingsPasswordBad), qPrintable(kinds(ev).join(' ')));
    QCOMPARE(find(ev, RxEvent::Command, E::SettingsPasswordBad)->header.parameter, 0u);

    // With the digest of the right password in our block, GetSettings carries it.
    peer.ctx.pdmBlock[PdmBlock::PasswordFlagByte] = char(0x80);
    peer.ctx.pdmBlock.replace(PdmBlock::PasswordDigestOffset, PdmBlock::PasswordDigestSize,
                              QCryptographicHash::hash("abc", QCryptographicHash::Sha512));
    peer.send(E::CommandMessage, E::GetSettings, 0);
    ev = peer.until(RxEvent::Data, E::PdmCommonSettings);
    QVERIFY2(find(ev, RxEvent::Data, E::PdmCommonSettings), qPrintable(kinds(ev).join(' ')));
}

void TstEmulatorLink::faults_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<int>("command"); // sent after the fault is armed
    QTest::addColumn<QStringList>("expected");
    // Expected lists use the codes from kinds. Leading garbage must be skipped so that only the
    // GetTrip reply, C33, comes out.
    QTest::newRow("garbage before a header") << QByteArray("fault garbage") << int(E::GetTrip) << QStringList{"C33"};
    // Well inside and well beyond the 50 ms a header may pause, so that a loaded
    // machine's late reads do not move a case across the line (the line itself is
    // tested on the parser's own clock).
    QTest::newRow("header split, 5 ms") << QByteArray("fault split5") << int(E::GetTrip) << QStringList{"C33"};
    QTest::newRow("header split, 500 ms") << QByteArray("fault split500") << int(E::GetTrip) << QStringList{"G"};
    // The emulator puts two frames in one write. The parser must split them into the command reply
    // and a 4096-byte type 7 data message.
    QTest::newRow("two frames in one write") << QByteArray("fault pair any 2") << int(E::GetLogFile)
                                             << QStringList{"C27", "D7:4096"};
    // A bad header CRC must give one B event and no command.
    QTest::newRow("bad header CRC") << QByteArray("fault bad-header-crc") << int(E::GetTrip) << QStringList{"B"};
    // "d8" aims the fault at data type 8, the reply to SerialHashRequest. A corrupted payload
    // gives X8 and a stalled one gives T8.
    QTest::newRow("bad payload CRC") << QByteArray("fault bad-payload-crc d8") << int(E::SerialHashRequest)
                                     << QStringList{"X8"};
    QTest::newRow("stalled payload") << QByteArray("fault stall d8") << int(E::SerialHashRequest)
                                     << QStringList{"T8"};
}

void TstEmulatorLink::faults()
{
    QFETCH(QByteArray, fault);
    QFETCH(int, command);
    QFETCH(QStringList, expected);
    Peer peer;
    QVERIFY(peer.start({"--mode", "dash"}));
    // The 100 ms pause lets the emulator apply the control line before the command reaches it.
    peer.control(fault);
    QTest::qWait(100);
    peer.send(E::CommandMessage, uint8_t(command), 0);
    // (a stalled payload is judged when its pace window of 6 s ends)
    QList<RxEvent> ev = peer.collect([&](const QList<RxEvent> &got) { return kinds(got).size() >= expected.size(); },
                                     20000);
    QCOMPARE(kinds(ev), expected);
    // The link goes on: the next exchange is clean.
    peer.send(E::CommandMessage, E::KeepOnline, 1);
    ev = peer.until(RxEvent::Command, E::KeepOnline);
    QVERIFY(find(ev, RxEvent::Command, E::KeepOnline));
}

void TstEmulatorLink::logDownload_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QByteArray>("fault");
    QTest::newRow("offset protocol (build 115), bad chunk CRC")
        << QStringLiteral("S1.15") << QByteArray("fault bad-payload-crc d7");
    QTest::newRow("size protocol (build 114), bad chunk CRC")
        << QStringLiteral("S1.14") << QByteArray("fault bad-payload-crc d7");
    QTest::newRow("offset protocol, stalled chunk") << QStringLiteral("S1.15") << QByteArray("fault stall d7");
}

void TstEmulatorLink::logDownload()
{
    QFETCH(QString, firmware);
    QFETCH(QByteArray, fault);
    // S1.15 uses the offset protocol, where each chunk's parameter is the byte count held after
    // it. S1.14 uses the size protocol, where every chunk carries the file total.
    const bool offsets = firmware == QLatin1String("S1.15");
    Peer peer;
    // A 10000-byte log sent in 3000-byte chunks. Requiring a total above 6000 means at least three
    // chunks, so the faulted one is not the only one.
    QVERIFY(peer.start({"--mode", "dash", "--firmware", firmware, "--log-size", "10000", "--log-chunk", "3000"}));
    peer.control(fault);
    QTest::qWait(100);
    peer.send(E::CommandMessage, E::GetLogFile, 1);
    QList<RxEvent> ev = peer.until(RxEvent::Command, E::GetLogFile);
    const RxEvent *reply = find(ev, RxEvent::Command, E::GetLogFile);
    QVERIFY(reply);
    const uint32_t total = reply->header.parameter;
    QVERIFY(total > 6000);

    QByteArray file;
    int badChunks = 0;
    // At most 20 rounds, each waiting for one chunk, one bad CRC or one timeout on LogFileData.
    for (int round = 0; round < 20 && uint32_t(file.size()) < total; ++round) {
        ev += peer.collect([](const QList<RxEvent> &got) {
            return find(got, RxEvent::Data, E::LogFileData) || find(got, RxEvent::PayloadCrcBad, E::LogFileData)
                || find(got, RxEvent::PayloadTimeout, E::LogFileData);
        }, 20000);
        // ev holds only this round's events, because it is cleared at the end of every round. A
        // chunk from an earlier round cannot match here.
        if (find(ev, RxEvent::PayloadCrcBad, E::LogFileData) || find(ev, RxEvent::PayloadTimeout, E::LogFileData)) {
            // The program asks again from the bytes it holds.
            ++badChunks;
            peer.send(E::CommandMessage, E::LogPacketCrcBAD, uint32_t(file.size()));
        } else if (const RxEvent *chunk = find(ev, RxEvent::Data, E::LogFileData)) {
            // For example, under the offset protocol the first good 3000-byte chunk carries 3000.
            // Under the size protocol it carries the total.
            QCOMPARE(chunk->header.parameter, offsets ? uint32_t(file.size() + chunk->bytes.size()) : total);
            file += chunk->bytes;
            // Acknowledging with the new byte count asks for the next chunk.
            peer.send(E::CommandMessage, E::LogPacketVerify, uint32_t(file.size()));
        } else {
            QFAIL("no log chunk");
        }
        ev.clear();
    }
    // The fault hits exactly one chunk. The bytes asked for again must still complete the file,
    // which is qCompress data that inflates to the 10000-byte log.
    QCOMPARE(badChunks, 1);
    QCOMPARE(uint32_t(file.size()), total);
    QCOMPARE(qUncompress(file).size(), 10000);
}

void TstEmulatorLink::pdmLiveData_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("400 bytes") << 400;
    QTest::newRow("399 bytes") << 399;
}

void TstEmulatorLink::pdmLiveData()
{
    QFETCH(int, size);
    Peer peer;
    // The emulator sends live blocks of the row's size every 20 ms once asked.
    QVERIFY(peer.start({"--mode", "pdm", "--live-size", QString::number(size), "--live-interval", "20"}));
    peer.ctx.deviceId = E::Device_Ostrel;
    peer.send(E::CommandMessage, E::PdmStartRealTimeDataLoop, 1);
    const QList<RxEvent> ev = peer.collect([](const QList<RxEvent> &got) {
        int n = 0;
        for (const RxEvent &e : got)
            n += e.kind == RxEvent::Data;
        return n >= 3;
    });
    int n = 0;
    for (const RxEvent &e : ev) {
        if (e.kind != RxEvent::Data)
            continue;
        ++n;
        // Each data event must be a PDM real-time block of exactly the configured size, with the
        // PDM as sender.
        QCOMPARE(e.header.dataOrCommand, uint8_t(E::PdmRealtimeData_MessageType));
        QCOMPARE(e.bytes.size(), size);
        QCOMPARE(e.header.sender, uint8_t(E::Device_Ostrel));
    }
    QVERIFY(n >= 3);
}

// "live off" stops the blocks and ignores start requests while the link stays
// up; "live on" resumes them, since the program had asked.
void TstEmulatorLink::pdmLiveSwitch()
{
    Peer peer;
    QVERIFY(peer.start({"--mode", "pdm", "--live-interval", "20"}));
    peer.ctx.deviceId = E::Device_Ostrel;
    auto liveCount = [](const QList<RxEvent> &ev) {
        return int(std::count_if(ev.begin(), ev.end(), [](const RxEvent &e) { return e.kind == RxEvent::Data; }));
    };
    peer.send(E::CommandMessage, E::PdmStartRealTimeDataLoop, 1);
    QVERIFY(liveCount(peer.collect([&](const QList<RxEvent> &ev) { return liveCount(ev) >= 2; })) >= 2);

    peer.control("live off");
    // Collects for 150 ms and discards the result, so blocks already on their way do not count
    // against "live off".
    peer.collect([](const QList<RxEvent> &) { return false; }, 150); // what was on its way
    peer.send(E::CommandMessage, E::PdmStartRealTimeDataLoop, 1);
    peer.send(E::CommandMessage, E::KeepOnline, 0);
    // For 300 ms no live block may come, although a start request was sent, while KeepOnline must
    // still be answered.
    const QList<RxEvent> quiet = peer.collect([](const QList<RxEvent> &) { return false; }, 300);
    QCOMPARE(liveCount(quiet), 0);
    QVERIFY2(find(quiet, RxEvent::Command, E::KeepOnline), "the link stays up");

    peer.control("live on");
    // After "live on" the blocks resume without a new start request from the test.
    QVERIFY(liveCount(peer.collect([&](const QList<RxEvent> &ev) { return liveCount(ev) >= 2; })) >= 2);
}

void TstEmulatorLink::gpsAndLogAnswers_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("expected"); // header bytes 16.. or the payload

    // Twelve bytes: the three --start-line values as little-endian signed 32-bit integers, the
    // form the answer carries in header bytes 16..27.
    QByteArray line(12, '\0');
    qToLittleEndian<qint32>(-553012345, line.data());
    qToLittleEndian<qint32>(-373054321, line.data() + 4);
    qToLittleEndian<qint32>(-9050, line.data() + 8);
    QTest::newRow("start line west and south") << QStringList{"--start-line=-553012345,-373054321,-9050"}
                                               << int(E::StartLineCalibration) << line;
    // With no reference lap the answer is one zero byte; with --ref-lap-error it is one byte 0x81.
    QTest::newRow("no reference lap") << QStringList{} << int(E::GetRefLap) << QByteArray(1, '\0');
    QTest::newRow("reference lap error") << QStringList{"--ref-lap-error"} << int(E::GetRefLap)
                                         << QByteArray(1, char(0x81));
    // "LAP" is replaced at run time by the path emu.writeBlock returns for a file holding these
    // bytes. The answer's payload must qUncompress to them.
    QTest::newRow("reference lap kept") << QStringList{"--ref-lap", "LAP"} << int(E::GetRefLap)
                                        << QByteArray("lap record bytes");
    QByteArray fill;
    for (int percent : {0, 50, 12})
        fill += char(percent);
    // The list answer is read as 9-byte records whose first byte is the fill percentage. The first
    // two expected values come from --log-fill.
    QTest::newRow("log fill") << QStringList{"--log-fill", "0,50"} << int(E::GetLogFilesList) << fill;
}

void TstEmulatorLink::gpsAndLogAnswers()
{
    QFETCH(QStringList, args);
    QFETCH(int, command);
    QFETCH(QByteArray, expected);
    Peer peer;
    const int lapArg = int(args.indexOf("LAP"));
    if (lapArg >= 0)
        args[lapArg] = peer.emu.writeBlock(expected);
    QVERIFY(peer.start(QStringList{"--mode", "dash"} + args));
    peer.send(E::CommandMessage, unsigned(command), 0);
    // StartLineCalibration is answered with a command whose digest field carries the values, so it
    // is checked apart from the data answers.
    if (command == E::StartLineCalibration) {
        const QList<RxEvent> answers = peer.until(RxEvent::Command, command);
        const RxEvent *answer = find(answers, RxEvent::Command, command);
        QVERIFY(answer);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(answer->header.passwordHash.data()), 12), expected);
        return;
    }
    const QList<RxEvent> ev = peer.until(RxEvent::Data, -1);
    const RxEvent *data = find(ev, RxEvent::Data);
    QVERIFY(data);
    if (command == E::GetLogFilesList) {
        QByteArray percents;
        for (qsizetype i = 0; i < data->bytes.size(); i += 9)
            percents += data->bytes[i];
        QCOMPARE(percents, expected);
    } else if (expected.size() > 1) {
        QCOMPARE(qUncompress(data->bytes), expected);
    } else {
        QCOMPARE(data->bytes, expected);
    }
}

void TstEmulatorLink::resendRequests()
{
    Peer peer;
    QVERIFY(peer.start({"--mode", "dash"}));
    // With this control line the emulator is expected to answer three uploads with
    // AskResendPrevPacket and parameter 2, then accept the fourth with VerifiedOk.
    peer.control("resend 3 2");
    QTest::qWait(100);
    QStringList got;
    for (int i = 0; i < 3; ++i) {
        peer.send(E::FlashData, E::SkinsPosData, 0);
        const QList<RxEvent> ev = peer.until(RxEvent::Command, E::AskResendPrevPacket);
        const RxEvent *ask = find(ev, RxEvent::Command, E::AskResendPrevPacket);
        QVERIFY(ask);
        got << QString::number(ask->header.parameter);
    }
    QCOMPARE(got, (QStringList{"2", "2", "2"}));
    peer.send(E::FlashData, E::SkinsPosData, 0);
    const QList<RxEvent> ev = peer.until(RxEvent::Command, E::VerifiedOk);
    QVERIFY(find(ev, RxEvent::Command, E::VerifiedOk));
}

void TstEmulatorLink::closeSilenceAndReconnect()
{
    Peer peer;
    QVERIFY(peer.start({"--mode", "pdm"}));
    peer.ctx.deviceId = E::Device_Ostrel;

    peer.control("silence on");
    QTest::qWait(100);
    peer.send(E::CommandMessage, E::KeepOnline, 0);
    // While silenced, KeepOnline gets no answer within 800 ms, so until returns an empty list.
    QVERIFY(peer.until(RxEvent::Command, E::KeepOnline, 800).isEmpty());
    peer.control("silence off");
    QTest::qWait(100);
    peer.send(E::CommandMessage, E::KeepOnline, 0);
    const QList<RxEvent> answers = peer.until(RxEvent::Command, E::KeepOnline);
    QVERIFY(find(answers, RxEvent::Command, E::KeepOnline));

    // An abrupt close is seen as a reset by the peer; a new connection is served.
    const quint16 port = peer.socket.peerPort();
    peer.control("close");
    QTRY_COMPARE_WITH_TIMEOUT(peer.socket.state(), QAbstractSocket::UnconnectedState, 5000);
    // The emulator's close must be seen as the remote host closing the connection.
    QCOMPARE(peer.socket.error(), QAbstractSocket::RemoteHostClosedError);
    // Resetting the parser drops any partial frame from the old connection before the new one is
    // fed.
    peer.parser.reset();
    peer.socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    QVERIFY(peer.socket.waitForConnected(5000));
    peer.send(E::CommandMessage, E::DeviceSerialNum, 0);
    const QList<RxEvent> ev = peer.until(RxEvent::Command, E::DeviceSerialNum);
    QVERIFY(find(ev, RxEvent::Command, E::DeviceSerialNum));
    // The DeviceSerialNum answer with the expected parameter shows that the new connection is
    // fully served.
    QCOMPARE(find(ev, RxEvent::Command, E::DeviceSerialNum)->header.parameter, 123456u);
}

QTEST_GUILESS_MAIN(TstEmulatorLink)
#include "tst_emulator_link.moc"
