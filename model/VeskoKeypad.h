#pragma once

// One CAN keypad slot of the dash (576-byte record in the extra settings).

#include "CanKeypad.h"

class VeskoKeypad : public CanKeypad
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
public:
    static constexpr int RecordSize = 576;
    static constexpr int TailOffset = 520; // the CAN id and the LED lists

    explicit VeskoKeypad(QObject *parent = nullptr) : CanKeypad(parent) {}

    // Reads the record at `offset`; a record with keypadType 0, or with canId 0 on any
    // model but GrayHill-J1939, takes the dash keypad default. Emits settingsChanged once. False when it does not fit.
    bool loadFromStruct(const QByteArray &block, qsizetype offset);
    // Writes the record field by field; bytes after a name's NUL keep their content.
    bool saveToStruct(QByteArray &block, qsizetype offset) const;
};
