// Dash and PDM settings storage: what the kernel leaves in the settings store and
// in its blocks at start, after the repairs of a stored block, the old-layout
// upgrade, the reset, the PDM CRC fallback and the settings password.
#include "ByteIo.h"
#include "DashStorage.h"
#include "DeviceBlocks.h"
#include "Gzip.h"
#include "OutgoingMessage.h"
#include "PdmOtherSettings.h"
#include "PdmSettings.h"
#include "PdmFunctionSettings.h"
#include "PdmStorage.h"
#include "RefLapRecord.h"
#include "RefLapStore.h"
#include "SettingsStore.h"
#include "ShownText.h"
#include "PacketHeader.h"
#include "ReplyHandler.h"
#include "TestInstance.h"
#include "ThePreferenceTransport.h"
#include "TestSupport.h"
#include "Tools.h"
#include "Vesko.h"
#include "VeskoEnums.h"
#include "VeskoSettings.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using E = VeskoEnums;
constexpr int C = DashBlock::CommonOffset;
constexpr int X = DashBlock::ExtraOffset;

QByteArray storedDash()
{
    QSettings s;
    s.sync();
    return s.value(QStringLiteral("allSettingsData")).toByteArray();
}

QByteArray storedPdm()
{
    QSettings s;
    s.sync();
    return s.value(QStringLiteral("pdmCommonSettings")).toByteArray();
}

// A reference lap of `points` points.
QByteArray refLap(int points)
{
    RefLapRecord r;
    r.lapTimeMs = 83000;
    r.lineLat = 54.5;
    r.lineLon = 32.25;
    for (int i = 0; i < points; ++i) {
        r.pointTimes << 20 * i;
        r.pointSpeeds << int16_t(900 + i % 50);
        r.pointDistances << 0.5 * i;
        r.pointLats << 54.5 + i * 1e-6;
        r.pointLons << 32.25 + i * 1e-6;
    }
    return r.toBytes();
}

using TestSupport::entryKind;
using TestSupport::fileBytes;
using TestSupport::writeBytes;

void storeDash(const QByteArray &b)
{
    QSettings s;
    s.setValue(QStringLiteral("allSettingsData"), b);
    s.sync();
}

// A default block as the kernel builds it at a first start.
QByteArray defaultDashBlock()
{
    QSettings().clear();
    Vesko k;
    return k.dashBlock();
}

// The CRC of the common section's first 976 bytes, as the dash checks it.
quint32 commonCrcOf(const QByteArray &block)
{
    return Tools::calcCrc32(block.constData() + C, 976);
}

QList<SendQueueItem> queued(Vesko &k)
{
    return k.sendQueueRef().items();
}

} // namespace

class TstStorage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init()
    {
        SettingsStore s;
        s.clear();
        RefLapStore(s).remove();
    }

    void emptyStoreGivesDefaults_data();
    void emptyStoreGivesDefaults();
    void repairs_data();
    void repairs();
    void oldLayoutUpgrade();
    void receivedBlockRepairsGoBack();
    void loadRepairsRaiseFlags_data();
    void loadRepairsRaiseFlags();
    void pdmTidyShownAtLoad_data();
    void pdmTidyShownAtLoad();
    void defaultBlockTheSameEveryTime();
    void resetKeepsWifi();
    void refLapKeptBesideTheStore();
    void refLapMoveThatFailsLosesNothing();
    void refLapOnFullDiskSaysSo();
    void refLapFileIsWrittenOnlyAsAFile_data();
    void refLapFileIsWrittenOnlyAsAFile();
    void damagedRefLapFileIsNoLap_data();
    void damagedRefLapFileIsNoLap();
    void oldRefLapKeyGoesWithEveryChange_data();
    void oldRefLapKeyGoesWithEveryChange();
    void storeFileIsWrittenOnlyAsAFile_data();
    void storeFileIsWrittenOnlyAsAFile();
    void pdmDefaults_data();
    void pdmDefaults();
    void corruptPdmFallsBackWithSerial();
    void pdmDefaultsQueued_data();
    void pdmDefaultsQueued();
    void pdmApplySendsWholeBlock();
    void pdmPassword_data();
    void pdmPassword();
    void pdmPasswordCandidateDropped_data();
    void pdmPasswordCandidateDropped();
};

void TstStorage::initTestCase()
{
    QVERIFY(qEnvironmentVariable("VESKO_LOOPBACK_ONLY") == QLatin1String("1"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    QVERIFY(startAsTestPrimary());
}

void TstStorage::emptyStoreGivesDefaults_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("value");
    QTest::newRow("mode 0 cells") << 0 << 4 << qint64(0x01030D02);
    QTest::newRow("mode 4 cell 2") << 34 * 4 + 2 << 1 << qint64(13);
    QTest::newRow("skin 0 row") << C + 4 << 4 << qint64(0x04000B05);
    QTest::newRow("mode configs") << C + 4 + 13 << 2 << qint64(0x0101);
    QTest::newRow("can baud, ecu, isRu") << C + 1 << 3 << qint64(0x010403);
    QTest::newRow("ewp Kp") << C + 246 << 2 << qint64(3500);
    QTest::newRow("brightness") << C + 252 << 4 << qint64(0x64030014);
    QTest::newRow("settingsVer") << C + 268 << 1 << qint64(1);
    QTest::newRow("wheel") << C + 300 << 4 << qint64(118375);
    QTest::newRow("gear 5") << C + 304 + 8 << 2 << qint64(753);
    QTest::newRow("gear 24") << C + 304 + 46 << 2 << qint64(500);
    QTest::newRow("fan 2") << C + 361 << 4 << qint64(0x6E780201);
    QTest::newRow("stoichiometry") << C + 494 << 2 << qint64(1470);
    QTest::newRow("logging") << C + 496 << 2 << qint64(0x1E1E);
    QTest::newRow("oil level 16") << C + 592 + 32 << 2 << qint64(400);
    QTest::newRow("oil level 17") << C + 592 + 34 << 2 << qint64(0);
    QTest::newRow("gps config") << C + 678 << 2 << qint64(2);
    QTest::newRow("tank type, rows") << DashBlock::UserAnalogOffset + 32 << 2 << qint64(0x0203);
    QTest::newRow("extra marker") << X << 4 << qint64(0x70809000);
    QTest::newRow("extra correction 9") << X + 40 << 4 << qint64(1000);
    QTest::newRow("can in 15 id") << X + 428 + 120 << 4 << qint64(0x60F);
    QTest::newRow("can in 15 timeout") << X + 434 + 120 << 2 << qint64(1000);
    QTest::newRow("can out 7 id") << X + 556 + 1400 << 4 << qint64(0x657);
    QTest::newRow("can out 7 rate") << X + 562 + 1400 << 2 << qint64(100);
    QTest::newRow("frame masks") << X + 4588 + 12 << 4 << qint64(0xFFFFFFFF);
    QTest::newRow("keypad 1 colours") << X + 9884 + 576 << 4 << qint64(0xFFFFFFF6);
    QTest::newRow("keypad 1 type, serial") << X + 9884 + 576 + 4 << 4 << qint64(0xFFFF0802);
    QTest::newRow("keypad 1 can id") << X + 9884 + 576 + 520 << 2 << qint64(280);
}

void TstStorage::emptyStoreGivesDefaults()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, value);
    Vesko k;
    const QByteArray stored = storedDash();
    QCOMPARE(stored.size(), DashBlock::Size);
    QCOMPARE(stored, k.dashBlock());
    qint64 got = 0;
    for (int i = 0; i < width; ++i)
        got |= qint64(uint8_t(stored.at(offset + i))) << (8 * i);
    QCOMPARE(got, value);

    QCOMPARE(ByteIo::u16(stored, C + 276), DashStorage::localUtcOffset16());
    QCOMPARE(ByteIo::readUtf8Field(stored, DashBlock::UserAnalogOffset, 32), QStringLiteral("Бак"));
    QCOMPARE(ByteIo::f32(stored, DashBlock::UserAnalogOffset + 52), 90.0f);
    QCOMPARE(k.getCurSkinNum(), 0);
    QCOMPARE(k.getCurSkinMode(), 0);
    QCOMPARE(k.getCurrentVeskoSettings()->commonSettings()->lcdPwmDuty(), quint8(20));
    QCOMPARE(k.property("ssidWifi").toString(), QString());
}

void TstStorage::repairs_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("checkOffset");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("logsFlag");
    // settingsVer 0 takes the CAN speed of the ECU protocol.
    QTest::newRow("ver 0, ecu 1: 500 kbit/s") << C + 268 << 0 << C + 1 << 2 << true << false;
    QTest::newRow("ver 0, ecu 0: disabled") << C + 2 << 0 << C + 1 << 0xFF << true << false;
    QTest::newRow("ver 0, ecu 21: untouched") << C + 268 << 0 << C + 1 << 3 << true << false;
    QTest::newRow("ver 0, ecu 21: ver 1") << C + 268 << 0 << C + 268 << 1 << true << false;
    QTest::newRow("ver 2 becomes 1, baud kept") << C + 268 << 2 << C + 1 << 3 << true << false;
    QTest::newRow("stoichiometry 5001") << C + 494 << 5001 << C + 494 << 1470 << true << false;
    QTest::newRow("stoichiometry 5000 stays") << C + 494 << 5000 << C + 494 << 5000 << false << false;
    QTest::newRow("stoichiometry 0") << C + 494 << 0 << C + 494 << 1470 << true << false;
    QTest::newRow("modes count 3") << C + 4 << 3 << C + 4 << 5 << true << false;
    QTest::newRow("logging on at 30 Hz") << C + 496 << 0x1F << C + 497 << 30 << false << true;
    QTest::newRow("logging on at 25 Hz") << C + 497 << 25 << C + 497 << 25 << false << false;
    QTest::newRow("logging on at 100 Hz") << C + 497 << 100 << C + 497 << 100 << false << true;
}

void TstStorage::repairs()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(int, checkOffset);
    QFETCH(int, expected);
    QFETCH(bool, stored);
    QFETCH(bool, logsFlag);
    QByteArray b = defaultDashBlock();
    QSettings().clear();
    if (QByteArray(QTest::currentDataTag()).contains("ecu")) {
        const int ecu = QByteArray(QTest::currentDataTag()).contains("ecu 1") ? 1
                      : QByteArray(QTest::currentDataTag()).contains("ecu 21") ? 21 : 0;
        b[C + 2] = char(ecu);
        b[C + 268] = 0;
    }
    if (QByteArray(QTest::currentDataTag()).contains("logging"))
        b[C + 496] = char(uint8_t(b.at(C + 496)) | 1);
    if (offset == C + 494)
        ByteIo::setU16(b, offset, uint16_t(value));
    else
        b[offset] = char(value);
    storeDash(b);

    Vesko k;
    QCOMPARE(int(uint8_t(k.dashBlock().at(checkOffset))) | (checkOffset == C + 494 ? int(uint8_t(k.dashBlock().at(checkOffset + 1))) << 8 : 0),
             expected);
    // A repair that changes the block stores it; a block that needed none stays as stored.
    QCOMPARE(storedDash() == b, !stored);
    QCOMPARE(storedDash(), stored ? k.dashBlock() : b);
    QCOMPARE(k.isLogsSettingsMustBeChanged(), logsFlag);
    QVERIFY(queued(k).isEmpty());
}

void TstStorage::oldLayoutUpgrade()
{
    QByteArray b = defaultDashBlock().left(DashBlock::OldSize);
    QSettings().clear();
    ByteIo::setU32(b, C + 280, 1111);
    ByteIo::setU32(b, C + 292, 4444);
    b[C + 278] = char(0x85); // lamp 5, inverse and pull-up
    b[C + 279] = char(0x47); // bit 6: skipped
    b[C + 353] = char(0x22); // input 1 to lamp 34 (a gear lamp)
    b[C + 576 + 15] = char(0x0A); // module channel 15 to lamp 10
    storeDash(b);
    Vesko k;
    const QByteArray s = storedDash();
    QCOMPARE(s.size(), DashBlock::Size);
    QCOMPARE(s, k.dashBlock());
    QCOMPARE(s.left(DashBlock::SensorsOffset), b.left(DashBlock::SensorsOffset));
    QCOMPARE(ByteIo::u32(s, X), 0x70809000u);
    QCOMPARE(ByteIo::u32(s, X + 4), 1111u);
    QCOMPARE(ByteIo::u32(s, X + 16), 4444u);
    QCOMPARE(ByteIo::u32(s, X + 20), 1000u);
    QCOMPARE(s.mid(X + 44 + 4 * 5, 4).toHex(), QByteArray("04000300"));
    QCOMPARE(s.mid(X + 44 + 4 * 7, 4).toHex(), QByteArray("00000000"));
    QCOMPARE(s.mid(X + 44 + 4 * 34, 4).toHex(), QByteArray("0c050000"));
    QCOMPARE(s.mid(X + 44 + 4 * 10, 4).toHex(), QByteArray("1e0f0000"));
    // The gear sensor now reads the digital inputs.
    QCOMPARE(int(s.at(DashBlock::SensorsOffset + 19 * 60 + 29)), int(E::InputSourceDigital_IO));
    QCOMPARE(ByteIo::u16(s, X + 428 + 6), 1000);
}

void TstStorage::receivedBlockRepairsGoBack()
{
    QByteArray b = defaultDashBlock();
    ByteIo::setU16(b, C + 276, uint16_t(DashStorage::localUtcOffset16() + 60));

    // At start-up the repaired block is only stored.
    QSettings().clear();
    storeDash(b);
    {
        Vesko k;
        QCOMPARE(ByteIo::u16(storedDash(), C + 276), DashStorage::localUtcOffset16());
        QVERIFY(queued(k).isEmpty());
    }

    // A block from the dash that needed the same repair goes back to it.
    Vesko k;
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(E::Device_Vesko7);
    QSignalSpy synced(&k, &Vesko::syncCompletedSignal);
    QSignalSpy downloaded(&k, &Vesko::newConfigDownloadedFromVesko);
    QVERIFY(k.storeReceivedDashBlock(b));
    QCOMPARE(ByteIo::u16(storedDash(), C + 276), DashStorage::localUtcOffset16());
    QCOMPARE(storedDash(), k.dashBlock());
    QCOMPARE(queued(k).size(), 1);
    QCOMPARE(int(queued(k).at(0).dataOrCommand), int(E::AllData));
    QCOMPARE(synced.count(), 1);
    QCOMPARE(downloaded.count(), 1);
    QVERIFY(!k.storeReceivedDashBlock(QByteArray(100, '\0')));
}

// A block that needs a repair when it is loaded (a nameless user sensor with
// settings in it; global functions sharing a list position) is repaired as it is
// downloaded, and its section's flag goes up there: the next apply writes the
// repair to the device. An edit not applied is gone with the download; a block that
// needs no repair leaves every flag down.
void TstStorage::loadRepairsRaiseFlags_data()
{
    QTest::addColumn<bool>("pdm");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("repaired");

    constexpr int Sensor5 = DashBlock::UserSensorsOffset + 60 * 5;
    QByteArray dash = defaultDashBlock();
    dash.replace(Sensor5 + 4, 24, QByteArray(24, ' '));
    ByteIo::setU16(dash, Sensor5 + 2, 0x0003);
    QTest::newRow("dash: user sensor 5 without a name, config 3") << false << dash
        << "customSensorsHasChanges" << Sensor5 + 2 << QByteArray("\x02\x00", 2);
    ByteIo::setU16(dash, Sensor5 + 2, 0x0002);
    QTest::newRow("dash: user sensor 5 without a name, config 2") << false << dash << QString() << 0 << QByteArray();
    QByteArray group = defaultDashBlock();
    constexpr int Sensor7 = DashBlock::SensorsOffset + 60 * 7;
    ByteIo::setU16(group, Sensor7 + 2, uint16_t(ByteIo::u16(group, Sensor7 + 2) | 0x0002));
    ByteIo::setU8(group, Sensor7 + 1, 40);
    QTest::newRow("dash: built-in sensor 7 of analog group 40") << false << group << "sensorsHasChanges" << Sensor7 + 1
        << QByteArray("\x00", 1);
    QTest::newRow("dash: factory block") << false << defaultDashBlock() << QString() << 0 << QByteArray();

    auto global = [](QByteArray &b, int slot, uint8_t index) {
        const int at = PdmSettings::FunctionsOffset + PdmFunctionSettings::RecordSize * slot;
        b.replace(at, 4, "Svet");
        ByteIo::setU32(b, at + 40, 1u << 6);
        ByteIo::setU8(b, at + 84, index);
    };
    QByteArray pdm(PdmBlock::Size, '\0');
    PdmStorage::writeDefaults(pdm, 0);
    QByteArray shared = pdm;
    global(shared, 3, 0);
    global(shared, 7, 0);
    PdmStorage::updateCrc(shared);
    QTest::newRow("PDM: two global functions at list position 0") << true << shared << "functionsHasChanges"
        << PdmSettings::FunctionsOffset + PdmFunctionSettings::RecordSize * 7 + 84 << QByteArray("\x01", 1);
    QByteArray numbered = pdm;
    global(numbered, 3, 1);
    global(numbered, 7, 0);
    PdmStorage::updateCrc(numbered);
    QTest::newRow("PDM: global functions at positions 1 and 0") << true << numbered << QString() << 0 << QByteArray();
    PdmStorage::updateCrc(pdm);
    QTest::newRow("PDM: factory block") << true << pdm << QString() << 0 << QByteArray();
}

void TstStorage::loadRepairsRaiseFlags()
{
    QFETCH(bool, pdm);
    QFETCH(QByteArray, block);
    QFETCH(QString, flag);
    QFETCH(int, at);
    QFETCH(QByteArray, repaired);

    QSettings().clear();
    Vesko k;
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(pdm ? E::Device_Ostrel : E::Device_Vesko7);
    QObject *model = pdm ? static_cast<QObject *>(k.getCurrentPdmSettings()) : k.getCurrentVeskoSettings();
    // an edit not applied yet, which the download replaces
    model->setProperty(pdm ? "otherHasChanges" : "skinsPosHasChanges", true);
    QVERIFY(pdm ? k.storeReceivedPdmBlock(block) : k.storeReceivedDashBlock(block));
    QCOMPARE(pdm ? storedPdm() : storedDash(), block);

    const QStringList flags = pdm ? QStringList{"otherHasChanges", "inputsHasChanges", "outputsHasChanges",
                                                "functionsHasChanges", "keypadsHasChanges", "customCanHasChanges"}
                                  : QStringList{"skinsPosHasChanges", "sensorsHasChanges", "customSensorsHasChanges",
                                                "commonSettingsHasChanges", "customAnalogSensorsHasChanges",
                                                "extraSettingsHasChanges"};
    for (const QString &f : flags)
        QVERIFY2(model->property(qPrintable(f)).toBool() == (f == flag), qPrintable(f));
    QCOMPARE(model->property("hasChanges").toBool(), !flag.isEmpty());
    if (flag.isEmpty())
        return;

    // the next apply carries the repair to the device
    k.sendQueueRef().clear();
    if (pdm)
        k.applyNewPdmSettings();
    else
        k.applyNewVeskoSettings(false);
    QCOMPARE((pdm ? k.pdmBlock() : k.dashBlock()).mid(at, repaired.size()), repaired);
    QCOMPARE(queued(k).size(), 1);
    const int type = pdm ? E::PdmCommonSettings : flag == "sensorsHasChanges" ? E::AllSensorData : E::AllCustomSensorData;
    QCOMPARE(int(queued(k).at(0).dataOrCommand), type);
    QVERIFY(!model->property("hasChanges").toBool());
}

// What the writers would change unasked at the next apply (an output without a
// name reset, function slots with no kind or no use cleared, counters numbered
// afresh where their numbers clash) raises its section's flag as the block is
// loaded and is told in one notice, the records staying as the PDM holds them;
// the next apply writes exactly that and leaves what refers to a counter as it was.
void TstStorage::pdmTidyShownAtLoad_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<int>("secondCounterNumber");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QList<int>>("changed"); // function slots the apply rewrites

    const QString cleared = QStringLiteral("При применении будут сброшены: выход 5 (без названия); ячейка функции 22 "
                                           "(без типа); условия в ячейках 21, 42 (нигде не используются).\n"
                                           "Чтобы сохранить настройки выхода, дайте ему название до применения.");
    QTest::newRow("download") << false << 3 << cleared << QList<int>{20, 21, 41};
    QTest::newRow("settings file") << true << 3 << QStringLiteral("Настройки OSTREL загружены\n\n") + cleared
                                   << QList<int>{20, 21, 41};
    QTest::newRow("download, both counters numbered 7")
        << false << 7
        << cleared + QStringLiteral("\nПри применении счетчики получат номера по порядку: '%1' 7 → 0, '%2' 7 → 1.")
                         .arg(ShownText::asWritten(QStringLiteral("Круги")),
                              ShownText::asWritten(QStringLiteral("Пит-стоп")))
        << QList<int>{20, 21, 30, 31, 41};
}

void TstStorage::pdmTidyShownAtLoad()
{
    QFETCH(bool, fromFile);
    QFETCH(int, secondCounterNumber);
    QFETCH(QString, notice);
    QFETCH(QList<int>, changed);

    using namespace ByteIo;
    auto fn = [](int slot) { return PdmSettings::FunctionsOffset + PdmFunctionSettings::RecordSize * slot; };
    auto out = [](int index) { return PdmSettings::OutputsOffset + 92 * index; };
    QByteArray block(PdmBlock::Size, '\0');
    PdmStorage::writeDefaults(block, 0);
    // a condition nothing uses, and a record with no kind
    setU32(block, fn(20) + 40, 1u << 7);
    setU8(block, fn(20) + 44, 1);
    setU32(block, fn(21) + 40, 1u << 0);
    block.replace(fn(21), 3, "abc");
    // two counters, the second one listed first
    const std::pair<int, const char *> counters[] = {{30, "Круги"}, {31, "Пит-стоп"}};
    for (const auto &[slot, name] : counters) {
        const QByteArray n = QByteArray(name);
        block.replace(fn(slot), n.size(), n);
        setU32(block, fn(slot) + 40, 1u << 1);
    }
    setU16(block, fn(30) + 54, 7);
    setU16(block, fn(31) + 54, uint16_t(secondCounterNumber));
    setU8(block, fn(30) + 84, 1);
    // output 1 "Фары" switches on while counter 'Круги' is above 2
    setU32(block, fn(40) + 40, 1u << 7);
    setU8(block, fn(40) + 44, 8);
    setU8(block, fn(40) + 45, 30);
    setU8(block, fn(40) + 61, 6);
    setU16(block, fn(40) + 52, 2);
    block.replace(out(0), 8, QByteArray("Фары"));
    setU8(block, out(0) + 47, 1);
    setU8(block, out(0) + 50, 40);
    // output 5 without a name: 15 A and one switch-on condition
    setU8(block, out(4) + 39, 15);
    setU8(block, out(4) + 47, 1);
    setU8(block, out(4) + 50, 41);
    setU32(block, fn(41) + 40, 1u << 7);
    setU8(block, fn(41) + 44, 1);
    PdmStorage::updateCrc(block);

    QSettings().clear();
    Vesko k;
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(E::Device_Ostrel);
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    if (fromFile) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tidy.ostrel"));
        writeBytes(path, qCompress(block));
        k.loadDataFromFile(path, E::Device_Ostrel, E::Settings_FileType);
    } else {
        QVERIFY(k.storeReceivedPdmBlock(block));
    }
    QCOMPARE(storedPdm(), block); // the device's block is kept as it came
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toString(), notice);
    PdmSettings *m = k.getCurrentPdmSettings();
    QVERIFY(m->outputsHasChanges());
    QVERIFY(m->functionsHasChanges());
    QVERIFY(!m->otherHasChanges());
    // the records stay as the PDM holds them until the apply
    QCOMPARE(int(m->outputs().at(4)->maxCurrent()), 15);
    QCOMPARE(int(m->outputs().at(4)->functionsCount()), 1);
    QCOMPARE(m->functions().at(41)->configBits(), 1u << 7);
    QCOMPARE(m->functions().at(21)->functionName(), QStringLiteral("abc"));
    QCOMPARE(int(m->functions().at(31)->additionalConstValueToCompareWith()), secondCounterNumber);

    // A change of the CAN bit rate alone writes the other section and the repairs.
    m->other()->setCanbusBaud(1);
    m->setOtherHasChanges(true);
    k.applyNewPdmSettings();
    const QByteArray written = k.pdmBlock();
    QList<int> differ;
    for (int at = 4; at < PdmBlock::Size; ++at) {
        if (written.at(at) != block.at(at))
            differ.append(at);
    }
    for (int at : std::as_const(differ)) {
        const bool output5 = at >= out(4) && at < out(5);
        const int slot = (at - PdmSettings::FunctionsOffset) / PdmFunctionSettings::RecordSize;
        const bool listedSlot = at >= PdmSettings::FunctionsOffset && at < fn(200) && changed.contains(slot);
        QVERIFY2(at == 9 || output5 || listedSlot, qPrintable(QStringLiteral("byte %1 changed").arg(at)));
    }
    QCOMPARE(int(u8(written, 9)), 1);
    QCOMPARE(int(u8(written, out(4) + 39)), 20);
    QCOMPARE(written.mid(fn(41), 88), QByteArray(88, '\0'));
    // the counters' numbers: kept when they were a valid set, else in slot order
    QCOMPARE(int(u16(written, fn(30) + 54)), secondCounterNumber == 7 ? 0 : 7);
    QCOMPARE(int(u16(written, fn(31) + 54)), secondCounterNumber == 7 ? 1 : 3);
    // output 1 still switches on with counter 'Круги'
    QCOMPARE(written.mid(fn(40), 88), block.mid(fn(40), 88));
    QCOMPARE(written.mid(out(0), 92), block.mid(out(0), 92));
    QVERIFY(!m->hasChanges());
}

void TstStorage::defaultBlockTheSameEveryTime()
{
    // First start and a reset build the same block, and the AllData it makes carries
    // the right common-section CRC.
    Vesko k;
    const QByteArray first = k.dashBlock();
    k.resetVeskoSettings();
    QCOMPARE(k.dashBlock(), first);
    QCOMPARE(storedDash(), first);
    QCOMPARE(ByteIo::u32(first, C + 976), commonCrcOf(first));

    // Sensors in use with the default ECU protocol (CAN Link G4+).
    QList<int> inUse;
    for (int id = 0; id < 32; ++id)
        if (ByteIo::u16(first, DashBlock::SensorsOffset + 60 * id + 2) & 1)
            inUse << id;
    for (int id : {1, 2, 3, 4, 7, 13, 15, 16, 17, 18})
        QVERIFY2(inUse.contains(id), qPrintable(QString::number(id)));

    // Whatever the model held before (another ECU, another language): the same block.
    // With no offset from UTC the common section is fixed, and so is its CRC.
    VeskoSettings fresh;
    const QByteArray utc = DashStorage::defaultBlock(fresh, 0);
    QCOMPARE(ByteIo::u32(utc, C + 976), 0xE5B0E329u);
    VeskoSettings used;
    QByteArray other = utc;
    other[C + 2] = 0;  // no ECU
    other[C + 3] = 0;  // English
    used.loadFromStruct(&other);
    QCOMPARE(DashStorage::defaultBlock(used, 0), utc);

    // A stored block that the start-up repairs carries its new CRC.
    QSettings().clear();
    QByteArray stale = first;
    ByteIo::setU16(stale, C + 276, uint16_t(DashStorage::localUtcOffset16() + 60));
    storeDash(stale);
    Vesko again;
    QCOMPARE(ByteIo::u16(again.dashBlock(), C + 276), DashStorage::localUtcOffset16());
    QCOMPARE(ByteIo::u32(again.dashBlock(), C + 976), commonCrcOf(again.dashBlock()));
    QCOMPARE(storedDash(), again.dashBlock());

    // So does a block from the dash that is repaired and sent back as AllData.
    again.setVeskoStatus(E::veskoOnline);
    again.setDeviceId(E::Device_Vesko7);
    QVERIFY(again.storeReceivedDashBlock(stale));
    QCOMPARE(queued(again).size(), 1);
    QCOMPARE(ByteIo::u32(again.dashBlock(), C + 976), commonCrcOf(again.dashBlock()));
    QCOMPARE(storedDash(), again.dashBlock());
}

void TstStorage::resetKeepsWifi()
{
    Vesko k;
    QSettings s;
    s.setValue(QStringLiteral("ssidWifi"), QStringLiteral("Трасса"));
    s.setValue(QStringLiteral("passWifi"), QStringLiteral("secret"));
    s.setValue(QStringLiteral("startPointName"), QStringLiteral("Старт"));
    QVERIFY(k.refLapStoreRef().setValue(QByteArray(78, 'x')));
    s.sync();
    k.dashBlock()[C + 252] = 77;
    k.dashStorageRef().saveToStore(true);

    k.resetVeskoSettings();
    s.sync();
    QCOMPARE(s.value(QStringLiteral("ssidWifi")).toString(), QStringLiteral("Трасса"));
    QCOMPARE(s.value(QStringLiteral("passWifi")).toString(), QStringLiteral("secret"));
    QVERIFY(!s.contains(QStringLiteral("startPointName")));
    QVERIFY(!k.refLapStoreRef().contains());
    QVERIFY(!QFile::exists(k.refLapStoreRef().filePath()));
    QCOMPARE(int(k.dashBlock().at(C + 252)), 20);
    QCOMPARE(storedDash(), k.dashBlock());
    QVERIFY(queued(k).isEmpty());
}

// The largest reference lap an earlier version kept inside the store is moved into
// its own file at the next start: the store shrinks to the settings, which every
// save writes again, and the lap is the same wherever it is read.
void TstStorage::refLapKeptBesideTheStore()
{
    const QByteArray lap = refLap(RefLapRecord::kMaxPoints);
    {
        QSettings s;
        s.setValue(QLatin1String(RefLapStore::OldStoreKey), lap);
        s.sync();
        QVERIFY(QFileInfo(s.fileName()).size() > 3 * 1024 * 1024);
    }
    Vesko k;
    QSettings s;
    s.sync();
    QVERIFY(!s.contains(QLatin1String(RefLapStore::OldStoreKey)));
    QCOMPARE(fileBytes(k.refLapStoreRef().filePath()), lap);
    QCOMPARE(QFileInfo(k.refLapStoreRef().filePath()).absolutePath(), QFileInfo(s.fileName()).absolutePath());
    k.dashStorageRef().saveToStore(true);
    QVERIFY2(QFileInfo(s.fileName()).size() < 512 * 1024, "the store holds the settings only");
    QCOMPARE(k.property("refLapData").toMap().value(QStringLiteral("lapTimeString")).toString(),
             QStringLiteral("1:23.000"));
    {
        Vesko again;
        QCOMPARE(again.refLapStoreRef().value(), lap);
    }
    k.resetVeskoSettings();
    QVERIFY(!QFile::exists(k.refLapStoreRef().filePath()));
    QCOMPARE(k.property("refLapData").toMap(), (QVariantMap{{QStringLiteral("isLapExist"), false}}));
}

// Where the lap's file cannot be written, the lap stays in the store and is still the
// lap; a new one that cannot be kept is refused with a message and the old one stays.
void TstStorage::refLapMoveThatFailsLosesNothing()
{
    const QByteArray lap = refLap(3);
    QString path;
    {
        SettingsStore s;
        path = RefLapStore(s).filePath();
        s.setValue(QLatin1String(RefLapStore::OldStoreKey), lap);
        s.sync();
    }
    QVERIFY(QDir().mkpath(path)); // a folder where the file goes
    {
        Vesko k;
        QCOMPARE(k.refLapStoreRef().value(), lap);
        QVERIFY(QSettings().contains(QLatin1String(RefLapStore::OldStoreKey)));
        QSignalSpy info(&k, &Vesko::showInfoMessage);
        k.dataHandlerRef().handle(qCompress(refLap(5)), E::RefLapData, 0, 0);
        QCOMPARE(info.count(), 1);
        QCOMPARE(ShownText::plain(info.at(0).at(0).toString()), RefLapStore::saveFailedText()
                                                  + QStringLiteral(": на месте файла \"%1\" находится папка").arg(path));
        QCOMPARE(k.refLapStoreRef().value(), lap);
    }
    QVERIFY(QDir(path).removeRecursively());
    Vesko k;
    QCOMPARE(k.refLapStoreRef().value(), lap);
    QCOMPARE(fileBytes(path), lap);
    QSettings s;
    s.sync();
    QVERIFY(!s.contains(QLatin1String(RefLapStore::OldStoreKey)));
}

// A lap from the dash that does not fit on the disk: the user is told so, and the
// kept lap and its file stay as they were.
void TstStorage::refLapOnFullDiskSaysSo()
{
    Vesko k;
    const QByteArray old = refLap(3);
    QVERIFY(k.refLapStoreRef().setValue(old));
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    {
        const TestSupport::FileSizeCap cap(4096);
        QVERIFY(cap.active());
        k.dataHandlerRef().handle(qCompress(refLap(RefLapRecord::kMaxPoints)), E::RefLapData, 0, 0);
    }
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toString(),
             QStringLiteral("Не удалось сохранить лучший круг на компьютере: недостаточно места на диске"));
    QCOMPARE(k.refLapStoreRef().value(), old);
    QCOMPARE(fileBytes(k.refLapStoreRef().filePath()), old);
    const QDir folder = QFileInfo(k.refLapStoreRef().filePath()).absoluteDir();
    QCOMPARE(folder.entryList({QStringLiteral("refLapData*")}, QDir::Files | QDir::Hidden),
             QStringList{QString::fromLatin1(RefLapStore::FileName)}); // no temporary left
}

// The reference lap's file is written only as a regular file of its own: a link,
// FIFO or link to nothing at its name is replaced by the new file (what a link
// pointed to stays as it was); a folder there is refused and said so.
void TstStorage::refLapFileIsWrittenOnlyAsAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("kept");
    QTest::newRow("link to a file") << "link to a file" << true;
    QTest::newRow("link to a FIFO") << "link to a FIFO" << true;
    QTest::newRow("FIFO") << "FIFO" << true;
    QTest::newRow("link to nothing") << "link to nothing" << true;
    QTest::newRow("folder") << "folder" << false;
}

void TstStorage::refLapFileIsWrittenOnlyAsAFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, kept);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    QString path;
    {
        SettingsStore s;
        path = RefLapStore(s).filePath();
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(TestSupport::placeEntry(kind, path, target));
    const QString targetKind = entryKind(target);
    const QByteArray targetBytes = targetKind == QLatin1String("file") ? fileBytes(target) : QByteArray();

    Vesko k;
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    const QByteArray lap = refLap(4);
    k.dataHandlerRef().handle(qCompress(lap), E::RefLapData, 0, 0);

    QCOMPARE(entryKind(target), targetKind);
    if (targetKind == QLatin1String("file"))
        QCOMPARE(fileBytes(target), targetBytes);
    if (kept) {
        QCOMPARE(info.count(), 0);
        QCOMPARE(entryKind(path), QStringLiteral("file"));
        QCOMPARE(fileBytes(path), lap);
        QCOMPARE(Vesko().refLapStoreRef().value(), lap);
    } else {
        QCOMPARE(info.count(), 1);
        QCOMPARE(ShownText::plain(info.at(0).at(0).toString()),
                 QStringLiteral("Не удалось сохранить лучший круг на компьютере: на месте файла \"%1\" находится папка")
                     .arg(path));
        QCOMPARE(entryKind(path), QStringLiteral("folder"));
        QVERIFY(k.refLapStoreRef().value().isEmpty());
        QVERIFY(QDir(path).removeRecursively());
    }
    QFile::remove(path);
}

// A lap file that does not hold a whole lap is no lap: not shown, not exported. The
// same records a ".vrl" import refuses.
void TstStorage::damagedRefLapFileIsNoLap_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isLap");
    const QByteArray whole = refLap(100);
    QByteArray lying = refLap(50);
    ByteIo::setU32(lying, 36, 100000); // announces 100,000 points, holds 50
    QByteArray noPoints = refLap(3);
    ByteIo::setU32(noPoints, 36, 0);
    QByteArray tooMany = refLap(3);
    ByteIo::setU32(tooMany, 36, RefLapRecord::kMaxPoints + 1);
    QByteArray garbage(5000, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("whole") << whole << true;
    QTest::newRow("bytes after the last point") << whole + QByteArray(10, 'x') << true;
    QTest::newRow("cut short") << whole.left(whole.size() - 1) << false;
    QTest::newRow("announces more than it holds") << lying << false;
    QTest::newRow("no points") << noPoints << false;
    QTest::newRow("more points than a lap holds") << tooMany << false;
    QTest::newRow("garbage") << garbage << false;
    QTest::newRow("header only") << whole.left(RefLapRecord::kHeaderSize) << false;
}

void TstStorage::damagedRefLapFileIsNoLap()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isLap);
    QString path;
    {
        SettingsStore s;
        path = RefLapStore(s).filePath();
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeBytes(path, bytes);
    // As a ".vrl" import judges the same lap.
    QCOMPARE(RefLapRecord::fromVrlFile(qCompress(bytes)).isEmpty(), !isLap);

    Vesko k;
    QCOMPARE(k.property("refLapData").toMap().value(QStringLiteral("isLapExist")).toBool(), isLap);
    QTemporaryDir out;
    const QString vrl = out.filePath(QStringLiteral("lap.vrl"));
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    k.exportFile(vrl, E::Device_Vesko7, E::RefLap_FileType);
    QCOMPARE(QFileInfo::exists(vrl), isLap);
    if (isLap) {
        QCOMPARE(RefLapRecord::fromVrlFile(fileBytes(vrl)), bytes);
    } else {
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.at(0).at(0).toString(), QStringLiteral("Упс, с настройками что-то не то"));
    }
}

// A lap an earlier version kept in the store, whose move into the file failed, never
// comes back over a lap kept since: the key goes with every change of the file.
void TstStorage::oldRefLapKeyGoesWithEveryChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a new lap from the dash") << "written";
    QTest::newRow("the dash holds no lap") << "removed";
    QTest::newRow("an earlier version's key beside a newer file") << "left";
}

void TstStorage::oldRefLapKeyGoesWithEveryChange()
{
    QFETCH(QString, change);
    const QByteArray old = refLap(3), newer = refLap(7);
    const QString key = QLatin1String(RefLapStore::OldStoreKey);
    QString path;
    {
        SettingsStore s;
        path = RefLapStore(s).filePath();
        s.setValue(key, old);
        s.sync();
    }
    if (change == QLatin1String("left")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeBytes(path, newer);
    } else {
        QVERIFY(QDir().mkpath(path)); // the first move fails
        Vesko k;
        QCOMPARE(k.refLapStoreRef().value(), old);
        QVERIFY(QDir(path).removeRecursively());
        if (change == QLatin1String("written"))
            k.dataHandlerRef().handle(qCompress(newer), E::RefLapData, 0, 0);
        else
            k.dataHandlerRef().handle(QByteArray(1, '\0'), E::RefLapData, 0, 0);
        QSettings s;
        s.sync();
        QVERIFY(!s.contains(key));
    }
    const QByteArray expected = change == QLatin1String("removed") ? QByteArray() : newer;
    Vesko next;
    QCOMPARE(next.refLapStoreRef().value(), expected);
    QCOMPARE(fileBytes(path), expected);
    QSettings s;
    s.sync();
    QVERIFY(!s.contains(key));
}

// The settings store is written only as a regular file: a link there is replaced by
// a regular copy of what it pointed to (nothing read through it is lost, and its
// target is never written), a FIFO by a new store (the start does not wait on it).
void TstStorage::storeFileIsWrittenOnlyAsAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<uint>("serial"); // the serial number read at start
    // The program claims and reads the store on a worker thread before the kernel
    // exists; the kernel then takes that claim.
    QTest::addColumn<bool>("readAhead");
    for (const bool ahead : {false, true}) {
        const char *how = ahead ? ", read ahead" : "";
        QTest::addRow("link to a file%s", how) << "link to a file" << 4321u << ahead;
        QTest::addRow("FIFO%s", how) << "FIFO" << 0u << ahead;
        QTest::addRow("link to a FIFO%s", how) << "link to a FIFO" << 0u << ahead;
        QTest::addRow("folder%s", how) << "folder" << 0u << ahead;
    }
}

void TstStorage::storeFileIsWrittenOnlyAsAFile()
{
    QFETCH(QString, kind);
    QFETCH(uint, serial);
    QFETCH(bool, readAhead);
    QString path;
    {
        QSettings s;
        s.clear();
        s.sync();
        path = s.fileName();
    }
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("Vesko.conf"));
    QVERIFY(TestSupport::placeEntry(kind, path, target));
    if (kind == QLatin1String("link to a file"))
        writeBytes(target, "[General]\nserialNum=4321\n");
    const QString targetKind = entryKind(target);
    const QByteArray targetBytes = targetKind == QLatin1String("file") ? fileBytes(target) : QByteArray();
    if (readAhead)
        Vesko::readStoreAhead();
    if (kind == QLatin1String("folder")) {
        // Left alone, and the user is told that the settings will not be kept.
        Vesko k;
        QSignalSpy info(&k, &Vesko::showInfoMessage);
        QTRY_COMPARE_WITH_TIMEOUT(info.count(), 1, 10000);
        QCOMPARE(ShownText::plain(info.at(0).at(0).toString()),
                 Vesko::storeNotKeptText() + QStringLiteral("на месте файла \"%1\" находится папка").arg(path));
        QCOMPARE(entryKind(path), QStringLiteral("folder"));
        QVERIFY(QDir(path).removeRecursively());
        return;
    }
    {
        Vesko k;
        QCOMPARE(entryKind(path), QStringLiteral("file"));
        QCOMPARE(k.property("veskoSerialNum").toUInt(), serial);
        k.store().setValue(QStringLiteral("currFirmwareVersion"), QStringLiteral("S1.23"));
        k.store().sync();
    }
    QCOMPARE(entryKind(path), QStringLiteral("file"));
    QVERIFY(fileBytes(path).contains("S1.23"));
    QCOMPARE(entryKind(target), targetKind);
    if (targetKind == QLatin1String("file"))
        QCOMPARE(fileBytes(target), targetBytes);
    QFile::remove(path);
}

void TstStorage::pdmDefaults_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("maxCurrent");
    QTest::addColumn<int>("inrushDelay");
    QTest::addColumn<int>("maxInrush");
    QTest::newRow("1") << 1 << 25 << 1500 << 80;
    QTest::newRow("8") << 8 << 8 << 1000 << 40;
    QTest::newRow("28") << 28 << 15 << 1000 << 40;
    QTest::newRow("30") << 30 << 0 << 1000 << 40;
}

void TstStorage::pdmDefaults()
{
    QFETCH(int, output);
    QFETCH(int, maxCurrent);
    QFETCH(int, inrushDelay);
    QFETCH(int, maxInrush);
    Vesko k;
    const QByteArray b = storedPdm();
    QCOMPARE(b, k.pdmBlock());
    QVERIFY(PdmStorage::crcMatches(b));
    const int o = 4096 + 92 * output;
    QCOMPARE(int(ByteIo::u8(b, o + 39)), maxCurrent);
    QCOMPARE(int(ByteIo::u16(b, o + 36)), inrushDelay);
    QCOMPARE(int(ByteIo::u8(b, o + 38)), maxInrush);
    QCOMPARE(ByteIo::u32(b, o + 32), 1u);
    QCOMPARE(b.mid(o + 41, 6).toHex(), QByteArray("03d00700003c")); // retries, delay, min duty
    QCOMPARE(ByteIo::u16(b, 10), 13000);
    QCOMPARE(int(ByteIo::u8(b, 9)), 3);
    QCOMPARE(ByteIo::u16(b, 2048 + 38), 7);
    QCOMPARE(ByteIo::readUtf8Field(b, 2672 + 32 * 19, 32), QStringLiteral("Служеб. кнопка"));
    QCOMPARE(b.mid(24640 + 1456 * 3, 8).toHex(), QByteArray("f6ffffff0208ffff"));
    QCOMPARE(ByteIo::u16(b, 24640 + 1456 * 3 + 1312), 280);
    QCOMPARE(b.mid(30464 + 8 * 7, 8).toHex(), QByteArray("070500000020d007"));
    QCOMPARE(b.mid(30464 + 64 + 200 * 7, 8).toHex(), QByteArray("5705000020006400"));
    QCOMPARE(b.mid(34048, 9).toHex(), QByteArray("ffffffffffffffff00"));
    QCOMPARE(int(uint8_t(b.at(19)) & 0x80), 0);
    QCOMPARE(b.mid(20, 64), QByteArray(64, '\0'));
    QCOMPARE(k.getCurrentPdmSettings()->outputs().at(1)->property("maxCurrent").toInt(), 25);
}

void TstStorage::corruptPdmFallsBackWithSerial()
{
    QByteArray good;
    {
        Vesko k;
        k.pdmBlock()[300] = 42;
        k.pdmStorageRef().commitPdmBlock(false);
        good = storedPdm();
    }
    QVERIFY(PdmStorage::crcMatches(good));
    QByteArray bad = good;
    bad[100] = char(bad.at(100) ^ 1);
    QSettings s;
    s.setValue(QStringLiteral("pdmCommonSettings"), bad);
    s.setValue(QStringLiteral("pdmSerialNumber"), 31337u);
    s.sync();

    Vesko k;
    QCOMPARE(int(k.pdmBlock().at(300)), 0);
    QCOMPARE(ByteIo::u32(k.pdmBlock(), 4), 31337u);
    QVERIFY(PdmStorage::crcMatches(k.pdmBlock()));
    QCOMPARE(storedPdm(), k.pdmBlock());

    // A good stored block is taken as it is.
    s.setValue(QStringLiteral("pdmCommonSettings"), good);
    s.sync();
    Vesko k2;
    QCOMPARE(k2.pdmBlock(), good);
}

void TstStorage::pdmDefaultsQueued_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("type");
    QTest::newRow("PDM, reset") << int(E::Device_Ostrel) << true << int(E::PdmDEFAULTCommonSettings);
    QTest::newRow("PDM, plain") << int(E::Device_Ostrel) << false << int(E::PdmCommonSettings);
    QTest::newRow("dash") << int(E::Device_Vesko7) << true << -1;
}

void TstStorage::pdmDefaultsQueued()
{
    QFETCH(int, device);
    QFETCH(bool, force);
    QFETCH(int, type);
    Vesko k;
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(uint(device));
    k.pdmBlock()[300] = 9;
    k.loadDefaultPdmSettings(force);
    QCOMPARE(int(k.pdmBlock().at(300)), 0);
    const QList<SendQueueItem> q = queued(k);
    QCOMPARE(q.size(), type < 0 ? 0 : 1);
    if (type >= 0)
        QCOMPARE(int(q.at(0).dataOrCommand), type);
}

void TstStorage::pdmApplySendsWholeBlock()
{
    Vesko k;
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(E::Device_Ostrel);
    PdmSettings *m = k.getCurrentPdmSettings();
    m->other()->setEcuProtocol(7);
    m->other()->setPwmFreq(2000);
    k.applyNewPdmSettings(); // no flag raised: the general settings stay, the block still goes
    QCOMPARE(ByteIo::u8(k.pdmBlock(), 8), 0);
    QCOMPARE(ByteIo::u16(k.pdmBlock(), 10), 13000);
    QCOMPARE(queued(k).size(), 1);
    m->setOtherHasChanges(true);
    k.applyNewPdmSettings();
    QCOMPARE(ByteIo::u8(k.pdmBlock(), 8), 7);
    QCOMPARE(ByteIo::u16(k.pdmBlock(), 10), 2000);
    QVERIFY(!m->hasChanges());
    QVERIFY(PdmStorage::crcMatches(k.pdmBlock()));
    QCOMPARE(storedPdm(), k.pdmBlock());

    OutgoingContext ctx;
    ctx.veskoStatus = E::veskoOnline;
    ctx.deviceId = E::Device_Ostrel;
    ctx.pdmBlock = k.pdmBlock();
    const OutgoingMessage msg = buildOutgoingMessage(ctx, E::FlashData, queued(k).last().dataOrCommand, 0);
    QByteArray payload;
    QVERIFY(gzipDecompress(msg.payload, payload));
    QCOMPARE(payload, k.pdmBlock());
}

void TstStorage::pdmPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("upload");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("abc, ask") << "abc" << int(E::Device_Ostrel) << false << true;
    QTest::newRow("Пароль_1, upload") << "Пароль_1" << int(E::Device_Ostrel) << true << true;
    QTest::newRow("two characters") << "ab" << int(E::Device_Ostrel) << false << false;
    QTest::newRow("connected to the dash") << "abcdef" << int(E::Device_Vesko7) << true << false;
}

void TstStorage::pdmPassword()
{
    QFETCH(QString, password);
    QFETCH(int, device);
    QFETCH(bool, upload);
    QFETCH(bool, accepted);
    Vesko k;
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(uint(device));
    const QByteArray before = k.pdmBlock();
    PdmSettings *m = k.getCurrentPdmSettings();
    QSignalSpy info(&k, &Vesko::showInfoMessage);
    QSignalSpy newPassword(&k, &Vesko::newPdmSettingsPasswordSignal);
    QSignalSpy otherChanged(m->other(), &PdmOtherSettings::settingsChanged);
    k.setPdmPasswordSettings(password, upload);

    if (!accepted) {
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.at(0).at(0).toString(), QStringLiteral("Ошибка, Пароль НЕ установлен"));
        QCOMPARE(k.pdmBlock(), before);
        QVERIFY(queued(k).isEmpty());
        QVERIFY(k.pdmStorageRef().passwordCandidate.isEmpty());
        return;
    }
    const QByteArray digest = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha512);
    const QByteArray zeros(64, '\0');
    auto headerDigest = [&k](E::ActionTypes action, int type) {
        OutgoingContext ctx;
        ctx.veskoStatus = E::veskoOnline;
        ctx.deviceId = E::Device_Ostrel;
        ctx.pdmBlock = k.pdmBlock();
        ctx.pdmPasswordCandidate = k.pdmStorageRef().passwordCandidate;
        const OutgoingMessage msg = buildOutgoingMessage(ctx, action, uint(type), 0);
        return QByteArray(reinterpret_cast<const char *>(msg.header.passwordHash.data()), 64);
    };
    QCOMPARE(info.count(), 0);
    const SendQueueItem item = queued(k).last();
    QCOMPARE(int(item.action), upload ? int(E::FlashData) : int(E::CommandMessage));
    QCOMPARE(int(item.dataOrCommand), upload ? int(E::PdmCommonSettings) : int(E::GetSettings));

    if (!upload) {
        // Only the settings request tries the typed password; nothing else changes,
        // so a wrong one leaves nothing to apply over the PDM's settings.
        QCOMPARE(k.pdmBlock(), before);
        QVERIFY(!m->other()->isPasswordProtectionSet());
        QCOMPARE(m->other()->passwordHash(), zeros);
        QVERIFY(!m->otherHasChanges());
        QVERIFY(!m->hasChanges());
        QCOMPARE(otherChanged.count(), 0);
        QCOMPARE(newPassword.count(), 0);
        QCOMPARE(headerDigest(E::CommandMessage, E::GetSettings), digest);
        QCOMPARE(headerDigest(E::FlashData, E::PdmCommonSettings), zeros);
        return;
    }
    QCOMPARE(newPassword.count(), 1);
    QVERIFY(otherChanged.count() >= 1); // the menu caption follows
    QCOMPARE(k.pdmBlock().mid(20, 64), digest);
    QVERIFY(uint8_t(k.pdmBlock().at(19)) & 0x80);
    QVERIFY(PdmStorage::crcMatches(k.pdmBlock()));
    QCOMPARE(m->other()->passwordHash(), digest);
    QVERIFY(m->other()->isPasswordProtectionSet());
    QCOMPARE(storedPdm().mid(20, 64), digest);
    QVERIFY(k.pdmStorageRef().passwordCandidate.isEmpty());
    // Every PDM settings message and the settings request carry the block's digest.
    QCOMPARE(headerDigest(E::FlashData, E::PdmCommonSettings), digest);
    QCOMPARE(headerDigest(E::CommandMessage, E::GetSettings), digest);
}

void TstStorage::pdmPasswordCandidateDropped_data()
{
    QTest::addColumn<int>("event");
    QTest::newRow("wrong password") << 0;
    QTest::newRow("settings message refused") << 1;
    QTest::newRow("PDM block received") << 2;
    QTest::newRow("damaged PDM block received") << 3;
    QTest::newRow("link lost") << 4;
}

void TstStorage::pdmPasswordCandidateDropped()
{
    QFETCH(int, event);
    Vesko k;
    k.setVeskoStatus(E::veskoOnline);
    k.setDeviceId(E::Device_Ostrel);
    k.setPdmPasswordSettings(QStringLiteral("garage_7"), false);
    QCOMPARE(k.pdmStorageRef().passwordCandidate.size(), 64);

    PacketHeader bad;
    bad.action = E::CommandMessage;
    bad.dataOrCommand = E::SettingsPasswordBad;
    bad.sender = E::Device_Ostrel;
    QByteArray received = PdmStorage::exportCopy(k.pdmBlock());
    switch (event) {
    case 0:
    case 1:
        bad.parameter = quint32(event);
        k.replyHandlerRef().handle(bad);
        break;
    case 2:
        QVERIFY(k.storeReceivedPdmBlock(received));
        break;
    case 3:
        received[100] = char(received.at(100) ^ 1);
        QVERIFY(!k.storeReceivedPdmBlock(received));
        break;
    default:
        k.setVeskoStatus(E::veskoOffline);
        break;
    }
    QVERIFY(k.pdmStorageRef().passwordCandidate.isEmpty());
}

QTEST_GUILESS_MAIN(TstStorage)
#include "tst_storage.moc"
