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
    int deviceId = 255;      // DeviceModelId; 255 until a device is chosen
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
};
