#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>

class PdmSettings;
class SettingsStore;
class RefLapStore;
class VeskoSettings;
struct DeviceSession;

// What the settings services (the two block storages, apply and the settings
// files) need of the program around them: the session record, the settings store,
// the two models, the send queue and the notices the pages listen to. The kernel
// implements it; tests give a fake.
class SettingsHost
{
public:
    virtual ~SettingsHost() = default;

    virtual DeviceSession &session() = 0;
    virtual SettingsStore &store() = 0;
    // The reference lap the program keeps, in its own file beside the store.
    virtual RefLapStore &refLap() = 0;
    virtual VeskoSettings *dashModel() = 0;
    virtual PdmSettings *pdmModel() = 0;
    virtual void queue(uint action, uint dataOrCommand, uint parameter) = 0;
    // Drops everything waiting in the send queue (a new block replaces what it held).
    virtual void clearQueue() = 0;
    // The device's Wi-Fi name and password kept beside its block are read again.
    virtual void reloadWifiCredentials(bool pdm) = 0;

    virtual void configChanged() = 0;
    virtual void newConfigDownloaded() = 0;
    virtual void syncCompleted() = 0;
    virtual void skinModeChanged(int mode) = 0;
    virtual void newPdmPassword() = 0;
    virtual void refLapDataReceived() = 0;
    virtual void hideBusy() = 0;
    virtual void showInfo(const QString &text) = 0;
    virtual void popUp(const QString &text) = 0;

    // The user changed the PC's copy of a device's settings (0 dash, 1 PDM): the device
    // does not hold it until it confirms it.
    virtual void localCopyChanged(int kind) { Q_UNUSED(kind); }
    // A whole block read from the device replaces the PC's copy (0 dash, 1 PDM).
    virtual void deviceBlockTaken(int kind) { Q_UNUSED(kind); }

    // A whole block read from a device is stored and loaded: the pages hear it once,
    // the same way for both devices.
    void receivedBlockStored(const QString &popUpText);
    // A block from a device was refused: the busy look ends and the user is told why.
    void receivedBlockRefused(const QString &reason)
    {
        hideBusy();
        showInfo(reason);
    }
};
