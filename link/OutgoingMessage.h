#pragma once

#include "PacketHeader.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Everything the choice of an outgoing message depends on, read from the kernel.
struct OutgoingContext
{
    int veskoStatus = 0;          // SocketStatus
    int deviceId = 0;             // DeviceModelId of the device on the link (255: none yet)
    uint8_t curSkinMode = 0;
    QString currFirmwareVersion;  // dash firmware, decides the short block
    QByteArray dashBlock;         // 28,876 bytes (shared, not copied)
    QByteArray pdmBlock;          // 40,960 bytes
    QByteArray pdmPasswordCandidate; // digest of a typed PDM password (64 bytes) or empty
    QByteArray refLapData;        // stored reference lap, sent qCompress'ed
    QByteArray userLogoCompressed;
    uint32_t localTimeSeconds = 0; // seconds since 1970 plus the local UTC offset
};

// The device a message is meant for by its kind alone: 0 the dash, 4 the PDM, AnyDevice
// when the kind does not say (KeepOnline, resend requests, the boot loaders' commands,
// GetSettings, which both devices answer).
constexpr int AnyDevice = 255;
int messageDevice(unsigned action, unsigned dataOrCommand);
// Whether a message meant for this device (0, 4 or AnyDevice) may go on a link held by
// linkedDevice (a DeviceModelId, boot loaders included; 255 when none has answered).
bool deviceMayReceive(int linkedDevice, int meantFor);

struct OutgoingMessage
{
    bool send = false;       // false: a command while the link is not online, or a message
                             // meant for the device that is not on the link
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
