/*
 * Holds the built-in board tables as constexpr data and turns them into QVariantMap descriptions.
 * PDM revisions 1 and 2 share the PWM flags, input modes and input pins, and differ only in a few
 * current limits and in the caption of output 7. pdmBoardRecord picks one record, and
 * buildPdmDescription copies its first outputsCount and inputsCount entries into parallel lists.
 * decodePdmBoardInfo reads fixed offsets of the board-information payload. dashDescription returns
 * one of two maps that are built once, on the first call.
 */
#include "BoardRecords.h"

#include "ByteIo.h"

#include <QStringList>
#include <QVariantList>

namespace BoardRecords {

namespace {

// Outputs 1..30; the two spare slots at the end stay empty.
constexpr std::array<uint8_t, 32> Rev2Recommended{20, 25, 20, 20, 20, 20, 25, 20, 8, 8, 8, 8, 8, 8, 8,
                                                  8,  8,  8,  8,  8,  8,  8,  8,  8, 8, 8, 8, 8, 15, 15, 0, 0};
// Same layout as the recommended table: index i is output i + 1, and entries 30 and 31 are 0.
constexpr std::array<uint8_t, 32> Rev2Max{25, 30, 25, 25, 25, 25, 30, 25, 10, 10, 10, 10, 10, 10, 10, 10,
                                          10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 25, 25, 0,  0};
// Differs from the revision-2 table only at index 6 (output 7), which is 20 here against 25.
constexpr std::array<uint8_t, 32> Rev1Recommended{20, 25, 20, 20, 20, 20, 20, 20, 8, 8, 8, 8, 8, 8, 8,
                                                  8,  8,  8,  8,  8,  8,  8,  8,  8, 8, 8, 8, 8, 15, 15, 0, 0};
// Against revision 2, output 7 is capped at 25 instead of 30, and outputs 29 and 30 at 20 instead
// of 25.
constexpr std::array<uint8_t, 32> Rev1Max{25, 30, 25, 25, 25, 25, 25, 25, 10, 10, 10, 10, 10, 10, 10, 10,
                                          10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 20, 0,  0};
// Only outputs 29 and 30 (indexes 28 and 29) are marked as able to run PWM.
constexpr std::array<uint8_t, 32> PwmFlags{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0};

// Builds the output pin captions with only the caption of output 7 (index 6) taken from the
// argument. The two spare slots get empty strings, which buildPdmDescription never reads while
// outputsCount is 30.
constexpr std::array<const char *, 32> pinsWithOutput7(const char *pin7)
{
    return {"A-1_10", "A-3_11_12", "A-7_16", "A-9_17", "B-1_10", "B-3_12", pin7,   "B-9_17",
            "A-2",    "A-4",       "A-5",    "A-6",    "A-8",    "A-26",   "A-28", "A-30",
            "A-32",   "A-34",      "B-2",    "B-4",    "B-5",    "B-6",    "B-8",  "B-26",
            "B-28",   "B-30",      "B-32",   "B-34",   "A-18_19", "B-24_25", "",   ""};
}

// Per input, the mode bits named in the header: 7 allows all three modes, 6 analog and pull-up,
// and 4 pull-up only. Only the last input, index 19 (the boot input), has 4.
constexpr std::array<uint8_t, 20> InputModes{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 6, 6, 6, 6, 6, 6, 6, 6, 6, 4};
constexpr std::array<const char *, 20> InputPins{"A-33", "A-22", "B-21", "B-20", "B-19", "B-29", "B-22",
                                                 "B-23", "B-31", "B-33", "B-27", "B-18", "B-13", "B-11",
                                                 "A-15", "A-24", "A-23", "A-27", "A-31", "A-25"};

// Both records declare 30 outputs and 20 inputs, with the boot input at index 19.
constexpr PdmBoardRecord Rev1{30, Rev1Recommended, Rev1Max, PwmFlags, pinsWithOutput7("B-7_16"),
                              20, 19, InputModes,  InputPins};
constexpr PdmBoardRecord Rev2{30, Rev2Recommended, Rev2Max, PwmFlags, pinsWithOutput7("B-7_15_16"),
                              20, 19, InputModes,  InputPins};

// Turns the UTF-8 literals into a QStringList, keeping their order.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *s : items)
        out.append(QString::fromUtf8(s));
    return out;
}

// Builds the dash map for one connector generation. Both branches give 11 analog, 4 frequency and
// 10 DI entries, so the description and pin lists line up index by index.
QVariantMap buildDashDescription(bool newerBoard)
{
    const QStringList analogDescriptions =
        texts({"1 Вход 5В", "2 Вход 5В", "3 Вход 5В", "4 Вход 5В", "5 Вход 5В", "6 Вход 5В",
               "1 Вход(с подтяжкой)", "2 Вход(с подтяжкой)", "3 Вход(с подтяжкой)", "4 Вход(с подтяжкой)",
               "5 Вход(с подтяжкой)"});
    const QStringList analogPins =
        newerBoard ? texts({"23", "22", "31", "21", "30", "29", "34", "33", "32", "25", "24"})
                   : texts({"BR1 - 9 ", "BR1 - 10", "BR1 - 19", "BR1 - 20", "BR1 - 8 ", "BR1 - 7 ", "BR1 - 18",
                            "BR1 - 17", "BR1 - 16", "BR1 - 15", "BR1 - 14"});
    const QStringList freqDescriptions = texts({"1 Вход для датчиков Холла", "2 Вход для индуктивных датчиков",
                                                "3 Вход для индуктивных датчиков", "4 Вход для датчиков Холла"});
    const QStringList freqPins =
        newerBoard ? texts({"13", "16", "8", "5"}) : texts({"G1 - 4", "G1 - 5", "G1 - 6", "G1 - 7"});
    // The older connector has no pins for the last two DI entries; " -- " keeps that list at 10
    // entries, so its indexes still match the newer one.
    const QStringList diPins = newerBoard
                                   ? texts({"13", "16", "8", "5", "28", "11", "3", "12", "4", "20"})
                                   : texts({"G1 - 4", "G1 - 5", "G1 - 6", "G1 - 7", "BR1 - 12", "BR1 - 11",
                                            "BR1 - 2", "BR1 - 1", " -- ", " -- "});

    QVariantMap analog;
    analog.insert(QStringLiteral("description"), analogDescriptions);
    analog.insert(QStringLiteral("pin"), analogPins);
    QVariantMap freq;
    freq.insert(QStringLiteral("description"), freqDescriptions);
    freq.insert(QStringLiteral("pin"), freqPins);
    // Frequency input k maps to input index k, for k from 0 to 3.
    freq.insert(QStringLiteral("inputIndex"), QVariantList{0, 1, 2, 3});
    QVariantMap map;
    map.insert(QStringLiteral("analogInputs"), analog);
    map.insert(QStringLiteral("freqInputs"), freq);
    map.insert(QStringLiteral("DI"), diPins);
    return map;
}

} // namespace

const PdmBoardRecord &pdmBoardRecord(uint8_t revision)
{
    return revision == 1 ? Rev1 : Rev2;
}

const PdmBoardRecord &pdmBoardRev2()
{
    return Rev2;
}

void buildPdmDescription(QVariantMap &target, uint8_t revision)
{
    const PdmBoardRecord &r = pdmBoardRecord(revision);
    target.clear();
    target.insert(QStringLiteral("outputsCount"), int(r.outputsCount));
    target.insert(QStringLiteral("inputsCount"), int(r.inputsCount));
    target.insert(QStringLiteral("bootInputIndex"), int(r.bootInputIndex));

    QVariantList recommended, maxCurrent, pwm, outPins, modes, inPins;
    // The loop is bounded by the slot count as well as by outputsCount, so a count above 32 cannot
    // read past the arrays. With a count of 30, each list gets 30 entries.
    for (int i = 0; i < r.outputsCount && i < PdmBoardRecord::OutputSlots; ++i) {
        recommended.append(int(r.recommendedCurrent[i]));
        maxCurrent.append(int(r.maxCurrent[i]));
        pwm.append(r.isPwm[i] != 0);
        outPins.append(QString::fromUtf8(r.outputPins[i]));
    }
    for (int k = 0; k < r.inputsCount && k < PdmBoardRecord::InputSlots; ++k) {
        modes.append(int(r.availableModes[k]));
        inPins.append(QString::fromUtf8(r.inputPins[k]));
    }
    target.insert(QStringLiteral("outputsRecommendedCurrent"), recommended);
    target.insert(QStringLiteral("outputsMaxCurrent"), maxCurrent);
    target.insert(QStringLiteral("isOutputPwm"), pwm);
    target.insert(QStringLiteral("outputPins"), outPins);
    target.insert(QStringLiteral("inputsAvailableModes"), modes);
    target.insert(QStringLiteral("inputsPins"), inPins);
}

QVariantMap pdmDescription(uint8_t revision)
{
    QVariantMap m;
    buildPdmDescription(m, revision);
    return m;
}

QVariantMap decodePdmBoardInfo(const QByteArray &payload)
{
    // The channel count comes from the revision-2 record whatever board answered, so the list
    // always has 30 entries.
    const int channels = pdmBoardRev2().outputsCount;
    // One size check covers every read below: the farthest field, boardSerial at 144, ends at byte
    // 148, inside 172. A shorter payload still yields 30 offsets, all of them 0.
    const bool present = payload.size() >= PdmBoardInfoMinSize;
    QVariantList offsets;
    for (int i = 0; i < channels; ++i)
        offsets.append(present ? int(ByteIo::i16(payload, 68 + 2 * i)) : 0);
    QVariantMap m;
    m.insert(QStringLiteral("channelsOffsets"), offsets);
    m.insert(QStringLiteral("vBat"), present ? uint(ByteIo::u32(payload, 0)) : 0u);
    m.insert(QStringLiteral("boardVer"), present ? uint(ByteIo::u32(payload, 136)) : 0u);
    m.insert(QStringLiteral("boardOptions"), present ? uint(ByteIo::u32(payload, 140)) : 0u);
    m.insert(QStringLiteral("boardSerial"), present ? uint(ByteIo::u32(payload, 144)) : 0u);
    return m;
}

QVariantMap dashDescription(uint8_t veskoBoardVer)
{
    // These are function-local statics, so each map is built once, on the first call, and
    // afterwards returned as a QVariantMap by value.
    static const QVariantMap newer = buildDashDescription(true);
    static const QVariantMap older = buildDashDescription(false);
    return veskoBoardVer > 3 ? newer : older;
}

} // namespace BoardRecords
