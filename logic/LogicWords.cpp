/*
 * Builds the Russian phrases that describe one logic slot. It has two number formats (hundredths
 * and seconds), three fixed word sets for the compare operators, and titles for digital,
 * global-function and constant sources, each picked by the slot's conditionOperator. Each function
 * reads only its arguments and the constant tables, so nothing is kept between calls.
 */
#include "LogicWords.h"

#include "VeskoEnums.h"

namespace LogicWords {

using E = VeskoEnums;

// The strings fill CompareWords by position (equal, notEqual, less, lessOrEqual, greater,
// greaterOrEqual), so reordering them would swap operator wordings; these start with ", значение"
// so they can follow a source name directly.
const CompareWords ValuePhrases{", значение равно ", ", значение не равно ", ", значение меньше ",
                                ", значение меньше или равно ", ", значение больше ",
                                ", значение больше или равно "};
const CompareWords NeuterPhrases{" равно ", " не равно ", " меньше ", " меньше или равно ", " больше ",
                                 " больше или равно "};
// Same order as NeuterPhrases but with masculine endings, such as "равен" instead of "равно".
const CompareWords CurrentPhrases{" равен ", " не равен ", " меньше ", " меньше или равен ", " больше ",
                                  " больше или равен "};

// Only the three kind bits are checked, so a slot with just the invert bit set still counts as
// free when its channel type is the disabled-function type.
bool isFreeSlot(uint32_t configBits, uint inChannelType)
{
    constexpr uint32_t kinds =
        (1u << E::FunctionIsCounter) | (1u << E::FunctionIsGlobal) | (1u << E::FunctionIsInternal);
    return (configBits & kinds) == 0 && inChannelType == E::ChannelType_DisabledFunction;
}

QString hundredths(uint value)
{
    // Integer division gives the whole part and the remainder is zero-padded to two digits: 1205
    // -> "12.05", 7 -> "0.07"; without the padding 1205 would read "12.5".
    return QStringLiteral("%1.%2").arg(value / 100).arg(value % 100, 2, 10, QLatin1Char('0'));
}

QString valueText(uint value, bool x100)
{
    return x100 ? hundredths(value) : QString::number(value);
}

QString seconds(uint ms)
{
    // The number is the same whichever unit timeUnit names: 1234 -> "1.23" for both " сек" and "
    // мин".
    return QString::number(ms / 1000.0, 'f', 2);
}

QString timeUnit(const Slot &s)
{
    return s.bit(E::FunctionIsTimeMinutes) ? QStringLiteral(" мин") : QStringLiteral(" сек");
}

QString edgeWords(const Slot &s)
{
    return s.bit(E::FunctionIsInChannelRisingEdge) ? QStringLiteral("по переднему фронту, ")
                                                   : QStringLiteral("по заднему фронту, ");
}

QString pdmDataName(uint index)
{
    static const char *const names[] = {"Температура", "Общий ток", "Напряжение", "CAN Vesko", "CAN ECU"};
    // Indexes 0 to 4 map to the five names; index 5 or higher gives an empty string instead of
    // reading past the array.
    return index < std::size(names) ? QString::fromUtf8(names[index]) : QString();
}

QString noName()
{
    return QStringLiteral("--");
}

QString inBrackets(const QString &name)
{
    return name.isEmpty() ? QString() : QStringLiteral("(") + name + QStringLiteral(")");
}

namespace {
// "(ДА = 1.50 сек, НЕТ = 0.50 сек)"
QString flashTimes(const Slot &s)
{
    // trueDelay is the ДА time and falseDelay the НЕТ time, and both share one unit.
    const QString u = timeUnit(s);
    return QStringLiteral("(ДА = ") + seconds(s.trueDelay) + u + QStringLiteral(", НЕТ = ") + seconds(s.falseDelay)
        + u + QStringLiteral(")");
}

QString toggleTitle(const Slot &s, const QString &S)
{
    return QStringLiteral("Переключатель(") + edgeWords(s) + S + QStringLiteral(")");
}

QString pulseTitle(const Slot &s, const QString &S)
{
    return QStringLiteral("Импульс (") + edgeWords(s) + S + QStringLiteral(", время импульса = ")
        + seconds(s.trueDelay) + timeUnit(s) + QStringLiteral(")");
}
} // namespace

QString digitalTitle(const Slot &s, const QString &S, Digital kind, bool feminineFlash)
{
    // Button counts as a toggling source and every toggling source can also pulse; Flag can do
    // neither, so a Flag with IfToggle or IfPulse gets "".
    const bool button = kind == Digital::Button;
    const bool toggles = kind == Digital::Input || button;
    const bool pulses = toggles || kind == Digital::OutputState;
    switch (s.conditionOperator) {
    case E::IfTrue:
        return S + (button ? QStringLiteral(" активна") : QStringLiteral(" активен"));
    case E::IfFalse:
        return S + (button ? QStringLiteral(" не активна") : QStringLiteral(" не активен"));
    case E::IfToggle:
        return toggles ? toggleTitle(s, S) : QString();
    case E::IfFlash:
        // The flash ending depends only on feminineFlash, not on kind, so a Button reads "активен"
        // here unless the caller passes true.
        return QStringLiteral("Переключение, мигание, если ") + S
            + (feminineFlash ? QStringLiteral(" активна, ") : QStringLiteral(" активен, ")) + flashTimes(s);
    case E::IfPulse:
        return pulses ? pulseTitle(s, S) : QString();
    default:
        return {};
    }
}

QString globalFunctionTitle(const Slot &s, const QString &S)
{
    switch (s.conditionOperator) {
    case E::IfTrue:
        return S + QStringLiteral(" = ДА");
    case E::IfFalse:
        return S + QStringLiteral(" = НЕТ");
    case E::IfToggle:
        return toggleTitle(s, S);
    case E::IfFlash:
        return QStringLiteral("Переключение, мигание, если ") + S + QStringLiteral(" = ДА, ") + flashTimes(s);
    case E::IfPulse:
        return pulseTitle(s, S);
    default:
        return {};
    }
}

QString constantTitle(const Slot &s, bool withFlashTimes)
{
    const QString always = QStringLiteral("Всегда активен");
    const QString never = QStringLiteral("Никогда");
    // Any nonzero inChannel means the constant is on; IfFalse inverts the result, and IfToggle or
    // IfPulse give "".
    const bool on = s.inChannel != 0;
    switch (s.conditionOperator) {
    case E::IfTrue:
        return on ? always : never;
    case E::IfFalse:
        return on ? never : always;
    case E::IfFlash:
        if (!on)
            return never;
        return withFlashTimes ? QStringLiteral("Постоянное переключение, мигание, ") + flashTimes(s)
                              : QStringLiteral("Постоянное переключение, мигание..");
    default:
        return {};
    }
}

// Example: IfLessThan with constValue 1250, NeuterPhrases and x100 -> " меньше 12.50"; without
// x100 -> " меньше 1250".
QString comparePhrase(const Slot &s, const CompareWords &w, bool x100)
{
    const char *word = nullptr;
    switch (s.conditionOperator) {
    case E::IfEqual: word = w.equal; break;
    case E::IfNotEqual: word = w.notEqual; break;
    case E::IfLessThan: word = w.less; break;
    case E::IfLessThanOrEqual: word = w.lessOrEqual; break;
    case E::IfGreaterThan: word = w.greater; break;
    case E::IfGreaterThanOrEqual: word = w.greaterOrEqual; break;
    default: return {};
    }
    return QString::fromUtf8(word) + valueText(s.constValue, x100);
}

QString hysteresisPhrase(const Slot &s, bool x100, bool longWords)
{
    // constMax is the switch-on threshold and constMin the switch-off threshold.
    return (longWords ? QStringLiteral(" гистерезис, включение если > ") : QStringLiteral(" гистерезис, вкл. если > "))
        + valueText(s.constMax, x100)
        + (longWords ? QStringLiteral(", выключение если < ") : QStringLiteral(", выкл. если < "))
        + valueText(s.constMin, x100);
}

QString tailMarks(const Slot &s)
{
    QString out;
    if (s.bit(E::FunctionIsInvert))
        out += QStringLiteral(" (ИНВЕРТ.)");
    const uint op = s.conditionOperator;
    // Pulse and flash texts already print trueDelay and falseDelay as their own times, so the
    // delay marks are left out for them and for toggle; a zero delay adds no mark.
    if (op != E::IfPulse && op != E::IfFlash && op != E::IfToggle) {
        if (s.trueDelay > 0)
            out += QStringLiteral(" (⬆") + seconds(s.trueDelay) + QStringLiteral("с)");
        if (s.falseDelay > 0)
            out += QStringLiteral(" (⬇") + seconds(s.falseDelay) + QStringLiteral("с)");
    }
    return out;
}

} // namespace LogicWords
