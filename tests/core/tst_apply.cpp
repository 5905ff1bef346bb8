// Applying the dash model: what lands in the block and the store, and which
// message the kernel queues (type, parameter and the payload the codec builds
// from the block); the skin slots and the brightness rate limit.
#include "ByteIo.h"
#include "DashApply.h"
#include "DeviceBlocks.h"
#include "Gzip.h"
#include "OutgoingMessage.h"
#include "TestInstance.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>
#include <functional>

namespace {

using E = VeskoEnums;
constexpr int C = DashBlock::CommonOffset;

QByteArray storedDash()
{
    QSettings s;
    s.sync();
    return s.value(QStringLiteral("allSettingsData")).toByteArray();
}

struct Range { int offset, size; };

Range rangeOf(int type)
{
    switch (type) {
    case E::SkinsPosData: return {DashBlock::SkinsPosOffset, DashBlock::SkinsPosSize};
    case E::AllSensorData: return {DashBlock::SensorsOffset, DashBlock::SensorsSize};
    case E::AllCustomSensorData: return {DashBlock::UserSensorsOffset, DashBlock::UserSensorsSize};
    case E::CommonSettingsData: return {DashBlock::CommonOffset, DashBlock::CommonSize};
    case E::CustomAnalogSensorsData: return {DashBlock::UserAnalogOffset, DashBlock::UserAnalogSize};
    case E::DashExtraSettingsData: return {DashBlock::ExtraOffset, DashBlock::ExtraSize};
    default: return {0, DashBlock::Size};
    }
}

using Edit = std::function<void(VeskoSettings *)>;

void editCommon(VeskoSettings *m)
{
    m->commonSettings()->setLcdPwmDuty(77);
    m->setCommonSettingsHasChanges(true);
}

void editSkins(VeskoSettings *m)
{
    m->setSkinPos(0, 2, 33, 101);
    m->setSkinsPosHasChanges(true);
}

void editCustomSensor(VeskoSettings *m)
{
    m->customSensors().at(3)->setProperty("customShortName", QStringLiteral("Масло"));
    m->setCustomSensorsHasChanges(true);
}

void editExtra(VeskoSettings *m)
{
    m->extra()->setProperty("initMarker", 0x70809000u);
    m->setExtraSettingsHasChanges(true);
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class TstApply : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { QSettings().clear(); }

    void queuedMessage_data();
    void queuedMessage();
    void fullWithoutChanges();
    void offlineStoresOnly();
    void changeSkinMode_data();
    void changeSkinMode();
    void skinIndexesOutOfRange();
    void pwmRateLimit();
};

void TstApply::initTestCase()
{
    QVERIFY(qEnvironmentVariable("VESKO_LOOPBACK_ONLY") == QLatin1String("1"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    QVERIFY(startAsTestPrimary());
}

void TstApply::queuedMessage_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("type"); // -1: nothing queued, the outdated-firmware message instead
    QTest::addColumn<int>("parameter");
    QTest::newRow("common alone") << Edit(editCommon) << "S1.15" << int(E::CommonSettingsData) << 0;
    QTest::newRow("skin cells alone: current skin") << Edit(editSkins) << "S1.15" << int(E::SkinsPosData) << 3;
    QTest::newRow("user sensors alone") << Edit(editCustomSensor) << "S1.15" << int(E::AllCustomSensorData) << 0;
    QTest::newRow("common and user sensors")
        << Edit([](VeskoSettings *m) { editCommon(m); editCustomSensor(m); }) << "S1.15" << int(E::AllData) << 0;
    QTest::newRow("only the overall flag")
        << Edit([](VeskoSettings *m) { m->setHasChanges(true); }) << "S1.15" << int(E::AllData) << 0;
    QTest::newRow("extra, firmware 0.95") << Edit(editExtra) << "S0.95" << int(E::DashExtraSettingsData) << 0;
    QTest::newRow("extra, no firmware text") << Edit(editExtra) << "" << int(E::DashExtraSettingsData) << 0;
    QTest::newRow("extra, firmware 0.94") << Edit(editExtra) << "S0.94" << -1 << 0;
}

void TstApply::queuedMessage()
{
    QFETCH(Edit, edit);
    QFETCH(QString, firmware);
    QFETCH(int, type);
    QFETCH(int, parameter);
    Vesko k;
    k.setCurrFirmwareVersion(firmware);
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(E::Device_Vesko7);
    k.dashBlock()[C] = 3; // currSkin as the block holds it
    VeskoSettings *m = k.getCurrentVeskoSettings();
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    edit(m);
    k.applyNewVeskoSettings();

    QVERIFY(!m->hasChanges());
    QCOMPARE(storedDash(), k.dashBlock());
    if (QByteArray(QTest::currentDataTag()).contains("common"))
        QCOMPARE(int(k.dashBlock().at(C + 252)), 77);
    if (QByteArray(QTest::currentDataTag()).contains("skin"))
        QCOMPARE(int(k.dashBlock().at(2 * 34 + 33)), 101);

    const QList<SendQueueItem> q = k.sendQueueRef().items();
    if (type < 0) {
        QVERIFY(q.isEmpty());
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.at(0).at(0).toString(),
                 QStringLiteral("Версия прошивки Vesko устарела, новые настройки не будут применены.\n\n"
                                "Вам нужно выполнить обновление."));
        return;
    }
    QCOMPARE(q.size(), 1);
    QCOMPARE(int(q.at(0).action), int(E::FlashData));
    QCOMPARE(int(q.at(0).dataOrCommand), type);
    QCOMPARE(int(q.at(0).parameter), parameter);

    // What the codec puts on the wire for that entry: the section's bytes of the block.
    OutgoingContext ctx;
    ctx.veskoStatus = E::veskoOnline;
    ctx.deviceId = E::Device_Vesko7;
    ctx.currFirmwareVersion = QStringLiteral("S1.15");
    ctx.dashBlock = k.dashBlock();
    const OutgoingMessage msg = buildOutgoingMessage(ctx, q.at(0).action, q.at(0).dataOrCommand, q.at(0).parameter);
    QByteArray payload;
    QVERIFY(gzipDecompress(msg.payload, payload));
    const Range r = rangeOf(type);
    QCOMPARE(payload, k.dashBlock().mid(r.offset, r.size));
}

void TstApply::fullWithoutChanges()
{
    Vesko k;
    k.setVeskoStatus(E::veskoOnline);
    k.dashBlock()[C + 600] = 5; // not in the store yet
    VeskoSettings *m = k.getCurrentVeskoSettings();
    QSignalSpy flags(m, &VeskoSettings::hasChangesUpdated);
    k.applyNewVeskoSettings(false);
    QVERIFY(k.sendQueueRef().items().isEmpty());
    QVERIFY(storedDash() != k.dashBlock());
    k.applyNewVeskoSettings(true);
    QCOMPARE(storedDash(), k.dashBlock());
    QCOMPARE(k.sendQueueRef().items().size(), 1);
    QCOMPARE(int(k.sendQueueRef().items().at(0).dataOrCommand), int(E::AllData));
    QCOMPARE(flags.count(), 0);
}

// No device on the link: the change is stored, nothing is queued, and every Apply
// says that the device was not reached (for the dash and the PDM alike).
void TstApply::offlineStoresOnly()
{
    Vesko k;
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    const QString dashWords = QStringLiteral(
        "Vesko не на связи: изменения сохранены в программе, окно синхронизации откроется при следующем подключении");
    const QString pdmWords = QStringLiteral(
        "OSTREL не на связи: изменения сохранены в программе, окно синхронизации откроется при следующем подключении");
    editCommon(k.getCurrentVeskoSettings());
    k.applyNewVeskoSettings();
    QCOMPARE(int(storedDash().at(C + 252)), 77);
    QVERIFY(k.sendQueueRef().items().isEmpty());
    k.applyNewPdmSettings();
    k.applyNewVeskoSettings(true);
    QVERIFY(k.sendQueueRef().items().isEmpty());
    QCOMPARE(info.count(), 3);
    QCOMPARE(info.at(0).at(0).toString(), dashWords);
    QCOMPARE(info.at(1).at(0).toString(), pdmWords);
    QCOMPARE(info.at(2).at(0).toString(), dashWords);
    // An Apply with nothing to apply writes nothing and says nothing.
    k.applyNewVeskoSettings();
    QCOMPARE(info.count(), 3);
}

void TstApply::changeSkinMode_data()
{
    QTest::addColumn<int>("modesCount");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("next");
    QTest::newRow("5 modes, 1 -> 2") << 5 << 1 << 2;
    QTest::newRow("5 modes, 4 -> 0") << 5 << 4 << 0;
    QTest::newRow("no modes") << 0 << 0 << 0;
}

void TstApply::changeSkinMode()
{
    QFETCH(int, modesCount);
    QFETCH(int, mode);
    QFETCH(int, next);
    Vesko k;
    k.setVeskoStatus(E::veskoOnline);
    k.getCurrentVeskoSettings()->commonSettings()->setSkinsSettingsValue(0, E::ModesCount, modesCount);
    k.setCurSkinMode(mode);
    QSignalSpy changed(&k, &Vesko::skinModeChanged);
    k.changeSkinMode();
    QCOMPARE(k.getCurSkinMode(), next);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), next);
    const SendQueueItem item = k.sendQueueRef().items().last();
    QVERIFY(item.isCommand(E::ChangeScreen));
    QCOMPARE(int(item.parameter), next);
}

void TstApply::skinIndexesOutOfRange()
{
    // A block whose current skin lies past the ten the model holds.
    {
        Vesko k;
        k.dashBlock()[C] = 12;
        k.dashStorageRef().saveToStore(true);
    }
    Vesko k;
    QCOMPARE(k.getCurSkinNum(), 12);
    QCOMPARE(k.getCurSkinMode(), 0);
    k.setVeskoStatus(E::veskoOnline);
    const QByteArray before = k.dashBlock();
    k.saveNewSkinSettings(E::DefaultMode, 2);
    k.saveNewSkinPos(7, 0);
    QCOMPARE(k.dashBlock(), before);
    QVERIFY(k.sendQueueRef().items().isEmpty());
    QVERIFY(!k.getCurrentVeskoSettings()->hasChanges());

    // Skin 0: cell and index bounds.
    k.setCurSkinNum(0);
    k.saveNewSkinPos(7, 34);
    k.saveNewSkinSettings(24, 1);
    QVERIFY(k.sendQueueRef().items().isEmpty());
    k.saveNewSkinPos(7, 33);
    QCOMPARE(int(k.dashBlock().at(33)), 7);
    QCOMPARE(int(k.sendQueueRef().items().last().dataOrCommand), int(E::SkinsPosData));
    k.saveNewSkinSettings(E::DefaultMode, 3);
    QCOMPARE(int(k.dashBlock().at(C + 4 + E::DefaultMode)), 3);
    QCOMPARE(int(k.sendQueueRef().items().last().dataOrCommand), int(E::CommonSettingsData));
}

void TstApply::pwmRateLimit()
{
    Vesko k;
    // No device listens: let the first connection attempt fail (however late a loaded
    // machine reports it) and keep the poll away, so that nothing empties the queue
    // while the test reads it.
    QTRY_VERIFY_WITH_TIMEOUT(k.deviceLink().socket->state() == QAbstractSocket::UnconnectedState, 15000);
    k.deviceLink().supervisor->setKeepOnlineInterval(3600 * 1000);
    k.deviceLink().supervisor->restartKeepOnline();
    k.setVeskoStatus(E::veskoOnline);
    ThePreferenceTransport *common = k.getCurrentVeskoSettings()->commonSettings();
    // What was queued: items the queue already handed to the link, then those waiting.
    QList<SendQueueItem> handed;
    connect(&k.sendQueueRef(), &SendQueue::sendRequested, this,
            [&handed](const SendQueueItem &i) { handed.append(i); });
    auto commands = [&k, &handed] {
        QList<QPair<int, int>> r;
        for (const SendQueueItem &i : handed + k.sendQueueRef().items())
            if (i.action == E::CommandMessage)
                r.append({i.dataOrCommand, int(i.parameter)});
        return r;
    };
    using P = QPair<int, int>;

    k.setPwmDuty(50, 0, 1);
    k.setPwmDuty(60, 0, 1); // within 100 ms: the model only, for now
    QCOMPARE(common->lcdPwmDuty(), quint8(60));
    QCOMPARE(commands(), (QList<P>{{E::SetLcdPwm, 50}}));
    k.setPwmDuty(100, 0, 1); // the end of the range always goes
    QCOMPARE(commands(), (QList<P>{{E::SetLcdPwm, 50}, {E::SetLcdPwm, 100}}));
    k.setPwmDuty(70, 0, 1);
    k.setPwmDuty(71, 0, 1);
    k.setPwmDuty(40, 1, 1); // leds share the time stamp
    k.setPwmDuty(40, 1, 1); // the same value again: nothing at all
    QCOMPARE(commands().size(), 2);
    QVERIFY(k.getCurrentVeskoSettings()->commonSettingsHasChanges());
    // The last value of each kind reaches the device once the interval is over.
    QTRY_COMPARE_WITH_TIMEOUT(commands().size(), 4, 350);
    QCOMPARE(commands().mid(2), (QList<P>{{E::SetLcdPwm, 71}, {E::SetLedsPwm, 40}}));
    QCOMPARE(int(k.dashBlock().at(C + 252)), 20); // the block waits for the next apply

    k.setPwmDuty(30, 3, 0); // not to be sent
    QCOMPARE(common->lightSensorSensivity(), quint8(30));
    QCOMPARE(commands().size(), 4);
}

QTEST_GUILESS_MAIN(TstApply)
#include "tst_apply.moc"
