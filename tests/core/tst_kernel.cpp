// The kernel object: start values, property writes, catalogues, sensor lookup,
// incoming files, and the traffic it starts (only towards the configured
// loopback peers).
#include "Catalogues.h"
#include "DeviceLink.h"
#include "DeviceSession.h"
#include "Endpoints.h"
#include "FakeHosts.h"
#include "DashStorage.h"
#include "PacketHeader.h"
#include "PdmStorage.h"
#include "Platform.h"
#include "RunGuard.h"
#include "SendQueue.h"
#include "TestInstance.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QQmlListReference>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A loopback peer that records the bytes it receives on its first connection.
class Peer
{
public:
    // The listen result is not checked here; the test that needs the peers checks isListening
    // itself.
    Peer() { server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server.serverPort(); }
    // Pumps events while polling, so a kernel in the same thread can make progress towards
    // connecting. Only the first connection is kept; later ones stay pending.
    bool waitConnected(int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!conn && t.elapsed() < ms) {
            QCoreApplication::processEvents();
            if (server.hasPendingConnections() || server.waitForNewConnection(20))
                conn = server.nextPendingConnection();
        }
        return conn != nullptr;
    }
    // Reads until at least n bytes arrived (or the time ran out).
    QByteArray readAtLeast(int n, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (conn && data.size() < n && t.elapsed() < ms) {
            QCoreApplication::processEvents();
            conn->waitForReadyRead(20);
            data += conn->readAll();
        }
        return data;
    }
    // Asking for INT_MAX bytes makes the read last the full settleMs, so everything that arrives
    // in that window is taken. The buffer is then emptied for the next check.
    QByteArray takeAll(int settleMs = 300)
    {
        readAtLeast(INT_MAX, settleMs);
        QByteArray out;
        out.swap(data);
        return out;
    }
    QTcpServer server;
    QTcpSocket *conn = nullptr;
    QByteArray data;
};

// Returns null when the list entry is not a TheSensorConfig.
TheSensorConfig *sensorAt(QQmlListReference &ref, int i)
{
    return qobject_cast<TheSensorConfig *>(ref.at(i));
}

} // namespace

class TstKernel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void startValues();
    void storedValues();
    void startAfterFirstFrame();
    void byteProperties_data();
    void byteProperties();
    void otherPropertyWrites();
    void wifiCredentials_data();
    void wifiCredentials();
    void wifiTextWrites_data();
    void wifiTextWrites();
    void getSensor_data();
    void getSensor();
    void lapSensors();
    void logicReadsTheCurrentBlocks();
    void ecuLists();
    void captionsAndTables();
    void incomingFile_data();
    void incomingFile();
    void incomingFileRoutine();
    void packagedAppsFolder_data();
    void packagedAppsFolder();
    void trafficGoesToConfiguredPeers();
    void linkRefusesForbiddenHost();

private:
    // Holds the files the incoming-file tests create; it is removed when the test object is
    // destroyed.
    QTemporaryDir files;
};

void TstKernel::initTestCase()
{
    // The kernel starts traffic in its constructor: never build one outside loopback.
    QVERIFY(qEnvironmentVariable("VESKO_LOOPBACK_ONLY") == QLatin1String("1"));
    QVERIFY(Endpoints::get().loopbackOnly);
    QVERIFY(Endpoints::isLoopbackHost(Endpoints::get().deviceHost));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    // This process is the running instance: kernels built here own a device link.
    QVERIFY(startAsTestPrimary());
    QVERIFY(files.isValid());
}

void TstKernel::init()
{
    // Clears the store named in initTestCase before each test, so values stored by one test never
    // reach the next kernel.
    QSettings().clear();
}

void TstKernel::startValues()
{
    // With an empty store, every value here is the kernel's built-in start value.
    Vesko k;
    QCOMPARE(k.property("currFirmwareVersion").toString(), QStringLiteral("S0.00"));
    QCOMPARE(k.property("pdmCurrFirmwareVersion").toString(), QStringLiteral("S0.00"));
    QCOMPARE(k.property("veskoBoardVer").toUInt(), 4u);
    QCOMPARE(k.property("updatesHistory").toString(), QString());
    QCOMPARE(k.property("pdmUpdatesHistory").toString(), QString());
    QCOMPARE(k.property("veskoSerialNum").toUInt(), 0u);
    QCOMPARE(k.property("pdmSerialNum").toUInt(), 0u);
    QCOMPARE(k.property("deviceId").toInt(), 255);
    QCOMPARE(k.property("veskoStatus").toInt(), 0);
    QCOMPARE(k.property("veskoClientVersion").toString(), QStringLiteral("1.86"));
    QCOMPARE(k.property("IsDEBUG").toBool(), false);
    QCOMPARE(k.property("IsMobile").toBool(), true);
    QCOMPARE(k.property("dev_conn_type").toUInt(), 0u);
    QVERIFY(k.property("currentVeskoSettings").value<VeskoSettings *>());
    QVERIFY(k.property("currentPdmSettings").value<PdmSettings *>());
    QVERIFY(k.property("pdmRealtimeData").value<PdmRealtimeData *>());
    QVERIFY(k.property("logic").value<Logic *>());
}

void TstKernel::storedValues()
{
    {
        QSettings s;
        s.setValue(QStringLiteral("currFirmwareVersion"), QStringLiteral("S0.97"));
        s.setValue(QStringLiteral("veskoBoardVer"), 0x105u);
        s.setValue(QStringLiteral("updatesHistory"), QStringLiteral("0.97: fixes"));
        s.setValue(QStringLiteral("serialNum"), 123456789u);
        s.setValue(QStringLiteral("pdmSerialNumber"), 70000u);
    }
    Vesko k;
    QCOMPARE(k.property("currFirmwareVersion").toString(), QStringLiteral("S0.97"));
    // 0x105 is stored, and only its low byte, 5, is kept.
    QCOMPARE(k.property("veskoBoardVer").toUInt(), 5u); // low 8 bits
    QCOMPARE(k.property("updatesHistory").toString(), QStringLiteral("0.97: fixes"));
    QCOMPARE(k.property("veskoSerialNum").toUInt(), 123456789u);
    // 70000 − 65536 = 4464, so only the low 16 bits of the stored PDM serial number are read.
    QCOMPARE(k.property("pdmSerialNum").toUInt(), 4464u);
    QSettings().setValue(QStringLiteral("serialNum"), 42u);
    QCOMPARE(k.property("veskoSerialNum").toUInt(), 42u); // read at every call
}

// The program's own kernel leaves its stored settings, device link and update check
// until the window's first frame: made then, once, all as a kernel made whole.
void TstKernel::startAfterFirstFrame()
{
    QSettings().setValue(QStringLiteral("currFirmwareVersion"), QStringLiteral("S0.97"));
    // The flag is static. The scope guard clears it even if a check below fails, so other tests
    // get whole kernels.
    Vesko::startAfterFirstFrame(true);
    auto restore = qScopeGuard([] { Vesko::startAfterFirstFrame(false); });
    Vesko k;
    // What the first frame reads is there.
    QCOMPARE(k.property("veskoStatus").toInt(), 0);
    QVERIFY(k.property("currentVeskoSettings").value<VeskoSettings *>());
    QVERIFY(k.property("currentPdmSettings").value<PdmSettings *>());
    QVERIFY(k.property("logic").value<Logic *>());
    QCOMPARE(k.property("currFirmwareVersion").toString(), QStringLiteral("S0.97"));
    // The rest is not yet: no block read or written, no link.
    QVERIFY(!k.deviceLink().socket);
    // With neither block key stored, the stored blocks have not been read or written yet.
    QVERIFY(!QSettings().contains(QLatin1String(PdmStorage::StoreKey)));
    QVERIFY(!QSettings().contains(QLatin1String(DashStorage::StoreKey)));

    k.completeStartUp();
    QTcpSocket *socket = k.deviceLink().socket;
    QVERIFY(socket);
    QVERIFY(QSettings().contains(QLatin1String(PdmStorage::StoreKey)));
    QVERIFY(QSettings().contains(QLatin1String(DashStorage::StoreKey)));
    // A second call leaves the link that the first call made in place.
    k.completeStartUp();
    QCOMPARE(k.deviceLink().socket, socket); // once only

    // Kernels made after it are whole again.
    restore.dismiss();
    Vesko::startAfterFirstFrame(false);
    Vesko whole;
    QVERIFY(whole.deviceLink().socket);
}

void TstKernel::byteProperties_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("readBack");
    QTest::addColumn<int>("notifications");
    // The SIGNAL macro gives the signature string that the string form of QSignalSpy takes.
    const QString config = QString::fromLatin1(SIGNAL(configChangedSignal()));
    QTest::newRow("curSkinNum same") << "curSkinNum" << config << 0 << 0 << 0 << 0;
    QTest::newRow("curSkinNum new") << "curSkinNum" << config << 3 << 3 << 3 << 1;
    // Written twice, 256 reads back as 0 (the value is kept as a byte), yet each of the two writes
    // notifies.
    QTest::newRow("curSkinNum 256 over 0") << "curSkinNum" << config << 256 << 256 << 0 << 2;
    QTest::newRow("curSkinMode new") << "curSkinMode" << config << 2 << 4 << 4 << 2;
    QTest::newRow("veskoStatus") << "veskoStatus" << QString::fromLatin1(SIGNAL(veskoStatusChangedSignal())) << 1 << 1 << 1
                                 << 1;
    // The start value is 255, so writing 0 notifies. Writing 256 notifies again and reads back 0.
    QTest::newRow("deviceId 256 over 0") << "deviceId" << QString::fromLatin1(SIGNAL(deviceIdChanged())) << 0 << 256 << 0
                                         << 2;
    // 4 is the start value, so only the write of 7 notifies, and it does so through
    // veskoSerialNumChanged.
    QTest::newRow("veskoBoardVer") << "veskoBoardVer" << QString::fromLatin1(SIGNAL(veskoSerialNumChanged())) << 4 << 7 << 7
                                   << 1;
}

void TstKernel::byteProperties()
{
    QFETCH(QString, name);
    QFETCH(QString, signal);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, readBack);
    QFETCH(int, notifications);
    Vesko k;
    // Each row names its own notify signal, so the spy is made from the signature string.
    QSignalSpy spy(&k, signal.toLatin1().constData());
    // setProperty returns true only for declared properties, so a wrong name in a row fails here.
    QVERIFY(k.setProperty(name.toLatin1(), first));
    QVERIFY(k.setProperty(name.toLatin1(), second));
    QCOMPARE(k.property(name.toLatin1()).toInt(), readBack);
    QCOMPARE(spy.count(), notifications);
}

void TstKernel::otherPropertyWrites()
{
    Vesko k;
    QSignalSpy status(&k, &Vesko::veskoStatusChangedSignal);
    // 0 is the start status, so setting it emits nothing.
    k.setVeskoStatus(0);
    QCOMPARE(status.count(), 0);
    k.setVeskoStatus(VeskoEnums::veskoOnline);
    QCOMPARE(status.count(), 1);

    QSignalSpy models(&k, &Vesko::newConfigDownloadedFromVesko);
    // Writing back the kernel's own settings object emits nothing. A different object emits
    // newConfigDownloadedFromVesko once.
    k.setProperty("currentVeskoSettings", QVariant::fromValue(k.getCurrentVeskoSettings()));
    QCOMPARE(models.count(), 0);
    VeskoSettings other;
    k.setProperty("currentVeskoSettings", QVariant::fromValue(&other));
    QCOMPARE(models.count(), 1);

    QSignalSpy firmwares(&k, &Vesko::availableFirmwaresChanged);
    // The same version as the start value emits nothing.
    k.setProperty("currFirmwareVersion", QStringLiteral("S0.00"));
    QCOMPARE(firmwares.count(), 0);
    k.setProperty("currFirmwareVersion", QStringLiteral("S0.99"));
    const QVariantList list{QVariantMap{{QStringLiteral("name"), QStringLiteral("V7_0.99.bin")}}};
    k.setProperty("availableFirmwares", list);
    k.setProperty("availableFirmwares", list);
    // The version change and the two identical list writes together emit two signals.
    QCOMPARE(firmwares.count(), 2);

    QSignalSpy server(&k, &Vesko::isServerOnline_Changed);
    // The signal carries the new value as its argument.
    k.setProperty("isServerOnline", true);
    QCOMPARE(server.count(), 1);
    QCOMPARE(server.at(0).at(0).toBool(), true);
}

void TstKernel::wifiCredentials_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("ssidKey");
    QTest::addColumn<QString>("passKey");
    QTest::newRow("dash") << 0 << "ssidWifi" << "passWifi";
    QTest::newRow("PDM") << 4 << "pdmSsidWifi" << "pdmPassWifi";
    // Device 5 stores under the dash keys, as the row name says.
    QTest::newRow("PDM boot loader counts as dash") << 5 << "ssidWifi" << "passWifi";
}

void TstKernel::wifiCredentials()
{
    QFETCH(int, device);
    QFETCH(QString, ssidKey);
    QFETCH(QString, passKey);
    Vesko k;
    QSignalSpy changed(&k, &Vesko::configChangedSignal);
    // A Cyrillic SSID and a password with a colon check that both texts are stored and read back
    // unchanged.
    k.saveNewWifiData(QStringLiteral("Трасса-5"), QStringLiteral("pa:ss"), device);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(k.property(ssidKey.toLatin1()).toString(), QStringLiteral("Трасса-5"));
    QCOMPARE(k.property(passKey.toLatin1()).toString(), QStringLiteral("pa:ss"));
    // Flushes the kernel's store to the file that a fresh QSettings then reads.
    k.store().sync();
    QSettings s;
    QCOMPARE(s.value(ssidKey).toString(), QStringLiteral("Трасса-5"));
    QCOMPARE(s.value(passKey).toString(), QStringLiteral("pa:ss"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // The settings file must not be readable or writable by group or others. This is checked again
    // after a second save, which rewrites the file.
    QCOMPARE(QFileInfo(s.fileName()).permissions() & others, QFileDevice::Permissions());
    k.saveNewWifiData(QStringLiteral("Трасса-6"), QStringLiteral("pass2"), device);
    k.store().sync();
    QCOMPARE(QFileInfo(s.fileName()).permissions() & others, QFileDevice::Permissions());
    // Besides the two settings blocks the kernel stores at its first start, only the credentials.
    QStringList keys = s.allKeys();
    keys.removeAll(QStringLiteral("allSettingsData"));
    keys.removeAll(QStringLiteral("pdmCommonSettings"));
    // Only the two credential keys remain once the two settings blocks are removed from the list.
    QCOMPARE(keys.size(), 2);
}

void TstKernel::wifiTextWrites_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"ssidWifi", "passWifi", "pdmSsidWifi", "pdmPassWifi"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A page may set a Wi-Fi text: bindings to it follow, the other three and the
// stored pair stay as they were.
void TstKernel::wifiTextWrites()
{
    QFETCH(QString, name);
    static const char *const all[] = {"ssidWifi", "passWifi", "pdmSsidWifi", "pdmPassWifi"};
    Vesko k;
    // Both pairs get distinct known values, so a write that leaked into another property would
    // show.
    k.saveNewWifiData(QStringLiteral("Dash7"), QStringLiteral("12345678"), VeskoEnums::Device_Vesko7);
    k.saveNewWifiData(QStringLiteral("Ostrel"), QStringLiteral("87654321"), VeskoEnums::Device_Ostrel);
    QVariantMap before;
    for (const char *p : all)
        before[QString::fromLatin1(p)] = k.property(p);
    // The property has to be writable and notify through configChangedSignal, or bindings in a
    // page would not follow it.
    const QMetaProperty prop = k.metaObject()->property(k.metaObject()->indexOfProperty(name.toLatin1()));
    QVERIFY(prop.isWritable());
    QCOMPARE(QString::fromLatin1(prop.notifySignal().name()), QStringLiteral("configChangedSignal"));

    QSignalSpy changed(&k, &Vesko::configChangedSignal);
    QVERIFY(k.setProperty(name.toLatin1(), QStringLiteral("Трасса «Южная»")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(k.property(name.toLatin1()).toString(), QStringLiteral("Трасса «Южная»"));
    QVERIFY(k.setProperty(name.toLatin1(), QStringLiteral("Трасса «Южная»")));
    QCOMPARE(changed.count(), 1); // the same text again: no change
    for (const char *p : all)
        if (name != QLatin1String(p))
            QCOMPARE(k.property(p), before[QString::fromLatin1(p)]);
    k.store().sync();
    // A property write does not reach the store: the stored value is still what saveNewWifiData
    // wrote.
    QCOMPARE(QSettings().value(name).toString(), before[name].toString());
}

void TstKernel::getSensor_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("sensorId");
    // The rows probe the edges of each range getSensor answers for: 0–31 built in (26 onwards
    // blank, with sensor id 0), 100–131 user, and 164–168 lap sensors. The ids in between and
    // beyond come back null.
    QTest::newRow("0 placeholder") << 0 << true << 0;
    QTest::newRow("25 last catalogue") << 25 << true << 25;
    QTest::newRow("26 blank") << 26 << true << 0;
    QTest::newRow("31 last built-in") << 31 << true << 0;
    QTest::newRow("32") << 32 << false << 0;
    QTest::newRow("99") << 99 << false << 0;
    QTest::newRow("100 first user") << 100 << true << 100;
    QTest::newRow("131 last user") << 131 << true << 131;
    QTest::newRow("132") << 132 << false << 0;
    QTest::newRow("164 last lap") << 164 << true << 164;
    QTest::newRow("168 gain/loss") << 168 << true << 168;
    QTest::newRow("169") << 169 << false << 0;
    QTest::newRow("180") << 180 << false << 0;
    QTest::newRow("255") << 255 << false << 0;
}

void TstKernel::getSensor()
{
    QFETCH(int, id);
    QFETCH(bool, found);
    QFETCH(int, sensorId);
    Vesko k;
    // Every row's id fits in a byte, so the cast keeps it.
    TheSensorConfig *s = k.getSensor(uint8_t(id));
    QCOMPARE(s != nullptr, found);
    if (s)
        QCOMPARE(s->property("sensorID").toInt(), sensorId);
}

void TstKernel::logicReadsTheCurrentBlocks()
{
    Vesko k;
    Logic *logic = k.getLogic();
    // With no device chosen, the logic text is the error string.
    QCOMPARE(logic->get_func_description(0), QStringLiteral("ошибка #F001 опознования функции")); // no device yet
    k.setDeviceId(VeskoEnums::Device_Ostrel);
    PdmSettings *pdm = k.getCurrentPdmSettings();
    // Function 9 is set up as an internal function that reads logic input channel 1. Output 0 runs
    // only that function, and the inputs and outputs are marked as changed.
    PdmFunctionSettings *f = pdm->functions().at(9);
    f->setConfigBits(1u << VeskoEnums::FunctionIsInternal);
    f->setInChannelType(VeskoEnums::ChannelType_Tic124LogicInput);
    f->setInChannel(1);
    pdm->inputs().at(1)->setInputName(QStringLiteral("Старт"));
    PdmOutputSettings *out = pdm->outputs().at(0);
    out->setOutputName(QStringLiteral("Фары"));
    out->setFunctionsOrder(QList<uint8_t>{9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    out->setFunctionsCount(1);
    pdm->setInputsHasChanges(true);
    pdm->setOutputsHasChanges(true);
    // Edits to the block are not seen by Logic until they are applied.
    QCOMPARE(logic->get_func_description(9), QString()); // edits reach it with the apply
    k.applyNewPdmSettings();
    // Input channel 1 is shown as input #2, together with the input's name.
    QCOMPARE(logic->get_func_description(9), QStringLiteral("Вход PDM #2(Старт) активен"));

    // the dash's built-in sensors come from the dash model
    k.setDeviceId(VeskoEnums::Device_Vesko7);
    // For the dash, the ECU channel name is built from the short name of sensor 1 in the dash
    // model.
    QCOMPARE(logic->get_channel_name(VeskoEnums::ChannelType_ECU_CanData, 1, 0),
             QStringLiteral("ECU, ") + k.getSensor(1)->shortSensorName() + QLatin1Char(','));
    // Loading the defaults replaces the PDM block, so the function 9 set up above is gone.
    k.loadDefaultPdmSettings(false);
    k.setDeviceId(VeskoEnums::Device_Ostrel);
    QCOMPARE(logic->get_func_description(9), QString()); // the defaults replaced the block
}

void TstKernel::lapSensors()
{
    Vesko k;
    QQmlListReference list(&k, "circuit_sensors");
    QVERIFY(list.isValid());
    // Five lap sensors with ids 164 to 168. All are floats except entry 3, the lap count.
    QCOMPARE(list.count(), 5);
    const bool floats[] = {true, true, true, false, true};
    for (int i = 0; i < 5; ++i) {
        TheSensorConfig *s = sensorAt(list, i);
        QVERIFY(s);
        QCOMPARE(s->property("sensorID").toInt(), 164 + i);
        QCOMPARE(s->property("isFloat").toBool(), floats[i]);
        QCOMPARE(s->property("isWarningPermit").toBool(), false);
        QCOMPARE(s->property("enable").toBool(), true);
        QCOMPARE(s->property("icon").toString(), QStringLiteral("qrc:/VESKO/images/icons/timer.svg"));
        // Each one belongs to the current dash settings, and getSensor returns the same object,
        // not a copy.
        QCOMPARE(s->parent(), k.getCurrentVeskoSettings());
        QCOMPARE(k.getSensor(uint8_t(164 + i)), s);
    }
    TheSensorConfig *laps = sensorAt(list, 3);
    QCOMPARE(laps->nameRu(), QStringLiteral("Номер круга"));
    QCOMPARE(laps->shortNameRu(), QStringLiteral("№ Круга"));
    QCOMPARE(laps->nameEn(), QStringLiteral("Laps count"));
    QCOMPARE(laps->shortNameEn(), QStringLiteral("Lap"));
    QCOMPARE(sensorAt(list, 4)->shortNameRu(), QStringLiteral("Дельта"));

    const auto &sizes = k.getModuleSampleSizes();
    QCOMPARE(int(sizes.size()), 16);
    // The kernel exposes 16 module sample sizes; this test fixes the first four values and
    // requires zero for the rest.
    const uint16_t expected[16] = {8, 0, 80, 336, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        QCOMPARE(sizes[i], expected[i]);
}

void TstKernel::ecuLists()
{
    Vesko k;
    const QVariantList all = k.property("ecuList_Vesko").toList();
    const QVariantList pdm = k.property("ecuList_PDM").toList();
    // The dash list has 22 entries, and each entry's idd equals its index.
    QCOMPARE(all.size(), 22);
    for (int i = 0; i < all.size(); ++i)
        QCOMPARE(all[i].toMap().value(QStringLiteral("idd")).toInt(), i);
    const QVariantMap abit = all[12].toMap();
    QCOMPARE(abit.value(QStringLiteral("name")).toString(), QStringLiteral("Абит"));
    QCOMPARE(abit.value(QStringLiteral("is4PDM")).toBool(), true);
    QCOMPARE(all[21].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("GEMS CAN"));
    QCOMPARE(all[1].toMap().value(QStringLiteral("is4PDM")).toBool(), false);

    QList<int> ids;
    for (const QVariant &v : pdm)
        ids << v.toMap().value(QStringLiteral("idd")).toInt();
    // The PDM list keeps 11 of the entries, among them 12 (marked is4PDM) and not 1 (not marked).
    QCOMPARE(ids, (QList<int>{0, 3, 4, 5, 6, 9, 12, 13, 15, 18, 19}));
    QCOMPARE(pdm[0].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Не выбрано"));

    QVariantList again = all, againPdm = pdm;
    // Filling lists that already hold entries leaves them at 22 and 11, so filling replaces the
    // lists rather than appending to them.
    Catalogues::fillEcuLists(again, againPdm);
    QCOMPARE(again.size(), 22);
    QCOMPARE(againPdm.size(), 11);
}

void TstKernel::captionsAndTables()
{
    Vesko k;
    const QStringList groups = k.property("analogGroupsNames").toStringList();
    QCOMPARE(groups.size(), 12);
    QCOMPARE(groups.first(), QStringLiteral("нет(или другое..)"));
    QCOMPARE(groups.last(), QStringLiteral("Высокое давление 5В"));
    const QStringList sources = k.getInputSourceNames();
    // Source 5 shares its caption with source 2.
    QCOMPARE(sources.size(), 11); // InputSourceDigital_IO_Expander (11) has no caption
    QCOMPARE(sources[5], sources[2]);
    QCOMPARE(sources[10], QStringLiteral("CAN"));
    // The test fixes one default baud value per ECU index, 21 in all, with 0xFF at both ends.
    const uint8_t bauds[21] = {0xFF, 2, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 3, 3, 3, 3, 2, 2, 3, 3, 0xFF};
    for (int i = 0; i < 21; ++i)
        QCOMPARE(k.getDefaultCanBaudByEcu()[i], bauds[i]);
}

void TstKernel::incomingFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("deviceId");
    QTest::addColumn<int>("fileType");
    QTest::newRow("ostrel") << "pdm.ostrel" << 4 << 1;
    QTest::newRow("vesko7") << "Настройки.vesko7" << 0 << 1;
    QTest::newRow("start line") << "track.vsl" << 0 << 3;
    QTest::newRow("reference lap") << "best.vrl" << 0 << 5;
    QTest::newRow("logo") << "logo.svg" << 0 << 7;
    QTest::newRow("log") << "run 1.vlog" << 0 << 2;
    // The suffix match is case-sensitive: the upper-case file is offered as unknown, with device 7
    // and type 0.
    QTest::newRow("capital suffix") << "OLD.VESKO7" << 7 << 0;
    QTest::newRow("other") << "notes.txt" << 7 << 0;
}

void TstKernel::incomingFile()
{
    QFETCH(QString, name);
    QFETCH(int, deviceId);
    QFETCH(int, fileType);
    const QString path = files.filePath(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    Vesko k;
    QSignalSpy offered(&k, &Vesko::incomingFileSignal);
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    k.parseIncomingFile(path);
    QCOMPARE(info.count(), 0);
    QCOMPARE(offered.count(), 1);
    const QVariantMap m = offered.at(0).at(0).toMap();
    // The offer map holds exactly five keys, so an added or missing key fails.
    QCOMPARE(m.size(), 5);
    QCOMPARE(m.value(QStringLiteral("deviceId")).toInt(), deviceId);
    QCOMPARE(m.value(QStringLiteral("fileType")).toInt(), fileType);
    QCOMPARE(m.value(QStringLiteral("isImport")).toBool(), true);
    QCOMPARE(m.value(QStringLiteral("url")).toString(), path);
    QCOMPARE(m.value(QStringLiteral("fileName")).toString(), name);

    // A path that does not exist is not offered; it brings the "unknown file" message instead.
    k.parseIncomingFile(path + QStringLiteral(".gone"));
    QCOMPARE(offered.count(), 1);
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toString(), QStringLiteral("Неизвестный файл!"));
}

void TstKernel::incomingFileRoutine()
{
    const QString path = files.filePath(QStringLiteral("cmdline.vsl"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    Vesko k;
    QSignalSpy offered(&k, &Vesko::incomingFileSignal);
    QSignalSpy focus(&k, &Vesko::incomingEvent_focusWindow_signal);
    QSignalSpy info(&k, &Vesko::showInfoMessage);

    // The running instance's own command-line path arrives with the first tick.
    RunGuard::global().setIncomingFilePath(path);
    QVERIFY(focus.wait(3000));
    QCOMPARE(offered.count(), 1);
    QCOMPARE(offered.at(0).at(0).toMap().value(QStringLiteral("fileType")).toInt(), int(VeskoEnums::StartLine_FileType));

    // A later start with no file only asks for the window.
    RunGuard second(RunGuard::defaultKey());
    // This process is already the primary instance, so a second guard with the same key does not
    // become primary.
    QVERIFY(!second.startAsPrimary());
    // With no file handed over, the routine only asks for the window.
    k.desktop_incomingFileRoutine();
    QCOMPARE(focus.count(), 2);
    QCOMPARE(offered.count(), 1);

    // A handed-over path that vanished: the message, and still the window.
    RunGuard third(RunGuard::defaultKey());
    third.setIncomingFilePath(files.filePath(QStringLiteral("gone.vesko7")));
    QVERIFY(!third.startAsPrimary());
    k.desktop_incomingFileRoutine();
    QCOMPARE(focus.count(), 3);
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toString(), QStringLiteral("Неизвестный файл!"));

    // Nothing handed over: nothing happens.
    k.desktop_incomingFileRoutine();
    QCOMPARE(focus.count(), 3);
}

void TstKernel::packagedAppsFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("check");
    QTest::newRow("linux") << "/usr/lib/vesko" << true;
    QTest::newRow("program files") << "C:\\Program Files\\Vesko" << true;
    QTest::newRow("packaged") << "C:\\Program Files\\WindowsApps\\Vesko_1.86\\app" << false;
    // Folders under Program Files\WindowsApps skip the update check, whatever their case or slash
    // style.
    QTest::newRow("packaged, other case and slashes") << "c:/PROGRAM FILES/windowsapps/Vesko" << false;
}

void TstKernel::packagedAppsFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, check);
    Platform platform;
    // This test process does not run as a packaged application.
    QCOMPARE(platform.isPackagedApplication(), false);
    QCOMPARE(platform.shouldCheckClientUpdate(folder), check);
    QCOMPARE(platform.launchInstaller(files.filePath(QStringLiteral("setup.exe"))), false);
}

void TstKernel::trafficGoesToConfiguredPeers()
{
    Peer device;
    Peer updates;
    QVERIFY(device.server.isListening() && updates.server.isListening());
    const QByteArray oldPort = qgetenv("VESKO_DEVICE_PORT");
    const QByteArray oldUrl = qgetenv("VESKO_UPDATE_URL");
    qputenv("VESKO_DEVICE_PORT", QByteArray::number(device.port()));
    // Both environment variables point at loopback peers, and the guard restores both and reloads.
    qputenv("VESKO_UPDATE_URL", "http://127.0.0.1:" + QByteArray::number(updates.port()) + "/");
    Endpoints::reload();
    auto restore = qScopeGuard([&] {
        qputenv("VESKO_DEVICE_PORT", oldPort);
        qputenv("VESKO_UPDATE_URL", oldUrl);
        Endpoints::reload();
    });

    Vesko k;
    // The client update check asks the configured update server.
    QVERIFY(updates.waitConnected());
    // At least 40 bytes are read so the whole request line can be compared.
    QVERIFY(updates.readAtLeast(40).startsWith("GET /downloads/getUpdate.php?win HTTP/1.1"));

    // The link connects to the configured device address.
    QVERIFY(device.waitConnected());
    QTRY_COMPARE(k.deviceLink().socket->state(), QAbstractSocket::ConnectedState);
    // This peer never answers: keep the link's own KeepOnline poll off the wire.
    k.sendQueueRef().clear();
    k.deviceLink().supervisor->setKeepOnlineInterval(3600 * 1000);
    k.deviceLink().supervisor->restartKeepOnline();
    // A dash device id is set so sends go through the dash path.
    k.setDeviceId(VeskoEnums::Device_Vesko7);

    // Offline, a command other than KeepOnline is not sent; KeepOnline is.
    k.sendToVesko(VeskoEnums::CommandMessage, VeskoEnums::GetSettings, 0);
    // takeAll waits its settle time and finds no bytes, so GetSettings was held back while
    // offline.
    QCOMPARE(device.takeAll().size(), 0);
    k.sendToVesko(VeskoEnums::CommandMessage, VeskoEnums::KeepOnline, 0);
    // KeepOnline goes out as a header only, with no payload.
    QByteArray bytes = device.readAtLeast(PacketHeader::Size);
    QCOMPARE(bytes.size(), PacketHeader::Size);
    auto h = PacketHeader::parse(bytes);
    QVERIFY(h);
    QCOMPARE(int(h->action), int(VeskoEnums::CommandMessage));
    QCOMPARE(int(h->dataOrCommand), int(VeskoEnums::KeepOnline));
    // Empties the peer's buffer so the next send is checked on its own.
    device.takeAll();

    // A data type without payload: header only, parameter 255, CRC of nothing.
    k.sendToVesko(VeskoEnums::FlashData, 6, 7);
    bytes = device.takeAll();
    QCOMPARE(bytes.size(), PacketHeader::Size);
    h = PacketHeader::parse(bytes);
    QVERIFY(h);
    QCOMPARE(h->parameter, 255u);
    QCOMPARE(h->payloadLength, 0u);
    QCOMPARE(h->payloadCrc, 0xFFFFFFFFu);

    // A section of the dash block: header, then the gzip payload it announces.
    k.sendToVesko(VeskoEnums::FlashData, VeskoEnums::CommonSettingsData, 0);
    // Waits for the header and some payload, then lets takeAll gather the rest, so the length
    // check sees the whole packet.
    device.readAtLeast(PacketHeader::Size + 20);
    bytes = device.takeAll();
    h = PacketHeader::parse(bytes);
    QVERIFY(h);
    QVERIFY(h->payloadLength > 0);
    QCOMPARE(bytes.size(), PacketHeader::Size + int(h->payloadLength));

    // Once online, GetSettings goes out and shows the busy overlay for 3 s.
    QSignalSpy busy(&k, &Vesko::showBusyWithTimeout);
    k.setVeskoStatus(VeskoEnums::veskoOnline);
    k.sendToVesko(VeskoEnums::CommandMessage, VeskoEnums::GetSettings, 0);
    QCOMPARE(busy.count(), 1);
    QCOMPARE(busy.at(0).at(0).toInt(), 3000);
    // Exactly one header-sized packet reaches the peer once the status is online.
    QCOMPARE(device.takeAll().size(), PacketHeader::Size);
}

void TstKernel::linkRefusesForbiddenHost()
{
    // Only the link object is built here (with a fake host): no kernel outside loopback.
    const QByteArray oldHost = qgetenv("VESKO_DEVICE_HOST");
    // A host name outside loopback, which the link must refuse.
    qputenv("VESKO_DEVICE_HOST", "device.invalid");
    Endpoints::reload();
    auto restore = qScopeGuard([&] {
        qputenv("VESKO_DEVICE_HOST", oldHost);
        Endpoints::reload();
    });
    QObject owner;
    DeviceSession session;
    SendQueue queue;
    FakeLinkHost host;
    // The link is built from its parts alone, with a fake host, so no kernel is made outside
    // loopback.
    DeviceLink link(session, queue, host);
    link.setUp(&owner);
    // The link refuses to connect, and its socket stays unconnected.
    QVERIFY(!link.connectToDevice());
    QCOMPARE(link.socket->state(), QAbstractSocket::UnconnectedState);
    // The receive timer; supervision and the flasher own theirs.
    QCOMPARE(owner.findChildren<QTimer *>().size(), 1);
}

QTEST_MAIN(TstKernel)
#include "tst_kernel.moc"
