/*
 * Moves the CAN keypad fields shared by the dash and PDM records in and out of a byte block at a
 * caller-given record offset and tail offset. The eight header bytes and sixteen 32-byte names
 * follow the record start, and the CAN id and LED tables follow `tailOffset`. writeDefault seeds a
 * fresh block. takeDefaultWhenEmpty, run after readShared, replaces a slot that holds no keypad
 * with the default one.
 */
#include "CanKeypad.h"

#include "ByteIo.h"

using namespace ByteIo;

// The name list and the three LED lists start with 16 entries, so per-button indexing in
// readShared stays inside them.
CanKeypad::CanKeypad(QObject *parent)
    : QObject(parent), m_buttonsNames(Buttons), m_ledRedFunction(Buttons, 0), m_ledGreenFunction(Buttons, 0),
      m_ledBlueFunction(Buttons, 0)
{
}

// Only the header and the CAN id are written. Names and LED function bytes keep whatever the block
// already holds.
void CanKeypad::writeDefault(QByteArray &block, qsizetype offset, int tailOffset)
{
    setU8(block, offset + 0, DefaultBrightness);
    setU8(block, offset + 1, DefaultColour);
    setU8(block, offset + 2, DefaultColour);
    setU8(block, offset + 3, DefaultColour);
    setU8(block, offset + 4, DefaultConfigBit);
    setU8(block, offset + 5, DefaultType);
    setU16(block, offset + 6, DefaultSerial);
    setU16(block, offset + tailOffset, DefaultCanId);
}

void CanKeypad::readShared(const QByteArray &block, qsizetype offset, int tailOffset)
{
    m_ledsAndWs2812bBrightness = u8(block, offset + 0);
    m_redColor = u8(block, offset + 1);
    m_greenColor = u8(block, offset + 2);
    m_blueColor = u8(block, offset + 3);
    m_keypadConfigBits = u8(block, offset + 4);
    m_keypadType = u8(block, offset + 5);
    m_keypadSerial = u16(block, offset + 6);
    // Button b's name is at offset + 8 + 32*b, so the 16 names fill offset+8 to offset+519 and end
    // exactly where the dash's tail at 520 begins.
    for (int b = 0; b < Buttons; ++b)
        m_buttonsNames[b] = readUtf8Field(block, offset + NamesOffset + NameField * b, NameField);
    // The tail takes 56 bytes: the id, three 16-bit active-bit words, then red functions at t+8,
    // green at t+24 and blue at t+40.
    const qsizetype t = offset + tailOffset;
    m_canId = u16(block, t);
    m_redFunctionsActiveBits = u16(block, t + 2);
    m_greenFunctionsActiveBits = u16(block, t + 4);
    m_blueFunctionsActiveBits = u16(block, t + 6);
    for (int b = 0; b < Buttons; ++b) {
        m_ledRedFunction[b] = u8(block, t + 8 + b);
        m_ledGreenFunction[b] = u8(block, t + 8 + Buttons + b);
        m_ledBlueFunction[b] = u8(block, t + 8 + 2 * Buttons + b);
    }
}

void CanKeypad::writeShared(QByteArray &block, qsizetype offset, int tailOffset) const
{
    setU8(block, offset + 0, m_ledsAndWs2812bBrightness);
    setU8(block, offset + 1, m_redColor);
    setU8(block, offset + 2, m_greenColor);
    setU8(block, offset + 3, m_blueColor);
    setU8(block, offset + 4, m_keypadConfigBits);
    setU8(block, offset + 5, m_keypadType);
    setU16(block, offset + 6, m_keypadSerial);
    // QList::value yields an empty name or 0 for a position past a list's end, so a shorter list
    // writes blanks instead of reading out of range.
    for (int b = 0; b < Buttons; ++b)
        writeUtf8Field(block, offset + NamesOffset + NameField * b, NameField, m_buttonsNames.value(b));
    const qsizetype t = offset + tailOffset;
    setU16(block, t, m_canId);
    setU16(block, t + 2, m_redFunctionsActiveBits);
    setU16(block, t + 4, m_greenFunctionsActiveBits);
    setU16(block, t + 6, m_blueFunctionsActiveBits);
    for (int b = 0; b < Buttons; ++b) {
        setU8(block, t + 8 + b, m_ledRedFunction.value(b));
        setU8(block, t + 8 + Buttons + b, m_ledGreenFunction.value(b));
        setU8(block, t + 8 + 2 * Buttons + b, m_ledBlueFunction.value(b));
    }
}

// Example: type 0 is always empty, type 8 with id 0 is empty, and type 23 with id 0 is kept.
void CanKeypad::takeDefaultWhenEmpty()
{
    // A GrayHill-J1939 keypad is addressed by its own J1939 source address: CAN id 0
    // is its catalogue value, not an empty slot.
    const bool empty = m_keypadType == 0 || (m_canId == 0 && m_keypadType != GrayHillJ1939Type);
    if (!empty)
        return;
    // The default bit is ORed in rather than assigned, so other config bits in the record survive.
    // Names and LED functions are left untouched.
    m_keypadConfigBits |= DefaultConfigBit;
    m_keypadType = DefaultType;
    m_keypadSerial = DefaultSerial;
    m_canId = DefaultCanId;
    m_ledsAndWs2812bBrightness = DefaultBrightness;
    m_redColor = m_greenColor = m_blueColor = DefaultColour;
}
