/*
 * Implements the data-field record. reset zeroes every value, and load and save map the members
 * onto a 12-byte record in which six values are bit-packed into one 16-bit word.
 */
#include "UserOutCanMessageData.h"

#include "ByteIo.h"

UserOutCanMessageData::UserOutCanMessageData(QObject *parent) : QObject(parent) {}

void UserOutCanMessageData::reset()
{
    m_inChannelType = m_inChannel = 0;
    m_dataSize = m_dataByteIndex = m_dataBitIndex = m_configBits = 0;
    m_isSignedValue = m_isSwapBytes = false;
    m_dataValueOffset = m_dataValueMultiplier = m_dataValueDivider = m_constantData = 0;
}

void UserOutCanMessageData::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    using namespace ByteIo;
    m_inChannelType = u8(block, offset);
    m_inChannel = u8(block, offset + 1);
    // Word layout: bits 0-3 data size, 4-7 byte index, 8-11 bit index, 12-13 config bits, 14
    // signed, 15 swap bytes.
    const uint16_t w = u16(block, offset + 2);
    m_dataSize = uint8_t(w & 0xF);
    m_dataByteIndex = uint8_t((w >> 4) & 0xF);
    m_dataBitIndex = uint8_t((w >> 8) & 0xF);
    m_configBits = uint8_t((w >> 12) & 0x3);
    m_isSignedValue = w & (1u << 14);
    m_isSwapBytes = w & (1u << 15);
    m_dataValueOffset = i16(block, offset + 4);
    m_dataValueMultiplier = i16(block, offset + 6);
    m_dataValueDivider = i16(block, offset + 8);
    m_constantData = i16(block, offset + 10);
    emit dataChanged();
}

void UserOutCanMessageData::saveToStruct(QByteArray &block, qsizetype offset) const
{
    using namespace ByteIo;
    setU8(block, offset, m_inChannelType);
    setU8(block, offset + 1, m_inChannel);
    // Values wider than their field are cut by the masks. Size 8, byte 1, bit 2 and signed pack to
    // 0x4218, while a size of 17 would save as 1.
    const uint16_t w = uint16_t((m_dataSize & 0xFu) | ((m_dataByteIndex & 0xFu) << 4)
                                | ((m_dataBitIndex & 0xFu) << 8) | ((m_configBits & 0x3u) << 12)
                                | (m_isSignedValue ? 1u << 14 : 0) | (m_isSwapBytes ? 1u << 15 : 0));
    setU16(block, offset + 2, w);
    setI16(block, offset + 4, m_dataValueOffset);
    setI16(block, offset + 6, m_dataValueMultiplier);
    setI16(block, offset + 8, m_dataValueDivider);
    setI16(block, offset + 10, m_constantData);
}
