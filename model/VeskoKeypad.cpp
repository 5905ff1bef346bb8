#include "VeskoKeypad.h"

#include "ByteIo.h"

namespace {
constexpr int NameField = 32;
constexpr int NamesOffset = 8;
constexpr int CanIdOffset = 520;
constexpr int LedListsOffset = 528; // red, green, blue: 16 bytes each

// Default of a dash keypad slot that holds no keypad (canId 0 or type 0).
constexpr uint8_t DefaultConfigBit = 0x02; // the device sends the keypad to sleep
constexpr uint8_t DefaultType = 8;         // Device_Keypad7
constexpr uint16_t DefaultSerial = 0xFFFF;
constexpr uint16_t DefaultCanId = 0x118;
constexpr uint8_t DefaultBrightness = 0xF6; // LED 15, backlight 6
} // namespace

VeskoKeypad::VeskoKeypad(QObject *parent)
    : QObject(parent), m_buttonsNames(Buttons), m_ledRedFunction(Buttons, 0), m_ledGreenFunction(Buttons, 0),
      m_ledBlueFunction(Buttons, 0)
{
}

bool VeskoKeypad::loadFromStruct(const QByteArray &block, qsizetype offset)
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
    m_canId = u16(block, offset + CanIdOffset);
    m_redFunctionsActiveBits = u16(block, offset + CanIdOffset + 2);
    m_greenFunctionsActiveBits = u16(block, offset + CanIdOffset + 4);
    m_blueFunctionsActiveBits = u16(block, offset + CanIdOffset + 6);
    for (int b = 0; b < Buttons; ++b) {
        m_ledRedFunction[b] = u8(block, offset + LedListsOffset + b);
        m_ledGreenFunction[b] = u8(block, offset + LedListsOffset + Buttons + b);
        m_ledBlueFunction[b] = u8(block, offset + LedListsOffset + 2 * Buttons + b);
    }
    if (m_canId == 0 || m_keypadType == 0) {
        m_keypadConfigBits |= DefaultConfigBit;
        m_keypadType = DefaultType;
        m_keypadSerial = DefaultSerial;
        m_canId = DefaultCanId;
        m_ledsAndWs2812bBrightness = DefaultBrightness;
        m_redColor = m_greenColor = m_blueColor = 255;
    }
    emit settingsChanged();
    return true;
}

bool VeskoKeypad::saveToStruct(QByteArray &block, qsizetype offset) const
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
