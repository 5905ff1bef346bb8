/*
 * Holds one data field of a user CAN transmit message as QML-visible properties and maps it to a
 * 12-byte record. The record holds two channel bytes, then a bit-packed word with size, position
 * and format flags, then four signed 16-bit values. The owning message loads and saves its fields
 * in sequence, and every property notifies through the shared dataChanged signal.
 */
#pragma once

// One data field of a user CAN transmit message (12-byte record).

#include "FieldAssign.h"

#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class UserOutCanMessageData : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(uint8_t inChannelType READ inChannelType WRITE setInChannelType NOTIFY dataChanged)
    Q_PROPERTY(uint8_t inChannel READ inChannel WRITE setInChannel NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataSize READ dataSize WRITE setDataSize NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataByteIndex READ dataByteIndex WRITE setDataByteIndex NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataBitIndex READ dataBitIndex WRITE setDataBitIndex NOTIFY dataChanged)
    Q_PROPERTY(uint8_t configBits READ configBits WRITE setConfigBits NOTIFY dataChanged)
    Q_PROPERTY(bool isSignedValue READ isSignedValue WRITE setIsSignedValue NOTIFY dataChanged)
    Q_PROPERTY(bool isSwapBytes READ isSwapBytes WRITE setIsSwapBytes NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueOffset READ dataValueOffset WRITE setDataValueOffset NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueMultiplier READ dataValueMultiplier WRITE setDataValueMultiplier NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueDivider READ dataValueDivider WRITE setDataValueDivider NOTIFY dataChanged)
    Q_PROPERTY(int16_t constantData READ constantData WRITE setConstantData NOTIFY dataChanged)
public:
    // Two channel bytes, one packed 16-bit word and four 16-bit values make 2 + 2 + 8 = 12 bytes.
    static constexpr int RecordSize = 12;

    explicit UserOutCanMessageData(QObject *parent = nullptr);

    // Every property here notifies through dataChanged, so a change to one of them re-evaluates
    // all bindings on this field.
    VESKO_MEMBER_PROPERTY(uint8_t, inChannelType, setInChannelType, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, inChannel, setInChannel, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, dataSize, setDataSize, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, dataByteIndex, setDataByteIndex, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, dataBitIndex, setDataBitIndex, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, configBits, setConfigBits, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSignedValue, setIsSignedValue, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSwapBytes, setIsSwapBytes, dataChanged)
    VESKO_MEMBER_PROPERTY(int16_t, dataValueOffset, setDataValueOffset, dataChanged)
    VESKO_MEMBER_PROPERTY(int16_t, dataValueMultiplier, setDataValueMultiplier, dataChanged)
    VESKO_MEMBER_PROPERTY(int16_t, dataValueDivider, setDataValueDivider, dataChanged)
    VESKO_MEMBER_PROPERTY(int16_t, constantData, setConstantData, dataChanged)

    // Record I/O; the caller checks the bounds. The load emits dataChanged once.
    void loadFromStruct(const QByteArray &block, qsizetype offset);
    // Unlike the message-level saves, this one rewrites all 12 bytes of its record and keeps
    // nothing the block held.
    void saveToStruct(QByteArray &block, qsizetype offset) const;

public slots:
    // All twelve values 0. No signal.
    void reset();

signals:
    void dataChanged();

private:
    uint8_t m_inChannelType = 0;
    uint8_t m_inChannel = 0;
    // Only the low four bits of this value and the next two survive a save, which limits each to
    // 0-15.
    uint8_t m_dataSize = 0;
    uint8_t m_dataByteIndex = 0;
    uint8_t m_dataBitIndex = 0;
    // Only two bits are stored, so the range is 0-3.
    uint8_t m_configBits = 0;
    bool m_isSignedValue = false;
    bool m_isSwapBytes = false;
    // These four are stored as signed 16-bit words at record bytes 4, 6, 8 and 10, in this order.
    int16_t m_dataValueOffset = 0;
    int16_t m_dataValueMultiplier = 0;
    int16_t m_dataValueDivider = 0;
    int16_t m_constantData = 0;
};
