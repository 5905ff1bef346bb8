// Settings blocks nobody asked for as a download, against the device emulator over
// loopback: a read-back's answer that comes after the program asked again, one that
// comes after a newer write was confirmed, a block the device sends on its own while
// an edit is pending or a write waits for its check. None replaces the PC's copy: a
// difference opens the sync prompt, and what the user changed stays as it is. A dash
// that keeps the link but never answers the read-back gets its verdict in time.
#include "DeviceBlocks.h"
#include "LapTiming.h"
#include "LinkEmulator.h"
#include "PdmSettings.h"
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

const QString DashLoaded = QStringLiteral("все настройки загружены из vesko");
const QString PdmLoaded = QStringLiteral("все настройки загружены из PDM");

// The wait for a read-back's answer, shortened so that answers later than it come in
// seconds.
constexpr int GuardMs = 3000;

// The kernel's block with the dash's language turned: a difference its own settings
// check cannot see, so that the connection reads the block back.
QByteArray otherLanguage(const QByteArray &block)
{
    QByteArray b = block;
    b[DashBlock::CommonOffset + 3] = char(b.at(DashBlock::CommonOffset + 3) ^ 0x01);
    return sealed(b, false);
}

// What every case ends with: nothing the device sent was taken as a download.
void noneStored(const QSignalSpy &popUps, const QSignalSpy &downloads)
{
    QCOMPARE(downloads.count(), 0);
    QVERIFY(!texts(popUps).contains(DashLoaded));
    QVERIFY(!texts(popUps).contains(PdmLoaded));
}

} // namespace

class TstSyncUnasked : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void readBackAnswersPastTheWait_data();
    void readBackAnswersPastTheWait();
    void olderAnswerAfterAConfirmedWrite();
    void blockSentWithAnEditPending_data();
    void blockSentWithAnEditPending();
    void blockDuringAWriteConfirmsNothing();
    void neverAnsweredReadBackGetsItsVerdictInTime();
};

void TstSyncUnasked::initTestCase()
{
    QVERIFY(startAsTestPrimary());
}

void TstSyncUnasked::init()
{
    QSettings store;
    store.clear();
    store.sync();
}

void TstSyncUnasked::readBackAnswersPastTheWait_data()
{
    QTest::addColumn<QStringList>("faults"); // the emulator's faults on its AllData answers
    QTest::addColumn<bool>("differs");       // the PC's copy differs in the common section
    QTest::addColumn<int>("requests");       // GetSettings the connection made
    QTest::addColumn<bool>("unchecked");     // "could not be checked" was said on the way
    const QString late = QStringLiteral("late%1:d0:1").arg(GuardMs + 2000);
    QTest::newRow("answer past the wait") << QStringList{late} << false << 2 << false;
    QTest::newRow("answer past the wait, settings differ") << QStringList{late} << true << 2 << false;
    QTest::newRow("damaged, then past the wait") << QStringList{"bad-payload-crc:d0:1", late} << false << 3 << false;
    QTest::newRow("damaged twice, then past the wait")
        << QStringList{"bad-payload-crc:d0:2", late} << false << 3 << true;
    QTest::newRow("damaged twice, then past the wait, settings differ")
        << QStringList{"bad-payload-crc:d0:2", late} << true << 3 << true;
}

// The dash agrees on its check, so its block is read back; an answer comes after the
// program has asked again. Both answers are compared, neither is stored: the verdict
// follows the comparison (the prompt where the copies differ).
void TstSyncUnasked::readBackAnswersPastTheWait()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, differs);
    QFETCH(int, requests);
    QFETCH(bool, unchecked);
    const QByteArray device = sealed(dashBlock(61), false);
    const QByteArray local = differs ? otherLanguage(device) : device;
    Emulator emu;
    QStringList args{"--mode", "dash", "--block", emu.writeBlock(device)};
    for (const QString &f : faults)
        args << "--fault" << f;
    QVERIFY(emu.start(args));
    auto k = kernelFor(emu);
    k->settingsSyncRef().setReadBackGuardMs(GuardMs);
    holdSame(*k, local, false);
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy prompts(k.get(), &Vesko::showSyncDiaglog);
    QSignalSpy info(k.get(), &Vesko::showInfoMessage);
    QSignalSpy downloads(k.get(), &Vesko::newConfigDownloadedFromVesko);

    QVERIFY(lateFramesTaken(emu, *k, 1));
    QCOMPARE(emu.count(E::CommandMessage, E::GetSettings), requests);
    QCOMPARE(texts(info).contains(SettingsSync::uncheckedText()), unchecked);
    if (differs) {
        QVERIFY(prompts.count() >= 1);
        QCOMPARE(synced(popUps), 0);
    } else {
        // (a prompt first where the settings could not be checked, closed by the
        // late answer's agreement)
        QCOMPARE(prompts.count(), unchecked ? 1 : 0);
        QCOMPARE(synced(popUps), 1);
    }
    noneStored(popUps, downloads);
    QCOMPARE(k->dashBlock(), local);
    QVERIFY(!k->getCurrentVeskoSettings()->hasChanges());
    QVERIFY(!k->settingsSyncRef().pending(SettingsSync::Dash));
    for (const Frame &f : emu.frames())
        QVERIFY2(f.action != E::FlashData, "the check writes nothing");
}

// The connection's read-back is answered late, with the block from before the user
// changes the language; the change is written and confirmed meanwhile. The late answer
// is older than that confirmation: it replaces nothing and opens no prompt.
void TstSyncUnasked::olderAnswerAfterAConfirmedWrite()
{
    const QByteArray device = sealed(dashBlock(62), false);
    Emulator emu;
    const QString saved = emu.dir.filePath(QStringLiteral("saved.bin"));
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(device), "--save-block", saved, "--fault",
                       "late10000:d0:1"}));
    auto k = kernelFor(emu);
    holdSame(*k, device, false);
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy prompts(k.get(), &Vesko::showSyncDiaglog);
    QSignalSpy notWritten(k.get(), &Vesko::settingsNotWritten);
    QSignalSpy downloads(k.get(), &Vesko::newConfigDownloadedFromVesko);
    QTRY_COMPARE_WITH_TIMEOUT(emu.count(E::CommandMessage, E::GetSettings), 1, 15000);

    changeLanguage(*k);
    const QByteArray changed = k->dashBlock();
    QTRY_COMPARE_WITH_TIMEOUT(synced(popUps), 1, 15000);
    QVERIFY(lateFramesTaken(emu, *k, 1));
    QCOMPARE(prompts.count(), 0);
    QCOMPARE(notWritten.count(), 0);
    QCOMPARE(synced(popUps), 1);
    noneStored(popUps, downloads);
    QVERIFY(!k->isSettingsWriting());
    QVERIFY(!k->settingsSyncRef().pending(SettingsSync::Dash));
    QCOMPARE(k->dashBlock(), changed);
    QCOMPARE(readFile(saved), changed);
}

void TstSyncUnasked::blockSentWithAnEditPending_data()
{
    QTest::addColumn<bool>("pdm");
    QTest::newRow("dash") << false;
    QTest::newRow("PDM") << true;
}

// The user has edited a page and not applied it yet; the device, synchronised, sends
// a block of other settings on its own. The prompt asks; the PC's copy and the edit's
// flag stay.
void TstSyncUnasked::blockSentWithAnEditPending()
{
    QFETCH(bool, pdm);
    Linked d;
    QVERIFY(d.start(pdm ? pdmBlock(63) : sealed(dashBlock(63), false), pdm));
    Vesko *k = d.k.get();
    QSignalSpy prompts(k, &Vesko::showSyncDiaglog);
    QSignalSpy downloads(k, &Vesko::newConfigDownloadedFromVesko);
    if (pdm)
        k->getCurrentPdmSettings()->setOutputsHasChanges(true);
    else
        k->getCurrentVeskoSettings()->setCommonSettingsHasChanges(true);
    const QByteArray held = kernelBlock(*k, pdm);

    d.emu.control("random-block 64");
    d.emu.control("send block");
    QTRY_COMPARE_WITH_TIMEOUT(prompts.count(), 1, 10000);
    QCOMPARE(prompts.at(0).at(0).toBool(), false);
    noneStored(*d.popUps, downloads);
    QCOMPARE(kernelBlock(*k, pdm), held);
    QVERIFY(pdm ? k->getCurrentPdmSettings()->outputsHasChanges()
                : k->getCurrentVeskoSettings()->commonSettingsHasChanges());
}

// A start line is applied; while the write waits for the dash's check, the dash sends a
// block of other settings on its own. It confirms nothing: the write stays under way,
// the line stays in the PC's copy and pending, the prompt asks. The check then finds
// the dash's settings other than the PC's: no "применены".
void TstSyncUnasked::blockDuringAWriteConfirmsNothing()
{
    Linked d;
    QVERIFY(d.start(sealed(dashBlock(65), false), false));
    Vesko *k = d.k.get();
    QSignalSpy prompts(k, &Vesko::showSyncDiaglog);
    QSignalSpy info(k, &Vesko::showInfoMessage);
    QSignalSpy downloads(k, &Vesko::newConfigDownloadedFromVesko);
    d.emu.control("fault late8000 c4 1");

    k->setStartLineLogFileData(QStringLiteral("Финиш"), 55.5f, 37.5f, 90.0f, true);
    const QByteArray withLine = k->dashBlock();
    QVERIFY(k->isSettingsWriting());
    d.emu.control("random-block 66");
    d.emu.control("send block");
    QTRY_COMPARE_WITH_TIMEOUT(prompts.count(), 1, 10000);
    QVERIFY(k->isSettingsWriting());
    QVERIFY(k->settingsSyncRef().pending(SettingsSync::Dash));
    QVERIFY(!texts(info).contains(LapTiming::StartLineApplied));

    QVERIFY(lateFramesTaken(d.emu, *k, 1));
    QTRY_VERIFY_WITH_TIMEOUT(!k->isSettingsWriting(), 10000);
    QVERIFY(!texts(info).contains(LapTiming::StartLineApplied));
    QVERIFY(k->settingsSyncRef().pending(SettingsSync::Dash));
    noneStored(*d.popUps, downloads);
    QCOMPARE(k->dashBlock(), withLine);
}

// A dash that keeps the link busy but never answers the read-back: the program asks
// ReadBackAttempts times, each waiting ReadBackGuardMs, and then says that the
// settings could not be checked, with the prompt. With the program's own wait that is
// within 3 minutes.
void TstSyncUnasked::neverAnsweredReadBackGetsItsVerdictInTime()
{
    QVERIFY(SettingsSync::ReadBackAttempts * SettingsSync::ReadBackGuardMs <= 3 * 60 * 1000);
    const QByteArray device = sealed(dashBlock(67), false);
    Emulator emu;
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(device), "--fault", "late600000:d0:3"}));
    auto k = kernelFor(emu);
    k->settingsSyncRef().setReadBackGuardMs(GuardMs);
    holdSame(*k, device, false);
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy prompts(k.get(), &Vesko::showSyncDiaglog);
    QSignalSpy info(k.get(), &Vesko::showInfoMessage);
    QSignalSpy downloads(k.get(), &Vesko::newConfigDownloadedFromVesko);

    QTRY_VERIFY_WITH_TIMEOUT(texts(info).contains(SettingsSync::uncheckedText()), 60000);
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(synced(popUps), 0);
    QCOMPARE(emu.count(E::CommandMessage, E::GetSettings), SettingsSync::ReadBackAttempts);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
    noneStored(popUps, downloads);
    QCOMPARE(k->dashBlock(), device);
}

QTEST_MAIN(TstSyncUnasked)
#include "tst_sync_unasked.moc"
