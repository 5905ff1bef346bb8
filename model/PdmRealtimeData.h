/*
 * Qt object holding the latest live PDM values for QML, with each property notifying dataChanged.
 * Scalars are stored in their payload widths and widened to int or uint when read. The lists keep
 * the lengths the constructor gives them, and those lengths also set how many values
 * loadFromPayload reads. Setters emit only on a change, whereas loadFromPayload and reset write
 * every field they cover and emit once.
 */
#pragma once

// The PDM's live values as the live-state page shows them, filled from each
// 400-byte live-data payload: the 336-byte live record followed by 32 ECU values.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class PdmRealtimeData : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(uint pdmSerialNumber READ pdmSerialNumber WRITE setPdmSerialNumber NOTIFY dataChanged)
    Q_PROPERTY(int boardTemperature READ boardTemperature WRITE setBoardTemperature NOTIFY dataChanged)
    Q_PROPERTY(int stmTemperature READ stmTemperature WRITE setStmTemperature NOTIFY dataChanged)
    Q_PROPERTY(uint totalCurrent READ totalCurrent WRITE setTotalCurrent NOTIFY dataChanged)
    Q_PROPERTY(uint battVoltage READ battVoltage WRITE setBattVoltage NOTIFY dataChanged)
    Q_PROPERTY(uint inputsState READ inputsState WRITE setInputsState NOTIFY dataChanged)
    Q_PROPERTY(QList<uint16_t> tic124AdcValues READ tic124AdcValues WRITE setTic124AdcValues NOTIFY dataChanged)
    Q_PROPERTY(uint outputsState READ outputsState WRITE setOutputsState NOTIFY dataChanged)
    Q_PROPERTY(uint outputsOvercurrentFlags READ outputsOvercurrentFlags WRITE setOutputsOvercurrentFlags NOTIFY dataChanged)
    Q_PROPERTY(uint outputsFaultFlags READ outputsFaultFlags WRITE setOutputsFaultFlags NOTIFY dataChanged)
    Q_PROPERTY(QList<uint8_t> outputsRetriesDone READ outputsRetriesDone WRITE setOutputsRetriesDone NOTIFY dataChanged)
    Q_PROPERTY(QList<uint16_t> outputsCurrent READ outputsCurrent WRITE setOutputsCurrent NOTIFY dataChanged)
    Q_PROPERTY(QList<uint8_t> pwmDuties READ pwmDuties WRITE setPwmDuties NOTIFY dataChanged)
    Q_PROPERTY(QList<uint32_t> functionsState READ functionsState WRITE setFunctionsState NOTIFY dataChanged)
    Q_PROPERTY(QList<uint8_t> countersValue READ countersValue WRITE setCountersValue NOTIFY dataChanged)
    Q_PROPERTY(uint pdmFlags READ pdmFlags WRITE setPdmFlags NOTIFY dataChanged)
    Q_PROPERTY(uint pdmCAN_DI READ pdmCAN_DI WRITE setPdmCAN_DI NOTIFY dataChanged)
    Q_PROPERTY(QList<int> pdmCAN_AI READ pdmCAN_AI WRITE setPdmCAN_AI NOTIFY dataChanged)
    Q_PROPERTY(QList<int16_t> ecuSensors READ ecuSensors WRITE setEcuSensors NOTIFY dataChanged)
public:
    static constexpr int PayloadSize = 400;
    // The ECU values start here: 400 - 336 = 64 bytes, which is 32 16-bit values.
    static constexpr int RecordSize = 336; // the live record proper, without the ECU values
    // These counts size the lists: 24 ADC words, 32 entries per output list, 8 * 32 = 256 function
    // bits and 32 counter bytes.
    static constexpr int Inputs = 24, Outputs = 32, FunctionWords = 8, Counters = 32;
    // 16 CAN analog values at 2 bytes each, and 32 ECU values.
    static constexpr int CanAnalogInputs = 16, EcuSensors = 32;

    // Sizes every list from the constants above, with all entries zero.
    explicit PdmRealtimeData(QObject *parent = nullptr);

    uint pdmSerialNumber() const { return m_pdmSerialNumber; }
    // An argument wider than the stored field is narrowed by the setter's cast before the
    // comparison.
    void setPdmSerialNumber(uint v);
    // Stored as int16_t, so signed readings come back as negative ints.
    int boardTemperature() const { return m_boardTemperature; }
    void setBoardTemperature(int v);
    int stmTemperature() const { return m_stmTemperature; }
    void setStmTemperature(int v);
    uint totalCurrent() const { return m_totalCurrent; }
    void setTotalCurrent(uint v);
    uint battVoltage() const { return m_battVoltage; }
    void setBattVoltage(uint v);
    uint inputsState() const { return m_inputsState; }
    void setInputsState(uint v);
    QList<uint16_t> tic124AdcValues() const { return m_tic124AdcValues; }
    // A list of any length other than 24 is refused.
    void setTic124AdcValues(const QList<uint16_t> &v);
    uint outputsState() const { return m_outputsState; }
    void setOutputsState(uint v);
    uint outputsOvercurrentFlags() const { return m_outputsOvercurrentFlags; }
    void setOutputsOvercurrentFlags(uint v);
    uint outputsFaultFlags() const { return m_outputsFaultFlags; }
    void setOutputsFaultFlags(uint v);
    QList<uint8_t> outputsRetriesDone() const { return m_outputsRetriesDone; }
    void setOutputsRetriesDone(const QList<uint8_t> &v);
    QList<uint16_t> outputsCurrent() const { return m_outputsCurrent; }
    void setOutputsCurrent(const QList<uint16_t> &v);
    QList<uint8_t> pwmDuties() const { return m_pwmDuties; }
    void setPwmDuties(const QList<uint8_t> &v);
    QList<uint32_t> functionsState() const { return m_functionsState; }
    void setFunctionsState(const QList<uint32_t> &v);
    QList<uint8_t> countersValue() const { return m_countersValue; }
    void setCountersValue(const QList<uint8_t> &v);
    uint pdmFlags() const { return m_pdmFlags; }
    void setPdmFlags(uint v);
    uint pdmCAN_DI() const { return m_pdmCAN_DI; }
    void setPdmCAN_DI(uint v);
    // Read from 16-bit signed payload values, but held as int for QML.
    QList<int> pdmCAN_AI() const { return m_pdmCAN_AI; }
    void setPdmCAN_AI(const QList<int> &v);
    QList<int16_t> ecuSensors() const { return m_ecuSensors; }
    void setEcuSensors(const QList<int16_t> &v);

    // Copies every field of a live-data payload into its property and emits
    // dataChanged once. A payload of any other size than 400 bytes is refused.
    bool loadFromPayload(const QByteArray &payload);

public slots:
    // Every value 0, list lengths kept; the ECU values stay as last received.
    void reset();
    // State of logic function f (0..255): bit f % 32 of functionsState[f / 32].
    bool getFuncState(uint8_t f);

signals:
    // Emitted by each setter that changes a value, once per accepted payload and once per reset.
    void dataChanged();

private:
    // Payload bytes 0..3.
    uint32_t m_pdmSerialNumber = 0;
    // Bytes 4..5, signed.
    int16_t m_boardTemperature = 0;
    // Bytes 6..7, signed.
    int16_t m_stmTemperature = 0;
    // Bytes 8..9.
    uint16_t m_totalCurrent = 0;
    // Bytes 10..11.
    uint16_t m_battVoltage = 0;
    // Bytes 12..15.
    uint32_t m_inputsState = 0;
    // Bytes 16..63, one word per input.
    QList<uint16_t> m_tic124AdcValues;
    // Bytes 64..67.
    uint32_t m_outputsState = 0;
    // Bytes 68..71.
    uint32_t m_outputsOvercurrentFlags = 0;
    // Bytes 72..75.
    uint32_t m_outputsFaultFlags = 0;
    // One retry count per output, starting at 76.
    QList<uint8_t> m_outputsRetriesDone;
    QList<uint16_t> m_outputsCurrent;
    // One duty byte per output, starting at 172.
    QList<uint8_t> m_pwmDuties;
    QList<uint32_t> m_functionsState;
    // One byte per counter, starting at 240.
    QList<uint8_t> m_countersValue;
    // Bytes 272..275.
    uint32_t m_pdmFlags = 0;
    // Bytes 276..279.
    uint32_t m_pdmCAN_DI = 0;
    QList<int> m_pdmCAN_AI;
    // Bytes 336..399.
    QList<int16_t> m_ecuSensors;
};
