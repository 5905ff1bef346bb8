// Whether the kernel says "synchronised" only for a device that holds the PC's copy
// byte for byte. The device's side is played here from the device's own rules: its
// settings check compares the CRC the program sends with the CRC of its own block
// (computed with the tests' own implementation of the device CRC), and
// it answers GetSettings with its block. The kernel has no device link (it is not
// the running instance): the answers go straight to its handlers.
#include "DeviceBlocks.h"
#include "FakeHosts.h"
#include "LapTiming.h"
#include "LinkEmulator.h"
#include "PacketHeader.h"
#include "PdmSettings.h"
#include "SettingsSync.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

using E = VeskoEnums;

using LinkTest::deviceCrc;
using LinkTest::sealed;
using LinkTest::texts;

constexpr int CommonCrcAt = DashBlock::CommonOffset + 976;

QByteArray randomBlock(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray b(size, '\0');
    for (char &c : b)
        c = char(rng.bounded(256));
    return b;
}

struct Outcome
{
    bool synced = false;
    bool prompt = false;
    bool readBack = false;
};

// One connection's sync check against a device holding `device`, the PC holding
// `local`: the device's answer, then its block when the kernel asks for it.
Outcome checkOnConnection(Vesko &k, bool pdm, const QByteArray &device, const QByteArray &local)
{
    k.setVeskoStatus(E::veskoOffline);
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(pdm ? E::Device_Ostrel : E::Device_Vesko7);
    (pdm ? k.pdmBlock() : k.dashBlock()) = local;
    k.sendQueueRef().clear();
    QSignalSpy popUps(&k, &Vesko::popUpSignal);
    QSignalSpy prompts(&k, &Vesko::showSyncDiaglog);
    const bool agrees = deviceCrc(device) == deviceCrc(local);
    k.replyHandlerRef().handle(makeHeader(E::CommandMessage, pdm ? E::CheckPdmSettingsSync : E::CheckSettingsSync,
                                          pdm ? E::Device_Ostrel : E::Device_Vesko7, agrees ? 1 : 0, 1));
    Outcome o;
    for (const SendQueueItem &i : k.sendQueueRef().items())
        o.readBack |= i.isCommand(E::GetSettings);
    if (o.readBack)
        k.dataHandlerRef().handle(device, E::AllData, 0, 0);
    for (const QList<QVariant> &args : popUps)
        o.synced |= args.at(0).toString() == QStringLiteral("Подключен и синхронизирован");
    o.prompt = prompts.count() == 1 && !prompts.at(0).at(0).toBool();
    return o;
}

} // namespace

class TstSyncCheck : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void everySingleByteDifferenceIsSeen_data();
    void everySingleByteDifferenceIsSeen();
    void pendingChangeOpensThePrompt();
    void onlyTheUsersDownloadIsStored_data();
    void onlyTheUsersDownloadIsStored();
};

void TstSyncCheck::init()
{
    QSettings store;
    store.clear();
    store.sync();
}

void TstSyncCheck::everySingleByteDifferenceIsSeen_data()
{
    QTest::addColumn<bool>("pdm");
    QTest::newRow("dash block") << false;
    QTest::newRow("PDM block") << true;
}

// A few hundred blocks that differ from the device's in one byte each, anywhere (a
// byte inside a section with its own CRC comes with that CRC made right, as any
// block the program or a device writes): none is reported as synchronised, each
// opens the sync prompt, and the block that is equal is reported synchronised.
void TstSyncCheck::everySingleByteDifferenceIsSeen()
{
    QFETCH(bool, pdm);
    const int size = pdm ? PdmBlock::Size : DashBlock::Size;
    const QByteArray device = sealed(pdm ? randomBlock(size, 71) : LinkTest::dashBlock(72), pdm);
    Vesko k;

    const Outcome same = checkOnConnection(k, pdm, device, device);
    QVERIFY(same.synced);
    QVERIFY(!same.prompt);

    QRandomGenerator rng(pdm ? 5 : 6);
    int blind = 0;
    for (int n = 0; n < 300; ++n) {
        // Every tenth difference falls into the dash's common section, whose own CRC
        // hides it from the whole-block check.
        const int at = !pdm && n % 10 == 0 ? DashBlock::CommonOffset + int(rng.bounded(976)) : int(rng.bounded(size));
        QByteArray local = device;
        local[at] = char(quint8(local[at]) ^ quint8(1 + rng.bounded(255)));
        const bool ownCrc = pdm ? at >= 4 : at >= DashBlock::CommonOffset && at < CommonCrcAt;
        if (ownCrc)
            local = sealed(local, pdm);
        blind += deviceCrc(local) == deviceCrc(device);
        const Outcome o = checkOnConnection(k, pdm, device, local);
        QVERIFY2(!o.synced && o.prompt, qPrintable(QStringLiteral("byte %1").arg(at)));
        // What the PC holds is left as it was: nothing of the device's is stored.
        QCOMPARE(pdm ? k.pdmBlock() : k.dashBlock(), local);
    }
    // The dash's check alone is blind to its common section; the PDM's is not.
    if (pdm)
        QCOMPARE(blind, 0);
    else
        QVERIFY(blind >= 30);
}

// A change the device has not confirmed opens the prompt on the next connection,
// also when the device's check agrees, and also in a new run over the same store.
void TstSyncCheck::pendingChangeOpensThePrompt()
{
    const QByteArray device = sealed(LinkTest::dashBlock(9), false);
    {
        Vesko k;
        k.setVeskoStatus(E::veskoOffline);
        k.dashBlock() = device;
        k.getCurrentVeskoSettings()->loadFromStruct(&k.dashBlock());
        k.getCurrentVeskoSettings()->setSensorsHasChanges(true);
        k.applyNewVeskoSettings(); // offline: the PC's copy only
        QVERIFY(k.settingsSyncRef().pending(SettingsSync::Dash));
        QVERIFY(!k.isSettingsWriting());
    }
    QVERIFY(QSettings().value("dashSettingsPending").toBool());
    Vesko k;
    QVERIFY(k.settingsSyncRef().pending(SettingsSync::Dash));
    const QByteArray local = k.dashBlock();
    const Outcome o = checkOnConnection(k, false, local, local);
    QVERIFY(o.prompt);
    QVERIFY(!o.synced);
    QVERIFY(!o.readBack);
    // Taking the device's settings (the user's download) clears it.
    k.sendToVeskoQueue(E::CommandMessage, E::GetSettings, 0);
    k.dataHandlerRef().handle(device, E::AllData, 0, 0);
    QVERIFY(!k.settingsSyncRef().pending(SettingsSync::Dash));
    QVERIFY(!QSettings().contains("dashSettingsPending"));
    // no flag but those of the repairs made at load (random bytes hold analog
    // groups past the presets and nameless user sensors)
    const VeskoSettings *m = k.getCurrentVeskoSettings();
    QVERIFY(!m->skinsPosHasChanges() && !m->commonSettingsHasChanges() && !m->customAnalogSensorsHasChanges()
            && !m->extraSettingsHasChanges());
}

namespace {

// What happened before a settings block came from the device.
enum Before {
    Nothing,      // the device sends it on its own
    EditPending,  // a page's edit not yet applied
    WriteWaiting, // a write waits for the device's check
    Download,     // the user asked for the device's settings
    Refused       // ... and the PDM refused the password
};

} // namespace

Q_DECLARE_METATYPE(Before)

void TstSyncCheck::onlyTheUsersDownloadIsStored_data()
{
    QTest::addColumn<bool>("pdm");
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("equal");  // the block is the PC's copy
    QTest::addColumn<bool>("stored"); // ... and then: taken as a download
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<bool>("synced");
    QTest::newRow("dash, on its own, differs") << false << Nothing << false << false << true << false;
    QTest::newRow("dash, on its own, equal") << false << Nothing << true << false << false << true;
    QTest::newRow("dash, edit pending, differs") << false << EditPending << false << false << true << false;
    QTest::newRow("dash, write waiting, differs") << false << WriteWaiting << false << false << true << false;
    QTest::newRow("dash, write waiting, equal") << false << WriteWaiting << true << false << false << false;
    QTest::newRow("dash, the user's download") << false << Download << false << true << false << false;
    QTest::newRow("PDM, on its own, differs") << true << Nothing << false << false << true << false;
    QTest::newRow("PDM, edit pending, differs") << true << EditPending << false << false << true << false;
    QTest::newRow("PDM, edit pending, equal") << true << EditPending << true << false << false << false;
    QTest::newRow("PDM, write waiting, differs") << true << WriteWaiting << false << false << true << false;
    QTest::newRow("PDM, the user's download") << true << Download << false << true << false << false;
    QTest::newRow("PDM, download refused") << true << Refused << false << false << true << false;
}

// A settings block replaces the PC's copy only as the answer to the user's download.
// Any other is compared: a difference opens the sync prompt, and nothing the user
// changed (the block, an edit's flag, a pending mark, a write under way) is touched.
void TstSyncCheck::onlyTheUsersDownloadIsStored()
{
    QFETCH(bool, pdm);
    QFETCH(Before, before);
    QFETCH(bool, equal);
    QFETCH(bool, stored);
    QFETCH(bool, prompt);
    QFETCH(bool, synced);
    const SettingsSync::Kind kind = pdm ? SettingsSync::Pdm : SettingsSync::Dash;
    const QByteArray held = sealed(pdm ? randomBlock(PdmBlock::Size, 81) : LinkTest::dashBlock(82), pdm);
    const QByteArray other = sealed(pdm ? randomBlock(PdmBlock::Size, 83) : LinkTest::dashBlock(84), pdm);
    Vesko k;
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(pdm ? E::Device_Ostrel : E::Device_Vesko7);
    (pdm ? k.pdmBlock() : k.dashBlock()) = held;
    if (pdm)
        k.getCurrentPdmSettings()->loadFromStruct(&k.pdmBlock());
    else
        k.getCurrentVeskoSettings()->loadFromStruct(&k.dashBlock());
    k.getCurrentVeskoSettings()->setHasChanges(false);
    k.getCurrentPdmSettings()->setHasChanges(false);
    QSignalSpy popUps(&k, &Vesko::popUpSignal);
    QSignalSpy prompts(&k, &Vesko::showSyncDiaglog);
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    QSignalSpy downloads(&k, &Vesko::newConfigDownloadedFromVesko);

    switch (before) {
    case Nothing:
        break;
    case EditPending:
        if (pdm)
            k.getCurrentPdmSettings()->setOutputsHasChanges(true);
        else
            k.getCurrentVeskoSettings()->setCommonSettingsHasChanges(true);
        break;
    case WriteWaiting:
        if (pdm) {
            k.getCurrentPdmSettings()->setOutputsHasChanges(true);
            k.applyNewPdmSettings();
        } else {
            k.getCurrentVeskoSettings()->setCommonSettingsHasChanges(true);
            k.applyNewVeskoSettings();
        }
        QVERIFY(k.isSettingsWriting());
        break;
    case Download:
    case Refused:
        k.sendToVeskoQueue(E::CommandMessage, E::GetSettings, 0);
        if (before == Refused)
            k.replyHandlerRef().handle(makeHeader(E::CommandMessage, E::SettingsPasswordBad, E::Device_Ostrel, 1));
        break;
    }
    const QByteArray local = pdm ? k.pdmBlock() : k.dashBlock();
    const bool pending = k.settingsSyncRef().pending(kind);
    const bool flagged = pdm ? k.getCurrentPdmSettings()->hasChanges() : k.getCurrentVeskoSettings()->hasChanges();
    const bool writing = k.isSettingsWriting();
    prompts.clear();
    popUps.clear();

    k.dataHandlerRef().handle(equal ? local : other, pdm ? E::PdmCommonSettings : E::AllData, 0, 0);

    const QString loaded = pdm ? QStringLiteral("все настройки загружены из PDM")
                               : QStringLiteral("все настройки загружены из vesko");
    QCOMPARE(downloads.count(), stored ? 1 : 0);
    QCOMPARE(texts(popUps).contains(loaded), stored);
    // (a stored dash block may come out repaired)
    QCOMPARE((pdm ? k.pdmBlock() : k.dashBlock()) == local, !stored);
    QCOMPARE(prompts.count(), prompt ? 1 : 0);
    QCOMPARE(texts(popUps).contains(LinkTest::Synced), synced);
    if (stored) {
        QVERIFY(!k.settingsSyncRef().pending(kind));
        return;
    }
    QCOMPARE(k.settingsSyncRef().pending(kind), pending);
    QCOMPARE(pdm ? k.getCurrentPdmSettings()->hasChanges() : k.getCurrentVeskoSettings()->hasChanges(), flagged);
    QCOMPARE(k.isSettingsWriting(), writing);
    QVERIFY(!texts(info).contains(LapTiming::StartLineApplied));
    QVERIFY(!k.settingsSyncRef().lastWriteConfirmed());
}

QTEST_MAIN(TstSyncCheck)
#include "tst_sync_check.moc"
