// The send queue: de-duplication, the 400 ms step, which items are awaited and for
// how long, busy indicator, timer restarts and the sync check after settings.
#include "SendQueue.h"
#include "VeskoEnums.h"

#include <QtTest>

namespace {

using E = VeskoEnums;

// Bundles the queue under test with a link state that the test can change and a text log of every
// signal the queue emits, in emission order. Test rows can then compare what was sent, and when,
// as plain string lists.
struct Fixture
{
    SendQueue q;
    // Default link: online with the dash, socket connected and no log transfer running. Tests flip
    // socketConnected, logTransferRunning or deviceId between ticks, and the queue sees each
    // change on its next read through the provider.
    SendQueue::LinkState state{E::veskoOnline, E::Device_Vesko7, true, false};
    // Entries look like "send a/t/p", "busy ms", "reset live", "keep" and "check ms". A row's
    // expected log is this list compared as a whole.
    QStringList log;

    // The lambdas below capture this, so a Fixture must stay where it was built; a copy would
    // still feed and log through the original object.
    Fixture()
    {
        q.setLinkStateProvider([this] { return state; });
        // A fixed clock makes the parameter of the dash sync check predictable. Dash settings
        // leave "1/4/1700000000" in the queue instead of a value that changes on every run.
        q.setLocalTimeProvider([] { return 1700000000u; });
        // The item is logged as action/dataOrCommand/parameter, so cmd(E::GetTrip) shows up as
        // "send 1/33/0".
        QObject::connect(&q, &SendQueue::sendRequested, [this](const SendQueueItem &i) {
            log << QStringLiteral("send %1/%2/%3").arg(i.action).arg(i.dataOrCommand).arg(i.parameter);
        });
        // The argument is the busy timeout in milliseconds. Every busy row expects 3000.
        QObject::connect(&q, &SendQueue::showBusyWithTimeout, [this](int ms) { log << QStringLiteral("busy %1").arg(ms); });
        QObject::connect(&q, &SendQueue::pdmRealtimeResetRequested, [this] { log << "reset live"; });
        QObject::connect(&q, &SendQueue::keepOnlineRestartRequested, [this] { log << "keep"; });
        // The argument is the silence limit in milliseconds: 12000 after GetLogFile and 6000 after
        // the other sends that restart the check.
        QObject::connect(&q, &SendQueue::checkOnlineRestartRequested,
                         [this](int ms) { log << QStringLiteral("check %1").arg(ms); });
    }
    // Same text as the send log but without "send ", in queue order, so a row can state both which
    // items are left and their positions.
    QStringList items() const
    {
        QStringList r;
        for (const SendQueueItem &i : q.items())
            r << QStringLiteral("%1/%2/%3").arg(i.action).arg(i.dataOrCommand).arg(i.parameter);
        return r;
    }
};

// One enqueue call written as test data, so a row can list several messages.
struct Msg
{
    uint8_t action;
    // Holds a command number when action is CommandMessage, otherwise a data type.
    uint8_t type;
    uint32_t parameter;
    uint8_t device = 255; // whom a message of a kind that names no device is meant for
};
using Msgs = QList<Msg>;

// A command message with parameter 0 by default and device 255.
Msg cmd(uint8_t c, uint32_t p = 0) { return {E::CommandMessage, c, p}; }
Msg dat(uint8_t t, uint32_t p = 0) { return {E::FlashData, t, p}; }
// Returns a copy of the message aimed at one device. Only the GetSettings rows need it, because
// that request carries no device of its own.
Msg forDevice(Msg m, uint8_t device)
{
    m.device = device;
    return m;
}

} // namespace

// Registers the two types so QTest columns and QFETCH can carry them.
Q_DECLARE_METATYPE(Msgs)
Q_DECLARE_METATYPE(SendQueue::LinkState)

class TstSendQueue : public QObject
{
    Q_OBJECT
private slots:
    void dedupe_data();
    void dedupe();
    void oneTick_data();
    void oneTick();
    void waitsAtMost300Ticks();
    void waitEndsWhenSocketDownOrAnswered();
    void logTransferFreezesEverything();
    void timerStopsWhenIdle();
    void lastSentItem();
    void checkFollowsTheLastSettings_data();
    void checkFollowsTheLastSettings();
};

// Each row lists messages enqueued in order and the queue contents expected afterwards. Together
// the rows show that an item is compared with the head only, and that action and parameter both
// count.
void TstSendQueue::dedupe_data()
{
    QTest::addColumn<Msgs>("queued");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("same as first: nothing added")
        << Msgs{cmd(E::GetTrip), cmd(E::GetTrip)} << QStringList{"1/33/0"};
    // The second GetTrip is compared with the head (ChangeScreen) and not with the GetTrip behind
    // it, so it is appended as a third item.
    QTest::newRow("equal item further back is appended")
        << Msgs{cmd(E::ChangeScreen, 2), cmd(E::GetTrip), cmd(E::GetTrip)}
        << QStringList{"1/11/2", "1/33/0", "1/33/0"};
    QTest::newRow("other parameter is another item")
        << Msgs{cmd(E::GetLogFile, 1), cmd(E::GetLogFile, 2)} << QStringList{"1/27/1", "1/27/2"};
    // The first KeepOnline enters the empty queue. The second is dropped because GetTrip is
    // already queued, even though it is not equal to the head.
    QTest::newRow("KeepOnline only into an empty queue")
        << Msgs{cmd(E::KeepOnline, 1), cmd(E::GetTrip), cmd(E::KeepOnline, 1)} << QStringList{"1/0/1", "1/33/0"};
    QTest::newRow("KeepOnline behind another item is dropped")
        << Msgs{cmd(E::GetTrip), cmd(E::KeepOnline, 1)} << QStringList{"1/33/0"};
    // Both items have number 13, but action 0 versus 1 makes them different items, so both stay.
    QTest::newRow("data and command with the same number differ")
        << Msgs{dat(E::PdmCommonSettings), cmd(13)} << QStringList{"0/13/0", "1/13/0"};
}

// Enqueues without a device argument, so the queue's default device applies. Only the queue
// contents and the timer start are checked; no tick is run.
void TstSendQueue::dedupe()
{
    QFETCH(Msgs, queued);
    QFETCH(QStringList, expected);
    Fixture f;
    for (const Msg &m : queued)
        f.q.enqueue(m.action, m.type, m.parameter);
    QCOMPARE(f.items(), expected);
    QVERIFY(f.q.timerRunning());
    QVERIFY(f.log.isEmpty()); // nothing goes out before the first tick
}

// One item and one manual tick under a chosen link state. A row gives the exact signals emitted,
// whether the queue then waits for an answer, and what is left queued, which is where a sync check
// lands.
void TstSendQueue::oneTick_data()
{
    QTest::addColumn<SendQueue::LinkState>("state");
    QTest::addColumn<Msg>("item");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<bool>("waiting");
    QTest::addColumn<QStringList>("left");

    // Four links: dash online, PDM online, dash offline and the PDM boot loader online.
    const SendQueue::LinkState dash{E::veskoOnline, E::Device_Vesko7, true, false};
    const SendQueue::LinkState pdm{E::veskoOnline, E::Device_Ostrel, true, false};
    const SendQueue::LinkState offline{E::veskoOffline, E::Device_Vesko7, true, false};
    const SendQueue::LinkState pdmBoot{E::veskoBootOnline, E::Device_OstrelBoot, true, false};

    // An awaited command emits busy before the send, then the keep-online restart, then a 6000 ms
    // silence check.
    QTest::newRow("command: busy, sent, awaited, 6 s silence limit")
        << dash << cmd(E::GetTrip) << QStringList{"busy 3000", "send 1/33/0", "keep", "check 6000"} << true
        << QStringList{};
    // Awaited like GetTrip, but with no busy and a doubled silence limit.
    QTest::newRow("GetLogFile: no busy, 12 s silence limit")
        << dash << cmd(E::GetLogFile, 3) << QStringList{"send 1/27/3", "keep", "check 12000"} << true
        << QStringList{};
    QTest::newRow("SetLcdPwm: not awaited, no busy")
        << dash << cmd(E::SetLcdPwm, 80) << QStringList{"send 1/2/80", "keep", "check 6000"} << false
        << QStringList{};
    QTest::newRow("PrepareToFlash: busy but not awaited")
        << dash << cmd(E::PrepareToFlash, 1000) << QStringList{"busy 3000", "send 1/13/1000", "keep", "check 6000"}
        << false << QStringList{};
    QTest::newRow("PDM command 55: neither busy nor awaited")
        << pdm << cmd(55) << QStringList{"send 1/55/0", "keep", "check 6000"} << false << QStringList{};
    // KeepOnline restarts keep-online only and gives no silence check.
    QTest::newRow("KeepOnline: no silence restart")
        << dash << cmd(E::KeepOnline, 1) << QStringList{"send 1/0/1", "keep"} << false << QStringList{};
    // Live values are reset before the loop command goes out, and nothing is awaited or checked.
    QTest::newRow("live loop: values reset first, nothing awaited")
        << pdm << cmd(E::PdmStartRealTimeDataLoop, 1) << QStringList{"reset live", "send 1/44/1", "keep"} << false
        << QStringList{};
    // After dash settings the dash sync check is queued with the fixed local time as its
    // parameter, while the settings themselves are awaited.
    QTest::newRow("settings to the dash: sync check queued with local time")
        << dash << dat(E::CommonSettingsData) << QStringList{"send 0/1/0", "keep", "check 6000"} << true
        << QStringList{"1/4/1700000000"};
    // The PDM's check is queued with parameter 0, not with a clock value.
    QTest::newRow("settings to the PDM: busy, then its sync check")
        << pdm << dat(E::PdmCommonSettings) << QStringList{"busy 3000", "send 0/13/0", "keep", "check 6000"} << true
        << QStringList{"1/43/0"};
    // The same LogsFileListData queues the dash check on the dash's link (this row) and nothing on
    // the PDM's link (next row).
    QTest::newRow("other data to the dash: no sync check from the PDM's rule")
        << dash << dat(E::LogsFileListData) << QStringList{"send 0/6/0", "keep", "check 6000"} << true
        << QStringList{"1/4/1700000000"};
    QTest::newRow("data of no device to the PDM: no sync check")
        << pdm << dat(E::LogsFileListData) << QStringList{"send 0/6/0", "keep", "check 6000"} << true
        << QStringList{};
    // Nothing meant for one device goes on a link held by the other: dropped at its turn.
    QTest::newRow("dash settings on the PDM's link: dropped")
        << pdm << dat(E::CommonSettingsData) << QStringList{} << false << QStringList{};
    // Dropped rows expect no signal at all, no wait and an empty queue: the item is taken off at
    // its turn without a send.
    QTest::newRow("whole dash block on the PDM's link: dropped")
        << pdm << dat(E::AllData) << QStringList{} << false << QStringList{};
    QTest::newRow("reference lap on the PDM's link: dropped")
        << pdm << dat(E::RefLapData) << QStringList{} << false << QStringList{};
    QTest::newRow("dash check on the PDM's link: dropped")
        << pdm << cmd(E::CheckSettingsSync, 5) << QStringList{} << false << QStringList{};
    QTest::newRow("dash page command on the PDM's link: dropped")
        << pdm << cmd(E::GetTrip) << QStringList{} << false << QStringList{};
    QTest::newRow("PDM settings on the dash's link: dropped")
        << dash << dat(E::PdmCommonSettings) << QStringList{} << false << QStringList{};
    QTest::newRow("PDM check on the dash's link: dropped")
        << dash << cmd(E::CheckPdmSettingsSync) << QStringList{} << false << QStringList{};
    QTest::newRow("PDM serial request on the dash's link: dropped")
        << dash << cmd(E::DeviceSerialNum) << QStringList{} << false << QStringList{};
    QTest::newRow("PDM live loop on the dash's link: dropped")
        << dash << cmd(E::PdmStartRealTimeDataLoop, 1) << QStringList{} << false << QStringList{};
    // The same GetSettings is dropped or sent depending only on the device set by forDevice and on
    // which device holds the link.
    QTest::newRow("settings request meant for the dash on the PDM's link: dropped")
        << pdm << forDevice(cmd(E::GetSettings), E::Device_Vesko7) << QStringList{} << false << QStringList{};
    QTest::newRow("settings request meant for the PDM on its link: sent")
        << pdm << forDevice(cmd(E::GetSettings), E::Device_Ostrel)
        << QStringList{"busy 3000", "send 1/5/0", "keep", "check 6000"} << true << QStringList{};
    // With the default device 255 the request goes to whichever device is linked.
    QTest::newRow("settings request for whoever is linked: sent")
        << dash << cmd(E::GetSettings) << QStringList{"busy 3000", "send 1/5/0", "keep", "check 6000"} << true
        << QStringList{};
    // Asking again for what did not arrive whole gives the device no new time.
    QTest::newRow("resend request names no device: sent, no silence restart")
        << pdm << cmd(E::AskResendPrevPacket) << QStringList{"busy 3000", "send 1/15/0", "keep"} << true
        << QStringList{};
    // Offline, ordinary commands and data are dropped at their turn.
    QTest::newRow("offline: command dropped") << offline << cmd(E::GetTrip) << QStringList{} << false << QStringList{};
    QTest::newRow("offline: data dropped") << offline << dat(E::AllData) << QStringList{} << false << QStringList{};
    // KeepOnline still goes out offline, with no wait and no silence check.
    QTest::newRow("offline: KeepOnline sent, not awaited")
        << offline << cmd(E::KeepOnline, 0) << QStringList{"send 1/0/0", "keep"} << false << QStringList{};
    // Offline on the boot loader, DeviceSerialNum is still sent with busy and check, but the queue
    // does not wait for its answer.
    QTest::newRow("offline awaited command is not awaited")
        << SendQueue::LinkState{E::veskoOffline, E::Device_OstrelBoot, true, false} << cmd(E::DeviceSerialNum)
        << QStringList{"busy 3000", "send 1/36/0", "keep", "check 6000"} << false << QStringList{};
    // Online on the boot loader the same request is awaited.
    QTest::newRow("PDM boot loader: commands pass")
        << pdmBoot << cmd(E::DeviceSerialNum) << QStringList{"busy 3000", "send 1/36/0", "keep", "check 6000"} << true
        << QStringList{};
}

// tick() is called by hand, so no real timer runs and each row sees exactly one step.
void TstSendQueue::oneTick()
{
    QFETCH(SendQueue::LinkState, state);
    QFETCH(Msg, item);
    QFETCH(QStringList, expectedLog);
    QFETCH(bool, waiting);
    QFETCH(QStringList, left);
    Fixture f;
    f.state = state;
    // The device is passed explicitly here so that forDevice rows take effect; other rows pass
    // 255.
    f.q.enqueue(item.action, item.type, item.parameter, item.device);
    f.q.tick();
    QCOMPARE(f.log, expectedLog);
    QCOMPARE(f.q.waitingReply(), waiting);
    QCOMPARE(f.items(), left);
}

// Once a send is awaited, the queue holds the next item back for 300 ticks. At the 400 ms step
// that is 120 s, and the give-up comes on the following tick.
void TstSendQueue::waitsAtMost300Ticks()
{
    Fixture f;
    f.q.enqueue(E::CommandMessage, E::GetTrip, 0);
    f.q.enqueue(E::CommandMessage, E::ChangeScreen, 2);
    f.q.tick();
    // Only GetTrip goes out on the first tick. ChangeScreen waits behind the pending answer.
    QCOMPARE(f.log.count("send 1/33/0"), 1);
    f.log.clear();
    for (int i = 0; i < 300; ++i)
        f.q.tick();
    // While the wait lasts the counter reads 0. It reads 300 only on the tick that ends the wait.
    QCOMPARE(f.q.replyWaitTicks(), 0u);
    QVERIFY(f.q.waitingReply());
    f.q.tick(); // the wait gives up, nothing sent on this tick
    QVERIFY(!f.q.waitingReply());
    QCOMPARE(f.q.replyWaitTicks(), 300u);
    QVERIFY(f.log.isEmpty());
    f.q.tick();
    // Index 1 because an awaited ChangeScreen first emits "busy 3000" and then its send.
    QCOMPARE(f.log.value(1), QStringLiteral("send 1/11/2"));
}

// A wait ends either through replyArrived or on a tick that finds the socket down. In both cases
// the next item goes out on the following tick, not on the same one.
void TstSendQueue::waitEndsWhenSocketDownOrAnswered()
{
    Fixture f;
    f.q.enqueue(E::CommandMessage, E::GetTrip, 0);
    f.q.enqueue(E::CommandMessage, E::ChangeScreen, 2);
    f.q.tick();
    f.q.replyArrived();
    f.log.clear();
    f.q.tick();
    QCOMPARE(f.log.value(1), QStringLiteral("send 1/11/2"));

    f.q.enqueue(E::CommandMessage, E::GetTrip, 0);
    f.state.socketConnected = false;
    f.log.clear();
    // This tick only clears the wait for ChangeScreen. GetTrip is sent on the tick after, with
    // socketConnected still false.
    f.q.tick(); // waiting for ChangeScreen's answer: ends at once without a socket
    QVERIFY(!f.q.waitingReply());
    QVERIFY(f.log.isEmpty());
    f.q.tick();
    QCOMPARE(f.log.value(1), QStringLiteral("send 1/33/0"));
}

// While a log transfer runs, ticks send nothing, not even KeepOnline. The item stays queued and
// the timer keeps running until the flag clears.
void TstSendQueue::logTransferFreezesEverything()
{
    Fixture f;
    f.state.logTransferRunning = true;
    f.q.enqueue(E::CommandMessage, E::KeepOnline, 1);
    for (int i = 0; i < 5; ++i)
        f.q.tick();
    QVERIFY(f.log.isEmpty());
    QCOMPARE(f.items(), QStringList{"1/0/1"});
    QVERIFY(f.q.timerRunning());
    f.state.logTransferRunning = false;
    f.q.tick();
    QCOMPARE(f.log, (QStringList{"send 1/0/1", "keep"}));
}

// The timer stops on a tick that leaves the queue empty with no answer pending. An enqueue starts
// it again, and an awaited send keeps it running until the answer and one more tick.
void TstSendQueue::timerStopsWhenIdle()
{
    Fixture f;
    f.q.enqueue(E::CommandMessage, E::SetLcdPwm, 10);
    f.q.tick(); // sent, not awaited, queue empty: the timer stops
    QVERIFY(!f.q.timerRunning());
    f.q.enqueue(E::CommandMessage, E::GetTrip, 0);
    QVERIFY(f.q.timerRunning());
    f.q.tick(); // sent and awaited: the timer runs on
    QVERIFY(f.q.timerRunning());
    f.q.replyArrived();
    f.q.tick();
    QVERIFY(!f.q.timerRunning());
}

// The record follows sent commands too, as KeepOnline shows. The sync check sent after the
// SkinsPosData block does not replace that block as the last sent item.
void TstSendQueue::lastSentItem()
{
    Fixture f;
    QVERIFY(!f.q.hasLastSentItem());
    f.q.enqueue(E::CommandMessage, E::KeepOnline, 1);
    f.q.tick();
    QCOMPARE(f.q.lastSentItem(), (SendQueueItem{E::CommandMessage, E::KeepOnline, 1, 0}));
    f.q.enqueue(E::FlashData, E::SkinsPosData, 0);
    f.q.tick();
    QCOMPARE(f.q.lastSentItem(), (SendQueueItem{E::FlashData, E::SkinsPosData, 0, 0}));
    f.q.replyArrived();
    f.q.tick(); // the sync check that follows settings is a command: lastSentItem stays
    // "check 6000" as the last entry shows that the sync check did go out on this tick.
    QCOMPARE(f.log.last(), QStringLiteral("check 6000"));
    QCOMPARE(f.q.lastSentItem(), (SendQueueItem{E::FlashData, E::SkinsPosData, 0, 0}));
}

// Builds main() with a non-GUI application that runs every private slot. The moc include supplies
// the meta-object for a Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TstSendQueue)
#include "tst_sendqueue.moc"

void TstSendQueue::checkFollowsTheLastSettings_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<Msgs>("queued");
    QTest::addColumn<QStringList>("afterFirstTick");
    // Whether dataWaiting reports a data message as pending after the first tick.
    QTest::addColumn<bool>("waitingSettings");
    // A settings file goes to the dash with a screen change behind it: the check still
    // comes, after the command; a second settings message defers it.
    QTest::newRow("dash: command behind the block")
        << int(E::Device_Vesko7) << Msgs{dat(E::AllData), cmd(E::ChangeScreen, 2)}
        << QStringList{"1/11/2", "1/4/1700000000"} << true;
    // With a second settings block queued, the first tick sends AllSensorData and no check is
    // queued yet. The check is deferred until after the last block.
    QTest::newRow("dash: more settings behind")
        << int(E::Device_Vesko7) << Msgs{dat(E::AllSensorData), dat(E::CommonSettingsData)}
        << QStringList{"0/1/0"} << true;
    // On the PDM's link its own check ("1/43/0") comes after the GetTrip that was queued behind
    // the block.
    QTest::newRow("PDM: command behind the block")
        << int(E::Device_Ostrel) << Msgs{dat(E::PdmCommonSettings), cmd(E::GetTrip)}
        << QStringList{"1/33/0", "1/43/0"} << true;
}

void TstSendQueue::checkFollowsTheLastSettings()
{
    QFETCH(int, device);
    QFETCH(Msgs, queued);
    QFETCH(QStringList, afterFirstTick);
    QFETCH(bool, waitingSettings);
    Fixture f;
    // The device id decides which check follows: the dash check with the local time, or the PDM
    // check with 0.
    f.state.deviceId = device;
    for (const Msg &m : queued)
        f.q.enqueue(m.action, m.type, m.parameter);
    f.q.tick();
    QCOMPARE(f.items(), afterFirstTick);
    // Until its answer comes, the settings message just sent counts as waiting.
    QCOMPARE(f.q.dataWaiting([](uint8_t) { return true; }), waitingSettings);
    f.q.replyArrived();
    // The predicate picks which types count. Excluding CommonSettingsData keeps the block still
    // queued in the "more settings behind" row from counting, so every row expects false once the
    // answer has come.
    QCOMPARE(f.q.dataWaiting([](uint8_t t) { return t != E::CommonSettingsData; }), false);
}
