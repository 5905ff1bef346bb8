/*
 * Implements the function slot's setters, reset and the 88-byte record codec. Each setter masks
 * the incoming uint to its member's width and emits settingsChanged only when FieldAssign::assign
 * reports a change. reset and loadFromStruct write members directly and emit once at the end. The
 * record holds the name in bytes 0..39, config bits at 40, channels at 44..47, six 16-bit values
 * at 48..59, count and operator at 60..61, and operator bits at 62. It then holds 16 order bytes
 * at 64..79, four override bytes at 80..83, and list index and source at 84 and 85.
 */
#include "PdmFunctionSettings.h"

#include "ByteIo.h"
#include "FieldAssign.h"

using FieldAssign::assign;

PdmFunctionSettings::PdmFunctionSettings(QObject *parent)
    : ObjectWithChildFunctions(parent), m_currentStateOveride_InChannelType(OverrideSlots, 0)
{
}

void PdmFunctionSettings::setFunctionName(const QString &v)
{
    if (assign(m_functionName, v))
        emit settingsChanged();
}

// Each generated setter masks to the member's width before comparing. For example, 0x1234 given to
// an 8-bit member is stored as 0x34, and it emits nothing if 0x34 is already stored.
#define VESKO_FUNC_SETTER(Setter, member, type, mask)                                              \
    void PdmFunctionSettings::Setter(uint v)                                                       \
    {                                                                                              \
        if (assign(member, type(v & (mask))))                                                      \
            emit settingsChanged();                                                                \
    }

VESKO_FUNC_SETTER(setInChannelType, m_inChannelType, uint8_t, 0xFFu)
VESKO_FUNC_SETTER(setInChannel, m_inChannel, uint8_t, 0xFFu)
VESKO_FUNC_SETTER(setAdditionalInChannelType, m_additionalInChannelType, uint8_t, 0xFFu)
VESKO_FUNC_SETTER(setAdditionalInChannel, m_additionalInChannel, uint8_t, 0xFFu)
VESKO_FUNC_SETTER(setTrueDelayHystOrFlash, m_trueDelayHystOrFlash, uint16_t, 0xFFFFu)
VESKO_FUNC_SETTER(setFalseDelayHystOrFlash, m_falseDelayHystOrFlash, uint16_t, 0xFFFFu)
VESKO_FUNC_SETTER(setConstValueToCompareWith, m_constValueToCompareWith, uint16_t, 0xFFFFu)
VESKO_FUNC_SETTER(setAdditionalConstValueToCompareWith, m_additionalConstValueToCompareWith, uint16_t, 0xFFFFu)
VESKO_FUNC_SETTER(setConstMaxValueToCompareWith, m_constMaxValueToCompareWith, uint16_t, 0xFFFFu)
VESKO_FUNC_SETTER(setConstMinValueToCompareWith, m_constMinValueToCompareWith, uint16_t, 0xFFFFu)
VESKO_FUNC_SETTER(setConditionOperator, m_conditionOperator, uint8_t, 0xFFu)
VESKO_FUNC_SETTER(setListIndex, m_listIndex, uint8_t, 0xFFu)
VESKO_FUNC_SETTER(setSrc_dev, m_src_dev, uint8_t, 0xFFu)

#undef VESKO_FUNC_SETTER

void PdmFunctionSettings::setCurrentStateOveride_InChannelType(const QList<uint8_t> &v)
{
    if (FieldAssign::assignFixed(m_currentStateOveride_InChannelType, v))
        emit settingsChanged();
}

void PdmFunctionSettings::reset()
{
    // Every field is cleared in place; the lists are filled rather than cleared, so the order list
    // keeps 16 entries and the overrides keep 4.
    m_functionName.clear();
    m_configBits = 0;
    m_functionsCount = 0;
    m_operatorsBetweenFunctions = 0;
    m_inChannelType = m_inChannel = 0;
    m_additionalInChannelType = m_additionalInChannel = 0;
    m_trueDelayHystOrFlash = m_falseDelayHystOrFlash = 0;
    m_constValueToCompareWith = m_additionalConstValueToCompareWith = 0;
    m_constMaxValueToCompareWith = m_constMinValueToCompareWith = 0;
    m_conditionOperator = 0;
    m_listIndex = 0;
    m_src_dev = 0;
    m_functionsOrder.fill(0);
    m_currentStateOveride_InChannelType.fill(0);
    // A single signal for the whole reset.
    emit settingsChanged();
}

bool PdmFunctionSettings::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    // The whole 88-byte record must lie inside the block. For a 200-slot block of 17600 bytes, the
    // last accepted offset is 17512.
    if (offset < 0 || offset + RecordSize > block.size())
        return false;
    using namespace ByteIo;
    m_functionName = readUtf8Field(block, offset, NameFieldSize);
    m_configBits = u32(block, offset + 40);
    m_inChannelType = u8(block, offset + 44);
    m_inChannel = u8(block, offset + 45);
    m_additionalInChannelType = u8(block, offset + 46);
    m_additionalInChannel = u8(block, offset + 47);
    m_trueDelayHystOrFlash = u16(block, offset + 48);
    m_falseDelayHystOrFlash = u16(block, offset + 50);
    m_constValueToCompareWith = u16(block, offset + 52);
    m_additionalConstValueToCompareWith = u16(block, offset + 54);
    m_constMaxValueToCompareWith = u16(block, offset + 56);
    m_constMinValueToCompareWith = u16(block, offset + 58);
    m_functionsCount = u8(block, offset + 60);
    m_conditionOperator = u8(block, offset + 61);
    m_operatorsBetweenFunctions = u16(block, offset + 62);
    // Order and overrides are read into new lists of fixed size, replacing the members whatever
    // their earlier length.
    QList<uint8_t> order(ChildSlots);
    for (int i = 0; i < ChildSlots; ++i)
        order[i] = u8(block, offset + 64 + i);
    m_functionsOrder = order;
    QList<uint8_t> overrides(OverrideSlots);
    for (int i = 0; i < OverrideSlots; ++i)
        overrides[i] = u8(block, offset + 80 + i);
    m_currentStateOveride_InChannelType = overrides;
    m_listIndex = u8(block, offset + 84);
    m_src_dev = u8(block, offset + 85);
    // Emits even when the loaded values equal the previous ones.
    emit settingsChanged();
    return true;
}

bool PdmFunctionSettings::saveToStruct(QByteArray &block, qsizetype offset) const
{
    if (offset < 0 || offset + RecordSize > block.size())
        return false;
    using namespace ByteIo;
    // Zeroing first means any bytes the writes below skip go out as zero: 86..87, and any order or
    // override entries missing from a short list.
    std::memset(block.data() + offset, 0, RecordSize);
    writeUtf8Field(block, offset, NameFieldSize, m_functionName);
    setU32(block, offset + 40, m_configBits);
    setU8(block, offset + 44, m_inChannelType);
    setU8(block, offset + 45, m_inChannel);
    setU8(block, offset + 46, m_additionalInChannelType);
    setU8(block, offset + 47, m_additionalInChannel);
    setU16(block, offset + 48, m_trueDelayHystOrFlash);
    setU16(block, offset + 50, m_falseDelayHystOrFlash);
    setU16(block, offset + 52, m_constValueToCompareWith);
    setU16(block, offset + 54, m_additionalConstValueToCompareWith);
    setU16(block, offset + 56, m_constMaxValueToCompareWith);
    setU16(block, offset + 58, m_constMinValueToCompareWith);
    setU8(block, offset + 60, m_functionsCount);
    setU8(block, offset + 61, m_conditionOperator);
    setU16(block, offset + 62, m_operatorsBetweenFunctions);
    // Bounded by both the slot count and the list length, so a short list is never read past its
    // end.
    for (int i = 0; i < ChildSlots && i < m_functionsOrder.size(); ++i)
        setU8(block, offset + 64 + i, m_functionsOrder.at(i));
    for (int i = 0; i < OverrideSlots && i < m_currentStateOveride_InChannelType.size(); ++i)
        setU8(block, offset + 80 + i, m_currentStateOveride_InChannelType.at(i));
    setU8(block, offset + 84, m_listIndex);
    setU8(block, offset + 85, m_src_dev);
    return true;
}
