// Sensors as the pages see them: the catalogue, names by language, the computed
// enable, the user sensor setup and reset, the 60-byte record rules, and the
// vocabularies (units, lamps, presets, captions) the model reads.
#include "ByteIo.h"
#include "DashCatalogues.h"
#include "DeviceBlocks.h"
#include "VeskoSettings.h"

#include <QtTest>

// Qt Test fixture for the sensor side of the model. Each `*_data` slot feeds rows to the slot of
// the same name without the suffix. Every test builds its own VeskoSettings, so no sensor state
// carries from one row or test to the next.
class TstSensorCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void catalogueShape();
    void catalogueEntries_data();
    void catalogueEntries();
    void unitsFollowLanguageAtBuild();
    void rebuildKeepsOldObjectsAlive();
    void sensorNames_data();
    void sensorNames();
    void enableRule_data();
    void enableRule();
    void activeSensorsList();
    void recordLoad();
    void recordStoreConfigWord_data();
    void recordStoreConfigWord();
    void setupCustomSens_data();
    void setupCustomSens();
    void resetCustomSensor();
    void setterSignals();
    void dataSourceAndPresets_data();
    void dataSourceAndPresets();
    void vocabularies();
    void commonLoadSignals();
    void startPointName();
};

void TstSensorCatalogue::initTestCase()
{
    // Runs once before any test. Fixing the organization and application names makes every
    // default-constructed QSettings in startPointName open the same store.
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
}

void TstSensorCatalogue::catalogueShape()
{
    VeskoSettings m;
    // Three parallel sets of 32: built-in sensors, user sensors and user analog sensors.
    QCOMPARE(m.sensors().size(), 32);
    QCOMPARE(m.customSensors().size(), 32);
    QCOMPARE(m.customAnalogSensors().size(), 32);
    for (int i = 0; i < 32; ++i) {
        // Only the first 26 built-in slots carry their index as id; slots 26..31 report id 0.
        QCOMPARE(int(m.sensors().at(i)->sensorID()), i < 26 ? i : 0);
        // User sensor ids start at 100, so user slot i has id 100 + i, for example slot 7 has id
        // 107.
        QCOMPARE(int(m.customSensors().at(i)->sensorID()), 100 + i);
        QVERIFY(m.customSensors().at(i)->custom());
        // User sensors start with export channel 9999; resetCustomSensor expects the same value
        // after a reset.
        QCOMPARE(m.customSensors().at(i)->exportChannelId(), 9999u);
        // The model owns each built-in sensor as a QObject child, which the child count in
        // rebuildKeepsOldObjectsAlive relies on.
        QCOMPARE(m.sensors().at(i)->parent(), &m);
    }
    // Slot 27 stands for the blank slots: warning permitted, no name and config word 0.
    TheSensorConfig *blank = m.sensors().at(27);
    QVERIFY(blank->isWarningPermit());
    QVERIFY(blank->sensorName().isEmpty());
    QCOMPARE(blank->config(), quint16(0));
}

void TstSensorCatalogue::catalogueEntries_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("shortRu");
    QTest::addColumn<QString>("shortEn");
    QTest::addColumn<int>("minPossible");
    QTest::addColumn<int>("maxPossible");
    QTest::addColumn<int>("config");
    QTest::addColumn<bool>("warningPermit");
    QTest::addColumn<QString>("exportShort");
    QTest::addColumn<uint>("channel");
    QTest::addColumn<QString>("icon");

    // Id 0 is a placeholder with dashes as its name in both languages, no export name, channel 0
    // and no icon.
    QTest::newRow("0 placeholder") << 0 << "-----" << "-----" << 0 << 250 << 0x0000 << false << "" << 0u << "";
    QTest::newRow("1 oil pressure") << 1 << "Давл. масла" << "Oil press" << 0 << 1200 << 0x000C << true << "OP" << 14u
                                    << "qrc:/VESKO/images/icons/oilPressure.svg";
    // The English short name starts with the Cyrillic letter U+0422, not the Latin T, so the row
    // builds it from QChar to pin that exact code point.
    QTest::newRow("11 transmission, Cyrillic T") << 11 << "Темп. транс." << QString(QChar(0x0422)) + "rans oil" << -40 << 250
                                                 << 0x0018 << true << "Gbox Oi" << 3100u
                                                 << "qrc:/VESKO/images/icons/transmissionOilTemp.svg";
    QTest::newRow("16 RPM") << 16 << "Обороты" << "RPM" << 0 << 7000 << 0x0018 << true << "Engine" << 1u
                            << "qrc:/VESKO/images/icons/speed_rpm.svg";
    // Gear is the only row whose range goes below zero by a single step (-1).
    QTest::newRow("19 gear") << 19 << "Передача" << "Gear" << -1 << 24 << 0x0000 << false << "Gear" << 124u
                             << "qrc:/VESKO/images/icons/gearbox.svg";
    QTest::newRow("20 GPS speed") << 20 << "Скорость GPS" << "Speed GPS" << 0 << 500 << 0x0010 << true << "Speed GPS" << 121u
                                  << "qrc:/VESKO/images/icons/settings/gps.svg";
    // 4WD spans the full 16-bit range and has no export name or channel.
    QTest::newRow("21 4WD") << 21 << "4WD" << "4WD" << 0 << 65535 << 0x0010 << false << "" << 0u
                            << "qrc:/VESKO/images/icons/awd_black.svg";
    QTest::newRow("25 G Z") << 25 << "G Sensor Z" << "G Sensor Z" << -800 << 800 << 0x0014 << false << "G Vert" << 28u
                            << "qrc:/VESKO/images/icons/axis.svg";
}

void TstSensorCatalogue::catalogueEntries()
{
    QFETCH(int, id);
    QFETCH(QString, shortRu);
    QFETCH(QString, shortEn);
    QFETCH(int, minPossible);
    QFETCH(int, maxPossible);
    QFETCH(int, config);
    QFETCH(bool, warningPermit);
    QFETCH(QString, exportShort);
    QFETCH(uint, channel);
    QFETCH(QString, icon);

    VeskoSettings m;
    // Indexing by id works here because catalogueShape shows that ids below 26 equal their slot.
    TheSensorConfig *s = m.sensors().at(id);
    // A fresh model is in English; short names follow setIsRu at once, unlike units.
    QCOMPARE(s->shortSensorName(), shortEn);
    m.setIsRu(1);
    QCOMPARE(s->shortSensorName(), shortRu);
    QCOMPARE(int(s->minPossibleValue()), minPossible);
    QCOMPARE(int(s->maxPossibleValue()), maxPossible);
    QCOMPARE(int(s->config()), config);
    QCOMPARE(s->isWarningPermit(), warningPermit);
    QCOMPARE(s->exportShortName(), exportShort);
    QCOMPARE(s->exportChannelId(), channel);
    QCOMPARE(s->icon(), icon);
}

void TstSensorCatalogue::unitsFollowLanguageAtBuild()
{
    VeskoSettings m;
    // Units are taken from the language in force when the sensors are built; sensor 7 has none.
    QCOMPARE(m.sensors().at(1)->units(), QStringLiteral(" Bar"));
    QCOMPARE(m.sensors().at(17)->units(), QStringLiteral("km.h"));
    QCOMPARE(m.sensors().at(7)->units(), QString());
    m.setIsRu(1);
    // After setIsRu the old objects still keep the English units.
    QCOMPARE(m.sensors().at(1)->units(), QStringLiteral(" Bar")); // not rebuilt by the language switch
    // Only a rebuild through createSensors picks up the Russian units.
    m.createSensors();
    QCOMPARE(m.sensors().at(1)->units(), QStringLiteral(" Бар"));
    QCOMPARE(m.sensors().at(12)->units(), QStringLiteral("В"));
    QCOMPARE(m.sensors().at(17)->units(), QStringLiteral("км/ч"));
}

void TstSensorCatalogue::rebuildKeepsOldObjectsAlive()
{
    VeskoSettings m;
    // QPointer goes null if the object is deleted, so the QVERIFY below proves the rebuild does
    // not destroy the old sensor.
    QPointer<TheSensorConfig> old = m.sensors().at(5);
    m.createSensors();
    m.createCustomSensors();
    QVERIFY(old);
    QVERIFY(m.sensors().at(5) != old);
    // 32 built-in plus 32 user sensors from construction, plus the same again from the two
    // rebuilds: 4 × 32 = 128 direct children. The analog sensors are not of this type and are not
    // counted.
    QCOMPARE(m.findChildren<TheSensorConfig *>(QString(), Qt::FindDirectChildrenOnly).size(), 128);
}

void TstSensorCatalogue::sensorNames_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("isRu");
    QTest::addColumn<QString>("name");
    // The rows walk the id space. Ids 0..25 come from the catalogue, 26..31 are blank, 32..99 give
    // "---", 100..131 are user sensors by their own name, and anything from 132 up gives "---".
    QTest::newRow("0") << 0 << 1 << "-----";
    QTest::newRow("0 en") << 0 << 0 << "-----";
    QTest::newRow("16 ru") << 16 << 1 << "Обороты двигателя";
    QTest::newRow("16 en") << 16 << 0 << "Engine RPM";
    // Any non-zero language value counts as Russian, not just 1.
    QTest::newRow("16 other non-zero") << 16 << 7 << "Обороты двигателя";
    QTest::newRow("25") << 25 << 0 << "G Sensor Z";
    QTest::newRow("26 blank") << 26 << 0 << "";
    QTest::newRow("31 blank") << 31 << 1 << "";
    QTest::newRow("32") << 32 << 0 << "---";
    QTest::newRow("99") << 99 << 0 << "---";
    // A user sensor shows its custom name whatever the language.
    QTest::newRow("100 user") << 100 << 0 << "Мой датчик";
    // Id 131 is the last user slot; it was never named, so the result is empty rather than "---".
    QTest::newRow("131 user") << 131 << 1 << "";
    QTest::newRow("132") << 132 << 0 << "---";
    QTest::newRow("164") << 164 << 0 << "---";
    QTest::newRow("255") << 255 << 0 << "---";
}

void TstSensorCatalogue::sensorNames()
{
    QFETCH(int, id);
    QFETCH(int, isRu);
    QFETCH(QString, name);
    VeskoSettings m;
    // Only user slot 0 is named, so only id 100 returns a custom name.
    m.customSensors().at(0)->setCustomShortName(QStringLiteral("Мой датчик"));
    m.setIsRu(quint8(isRu));
    QCOMPARE(m.getSensorName(quint8(id)), name);
}

void TstSensorCatalogue::enableRule_data()
{
    QTest::addColumn<int>("position"); // 0..31 built-in, 100.. user
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ecu");
    QTest::addColumn<bool>("enable");

    // Gear, battery and 4WD are enabled with no source. Other built-ins need a source, and an ECU
    // source (1) also needs the current protocol to serve that sensor: protocol 1 does for oil
    // temperature, 10 and 0 do not.
    QTest::newRow("gear, no source") << 19 << 0 << "" << 0 << true;
    QTest::newRow("battery, no source") << 12 << 0 << "" << 0 << true;
    QTest::newRow("4WD, no source") << 21 << 0 << "" << 0 << true;
    QTest::newRow("oil temp, no source") << 2 << 0 << "" << 0 << false;
    QTest::newRow("oil temp, analog") << 2 << 2 << "" << 0 << true;
    QTest::newRow("oil temp, ECU supported") << 2 << 1 << "" << 1 << true;
    QTest::newRow("oil temp, ECU not supported") << 2 << 1 << "" << 10 << false;
    QTest::newRow("oil temp, ECU none") << 2 << 1 << "" << 0 << false;
    // A user sensor is enabled by a non-empty name or by any non-zero source; either one is
    // enough.
    QTest::newRow("user, no name, no source") << 100 << 0 << "" << 0 << false;
    QTest::newRow("user, one letter") << 100 << 0 << "A" << 0 << true;
    QTest::newRow("user, source only") << 100 << 3 << "" << 0 << true;
}

void TstSensorCatalogue::enableRule()
{
    QFETCH(int, position);
    QFETCH(int, source);
    QFETCH(QString, name);
    QFETCH(int, ecu);
    QFETCH(bool, enable);

    VeskoSettings m;
    // Positions from 100 up map onto the user list by subtracting 100.
    TheSensorConfig *s = position >= 100 ? m.customSensors().at(position - 100) : m.sensors().at(position);
    s->setInputDataSource(quint8(source));
    s->setCustomShortName(name);
    m.commonSettings()->setCurrEcuProtocol(quint8(ecu)); // no sensor signal; enable is read each time
    QCOMPARE(s->enable(), enable);
}

void TstSensorCatalogue::activeSensorsList()
{
    VeskoSettings m;
    // Factory state, ECU none: the non-ECU sourced built-ins plus gear, battery and 4WD.
    QCOMPARE(m.getActiveSensorsList(), (QList<quint8>{9, 12, 19, 21}));
    // Naming user slot 3 enables it, so id 103 joins the list.
    m.customSensors().at(3)->setCustomShortName(QStringLiteral("x"));
    m.sensors().at(28)->setInputDataSource(2); // an enabled blank sensor contributes a 0
    // Protocol 10 brings in the ECU-sourced built-ins 3, 16, 17 and 18. Built-ins come first in
    // slot order, and user ids follow after all 32 built-in slots.
    m.commonSettings()->setCurrEcuProtocol(10);
    QCOMPARE(m.getActiveSensorsList(), (QList<quint8>{3, 9, 12, 16, 17, 18, 19, 21, 0, 103}));
}

void TstSensorCatalogue::recordLoad()
{
    QByteArray block(DashBlock::Size, '\0');
    // Built-in 16 and 15 with the same record: range top 9000, config 0x0018.
    for (int pos : {15, 16}) {
        // Each sensor record is 60 bytes long; record 16 starts 960 bytes past SensorsOffset.
        const int r = DashBlock::SensorsOffset + 60 * pos;
        // Offset +2 holds the 16-bit config word, and +38 holds the top of the range.
        ByteIo::setU16(block, r + 2, 0x0018);
        ByteIo::setU16(block, r + 38, 9000);
        block[r + 1] = 7; // analog group: only read for user sensors
        block[r] = char(200); // id byte: never read
    }
    // User sensor 2: config 0x0006 and a four-letter name.
    const int u = DashBlock::UserSensorsOffset + 60 * 2;
    ByteIo::setU16(block, u + 2, 0x0006);
    // The name is written from +4 with its terminating NUL, so five bytes replace "Oil2" plus the
    // terminator.
    block.replace(u + 4, 5, QByteArray("Oil2\0", 5));
    // Offset +1 holds the analog group, and +42 holds the signed bottom of the range.
    block[u + 1] = 2;
    ByteIo::setI16(block, u + 42, -100);
    ByteIo::setU16(block, u + 38, 500);
    VeskoSettings m;
    QVERIFY(m.loadFromStruct(&block));
    // Built-in 16 takes the top of its range from the record.
    QCOMPARE(m.sensors().at(16)->maxPossibleValue(), quint16(9000));
    // Built-in 15, given the very same record, keeps its catalogue top of 150 and group 8, so the
    // load applies record fields per sensor and not uniformly.
    QCOMPARE(m.sensors().at(15)->maxPossibleValue(), quint16(150));
    QCOMPARE(m.sensors().at(15)->analogGroup(), quint8(8));
    // The id comes from the catalogue, not from the 200 stored in the id byte.
    QCOMPARE(m.sensors().at(16)->sensorID(), quint8(16));
    TheSensorConfig *user = m.customSensors().at(2);
    QVERIFY(user->custom());
    // Config word 0x0006 loads as a floating-point sensor.
    QVERIFY(user->isFloat());
    QCOMPARE(user->customShortName(), QStringLiteral("Oil2"));
    QCOMPARE(user->analogGroup(), quint8(2));
    QCOMPARE(user->minPossibleValue(), qint16(-100));
    QCOMPARE(user->maxPossibleValue(), quint16(500));
    m.setIsRu(1);
    // User sensors show their stored name as both full and short name whatever the language.
    QCOMPARE(user->sensorName(), QStringLiteral("Oil2"));
    QCOMPARE(user->shortSensorName(), QStringLiteral("Oil2"));
}

void TstSensorCatalogue::recordStoreConfigWord_data()
{
    QTest::addColumn<int>("config");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("stored");
    // The stored word keeps only the low 7 bits, with bit 0 taken from the computed enable. For
    // example, 0xFF7E & 0x7F is 0x7E, which becomes 0x7F when enabled; 0xFF80 & 0x7F is 0, and
    // stays 0 when disabled.
    QTest::newRow("0xFF7E enabled") << 0xFF7E << 2 << 0x007F;
    QTest::newRow("0xFF7E disabled") << 0xFF7E << 0 << 0x007E;
    QTest::newRow("0x0001 disabled") << 0x0001 << 0 << 0x0000;
    QTest::newRow("0xFFFF enabled") << 0xFFFF << 2 << 0x007F;
    QTest::newRow("0xFF80 disabled") << 0xFF80 << 0 << 0x0000;
}

void TstSensorCatalogue::recordStoreConfigWord()
{
    QFETCH(int, config);
    QFETCH(int, source);
    QFETCH(int, stored);
    VeskoSettings m;
    TheSensorConfig *s = m.sensors().at(5); // fuel temperature, not ECU-sourced
    s->setConfig(quint16(config));
    // For this non-ECU sensor, source 2 enables it and source 0 disables it.
    s->setInputDataSource(quint8(source));
    // An empty name keeps the enable decided by the source alone.
    s->setCustomShortName(QString());
    // The spy starts after setup, so it counts only what the save itself emits.
    QSignalSpy spy(s, &TheSensorConfig::dataChanged);
    QByteArray block(DashBlock::Size, '\0');
    QVERIFY(m.saveSensorsToStruct(block));
    const int r = DashBlock::SensorsOffset + 60 * 5;
    // The masked word is written to both the block and the sensor, yet no dataChanged is emitted.
    QCOMPARE(int(ByteIo::u16(block, r + 2)), stored);
    QCOMPARE(int(s->config()), stored);
    QCOMPARE(spy.count(), 0);
    // The save writes the sensor's own id into byte 0 of its record.
    QCOMPARE(int(quint8(block[r])), 5);
}

void TstSensorCatalogue::setupCustomSens_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("warnMax");
    QTest::addColumn<int>("warnMin");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("isFloat");
    QTest::addColumn<int>("expWarnMax");
    QTest::addColumn<int>("expWarnMin");
    QTest::addColumn<int>("source");

    // The group selects the range and float flag, mostly copied from a built-in of the same kind
    // as the row names say. Warning max is then clamped to the range top: 500 becomes 100 for
    // group 9, 40000 becomes 32000 for group 0, and 300 becomes 150 for air.
    QTest::newRow("level 5V") << 9 << "L" << 500 << 0 << -100 << 100 << false << 100 << 0 << 2;
    QTest::newRow("none") << 0 << "N" << 40000 << 0 << -32000 << 32000 << false << 32000 << 0 << 2;
    // A group above 11 behaves like group 0, so warnings already inside ±32000 are kept.
    QTest::newRow("above 11 as none") << 12 << "N" << 10 << 5 << -32000 << 32000 << false << 10 << 5 << 2;
    QTest::newRow("pressure from oil") << 1 << "P" << 2000 << 0 << 0 << 1200 << true << 1200 << 0 << 2;
    QTest::newRow("MAP from boost") << 2 << "M" << 100 << 0 << -100 << 500 << true << 100 << 0 << 2;
    QTest::newRow("thermistor from coolant") << 4 << "T" << 300 << 0 << -40 << 250 << false << 250 << 0 << 2;
    QTest::newRow("wideband from fuel temp") << 5 << "W" << 300 << 0 << -40 << 250 << true << 250 << 0 << 2;
    QTest::newRow("EGT") << 6 << "E" << 300 << 0 << 0 << 1250 << false << 300 << 0 << 2;
    QTest::newRow("air") << 8 << "A" << 300 << 0 << -40 << 150 << false << 150 << 0 << 2;
    QTest::newRow("high pressure") << 11 << "H" << 300 << 0 << -32000 << 32000 << true << 300 << 0 << 2;
    // An empty name sends the source and its index back to 0.
    QTest::newRow("empty name clears source") << 0 << "" << 0 << 0 << -32000 << 32000 << false << 0 << 0 << 0;
}

void TstSensorCatalogue::setupCustomSens()
{
    QFETCH(int, group);
    QFETCH(QString, name);
    QFETCH(int, warnMax);
    QFETCH(int, warnMin);
    QFETCH(int, bottom);
    QFETCH(int, top);
    QFETCH(bool, isFloat);
    QFETCH(int, expWarnMax);
    QFETCH(int, expWarnMin);
    QFETCH(int, source);

    VeskoSettings m;
    TheSensorConfig *s = m.customSensors().at(0);
    s->setCustomShortName(name);
    s->setAnalogGroup(quint8(group));
    s->setInputDataSource(2);
    s->setInputSourceIndex(3);
    s->setAnalogTableID(4);
    s->setWarningValueMax(quint16(warnMax));
    s->setWarningValueMin(quint16(warnMin));
    // Setting the opposite float flag first proves that setupCustomSens writes the flag and does
    // not just leave it.
    s->setIsFloat(!isFloat);
    QSignalSpy spy(s, &TheSensorConfig::dataChanged);
    s->setupCustomSens();
    // setupCustomSens changes many fields but emits no dataChanged.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(int(s->minPossibleValue()), bottom);
    QCOMPARE(int(s->maxPossibleValue()), top);
    QCOMPARE(s->isFloat(), isFloat);
    QCOMPARE(int(s->warningValueMax()), expWarnMax);
    QCOMPARE(int(s->warningValueMin()), expWarnMin);
    QCOMPARE(int(s->inputDataSource()), source);
    // The source index of 3 survives whenever the source is not cleared.
    QCOMPARE(int(s->inputSourceIndex()), source ? 3 : 0);

    // A built-in sensor is left alone.
    TheSensorConfig *builtIn = m.sensors().at(3);
    const quint16 before = builtIn->maxPossibleValue();
    builtIn->setupCustomSens();
    QCOMPARE(builtIn->maxPossibleValue(), before);
}

void TstSensorCatalogue::resetCustomSensor()
{
    VeskoSettings m;
    TheSensorConfig *s = m.customSensors().at(7);
    s->setCustomShortName(QStringLiteral("x"));
    s->setConfig(0x7F);
    s->setAnalogGroup(3);
    s->setWarningValueMax(9);
    s->setUnits(QStringLiteral("u"));
    s->setEcuProtocolsSupport({1, 2});
    s->setIsWarningPermit(false);
    s->setMinValue(70000); // kept as 16 bits
    // Only 16 bits are kept: 70000 − 65536 = 4464.
    QCOMPARE(s->minValue(), 70000 - 65536);
    QSignalSpy spy(s, &TheSensorConfig::dataChanged);
    s->resetCustomSensor();
    // A reset is silent as well, even though it changes many fields.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(s->sensorID(), quint8(107));
    // The reset gives config word 2, group 0 and an empty name, while the id (107 for slot 7) is
    // kept.
    QCOMPARE(s->config(), quint16(2));
    QCOMPARE(s->analogGroup(), quint8(0));
    QCOMPARE(s->customShortName(), QString());
    QCOMPARE(s->warningValueMax(), quint16(0));
    QCOMPARE(s->units(), QString());
    QVERIFY(s->ecuProtocolsSupport().isEmpty());
    QVERIFY(s->isWarningPermit());
    QCOMPARE(s->minValue(), 0);
    // The export unit and channel return to the same values a user sensor has at build time.
    QCOMPARE(s->exportUnit(), QStringLiteral("Unit"));
    QCOMPARE(s->exportChannelId(), 9999u);
}

void TstSensorCatalogue::setterSignals()
{
    VeskoSettings m;
    TheSensorConfig *s = m.sensors().at(3);
    QSignalSpy spy(s, &TheSensorConfig::dataChanged);
    // Writing a value equal to the current one emits nothing, for scalar and list setters alike.
    s->setWarningValueMax(s->warningValueMax());
    s->setIsWarningEnable(s->isWarningEnable());
    s->setEcuProtocolsSupport(s->ecuProtocolsSupport());
    QCOMPARE(spy.count(), 0);
    s->setIsUseShiftLight(true);
    // The shift-light flag is bit 0x0020 of the config word.
    QCOMPARE(s->config() & 0x0020, 0x0020);
    s->setIsFullscreenWarningEnabled(true);
    s->setIsWarningIfMore(false);
    // Three real changes give exactly three signals, one per setter.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(int(s->config()), 0x0008 | 0x0020 | 0x0040);
    // setMaxValue changes the value silently, as setupCustomSens and the record load rely on.
    s->setMaxValue(5); // no signal of its own
    QCOMPARE(spy.count(), 3);

    ThePreferenceTransport *c = m.commonSettings();
    QSignalSpy common(c, &ThePreferenceTransport::dataChanged);
    // A gear count of 0 matches the fresh state, so no signal is emitted; 5 emits one.
    c->setGearsCount(0);
    QCOMPARE(common.count(), 0);
    c->setGearsCount(5);
    QCOMPARE(common.count(), 1);
    // 300 is cut to 8 bits, giving 300 − 256 = 44. The second write is then unchanged and the
    // third is out of range, so only one signal is added.
    c->setFansSettingsValue(1, 2, 300); // cut to 8 bits
    c->setFansSettingsValue(1, 2, 44);  // same value
    c->setFansSettingsValue(3, 0, 1);   // out of range
    QCOMPARE(common.count(), 2);
    QCOMPARE(c->fansSettings().at(1).at(2), quint8(44));
    c->setSkinsSettingsValue(9, 23, 7);
    c->setOutput3ChannelModuleSettingsValue(2, 4, 9);
    QCOMPARE(c->skinsSettings().at(9).at(23), quint8(7));
    QCOMPARE(c->output3ChannelModuleSettings().at(2).at(4), quint8(9));
    auto *gps = c->gpsAccelerationMeasureSettings();
    // Each user range row is a pair; writing column 1 of row 3 leaves column 0 at 0.
    gps->setUserSpeedRangeValue(3, 1, 250);
    gps->setUserDistanceRangeValue(2, 0, 402);
    gps->setUserDistanceRangeValue(3, 0, 1);
    QCOMPARE(gps->userSpeedRanges().at(3), (QList<quint16>{0, 250}));
    QCOMPARE(gps->userDistanceRanges().at(2), (QList<quint16>{402, 0}));
    auto *a = m.customAnalogSensors().at(0);
    // Table rows are pairs of floats; only row 31 is checked after the write to row 32.
    a->setAnalogTableValue(31, 1, 5.0f);
    a->setAnalogTableValue(32, 0, 1.0f);
    QCOMPARE(a->analogTable().at(31), (QList<float>{0.0f, 5.0f}));
}

void TstSensorCatalogue::dataSourceAndPresets_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("presets");
    QTest::addColumn<int>("groupAfter");
    // The source name is looked up by source index. Sources 11 and 255 lie past the 11 names in
    // inputSourceNames, so they give an empty name.
    QTest::newRow("none, group 0") << 0 << "нет(или другое)" << 0 << 0 << 0;
    // The preset count for a group matches the sizes checked in vocabularies, for example 16 for
    // group 1 and 3 for group 11.
    QTest::newRow("ECU, group 1") << 1 << "ECU" << 1 << 16 << 1;
    QTest::newRow("user analog, group 2") << 5 << "Аналоговый вход" << 2 << 14 << 2;
    QTest::newRow("CAN, group 3") << 10 << "CAN" << 3 << 0 << 3;
    QTest::newRow("expander, group 9") << 11 << "" << 9 << 1 << 9;
    QTest::newRow("255, group 11") << 255 << "" << 11 << 3 << 11;
    // a group past the presets reads as group 0 and is left as it is (the load repairs it)
    QTest::newRow("group 12 read as 0") << 6 << "GPS модуль" << 12 << 0 << 12;
    QTest::newRow("group 255 read as 0") << 7 << "(расчет из скорости и оборотов)" << 255 << 0 << 255;
}

void TstSensorCatalogue::dataSourceAndPresets()
{
    QFETCH(int, source);
    QFETCH(QString, sourceName);
    QFETCH(int, group);
    QFETCH(int, presets);
    QFETCH(int, groupAfter);
    VeskoSettings m;
    TheSensorConfig *s = m.customSensors().at(0);
    s->setInputDataSource(quint8(source));
    s->setAnalogGroup(quint8(group));
    QCOMPARE(s->dataSourceName(), sourceName);
    QCOMPARE(s->analogGroupListNames().size(), presets);
    // Reading a group does not rewrite it: 12 and 255 stay as set even though they show no
    // presets.
    QCOMPARE(int(s->analogGroup()), groupAfter);
}

void TstSensorCatalogue::vocabularies()
{
    using namespace DashCatalogues;
    // Both unit lists have nine entries with the same index meaning; entries 0 and 6 are empty.
    QCOMPARE(unitsEn().size(), 9);
    QCOMPARE(unitsRu().size(), 9);
    QCOMPARE(unitsEn().at(7), QStringLiteral("km.h"));
    QCOMPARE(unitsRu().at(7), QStringLiteral("км/ч"));
    QCOMPARE(unitsEn().at(2), QStringLiteral(" kPa"));
    QVERIFY(unitsEn().at(0).isEmpty() && unitsEn().at(6).isEmpty() && unitsRu().at(6).isEmpty());

    const QVariantList lamps = lampsInfo();
    QCOMPARE(lamps.size(), 43);
    // Lamps 8 and 9 carry each other's lampIndex, so list position and lampIndex differ there.
    QCOMPARE(lamps.at(8).toMap().value("lampIndex").toInt(), 10);
    QCOMPARE(lamps.at(9).toMap().value("lampIndex").toInt(), 9);
    QCOMPARE(lamps.at(0).toMap().value("icon").toString(), QStringLiteral("qrc:/VESKO/images/icons/abs.svg"));
    QCOMPARE(lamps.at(1).toMap().value("icon").toString(),
             QStringLiteral("qrc:/VESKO/images/skins/dash_vesko/main/povorotnik_l.svg"));
    // No lamp uses index 24, and every lamp from index 25 up has no icon.
    for (const QVariant &l : lamps) {
        const int index = l.toMap().value("lampIndex").toInt();
        QVERIFY(index != 24);
        if (index >= 25)
            QVERIFY(l.toMap().value("icon").toString().isEmpty());
    }
    QCOMPARE(lamps.last().toMap().value("lampName").toString(), QStringLiteral("Передача: 8"));

    const QList<QStringList> &presets = analogSensorPresets();
    QCOMPARE(presets.size(), 12);
    // Preset counts per analog group 0..11; groups 0, 3 and 7 have no presets.
    const QList<int> sizes{0, 16, 14, 0, 7, 4, 3, 0, 1, 1, 1, 3};
    for (int g = 0; g < 12; ++g)
        QCOMPARE(presets.at(g).size(), sizes.at(g));
    // Group 11 reuses entries 5..7 of group 1.
    QCOMPARE(presets.at(11), presets.at(1).mid(5, 3));
    QCOMPARE(presets.at(1).at(0), QStringLiteral("AEM 30-2131-15G - 15  PSIg Brass Sensor 0-5 вольт"));
    QCOMPARE(inputSourceNames().size(), 11);
    // Sources 5 and 2 share one display name.
    QCOMPARE(inputSourceNames().at(5), inputSourceNames().at(2));
    // There are 12 group names, one for each preset group.
    QCOMPARE(analogGroupsNames().size(), 12);
}

void TstSensorCatalogue::commonLoadSignals()
{
    VeskoSettings m;
    QStringList order;
    ThePreferenceTransport *c = m.commonSettings();
    // The lambdas record the order in which each object emits dataChanged during one load.
    connect(c->logsSettings(), &LogsSettings::dataChanged, this, [&] { order << "logs"; });
    connect(c->gpsAccelerationMeasureSettings(), &GpsAccelerationMeasureSettings::dataChanged, this,
            [&] { order << "gps"; });
    connect(c, &ThePreferenceTransport::dataChanged, this, [&] { order << "common"; });
    connect(m.customAnalogSensors().at(0), &TheCustomAnalogSensor::dataChanged, this, [&] { order << "analog0"; });
    connect(m.sensors().at(0), &TheSensorConfig::dataChanged, this, [&] { order << "sensor0"; });
    connect(&m, &VeskoSettings::dataChanged, this, [&] { order << "model"; });
    QByteArray block(DashBlock::Size, '\0');
    QVERIFY(m.loadFromStruct(&block));
    // A load emits the built-in sensors first, then logs, GPS, common settings and analog sensors,
    // and the model itself last.
    QCOMPARE(order, (QStringList{"sensor0", "logs", "gps", "common", "analog0", "model"}));
    // Right after a load the model reports no pending changes.
    QVERIFY(!m.hasChanges());
    // The model keeps the very pointer it was given, not a copy of the block.
    QCOMPARE(m.loadedBlock(), &block);
}

void TstSensorCatalogue::startPointName()
{
    VeskoSettings m;
    auto *gps = m.commonSettings()->gpsAccelerationMeasureSettings();
    // This opens the store named in initTestCase.
    QSettings store;
    // Removing the key makes the default show regardless of earlier runs.
    store.remove(QStringLiteral("startPointName"));
    // With no stored value the name reads as "без имени".
    QCOMPARE(gps->startPointName(), QStringLiteral("без имени"));
    QSignalSpy spy(gps, &GpsAccelerationMeasureSettings::dataChanged);
    gps->setStartPointName(QStringLiteral("Смоленское кольцо"));
    QCOMPARE(gps->startPointName(), QStringLiteral("Смоленское кольцо"));
    // The setter writes through to QSettings without emitting dataChanged.
    QCOMPARE(spy.count(), 0);
    QSettings other;
    // A separate QSettings object reads the new value, proving it was written to the shared store.
    QCOMPARE(other.value(QStringLiteral("startPointName")).toString(), QStringLiteral("Смоленское кольцо"));
}

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TstSensorCatalogue)
#include "tst_model_sensors.moc"
