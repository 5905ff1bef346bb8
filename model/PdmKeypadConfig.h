#pragma once

// One CAN keypad slot of the PDM (1,456-byte record in the PDM block): the keypad
// record of the dash with the 24 TIC124 inputs between the button names and the CAN id.

#include "CanKeypad.h"

class PdmKeypadConfig : public CanKeypad
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(QList<uint8_t> tic124InputsConfig READ tic124InputsConfig WRITE setTic124InputsConfig NOTIFY settingsChanged)
    Q_PROPERTY(QStringList tic124InputsNames READ tic124InputsNames WRITE setTic124InputsNames NOTIFY settingsChanged)
public:
    static constexpr int RecordSize = 1456;
    static constexpr int Tic124Inputs = 24;
    static constexpr int TailOffset = 1312; // the CAN id and the LED lists

    explicit PdmKeypadConfig(QObject *parent = nullptr);

    VESKO_FIXED_LIST_PROPERTY(QList<uint8_t>, tic124InputsConfig, setTic124InputsConfig, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QStringList, tic124InputsNames, setTic124InputsNames, settingsChanged)

    // Reads the record at `offset` as stored (no default). Emits settingsChanged once.
    // False when it does not fit.
    bool loadFromStruct(const QByteArray &block, qsizetype offset);
    // Writes the record field by field; bytes after a name's NUL and the 88 reserved
    // bytes at the end keep their content.
    bool saveToStruct(QByteArray &block, qsizetype offset) const;

private:
    QList<uint8_t> m_tic124InputsConfig;
    QStringList m_tic124InputsNames;
};
