#pragma once

#include "ReceiveParser.h"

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
    virtual bool payloadUnderWay() const = 0;  // a payload a data header announced is under way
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
// talks), and a payload a data header announced while it keeps its pace: every
// ReceiveParser::PaceBytes of it within a watch start the watch again, so a large
// block over a slow link is taken however long it takes and in whatever pieces. A
// payload under way is judged by the receive path, which takes the same measure at
// the end of the same window: one whose bytes stopped is asked for again (and the
// device is given a watch to answer), one that still trickles in is silence. Bytes
// that never make a frame are silence, however long they trickle in, and so are the
// device's requests to send something again: they answer nothing.
// Silence is judged only when nothing the device sent waits unread and something it
// was sent (or the payload a data header announced) has gone unanswered for
// UnansweredMs: a window's thread that was busy for longer than the watchdog (and so
// neither read nor asked) does not make a live device silent.
// A link too slow to carry a payload ends silent during one on every connection: after
// SlowEndsBeforeNotice such connections in a row the user is told once (TooSlowText);
// the retries after it say no more, until a payload comes whole again.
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
    static_assert(CheckOnlineMs == ReceiveParser::PaceMs, "a payload's pace is judged over the watch's window");
    static constexpr int SlowEndsBeforeNotice = 2;
    // How soon the watchdog looks again when the device's bytes waited unread.
    static constexpr int RecheckMs = 10;

    static const QString SearchingText;   // "поиск устройства"
    static const QString NoLinkText;      // "нет связи c\nустройством" (Latin c)
    static const QString NotConnectedInfo;
    static const QString TooSlowText;     // the link is too slow to read the device's settings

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
    // Every whole frame received, every pace mark of an announced payload and every
    // sent item other than KeepOnline and AskResendPrevPacket restart the watchdog (at
    // the interval last set).
    void restartCheckOnline();
    void restartCheckOnline(int ms);
    // What the device owes: a message went out (the oldest unanswered one counts);
    // a whole frame came in (it owes nothing, and the watchdog starts again); a data
    // header came in (a whole header, and now it owes the payload).
    void messageSent();
    void frameReceived();
    void payloadAnnounced();
    // The announced payload kept its pace (ReceiveParser::PaceBytes more of it came);
    // it still owes the rest.
    void payloadKeptPace();
    // A payload came whole (its CRC right or not): a frame, and the link carries payloads.
    void payloadReceived();
    // The announced payload stopped and is asked for again: the device owes it from now.
    void payloadStalled();
    // The announced payload fell behind its pace while it still trickled in: the link is
    // judged silent (a connection that ended during a payload).
    void payloadTooSlow();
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
    // The device is silent (a payload too slow, or nothing it owes for too long): what
    // that means in the link's state.
    void judgeSilent(bool tooSlow);

    LinkHost *m_host;
    QTimer m_keepOnline;
    QTimer m_checkOnline;
    std::function<qint64()> m_clock;
    qint64 m_owedSince = -1; // when the oldest message not yet answered went out; -1: none
    int m_interval = CheckOnlineMs; // the watchdog's interval (a recheck runs shorter)
    bool m_rechecking = false;      // this expiry looks again at bytes that waited unread
    quint64 m_signsOfLife = 0;      // whole frames, and pieces of payloads that kept the link, so far
    int m_slowEnds = 0;             // connections in a row that ended silent during a payload
    uint8_t m_searchCount = 0; // failed keep-online ticks; stops counting at 255
};
