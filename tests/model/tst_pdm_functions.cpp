// PDM outputs and logic functions: output defaults and PWM levels, the functions
// writer's clean-up and counter numbering, deleting a global function, the usage
// texts and the global order.
#include "ByteIo.h"
#include "PdmSettings.h"
#include "ShownText.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Size is the length of the settings block that every fixture loads and that the save calls write
// back into.
constexpr int Size = PdmSettings::BlockSize;
// These are the function config bits: bit 1 marks a counter, bit 6 a global function and bit 7 a
// condition, here named Internal. writerCleanup shows that a slot whose only set bit is bit 0 is
// cleared.
constexpr uint Counter = 1u << 1, Global = 1u << 6, Internal = 1u << 7;

// Function records are 88 bytes long and start at byte 7040, so slot 10 begins at 7040 + 880 =
// 7920. Output records are 92 bytes long and start at 4096, so index 1 begins at 4188.
int functionRecord(int j) { return 7040 + 88 * j; }
int outputAt(int i) { return 4096 + 92 * i; }

// Pads a list with zeros to 16 entries, the length that the order and LED function setters take
// here. An empty head gives 16 zeros.
QList<uint8_t> list16(std::initializer_list<uint8_t> head)
{
    QList<uint8_t> l(head);
    while (l.size() < 16)
        l.append(0);
    return l;
}

// A model loaded from a zero block, so every slot starts free.
struct Fixture
{
    // The fixture keeps the block it loaded, so later save calls on x.block write to the same
    // bytes that the model was read from.
    QByteArray block = QByteArray(Size, '\0');
    PdmSettings m;
    Fixture() { m.loadFromStruct(&block); }

    PdmFunctionSettings *f(int j) const { return m.functions().at(j); }
    PdmOutputSettings *out(int i) const { return m.outputs().at(i); }

    // The input channel type defaults to 1 because the writer drops a condition with type 0. The
    // name "c<j>" (for example "c10") is read back from the saved record.
    void condition(int j, uint inType = 1, uint inChannel = 0)
    {
        f(j)->setConfigBits(Internal);
        f(j)->setInChannelType(inType);
        f(j)->setInChannel(inChannel);
        f(j)->setFunctionName(QStringLiteral("c%1").arg(j));
    }
    // Child slots fill the order from its start, and the count equals the number of children, so
    // every listed child falls within the count.
    void global(int j, const QString &name, std::initializer_list<uint8_t> children = {})
    {
        f(j)->setConfigBits(Global);
        f(j)->setFunctionName(name);
        f(j)->setFunctionsOrder(list16(children));
        f(j)->setFunctionsCount(uint(children.size()));
    }
    void counter(int j, const QString &name)
    {
        f(j)->setConfigBits(Counter);
        f(j)->setFunctionName(name);
    }
    void output(int i, const QString &name, std::initializer_list<uint8_t> conditions)
    {
        out(i)->setOutputName(name);
        out(i)->setFunctionsOrder(list16(conditions));
        out(i)->setFunctionsCount(uint(conditions.size()));
    }
    // Sets PWM mode and places the slot at one of the 16 levels. The level's active bit is set
    // only when active is true: level 3 gives 0x0008, and false gives 0.
    void pwmLevel(int i, const QString &name, int level, uint8_t slot, bool active)
    {
        out(i)->setOutputName(name);
        out(i)->setConfigBits(1u << PdmOutputSettings::OutputPwmModeActive);
        QList<uint8_t> levels(16, 0);
        levels[level] = slot;
        out(i)->setPwmFunctionsOrder(levels);
        out(i)->setPwmFunctionsActiveBits(active ? uint16_t(1u << level) : uint16_t(0));
    }
};

} // namespace

class TstPdmFunctions : public QObject
{
    Q_OBJECT
private slots:
    void outputReset_data();
    void outputReset();
    void outputRecord();
    void pwmLevels_data();
    void pwmLevels();
    void writerCleanup_data();
    void writerCleanup();
    void clearedOutputFreesItsConditions();
    void counterNumbers_data();
    void counterNumbers();
    void deleteGlobFunction_data();
    void deleteGlobFunction();
    void usageTexts_data();
    void usageTexts();
    void globalOrder_data();
    void globalOrder();
};

void TstPdmFunctions::outputReset_data()
{
    QTest::addColumn<int>("recommended");
    QTest::addColumn<int>("maxInrush");
    QTest::addColumn<int>("inrushDelay");
    // Recommended currents of 20 and 25 expect an inrush limit of 80 and a delay of 1500. Currents
    // of 8 and 0 expect 40 and 1000, so by these rows the threshold lies between 8 and 20.
    QTest::newRow("25 A") << 25 << 80 << 1500;
    QTest::newRow("20 A") << 20 << 80 << 1500;
    QTest::newRow("8 A") << 8 << 40 << 1000;
    QTest::newRow("0 A") << 0 << 40 << 1000;
}

void TstPdmFunctions::outputReset()
{
    QFETCH(int, recommended);
    QFETCH(int, maxInrush);
    QFETCH(int, inrushDelay);

    PdmOutputSettings o;
    o.setOutputName(QStringLiteral("Fan"));
    o.setConfigBits(0x1F);
    o.setFunctionsOrder(list16({4, 5}));
    o.setFunctionsCount(2);
    o.setPwmFunctionsActiveBits(3);
    QSignalSpy changed(&o, &PdmOutputSettings::settingsChanged);
    // reset must emit settingsChanged exactly once. It clears the name, the order, the count and
    // the PWM bits, sets configBits to 1 and applies fixed retry and duty values.
    o.reset(uint8_t(recommended));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(o.outputName(), QString());
    QCOMPARE(o.configBits(), 1u);
    QCOMPARE(int(o.maxCurrent()), recommended);
    QCOMPARE(int(o.maxInrushCurrent()), maxInrush);
    QCOMPARE(int(o.inrushDelay()), inrushDelay);
    QCOMPARE(int(o.retryCount()), 3);
    QCOMPARE(int(o.retryDelay()), 2000);
    QCOMPARE(int(o.minDuty()), 60);
    QCOMPARE(o.functionsCount(), 0u);
    QCOMPARE(o.functionsOrder(), list16({}));
    QCOMPARE(o.pwmFunctionsActiveBits(), uint16_t(0));
}

void TstPdmFunctions::outputRecord()
{
    // A record whose name fills all 32 bytes and whose reserved bytes are set.
    QByteArray block(Size, char(0xFF));
    // This fills output 1's 32-byte name field with no terminating zero.
    std::memset(block.data() + outputAt(1), 'N', 32);
    PdmSettings m;
    QVERIFY(m.loadFromStruct(&block));
    PdmOutputSettings *o = m.outputs().at(1);
    // A name with no terminator reads as all 32 characters.
    QCOMPARE(o->outputName(), QString(32, QLatin1Char('N')));
    QCOMPARE(o->maxCurrent(), uint8_t(0xFF));
    // The block filled with 0xFF shows that these fields are loaded byte for byte.
    QCOMPARE(o->pwmFunctionsOrder(), QList<uint8_t>(16, 0xFF));

    o->setMaxCurrent(17);
    o->setInrushDelay(0x0102);
    o->setRetryDelay(0x0304);
    o->setOperatorsBetweenFunctions(0x0506);
    o->setPwmFunctionsActiveBits(0x0708);
    // On save, the 32-character name is cut to 31 characters followed by a terminating zero.
    QVERIFY(m.saveOutputsToStruct(block));
    const QByteArray r = block.mid(outputAt(1), 92);
    QCOMPARE(r.left(32), QByteArray(31, 'N') + QByteArray(1, '\0'));
    // Fields are little-endian: the inrush delay 0x0102 is written as 02 01 at bytes 36 and 37.
    // Byte 38, the inrush limit, keeps the 0xFF it was loaded with, and byte 39 holds the maximum
    // current 17 (0x11).
    QCOMPARE(r.mid(36, 4).toHex(), QByteArray("0201ff11"));
    // The reserved bytes are written as zero even though the block held 0xFF there.
    QCOMPARE(r.mid(42, 4).toHex(), QByteArray("04030000")); // retry delay, reserved 44..45
    QCOMPARE(r.mid(48, 2).toHex(), QByteArray("0605"));
    QCOMPARE(r.mid(82, 10).toHex(), QByteArray("08070000000000000000")); // active bits, reserved 84..91
}

void TstPdmFunctions::pwmLevels_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<uint>("index");
    QTest::addColumn<uint>("bits");
    QTest::addColumn<bool>("result");
    QTest::addColumn<uint>("bitsAfter");
    QTest::addColumn<QList<uint8_t>>("levelsAfter");

    // Each level holds a distinct value, so a swap shows up in the list.
    const QList<uint8_t> levels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    auto swapped = [&levels](int a, int b) {
        QList<uint8_t> l = levels;
        l.swapItemsAt(a, b);
        return l;
    };
    // Index is a level. "up" at 3 swaps levels 2 and 3. An active bit moves with its entry into a
    // free level (0b1000 becomes 0b0100), and when both levels are active the bits stay the same.
    QTest::newRow("up into a free level") << "up" << 3u << 0b1000u << true << 0b0100u << swapped(2, 3);
    QTest::newRow("up onto an occupied level") << "up" << 3u << 0b1100u << true << 0b1100u << swapped(2, 3);
    QTest::newRow("down into a free level") << "down" << 3u << 0b1000u << true << 0b10000u << swapped(3, 4);
    QTest::newRow("down onto an occupied level") << "down" << 3u << 0b11000u << true << 0b11000u << swapped(3, 4);
    // Moving up at 0, moving down at 15 and any index of 16 fail. A failure changes neither the
    // bits nor the list.
    QTest::newRow("up 0") << "up" << 0u << 1u << false << 1u << levels;
    QTest::newRow("up 16") << "up" << 16u << 1u << false << 1u << levels;
    QTest::newRow("down 15") << "down" << 15u << 0x8000u << false << 0x8000u << levels;
    QList<uint8_t> removed = levels;
    removed[5] = 0;
    // remove zeroes the level's slot and clears only that level's bit: 0b100100 becomes 0b000100.
    QTest::newRow("remove") << "remove" << 5u << 0b100100u << true << 0b000100u << removed;
    QTest::newRow("remove 16") << "remove" << 16u << 1u << false << 1u << levels;
}

void TstPdmFunctions::pwmLevels()
{
    QFETCH(QString, op);
    QFETCH(uint, index);
    QFETCH(uint, bits);
    QFETCH(bool, result);
    QFETCH(uint, bitsAfter);
    QFETCH(QList<uint8_t>, levelsAfter);

    PdmOutputSettings o;
    o.setPwmFunctionsOrder({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    o.setPwmFunctionsActiveBits(uint16_t(bits));
    QSignalSpy changed(&o, &PdmOutputSettings::settingsChanged);
    bool r = false;
    if (op == QLatin1String("up"))
        r = o.moveUpPwmFunc(index);
    else if (op == QLatin1String("down"))
        r = o.moveDownPwmFunc(index);
    else
        r = o.removePwmFunc(index);
    QCOMPARE(r, result);
    // settingsChanged fires once on success and never on failure.
    QCOMPARE(changed.count(), result ? 1 : 0);
    QCOMPARE(uint(o.pwmFunctionsActiveBits()), bitsAfter);
    QCOMPARE(o.pwmFunctionsOrder(), levelsAfter);
}

// These are the setups for writerCleanup. Each decides whether anything refers to condition slot
// 10.
enum CleanupCase {
    Orphan,
    InOutput,
    InOutputPastCount,
    ChannelTypeZero,
    OnlyBit0,
    PwmActive,
    PwmInactive,
    KeypadLamp,
    KeypadLampInactive,
    MasterShutdown,
    MasterShutdownDisabled,
    InGlobal,
    InGlobalCount255,
};

void TstPdmFunctions::writerCleanup_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<bool>("kept");
    QTest::newRow("orphan condition") << int(Orphan) << false;
    QTest::newRow("output condition") << int(InOutput) << true;
    QTest::newRow("past the output's count") << int(InOutputPastCount) << false;
    QTest::newRow("no input channel") << int(ChannelTypeZero) << false;
    QTest::newRow("in use but no kind") << int(OnlyBit0) << false;
    QTest::newRow("active PWM level") << int(PwmActive) << true;
    QTest::newRow("inactive PWM level") << int(PwmInactive) << false;
    QTest::newRow("keypad lamp") << int(KeypadLamp) << true;
    QTest::newRow("keypad lamp not active") << int(KeypadLampInactive) << false;
    QTest::newRow("master shutdown") << int(MasterShutdown) << true;
    QTest::newRow("master shutdown disabled") << int(MasterShutdownDisabled) << false;
    QTest::newRow("global function child") << int(InGlobal) << true;
    QTest::newRow("global function with count 255") << int(InGlobalCount255) << true;
}

void TstPdmFunctions::writerCleanup()
{
    QFETCH(int, setup);
    QFETCH(bool, kept);

    Fixture x;
    // Slot 10 is made a condition named "c10" before each case adds or omits a reference to it.
    const int s = 10;
    x.condition(s);
    switch (setup) {
    case Orphan:
        break;
    case InOutput:
        x.output(2, QStringLiteral("Fan"), {3, s});
        break;
    case InOutputPastCount:
        x.output(2, QStringLiteral("Fan"), {3, s});
        // A count of 1 covers only the first entry (3), so slot 10 at position 1 does not count as
        // a reference.
        x.out(2)->setFunctionsCount(1);
        break;
    case ChannelTypeZero:
        x.f(s)->setInChannelType(0);
        x.output(2, QStringLiteral("Fan"), {s});
        break;
    case OnlyBit0:
        // With only bit 0 set the slot has no kind, and it is dropped even though an output lists
        // it.
        x.f(s)->setConfigBits(1);
        x.output(2, QStringLiteral("Fan"), {s});
        break;
    case PwmActive:
    case PwmInactive:
        x.pwmLevel(4, QStringLiteral("Wipers"), 3, s, setup == PwmActive);
        break;
    case KeypadLamp:
    case KeypadLampInactive: {
        PdmKeypadConfig *k = x.m.keypads().at(2);
        // Keypad index 2's blue list holds the slot at position 15. 0x8000 activates that
        // position, while 0x4000 activates position 14, which holds 0.
        k->setLedBlueFunction(list16({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, s}));
        k->setBlueFunctionsActiveBits(setup == KeypadLamp ? 0x8000 : 0x4000);
        break;
    }
    case MasterShutdown:
    case MasterShutdownDisabled:
        x.m.other()->setMasterShutdownFunctionId(s);
        // Bit 0 of the other-settings config bits enables the master shutdown reference. 0b110
        // leaves it off, so the function id alone does not keep the slot.
        x.m.other()->setPdmOtherSettingConfigBits(setup == MasterShutdown ? 0b001 : 0b110);
        break;
    case InGlobal:
        x.global(50, QStringLiteral("g"), {2, s});
        break;
    case InGlobalCount255:
        // All 16 child positions are filled with the slot last. A count of 255 still keeps it, so
        // the writer reads at most the 16 positions.
        x.global(50, QStringLiteral("g"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, s});
        x.f(50)->setFunctionsCount(255);
        break;
    }

    // saveFunctionsToStruct clears unreferenced conditions in the model as well as writing the
    // block.
    QVERIFY(x.m.saveFunctionsToStruct(x.block));
    const QByteArray record = x.block.mid(functionRecord(s), 88);
    if (kept) {
        QCOMPARE(x.f(s)->configBits(), Internal);
        QCOMPARE(ByteIo::u32(record, 40), Internal);
        // The record starts with the zero-terminated name, and the config bits are a u32 at byte
        // 40.
        QCOMPARE(record.left(4), QByteArray("c10\0", 4));
    } else {
        QCOMPARE(x.f(s)->configBits(), 0u);
        QCOMPARE(x.f(s)->functionName(), QString());
        // A cleared slot leaves an all-zero record.
        QCOMPARE(record, QByteArray(88, '\0'));
    }
    // A stored count above 16 is kept as stored.
    if (setup == InGlobalCount255)
        QCOMPARE(uint8_t(x.block.at(functionRecord(50) + 60)), uint8_t(255));
    const uint active = x.m.activePdmFunctions();
    // After clean-up, the active count is the condition if it was kept, plus global slot 50 in the
    // two global cases.
    QCOMPARE(active, uint(kept) + uint(setup == InGlobal || setup == InGlobalCount255));
}

void TstPdmFunctions::clearedOutputFreesItsConditions()
{
    Fixture x;
    x.condition(10);
    x.condition(11);
    x.output(3, QStringLiteral("Fan"), {10, 11});
    x.out(3)->setMaxCurrent(5);
    x.output(4, QStringLiteral("Pump"), {11});
    // An empty name is how an output is deleted.
    x.out(3)->setOutputName(QString()); // how the outputs page deletes an output

    // The apply's order: outputs, then functions.
    QVERIFY(x.m.saveOutputsToStruct(x.block));
    QVERIFY(x.m.saveFunctionsToStruct(x.block));

    QCOMPARE(x.block.mid(functionRecord(10), 88), QByteArray(88, '\0'));
    QCOMPARE(x.f(11)->configBits(), Internal);
    // The defaults of output 4, with the 20 A recommended for it.
    QCOMPARE(x.block.mid(outputAt(3), 92).toHex(),
             QByteArray(32 * 2, '0') + "01000000" "dc05" "50" "14" "00" "03" "d007" "0000" "3c" "00" "0000"
                 + QByteArray(42 * 2, '0'));
    QCOMPARE(x.out(3)->functionsCount(), 0u);
    // Only slot 11 remains active.
    QCOMPARE(x.m.activePdmFunctions(), 1u);

    // Outputs 31 and 32 have no recommended current.
    QCOMPARE(ByteIo::u8(x.block, outputAt(31) + 39), uint8_t(0));
    // Byte 39 of an output record is its maximum current.
    QCOMPARE(ByteIo::u8(x.block, outputAt(6) + 39), uint8_t(25));
}

void TstPdmFunctions::counterNumbers_data()
{
    QTest::addColumn<QList<int>>("slotIds");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("returned");

    // Counters are numbered from 0 in slot order, and the call returns how many were numbered.
    QTest::newRow("three counters") << QList<int>{5, 9, 40} << QList<int>{0, 1, 2} << 3;
    // There are 33 counters at the odd slots 1 to 65. Only the first 32 get the numbers 0 to 31,
    // the 33rd keeps 99, and 32 is returned.
    QList<int> ids33, numbers33;
    for (int j = 0; j < 33; ++j) {
        ids33.append(2 * j + 1);
        numbers33.append(j < 32 ? j : 99); // the 33rd keeps its old number
    }
    QTest::newRow("33 counters") << ids33 << numbers33 << 32;
}

void TstPdmFunctions::counterNumbers()
{
    QFETCH(QList<int>, slotIds);
    QFETCH(QList<int>, numbers);
    QFETCH(int, returned);

    // Two fixtures are set up alike. One checks the numbers the writer stores in the block, the
    // other the numbers reindexCounters sets in the model.
    Fixture writer, pages;
    for (Fixture *x : {&writer, &pages}) {
        for (int j : slotIds) {
            x->counter(j, QStringLiteral("n%1").arg(j));
            // A stale value of 99 makes any renumbering visible.
            x->f(j)->setAdditionalConstValueToCompareWith(99);
        }
        x->global(2, QStringLiteral("g")); // not a counter: never numbered
        x->f(2)->setAdditionalConstValueToCompareWith(77);
        x->m.setHasChanges(false);
    }

    QVERIFY(writer.m.saveFunctionsToStruct(writer.block));
    QCOMPARE(int(pages.m.reindexCounters()), returned);
    // Renumbering must raise the change flag.
    QVERIFY(pages.m.functionsHasChanges());
    for (int c = 0; c < slotIds.size(); ++c) {
        const int j = slotIds.at(c);
        // The counter number is a u16 at byte 54 of the record.
        QCOMPARE(int(ByteIo::u16(writer.block, functionRecord(j) + 54)), numbers.at(c));
        QCOMPARE(int(pages.f(j)->additionalConstValueToCompareWith()), numbers.at(c));
    }
    QCOMPARE(int(ByteIo::u16(writer.block, functionRecord(2) + 54)), 77);

    // Numbered already: nothing to raise.
    pages.m.setHasChanges(false);
    // A second call returns the same count but raises no change flag, since every number already
    // matches.
    QCOMPARE(int(pages.m.reindexCounters()), returned);
    QVERIFY(!pages.m.functionsHasChanges());
}

void TstPdmFunctions::deleteGlobFunction_data()
{
    QTest::addColumn<bool>("counters");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<bool>("listed");       // the slot was in the last global order
    QTest::addColumn<QList<int>>("indexes"); // list indexes of slotIds 3, 8, 12, 20, 33 after
    QTest::addColumn<QList<int>>("numbers"); // counter numbers of the same slotIds after

    const QList<int> none;
    // Deleting slot 12 at index 2 shifts the later entries down: slot 20 becomes 2 and slot 33
    // becomes 3, and the deleted slot reads 0.
    QTest::newRow("global in the middle") << false << 12 << true << QList<int>{0, 1, 0, 2, 3} << none;
    QTest::newRow("global first") << false << 3 << true << QList<int>{0, 0, 1, 2, 3} << none;
    QTest::newRow("global last") << false << 33 << true << QList<int>{0, 1, 2, 3, 0} << none;
    // Slot 50 gets index 5 only after the order was last read, so deleting it leaves the other
    // indexes unchanged.
    QTest::newRow("not in the last order") << false << 50 << false << QList<int>{0, 1, 2, 3, 4} << none;
    // Deleting counter slot 8 (number 1) renumbers the rest from 0: slots 3, 12, 20 and 33 become
    // 0, 1, 2 and 3.
    QTest::newRow("counter renumbers the counters")
        << true << 8 << true << QList<int>{0, 0, 1, 2, 3} << QList<int>{0, 0, 1, 2, 3};
}

void TstPdmFunctions::deleteGlobFunction()
{
    QFETCH(bool, counters);
    QFETCH(int, deleted);
    QFETCH(bool, listed);
    QFETCH(QList<int>, indexes);
    QFETCH(QList<int>, numbers);

    Fixture x;
    const QList<int> slotIds{3, 8, 12, 20, 33};
    for (int c = 0; c < slotIds.size(); ++c) {
        const int j = slotIds.at(c);
        if (counters) {
            x.counter(j, QStringLiteral("n%1").arg(j));
            x.f(j)->setAdditionalConstValueToCompareWith(uint(c));
        } else {
            x.global(j, QStringLiteral("g%1").arg(j));
        }
        x.f(j)->setListIndex(uint(c));
    }
    // This call records the order that the listed column refers to.
    QCOMPARE(x.m.getGlobalFuncListOrder().size(), slotIds.size());
    if (!listed) {
        x.global(deleted, QStringLiteral("new"));
        x.f(deleted)->setListIndex(5);
    }
    x.m.setHasChanges(false);

    x.m.deleteGlobFunction(uint8_t(deleted));
    // Deletion clears the bits and the name and raises the change flag.
    QCOMPARE(x.f(deleted)->configBits(), 0u);
    QCOMPARE(x.f(deleted)->functionName(), QString());
    QVERIFY(x.m.functionsHasChanges());
    for (int c = 0; c < slotIds.size(); ++c) {
        QCOMPARE(int(x.f(slotIds.at(c))->listIndex()), indexes.at(c));
        if (!numbers.isEmpty())
            QCOMPARE(int(x.f(slotIds.at(c))->additionalConstValueToCompareWith()), numbers.at(c));
    }

    // A slot number past the store changes nothing.
    x.m.setHasChanges(false);
    // Slots 200 and 255 lie past the store and change nothing.
    x.m.deleteGlobFunction(200);
    x.m.deleteGlobFunction(255);
    QVERIFY(!x.m.hasChanges());
}

enum UsageCase {
    ConditionInOutputAndKeypad,
    UnusedCondition,
    UnusedGlobal,
    GlobalReadByMasterCondition,
    GlobalReadByUnusedCondition,
    GlobalCountedByCounter,
    GlobalInCounterOverride,
    CounterReadByCounter,
    CounterSentOnCan,
    CounterOnDisabledCan,
    ConditionOnPwmLevel,
    ConditionOnInactivePwmLevel,
    ConditionEverywhereElse,
    ConditionInGlobalCount255,
    GlobalReadByTwoConditionsOfOneOutput,
};

void TstPdmFunctions::usageTexts_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<uint>("slot");
    QTest::addColumn<QString>("text");

    // Each kind of function has its own heading line.
    const QString condition = QStringLiteral("Встроенная функция используется в настройках:\n");
    const QString global = QStringLiteral("Глобальная функция используется в настройках:\n");
    const QString counter = QStringLiteral("Счетчик используется в настройках:\n");

    // Entries are joined with ", \n". Keypad index 0 is shown as #1 and button index 2 as #3.
    QTest::newRow("output and keypad") << int(ConditionInOutputAndKeypad) << 10u
                                       << condition + QStringLiteral("ВЫХОД - 'Fan', \n"
                                                                     "Индикация, Кейпад #1 - Кнопка #3 'Horn'");
    QTest::newRow("unused condition") << int(UnusedCondition) << 10u << QString();
    QTest::newRow("unused global") << int(UnusedGlobal) << 20u << QString();
    // Condition 10 reads global 20 through channel type 7. With the master shutdown enabled, the
    // entry uses a fixed label rather than the condition's name.
    QTest::newRow("global read by the master shutdown")
        << int(GlobalReadByMasterCondition) << 20u << global + QStringLiteral("Функция - 'Размыкатель'");
    // With bit 0 off the condition is unused, so the global it reads is not reported either.
    QTest::newRow("global read by an unused condition") << int(GlobalReadByUnusedCondition) << 20u << QString();
    QTest::newRow("global counted by a counter")
        << int(GlobalCountedByCounter) << 20u << global + QStringLiteral("Счетчик - 'Laps'");
    QTest::newRow("global in a counter override")
        << int(GlobalInCounterOverride) << 20u << global + QStringLiteral("Счетчик - 'Laps'");
    // Being read by another counter alone gives no entry.
    QTest::newRow("counter read by a counter") << int(CounterReadByCounter) << 30u << QString();
    // The CAN id is shown in decimal and in hex. Two fields of one message give a single entry,
    // and a disabled message gives none.
    QTest::newRow("counter on CAN")
        << int(CounterSentOnCan) << 30u << counter + QStringLiteral("CAN передача, id пакета - '1360(0x550)'");
    QTest::newRow("counter on a disabled CAN message") << int(CounterOnDisabledCan) << 30u << QString();
    QTest::newRow("PWM level") << int(ConditionOnPwmLevel) << 10u << condition + QStringLiteral("ВЫХОД - 'Wipers (PWM)'");
    QTest::newRow("inactive PWM level") << int(ConditionOnInactivePwmLevel) << 10u << QString();
    // Slot 10 is a child of the global "Lights", sits on keypad index 3's red LED at button index
    // 15, and is the retry and sleep function. The master shutdown id is 11, which gives no entry.
    QTest::newRow("functions, keypad, master settings")
        << int(ConditionEverywhereElse) << 10u
        << condition
               + QStringLiteral("Функция - 'Lights', \n"
                                "Индикация, Кейпад #4 - Кнопка #16 'B16', \n"
                                "Функция - 'Сброс ошибок', \n"
                                "Функция - 'Переход в сон'");
    QTest::newRow("global function with count 255")
        << int(ConditionInGlobalCount255) << 10u << condition + QStringLiteral("Функция - 'Lights'");
    // The output is named once even though two of its conditions read the global.
    QTest::newRow("output named once") << int(GlobalReadByTwoConditionsOfOneOutput) << 20u
                                       << global + QStringLiteral("ВЫХОД - 'Fan'");
    // Slots past the store give empty text.
    QTest::newRow("slot 200") << int(ConditionInOutputAndKeypad) << 200u << QString();
    QTest::newRow("slot 255") << int(ConditionInOutputAndKeypad) << 255u << QString();
    QTest::newRow("slot 4096") << int(ConditionInOutputAndKeypad) << 4096u << QString();
}

void TstPdmFunctions::usageTexts()
{
    QFETCH(int, setup);
    QFETCH(uint, slot);
    QFETCH(QString, text);

    Fixture x;
    PdmOtherSettings *other = x.m.other();
    switch (setup) {
    case ConditionInOutputAndKeypad: {
        x.condition(10);
        x.output(2, QStringLiteral("Fan"), {10});
        PdmKeypadConfig *k = x.m.keypads().at(0);
        QStringList names = k->buttonsNames();
        names[2] = QStringLiteral("Horn");
        k->setButtonsNames(names);
        k->setLedGreenFunction(list16({0, 0, 10}));
        k->setGreenFunctionsActiveBits(0b100);
        break;
    }
    case UnusedCondition:
        x.condition(10);
        break;
    case UnusedGlobal:
        x.global(20, QStringLiteral("Ignition"));
        break;
    case GlobalReadByMasterCondition:
    case GlobalReadByUnusedCondition:
        x.global(20, QStringLiteral("Ignition"));
        x.condition(10, 7, 20);
        other->setMasterShutdownFunctionId(10);
        other->setPdmOtherSettingConfigBits(setup == GlobalReadByMasterCondition ? 1 : 0);
        break;
    case GlobalCountedByCounter:
        x.global(20, QStringLiteral("Ignition"));
        x.counter(30, QStringLiteral("Laps"));
        x.f(30)->setAdditionalInChannelType(7);
        x.f(30)->setAdditionalInChannel(20);
        break;
    case GlobalInCounterOverride:
        x.global(20, QStringLiteral("Ignition"));
        x.counter(30, QStringLiteral("Laps"));
        x.f(30)->setCurrentStateOveride_InChannelType({0, 0, 7, 0});
        x.f(30)->setFunctionsOrder(list16({0, 0, 20}));
        break;
    case CounterReadByCounter:
        x.counter(30, QStringLiteral("Laps"));
        x.counter(31, QStringLiteral("Laps2"));
        x.f(31)->setInChannelType(8);
        x.f(31)->setInChannel(30);
        break;
    case CounterSentOnCan:
    case CounterOnDisabledCan: {
        x.counter(30, QStringLiteral("Laps"));
        UserOutCanMessage *msg = x.m.customCan()->canOutMessages().at(1);
        msg->setCanId(1360);
        msg->setIsMessageEnabled(setup == CounterSentOnCan);
        msg->userData().at(3)->setInChannelType(8);
        msg->userData().at(3)->setInChannel(30);
        msg->userData().at(5)->setInChannelType(8); // a second field: the message is named once
        msg->userData().at(5)->setInChannel(30);
        break;
    }
    case ConditionOnPwmLevel:
    case ConditionOnInactivePwmLevel:
        x.condition(10);
        x.pwmLevel(5, QStringLiteral("Wipers"), 4, 10, setup == ConditionOnPwmLevel);
        break;
    case ConditionEverywhereElse: {
        x.condition(10);
        x.global(40, QStringLiteral("Lights"), {9, 10});
        PdmKeypadConfig *k = x.m.keypads().at(3);
        QStringList names = k->buttonsNames();
        names[15] = QStringLiteral("B16");
        k->setButtonsNames(names);
        k->setLedRedFunction(list16({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}));
        k->setRedFunctionsActiveBits(0x8000);
        other->setMasterShutdownFunctionId(11);
        other->setMasterRetryFunctionId(10);
        other->setPdmSleepFunctionId(10);
        other->setPdmOtherSettingConfigBits(0b111);
        break;
    }
    case ConditionInGlobalCount255:
        x.condition(10);
        x.global(40, QStringLiteral("Lights"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 10});
        x.f(40)->setFunctionsCount(255);
        break;
    case GlobalReadByTwoConditionsOfOneOutput:
        x.global(20, QStringLiteral("Ignition"));
        x.condition(10, 7, 20);
        x.condition(11, 7, 20);
        x.output(2, QStringLiteral("Fan"), {10, 11});
        break;
    }

    // the names it quotes are marked to be shown as written
    QCOMPARE(ShownText::plain(x.m.getFuncUsageInfo(slot)), text);
    // isFuncUsed agrees with whether the usage text is empty.
    QCOMPARE(PdmSettings::isFuncUsed(x.m.getFuncUsage(slot)), !text.isEmpty());
}

void TstPdmFunctions::globalOrder_data()
{
    QTest::addColumn<QList<int>>("indexes");  // list indexes of slotIds 3, 8 (a counter), 12, ...
    QTest::addColumn<QList<int>>("funcIds");  // the order returned
    QTest::addColumn<QList<int>>("indexesAfter");
    QTest::addColumn<bool>("repaired");

    // A gap in the indexes is renumbered 0 to 2 and raises the change flag. A valid run changes
    // nothing.
    QTest::newRow("gap") << QList<int>{0, 1, 3} << QList<int>{3, 8, 12} << QList<int>{0, 1, 2} << true;
    QTest::newRow("valid") << QList<int>{0, 1, 2} << QList<int>{3, 8, 12} << QList<int>{0, 1, 2} << false;
    // The order is sorted by listIndex: with indexes 2, 0 and 1 for slots 3, 8 and 12, the order
    // is 8, 12, 3.
    QTest::newRow("sorted by index") << QList<int>{2, 0, 1} << QList<int>{8, 12, 3} << QList<int>{0, 1, 2} << false;
    // A repeated 0 and a run starting at 1 are both renumbered from 0.
    QTest::newRow("double zero") << QList<int>{0, 0} << QList<int>{3, 8} << QList<int>{0, 1} << true;
    QTest::newRow("starts at one") << QList<int>{1, 2} << QList<int>{3, 8} << QList<int>{0, 1} << true;
    QTest::newRow("none") << QList<int>{} << QList<int>{} << QList<int>{} << false;
}

void TstPdmFunctions::globalOrder()
{
    QFETCH(QList<int>, indexes);
    QFETCH(QList<int>, funcIds);
    QFETCH(QList<int>, indexesAfter);
    QFETCH(bool, repaired);

    Fixture x;
    const QList<int> slotIds{3, 8, 12};
    for (int c = 0; c < indexes.size(); ++c) {
        const int j = slotIds.at(c);
        // Slot 8 is a counter, showing that counters are listed alongside globals.
        if (j == 8)
            x.counter(j, QStringLiteral("n"));
        else
            x.global(j, QStringLiteral("g"));
        x.f(j)->setListIndex(uint(indexes.at(c)));
    }
    // Slot 5 is a condition, and the order leaves it out.
    x.condition(5); // conditions are not listed
    x.m.setHasChanges(false);

    const QList<QVariantMap> order = x.m.getGlobalFuncListOrder();
    QCOMPARE(order.size(), funcIds.size());
    for (int e = 0; e < order.size(); ++e) {
        QCOMPARE(order.at(e).value(QStringLiteral("funcId")), QVariant(funcIds.at(e)));
        QCOMPARE(order.at(e).value(QStringLiteral("listIndex")), QVariant(indexesAfter.at(e)));
        QCOMPARE(int(x.f(funcIds.at(e))->listIndex()), indexesAfter.at(e));
    }
    QCOMPARE(x.m.functionsHasChanges(), repaired);
    // globalOrderCache holds the order that was just returned.
    QCOMPARE(x.m.globalOrderCache().size(), funcIds.size());
}

QTEST_GUILESS_MAIN(TstPdmFunctions)
#include "tst_pdm_functions.moc"
