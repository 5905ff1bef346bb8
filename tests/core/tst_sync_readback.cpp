// The quiet read-back of the dash's block, against the device emulator over loopback:
// whatever happens to its answer (cut, stalled, damaged, late, never sent), the
// connection ends with a verdict (synchronised, the sync prompt, or the notice that the
// settings could not be checked) and the block that answers it is never stored as a
// download; a write waiting for a late read-back is judged by the comparison.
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
