#pragma once

#include "PacketHeader.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Everything the choice of an outgoing message depends on, read from the kernel.
struct OutgoingContext
{
    int veskoStatus = 0;          // SocketStatus
    int deviceId = 0;             // DeviceModelId
    uint8_t curSkinMode = 0;
    QString currFirmwareVersion;  // dash firmware, decides the short block
    QByteArray dashBlock;         // 28,876 bytes (shared, not copied)
    QByteArray pdmBlock;          // 40,960 bytes
    QByteArray pdmPasswordCandidate; // digest of a typed PDM password (64 bytes) or empty
    QByteArray refLapData;        // stored reference lap, sent qCompress'ed
    QByteArray userLogoCompressed;
    uint32_t localTimeSeconds = 0; // seconds since 1970 plus the local UTC offset
};

struct OutgoingMessage
{
    bool send = false;       // false: a command while the link is not online
    bool isData = false;     // a payload follows the header (possibly empty)
    PacketHeader header;
    QByteArray payload;

    QByteArray headerBytes() const { return header.toBytes(); }
};

// Builds one message of the device protocol: header fields, payload choice and
// encoding, parameter rules and the PDM password digest. Pure: no I/O.
OutgoingMessage buildOutgoingMessage(const OutgoingContext &ctx, unsigned action, unsigned dataOrCommand,
                                     unsigned parameter);

// Seconds since 1970-01-01 UTC plus the local UTC offset, as CheckSettingsSync sends.
uint32_t currentLocalTimeSeconds();

// True when the PDM block says a settings password is set (byte 19, bit 7).
bool pdmPasswordSet(const QByteArray &pdmBlock);
