#pragma once

// One CAN keypad slot of the PDM (1,456-byte record in the PDM block).

#include "FieldAssign.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class PdmKeypadConfig : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(uint8_t ledsAndWs2812bBrightness READ ledsAndWs2812bBrightness WRITE setLedsAndWs2812bBrightness NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t redColor READ redColor WRITE setRedColor NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t greenColor READ greenColor WRITE setGreenColor NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t blueColor READ blueColor WRITE setBlueColor NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t keypadConfigBits READ keypadConfigBits WRITE setKeypadConfigBits NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t keypadType READ keypadType WRITE setKeypadType NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t keypadSerial READ keypadSerial WRITE setKeypadSerial NOTIFY settingsChanged)
    Q_PROPERTY(QStringList buttonsNames READ buttonsNames WRITE setButtonsNames NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> tic124InputsConfig READ tic124InputsConfig WRITE setTic124InputsConfig NOTIFY settingsChanged)
    Q_PROPERTY(QStringList tic124InputsNames READ tic124InputsNames WRITE setTic124InputsNames NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t canId READ canId WRITE setCanId NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t redFunctionsActiveBits READ redFunctionsActiveBits WRITE setRedFunctionsActiveBits NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t greenFunctionsActiveBits READ greenFunctionsActiveBits WRITE setGreenFunctionsActiveBits NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t blueFunctionsActiveBits READ blueFunctionsActiveBits WRITE setBlueFunctionsActiveBits NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> ledRedFunction READ ledRedFunction WRITE setLedRedFunction NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> ledGreenFunction READ ledGreenFunction WRITE setLedGreenFunction NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> ledBlueFunction READ ledBlueFunction WRITE setLedBlueFunction NOTIFY settingsChanged)
public:
    static constexpr int RecordSize = 1456;
    static constexpr int Buttons = 16;
    static constexpr int Tic124Inputs = 24;

    explicit PdmKeypadConfig(QObject *parent = nullptr);

    VESKO_MEMBER_PROPERTY(uint8_t, ledsAndWs2812bBrightness, setLedsAndWs2812bBrightness, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, redColor, setRedColor, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, greenColor, setGreenColor, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, blueColor, setBlueColor, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, keypadConfigBits, setKeypadConfigBits, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, keypadType, setKeypadType, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, keypadSerial, setKeypadSerial, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QStringList, buttonsNames, setButtonsNames, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QList<uint8_t>, tic124InputsConfig, setTic124InputsConfig, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QStringList, tic124InputsNames, setTic124InputsNames, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, canId, setCanId, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, redFunctionsActiveBits, setRedFunctionsActiveBits, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, greenFunctionsActiveBits, setGreenFunctionsActiveBits, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, blueFunctionsActiveBits, setBlueFunctionsActiveBits, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QList<uint8_t>, ledRedFunction, setLedRedFunction, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QList<uint8_t>, ledGreenFunction, setLedGreenFunction, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QList<uint8_t>, ledBlueFunction, setLedBlueFunction, settingsChanged)

    // Reads the record at `offset` as stored (no default). Emits settingsChanged once.
    // False when it does not fit.
    bool loadFromStruct(const QByteArray &block, qsizetype offset);
    // Writes the record field by field; bytes after a name's NUL and the 88 reserved
    // bytes at the end keep their content.
    bool saveToStruct(QByteArray &block, qsizetype offset) const;

signals:
    void settingsChanged();

private:
    uint8_t m_ledsAndWs2812bBrightness = 0;
    uint8_t m_redColor = 0;
    uint8_t m_greenColor = 0;
    uint8_t m_blueColor = 0;
    uint8_t m_keypadConfigBits = 0;
    uint8_t m_keypadType = 0;
    uint16_t m_keypadSerial = 0;
    QStringList m_buttonsNames;
    QList<uint8_t> m_tic124InputsConfig;
    QStringList m_tic124InputsNames;
    uint16_t m_canId = 0;
    uint16_t m_redFunctionsActiveBits = 0;
    uint16_t m_greenFunctionsActiveBits = 0;
    uint16_t m_blueFunctionsActiveBits = 0;
    QList<uint8_t> m_ledRedFunction;
    QList<uint8_t> m_ledGreenFunction;
    QList<uint8_t> m_ledBlueFunction;
};
