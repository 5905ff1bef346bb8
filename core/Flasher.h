#pragma once

#include <QByteArray>
#include <cstdint>

// Firmware flashing through the dash's and the PDM's boot loaders: the image,
// the two packet buffers and the progress of the transfer.
class Flasher
{
public:
    QByteArray firmwareImage;
    QByteArray packetBufferEven;
    QByteArray packetBufferOdd;
    uint32_t firmwareSize = 0;
    uint32_t packetNumber = 0;
    uint32_t bytesConfirmed = 0;
    uint32_t lastPacketBytes = 0;
    uint8_t timeoutRetryCount = 0;
    bool lastPacketGrace = false;
};
