// What the program says the device holds, against the device emulator over loopback:
// the sync check of a connection sees a difference in every section of the dash
// (also in its common section, which the dash's own check cannot see), a write
// counts only once the device confirms it, a change the device did not confirm
// stays pending across a lost link and a restart of the program, and the PDM's
// refusal of a write keeps the password prompt as it is.
#include "ByteIo.h"
#include "DeviceBlocks.h"
#include "Endpoints.h"
#include "LinkEmulator.h"
#include "PdmOutputSettings.h"
#include "PdmSettings.h"
#include "SyncFixture.h"
#include "TestInstance.h"
#include "ThePreferenceTransport.h"
#include "Vesko.h"
#include "VeskoEnums.h"
#include "VeskoSettings.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace LinkTest;
using namespace SyncFixture;
using E = VeskoEnums;

class TstSyncE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void connectionSeesEverySection_data();
    void connectionSeesEverySection();
    void writesCountWhenConfirmed();
    void silentDashKeepsTheChangePending();
    void pdmWriteConfirmedByItsCheck();
    void pdmRefusalKeepsThePasswordPrompt();
};

void TstSyncE2e::initTestCase()
{
    QVERIFY(startAsTestPrimary());
}

void TstSyncE2e::init()
{
    QSettings store;
    store.clear();
    store.sync();
}

void TstSyncE2e::connectionSeesEverySection_data()
{
    QTest::addColumn<int>("at");
    QTest::newRow("equal") << -1;
    QTest::newRow("skin cells") << DashBlock::SkinsPosOffset + 100;
    QTest::newRow("sensors") << DashBlock::SensorsOffset + 7;
    QTest::newRow("user sensors") << DashBlock::UserSensorsOffset + 70;
    QTest::newRow("common settings: language") << DashBlock::CommonOffset + 3;
    QTest::newRow("user analog sensors") << DashBlock::UserAnalogOffset + 500;
    QTest::newRow("extra settings") << DashBlock::ExtraOffset + 4000;
}

// A dash whose block differs from the PC's copy in one section opens the sync prompt
// and is never called synchronised; an equal one is, without a prompt. Nothing the
// device sent replaces the PC's copy.
void TstSyncE2e::connectionSeesEverySection()
{
    QFETCH(int, at);
    const QByteArray device = sealed(dashBlock(31), false);
    QByteArray local = device;
    if (at >= 0) {
        local[at] = char(quint8(local[at]) ^ 0x01);
        local = sealed(local, false);
    }
    Emulator emu;
    QVERIFY(emu.start({"--mode", "dash", "--block", emu.writeBlock(device)}));
    auto k = kernelFor(emu);
    k->dashBlock() = local;
    QSignalSpy popUps(k.get(), &Vesko::popUpSignal);
    QSignalSpy prompts(k.get(), &Vesko::showSyncDiaglog);
    if (at < 0) {
        QTRY_COMPARE_WITH_TIMEOUT(synced(popUps), 1, 8000);
        QCOMPARE(prompts.count(), 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(prompts.count(), 1, 8000);
        QCOMPARE(prompts.at(0).at(0).toBool(), false);
        QTest::qWait(500);
        QCOMPARE(synced(popUps), 0);
    }
    // The dash's own check is blind to its common section: there the program read
    // the dash's block to compare (on an agreeing check, and only there).
    const bool blind = deviceCrc(local) == deviceCrc(device);
    QCOMPARE(blind, at < 0 || (at >= DashBlock::CommonOffset && at < DashBlock::UserAnalogOffset));
    QCOMPARE(emu.count(E::CommandMessage, E::GetSettings), blind ? 1 : 0);
    QCOMPARE(k->dashBlock(), local);
    for (const Frame &f : emu.frames())
        QVERIFY2(f.action != E::FlashData, "the check writes nothing");
}

// A write shows that it is writing until the dash confirms it; a second apply made
// meanwhile is not lost; a write of the common section is confirmed by reading the
// dash's block back.
void TstSyncE2e::writesCountWhenConfirmed()
{
    Linked d;
    QVERIFY(d.start(sealed(dashBlock(32), false), false));
    Vesko *k = d.k.get();
    QSignalSpy writing(k, &Vesko::settingsWritingChanged);
    QSignalSpy info(k, &Vesko::showInfoMessage);
    const int readsOnConnect = d.emu.count(E::CommandMessage, E::GetSettings);

    changeLanguage(*k);
    QVERIFY(k->isSettingsWriting());
    QVERIFY(!k->getCurrentVeskoSettings()->hasChanges());
    VeskoSettings *m = k->getCurrentVeskoSettings();
    m->sensors().at(3)->setWarningValueMax(quint16(m->sensors().at(3)->warningValueMax() + 7));
    m->setSensorsHasChanges(true);
    k->applyNewVeskoSettings();
    QVERIFY(k->isSettingsWriting());
    QVERIFY(k->settingsSyncRef().pending(SettingsSync::Dash));

    QTRY_COMPARE_WITH_TIMEOUT(synced(*d.popUps), 2, 8000);
    QVERIFY(!k->isSettingsWriting());
    QCOMPARE(writing.count(), 2); // on once for both applies, off once
    QVERIFY(!k->settingsSyncRef().pending(SettingsSync::Dash));
    QVERIFY(!QSettings().contains("dashSettingsPending"));
    QCOMPARE(readFile(d.saved), k->dashBlock());
    QCOMPARE(d.emu.count(E::FlashData, E::CommonSettingsData), 1);
    QCOMPARE(d.emu.count(E::FlashData, E::AllSensorData), 1);
    QCOMPARE(d.emu.count(E::CommandMessage, E::GetSettings), readsOnConnect + 1);
    QCOMPARE(info.count(), 0);
    QVERIFY(!k->getCurrentVeskoSettings()->hasChanges());
}

// The dash stops answering while a change of its language goes out: the program
// says the settings were not written, offers Apply again and keeps the change
// pending; the dash started again with its old block, and the program started again
// over the same store with a dash that holds the change, both open the prompt. The
// upload from the prompt, confirmed, ends it.
void TstSyncE2e::silentDashKeepsTheChangePending()
{
    const QByteArray old = sealed(dashBlock(33), false);
    Linked d;
    QVERIFY(d.start(old, false));
    Emulator &emu = d.emu;
    const QString saved = d.saved;
    std::unique_ptr<Vesko> &k = d.k;
    const QSignalSpy &popUps = *d.popUps;
    QSignalSpy notWritten(k.get(), &Vesko::settingsNotWritten);
    QSignalSpy prompts(k.get(), &Vesko::showSyncDiaglog);

    emu.control("silence on");
    changeLanguage(*k);
    QVERIFY(k->isSettingsWriting());
    QTRY_COMPARE_WITH_TIMEOUT(notWritten.count(), 1, 20000);
    QCOMPARE(notWritten.at(0).at(1).toString(), SettingsSync::notWrittenText(SettingsSync::Dash));
    QVERIFY(!k->isSettingsWriting());
    QVERIFY(k->getCurrentVeskoSettings()->commonSettingsHasChanges());
    QVERIFY(QSettings().value("dashSettingsPending").toBool());
    QCOMPARE(synced(popUps), 1);
    const QByteArray changed = k->dashBlock();
    QVERIFY(changed != old);

    // The dash comes back with its old block.
    Emulator again;
    QVERIFY(again.start({"--mode", "dash", "--block", again.writeBlock(old)}));
    pointAt(again);
    QTRY_COMPARE_WITH_TIMEOUT(prompts.count(), 1, 15000);
    QCOMPARE(prompts.at(0).at(0).toBool(), false);
    QTest::qWait(500);
    QCOMPARE(synced(popUps), 1);
    for (const Frame &f : again.frames())
        QVERIFY2(f.action != E::FlashData, "nothing is written before the user chooses");
    k.reset();

    // A new run over the same store, with a dash that got the change without saying so.
    QCOMPARE(readFile(saved), changed);
    emu.control("silence off");
    auto k2 = kernelFor(emu);
    QCOMPARE(k2->dashBlock(), changed);
    QVERIFY(k2->settingsSyncRef().pending(SettingsSync::Dash));
    QSignalSpy popUps2(k2.get(), &Vesko::popUpSignal);
    QSignalSpy prompts2(k2.get(), &Vesko::showSyncDiaglog);
    QTRY_COMPARE_WITH_TIMEOUT(prompts2.count(), 1, 8000);
    QCOMPARE(synced(popUps2), 0);

    k2->applyNewVeskoSettings(true); // "СТЕРЕТЬ НАСТРОЙКИ и применить новые"
    QTRY_COMPARE_WITH_TIMEOUT(synced(popUps2), 1, 8000);
    QVERIFY(!k2->settingsSyncRef().pending(SettingsSync::Dash));
    QVERIFY(!QSettings().contains("dashSettingsPending"));
    QCOMPARE(readFile(saved), k2->dashBlock());
}

// The PDM's settings are confirmed by the PDM's own check, which sees its whole block.
void TstSyncE2e::pdmWriteConfirmedByItsCheck()
{
    Linked d;
    QVERIFY(d.start(pdmBlock(34), true));
    Vesko *k = d.k.get();

    PdmSettings *pdm = k->getCurrentPdmSettings();
    PdmOutputSettings *out = pdm->outputs().at(2);
    out->setOutputName(QStringLiteral("Насос"));
    out->setMaxCurrent(quint8(out->maxCurrent() == 12 ? 11 : 12));
    pdm->setOutputsHasChanges(true);
    k->applyNewPdmSettings();
    QVERIFY(k->isSettingsWriting());
    QTRY_COMPARE_WITH_TIMEOUT(synced(*d.popUps), 2, 8000);
    QVERIFY(!k->isSettingsWriting());
    QVERIFY(!k->settingsSyncRef().pending(SettingsSync::Pdm));
    QCOMPARE(readFile(d.saved), k->pdmBlock());
    QCOMPARE(d.emu.count(E::CommandMessage, E::CheckPdmSettingsSync), 2);
}

// A PDM locked by a password the PC's copy does not carry refuses the upload: the
// prompt turns to its password mode and stays there; the change stays pending.
void TstSyncE2e::pdmRefusalKeepsThePasswordPrompt()
{
    Emulator emu;
    QVERIFY(emu.start({"--mode", "pdm", "--block", emu.writeBlock(pdmBlock(35, "abc"))}));
    auto k = kernelFor(emu);
    holdSame(*k, pdmBlock(36), true);
    QSignalSpy prompts(k.get(), &Vesko::showSyncDiaglog);
    QSignalSpy info(k.get(), &Vesko::showInfoMessage);
    QSignalSpy completed(k.get(), &Vesko::syncCompletedSignal);
    QTRY_COMPARE_WITH_TIMEOUT(prompts.count(), 1, 8000);
    // The check's answer changed the EEPROM bit: stored, and the prompt not closed.
    QVERIFY(k->isPdmEeepromOk());
    QCOMPARE(completed.count(), 0);

    k->applyNewPdmSettings(); // the prompt's upload
    QTRY_COMPARE_WITH_TIMEOUT(prompts.count(), 2, 8000);
    QCOMPARE(prompts.at(1).at(0).toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(emu.count(E::CommandMessage, E::CheckPdmSettingsSync), 2, 5000);
    QTest::qWait(800);
    QCOMPARE(prompts.count(), 2);
    QCOMPARE(completed.count(), 0);
    QVERIFY(!k->isSettingsWriting());
    QVERIFY(k->settingsSyncRef().pending(SettingsSync::Pdm));
    QVERIFY(k->getCurrentPdmSettings()->hasChanges());
    QCOMPARE(info.count(), 0);
}

QTEST_MAIN(TstSyncE2e)
#include "tst_sync_e2e.moc"
