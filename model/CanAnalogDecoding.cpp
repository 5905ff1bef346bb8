/*
 * Converts the 16-byte CAN analog decoding record to and from the object's fields. readDecoding
 * unpacks the data byte index, the packed flag word and five 16-bit values; writeDecoding packs
 * them back at the same offsets; resetDecoding clears them. Neither method touches bytes 3..5, so
 * reading a block and then writing it back keeps them as they were.
 */
#include "CanAnalogDecoding.h"

#include "ByteIo.h"

using namespace ByteIo;

void CanAnalogDecoding::readDecoding(const QByteArray &block, qsizetype offset)
{
    m_dataByteIndex = u8(block, offset);
    const uint16_t w = u16(block, offset + 1);
    // The id is bits 0-5. For example, w = 0x1A45 gives frame id 5, enabled set (0x40), swap bytes
    // (0x200) and 16-bit (0x800) set, and message index 1.
    m_frameId = uint8_t(w & 0x3F);
    m_isInputEnabled = w & (1u << 6);
    m_isSetupByMask = w & (1u << 7);
    m_isSetValueOnTimeout = w & (1u << 8);
    m_isSwapBytes = w & (1u << 9);
    m_isSignedValue = w & (1u << 10);
    m_isSize16Bit = w & (1u << 11);
    // The top four bits give an index of 0..15.
    m_canInMessageIndex = uint8_t(w >> 12);
    m_dataMask = u16(block, offset + 6);
    m_dataValueOnTimeout = i16(block, offset + 8);
    m_dataValueOffset = i16(block, offset + 10);
    m_dataValueMultiplier = i16(block, offset + 12);
    m_dataValueDivider = i16(block, offset + 14);
}

void CanAnalogDecoding::writeDecoding(QByteArray &block, qsizetype offset) const
{
    setU8(block, offset, m_dataByteIndex);
    // The frame id and message index are masked so an oversized value cannot spill into the flag
    // bits; a frame id of 70 (0x46) is written as 6.
    const uint16_t w = uint16_t((m_frameId & 0x3Fu) | (m_isInputEnabled ? 1u << 6 : 0)
                                | (m_isSetupByMask ? 1u << 7 : 0) | (m_isSetValueOnTimeout ? 1u << 8 : 0)
                                | (m_isSwapBytes ? 1u << 9 : 0) | (m_isSignedValue ? 1u << 10 : 0)
                                | (m_isSize16Bit ? 1u << 11 : 0) | ((m_canInMessageIndex & 0xFu) << 12));
    // Offsets 3..5 are skipped, so the block's reserved bytes survive.
    setU16(block, offset + 1, w);
    setU16(block, offset + 6, m_dataMask);
    setI16(block, offset + 8, m_dataValueOnTimeout);
    setI16(block, offset + 10, m_dataValueOffset);
    setI16(block, offset + 12, m_dataValueMultiplier);
    setI16(block, offset + 14, m_dataValueDivider);
}

void CanAnalogDecoding::resetDecoding(int16_t multiplierAndDivider)
{
    // The fields are assigned directly, not through the setters, so dataChanged stays silent as
    // promised.
    m_dataByteIndex = m_frameId = 0;
    m_isInputEnabled = m_isSetupByMask = m_isSetValueOnTimeout = false;
    m_isSwapBytes = m_isSignedValue = m_isSize16Bit = false;
    m_canInMessageIndex = 0;
    m_dataMask = 0;
    m_dataValueOnTimeout = m_dataValueOffset = 0;
    m_dataValueMultiplier = m_dataValueDivider = multiplierAndDivider;
}
