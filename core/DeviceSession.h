#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// What the program knows of the device it talks to, kept by the kernel and read and
// written by its services (the link, the reply and data handlers, the storage). Plain
// state: whoever changes a value the pages show raises the kernel's signal for it.
struct DeviceSession
{
    int status = 0;          // SocketStatus: veskoOffline until a device answers
    int deviceId = 255;      // DeviceModelId: the device whose screens show (the user's pick, or
                             // the device that answered last); 255 until a device is chosen
    // The device whose answers arrive on the link (the sender of its KeepOnline answers,
    // or the dash's boot loader): what may be sent, whatever screens show. 255 until one
    // has answered; kept while the link is down, as the device the link belongs to.
    int linkedDevice = 255;
    uint8_t pdmBoardRevision = 0;
    uint8_t veskoBoardVer = 4;
    QString serialHashText;  // the dash's identity (128 hex digits), empty until it answers
    QString dashFirmware;    // "S1.15"; "S0.00" when not known
    QString pdmFirmware;
    uint32_t firmwareNumber = 0; // the dash firmware's three digits, for the log download
    bool settingsSynchronised = false;
    bool settingsFileLoaded = false; // a settings file was imported since the last sync check
    bool pdmEepromOk = false;
    uint8_t curSkinNum = 0;
    uint8_t curSkinMode = 0;
    bool logsSettingsMustBeChanged = false;
    QByteArray pdmBoardInfo; // the PDM's board information record, as received
    QByteArray pdmAdcRaw;    // the PDM's raw input readings, as received

    // The dash (0) or the PDM (4) for a device id, its boot loader included; 255 for any
    // other id.
    static int family(int id)
    {
        if (id == 0 || id == 1)
            return 0;
        if (id == 4 || id == 5)
            return 4;
        return 255;
    }
    // The device the link belongs to: the one that answered, else (none has yet) the one
    // chosen.
    int onLink() const { return family(linkedDevice) != 255 ? linkedDevice : deviceId; }
    // The link is up (normal operation) and not held by the other device.
    bool linkedTo(int device) const
    {
        const int held = family(onLink());
        return status == 1 && (held == 255 || held == family(device));
    }
    // The screens shown belong to a device other than the one on the link.
    bool otherDeviceShown() const
    {
        return family(linkedDevice) != 255 && family(deviceId) != 255 && family(linkedDevice) != family(deviceId);
    }
};
