#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

struct DeviceSession;
struct PacketHeader;
class SettingsStore;
class SendQueue;
class SettingsSync;
class VeskoSettings;

// What a settings check's answer means for the program.
enum class SyncVerdict {
    Synced,  // the device holds the PC's copy: say so
    Differs, // the sync prompt asks which copy is to win
    Wait     // another check or a read-back decides
};

// What the reply handler asks of its owner besides the device session and the send
// queue: the status and device changes with their signals, the keep-online timing,
// the settings store and models, and the services a reply is meant for.
class ReplyHost
{
public:
    virtual ~ReplyHost() = default;

    virtual void setStatus(int status) = 0;      // SocketStatus, announced
    virtual void setDeviceId(int id) = 0;        // announced when it changes
    virtual void setFirmwareVersion(bool pdm, const QString &text) = 0; // announced
    virtual void setPdmEepromOk(bool ok) = 0;    // announced when it changes
    virtual void setKeepOnlineInterval(int ms) = 0;
    virtual void restartKeepOnline() = 0;
    virtual SettingsStore &store() = 0;
    virtual void refreshFirmwareList() = 0;
    // The serial number in the stored PDM block (offset 4).
    virtual uint32_t pdmBlockSerial() const = 0;
    virtual void dropPdmPasswordCandidate() = 0;
    virtual VeskoSettings *dashSettings() = 0;
    // Stores the dash model into its block and sends what changed.
    virtual void applyDashSettings() = 0;
    // Shows `confirmed` once the dash confirms the write just applied (`notSent` when
    // nothing went out).
    virtual void announceWhenWritten(const QString &confirmed, const QString &notSent) = 0;
    virtual void logFileReply(uint32_t parameter) = 0;
    // DeviceSerialNum from the PDM boot loader and the flashing commands.
    virtual void flashCommand(const PacketHeader &header) = 0;
    // The linked device's screens show: its verdicts (synchronised, the sync prompt) can
    // be seen. When not, the verdict is held back and its owner asks again later.
    virtual bool linkedDeviceShown() const { return true; }
    virtual void verdictWithheld() {}
};

// Handles the device's command replies (KeepOnline, sync checks, serials,
// calibrations, resend requests, errors). What the pages see leaves as signals.
class ReplyHandler : public QObject
{
    Q_OBJECT
public:
    ReplyHandler(DeviceSession &session, SendQueue &queue, ReplyHost &host)
        : m_session(session), m_queue(queue), m_host(host)
    {
    }

    void handle(const PacketHeader &header);
    // Where the settings checks' answers are weighed; without it an agreeing check
    // counts as synced and any other as a difference.
    void setSettingsSync(SettingsSync *sync) { m_sync = sync; }
    // The device holds the PC's copy: the link is synchronised and the pages hear it.
    void announceSynced();
    // Opens the sync prompt about the linked device where its screens show; true when
    // it did (else the verdict is held back for when they show again).
    bool offerSyncPrompt(bool extra);

    // Resend requests in a row; every other reply starts the count again.
    uint8_t resendRequestCount() const { return m_resendRequests; }

signals:
    void hideBusy();
    void popUpSignal(QString text);
    void showInfoMessage(QString text);
    void showSyncDiaglog(bool extra);
    void syncCompletedSignal();
    void configChangedSignal();
    void showPdmSettingsPasswordDialog(bool isSetPassword);
    void newGearCalibrationValueRecieved(int num, int value, bool isGear);
    void newSpeedInputCorrectionRecieved(int num, int value);
    void tripValueRecieved(uint trip);
    void accelerometerCalibrationDataRecieved();
    void skinModeChanged(int modeIndex);
    void deviceIdChanged();
    void pdmSerialNumChanged();

private:
    void keepOnline(const PacketHeader &h);
    void settingsSync(const PacketHeader &h);
    void deviceSerial(const PacketHeader &h);
    void resendRequest(const PacketHeader &h);
    void analogCalibration(const PacketHeader &h);
    void speedCorrection(const PacketHeader &h);
    void accelerometerCalibration(const PacketHeader &h);
    void startLineCalibration(const PacketHeader &h);
    void updateFirmwareText(const PacketHeader &h, bool pdm);
    void queue(uint8_t command, uint32_t parameter);

    DeviceSession &m_session;
    SendQueue &m_queue;
    ReplyHost &m_host;
    SettingsSync *m_sync = nullptr;
    uint8_t m_resendRequests = 0;
};
