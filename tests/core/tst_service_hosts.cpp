// The device link and the reply and data handlers built alone, each with a fake host
// (tests/common/FakeHosts.h) instead of the kernel: what they ask of the host, what
// they queue for the device, what they signal and what they note in the session.
#include "DataHandler.h"
#include "DeviceLink.h"
#include "DeviceSession.h"
#include "Endpoints.h"
#include "FakeHosts.h"
#include "PacketHeader.h"
#include "ReceiveParser.h"
#include "ReplyHandler.h"
#include "SendQueue.h"
#include "VeskoEnums.h"

#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

using E = VeskoEnums;

// The queued items as "action:command:parameter" ("t" for a clock parameter).
QStringList queued(const SendQueue &q)
{
    // Lists queued items in the same text form as the expected rows. These queues get no
    // local-time provider, so the clock value of the dash check is masked as "t" to keep rows
    // stable.
    QStringList out;
    for (const SendQueueItem &i : q.items()) {
        // Only the dash check is masked. CheckPdmSettingsSync carries a plain parameter and is
        // compared as it is.
        const bool clock = i.action == E::CommandMessage && i.dataOrCommand == E::CheckSettingsSync;
        out << (clock ? QStringLiteral("%1:%2:t").arg(i.action).arg(i.dataOrCommand)
                      : QStringLiteral("%1:%2:%3").arg(i.action).arg(i.dataOrCommand).arg(i.parameter));
    }
    return out;
}

// The expected text of a queued command, for example command(E::SerialHashRequest) with parameter
// 0.
QString command(int c, uint parameter = 0)
{
    return QStringLiteral("%1:%2:%3").arg(int(E::CommandMessage)).arg(c).arg(parameter);
}

// Checks only that each expected signal text is present. Order and extra signals are ignored, so
// callers add an exact comparison when they expect no signals.
void checkSignals(const SignalLog &log, const QStringList &expected)
{
    const QStringList got = log.emitted();
    for (const QString &s : expected)
        QVERIFY2(got.contains(s), qPrintable(s + " missing from " + got.join(" | ")));
}

} // namespace

// Lets PacketHeader be a QTest column type.
Q_DECLARE_METATYPE(PacketHeader)

class TstServiceHosts : public QObject
{
    Q_OBJECT
private slots:
    void replies_data();
    void replies();
    void resendRequests();
    void dataMessages_data();
    void dataMessages();
    void dashIdentity();
    void linkEvents_data();
    void linkEvents();
    void linkOverLoopback();
};

// Each row feeds one reply header to ReplyHandler, starting from a given session status. Host
// calls and queued items are compared exactly and in order; signals are checked for presence.
void TstServiceHosts::replies_data()
{
    QTest::addColumn<PacketHeader>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("hostCalls");
    QTest::addColumn<QStringList>("signalsSeen");
    QTest::addColumn<QStringList>("queue");
    const int C = E::CommandMessage;

    // A dash KeepOnline from status 0 sets the interval and status, reports firmware text "S115"
    // as "S1.15" and queues the serial hash request.
    QTest::newRow("dash comes online") << makeHeader(C, E::KeepOnline, E::Device_Vesko7, text4("S115")) << 0
        << QStringList{"setKeepOnlineInterval:1000", "setStatus:1", "setDeviceId:0", "setFirmwareVersion:dash,S1.15",
                       "refreshFirmwareList"}
        << QStringList{"popUpSignal:есть связь"} << QStringList{command(E::SerialHashRequest)};
    // The boot loader's answer sets status 2 and queues DeviceSerialNum.
    QTest::newRow("pdm boot loader answers") << makeHeader(C, E::KeepOnline, E::Device_OstrelBoot, text4("B100")) << 0
        << QStringList{"setDeviceId:5", "setStatus:2", "setFirmwareVersion:pdm,B1.00", "refreshFirmwareList"}
        << QStringList{"popUpSignal:PDM в режиме\nобновления"} << QStringList{command(E::DeviceSerialNum)};
    // At status 2 the boot loader's serial answer goes to the flasher and queues nothing.
    QTest::newRow("boot loader serial goes to the flasher") << makeHeader(C, E::DeviceSerialNum, E::Device_OstrelBoot) << 2
        << QStringList{QStringLiteral("flashCommand:%1").arg(int(E::DeviceSerialNum))} << QStringList{"hideBusy"}
        << QStringList{};
    // At status 1 the PDM's serial 4464 is written to the store under pdmSerialNumber, which the
    // test checks afterwards, and the PDM settings check is queued.
    QTest::newRow("new pdm serial is stored") << makeHeader(C, E::DeviceSerialNum, E::Device_Ostrel, 4464) << 1
        << QStringList{} << QStringList{"hideBusy", "pdmSerialNumChanged"}
        << QStringList{command(E::CheckPdmSettingsSync)};
    // A sync answer with parameter 1 restarts keep-online and marks the session as synchronised,
    // which the test also checks.
    QTest::newRow("settings in sync") << makeHeader(C, E::CheckSettingsSync, E::Device_Vesko7, 1, 255) << 1
        << QStringList{"restartKeepOnline"}
        << QStringList{"popUpSignal:Подключен и синхронизирован", "configChangedSignal", "syncCompletedSignal"}
        << QStringList{};
    // Parameters 0 and 1: settings out of sync but eeprom good, so the sync dialog is shown with
    // false.
    QTest::newRow("pdm out of sync, eeprom good") << makeHeader(C, E::CheckPdmSettingsSync, E::Device_Ostrel, 0, 1) << 1
        << QStringList{"setPdmEepromOk:1"} << QStringList{"showSyncDiaglog:false"} << QStringList{};
    QTest::newRow("pdm password refused") << makeHeader(C, E::SettingsPasswordBad, E::Device_Ostrel) << 1
        << QStringList{"dropPdmPasswordCandidate"} << QStringList{"syncCompletedSignal", "showPdmSettingsPasswordDialog:false"}
        << QStringList{};
    QTest::newRow("log file answer goes to the download") << makeHeader(C, E::GetLogFile, E::Device_Vesko7, 7) << 1
        << QStringList{"logFileReply:7"} << QStringList{} << QStringList{};
    // At status 4 a flashing command reply goes to the flasher with no signal.
    QTest::newRow("flashing command goes to the flasher") << makeHeader(C, E::FlashPacketVerify) << 4
        << QStringList{QStringLiteral("flashCommand:%1").arg(int(E::FlashPacketVerify))} << QStringList{}
        << QStringList{};
    // With no dash model this reply changes nothing: no calls, signals or queue.
    QTest::newRow("start line without a dash model") << makeHeader(C, E::StartLineCalibration) << 1 << QStringList{}
        << QStringList{} << QStringList{};
}

// A fresh session, queue and fake host for each row. Extra checks apply only to the rows that
// store a PDM serial or report sync.
void TstServiceHosts::replies()
{
    QFETCH(PacketHeader, reply);
    QFETCH(int, status);
    QFETCH(QStringList, hostCalls);
    QFETCH(QStringList, signalsSeen);
    QFETCH(QStringList, queue);
    DeviceSession session;
    session.status = status;
    SendQueue q;
    FakeReplyHost host;
    ReplyHandler replies(session, q, host);
    SignalLog log(&replies);
    replies.handle(reply);
    QCOMPARE(host.calls, hostCalls);
    checkSignals(log, signalsSeen);
    if (signalsSeen.isEmpty())
        QCOMPARE(log.emitted(), QStringList{});
    QCOMPARE(queued(q), queue);
    if (reply.dataOrCommand == E::DeviceSerialNum && reply.sender == E::Device_Ostrel)
        QCOMPARE(host.settings.value("pdmSerialNumber").toUInt(), 4464u);
    if (reply.dataOrCommand == E::CheckSettingsSync)
        QVERIFY(session.settingsSynchronised);
}

void TstServiceHosts::resendRequests()
{
    // The last message sent goes again on the first two requests in a row; the third
    // tells the user, and any other reply starts the count again.
    DeviceSession session;
    SendQueue q;
    q.setLinkStateProvider([] { return SendQueue::LinkState{E::veskoOnline, E::Device_Vesko7, true, false}; });
    // One AllData block is sent and answered, so it becomes the queue's last sent item, which
    // resend requests put back.
    q.enqueue(E::FlashData, E::AllData, 0);
    q.tick();
    q.replyArrived();
    q.clear(); // the settings check that follows a block
    FakeReplyHost host;
    ReplyHandler replies(session, q, host);
    SignalLog log(&replies);
    const PacketHeader resend = makeHeader(E::CommandMessage, E::AskResendPrevPacket, E::Device_Vesko7, 1);
    const QString again = QStringLiteral("%1:%2:0").arg(int(E::FlashData)).arg(int(E::AllData));
    // Two requests in a row each queue AllData again. A VerifiedOk between the rounds resets the
    // count, so four requests in all raise no message.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2; ++i) {
            replies.handle(resend);
            QCOMPARE(queued(q), QStringList{again});
            // Cleared after each request so the next comparison sees only what that request
            // queued.
            q.clear();
        }
        if (round == 0)
            replies.handle(makeHeader(E::CommandMessage, E::VerifiedOk));
    }
    QCOMPARE(log.emitted().filter("showInfoMessage").size(), 0);
    // The third request in a row queues nothing and shows one info message containing "#302".
    replies.handle(resend);
    QCOMPARE(queued(q), QStringList{});
    QCOMPARE(log.emitted().filter("showInfoMessage").size(), 1);
    QVERIFY(log.emitted().filter("showInfoMessage").first().contains("#302"));
}

// Each row gives a payload of one data type to DataHandler. The host records type and byte count;
// signals and queued commands are checked as for replies.
void TstServiceHosts::dataMessages_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("realtimeOn");
    QTest::addColumn<QStringList>("hostCalls");
    QTest::addColumn<QStringList>("signalsSeen");
    QTest::addColumn<QStringList>("queue");
    // A payload of exactly the live size. The row below shortens it by one byte.
    const QByteArray live(DataHandler::LivePayloadSize, '\1');
    const QString mismatch = QStringLiteral("showInfoMessage:Версия клиента и прошивки устройства несовместимы!");

    QTest::newRow("dash block") << int(E::AllData) << QByteArray(28876, '\0') << false
                                << QStringList{"storeDashBlock:28876"} << QStringList{} << QStringList{};
    QTest::newRow("pdm block") << int(E::PdmCommonSettings) << QByteArray(40960, '\0') << false
                               << QStringList{"storePdmBlock:40960"} << QStringList{} << QStringList{};
    QTest::newRow("log list") << int(E::LogsFileListData) << QByteArray(18, '\0') << false
                              << QStringList{"logList:18"} << QStringList{} << QStringList{};
    // The log chunk is reported with its size and the number 777 passed to handle.
    QTest::newRow("log chunk with its number") << int(E::LogFileData) << QByteArray(100, 'x') << false
                                               << QStringList{"logChunk:100,777"} << QStringList{} << QStringList{};
    QTest::newRow("live values") << int(E::PdmRealtimeData_MessageType) << live << true
                                 << QStringList{"pdmLiveData:400"} << QStringList{} << QStringList{};
    // With the loop on, a live payload one byte short turns the loop off, tells the user of a
    // version mismatch and queues the loop command with parameter 0.
    QTest::newRow("live values of another size stop the loop") << int(E::PdmRealtimeData_MessageType)
        << live.left(399) << true << QStringList{"setPdmRealtimeOn:0"} << QStringList{mismatch}
        << QStringList{command(E::PdmStartRealTimeDataLoop)};
    // 31 bytes are too few for raw readings: busy is hidden and error #179 is shown.
    QTest::newRow("short raw readings") << int(E::VeskoAdcRawData_MessageType) << QByteArray(31, '\0') << false
                                        << QStringList{} << QStringList{"hideBusy", "showInfoMessage:Ошибка #179"}
                                        << QStringList{};
    // Board information is also kept whole in session.pdmBoardInfo, which the test checks.
    QTest::newRow("board information") << int(E::BoardInfoData_MessageType) << QByteArray("board") << false
                                       << QStringList{} << QStringList{"hideBusy", "newPdmBoardInfoRecieved"}
                                       << QStringList{};
}

void TstServiceHosts::dataMessages()
{
    QFETCH(int, type);
    QFETCH(QByteArray, payload);
    QFETCH(bool, realtimeOn);
    QFETCH(QStringList, hostCalls);
    QFETCH(QStringList, signalsSeen);
    QFETCH(QStringList, queue);
    DeviceSession session;
    SendQueue q;
    FakeDataHost host;
    host.realtimeOn = realtimeOn;
    DataHandler data(session, q, host);
    SignalLog log(&data);
    // 777 and 3 are fixed for every row. Only the log chunk row shows 777 in its expected output.
    data.handle(payload, uint8_t(type), 777, 3);
    QCOMPARE(host.calls, hostCalls);
    checkSignals(log, signalsSeen);
    if (signalsSeen.isEmpty())
        QCOMPARE(log.emitted(), QStringList{});
    QCOMPARE(queued(q), queue);
    if (type == E::BoardInfoData_MessageType)
        QCOMPARE(session.pdmBoardInfo, payload);
    // The mismatch is told once; the next odd block only stops the loop again.
    if (!signalsSeen.contains(QStringLiteral("showInfoMessage:Версия клиента и прошивки устройства несовместимы!")))
        return;
    // The same odd payload again must not add a second info message.
    data.handle(payload, uint8_t(type), 0, 0);
    QCOMPARE(log.emitted().filter("showInfoMessage").size(), 1);
}

void TstServiceHosts::dashIdentity()
{
    // The dash's 64-byte identity: kept in the session and the store (announced once
    // per new dash), and the settings check follows every time.
    DeviceSession session;
    SendQueue q;
    FakeDataHost host;
    DataHandler data(session, q, host);
    SignalLog log(&data);
    // Varied bytes so the hex comparison checks real content in order.
    QByteArray identity(64, '\0');
    for (int i = 0; i < identity.size(); ++i)
        identity[i] = char(i * 7);
    // Handled twice with the same serial 1234 and board version 5. The announcement count below
    // must stay at one.
    for (int i = 0; i < 2; ++i)
        data.handle(identity, E::VeskoSerialNumData, 1234, 5);
    // Upper-case hex of 64 bytes: 128 characters.
    QCOMPARE(session.serialHashText, QString::fromLatin1(identity.toHex().toUpper()));
    QCOMPARE(session.veskoBoardVer, uint8_t(5));
    QCOMPARE(host.settings.value("serialNumHash").toString(), session.serialHashText);
    QCOMPARE(host.settings.value("serialNum").toUInt(), 1234u);
    QCOMPARE(log.emitted().filter("veskoSerialNumChanged").size(), 1);
    QCOMPARE(queued(q), QStringList{QStringLiteral("%1:%2:t").arg(int(E::CommandMessage)).arg(int(E::CheckSettingsSync))});
}

// Each row dispatches one RxEvent kind for a FlashData header of the given type. It lists the
// exact host calls and queued items that follow.
void TstServiceHosts::linkEvents_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("realtimeOn");
    QTest::addColumn<bool>("logAsksAgain");
    QTest::addColumn<QStringList>("hostCalls");
    QTest::addColumn<QStringList>("queue");
    const QString resend = command(E::AskResendPrevPacket);

    QTest::newRow("command reply") << int(RxEvent::Command) << int(E::KeepOnline) << false << false
                                   << QStringList{QStringLiteral("commandReply:%1").arg(int(E::KeepOnline))}
                                   << QStringList{};
    QTest::newRow("settings block header") << int(RxEvent::DataHeader) << int(E::AllData) << false << false
                                           << QStringList{"hideBusy"} << QStringList{};
    // Progress 50 comes from received 50 out of payloadLength 100, both set in linkEvents.
    QTest::newRow("settings block arriving") << int(RxEvent::PayloadProgress) << int(E::AllData) << false << false
                                             << QStringList{"showBusy", "progress:50", "logPayloadBytes"}
                                             << QStringList{};
    // The finished block reaches the host with its bytes as hex "abcd", after progress 100.
    QTest::newRow("settings block complete") << int(RxEvent::Data) << int(E::AllData) << false << false
        << QStringList{"progress:100", QStringLiteral("dataMessage:%1,abcd").arg(int(E::AllData))} << QStringList{};
    QTest::newRow("live block complete") << int(RxEvent::Data) << int(E::PdmRealtimeData_MessageType) << true << false
        << QStringList{QStringLiteral("dataMessage:%1,abcd").arg(int(E::PdmRealtimeData_MessageType))}
        << QStringList{};
    // A bad CRC goes three ways by type: log chunks go to the download, settings blocks are asked
    // again, and live blocks during the loop are ignored.
    QTest::newRow("bad log chunk goes to the download") << int(RxEvent::PayloadCrcBad) << int(E::LogFileData) << false
                                                        << false << QStringList{"logChunkBadCrc"} << QStringList{};
    QTest::newRow("bad settings block is asked again") << int(RxEvent::PayloadCrcBad) << int(E::AllData) << false
                                                       << false << QStringList{"progress:100"} << QStringList{resend};
    QTest::newRow("bad live block during the loop") << int(RxEvent::PayloadCrcBad)
                                                    << int(E::PdmRealtimeData_MessageType) << true << false
                                                    << QStringList{} << QStringList{};
    // When the download asks again itself, the stall is only logged (1) and nothing is queued. For
    // a settings block the link logs 0 and queues the resend.
    QTest::newRow("stalled log chunk asked by the download") << int(RxEvent::PayloadTimeout) << int(E::LogFileData)
                                                             << false << true
                                                             << QStringList{"logPayloadStalled:1"} << QStringList{};
    QTest::newRow("stalled settings block") << int(RxEvent::PayloadTimeout) << int(E::AllData) << false << false
                                            << QStringList{"progress:100", "logPayloadStalled:0"}
                                            << QStringList{resend};
    // The line's bytes are given in hex so the host receives the text "abcd".
    QTest::newRow("boot loader line") << int(RxEvent::BootLine) << 0 << false << false
                                      << QStringList{"bootText:abcd"} << QStringList{};
}

void TstServiceHosts::linkEvents()
{
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(bool, realtimeOn);
    QFETCH(bool, logAsksAgain);
    QFETCH(QStringList, hostCalls);
    QFETCH(QStringList, queue);
    DeviceSession session;
    // Starts as synchronised so the effect of each event on the session starts from a known state.
    session.settingsSynchronised = true;
    SendQueue q;
    FakeLinkHost host;
    host.realtimeOn = realtimeOn;
    host.logAsksAgain = logAsksAgain;
    DeviceLink link(session, q, host);
    RxEvent e;
    e.kind = RxEvent::Kind(kind);
    e.header = makeHeader(E::FlashData, type);
    // Together with received, fixes the progress percentage at 50.
    e.header.payloadLength = 100;
    e.bytes = QByteArray::fromHex(kind == RxEvent::BootLine ? QByteArray("61626364") : QByteArray("abcd"));
    e.received = 50;
    e.firstPiece = true;
    link.dispatch(e);
    QCOMPARE(host.calls, hostCalls);
    QCOMPARE(queued(q), queue);
}

void TstServiceHosts::linkOverLoopback()
{
    // A peer on loopback: a command header it writes reaches the host as a reply; when
    // it hangs up the link goes offline, tells the user and forgets the sync.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Points Endpoints at this server's port. The guard restores the old value and reloads on
    // every exit, including a failed QVERIFY.
    const QByteArray oldPort = qgetenv("VESKO_DEVICE_PORT");
    qputenv("VESKO_DEVICE_PORT", QByteArray::number(server.serverPort()));
    Endpoints::reload();
    auto restore = qScopeGuard([&] {
        qputenv("VESKO_DEVICE_PORT", oldPort);
        Endpoints::reload();
    });

    QObject owner;
    DeviceSession session;
    session.settingsSynchronised = true;
    SendQueue q;
    FakeLinkHost host;
    DeviceLink link(session, q, host);
    // setUp creates the socket under owner. The test wires readyRead and disconnected to the
    // link's handlers itself.
    link.setUp(&owner);
    QObject::connect(link.socket, &QTcpSocket::readyRead, &owner, [&] { link.onReadyRead(); });
    QObject::connect(link.socket, &QTcpSocket::disconnected, &owner, [&] { link.onDisconnected(); });
    QVERIFY(link.connectToDevice());
    QVERIFY(server.waitForNewConnection(3000));
    QTcpSocket *peer = server.nextPendingConnection();
    // QTRY_VERIFY runs the event loop until the connection is reported or the default timeout
    // passes.
    QTRY_VERIFY(link.socketConnected());

    // A header alone is a complete command message, with no payload to follow.
    peer->write(makeHeader(E::CommandMessage, E::KeepOnline).toBytes());
    QTRY_COMPARE(host.calls, QStringList{QStringLiteral("commandReply:%1").arg(int(E::KeepOnline))});

    host.calls.clear();
    peer->disconnectFromHost();
    QTRY_VERIFY(!host.calls.isEmpty());
    // On hangup the link sets status 0, hides busy and tells the user, in that order.
    QCOMPARE(host.calls, (QStringList{"setStatus:0", "hideBusy", "popUp:отключен"}));
    QVERIFY(!session.settingsSynchronised);
}

// Unlike the send queue test, builds main() with a full application object.
QTEST_MAIN(TstServiceHosts)
#include "tst_service_hosts.moc"
