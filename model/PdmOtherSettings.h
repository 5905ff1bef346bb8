/*
 * Qt model of the PDM's general settings, exposed to QML as properties that all notify
 * settingsChanged. loadFromStruct fills the members straight from a raw block and signals once,
 * and saveToStruct writes back only the editable bytes. The two byte-array properties keep fixed
 * lengths through their own size-checked setters.
 */
#pragma once

// General settings of the PDM block (bytes 0..123): CRC, serial number, ECU and
// CAN choice, PWM frequency, master shutdown / retry / sleep functions, password
// flags and digest, device name and the paired serial numbers.

#include "FieldAssign.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

// QML cannot create this type, so it can only use an instance handed to it.
class PdmOtherSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(uint32_t settingsCrc READ settingsCrc WRITE setSettingsCrc NOTIFY settingsChanged)
    Q_PROPERTY(uint32_t pdmSerialNumber READ pdmSerialNumber WRITE setPdmSerialNumber NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t ecuProtocol READ ecuProtocol WRITE setEcuProtocol NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t canbusBaud READ canbusBaud WRITE setCanbusBaud NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t pwmFreq READ pwmFreq WRITE setPwmFreq NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t pdmOtherSettingConfigBits READ pdmOtherSettingConfigBits WRITE setPdmOtherSettingConfigBits NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t masterShutdownFunctionId READ masterShutdownFunctionId WRITE setMasterShutdownFunctionId NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t masterRetryFunctionId READ masterRetryFunctionId WRITE setMasterRetryFunctionId NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t pdmSleepFunctionId READ pdmSleepFunctionId WRITE setPdmSleepFunctionId NOTIFY settingsChanged)
    Q_PROPERTY(bool isThisTestSettings READ isThisTestSettings WRITE setIsThisTestSettings NOTIFY settingsChanged)
    Q_PROPERTY(bool isPasswordProtectionSet READ isPasswordProtectionSet WRITE setIsPasswordProtectionSet NOTIFY settingsChanged)
    Q_PROPERTY(QByteArray passwordHash READ passwordHash WRITE setPasswordHash NOTIFY settingsChanged)
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint16_t> pdmsSerial READ pdmsSerial WRITE setPdmsSerial NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint16_t> veskoSerial READ veskoSerial WRITE setVeskoSerial NOTIFY settingsChanged)
    Q_PROPERTY(QByteArray reserved READ reserved WRITE setReserved NOTIFY settingsChanged)
public:
    // The digest occupies block bytes 20..83, ending right where the device name begins.
    static constexpr int PasswordHashSize = 64;
    // The name field spans 84..115, and the serial pairs follow at 116..123.
    static constexpr int DeviceNameOffset = 84, DeviceNameSize = 32;
    // Length of m_reserved, set in the constructor and enforced by setReserved.
    static constexpr int ReservedSize = 1924;

    // Bits of pdmOtherSettingConfigBits.
    enum ConfigBit { MasterShutdownEnabled = 0, MasterRetryEnabled = 1, SleepEnabled = 2 };

    // Presizes the digest, the reserved bytes and both serial lists, all zero.
    explicit PdmOtherSettings(QObject *parent = nullptr);

    // The getter and setter names on these lines match the READ and WRITE names of the Q_PROPERTY
    // lines above.
    VESKO_MEMBER_PROPERTY(uint32_t, settingsCrc, setSettingsCrc, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint32_t, pdmSerialNumber, setPdmSerialNumber, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, ecuProtocol, setEcuProtocol, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, canbusBaud, setCanbusBaud, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, pwmFreq, setPwmFreq, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, pdmOtherSettingConfigBits, setPdmOtherSettingConfigBits, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, masterShutdownFunctionId, setMasterShutdownFunctionId, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, masterRetryFunctionId, setMasterRetryFunctionId, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, pdmSleepFunctionId, setPdmSleepFunctionId, settingsChanged)
    VESKO_MEMBER_PROPERTY(bool, isThisTestSettings, setIsThisTestSettings, settingsChanged)
    VESKO_MEMBER_PROPERTY(bool, isPasswordProtectionSet, setIsPasswordProtectionSet, settingsChanged)
    QByteArray passwordHash() const { return m_passwordHash; }
    // The digest keeps its 64 bytes: a value of another size is refused.
    void setPasswordHash(const QByteArray &v);
    // Saved into the 32-byte field at 84.
    VESKO_MEMBER_PROPERTY(QString, deviceName, setDeviceName, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QList<uint16_t>, pdmsSerial, setPdmsSerial, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QList<uint16_t>, veskoSerial, setVeskoSerial, settingsChanged)
    QByteArray reserved() const { return m_reserved; }
    // Follows the same exact-length rule as setPasswordHash, with ReservedSize bytes.
    void setReserved(const QByteArray &v);

    // Reads bytes 0..123 of the PDM block (members set directly), then emits
    // settingsChanged once. The caller checks the block size.
    void loadFromStruct(const QByteArray &block);
    // Writes bytes 8..15 and 84..123; the CRC, the serial number, the flag byte and
    // the password digest are the kernel's and stay as the block holds them.
    void saveToStruct(QByteArray &block) const;

signals:
    // Emitted once per load and by each setter that changes a value; saving emits nothing.
    void settingsChanged();

private:
    // Bytes 0..3 of the block.
    uint32_t m_settingsCrc = 0;
    // Bytes 4..7, read on load and never written back.
    uint32_t m_pdmSerialNumber = 0;
    // Byte 8.
    uint8_t m_ecuProtocol = 0;
    // Byte 9.
    uint8_t m_canbusBaud = 0;
    // Bytes 10..11.
    uint16_t m_pwmFreq = 0;
    // Byte 12, with bit n as in ConfigBit. For example, 5 means master shutdown and sleep are
    // enabled and master retry is off.
    uint8_t m_pdmOtherSettingConfigBits = 0;
    // Bytes 13, 14 and 15 hold the three function ids, in this order.
    uint8_t m_masterShutdownFunctionId = 0;
    uint8_t m_masterRetryFunctionId = 0;
    uint8_t m_pdmSleepFunctionId = 0;
    // Bit 6 of byte 19.
    bool m_isThisTestSettings = false;
    // Bit 7 of byte 19.
    bool m_isPasswordProtectionSet = false;
    QByteArray m_passwordHash;
    QString m_deviceName;
    // Two 16-bit words at 116 and 118.
    QList<uint16_t> m_pdmsSerial;
    // Two 16-bit words at 120 and 122.
    QList<uint16_t> m_veskoSerial;
    QByteArray m_reserved;
};
