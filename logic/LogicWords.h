#pragma once

// The words and number formats shared by every sentence that describes a logic
// slot: the window's texts (LogicTexts, read from the settings models) and the
// back-end service (Logic, read from packed device images).

#include <QString>
#include <cstdint>

namespace LogicWords {

// What a sentence needs of one function slot, wherever it was read from.
struct Slot
{
    QString name;
    uint32_t configBits = 0;
    uint8_t inChannelType = 0;
    uint8_t inChannel = 0;
    uint8_t conditionOperator = 0;
    uint16_t trueDelay = 0;
    uint16_t falseDelay = 0;
    uint16_t constValue = 0;
    uint16_t constMax = 0;
    uint16_t constMin = 0;

    bool bit(int n) const { return (configBits >> n) & 1u; }
};

constexpr int PdmSlots = 200;
constexpr int DashSlots = 60;

// A slot that holds nothing: no counter, global or condition bit and no source.
bool isFreeSlot(uint32_t configBits, uint inChannelType);

// 1250 -> "12.50"; plain integers otherwise.
QString hundredths(uint value);
QString valueText(uint value, bool x100);
// Milliseconds as seconds with two decimals: 1500 -> "1.50".
QString seconds(uint ms);
// " мин" when the slot's times are labelled in minutes, else " сек".
QString timeUnit(const Slot &s);
// "по переднему фронту, " or "по заднему фронту, ".
QString edgeWords(const Slot &s);
// "Температура", "Общий ток", "Напряжение", "CAN Vesko", "CAN ECU"; "" past them.
QString pdmDataName(uint index);
// A missing name.
QString noName();
// A channel's name after its number: "(Фары)"; nothing for a channel without one.
QString inBrackets(const QString &name);

// How a digital source reads in a sentence.
enum class Digital {
    Input,       // PDM and CAN inputs, keypad extra inputs: toggle and pulse too
    OutputState, // pulse, no toggle
    Flag,        // neither toggle nor pulse
    Button,      // like Input, said "активна"
};
// The title of a digital source S for the slot's operator; "" when the operator
// has no wording for that source. feminineFlash: the flash text says "активна".
QString digitalTitle(const Slot &s, const QString &S, Digital kind, bool feminineFlash = false);
// A global function's result as the source.
QString globalFunctionTitle(const Slot &s, const QString &S);
// The constant source; withFlashTimes false drops the times of the flash text.
QString constantTitle(const Slot &s, bool withFlashTimes);

// The wording of the compare operators of one kind of value source.
struct CompareWords
{
    const char *equal;
    const char *notEqual;
    const char *less;
    const char *lessOrEqual;
    const char *greater;
    const char *greaterOrEqual;
};
extern const CompareWords ValuePhrases;   // ", значение равно " ...
extern const CompareWords NeuterPhrases;  // " равно " ...
extern const CompareWords CurrentPhrases; // " равен " ...
// The phrase of a compare operator, followed by the value; "" for other operators.
QString comparePhrase(const Slot &s, const CompareWords &words, bool x100);
// " гистерезис, вкл. если > 12.50, выкл. если < 8.00"; longWords: "включение" and "выключение".
QString hysteresisPhrase(const Slot &s, bool x100, bool longWords);

// " (ИНВЕРТ.)" and the delay marks " (⬆1.50с)" " (⬇0.50с)" that end a condition's text.
QString tailMarks(const Slot &s);

} // namespace LogicWords
