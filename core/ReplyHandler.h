#pragma once

#include <cstdint>

class Vesko;
struct PacketHeader;

// Handles the device's command replies (KeepOnline, sync checks, serials,
// calibrations, resend requests, errors) on behalf of the kernel.
class ReplyHandler
{
public:
    explicit ReplyHandler(Vesko *kernel) : kernel(kernel) {}

    void handle(const PacketHeader &header);

    // Resend requests in a row; every other reply starts the count again.
    uint8_t resendRequestCount() const { return m_resendRequests; }

private:
    void keepOnline(const PacketHeader &h);
    void settingsSync(const PacketHeader &h);
    void deviceSerial(const PacketHeader &h);
    void resendRequest(const PacketHeader &h);
    void analogCalibration(const PacketHeader &h);
    void accelerometerCalibration(const PacketHeader &h);
    void startLineCalibration(const PacketHeader &h);
    void updateFirmwareText(const PacketHeader &h, bool pdm);

    Vesko *kernel;
    uint8_t m_resendRequests = 0;
};
