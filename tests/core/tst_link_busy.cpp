// The device link while the window's thread is busy (a heavy page being built, a
// loaded machine): what the device sent meanwhile waits unread, and is not taken
// for silence, for a broken frame or for a dead connection. The real kernel against
// the device emulator, or against a loopback peer that stops reading.
//
// The event dispatcher without GLib runs the due timers right after the socket
// notifiers of the same pass, so a thread that was busy inside a read's handlers
// meets its overdue watchdogs before it reads again: the case to hold against.
#include "FakeHosts.h"
#include "LinkEmulator.h"
#include "TestInstance.h"
#include "Endpoints.h"
#include "PacketHeader.h"
#include "Tools.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

using namespace LinkTest;
using E = VeskoEnums;

namespace {

const bool unixDispatcher = qputenv("QT_NO_GLIB", "1");

const QStringList lostLink{QStringLiteral("нет связи c\nустройством"), QStringLiteral("отключен")};

// KeepOnline frames that open a connection (sent while the status is offline).
int connections(const Emulator &emu)
{
    int n = 0;
    for (const Frame &f : emu.frames())
        if (f.action == E::CommandMessage && f.type == E::KeepOnline && f.parameter == E::veskoOffline)
            ++n;
    return n;
}

// Settings messages (whole dash blocks) in a stream of frames, each with its payload
// intact; -1 when the stream breaks.
int wholeBlocks(const QByteArray &stream)
{
    int blocks = 0;
    qsizetype at = 0;
    while (at < stream.size()) {
        const std::optional<PacketHeader> h = PacketHeader::parse(stream.mid(at, PacketHeader::Size));
        if (!h)
            return -1;
        at += PacketHeader::Size;
        if (h->action != E::FlashData)
            continue;
        if (at + h->payloadLength > stream.size())
            return -1;
        const QByteArray payload = stream.mid(at, h->payloadLength);
        if (Tools::calcCrc32(payload) != h->payloadCrc)
            return -1;
        at += h->payloadLength;
        blocks += h->dataOrCommand == E::AllData;
    }
    return blocks;
}

// A kernel whose link points at `server` (listening on loopback from here on), with
// the server's end of its connection in `peer`; null when it did not connect.
std::unique_ptr<Vesko> kernelAt(QTcpServer &server, QTcpSocket *&peer)
{
    peer = nullptr;
    if (!server.listen(QHostAddress::LocalHost))
        return nullptr;
    qputenv("VESKO_DEVICE_HOST", "127.0.0.1");
    qputenv("VESKO_DEVICE_PORT", QByteArray::number(server.serverPort()));
    Endpoints::reload();
    auto k = std::make_unique<Vesko>();
    if (!server.waitForNewConnection(5000))
        return nullptr;
    peer = server.nextPendingConnection();
    return k;
}

} // namespace

class TstLinkBusy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(unixDispatcher);
        QVERIFY(startAsTestPrimary());
    }
    void init() { QSettings().clear(); }
    void busyThreadKeepsLink_data();
    void busyThreadKeepsLink();
    void slowPeerKeepsLink();
    void splitHeaderSurvivesShortStall();
};

void TstLinkBusy::busyThreadKeepsLink_data()
{
    QTest::addColumn<bool>("pdm");
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<int>("busyMs");
    // Longer than the 6 s silence watchdog, inside the handling of one live update,
    // while the PDM streams on.
    QTest::newRow("PDM live data, busy 8 s") << true << QByteArray() << 8000;
    // After each read while the dash's settings block comes in two pieces 30 ms
    // apart: longer than the 50 ms a header may pause.
    QTest::newRow("dash block in two pieces, busy 300 ms per read") << false << QByteArray("fault split30 d0") << 300;
    // Between reads, longer than the watchdog: the keep-online poll could not ask, so
    // the dash had nothing to answer.
    QTest::newRow("dash, busy 8 s between reads") << false << QByteArray() << 8000;
}

void TstLinkBusy::busyThreadKeepsLink()
{
    QFETCH(bool, pdm);
    QFETCH(QByteArray, fault);
    QFETCH(int, busyMs);
    Emulator emu;
    const QByteArray block = pdm ? pdmBlock(5) : dashBlock(5);
    QStringList args{"--mode", pdm ? "pdm" : "dash", "--block", emu.writeBlock(block)};
    if (pdm)
        args << "--live-interval" << "100";
    QVERIFY(emu.start(args));
    auto k = kernelFor(emu);
    kernelBlock(*k, pdm) = pdm ? block : dashBlock(6); // the dash's block is then fetched
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QTRY_COMPARE_WITH_TIMEOUT(k->getVeskoStatus(), int(E::veskoOnline), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!k->sendQueueRef().waitingReply() && k->sendQueueRef().items().isEmpty(), 10000);
    QSignalSpy status(k.get(), &Vesko::veskoStatusChangedSignal);
    popUps.clear();

    bool busyDone = false;
    bool busy = false;
    if (pdm) {
        QSignalSpy live(k.get(), &Vesko::newPdmRealtimeDataRecieved);
        connect(k.get(), &Vesko::newPdmRealtimeDataRecieved, this, [&] {
            if (!busyDone) {
                QThread::msleep(ulong(busyMs));
                busyDone = true;
            }
        });
        k->sendToVeskoQueue(E::CommandMessage, E::PdmStartRealTimeDataLoop, 1);
        QTRY_VERIFY_WITH_TIMEOUT(busyDone, 20000);
        // The stream goes on over the same link.
        const int seen = live.count();
        QTRY_VERIFY_WITH_TIMEOUT(live.count() > seen + 5, 10000);
    } else if (fault.isEmpty()) {
        QTimer::singleShot(0, k.get(), [&] {
            QThread::msleep(ulong(busyMs));
            busyDone = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(busyDone, 20000);
        // the poll goes on and the dash answers it
        const int polls = emu.count(E::CommandMessage, E::KeepOnline);
        QTRY_VERIFY_WITH_TIMEOUT(emu.count(E::CommandMessage, E::KeepOnline) > polls + 1, 10000);
    } else {
        QTcpSocket *socket = k->findChild<QTcpSocket *>();
        QVERIFY(socket);
        // `busy` lives as long as the socket: its reads go on after this block.
        busy = true;
        connect(socket, &QTcpSocket::readyRead, this, [&] {
            if (busy)
                QThread::msleep(ulong(busyMs));
        });
        emu.control(fault);
        k->sendToVeskoQueue(E::CommandMessage, E::GetSettings, 0);
        QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(QStringLiteral("все настройки загружены из vesko")), 20000);
        busy = false;
        QCOMPARE(k->dashBlock(), block);
        QCOMPARE(emu.count(E::CommandMessage, E::AskResendPrevPacket), 0);
        busyDone = true;
    }

    // Nothing was judged lost, and what went out went on the one live connection.
    QTest::qWait(1500);
    QCOMPARE(status.count(), 0);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
    for (const QString &text : lostLink)
        QVERIFY2(!texts(popUps).contains(text), qPrintable(text));
    QCOMPARE(connections(emu), 1);
}

// A peer that stops reading while large messages go out: a write that waits its
// 100 ms in vain for earlier bytes does not end the link, and every byte arrives once
// the peer reads again.
void TstLinkBusy::slowPeerKeepsLink()
{
    QTcpServer server;
    QTcpSocket *peer = nullptr;
    auto k = kernelAt(server, peer);
    QVERIFY(k && peer);
    k->dashBlock() = dashBlock(9); // random bytes: the gzip payload stays large
    peer->setReadBufferSize(1); // hold back: the system buffers fill up
    QByteArray got;
    QTRY_VERIFY_WITH_TIMEOUT((got += peer->readAll()).size() >= 88, 5000); // the first KeepOnline
    peer->write(makeHeader(E::CommandMessage, E::KeepOnline, E::Device_Vesko7, text4("S115")).toBytes());
    QTRY_COMPARE_WITH_TIMEOUT(k->getVeskoStatus(), int(E::veskoOnline), 5000);
    QSignalSpy status(k.get(), &Vesko::veskoStatusChangedSignal);
    QTcpSocket *socket = k->findChild<QTcpSocket *>();
    QVERIFY(socket);
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 4096);

    const int messages = 8;
    for (int i = 0; i < messages; ++i)
        k->sendToVesko(E::FlashData, E::AllData, 0);
    QCOMPARE(status.count(), 0);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
    QVERIFY(socket->bytesToWrite() > 0); // the peer has not read them all yet

    peer->setReadBufferSize(0);
    QTRY_VERIFY_WITH_TIMEOUT((got += peer->readAll(), wholeBlocks(got) == messages), 20000);
    QCOMPARE(status.count(), 0);
}

// A header in two writes, the second well within the 50 ms a header may pause, while
// the window's thread is busy for 60 ms right after reading the first: the time-out
// judges when the bytes arrived, so the header is whole and the device's answer counts.
void TstLinkBusy::splitHeaderSurvivesShortStall()
{
    QTcpServer server;
    QTcpSocket *peer = nullptr;
    auto k = kernelAt(server, peer);
    QVERIFY(k && peer);
    QByteArray got;
    QTRY_VERIFY_WITH_TIMEOUT((got += peer->readAll()).size() >= 88, 5000); // the first KeepOnline
    QTcpSocket *socket = k->findChild<QTcpSocket *>();
    QVERIFY(socket);
    const QByteArray answer = makeHeader(E::CommandMessage, E::KeepOnline, E::Device_Vesko7, text4("S115")).toBytes();

    QElapsedTimer clock;
    clock.start();
    qint64 readAt = -1;
    qint64 secondAt = -1;
    bool armed = false;
    // Runs after the link has taken in the first part.
    connect(socket, &QTcpSocket::readyRead, this, [&] {
        if (!armed)
            return;
        armed = false;
        readAt = clock.elapsed();
        peer->write(answer.mid(40));
        peer->flush();
        secondAt = clock.elapsed();
        while (clock.elapsed() < readAt + 60) {
            // the window's thread busy: a page being built
        }
    });
    // The second part must have left well in time; a machine that held this thread
    // back longer between the two writes tells nothing, and the case is tried again.
    bool conclusive = false;
    for (int attempt = 0; attempt < 5 && !conclusive && k->getVeskoStatus() != E::veskoOnline; ++attempt) {
        armed = true;
        peer->write(answer.left(40));
        peer->flush();
        QTRY_VERIFY_WITH_TIMEOUT(!armed, 5000);
        conclusive = secondAt - readAt < 30;
        if (!conclusive)
            QTest::qWait(200); // let an unfinished header time out before the next try
    }
    if (!conclusive)
        QSKIP("the test's own thread was held back between the two writes every time");
    QTRY_COMPARE_WITH_TIMEOUT(k->getVeskoStatus(), int(E::veskoOnline), 5000);
}

QTEST_MAIN(TstLinkBusy)
#include "tst_link_busy.moc"
