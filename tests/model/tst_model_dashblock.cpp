// The dash settings model against the bytes of the dash block: load/store round trips,
// reserved bytes, fixed-width texts, single fields at their offsets and the change flags.
#include "ByteIo.h"
#include "DeviceBlocks.h"
#include "TestSupport.h"
#include "Tools.h"
#include "VeskoSettings.h"

#include <QRegularExpression>
#include <QSequentialIterable>
#include <QtTest>

namespace {

// Stores every section of the model into the block in section order, as each round-trip check
// needs. Each saver must report success, except the extra section. That one must succeed on a
// full-size block and fail on the shorter old-firmware form, so a wrong size check fails either
// way.
void storeAll(VeskoSettings &m, QByteArray &block)
{
    QVERIFY(m.saveSkinsPosToStruct(block));
    QVERIFY(m.saveSensorsToStruct(block));
    QVERIFY(m.saveCustomSensorsToStruct(block));
    QVERIFY(m.saveCommonToStruct(block));
    QVERIFY(m.saveCustomAnalogSensorsToStruct(block));
    if (block.size() >= DashBlock::Size)
        QVERIFY(m.saveExtraToStruct(block));
    else
        QVERIFY(!m.saveExtraToStruct(block));
}

// Resolves "commonSettings.logsSettings.rateHz" or "sensors[16].maxPossibleValue".
QObject *resolveOwner(QObject *root, const QString &path, QString *leaf)
{
    // Splits the path at dots and walks every part but the last from the root. A part like
    // "sensors[16]" reads the list property "sensors" and takes element 16 as a QObject; a plain
    // part reads an object-valued property. The loop stops as soon as a step yields no object, so
    // a bad path returns null. The last part comes back as the property name to read or write on
    // the returned owner.
    const QStringList parts = path.split(QLatin1Char('.'));
    QObject *o = root;
    // Matches a whole part made of a word and a bracketed decimal index, capturing the name and
    // the index. It is static, so it is compiled once for all calls.
    static const QRegularExpression indexed(QStringLiteral("^(\\w+)\\[(\\d+)\\]$"));
    for (int i = 0; i < parts.size() - 1 && o; ++i) {
        const auto match = indexed.match(parts.at(i));
        if (match.hasMatch()) {
            const QVariant list = o->property(match.captured(1).toUtf8());
            const QSequentialIterable it = list.value<QSequentialIterable>();
            // An index past the list's end, or an element that is not a QObject, gives null here
            // and ends the walk.
            o = it.at(match.captured(2).toInt()).value<QObject *>();
        } else {
            o = o->property(parts.at(i).toUtf8()).value<QObject *>();
        }
    }
    *leaf = parts.last();
    return o;
}

// Turns a property value into text the loadField table can compare. Lists become "[a,b]" with each
// element rendered recursively, so nested lists give "[[0,100],[0,200]]". Byte arrays become
// lowercase hex, and scalars go through the branches below.
QString repr(const QVariant &v)
{
    // Strings and byte arrays are kept out of the list branch, so a text or a hash is printed
    // whole instead of being walked element by element.
    if (v.canConvert<QVariantList>() && v.metaType() != QMetaType::fromType<QString>()
        && v.metaType() != QMetaType::fromType<QByteArray>()) {
        QStringList items;
        for (const QVariant &e : v.value<QSequentialIterable>())
            items << repr(e);
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (v.metaType() == QMetaType::fromType<QByteArray>())
        return QString::fromLatin1(v.toByteArray().toHex());
    const int type = v.metaType().id();
    // Byte-sized integers are printed through toInt, so a stored 7 reads "7" and a signed 0xFF
    // reads "-1" rather than a character.
    if (type == QMetaType::UChar || type == QMetaType::SChar || type == QMetaType::Char)
        return QString::number(v.toInt());
    // Floats go through double and QString::number's default format, so 1.5f prints "1.5" and
    // 360.0f prints "360".
    if (v.metaType() == QMetaType::fromType<float>())
        return QString::number(double(v.toFloat()));
    return v.toString();
}

// Reads the property a dotted path names. An unresolved owner gives an invalid QVariant, whose
// rendering will not match the expected text.
QVariant readPath(QObject *root, const QString &path)
{
    QString leaf;
    QObject *o = resolveOwner(root, path, &leaf);
    return o ? o->property(leaf.toUtf8()) : QVariant();
}

// Writes the property a dotted path names. It reports false when the owner is missing or
// setProperty refuses the name or the value.
bool writePath(QObject *root, const QString &path, const QVariant &value)
{
    QString leaf;
    QObject *o = resolveOwner(root, path, &leaf);
    return o && o->setProperty(leaf.toUtf8(), value);
}

// Decodes a hex literal into the raw bytes the tables poke or expect. Multibyte values are
// little-endian, so "2823" is 0x2328, 9000.
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// Start of the common section; offsets written as C + n are relative to it. Its 976 payload bytes
// are followed by a 4-byte CRC, so the section ends at C + 980.
constexpr int C = DashBlock::CommonOffset;

// Records the order in which the model's flag signals arrive.
struct FlagLog
{
    // Names in arrival order. Tests compare the whole list, so an extra emission fails as surely
    // as a missing one.
    QStringList names;
    explicit FlagLog(VeskoSettings &m)
    {
        // Each connection uses the model as its context object, so the receivers go away with the
        // model. "data" stands for the model's generic dataChanged signal.
        auto add = [&](auto signal, const char *name) {
            QObject::connect(&m, signal, &m, [this, name] { names << QString::fromLatin1(name); });
        };
        add(&VeskoSettings::hasChangesUpdated, "hasChanges");
        add(&VeskoSettings::skinsPosUpdated, "skinsPos");
        add(&VeskoSettings::sensorsUpdated, "sensors");
        add(&VeskoSettings::customSensorsUpdated, "customSensors");
        add(&VeskoSettings::commonSettingsUpdated, "common");
        add(&VeskoSettings::customAnalogSensorsUpdated, "customAnalog");
        add(&VeskoSettings::extraSettingsUpdated, "extra");
        add(&VeskoSettings::dataChanged, "data");
    }
};

// True only when hasChanges and all six section flags equal v; used to show that a reload leaves
// every flag lowered.
bool allFlags(const VeskoSettings &m, bool v)
{
    return m.hasChanges() == v && m.skinsPosHasChanges() == v && m.sensorsHasChanges() == v
        && m.customSensorsHasChanges() == v && m.commonSettingsHasChanges() == v
        && m.customAnalogSensorsHasChanges() == v && m.extraSettingsHasChanges() == v;
}

} // namespace

// Data-driven slots pair with a _data slot that fills the table their QFETCH calls read, one run
// per row.
class TstDashSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void idempotent_data();
    void idempotent();
    void unchangedSectionsReproduced();
    void reservedBytesSurvive_data();
    void reservedBytesSurvive();
    void textFieldCut_data();
    void textFieldCut();
    void loadField_data();
    void loadField();
    void storeField_data();
    void storeField();
    void commonCrc();
    void skinCells();
    void tableSizeClamped_data();
    void tableSizeClamped();
    void fixedLengthWrites();
    void nanFloatsKeepTheirBits();
    void blankUserSensorRepairedOnLoad_data();
    void blankUserSensorRepairedOnLoad();
    void shortBlockRefused();
    void reloadDiscardsEdits();
    void flagOrders_data();
    void flagOrders();
    void reentrantReceivers();
    void languageAndEcu();
};

// Runs once before the first test slot, so the application identity is set before any model is
// built.
void TstDashSettings::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
}

// Five seeded random blocks and the two uniform fills cover arbitrary content as well as the
// all-ones and all-zero extremes every field must survive.
void TstDashSettings::idempotent_data()
{
    QTest::addColumn<QByteArray>("block");
    for (quint32 seed : {1u, 2u, 3u, 77u, 4242u})
        QTest::newRow(qPrintable(QStringLiteral("random %1").arg(seed))) << TestSupport::randomBlock(DashBlock::Size, seed);
    QTest::newRow("all 0xFF") << QByteArray(DashBlock::Size, char(0xFF));
    QTest::newRow("all zero") << QByteArray(DashBlock::Size, '\0');
}

// The first load and store may normalise the random block, for instance by clamping table sizes
// and recomputing the common CRC. So that result, not the raw block, is the fixed point. Three
// more rounds, each through a fresh model and through the reused one, must give it back byte for
// byte.
void TstDashSettings::idempotent()
{
    QFETCH(QByteArray, block);
    const QByteArray original = block;
    VeskoSettings m;
    QByteArray first = block;
    QVERIFY(m.loadFromStruct(&first));
    storeAll(m, first);
    QByteArray again = first;
    for (int round = 0; round < 3; ++round) {
        VeskoSettings fresh;
        QVERIFY(fresh.loadFromStruct(&again));
        storeAll(fresh, again);
        // A store never grows or shrinks the block.
        QCOMPARE(again.size(), DashBlock::Size);
        QVERIFY2(again == first, qPrintable(QStringLiteral("round %1 changed the block").arg(round)));
        // A second load into an already used model must leave nothing from the earlier load in
        // what it stores.
        QVERIFY(m.loadFromStruct(&again)); // the same model again
        storeAll(m, again);
        QVERIFY(again == first);
    }
    // The extra section's reserved tail keeps what the block held.
    QCOMPARE(first.mid(DashBlock::ExtraOffset + 11036), original.mid(DashBlock::ExtraOffset + 11036));
}

// The random block is made valid where load would otherwise normalise it. Texts end in a NUL with
// random junk left after the terminator. Each user analog record's table size byte 33 is set to 2
// + i % 31: i = 0 gives 2, i = 30 gives 32 and i = 31 wraps to 2, all inside the 2 to 32 range
// load keeps.
void TstDashSettings::unchangedSectionsReproduced()
{
    // Random content with valid texts (junk after their NUL) and valid table sizes:
    // loading and storing without edits gives every byte back (the common CRC aside).
    QByteArray original = TestSupport::randomBlock(DashBlock::Size, 21);
    // Writes the text and its NUL over the random bytes and leaves everything after the NUL as it
    // was, so the comparisons show store keeps that junk.
    auto text = [&](int offset, const QByteArray &t) { original.replace(offset, t.size() + 1, t + '\0'); };
    // Common offsets 372, 404 and 720 are the user label, the user login and the device name, as
    // the textFieldCut and loadField tables place them. The device name here is left empty.
    text(C + 372, "Label");
    text(C + 404, QStringLiteral("Логин").toUtf8());
    text(C + 720, "");
    for (int i = 0; i < 32; ++i) {
        // User analog records are 304 bytes each, 32 of them, each starting with its name.
        const int r = DashBlock::UserAnalogOffset + 304 * i;
        text(r, QByteArray::number(i));
        original[r + 33] = char(2 + i % 31);
    }
    QByteArray block = original;
    VeskoSettings m;
    QVERIFY(m.loadFromStruct(&block));
    storeAll(m, block);
    // The skin position bytes, the common payload and the user analog section must match the
    // original directly. The common CRC is compared with a CRC32 of the original payload, because
    // store recomputes it.
    QCOMPARE(block.left(DashBlock::SensorsOffset), original.left(DashBlock::SensorsOffset));
    QCOMPARE(block.mid(C, 976).toHex(), original.mid(C, 976).toHex());
    QCOMPARE(ByteIo::u32(block, C + 976), Tools::calcCrc32(original.constData() + C, 976));
    QCOMPARE(block.mid(DashBlock::UserAnalogOffset, DashBlock::UserAnalogSize),
             original.mid(DashBlock::UserAnalogOffset, DashBlock::UserAnalogSize));
}

// Record layouts: built-in sensors start at 2040 and user sensors at 3960, 60 bytes each; user
// analog sensors start at 6860, 304 bytes each. 2040 is 10 skins × 6 rows × 34 cells of skin
// positions, and 3960 is 2040 + 32 × 60. Records 0, 17 and 31 cover the first, a middle and the
// last record.
void TstDashSettings::reservedBytesSurvive_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to"); // inclusive
    for (int i : {0, 17, 31}) {
        QTest::addRow("built-in sensor %d bytes 44-59", i) << 2040 + 60 * i + 44 << 2040 + 60 * i + 59;
        QTest::addRow("user sensor %d bytes 44-59", i) << 3960 + 60 * i + 44 << 3960 + 60 * i + 59;
        QTest::addRow("user analog %d bytes 36-39", i) << 6860 + 304 * i + 36 << 6860 + 304 * i + 39;
    }
    QTest::newRow("common 269") << C + 269 << C + 269;
    QTest::newRow("common 274-275") << C + 274 << C + 275;
    QTest::newRow("common 520-575") << C + 520 << C + 575;
    QTest::newRow("common 700-719") << C + 700 << C + 719;
    QTest::newRow("common 758-975") << C + 758 << C + 975;
    QTest::newRow("logs 501-503") << C + 501 << C + 503;
    QTest::newRow("gps 686-687") << C + 686 << C + 687;
    // From byte 11036 of the extra section to the last byte of the block.
    QTest::newRow("extra section reserved tail") << DashBlock::ExtraOffset + 11036 << DashBlock::Size - 1;
}

void TstDashSettings::reservedBytesSurvive()
{
    QFETCH(int, from);
    QFETCH(int, to);
    // Two different random blocks, so a range that matches only by chance in one is caught in the
    // other.
    for (quint32 seed : {11u, 12u}) {
        const QByteArray original = TestSupport::randomBlock(DashBlock::Size, seed);
        QByteArray block = original;
        VeskoSettings m;
        QVERIFY(m.loadFromStruct(&block));
        // Edit every section so that every writer has something to write.
        m.setSkinPos(0, 0, 0, 5);
        m.sensors().at(3)->setPreWarningValue(1234);
        m.customSensors().at(2)->setCustomShortName(QStringLiteral("Датчик"));
        m.commonSettings()->setTripA(99);
        m.commonSettings()->logsSettings()->setRateHz(50);
        m.commonSettings()->gpsAccelerationMeasureSettings()->setUserBreakingSpeed(100);
        m.customAnalogSensors().at(4)->setLinearA(2.5f);
        storeAll(m, block);
        // Only the reserved range is compared; the edited fields elsewhere are expected to differ.
        QCOMPARE(block.mid(from, to - from + 1).toHex(), original.mid(from, to - from + 1).toHex());
    }
}

// A text field holds at most width - 1 bytes of UTF-8 plus a NUL, and a cut never splits a
// character. For example, a 24-byte field takes 23 bytes, so 15 two-byte Ж (30 bytes) keep 11
// characters, 22 bytes, since a twelfth would end at byte 24.
void TstDashSettings::textFieldCut_data()
{
    QTest::addColumn<QString>("field"); // property path
    QTest::addColumn<int>("offset");    // of the field in the block
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected"); // the field's bytes after the store, over an 'x'-filled field

    const QString sensorName = QStringLiteral("customSensors[0].customShortName");
    const QString deviceName = QStringLiteral("commonSettings.deviceName");
    // A user sensor name sits at byte 4 of its 60-byte record and is 24 bytes wide. The device
    // name sits at common byte 720 and is 32 bytes wide.
    const int sensorField = DashBlock::UserSensorsOffset + 4;
    const int deviceField = C + 720;
    // The field is prefilled with 'x', and a store writes only the text and its NUL. The expected
    // bytes are therefore the written head followed by the untouched 'x' filler.
    auto over = [](const QByteArray &head, int width) { return head + QByteArray(width - head.size(), 'x'); };

    const QString ascii40 = QString(40, QLatin1Char('a'));
    // 40 ASCII characters are cut to 23, and the NUL fills the last byte, so no filler remains.
    QTest::newRow("24: ASCII too long") << sensorName << sensorField << 24 << ascii40 << QByteArray(23, 'a') + '\0';
    QTest::newRow("32: ASCII too long") << deviceName << deviceField << 32 << ascii40 << QByteArray(31, 'a') + '\0';
    QTest::newRow("24: short ASCII keeps the tail") << sensorName << sensorField << 24 << QStringLiteral("Oil")
                                                    << over(QByteArray("Oil") + '\0', 24);
    const QString cyr15 = QString(15, QChar(0x0416)); // Ж, two bytes each
    QTest::newRow("24: Cyrillic cut at 22") << sensorName << sensorField << 24 << cyr15
                                            << over(cyr15.left(11).toUtf8() + '\0', 24);
    const QString cyr16 = QString(16, QChar(0x0416));
    // 16 Ж are 32 bytes; the 31-byte limit keeps 15 of them, 30 bytes.
    QTest::newRow("32: Cyrillic cut at 30") << deviceName << deviceField << 32 << cyr16
                                            << over(cyr16.left(15).toUtf8() + '\0', 32);
    // 22 ASCII + a 4-byte character straddling byte 23: the character goes entirely.
    const QString emoji = QString(22, QLatin1Char('b')) + QString::fromUcs4(U"\U0001F600");
    QTest::newRow("24: 4-byte char at the boundary") << sensorName << sensorField << 24 << emoji
                                                     << over(QByteArray(22, 'b') + '\0', 24);
    // 29 'b' plus a 4-byte character need 33 bytes, beyond the 31 allowed, so only the 29 'b'
    // stay.
    const QString emoji32 = QString(29, QLatin1Char('b')) + QString::fromUcs4(U"\U0001F600");
    QTest::newRow("32: 4-byte char at the boundary") << deviceName << deviceField << 32 << emoji32
                                                     << over(QByteArray(29, 'b') + '\0', 32);
    // 27 'c' plus the 4-byte character are exactly 31 bytes, so the text and its NUL fill all 32
    // bytes and no filler survives.
    const QString fits = QString(27, QLatin1Char('c')) + QString::fromUcs4(U"\U0001F600");
    QTest::newRow("32: 4-byte char that just fits") << deviceName << deviceField << 32 << fits
                                                    << fits.toUtf8() + '\0';
    // An empty text writes just a NUL into the first byte; the old bytes after it stay.
    QTest::newRow("24: empty over old text") << sensorName << sensorField << 24 << QString()
                                             << over(QByteArray(1, '\0'), 24);
    QTest::newRow("32: empty over old text") << deviceName << deviceField << 32 << QString()
                                             << over(QByteArray(1, '\0'), 32);
    QTest::newRow("32: user label") << QStringLiteral("commonSettings.userLabel") << C + 372 << 32 << ascii40
                                    << QByteArray(31, 'a') + '\0';
    // 20 Ж are 40 bytes; the user analog name's 32-byte field keeps 15 of them, 30 bytes, as for
    // the device name.
    QTest::newRow("32: user analog name") << QStringLiteral("customAnalogSensors[1].name")
                                          << DashBlock::UserAnalogOffset + 304 << 32
                                          << QString(20, QChar(0x0416))
                                          << over(QString(15, QChar(0x0416)).toUtf8() + '\0', 32);
}

void TstDashSettings::textFieldCut()
{
    QFETCH(QString, field);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    QByteArray block(DashBlock::Size, '\0');
    block[DashBlock::UserSensorsOffset + 2] = 0x02; // user sensor 0 holds its own name
    block.replace(offset, width, QByteArray(width, 'x'));
    VeskoSettings m;
    QVERIFY(m.loadFromStruct(&block));
    // The write goes through the generic path resolver, so one table can address any text field of
    // any object.
    QVERIFY(writePath(&m, field, text));
    storeAll(m, block);
    QCOMPARE(block.mid(offset, width).toHex(), expected.toHex());
    // Reading the stored field gives the (cut) text back.
    VeskoSettings back;
    QVERIFY(back.loadFromStruct(&block));
    // The loaded text is the field up to its first NUL, decoded as UTF-8, so the cut text reads
    // back without any filler.
    QCOMPARE(readPath(&back, field).toString(), QString::fromUtf8(expected.left(expected.indexOf('\0'))));
}

// Each row pokes little-endian bytes at one offset of an all-zero block and names the property and
// its expected rendering. For example, "e803" is 1000 and "0000c03f" is the float 1.5. An empty
// expectation marks a list property, which loadField checks by where the poked value lands.
void TstDashSettings::loadField_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("sensor 16 range top") << 2040 + 60 * 16 + 38 << hex("2823") << "sensors[16].maxPossibleValue" << "9000";
    QTest::newRow("sensor 3 pre-warning") << 2040 + 60 * 3 + 32 << hex("e803") << "sensors[3].preWarningValue" << "1000";
    QTest::newRow("sensor 7 source") << 2040 + 60 * 7 + 29 << hex("02") << "sensors[7].inputDataSource" << "2";
    QTest::newRow("sensor 31 auto-off") << 2040 + 60 * 31 + 41 << hex("05") << "sensors[31].sensorAutoWarningOffDelay" << "5";
    // User sensor rows poke from the record start. Byte 1 is the analog group, bytes 2-3 the
    // config, and the name follows at byte 4, here "OilT".
    QTest::newRow("user sensor 5 name") << 3960 + 60 * 5 << hex("000206004f696c54") << "customSensors[5].customShortName" << "OilT";
    QTest::newRow("user sensor 5 float") << 3960 + 60 * 5 << hex("000206004f696c54") << "customSensors[5].isFloat" << "true";
    QTest::newRow("user sensor 9 range bottom") << 3960 + 60 * 9 << hex("0003020041") << "customSensors[9].analogGroup" << "3";
    QTest::newRow("user analog 2 type") << 6860 + 304 * 2 + 32 << hex("06") << "customAnalogSensors[2].sensorType" << "6";
    QTest::newRow("user analog 2 linearB") << 6860 + 304 * 2 + 44 << hex("0000c03f") << "customAnalogSensors[2].linearB" << "1.5";
    // The analog table starts at byte 48 of a user analog record: 32 rows of two floats, 8 bytes
    // each. Row 31 is therefore the record's last 8 bytes (48 + 256 = 304), and 1.0f and 2.0f make
    // the rendering end in "[1,2]]".
    QTest::newRow("user analog 31 last row") << 6860 + 304 * 31 + 48 + 8 * 31 << hex("0000803f00000040")
                                             << "customAnalogSensors[31].analogTable" << "";
    QTest::newRow("current skin") << C + 0 << hex("07") << "commonSettings.currSkin" << "7";
    // 0xFF is read as a signed byte, -1.
    QTest::newRow("CAN speed -1") << C + 1 << hex("ff") << "commonSettings.can1BaudId" << "-1";
    // Skin settings are 24 bytes per skin from common byte 4. Byte 23 of skin 9 is the last value
    // of the last skin, 0xAA = 170.
    QTest::newRow("skin 9 settings") << C + 4 + 24 * 9 + 23 << hex("aa") << "commonSettings.skinsSettings" << "";
    // 0x12345678 = 305419896; the next row's 0x0E10 is 3600 seconds.
    QTest::newRow("trip B") << C + 264 << hex("78563412") << "commonSettings.tripB" << "305419896";
    QTest::newRow("offset from UTC") << C + 276 << hex("100e") << "commonSettings.offsetFromUtc_seconds" << "3600";
    // 24 sixteen-bit gear ratios start at common byte 304. Byte 46 is the last one, 0x1234 = 4660.
    QTest::newRow("gear ratio 24") << C + 304 + 46 << hex("3412") << "commonSettings.gearRatios" << "";
    // Three fans of five bytes start at common byte 356; 10 + 3 is index 3 of the third fan, 0x5A
    // = 90.
    QTest::newRow("fan 3 off value") << C + 356 + 10 + 3 << hex("5a") << "commonSettings.fansSettings" << "";
    QTest::newRow("user login") << C + 404 << QByteArray("racer\0", 6) << "commonSettings.userLogin" << "racer";
    // The password hash is 32 bytes, rendered as 64 hex digits, so the two poked bytes are
    // followed by 60 zero digits.
    QTest::newRow("password hash") << C + 436 << hex("0102") << "commonSettings.userPasswordHash"
                                   << "0102" + QString(60, QLatin1Char('0'));
    // 0x0578 = 1400.
    QTest::newRow("stoichiometry") << C + 494 << hex("7805") << "commonSettings.fuelType_stoichiometry" << "1400";
    QTest::newRow("logs rate") << C + 497 << hex("32") << "commonSettings.logsSettings.rateHz" << "50";
    QTest::newRow("logs trigger 2 source") << C + 505 << hex("11") << "commonSettings.logsSettings.logTrigger2SourceId" << "17";
    // Bits 0 and 31 set: 0x80000001 = 2147483649.
    QTest::newRow("logs user sensors") << C + 516 << hex("01000080") << "commonSettings.logsSettings.customSensors" << "2147483649";
    // Twenty 16-bit levels start at common byte 592. Byte 38 is the last one, 0x0190 = 400.
    QTest::newRow("oil level 20") << C + 592 + 38 << hex("9001") << "commonSettings.oilPressWarningLevels" << "";
    QTest::newRow("EGT sensors") << C + 647 << hex("04") << "commonSettings.egt2canSensorsCount" << "4";
    // Four pairs of 16-bit speeds start at common byte 648, read pair by pair.
    QTest::newRow("speed ranges") << C + 648 << hex("000064000000c8003c0064000000") << "commonSettings.gpsAccelerationMeasureSettings.userSpeedRanges"
                                  << "[[0,100],[0,200],[60,100],[0,0]]";
    // Three pairs of 16-bit distances start at common byte 664. Byte 672 is the first value of the
    // third pair, 0x03E8 = 1000.
    QTest::newRow("distance range 3") << C + 672 << hex("e803") << "commonSettings.gpsAccelerationMeasureSettings.userDistanceRanges"
                                      << "[[0,0],[0,0],[1000,0]]";
    // 0xFFF6 read as signed 16-bit is -10.
    QTest::newRow("acc Z calibration") << C + 684 << hex("f6ff") << "commonSettings.gpsAccelerationMeasureSettings.accZCalibrationValue" << "-10";
    // 0x43B40000 is the float 360.
    QTest::newRow("start course") << C + 696 << hex("0000b443") << "commonSettings.gpsAccelerationMeasureSettings.startPointCourse" << "360";
    // A name filling all 32 bytes with no NUL reads as the full 32 characters.
    QTest::newRow("device name without NUL") << C + 720 << QByteArray(32, 'N') << "commonSettings.deviceName" << QString(32, QLatin1Char('N'));
    // Three 16-bit serials start at common byte 752. Byte 756 holds the third one, 0x3039 = 12345.
    QTest::newRow("PDM serial 3") << C + 756 << hex("3930") << "commonSettings.pdmsSerial" << "[0,0,12345]";
}

void TstDashSettings::loadField()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    QByteArray block(DashBlock::Size, '\0');
    block.replace(offset, bytes.size(), bytes);
    VeskoSettings m;
    QVERIFY(m.loadFromStruct(&block));
    const QString got = repr(readPath(&m, path));
    // Scalar rows must render exactly as expected.
    if (!expected.isEmpty()) {
        QCOMPARE(got, expected);
        return;
    }
    // List rows: the poked value appears once, at the place the offset names.
    QVERIFY2(got != repr(readPath(&*std::make_unique<VeskoSettings>(), path)), qPrintable(got));
    if (path.endsWith(QLatin1String("analogTable")))
        QVERIFY(got.endsWith(QLatin1String("[1,2]]")));
    else if (path.endsWith(QLatin1String("skinsSettings")))
        QVERIFY(got.endsWith(QLatin1String(",170]]")));
    else if (path.endsWith(QLatin1String("gearRatios")))
        QVERIFY(got.endsWith(QLatin1String(",4660]")));
    else if (path.endsWith(QLatin1String("fansSettings")))
        QCOMPARE(got, QStringLiteral("[[0,0,0,0,0],[0,0,0,0,0],[0,0,0,90,0]]"));
    else if (path.endsWith(QLatin1String("oilPressWarningLevels")))
        QVERIFY(got.endsWith(QLatin1String(",0,400]")));
}

// Each row sets one property on a model loaded from zeros and names the little-endian bytes
// expected at an offset. For example, 0x1234 stores as "3412", a 16-bit -2 as "feff" and -1.0f as
// "000080bf".
void TstDashSettings::storeField_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");

    // 2040 + 120 is built-in sensor 2's record; its warning maximum is at byte 34.
    QTest::newRow("sensor 2 warning max") << "sensors[2].warningValueMax" << QVariant::fromValue<quint16>(0x1234) << 2040 + 120 + 34 << hex("3412");
    QTest::newRow("sensor 5 min possible") << "sensors[5].minPossibleValue" << QVariant::fromValue<qint16>(-2) << 2040 + 300 + 42 << hex("feff");
    // 540 = 60 × 9, so this is the first byte of sensor 9's record.
    QTest::newRow("sensor 9 id byte") << "sensors[9].sensorID" << QVariant::fromValue<quint8>(9) << 2040 + 540 << hex("09");
    QTest::newRow("blank sensor 31 table id") << "sensors[31].analogTableID" << QVariant::fromValue<quint8>(3) << 2040 + 60 * 31 + 28 << hex("03");
    // 912 = 304 × 3, user analog record 3.
    QTest::newRow("user analog 3 tolerance") << "customAnalogSensors[3].rangeTolerance" << QVariant::fromValue<quint16>(500) << 6860 + 912 + 34 << hex("f401");
    QTest::newRow("user analog 3 linearA") << "customAnalogSensors[3].linearA" << QVariant::fromValue(-1.0f) << 6860 + 912 + 40 << hex("000080bf");
    QTest::newRow("ECU protocol") << "commonSettings.currEcuProtocol" << QVariant::fromValue<quint8>(18) << C + 2 << hex("12");
    QTest::newRow("CAN off") << "commonSettings.can1BaudId" << QVariant(-1) << C + 1 << hex("ff");
    QTest::newRow("ewp Kd") << "commonSettings.ewp_PID_Kd" << QVariant::fromValue<quint16>(0xBEEF) << C + 250 << hex("efbe");
    QTest::newRow("animations") << "commonSettings.animationsOnOff" << QVariant::fromValue<quint32>(3) << C + 256 << hex("03000000");
    QTest::newRow("second serial") << "commonSettings.secondVeskoSerialNum" << QVariant::fromValue<quint16>(777) << C + 272 << hex("0903");
    // Only the fourth value is nonzero, and its four bytes are the ones checked.
    QTest::newRow("capture correction 4") << "commonSettings.inputCaptureCorrection" << QVariant::fromValue(QList<quint32>{0, 0, 0, 0xA1B2C3D4})
                                          << C + 292 << hex("d4c3b2a1");
    QTest::newRow("wheel") << "commonSettings.wheelCircleLenght" << QVariant::fromValue<quint32>(1950) << C + 300 << hex("9e070000");
    QTest::newRow("input ports") << "commonSettings.inputPortAssigment" << QVariant::fromValue(QList<quint8>{1, 2, 3, 4}) << C + 352 << hex("01020304");
    QTest::newRow("fuel approx") << "commonSettings.fuelLevelApproxTime" << QVariant::fromValue<quint8>(6) << C + 371 << hex("06");
    QTest::newRow("boost diff") << "commonSettings.fuelPressDiffBoost" << QVariant::fromValue<quint16>(300) << C + 492 << hex("2c01");
    QTest::newRow("logs config") << "commonSettings.logsSettings.config" << QVariant::fromValue<quint8>(0x1F) << C + 496 << hex("1f");
    QTest::newRow("logs pause") << "commonSettings.logsSettings.logPauseDelay" << QVariant::fromValue<quint8>(10) << C + 500 << hex("0a");
    QTest::newRow("logs modules") << "commonSettings.logsSettings.modules" << QVariant::fromValue<quint16>(0x14) << C + 506 << hex("1400");
    QTest::newRow("logs trigger 2") << "commonSettings.logsSettings.trigger2Value" << QVariant::fromValue<quint16>(40) << C + 510 << hex("2800");
    QTest::newRow("logs std sensors") << "commonSettings.logsSettings.stdSensors" << QVariant::fromValue<quint32>(0x80000001) << C + 512 << hex("01000080");
    QTest::newRow("module channels") << "commonSettings.input16ChannelModuleSettings" << QVariant::fromValue(QList<quint8>(16, 0x81)) << C + 576 << QByteArray(16, char(0x81));
    QTest::newRow("gps config") << "commonSettings.gpsAccelerationMeasureSettings.configBits" << QVariant::fromValue<quint16>(2) << C + 678 << hex("0200");
    QTest::newRow("gps lat") << "commonSettings.gpsAccelerationMeasureSettings.startPointLat" << QVariant::fromValue(55.75f) << C + 688 << hex("00005f42");
    // 201, 402, 100 and 1000 are 0x00C9, 0x0192, 0x0064 and 0x03E8, written pair after pair from
    // common byte 664.
    QTest::newRow("gps distance") << "commonSettings.gpsAccelerationMeasureSettings.userDistanceRanges"
                                  << QVariant::fromValue(QList<QList<quint16>>{{0, 201}, {0, 402}, {100, 1000}}) << C + 664 << hex("0000c900000092016400e803");
    QTest::newRow("PDM serials") << "commonSettings.pdmsSerial" << QVariant::fromValue(QList<quint16>{1, 2, 3}) << C + 752 << hex("010002000300");
}

void TstDashSettings::storeField()
{
    QFETCH(QString, path);
    QFETCH(QVariant, value);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);

    // Starts from zeros, so bytes the store does not touch stay zero.
    QByteArray block(DashBlock::Size, '\0');
    VeskoSettings m;
    QVERIFY(m.loadFromStruct(&block));
    // The write must succeed, so a misspelled path or a value setProperty refuses fails here
    // instead of at the byte comparison.
    QVERIFY(writePath(&m, path, value));
    const QByteArray before = block;
    storeAll(m, block);
    QCOMPARE(block.mid(offset, bytes.size()).toHex(), bytes.toHex());
    // A second store of the unchanged model writes the same bytes.
    QByteArray twice = block;
    storeAll(m, twice);
    QCOMPARE(twice, block);
    Q_UNUSED(before);
}

// Only the common section is saved. The CRC at C + 976 must be the CRC32 of the 976 payload bytes
// as now stored, which include the new gear count at C + 296.
void TstDashSettings::commonCrc()
{
    QByteArray block = TestSupport::randomBlock(DashBlock::Size, 5);
    VeskoSettings m;
    QVERIFY(m.loadFromStruct(&block));
    m.commonSettings()->setGearsCount(6);
    QVERIFY(m.saveCommonToStruct(block));
    const quint32 expected = Tools::calcCrc32(block.constData() + C, 976);
    QCOMPARE(quint32(ByteIo::u32(block, C + 976)), expected);
    QCOMPARE(ByteIo::u16(block, C + 296), quint16(6));
    // Only the common section changed.
    const QByteArray original = TestSupport::randomBlock(DashBlock::Size, 5);
    QCOMPARE(block.left(C), original.left(C));
    QCOMPARE(block.mid(C + 980), original.mid(C + 980));
}

// Skin positions are laid out as skin × 204 + row × 34 + cell. Byte 2039 is skin 9, row 5, cell
// 33, the very last cell, and 204 × 3 + 34 × 2 + 5 is skin 3, row 2, cell 5.
void TstDashSettings::skinCells()
{
    QByteArray block(DashBlock::Size, '\0');
    block[2039] = char(164);
    block[204 * 3 + 34 * 2 + 5] = char(101);
    VeskoSettings m;
    QVERIFY(m.loadFromStruct(&block));
    QCOMPARE(m.skinsPos().at(9).at(5).at(33), quint8(164));
    QCOMPARE(m.skinsPos().at(3).at(2).at(5), quint8(101));

    QSignalSpy changed(&m, &VeskoSettings::dataChanged);
    // setSkinPos takes skin, row, cell and value. The first call changes a value and emits
    // dataChanged once. Repeats and indices at or beyond 10 skins, 6 rows or 34 cells are ignored,
    // so the count stays 1.
    m.setSkinPos(0, 1, 2, 16);
    m.setSkinPos(0, 1, 2, 16); // same value: no signal
    m.setSkinPos(10, 0, 0, 1); // out of range: ignored
    m.setSkinPos(0, 6, 0, 1);
    m.setSkinPos(0, 0, 34, 1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(m.saveSkinsPosToStruct(block));
    // Skin 0, row 1, cell 2 is byte 34 + 2.
    QCOMPARE(int(quint8(block[34 + 2])), 16);
    // A cell nobody wrote keeps its loaded value through the save.
    QCOMPARE(int(quint8(block[2039])), 164);
    QVERIFY(!m.skinsPosHasChanges()); // an element write raises no flag by itself
}

void TstDashSettings::tableSizeClamped_data()
{
    // Loaded table sizes are clamped to 2..32: 0 and 1 load as 2, and 33 and 255 load as 32.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");
    QTest::newRow("0") << 0 << 2;
    QTest::newRow("1") << 1 << 2;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("32") << 32 << 32;
    QTest::newRow("33") << 33 << 32;
    QTest::newRow("255") << 255 << 32;
}

void TstDashSettings::tableSizeClamped()
{
    QFETCH(int, stored);
    QFETCH(int, loaded);
    // Byte 33 of user analog record 7.
    const int at = DashBlock::UserAnalogOffset + 304 * 7 + 33;
    QByteArray block(DashBlock::Size, '\0');
    block[at] = char(stored);
    VeskoSettings m;
    QVERIFY(m.loadFromStruct(&block));
    QCOMPARE(int(m.customAnalogSensors().at(7)->tableSize()), loaded);
    QCOMPARE(int(quint8(block[at])), stored); // the block keeps its byte until the next store
    QVERIFY(m.saveCustomAnalogSensorsToStruct(block));
    // The save writes the clamped size, so a stored 255 comes back as 32.
    QCOMPARE(int(quint8(block[at])), loaded);
}

// Each list setter forces its fixed shape. Short lists are padded with zeros, long ones are cut,
// and nested lists are fixed at both levels. The setters for the sensor object lists refuse a
// wrong size or a null entry and keep their 32 objects.
void TstDashSettings::fixedLengthWrites()
{
    QByteArray block = TestSupport::randomBlock(DashBlock::Size, 9);
    const QByteArray original = block;
    VeskoSettings m;
    QVERIFY(m.loadFromStruct(&block));
    ThePreferenceTransport *c = m.commonSettings();

    c->setGearRatios({1, 2});                         // short: padded with zeros
    c->setPdmsSerial({7, 8, 9, 10, 11});              // long: cut
    c->setFansSettings({{1, 2, 3, 4, 5, 6}});         // wrong shape both ways
    c->setSkinsSettings({});
    c->setUserPasswordHash(QByteArray("\x01\x02", 2));
    m.customAnalogSensors().at(0)->setAnalogTable({{9.0f}});
    m.setSkinsPos({{{1, 2, 3}}});
    m.setSensors({});                                 // refused
    m.setCustomAnalogSensors({nullptr});              // refused

    // Shapes after the setters: 24 gear ratios, 3 PDM serials, 3 fans of 5 values, 10 skin
    // settings, a 32-byte hash, 32 table rows of 2 floats and 10 × 6 × 34 skin cells.
    QCOMPARE(c->gearRatios().size(), 24);
    QCOMPARE(c->pdmsSerial(), (QList<quint16>{7, 8, 9}));
    // The six-value fan is cut to five, and the two missing fans are filled with zeros.
    QCOMPARE(c->fansSettings(), (QList<QList<quint8>>{{1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}));
    QCOMPARE(c->skinsSettings().size(), 10);
    QCOMPARE(c->userPasswordHash().size(), 32);
    QCOMPARE(m.customAnalogSensors().at(0)->analogTable().size(), 32);
    QCOMPARE(m.customAnalogSensors().at(0)->analogTable().at(0), (QList<float>{9.0f, 0.0f}));
    QCOMPARE(m.skinsPos().size(), 10);
    QCOMPARE(m.skinsPos().at(9).at(5).size(), 34);
    QCOMPARE(m.sensors().size(), 32);
    QCOMPARE(m.customAnalogSensors().size(), 32);

    storeAll(m, block);
    // The padding reaches the block: 1 and 2 little-endian, then 44 zero bytes, fill the 48-byte
    // ratio field.
    QCOMPARE(block.mid(C + 304, 48).toHex(), (hex("01000200") + QByteArray(44, '\0')).toHex());
    QCOMPARE(block.mid(C + 752, 6).toHex(), hex("070008000900").toHex());
    QCOMPARE(block.mid(C + 758, 4), original.mid(C + 758, 4)); // nothing written past the list
    QCOMPARE(block.mid(C + 436, 32).toHex(), (hex("0102") + QByteArray(30, '\0')).toHex());
    // Skin 0, row 0 gets 1, 2 and 3, and the other 31 of its 34 cells are zero.
    QCOMPARE(block.left(3).toHex(), hex("010203").toHex());
    QCOMPARE(block.mid(3, 31), QByteArray(31, '\0'));
}

// NaN bytes with a payload sit at user analog 0's linear A and at the GPS start latitude. Setting
// a NaN over those loaded NaNs is reported as one change on each object.
void TstDashSettings::nanFloatsKeepTheirBits()
{
    QByteArray block(DashBlock::Size, '\0');
    const QByteArray nan = hex("0100c07f"); // a quiet NaN with a payload
    block.replace(DashBlock::UserAnalogOffset + 40, 4, nan);
    block.replace(C + 688, 4, nan);
    VeskoSettings m;
    QVERIFY(m.loadFromStruct(&block));
    auto *a = m.customAnalogSensors().at(0);
    auto *gps = m.commonSettings()->gpsAccelerationMeasureSettings();
    QSignalSpy aSpy(a, &TheCustomAnalogSensor::dataChanged);
    QSignalSpy gSpy(gps, &GpsAccelerationMeasureSettings::dataChanged);
    a->setLinearA(std::numeric_limits<float>::quiet_NaN());
    gps->setStartPointLat(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(aSpy.count(), 1); // NaN over NaN counts as a change
    QCOMPARE(gSpy.count(), 1);
    // A fresh model loaded from the same NaN bytes and stored without edits must write the same
    // bits back, payload included.
    QByteArray fresh(DashBlock::Size, '\0');
    fresh.replace(DashBlock::UserAnalogOffset + 40, 4, nan);
    fresh.replace(C + 688, 4, nan);
    VeskoSettings n;
    QVERIFY(n.loadFromStruct(&fresh));
    storeAll(n, fresh);
    QCOMPARE(fresh.mid(DashBlock::UserAnalogOffset + 40, 4).toHex(), nan.toHex());
    QCOMPARE(fresh.mid(C + 688, 4).toHex(), nan.toHex());
    n.customAnalogSensors().at(0)->setLinearB(1.5f);
    n.customAnalogSensors().at(0)->setLinearB(1.5f);
    gps = n.commonSettings()->gpsAccelerationMeasureSettings();
    QSignalSpy same(gps, &GpsAccelerationMeasureSettings::dataChanged);
    // Setting the same ordinary float twice emits once, since only the first call changes the
    // value.
    gps->setStartPointLon(55.75f);
    gps->setStartPointLon(55.75f);
    QCOMPARE(same.count(), 1);
}

void TstDashSettings::blankUserSensorRepairedOnLoad_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("config");
    QTest::addColumn<bool>("repaired");
    // Blank or empty names are repaired here only with configs 3 and 0x0100. Config 2, config 0
    // and a real name keep the stored record.
    QTest::newRow("blank name, config 3") << QByteArray("   ") << 0x0003 << true;
    QTest::newRow("empty name, config 0x0100") << QByteArray() << 0x0100 << true;
    QTest::newRow("blank name, config 2") << QByteArray(" \t") << 0x0002 << false;
    QTest::newRow("blank name, config 0") << QByteArray(" ") << 0x0000 << false;
    QTest::newRow("named, config 3") << QByteArray("Boost") << 0x0003 << false;
}

void TstDashSettings::blankUserSensorRepairedOnLoad()
{
    QFETCH(QByteArray, name);
    QFETCH(int, config);
    QFETCH(bool, repaired);
    QByteArray block(DashBlock::Size, '\0');
    // User sensor 5's record: byte 1 is the analog group, bytes 2-3 the config, byte 4 the name,
    // byte 29 the source and byte 32 the pre-warning value.
    const int rec = DashBlock::UserSensorsOffset + 60 * 5;
    ByteIo::setU16(block, rec + 2, quint16(config));
    block.replace(rec + 4, name.size(), name);
    block[rec + 1] = 4;   // analog group
    block[rec + 29] = 2;  // source
    block[rec + 32] = 77; // pre-warning

    VeskoSettings m;
    TheSensorConfig *s = m.customSensors().at(5);
    // Export fields are set before the load, so the repair can be seen to replace them with its
    // own values.
    s->setExportFields(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), 1);
    QSignalSpy sensorSpy(s, &TheSensorConfig::dataChanged);
    QVERIFY(m.loadFromStruct(&block));
    // A repair raises the user sensor flag and hasChanges, so the repaired record is written on
    // the next save. A plain load raises neither.
    QCOMPARE(m.customSensorsHasChanges(), repaired);
    QCOMPARE(m.hasChanges(), repaired);
    // A repaired sensor emits no dataChanged during the load, while an ordinary load emits it
    // once.
    QCOMPARE(sensorSpy.count(), repaired ? 0 : 1);
    // The id is 105 in both cases: record 5 of the user sensors gets 100 + 5.
    QCOMPARE(s->sensorID(), quint8(105));
    if (repaired) {
        QCOMPARE(s->config(), quint16(2));
        QCOMPARE(s->inputDataSource(), quint8(0));
        QCOMPARE(s->preWarningValue(), quint16(0));
        QCOMPARE(s->exportUnit(), QStringLiteral("Unit"));
        QCOMPARE(s->exportChannelId(), 9999u);
        QCOMPARE(s->icon(), QStringLiteral("qrc:/VESKO/images/icons/settings/custom.svg"));
    } else {
        QCOMPARE(s->config(), quint16(config));
        QCOMPARE(s->inputDataSource(), quint8(2));
        QCOMPARE(s->preWarningValue(), quint16(77));
    }
    // custom() follows the config's bit of value 2, or is set by the repair.
    QCOMPARE(s->custom(), bool(config & 2) || repaired);
}

// A null pointer or a 100-byte block fails every load and every save, leaves the bytes as they
// were and keeps loadedBlock null.
void TstDashSettings::shortBlockRefused()
{
    VeskoSettings m;
    QByteArray tiny(100, '\x05');
    QVERIFY(!m.loadFromStruct(nullptr));
    QVERIFY(!m.loadFromStruct(&tiny));
    QVERIFY(!m.saveSkinsPosToStruct(tiny));
    QVERIFY(!m.saveSensorsToStruct(tiny));
    QVERIFY(!m.saveCustomSensorsToStruct(tiny));
    QVERIFY(!m.saveCommonToStruct(tiny));
    QVERIFY(!m.saveCustomAnalogSensorsToStruct(tiny));
    QCOMPARE(tiny, QByteArray(100, '\x05'));
    QCOMPARE(m.loadedBlock(), nullptr);

    // The short form of old firmware loads and stores all but the extra section.
    QByteArray old = TestSupport::randomBlock(DashBlock::OldSize, 3);
    // The old short form of OldSize bytes loads. storeAll then expects only the extra save to
    // fail, and the block keeps its size.
    QVERIFY(m.loadFromStruct(&old));
    storeAll(m, old);
    QCOMPARE(old.size(), DashBlock::OldSize);
}

// reloadFromStruct reloads from the block given to the last successful load. Before any load it
// does nothing and emits nothing. After one, it replaces edits with the block's values and lowers
// every flag.
void TstDashSettings::reloadDiscardsEdits()
{
    VeskoSettings m;
    QSignalSpy none(&m, &VeskoSettings::dataChanged);
    m.reloadFromStruct(); // nothing loaded yet
    QCOMPARE(none.count(), 0);

    QByteArray block(DashBlock::Size, '\0');
    // Trip A is a 32-bit value at common byte 260.
    ByteIo::setU32(block, C + 260, 1234);
    QVERIFY(m.loadFromStruct(&block));
    m.commonSettings()->setTripA(1);
    m.setCommonSettingsHasChanges(true);
    m.setSkinsPosHasChanges(true);
    m.reloadFromStruct();
    QCOMPARE(m.commonSettings()->tripA(), 1234u);
    QVERIFY(allFlags(m, false));
}

void TstDashSettings::flagOrders_data()
{
    // Raising a section flag emits that section's signal and then hasChanges; raising one already
    // raised emits nothing. Lowering a section emits only its own signal and leaves hasChanges up.
    // Clearing hasChanges emits hasChanges, then each raised section in the fixed order skinsPos,
    // sensors, customSensors, common, customAnalog, extra, whatever order they were raised in.
    QTest::addColumn<QString>("setup");     // flags raised before, comma separated
    QTest::addColumn<QString>("action");    // setter and value
    QTest::addColumn<QStringList>("order"); // signals seen during the action
    QTest::addColumn<QString>("after");     // flags true afterwards

    QTest::newRow("raise sensors") << "" << "sensors=1" << QStringList{"sensors", "hasChanges"} << "hasChanges,sensors";
    QTest::newRow("raise sensors twice") << "sensors" << "sensors=1" << QStringList{} << "hasChanges,sensors";
    QTest::newRow("lower sensors") << "sensors" << "sensors=0" << QStringList{"sensors"} << "hasChanges";
    QTest::newRow("raise extra") << "" << "extra=1" << QStringList{"extra", "hasChanges"} << "hasChanges,extra";
    QTest::newRow("raise analog") << "" << "customAnalog=1" << QStringList{"customAnalog", "hasChanges"} << "hasChanges,customAnalog";
    QTest::newRow("clear all") << "skinsPos,common" << "hasChanges=0" << QStringList{"hasChanges", "skinsPos", "common"} << "";
    QTest::newRow("clear every section in order") << "extra,customAnalog,common,customSensors,sensors,skinsPos"
                                                  << "hasChanges=0"
                                                  << QStringList{"hasChanges", "skinsPos", "sensors", "customSensors", "common", "customAnalog", "extra"}
                                                  << "";
    QTest::newRow("raise hasChanges only") << "" << "hasChanges=1" << QStringList{"hasChanges"} << "hasChanges";
    // setSensorHasChanges takes a sensor id: 100 raises the user sensor flag, and 99 or 0 the
    // built-in one. With that flag already up, nothing is emitted.
    QTest::newRow("sensor id 100") << "" << "sensorId=100" << QStringList{"customSensors", "hasChanges"} << "hasChanges,customSensors";
    QTest::newRow("sensor id 99") << "" << "sensorId=99" << QStringList{"sensors", "hasChanges"} << "hasChanges,sensors";
    QTest::newRow("sensor id 0 already raised") << "sensors" << "sensorId=0" << QStringList{} << "hasChanges,sensors";
}

void TstDashSettings::flagOrders()
{
    QFETCH(QString, setup);
    QFETCH(QString, action);
    QFETCH(QStringList, order);
    QFETCH(QString, after);

    VeskoSettings m;
    // Maps the flag names the table uses to the model's flag setters.
    const QHash<QString, void (VeskoSettings::*)(bool)> setters{
        {"hasChanges", &VeskoSettings::setHasChanges},
        {"skinsPos", &VeskoSettings::setSkinsPosHasChanges},
        {"sensors", &VeskoSettings::setSensorsHasChanges},
        {"customSensors", &VeskoSettings::setCustomSensorsHasChanges},
        {"common", &VeskoSettings::setCommonSettingsHasChanges},
        {"customAnalog", &VeskoSettings::setCustomAnalogSensorsHasChanges},
        {"extra", &VeskoSettings::setExtraSettingsHasChanges}};
    // Setup runs before the log is connected, so only the action's signals are recorded.
    for (const QString &f : setup.split(QLatin1Char(','), Qt::SkipEmptyParts))
        (m.*setters.value(f))(true);

    FlagLog log(m);
    // The action is "name=value". "sensorId" goes to setSensorHasChanges; any other name goes to
    // its flag setter, where a nonzero value means raise.
    const QString what = action.section(QLatin1Char('='), 0, 0);
    const int value = action.section(QLatin1Char('='), 1).toInt();
    if (what == QLatin1String("sensorId"))
        m.setSensorHasChanges(quint8(value));
    else
        (m.*setters.value(what))(value != 0);
    QCOMPARE(log.names, order);

    QStringList raised;
    // Flags are read in a fixed order, so the joined names can be compared with the table's
    // comma-separated text.
    const QList<QPair<QString, bool>> state{{"hasChanges", m.hasChanges()},
                                            {"skinsPos", m.skinsPosHasChanges()},
                                            {"sensors", m.sensorsHasChanges()},
                                            {"customSensors", m.customSensorsHasChanges()},
                                            {"common", m.commonSettingsHasChanges()},
                                            {"customAnalog", m.customAnalogSensorsHasChanges()},
                                            {"extra", m.extraSettingsHasChanges()}};
    for (const auto &s : state)
        if (s.second)
            raised << s.first;
    QCOMPARE(raised.join(QLatin1Char(',')), after);
}

void TstDashSettings::reentrantReceivers()
{
    {
        // Re-raising hasChanges while its false is delivered stops the clearing.
        VeskoSettings m;
        m.setSkinsPosHasChanges(true);
        m.setCommonSettingsHasChanges(true);
        m.setExtraSettingsHasChanges(true);
        bool once = true;
        // On the first false notification, this receiver raises hasChanges again while the clear
        // is still running.
        connect(&m, &VeskoSettings::hasChangesUpdated, &m, [&] {
            if (once && !m.hasChanges()) {
                once = false;
                m.setHasChanges(true);
            }
        });
        m.setHasChanges(false);
        // After the re-raise, the sections not yet cleared (all three here) stay raised.
        QVERIFY(m.hasChanges());
        QVERIFY(m.skinsPosHasChanges() && m.commonSettingsHasChanges() && m.extraSettingsHasChanges());
    }
    {
        // A receiver that raises a section flag again while it is cleared raises hasChanges
        // again; the later sections are still cleared.
        VeskoSettings m;
        m.setSensorsHasChanges(true);
        m.setCommonSettingsHasChanges(true);
        FlagLog log(m);
        bool once = true;
        connect(&m, &VeskoSettings::sensorsUpdated, &m, [&] {
            if (once && !m.sensorsHasChanges()) {
                once = false;
                m.setSensorsHasChanges(true);
            }
        });
        m.setHasChanges(false);
        // hasChanges is cleared, sensors is cleared, the receiver raises sensors again, which
        // raises hasChanges again, and common is still cleared after that.
        QCOMPARE(log.names, (QStringList{"hasChanges", "sensors", "sensors", "hasChanges", "common"}));
        QVERIFY(m.hasChanges());
        QVERIFY(m.sensorsHasChanges());
        QVERIFY(!m.commonSettingsHasChanges());
    }
    {
        // A receiver that lowers a flag it was just told is raised: hasChanges is not raised.
        VeskoSettings m;
        connect(&m, &VeskoSettings::skinsPosUpdated, &m, [&] { m.setSkinsPosHasChanges(false); });
        // The receiver lowers skinsPos inside its own raise notification. Since the flag is
        // already down when that returns, hasChanges stays down.
        m.setSkinsPosHasChanges(true);
        QVERIFY(!m.skinsPosHasChanges());
        QVERIFY(!m.hasChanges());
    }
}

void TstDashSettings::languageAndEcu()
{
    VeskoSettings m;
    QList<QSignalSpy *> sensorSpies;
    // One spy per built-in sensor, deleted once the language checks are done.
    for (TheSensorConfig *s : m.sensors())
        sensorSpies << new QSignalSpy(s, &TheSensorConfig::dataChanged);
    QStringList order;
    FlagLog log(m);
    for (TheSensorConfig *s : m.sensors())
        connect(s, &TheSensorConfig::dataChanged, &m, [&log] { log.names << "sensor"; });

    m.setIsRu(0); // same value: nothing
    QVERIFY(log.names.isEmpty());
    // Switching the language emits dataChanged, then common and hasChanges, then dataChanged on
    // each of the 32 built-in sensors.
    m.setIsRu(1);
    QStringList expected{"data", "common", "hasChanges"};
    for (int i = 0; i < 32; ++i)
        expected << "sensor";
    QCOMPARE(log.names, expected);
    // Sensor names follow the new language.
    QCOMPARE(m.getSensorName(1), QStringLiteral("Давление масла"));
    QCOMPARE(m.sensors().at(1)->units(), QStringLiteral(" Bar")); // units keep the language they were built in
    qDeleteAll(sensorSpies);

    // ECU change: sensors whose protocol list lacks the new protocol lose their ECU source.
    m.setHasChanges(false);
    log.names.clear();
    TheSensorConfig *oilPressure = m.sensors().at(1); // ECU, no protocol 1
    TheSensorConfig *oilTemp = m.sensors().at(2);     // ECU, has protocol 1
    TheSensorConfig *fuelLevel = m.sensors().at(9);   // user analog source
    // This setter emits signals of its own, so the log is cleared once more after it.
    oilPressure->setInputSourceIndex(3);
    log.names.clear();
    // Switching to ECU 1 sets the common protocol byte and raises common and hasChanges. It also
    // raises the sensors flag because a sensor changed: oil pressure loses its ECU source and
    // index, oil temperature keeps source 1 and stays enabled, and fuel level, with source 5, is
    // left alone.
    m.setCurrEcu(1);
    QCOMPARE(log.names, (QStringList{"common", "hasChanges", "sensors"}));
    QCOMPARE(oilPressure->inputDataSource(), quint8(0));
    QCOMPARE(oilPressure->inputSourceIndex(), quint8(0));
    QCOMPARE(oilTemp->inputDataSource(), quint8(1));
    QVERIFY(oilTemp->enable());
    QCOMPARE(fuelLevel->inputDataSource(), quint8(5));
    QCOMPARE(m.commonSettings()->currEcuProtocol(), quint8(1));
    log.names.clear();
    // Selecting the ECU already in use emits nothing.
    m.setCurrEcu(1);
    QVERIFY(log.names.isEmpty());
}

// Builds main with a QCoreApplication and no GUI, running every private slot in declaration order.
QTEST_GUILESS_MAIN(TstDashSettings)
#include "tst_model_dashblock.moc"
