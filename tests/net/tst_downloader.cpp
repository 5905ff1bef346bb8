/*
 * Tests the Downloader against a single HttpTestServer that initTestCase starts once and every
 * slot shares. Loopback-only is set, the server stands in for the endpoints, and plain, framed and
 * hostile files are stored under files/, the hostile ones named by '@' markers that the server
 * expands. Each slot makes its own Downloader, sets a URL and a target path, calls download() and
 * watches done, dl_error and dl_progress through QSignalSpy. The checks cover a stored whole file;
 * what stands at the target beforehand; each failure mapped to one DL_Errors value with the old
 * target unchanged; bounded memory for endless bodies; the exact byte limit in every framing; and
 * refusals while busy or outside loopback.
 */
#include "Downloader.h"
#include "HttpTestServer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

// The server is a member, so files stored in initTestCase stay for every later slot, and
// endlessFileStaysSmall and fileAtItsLimitInEveryFraming add their own paths to the same server.
class TestDownloader : public QObject
{
    Q_OBJECT
    HttpTestServer server;

    // A file that cannot be opened reads as "<missing>", so an absent target fails every
    // comparison, including one against empty content, with a value that is plain in the test
    // output.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void initTestCase()
    {
        // Set before useAsEndpoints, whose Endpoints::reload() is what reads the environment, so
        // this setting takes part in that reload too.
        qputenv("VESKO_LOOPBACK_ONLY", "1");
        QVERIFY(server.start());
        server.useAsEndpoints();
        // storesTheWholeFile rebuilds its expected bytes by calling randomBlock with the same size
        // and second argument, so equal arguments must give equal bytes.
        QVERIFY(server.putFile("files/installer.exe", TestSupport::randomBlock(300000, 7)));
        QVERIFY(server.putFile("files/unsized.exe", TestSupport::randomBlock(5000, 8), "nolength"));
        QVERIFY(server.putFile("files/empty.exe", QByteArray()));
        QVERIFY(server.putFile("files/slow.exe", TestSupport::randomBlock(60000, 10), "slownolength"));
        // putRaw sends these bytes as the whole answer: a 302 to installer.exe on the same server,
        // so the redirected row expects the installer's content and a known size.
        QVERIFY(server.putRaw("files/moved.exe", "HTTP/1.1 302 Found\r\nLocation: /files/installer.exe\r\n"
                                                 "Content-Length: 0\r\nConnection: close\r\n\r\n"));
        // Served in "stall" mode; the stalled row and refusesWhileBusyAndOutsideLoopback both rely
        // on it to end in a time-out.
        QVERIFY(server.putFile("files/stalled.exe", TestSupport::randomBlock(200000, 9), "stall"));
        QVERIFY(server.putFile("files/endless.exe", "@endless"));
        QVERIFY(server.putFile("files/huge.exe", "@biglength"));
        QVERIFY(server.putFile("files/trickle.exe", "@trickle"));
        // Each name becomes files/<name>.exe whose stored content is "@<name>", e.g.
        // files/gzipbomb.exe holding "@gzipbomb".
        for (const char *answer : {"chunk2p63", "negativelength", "doublelength", "gzipbomb", "zstdbomb"})
            QVERIFY(server.putFile("files/" + QByteArray(answer) + ".exe", "@" + QByteArray(answer)));
    }

    void storesTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("content");
        // When true, a progress value of exactly 100 must have been reported; without an announced
        // size the test demands no such value.
        QTest::addColumn<bool>("sizeKnown");
        QTest::newRow("announced size") << QByteArray("files/installer.exe") << TestSupport::randomBlock(300000, 7)
                                        << true;
        QTest::newRow("size not announced") << QByteArray("files/unsized.exe") << TestSupport::randomBlock(5000, 8)
                                            << false;
        // 1.8 s in pieces 300 ms apart: each piece restarts the 700 ms stall timer
        QTest::newRow("slow, size not announced") << QByteArray("files/slow.exe") << TestSupport::randomBlock(60000, 10)
                                                  << false;
        QTest::newRow("redirected on loopback") << QByteArray("files/moved.exe")
                                                << TestSupport::randomBlock(300000, 7) << true;
    }

    void storesTheWholeFile()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, content);
        QFETCH(bool, sizeKnown);
        QTemporaryDir dir;
        // The target already holds "old", so a passing row shows that the download replaced an
        // existing file.
        const QString target = dir.filePath(QStringLiteral("Vesko_latest.exe"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();

        Downloader dl;
        // 700 ms is more than twice the 300 ms gap between pieces of slow.exe, so that row only
        // passes if every piece restarts the timer.
        dl.setStallTimeout(700);
        QSignalSpy done(&dl, &Downloader::done);
        QSignalSpy errors(&dl, &Downloader::dl_error);
        QSignalSpy progress(&dl, &Downloader::dl_progress);
        dl.setUrl(server.baseUrl() + QString::fromLatin1(path));
        dl.setFilePath(target);
        // download() returns true once the transfer has started, and the Downloader is busy from
        // then until done.
        QVERIFY(dl.download());
        QVERIFY(dl.isBusy());
        QVERIFY(done.wait(10000));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(readFile(target), content);
        QVERIFY(!dl.isBusy());
        // The path given to setFilePath is cleared once the download is done.
        QCOMPARE(dl.filePath(), QString());
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toUInt(), 0u); // reported right before done
        bool saw100 = false;
        for (const auto &p : progress) {
            QVERIFY(p.at(0).toUInt() <= 100);
            saw100 |= p.at(0).toUInt() == 100;
        }
        if (sizeKnown)
            QVERIFY(saw100);
    }

    // The installer is a file of the program's own: whatever stands at its place is
    // replaced by the whole download, never written through or waited on; a folder
    // there is a file error and stays. What a download cut short left goes, and only that.
    void installerIsWrittenOnlyAsAFile_data()
    {
        QTest::addColumn<QString>("kind");
        // One row for each kind of entry TestSupport can place at the target.
        for (const QString &kind : TestSupport::entryKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }

    void installerIsWrittenOnlyAsAFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir, elsewhere;
        const QString target = dir.filePath(QStringLiteral("Vesko_latest.exe"));
        const QString linked = elsewhere.filePath(QStringLiteral("linked"));
        // A file named after the target, a fixed tag and FileWrite's temporary suffix, like what a
        // cut-off download leaves: it must be gone after a successful one.
        const QString leftover = target + QStringLiteral(".k1Ll3d") + FileWrite::temporarySuffix();
        QVERIFY(TestSupport::writeBytes(leftover, QByteArray(100000, 'l')));
        // A name a user may give (and an older version's temporaries): kept.
        const QString alike = target + QStringLiteral(".k1Ll3d");
        QVERIFY(TestSupport::writeBytes(alike, QByteArray(10, 'u')));
        // Some kinds of entry refer to linked in the other directory; its kind and bytes are
        // recorded next, so the test can show nothing was written through the target to it.
        QVERIFY(TestSupport::placeEntry(kind, target, linked));
        const QString linkedKind = TestSupport::entryKind(linked);
        const QByteArray linkedBytes = linkedKind == QLatin1String("file") ? TestSupport::fileBytes(linked) : QByteArray();

        Downloader dl;
        QSignalSpy done(&dl, &Downloader::done);
        QSignalSpy errors(&dl, &Downloader::dl_error);
        dl.setUrl(server.baseUrl() + QStringLiteral("files/installer.exe"));
        dl.setFilePath(target);
        QVERIFY(dl.download());
        // Polls rather than waiting on one signal, since a folder row ends in dl_error and every
        // other row ends in done.
        QTRY_VERIFY_WITH_TIMEOUT(!dl.isBusy(), 10000);

        QCOMPARE(TestSupport::entryKind(linked), linkedKind);
        if (linkedKind == QLatin1String("file"))
            QCOMPARE(TestSupport::fileBytes(linked), linkedBytes);
        // A folder at the target stays untouched: exactly one DL_FileError, and its contents keep
        // their bytes.
        if (kind == QLatin1String("folder")) {
            QCOMPARE(errors.count(), 1);
            QCOMPARE(errors.at(0).at(0).value<Downloader::DL_Errors>(), Downloader::DL_FileError);
            QCOMPARE(TestSupport::fileBytes(target + QStringLiteral("/inside")), QByteArray("kept"));
        } else {
            QCOMPARE(done.count(), 1);
            QCOMPARE(TestSupport::entryKind(target), QStringLiteral("file"));
            QCOMPARE(readFile(target), TestSupport::randomBlock(300000, 7));
            QVERIFY(!QFileInfo::exists(leftover));
            QCOMPARE(TestSupport::fileBytes(alike), QByteArray(10, 'u'));
        }
    }

    void failuresLeaveTheTargetAlone_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("writableTarget");
        QTest::addColumn<int>("error");
        // the server's malformed answers are named as the server's
        QTest::newRow("empty body") << QStringLiteral("files/empty.exe") << true << int(Downloader::DL_BadAnswer);
        for (const char *answer : {"chunk2p63", "negativelength", "doublelength", "gzipbomb", "zstdbomb"})
            QTest::newRow(answer) << QStringLiteral("files/%1.exe").arg(QLatin1String(answer)) << true
                                  << int(Downloader::DL_BadAnswer);
        QTest::newRow("not found") << QStringLiteral("files/none.exe") << true << int(Downloader::DL_NetworkError);
        QTest::newRow("stalled") << QStringLiteral("files/stalled.exe") << true << int(Downloader::DL_Timeout);
        QTest::newRow("target not writable") << QStringLiteral("files/installer.exe") << false
                                             << int(Downloader::DL_FileError);
        // Disk full is simulated by the FileSizeCap below, which is set only for this row.
        QTest::newRow("disk full") << QStringLiteral("files/installer.exe") << true << int(Downloader::DL_NoRoom);
        // limits shrunk to 1 MB, and to 2 s for the rows that wait for the time-out
        QTest::newRow("endless body") << QStringLiteral("files/endless.exe") << true << int(Downloader::DL_TooLarge);
        QTest::newRow("announces 600 MB") << QStringLiteral("files/huge.exe") << true << int(Downloader::DL_TooLarge);
        QTest::newRow("a byte every 100 ms") << QStringLiteral("files/trickle.exe") << true
                                             << int(Downloader::DL_Timeout);
    }

    void failuresLeaveTheTargetAlone()
    {
        QFETCH(QString, url);
        QFETCH(bool, writableTarget);
        QFETCH(int, error);
        QTemporaryDir dir;
        QString target = dir.filePath(QStringLiteral("Vesko_latest.exe"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        // The path now runs through the existing file "old", so no file can be created there.
        if (!writableTarget)
            target += QStringLiteral("/inside-a-file.exe"); // a file cannot hold a folder

        // the time limits are short only where the row waits for them: elsewhere a loaded
        // machine may take its time
        const bool timed = error == Downloader::DL_Timeout;
        Downloader dl;
        // Only the Timeout rows get short limits: a 700 ms stall and a 2000 ms total; other rows
        // get 15 s and 30 s, so they cannot hit a time-out by accident.
        dl.setStallTimeout(timed ? 700 : 15000);
        // A 1 MiB byte limit, which the endless body and the 600 MB announcement both pass.
        dl.setLimits({1 << 20, timed ? 2000 : 30000});
        QSignalSpy done(&dl, &Downloader::done);
        QSignalSpy errors(&dl, &Downloader::dl_error);
        QSignalSpy progress(&dl, &Downloader::dl_progress);
        dl.setUrl(server.baseUrl() + url);
        dl.setFilePath(target);
        {
            // Scoped by the braces: the cap is lifted when the optional is destroyed, also when a
            // QVERIFY inside returns early, so later file reads run without it.
            std::optional<TestSupport::FileSizeCap> diskFull;
            if (error == Downloader::DL_NoRoom)
                QVERIFY(diskFull.emplace(4096).active());
            QVERIFY(dl.download());
            QVERIFY(errors.wait(40000));
        }
        QTest::qWait(300); // nothing more may follow, also not from the aborted transfer
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().at(0).value<Downloader::DL_Errors>(), Downloader::DL_Errors(error));
        QCOMPARE(done.count(), 0);
        // Progress must end at 0 after a failure, just as it does before done.
        QCOMPARE(progress.last().at(0).toUInt(), 0u);
        QVERIFY(!dl.isBusy());
        // Reads through the directory, because for the unwritable row target points below the
        // file.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("Vesko_latest.exe"))), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Vesko_latest.exe")}); // no temporary left
    }

    void endlessFileStaysSmall_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("error");
        for (const QByteArray &answer : HttpTestServer::endlessAnswers())
            QTest::newRow(answer.constData() + 1) << answer << int(Downloader::DL_TooLarge);
        QTest::newRow("endlessheaders") << QByteArray("@endlessheaders") << int(Downloader::DL_BadAnswer);
    }

    // A file without end, in any framing, goes to the disk as it comes and is cut at
    // its limit: the process holds no more than a little read-ahead of it, whatever
    // the limit. Header lines without end are the server's malformed answer.
    void endlessFileStaysSmall()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, error);
        // Gives each row its own path, e.g. "@endlesschunked" becomes
        // files/endless-endlesschunked.exe.
        const QByteArray path = "files/endless-" + answer.mid(1) + ".exe";
        QVERIFY(server.putFile(path, answer));
        QTemporaryDir dir;
        Downloader dl;
        // A 32 MiB limit, twice the 16 MiB growth allowed below, so passing shows the body went to
        // disk rather than to memory before it was cut.
        dl.setLimits({32 * 1024 * 1024, 120000});
        QSignalSpy errors(&dl, &Downloader::dl_error);
        dl.setUrl(server.baseUrl() + QString::fromLatin1(path));
        dl.setFilePath(dir.filePath(QStringLiteral("Vesko_latest.exe")));
        const TestSupport::PeakMemory memory;
        QVERIFY(dl.download());
        QVERIFY(errors.wait(60000));
        const qint64 grown = memory.grownBytes();
        QVERIFY2(grown < 16 * 1024 * 1024, qPrintable(QStringLiteral("%1 MB more").arg(grown >> 20)));
        QCOMPARE(errors.first().at(0).value<Downloader::DL_Errors>(), Downloader::DL_Errors(error));
        // No file at all may remain, since the target did not exist before and no temporary may be
        // left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void fileAtItsLimitInEveryFraming_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("past"); // bytes past the limit
        for (const char *mode : {"normal", "chunked", "nolength"}) {
            QTest::addRow("%s, at the limit", mode) << QByteArray(mode) << 0;
            QTest::addRow("%s, one byte past it", mode) << QByteArray(mode) << 1;
        }
    }

    // The file is kept whole up to the limit, and not at all past it, however the
    // body's end is marked; what came before stays as it was.
    void fileAtItsLimitInEveryFraming()
    {
        QFETCH(QByteArray, mode);
        QFETCH(int, past);
        // 262144 bytes; past adds 0 or 1, giving content of 262144 or 262145 bytes.
        const int cap = 256 * 1024;
        const QByteArray content = TestSupport::randomBlock(cap + past, 12);
        // Each row gets a distinct path, e.g. files/capped-chunked1.exe, so rows on the shared
        // server do not overwrite each other's files.
        const QByteArray path = "files/capped-" + mode + QByteArray::number(past) + ".exe";
        QVERIFY(server.putFile(path, content, mode));
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Vesko_latest.exe"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();

        Downloader dl;
        dl.setLimits({cap, 120000});
        QSignalSpy done(&dl, &Downloader::done);
        QSignalSpy errors(&dl, &Downloader::dl_error);
        dl.setUrl(server.baseUrl() + QString::fromLatin1(path));
        dl.setFilePath(target);
        QVERIFY(dl.download());
        // Waits for either signal, because which one comes depends on past.
        QTRY_VERIFY_WITH_TIMEOUT(done.count() + errors.count() > 0, 60000);
        QTest::qWait(300); // nothing more may follow
        QCOMPARE(done.count(), past ? 0 : 1);
        QCOMPARE(errors.count(), past ? 1 : 0);
        if (past)
            QCOMPARE(errors.first().at(0).value<Downloader::DL_Errors>(), Downloader::DL_TooLarge);
        // Past the limit the target keeps "old"; at the limit it holds the whole content.
        QCOMPARE(readFile(target), past ? QByteArray("old") : content);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Vesko_latest.exe")});
    }

    void refusesWhileBusyAndOutsideLoopback()
    {
        QTemporaryDir dir;
        Downloader dl;
        dl.setStallTimeout(800);
        QSignalSpy errors(&dl, &Downloader::dl_error);
        dl.setUrl(server.baseUrl() + QStringLiteral("files/stalled.exe"));
        dl.setFilePath(dir.filePath(QStringLiteral("a.exe")));
        QVERIFY(dl.download());
        // A second call while busy is refused at once and raises no error of its own: the single
        // error that follows is the stall of the first transfer after 800 ms.
        QVERIFY(!dl.download());
        QVERIFY(errors.wait(5000));
        QCOMPARE(errors.count(), 1);

        // Loopback-only comes from initTestCase; a host outside loopback is refused at the call,
        // and nothing stays busy.
        QVERIFY(Endpoints::get().loopbackOnly);
        dl.setUrl(QStringLiteral("http://device.invalid/installer.exe"));
        dl.setFilePath(dir.filePath(QStringLiteral("b.exe")));
        QVERIFY(!dl.download());
        QVERIFY(!dl.isBusy());
    }
};

// Runs the test slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDownloader)
#include "tst_downloader.moc"
