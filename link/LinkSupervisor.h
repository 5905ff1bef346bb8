#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

// What the supervision needs from the link it watches: state to read and actions to
// take. The device link implements it over the real socket; tests over a fake.
class LinkHost
{
public:
    virtual ~LinkHost() = default;

    virtual int veskoStatus() const = 0;      // SocketStatus
    virtual int deviceId() const = 0;         // DeviceModelId
    virtual bool socketConnected() const = 0;
    virtual bool socketUnconnected() const = 0; // neither connected nor connecting nor closing
    virtual bool appActive() const { return true; }
    virtual bool isMobile() const { return false; }
    virtual bool receiving() const = 0;        // a header or a payload is under way
    virtual bool logBufferEmpty() const = 0;   // no device log download holds bytes
    // Takes in what the device sent that still waits unread because the window's
    // thread was busy; true when there was any (read now, or still with the system
    // and read on the event loop's next pass).
    virtual bool readWaiting() = 0;

    virtual void setVeskoStatus(int status) = 0;
    virtual void queueKeepOnline() = 0;        // KeepOnline with the current status, through the queue
    virtual void connectSocket() = 0;          // to the device's access point
    virtual void closeAndAbortSocket() = 0;
    virtual void disconnectSocket() = 0;       // disconnect from host; the disconnected event follows
    virtual void popUp(const QString &text) = 0;
    virtual void showInfo(const QString &text) = 0;
    virtual void hideBusy() = 0;
    // The persistent count of "not connected" explanations shown so far ("teach1").
    virtual int teachCount() const = 0;
    virtual void setTeachCount(int count) = 0;
};

// Link supervision: the 1000 ms keep-online poll that finds the device and reconnects,
// and the silence watchdog (6 s, 12 s after GetLogFile) that declares the link lost.
// What the watchdog counts is whole frames (and the boot loader's lines while it
// talks), and a payload a data header announced while it comes in steadily: every
// LivePayloadBytes of it start the watch again, so a large block over a slow link is
// taken however long it takes. Bytes that never make a frame, and a payload that
// brings less than that in a watch, are silence, however long they trickle in.
// Silence is judged only when nothing the device sent waits unread and something it
// was sent (or the payload a data header announced) has gone unanswered for
// UnansweredMs: a window's thread that was busy for longer than the watchdog (and so
// neither read nor asked) does not make a live device silent.
// Owns both timers; the tick bodies are public so that tests drive them directly.
class LinkSupervisor : public QObject
{
    Q_OBJECT
public:
    static constexpr int KeepOnlineMs = 1000;
    static constexpr int CheckOnlineMs = 6000;
    static constexpr int CheckOnlineAfterLogRequestMs = 12000;
    static constexpr int SearchNotices = 7; // failed ticks with the "searching" notice
    static constexpr int UnansweredMs = 2000;
    // Bytes of an announced payload (its filler included) that keep the link for one
    // more watch: 1 KiB in 6 s, a fraction of the slowest link that still works.
    static constexpr int LivePayloadBytes = 1024;
    // How soon the watchdog looks again when the device's bytes waited unread.
    static constexpr int RecheckMs = 10;

    static const QString SearchingText;   // "поиск устройства"
    static const QString NoLinkText;      // "нет связи c\nустройством" (Latin c)
    static const QString NotConnectedInfo;

    explicit LinkSupervisor(LinkHost *host, QObject *parent = nullptr);

    // Starts both timers (link set-up).
    void start();

    void keepOnlineTick();
    void checkOnlineTick();

    // Socket events: the timer side of them (the link clears its queue and receive state).
    void onConnected();
    void onDisconnected();

    void restartKeepOnline() { m_keepOnline.start(); }
    void setKeepOnlineInterval(int ms) { m_keepOnline.setInterval(ms); }
    // Every whole frame received, every LivePayloadBytes of an announced payload and
    // every sent item other than KeepOnline and AskResendPrevPacket restart the
    // watchdog (at the interval last set).
    void restartCheckOnline();
    void restartCheckOnline(int ms);
    // What the device owes: a message went out (the oldest unanswered one counts);
    // a whole frame came in (it owes nothing, and the watchdog starts again); a data
    // header came in (a whole header, and now it owes the payload).
    void messageSent();
    void frameReceived();
    void payloadAnnounced();
    // Bytes of the announced payload came in (filler included); it still owes the rest.
    void payloadBytes(quint32 count);
    // Monotonic milliseconds (tests give their own clock).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    bool keepOnlineActive() const { return m_keepOnline.isActive(); }
    int keepOnlineInterval() const { return m_keepOnline.interval(); }
    bool checkOnlineActive() const { return m_checkOnline.isActive(); }
    int checkOnlineInterval() const { return m_interval; }
    int checkOnlineRemainingMs() const { return m_checkOnline.remainingTime(); }
    uint8_t searchCount() const { return m_searchCount; }

private:
    qint64 now() const { return m_clock(); }

    LinkHost *m_host;
    QTimer m_keepOnline;
    QTimer m_checkOnline;
    std::function<qint64()> m_clock;
    qint64 m_owedSince = -1; // when the oldest message not yet answered went out; -1: none
    int m_interval = CheckOnlineMs; // the watchdog's interval (a recheck runs shorter)
    bool m_rechecking = false;      // this expiry looks again at bytes that waited unread
    quint64 m_signsOfLife = 0;      // whole frames, and pieces of payloads that kept the link, so far
    quint32 m_payloadBytes = 0;     // bytes of an announced payload in this watch
    uint8_t m_searchCount = 0; // failed keep-online ticks; stops counting at 255
};
