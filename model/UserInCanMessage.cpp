/*
 * Implements the receive-message record: reset restores the numbered default, loadFromStruct
 * unpacks an 8-byte record into the members, and saveToStruct packs them back.
 */
#include "UserInCanMessage.h"

#include "ByteIo.h"

UserInCanMessage::UserInCanMessage(QObject *parent, bool isPdm) : QObject(parent), m_isPdm(isPdm) {}

void UserInCanMessage::reset(uint8_t i)
{
    m_frameIdPosition = 0;
    m_isMessageEnabled = false;
    m_isIdExtended = false;
    m_isFrameSet = false;
    m_frameSize = 8;
    m_timeoutMillis = 2000;
    // The default ID is the base plus the message number, so dash message 3 gets 0x603 and PDM
    // message 3 gets 0x503.
    m_canId = (m_isPdm ? PdmIdBase : DashIdBase) + i;
}

QString UserInCanMessage::getCanIdStr() const
{
    // Shows the ID in hex and in decimal, so 0x603 becomes "0x603(1539)".
    return QStringLiteral("0x%1(%2)").arg(QString::number(m_canId, 16).toUpper()).arg(m_canId);
}

void UserInCanMessage::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    using namespace ByteIo;
    m_canId = u32(block, offset);
    // Word at byte 4: bits 0-5 frame ID position, 6 enabled, 7 extended ID, 8 frame set, 9
    // reserved, 10-15 frame size.
    const uint16_t w = u16(block, offset + 4);
    m_frameIdPosition = uint8_t(w & 0x3F);
    m_isMessageEnabled = w & (1u << 6);
    m_isIdExtended = w & (1u << 7);
    m_isFrameSet = w & (1u << 8);
    m_frameSize = uint8_t((w >> 10) & 0x3F);
    m_timeoutMillis = u16(block, offset + 6);
    emit dataChanged();
}

void UserInCanMessage::saveToStruct(QByteArray &block, qsizetype offset) const
{
    using namespace ByteIo;
    setU32(block, offset, m_canId);
    const uint16_t kept = u16(block, offset + 4) & (1u << 9); // reserved bit
    const uint16_t w = uint16_t((m_frameIdPosition & 0x3F) | (m_isMessageEnabled ? 1u << 6 : 0)
                                | (m_isIdExtended ? 1u << 7 : 0) | (m_isFrameSet ? 1u << 8 : 0)
                                | ((m_frameSize & 0x3Fu) << 10) | kept);
    setU16(block, offset + 4, w);
    setU16(block, offset + 6, m_timeoutMillis);
}
