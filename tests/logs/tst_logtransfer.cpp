// The device log list and the chunked download, fed chunk by chunk as the link
// would: acknowledgements sent, progress, the stored bytes, retries and endings.
#include "LogTransfer.h"
#include "ProgressStory.h"
#include "ShownText.h"
#include "TestSupport.h"
#include "VeskoEnums.h"

#include "VlogBuilder.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Sent = QList<QPair<uint, uint>>;

// Turns each recorded emission into a pair of its first two arguments, read as unsigned; for
// sendNow and queueCommand that is the code and the byte count, e.g. {Verify, 1000} after a first
// 1000-byte chunk.
Sent sent(const QSignalSpy &spy)
{
    Sent out;
    for (const auto &args : spy)
        out.append({args.at(0).toUInt(), args.at(1).toUInt()});
    return out;
}

// Collects the first argument of each progressMoving emission, the percentage, in emission order,
// so tests can check the first and last values.
QList<uint> progress(const QSignalSpy &spy)
{
    QList<uint> out;
    for (const auto &args : spy)
        out.append(args.at(0).toUInt());
    return out;
}

// Each message is compared in the form ShownText::plain returns, so expectations hold only the
// wording.
QStringList messages(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &args : spy)
        out.append(ShownText::plain(args.at(0).toString()));
    return out;
}

// Gives an empty array when the file cannot be opened, so comparing a missing file with a
// non-empty log fails the check.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A real log, a few kilobytes compressed.
QByteArray sampleLog()
{
    // Built with VlogBuilder, so its bytes decompress and the download is stored; random bytes
    // would fail to decompress, as undecompressableLogIsNotWritten shows.
    VlogBuilder::Log log;
    log.samples = 200;
    log.channels = {{1, VlogBuilder::sensorTrace(200, 1), {}, 0, {}}, {202, VlogBuilder::gpsDrive(200, 50), {}, 0, {}}};
    return VlogBuilder::file(log);
}

// The two codes an acknowledgement carries: Verify accepts up to the given byte count, CrcBad asks
// for the data again from the count already held.
constexpr uint Verify = VeskoEnums::LogPacketVerify;
constexpr uint CrcBad = VeskoEnums::LogPacketCrcBAD;
// The message every refused file name must produce.
const QString kSaveError = QStringLiteral("Ошибка сохранения лога в память, пожалуйста проверьте привелегии приложения");

} // namespace

class TstLogTransfer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void fileList_data();
    void fileList();
    void downloadStoresExactBytes_data();
    void downloadStoresExactBytes();
    void newProtocolRefusals();
    void oldProtocolIgnoresChunkWithoutTotal();
    void badCrcChunkAsksAgain();
    void progressSteps();
    void retriesThenAbandons();
    void offlineAbandonsAtFirstExpiry();
    void payloadEventsRearmWatchdog();
    void chunksThatDoNotMoveOnEndTheDownload_data();
    void chunksThatDoNotMoveOnEndTheDownload();
    void bytesThatNeverMakeAChunkEndTheDownload();
    void announcedSizeIsBounded_data();
    void announcedSizeIsBounded();
    void strayChunkWhileIdleIsIgnored();
    void undecompressableLogIsNotWritten();
    void contentPastTheLimitIsSaid_data();
    void contentPastTheLimitIsSaid();
    void refusedNameWritesNothing_data();
    void refusedNameWritesNothing();
    void failedWriteKeepsOldFile();
    void storedLogIsNeverReplaced_data();
    void storedLogIsNeverReplaced();

private:
    // Recreated in init, so each test function and data row starts with an empty folder; replacing
    // the pointer deletes the previous QTemporaryDir, which removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Ends in a slash: setLogFolderPath gets this form, and tests append file names to it
    // directly.
    QString folder() const { return m_dir->path() + QLatin1Char('/'); }
    // A completed log is checked and written off the calling thread: waits for the outcome.
    static void finish(LogTransfer &t) { QTRY_VERIFY_WITH_TIMEOUT(!t.isActive(), 20000); }
    // Folder and name must be set before onGetLogFileSent, which starts the download and arms the
    // watchdog (15000 ms by default, or the first value given to setIntervals).
    void start(LogTransfer &t, const QString &name)
    {
        t.setLogFolderPath(folder());
        t.setLogNameToSave(name);
        t.onGetLogFileSent();
    }
};

void TstLogTransfer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// Each list record is 9 bytes: a percentage byte, then the start and end times as 4-byte
// little-endian seconds.
void TstLogTransfer::fileList_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QVariantList>("rows");
    const auto rec = [](int pct, uint32_t s, uint32_t e) {
        QByteArray r(1, char(pct));
        VlogBuilder::putLe(r, s, 4);
        VlogBuilder::putLe(r, e, 4);
        return r;
    };
    // Rows hold the day and month name and the hours and minutes: 1700003600 is 3600 s after
    // 1700000000, so 23:13; 1700086400 is a day later, 15 Nov 22:13, and 60 s on gives 22:14. A
    // percentage of 255 passes through unchanged.
    const auto row = [](int pct, const char *sd, const char *st, const char *ed, const char *et) {
        return QVariantMap{{"percent", pct}, {"startDate", sd}, {"startTime", st}, {"endDate", ed}, {"endTime", et}};
    };
    // 1700000000 = 14 Nov 2023 22:13:20 at offset 0.
    QTest::newRow("two records") << rec(37, 1700000000, 1700003600) + rec(255, 1700086400, 1700086460)
                                 << QVariantList{row(37, "14 Nov", "22:13", "14 Nov", "23:13"),
                                                 row(255, "15 Nov", "22:13", "15 Nov", "22:14")};
    // This start value blanks all four fields even though the end is an ordinary time; the next
    // row shows that the second after it is printed as a date.
    QTest::newRow("clock never set") << rec(5, 1498851807, 1700000000)
                                     << QVariantList{row(5, "", "", "", "")};
    QTest::newRow("one second after") << rec(5, 1498851808, 1498851808)
                                      << QVariantList{row(5, "30 Jun", "19:43", "30 Jun", "19:43")};
    // An empty payload is zero records: the list becomes empty and the change is still announced.
    QTest::newRow("empty payload empties the list") << QByteArray() << QVariantList{};
}

void TstLogTransfer::fileList()
{
    QFETCH(QByteArray, payload);
    QFETCH(QVariantList, rows);
    qputenv("TZ", "Asia/Vladivostok"); // the list must not follow the PC's zone
    LogTransfer t;
    QSignalSpy updated(&t, &LogTransfer::logsFileListUpdateSignal);
    QSignalSpy busy(&t, &LogTransfer::hideBusy);
    // A one-record payload goes first, so each row checks that the next payload replaces the list
    // rather than adding to it.
    t.onLogsFileListData(QByteArray(9, '\x01'));
    t.onLogsFileListData(payload);
    QCOMPARE(t.logsFilesList(), rows);
    // Both payloads announce an update, the empty one included.
    QCOMPARE(updated.count(), 2);
    // A payload that is no whole number of records leaves the list as it was.
    t.onLogsFileListData(QByteArray(10, '\x02'));
    QCOMPARE(t.logsFilesList(), rows);
    QCOMPARE(updated.count(), 2);
    // hideBusy fires for all three payloads, the rejected one included, so a reply that is not
    // accepted still clears the busy state.
    QCOMPARE(busy.count(), 3);
}

// Builds above 114 announce the size in the GetLogFile reply and send each chunk's end offset; 114
// and below, build 0 included, put the total in the first chunk's parameter.
void TstLogTransfer::downloadStoresExactBytes_data()
{
    QTest::addColumn<uint>("build");
    QTest::addColumn<int>("chunk");
    QTest::newRow("build 115, end offsets") << 115u << 1000;
    QTest::newRow("build 114, totals") << 114u << 1000;
    QTest::newRow("build 115, one chunk") << 115u << 1;
    QTest::newRow("build 0, uneven chunks") << 0u << 777;
}

void TstLogTransfer::downloadStoresExactBytes()
{
    QFETCH(uint, build);
    QFETCH(int, chunk);
    const QByteArray log = sampleLog();
    // A chunk size of 1 is replaced by the log's size, so that row sends the whole log in one
    // chunk.
    if (chunk == 1)
        chunk = int(log.size());
    LogTransfer t;
    QSignalSpy now(&t, &LogTransfer::sendNow);
    QSignalSpy prog(&t, &LogTransfer::progressMoving);
    QSignalSpy listed(&t, &LogTransfer::localLogsFileListUpdateSignal);
    QSignalSpy online(&t, &LogTransfer::restartOnlineCheck);
    QSignalSpy info(&t, &LogTransfer::showInfoMessage);
    start(t, QStringLiteral(" session 3"));
    // 15000 ms is the wait for the first chunk; after a chunk that leaves bytes missing it drops
    // to 5000 ms, as checked in the loop.
    QCOMPARE(t.watchdogInterval(), 15000);
    if (build > 114)
        t.onGetLogFileReply(uint32_t(log.size()));

    Sent expected;
    for (qsizetype at = 0; at < log.size(); at += chunk) {
        const QByteArray piece = log.mid(at, chunk);
        // With 1000-byte chunks, build 115 sends 1000, 2000, … and the exact end on the last
        // piece; builds 114 and 0 send the log's size, and only the first chunk's value is read.
        const uint param = build > 114 ? uint(at + piece.size()) : uint(log.size());
        // On old firmware only the first chunk's parameter counts.
        t.onLogFileData(piece, at > 0 && build <= 114 ? 7u : param, build);
        // Every accepted chunk is acknowledged with Verify and the number of bytes held so far,
        // whichever protocol supplied the parameter.
        expected.append({Verify, uint(at + piece.size())});
        if (at + piece.size() < log.size()) {
            QVERIFY(t.isActive());
            QCOMPARE(t.watchdogInterval(), 5000);
        }
    }
    finish(t);
    QCOMPARE(sent(now), expected);
    QCOMPARE(readAll(folder() + QStringLiteral(" session 3.vlog")), log);
    QCOMPARE(listed.count(), 1);
    // One online-check restart, with 6000, once the download is complete.
    QCOMPARE(online.count(), 1);
    QCOMPARE(online.at(0).at(0).toInt(), 6000);
    QVERIFY(info.isEmpty());
    // Progress starts at 1, not 0, and ends at 100.
    QCOMPARE(progress(prog).first(), 1u);
    QCOMPARE(progress(prog).last(), 100u);
    // Back to idle: nothing held, name cleared, watchdog stopped.
    QVERIFY(!t.isActive());
    QVERIFY(t.logTransferBuffer().isEmpty());
    QCOMPARE(t.logTransferTotal(), 0u);
    QVERIFY(t.logNameToSave().isEmpty());
    // Only the stored log remains in the folder.
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left behind
}

void TstLogTransfer::newProtocolRefusals()
{
    const QByteArray log = sampleLog();
    LogTransfer t;
    QSignalSpy now(&t, &LogTransfer::sendNow);
    start(t, QStringLiteral("run"));
    // Before the total is known: ignored without an answer.
    t.onLogFileData(log.left(100), 100, 115);
    QVERIFY(now.isEmpty());
    // Only once the GetLogFile reply gives the total do chunks get answers.
    t.onGetLogFileReply(uint32_t(log.size()));
    t.onLogFileData(log.left(100), 100, 115);
    // The same chunk again, a chunk from the future, and one whose end is before its length.
    t.onLogFileData(log.left(100), 100, 115);
    t.onLogFileData(log.mid(200, 100), 300, 115);
    t.onLogFileData(log.mid(100, 100), 50, 115);
    // uint(-5) wraps to a huge end offset, far past the total.
    t.onLogFileData(log.mid(100, 100), uint(-5), 115);
    t.onLogFileData(log.mid(100, 100), 200, 115);
    // The four refused chunks draw only two CrcBad requests, both at 100, the count still held;
    // the contiguous chunk ending at 200 is then accepted and the buffer holds exactly the first
    // 200 bytes.
    QCOMPARE(sent(now), (Sent{{Verify, 100}, {CrcBad, 100}, {CrcBad, 100}, {Verify, 200}}));
    QCOMPARE(t.logTransferBuffer(), log.left(200));
}

void TstLogTransfer::oldProtocolIgnoresChunkWithoutTotal()
{
    LogTransfer t;
    QSignalSpy now(&t, &LogTransfer::sendNow);
    start(t, QStringLiteral("run"));
    // With no total yet, a build-114 chunk whose parameter is 0 cannot supply one, so it is
    // dropped without an answer.
    t.onLogFileData(QByteArray(10, 'a'), 0, 114);
    QVERIFY(now.isEmpty());
    QVERIFY(t.logTransferBuffer().isEmpty());
    // A reply to GetLogFile sets the total first; chunk parameters are then ignored.
    t.onGetLogFileReply(50);
    t.onLogFileData(QByteArray(10, 'a'), 0, 114);
    QCOMPARE(sent(now), (Sent{{Verify, 10}}));
    // The chunk's parameter 0 did not overwrite the 50 from the reply.
    QCOMPARE(t.logTransferTotal(), 50u);
}

void TstLogTransfer::badCrcChunkAsksAgain()
{
    const QByteArray log = sampleLog();
    LogTransfer t;
    QSignalSpy now(&t, &LogTransfer::sendNow);
    start(t, QStringLiteral("crc"));
    t.onGetLogFileReply(uint32_t(log.size()));
    t.onLogFileData(log.left(500), 500, 115);
    // Each expiry sends CrcBad at 500, the bytes held, and counts one retry.
    t.logDataTimeout();
    t.logDataTimeout();
    QCOMPARE(t.logRetryCount(), uint8_t(2));
    // A bad chunk is asked again and uses a retry like an expiry of the watchdog.
    t.onLogFileDataBadCrc();
    QCOMPARE(t.logRetryCount(), uint8_t(3));
    QCOMPARE(t.watchdogInterval(), 5000);
    t.onLogFileData(log.mid(500), uint(log.size()), 115);
    // An accepted chunk resets the retry count to zero.
    QCOMPARE(t.logRetryCount(), uint8_t(0));
    finish(t);
    QCOMPARE(sent(now), (Sent{{Verify, 500}, {CrcBad, 500}, {CrcBad, 500}, {CrcBad, 500}, {Verify, uint(log.size())}}));
    QCOMPARE(readAll(folder() + QStringLiteral("crc.vlog")), log);
}

void TstLogTransfer::progressSteps()
{
    LogTransfer t;
    QSignalSpy prog(&t, &LogTransfer::progressMoving);
    start(t, QStringLiteral("p"));
    t.onGetLogFileReply(1000);
    t.onLogFileData(QByteArray(5, 'x'), 5, 115);
    t.onLogFileData(QByteArray(994, 'x'), 999, 115);
    t.onLogFileData(QByteArray(1, 'x'), 1000, 115); // complete (does not decompress)
    finish(t);
    const QList<uint> p = progress(prog);
    // 5 of 1000 bytes (0.5 %) still shows 1 and 999 of 1000 (99.9 %) shows 99, so percentages
    // round down with 1 as the lowest, and 100 comes only when the download ends.
    QCOMPARE(p.mid(0, 3), (QList<uint>{1, 1, 99}));
    QCOMPARE(p.last(), 100u);
}

void TstLogTransfer::retriesThenAbandons()
{
    LogTransfer t;
    // The first interval applies until a chunk is accepted, the second one after it; both are
    // short so the expiries come quickly.
    t.setIntervals({60, 20});
    QSignalSpy now(&t, &LogTransfer::sendNow);
    QSignalSpy info(&t, &LogTransfer::showInfoMessage);
    QSignalSpy prog(&t, &LogTransfer::progressMoving);
    const ProgressStory story(&t);
    start(t, QStringLiteral("stall"));
    QCOMPARE(t.watchdogInterval(), 60);
    QTRY_COMPARE_WITH_TIMEOUT(info.count(), 1, 5000);
    QCOMPARE(messages(info), QStringList{QStringLiteral("Упс, что-то пошло не так")});
    QVERIFY2(story.endedWith(QStringLiteral("Упс, что-то пошло не так")), qPrintable(story.text()));
    // Five expiries each ask again from byte 0, then the download is dropped with the message and
    // progress closes at 100.
    QCOMPARE(sent(now), Sent(5, {CrcBad, 0}));
    QCOMPARE(progress(prog).last(), 100u);
    QVERIFY(!t.isActive());
    QVERIFY(t.logNameToSave().isEmpty());

    // After one accepted chunk the retries count again from zero and ask from there.
    now.clear();
    info.clear();
    // The same object starts a second download, so the failed one left it ready to start again.
    start(t, QStringLiteral("stall"));
    t.onGetLogFileReply(100);
    t.onLogFileData(QByteArray(40, 'x'), 40, 115);
    QCOMPARE(t.watchdogInterval(), 20);
    QTRY_COMPARE_WITH_TIMEOUT(info.count(), 1, 5000);
    // The count restarts after the 40 accepted bytes: five requests at 40, timed by the second
    // interval.
    QCOMPARE(sent(now), (Sent{{Verify, 40}} + Sent(5, {CrcBad, 40})));
}

void TstLogTransfer::offlineAbandonsAtFirstExpiry()
{
    LogTransfer t;
    t.setIntervals({20, 20});
    // With the link offline, the first expiry ends the download without any resend request.
    t.setLinkOffline(true);
    QSignalSpy now(&t, &LogTransfer::sendNow);
    QSignalSpy info(&t, &LogTransfer::showInfoMessage);
    start(t, QStringLiteral("off"));
    QTRY_COMPARE_WITH_TIMEOUT(info.count(), 1, 5000);
    QVERIFY(now.isEmpty());
}

void TstLogTransfer::payloadEventsRearmWatchdog()
{
    LogTransfer t;
    QSignalSpy queued(&t, &LogTransfer::queueCommand);
    // Idle: nothing to rearm; a stalled non-log message is left to the link.
    t.onPayloadBytes();
    QVERIFY(!t.isActive());
    QVERIFY(!t.onPayloadStalled(false));
    start(t, QStringLiteral("x"));
    // Payload bytes during a download rearm the watchdog at 5000 ms instead of the 15000 ms first
    // wait.
    t.onPayloadBytes();
    QCOMPARE(t.watchdogInterval(), 5000);
    // While a download is active, a stalled message is claimed with the argument true or false
    // alike, and the resend request goes out through queueCommand, not sendNow.
    QVERIFY(t.onPayloadStalled(true));
    t.onGetLogFileReply(100);
    t.onLogFileData(QByteArray(30, 'x'), 30, 115);
    QVERIFY(t.onPayloadStalled(false));
    // Each stall asks from the bytes held: 0 before the chunk, 30 after it.
    QCOMPARE(sent(queued), (Sent{{CrcBad, 0}, {CrcBad, 30}}));
    // The 30 accepted bytes are still held after the stalls.
    QVERIFY(t.holdsBytes());
}

void TstLogTransfer::chunksThatDoNotMoveOnEndTheDownload_data()
{
    // Each kind is one way a chunk event can arrive without adding bytes; the loop feeds it over
    // and over.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<uint>("build");
    QTest::newRow("end offset that lies") << "lie" << 115u;
    QTest::newRow("end offset before the length") << "short" << 115u;
    QTest::newRow("empty chunk, end offsets") << "empty" << 115u;
    QTest::newRow("empty chunk, totals") << "empty" << 114u;
    QTest::newRow("bad CRC") << "crc" << 115u;
    QTest::newRow("stalled chunk") << "stall" << 115u;
    QTest::newRow("chunks before the total") << "nototal" << 115u;
}

// A peer answering every resend request with a chunk that does not move the
// download on: the chunks use up the retries, then the user is told, nothing is
// stored and the queue is free again.
void TstLogTransfer::chunksThatDoNotMoveOnEndTheDownload()
{
    QFETCH(QString, kind);
    QFETCH(uint, build);
    const QByteArray log = sampleLog();
    LogTransfer t;
    QSignalSpy now(&t, &LogTransfer::sendNow);
    QSignalSpy queued(&t, &LogTransfer::queueCommand);
    QSignalSpy info(&t, &LogTransfer::showInfoMessage);
    QSignalSpy prog(&t, &LogTransfer::progressMoving);
    const ProgressStory story(&t);
    start(t, QStringLiteral("never"));
    if (kind != QLatin1String("nototal"))
        t.onGetLogFileReply(uint32_t(log.size()));
    // The first chunk is accepted except for nototal, where no total exists, so held is 100 or 0.
    t.onLogFileData(log.left(100), build > 114 ? 100u : uint(log.size()), build);
    const qsizetype held = t.logTransferBuffer().size();
    // No expiry is awaited: up to 1000 calls run back to back, so the download can end inside the
    // loop only if these events use up the retries themselves. "lie" ends 7 bytes past the real
    // end, "short" gives an end below the chunk's own length.
    for (int i = 0; i < 1000 && t.isActive(); ++i) {
        const QByteArray next = log.mid(held, 100);
        if (kind == QLatin1String("lie"))
            t.onLogFileData(next, uint(held + next.size() + 7), build);
        else if (kind == QLatin1String("short"))
            t.onLogFileData(next, uint(next.size() - 1), build);
        else if (kind == QLatin1String("empty"))
            t.onLogFileData(QByteArray(), build > 114 ? uint(held) : uint(log.size()), build);
        else if (kind == QLatin1String("crc"))
            t.onLogFileDataBadCrc();
        else if (kind == QLatin1String("stall"))
            t.onPayloadStalled(true);
        else
            t.onLogFileData(next, uint(held + next.size()), build);
    }
    QVERIFY(!t.isActive());
    QCOMPARE(messages(info), QStringList{QStringLiteral("Упс, что-то пошло не так")});
    QVERIFY2(story.endedWith(QStringLiteral("Упс, что-то пошло не так")), qPrintable(story.text()));
    int resendRequests = 0;
    for (const Sent &list : {sent(now), sent(queued)})
        for (const auto &s : list)
            resendRequests += s.first == CrcBad ? 1 : 0;
    // Resend requests through both signals together stay within MaxRetries.
    QVERIFY2(resendRequests <= LogTransfer::MaxRetries, qPrintable(QString::number(resendRequests)));
    QCOMPARE(progress(prog).last(), 100u);
    QVERIFY(t.logTransferBuffer().isEmpty());
    // Neither the log nor any temporary file is left in the folder.
    QVERIFY(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Payload bytes rearm the watchdog, but bytes that never make a chunk do not keep
// the download open for ever.
void TstLogTransfer::bytesThatNeverMakeAChunkEndTheDownload()
{
    LogTransfer t;
    t.setIntervals({40, 20});
    QSignalSpy info(&t, &LogTransfer::showInfoMessage);
    start(t, QStringLiteral("noise"));
    t.onGetLogFileReply(1000);
    // Bytes arrive every 2 ms, well inside either interval, so rearming alone never lets the
    // watchdog expire; 30 s caps the loop if the download never ends.
    QElapsedTimer clock;
    clock.start();
    while (info.isEmpty() && clock.elapsed() < 30000) {
        t.onPayloadBytes();
        QTest::qWait(2);
    }
    QCOMPARE(messages(info), QStringList{QStringLiteral("Упс, что-то пошло не так")});
    QVERIFY(!t.isActive());
}

void TstLogTransfer::announcedSizeIsBounded_data()
{
    QTest::addColumn<uint>("build");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("message");
    const qint64 max = LogTransfer::MaxLogFileSize;
    const QString tooBig = QStringLiteral("Лог слишком большой для загрузки: %1 Мб, допустимо не более 256 Мб");
    QTest::newRow("largest log, reply") << 115u << max << QString();
    // The size in the message is in whole MiB: 0xFFFFFFFF bytes is shown as 4096.
    QTest::newRow("a byte more, reply") << 115u << max + 1 << tooBig.arg(257);
    QTest::newRow("4 GB, reply") << 115u << qint64(0xFFFFFFFFu) << tooBig.arg(4096);
    // For build 114 the same bound applies to the total carried by the first chunk.
    QTest::newRow("largest log, first chunk") << 114u << max << QString();
    QTest::newRow("4 GB, first chunk") << 114u << qint64(0xFFFFFFFFu) << tooBig.arg(4096);
}

// A size past the largest log the dash writes ends the download before anything is
// held; the queue is free again at once.
void TstLogTransfer::announcedSizeIsBounded()
{
    QFETCH(uint, build);
    QFETCH(qint64, total);
    QFETCH(QString, message);
    LogTransfer t;
    QSignalSpy info(&t, &LogTransfer::showInfoMessage);
    QSignalSpy now(&t, &LogTransfer::sendNow);
    const ProgressStory story(&t);
    start(t, QStringLiteral("big"));
    if (build > 114) {
        t.onGetLogFileReply(uint32_t(total));
        t.onLogFileData(QByteArray(100, 'x'), 100, build);
    } else {
        t.onLogFileData(QByteArray(100, 'x'), uint32_t(total), build);
    }
    QCOMPARE(messages(info), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!message.isEmpty())
        QVERIFY2(story.endedWith(message), qPrintable(story.text()));
    // A refused size ends the download at once, with no acknowledgement and nothing held; an
    // allowed one is acknowledged as usual.
    QCOMPARE(t.isActive(), message.isEmpty());
    QCOMPARE(t.logTransferBuffer().size(), message.isEmpty() ? 100 : 0);
    QCOMPARE(sent(now), message.isEmpty() ? (Sent{{Verify, 100}}) : Sent());
}

void TstLogTransfer::strayChunkWhileIdleIsIgnored()
{
    LogTransfer t;
    t.setLogFolderPath(folder());
    QSignalSpy now(&t, &LogTransfer::sendNow);
    // With no download started, chunks, CRC failures and size replies change nothing and send
    // nothing.
    t.onLogFileData(QByteArray(10, 'x'), 100, 114);
    t.onLogFileDataBadCrc();
    t.onGetLogFileReply(100);
    QVERIFY(now.isEmpty());
    QVERIFY(!t.isActive());
    // Even the size reply leaves the total at 0.
    QCOMPARE(t.logTransferTotal(), 0u);
}

void TstLogTransfer::undecompressableLogIsNotWritten()
{
    LogTransfer t;
    QSignalSpy info(&t, &LogTransfer::showInfoMessage);
    QSignalSpy listed(&t, &LogTransfer::localLogsFileListUpdateSignal);
    const ProgressStory story(&t);
    start(t, QStringLiteral("bad"));
    // 64 bytes with a build-114 total of 64 complete the download in one chunk, but they are no
    // compressed log, so nothing is written, the local list is not updated and the message below
    // is shown.
    t.onLogFileData(QByteArray(64, 'x'), 64, 114);
    finish(t);
    QCOMPARE(messages(info), QStringList{QStringLiteral("Ошибка передачи лога, пожалуйста попробуйте еще раз")});
    QVERIFY2(story.endedWith(QStringLiteral("Ошибка передачи лога, пожалуйста попробуйте еще раз")),
             qPrintable(story.text()));
    QVERIFY(listed.isEmpty());
    QVERIFY(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(!t.isActive());
}

void TstLogTransfer::contentPastTheLimitIsSaid_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QString>("message"); // empty: stored
    constexpr qint64 limit = VlogReader::MaxContentSize;
    constexpr quint32 MiB = 1 << 20;
    const QString tooBig = QStringLiteral("Лог слишком большой для загрузки: %1 Мб, допустимо не более 256 Мб");
    // Logs of zeros: a few hundred kilobytes on the wire, the size is found only in
    // the content.
    QTest::newRow("256 MiB of content: stored") << VlogBuilder::zeroBomb(limit, quint32(limit)) << QString();
    // The number shown follows the size prefix: limit + 1 gives 257 and 512 MiB gives 512; a
    // prefix that understates the content gives the message with no number.
    QTest::newRow("256 MiB + 1 of content") << VlogBuilder::zeroBomb(limit + 1, quint32(limit + 1)) << tooBig.arg(257);
    QTest::newRow("256 MiB + 1 of content, the size prefix says 1 KB")
        << VlogBuilder::zeroBomb(limit + 1, 1024)
        << QStringLiteral("Лог слишком большой для загрузки: допустимо не более 256 Мб");
    QTest::newRow("inflates to 512 MiB") << VlogBuilder::zeroBomb(512 * qint64(MiB), 512 * MiB) << tooBig.arg(512);
    // A size prefix alone proves nothing: damaged bytes read as one are no log at all.
    QTest::newRow("prefix says 256 MiB + 1, the content is 1000 bytes")
        << VlogBuilder::zeroBomb(1000, quint32(limit + 1))
        << QStringLiteral("Ошибка передачи лога, пожалуйста попробуйте еще раз");
}

// A log whose content is past the largest the dash writes, found only once all of it
// is there: the user is told it is too large (not to try again), before the progress
// ends, and nothing is stored.
void TstLogTransfer::contentPastTheLimitIsSaid()
{
    QFETCH(QByteArray, log);
    QFETCH(QString, message);
    // Each log stays under 1 MiB on the wire, so the size problem shows only in what it inflates
    // to.
    QVERIFY(log.size() < 1024 * 1024);
    LogTransfer t;
    QSignalSpy info(&t, &LogTransfer::showInfoMessage);
    QSignalSpy listed(&t, &LogTransfer::localLogsFileListUpdateSignal);
    QSignalSpy prog(&t, &LogTransfer::progressMoving);
    const ProgressStory story(&t);
    start(t, QStringLiteral("zeros"));
    t.onGetLogFileReply(uint32_t(log.size()));
    constexpr qsizetype chunk = 4096;
    // Sent in 4096-byte chunks with end offsets, as build 115 does.
    for (qsizetype at = 0; at < log.size(); at += chunk) {
        const QByteArray piece = log.mid(at, chunk);
        t.onLogFileData(piece, uint(at + piece.size()), 115);
    }
    finish(t);
    const QList<uint> p = progress(prog);
    // 100 appears once and last, for a refused log as for a stored one.
    QCOMPARE(p.count(100u), 1);
    QCOMPARE(p.last(), 100u);
    if (message.isEmpty()) {
        QVERIFY(info.isEmpty());
        QCOMPARE(readAll(folder() + QStringLiteral("zeros.vlog")), log);
        return;
    }
    QCOMPARE(messages(info), QStringList{message});
    QVERIFY2(story.endedWith(message), qPrintable(story.text()));
    QVERIFY(listed.isEmpty());
    QVERIFY(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The received bytes are released after a refusal.
    QVERIFY(t.logTransferBuffer().isEmpty());
}

void TstLogTransfer::refusedNameWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    // Each name is empty, leaves the folder, names a path inside a subfolder or is a reserved
    // device name; all must be refused.
    QTest::newRow("empty") << QString();
    QTest::newRow("parent folder") << QStringLiteral("../escape");
    QTest::newRow("separator") << QStringLiteral("a/b");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    QTest::newRow("dot dot") << QStringLiteral("..");
    QTest::newRow("device name") << QStringLiteral("CON");
}

void TstLogTransfer::refusedNameWritesNothing()
{
    QFETCH(QString, name);
    // Folder a exists so that a/b or a\b would be writable if taken as paths; it must stay empty.
    QDir(folder()).mkdir(QStringLiteral("a"));
    const QByteArray log = sampleLog();
    LogTransfer t;
    QSignalSpy info(&t, &LogTransfer::showInfoMessage);
    start(t, name);
    t.onLogFileData(log, uint(log.size()), 114);
    finish(t);
    QCOMPARE(messages(info), QStringList{kSaveError});
    QVERIFY(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(QDir(folder() + QStringLiteral("a")).isEmpty());
    // ../escape must not land beside the temporary folder.
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/../escape.vlog")));
}

void TstLogTransfer::failedWriteKeepsOldFile()
{
    const QString target = folder() + QStringLiteral("keep.vlog");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the earlier download");
    old.close();

    const QByteArray log = sampleLog();
    LogTransfer t;
    QSignalSpy info(&t, &LogTransfer::showInfoMessage);
    QSignalSpy listed(&t, &LogTransfer::localLogsFileListUpdateSignal);
    start(t, QStringLiteral("keep"));
    {
        // Writes beyond 1 KiB fail (as on a full disk), even for root.
        const TestSupport::FileSizeCap cap(1024);
        QVERIFY(cap.active());
        // The whole log arrives in one build-114 chunk; finish waits inside the cap's scope
        // because the write happens later, off the calling thread.
        t.onLogFileData(log, uint(log.size()), 114);
        finish(t);
    }

    // Confirms the log is larger than the cap, so the write really failed.
    QVERIFY(log.size() > 1024);
    QCOMPARE(messages(info), QStringList{QStringLiteral("Ошибка сохранения лога в память: недостаточно места на диске")});
    QVERIFY(listed.isEmpty());
    QCOMPARE(readAll(target), QByteArray("the earlier download"));
    // Only the earlier file remains: no partial or temporary file.
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.vlog")});
    QVERIFY(!t.isActive());
}

void TstLogTransfer::storedLogIsNeverReplaced_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("stored");
    QTest::newRow("free name") << QStringList{} << "run.vlog";
    QTest::newRow("name taken") << QStringList{"run.vlog"} << "run (2).vlog";
    // The name check ignores letter case, and a folder with the name counts as taken.
    QTest::newRow("taken in other letter case") << QStringList{"RUN.VLOG"} << "run (2).vlog";
    QTest::newRow("first two taken") << QStringList{"run.vlog", "run (2).vlog"} << "run (3).vlog";
    QTest::newRow("a folder of that name") << QStringList{"run.vlog/"} << "run (2).vlog";
}

// A log stored after the prompt checked the name (an import, a second program) is
// kept; the download takes the first free numbered name and says so.
void TstLogTransfer::storedLogIsNeverReplaced()
{
    QFETCH(QStringList, present);
    QFETCH(QString, stored);
    for (const QString &name : present) {
        if (name.endsWith(QLatin1Char('/'))) {
            // A trailing slash in present marks a folder to create instead of a file.
            QDir(folder()).mkdir(name.chopped(1));
            continue;
        }
        QFile f(folder() + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(name.toUtf8());
    }
    const QByteArray log = sampleLog();
    LogTransfer t;
    QSignalSpy info(&t, &LogTransfer::showInfoMessage);
    QSignalSpy listed(&t, &LogTransfer::localLogsFileListUpdateSignal);
    start(t, QStringLiteral("run"));
    t.onLogFileData(log, uint(log.size()), 114);
    finish(t);

    // The new log goes to the expected name; each file present keeps its own contents, written as
    // its name.
    QCOMPARE(readAll(folder() + stored), log);
    for (const QString &name : present) {
        if (!name.endsWith(QLatin1Char('/')))
            QCOMPARE(readAll(folder() + name), name.toUtf8());
    }
    QCOMPARE(listed.count(), 1);
    QCOMPARE(messages(info), stored == QLatin1String("run.vlog")
                                 ? QStringList{}
                                 : QStringList{QStringLiteral("Лог с именем run.vlog уже есть, новый лог сохранен как ") + stored});
    // Files counted are those present plus the new log; a folder is no file, so that row subtracts
    // one.
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), int(present.size() + 1 - (present.contains("run.vlog/") ? 1 : 0)));
}

QTEST_GUILESS_MAIN(TstLogTransfer)
#include "tst_logtransfer.moc"
