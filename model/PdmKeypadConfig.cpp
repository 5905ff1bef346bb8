#include "PdmKeypadConfig.h"

#include "ByteIo.h"

namespace {
constexpr int NameField = 32;
constexpr int NamesOffset = 8;
constexpr int TicConfigOffset = 520;
constexpr int TicNamesOffset = 544;
constexpr int CanIdOffset = 1312;
constexpr int LedListsOffset = 1320; // red, green, blue: 16 bytes each
} // namespace

PdmKeypadConfig::PdmKeypadConfig(QObject *parent)
    : QObject(parent), m_buttonsNames(Buttons), m_tic124InputsConfig(Tic124Inputs, 0),
      m_tic124InputsNames(Tic124Inputs), m_ledRedFunction(Buttons, 0), m_ledGreenFunction(Buttons, 0),
      m_ledBlueFunction(Buttons, 0)
{
}

bool PdmKeypadConfig::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    if (offset < 0 || offset + RecordSize > block.size())
        return false;
    using namespace ByteIo;
    m_ledsAndWs2812bBrightness = u8(block, offset + 0);
    m_redColor = u8(block, offset + 1);
    m_greenColor = u8(block, offset + 2);
    m_blueColor = u8(block, offset + 3);
    m_keypadConfigBits = u8(block, offset + 4);
    m_keypadType = u8(block, offset + 5);
    m_keypadSerial = u16(block, offset + 6);
    for (int b = 0; b < Buttons; ++b)
        m_buttonsNames[b] = readUtf8Field(block, offset + NamesOffset + NameField * b, NameField);
    for (int k = 0; k < Tic124Inputs; ++k) {
        m_tic124InputsConfig[k] = u8(block, offset + TicConfigOffset + k);
        m_tic124InputsNames[k] = readUtf8Field(block, offset + TicNamesOffset + NameField * k, NameField);
    }
    m_canId = u16(block, offset + CanIdOffset);
    m_redFunctionsActiveBits = u16(block, offset + CanIdOffset + 2);
    m_greenFunctionsActiveBits = u16(block, offset + CanIdOffset + 4);
    m_blueFunctionsActiveBits = u16(block, offset + CanIdOffset + 6);
    for (int b = 0; b < Buttons; ++b) {
        m_ledRedFunction[b] = u8(block, offset + LedListsOffset + b);
        m_ledGreenFunction[b] = u8(block, offset + LedListsOffset + Buttons + b);
        m_ledBlueFunction[b] = u8(block, offset + LedListsOffset + 2 * Buttons + b);
    }
    emit settingsChanged();
    return true;
}

bool PdmKeypadConfig::saveToStruct(QByteArray &block, qsizetype offset) const
{
    if (offset < 0 || offset + RecordSize > block.size())
        return false;
    using namespace ByteIo;
    setU8(block, offset + 0, m_ledsAndWs2812bBrightness);
    setU8(block, offset + 1, m_redColor);
    setU8(block, offset + 2, m_greenColor);
    setU8(block, offset + 3, m_blueColor);
    setU8(block, offset + 4, m_keypadConfigBits);
    setU8(block, offset + 5, m_keypadType);
    setU16(block, offset + 6, m_keypadSerial);
    for (int b = 0; b < Buttons; ++b)
        writeUtf8Field(block, offset + NamesOffset + NameField * b, NameField, m_buttonsNames.value(b));
    for (int k = 0; k < Tic124Inputs; ++k) {
        setU8(block, offset + TicConfigOffset + k, m_tic124InputsConfig.value(k));
        writeUtf8Field(block, offset + TicNamesOffset + NameField * k, NameField, m_tic124InputsNames.value(k));
    }
    setU16(block, offset + CanIdOffset, m_canId);
    setU16(block, offset + CanIdOffset + 2, m_redFunctionsActiveBits);
    setU16(block, offset + CanIdOffset + 4, m_greenFunctionsActiveBits);
    setU16(block, offset + CanIdOffset + 6, m_blueFunctionsActiveBits);
    for (int b = 0; b < Buttons; ++b) {
        setU8(block, offset + LedListsOffset + b, m_ledRedFunction.value(b));
        setU8(block, offset + LedListsOffset + Buttons + b, m_ledGreenFunction.value(b));
        setU8(block, offset + LedListsOffset + 2 * Buttons + b, m_ledBlueFunction.value(b));
    }
    return true;
}
