#pragma once

// One user CAN analog input of the dash (20-byte record), slot k feeding sensor k
// (k < 32) or user sensor 100 + k - 32: the channel, the destination and the analog
// table in bytes 0-3, the CAN decoding from byte 4.

#include "CanAnalogDecoding.h"

class VeskoUserCanAnalogInput : public CanAnalogDecoding
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(uint8_t inChannelType READ inChannelType WRITE setInChannelType NOTIFY dataChanged)
    Q_PROPERTY(uint8_t inChannel READ inChannel WRITE setInChannel NOTIFY dataChanged)
    Q_PROPERTY(uint8_t destinationSensId READ destinationSensId WRITE setDestinationSensId NOTIFY dataChanged)
    Q_PROPERTY(uint8_t analogTableId READ analogTableId WRITE setAnalogTableId NOTIFY dataChanged)
public:
    static constexpr int RecordSize = 20;
    static constexpr int DecodingOffset = 4;

    explicit VeskoUserCanAnalogInput(QObject *parent = nullptr) : CanAnalogDecoding(parent) {}

    VESKO_MEMBER_PROPERTY(uint8_t, inChannelType, setInChannelType, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, inChannel, setInChannel, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, destinationSensId, setDestinationSensId, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, analogTableId, setAnalogTableId, dataChanged)

    // Record I/O; the caller checks the bounds. The load emits dataChanged once; the
    // save keeps reserved bytes 7-9.
    void loadFromStruct(const QByteArray &block, qsizetype offset);
    void saveToStruct(QByteArray &block, qsizetype offset) const;

public slots:
    // All 18 values 0. No signal.
    void reset();

private:
    uint8_t m_inChannelType = 0;
    uint8_t m_inChannel = 0;
    uint8_t m_destinationSensId = 0;
    uint8_t m_analogTableId = 0;
};
