/*
 * Moves the general PDM settings between a raw block and the object's members. Loading fills every
 * member, while saving writes back only the user-editable bytes.
 */
#include "PdmOtherSettings.h"

#include "ByteIo.h"

// Presizing keeps the length checks of setPasswordHash and setReserved, and the two-entry serial
// lists, consistent from the start.
PdmOtherSettings::PdmOtherSettings(QObject *parent)
    : QObject(parent), m_passwordHash(PasswordHashSize, '\0'), m_pdmsSerial(2, 0), m_veskoSerial(2, 0),
      m_reserved(ReservedSize, '\0')
{
}

void PdmOtherSettings::setPasswordHash(const QByteArray &v)
{
    // A value of any other length is dropped silently, with no signal.
    if (v.size() != PasswordHashSize)
        return;
    if (FieldAssign::assign(m_passwordHash, v))
        emit settingsChanged();
}

void PdmOtherSettings::setReserved(const QByteArray &v)
{
    if (v.size() != ReservedSize)
        return;
    if (FieldAssign::assign(m_reserved, v))
        emit settingsChanged();
}

void PdmOtherSettings::loadFromStruct(const QByteArray &block)
{
    using namespace ByteIo;
    m_settingsCrc = u32(block, 0);
    m_pdmSerialNumber = u32(block, 4);
    m_ecuProtocol = u8(block, 8);
    m_canbusBaud = u8(block, 9);
    m_pwmFreq = u16(block, 10);
    m_pdmOtherSettingConfigBits = u8(block, 12);
    m_masterShutdownFunctionId = u8(block, 13);
    m_masterRetryFunctionId = u8(block, 14);
    m_pdmSleepFunctionId = u8(block, 15);
    // Byte 19 packs two flags: 0xC0 sets both, 0x40 sets only isThisTestSettings, and bits 0..5
    // are ignored.
    const uint8_t flags = u8(block, 19);
    m_isThisTestSettings = (flags >> 6) & 1u;
    m_isPasswordProtectionSet = (flags >> 7) & 1u;
    // Takes bytes 20..83, ending just before the device name at 84.
    m_passwordHash = block.mid(20, PasswordHashSize);
    m_deviceName = readUtf8Field(block, DeviceNameOffset, DeviceNameSize);
    m_pdmsSerial = {u16(block, 116), u16(block, 118)};
    m_veskoSerial = {u16(block, 120), u16(block, 122)};
    emit settingsChanged();
}

void PdmOtherSettings::saveToStruct(QByteArray &block) const
{
    using namespace ByteIo;
    setU8(block, 8, m_ecuProtocol);
    setU8(block, 9, m_canbusBaud);
    setU16(block, 10, m_pwmFreq);
    setU8(block, 12, m_pdmOtherSettingConfigBits);
    setU8(block, 13, m_masterShutdownFunctionId);
    setU8(block, 14, m_masterRetryFunctionId);
    setU8(block, 15, m_pdmSleepFunctionId);
    writeUtf8Field(block, DeviceNameOffset, DeviceNameSize, m_deviceName);
    // value() yields 0 for a missing entry, so a short list writes zeros.
    setU16(block, 116, m_pdmsSerial.value(0));
    setU16(block, 118, m_pdmsSerial.value(1));
    setU16(block, 120, m_veskoSerial.value(0));
    setU16(block, 122, m_veskoSerial.value(1));
}
