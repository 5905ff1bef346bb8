// The quiet read-back of the dash's block, against the device emulator over loopback:
// whatever happens to its answer (cut, stalled, damaged, late, never sent), the
// connection ends with a verdict (synchronised, the sync prompt, or the notice that the
// settings could not be checked) and the block that answers it is never stored as a
// download; a write waiting for a late read-back is judged by the comparison; an
// answer that comes after the program stopped waiting for it is weighed against what
// the dash held when it was asked.
#include "DeviceBlocks.h"
#include "LinkEmulator.h"
#include "SyncFixture.h"
#include "TestInstance.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using namespace LinkTest;
using namespace SyncFixture;
using E = VeskoEnums;

namespace {

const QString Downloaded = QStringLiteral("все настройки загружены из vesko");

// The wait for a read-back's answer, shortened from the program's 55 s: an answer 8 s
// late comes past it once, as one 70 s late does with the program's own wait; one 14 s
// late, past it more than twice (130 s).
constexpr int GuardMs = 3000;

// A dash block with another value in its common section than `block` (the electric
// water pump's target temperature): a difference the dash's own check cannot see.
QByteArray otherCommon(const QByteArray &block)
{
    QByteArray b = block;
    b[DashBlock::CommonOffset + 245] = char(b.at(DashBlock::CommonOffset + 245) ^ 0x01);
    return sealed(b, false);
}

enum Verdict { SyncedVerdict, UncheckedPrompt, UncheckedOffline };

} // namespace

Q_DECLARE_METATYPE(Verdict)

class TstSyncReadBack : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void everyConnectionEndsWithAVerdict_data();
    void everyConnectionEndsWithAVerdict();
    void lateReadBackJudgesTheWrite();
    void lateAnswerAfterAConfirmedWrite_data();
    void lateAnswerAfterAConfirmedWrite();
    void cutHeaderOfAnotherKindIsNotTheReadBacks();
};

void TstSyncReadBack::initTestCase()
{
    QVERIFY(startAsTestPrimary());
}

void TstSyncReadBack::init()
{
    QSettings store;
    store.clear();
    store.sync();
}

void TstSyncReadBack::everyConnectionEndsWithAVerdict_data()
{
    QTest::addColumn<QString>("fault");   // the emulator's fault on its AllData answers
    QTest::addColumn<Verdict>("verdict"); // the first verdict of the connection
    QTest::addColumn<int>("requests");    // GetSettings the connection made
    QTest::newRow("cut once") << "split500:d0:1" << SyncedVerdict << 2;
    QTest::newRow("stalled once") << "stall:d0:1" << SyncedVerdict << 2;
    QTest::newRow("bad CRC once") << "bad-payload-crc:d0:1" << SyncedVerdict << 2;
    QTest::newRow("bad CRC every time") << "bad-payload-crc:d0:3" << UncheckedPrompt << 3;
    QTest::newRow("stalled every time") << "stall:d0:3" << UncheckedPrompt << 3;
    QTest::newRow("answered after 40 s") << "late40000:d0:1" << SyncedVerdict << 1;
    QTest::newRow("never answered") << "drop:d0:1" << UncheckedOffline << 1;
}

// The dash agrees on its check, so its block is read back quietly; its answers meet
// the fault. Nothing the dash sends replaces the PC's copy.
void TstSyncReadBack::everyConnectionEndsWithAVerdict()
{
    QFETCH(QString, fault);
    QFETCH(Verdict, verdict);
    QFETCH(int, requests);
    const QByteArray block = sealed(dashBlock(51), false);
    Emulator emu;
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(block), "--fault", fault}));
    auto k = kernelFor(emu);
    holdSame(*k, block, false);
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy prompts(k.get(), &Vesko::showSyncDiaglog);
    QSignalSpy info(k.get(), &Vesko::showInfoMessage);
    QSignalSpy downloads(k.get(), &Vesko::newConfigDownloadedFromVesko);

    auto verdicts = [&] {
        return synced(popUps) + prompts.count() + int(texts(info).count(SettingsSync::uncheckedText()));
    };
    QVERIFY2(QTest::qWaitFor([&] { return verdicts() > 0; }, 90000), "the connection ended without a verdict");
    switch (verdict) {
    case SyncedVerdict:
        QCOMPARE(synced(popUps), 1);
        QCOMPARE(prompts.count(), 0);
        break;
    case UncheckedPrompt:
        QCOMPARE(synced(popUps), 0);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.at(0).at(0).toBool(), false);
        QTRY_VERIFY_WITH_TIMEOUT(texts(info).contains(SettingsSync::uncheckedText()), 5000);
        break;
    case UncheckedOffline:
        QCOMPARE(synced(popUps), 0);
        QCOMPARE(prompts.count(), 0);
        QVERIFY(texts(info).contains(SettingsSync::uncheckedText()));
        break;
    }
    QCOMPARE(emu.count(E::CommandMessage, E::GetSettings), requests);
    QVERIFY(!k->settingsSyncRef().readBackExpected());
    QCOMPARE(downloads.count(), 0);
    QVERIFY(!texts(popUps).contains(Downloaded));
    QCOMPARE(k->dashBlock(), block);
    QVERIFY(!k->getCurrentVeskoSettings()->hasChanges());
    for (const Frame &f : emu.frames())
        QVERIFY2(f.action != E::FlashData, "the check writes nothing");
}

// A change of the dash's language is confirmed by reading the block back; the dash
// answers 40 s later, past the time a write may go unconfirmed. The comparison judges
// the write: no "НЕ записаны", no download, the change confirmed.
void TstSyncReadBack::lateReadBackJudgesTheWrite()
{
    Linked d;
    QVERIFY(d.start(sealed(dashBlock(52), false), false));
    Vesko *k = d.k.get();
    QSignalSpy info(k, &Vesko::showInfoMessage);
    QSignalSpy notWritten(k, &Vesko::settingsNotWritten);
    QSignalSpy downloads(k, &Vesko::newConfigDownloadedFromVesko);
    QSignalSpy prompts(k, &Vesko::showSyncDiaglog);
    d.emu.control("fault late40000 d0 1");

    changeLanguage(*k);
    const QByteArray changed = k->dashBlock();
    QVERIFY(k->isSettingsWriting());
    QTRY_COMPARE_WITH_TIMEOUT(synced(*d.popUps), 2, 90000);
    QVERIFY(!k->isSettingsWriting());
    QCOMPARE(notWritten.count(), 0);
    QCOMPARE(info.count(), 0);
    QCOMPARE(prompts.count(), 0);
    QCOMPARE(downloads.count(), 0);
    QVERIFY(!k->settingsSyncRef().pending(SettingsSync::Dash));
    QVERIFY(!k->getCurrentVeskoSettings()->hasChanges());
    QCOMPARE(k->dashBlock(), changed);
    QCOMPARE(readFile(d.saved), changed);
}

void TstSyncReadBack::lateAnswerAfterAConfirmedWrite_data()
{
    QTest::addColumn<int>("lateMs");       // how late the connection's read-back is answered
    QTest::addColumn<bool>("dashDiffers"); // the dash held other settings than the PC when asked
    QTest::addColumn<bool>("write");       // the user changes the language meanwhile
    QTest::newRow("70 s late, the dash as the PC, a write confirmed meanwhile") << 8000 << false << true;
    QTest::newRow("70 s late, the dash other than the PC, a write confirmed meanwhile") << 8000 << true << true;
    QTest::newRow("130 s late, the dash as the PC, a write confirmed meanwhile") << 14000 << false << true;
    QTest::newRow("130 s late, the dash other than the PC, a write confirmed meanwhile") << 14000 << true << true;
    QTest::newRow("70 s late, the dash other than the PC, no write") << 8000 << true << false;
}

// The connection's read-back is answered past the program's wait for it. Meanwhile the
// user changes the language; the write goes and the dash confirms it (its block read
// back again: "Подключен и синхронизирован"). The late answer holds the dash's block
// from before the write: older than that confirmation, it opens no prompt and changes
// nothing. With no write in between, a late answer that differs is a difference.
void TstSyncReadBack::lateAnswerAfterAConfirmedWrite()
{
    QFETCH(int, lateMs);
    QFETCH(bool, dashDiffers);
    QFETCH(bool, write);
    const QByteArray local = sealed(dashBlock(54), false);
    const QByteArray device = dashDiffers ? otherCommon(local) : local;
    Emulator emu;
    const QString saved = emu.dir.filePath(QStringLiteral("saved.bin"));
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(device), "--save-block", saved, "--fault",
                       QStringLiteral("late%1:d0:1").arg(lateMs)}));
    auto k = kernelFor(emu);
    k->settingsSyncRef().setReadBackGuardMs(GuardMs);
    holdSame(*k, local, false);
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy prompts(k.get(), &Vesko::showSyncDiaglog);
    QSignalSpy info(k.get(), &Vesko::showInfoMessage);
    QSignalSpy notWritten(k.get(), &Vesko::settingsNotWritten);
    QSignalSpy downloads(k.get(), &Vesko::newConfigDownloadedFromVesko);
    QTRY_COMPARE_WITH_TIMEOUT(emu.count(E::CommandMessage, E::GetSettings), 1, 15000);

    if (!write) {
        // The program asks again past its wait, and that answer already differs.
        QTRY_VERIFY_WITH_TIMEOUT(prompts.count() >= 1, 30000);
        const int before = prompts.count();
        QVERIFY(lateFramesTaken(emu, *k, 1));
        QTRY_VERIFY_WITH_TIMEOUT(prompts.count() > before, 5000);
        QCOMPARE(synced(popUps), 0);
        QCOMPARE(downloads.count(), 0);
        QCOMPARE(k->dashBlock(), local);
        return;
    }

    changeLanguage(*k);
    const QByteArray changed = k->dashBlock();
    QTRY_COMPARE_WITH_TIMEOUT(synced(popUps), 1, 30000);
    QVERIFY(!k->isSettingsWriting());
    QVERIFY(lateFramesTaken(emu, *k, 1));
    QCOMPARE(prompts.count(), 0);
    QCOMPARE(synced(popUps), 1);
    QCOMPARE(notWritten.count(), 0);
    QVERIFY(!texts(info).contains(SettingsSync::uncheckedText()));
    QCOMPARE(downloads.count(), 0);
    QVERIFY(!texts(popUps).contains(Downloaded));
    QVERIFY(!k->isSettingsWriting());
    QVERIFY(!k->settingsSyncRef().pending(SettingsSync::Dash));
    QVERIFY(!k->getCurrentVeskoSettings()->hasChanges());
    QCOMPARE(k->dashBlock(), changed);
    QCOMPARE(readFile(saved), changed);
    QVERIFY(emu.count(E::CommandMessage, E::GetSettings) >= 2);
}

// While the read-back's answer is on its way, the header of a log list arrives cut. It
// is not the read-back's: the block is not asked for again, and its answer gives the
// verdict.
void TstSyncReadBack::cutHeaderOfAnotherKindIsNotTheReadBacks()
{
    const QByteArray block = sealed(dashBlock(53), false);
    Emulator emu;
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(block), "--fault", "late3000:d0:1"}));
    auto k = kernelFor(emu);
    holdSame(*k, block, false);
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QTRY_COMPARE_WITH_TIMEOUT(emu.count(E::CommandMessage, E::GetSettings), 1, 15000);
    emu.control("fault split200 d6 1");
    emu.control("send data 6 27");

    QTRY_COMPARE_WITH_TIMEOUT(synced(popUps), 1, 20000);
    QCOMPARE(emu.count(E::CommandMessage, E::GetSettings), 1);
    QVERIFY(!texts(popUps).contains(Downloaded));
    QCOMPARE(k->dashBlock(), block);
}

QTEST_MAIN(TstSyncReadBack)
#include "tst_sync_readback.moc"
