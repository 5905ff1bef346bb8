/*
 * Holds one PDM output's settings and its per-duty-level PWM conditions, with each level's
 * occupied state in bit n of pwmFunctionsActiveBits. The PWM slot methods move and free entries
 * while keeping that bitmask in step. reset applies defaults that depend on the current, and
 * loadFromStruct and saveToStruct map the members to a 92-byte record.
 */
#include "PdmOutputSettings.h"

#include "ByteIo.h"

#include <cstring>

// Starts with sixteen zeroed PWM levels, so the index guards below see a full list.
PdmOutputSettings::PdmOutputSettings(QObject *parent)
    : ObjectWithChildFunctions(parent), m_pwmFunctionsOrder(PwmLevels, 0)
{
}

bool PdmOutputSettings::removePwmFunc(uint index)
{
    if (m_pwmFunctionsOrder.isEmpty() || index >= uint(m_pwmFunctionsOrder.size()))
        return false;
    m_pwmFunctionsOrder[index] = 0;
    // Clears bit index; for example, index 2 turns 0b0111 into 0b0011.
    m_pwmFunctionsActiveBits = uint16_t(m_pwmFunctionsActiveBits & ~(1u << index));
    emit settingsChanged();
    return true;
}

bool PdmOutputSettings::moveUpPwmFunc(uint index)
{
    if (index == 0 || index >= uint(m_pwmFunctionsOrder.size()))
        return false;
    m_pwmFunctionsOrder.swapItemsAt(index, index - 1);
    // For index 3 with bits 0b1000, level 2 is free, so the bits become 0b0100. If level 2 was
    // already set, both bits stay as they were.
    const uint16_t above = uint16_t(1u << (index - 1));
    if (!(m_pwmFunctionsActiveBits & above)) {
        m_pwmFunctionsActiveBits |= above;
        m_pwmFunctionsActiveBits = uint16_t(m_pwmFunctionsActiveBits & ~(1u << index));
    }
    emit settingsChanged();
    return true;
}

bool PdmOutputSettings::moveDownPwmFunc(uint index)
{
    // The isEmpty test is needed because size() - 1 would wrap to a huge uint on an empty list.
    // With 16 levels, the last index that can move down is 14.
    if (m_pwmFunctionsOrder.isEmpty() || index >= uint(m_pwmFunctionsOrder.size() - 1))
        return false;
    m_pwmFunctionsOrder.swapItemsAt(index, index + 1);
    const uint16_t below = uint16_t(1u << (index + 1));
    if (!(m_pwmFunctionsActiveBits & below)) {
        m_pwmFunctionsActiveBits = uint16_t(m_pwmFunctionsActiveBits & ~(1u << index));
        m_pwmFunctionsActiveBits |= below;
    }
    emit settingsChanged();
    return true;
}

void PdmOutputSettings::reset(uint8_t recommendedCurrent)
{
    m_outputName.clear();
    // Only bit 0 is set, so configBits becomes 1.
    m_configBits = 1u << OutputShutdownWithMasterShutdown;
    m_minCurrent = 0;
    m_retryCount = 3;
    m_retryDelay = 2000;
    m_minDuty = 60;
    // For example, 15 A gives an inrush delay of 1000 and an inrush limit of 40, while 25 A gives
    // 1500 and 80. maxCurrent takes the recommended value in both cases.
    if (recommendedCurrent < 20) {
        m_inrushDelay = 1000;
        m_maxInrushCurrent = 40;
    } else {
        m_inrushDelay = 1500;
        m_maxInrushCurrent = 80;
    }
    m_maxCurrent = recommendedCurrent;
    m_functionsCount = 0;
    m_operatorsBetweenFunctions = 0;
    m_functionsOrder = QList<uint8_t>(ChildSlots, 0);
    m_pwmFunctionsOrder = QList<uint8_t>(PwmLevels, 0);
    m_pwmFunctionsActiveBits = 0;
    emit settingsChanged();
}

bool PdmOutputSettings::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    if (offset < 0 || offset + RecordSize > block.size())
        return false;
    using namespace ByteIo;
    m_outputName = readUtf8Field(block, offset, NameFieldSize);
    m_configBits = u32(block, offset + 32);
    m_inrushDelay = u16(block, offset + 36);
    m_maxInrushCurrent = u8(block, offset + 38);
    m_maxCurrent = u8(block, offset + 39);
    m_minCurrent = u8(block, offset + 40);
    m_retryCount = u8(block, offset + 41);
    m_retryDelay = u16(block, offset + 42);
    m_minDuty = u8(block, offset + 46);
    m_functionsCount = u8(block, offset + 47);
    m_operatorsBetweenFunctions = u16(block, offset + 48);
    // The lists are built locally and assigned whole, so they end up with exactly ChildSlots and
    // PwmLevels entries, whatever their length was before.
    QList<uint8_t> order(ChildSlots), pwm(PwmLevels);
    for (int i = 0; i < ChildSlots; ++i)
        order[i] = u8(block, offset + 50 + i);
    for (int d = 0; d < PwmLevels; ++d)
        pwm[d] = u8(block, offset + 66 + d);
    m_functionsOrder = order;
    m_pwmFunctionsOrder = pwm;
    m_pwmFunctionsActiveBits = u16(block, offset + 82);
    emit settingsChanged();
    return true;
}

bool PdmOutputSettings::saveToStruct(QByteArray &block, qsizetype offset) const
{
    if (offset < 0 || offset + RecordSize > block.size())
        return false;
    using namespace ByteIo;
    // Zeroing first means bytes 44..45, bytes 84..91 and any slot past the end of a short list all
    // end up 0.
    std::memset(block.data() + offset, 0, RecordSize);
    writeUtf8Field(block, offset, NameFieldSize, m_outputName);
    setU32(block, offset + 32, m_configBits);
    setU16(block, offset + 36, m_inrushDelay);
    setU8(block, offset + 38, m_maxInrushCurrent);
    setU8(block, offset + 39, m_maxCurrent);
    setU8(block, offset + 40, m_minCurrent);
    setU8(block, offset + 41, m_retryCount);
    setU16(block, offset + 42, m_retryDelay);
    setU8(block, offset + 46, m_minDuty);
    setU8(block, offset + 47, m_functionsCount);
    setU16(block, offset + 48, m_operatorsBetweenFunctions);
    // Bounded by both the slot count and the list length.
    for (int i = 0; i < ChildSlots && i < m_functionsOrder.size(); ++i)
        setU8(block, offset + 50 + i, m_functionsOrder.at(i));
    for (int d = 0; d < PwmLevels && d < m_pwmFunctionsOrder.size(); ++d)
        setU8(block, offset + 66 + d, m_pwmFunctionsOrder.at(d));
    setU16(block, offset + 82, m_pwmFunctionsActiveBits);
    return true;
}
