#pragma once

#include "PacketHeader.h"

#include <QByteArray>

// Receive state of the device link: the header being collected, the payload it
// announces and the filler a dash data header is followed by.
class ReceiveParser
{
public:
    void clear()
    {
        rxHeader.clear();
        rxCount = 0;
        payloadPending = false;
        rxPayload.clear();
        fillerCount = 0;
        badHeaderCount = 0;
    }

    QByteArray rxHeader; // up to PacketHeader::Size bytes
    int rxCount = 0;
    bool payloadPending = false;
    QByteArray rxPayload;
    int fillerCount = 0;
    int badHeaderCount = 0;
};
