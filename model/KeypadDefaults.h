#pragma once

#include "ByteIo.h"
#include "VeskoEnums.h"

#include <QByteArray>

namespace KeypadDefaults {

// The first eight bytes of a default CAN keypad record, the same for the dash's and
// the PDM's keypads: CAN id 246 with no second id, two rows, a 7-button keypad and
// every button enabled.
inline void writeHeader(QByteArray &b, int recordOffset)
{
    ByteIo::setU8(b, recordOffset + 0, 246);
    ByteIo::setU8(b, recordOffset + 1, 255);
    ByteIo::setU8(b, recordOffset + 2, 255);
    ByteIo::setU8(b, recordOffset + 3, 255);
    ByteIo::setU8(b, recordOffset + 4, 2);
    ByteIo::setU8(b, recordOffset + 5, VeskoEnums::Device_Keypad7);
    ByteIo::setU16(b, recordOffset + 6, 0xFFFF);
}

} // namespace KeypadDefaults
