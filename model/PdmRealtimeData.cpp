/*
 * Decodes each 400-byte live-data payload into fixed-length members and exposes them through
 * setters that check for a change. loadFromPayload writes the members directly and signals once,
 * so QML sees one dataChanged per payload rather than one per field. reset zeroes the values the
 * same way.
 */
#include "PdmRealtimeData.h"

#include "ByteIo.h"
#include "FieldAssign.h"

namespace {

// Offsets in the live-data payload.
constexpr int SerialOffset = 0, BoardTempOffset = 4, StmTempOffset = 6, TotalCurrentOffset = 8;
// ADC values are 24 16-bit words at 16..63, ending where the output state word starts at 64.
constexpr int BattVoltageOffset = 10, InputsStateOffset = 12, AdcOffset = 16;
// Retries are 32 bytes at 76..107, and currents are 32 words at 108..171.
constexpr int OutputsStateOffset = 64, OvercurrentOffset = 68, FaultOffset = 72, RetriesOffset = 76;
// Duties take 172..203, which leaves 204..207 unread; the 8 function words fill 208..239.
constexpr int OutputsCurrentOffset = 108, PwmDutiesOffset = 172, FunctionsStateOffset = 208;
// Counters fill 240..271, and the 16 CAN analog words fill 280..311.
constexpr int CountersOffset = 240, PdmFlagsOffset = 272, CanDiOffset = 276, CanAiOffset = 280;
// The 32 ECU words fill 336..399, ending at the payload's last byte.
constexpr int EcuOffset = 336; // bytes 312..335 are not read

// Reads list.size() values of sizeof(T) bytes each, so the length set in the constructor decides
// the count. For example, entry i of m_outputsCurrent comes from offset 108 + 2 * i.
template <typename T>
void readList(QList<T> &list, const QByteArray &payload, int offset)
{
    for (int i = 0; i < list.size(); ++i)
        list[i] = ByteIo::get<T>(payload, offset + int(sizeof(T)) * i);
}

} // namespace

PdmRealtimeData::PdmRealtimeData(QObject *parent)
    : QObject(parent), m_tic124AdcValues(Inputs, 0), m_outputsRetriesDone(Outputs, 0), m_outputsCurrent(Outputs, 0),
      m_pwmDuties(Outputs, 0), m_functionsState(FunctionWords, 0), m_countersValue(Counters, 0),
      m_pdmCAN_AI(CanAnalogInputs, 0), m_ecuSensors(EcuSensors, 0)
{
}

// Converts the QML-facing argument to the stored type, then emits dataChanged only when
// FieldAssign::assign returns true.
#define VESKO_LIVE_SETTER(Setter, member, Arg, Held)                                               \
    void PdmRealtimeData::Setter(Arg v)                                                            \
    {                                                                                              \
        if (FieldAssign::assign(member, Held(v)))                                                  \
            emit dataChanged();                                                                    \
    }

VESKO_LIVE_SETTER(setPdmSerialNumber, m_pdmSerialNumber, uint, uint32_t)
VESKO_LIVE_SETTER(setBoardTemperature, m_boardTemperature, int, int16_t)
VESKO_LIVE_SETTER(setStmTemperature, m_stmTemperature, int, int16_t)
VESKO_LIVE_SETTER(setTotalCurrent, m_totalCurrent, uint, uint16_t)
VESKO_LIVE_SETTER(setBattVoltage, m_battVoltage, uint, uint16_t)
VESKO_LIVE_SETTER(setInputsState, m_inputsState, uint, uint32_t)
VESKO_LIVE_SETTER(setOutputsState, m_outputsState, uint, uint32_t)
VESKO_LIVE_SETTER(setOutputsOvercurrentFlags, m_outputsOvercurrentFlags, uint, uint32_t)
VESKO_LIVE_SETTER(setOutputsFaultFlags, m_outputsFaultFlags, uint, uint32_t)
VESKO_LIVE_SETTER(setPdmFlags, m_pdmFlags, uint, uint32_t)
VESKO_LIVE_SETTER(setPdmCAN_DI, m_pdmCAN_DI, uint, uint32_t)

#undef VESKO_LIVE_SETTER

// Lists keep the length the constructor gave them: another length is refused.
#define VESKO_LIVE_LIST_SETTER(Setter, member, Type)                                               \
    void PdmRealtimeData::Setter(const Type &v)                                                    \
    {                                                                                              \
        if (FieldAssign::assignFixed(member, v))                                                   \
            emit dataChanged();                                                                    \
    }

VESKO_LIVE_LIST_SETTER(setTic124AdcValues, m_tic124AdcValues, QList<uint16_t>)
VESKO_LIVE_LIST_SETTER(setOutputsRetriesDone, m_outputsRetriesDone, QList<uint8_t>)
VESKO_LIVE_LIST_SETTER(setOutputsCurrent, m_outputsCurrent, QList<uint16_t>)
VESKO_LIVE_LIST_SETTER(setPwmDuties, m_pwmDuties, QList<uint8_t>)
VESKO_LIVE_LIST_SETTER(setFunctionsState, m_functionsState, QList<uint32_t>)
VESKO_LIVE_LIST_SETTER(setCountersValue, m_countersValue, QList<uint8_t>)
VESKO_LIVE_LIST_SETTER(setPdmCAN_AI, m_pdmCAN_AI, QList<int>)
VESKO_LIVE_LIST_SETTER(setEcuSensors, m_ecuSensors, QList<int16_t>)

#undef VESKO_LIVE_LIST_SETTER

bool PdmRealtimeData::loadFromPayload(const QByteArray &p)
{
    // Only an exact size is accepted, so every fixed offset below lies inside the payload.
    if (p.size() != PayloadSize)
        return false;
    using namespace ByteIo;
    // Members are set directly rather than through the setters, so no signal fires until the
    // single one at the end.
    m_pdmSerialNumber = u32(p, SerialOffset);
    m_boardTemperature = i16(p, BoardTempOffset);
    m_stmTemperature = i16(p, StmTempOffset);
    m_totalCurrent = u16(p, TotalCurrentOffset);
    m_battVoltage = u16(p, BattVoltageOffset);
    m_inputsState = u32(p, InputsStateOffset);
    readList(m_tic124AdcValues, p, AdcOffset);
    m_outputsState = u32(p, OutputsStateOffset);
    m_outputsOvercurrentFlags = u32(p, OvercurrentOffset);
    m_outputsFaultFlags = u32(p, FaultOffset);
    readList(m_outputsRetriesDone, p, RetriesOffset);
    readList(m_outputsCurrent, p, OutputsCurrentOffset);
    readList(m_pwmDuties, p, PwmDutiesOffset);
    readList(m_functionsState, p, FunctionsStateOffset);
    readList(m_countersValue, p, CountersOffset);
    m_pdmFlags = u32(p, PdmFlagsOffset);
    m_pdmCAN_DI = u32(p, CanDiOffset);
    // readList cannot be used here because the members are int while the payload holds 16-bit
    // signed values. Each value is therefore read with i16 at a 2-byte stride.
    for (int i = 0; i < m_pdmCAN_AI.size(); ++i)
        m_pdmCAN_AI[i] = i16(p, CanAiOffset + 2 * i);
    readList(m_ecuSensors, p, EcuOffset);
    emit dataChanged();
    return true;
}

// Emits once, even when every value was already zero.
void PdmRealtimeData::reset()
{
    m_pdmSerialNumber = 0;
    m_boardTemperature = m_stmTemperature = 0;
    m_totalCurrent = m_battVoltage = 0;
    m_inputsState = 0;
    m_outputsState = m_outputsOvercurrentFlags = m_outputsFaultFlags = 0;
    m_pdmFlags = m_pdmCAN_DI = 0;
    m_tic124AdcValues.fill(0);
    m_outputsRetriesDone.fill(0);
    m_outputsCurrent.fill(0);
    m_pwmDuties.fill(0);
    m_functionsState.fill(0);
    m_countersValue.fill(0);
    m_pdmCAN_AI.fill(0);
    emit dataChanged();
}

bool PdmRealtimeData::getFuncState(uint8_t f)
{
    // For example, f = 37 reads word 1 and returns its bit 5.
    const uint32_t word = m_functionsState.value(f / 32);
    return (word >> (f % 32)) & 1u;
}
