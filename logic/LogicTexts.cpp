/*
 * Words a PDM's logic slots, channels, global functions and counters from the live settings
 * objects instead of packed images. Lookups are bounds-checked and tolerate null, so a missing
 * settings object, list entry or name becomes the missing-name text or a slot number. Names
 * entered by the user are marked with ShownText::asWritten. functionText builds one condition from
 * slotOf and title(). globalFunctionText and counterText build rich text with grey captions around
 * escaped functionText or channelText parts, and createNewFuncId and isFreeSlot find free slots.
 */
#include "LogicTexts.h"

#include "LogicWords.h"
#include "PdmSettings.h"
#include "ShownText.h"
#include "TheSensorConfig.h"
#include "VeskoEnums.h"
#include "VeskoSettings.h"

#include <QJSValue>

using E = VeskoEnums;
using namespace LogicWords;

namespace {

// Null for a negative or too large index, so callers test a single pointer; an entry that is
// itself null also comes back null.
template <typename T>
T *at(const QList<T *> &list, int i)
{
    return i >= 0 && i < list.size() ? list.at(i) : nullptr;
}

// A user's name, marked to be shown as written (ShownText), or the missing name.
QString orNoName(const QString &name, bool present)
{
    // Presence is decided by the object existing, not by the name being non-empty: an existing
    // entry's name goes to ShownText even when it is empty.
    return present ? ShownText::asWritten(name) : noName();
}

QString inputName(const PdmSettings *pdm, int i)
{
    const PdmTicInput *in = pdm ? at(pdm->inputs(), i) : nullptr;
    return orNoName(in ? in->inputName() : QString(), in);
}

QString outputName(const PdmSettings *pdm, int i)
{
    const PdmOutputSettings *out = pdm ? at(pdm->outputs(), i) : nullptr;
    return orNoName(out ? out->outputName() : QString(), out);
}

QString slotName(const PdmSettings *pdm, int i)
{
    const PdmFunctionSettings *f = pdm ? at(pdm->functions(), i) : nullptr;
    return orNoName(f ? f->functionName() : QString(), f);
}

QString canDigitalName(const PdmSettings *pdm, int i)
{
    const PdmCustomCanSettings *can = pdm ? pdm->customCan() : nullptr;
    const UserCanDigitalInput *in = can ? at(can->canDigitalInputs(), i) : nullptr;
    return orNoName(in ? in->inputName() : QString(), in);
}

QString canAnalogName(const PdmSettings *pdm, int i)
{
    const PdmCustomCanSettings *can = pdm ? pdm->customCan() : nullptr;
    const PdmUserCanAnalogInput *in = can ? at(can->canAnalogInputs(), i) : nullptr;
    return orNoName(in ? in->inputName() : QString(), in);
}

// buttons picks the button names. Otherwise the input names are used, and they serve both the
// digital and the analog extra inputs of that keypad.
QString keypadEntry(const PdmSettings *pdm, int keypad, int i, bool buttons)
{
    const PdmKeypadConfig *k = pdm ? at(pdm->keypads(), keypad) : nullptr;
    if (!k)
        return noName();
    const QStringList names = buttons ? k->buttonsNames() : k->tic124InputsNames();
    return i >= 0 && i < names.size() ? ShownText::asWritten(names.at(i)) : noName();
}

const TheSensorConfig *sensor(const VeskoSettings *dash, int id)
{
    return dash ? dash->sensorById(id) : nullptr;
}

QString sensorName(const VeskoSettings *dash, int id)
{
    const TheSensorConfig *s = sensor(dash, id);
    return orNoName(s ? s->sensorName() : QString(), s);
}

// Channel numbers shown count from 1: channel 0 named N reads as the caption, #1, then N in
// brackets.
QString numbered(const char *caption, int channel, const QString &name)
{
    return QString::fromUtf8(caption) + QString::number(channel + 1) + inBrackets(name);
}

// The keypad sources: buttons (15-18), extra inputs (20-23) and extra analog inputs
// (24-27), worded the same in a condition and as a channel. "" for other types.
QString keypadSource(const PdmSettings *pdm, int type, int channel)
{
    if (type >= E::ChannelType_Keypad1 && type <= E::ChannelType_Keypad4) {
        const int k = type - E::ChannelType_Keypad1;
        return QString::number(k + 1) + numbered(" кейпад, кнопка #", channel, keypadEntry(pdm, k, channel, true));
    }
    // E.g. the second keypad's extra digital input on channel 4 reads as keypad 2, input #5, named
    // from index 4 of keypad 1's input names.
    if (type >= E::ChannelType_Keypad1_AddInputs && type <= E::ChannelType_Keypad4_AddInputs) {
        const int k = type - E::ChannelType_Keypad1_AddInputs;
        return QString::number(k + 1)
            + numbered(" кейпад, цифровой вход #", channel, keypadEntry(pdm, k, channel, false));
    }
    if (type >= E::ChannelType_Keypad1_AddADCInputs && type <= E::ChannelType_Keypad4_AddADCInputs) {
        const int k = type - E::ChannelType_Keypad1_AddADCInputs;
        return QString::number(k + 1)
            + numbered(" кейпад, аналоговый вход #", channel, keypadEntry(pdm, k, channel, false));
    }
    return {};
}

bool isKeypadButton(int type)
{
    return type >= E::ChannelType_Keypad1 && type <= E::ChannelType_Keypad4;
}
bool isKeypadInput(int type)
{
    return type >= E::ChannelType_Keypad1_AddInputs && type <= E::ChannelType_Keypad4_AddInputs;
}
bool isKeypadAnalog(int type)
{
    return type >= E::ChannelType_Keypad1_AddADCInputs && type <= E::ChannelType_Keypad4_AddADCInputs;
}

// S: the source as a condition's text names it.
QString sourceText(const PdmSettings *pdm, const VeskoSettings *dash, int type, int i)
{
    // Captions here start lower-case for use inside a condition. PDM-side sources are read from
    // pdm and sensors from dash. Types without a case and outside the keypad ranges give an empty
    // S.
    switch (type) {
    case E::ChannelType_Tic124LogicInput:
    case E::ChannelType_Tic124AnalogInput:
        return numbered("вход PDM #", i, inputName(pdm, i));
    case E::ChannelType_CanbusDigitalInput:
        return numbered("вход PDM CAN #", i, canDigitalName(pdm, i));
    case E::ChannelType_CanbusInData:
        return numbered("Данные PDM CAN #", i, canAnalogName(pdm, i));
    case E::ChannelType_PdmOutputState:
        return numbered("выход PDM #", i, outputName(pdm, i));
    case E::ChannelType_OutputCurrent:
        return numbered("ток вых. PDM #", i, outputName(pdm, i));
    case E::ChannelType_OutputOvercurrentFlag:
        return numbered("флаг перегрузки вых. PDM #", i, outputName(pdm, i));
    case E::ChannelType_OutputFaultFlag:
        return numbered("флаг ошибки вых. PDM #", i, outputName(pdm, i));
    case E::ChannelType_GlobalFunction:
        return QStringLiteral("результат функции PDM ") + slotName(pdm, i);
    case E::ChannelType_GlobalCounter:
        return QStringLiteral("значение счетчика PDM (") + slotName(pdm, i) + QLatin1Char(')');
    case E::ChannelType_VeskoCanSensorsData:
        return QStringLiteral("Vesko, ") + sensorName(dash, i) + QLatin1Char(',');
    case E::ChannelType_ECU_CanData:
        return QStringLiteral("ECU, ") + sensorName(dash, i) + QLatin1Char(',');
    case E::ChannelType_PdmData:
        return QStringLiteral("PDM, ") + pdmDataName(uint(i));
    default:
        return keypadSource(pdm, type, i);
    }
}

// Copies the fields a condition's wording needs. The uint8_t casts keep the low 8 bits of each
// value and the uint16_t casts the low 16.
Slot slotOf(const PdmFunctionSettings &f)
{
    Slot s;
    s.name = f.functionName();
    s.configBits = f.configBits();
    s.inChannelType = uint8_t(f.inChannelType());
    s.inChannel = uint8_t(f.inChannel());
    s.conditionOperator = uint8_t(f.conditionOperator());
    s.trueDelay = uint16_t(f.trueDelayHystOrFlash());
    s.falseDelay = uint16_t(f.falseDelayHystOrFlash());
    s.constValue = uint16_t(f.constValueToCompareWith());
    s.constMax = uint16_t(f.constMaxValueToCompareWith());
    s.constMin = uint16_t(f.constMinValueToCompareWith());
    return s;
}

// S followed by the phrase of a value source, or S alone for an operator without one.
QString valueTitle(const Slot &s, const QString &S, const CompareWords &words, bool x100, bool hasHysteresis,
                   bool longHysteresis)
{
    // hasHysteresis false drops the hysteresis phrase so that S stands alone, and longHysteresis
    // chooses the long hysteresis wording. x100 goes on to the phrase helpers.
    if (s.conditionOperator == E::IfHysteresis)
        return S + (hasHysteresis ? hysteresisPhrase(s, x100, longHysteresis) : QString());
    return S + comparePhrase(s, words, x100);
}

// Picks the wording by source type; a type matched nowhere gives an empty title.
QString title(const Slot &s, const PdmSettings *pdm, const VeskoSettings *dash)
{
    const int type = s.inChannelType;
    const QString S = sourceText(pdm, dash, type, s.inChannel);
    switch (type) {
    case E::ChannelType_Tic124LogicInput:
    case E::ChannelType_CanbusDigitalInput:
        return digitalTitle(s, S, Digital::Input);
    case E::ChannelType_PdmOutputState:
        return digitalTitle(s, S, Digital::OutputState);
    case E::ChannelType_OutputOvercurrentFlag:
    case E::ChannelType_OutputFaultFlag:
        return digitalTitle(s, S, Digital::Flag);
    case E::ChannelType_GlobalFunction:
        return globalFunctionTitle(s, S);
    case E::ChannelType_Constant:
        // A constant's title does not use S: constantTitle words the slot itself, with its flag
        // set true here, where the packed-image reader passes false.
        return constantTitle(s, true);
    case E::ChannelType_Tic124AnalogInput:
        return valueTitle(s, S, ValuePhrases, false, true, false);
    case E::ChannelType_CanbusInData:
        // CAN data, output current and keypad analog inputs use the long hysteresis wording;
        // analog inputs, PDM data and sensors use the short one.
        return valueTitle(s, S, ValuePhrases, false, true, true);
    case E::ChannelType_OutputCurrent:
        return valueTitle(s, S, CurrentPhrases, true, true, true);
    case E::ChannelType_GlobalCounter:
        // A counter gets no hysteresis phrase, only the comparison.
        return valueTitle(s, S, NeuterPhrases, false, false, false);
    case E::ChannelType_VeskoCanSensorsData:
    case E::ChannelType_ECU_CanData: {
        const TheSensorConfig *sens = sensor(dash, s.inChannel);
        // Sensor values pass x100 only for a sensor the dash reports as float.
        return valueTitle(s, S, NeuterPhrases, sens && sens->isFloat(), true, false);
    }
    case E::ChannelType_PdmData: {
        // Only battery voltage gets x100; the true and false operators read as active and
        // inactive.
        const bool x100 = s.inChannel == E::PdmData_BattVoltage;
        if (s.conditionOperator == E::IfTrue)
            return S + QStringLiteral(", если активен");
        if (s.conditionOperator == E::IfFalse)
            return S + QStringLiteral(", если не активен");
        return valueTitle(s, S, ValuePhrases, x100, true, false);
    }
    default:
        break;
    }
    if (isKeypadButton(type))
        return digitalTitle(s, S, Digital::Button);
    if (isKeypadInput(type))
        return digitalTitle(s, S, Digital::Input);
    if (isKeypadAnalog(type))
        return valueTitle(s, S, ValuePhrases, false, true, true);
    return {};
}

// Wraps a literal caption in a grey font tag without escaping it, so captions may carry entities
// such as &nbsp;.
QString grey(const char *text)
{
    return QStringLiteral("<font color='#909090'>") + QString::fromUtf8(text) + QStringLiteral("</font>");
}

} // namespace

QString LogicTexts::slotLimitText(int count)
{
    // count is the size of the slot list that was searched.
    return QStringLiteral("Лимит доступного количества функций исчерпан, ") + QString::number(count);
}

// Accepts a typed list as it is, a QML array arriving as a QJSValue, or anything QVariant converts
// to a list. Elements that are not PdmFunctionSettings become null entries, which keeps each index
// equal to its slot number.
QList<PdmFunctionSettings *> LogicTexts::toFunctionList(const QVariant &list)
{
    if (list.metaType() == QMetaType::fromType<QList<PdmFunctionSettings *>>())
        return list.value<QList<PdmFunctionSettings *>>();
    QVariantList items;
    if (list.metaType() == QMetaType::fromType<QJSValue>())
        items = list.value<QJSValue>().toVariant().toList();
    else
        items = list.toList();
    QList<PdmFunctionSettings *> out;
    out.reserve(items.size());
    for (const QVariant &v : items)
        out.append(qobject_cast<PdmFunctionSettings *>(v.value<QObject *>()));
    return out;
}

// id indexes pdm's own function list. A missing entry is named by its slot number, a counter by
// its name only, and anything else as its condition plus tail marks.
QString LogicTexts::functionText(const PdmSettings *pdm, const VeskoSettings *dash, int id)
{
    const PdmFunctionSettings *f = pdm ? at(pdm->functions(), id) : nullptr;
    if (!f)
        return QStringLiteral("слот #") + QString::number(id);
    const Slot s = slotOf(*f);
    if (s.bit(E::FunctionIsCounter))
        return QStringLiteral("Счетчик: ") + ShownText::asWritten(s.name);
    return title(s, pdm, dash) + tailMarks(s);
}

// Names a channel outside a condition, with a device caption first. A constant words only whether
// i is zero, and unknown types give the missing-name text.
QString LogicTexts::channelText(const PdmSettings *pdm, const VeskoSettings *dash, int type, int i)
{
    switch (type) {
    case E::ChannelType_Tic124LogicInput:
    case E::ChannelType_Tic124AnalogInput:
        return numbered("PDM: вход #", i, inputName(pdm, i));
    case E::ChannelType_CanbusDigitalInput:
        return numbered("PDM: вход CAN #", i, canDigitalName(pdm, i));
    case E::ChannelType_CanbusInData:
        return numbered("PDM: Данные CAN #", i, canAnalogName(pdm, i));
    case E::ChannelType_PdmOutputState:
        return numbered("PDM: выход #", i, outputName(pdm, i));
    case E::ChannelType_OutputCurrent:
        return numbered("PDM: ток вых. #", i, outputName(pdm, i));
    case E::ChannelType_OutputOvercurrentFlag:
        return numbered("PDM: флаг перегрузки вых. #", i, outputName(pdm, i));
    case E::ChannelType_OutputFaultFlag:
        return numbered("PDM: флаг ошибки вых. #", i, outputName(pdm, i));
    case E::ChannelType_Constant:
        return i != 0 ? QStringLiteral("КОНСТАНТА ВСЕГДА") : QStringLiteral("КОНСТАНТА НИКОГДА");
    case E::ChannelType_GlobalFunction:
        return QStringLiteral("PDM: результат функции ") + slotName(pdm, i);
    case E::ChannelType_GlobalCounter:
        return QStringLiteral("PDM: значение счетчика (") + slotName(pdm, i) + QLatin1Char(')');
    case E::ChannelType_VeskoCanSensorsData:
        return QStringLiteral("Vesko: ") + sensorName(dash, i);
    case E::ChannelType_ECU_CanData:
        return QStringLiteral("ECU: ") + sensorName(dash, i);
    case E::ChannelType_VeskoInputsState:
        return QStringLiteral("Vesko: цифровой вход #") + QString::number(i + 1);
    case E::ChannelType_VeskoOutputsState:
        return QStringLiteral("Vesko: состояние выхода #") + QString::number(i + 1);
    case E::ChannelType_PdmData:
        return QStringLiteral("PDM: ") + pdmDataName(uint(i));
    default: {
        const QString keypad = keypadSource(pdm, type, i);
        return keypad.isEmpty() ? noName() : keypad;
    }
    }
}

QString LogicTexts::globalFunctionText(const PdmSettings *pdm, const VeskoSettings *dash,
                                       const QList<PdmFunctionSettings *> &list, int id)
{
    // g comes from the list given, but its members are worded through functionText from pdm's own
    // functions.
    const PdmFunctionSettings *g = at(list, id);
    if (!g)
        return QStringLiteral("слот #") + QString::number(id);
    // Only a slot with the global bit set has members to word.
    if (!(g->configBits() & (1u << E::FunctionIsGlobal)))
        return QStringLiteral("это не глобальная функция");
    const uint n = g->functionsCount();
    if (n == 0)
        return QStringLiteral("пустая функция");
    // More than 16 members yields an empty text.
    if (n > 16)
        return {};
    const QList<uint8_t> order = g->functionsOrder();
    const uint ops = g->operatorsBetweenFunctions();
    // Opens the first bracketed group; each member is escaped before it goes into the rich text.
    QString out = QStringLiteral("Активна<br>") + grey("Если ") + QStringLiteral("<font color='#000000'>[");
    for (uint f = 0; f < n; ++f) {
        // A member past the end of the order list becomes -1, which functionText words as slot
        // #-1.
        const int member = f < uint(order.size()) ? order.at(f) : -1;
        out += functionText(pdm, dash, member).toHtmlEscaped();
        if (f + 1 == n)
            break;
        // Bit f of ops joins member f to member f + 1 with AND inside one bracket; a clear bit
        // closes the bracket and starts an OR group. E.g. n = 3 and ops = 1 give [m0 AND m1] = YES
        // OR [m2] = YES.
        if (ops & (1u << f))
            out += QStringLiteral("<br>") + grey("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;И ");
        else
            out += QStringLiteral("] = ДА</font> <br><br>") + grey("ИЛИ")
                + QStringLiteral(" <font color='#000000'>[");
    }
    return out + QStringLiteral("] = ДА</font>");
}

QString LogicTexts::counterText(const PdmSettings *pdm, const VeskoSettings *dash,
                                const QList<PdmFunctionSettings *> &list, int id)
{
    // Words a counter: its limits and start value, then its increment and decrement channels, then
    // up to four override entries.
    const PdmFunctionSettings *k = at(list, id);
    if (!k)
        return QStringLiteral("слот #") + QString::number(id);
    const uint bits = k->configBits();
    auto bit = [bits](int n) { return (bits >> n) & 1u; };
    auto channel = [&](uint type, uint index) { return channelText(pdm, dash, int(type), int(index)).toHtmlEscaped(); };
    // With store-in-EEPROM set, the start value reads as the last state instead of
    // constValueToCompareWith.
    QString out = grey("Мин: ") + QString::number(k->constMinValueToCompareWith()) + grey(" Макс: ")
        + QString::number(k->constMaxValueToCompareWith()) + grey(" значение при старте: ")
        + (bit(E::FunctionIsStoreInEeprom) ? QStringLiteral("последнее состояние")
                                           : QString::number(k->constValueToCompareWith()));
    // A disabled channel type leaves out the whole increment part, and below the whole decrement
    // part.
    if (k->inChannelType() != E::ChannelType_DisabledFunction) {
        out += QStringLiteral("<br>") + grey("Увеличение счетчика по ")
            + (bit(E::FunctionIsInChannelRisingEdge) ? QStringLiteral("переднему фронту, ")
                                                     : QStringLiteral("заднему фронту, "))
            + channel(k->inChannelType(), k->inChannel()) + QStringLiteral("<br>") + grey("Сбрасывать на минимум ")
            + (bit(E::FunctionIsResetCounterOnMax) ? QStringLiteral("ДА") : QStringLiteral("НЕТ"));
    }
    if (k->additionalInChannelType() != E::ChannelType_DisabledFunction) {
        out += QStringLiteral("<br>") + grey("Уменьшение счетчика по ")
            + (bit(E::FunctionIsAdditionalChannelRisingEdge) ? QStringLiteral("переднему фронту, ")
                                                             : QStringLiteral("заднему фронту, "))
            + channel(k->additionalInChannelType(), k->additionalInChannel()) + QStringLiteral("<br>")
            + grey("Сбрасывать на максимум ")
            + (bit(E::FunctionIsResetCounterOnMin) ? QStringLiteral("ДА") : QStringLiteral("НЕТ"));
    }
    // Override entry b takes its channel type from types[b], its channel index from order[b] and
    // its value from order[4 + b]. Bit 4 + b of ops chooses reassignment over blocking; bit b
    // chooses the falling edge, or YES as the required state.
    const QList<uint8_t> types = k->currentStateOveride_InChannelType();
    const QList<uint8_t> order = k->functionsOrder();
    const uint ops = k->operatorsBetweenFunctions();
    // Stops after 4 entries, at the end of types, or when order is too short to hold order[4 + b].
    for (int b = 0; b < 4 && b < types.size() && 4 + b < order.size(); ++b) {
        // An entry whose type is 0 is skipped.
        if (types.at(b) == 0)
            continue;
        const QString ch = channel(types.at(b), order.at(b));
        const QString value = grey(", Значение: ") + QString::number(order.at(4 + b));
        const bool setBit = (ops >> b) & 1u;
        // E.g. b = 1 with ops = 0x20: bit 5 is set and bit 1 clear, which gives reassignment on
        // the rising edge with value order[5].
        if ((ops >> (4 + b)) & 1u)
            out += QStringLiteral("<br>Переназначение, ")
                + (setBit ? grey("по") + QStringLiteral(" заднему фронту, ")
                          : QStringLiteral(" ") + grey("по") + QStringLiteral(" переднему фронту, "))
                + ch + value;
        else
            out += QStringLiteral("<br>Блокировка, ") + grey("если ") + ch + QStringLiteral(" = ")
                + (setBit ? QStringLiteral("ДА") : QStringLiteral("НЕТ")) + value;
    }
    return out;
}

int LogicTexts::createNewFuncId(const QVariant &funcList)
{
    // Returns the first index whose entry exists and LogicWords::isFreeSlot accepts, skipping null
    // entries. With none free, it emits the limit notice with the list size and returns -1.
    const QList<PdmFunctionSettings *> list = toFunctionList(funcList);
    for (int f = 0; f < list.size(); ++f) {
        const PdmFunctionSettings *s = list.at(f);
        if (s && LogicWords::isFreeSlot(s->configBits(), s->inChannelType()))
            return f;
    }
    emit noticeRequested(slotLimitText(int(list.size())));
    return -1;
}

bool LogicTexts::isFreeSlot(PdmFunctionSettings *f) const
{
    // A null entry counts as not free.
    return f && LogicWords::isFreeSlot(f->configBits(), f->inChannelType());
}
