/*
 * Implements the transmit-message record. The message owns exactly 16 data-field children, and its
 * load and save handle an 8-byte header before passing each 12-byte field record on in order.
 */
#include "UserOutCanMessage.h"

#include "ByteIo.h"

UserOutCanMessage::UserOutCanMessage(QObject *parent, bool isPdm) : QObject(parent), m_isPdm(isPdm)
{
    // The fields are created once with this message as parent, so they live as long as it does;
    // reset only clears them.
    m_userData.reserve(DataFields);
    for (int j = 0; j < DataFields; ++j)
        m_userData.append(new UserOutCanMessageData(this));
}

void UserOutCanMessage::setUserData(const QList<UserOutCanMessageData *> &v)
{
    if (FieldAssign::assignFixedObjects(m_userData, v))
        emit dataChanged();
}

void UserOutCanMessage::reset(uint8_t i)
{
    m_frameSize = 8;
    m_canId = (m_isPdm ? PdmIdBase : DashIdBase) + i;
    m_isMessageEnabled = false;
    m_isIdExtended = false;
    m_rateMillis = 100;
    for (UserOutCanMessageData *d : std::as_const(m_userData))
        d->reset();
}

void UserOutCanMessage::removeUserDataAt(int index)
{
    // An out-of-range index is ignored, and no signal is sent.
    if (index < 0 || index >= m_userData.size())
        return;
    // QML delegates may still hold the removed field: unlink it now and delete it
    // once control has returned to the event loop.
    UserOutCanMessageData *removed = m_userData.takeAt(index);
    m_userData.append(new UserOutCanMessageData(this));
    emit dataChanged();
    // Only a field this message owns is deleted; one handed in from elsewhere is left to its
    // owner.
    if (removed && removed->parent() == this)
        removed->deleteLater();
}

void UserOutCanMessage::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    using namespace ByteIo;
    m_canId = u32(block, offset);
    // Flags byte: bit 0 enabled, bit 1 extended ID, bits 2-7 frame size, so a size above 63 does
    // not survive a save.
    const uint8_t flags = u8(block, offset + 4);
    m_isMessageEnabled = flags & 0x01;
    m_isIdExtended = flags & 0x02;
    m_frameSize = uint8_t(flags >> 2);
    m_rateMillis = u16(block, offset + 6);
    // Field j starts at 8 + 12*j. Field 15 therefore covers bytes 188-199 and ends exactly at the
    // 200-byte record size.
    for (int j = 0; j < m_userData.size() && j < DataFields; ++j)
        m_userData.at(j)->loadFromStruct(block, offset + 8 + UserOutCanMessageData::RecordSize * j);
    emit dataChanged();
}

void UserOutCanMessage::saveToStruct(QByteArray &block, qsizetype offset) const
{
    using namespace ByteIo;
    setU32(block, offset, m_canId);
    setU8(block, offset + 4,
          uint8_t((m_isMessageEnabled ? 0x01 : 0) | (m_isIdExtended ? 0x02 : 0) | ((m_frameSize & 0x3F) << 2)));
    setU16(block, offset + 6, m_rateMillis);
    for (int j = 0; j < m_userData.size() && j < DataFields; ++j)
        m_userData.at(j)->saveToStruct(block, offset + 8 + UserOutCanMessageData::RecordSize * j);
}
