// The PDM's logic in words, read from the settings models: one table of slots and
// the sentences they give, the channel names, the rich texts of global functions and
// counters (names escaped), the letter case they show in (the program's words in
// capitals, the names as written), and the search for a free slot.
#include "LogicTexts.h"
#include "PdmSettings.h"
#include "ShownText.h"
#include "TheSensorConfig.h"
#include "VeskoSettings.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Config bits that write() passes through setConfigBits. Minutes changes only the pulse text, and
// Remember changes the counter's start value.
constexpr uint Invert = 1u << 0, Counter = 1u << 1, Rising = 1u << 2, Global = 1u << 6, Internal = 1u << 7,
               Minutes = 1u << 12, Remember = 1u << 13;
enum Op { IfTrue = 0, IfFalse = 1, IfEqual = 2, IfLessOrEqual = 5, IfGreaterOrEqual = 7, IfFlash = 11,
          IfHysteresis = 12, IfPulse = 13, IfToggle = 15 };

// Pads the list with zeros to 16 entries. For example, {10, 11, 12} becomes those three values
// followed by 13 zeros.
QList<uint8_t> list16(std::initializer_list<uint8_t> head)
{
    QList<uint8_t> l(head);
    while (l.size() < 16)
        l.append(0);
    return l;
}

// A PDM and a dash model from zero blocks, with a few names that the texts read.
struct Models
{
    // The dash block size equals the dash image size that tst_logic's storeLayout checks.
    QByteArray pdmBlock = QByteArray(PdmSettings::BlockSize, '\0');
    QByteArray dashBlock = QByteArray(28876, '\0');
    PdmSettings pdm;
    VeskoSettings dash;

    Models()
    {
        // Blocks are loaded before the names are set, so the setters below override the zeroed
        // names.
        pdm.loadFromStruct(&pdmBlock);
        dash.loadFromStruct(&dashBlock);
        pdm.inputs().at(0)->setInputName(QStringLiteral("Старт"));
        pdm.inputs().at(2)->setInputName(QStringLiteral("Фары"));
        pdm.outputs().at(3)->setOutputName(QStringLiteral("Вентилятор"));
        pdm.keypads().at(1)->setButtonsNames([] {
            QStringList names(16);
            names[4] = QStringLiteral("Насос");
            return names;
        }());
        pdm.customCan()->canDigitalInputs().at(1)->setInputName(QStringLiteral("Кнопка руля"));
        pdm.customCan()->canAnalogInputs().at(0)->setInputName(QStringLiteral("Давление"));
        // Sensor 3 is marked float, so sensorTexts expects 1250 to read "12.50".
        dash.sensors().at(3)->setIsFloat(true);
        // Slot 150 becomes a global function and slot 151 a counter. The cases reach them through
        // channel 150 or 151.
        PdmFunctionSettings *g = fn(150);
        g->setConfigBits(Global);
        g->setFunctionName(QStringLiteral("Охлаждение"));
        PdmFunctionSettings *k = fn(151);
        k->setConfigBits(Counter);
        k->setFunctionName(QStringLiteral("Передача"));
    }
    PdmFunctionSettings *fn(int i) const { return pdm.functions().at(i); }
};

// Desired contents of one function slot. The defaults give an internal IfTrue slot on input 0 with
// zero delays, limits and name.
struct SlotSpec
{
    uint bits = Internal;
    uint type = 1;
    uint channel = 0;
    uint op = IfTrue;
    uint on = 0, off = 0;
    uint value = 0, max = 0, min = 0;
    QString name;
};

// Sets every field, including the name, so one write fully replaces whatever a slot held before.
void write(PdmFunctionSettings *f, const SlotSpec &s)
{
    f->setConfigBits(s.bits);
    f->setInChannelType(s.type);
    f->setInChannel(s.channel);
    f->setConditionOperator(s.op);
    f->setTrueDelayHystOrFlash(s.on);
    f->setFalseDelayHystOrFlash(s.off);
    f->setConstValueToCompareWith(s.value);
    f->setConstMaxValueToCompareWith(s.max);
    f->setConstMinValueToCompareWith(s.min);
    f->setFunctionName(s.name);
}

} // namespace

Q_DECLARE_METATYPE(SlotSpec)

class TstLogicTexts : public QObject
{
    Q_OBJECT
private slots:
    void conditionText_data();
    void conditionText();
    void sensorTexts();
    void slotPastTheStore();
    void channelName_data();
    void channelName();
    void globalFunction();
    void globalFunctionLimits();
    void counter();
    void shownInCapitals_data();
    void shownInCapitals();
    void shownTextMarks_data();
    void shownTextMarks();
    void shownTextNames_data();
    void shownTextNames();
    void freeSlot();
    void freeSlotFromAList();
};

void TstLogicTexts::conditionText_data()
{
    QTest::addColumn<SlotSpec>("slot");
    QTest::addColumn<QString>("text");

    auto spec = [](uint type, uint channel, uint op) {
        SlotSpec s;
        s.type = type;
        s.channel = channel;
        s.op = op;
        return s;
    };
    SlotSpec s;

    s = spec(1, 2, IfTrue);
    // An on delay of 1500 shows as "⬆1.50с". Only a nonzero delay adds its mark.
    s.on = 1500;
    QTest::newRow("input, on delay only") << s << "вход PDM #3(Фары) активен (⬆1.50с)";
    // The toggle keeps on = 1500 and gains off = 700, yet the expected text shows neither delay.
    s.op = IfToggle;
    s.bits |= Rising;
    s.off = 700;
    QTest::newRow("toggle shows no delays") << s << "Переключатель(по переднему фронту, вход PDM #3(Фары))";
    s = spec(1, 0, IfPulse);
    // With Minutes set, a 2000 pulse reads "2.00 мин". Row 478 reuses the same slot with IfTrue
    // and still reads "2.00с", so Minutes affects only pulses.
    s.bits |= Minutes;
    s.on = 2000;
    QTest::newRow("pulse in minutes")
        << s << "Импульс (по заднему фронту, вход PDM #1(Старт), время импульса = 2.00 мин)";
    s.op = IfTrue;
    QTest::newRow("delay mark ignores minutes") << s << "вход PDM #1(Старт) активен (⬆2.00с)";
    s = spec(1, 0, IfFalse);
    s.bits |= Invert;
    s.off = 300;
    // Invert adds "(ИНВЕРТ.)" before the delay mark. An off delay of 300 shows as "⬇0.30с".
    QTest::newRow("inverted, off delay") << s << "вход PDM #1(Старт) не активен (ИНВЕРТ.) (⬇0.30с)";
    s = spec(3, 3, IfFlash);
    s.on = 500;
    s.off = 250;
    QTest::newRow("flash of an output")
        << s << "Переключение, мигание, если выход PDM #4(Вентилятор) активен, (ДА = 0.50 сек, НЕТ = 0.25 сек)";
    // The output state type has no toggle phrase, so the whole text is empty.
    QTest::newRow("output state has no toggle") << spec(3, 3, IfToggle) << "";
    QTest::newRow("fault flag") << spec(10, 3, IfFalse) << "флаг ошибки вых. PDM #4(Вентилятор) не активен";
    QTest::newRow("keypad button") << spec(16, 4, IfTrue) << "2 кейпад, кнопка #5(Насос) активна";
    QTest::newRow("CAN digital input") << spec(28, 1, IfFalse) << "вход PDM CAN #2(Кнопка руля) не активен";

    s = spec(4, 3, IfHysteresis);
    s.max = 1250;
    s.min = 800;
    QTest::newRow("current hysteresis")
        << s << "ток вых. PDM #4(Вентилятор) гистерезис, включение если > 12.50, выключение если < 8.00";
    s = spec(4, 3, IfGreaterOrEqual);
    s.value = 1234;
    QTest::newRow("current compare") << s << "ток вых. PDM #4(Вентилятор) больше или равен 12.34";
    s = spec(2, 0, IfHysteresis);
    s.max = 600;
    s.min = 400;
    // Analog input limits are shown as whole numbers (600, 400), unlike current, which is shown in
    // hundredths.
    QTest::newRow("analog input hysteresis")
        << s << "вход PDM #1(Старт) гистерезис, вкл. если > 600, выкл. если < 400";
    s = spec(9, 0, IfEqual);
    s.value = 77;
    QTest::newRow("CAN data") << s << "Данные PDM CAN #1(Давление), значение равно 77";
    s = spec(8, 151, IfLessOrEqual);
    s.value = 7;
    QTest::newRow("counter value, plain") << s << "значение счетчика PDM (Передача) меньше или равно 7";
    s.op = IfHysteresis;
    // A counter value with IfHysteresis keeps only the channel part, with no condition wording.
    QTest::newRow("counter value has no hysteresis") << s << "значение счетчика PDM (Передача)";
    s = spec(19, 2, IfGreaterOrEqual);
    s.value = 1380;
    // Battery voltage (channel 2) is scaled by 100, so 1380 reads 13.80. Temperature (channel 0)
    // below is shown as the plain 90.
    QTest::newRow("battery voltage x100") << s << "PDM, Напряжение, значение больше или равно 13.80";
    s.channel = 0;
    s.value = 90;
    QTest::newRow("temperature plain") << s << "PDM, Температура, значение больше или равно 90";
    QTest::newRow("PDM flag") << spec(19, 3, IfFalse) << "PDM, CAN Vesko, если не активен";

    // For a constant, channel 1 with IfFalse and channel 0 with flash both give "Никогда". Channel
    // 0 with IfFalse and channel 1 with IfTrue both give "Всегда активен".
    QTest::newRow("constant 1, IfFalse") << spec(6, 1, IfFalse) << "Никогда";
    QTest::newRow("constant 0, IfFalse") << spec(6, 0, IfFalse) << "Всегда активен";
    QTest::newRow("constant 1, IfTrue") << spec(6, 1, IfTrue) << "Всегда активен";
    QTest::newRow("constant 0, flash") << spec(6, 0, IfFlash) << "Никогда";
    s = spec(6, 1, IfFlash);
    s.on = 1000;
    s.off = 1000;
    QTest::newRow("constant 1, flash")
        << s << "Постоянное переключение, мигание, (ДА = 1.00 сек, НЕТ = 1.00 сек)";

    QTest::newRow("global function = ДА") << spec(7, 150, IfTrue) << "результат функции PDM Охлаждение = ДА";
    s = spec(7, 150, IfToggle);
    s.bits |= Rising;
    QTest::newRow("global function toggle is closed")
        << s << "Переключатель(по переднему фронту, результат функции PDM Охлаждение)";

    s = spec(1, 0, IfTrue);
    s.bits = Counter | Invert;
    s.on = 1000;
    s.name = QStringLiteral("Круги");
    // For a counter, only its name is shown; Invert and the on delay add nothing.
    QTest::newRow("counter: name only") << s << "Счетчик: Круги";
    QTest::newRow("dash input type: empty") << spec(12, 0, IfTrue) << "";

    // indexes past their lists
    QTest::newRow("missing input") << spec(1, 25, IfTrue) << "вход PDM #26(--) активен";
    QTest::newRow("missing output") << spec(3, 40, IfTrue) << "выход PDM #41(--) активен";
    QTest::newRow("missing CAN entry") << spec(9, 200, IfEqual) << "Данные PDM CAN #201(--), значение равно 0";
    // Slot 230 is past the store of 200 slots, so the global function name falls back to "--".
    QTest::newRow("slot past the store") << spec(7, 230, IfTrue) << "результат функции PDM -- = ДА";
    QTest::newRow("missing sensor") << spec(11, 50, IfEqual) << "Vesko, --, равно 0";
}

void TstLogicTexts::conditionText()
{
    QFETCH(SlotSpec, slot);
    QFETCH(QString, text);
    Models m;
    write(m.fn(7), slot);
    // plain strips the name marks that functionText puts around user names, so the expected
    // strings hold the names bare.
    QCOMPARE(ShownText::plain(LogicTexts::functionText(&m.pdm, &m.dash, 7)), text);
}

void TstLogicTexts::sensorTexts()
{
    Models m;
    // The name is read from the model, so the test does not depend on the default sensor name.
    const QString name = m.dash.sensors().at(3)->sensorName();
    SlotSpec s;
    s.type = 14;
    s.channel = 3;
    s.op = IfEqual;
    s.value = 1250;
    write(m.fn(7), s);
    // sensor 3 carries two decimals
    QCOMPARE(ShownText::plain(LogicTexts::functionText(&m.pdm, &m.dash, 7)), "ECU, " + name + ", равно 12.50");
    QCOMPARE(ShownText::plain(LogicTexts::channelText(&m.pdm, &m.dash, 11, 3)), "Vesko: " + name);
}

void TstLogicTexts::slotPastTheStore()
{
    Models m;
    // Index 200 is past the 200-slot store and gives the "слот #N" fallback. Null models take the
    // same fallback for any index.
    QCOMPARE(LogicTexts::functionText(&m.pdm, &m.dash, 200), QStringLiteral("слот #200"));
    QCOMPARE(LogicTexts::functionText(nullptr, nullptr, 3), QStringLiteral("слот #3"));
    // 255 is also past the store, and globalFunctionText gives the same fallback text.
    QCOMPARE(LogicTexts::globalFunctionText(&m.pdm, &m.dash, m.pdm.functions(), 255), QStringLiteral("слот #255"));
}

void TstLogicTexts::channelName_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("text");
    QTest::newRow("input") << 1 << 2 << "PDM: вход #3(Фары)";
    QTest::newRow("output") << 3 << 3 << "PDM: выход #4(Вентилятор)";
    QTest::newRow("current") << 4 << 3 << "PDM: ток вых. #4(Вентилятор)";
    QTest::newRow("CAN digital") << 28 << 1 << "PDM: вход CAN #2(Кнопка руля)";
    QTest::newRow("CAN data") << 9 << 0 << "PDM: Данные CAN #1(Давление)";
    QTest::newRow("constant 0") << 6 << 0 << "КОНСТАНТА НИКОГДА";
    QTest::newRow("constant 1") << 6 << 1 << "КОНСТАНТА ВСЕГДА";
    QTest::newRow("global function") << 7 << 150 << "PDM: результат функции Охлаждение";
    QTest::newRow("counter") << 8 << 151 << "PDM: значение счетчика (Передача)";
    QTest::newRow("dash input") << 12 << 4 << "Vesko: цифровой вход #5";
    QTest::newRow("dash output") << 13 << 0 << "Vesko: состояние выхода #1";
    QTest::newRow("keypad button") << 16 << 4 << "2 кейпад, кнопка #5(Насос)";
    // An unnamed keypad analog input drops the name brackets entirely.
    QTest::newRow("keypad analog input, unnamed: no empty brackets") << 24 << 16 << "1 кейпад, аналоговый вход #17";
    QTest::newRow("PDM data") << 19 << 1 << "PDM: Общий ток";
    // A PDM data index past the list keeps the "PDM: " prefix with nothing after it.
    QTest::newRow("PDM data past the list") << 19 << 9 << "PDM: ";
    // Type 29, disabled type 0 and type 33 (past the types) all give "--".
    QTest::newRow("dash CAN input: not named") << 29 << 0 << "--";
    QTest::newRow("disabled") << 0 << 0 << "--";
    QTest::newRow("past the types") << 33 << 0 << "--";
}

void TstLogicTexts::channelName()
{
    QFETCH(int, type);
    QFETCH(int, channel);
    QFETCH(QString, text);
    Models m;
    QCOMPARE(ShownText::plain(LogicTexts::channelText(&m.pdm, &m.dash, type, channel)), text);
}

void TstLogicTexts::globalFunction()
{
    Models m;
    SlotSpec a;
    a.channel = 2;
    write(m.fn(10), a);
    SlotSpec b;
    b.type = 3;
    b.channel = 3;
    b.op = IfFalse;
    write(m.fn(11), b);
    SlotSpec c;
    c.channel = 0;
    write(m.fn(12), c);
    PdmFunctionSettings *g = m.fn(150);
    // Runs slots 10, 11 and 12 in that order. Operator bit 0 set joins 10 and 11 with AND. Clear
    // bits mean OR, and each OR starts a new bracketed group "[…] = ДА" on its own line.
    g->setFunctionsOrder(list16({10, 11, 12}));
    g->setFunctionsCount(3);
    g->setOperatorsBetweenFunctions(0b01); // 10 AND 11, OR 12

    const QString grey = "<font color='#909090'>";
    QCOMPARE(ShownText::plain(LogicTexts::globalFunctionText(&m.pdm, &m.dash, m.pdm.functions(), 150)),
             "Активна<br>" + grey + "Если </font><font color='#000000'>[вход PDM #3(Фары) активен<br>" + grey
                 + "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;И </font>выход PDM #4(Вентилятор) не активен] = ДА</font> <br><br>"
                 + grey + "ИЛИ</font> <font color='#000000'>[вход PDM #1(Старт) активен] = ДА</font>");

    // a name that looks like markup stays text
    m.pdm.inputs().at(2)->setInputName(QStringLiteral("<img src=\"x\"> & co"));
    // Only slot 10 remains. Its name has been changed to markup, which must come out as &lt;,
    // &gt;, &quot; and &amp;.
    g->setFunctionsCount(1);
    QCOMPARE(ShownText::plain(LogicTexts::globalFunctionText(&m.pdm, &m.dash, m.pdm.functions(), 150)),
             "Активна<br>" + grey + "Если </font><font color='#000000'>[вход PDM #3(&lt;img src=&quot;x&quot;&gt; &amp; co)"
                 " активен] = ДА</font>");
}

void TstLogicTexts::globalFunctionLimits()
{
    Models m;
    PdmFunctionSettings *g = m.fn(150);
    // A global function with count 0 reads "пустая функция".
    QCOMPARE(LogicTexts::globalFunctionText(&m.pdm, &m.dash, m.pdm.functions(), 150), QStringLiteral("пустая функция"));
    // 17 is more than the 16 entries of the order list, and the result is an empty string.
    g->setFunctionsCount(17);
    QCOMPARE(LogicTexts::globalFunctionText(&m.pdm, &m.dash, m.pdm.functions(), 150), QString());
    // Slot 151 is a counter, so it is reported as not a global function.
    QCOMPARE(LogicTexts::globalFunctionText(&m.pdm, &m.dash, m.pdm.functions(), 151),
             QStringLiteral("это не глобальная функция"));
}

void TstLogicTexts::counter()
{
    Models m;
    PdmFunctionSettings *k = m.fn(151);
    // Rising makes the count-up edge "переднему фронту". Remember makes the start value "последнее
    // состояние"; without it, the start value is 0.
    k->setConfigBits(Counter | Rising | (1u << 10) | Remember);
    k->setConstMinValueToCompareWith(1);
    k->setConstMaxValueToCompareWith(6);
    k->setInChannelType(16);
    k->setInChannel(4);
    // rule 0: lock at 5 while input 3 is on; rule 2: set 0 on the falling edge of output 4
    k->setCurrentStateOveride_InChannelType({1, 0, 3, 0});
    // The expected text takes rule 0's channel from entry 0 and its value from entry 4 (input #3,
    // value 5). Rule 2 takes its channel from entry 2 and its value from entry 6 (output #4, value
    // 0).
    k->setFunctionsOrder(list16({2, 0, 3, 0, 5, 0, 0}));
    k->setOperatorsBetweenFunctions(0b0100'0101);
    // The name "<b>" must appear escaped inside the rule line.
    m.pdm.inputs().at(2)->setInputName(QStringLiteral("<b>"));

    const QString grey = "<font color='#909090'>";
    QCOMPARE(ShownText::plain(LogicTexts::counterText(&m.pdm, &m.dash, m.pdm.functions(), 151)),
             grey + "Мин: </font>1" + grey + " Макс: </font>6" + grey + " значение при старте: </font>последнее состояние"
                 + "<br>" + grey + "Увеличение счетчика по </font>переднему фронту, 2 кейпад, кнопка #5(Насос)"
                 + "<br>" + grey + "Сбрасывать на минимум </font>ДА"
                 + "<br>Блокировка, " + grey + "если </font>PDM: вход #3(&lt;b&gt;) = ДА" + grey + ", Значение: </font>5"
                 + "<br>Переназначение, " + grey + "по</font> заднему фронту, PDM: выход #4(Вентилятор)" + grey
                 + ", Значение: </font>0");

    // no count-down channel: neither of its lines
    QVERIFY(!LogicTexts::counterText(&m.pdm, &m.dash, m.pdm.functions(), 151).contains("Уменьшение"));
    // Adds a count-down source of type 1, which is input 0 (Старт). With Rising cleared, the edge
    // reads "заднему фронту".
    k->setAdditionalInChannelType(1);
    k->setConfigBits(Counter);
    const QString withDown = ShownText::plain(LogicTexts::counterText(&m.pdm, &m.dash, m.pdm.functions(), 151));
    QVERIFY(withDown.contains("<br>" + grey + "Уменьшение счетчика по </font>заднему фронту, PDM: вход #1(Старт)<br>"
                              + grey + "Сбрасывать на максимум </font>НЕТ"));
    QVERIFY(withDown.contains(grey + " значение при старте: </font>0<br>"));
}

// As a page in capitals shows them: the program's words in capitals, the user's
// names (inputs, outputs, keypad buttons, functions, counters) as written.
void TstLogicTexts::shownInCapitals_data()
{
    QTest::addColumn<SlotSpec>("slot");
    QTest::addColumn<QString>("shown");

    SlotSpec s;
    s.bits |= Rising;
    s.type = 1;
    s.channel = 2;
    s.op = IfToggle;
    // Program words turn to capitals, while the name Фары stays as written.
    QTest::newRow("toggle") << s << "ПЕРЕКЛЮЧАТЕЛЬ(ПО ПЕРЕДНЕМУ ФРОНТУ, ВХОД PDM #3(Фары))";
    s = SlotSpec();
    s.channel = 0;
    s.on = 1500;
    // Even the "с" in the delay mark becomes a capital.
    QTest::newRow("input with a delay") << s << "ВХОД PDM #1(Старт) АКТИВЕН (⬆1.50С)";
    s = SlotSpec();
    s.type = 16;
    s.channel = 4;
    QTest::newRow("keypad button") << s << "2 КЕЙПАД, КНОПКА #5(Насос) АКТИВНА";
    s = SlotSpec();
    s.type = 3;
    s.channel = 3;
    s.op = IfFalse;
    QTest::newRow("output") << s << "ВЫХОД PDM #4(Вентилятор) НЕ АКТИВЕН";
    s = SlotSpec();
    s.type = 7;
    s.channel = 150;
    QTest::newRow("global function") << s << "РЕЗУЛЬТАТ ФУНКЦИИ PDM Охлаждение = ДА";
    s = SlotSpec();
    s.bits = Counter;
    s.name = QStringLiteral("круги Mini");
    // A counter name keeps its mixed case, "круги Mini".
    QTest::newRow("counter") << s << "СЧЕТЧИК: круги Mini";
    s = SlotSpec();
    s.type = 9;
    s.channel = 0;
    s.op = IfEqual;
    s.value = 77;
    QTest::newRow("CAN data") << s << "ДАННЫЕ PDM CAN #1(Давление), ЗНАЧЕНИЕ РАВНО 77";
    s = SlotSpec();
    s.channel = 25;
    QTest::newRow("missing input") << s << "ВХОД PDM #26(--) АКТИВЕН";
}

void TstLogicTexts::shownInCapitals()
{
    QFETCH(SlotSpec, slot);
    QFETCH(QString, shown);
    Models m;
    write(m.fn(7), slot);
    QCOMPARE(ShownText::inCapitals(LogicTexts::functionText(&m.pdm, &m.dash, 7)), shown);
}

namespace {

// The rule's table of texts, shared with the pages' test (tests/common/ShownTextCases.js):
// the rows of one of its lists, each as a map.
QVariantList shownTextTable(const char *list)
{
    // Reads the same JavaScript table that the pages' test uses, so both sides share one set of
    // cases.
    QFile file(QStringLiteral(VESKO_TESTS_DIR "/common/ShownTextCases.js"));
    // An unreadable or broken file returns an empty list. The data functions then fail on QVERIFY
    // instead of running zero rows.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJSEngine engine;
    if (engine.evaluate(QString::fromUtf8(file.readAll()), file.fileName()).isError())
        return {};
    // Reads the named global array and turns each JS object into a QVariantMap row.
    return engine.globalObject().property(QLatin1String(list)).toVariant().toList();
}

} // namespace

// The rule itself, plain and rich: each character's own capital, tags and entities
// keep their letters, a marked name is shown as written and its marks never show.
void TstLogicTexts::shownTextMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rich");
    QTest::addColumn<QString>("shown");
    const QVariantList cases = shownTextTable("shownCases");
    QVERIFY(!cases.isEmpty());
    for (const QVariant &row : cases) {
        const QVariantMap c = row.toMap();
        QTest::newRow(qPrintable(c.value("tag").toString()))
            << c.value("text").toString() << c.value("rich").toBool() << c.value("shown").toString();
    }
}

void TstLogicTexts::shownTextMarks()
{
    QFETCH(QString, text);
    QFETCH(bool, rich);
    QFETCH(QString, shown);
    QCOMPARE(rich ? ShownText::inCapitalsRich(text) : ShownText::inCapitals(text), shown);
    // Copies text before removing, since remove changes the string in place. plain must equal the
    // text with only the name marks removed.
    QCOMPARE(ShownText::plain(text), QString(text).remove(ShownText::NameStart).remove(ShownText::NameEnd));
}

void TstLogicTexts::shownTextNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    const QVariantList cases = shownTextTable("writtenCases");
    QVERIFY(!cases.isEmpty());
    for (const QVariant &row : cases) {
        const QVariantMap c = row.toMap();
        QTest::newRow(qPrintable(c.value("tag").toString())) << c.value("name").toString()
                                                             << c.value("written").toString();
    }
}

void TstLogicTexts::shownTextNames()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QCOMPARE(ShownText::asWritten(name), written);
}

void TstLogicTexts::freeSlot()
{
    Models m;
    LogicTexts texts;
    // noticeRequested is expected only when no slot is free, so the spy counts failures.
    QSignalSpy notice(&texts, &LogicTexts::noticeRequested);
    const QVariant all = QVariant::fromValue(m.pdm.functions());

    // an empty store: slot 0, twice, as long as nobody writes it
    QCOMPARE(texts.createNewFuncId(all), 0);
    QCOMPARE(texts.createNewFuncId(all), 0);

    // Slot 0 has a source type but no bits, and it counts as taken. Slot 1 is taken by Internal.
    // Slot 2 has only Invert and stays free, so the result is 2.
    m.fn(0)->setInChannelType(1); // a source without kind bits is taken
    m.fn(1)->setConfigBits(Internal);
    m.fn(2)->setConfigBits(Invert); // invert alone leaves it free
    QCOMPARE(texts.createNewFuncId(all), 2);
    QCOMPARE(notice.count(), 0);

    for (PdmFunctionSettings *f : m.pdm.functions())
        f->setConfigBits(Global);
    // When every slot is Global, the result is -1. The notice carries the list size, 200.
    QCOMPARE(texts.createNewFuncId(all), -1);
    QCOMPARE(notice.count(), 1);
    QCOMPARE(notice.at(0).at(0).toString(), QStringLiteral("Лимит доступного количества функций исчерпан, 200"));

    // An empty list also gives -1, and its notice carries size 0.
    QCOMPARE(texts.createNewFuncId(QVariant::fromValue(QList<PdmFunctionSettings *>())), -1);
    QCOMPARE(notice.at(1).at(0).toString(), QStringLiteral("Лимит доступного количества функций исчерпан, 0"));
}

void TstLogicTexts::freeSlotFromAList()
{
    // QML may hand the store over as a plain list of objects
    Models m;
    LogicTexts texts;
    m.fn(0)->setConfigBits(Counter);
    QVariantList objects;
    for (int i = 0; i < 3; ++i)
        objects.append(QVariant::fromValue<QObject *>(m.fn(i)));
    // Slot 0 is taken by Counter. Slot 1 is the first free entry in the QObject list.
    QCOMPARE(texts.createNewFuncId(objects), 1);
}

QTEST_GUILESS_MAIN(TstLogicTexts)
#include "tst_logic_texts.moc"
