#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <cstdint>

struct DeviceSession;
class SettingsStore;
class RefLapStore;
class SendQueue;
class SettingsSync;

// What the data handler asks of its owner besides the device session and the send
// queue: the services the device's data are meant for and the settings store.
class DataHost
{
public:
    virtual ~DataHost() = default;

    // A settings block of the dash or of the PDM: stored and loaded, or refused
    // (false) with a message; the storage says what happened.
    virtual bool storeDashBlock(const QByteArray &payload) = 0;
    virtual bool storePdmBlock(const QByteArray &payload) = 0;
    // The device's log list (9-byte entries) and one chunk of a device log.
    virtual void logList(const QByteArray &payload) = 0;
    virtual void logChunk(const QByteArray &chunk, uint32_t parameter) = 0;
    // A 400-byte block of PDM live values.
    virtual void pdmLiveData(const QByteArray &payload) = 0;
    virtual bool pdmRealtimeOn() const = 0;
    virtual void setPdmRealtimeOn(bool on) = 0;
    virtual SettingsStore &store() = 0;
    virtual RefLapStore &refLap() = 0;
};

// Handles the device's data messages (settings blocks, log list and log data, live
// PDM data, raw readings, board information, reference lap). Called only with
// payloads whose CRC matched. What the pages see leaves as signals.
class DataHandler : public QObject
{
    Q_OBJECT
public:
    static constexpr int LivePayloadSize = 400;
    static constexpr int RawAdcPayloadSize = 32;
    // A reference lap that does not decompress to a valid record of bounded size.
    static QString badRefLapText()
    {
        return QStringLiteral("Получен повреждённый лучший круг, сохранённый круг не изменён");
    }

    DataHandler(DeviceSession &session, SendQueue &queue, DataHost &host)
        : m_session(session), m_queue(queue), m_host(host)
    {
    }

    void handle(const QByteArray &payload, uint8_t type, uint32_t parameter, uint8_t extraByte);
    // Where a settings block is weighed before it is stored: only the answer to the
    // user's download is; without it every block is.
    void setSettingsSync(SettingsSync *sync) { m_sync = sync; }

signals:
    void hideBusy();
    void showInfoMessage(QString text);
    void veskoSerialNumChanged();
    void newPdmBoardInfoRecieved();
    void newPdmAdcRawDataRecieved();
    void refLapDataRecieved();
    void newRawAdcDataRecievedFromVesko(QVariantList rawAdcData);

private:
    void settingsBlock(const QByteArray &payload, bool pdm);
    void serialIdentity(const QByteArray &payload, uint32_t parameter, uint8_t extraByte);
    void liveData(const QByteArray &payload);
    void referenceLap(const QByteArray &payload);
    void rawAdc(const QByteArray &payload);

    DeviceSession &m_session;
    SendQueue &m_queue;
    DataHost &m_host;
    SettingsSync *m_sync = nullptr;
    bool m_liveMismatchShown = false;
};
