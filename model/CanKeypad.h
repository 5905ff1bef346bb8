#pragma once

// What the dash's and the PDM's CAN keypad records share: the eight header bytes,
// the sixteen button names and, after the part only the PDM has, the CAN id with the
// three LED colour lists. One reader and writer serves both layouts; `tailOffset` is
// where the CAN id stands (520 in the dash's record, 1312 in the PDM's). The defaults
// of an empty slot live here too.

#include "FieldAssign.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class CanKeypad : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(uint8_t ledsAndWs2812bBrightness READ ledsAndWs2812bBrightness WRITE setLedsAndWs2812bBrightness NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t redColor READ redColor WRITE setRedColor NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t greenColor READ greenColor WRITE setGreenColor NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t blueColor READ blueColor WRITE setBlueColor NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t keypadConfigBits READ keypadConfigBits WRITE setKeypadConfigBits NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t keypadType READ keypadType WRITE setKeypadType NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t keypadSerial READ keypadSerial WRITE setKeypadSerial NOTIFY settingsChanged)
    Q_PROPERTY(QStringList buttonsNames READ buttonsNames WRITE setButtonsNames NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t canId READ canId WRITE setCanId NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t redFunctionsActiveBits READ redFunctionsActiveBits WRITE setRedFunctionsActiveBits NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t greenFunctionsActiveBits READ greenFunctionsActiveBits WRITE setGreenFunctionsActiveBits NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t blueFunctionsActiveBits READ blueFunctionsActiveBits WRITE setBlueFunctionsActiveBits NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> ledRedFunction READ ledRedFunction WRITE setLedRedFunction NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> ledGreenFunction READ ledGreenFunction WRITE setLedGreenFunction NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> ledBlueFunction READ ledBlueFunction WRITE setLedBlueFunction NOTIFY settingsChanged)
public:
    static constexpr int Buttons = 16;
    static constexpr int NameField = 32;
    static constexpr int NamesOffset = 8;

    // The keypad of an empty slot: a 7-button keypad (CAN id 0x118, serial 0xFFFF)
    // that the device sends to sleep, LEDs at 15 and backlight at 6, white.
    static constexpr uint8_t DefaultConfigBit = 0x02;
    static constexpr uint8_t DefaultType = 8; // Device_Keypad7
    static constexpr uint16_t DefaultSerial = 0xFFFF;
    static constexpr uint16_t DefaultCanId = 0x118;
    static constexpr uint8_t DefaultBrightness = 0xF6;
    static constexpr uint8_t DefaultColour = 255;
    static constexpr uint8_t GrayHillJ1939Type = 23; // Device_GrayHill_J1939_Keypad

    // Writes the default keypad into the record at `offset` of a default block
    // (header and CAN id; the rest of the record is left as it is).
    static void writeDefault(QByteArray &block, qsizetype offset, int tailOffset);

    VESKO_MEMBER_PROPERTY(uint8_t, ledsAndWs2812bBrightness, setLedsAndWs2812bBrightness, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, redColor, setRedColor, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, greenColor, setGreenColor, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, blueColor, setBlueColor, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, keypadConfigBits, setKeypadConfigBits, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, keypadType, setKeypadType, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, keypadSerial, setKeypadSerial, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QStringList, buttonsNames, setButtonsNames, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, canId, setCanId, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, redFunctionsActiveBits, setRedFunctionsActiveBits, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, greenFunctionsActiveBits, setGreenFunctionsActiveBits, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, blueFunctionsActiveBits, setBlueFunctionsActiveBits, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QList<uint8_t>, ledRedFunction, setLedRedFunction, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QList<uint8_t>, ledGreenFunction, setLedGreenFunction, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QList<uint8_t>, ledBlueFunction, setLedBlueFunction, settingsChanged)

signals:
    void settingsChanged();

protected:
    explicit CanKeypad(QObject *parent);

    // The shared fields; the caller checks the bounds and emits settingsChanged.
    // The writer keeps the bytes after a name's NUL.
    void readShared(const QByteArray &block, qsizetype offset, int tailOffset);
    void writeShared(QByteArray &block, qsizetype offset, int tailOffset) const;
    // A slot without a keypad (type 0, or CAN id 0 on any model but GrayHill-J1939)
    // takes the default keypad.
    void takeDefaultWhenEmpty();

private:
    uint8_t m_ledsAndWs2812bBrightness = 0;
    uint8_t m_redColor = 0;
    uint8_t m_greenColor = 0;
    uint8_t m_blueColor = 0;
    uint8_t m_keypadConfigBits = 0;
    uint8_t m_keypadType = 0;
    uint16_t m_keypadSerial = 0;
    QStringList m_buttonsNames;
    uint16_t m_canId = 0;
    uint16_t m_redFunctionsActiveBits = 0;
    uint16_t m_greenFunctionsActiveBits = 0;
    uint16_t m_blueFunctionsActiveBits = 0;
    QList<uint8_t> m_ledRedFunction;
    QList<uint8_t> m_ledGreenFunction;
    QList<uint8_t> m_ledBlueFunction;
};
