/*
 * Serializes a PacketHeader into its fixed 88-byte wire form and reads it back. toBytes writes
 * each field at its offset and seals bytes 0..83 with a CRC at CrcOffset. parse accepts a buffer
 * only after verify has checked the start byte, the line end and that CRC, and then reads the
 * fields from the same offsets.
 */
#include "PacketHeader.h"

#include "ByteIo.h"
#include "Tools.h"

#include <cstring>

QByteArray PacketHeader::toBytes() const
{
    QByteArray b(Size, '\0');
    char *d = b.data();
    ByteIo::put<uint8_t>(d, 0, StartByte);
    ByteIo::put<uint8_t>(d, 1, action);
    ByteIo::put<uint8_t>(d, 2, dataOrCommand);
    ByteIo::put<uint8_t>(d, 3, sender);
    ByteIo::put<uint32_t>(d, 4, parameter);
    ByteIo::put<uint32_t>(d, 8, payloadCrc);
    ByteIo::put<uint32_t>(d, 12, payloadLength);
    std::memcpy(d + 16, passwordHash.data(), passwordHash.size());
    ByteIo::put<uint8_t>(d, 80, extraByte);
    ByteIo::put<uint8_t>(d, 81, reserved);
    d[82] = '\r';
    d[83] = '\n';
    // The CRC covers bytes 0..83, so it is computed only after every other byte, the line end
    // included, is in place.
    ByteIo::put<uint32_t>(d, CrcOffset, Tools::calcCrc32(d, CrcOffset));
    return b;
}

bool PacketHeader::verify(const char *data)
{
    // The cheap byte checks short-circuit before the CRC; the caller must supply at least Size
    // bytes, which only the QByteArray overload of parse checks.
    return uint8_t(data[0]) == StartByte && data[82] == '\r' && data[83] == '\n'
        && ByteIo::get<uint32_t>(data, CrcOffset) == Tools::calcCrc32(data, CrcOffset);
}

std::optional<PacketHeader> PacketHeader::parse(const char *data)
{
    if (!verify(data))
        return std::nullopt;
    PacketHeader h;
    h.action = ByteIo::get<uint8_t>(data, 1);
    h.dataOrCommand = ByteIo::get<uint8_t>(data, 2);
    h.sender = ByteIo::get<uint8_t>(data, 3);
    h.parameter = ByteIo::get<uint32_t>(data, 4);
    h.payloadCrc = ByteIo::get<uint32_t>(data, 8);
    h.payloadLength = ByteIo::get<uint32_t>(data, 12);
    std::memcpy(h.passwordHash.data(), data + 16, h.passwordHash.size());
    h.extraByte = ByteIo::get<uint8_t>(data, 80);
    h.reserved = ByteIo::get<uint8_t>(data, 81);
    return h;
}
