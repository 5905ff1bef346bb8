// The local log folder: its list, import, export copy, delete and the hand-over of
// a log from outside, as files on disk and notices.
#include "LocalPath.h"
#include "LogStore.h"
#include "OutsideFile.h"
#include "ShownText.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {

// mtime is in seconds since the epoch. Passing 0 leaves both times as the write set them.
void writeFile(const QString &path, const QByteArray &bytes, qint64 mtime = 0)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    if (mtime) {
        f.flush(); // the times are set after the last write
        const QDateTime t = QDateTime::fromSecsSinceEpoch(mtime);
        f.setFileTime(t, QFileDevice::FileAccessTime);
        f.setFileTime(t, QFileDevice::FileModificationTime);
    }
    f.close();
}

// Returns an empty array when the file cannot be opened.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects the first argument of each emission in order, converted to plain text with
// ShownText::plain.
QStringList messages(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &a : spy)
        out << ShownText::plain(a.at(0).toString());
    return out;
}

} // namespace

class TstLogStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void listsVlogFilesNewestFirst();
    void folderIsCreated();
    void import_data();
    void import();
    void importFailureIsReported();
    void importReplacesALinkToNothing();
    void importCopyNeverReplaces_data();
    void importCopyNeverReplaces();
    void importOnFullDiskSaysSo();
    void importTakesOnlyLogs_data();
    void importTakesOnlyLogs();
    void outsideFileReads_data();
    void outsideFileReads();
    void outsideCopyStopsAtItsLimit();
    void importRefusesWhatIsNoFile_data();
    void importRefusesWhatIsNoFile();
    void exportCopy_data();
    void exportCopy();
    void deleteOnlyInsideTheFolder();
    void externalVlog_data();
    void externalVlog();
    void localPath_data();
    void localPath();
    void safeFileName_data();
    void safeFileName();

private:
    // Makes the thing a hostile row names at `path`: a FIFO, a link to a device, a
    // folder, a link to nothing.
    void makeHostile(const QString &kind, const QString &path);

    // Recreated in init before every test function and every data row.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Ends with a slash so file names can be appended directly. The folder does not exist until
    // setupLogDir creates it.
    QString logs() const { return m_tmp->path() + QStringLiteral("/Vesko/"); }
};

void TstLogStore::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
}

void TstLogStore::listsVlogFilesNewestFirst()
{
    LogStore s;
    s.setupLogDir(logs());
    QVERIFY(s.localLogsFilesList().isEmpty());
    // b and a share a modification time, D is the newest and .c the oldest. The expected order D,
    // a, b, .c means newest first, with a tie broken by name ascending.
    writeFile(logs() + QStringLiteral("b.vlog"), "bb", 1700000000);
    writeFile(logs() + QStringLiteral("a.vlog"), "a", 1700000000);
    writeFile(logs() + QStringLiteral(".c.vlog"), "ccc", 1600000000);
    // The upper-case D.VLOG is listed, so the extension is matched without regard to case. The
    // hidden .c.vlog is listed too.
    writeFile(logs() + QStringLiteral("D.VLOG"), "dddd", 1800000000);
    writeFile(logs() + QStringLiteral("e.txt"), "e", 1900000000);
    writeFile(logs() + QStringLiteral("fw_1_2_3_ABC.bin"), "f", 1900000000);
    // A folder whose name ends in .vlog must stay out of the list, just like e.txt and the .bin
    // file.
    QDir(logs()).mkdir(QStringLiteral("g.vlog"));

    const QVariantList rows = s.localLogsFilesList();
    QStringList names;
    for (const QVariant &r : rows)
        names << r.toMap().value(QStringLiteral("name")).toString();
    QCOMPARE(names, (QStringList{"D.VLOG", "a.vlog", "b.vlog", ".c.vlog"}));
    const QVariantMap a = rows.at(1).toMap();
    QCOMPARE(a.value("path").toString(), logs() + QStringLiteral("a.vlog"));
    // Here path and apath are both the absolute path inside the folder.
    QCOMPARE(a.value("apath").toString(), logs() + QStringLiteral("a.vlog"));
    QCOMPARE(a.value("size").toLongLong(), 1LL);
    // The size must reach QML as a LongLong, not just convert to one.
    QCOMPARE(a.value("size").typeId(), QMetaType::LongLong);
    // Some file systems give no birth time. In that case the expected date is an empty string.
    const QDateTime born = QFileInfo(logs() + QStringLiteral("a.vlog")).birthTime();
    QCOMPARE(a.value("date").toString(),
             born.isValid() ? QLocale::c().toString(born, QStringLiteral("dd MMM hh:mm")) : QString());
}

void TstLogStore::folderIsCreated()
{
    LogStore s;
    s.setupLogDir(logs());
    // setupLogDir creates the folder and keeps the path with its trailing slash.
    QVERIFY(QFileInfo(logs()).isDir());
    QCOMPARE(s.logFolderPath(), logs());

    // a fresh account has no data folder yet: the whole path is made
    const QString deep = m_tmp->path() + QStringLiteral("/home/.local/share/Vesko/");
    LogStore fresh;
    fresh.setupLogDir(deep);
    QVERIFY(QFileInfo(deep).isDir());
    writeFile(deep + QStringLiteral("a.vlog"), "aa", 1700000000);
    // A log written into the newly created deep folder shows up in the list.
    QCOMPARE(fresh.localLogsFilesList().size(), 1);
}

void TstLogStore::import_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("asUrl");
    QTest::newRow("plain path") << "run.vlog" << false;
    QTest::newRow("file URL") << "run.vlog" << true;
    // Quotes, a space and a percent sign in the name check the round trip through a fully encoded
    // URL.
    QTest::newRow("URL with escapes") << "my \"run\" 1%.vlog" << true;
    QTest::newRow("Cyrillic name") << "заезд 2.vlog" << true;
}

void TstLogStore::import()
{
    QFETCH(QString, fileName);
    QFETCH(bool, asUrl);
    const QString src = m_tmp->filePath(fileName);
    writeFile(src, "log bytes");
    LogStore s;
    s.setupLogDir(logs());
    QSignalSpy listed(&s, &LogStore::localLogsFileListUpdateSignal);
    // FullyEncoded percent-encodes the name, so importVlog has to decode it back to the local
    // path.
    const QString arg = asUrl ? QUrl::fromLocalFile(src).toString(QUrl::FullyEncoded) : src;
    // An empty return means the import was accepted. The copy itself runs in the background.
    QCOMPARE(s.importVlog(arg), QString());
    // While the copy runs, the same name is taken.
    QCOMPARE(s.importVlog(arg), fileName + QLatin1Char('\n'));
    // The list-update signal marks the end of the background copy.
    QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 1, 10000);
    QCOMPARE(readAll(logs() + fileName), QByteArray("log bytes"));
    // A second import of the same name copies nothing and names the file.
    writeFile(src, "changed");
    QCOMPARE(s.importVlog(arg), fileName + QLatin1Char('\n'));
    QCOMPARE(readAll(logs() + fileName), QByteArray("log bytes"));
    // A refused import sends no further list update.
    QCOMPARE(listed.count(), 1);
}

void TstLogStore::importFailureIsReported()
{
    LogStore s;
    s.setupLogDir(logs());
    QSignalSpy info(&s, &LogStore::showInfoMessage);
    const QString missing = m_tmp->filePath(QStringLiteral("gone.vlog"));
    // A missing source is not a duplicate, so the return is empty and the failure arrives as a
    // notice naming the path.
    QCOMPARE(s.importVlog(missing), QString());
    QCOMPARE(messages(info), QStringList{QStringLiteral("Не удалось импортировать файл\n") + missing});
    QVERIFY(!QFile::exists(logs() + QStringLiteral("gone.vlog")));
}

// A log's name in the folder held by a link to nothing is free to import, and the
// copy takes the name itself: nothing is created where the link points.
void TstLogStore::importReplacesALinkToNothing()
{
    const QString src = m_tmp->filePath(QStringLiteral("run.vlog"));
    writeFile(src, "log bytes");
    LogStore s;
    s.setupLogDir(logs());
    const QString pointed = m_tmp->filePath(QStringLiteral("elsewhere.vlog"));
    // QFile::link takes the target first, so this leaves a link at logs/run.vlog that points to a
    // file that does not exist.
    QVERIFY(QFile::link(pointed, logs() + QStringLiteral("run.vlog")));
    QSignalSpy listed(&s, &LogStore::localLogsFileListUpdateSignal);
    QCOMPARE(s.importVlog(src), QString());
    QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 1, 10000);
    // The kind is "file", so the link itself was replaced by a regular file and not followed.
    QCOMPARE(TestSupport::entryKind(logs() + QStringLiteral("run.vlog")), QStringLiteral("file"));
    QCOMPARE(readAll(logs() + QStringLiteral("run.vlog")), QByteArray("log bytes"));
    QVERIFY(!QFileInfo::exists(pointed));
}

void TstLogStore::importCopyNeverReplaces_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a log") << QStringLiteral("log");
    // One row for an ordinary log, plus one row for each entry kind TestSupport can place.
    for (const QString &kind : TestSupport::entryKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

// The copy an import runs, when something took the log's name after the import
// looked (a download stored meanwhile): whatever stands there stays as it was, and
// nothing of the copy is left.
void TstLogStore::importCopyNeverReplaces()
{
    QFETCH(QString, kind);
    const QString src = m_tmp->filePath(QStringLiteral("run.vlog"));
    writeFile(src, "imported bytes");
    LogStore s;
    s.setupLogDir(logs());
    const QString target = logs() + QStringLiteral("run.vlog");
    const QString elsewhere = m_tmp->filePath(QStringLiteral("elsewhere"));
    if (kind == QLatin1String("log"))
        writeFile(target, "downloaded bytes");
    else
        QVERIFY(TestSupport::placeEntry(kind, target, elsewhere));
    const QString before = TestSupport::entryKind(target);
    const QString elsewhereBefore = TestSupport::entryKind(elsewhere);

    // With Into::OwnNew, any entry already standing at the target name (including a link or a
    // folder) makes the copy return Taken. The null pointer passes no cancel flag.
    QCOMPARE(OutsideFile::copy(src, target, LogStore::maxImportSize(), nullptr, OutsideFile::Into::OwnNew),
             OutsideFile::Status::Taken);
    QCOMPARE(TestSupport::entryKind(target), before);
    QCOMPARE(TestSupport::entryKind(elsewhere), elsewhereBefore);
    if (kind == QLatin1String("log"))
        QCOMPARE(readAll(target), QByteArray("downloaded bytes"));
    // Hidden and system entries are included, so any temporary left under a "run.vlog." name would
    // show up here.
    QCOMPARE(QDir(logs()).entryList({QStringLiteral("run.vlog.*")}, QDir::AllEntries | QDir::Hidden | QDir::System),
             QStringList());
}

void TstLogStore::importOnFullDiskSaysSo()
{
    LogStore s;
    s.setupLogDir(logs());
    QSignalSpy info(&s, &LogStore::showInfoMessage);
    const QString src = m_tmp->filePath(QStringLiteral("big.vlog"));
    writeFile(src, QByteArray(64 * 1024, 'L'));
    QSignalSpy listed(&s, &LogStore::localLogsFileListUpdateSignal);
    {
        // The cap limits file size only inside this block. active() is checked so the row cannot
        // pass where the cap could not be set.
        const TestSupport::FileSizeCap cap(4096); // the copy does not fit
        QVERIFY(cap.active());
        QCOMPARE(s.importVlog(src), QString());
        // The list update is sent even though the copy fails.
        QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 1, 10000); // the copy runs off the window thread
    }
    // The cap is lifted before this point, and the notice names the disk-space cause and the
    // source path.
    QCOMPARE(messages(info), QStringList{QStringLiteral("Не удалось импортировать файл: недостаточно места на диске\n") + src});
    QVERIFY(QDir(logs()).entryList(QDir::Files | QDir::Hidden).isEmpty()); // no partial file, no temporary
}

void TstLogStore::importTakesOnlyLogs_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("taken");
    QTest::newRow("text file") << "notes.txt" << false;
    QTest::newRow("no extension") << "vlog" << false;
    // Only the final suffix counts, so "run.vlog.bak" is refused.
    QTest::newRow("extension inside the name") << "run.vlog.bak" << false;
    QTest::newRow("capital extension") << "RUN.VLOG" << true;
}

// A file that is no log is refused and named like a duplicate; nothing lands in the
// folder unlisted.
void TstLogStore::importTakesOnlyLogs()
{
    QFETCH(QString, fileName);
    QFETCH(bool, taken);
    const QString src = m_tmp->filePath(fileName);
    writeFile(src, "bytes");
    LogStore s;
    s.setupLogDir(logs());
    QSignalSpy listed(&s, &LogStore::localLogsFileListUpdateSignal);
    // A refused file comes back as its name followed by a newline, the same form as a duplicate.
    // An accepted file returns an empty string.
    QCOMPARE(s.importVlog(QUrl::fromLocalFile(src).toString()), taken ? QString() : fileName + QLatin1Char('\n'));
    if (taken)
        QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 1, 10000);
    QCOMPARE(QFileInfo::exists(logs() + fileName), taken);
    QCOMPARE(listed.count(), taken ? 1 : 0);
    // The list is read from disk, so it confirms that nothing was left in the folder.
    QCOMPARE(s.localLogsFilesList().size(), taken ? 1 : 0);
}

// A kind it does not know, such as "missing", creates nothing, which leaves the path absent.
void TstLogStore::makeHostile(const QString &kind, const QString &path)
{
    if (kind == QLatin1String("fifo")) {
        QVERIFY(TestSupport::makeFifo(path));
    } else if (kind == QLatin1String("zero")) {
        // The link points at the character device, so its target is not a regular file.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("fifo link")) {
        // The FIFO sits beside the link under the same name with ".fifo" appended, so only the
        // link itself is at path.
        const QString fifo = path + QStringLiteral(".fifo");
        QVERIFY(TestSupport::makeFifo(fifo));
        QVERIFY(QFile::link(fifo, path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("dangling")) {
        // The ".gone" target is never created.
        QVERIFY(QFile::link(path + QStringLiteral(".gone"), path));
    } else if (kind == QLatin1String("proc")) {
        // A regular file whose reported size is 0 while it has content.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/maps"), path));
    }
}

void TstLogStore::outsideFileReads_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    using S = OutsideFile::Status;
    // The limit given to readAll is 16 bytes. 16 bytes passes and 17 is TooLarge, so the limit is
    // inclusive.
    QTest::newRow("regular, under the limit") << "file" << QByteArray(10, 'a') << int(S::Ok);
    QTest::newRow("regular, at the limit") << "file" << QByteArray(16, 'a') << int(S::Ok);
    QTest::newRow("regular, one byte over") << "file" << QByteArray(17, 'a') << int(S::TooLarge);
    QTest::newRow("empty") << "file" << QByteArray() << int(S::Ok);
    // The proc file reports a size of 0 but holds more than 16 bytes, and the read still stops
    // with TooLarge.
    QTest::newRow("reported empty, holds more") << "proc" << QByteArray() << int(S::TooLarge);
    QTest::newRow("FIFO") << "fifo" << QByteArray() << int(S::NotRegular);
    QTest::newRow("link to a FIFO") << "fifo link" << QByteArray() << int(S::NotRegular);
    QTest::newRow("link to /dev/zero") << "zero" << QByteArray() << int(S::NotRegular);
    QTest::newRow("folder") << "folder" << QByteArray() << int(S::NotRegular);
    // makeHostile creates nothing for "missing", so the path does not exist.
    QTest::newRow("missing") << "missing" << QByteArray() << int(S::Missing);
    QTest::newRow("link to nothing") << "dangling" << QByteArray() << int(S::Missing);
}

// What is not a regular file is refused at once (a FIFO would otherwise wait for a
// writer for ever, /dev/zero would fill memory), and a read stops at its limit
// whatever size the file system reports.
void TstLogStore::outsideFileReads()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    // The extension is not a log's, which shows that readAll does not look at the name.
    const QString path = m_tmp->filePath(QStringLiteral("input.vesko7"));
    if (kind == QLatin1String("file"))
        writeFile(path, bytes);
    else
        makeHostile(kind, path);
    const OutsideFile::Read r = OutsideFile::readAll(path, 16);
    QCOMPARE(int(r.status), status);
    // Data comes back only with Ok. Every refusal returns an empty array.
    QCOMPARE(r.data, status == int(OutsideFile::Status::Ok) ? bytes : QByteArray());
    // The status message is empty exactly when the status is Ok.
    QCOMPARE(OutsideFile::message(r.status).isEmpty(), status == int(OutsideFile::Status::Ok));
}

void TstLogStore::outsideCopyStopsAtItsLimit()
{
    using S = OutsideFile::Status;
    const QString src = m_tmp->filePath(QStringLiteral("src.vlog"));
    const QString dst = m_tmp->filePath(QStringLiteral("dst.vlog"));
    // 3 << 20 is 3145728 bytes.
    writeFile(src, QByteArray(3 << 20, 'x'));
    // A limit equal to the file size is accepted.
    QCOMPARE(OutsideFile::copy(src, dst, 3 << 20), S::Ok);
    QCOMPARE(QFileInfo(dst).size(), qint64(3 << 20));
    // Past the limit the old target stays as it was and nothing else is left.
    QCOMPARE(OutsideFile::copy(src, dst, (3 << 20) - 1), S::TooLarge);
    QCOMPARE(QFileInfo(dst).size(), qint64(3 << 20));
    const QString proc = m_tmp->filePath(QStringLiteral("proc.vlog"));
    makeHostile(QStringLiteral("proc"), proc);
    QCOMPARE(OutsideFile::copy(proc, m_tmp->filePath(QStringLiteral("new.vlog")), 16), S::TooLarge);
    QVERIFY(!QFile::exists(m_tmp->filePath(QStringLiteral("new.vlog"))));
    const std::atomic_bool cancelled{true};
    // The flag is already set before the call, so the copy returns Cancelled and creates no file.
    QCOMPARE(OutsideFile::copy(src, m_tmp->filePath(QStringLiteral("new.vlog")), 3 << 20, &cancelled), S::Cancelled);
    QVERIFY(!QFile::exists(m_tmp->filePath(QStringLiteral("new.vlog"))));
    // The three files are src, dst and the proc link. Hidden files are counted too, so any
    // leftover temporary would raise the count.
    QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void TstLogStore::importRefusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a FIFO") << "fifo link";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("folder") << "folder";
}

// The user is told at once; nothing lands in the folder and the list is not touched.
void TstLogStore::importRefusesWhatIsNoFile()
{
    QFETCH(QString, kind);
    const QString src = m_tmp->filePath(QStringLiteral("run.vlog"));
    makeHostile(kind, src);
    LogStore s;
    s.setupLogDir(logs());
    QSignalSpy listed(&s, &LogStore::localLogsFileListUpdateSignal);
    QSignalSpy info(&s, &LogStore::showInfoMessage);
    QCOMPARE(s.importVlog(src), QString());
    // The notice is the failure line, the source path, a newline and the message for NotRegular.
    QCOMPARE(messages(info), QStringList{QStringLiteral("Не удалось импортировать файл\n") + src + QLatin1Char('\n')
                                         + OutsideFile::message(OutsideFile::Status::NotRegular)});
    // importing() is false, so the refusal came before any background copy started.
    QVERIFY(!s.importing());
    QCOMPARE(listed.count(), 0);
    QVERIFY(!QFile::exists(logs() + QStringLiteral("run.vlog")));
}

void TstLogStore::exportCopy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("targetAfter");
    QTest::newRow("new file") << "new" << "Успешно экспортирован лог\n%T" << QByteArray("LOG");
    QTest::newRow("over an existing file") << "over" << "Успешно экспортирован лог\n%T" << QByteArray("LOG");
    QTest::newRow("onto itself") << "self" << "Нельзя экспортировать лог в тот же файл\n%T" << QByteArray("LOG");
    // The source is missing, so the earlier "old" target stays.
    QTest::newRow("missing source") << "nosrc" << "Похоже файл не найден" << QByteArray("old");
    QTest::newRow("folder missing") << "nodir" << "Ошибка сохранения файла, пожалуйста проверьте привелегии приложения"
                                    << QByteArray();
    QTest::newRow("disk full") << "full" << "Ошибка сохранения файла: недостаточно места на диске"
                               << QByteArray("old");
}

void TstLogStore::exportCopy()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QByteArray, targetAfter);
    LogStore s;
    s.setupLogDir(logs());
    const QString src = logs() + QStringLiteral("run.vlog");
    // In the disk-full row, a 64 KiB source meets the 4096-byte cap set below.
    const QByteArray big(kind == QLatin1String("full") ? 64 * 1024 : 3, 'L');
    if (kind != QLatin1String("nosrc"))
        writeFile(src, kind == QLatin1String("full") ? big : QByteArray("LOG"));
    QString target = m_tmp->filePath(QStringLiteral("out.vlog"));
    if (kind == QLatin1String("self"))
        target = src;
    else if (kind == QLatin1String("nodir"))
        target = m_tmp->filePath(QStringLiteral("nope/out.vlog"));
    else if (kind != QLatin1String("new"))
        writeFile(target, "old");

    QSignalSpy info(&s, &LogStore::showInfoMessage);
    std::optional<TestSupport::FileSizeCap> cap;
    if (kind == QLatin1String("full"))
        QVERIFY(cap.emplace(4096).active());
    const bool ok = s.exportVlog(src, target);
    // The cap is lifted before the target is read back.
    cap.reset();

    QCOMPARE(messages(info), QStringList{message.replace(QStringLiteral("%T"), target)});
    // exportVlog returns true exactly when the success notice is sent.
    QCOMPARE(ok, message.startsWith(QStringLiteral("Успешно")));
    QCOMPARE(readAll(target), targetAfter);
    if (kind == QLatin1String("self"))
        QCOMPARE(readAll(src), QByteArray("LOG"));
    // Only files directly in the temporary folder are counted, and the log subfolder is not among
    // them. out.vlog exists after new and over, and the old copy survives nosrc and full.
    QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files).size(), kind == QLatin1String("new") || kind == QLatin1String("over")
                                                                         || kind == QLatin1String("nosrc") || kind == QLatin1String("full")
                                                                     ? 1
                                                                     : 0);
}

void TstLogStore::deleteOnlyInsideTheFolder()
{
    LogStore s;
    s.setupLogDir(logs());
    QSignalSpy listed(&s, &LogStore::localLogsFileListUpdateSignal);
    writeFile(logs() + QStringLiteral("x.vlog"), "x");
    const QString outside = m_tmp->filePath(QStringLiteral("outside.vlog"));
    writeFile(outside, "o");
    // A path outside the folder is left alone.
    s.deleteFileWithAbsolutePath(outside);
    // A path that climbs out of the folder with ".." is left alone as well.
    s.deleteFileWithAbsolutePath(logs() + QStringLiteral("../outside.vlog"));
    s.deleteFileWithAbsolutePath(logs() + QStringLiteral("missing.vlog"));
    QVERIFY(QFile::exists(outside));
    s.deleteFileWithAbsolutePath(logs() + QStringLiteral("x.vlog"));
    QVERIFY(!QFile::exists(logs() + QStringLiteral("x.vlog")));
    // Each of the four calls sends a list update, refused ones included.
    QCOMPARE(listed.count(), 4);
}

void TstLogStore::externalVlog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("plain") << "ext.vlog" << true;
    QTest::newRow("quote in the name") << "a \"b\".vlog" << true;
    QTest::newRow("missing") << "none.vlog" << false;
}

void TstLogStore::externalVlog()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    const QString path = m_tmp->filePath(name);
    if (exists)
        writeFile(path, "v");
    // A static lookup that returns an empty map for a missing file.
    const QVariantMap info = LogStore::incomingVlogInfo(path);
    QCOMPARE(info.isEmpty(), !exists);
    if (exists) {
        // Fixed values for an external log. The test checks them but does not interpret them.
        QCOMPARE(info.value("fileType").toInt(), 2);
        QCOMPARE(info.value("deviceId").toInt(), 0);
        QCOMPARE(info.value("isImport").toBool(), true);
        QCOMPARE(info.value("url").toString(), path);
        QCOMPARE(info.value("fileName").toString(), name);
    }
    LogStore s;
    s.setupLogDir(logs());
    QSignalSpy open(&s, &LogStore::incomingVlog_signal);
    QSignalSpy msg(&s, &LogStore::showInfoMessage);
    // The log is opened from a URL, and the signal carries the decoded local path.
    s.openExternalVlog(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    if (exists) {
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.at(0).at(0).toString(), path);
    } else {
        QCOMPARE(messages(msg), QStringList{QStringLiteral(
                                    "Упс, файл не найден!\n\nПроверьте разрешения доступа или недопустимые символы в имени файла")});
    }
    // Opening an external log does not copy it into the folder.
    QVERIFY(s.localLogsFilesList().isEmpty()); // not copied into the store
}

void TstLogStore::localPath_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("URL") << "file:///home/u/logs/run.vlog" << "/home/u/logs/run.vlog";
    QTest::newRow("escapes") << "file:///home/u/My%20Logs/%22a%22%25.csv" << "/home/u/My Logs/\"a\"%.csv";
    QTest::newRow("Cyrillic escapes") << "file:///tmp/%D0%BB%D0%BE%D0%B3.vlog" << "/tmp/лог.vlog";
    // A URL host becomes a path that starts with two slashes.
    QTest::newRow("host") << "file://server/share/x.vlog" << "//server/share/x.vlog";
    QTest::newRow("plain absolute path stays absolute") << "/x.csv" << "/x.csv";
    // A plain path is not treated as a URL, so "%25" stays as written.
    QTest::newRow("plain path with percent") << "/tmp/100%25.csv" << "/tmp/100%25.csv";
    // A Windows drive path passes through unchanged.
    QTest::newRow("drive path") << "D:/x.csv" << "D:/x.csv";
}

void TstLogStore::localPath()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(LocalPath::fromUrlOrPath(in), out);
}

void TstLogStore::safeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("ordinary") << "2024_05_12" << true;
    QTest::newRow("leading space") << " session" << true;
    QTest::newRow("Cyrillic") << "Заезд 1" << true;
    // A name that only starts with a device name is accepted.
    QTest::newRow("consolation is no device") << "console" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    // A drive-relative form such as "C:x" is refused.
    QTest::newRow("drive") << "C:x" << false;
    QTest::newRow("control") << "a\nb" << false;
    QTest::newRow("device") << "nul" << false;
    // A device name is refused even when it has an extension.
    QTest::newRow("device with extension") << "COM1.vlog" << false;
    QTest::newRow("LPT9") << "lpt9" << false;
}

void TstLogStore::safeFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(LocalPath::isSafeFileName(name), safe);
}

QTEST_GUILESS_MAIN(TstLogStore)
#include "tst_logstore.moc"
