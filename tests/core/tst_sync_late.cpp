// The dash's read-back answered after the program stopped waiting for it, against the
// device emulator over loopback: the answer is weighed against what the dash held when
// it was asked. One asked before a write the dash then confirmed is older than that
// confirmation: it opens no prompt and changes nothing. With no write in between, a
// late answer that differs is a difference, and the prompt asks.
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

} // namespace

class TstSyncLate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void lateAnswerAfterAConfirmedWrite_data();
    void lateAnswerAfterAConfirmedWrite();
};

void TstSyncLate::initTestCase()
{
    QVERIFY(startAsTestPrimary());
}

void TstSyncLate::init()
{
    QSettings store;
    store.clear();
    store.sync();
}

void TstSyncLate::lateAnswerAfterAConfirmedWrite_data()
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
void TstSyncLate::lateAnswerAfterAConfirmedWrite()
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

QTEST_MAIN(TstSyncLate)
#include "tst_sync_late.moc"
