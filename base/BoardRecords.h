#pragma once

// Built-in descriptions of the boards: the PDM board revisions (outputs, currents,
// PWM capability, pins, input modes) and the dash input pins by board version,
// plus the decoder of the PDM's board-information payload. Plain constant data,
// usable without the kernel.

#include <QByteArray>
#include <QVariantMap>
#include <array>
#include <cstdint>

namespace BoardRecords {

struct PdmBoardRecord
{
    static constexpr int OutputSlots = 32;
    static constexpr int InputSlots = 20;

    uint8_t outputsCount;
    std::array<uint8_t, OutputSlots> recommendedCurrent; // A; entries past the count are 0
    std::array<uint8_t, OutputSlots> maxCurrent;         // A
    std::array<uint8_t, OutputSlots> isPwm;              // 1: the output can run PWM
    std::array<const char *, OutputSlots> outputPins;    // connector pin captions
    uint8_t inputsCount;
    uint8_t bootInputIndex; // the service input, whose name cannot be edited
    std::array<uint8_t, InputSlots> availableModes; // Tic124ModesBits: pull-down 0, analog 1, pull-up 2
    std::array<const char *, InputSlots> inputPins;
};

// Revision 1 for revision 1, revision 2 for any other value (0: no PDM has answered).
const PdmBoardRecord &pdmBoardRecord(uint8_t revision);
// The revision-2 record, which the output defaults, the board-information decoder
// and the log export read directly.
const PdmBoardRecord &pdmBoardRev2();

// Fills `target` (emptied first) with the description map of the record chosen by
// `revision`: outputsCount, inputsCount, bootInputIndex, outputsRecommendedCurrent,
// outputsMaxCurrent, isOutputPwm, outputPins, inputsAvailableModes, inputsPins.
void buildPdmDescription(QVariantMap &target, uint8_t revision);
QVariantMap pdmDescription(uint8_t revision);

// The board-information payload read as far as this program interprets it.
constexpr int PdmBoardInfoMinSize = 172;
// A map with channelsOffsets (30 signed values), vBat, boardVer, boardOptions and
// boardSerial; all zeros for a payload shorter than 172 bytes.
QVariantMap decodePdmBoardInfo(const QByteArray &payload);

// The dash input description: analogInputs {description, pin}, freqInputs
// {description, pin, inputIndex} and DI (pins). Board versions above 3 have the
// newer connector; 0..3 the older one.
QVariantMap dashDescription(uint8_t veskoBoardVer);

} // namespace BoardRecords
