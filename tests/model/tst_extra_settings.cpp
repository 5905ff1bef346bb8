// The dash's extra settings section: load/store of the whole section inside a dash
// block, the store-time normalisations, the change flags and what QML sees.
#include "ByteIo.h"
#include "QmlRegistration.h"
#include "TestSupport.h"
#include "VeskoExtraSettings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The section spans 12288 bytes, so 16588 + 12288 = 28876 and it ends exactly at the block's end.
constexpr int BlockSize = 28876;
constexpr int Extra = 16588; // the section inside the dash block
// The CAN set starts 428 bytes into the section, after 64 four-byte lamps at 44 and 32 four-byte
// actions at 300 (300 + 128 = 428).
constexpr int Can = Extra + 428;

// One ordered log of every flag signal of an extra settings object and its CAN set,
// as a receiver connected after construction sees them: the extra settings' own
// connection to the CAN set's hasChangesUpdated runs first, so whatever it emits in
// turn is logged before the CAN set's signal itself.
struct FlagLog
{
    QStringList events;
    // The tests call this after their setup, so the log holds only what the step under test emits.
    // Each lambda uses x as its context object.
    void watch(VeskoExtraSettings *x)
    {
        QObject::connect(x, &VeskoExtraSettings::hasChangesUpdated, x,
                         [this](bool v) { events << QStringLiteral("hasChangesUpdated(%1)").arg(v); });
        QObject::connect(x, &VeskoExtraSettings::functionsUpdated, x, [this] { events << "functionsUpdated"; });
        QObject::connect(x, &VeskoExtraSettings::keypadsUpdated, x, [this] { events << "keypadsUpdated"; });
        QObject::connect(x, &VeskoExtraSettings::customCanUpdated, x, [this] { events << "customCanUpdated"; });
        QObject::connect(x->customCan(), &CustomCanSettingsBase::hasChangesUpdated, x,
                         [this](bool v) { events << QStringLiteral("can.hasChangesUpdated(%1)").arg(v); });
    }
};

// Renders all five flags as one string, so a single QCOMPARE checks them together and a failure
// shows which one differs.
QString flagState(VeskoExtraSettings *x)
{
    return QStringLiteral("has=%1 fn=%2 kp=%3 can=%4 canOwn=%5")
        .arg(x->hasChanges())
        .arg(x->functionsHasChanges())
        .arg(x->keypadsHasChanges())
        .arg(x->customCanHasChanges())
        .arg(x->customCan()->hasChanges());
}

// Ranges of the dash block that the extra writer must never change.
struct Range { int from; int size; const char *what; };
// The CAN offsets here match the record walk in roundTrip: 8 eight-byte receive records end at 64,
// and transmit records start at 128.
const Range kKeptRanges[] = {
    {0, Extra, "sections before the extra settings"},
    {Extra + 11036, 12288 - 11036, "reserved tail of the extra section"},
    {Can + 64, 64, "CAN bytes 64..127"},
    {Can + 4168, 8, "CAN bytes 4168..4175"},
};
} // namespace

// Tests VeskoExtraSettings over a full dash block: byte round trips, the values rewritten on
// store, load signals, bounds, the ordering of the change flags, the QML view and QML
// uncreatability.
class TstExtraSettings : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void normalisations_data();
    void normalisations();
    void loadSignalsEachElementOnce();
    void refusesSectionOutsideBlock();
    void flagOrders_data();
    void flagOrders();
    void qmlView_data();
    void qmlView();
    void qmlCannotCreate_data();
    void qmlCannotCreate();
};

void TstExtraSettings::roundTrip_data()
{
    QTest::addColumn<QByteArray>("block");
    for (quint32 seed : {1u, 77u, 4242u})
        QTest::newRow(qPrintable(QStringLiteral("random %1").arg(seed))) << TestSupport::randomBlock(BlockSize, seed);
    QTest::newRow("all 0xFF") << QByteArray(BlockSize, char(0xFF));
    QTest::newRow("all zero") << QByteArray(BlockSize, '\0');
}

// A single load and store must keep the listed ranges and the reserved bits and bytes inside the
// CAN records. A second pass, or storing the same model again, must then be byte-identical, so the
// store-time normalisation settles after one pass.
void TstExtraSettings::roundTrip()
{
    QFETCH(QByteArray, block);

    VeskoExtraSettings first;
    QVERIFY(first.loadFromStruct(block, Extra));
    QByteArray once = block;
    QVERIFY(first.saveToStruct(once, Extra));
    QCOMPARE(once.size(), BlockSize);

    for (const Range &r : kKeptRanges)
        QVERIFY2(once.mid(r.from, r.size) == block.mid(r.from, r.size), r.what);
    // Reserved bits and bytes inside the CAN records.
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(uint8_t(once[Can + 8 * i + 5]) & 0x02, uint8_t(block[Can + 8 * i + 5]) & 0x02); // word bit 9
        QCOMPARE(once[Can + 128 + 200 * i + 5], block[Can + 128 + 200 * i + 5]);
    }
    for (int k = 0; k < 32; ++k)
        QCOMPARE(uint8_t(once[Can + 1728 + 36 * k + 33]) & 0x03, uint8_t(block[Can + 1728 + 36 * k + 33]) & 0x03);
    for (int k = 0; k < 64; ++k)
        QCOMPARE(once.mid(Can + 2880 + 20 * k + 7, 3), block.mid(Can + 2880 + 20 * k + 7, 3));

    // A second load and store changes nothing more.
    VeskoExtraSettings second;
    QVERIFY(second.loadFromStruct(once, Extra));
    QByteArray twice = once;
    QVERIFY(second.saveToStruct(twice, Extra));
    QCOMPARE(twice.toHex(), once.toHex());
    // ... and neither does storing the first model again.
    QByteArray again = once;
    QVERIFY(first.saveToStruct(again, Extra));
    QCOMPARE(again.toHex(), once.toHex());
}

void TstExtraSettings::normalisations_data()
{
    // Section offsets: function records are 88 bytes at 4604, and 60 of them end at 9884. The two
    // keypad records of 576 bytes follow there and end at 11036, where the reserved tail begins.
    QTest::addColumn<int>("at");          // offset inside the section
    QTest::addColumn<QByteArray>("patch"); // bytes placed there on an all-0xFF section
    QTest::addColumn<QByteArray>("stored"); // the same bytes after load and store

    // Byte 2 of a lamp is masked to its two low bits and byte 3 is zeroed, so 02 stays and FF
    // becomes 03.
    QTest::newRow("lamp reserved byte and flag bits")
        << 44 << QByteArray::fromHex("0C0302FF") << QByteArray::fromHex("0C030200");
    QTest::newRow("lamp 63 both flags") << 44 + 4 * 63 << QByteArray::fromHex("0C03FFFF") << QByteArray::fromHex("0C030300");
    // An action keeps only bit 0 of byte 2 (FD becomes 01) and zeroes byte 3.
    QTest::newRow("action 31") << 300 + 4 * 31 << QByteArray::fromHex("0103FD7F") << QByteArray::fromHex("01030100");
    QTest::newRow("disabled receive message 2 keeps bit 9")
        << 428 + 16 << QByteArray::fromHex("AABBCCDD0002FFFF") << QByteArray::fromHex("020600000022D007");
    // Index 5 gives 128 + 5 × 200 = 1128; its 192 data bytes come back zero.
    QTest::newRow("disabled transmit message 5 is stored free")
        << 428 + 128 + 1000 << (QByteArray::fromHex("AABBCCDDFC7711FF") + QByteArray(192, char(0x5A)))
        << (QByteArray::fromHex("5506000020776400") + QByteArray(192, '\0'));
    // Analog input 3 is at 2880 + 3 × 20. Everything is zeroed except the reserved bytes 7..9 (12
    // 34 56).
    QTest::newRow("dash analog input 3 not enabled is zeroed, reserved kept")
        << 428 + 2880 + 60 << QByteArray::fromHex("0B0705030281FF123456FFFF1111222233334444")
        << QByteArray::fromHex("000000000000001234560000000000000000" "0000");
    // Only the first name byte becomes NUL; the other name bytes are kept, and the last four bytes
    // are rewritten.
    QTest::newRow("digital input on a missing message is cleared")
        << 428 + 1728 << (QByteArray("name") + QByteArray(28, char(0xFF)) + QByteArray::fromHex("FFFFFFFF"))
        << (QByteArray(1, '\0') + QByteArray("ame") + QByteArray(28, char(0xFF)) + QByteArray::fromHex("00030000"));
    // Keypad 1 is at 9884 + 576; its all-zero record is replaced by the same default the
    // VeskoKeypad tests expect.
    QTest::newRow("zeroed dash keypad takes the default")
        << 9884 + 576 << QByteArray(576, '\0')
        << (QByteArray::fromHex("F6FFFFFF0208FFFF") + QByteArray(512, '\0') + QByteArray::fromHex("1801")
            + QByteArray(54, '\0'));
    QTest::newRow("keypad with type 0 but a CAN id takes the default")
        << 9884 << (QByteArray::fromHex("0102030405000102") + QByteArray(512, '\0') + QByteArray::fromHex("8001"))
        << (QByteArray::fromHex("F6FFFFFF0708FFFF") + QByteArray(512, '\0') + QByteArray::fromHex("1801"));
    QTest::newRow("keypad with a type and a CAN id loads as stored")
        << 9884 << (QByteArray::fromHex("0102030405180102") + QByteArray(512, '\0') + QByteArray::fromHex("8001"))
        << (QByteArray::fromHex("0102030405180102") + QByteArray(512, '\0') + QByteArray::fromHex("8001"));
    // Record 59 at offset 84 covers its last four bytes: list index and src_dev are kept and the
    // two reserved bytes are written as zero.
    QTest::newRow("function record: reserved bytes written as zero")
        << 4604 + 88 * 59 + 84 << QByteArray::fromHex("0102FFFF") << QByteArray::fromHex("01020000");
}

// The section starts all 0xFF, so every neighbouring record holds its largest values; only the
// patched range is compared after one load and store.
void TstExtraSettings::normalisations()
{
    QFETCH(int, at);
    QFETCH(QByteArray, patch);
    QFETCH(QByteArray, stored);
    QCOMPARE(patch.size(), stored.size());

    QByteArray block(BlockSize, char(0xFF));
    block.replace(Extra + at, patch.size(), patch);
    VeskoExtraSettings x;
    QVERIFY(x.loadFromStruct(block, Extra));
    QVERIFY(x.saveToStruct(block, Extra));
    QCOMPARE(block.mid(Extra + at, stored.size()).toHex(' '), stored.toHex(' '));
}

// A load must emit once per element in the order lamps, actions, CAN set, functions, keypads, and
// then the section's own dataChanged. It must raise no change flag and leave all flags low.
void TstExtraSettings::loadSignalsEachElementOnce()
{
    VeskoExtraSettings x;
    QStringList order;
    connect(x.lamps().at(63), &VeskoLamp::dataChanged, this, [&] { order << "lamp63"; });
    connect(x.actions().at(0), &VeskoAction::dataChanged, this, [&] { order << "action0"; });
    connect(x.customCan(), &CustomCanSettingsBase::dataChanged, this, [&] { order << "can"; });
    connect(x.functions().at(59), &PdmFunctionSettings::settingsChanged, this, [&] { order << "function59"; });
    connect(x.keypads().at(0), &VeskoKeypad::settingsChanged, this, [&] { order << "keypad0"; });
    connect(x.keypads().at(1), &VeskoKeypad::settingsChanged, this, [&] { order << "keypad1"; });
    connect(&x, &VeskoExtraSettings::dataChanged, this, [&] { order << "extra"; });
    FlagLog flags;
    flags.watch(&x);

    QVERIFY(x.loadFromStruct(TestSupport::randomBlock(BlockSize, 5), Extra));
    QCOMPARE(order, QStringList({"lamp63", "action0", "can", "function59", "keypad0", "keypad1", "extra"}));
    QVERIFY(flags.events.isEmpty());
    QCOMPARE(flagState(&x), QStringLiteral("has=0 fn=0 kp=0 can=0 canOwn=0"));
}

// 16588 equals Extra, so a section starting there has no room in the block. Load and save must
// refuse it, and a negative offset too, leaving the bytes unchanged and emitting nothing.
void TstExtraSettings::refusesSectionOutsideBlock()
{
    VeskoExtraSettings x;
    QSignalSpy changed(&x, &VeskoExtraSettings::dataChanged);
    QByteArray shortBlock(16588, char(0x11)); // the old layout: no extra section
    QVERIFY(!x.loadFromStruct(shortBlock, Extra));
    QVERIFY(!x.saveToStruct(shortBlock, Extra));
    QVERIFY(!x.saveToStruct(shortBlock, -1));
    QCOMPARE(shortBlock, QByteArray(16588, char(0x11)));
    QCOMPARE(changed.count(), 0);
}

// Scenarios of the flag tests.
enum FlagScenario {
    RaiseFunctions,
    RaiseFunctionsTwice,
    RaiseKeypadsThenClear,
    RaiseCustomCan,
    PageRaisesCanOwnFlag,
    ClearAll,
    ReceiverRaisesAgain,
    ReceiverRaisesAgainAndIsOverruled,
    ClearWhenClean,
};

// Raising a flag emits that flag's update before hasChangesUpdated(1). Clearing emits
// hasChangesUpdated(0) first, then each lowered flag in the order functions, keypads, CAN, and
// then the CAN set's own flag. A receiver that raises functions again during clearing stops it
// with the other flags still set. If another receiver clears again on that hasChangesUpdated(1),
// clearing restarts and finishes.
void TstExtraSettings::flagOrders_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("state");

    QTest::newRow("functions raised on a clean object")
        << int(RaiseFunctions) << QStringList{"functionsUpdated", "hasChangesUpdated(1)"}
        << "has=1 fn=1 kp=0 can=0 canOwn=0";
    QTest::newRow("functions raised again emits nothing")
        << int(RaiseFunctionsTwice) << QStringList{} << "has=1 fn=1 kp=0 can=0 canOwn=0";
    QTest::newRow("clearing with only keypads set")
        << int(RaiseKeypadsThenClear) << QStringList{"hasChangesUpdated(0)", "keypadsUpdated"}
        << "has=0 fn=0 kp=0 can=0 canOwn=0";
    QTest::newRow("user CAN flag raised through the slot")
        << int(RaiseCustomCan)
        << QStringList{"customCanUpdated", "hasChangesUpdated(1)", "can.hasChangesUpdated(1)"}
        << "has=1 fn=0 kp=0 can=1 canOwn=1";
    QTest::newRow("a page raises the CAN set's own flag")
        << int(PageRaisesCanOwnFlag)
        << QStringList{"customCanUpdated", "hasChangesUpdated(1)", "can.hasChangesUpdated(1)"}
        << "has=1 fn=0 kp=0 can=1 canOwn=1";
    QTest::newRow("clearing lowers every flag in order")
        << int(ClearAll)
        << QStringList{"hasChangesUpdated(0)", "functionsUpdated", "keypadsUpdated", "customCanUpdated",
                       "can.hasChangesUpdated(0)"}
        << "has=0 fn=0 kp=0 can=0 canOwn=0";
    QTest::newRow("a receiver raising functions again stops the clearing")
        << int(ReceiverRaisesAgain)
        << QStringList{"hasChangesUpdated(0)", "functionsUpdated", "functionsUpdated", "hasChangesUpdated(1)"}
        << "has=1 fn=1 kp=1 can=1 canOwn=1";
    QTest::newRow("the raise is lowered again: clearing starts over")
        << int(ReceiverRaisesAgainAndIsOverruled)
        << QStringList{"hasChangesUpdated(0)", "functionsUpdated", "functionsUpdated", "hasChangesUpdated(1)",
                       "hasChangesUpdated(0)", "functionsUpdated"}
        << "has=0 fn=0 kp=0 can=0 canOwn=0";
    QTest::newRow("clearing a clean object emits nothing")
        << int(ClearWhenClean) << QStringList{} << "has=0 fn=0 kp=0 can=0 canOwn=0";
}

// Setup raises flags before log.watch, so the log records only the scenario's last call. canSpy is
// attached before setup and sees every emission of the CAN set's own flag.
void TstExtraSettings::flagOrders()
{
    QFETCH(int, scenario);
    QFETCH(QStringList, events);
    QFETCH(QString, state);

    VeskoExtraSettings x;
    QSignalSpy canSpy(x.customCan(), &CustomCanSettingsBase::hasChangesUpdated);
    auto raiseAll = [&x] {
        x.setFunctionsHasChanges(true);
        x.setKeypadsHasChanges(true);
        x.setCustomCanHasChanges(true);
    };
    FlagLog log;
    switch (FlagScenario(scenario)) {
    case RaiseFunctions:
        log.watch(&x);
        x.setFunctionsHasChanges(true);
        break;
    case RaiseFunctionsTwice:
        x.setFunctionsHasChanges(true);
        log.watch(&x);
        x.setFunctionsHasChanges(true);
        break;
    case RaiseKeypadsThenClear:
        x.setKeypadsHasChanges(true);
        log.watch(&x);
        x.setHasChanges(false);
        break;
    case RaiseCustomCan:
        log.watch(&x);
        x.setCustomCanHasChanges(true);
        break;
    case PageRaisesCanOwnFlag:
        log.watch(&x);
        x.customCan()->setHasChanges(true);
        break;
    case ClearAll:
        raiseAll();
        log.watch(&x);
        x.setHasChanges(false);
        break;
    case ReceiverRaisesAgain: {
        raiseAll();
        log.watch(&x);
        bool once = true;
        // The once guard makes the receiver raise the flag only the first time it sees it lowered,
        // so it cannot re-raise it forever.
        connect(&x, &VeskoExtraSettings::functionsUpdated, this, [&] {
            if (once && !x.functionsHasChanges()) {
                once = false;
                x.setFunctionsHasChanges(true);
            }
        });
        x.setHasChanges(false);
        break;
    }
    case ReceiverRaisesAgainAndIsOverruled: {
        x.setFunctionsHasChanges(true);
        log.watch(&x);
        bool raiseOnce = true, lowerOnce = true;
        connect(&x, &VeskoExtraSettings::functionsUpdated, this, [&] {
            if (raiseOnce && !x.functionsHasChanges()) {
                raiseOnce = false;
                x.setFunctionsHasChanges(true);
            }
        });
        // Clearing again from inside the hasChangesUpdated(1) emission checks that a nested
        // setHasChanges(false) finishes the clearing.
        connect(&x, &VeskoExtraSettings::hasChangesUpdated, this, [&](bool v) {
            if (v && lowerOnce) {
                lowerOnce = false;
                x.setHasChanges(false);
            }
        });
        x.setHasChanges(false);
        break;
    }
    case ClearWhenClean:
        log.watch(&x);
        x.setHasChanges(false);
        break;
    }
    QCOMPARE(log.events, events);
    QCOMPARE(flagState(&x), state);
    // The CAN set's own flag never reports the same value twice in a row.
    for (int i = 1; i < canSpy.count(); ++i)
        QVERIFY(canSpy.at(i).at(0) != canSpy.at(i - 1).at(0));
}

// Scripts run against the loaded section, exposed as the global extra. The default keypad CAN id
// bytes 18 01 read as 0x0118 = 280. Assigning a list of the wrong length is refused and the length
// stays, while a list of the right length is taken.
void TstExtraSettings::qmlView_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("result");

    QTest::newRow("lamps") << "extra.lamps.length" << "64";
    QTest::newRow("actions") << "extra.actions[31].inChannel" << "3";
    QTest::newRow("keypad default") << "extra.keypads[1].canId" << "280";
    QTest::newRow("keypad button names") << "extra.keypads[0].buttonsNames.length" << "16";
    QTest::newRow("function slots") << "extra.functions.length + ' ' + extra.functions[59].functionsOrder.length" << "60 16";
    QTest::newRow("transmit data fields") << "extra.customCan.canOutMessages[7].userData.length" << "16";
    QTest::newRow("analog inputs") << "extra.customCan.canAnalogInputs.length" << "64";
    QTest::newRow("identifier text") << "extra.customCan.canInMessages[0].getCanIdStr()" << "0x7FF(2047)";
    QTest::newRow("short button list refused")
        << "extra.keypads[0].buttonsNames = ['a']; extra.keypads[0].buttonsNames.length" << "16";
    QTest::newRow("short child list refused")
        << "extra.functions[0].functionsOrder = [1, 2]; extra.functions[0].functionsOrder.length" << "16";
    QTest::newRow("empty lamp list refused") << "extra.lamps = []; extra.lamps.length" << "64";
    QTest::newRow("short data field list refused")
        << "var m = extra.customCan.canOutMessages[0]; m.userData = [m.userData[1]]; m.userData.length" << "16";
    QTest::newRow("list of the right length accepted")
        << "var k = extra.keypads[0]; var n = k.buttonsNames; n[3] = 'Свет'; k.buttonsNames = n; k.buttonsNames[3]"
        << "Свет";
    QTest::newRow("child list of the right length accepted")
        << "var f = extra.functions[2]; f.functionsOrder = [9,8,7,6,5,4,3,2,1,0,1,2,3,4,5,6]; f.functionsOrder[1]"
        << "8";
}

// The block is all zero except the first receive identifier, 0x7FF, and action 31's byte 1, which
// is 3; the scripts expect both back.
void TstExtraSettings::qmlView()
{
    QFETCH(QString, script);
    QFETCH(QString, result);

    registerVeskoQmlTypes();
    VeskoExtraSettings x;
    QByteArray block(BlockSize, '\0');
    ByteIo::setU32(block, Can, 0x7FF);
    ByteIo::setU8(block, Extra + 300 + 4 * 31 + 1, 3);
    QVERIFY(x.loadFromStruct(block, Extra));

    QQmlEngine engine;
    // Without CppOwnership the JS engine could take ownership of this parentless stack object and
    // delete it.
    QQmlEngine::setObjectOwnership(&x, QQmlEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("extra"), engine.newQObject(&x));
    const QJSValue v = engine.evaluate(script);
    QVERIFY2(!v.isError(), qPrintable(v.toString()));
    QCOMPARE(v.toString(), result);
}

void TstExtraSettings::qmlCannotCreate_data()
{
    QTest::addColumn<QString>("type");
    for (const char *t : {"ObjectWithChildFunctions", "PdmCustomCanSettings", "PdmFunctionSettings", "PdmKeypadConfig",
                          "PdmUserCanAnalogInput", "UserCanDigitalInput", "UserInCanMessage", "UserOutCanMessage",
                          "UserOutCanMessageData", "VeskoLamp", "VeskoAction", "VeskoExtraSettings",
                          "VeskoCustomCanSettings"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

// Each listed type is registered but must not be instantiable from a QML document; creating it has
// to fail with a "Read-only type" error.
void TstExtraSettings::qmlCannotCreate()
{
    QFETCH(QString, type);
    registerVeskoQmlTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import VESKO 1.0\n%1 {}\n").arg(type).toUtf8(), QUrl());
    QVERIFY(component.isError());
    QVERIFY2(component.errorString().contains(QStringLiteral("Read-only type")), qPrintable(component.errorString()));
}

QTEST_GUILESS_MAIN(TstExtraSettings)
#include "tst_extra_settings.moc"
