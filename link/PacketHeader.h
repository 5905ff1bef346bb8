#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

// The 88-byte header of every framed message on the device link (little-endian):
//  0 start 0x68 | 1 action | 2 data type or command | 3 sender | 4 parameter u32
//  8 payload CRC u32 | 12 payload length u32 | 16 password digest [64]
// 80 extra byte | 81 reserved | 82 "\r\n" | 84 header CRC u32 over bytes 0..83
struct PacketHeader
{
    static constexpr int Size = 88;
    static constexpr uint8_t StartByte = 0x68;
    static constexpr int CrcOffset = 84;

    uint8_t action = 0;
    uint8_t dataOrCommand = 0;
    uint8_t sender = 6; // Device_VeskoClient
    uint32_t parameter = 0;
    uint32_t payloadCrc = 0;
    uint32_t payloadLength = 0;
    std::array<uint8_t, 64> passwordHash{};
    uint8_t extraByte = 0;
    uint8_t reserved = 0;

    // The 88 bytes with start byte, line end and header CRC filled in.
    QByteArray toBytes() const;

    // Start byte, line end and header CRC of 88 bytes at data.
    static bool verify(const char *data);
    // Parses 88 bytes that pass verify(); nullopt otherwise.
    static std::optional<PacketHeader> parse(const char *data);
    static std::optional<PacketHeader> parse(const QByteArray &bytes)
    {
        if (bytes.size() < Size)
            return std::nullopt;
        return parse(bytes.constData());
    }
};
