/*
 * Maps one user CAN digital input to its slot in a settings block at a given offset. The slot
 * holds the name field, a packed flag byte at 32, the frame ID in the upper six bits of byte 33,
 * and the data mask and byte index at 34 and 35. loadFromStruct and saveToStruct mirror each
 * other.
 */
#include "UserCanDigitalInput.h"

#include "ByteIo.h"

UserCanDigitalInput::UserCanDigitalInput(QObject *parent) : QObject(parent) {}

void UserCanDigitalInput::reset()
{
    m_inputName.clear();
    m_canInMessageIndex = 0;
    m_isInputEnabled = m_isSetupByMask = m_isResetOnTimeout = m_isSetOnTimeout = false;
    m_frameId = m_dataMask = m_dataByteIndex = 0;
}

void UserCanDigitalInput::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    using namespace ByteIo;
    m_inputName = readUtf8Field(block, offset, NameField);
    // The low nibble is the message index and bits 4 to 7 are the four flags. Example: 0x35 gives
    // index 5, enabled, and set up by mask.
    const uint8_t b32 = u8(block, offset + 32);
    m_canInMessageIndex = b32 & 0x0F;
    m_isInputEnabled = b32 & 0x10;
    m_isSetupByMask = b32 & 0x20;
    m_isResetOnTimeout = b32 & 0x40;
    m_isSetOnTimeout = b32 & 0x80;
    m_frameId = u8(block, offset + 33) >> 2;
    m_dataMask = u8(block, offset + 34);
    m_dataByteIndex = u8(block, offset + 35);
    emit dataChanged();
}

void UserCanDigitalInput::saveToStruct(QByteArray &block, qsizetype offset) const
{
    using namespace ByteIo;
    writeUtf8Field(block, offset, NameField, m_inputName);
    setU8(block, offset + 32,
          uint8_t((m_canInMessageIndex & 0x0F) | (m_isInputEnabled ? 0x10 : 0) | (m_isSetupByMask ? 0x20 : 0)
                  | (m_isResetOnTimeout ? 0x40 : 0) | (m_isSetOnTimeout ? 0x80 : 0)));
    // The low two bits of byte 33 are read back and kept, so saving replaces only the six frame ID
    // bits.
    const uint8_t kept = u8(block, offset + 33) & 0x03; // reserved bits
    setU8(block, offset + 33, uint8_t(((m_frameId & 0x3F) << 2) | kept));
    setU8(block, offset + 34, m_dataMask);
    setU8(block, offset + 35, m_dataByteIndex);
}
