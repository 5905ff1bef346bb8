#pragma once

// One sample of the PDM module channel (203) of a log: the first 336 bytes of the
// PDM's live-data payload. Offsets of the fields the exports read.

namespace PdmLogRecord {
constexpr int Size = 336;
constexpr int BoardTemperature = 4;   // int16, degrees C
constexpr int TotalCurrent = 8;       // uint16, 0.01 A
constexpr int BattVoltage = 10;       // uint16, mV
constexpr int InputsState = 12;       // uint32, bit k = input k + 1
constexpr int OutputsState = 64;      // uint32, bit k = output k + 1
constexpr int OutputsOvercurrent = 68;
constexpr int OutputsFault = 72;
constexpr int OutputsCurrent = 108;   // 32 x uint16, 0.01 A
constexpr int PwmDuties = 172;        // 32 x uint8, percent
constexpr int Inputs = 20;            // inputs exported
constexpr int Outputs = 30;
} // namespace PdmLogRecord
