#pragma once

#include <QList>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

// One message waiting to go to the device.
struct SendQueueItem
{
    uint8_t action = 0;        // ActionTypes
    uint8_t dataOrCommand = 0; // MessageDataTypes or CommandsEnum
    uint32_t parameter = 0;
    uint8_t flag = 0;          // always 0
    // The device the message is meant for (0 the dash, 4 the PDM), 255 for whichever
    // device is on the link. Not part of the message: two items that differ only here
    // are the same message.
    uint8_t device = 255;

    bool isCommand(uint8_t command) const { return action == 1 && dataOrCommand == command; }
    bool isData() const { return action == 0; }
    bool operator==(const SendQueueItem &o) const
    {
        return action == o.action && dataOrCommand == o.dataOrCommand && parameter == o.parameter;
    }
};

// The single road of every message to the device: first in, first out, one item
// per 400 ms tick, and after most items a wait for the device's next message (at
// most 300 ticks) before the next one goes. Owns the 400 ms timer; tick() is public
// so that the rules can be driven without a clock. It never touches the socket: it
// asks for each send through sendRequested(), and reads the link state it needs
// through the provider set by its owner.
class SendQueue : public QObject
{
    Q_OBJECT
public:
    static constexpr int TickMs = 400;
    static constexpr uint32_t MaxWaitTicks = 300;

    struct LinkState
    {
        int veskoStatus = 0;      // SocketStatus
        int deviceId = 255;       // DeviceModelId of the device on the link
        bool socketConnected = false;
        bool logTransferRunning = false; // the log download's watchdog runs: nothing is sent
    };

    explicit SendQueue(QObject *parent = nullptr);

    void setLinkStateProvider(std::function<LinkState()> provider) { m_state = std::move(provider); }
    // Seconds since 1970 plus the local UTC offset, for the CheckSettingsSync that follows settings.
    void setLocalTimeProvider(std::function<uint32_t()> clock) { m_clock = std::move(clock); }

    // sendToVeskoQueue: appends unless the first item is the same message; KeepOnline
    // only into an empty queue (and then the timer is left alone). Starts the timer.
    // device: whom a message whose kind names no device is meant for (0 the dash, 4 the
    // PDM, 255 whoever is on the link); a kind that names its device overrides it.
    void enqueue(uint8_t action, uint8_t dataOrCommand, uint32_t parameter, uint8_t device = 255);
    // One 400 ms step.
    void tick();
    // Empties the queue (connect and disconnect). The wait and lastSentItem stay.
    void clear() { m_items.clear(); }
    // The device's answer has arrived: the next item may go.
    void replyArrived() { m_waitingReply = false; }

    const QList<SendQueueItem> &items() const { return m_items; }
    bool waitingReply() const { return m_waitingReply; }
    uint32_t replyWaitTicks() const { return m_replyWaitTicks; }
    bool timerRunning() const { return m_timer.isActive(); }
    // The last data message or KeepOnline sent; what AskResendPrevPacket sends again.
    SendQueueItem lastSentItem() const { return m_lastSent; }
    bool hasLastSentItem() const { return m_hasLastSent; }

    // The item is meant for a device other than the one on the link: it is never sent
    // there (dropped at its turn, as when offline).
    static bool meantForOther(const SendQueueItem &item, int linkedDevice);
    // Items after which the queue does not wait for an answer.
    static bool isAwaited(const SendQueueItem &item);
    // Items for which the busy indicator is shown when they are sent.
    static bool showsBusy(const SendQueueItem &item);
    // The settings check that follows a series of settings messages to this device
    // (0 when none does).
    static uint8_t checkAfter(const SendQueueItem &item, int deviceId);
    // A message of this data type waits in the queue, or went out last and its
    // answer has not come yet.
    bool dataWaiting(const std::function<bool(uint8_t)> &isType) const;

signals:
    // The message waits in the queue now (appended, or already first in it).
    void itemQueued(const SendQueueItem &item);
    // Build and write this message now (the kernel's sendToVesko).
    void sendRequested(const SendQueueItem &item);
    void showBusyWithTimeout(int ms);
    // Before PdmStartRealTimeDataLoop goes out: the PDM live values start from zero.
    void pdmRealtimeResetRequested();
    void keepOnlineRestartRequested();
    void checkOnlineRestartRequested(int intervalMs);

private:
    LinkState state() const { return m_state ? m_state() : LinkState{}; }

    QTimer m_timer;
    QList<SendQueueItem> m_items;
    SendQueueItem m_lastSent;
    bool m_hasLastSent = false;
    bool m_waitingReply = false;
    uint32_t m_replyWaitTicks = MaxWaitTicks;
    std::function<LinkState()> m_state;
    std::function<uint32_t()> m_clock;
};
