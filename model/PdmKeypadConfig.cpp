/*
 * Serializes one PDM keypad record. The fields shared with the base keypad go through readShared
 * and writeShared, and this class then adds the TIC124 input bytes and names at fixed offsets.
 */
#include "PdmKeypadConfig.h"

#include "ByteIo.h"

namespace {
// One config byte per input sits at 520..543, so the name fields start right after, at 544.
constexpr int TicConfigOffset = 520;
constexpr int TicNamesOffset = 544;
} // namespace

PdmKeypadConfig::PdmKeypadConfig(QObject *parent)
    : CanKeypad(parent), m_tic124InputsConfig(Tic124Inputs, 0), m_tic124InputsNames(Tic124Inputs)
{
}

bool PdmKeypadConfig::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    // Rejects a record that would run past the block, and nothing is read in that case.
    if (offset < 0 || offset + RecordSize > block.size())
        return false;
    readShared(block, offset, TailOffset);
    for (int k = 0; k < Tic124Inputs; ++k) {
        m_tic124InputsConfig[k] = ByteIo::u8(block, offset + TicConfigOffset + k);
        m_tic124InputsNames[k] = ByteIo::readUtf8Field(block, offset + TicNamesOffset + NameField * k, NameField);
    }
    emit settingsChanged();
    return true;
}

bool PdmKeypadConfig::saveToStruct(QByteArray &block, qsizetype offset) const
{
    if (offset < 0 || offset + RecordSize > block.size())
        return false;
    writeShared(block, offset, TailOffset);
    for (int k = 0; k < Tic124Inputs; ++k) {
        ByteIo::setU8(block, offset + TicConfigOffset + k, m_tic124InputsConfig.value(k));
        ByteIo::writeUtf8Field(block, offset + TicNamesOffset + NameField * k, NameField, m_tic124InputsNames.value(k));
    }
    return true;
}
