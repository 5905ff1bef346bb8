// The PDM settings block as a whole: load and store round trips, the general and
// input writers, the change flags and what QML sees of the model.
#include "ByteIo.h"
#include "PdmSettings.h"
#include "QmlRegistration.h"
#include "ShownText.h"
#include "TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int Size = PdmSettings::BlockSize;

struct Range
{
    // A half-open byte range of the settings block.
    int from, to; // [from, to)
};

// Bytes no writer of the model may touch.
QList<Range> untouchedRanges()
{
    // Load then store must keep these bytes unchanged. 0..8 and 16..84 hold the CRC, serial, flag
    // byte and digest. 124..2048 lies after the serials at 116 and before the 24 two-byte input
    // configs at 2048. 2096..2672 lies between those configs and the 24 thirty-two-byte input
    // names. 3440..4096 lies between the names and the outputs. Everything from 34056 on is also
    // kept.
    QList<Range> r{{0, 8}, {16, 84}, {124, 2048}, {2096, 2672}, {3440, 4096}, {34056, Size}};
    for (int k = 0; k < 4; ++k) {
        // Four keypad records of 1456 bytes start at 24640; the last 88 bytes of each, from offset
        // 1368, must stay as loaded.
        const int keypad = 24640 + 1456 * k;
        r.append({keypad + 1368, keypad + 1456}); // the keypad record's reserved tail
    }
    return r;
}

// Records the flag signals of a model in the order they arrive.
struct FlagRecorder
{
    QStringList seen;
    // Each connection uses the model as context and captures this, so the recorder must stay alive
    // as long as the model can emit. Names are appended in emission order, which the flag tests
    // compare.
    explicit FlagRecorder(PdmSettings &m)
    {
        const std::initializer_list<std::pair<const char *, void (PdmSettings::*)()>> signalList{
            {"hasChanges", &PdmSettings::hasChangesUpdated},   {"other", &PdmSettings::otherUpdated},
            {"inputs", &PdmSettings::inputsUpdated},           {"outputs", &PdmSettings::outputsUpdated},
            {"functions", &PdmSettings::functionsUpdated},     {"keypads", &PdmSettings::keypadsUpdated},
            {"customCan", &PdmSettings::customCanUpdated},     {"count", &PdmSettings::pdmActiveFunctionsCountUpdated},
            {"data", &PdmSettings::dataChanged}};
        for (const auto &[name, sig] : signalList) {
            const QString n = QString::fromLatin1(name);
            QObject::connect(&m, sig, &m, [this, n] { seen.append(n); });
        }
    }
};

bool allFlagsClear(const PdmSettings &m)
{
    return !m.hasChanges() && !m.otherHasChanges() && !m.inputsHasChanges() && !m.outputsHasChanges()
           && !m.functionsHasChanges() && !m.keypadsHasChanges() && !m.customCanHasChanges();
}

} // namespace

class TstPdmSettings : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void generalAndInputs();
    void inputNames_data();
    void inputNames();
    void shortBlockRefused();
    void sectionFlags_data();
    void sectionFlags();
    void clearingFlags();
    void customCanFlag();
    void loadCountsAndReloads();
    void loadRepairs_data();
    void loadRepairs();
    void recordsKeptUntilApply();
    void qmlView_data();
    void qmlView();
    void qmlCannotCreate_data();
    void qmlCannotCreate();
};

void TstPdmSettings::roundTrip_data()
{
    QTest::addColumn<QByteArray>("block");
    // Three random seeds plus the two uniform extremes, so every field sees both arbitrary and
    // saturated bytes.
    QTest::newRow("random 1") << TestSupport::randomBlock(Size, 1);
    QTest::newRow("random 2") << TestSupport::randomBlock(Size, 77);
    QTest::newRow("random 3") << TestSupport::randomBlock(Size, 4242);
    QTest::newRow("all 0xFF") << QByteArray(Size, char(0xFF));
    QTest::newRow("all zero") << QByteArray(Size, '\0');
}

void TstPdmSettings::roundTrip()
{
    QFETCH(QByteArray, block);

    QByteArray first = block;
    PdmSettings m;
    // The block is passed by pointer; the model remembers it as loadedBlock, which
    // reloadFromStruct reads again later.
    QVERIFY(m.loadFromStruct(&first));
    QVERIFY(m.saveToStruct(first));
    QCOMPARE(first.size(), Size);
    for (const Range &r : untouchedRanges())
        QVERIFY2(first.mid(r.from, r.to - r.from) == block.mid(r.from, r.to - r.from),
                 qPrintable(QStringLiteral("bytes %1..%2 changed").arg(r.from).arg(r.to - 1)));

    // The stored image loads and stores to itself, through a new model and again
    // through the same one.
    QByteArray second = first;
    // The stored image must be a fixed point. A fresh model loading it writes it back unchanged,
    // and so does m storing again, so any repair made at load is finished after one pass.
    PdmSettings n;
    QVERIFY(n.loadFromStruct(&second));
    QVERIFY(n.saveToStruct(second));
    QCOMPARE(second, first);
    QVERIFY(m.saveToStruct(second));
    QCOMPARE(second, first);
}

void TstPdmSettings::generalAndInputs()
{
    // The 0xAA fill marks every byte the writers must leave alone. It also leaves the deviceName
    // field with no zero byte.
    QByteArray block(Size, char(0xAA));
    ByteIo::setU32(block, 0, 0x11223344);
    ByteIo::setU32(block, 4, 987654);
    // 0xC0 in flag byte 19 reads back as both the test-settings flag and the password-protection
    // flag being set.
    ByteIo::setU8(block, 19, 0xC0);
    PdmSettings m;
    QVERIFY(m.loadFromStruct(&block));
    PdmOtherSettings *o = m.other();
    QCOMPARE(o->settingsCrc(), 0x11223344u);
    QCOMPARE(o->pdmSerialNumber(), 987654u);
    QVERIFY(o->isThisTestSettings());
    QVERIFY(o->isPasswordProtectionSet());
    QCOMPARE(o->passwordHash(), QByteArray(64, char(0xAA)));
    QCOMPARE(o->deviceName().size(), 32); // no zero byte in the field: all of it, as decoded

    // Some of these setters change fields the general writer stores. Others (test flag, password
    // flag, digest) change fields it must not store, which are checked unchanged below.
    o->setEcuProtocol(5);
    o->setCanbusBaud(2);
    o->setPwmFreq(0x1234);
    o->setPdmOtherSettingConfigBits(7);
    o->setMasterShutdownFunctionId(10);
    o->setMasterRetryFunctionId(11);
    o->setPdmSleepFunctionId(12);
    o->setDeviceName(QStringLiteral("ОСТРЕЛ"));
    o->setPdmsSerial({0x0102, 0x0304});
    o->setVeskoSerial({0x0506, 0x0708});
    o->setIsThisTestSettings(false);
    o->setIsPasswordProtectionSet(false);
    o->setPasswordHash(QByteArray(64, '\0'));
    m.inputs().at(23)->setConfig(0xABCD);
    m.inputs().at(23)->setInputName(QStringLiteral("Вход 24"));

    const QByteArray before = block;
    QVERIFY(m.saveOtherToStruct(block));
    QVERIFY(m.saveInputsToStruct(block));

    // Bytes 8..15 hold: protocol 05, baud 02, PWM frequency 0x1234 little-endian as 34 12, config
    // bits 07, then the three function ids 10, 11 and 12.
    QCOMPARE(block.mid(8, 8).toHex(), QByteArray("05023412070a0b0c"));
    // Six Cyrillic letters take two UTF-8 bytes each, so the name is 12 bytes plus its zero byte,
    // starting at 84.
    QCOMPARE(block.mid(84, 13), QStringLiteral("ОСТРЕЛ").toUtf8() + QByteArray(1, '\0'));
    // pdmsSerial at 116 and veskoSerial at 120, each stored as two little-endian 16-bit words.
    QCOMPARE(block.mid(116, 8).toHex(), QByteArray("0201040306050807"));
    // The CRC, serial, flag byte and digest belong to the kernel.
    QCOMPARE(block.mid(0, 8), before.mid(0, 8));
    QCOMPARE(block.mid(16, 68), before.mid(16, 68));
    // Input 23's config is the two bytes at 2048 + 2 * 23 = 2094, so 0xABCD is stored as cd ab.
    QCOMPARE(block.mid(2048 + 46, 2).toHex(), QByteArray("cdab"));
    const QByteArray name = QStringLiteral("Вход 24").toUtf8() + QByteArray(1, '\0');
    // Input 23's name field starts at 3408. Its 11-byte UTF-8 name plus a zero byte is written,
    // and the rest of the 32-byte field keeps the filler.
    const int field = 2672 + 32 * 23;
    QCOMPARE(block.mid(field, name.size()), name);
    QCOMPARE(block.mid(field + name.size(), 32 - name.size()), before.mid(field + name.size(), 32 - name.size()));
    // Other inputs are written as loaded; nothing else moved.
    QCOMPARE(block.mid(124, 2048 - 124), before.mid(124, 2048 - 124));
    QCOMPARE(block.mid(3440), before.mid(3440));
}

void TstPdmSettings::inputNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("stored"); // the bytes up to and with the zero byte

    // A name is cut to 31 bytes so the zero byte still fits. 29 ASCII letters plus one two-byte
    // letter make exactly 31.
    const QString thirtyOne = QString(29, QLatin1Char('a')) + QStringLiteral("ж"); // 31 bytes
    QTest::newRow("31 bytes whole") << thirtyOne << thirtyOne.toUtf8() + QByteArray(1, '\0');
    QTest::newRow("40 ASCII cut to 31") << QString(40, QLatin1Char('x')) << QByteArray(31, 'x') + QByteArray(1, '\0');
    // 30 ASCII letters leave room for only one more byte. The two-byte letter is dropped whole
    // rather than split, so 30 bytes are stored.
    const QString straddling = QString(30, QLatin1Char('b')) + QStringLiteral("жж"); // byte 32 inside a letter
    QTest::newRow("cut before a split letter")
        << straddling << QByteArray(30, 'b') + QByteArray(1, '\0');
    QTest::newRow("empty") << QString() << QByteArray(1, '\0');
}

void TstPdmSettings::inputNames()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);

    // The 0x5A filler tells untouched bytes apart from written zeros.
    QByteArray block(Size, char(0x5A));
    PdmSettings m;
    QVERIFY(m.loadFromStruct(&block));
    m.inputs().at(3)->setInputName(name);
    QVERIFY(m.saveInputsToStruct(block));
    const int field = 2672 + 32 * 3;
    QCOMPARE(block.mid(field, stored.size()), stored);
    // A shorter name leaves the old bytes behind its zero byte.
    QCOMPARE(block.mid(field + stored.size(), 32 - stored.size()), QByteArray(32 - stored.size(), char(0x5A)));
}

void TstPdmSettings::shortBlockRefused()
{
    // A block one byte short and a null pointer are both refused: no dataChanged and no loaded
    // block. Storing into the short block also fails and leaves it unwritten.
    QByteArray shortBlock(Size - 1, '\0');
    PdmSettings m;
    QSignalSpy data(&m, &PdmSettings::dataChanged);
    QVERIFY(!m.loadFromStruct(&shortBlock));
    QVERIFY(!m.loadFromStruct(nullptr));
    QCOMPARE(data.count(), 0);
    QVERIFY(!m.loadedBlock());
    QVERIFY(!m.saveToStruct(shortBlock));
    QCOMPARE(shortBlock, QByteArray(Size - 1, '\0'));
}

void TstPdmSettings::sectionFlags_data()
{
    QTest::addColumn<QString>("section");
    for (const char *s : {"other", "inputs", "outputs", "functions", "keypads", "customCan"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

void TstPdmSettings::sectionFlags()
{
    QFETCH(QString, section);
    PdmSettings m;
    FlagRecorder rec(m);
    // The flag is set through the meta-object by its property name, the same path QML uses.
    const QByteArray property = (section + QStringLiteral("HasChanges")).toLatin1();

    QVERIFY(m.setProperty(property.constData(), true));
    // Raising a section emits that section's signal first, then hasChanges.
    QCOMPARE(rec.seen, QStringList({section, QStringLiteral("hasChanges")}));
    QVERIFY(m.hasChanges());
    QVERIFY(m.property(property.constData()).toBool());

    rec.seen.clear();
    // Raising an already raised flag emits nothing.
    m.setProperty(property.constData(), true);
    QCOMPARE(rec.seen, QStringList());
}

void TstPdmSettings::clearingFlags()
{
    PdmSettings m;
    m.setOtherHasChanges(true);
    m.setKeypadsHasChanges(true);
    FlagRecorder rec(m);
    // Clearing hasChanges emits hasChanges first, then clears the raised sections in order (other
    // before keypads). Sections that were not raised emit nothing.
    m.setHasChanges(false);
    QCOMPARE(rec.seen, QStringList({QStringLiteral("hasChanges"), QStringLiteral("other"), QStringLiteral("keypads")}));
    QVERIFY(allFlagsClear(m));

    // A section raised again while the flags are being cleared raises hasChanges again.
    m.setInputsHasChanges(true);
    m.setKeypadsHasChanges(true);
    // This handler raises other during the clearing pass, after other has already been passed. The
    // final state shows that the late raise survives and brings hasChanges back, while inputs and
    // keypads stay down.
    connect(&m, &PdmSettings::keypadsUpdated, &m, [&m] {
        if (!m.keypadsHasChanges())
            m.setOtherHasChanges(true);
    });
    m.setHasChanges(false);
    QVERIFY(m.hasChanges());
    QVERIFY(m.otherHasChanges());
    QVERIFY(!m.inputsHasChanges());
    QVERIFY(!m.keypadsHasChanges());
}

void TstPdmSettings::customCanFlag()
{
    PdmSettings m;
    FlagRecorder rec(m);
    // The custom CAN object's own flag feeds the model's customCanHasChanges and hasChanges, with
    // the same signal order as the other sections.
    m.customCan()->setHasChanges(true); // what a user CAN page does after an edit
    QVERIFY(m.customCanHasChanges());
    QVERIFY(m.hasChanges());
    QCOMPARE(rec.seen, QStringList({QStringLiteral("customCan"), QStringLiteral("hasChanges")}));

    // Clearing through the model clears the custom CAN object's flag too, and raising the model's
    // flag raises it, so the two flags mirror each other both ways.
    m.setHasChanges(false);
    QVERIFY(!m.customCan()->hasChanges());
    QVERIFY(allFlagsClear(m));

    m.setCustomCanHasChanges(true);
    QVERIFY(m.customCan()->hasChanges());
    QVERIFY(m.hasChanges());
}

void TstPdmSettings::loadCountsAndReloads()
{
    QByteArray block(Size, '\0');
    // A default model's outputs form the base image, so only the function slots set below differ
    // from it.
    PdmSettings().saveOutputsToStruct(block); // unnamed outputs at their defaults
    uint8_t position = 0; // list positions 0, 1, 2: nothing to repair at load
    for (int j : {0, 17, 199}) {
        // Slot j is the 88-byte record at 7040 + 88 * j. Bit 6 of the word at +40 makes the slot
        // count as active, and byte +84 is its list position.
        ByteIo::setU32(block, 7040 + 88 * j + 40, 1u << 6);
        ByteIo::setU8(block, 7040 + 88 * j + 84, position++);
    }
    ByteIo::setU8(block, 84, 'P');

    PdmSettings m;
    QSignalSpy count(&m, &PdmSettings::pdmActiveFunctionsCountUpdated);
    QSignalSpy data(&m, &PdmSettings::dataChanged);

    m.reloadFromStruct(); // nothing loaded yet: nothing happens
    QCOMPARE(data.count(), 0);
    QCOMPARE(count.count(), 0);

    QVERIFY(m.loadFromStruct(&block));
    QCOMPARE(m.activePdmFunctions(), 3u);
    QCOMPARE(count.count(), 1);
    QCOMPARE(m.loadedBlock(), &block);
    QVERIFY(m.loadFromStruct(&block));
    QCOMPARE(count.count(), 2); // also when the count did not change

    // Unapplied edits are thrown away by a reload; the flags go down.
    m.other()->setDeviceName(QStringLiteral("X"));
    m.functions().at(5)->setConfigBits(1u << 1);
    m.setOtherHasChanges(true);
    m.setFunctionsHasChanges(true);
    // The reload rereads the remembered block. The device name returns to the 'P' at byte 84, slot
    // 5's bits return to zero, and every flag drops.
    m.reloadFromStruct();
    QCOMPARE(m.other()->deviceName(), QStringLiteral("P"));
    QCOMPARE(m.functions().at(5)->configBits(), 0u);
    QVERIFY(allFlagsClear(m));

    QByteArray empty(Size, '\0');
    // Loading another block replaces the remembered one and recounts; none of its slots is active.
    QVERIFY(m.loadFromStruct(&empty));
    QCOMPARE(m.activePdmFunctions(), 0u);
}

// What the writers would change at the next apply is changed at load, with its
// flag, and named; the block the writers then make needs no repair.
void TstPdmSettings::loadRepairs_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("outputsFlag");
    QTest::addColumn<bool>("functionsFlag");

    // tidy is what a default model writes for the outputs. It loads with no repair and is the base
    // of each row.
    QByteArray tidy(Size, '\0');
    PdmSettings().saveOutputsToStruct(tidy); // unnamed outputs at their defaults
    auto fn = [](int slot) { return 7040 + 88 * slot; };
    QTest::newRow("nothing to change") << tidy << QString() << false << false;
    // An all-zero block gives all 32 outputs no name, so every output would be reset at apply;
    // only the outputs flag rises.
    QTest::newRow("zeros") << QByteArray(Size, '\0')
                           << QStringLiteral("При применении будут сброшены: выходы 1–32 (без названия).\nЧтобы сохранить "
                                             "настройки выхода, дайте ему название до применения.")
                           << true << false;
    // Slots 2, 3, 4 and 9 carry only bit 0, and the notice names them cells 3–5 and 10, counting
    // from one. Slot 6 holds only a name. Slot 7 holds a condition (bit 7) with no input, and
    // output 2's record at 4096 + 92 refers to it through bytes 47 and 50.
    QByteArray b = tidy;
    for (int j : {2, 3, 4, 9})
        ByteIo::setU32(b, fn(j) + 40, 1u << 0);
    b.replace(fn(6), 3, "old"); // a free slot with a name left in it
    ByteIo::setU32(b, fn(7) + 40, 1u << 7); // a condition without an input, used by output 2
    b.replace(4096 + 92, 3, "Fan");
    ByteIo::setU8(b, 4096 + 92 + 47, 1);
    ByteIo::setU8(b, 4096 + 92 + 50, 7);
    QTest::newRow("slots") << b
                           << QStringLiteral("При применении будут сброшены: ячейки функций 3–5, 10 (без типа); условие в "
                                             "ячейке 8 (без входа); пустая ячейка функции 7 (остатки данных).")
                           << false << true;
    b = tidy;
    // Counter slots 5, 6 and 7 (bit 1) hold the numbers 5, 4 and 40 at +54 and list positions 0, 1
    // and 2 at +84. The notice announces that they are renumbered to 0, 1 and 2 by list position.
    for (int j : {5, 6, 7}) {
        ByteIo::setU32(b, fn(j) + 40, 1u << 1);
        ByteIo::setU16(b, fn(j) + 54, j == 7 ? 40 : 5 - (j - 5)); // 5, 4 and 40: one past the device's 32
        ByteIo::setU8(b, fn(j) + 84, uint8_t(j - 5));
        b.replace(fn(j), 2, QByteArray("c") + char('0' + j));
    }
    QTest::newRow("counter numbers") << b
        << QStringLiteral("При применении счетчики получат номера по порядку: '%1' 5 → 0, '%2' 4 → 1, '%3' 40 → 2.")
               .arg(ShownText::asWritten(QStringLiteral("c5")), ShownText::asWritten(QStringLiteral("c6")),
                    ShownText::asWritten(QStringLiteral("c7")))
        << false << true;
    // With 40 replaced by 31, no notice and no flag appear. The numbers 5 and 4 are kept even
    // though they do not follow list order.
    ByteIo::setU16(b, fn(7) + 54, 31);
    QTest::newRow("counter numbers 5, 4, 31: kept") << b << QString() << false << false;
}

void TstPdmSettings::loadRepairs()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, notice);
    QFETCH(bool, outputsFlag);
    QFETCH(bool, functionsFlag);

    PdmSettings m;
    QVERIFY(m.loadFromStruct(&block));
    QCOMPARE(m.loadRepairsNotice(), notice);
    QCOMPARE(m.outputsHasChanges(), outputsFlag);
    QCOMPARE(m.functionsHasChanges(), functionsFlag);
    // hasChanges rises exactly when one of the two repaired sections rises; every other section
    // stays clear.
    QCOMPARE(m.hasChanges(), outputsFlag || functionsFlag);
    QVERIFY(!m.otherHasChanges() && !m.inputsHasChanges() && !m.keypadsHasChanges() && !m.customCanHasChanges());

    // Once the writers have run, the result loads clean with no notice and no changes, so one
    // repair never calls for another.
    QByteArray written = block;
    QVERIFY(m.saveToStruct(written));
    PdmSettings again;
    QVERIFY(again.loadFromStruct(&written));
    QCOMPARE(again.loadRepairsNotice(), QString());
    QVERIFY(!again.hasChanges());
}

// The records stay as loaded: "Нет, Удалить" (reloadFromStruct) goes back to them,
// and the writers reset only what is still unnamed or unused when they run, so
// an output named before them keeps its record and its condition.
void TstPdmSettings::recordsKeptUntilApply()
{
    using namespace ByteIo;
    auto fn = [](int slot) { return PdmSettings::FunctionsOffset + PdmFunctionSettings::RecordSize * slot; };
    auto out = [](int index) { return PdmSettings::OutputsOffset + PdmOutputSettings::RecordSize * index; };
    QByteArray block(Size, '\0');
    PdmSettings().saveOutputsToStruct(block); // unnamed outputs at their defaults
    // outputs 5 and 6 without a name: 15 A, switched on by inputs 1 and 2 (slots 41, 42)
    for (int k = 0; k < 2; ++k) {
        // Outputs 4 and 5 have no name, 15 at byte 39, and refer to slots 41 and 42 through bytes
        // 47 and 50. Those slots hold a condition (bit 7), with bytes 44 and 45 set per input.
        setU8(block, out(4 + k) + 39, 15);
        setU8(block, out(4 + k) + 47, 1);
        setU8(block, out(4 + k) + 50, uint8_t(41 + k));
        setU32(block, fn(41 + k) + 40, 1u << 7);
        setU8(block, fn(41 + k) + 44, 1);
        setU8(block, fn(41 + k) + 45, uint8_t(k));
    }
    const QByteArray original = block;

    PdmSettings m;
    QVERIFY(m.loadFromStruct(&block));
    // The pending resets raise both flags at load, yet the records the model holds still match the
    // loaded bytes.
    QVERIFY(m.outputsHasChanges() && m.functionsHasChanges());
    // Writes every held output and function record into a scratch block and returns the span from
    // OutputsOffset to KeypadsOffset, for comparison with the loaded bytes.
    auto held = [&m]() {
        QByteArray b(Size, '\0');
        for (int i = 0; i < PdmSettings::Outputs; ++i)
            m.outputs().at(i)->saveToStruct(b, PdmSettings::OutputsOffset + PdmOutputSettings::RecordSize * i);
        for (int j = 0; j < PdmSettings::Functions; ++j)
            m.functions().at(j)->saveToStruct(b, PdmSettings::FunctionsOffset + PdmFunctionSettings::RecordSize * j);
        return b.mid(PdmSettings::OutputsOffset, PdmSettings::KeypadsOffset - PdmSettings::OutputsOffset);
    };
    const QByteArray asLoaded = original.mid(PdmSettings::OutputsOffset, PdmSettings::KeypadsOffset - PdmSettings::OutputsOffset);
    QCOMPARE(held(), asLoaded);

    // an edit thrown away: the PDM's records again, the reset still waiting
    m.outputs().at(4)->setOutputName(QStringLiteral("Pump"));
    m.outputs().at(4)->setMaxCurrent(18);
    m.setOutputsHasChanges(true);
    // The reload drops the edit and finds the same pending resets, so both flags are up again; the
    // loaded block itself is never written.
    m.reloadFromStruct();
    QCOMPARE(held(), asLoaded);
    QVERIFY(m.outputsHasChanges() && m.functionsHasChanges());
    QCOMPARE(block, original);

    // output 5 named, then the writers in the apply's order
    m.outputs().at(4)->setOutputName(QStringLiteral("Pump"));
    QByteArray written = block;
    // Outputs are written before functions, in the same order as at apply.
    QVERIFY(m.saveOutputsToStruct(written));
    QVERIFY(m.saveFunctionsToStruct(written));
    // Output 4, now named, keeps its loaded record except for its first four bytes, which become
    // the name. Slot 41, which it uses, is kept as loaded.
    QByteArray kept = original.mid(out(4), PdmOutputSettings::RecordSize);
    kept.replace(0, 4, "Pump");
    QCOMPARE(written.mid(out(4), PdmOutputSettings::RecordSize), kept);
    QCOMPARE(written.mid(fn(41), PdmFunctionSettings::RecordSize), original.mid(fn(41), PdmFunctionSettings::RecordSize));
    // Output 5, still unnamed, is written as a fresh record reset with a rating of 20, and its
    // slot 42 is zeroed.
    PdmOutputSettings fresh;
    fresh.reset(20); // output 6's rating
    QByteArray defaults(PdmOutputSettings::RecordSize, '\0');
    fresh.saveToStruct(defaults, 0);
    QCOMPARE(written.mid(out(5), PdmOutputSettings::RecordSize), defaults);
    QCOMPARE(written.mid(fn(42), PdmFunctionSettings::RecordSize), QByteArray(PdmFunctionSettings::RecordSize, '\0'));
}

void TstPdmSettings::qmlView_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("result");

    // Every list is exposed at its fixed length: 24 inputs, 32 outputs, 200 function slots and 4
    // keypads.
    QTest::newRow("list lengths")
        << "[pdm.inputs.length, pdm.outputs.length, pdm.functions.length, pdm.keypads.length].join(' ')"
        << "24 32 200 4";
    QTest::newRow("output fields") << "pdm.outputs[6].outputName + ' ' + pdm.outputs[6].maxCurrent" << "Fan 25";
    QTest::newRow("output lists") << "pdm.outputs[0].pwmFunctionsOrder.length + pdm.outputs[0].functionsOrder.length"
                                  << "32";
    QTest::newRow("input") << "pdm.inputs[2].inputName + ' ' + pdm.inputs[2].config" << "Стоп 6";
    QTest::newRow("general") << "pdm.other.pdmsSerial.length + ' ' + pdm.other.deviceName" << "2 PDM";
    // Slot 199 is unused, so its usage text is empty. Slot 150 is active but no output in the
    // block refers to it, so its text is empty too.
    QTest::newRow("function usage") << "pdm.getFuncUsageInfo(199)" << "";
    // Only slot 150 has bit 6 set, so the global order holds one entry. That entry reports list
    // index 0, not the 4 set in qmlView.
    QTest::newRow("global order")
        << "var o = pdm.getGlobalFuncListOrder(); o.length + ' ' + o[0].funcId + ' ' + o[0].listIndex" << "1 150 0";
    QTest::newRow("usage text") << "pdm.getFuncUsageInfo(150)" << "";
    // Raising a section flag from script raises hasChanges, as it does from C++.
    QTest::newRow("flag from QML") << "pdm.outputsHasChanges = true; pdm.hasChanges" << "true";
    // A list of the wrong length assigned from QML is ignored, and outputs keeps its 32 entries.
    QTest::newRow("short output list refused") << "pdm.outputs = [pdm.outputs[0]]; pdm.outputs.length" << "32";
}

void TstPdmSettings::qmlView()
{
    QFETCH(QString, script);
    QFETCH(QString, result);

    registerVeskoQmlTypes();
    QByteArray block(Size, '\0');
    PdmSettings m;
    // An all-zero block is loaded first; the setters below then put in the values the rows read
    // back.
    QVERIFY(m.loadFromStruct(&block));
    m.outputs().at(6)->setOutputName(QStringLiteral("Fan"));
    m.outputs().at(6)->setMaxCurrent(25);
    m.inputs().at(2)->setInputName(QStringLiteral("Стоп"));
    m.inputs().at(2)->setConfig(6);
    m.other()->setDeviceName(QStringLiteral("PDM"));
    m.functions().at(150)->setConfigBits(1u << 6);
    m.functions().at(150)->setListIndex(4);

    QQmlEngine engine;
    // The model lives on this stack frame; C++ ownership keeps the engine from deleting it.
    QQmlEngine::setObjectOwnership(&m, QQmlEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("pdm"), engine.newQObject(&m));
    const QJSValue v = engine.evaluate(script);
    QVERIFY2(!v.isError(), qPrintable(v.toString()));
    QCOMPARE(v.toString(), result);
}

void TstPdmSettings::qmlCannotCreate_data()
{
    QTest::addColumn<QString>("type");
    for (const char *t : {"PdmSettings", "PdmOtherSettings", "PdmTicInput", "PdmOutputSettings", "PdmRealtimeData"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

// Each listed type is registered but must not be creatable from QML. A component declaring one
// fails with an error containing "Read-only type".
void TstPdmSettings::qmlCannotCreate()
{
    QFETCH(QString, type);
    registerVeskoQmlTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // Inline QML importing the VESKO 1.0 module; no file backs it, so the URL is empty.
    component.setData(QStringLiteral("import VESKO 1.0\n%1 {}\n").arg(type).toUtf8(), QUrl());
    QVERIFY(component.isError());
    QVERIFY2(component.errorString().contains(QStringLiteral("Read-only type")), qPrintable(component.errorString()));
}

QTEST_GUILESS_MAIN(TstPdmSettings)
#include "tst_pdm_settings.moc"
