// One device on the link, one device's messages, against the device emulator over
// loopback: the user picks the other device while one is linked; nothing of the
// picked device reaches the linked one, the picked device shows as not linked, its
// change stays pending and is written once that device answers; a verdict about the
// linked device is given over its own screens only.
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

class TstSyncDevices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void otherDevicePickedWhileLinked_data();
    void otherDevicePickedWhileLinked();
    void verdictWaitsForTheLinkedDevicesScreens();
};

void TstSyncDevices::initTestCase()
{
    QVERIFY(startAsTestPrimary());
}

void TstSyncDevices::init()
{
    QSettings store;
    store.clear();
    store.sync();
}

void TstSyncDevices::otherDevicePickedWhileLinked_data()
{
    QTest::addColumn<bool>("pdmLinked");
    QTest::newRow("dash linked, OSTREL picked") << false;
    QTest::newRow("PDM linked, Vesko picked") << true;
}

void TstSyncDevices::otherDevicePickedWhileLinked()
{
    QFETCH(bool, pdmLinked);
    const bool pdmPicked = !pdmLinked;
    const int picked = pdmPicked ? E::Device_Ostrel : E::Device_Vesko7;
    const SettingsSync::Kind pickedKind = pdmPicked ? SettingsSync::Pdm : SettingsSync::Dash;

    Linked d;
    QVERIFY(d.start(pdmLinked ? pdmBlock(41) : sealed(dashBlock(41), false), pdmLinked));
    Vesko *k = d.k.get();
    QSignalSpy prompts(k, &Vesko::showSyncDiaglog);
    QSignalSpy info(k, &Vesko::showInfoMessage);
    QSignalSpy notWritten(k, &Vesko::settingsNotWritten);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
    const QByteArray before = kernelBlock(*k, pdmPicked);
    const int framesBefore = int(d.emu.frames().size());

    k->setDeviceId(uint(picked)); // the selector
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOffline)); // the picked device is not linked
    if (pdmPicked)
        changePdmOutput(*k);
    else
        changeLanguage(*k);
    QVERIFY(!k->isSettingsWriting());
    QVERIFY(k->settingsSyncRef().pending(pickedKind));
    const QByteArray changed = kernelBlock(*k, pdmPicked);
    QVERIFY(changed != before);
    // The Apply says that the picked device was not reached.
    QCOMPARE(texts(info), QStringList{WriteNotice::notOnLinkText(pickedKind)});

    // The link goes on with the linked device alone: nothing but its keep-online poll.
    const int polls = d.emu.count(E::CommandMessage, E::KeepOnline);
    QTRY_VERIFY_WITH_TIMEOUT(d.emu.count(E::CommandMessage, E::KeepOnline) >= polls + 4, 20000);
    const QList<Frame> frames = d.emu.frames();
    for (int i = framesBefore; i < frames.size(); ++i)
        QVERIFY2(frames.at(i).action == E::CommandMessage && frames.at(i).type == E::KeepOnline,
                 qPrintable(QStringLiteral("frame a=%1 t=%2 went to the linked device")
                                .arg(frames.at(i).action)
                                .arg(frames.at(i).type)));
    QCOMPARE(synced(*d.popUps), 1);
    QCOMPARE(prompts.count(), 0);
    QCOMPARE(notWritten.count(), 0);
    QVERIFY(!k->isSettingsWriting());
    QVERIFY(k->settingsSyncRef().pending(pickedKind));
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOffline));

    // The picked device answers: its connection offers the pending change, and the
    // upload the user chooses is written and confirmed.
    Emulator other;
    const QString saved = other.dir.filePath(QStringLiteral("saved.bin"));
    QVERIFY(other.start({"--mode", pdmPicked ? "pdm" : "dash", "--block", other.writeBlock(before), "--save-block",
                         saved}));
    pointAt(other);
    d.emu.control("close");
    QTRY_COMPARE_WITH_TIMEOUT(prompts.count(), 1, 20000);
    QCOMPARE(prompts.at(0).at(0).toBool(), false);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
    QCOMPARE(k->getDeviceId(), picked);
    for (const Frame &f : other.frames())
        QVERIFY2(f.action != E::FlashData, "nothing is written before the user chooses");
    if (pdmPicked)
        k->applyNewPdmSettings(); // "СТЕРЕТЬ НАСТРОЙКИ и применить новые"
    else
        k->applyNewVeskoSettings(true);
    QTRY_COMPARE_WITH_TIMEOUT(synced(*d.popUps), 2, 20000);
    QVERIFY(!k->settingsSyncRef().pending(pickedKind));
    QCOMPARE(readFile(saved), kernelBlock(*k, pdmPicked));
    QCOMPARE(readFile(saved), changed);
}

// The dash confirms a write while the user looks at the PDM's screens: the write counts
// (the dash holds the link), but "синхронизирован" is not said over the PDM's screens;
// back on the dash's screens its settings are checked again and the verdict shows there.
void TstSyncDevices::verdictWaitsForTheLinkedDevicesScreens()
{
    Linked d;
    QVERIFY(d.start(sealed(dashBlock(42), false), false));
    Vesko *k = d.k.get();
    QSignalSpy prompts(k, &Vesko::showSyncDiaglog);
    const int checks = d.emu.count(E::CommandMessage, E::CheckSettingsSync);

    changeLanguage(*k);
    QVERIFY(k->isSettingsWriting());
    k->setDeviceId(E::Device_Ostrel);
    QTRY_VERIFY_WITH_TIMEOUT(!k->isSettingsWriting(), 20000);
    QVERIFY(!k->settingsSyncRef().pending(SettingsSync::Dash));
    QCOMPARE(readFile(d.saved), k->dashBlock());
    QCOMPARE(synced(*d.popUps), 1);
    QCOMPARE(prompts.count(), 0);
    QCOMPARE(d.emu.count(E::CommandMessage, E::CheckSettingsSync), checks + 1);

    k->setDeviceId(E::Device_Vesko7);
    QCOMPARE(k->getVeskoStatus(), int(E::veskoOnline));
    QTRY_COMPARE_WITH_TIMEOUT(synced(*d.popUps), 2, 20000);
    QCOMPARE(d.emu.count(E::CommandMessage, E::CheckSettingsSync), checks + 2);
    QCOMPARE(prompts.count(), 0);
}

QTEST_MAIN(TstSyncDevices)
#include "tst_sync_devices.moc"
