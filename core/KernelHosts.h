/*
 * Declares the kernel's nine adapters, one for each interface its services talk through. Each
 * adapter holds only a reference to the Vesko kernel and answers the service's calls from the
 * kernel's state, its members and its signals. Adapters builds all nine from the same kernel. The
 * link adapter keeps the busy look and the progress out of sight while the settings sync expects
 * its own read-back of the dash's block. The settings adapter passes the sync's notices on to
 * SettingsSync, casting the int kind to its enum.
 */
#pragma once

// The kernel's side of the interfaces its services talk through. Private to the
// kernel: included by Vesko.cpp and KernelHosts.cpp only. The adapters are nested in
// Vesko, so they reach its state without friendship.

#include "DataHandler.h"
#include "DeviceLink.h"
#include "Flasher.h"
#include "LapTiming.h"
#include "Logic.h"
#include "ReplyHandler.h"
#include "SettingsHost.h"
#include "SettingsSync.h"
#include "UpdateHost.h"
#include "Vesko.h"

class Vesko::LinkAdapter : public DeviceLinkHost
{
public:
    // k is a reference, so no adapter may outlive the kernel it was built from.
    explicit LinkAdapter(Vesko &kernel) : k(kernel) {}
    void commandReply(const PacketHeader &header) override;
    void dataMessage(const QByteArray &payload, const PacketHeader &header) override;
    void bootText(const QByteArray &line) override;
    void setStatus(int status) override;
    // Reads the kernel's flag on every call. DataAdapter::setPdmRealtimeOn writes the same flag,
    // so the link sees a change at once.
    bool pdmRealtimeOn() const override { return k.isPdmRealtimeModeOn; }
    bool isMobile() const override { return k.IsMobile; }
    SettingsStore &store() override { return k.settingsStore; }
    OutgoingContext outgoingContext() const override;
    void commandGoingOut(uint8_t command) override;
    void logPayloadBytes() override;
    void logChunkBadCrc() override;
    bool logPayloadStalled(bool isLogData) override;
    bool logBufferEmpty() const override;
    bool messageLost(uint8_t type) override;
    // A dash block read back to check the device arrives without the busy look.
    void showBusy() override
    {
        if (!k.settingsSync.readBackExpected())
            emit k.showBusy();
    }
    void hideBusy() override { emit k.hideBusy(); }
    void progress(uint percent) override
    {
        // answerProgress hears of every step, read-back or not; only the progress signal is held
        // back for a read-back.
        k.settingsSync.answerProgress();
        if (!k.settingsSync.readBackExpected())
            emit k.progressMoving(percent);
    }
    void popUp(const QString &text) override { emit k.popUpSignal(text); }
    void showInfo(const QString &text) override { emit k.showInfoMessage(text); }

private:
    Vesko &k;
};

class Vesko::ReplyAdapter : public ReplyHost
{
public:
    explicit ReplyAdapter(Vesko &kernel) : k(kernel) {}
    void setStatus(int status) override;
    void setDeviceId(int id) override;
    void setFirmwareVersion(bool pdm, const QString &text) override;
    void setPdmEepromOk(bool ok) override;
    void setKeepOnlineInterval(int ms) override;
    void restartKeepOnline() override;
    SettingsStore &store() override { return k.settingsStore; }
    void refreshFirmwareList() override;
    uint32_t pdmBlockSerial() const override;
    void dropPdmPasswordCandidate() override;
    // Hands out the kernel's own pointer, the same one LapAdapter and SettingsAdapter give, so all
    // three see the same dash model.
    VeskoSettings *dashSettings() override { return k.currentVeskoSettings; }
    void applyDashSettings() override;
    void announceWhenWritten(const QString &confirmed, const QString &notSent) override;
    void logFileReply(uint32_t parameter) override;
    void flashCommand(const PacketHeader &header) override;
    bool linkedDeviceShown() const override;
    void verdictWithheld() override;

private:
    Vesko &k;
};

class Vesko::DataAdapter : public DataHost
{
public:
    explicit DataAdapter(Vesko &kernel) : k(kernel) {}
    bool storeDashBlock(const QByteArray &payload) override;
    bool storePdmBlock(const QByteArray &payload) override;
    void logList(const QByteArray &payload) override;
    void logChunk(const QByteArray &chunk, uint32_t parameter) override;
    void pdmLiveData(const QByteArray &payload) override;
    bool pdmRealtimeOn() const override { return k.isPdmRealtimeModeOn; }
    // Writes the flag that LinkAdapter::pdmRealtimeOn and this adapter's pdmRealtimeOn read.
    void setPdmRealtimeOn(bool on) override { k.isPdmRealtimeModeOn = on; }
    SettingsStore &store() override { return k.settingsStore; }
    RefLapStore &refLap() override { return k.refLapStore; }

private:
    Vesko &k;
};

class Vesko::LapAdapter : public LapTimingHost
{
public:
    explicit LapAdapter(Vesko &kernel) : k(kernel) {}
    const QByteArray &dashBlock() const override;
    SettingsStore &store() override { return k.settingsStore; }
    RefLapStore &refLap() override { return k.refLapStore; }
    VeskoSettings *dashSettings() override { return k.currentVeskoSettings; }
    void applyDashSettings() override;
    void announceWhenWritten(const QString &confirmed, const QString &notSent) override;
    bool linkOnline() const override;
    void sendReferenceLap() override;
    const ModuleSampleSizes &moduleSampleSizes() const override { return k.moduleSampleSizes; }

private:
    Vesko &k;
};

class Vesko::FlasherAdapter : public FlasherPort
{
public:
    explicit FlasherAdapter(Vesko &kernel) : k(kernel) {}
    // Reads the session's status directly, while setLinkStatus changes it through the kernel's
    // setVeskoStatus.
    int linkStatus() const override { return k.session.status; }
    void setLinkStatus(int status) override;
    int deviceId() const override;
    void setDeviceId(int id) override;
    void queueCommand(uint8_t command, uint32_t parameter) override;
    qint64 writeRaw(const QByteArray &bytes) override;
    void reconnect() override;
    void replyArrived() override;
    bool keepOnlineRunning() const override;
    void restartKeepOnline() override;
    QString serialHashText() const override { return k.session.serialHashText; }
    void setSerialHashText(const QString &text) override { k.session.serialHashText = text; }
    void setDashFirmwareVersion(const QString &version) override;
    void progress(uint percent) override { emit k.progressMoving(percent); }
    void infoMessage(const QString &text) override { emit k.showInfoMessage(text); }
    void popUp(const QString &text) override { emit k.popUpSignal(text); }
    void hideBusy() override { emit k.hideBusy(); }
    void refreshFirmwareList() override;

private:
    Vesko &k;
};

class Vesko::UpdateAdapter : public UpdateHost
{
public:
    explicit UpdateAdapter(Vesko &kernel) : k(kernel) {}
    // as the device shown sees it: a firmware of the device not on the link cannot go now
    int veskoStatus() const override { return k.getVeskoStatus(); }
    QString serialHashText() const override { return k.session.serialHashText; }
    // The PDM's serial number and the client version come from the kernel; the firmware texts come
    // from the session.
    uint pdmSerialNum() const override { return k.pdmSerialNum(); }
    QString currFirmwareVersion() const override { return k.session.dashFirmware; }
    QString pdmCurrFirmwareVersion() const override { return k.session.pdmFirmware; }
    QString veskoClientVersion() const override { return k.veskoClientVersion; }

private:
    Vesko &k;
};

class Vesko::LogicAdapter : public LogicHost
{
public:
    explicit LogicAdapter(Vesko &kernel) : k(kernel) {}
    // Goes by the device the screens show (session.deviceId), while FlasherAdapter::deviceId goes
    // by the device on the link.
    int deviceId() const override { return k.session.deviceId; }
    std::optional<Sensor> builtInSensor(int id) const override;

private:
    Vesko &k;
};

class Vesko::SettingsAdapter : public SettingsHost
{
public:
    explicit SettingsAdapter(Vesko &kernel) : k(kernel) {}
    DeviceSession &session() override { return k.session; }
    SettingsStore &store() override { return k.settingsStore; }
    RefLapStore &refLap() override { return k.refLapStore; }
    VeskoSettings *dashModel() override { return k.currentVeskoSettings; }
    PdmSettings *pdmModel() override { return k.currentPdmSettings; }
    void queue(uint action, uint dataOrCommand, uint parameter) override;
    void clearQueue() override;
    void reloadWifiCredentials(bool pdm) override { k.wifi.load(k.settingsStore, pdm); }
    void configChanged() override { emit k.configChangedSignal(); }
    void newConfigDownloaded() override { emit k.newConfigDownloadedFromVesko(); }
    void syncCompleted() override { emit k.syncCompletedSignal(); }
    void skinModeChanged(int mode) override { emit k.skinModeChanged(mode); }
    void newPdmPassword() override { emit k.newPdmSettingsPasswordSignal(); }
    void refLapDataReceived() override { emit k.refLapDataRecieved(); }
    void hideBusy() override { emit k.hideBusy(); }
    void showInfo(const QString &text) override { emit k.showInfoMessage(text); }
    void popUp(const QString &text) override { emit k.popUpSignal(text); }
    // The int from the settings service is cast to SettingsSync::Kind, so it must be one of that
    // enum's values; the same holds for deviceBlockTaken.
    void localCopyChanged(int kind) override { k.settingsSync.localCopyChanged(SettingsSync::Kind(kind)); }
    void deviceBlockTaken(int kind) override { k.settingsSync.deviceCopyTaken(SettingsSync::Kind(kind)); }

private:
    Vesko &k;
};

class Vesko::SyncAdapter : public SettingsSyncHost
{
public:
    explicit SyncAdapter(Vesko &kernel) : k(kernel) {}
    SettingsStore &store() override { return k.settingsStore; }
    bool linkedTo(int kind) const override;
    bool settingsMessageWaiting(int kind) const override;
    const QByteArray &dashBlock() const override { return k.dashStorage.block; }
    const QByteArray &pdmBlock() const override { return k.pdmStorage.block; }
    void askDashSettings() override;
    void raiseChangeFlags(int kind, int dashSections) override;

private:
    Vesko &k;
};

// Holds one adapter for each interface, all on the same kernel. Each adapter lives exactly as long
// as this struct, so a service given one by reference must not outlive it.
struct Vesko::Adapters
{
    // The members are built in their declaration order; none reads another, so that order carries
    // no dependency.
    explicit Adapters(Vesko &k)
        : link(k), reply(k), data(k), lap(k), flasher(k), update(k), logic(k), settings(k), sync(k)
    {
    }
    LinkAdapter link;
    ReplyAdapter reply;
    DataAdapter data;
    LapAdapter lap;
    FlasherAdapter flasher;
    UpdateAdapter update;
    LogicAdapter logic;
    SettingsAdapter settings;
    SyncAdapter sync;
};
