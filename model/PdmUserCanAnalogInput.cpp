#include "PdmUserCanAnalogInput.h"

#include "ByteIo.h"

PdmUserCanAnalogInput::PdmUserCanAnalogInput(QObject *parent) : QObject(parent) {}

void PdmUserCanAnalogInput::reset()
{
    m_inputName.clear();
    m_dataByteIndex = m_frameId = 0;
    m_isInputEnabled = m_isSetupByMask = m_isSetValueOnTimeout = false;
    m_isSwapBytes = m_isSignedValue = m_isSize16Bit = false;
    m_canInMessageIndex = 0;
    m_dataMask = 0;
    m_dataValueOnTimeout = m_dataValueOffset = 0;
    m_dataValueMultiplier = m_dataValueDivider = 1;
}

void PdmUserCanAnalogInput::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    using namespace ByteIo;
    m_inputName = readUtf8Field(block, offset, NameField);
    m_dataByteIndex = u8(block, offset + 32);
    const uint8_t b33 = u8(block, offset + 33);
    m_frameId = b33 & 0x3F;
    m_isInputEnabled = b33 & 0x40;
    m_isSetupByMask = b33 & 0x80;
    const uint8_t b34 = u8(block, offset + 34);
    m_isSetValueOnTimeout = b34 & 0x01;
    m_isSwapBytes = b34 & 0x02;
    m_isSignedValue = b34 & 0x04;
    m_isSize16Bit = b34 & 0x08;
    m_canInMessageIndex = b34 >> 4;
    m_dataMask = u16(block, offset + 38);
    m_dataValueOnTimeout = i16(block, offset + 40);
    m_dataValueOffset = i16(block, offset + 42);
    m_dataValueMultiplier = i16(block, offset + 44);
    m_dataValueDivider = i16(block, offset + 46);
    emit dataChanged();
}

void PdmUserCanAnalogInput::saveToStruct(QByteArray &block, qsizetype offset) const
{
    using namespace ByteIo;
    writeUtf8Field(block, offset, NameField, m_inputName);
    setU8(block, offset + 32, m_dataByteIndex);
    setU8(block, offset + 33,
          uint8_t((m_frameId & 0x3F) | (m_isInputEnabled ? 0x40 : 0) | (m_isSetupByMask ? 0x80 : 0)));
    setU8(block, offset + 34,
          uint8_t((m_isSetValueOnTimeout ? 0x01 : 0) | (m_isSwapBytes ? 0x02 : 0) | (m_isSignedValue ? 0x04 : 0)
                  | (m_isSize16Bit ? 0x08 : 0) | ((m_canInMessageIndex & 0x0F) << 4)));
    setU16(block, offset + 38, m_dataMask);
    setI16(block, offset + 40, m_dataValueOnTimeout);
    setI16(block, offset + 42, m_dataValueOffset);
    setI16(block, offset + 44, m_dataValueMultiplier);
    setI16(block, offset + 46, m_dataValueDivider);
}
