/*
 * Reads and writes one user CAN analog input record: four one-byte fields at bytes 0 to 3, then
 * the CAN decoding from byte 4 through the base class.
 */
#include "VeskoUserCanAnalogInput.h"

#include "ByteIo.h"

void VeskoUserCanAnalogInput::reset()
{
    // Zeroes the four fields of this record; resetDecoding(0) handles the decoding values of the
    // base class.
    m_inChannelType = m_inChannel = m_destinationSensId = m_analogTableId = 0;
    resetDecoding(0);
}

void VeskoUserCanAnalogInput::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    using namespace ByteIo;
    m_inChannelType = u8(block, offset);
    m_inChannel = u8(block, offset + 1);
    m_destinationSensId = u8(block, offset + 2);
    m_analogTableId = u8(block, offset + 3);
    // Called before the signal, so a single dataChanged covers both parts of the record.
    readDecoding(block, offset + DecodingOffset);
    emit dataChanged();
}

void VeskoUserCanAnalogInput::saveToStruct(QByteArray &block, qsizetype offset) const
{
    using namespace ByteIo;
    setU8(block, offset, m_inChannelType);
    setU8(block, offset + 1, m_inChannel);
    setU8(block, offset + 2, m_destinationSensId);
    setU8(block, offset + 3, m_analogTableId);
    writeDecoding(block, offset + DecodingOffset);
}
