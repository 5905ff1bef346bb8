#pragma once

// How a user CAN analog input of the dash or the PDM reads its value out of a
// received frame: the 16 bytes the two records share, from the data byte index on
//   +0      data byte index
//   +1..2   frame id (bits 0-5), enabled, by mask, value on time-out, swap bytes,
//           signed, 16-bit, receive message index (bits 12-15)
//   +3..5   reserved (kept)
//   +6      mask, +8 value on time-out, +10 offset, +12 multiplier, +14 divider
// The device classes add what stands before (the dash's channel and destination, the
// PDM's name).

#include "FieldAssign.h"

#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class CanAnalogDecoding : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(uint8_t dataByteIndex READ dataByteIndex WRITE setDataByteIndex NOTIFY dataChanged)
    Q_PROPERTY(uint8_t frameId READ frameId WRITE setFrameId NOTIFY dataChanged)
    Q_PROPERTY(bool isInputEnabled READ isInputEnabled WRITE setIsInputEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool isSetupByMask READ isSetupByMask WRITE setIsSetupByMask NOTIFY dataChanged)
    Q_PROPERTY(bool isSetValueOnTimeout READ isSetValueOnTimeout WRITE setIsSetValueOnTimeout NOTIFY dataChanged)
    Q_PROPERTY(bool isSwapBytes READ isSwapBytes WRITE setIsSwapBytes NOTIFY dataChanged)
    Q_PROPERTY(bool isSignedValue READ isSignedValue WRITE setIsSignedValue NOTIFY dataChanged)
    Q_PROPERTY(bool isSize16Bit READ isSize16Bit WRITE setIsSize16Bit NOTIFY dataChanged)
    Q_PROPERTY(uint8_t canInMessageIndex READ canInMessageIndex WRITE setCanInMessageIndex NOTIFY dataChanged)
    Q_PROPERTY(uint16_t dataMask READ dataMask WRITE setDataMask NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueOnTimeout READ dataValueOnTimeout WRITE setDataValueOnTimeout NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueOffset READ dataValueOffset WRITE setDataValueOffset NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueMultiplier READ dataValueMultiplier WRITE setDataValueMultiplier NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueDivider READ dataValueDivider WRITE setDataValueDivider NOTIFY dataChanged)
public:
    static constexpr int Size = 16;

    VESKO_MEMBER_PROPERTY(uint8_t, dataByteIndex, setDataByteIndex, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, frameId, setFrameId, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isInputEnabled, setIsInputEnabled, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSetupByMask, setIsSetupByMask, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSetValueOnTimeout, setIsSetValueOnTimeout, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSwapBytes, setIsSwapBytes, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSignedValue, setIsSignedValue, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSize16Bit, setIsSize16Bit, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, canInMessageIndex, setCanInMessageIndex, dataChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, dataMask, setDataMask, dataChanged)
    VESKO_MEMBER_PROPERTY(int16_t, dataValueOnTimeout, setDataValueOnTimeout, dataChanged)
    VESKO_MEMBER_PROPERTY(int16_t, dataValueOffset, setDataValueOffset, dataChanged)
    VESKO_MEMBER_PROPERTY(int16_t, dataValueMultiplier, setDataValueMultiplier, dataChanged)
    VESKO_MEMBER_PROPERTY(int16_t, dataValueDivider, setDataValueDivider, dataChanged)

signals:
    void dataChanged();

protected:
    explicit CanAnalogDecoding(QObject *parent) : QObject(parent) {}

    // The 16 bytes at `offset`; the caller checks the bounds and emits dataChanged.
    void readDecoding(const QByteArray &block, qsizetype offset);
    void writeDecoding(QByteArray &block, qsizetype offset) const;
    // Every value 0 but the multiplier and the divider. No signal.
    void resetDecoding(int16_t multiplierAndDivider);

private:
    uint8_t m_dataByteIndex = 0;
    uint8_t m_frameId = 0;
    bool m_isInputEnabled = false;
    bool m_isSetupByMask = false;
    bool m_isSetValueOnTimeout = false;
    bool m_isSwapBytes = false;
    bool m_isSignedValue = false;
    bool m_isSize16Bit = false;
    uint8_t m_canInMessageIndex = 0;
    uint16_t m_dataMask = 0;
    int16_t m_dataValueOnTimeout = 0;
    int16_t m_dataValueOffset = 0;
    int16_t m_dataValueMultiplier = 0;
    int16_t m_dataValueDivider = 0;
};
