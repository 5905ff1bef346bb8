#pragma once

#include <QString>

// What the update service reads of the kernel, at the moment it needs it.
class UpdateHost
{
public:
    virtual ~UpdateHost() = default;
    // SocketStatus: 0 offline, 1 online, 2 boot loader online, 3 real-time, 4 reflashing.
    virtual int veskoStatus() const = 0;
    // The dash serial hash received since the program started (may be empty).
    virtual QString serialHashText() const = 0;
    // The stored PDM serial number, low 16 bits.
    virtual uint pdmSerialNum() const = 0;
    virtual QString currFirmwareVersion() const = 0;
    virtual QString pdmCurrFirmwareVersion() const = 0;
    virtual QString veskoClientVersion() const { return QStringLiteral("1.86"); }
};
