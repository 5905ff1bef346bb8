// Where exports start: target paths from the save dialog's URL and from the log's
// own name, the pool task on a snapshot taken at the start, and the notices.
#include "LogExportDispatch.h"
#include "LogStore.h"
#include "ShownText.h"

#include "VlogBuilder.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// Fails the current test if the file cannot be opened for writing. The QFile closes when it leaves
// scope, so the bytes are on disk once the helper returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns an empty array when the file cannot be opened, so a missing file compares the same as an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a minimal log at rate 10 with two int16 samples, 7 and 8, on channel 101. The snapshot
// test expects these as CSV rows at times 0 and 100.
QByteArray smallLog()
{
    VlogBuilder::Log log;
    log.rate = 10;
    log.samples = 2;
    log.channels = {{101, VlogBuilder::int16Block({7, 8}), {}, 0, {}}};
    return VlogBuilder::file(log);
}

} // namespace

class TstLogExport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void desktop_data();
    void desktop();
    void exportsTouchOnlyWhatTheyWrite_data();
    void exportsTouchOnlyWhatTheyWrite();
    void mobile_data();
    void mobile();
    void snapshotIsTakenWhenTheExportStarts();
    void finishNotice();

private:
    // Recreated in init before every test function and every data row, so each row starts in a
    // fresh folder that holds only run.vlog.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Each dispatcher gets this pool, so a test can call waitForDone before it looks at the disk.
    QThreadPool m_pool;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TstLogExport::init()
{
    // Replacing the pointer deletes the previous temporary folder along with everything in it.
    m_dir = std::make_unique<QTemporaryDir>();
    writeFile(path(QStringLiteral("run.vlog")), smallLog());
}

void TstLogExport::desktop_data()
{
    QTest::addColumn<QString>("target");  // as the save dialog hands it in
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("written"); // file that must appear, relative; empty: none
    // "%D" is replaced by the temporary folder in desktop(). The %20 in this row checks that URL
    // escapes in the target name are decoded to a space.
    QTest::newRow("CSV from a URL") << "file://%D/out%20file.csv" << 0 << "out file.csv";
    // The gzip format appends ".gzip" to the chosen name.
    QTest::newRow("gzip CSV") << "file://%D/out.csv" << 1 << "out.csv.gzip";
    QTest::newRow("plain absolute path") << "%D/plain.csv" << 0 << "plain.csv";
    QTest::newRow("log copy") << "file://%D/copy.vlog" << 2 << "copy.vlog";
    QTest::newRow("LD") << "file://%D/run.ld" << 3 << "run.ld";
    // Formats outside 0 to 3 write nothing and raise no notice in either spy.
    QTest::newRow("format 4") << "file://%D/x.csv" << 4 << "";
    QTest::newRow("format -1") << "file://%D/x.csv" << -1 << "";
}

void TstLogExport::desktop()
{
    QFETCH(QString, target);
    QFETCH(int, format);
    QFETCH(QString, written);
    LogStore store;
    LogExportDispatch d(&store);
    d.setThreadPool(&m_pool);
    QString ldIn, ldOut;
    // Stands in for the LD conversion with a lambda that records both paths and only creates an
    // empty output file. It returns 1 when that file opens and 0 when it does not.
    d.setLdConverter([&ldIn, &ldOut](const QString &in, const QString &out, const LogExportSnapshot &) {
        ldIn = in;
        ldOut = out;
        QFile f(out);
        return f.open(QIODevice::WriteOnly) ? 1 : 0;
    });
    QSignalSpy info(&d, &LogExportDispatch::showInfoMessage);
    // The log copy (format 2) reports through the store's signal. CSV and gzip report through the
    // dispatcher's signal.
    QSignalSpy store_info(&store, &LogStore::showInfoMessage);
    d.exportLog_x64(path(QStringLiteral("run.vlog")), target.replace(QStringLiteral("%D"), m_dir->path()), format);
    // The pool wait finishes the task, and processEvents then delivers any notice that was queued
    // back to this thread.
    m_pool.waitForDone();
    QCoreApplication::processEvents();

    const QStringList files = QDir(m_dir->path()).entryList(QDir::Files);
    if (written.isEmpty()) {
        // If only run.vlog is left, nothing was written.
        QCOMPARE(files, QStringList{QStringLiteral("run.vlog")});
        QVERIFY(info.isEmpty() && store_info.isEmpty());
        return;
    }
    QCOMPARE(files.size(), 2);
    QVERIFY2(files.contains(written), qPrintable(files.join(u',')));
    if (format == 2) {
        // Format 2 must produce a byte-for-byte copy of the source log.
        QCOMPARE(readAll(path(written)), smallLog());
        QCOMPARE(store_info.count(), 1);
        QCOMPARE(ShownText::plain(store_info.at(0).at(0).toString()), QStringLiteral("Успешно экспортирован лог\n") + path(written));
    } else if (format == 3) {
        QCOMPARE(ldIn, path(QStringLiteral("run.vlog")));
        QCOMPARE(ldOut, path(written));
    } else {
        // QTRY is used because this notice can arrive after the single event-loop turn above.
        QTRY_COMPARE(info.count(), 1);
        QCOMPARE(ShownText::plain(info.at(0).at(0).toString()), QStringLiteral("Успешно экспортирован лог\n") + path(written));
    }
}

// An earlier export's files of the same names stay as they were: the gzip export
// writes the chosen name with ".gzip" and leaves a plain file of the chosen name.
void TstLogExport::exportsTouchOnlyWhatTheyWrite_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("kept");
    QTest::newRow("gzip over a plain CSV") << 1 << "Race2.csv.gzip" << "Race2.csv";
    QTest::newRow("CSV beside a gzip CSV") << 0 << "Race2.csv" << "Race2.csv.gzip";
}

void TstLogExport::exportsTouchOnlyWhatTheyWrite()
{
    QFETCH(int, format);
    QFETCH(QString, written);
    QFETCH(QString, kept);
    // Places a file under the other name before the export, so the test can check that the export
    // leaves it untouched.
    writeFile(path(kept), "an earlier export");
    LogStore store;
    LogExportDispatch d(&store);
    d.setThreadPool(&m_pool);
    QSignalSpy info(&d, &LogExportDispatch::showInfoMessage);
    d.exportLog_x64(path(QStringLiteral("run.vlog")), QStringLiteral("file://") + path(QStringLiteral("Race2.csv")),
                    format);
    m_pool.waitForDone();
    QTRY_COMPARE_WITH_TIMEOUT(info.count(), 1, 30000);
    QCOMPARE(ShownText::plain(info.at(0).at(0).toString()), QStringLiteral("Успешно экспортирован лог\n") + path(written));
    QCOMPARE(readAll(path(kept)), QByteArray("an earlier export"));
    QVERIFY(!readAll(path(written)).isEmpty());
    // The three files are run.vlog, the kept file and the newly written one.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 3);
}

void TstLogExport::mobile_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("message");
    QTest::newRow("CSV") << "2024_05_12.vlog" << 0 << true << "2024_05_12.csv" << "Успешно экспортирован лог\n%O";
    QTest::newRow("gzip CSV") << "2024_05_12.vlog" << 1 << true << "2024_05_12.csv.gzip" << "Успешно экспортирован лог\n%O";
    QTest::newRow("copy") << "2024_05_12.vlog" << 2 << true << "2024_05_12.vlog" << "Успешно экспортирован лог\n%O";
    QTest::newRow("not a log") << "run.txt" << 0 << true << "" << "Упс, чтото пошло не так. Не допустимое имя файла run.txt";
    QTest::newRow("no name before the suffix") << ".vlog" << 0 << true << "" << "Упс, чтото пошло не так. Не допустимое имя файла .vlog";
    QTest::newRow("folder missing") << "a.vlog" << 0 << false << ""
                                    << "Упс, кажется у приложения недостаточно привелегий. Разрешите доступ к памяти в "
                                       "настройках ОС, для того чтобы успешно сохранить";
    QTest::newRow("format 4") << "a.vlog" << 4 << true << "" << "";
}

void TstLogExport::mobile()
{
    QFETCH(QString, log);
    QFETCH(int, format);
    QFETCH(bool, folderExists);
    QFETCH(QString, written);
    QFETCH(QString, message);
    // The log sits in its own subfolder, apart from the export folder, so listing the export
    // folder shows only exported files.
    const QString logPath = path(QStringLiteral("logs/")) + log;
    QDir().mkpath(path(QStringLiteral("logs")));
    writeFile(logPath, smallLog());
    const QString out = path(QStringLiteral("export"));
    // The "folder missing" row leaves the export folder uncreated; that produces the privileges
    // notice and writes nothing.
    if (folderExists)
        QDir().mkpath(out);

    LogStore store;
    LogExportDispatch d(&store);
    d.setThreadPool(&m_pool);
    d.setMobileExportFolder(out);
    QSignalSpy info(&d, &LogExportDispatch::showInfoMessage);
    QSignalSpy storeInfo(&store, &LogStore::showInfoMessage);
    d.exportLog_mobile(logPath, format);
    m_pool.waitForDone();
    QCoreApplication::processEvents();

    QStringList texts;
    for (const auto &a : info)
        texts << ShownText::plain(a.at(0).toString());
    for (const auto &a : storeInfo)
        texts << ShownText::plain(a.at(0).toString());
    // Notices from both spies are gathered in one list, so the row holds whichever object sends
    // them. "%O" becomes the export folder, a slash and the written name.
    QCOMPARE(texts, message.isEmpty() ? QStringList() : QStringList{message.replace(QStringLiteral("%O"), out + u'/' + written)});
    QCOMPARE(QDir(out).entryList(QDir::Files), written.isEmpty() ? QStringList() : QStringList{written});
}

void TstLogExport::snapshotIsTakenWhenTheExportStarts()
{
    LogStore store;
    LogExportDispatch d(&store);
    d.setThreadPool(&m_pool);
    QThread *takenOn = nullptr;
    QString name = QStringLiteral("Буст");
    // The provider records the thread it runs on and returns a snapshot whose channel 101 is a
    // present custom sensor named by the captured string.
    d.setSnapshotProvider([&takenOn, &name] {
        takenOn = QThread::currentThread();
        LogExportSnapshot s;
        s.sensors[101].present = true;
        s.sensors[101].custom = true;
        s.sensors[101].shortSensorName = name;
        return s;
    });
    QSignalSpy info(&d, &LogExportDispatch::showInfoMessage);
    d.exportLog_x64(path(QStringLiteral("run.vlog")), path(QStringLiteral("a.csv")), 0);
    // The name changes after exportLog_x64 returns but before the pool task finishes. The expected
    // CSV header still carries the earlier name, which shows the snapshot was taken during the
    // call.
    name = QStringLiteral("changed after the start");
    m_pool.waitForDone();
    // The provider ran on the calling thread, not on a pool thread.
    QCOMPARE(takenOn, QThread::currentThread());
    QCOMPARE(readAll(path(QStringLiteral("a.csv"))), QByteArray("Time,Byst\n0,7\n100,8\n"));
    QTRY_COMPARE(info.count(), 1);
}

void TstLogExport::finishNotice()
{
    // No store is given, so this notice must come from the dispatcher alone.
    LogExportDispatch d(nullptr);
    QSignalSpy info(&d, &LogExportDispatch::showInfoMessage);
    d.finishLogExport(QStringLiteral("C:/x.ld"));
    // The spy is read without waiting, so finishLogExport must emit directly.
    QCOMPARE(ShownText::plain(info.at(0).at(0).toString()), QStringLiteral("Успешно экспортирован лог\nC:/x.ld"));
}

QTEST_GUILESS_MAIN(TstLogExport)
#include "tst_logexport.moc"
