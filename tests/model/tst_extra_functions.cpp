// Logic function slots (child list operations, record layout) and CAN keypads
// (records of both devices, the dash default).
#include "ByteIo.h"
#include "PdmFunctionSettings.h"
#include "PdmKeypadConfig.h"
#include "VeskoKeypad.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Pads the used child indices with zeros to the 16 entries a function's child order always has,
// e.g. {5, 7, 9} becomes 5, 7, 9 and thirteen zeros, so expectations compare equal to the full
// list the object returns.
QList<uint8_t> childList(std::initializer_list<uint8_t> used)
{
    QList<uint8_t> l(used);
    while (l.size() < 16)
        l.append(0);
    return l;
}

// Gives n NUL bytes, used for the padding the record writers put after names and for all-zero
// records.
QByteArray zeros(int n) { return QByteArray(n, '\0'); }
} // namespace

// Tests PdmFunctionSettings' child list operations and config bits, its 88-byte record, and the
// keypad records of PdmKeypadConfig (1456 bytes) and VeskoKeypad (576 bytes), checking both the
// stored bytes and the settingsChanged emissions.
class TstExtraFunctions : public QObject
{
    Q_OBJECT
private slots:
    void childOperations_data();
    void childOperations();
    void changeConfigBit_data();
    void changeConfigBit();
    void functionRecord();
    void functionRecordLoad();
    void resetClearsEverything();
    void dashKeypadLoad_data();
    void dashKeypadLoad();
    void keypadRecords();
    void keypadSetters();
};

// Picks which child list method a childOperations row calls; the table stores it as int because
// its column is declared int.
enum ChildOp { Remove, MoveUp, MoveDown };

// The rows show operator bit i lies between child i and child i+1. Remove at k drops bit k-1 (bit
// 0 for k = 0), keeps lower bits and shifts higher ones down: removing index 2 of 1,2,3,4 with
// 0b101 drops bit 1 and moves bit 2 to bit 1, giving 0b11. Moving swaps two neighbouring children
// and the two bits on either side of their shared bit, so the operators follow their children.
// Bounds come from the count, not the 16-entry list: remove needs 0 <= index < count.
void TstExtraFunctions::childOperations_data()
{
    QTest::addColumn<QList<uint8_t>>("order");
    QTest::addColumn<uint>("ops");
    QTest::addColumn<uint>("count");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<uint8_t>>("orderAfter");
    QTest::addColumn<uint>("opsAfter");
    QTest::addColumn<uint>("countAfter");

    // Three used children, so rows with count 3 exercise the count bound while the list still has
    // 16 entries.
    const auto three = childList({5, 7, 9});
    QTest::newRow("remove first drops its bits' lowest")
        << three << 0b11u << 3u << int(Remove) << 0 << true << childList({7, 9}) << 0b1u << 2u;
    QTest::newRow("remove last") << three << 0b01u << 3u << int(Remove) << 2 << true << childList({5, 7}) << 0b01u << 2u;
    QTest::newRow("remove middle keeps lower, shifts higher")
        << childList({1, 2, 3, 4}) << 0b101u << 4u << int(Remove) << 2 << true << childList({1, 2, 4}) << 0b11u << 3u;
    // Index 3 equals the count, so it is refused even though list slot 3 exists.
    QTest::newRow("remove past the count is refused")
        << three << 0b11u << 3u << int(Remove) << 3 << false << three << 0b11u << 3u;
    QTest::newRow("remove 15 with 3 children is refused")
        << three << 0b11u << 3u << int(Remove) << 15 << false << three << 0b11u << 3u;
    QTest::newRow("remove 16") << three << 0b11u << 3u << int(Remove) << 16 << false << three << 0b11u << 3u;
    QTest::newRow("remove -1") << three << 0b11u << 3u << int(Remove) << -1 << false << three << 0b11u << 3u;
    // Move up at 1 swaps children 0 and 1; the only bit touching both is bit 0 between them, so it
    // stays put.
    QTest::newRow("move up 1 keeps the bits")
        << three << 0b01u << 3u << int(MoveUp) << 1 << true << childList({7, 5, 9}) << 0b01u << 3u;
    // Move up at 2 swaps children 1 and 2 and exchanges bits 0 and 1: 0b01 becomes 0b10.
    QTest::newRow("move up 2 swaps bits 0 and 1")
        << three << 0b01u << 3u << int(MoveUp) << 2 << true << childList({5, 9, 7}) << 0b10u << 3u;
    // Move up needs a child above it, so index 0 is refused; valid indices are 1 to count-1.
    QTest::newRow("move up 0") << three << 0b01u << 3u << int(MoveUp) << 0 << false << three << 0b01u << 3u;
    // All 16 slots used, so the highest indices can be reached.
    const auto full = childList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Children 14 and 15 (values 15, 16) swap, and bit 14 (0x4000) moves to bit 13 (0x2000).
    QTest::newRow("move up 15 swaps bits 13 and 14")
        << full << 0x4000u << 16u << int(MoveUp) << 15 << true
        << childList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15}) << 0x2000u << 16u;
    // Index 16 equals the count of 16, one past the last child.
    QTest::newRow("move up 16 is refused") << full << 0x4000u << 16u << int(MoveUp) << 16 << false << full << 0x4000u << 16u;
    QTest::newRow("move up 17 is refused") << full << 0x4000u << 16u << int(MoveUp) << 17 << false << full << 0x4000u << 16u;
    // Move down at 0 swaps children 0 and 1; like move up at 1 it leaves the bits alone.
    QTest::newRow("move down 0 keeps the bits")
        << three << 0b10u << 3u << int(MoveDown) << 0 << true << childList({7, 5, 9}) << 0b10u << 3u;
    QTest::newRow("move down 1 swaps bits 0 and 1")
        << three << 0b10u << 3u << int(MoveDown) << 1 << true << childList({5, 9, 7}) << 0b01u << 3u;
    QTest::newRow("move down 14 swaps bits 13 and 14")
        << full << 0x2000u << 16u << int(MoveDown) << 14 << true
        << childList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15}) << 0x4000u << 16u;
    // Move down needs a child below, so the last index, 15 of 16, is refused; valid indices are 0
    // to count-2.
    QTest::newRow("move down 15 is refused") << full << 0x4000u << 16u << int(MoveDown) << 15 << false << full << 0x4000u << 16u;
    QTest::newRow("move down -1") << full << 0x4000u << 16u << int(MoveDown) << -1 << false << full << 0x4000u << 16u;
}

// A refused call must return false, emit nothing and leave order, bits and count exactly as set;
// an accepted one emits settingsChanged exactly once.
void TstExtraFunctions::childOperations()
{
    QFETCH(QList<uint8_t>, order);
    QFETCH(uint, ops);
    QFETCH(uint, count);
    QFETCH(int, op);
    QFETCH(int, index);
    QFETCH(bool, result);
    QFETCH(QList<uint8_t>, orderAfter);
    QFETCH(uint, opsAfter);
    QFETCH(uint, countAfter);

    PdmFunctionSettings f;
    f.setFunctionsOrder(order);
    f.setOperatorsBetweenFunctions(ops);
    f.setFunctionsCount(count);
    // The spy is attached only after the three setters, so their own emissions are not counted.
    QSignalSpy spy(&f, &ObjectWithChildFunctions::settingsChanged);
    bool r = false;
    switch (ChildOp(op)) {
    case Remove: r = f.removeChildFunc(index); break;
    case MoveUp: r = f.moveUpChildFunc(index); break;
    case MoveDown: r = f.moveDownChildFunc(index); break;
    }
    QCOMPARE(r, result);
    QCOMPARE(spy.count(), result ? 1 : 0);
    QCOMPARE(f.functionsOrder(), orderAfter);
    QCOMPARE(f.operatorsBetweenFunctions(), opsAfter);
    QCOMPARE(f.functionsCount(), countAfter);
}

// Setting a bit to its current state emits nothing; bit 31 reaches the top of the 32-bit word
// (0x80000000); bit 40 lies outside it and is ignored without a signal.
void TstExtraFunctions::changeConfigBit_data()
{
    QTest::addColumn<uint>("bits");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("state");
    QTest::addColumn<uint>("bitsAfter");
    QTest::addColumn<int>("emits");

    QTest::newRow("set 6 that is set") << 0x40u << 6 << true << 0x40u << 0;
    QTest::newRow("set 7") << 0x40u << 7 << true << 0xC0u << 1;
    QTest::newRow("clear 6") << 0x40u << 6 << false << 0u << 1;
    QTest::newRow("set 31") << 0u << 31 << true << 0x80000000u << 1;
    QTest::newRow("bit 40 ignored") << 0u << 40 << true << 0u << 0;
}

void TstExtraFunctions::changeConfigBit()
{
    QFETCH(uint, bits);
    QFETCH(int, bit);
    QFETCH(bool, state);
    QFETCH(uint, bitsAfter);
    QFETCH(int, emits);
    PdmFunctionSettings f;
    f.setConfigBits(bits);
    QSignalSpy spy(&f, &ObjectWithChildFunctions::settingsChanged);
    // uint8_t keeps 40 as 40, so the object must reject it by range rather than lose it to
    // truncation.
    f.changeConfigBit(uint8_t(bit), state);
    QCOMPARE(f.configBits(), bitsAfter);
    QCOMPARE(spy.count(), emits);
}

// Every field gets a distinct value so a misplaced byte shows up. The record is written at offset
// 100 of a 0xEE-filled block, which also checks that the bytes before and after it stay untouched.
void TstExtraFunctions::functionRecord()
{
    PdmFunctionSettings f;
    f.setFunctionName(QString(45, QChar('F')));
    f.setConfigBits(0x12345678);
    f.setInChannelType(0x1FF); // 8 bits held
    f.setInChannel(2);
    f.setAdditionalInChannelType(3);
    f.setAdditionalInChannel(4);
    f.setTrueDelayHystOrFlash(0x10005); // 16 bits held
    f.setFalseDelayHystOrFlash(6);
    f.setConstValueToCompareWith(7);
    f.setAdditionalConstValueToCompareWith(8);
    f.setConstMaxValueToCompareWith(9);
    f.setConstMinValueToCompareWith(10);
    f.setFunctionsCount(11);
    f.setConditionOperator(12);
    f.setOperatorsBetweenFunctions(0xABCD);
    f.setFunctionsOrder(childList({21, 22, 23}));
    f.setCurrentStateOveride_InChannelType({31, 32, 33, 34});
    f.setListIndex(35);
    f.setSrc_dev(36);
    // The setters truncate instead of refusing: 0x1FF keeps its low byte 0xFF, and 0x10005 keeps
    // its low 16 bits, 5.
    QCOMPARE(f.inChannelType(), 0xFFu);
    QCOMPARE(f.trueDelayHystOrFlash(), 5u);

    QByteArray block(200, char(0xEE));
    QVERIFY(f.saveToStruct(block, 100));
    // The layout is: 40-byte name (39 chars and a NUL), config bits as 4 little-endian bytes, four
    // one-byte channel fields, six 16-bit values, count and condition operator, the 16-bit
    // operators, 16 child bytes, 4 override bytes, list index, src_dev, and 2 zero bytes:
    // 40+4+4+12+2+2+16+4+2+2 = 88.
    const QByteArray expected = QByteArray(39, 'F') + zeros(1) + QByteArray::fromHex("78563412" "FF020304" "0500" "0600"
                                                                                    "0700" "0800" "0900" "0A00" "0B0C" "CDAB")
                                + QByteArray::fromHex("151617") + zeros(13) + QByteArray::fromHex("1F202122" "2324" "0000");
    QCOMPARE(expected.size(), 88);
    QCOMPARE(block.mid(100, 88).toHex(' '), expected.toHex(' '));
    QCOMPARE(block.left(100), QByteArray(100, char(0xEE)));
    QCOMPARE(block.mid(188), QByteArray(12, char(0xEE)));
    // 113 + 88 = 201, one byte past the 200-byte block.
    QVERIFY(!f.saveToStruct(block, 113)); // would end past the block
}

// A name filling all 40 bytes with no NUL still loads as 40 characters, but saving cuts it to 39
// plus a terminator. Bytes 40..85 round trip unchanged, and the last two bytes are written as zero
// even though 0xFF was loaded. A whole-record load emits settingsChanged once.
void TstExtraFunctions::functionRecordLoad()
{
    QByteArray rec(88, char(0xFF)); // a name of 40 bytes without NUL, every field at its maximum
    rec.replace(0, 40, QByteArray(40, 'n'));
    PdmFunctionSettings f;
    QSignalSpy spy(&f, &ObjectWithChildFunctions::settingsChanged);
    QVERIFY(f.loadFromStruct(rec, 0));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.functionName(), QString(40, QChar('n')));
    QCOMPARE(f.configBits(), 0xFFFFFFFFu);
    QCOMPARE(f.operatorsBetweenFunctions(), 0xFFFFu);
    QCOMPARE(f.functionsOrder(), QList<uint8_t>(16, 0xFF));
    QCOMPARE(f.currentStateOveride_InChannelType(), QList<uint8_t>(4, 0xFF));
    QCOMPARE(f.src_dev(), 0xFFu);
    QByteArray out(88, '\0');
    QVERIFY(f.saveToStruct(out, 0));
    QCOMPARE(out.left(40), QByteArray(39, 'n') + zeros(1)); // cut to 39 bytes
    QCOMPARE(out.mid(40, 46), rec.mid(40, 46));
    QCOMPARE(out.mid(86), zeros(2));
}

// Reset emits once and leaves every stored byte zero, yet the child list and the override list
// keep their fixed sizes of 16 and 4 instead of being emptied.
void TstExtraFunctions::resetClearsEverything()
{
    PdmFunctionSettings f;
    QByteArray rec(88, char(0x5A));
    QVERIFY(f.loadFromStruct(rec, 0));
    QSignalSpy spy(&f, &ObjectWithChildFunctions::settingsChanged);
    f.reset();
    QCOMPARE(spy.count(), 1);
    QVERIFY(f.saveToStruct(rec, 0));
    QCOMPARE(rec, zeros(88));
    QCOMPARE(f.functionsOrder().size(), 16);
    QCOMPARE(f.currentStateOveride_InChannelType().size(), 4);
}

// Head bytes are: brightness in 0..3, config bits at 4, type at 5 and serial at 6..7. A zero type
// or zero CAN id swaps in the default head and CAN id, and config byte 4 keeps its bits with 0x02
// added (00 to 02, 05 to 07, 04 to 06). In these rows, type 23 with CAN id 0 stays as stored while
// type 24 with CAN id 0 takes the default.
void TstExtraFunctions::dashKeypadLoad_data()
{
    QTest::addColumn<QByteArray>("head");    // record bytes 0..7
    QTest::addColumn<QByteArray>("canId");   // record bytes 520..521
    QTest::addColumn<QByteArray>("headAfter");
    QTest::addColumn<QByteArray>("canIdAfter");

    QTest::newRow("all zero") << zeros(8) << zeros(2) << QByteArray::fromHex("F6FFFFFF0208FFFF") << QByteArray::fromHex("1801");
    QTest::newRow("type 0 with a CAN id") << QByteArray::fromHex("1122334405000102") << QByteArray::fromHex("8001")
                                          << QByteArray::fromHex("F6FFFFFF0708FFFF") << QByteArray::fromHex("1801");
    QTest::newRow("CAN id 0 with a type") << QByteArray::fromHex("1122334404180102") << zeros(2)
                                          << QByteArray::fromHex("F6FFFFFF0608FFFF") << QByteArray::fromHex("1801");
    QTest::newRow("GrayHill-J1939 with CAN id 0 as stored")
        << QByteArray::fromHex("1122334405178000") << zeros(2)
        << QByteArray::fromHex("1122334405178000") << zeros(2);
    QTest::newRow("type 0 with CAN id 0, bits of a J1939 serial") << QByteArray::fromHex("1122334405008000") << zeros(2)
                                          << QByteArray::fromHex("F6FFFFFF0708FFFF") << QByteArray::fromHex("1801");
    QTest::newRow("type 24 and CAN id 0x180 as stored")
        << QByteArray::fromHex("1122334404180102") << QByteArray::fromHex("8001")
        << QByteArray::fromHex("1122334404180102") << QByteArray::fromHex("8001");
}

// The record carries a multi-byte UTF-8 name for button 2 in the 32-byte name slots starting at 8,
// plus LED functions at 528 (red) and 560 (blue). Loading must emit once and read these back.
// Saving may rewrite only the head and the CAN id: bytes 8..519 and from 522 on must equal the
// input.
void TstExtraFunctions::dashKeypadLoad()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, canId);
    QFETCH(QByteArray, headAfter);
    QFETCH(QByteArray, canIdAfter);

    QByteArray rec(576, '\0');
    rec.replace(0, 8, head);
    const QByteArray name = QStringLiteral("Свет").toUtf8();
    rec.replace(8 + 32 * 2, name.size(), name);
    rec.replace(520, 2, canId);
    rec[528 + 3] = 17;  // red LED function of button 3
    rec[560 + 15] = 59; // blue LED function of button 15
    VeskoKeypad k;
    QSignalSpy spy(&k, &VeskoKeypad::settingsChanged);
    QVERIFY(k.loadFromStruct(rec, 0));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(k.buttonsNames().at(2), QStringLiteral("Свет"));
    QCOMPARE(k.ledRedFunction().at(3), uint8_t(17));
    QCOMPARE(k.ledBlueFunction().at(15), uint8_t(59));

    QByteArray out = rec;
    QVERIFY(k.saveToStruct(out, 0));
    QCOMPARE(out.left(8).toHex(' '), headAfter.toHex(' '));
    QCOMPARE(out.mid(520, 2).toHex(), canIdAfter.toHex());
    QCOMPARE(out.mid(8, 512), rec.mid(8, 512));
    QCOMPARE(out.mid(522), rec.mid(522));
}

// In the PDM record, 16 names of 32 bytes sit at 8, 24 input config bytes at 520 and 24 input
// names at 544 (ending at 544 + 768 = 1312). From 1312 come the little-endian CAN id and the red
// and blue active bits at 1314 and 1318, green LED functions at 1336 and an 88-byte tail from
// 1368. Loading the saved block back must return the cut name and the set fields.
void TstExtraFunctions::keypadRecords()
{
    // Sixteen two-byte UTF-8 characters fill all 32 name bytes. The writer keeps 15 characters (30
    // bytes) and a NUL, cutting on a character boundary, so byte 32 of the slot keeps the 0xEE
    // fill.
    const QString long16 = QString(16, QChar(0x0416)); // 32 bytes of UTF-8
    const QString cut15 = QString(15, QChar(0x0416));

    // PDM: an all-zero record stays all zero (no default on the PDM).
    PdmKeypadConfig pdm;
    QByteArray pdmRec(1456, '\0');
    QVERIFY(pdm.loadFromStruct(pdmRec, 0));
    QCOMPARE(pdm.canId(), uint16_t(0));
    QCOMPARE(pdm.keypadType(), uint8_t(0));

    pdm.setLedsAndWs2812bBrightness(0x21);
    pdm.setKeypadConfigBits(5);
    pdm.setKeypadType(27);
    pdm.setKeypadSerial(0xBEEF);
    QStringList names = pdm.buttonsNames();
    names[0] = long16;
    names[15] = "B15";
    pdm.setButtonsNames(names);
    QList<uint8_t> tic = pdm.tic124InputsConfig();
    tic[23] = 4;
    pdm.setTic124InputsConfig(tic);
    QStringList ticNames = pdm.tic124InputsNames();
    ticNames[23] = "T23";
    pdm.setTic124InputsNames(ticNames);
    pdm.setCanId(0x1A0);
    pdm.setRedFunctionsActiveBits(0x8001);
    pdm.setBlueFunctionsActiveBits(0x0102);
    QList<uint8_t> green = pdm.ledGreenFunction();
    green[15] = 199;
    pdm.setLedGreenFunction(green);

    QByteArray out(1456, char(0xEE));
    QVERIFY(pdm.saveToStruct(out, 0));
    QCOMPARE(out.left(8).toHex(' '), QByteArray::fromHex("21000000051BEFBE").toHex(' '));
    QCOMPARE(out.mid(8, 32), cut15.toUtf8() + '\0' + char(0xEE));
    QCOMPARE(out.mid(8 + 32 * 15, 4), QByteArray("B15") + '\0');
    QCOMPARE(uint8_t(out[520 + 23]), uint8_t(4));
    QCOMPARE(out.mid(544 + 32 * 23, 4), QByteArray("T23") + '\0');
    QCOMPARE(out.mid(1312, 8).toHex(' '), QByteArray::fromHex("A001018000000201").toHex(' '));
    QCOMPARE(uint8_t(out[1336 + 15]), uint8_t(199));
    QCOMPARE(out.mid(1368), QByteArray(88, char(0xEE))); // reserved tail untouched

    PdmKeypadConfig back;
    QVERIFY(back.loadFromStruct(out, 0));
    QCOMPARE(back.buttonsNames().at(0), cut15);
    QCOMPARE(back.tic124InputsNames().at(23), QStringLiteral("T23"));
    QCOMPARE(back.ledGreenFunction().at(15), uint8_t(199));

    // Dash: the same fields at the dash record's offsets.
    VeskoKeypad dash;
    names = dash.buttonsNames();
    names[0] = long16;
    dash.setButtonsNames(names);
    dash.setCanId(0x1A0);
    dash.setKeypadType(24);
    dash.setGreenFunctionsActiveBits(0x4000);
    QList<uint8_t> blue = dash.ledBlueFunction();
    blue[0] = 59;
    dash.setLedBlueFunction(blue);
    QByteArray dashOut(576, char(0xEE));
    QVERIFY(dash.saveToStruct(dashOut, 0));
    QCOMPARE(dashOut.mid(8, 32), cut15.toUtf8() + '\0' + char(0xEE));
    QCOMPARE(dashOut.mid(520, 8).toHex(' '), QByteArray::fromHex("A001000000400000").toHex(' '));
    QCOMPARE(uint8_t(dashOut[560]), uint8_t(59));
    // Offset 1 plus 576 is 577, one byte past the 576-byte block.
    QVERIFY(!dash.saveToStruct(dashOut, 1));
}

// Setters emit only on a real change: zero active bits and 16 empty names equal the defaults, so
// neither emits. Lists of the wrong length (1 name, 16 input configs where 24 are held, 17 LED
// functions) are dropped without a signal and without resizing the held lists.
void TstExtraFunctions::keypadSetters()
{
    PdmKeypadConfig k;
    QSignalSpy spy(&k, &PdmKeypadConfig::settingsChanged);
    k.setRedFunctionsActiveBits(0);
    k.setButtonsNames(QStringList(16));
    QCOMPARE(spy.count(), 0);
    k.setButtonsNames(QStringList{"one"}); // a list of another length is refused
    k.setTic124InputsConfig(QList<uint8_t>(16, 1));
    k.setLedRedFunction(QList<uint8_t>(17, 1));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(k.buttonsNames().size(), 16);
    QCOMPARE(k.tic124InputsConfig().size(), 24);
    QCOMPARE(k.ledRedFunction().size(), 16);
    k.setRedFunctionsActiveBits(3);
    QCOMPARE(spy.count(), 1);
}

QTEST_GUILESS_MAIN(TstExtraFunctions)
#include "tst_extra_functions.moc"
