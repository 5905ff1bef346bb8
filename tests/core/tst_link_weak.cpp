// A weak link, against the device emulator over loopback: a device whose answers come
// at 3,000 bytes a second (a Wi-Fi link at the edge of its range), or in full-size
// segments with pauses of 4 s between them, keeps its one connection while its
// messages come in, however long they take, and every check ends in its verdict; a
// device that only trickles, whose answers never arrive whole however often they are
// asked for again, or that only asks for everything again, is judged silent within the
// online check's time; a link too slow to read the device's settings is said once.
#include "LinkEmulator.h"
#include "LinkSupervisor.h"
#include "SyncFixture.h"
#include "TestInstance.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

using namespace LinkTest;
using namespace SyncFixture;
using E = VeskoEnums;

namespace {

const QString Disconnected = QStringLiteral("отключен");

} // namespace

class TstLinkWeak : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void slowBlocksKeepTheLink_data();
    void slowBlocksKeepTheLink();
    void answersNeverWholeAreSilence_data();
    void answersNeverWholeAreSilence();
    void segmentsWithPausesKeepTheLink();
    void tooSlowLinkSaidOnce();
};

void TstLinkWeak::initTestCase()
{
    QVERIFY(startAsTestPrimary());
}

void TstLinkWeak::init()
{
    QSettings store;
    store.clear();
    store.sync();
}

void TstLinkWeak::slowBlocksKeepTheLink_data()
{
    QTest::addColumn<bool>("pdm");
    // The dash's block is 30,248 bytes after its header (filler included): about 10 s.
    QTest::newRow("dash") << false;
    // The PDM's is 40,960 bytes: about 14 s.
    QTest::newRow("PDM") << true;
}

// Over the slow link the device's block is read back on connecting (the dash's), taken
// as the user's download, and read back after a write: one connection throughout,
// never "нет связи", a verdict each time and never "Не удалось проверить".
void TstLinkWeak::slowBlocksKeepTheLink()
{
    QFETCH(bool, pdm);
    const QByteArray block = pdm ? pdmBlock(61) : sealed(dashBlock(61), false);
    Emulator emu;
    const QString saved = emu.dir.filePath(QStringLiteral("saved.bin"));
    QVERIFY(emu.start({"--mode", pdm ? "pdm" : "dash", "--block", emu.writeBlock(block), "--save-block", saved,
                       "--rate", "3000"}));
    auto k = kernelFor(emu);
    holdSame(*k, block, pdm);
    QTcpSocket *socket = k->findChild<QTcpSocket *>();
    QVERIFY(socket);
    QSignalSpy connections(socket, &QTcpSocket::connected);
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy info(k.get(), &Vesko::showInfoMessage);
    QSignalSpy prompts(k.get(), &Vesko::showSyncDiaglog);

    // The connection's check (for the dash, its block read back).
    QTRY_COMPARE_WITH_TIMEOUT(synced(popUps), 1, 60000);

    // The user's download.
    k->sendToVeskoQueue(E::CommandMessage, E::GetSettings, 0);
    const QString loaded = pdm ? QStringLiteral("все настройки загружены из PDM")
                               : QStringLiteral("все настройки загружены из vesko");
    QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(loaded), 60000);
    QCOMPARE(kernelBlock(*k, pdm), block);
    const int syncedBefore = synced(popUps);

    // A write, confirmed (for the dash's language, by reading the block back).
    if (pdm)
        changePdmOutput(*k);
    else
        changeLanguage(*k);
    QTRY_COMPARE_WITH_TIMEOUT(synced(popUps), syncedBefore + 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(readFile(saved), kernelBlock(*k, pdm), 5000);
    QVERIFY(!k->isSettingsWriting());

    QCOMPARE(connections.count(), 1);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
    QVERIFY(!texts(popUps).contains(LinkSupervisor::NoLinkText));
    QVERIFY(!texts(popUps).contains(Disconnected));
    QVERIFY(!texts(info).contains(SettingsSync::uncheckedText()));
    QCOMPARE(prompts.count(), 0);
}

void TstLinkWeak::answersNeverWholeAreSilence_data()
{
    QTest::addColumn<bool>("synchronised"); // the device agreed with the PC before the fault
    QTest::addColumn<QByteArray>("fault");  // the emulator's control line
    QTest::addColumn<bool>("asksAgain");    // the program asks for the answers again
    // 100 bytes a second of a payload that never ends: less than a kilobyte in a watch.
    QTest::newRow("a payload at 100 bytes a second") << true << QByteArray("trickle 10 payload") << false;
    // Each answer cut in two, the rest 250 ms later (past the 50 ms a header may pause):
    // the program asks for it again and again, and no answer ever arrives whole.
    QTest::newRow("every header cut, asked for again and again")
        << false << QByteArray("fault split250 any 100000") << true;
    // Every message, KeepOnline too, answered by a request to send it again: whole
    // frames, but none answers what the device was asked.
    QTest::newRow("every message answered by a request to send it again")
        << true << QByteArray("resend-only 0") << false;
}

// Once the device stops sending whole frames the link is judged silent within the
// online check's time (6 s; asserted loosely), with the same notices as for a silent
// device, and made again.
void TstLinkWeak::answersNeverWholeAreSilence()
{
    QFETCH(bool, synchronised);
    QFETCH(QByteArray, fault);
    QFETCH(bool, asksAgain);
    const QByteArray block = sealed(dashBlock(62), false);
    Emulator emu;
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(block)}));
    auto k = kernelFor(emu);
    // Not synchronised: the PC holds other settings, so every cut answer is asked for again.
    holdSame(*k, synchronised ? block : sealed(dashBlock(63), false), false);
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    if (synchronised)
        QTRY_COMPARE_WITH_TIMEOUT(synced(popUps), 1, 60000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(QStringLiteral("есть связь")), 10000);
    const int resendsBefore = emu.count(E::CommandMessage, E::AskResendPrevPacket);

    emu.control(fault);
    QElapsedTimer since;
    since.start();
    QTRY_COMPARE_WITH_TIMEOUT(k->getVeskoStatus(), int(E::veskoOffline), 60000);
    const qint64 judgedAfter = since.elapsed();
    QVERIFY2(judgedAfter >= 4000 && judgedAfter <= 20000,
             qPrintable(QStringLiteral("judged silent after %1 ms").arg(judgedAfter)));
    QVERIFY(texts(popUps).contains(LinkSupervisor::NoLinkText));
    QTRY_VERIFY_WITH_TIMEOUT(texts(popUps).contains(Disconnected), 5000);
    if (asksAgain)
        QVERIFY(emu.count(E::CommandMessage, E::AskResendPrevPacket) >= resendsBefore + 3);
}

// The dash's answers come as full-size segments with pauses of 4 s between them (365
// bytes a second: more than the 1 KiB in 6 s a payload must keep, though no byte comes
// for longer than a payload may pause at its own pace). A log list of 1,000 entries
// (10 KB with the filler, eight segments) comes in whole over the one connection.
void TstLinkWeak::segmentsWithPausesKeepTheLink()
{
    Linked d;
    QVERIFY(d.start(sealed(dashBlock(64), false), false));
    Vesko *k = d.k.get();
    QTcpSocket *socket = k->findChild<QTcpSocket *>();
    QVERIFY(socket);
    QSignalSpy connections(socket, &QTcpSocket::connected);
    QSignalSpy lists(k, &Vesko::logsFileListUpdateSignal);
    QSignalSpy info(k, &Vesko::showInfoMessage);

    d.emu.control("segments 1460 4000");
    d.emu.control("send data 6 9000");
    QTRY_COMPARE_WITH_TIMEOUT(lists.count(), 1, 90000);
    QCOMPARE(k->getLogsFilesList().size(), 1000);
    QCOMPARE(connections.count(), 0);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
    QVERIFY(!texts(*d.popUps).contains(LinkSupervisor::NoLinkText));
    QVERIFY(!texts(*d.popUps).contains(Disconnected));
    QVERIFY(!texts(info).contains(LinkSupervisor::TooSlowText));
}

// A dash at 150 bytes a second: its identity (1.5 KB with the filler) never comes in
// at the pace a payload must keep, so a connection ends silent during it and the program
// connects again. After the second such end in a row the user is told that the link is
// too slow to read the device's settings, once: the retries after it say no more.
// (Over such a link a header whose bytes pause for longer than a header may is cut, and
// that connection ends silent for another reason, which starts the count again: a starved
// emulator does that now and then. So the ends are read from the program's own words,
// in order, rather than counted as connections.)
namespace {
QString *g_ends = nullptr;
QtMessageHandler g_previous = nullptr;
void noteSlowEnds(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (g_ends && text.contains(QLatin1String("too slow:")))
        g_ends->append(QLatin1Char('S'));
    if (g_previous)
        g_previous(type, context, text);
}
} // namespace

void TstLinkWeak::tooSlowLinkSaidOnce()
{
    const QByteArray block = sealed(dashBlock(65), false);
    Emulator emu;
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(block), "--rate", "150"}));
    auto k = kernelFor(emu);
    holdSame(*k, block, false);
    QTcpSocket *socket = k->findChild<QTcpSocket *>();
    QVERIFY(socket);
    QSignalSpy connections(socket, &QTcpSocket::connected);
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy info(k.get(), &Vesko::showInfoMessage);
    auto told = [&] { return int(texts(info).count(LinkSupervisor::TooSlowText)); };

    // The ends in order: S a payload judged too slow, E a connection ended ("нет связи"),
    // T the user told. A too-slow end reads "SE", any other end "E".
    QString ends;
    g_ends = &ends;
    g_previous = qInstallMessageHandler(noteSlowEnds);
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(g_previous);
        g_ends = nullptr;
    });
    QObject listening; // gone before the kernel's last words
    connect(k.get(), &Vesko::popUpSignal, &listening, [&](const QString &text) {
        if (text == LinkSupervisor::NoLinkText)
            ends.append(QLatin1Char('E'));
    });
    connect(k.get(), &Vesko::showInfoMessage, &listening, [&](const QString &text) {
        if (text == LinkSupervisor::TooSlowText)
            ends.append(QLatin1Char('T'));
    });

    QTRY_COMPARE_WITH_TIMEOUT(told(), 1, 180000);
    // Told at the end of the second too-slow connection in a row, not before, not after.
    const qsizetype twoInARow = ends.indexOf(QLatin1String("SESE"));
    QVERIFY2(twoInARow >= 0 && ends.indexOf(QLatin1Char('T')) == twoInARow + 4,
             qPrintable(QStringLiteral("ends: %1").arg(ends)));
    QVERIFY(connections.count() >= 2);
    const int connectionsThen = connections.count();
    QTRY_VERIFY_WITH_TIMEOUT(connections.count() >= connectionsThen + 2
                                 && texts(popUps).count(LinkSupervisor::NoLinkText) >= 4,
                             120000);
    QCOMPARE(told(), 1);
    QCOMPARE(synced(popUps), 0);
    QCOMPARE(k->dashBlock(), block);
}

QTEST_MAIN(TstLinkWeak)
#include "tst_link_weak.moc"
