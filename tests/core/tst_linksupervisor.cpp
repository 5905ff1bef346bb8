// Link supervision: keep-online poll, reconnects and their notices, silence watchdog
// (judged on whole frames, not on bytes).
#include "LinkSupervisor.h"
#include "VeskoEnums.h"

#include <QtTest>

namespace {

using E = VeskoEnums;

struct HostState
{
    int status = E::veskoOnline;
    int device = E::Device_Vesko7;
    bool connected = true;
    bool unconnected = false;
    bool active = true;
    bool mobile = false;
    bool receiving = false;
    bool logEmpty = true;
    bool waiting = false;      // the device's bytes wait unread
    bool frameWaiting = false; // and a whole frame is among them
    bool payload = false;      // a payload a data header announced is under way
};

class FakeHost : public LinkHost
{
public:
    HostState s;
    int teach = 0;
    QStringList log;
    LinkSupervisor *sup = nullptr; // told of the frames read by readWaiting

    int veskoStatus() const override { return s.status; }
    int deviceId() const override { return s.device; }
    bool socketConnected() const override { return s.connected; }
    bool socketUnconnected() const override { return s.unconnected; }
    bool appActive() const override { return s.active; }
    bool isMobile() const override { return s.mobile; }
    bool receiving() const override { return s.receiving || s.payload; }
    bool payloadUnderWay() const override { return s.payload; }
    bool logBufferEmpty() const override { return s.logEmpty; }
    bool readWaiting() override
    {
        if (s.waiting)
            log << "read waiting";
        if (s.waiting && s.frameWaiting && sup)
            sup->frameReceived();
        return s.waiting;
    }
    void setVeskoStatus(int st) override { s.status = st; log << QStringLiteral("status %1").arg(st); }
    void queueKeepOnline() override { log << "queue keep"; }
    void connectSocket() override { log << "connect"; }
    void closeAndAbortSocket() override { log << "abort"; }
    void disconnectSocket() override { log << "disconnect"; }
    void popUp(const QString &t) override { log << "popup " + t; }
    void showInfo(const QString &t) override { log << "info " + t; }
    void hideBusy() override { log << "hide busy"; }
    int teachCount() const override { return teach; }
    void setTeachCount(int c) override { teach = c; }
};

const QString searching = QStringLiteral("popup поиск устройства");
const QString noLink = QStringLiteral("popup нет связи c\nустройством");

} // namespace

Q_DECLARE_METATYPE(HostState)

class TstLinkSupervisor : public QObject
{
    Q_OBJECT
private slots:
    void searchNoticesOnlyOnce();
    void longNoticeAtMostThreeTimes_data();
    void longNoticeAtMostThreeTimes();
    void keepOnlineTick_data();
    void keepOnlineTick();
    void checkOnlineTick_data();
    void checkOnlineTick();
    void payloadJudgedByItsPace_data();
    void payloadJudgedByItsPace();
    void tooSlowSaidOnce();
    void bytesWithoutFramesAreSilence_data();
    void bytesWithoutFramesAreSilence();
    void connectedAndDisconnected();
};

void TstLinkSupervisor::searchNoticesOnlyOnce()
{
    // With the socket down for 600 ticks the notices come in the first seven only:
    // the failed-tick count does not wrap around and replay them.
    FakeHost host;
    host.s = {E::veskoOnline, E::Device_Vesko7, false, true};
    LinkSupervisor sup(&host);
    for (int i = 0; i < 600; ++i)
        sup.keepOnlineTick();
    QCOMPARE(host.log.count("connect"), 600);
    QCOMPARE(host.log.count(searching), 7);
    QCOMPARE(host.log.count(noLink), 1);
    QCOMPARE(host.log.count("status 0"), 1);
    // The seventh tick: searching, then offline, the lost-link pop-up and the explanation.
    const int seventh = host.log.indexOf("status 0");
    QCOMPARE(host.log.mid(seventh - 2, 4),
             (QStringList{"connect", searching, "status 0", noLink}));
    QCOMPARE(sup.searchCount(), uint8_t(255));
}

void TstLinkSupervisor::longNoticeAtMostThreeTimes_data()
{
    QTest::addColumn<int>("taught");
    QTest::addColumn<bool>("shown");
    QTest::newRow("never shown before") << 0 << true;
    QTest::newRow("shown twice before") << 2 << true;
    QTest::newRow("shown three times before") << 3 << false;
}

void TstLinkSupervisor::longNoticeAtMostThreeTimes()
{
    QFETCH(int, taught);
    QFETCH(bool, shown);
    FakeHost host;
    host.s.connected = false;
    host.s.unconnected = true;
    host.teach = taught;
    LinkSupervisor sup(&host);
    for (int i = 0; i < 10; ++i)
        sup.keepOnlineTick();
    QCOMPARE(host.log.count("info " + LinkSupervisor::NotConnectedInfo), shown ? 1 : 0);
    QCOMPARE(host.teach, shown ? taught + 1 : taught);
}

void TstLinkSupervisor::keepOnlineTick_data()
{
    QTest::addColumn<HostState>("state");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("connected: KeepOnline queued") << HostState{} << QStringList{"queue keep"};
    QTest::newRow("connected, offline: KeepOnline queued")
        << HostState{E::veskoOffline, E::Device_Ostrel} << QStringList{"queue keep"};
    QTest::newRow("dash boot loader: nothing")
        << HostState{E::veskoOnline, E::Device_Vesko7Boot} << QStringList{};
    QTest::newRow("boot loader online: nothing") << HostState{E::veskoBootOnline} << QStringList{};
    QTest::newRow("flashing: nothing") << HostState{E::veskoReflash} << QStringList{};
    HostState rx;
    rx.receiving = true;
    QTest::newRow("message being received: nothing") << rx << QStringList{};
    HostState mobileAway;
    mobileAway.mobile = true;
    mobileAway.active = false;
    QTest::newRow("mobile in background: nothing") << mobileAway << QStringList{};
    HostState connecting{E::veskoOffline, E::Device_Vesko7, false, false};
    QTest::newRow("still connecting: abort, connect again")
        << connecting << QStringList{"abort", "connect", searching};
    HostState down{E::veskoOffline, E::Device_Vesko7, false, true};
    QTest::newRow("unconnected: connect") << down << QStringList{"connect", searching};
}

void TstLinkSupervisor::keepOnlineTick()
{
    QFETCH(HostState, state);
    QFETCH(QStringList, expected);
    FakeHost host;
    host.s = state;
    LinkSupervisor sup(&host);
    sup.keepOnlineTick();
    QCOMPARE(host.log, expected);
}

void TstLinkSupervisor::checkOnlineTick_data()
{
    QTest::addColumn<HostState>("state");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("askedAgoMs"); // the oldest message the device has not answered; -1: none
    QTest::addColumn<int>("announcedAgoMs"); // a data header whose payload is still under way; -1: none
    QTest::newRow("online, silent: link lost")
        << HostState{} << QStringList{"hide busy", noLink, "status 0", "disconnect"} << 6000 << -1;
    // The window's thread was too busy to ask: the device owes nothing yet.
    QTest::newRow("online, nothing asked since the last read: watched again") << HostState{} << QStringList{} << -1 << -1;
    QTest::newRow("online, asked 1.9 s ago: watched again") << HostState{} << QStringList{} << 1900 << -1;
    QTest::newRow("online, asked 2 s ago: link lost")
        << HostState{} << QStringList{"hide busy", noLink, "status 0", "disconnect"} << 2000 << -1;
    // A data header is a whole frame, and then the device owes its payload: bytes of
    // it trickling in do not count.
    QTest::newRow("online, payload announced 1 s ago: watched again") << HostState{} << QStringList{} << -1 << 1000;
    QTest::newRow("online, payload announced 6 s ago and dropped since: link lost")
        << HostState{} << QStringList{"hide busy", noLink, "status 0", "disconnect"} << -1 << 6000;
    // Still under way: its pace is judged on the receive path at the end of the same
    // window (stopped: asked for again; trickling: too slow).
    HostState underWay;
    underWay.payload = true;
    QTest::newRow("online, payload announced 6 s ago, still under way: left to its pace")
        << underWay << QStringList{} << 6000 << 6000;
    HostState log;
    log.logEmpty = false;
    QTest::newRow("online, log download holds bytes: nothing") << log << QStringList{} << 6000 << -1;
    QTest::newRow("offline, connected: socket dropped")
        << HostState{E::veskoOffline} << QStringList{"abort"} << 6000 << -1;
    QTest::newRow("offline, not connected: nothing")
        << HostState{E::veskoOffline, E::Device_Vesko7, false, true} << QStringList{} << 6000 << -1;
    QTest::newRow("boot loader silent: offline") << HostState{E::veskoBootOnline} << QStringList{"status 0"} << 6000 << -1;
    QTest::newRow("flashing: left to the flash watchdog") << HostState{E::veskoReflash} << QStringList{} << 6000 << -1;
    HostState away;
    away.active = false;
    QTest::newRow("in background, online: offline and dropped") << away << QStringList{"status 0", "abort"} << 6000 << -1;
    away.logEmpty = false;
    QTest::newRow("in background, log download: nothing") << away << QStringList{} << 6000 << -1;
    // A window's thread busy for longer than the watchdog: what the device sent
    // meanwhile is read, and nothing is judged.
    HostState busy;
    busy.waiting = true;
    QTest::newRow("online, answers waiting unread: read, link kept") << busy << QStringList{"read waiting"} << 6000 << -1;
    busy.status = E::veskoBootOnline;
    QTest::newRow("boot loader, lines waiting unread: read, kept") << busy << QStringList{"read waiting"} << 6000 << -1;
    busy.status = E::veskoOnline;
    busy.active = false;
    QTest::newRow("in background, answers waiting: read, kept") << busy << QStringList{"read waiting"} << 6000 << -1;
}

void TstLinkSupervisor::checkOnlineTick()
{
    QFETCH(HostState, state);
    QFETCH(QStringList, expected);
    QFETCH(int, askedAgoMs);
    QFETCH(int, announcedAgoMs);
    FakeHost host;
    host.s = state;
    LinkSupervisor sup(&host);
    qint64 now = 10000;
    sup.setClock([&] { return now; });
    if (askedAgoMs >= 0) {
        now -= askedAgoMs;
        sup.messageSent();
        sup.messageSent(); // only the oldest unanswered message counts
        now += askedAgoMs;
    }
    if (announcedAgoMs >= 0) {
        now -= announcedAgoMs;
        sup.payloadAnnounced();
        now += announcedAgoMs;
    }
    sup.checkOnlineTick();
    QCOMPARE(host.log, expected);
    // Kept means watched again from now.
    if (state.waiting || (state.status == E::veskoOnline && state.logEmpty
                          && askedAgoMs < LinkSupervisor::UnansweredMs && announcedAgoMs < LinkSupervisor::UnansweredMs))
        QVERIFY(sup.checkOnlineActive());
}

void TstLinkSupervisor::bytesWithoutFramesAreSilence_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("frameAmongThem");
    QTest::addColumn<bool>("stillWaiting"); // at the second look
    QTest::addColumn<QStringList>("atSecondLook");
    const QStringList lost{"hide busy", noLink, "status 0", "disconnect"};
    // The window's thread was busy: the device's frames waited unread. Kept.
    QTest::newRow("online, a frame among the waiting bytes") << int(E::veskoOnline) << true << false << QStringList{};
    // A trickle: bytes now and then, never a whole frame.
    QTest::newRow("online, bytes but no frame, read by the second look")
        << int(E::veskoOnline) << false << false << lost;
    QTest::newRow("online, bytes keep waiting, never a frame") << int(E::veskoOnline) << false << true
                                                               << (QStringList{"read waiting"} + lost);
    QTest::newRow("never online, bytes but no frame") << int(E::veskoOffline) << false << false << QStringList{"abort"};
    QTest::newRow("boot loader, bytes but no line") << int(E::veskoBootOnline) << false << false
                                                    << QStringList{"status 0"};
}

// The watchdog's expiry finds the device's bytes waiting unread: they are read and
// looked at again at once. Only a whole frame among them keeps the link; bytes that
// never make one are silence, as from a device that sends nothing.
void TstLinkSupervisor::bytesWithoutFramesAreSilence()
{
    QFETCH(int, status);
    QFETCH(bool, frameAmongThem);
    QFETCH(bool, stillWaiting);
    QFETCH(QStringList, atSecondLook);
    FakeHost host;
    host.s.status = status;
    host.s.waiting = true;
    host.s.frameWaiting = frameAmongThem;
    LinkSupervisor sup(&host);
    host.sup = &sup;
    qint64 now = 10000;
    sup.setClock([&] { return now; });
    sup.start();
    now -= 6000;
    sup.messageSent(); // a KeepOnline, answered by bytes only
    now += 6000;

    sup.checkOnlineTick();
    QCOMPARE(host.log, QStringList{"read waiting"});
    QVERIFY(sup.checkOnlineActive());
    if (frameAmongThem) {
        QVERIFY(sup.checkOnlineRemainingMs() > LinkSupervisor::RecheckMs); // a whole watch again
        return;
    }
    QVERIFY(sup.checkOnlineRemainingMs() <= LinkSupervisor::RecheckMs); // a second look soon
    QCOMPARE(sup.checkOnlineInterval(), LinkSupervisor::CheckOnlineMs);

    host.log.clear();
    host.s.waiting = stillWaiting;
    now += LinkSupervisor::RecheckMs;
    sup.checkOnlineTick();
    QCOMPARE(host.log, atSecondLook);
    // The watchdog goes on at its own pace.
    QVERIFY(sup.checkOnlineRemainingMs() > LinkSupervisor::RecheckMs);
}

void TstLinkSupervisor::payloadJudgedByItsPace_data()
{
    QTest::addColumn<QStringList>("steps"); // one a second after the header: pace, stalled, too slow, gone, -
    QTest::addColumn<int>("lookAfterMs");   // the watchdog's expiry, after the steps
    QTest::addColumn<QStringList>("expected");
    const QStringList lost{"hide busy", noLink, "status 0", "disconnect"};
    // The receive path marks every 1 KiB that comes within a watch.
    QTest::newRow("a pace mark 5 s after the header, looked at 1 s later: kept")
        << QStringList{"-", "-", "-", "-", "pace"} << 1000 << QStringList{};
    QTest::newRow("a pace mark, then the payload dropped, looked at 6 s later: lost")
        << QStringList{"pace", "gone"} << 5000 << lost;
    // Stopped: asked for again, and the device has a watch to answer.
    QTest::newRow("stopped and asked again, looked at 1.9 s later: kept")
        << QStringList{"-", "-", "-", "-", "-", "stalled"} << 1900 << QStringList{};
    QTest::newRow("stopped and asked again, never answered: lost a watch later")
        << QStringList{"-", "-", "-", "-", "-", "stalled"} << 6000 << lost;
    QTest::newRow("too slow: lost at once") << QStringList{"-", "-", "-", "-", "-", "too slow"} << -1 << lost;
}

// A payload under way is the receive path's to judge by its pace, with the watch's
// measure; the watch judges what the device owes after it.
void TstLinkSupervisor::payloadJudgedByItsPace()
{
    QFETCH(QStringList, steps);
    QFETCH(int, lookAfterMs);
    QFETCH(QStringList, expected);
    FakeHost host;
    LinkSupervisor sup(&host);
    qint64 now = 10000;
    sup.setClock([&] { return now; });
    sup.start();
    host.s.payload = true;
    sup.payloadAnnounced();
    for (const QString &step : steps) {
        now += 1000;
        if (step == QLatin1String("pace")) {
            sup.payloadKeptPace();
        } else if (step == QLatin1String("stalled")) {
            host.s.payload = false;
            sup.payloadStalled();
        } else if (step == QLatin1String("too slow")) {
            host.s.payload = false;
            sup.payloadTooSlow();
        } else if (step == QLatin1String("gone")) {
            host.s.payload = false;
        }
    }
    if (lookAfterMs >= 0) {
        now += lookAfterMs;
        sup.checkOnlineTick();
    }
    QCOMPARE(host.log, expected);
}

// A link too slow for a payload ends every connection during one: the second in a row
// tells the user, once; the retries after it say no more. A payload that comes whole
// starts the count again, and so does a connection that ends for another reason.
void TstLinkSupervisor::tooSlowSaidOnce()
{
    FakeHost host;
    LinkSupervisor sup(&host);
    qint64 now = 10000;
    sup.setClock([&] { return now; });
    const QString told = "info " + LinkSupervisor::TooSlowText;
    auto slowConnection = [&] {
        host.s.status = E::veskoOnline;
        sup.payloadAnnounced();
        now += 6000;
        sup.payloadTooSlow();
        QCOMPARE(host.s.status, int(E::veskoOffline));
    };
    slowConnection();
    QCOMPARE(host.log.count(told), 0);
    slowConnection();
    QCOMPARE(host.log.count(told), 1);
    for (int i = 0; i < 20; ++i)
        slowConnection();
    QCOMPARE(host.log.count(told), 1);
    QCOMPARE(host.log.count(noLink), 22);

    // A payload came whole: the next two in a row are told again.
    host.s.status = E::veskoOnline;
    sup.payloadReceived();
    slowConnection();
    slowConnection();
    QCOMPARE(host.log.count(told), 2);

    // A connection that ends silent with no payload under way: counted afresh.
    host.s.status = E::veskoOnline;
    sup.messageSent();
    now += 6000;
    sup.checkOnlineTick();
    QCOMPARE(host.s.status, int(E::veskoOffline));
    slowConnection();
    QCOMPARE(host.log.count(told), 2);
    slowConnection();
    QCOMPARE(host.log.count(told), 3);
}

void TstLinkSupervisor::connectedAndDisconnected()
{
    FakeHost host;
    host.s.status = E::veskoOffline;
    LinkSupervisor sup(&host);
    sup.restartCheckOnline(12000);
    sup.onConnected();
    QCOMPARE(host.log, QStringList{"queue keep"});
    QVERIFY(sup.keepOnlineActive());
    QVERIFY(sup.checkOnlineActive());
    QCOMPARE(sup.checkOnlineInterval(), 6000);

    host.log.clear();
    host.s.status = E::veskoOnline;
    sup.onConnected();
    QVERIFY(host.log.isEmpty());

    sup.setKeepOnlineInterval(300);
    sup.onDisconnected();
    QVERIFY(sup.keepOnlineActive());
    QCOMPARE(sup.keepOnlineInterval(), 1000);
}

QTEST_GUILESS_MAIN(TstLinkSupervisor)
#include "tst_linksupervisor.moc"
