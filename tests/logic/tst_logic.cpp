// The description service on fixture images: the selected device's own slots,
// sources on linked devices with their prefix, and every failure as a text.
#include "ByteIo.h"
#include "DeviceImageStore.h"
#include "Logic.h"

#include <QtTest>

using namespace ByteIo;

namespace {

// Bits of the config word that putRecord writes at offset 40. The counter case sets Counter alone
// and expects only the record's name, whatever type and source it holds.
constexpr uint Counter = 1u << 1, Internal = 1u << 7;
// Operator codes that putRecord writes at offset 61. Only the codes the cases use are named, so
// the numbering has gaps.
enum Op { IfTrue = 0, IfFalse = 1, IfEqual = 2, IfGreater = 6, IfHysteresis = 12, IfToggle = 15 };

// Stub that Logic asks for the selected device and for built-in sensors. Device 4 runs the PDM
// cases and device 0 the dash cases. The cases expect 0xFF and 5 to give F001.
class FakeHost : public LogicHost
{
public:
    int device = 4;
    int deviceId() const override { return device; }
    // Only ids 5 and 1 resolve. Any other id returns nullopt, so a description must also cope with
    // an unknown sensor.
    std::optional<Sensor> builtInSensor(int id) const override
    {
        if (id == 5)
            return Sensor{QStringLiteral("ТМП"), true};
        if (id == 1)
            return Sensor{QStringLiteral("ОБ"), false};
        return std::nullopt;
    }
};

// One logic record as the fixture lays it into an image. The defaults give an internal slot with
// type 1, channel 0, IfTrue, source 0 (the device itself), zero limits and no name.
struct Rec
{
    uint bits = Internal;
    uint8_t type = 1, channel = 0, op = IfTrue, src = 0;
    uint16_t on = 0, off = 0, value = 0, max = 0, min = 0;
    QString name;
};

// Writes r at byte offset at: a 40-byte UTF-8 name, then config, type, channel, on/off delays,
// compare value, max/min, operator and source. All offsets are relative to at and end before 88,
// the stride pdmSlot and dashSlot use. Bytes in between keep their old value, which is zero in a
// fresh image.
void putRecord(QByteArray &img, qsizetype at, const Rec &r)
{
    writeUtf8Field(img, at, 40, r.name);
    setU32(img, at + 40, r.bits);
    setU8(img, at + 44, r.type);
    setU8(img, at + 45, r.channel);
    setU16(img, at + 48, r.on);
    setU16(img, at + 50, r.off);
    setU16(img, at + 52, r.value);
    setU16(img, at + 56, r.max);
    setU16(img, at + 58, r.min);
    setU8(img, at + 61, r.op);
    setU8(img, at + 85, r.src);
}

// Two PDMs (serials 1234 and 777) and two dashes (serials 501 and 502).
struct Images
{
    // Each image starts zeroed at the size the store expects, so every serial, name and slot not
    // set below reads as zero or empty.
    QByteArray pdm0 = QByteArray(DeviceImageStore::PdmImageSize, '\0');
    QByteArray pdm1 = QByteArray(DeviceImageStore::PdmImageSize, '\0');
    QByteArray dash0 = QByteArray(DeviceImageStore::DashImageSize, '\0');
    QByteArray dash1 = QByteArray(DeviceImageStore::DashImageSize, '\0');
    DeviceImageStore store;
    FakeHost host;
    // Members are built in declaration order, so store and host exist before logic takes their
    // addresses.
    Logic logic{&host, &store};

    Images()
    {
        // The serial word at offset 4 holds 777 with an extra bit set above the low 16 bits.
        setU32(pdm0, 4, 0x10000 + 777);
        writeUtf8Field(pdm0, 84, 32, QStringLiteral("PDM1"));
        // The cases show source 1 reading offset 116 and source 2 reading 118, which stays zero
        // and gives the "serial matches no image" error. Source 4 reads 120 and source 5 reads
        // 122, which also stays zero.
        setU16(pdm0, 116, 1234); // linked PDM 1
        setU16(pdm0, 120, 502);  // linked dash 1
        // Input names take 32 bytes each from offset 2672. Index 2 is shown as input #3, so its
        // text reads "Вход PDM #3(Фары)".
        writeUtf8Field(pdm0, 2672 + 32 * 2, 32, QStringLiteral("Фары"));
        // Output names use a 92-byte stride from offset 4096. Index 3 is shown as output #4.
        writeUtf8Field(pdm0, 4096 + 92 * 3, 32, QStringLiteral("Вентилятор"));

        setU32(pdm1, 4, 1234);
        writeUtf8Field(pdm1, 84, 32, QStringLiteral("PDM2"));
        writeUtf8Field(pdm1, 2672 + 32 * 2, 32, QStringLiteral("Дворники"));

        // The dash's own serial is 501. Offset 6152 (502) is what source 4 resolves to on a dash,
        // and offset 6632 (1234) is what source 1 resolves to.
        setU16(dash0, 6150, 501);
        setU16(dash0, 6152, 502);
        setU16(dash0, 6632, 1234);
        writeUtf8Field(dash0, 6600, 32, QStringLiteral("Панель"));
        setU16(dash1, 6150, 502);
        writeUtf8Field(dash1, 6600, 32, QStringLiteral("Второй"));
        // user sensor 103 of the second dash: two decimals
        setU16(dash1, 3960 + 60 * 3 + 2, 1u << 2);
        writeUtf8Field(dash1, 3960 + 60 * 3 + 4, 24, QStringLiteral("Масло"));
        // CAN input names use a 36-byte stride from offset 18744. Index 1 is shown as CAN #2 in
        // the "own CAN input" case.
        writeUtf8Field(dash1, 18744 + 36 * 1, 32, QStringLiteral("Руль"));
        // Keypad button names sit at 26480 + 576 × keypad + 32 × button. Keypad 1, button 2 shows
        // as "2 кейпад, кнопка #3(Свет)".
        writeUtf8Field(dash0, 26480 + 576 * 1 + 32 * 2, 32, QStringLiteral("Свет"));
    }
    // PDM slots start at 7040 and dash slots at 21192, each 88 bytes. Slot 7 therefore starts at
    // 7040 + 616 = 7656.
    void pdmSlot(int i, const Rec &r) { putRecord(pdm0, 7040 + 88 * i, r); }
    void dashSlot(int i, const Rec &r) { putRecord(dash0, 21192 + 88 * i, r); }
    // storeLayout reads the loaded bytes back through store.bytes(), so every edit to an image
    // must come before load.
    void load()
    {
        store.setImage(DeviceImageStore::Pdm, 0, pdm0);
        store.setImage(DeviceImageStore::Pdm, 1, pdm1);
        store.setImage(DeviceImageStore::Dash, 0, dash0);
        store.setImage(DeviceImageStore::Dash, 1, dash1);
    }
};

Rec cond(uint8_t type, uint8_t channel, uint8_t op, uint8_t src = 0)
{
    Rec r;
    r.type = type;
    r.channel = channel;
    r.op = op;
    r.src = src;
    return r;
}

} // namespace

// Registers Rec so it can be a QTest data column.
Q_DECLARE_METATYPE(Rec)

class TstLogic : public QObject
{
    Q_OBJECT
private slots:
    void storeLayout();
    void pdmSlot_data();
    void pdmSlot();
    void dashSlot_data();
    void dashSlot();
    void channelName_data();
    void channelName();
    void noDevice();
};

void TstLogic::storeLayout()
{
    // Two dash images of 28876 bytes come first, then three PDM images of 40960 bytes each. So
    // 57752 + 3 × 40960 = 180632, and PDM 1 starts at 98712.
    QCOMPARE(DeviceImageStore::Size, 180632);
    QCOMPARE(DeviceImageStore::offset(DeviceImageStore::Dash, 1), 28876);
    QCOMPARE(DeviceImageStore::offset(DeviceImageStore::Pdm, 0), 57752);
    QCOMPARE(DeviceImageStore::offset(DeviceImageStore::Pdm, 2), 139672);
    QCOMPARE(DeviceImageStore::offset(DeviceImageStore::Pdm, 3), -1);

    DeviceImageStore store;
    // A short image is accepted, and the store zero-fills the rest of that image's region.
    QVERIFY(store.setImage(DeviceImageStore::Pdm, 1, QByteArray(10, 'x')));
    QCOMPARE(store.bytes().at(98712 + 9), 'x');
    QCOMPARE(store.bytes().at(98712 + 10), '\0'); // the rest filled with zeros
    QVERIFY(!store.setImage(DeviceImageStore::Dash, 2, QByteArray(10, 'x')));
}

void TstLogic::pdmSlot_data()
{
    QTest::addColumn<Rec>("rec");
    QTest::addColumn<QString>("text");

    // Source 0 names the PDM's own slot, so no prefix is added. Source 1 adds "PDM(serial, name):"
    // and reads the names from that PDM's image.
    QTest::newRow("own input") << cond(1, 2, IfFalse) << "Вход PDM #3(Фары) не активен";
    QTest::newRow("linked PDM: prefix and its names")
        << cond(1, 2, IfFalse, 1) << "PDM(1234, PDM2): Вход PDM #3(Дворники) не активен";
    Rec r = cond(4, 3, IfHysteresis);
    // Current limits are hundredths, so 1250 gives 12.50 and 800 gives 8.00. A delay of on = 1500
    // shows as "⬆1.50с".
    r.max = 1250;
    r.min = 800;
    QTest::newRow("current hysteresis")
        << r << "Ток вых. PDM #4(Вентилятор) гистерезис, вкл. если > 12.50, выкл. если < 8.00";
    r = cond(4, 3, IfGreater);
    r.value = 1250;
    r.on = 1500;
    QTest::newRow("current compare, delay") << r << "Ток вых. PDM #4(Вентилятор) больше 12.50 (⬆1.50с)";
    // Bit 2 is Rising, so the toggle reads "по переднему фронту". The expected text ends with ")"
    // even though no source name is shown.
    r = cond(7, 0, IfToggle);
    r.bits |= 1u << 2;
    QTest::newRow("global toggle is closed")
        << r << "Переключатель(по переднему фронту, Результат функции PDM )";
    r = cond(1, 0, IfTrue, 4);
    r.bits = Counter;
    r.name = QStringLiteral("Круги");
    QTest::newRow("counter ignores its source") << r << "Счетчик: Круги";
    QTest::newRow("linked dash user sensor")
        << [] { Rec c = cond(11, 103, IfEqual, 4); c.value = 250; return c; }()
        << "Vesko(502, Второй): Vesko, Масло, равно 2.50";
    // The built-in sensor's short name comes from FakeHost (id 5). Its value 9050 is shown as
    // 90.50.
    QTest::newRow("built-in sensor short name")
        << [] { Rec c = cond(14, 5, IfEqual); c.value = 9050; return c; }() << "ECU, ТМП, равно 90.50";
    // An analog input (type 2) has no phrase for IfTrue, so the text ends with the CND#01 marker.
    QTest::newRow("operator without phrase") << cond(2, 2, IfTrue) << "Вход PDM #3(Фары) error CND#01 ";
    QTest::newRow("constant") << cond(6, 1, IfFalse) << "Никогда";

    // Source 3 is the F002 error, and any source above 5 is F005. A source that is in range but
    // whose serial matches no loaded image gives the long "check the serial" message instead of a
    // code.
    QTest::newRow("F002 linked PDM 3") << cond(1, 0, IfTrue, 3) << "ошибка #F002 опознования функции";
    QTest::newRow("F005 source past 5") << cond(1, 0, IfTrue, 6) << "ошибка #F005 опознования функции";
    QTest::newRow("serial matches no image")
        << cond(1, 0, IfTrue, 2)
        << "Ошибка, проверьте верно ли указан серийный номер OSTREL в настройках PDM, раздел 'Связь с другими OSTREL'";
    QTest::newRow("dash serial matches no image")
        << cond(11, 1, IfEqual, 5)
        << "Ошибка, проверьте верно ли указан серийный номер Vesko в настройках PDM, раздел 'Связь с Vesko'";
    QTest::newRow("F006 PDM input on a dash")
        << cond(1, 0, IfTrue, 4) << "Vesko(502, Второй): ошибка #F006 опознования функции активен";
    // Sensor 50 matches no known sensor. User sensor 103 needs the linked dash image, so without
    // source 4 it also gives F009.
    QTest::newRow("F009 sensor 50") << cond(11, 50, IfEqual) << "ошибка #F009 опознования функции равно 0";
    QTest::newRow("F009 user sensor without a dash image")
        << cond(11, 103, IfEqual) << "ошибка #F009 опознования функции равно 0";
    QTest::newRow("F008 user sensor 132") << cond(11, 132, IfEqual, 4)
                                          << "Vesko(502, Второй): ошибка #F008 опознования функции равно 0";
    QTest::newRow("F018 CAN data on a dash")
        << cond(9, 0, IfEqual, 4) << "Vesko(502, Второй): ошибка #F018 опознования функции, значение равно 0";
    // Type 31 is past the type list and gives an empty string, not an error text.
    QTest::newRow("type past the list: empty title") << cond(31, 0, IfTrue) << "";
}

void TstLogic::pdmSlot()
{
    QFETCH(Rec, rec);
    QFETCH(QString, text);
    Images im;
    // The record is written at slot 7 before load, because edits made after load are not seen.
    im.pdmSlot(7, rec);
    im.load();
    QCOMPARE(im.logic.get_func_description(7), text);
}

void TstLogic::dashSlot_data()
{
    QTest::addColumn<Rec>("rec");
    QTest::addColumn<QString>("text");
    QTest::newRow("own keypad button") << cond(16, 2, IfTrue) << "2 кейпад, кнопка #3(Свет) активна";
    QTest::newRow("own CAN input") << cond(28, 1, IfFalse, 4) << "Vesko(502, Второй): Вход Vesko CAN #2(Руль) не активен";
    QTest::newRow("linked PDM") << cond(1, 2, IfTrue, 1) << "PDM(1234, PDM2): Вход PDM #3(Дворники) активен";
    QTest::newRow("F003 second dash 2") << cond(1, 0, IfTrue, 5) << "ошибка #F003 опознования функции";
    QTest::newRow("F010 keypad 3 on a dash") << cond(17, 0, IfTrue) << "ошибка #F010 опознования функции активна";
    QTest::newRow("dash CAN input type 29") << cond(29, 3, IfTrue) << "Vesko цифровой вход # 4 активен";
}

void TstLogic::dashSlot()
{
    QFETCH(Rec, rec);
    QFETCH(QString, text);
    Images im;
    // Device 0 selects the dash, so slots come from dash0 and sources resolve through the dash's
    // own link offsets.
    im.host.device = 0;
    im.dashSlot(3, rec);
    im.load();
    QCOMPARE(im.logic.get_func_description(3), text);
    // The cases expect slot 60 on a dash to give F001.
    QCOMPARE(im.logic.get_func_description(60), QStringLiteral("ошибка #F001 опознования функции"));
}

void TstLogic::channelName_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<uint>("type");
    QTest::addColumn<uint>("channel");
    QTest::addColumn<uint>("source");
    QTest::addColumn<QString>("text");
    QTest::newRow("constant never") << 4 << 6u << 0u << 0u << "КОНСТАНТА НИКОГДА";
    QTest::newRow("constant always") << 4 << 6u << 1u << 0u << "КОНСТАНТА ВСЕГДА";
    QTest::newRow("linked PDM input") << 4 << 1u << 2u << 1u << "PDM(1234, PDM2): Вход PDM #3(Дворники)";
    // Only the low 8 bits of source are used, so 257 acts as source 1. An all-ones source gives
    // F001.
    QTest::newRow("low 8 bits of the source") << 4 << 1u << 2u << 257u << "PDM(1234, PDM2): Вход PDM #3(Дворники)";
    QTest::newRow("PDM data") << 4 << 19u << 2u << 0u << "PDM: Напряжение";
    QTest::newRow("unnamed input: no empty brackets") << 4 << 1u << 0u << 0u << "Вход PDM #1";
    QTest::newRow("CHN001 type 30") << 4 << 30u << 0u << 0u << "Unknown error #CHN001";
    QTest::newRow("CHN001 type 0") << 4 << 0u << 0u << 0u << "Unknown error #CHN001";
    QTest::newRow("error comes without prefix") << 4 << 9u << 0u << 4u << "ошибка #F018 опознования функции";
    QTest::newRow("F012 keypad 3 inputs on a dash") << 0 << 22u << 0u << 0u << "ошибка #F012 опознования функции";
    QTest::newRow("F014 keypad 4 analog on a dash") << 0 << 27u << 0u << 0u << "ошибка #F014 опознования функции";
    QTest::newRow("keypad 1 input on a dash") << 0 << 20u << 3u << 0u << "1 кейпад, цифровой вход #4(--)";
    QTest::newRow("all bits: from a slot that is not there")
        << 4 << 1u << 0u << 0xFFFFFFFFu << "ошибка #F001 опознования функции";
    // 0xFF (no device) and 5 both give F001 even for a constant.
    QTest::newRow("no device") << 0xFF << 6u << 0u << 0u << "ошибка #F001 опознования функции";
    QTest::newRow("boot loader") << 5 << 6u << 0u << 0u << "ошибка #F001 опознования функции";
}

void TstLogic::channelName()
{
    QFETCH(int, device);
    QFETCH(uint, type);
    QFETCH(uint, channel);
    QFETCH(uint, source);
    QFETCH(QString, text);
    Images im;
    im.host.device = device;
    im.load();
    QCOMPARE(im.logic.get_channel_name(type, channel, source), text);
}

void TstLogic::noDevice()
{
    // an element made from QML has neither images nor a kernel
    Logic bare;
    QCOMPARE(bare.get_func_description(0), QStringLiteral("ошибка #F001 опознования функции"));
    QCOMPARE(bare.get_channel_name(6, 1, 0), QStringLiteral("ошибка #F001 опознования функции"));

    // serial 0 is "not linked", also against an empty image whose serial is 0
    Images im;
    // Writes a zero serial explicitly. Source 2 must still be treated as "not linked", even though
    // the never-loaded third PDM region also reads as serial 0.
    setU16(im.pdm0, 118, 0);
    im.pdmSlot(1, cond(1, 0, IfTrue, 2));
    im.load();
    QVERIFY(im.logic.get_func_description(1).startsWith(QStringLiteral("Ошибка, проверьте")));
}

QTEST_GUILESS_MAIN(TstLogic)
#include "tst_logic.moc"
