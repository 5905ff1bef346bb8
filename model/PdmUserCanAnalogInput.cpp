/*
 * Reads and writes one 48-byte user CAN analog input record: the name through ByteIo, then the
 * decoding part through the CanAnalogDecoding base at byte 32.
 */
#include "PdmUserCanAnalogInput.h"

#include "ByteIo.h"

void PdmUserCanAnalogInput::reset()
{
    m_inputName.clear();
    resetDecoding(1);
}

void PdmUserCanAnalogInput::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    m_inputName = ByteIo::readUtf8Field(block, offset, NameField);
    readDecoding(block, offset + DecodingOffset);
    emit dataChanged();
}

void PdmUserCanAnalogInput::saveToStruct(QByteArray &block, qsizetype offset) const
{
    ByteIo::writeUtf8Field(block, offset, NameField, m_inputName);
    writeDecoding(block, offset + DecodingOffset);
}
