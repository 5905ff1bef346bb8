/*
 * Checks that the whole 576-byte keypad record fits at the offset, then passes it to the shared
 * CanKeypad readers or writers, with the CAN id and LED lists read from byte 520.
 */
#include "VeskoKeypad.h"

bool VeskoKeypad::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    if (offset < 0 || offset + RecordSize > block.size())
        return false;
    readShared(block, offset, TailOffset);
    // Runs after the read, so the default test sees the type and CAN id just loaded.
    takeDefaultWhenEmpty();
    emit settingsChanged();
    return true;
}

bool VeskoKeypad::saveToStruct(QByteArray &block, qsizetype offset) const
{
    if (offset < 0 || offset + RecordSize > block.size())
        return false;
    writeShared(block, offset, TailOffset);
    return true;
}
