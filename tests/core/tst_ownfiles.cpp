// The program's own files (the settings store and its lock, the reference lap, the
// cached firmware, the log folder's files): whatever stands at their place, whatever
// happens to their folder, and what a write cut short leaves. Each file is written
// the way the program writes it; the same table runs through the portable writer
// (VESKO_PORTABLE_FILES=1).
#include "FileWrite.h"
#include "FirmwareCache.h"
#include "LogStore.h"
#include "LogTransfer.h"
#include "RefLapRecord.h"
#include "RefLapStore.h"
#include "SettingsStore.h"
#include "ShownText.h"
#include "TestInstance.h"
#include "TestSupport.h"
#include "Vesko.h"
#include "VlogBuilder.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <functional>

using namespace TestSupport;

// The store holds its QSettings: no QSettings reference reaches it past its claim.
static_assert(!std::is_base_of_v<QSettings, SettingsStore>);

namespace {

const QString ProbeKey = QStringLiteral("ownFilesProbe");

QByteArray refLap(int points)
{
    RefLapRecord r;
    r.lapTimeMs = 83000;
    for (int i = 0; i < points; ++i) {
        r.pointTimes << 20 * i;
        r.pointSpeeds << int16_t(900);
        r.pointDistances << 0.5 * i;
        r.pointLats << 54.5 + i * 1e-6;
        r.pointLons << 32.25 + i * 1e-6;
    }
    return r.toBytes();
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vesko/");
}

// A log as the dash sends it, of about `size` bytes (stored, not packed).
QByteArray logFile(int size)
{
    return VlogBuilder::wrap(randomBlock(size, 61), 0);
}

// Bytes of at least `size` as the file `which` holds them.
QByteArray sample(const QString &which, int size)
{
    if (which == QLatin1String("lap"))
        return refLap(size / 30 + 1);
    if (which == QLatin1String("log"))
        return logFile(size);
    return QByteArray(size, 'b');
}

// What the user is told when a downloaded log took the next free name.
QString logRenamedText(const QString &stored)
{
    return QStringLiteral("Лог с именем run.vlog уже есть, новый лог сохранен как ") + stored;
}

// One file of the program's own, written as the program writes it.
struct Owned
{
    QString path;
    // What the user is told when a write fails, before the reason.
    QString failurePrefix;
    // Writes `bytes` (of about `size`); "" when written, else what the user is told.
    std::function<QString(const QByteArray &bytes)> write;
    // The bytes as the file holds them once written.
    std::function<bool(const QByteArray &bytes)> holds;
};

} // namespace

class TstOwnFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<RefLapStore> laps;
    std::unique_ptr<FirmwareCache> cache;
    std::unique_ptr<LogTransfer> logs;
    QStringList notices;

    // The owned file `which`, its writer made before anything is put at its place:
    // what a running program meets.
    Owned owned(const QString &which)
    {
        store = std::make_unique<SettingsStore>();
        SettingsStore::setNoticeReceiver([this](const QString &text) { notices << ShownText::plain(text); });
        notices.clear();
        QDir().mkpath(QFileInfo(SettingsStore::filePath()).absolutePath());
        Owned o;
        if (which == QLatin1String("lap")) {
            laps = std::make_unique<RefLapStore>(*store);
            o.path = laps->filePath();
            o.failurePrefix = RefLapStore::saveFailedText() + QStringLiteral(": ");
            o.write = [this](const QByteArray &b) { return laps->setValue(b) ? QString() : ShownText::plain(laps->failedText()); };
            o.holds = [path = o.path](const QByteArray &b) { return fileBytes(path) == b; };
            return o;
        }
        if (which == QLatin1String("log")) {
            // A download named "run", stored as the transfer stores it.
            logs = std::make_unique<LogTransfer>();
            QDir().mkpath(dataFolder());
            o.path = dataFolder() + QStringLiteral("run.vlog");
            o.failurePrefix = QStringLiteral("Ошибка сохранения лога в память: ");
            o.write = [this](const QByteArray &b) {
                QStringList told;
                const auto c = connect(logs.get(), &LogTransfer::showInfoMessage, this,
                                       [&told](const QString &text) { told << ShownText::plain(text); });
                logs->setLogFolderPath(dataFolder());
                logs->setLogNameToSave(QStringLiteral("run"));
                logs->onGetLogFileSent();
                logs->onLogFileData(b, uint(b.size()), LogTransfer::NewProtocolAfterBuild);
                [this] { QTRY_VERIFY_WITH_TIMEOUT(!logs->isActive(), 20000); }();
                disconnect(c);
                return told.join(u'\n');
            };
            o.holds = [path = o.path](const QByteArray &b) { return fileBytes(path) == b; };
            return o;
        }
        if (which == QLatin1String("firmware")) {
            cache = std::make_unique<FirmwareCache>(dataFolder());
            cache->ensureFolder();
            const QString name = QStringLiteral("firmware_S1.20_512_2024.05.01_%1_vesko7.bin")
                                     .arg(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
            o.path = cache->pathOf(name);
            o.write = [this, name, path = o.path](const QByteArray &b) {
                FileWrite::Result why = FileWrite::Written;
                return cache->store(name, b, &why) ? QString() : ShownText::plain(FileWrite::reasonText(why, path));
            };
            o.holds = [path = o.path](const QByteArray &b) { return fileBytes(path) == b; };
            return o;
        }
        // The store, or its lock: written by a change and the write that follows.
        o.path = SettingsStore::filePath() + (which == QLatin1String("store lock") ? QStringLiteral(".lock") : QString());
        o.failurePrefix = SettingsStore::notKeptText();
        o.write = [this](const QByteArray &b) {
            store->setValue(ProbeKey, b);
            store->sync();
            return notices.isEmpty() ? QString() : notices.last();
        };
        o.holds = [](const QByteArray &b) { return QSettings().value(ProbeKey).toByteArray() == b; };
        return o;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
        QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
        QVERIFY(startAsTestPrimary());
        qInfo("writer: %s", FileWrite::portablePath() ? "portable (Qt)" : "Unix");
    }

    void cleanup()
    {
        // What a run kept in memory for a store it could not write goes to the store
        // once it can be written (before the folder goes, with the rest).
        SettingsStore().sync();
        SettingsStore::setNoticeReceiver(nullptr);
        laps.reset();
        cache.reset();
        logs.reset();
        store.reset();
        QDir(QFileInfo(SettingsStore::filePath()).absolutePath()).removeRecursively();
        QDir(dataFolder()).removeRecursively();
    }

    // Whatever stands at the place of an own file, the file is written as a regular
    // file of its own and nothing is written through or waited on; only a folder is
    // refused, said with its path, and left as it was. The lock of the store is
    // cleared away instead (a folder with something in it is moved aside whole), so
    // that the store is written.
    void entryAtTheFile_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("kind");
        for (const char *which : {"lap", "firmware", "log", "store", "store lock"})
            for (const QString &kind : entryKinds())
                QTest::addRow("%s, %s", which, qPrintable(kind)) << QString::fromLatin1(which) << kind;
    }

    void entryAtTheFile()
    {
        QFETCH(QString, which);
        QFETCH(QString, kind);
        const Owned o = owned(which);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        QVERIFY(placeEntry(kind, o.path, target));
        const QString targetKind = entryKind(target);
        const QByteArray targetBytes = targetKind == QLatin1String("file") ? fileBytes(target) : QByteArray();

        const QByteArray bytes = sample(which, 5000);
        const QString kindBefore = entryKind(o.path);
        const QString told = o.write(bytes);

        QCOMPARE(entryKind(target), targetKind);
        if (targetKind == QLatin1String("file"))
            QCOMPARE(fileBytes(target), targetBytes);
        if (which == QLatin1String("log")) {
            // A log never replaces anything: whatever stands at its name stays, and
            // the log takes the next free name.
            QCOMPARE(told, logRenamedText(QStringLiteral("run (2).vlog")));
            QCOMPARE(entryKind(o.path), kindBefore);
            QCOMPARE(fileBytes(dataFolder() + QStringLiteral("run (2).vlog")), bytes);
            QCOMPARE(QFileInfo(dataFolder() + QStringLiteral("run (2).vlog")).permissions() & (QFile::ReadOther | QFile::WriteOther),
                     QFileDevice::Permissions());
            return;
        }
        const bool lock = which == QLatin1String("store lock");
        // A link at the store is replaced by a copy of the file it pointed to, when
        // it can be read, and the user is told where the settings are kept now.
        const bool storeLink = which == QLatin1String("store") && kind.startsWith(QLatin1String("link"));
        const QString notice = storeLink ? ShownText::plain(SettingsStore::linkReplacedText(
                                               o.path, target, kind == QLatin1String("link to a file")))
                                         : QString();
        if (kind == QLatin1String("folder") && !lock) {
            QCOMPARE(told, o.failurePrefix + ShownText::plain(FileWrite::notAFileText(o.path)));
            QCOMPARE(entryKind(o.path), QStringLiteral("folder"));
            QCOMPARE(fileBytes(o.path + QStringLiteral("/inside")), QByteArray("kept"));
            return;
        }
        QCOMPARE(told, notice);
        QVERIFY(o.holds(bytes));
        if (lock) {
            QVERIFY(entryKind(o.path) == QLatin1String("nothing") || entryKind(o.path) == QLatin1String("file"));
            if (kind == QLatin1String("folder"))
                QCOMPARE(fileBytes(o.path + QStringLiteral(".1/inside")), QByteArray("kept"));
        } else {
            QCOMPARE(entryKind(o.path), QStringLiteral("file"));
            QCOMPARE(QFileInfo(o.path).permissions() & (QFile::ReadOther | QFile::WriteOther), QFileDevice::Permissions());
        }
    }

    // Whatever a killed program (or anyone) left at the store's lock, the program
    // starts and keeps its settings: nothing there is opened or waited on. In a
    // folder that cannot be written the entry cannot be cleared away: the program
    // still starts with the stored settings and keeps this run's changes in memory,
    // writes nothing, and says once that it will not keep them, and why. The store's
    // file may still be writable there (a user's own file in a folder without rights).
    void startWithAnEntryAtTheLock_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("folder");
        for (const QString &kind : entryKinds()) {
            QTest::newRow(qPrintable(kind)) << kind << QString();
            for (const char *folder : {"read-only folder", "read-only folder, writable file"})
                QTest::addRow("%s, %s", qPrintable(kind), folder) << kind << QString::fromLatin1(folder);
        }
    }

    void startWithAnEntryAtTheLock()
    {
        QFETCH(QString, kind);
        QFETCH(QString, folder);
        const QString path = SettingsStore::filePath();
        const QString lock = path + QStringLiteral(".lock");
        const QString storeFolder = QFileInfo(lock).absolutePath();
        const QByteArray stored("[General]\nownFilesProbe=@ByteArray(stored)\n");
        QDir().mkpath(storeFolder);
        QTemporaryDir elsewhere;
        std::unique_ptr<MountedFolder> mounted;
        const bool readOnly = !folder.isEmpty();
        if (readOnly) {
            mounted = std::make_unique<MountedFolder>(storeFolder, "size=64k");
            if (!mounted->active())
                QSKIP("a read-only folder needs a file system of its own: run as root");
            QVERIFY(writeBytes(path, stored));
        }
        QVERIFY(placeEntry(kind, lock, elsewhere.filePath(QStringLiteral("target"))));
        if (readOnly) {
            QVERIFY(mounted->makeReadOnly());
            const QString writable = elsewhere.filePath(QStringLiteral("writable.conf"));
            if (folder.endsWith(QLatin1String("writable file")))
                QVERIFY(writeBytes(writable, stored) && mounted->bindFile(writable, path));
        }
        Vesko::readStoreAhead();
        QStringList told;
        {
            Vesko k;
            connect(&k, &Vesko::showInfoMessage, this, [&told](const QString &text) { told << ShownText::plain(text); });
            if (readOnly)
                QCOMPARE(k.store().value(ProbeKey).toByteArray(), QByteArray("stored"));
            k.store().setValue(ProbeKey, QByteArray("started"));
            k.store().sync();
            QCOMPARE(k.store().value(ProbeKey).toByteArray(), QByteArray("started"));
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        if (readOnly) {
            QCOMPARE(told, QStringList{SettingsStore::notKeptText() + ShownText::plain(FileWrite::notWritableText(storeFolder))});
            QCOMPARE(fileBytes(path), stored);
            return;
        }
        QCOMPARE(told, QStringList());
        QCOMPARE(QSettings().value(ProbeKey).toByteArray(), QByteArray("started"));
        QVERIFY(entryKind(lock) == QLatin1String("nothing") || entryKind(lock) == QLatin1String("file"));
    }

    // A store swapped for a link while the program runs is not written through,
    // neither by an explicit write nor by the one QSettings makes on its own after a
    // change; what the link pointed to stays as it was, and the user is told once.
    void storeSwappedForALinkWhileRunning_data()
    {
        QTest::addColumn<bool>("ownWrite");
        QTest::newRow("the write after a change") << true;
        QTest::newRow("an explicit write") << false;
    }

    void storeSwappedForALinkWhileRunning()
    {
        QFETCH(bool, ownWrite);
        const Owned o = owned(QStringLiteral("store"));
        QCOMPARE(o.write("before"), QString());
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("Vesko.conf"));
        QVERIFY(writeBytes(target, "[General]\nusersOwn=1\n"));
        QVERIFY(QFile::remove(o.path));
        QVERIFY(QFile::link(target, o.path));

        store->setValue(ProbeKey, QByteArray("after"));
        if (ownWrite)
            QTRY_COMPARE(entryKind(o.path), QStringLiteral("file"));
        else
            store->sync();
        QCOMPARE(entryKind(o.path), QStringLiteral("file"));
        QCOMPARE(fileBytes(target), QByteArray("[General]\nusersOwn=1\n"));
        QVERIFY(o.holds("after"));
        QCOMPARE(notices,
                 QStringList{ShownText::plain(SettingsStore::linkReplacedText(o.path, target, true))});
    }

    // A folder that cannot be written (read-only, or full): the write fails, what was
    // there stays, and the user is told why; the store says it once.
    void folderCannotBeWritten_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("full");
        for (const char *which : {"lap", "firmware", "log", "store"}) {
            QTest::addRow("%s, read-only folder", which) << QString::fromLatin1(which) << false;
            QTest::addRow("%s, full folder", which) << QString::fromLatin1(which) << true;
        }
    }

    void folderCannotBeWritten()
    {
        QFETCH(QString, which);
        QFETCH(bool, full);
        const Owned o = owned(which);
        const QString folder = QFileInfo(o.path).absolutePath();
        const QByteArray big = sample(which, 256 * 1024);
        QString told;
        {
            MountedFolder mounted(folder, full ? "size=64k" : "ro");
            std::unique_ptr<FileSizeCap> cap;
            if (!mounted.active()) {
                if (!full)
                    QSKIP("a read-only folder needs a file system of its own: run as root");
                cap = std::make_unique<FileSizeCap>(64 * 1024); // a full disk as the writer sees it
                QVERIFY(cap->active());
            }
            told = o.write(big);
            if (which == QLatin1String("store"))
                QCOMPARE(o.write("again"), told); // said once
            QCOMPARE(notices.size(), which == QLatin1String("store") ? 1 : 0);
            QCOMPARE(QDir(folder).entryList({QFileInfo(o.path).fileName() + QStringLiteral(".*")},
                                            QDir::AllEntries | QDir::Hidden | QDir::System),
                     QStringList()); // no temporary left
            if (which != QLatin1String("store")) // the store, emptied by the mount, takes the small one
                QVERIFY(!QFileInfo::exists(o.path));
        }
        const QString why = full ? FileWrite::noRoomText() : ShownText::plain(FileWrite::notWritableText(folder));
        // A log that could not be written says so in the words it always had.
        if (which == QLatin1String("log") && !full)
            QCOMPARE(told, QStringLiteral("Ошибка сохранения лога в память, пожалуйста проверьте привелегии приложения"));
        else
            QCOMPARE(told, o.failurePrefix + why);
    }

    // The store's folder turns read-only with the store in it, and a change gives its
    // key a new value (as many keys as before, so a count of them says nothing): the
    // write is not made, which is said once with the reason, the new value stays for
    // the run, and the file stays as it was. The store's file itself may be writable
    // there (a user's own file in a folder without rights): QSettings cannot write
    // it beside its lock and temporary all the same.
    void sameKeysIntoAReadOnlyFolder_data()
    {
        QTest::addColumn<bool>("writableFile");
        QTest::newRow("read-only folder") << false;
        QTest::newRow("read-only folder, writable file") << true;
    }

    void sameKeysIntoAReadOnlyFolder()
    {
        QFETCH(bool, writableFile);
        const Owned o = owned(QStringLiteral("store"));
        const QString folder = QFileInfo(o.path).absolutePath();
        QCOMPARE(o.write("before"), QString());
        const QByteArray stored = fileBytes(o.path);
        QTemporaryDir elsewhere;
        {
            MountedFolder mounted(folder, "size=64k");
            if (!mounted.active())
                QSKIP("a read-only folder needs a file system of its own: run as root");
            QVERIFY(writeBytes(o.path, stored));
            QVERIFY(mounted.makeReadOnly());
            if (writableFile) {
                const QString writable = elsewhere.filePath(QStringLiteral("writable.conf"));
                QVERIFY(writeBytes(writable, stored) && mounted.bindFile(writable, o.path));
            }
            const QString told = o.failurePrefix + ShownText::plain(FileWrite::notWritableText(folder));
            QCOMPARE(o.write("after"), told);
            QCOMPARE(o.write("again"), told);
            QCOMPARE(notices, QStringList{told}); // said once
            QCOMPARE(store->value(ProbeKey).toByteArray(), QByteArray("again"));
            QCOMPARE(fileBytes(o.path), stored);
        }
        // Once the folder can be written again, the run's value is written.
        store->sync();
        QVERIFY(o.holds("again"));
    }

    // A store that no longer fits on the disk: QSettings would put a file cut short
    // in place of the whole one and report nothing; the old store stays whole, the
    // user is told once, and a later change that fits is written.
    void storeOnAFullDiskKeepsTheOldOne()
    {
        const Owned o = owned(QStringLiteral("store"));
        QCOMPARE(o.write("kept"), QString());
        store->setValue(QStringLiteral("other"), 42);
        store->sync();
        const QByteArray before = fileBytes(o.path);
        {
            const FileSizeCap cap(before.size() + 4096);
            QVERIFY(cap.active());
            QCOMPARE(o.write(QByteArray(256 * 1024, 'f')), o.failurePrefix + FileWrite::noRoomText());
            store->setValue(QStringLiteral("other"), 43);
            store->sync();
        }
        // The store that did not fit is undone; a change that fits is kept after it.
        QCOMPARE(notices.size(), 1);
        QCOMPARE(fileBytes(o.path), QByteArray(before).replace("other=42", "other=43"));
        QCOMPARE(QDir(QFileInfo(o.path).absolutePath()).entryList({QStringLiteral("Vesko.conf*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Vesko.conf")});
    }

    // A write cut short (the program killed in the middle of it) leaves its temporary
    // beside the file; the next write of that file, or the next start, removes it.
    // Files that only look alike stay, the old form of the temporaries among them
    // (a user may name a copy so).
    void leftoverOfACutWrite_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("start");
        for (const char *which : {"lap", "firmware", "log", "store"}) {
            QTest::addRow("%s, next write", which) << QString::fromLatin1(which) << false;
            QTest::addRow("%s, next start", which) << QString::fromLatin1(which) << true;
        }
    }

    void leftoverOfACutWrite()
    {
        QFETCH(QString, which);
        QFETCH(bool, start);
        const Owned o = owned(which);
        QDir().mkpath(QFileInfo(o.path).absolutePath());
        const QString own = FileWrite::temporarySuffix();
        const QStringList leftovers{o.path + QStringLiteral(".k1Ll3d") + own, o.path + QStringLiteral(".Ab12Cd") + own,
                                    o.path + QStringLiteral(".123456") + own};
        const QStringList alike{o.path + QStringLiteral(".keep"),          o.path + QStringLiteral(".k1Ll3d"),
                                o.path + QStringLiteral(".Ab12Cd"),        o.path + QStringLiteral(".k1Ll3d.old"),
                                o.path + QStringLiteral("x.Ab12Cd") + own, o.path + QStringLiteral(".Ab12Cd") + own.toUpper(),
                                o.path + QStringLiteral(".Ab12C") + own,   o.path + QStringLiteral(".Ab12Cd") + own + u'x'};
        for (const QString &p : leftovers + alike)
            QVERIFY(writeBytes(p, QByteArray(1 << 20, 'l')));
        if (start) {
            Vesko k;
        } else {
            QCOMPARE(o.write(sample(which, 100)), QString());
        }
        for (const QString &p : leftovers)
            QVERIFY2(!QFileInfo::exists(p), qPrintable(p));
        for (const QString &p : alike)
            QVERIFY2(QFileInfo::exists(p), qPrintable(p));
    }

    // A program killed while the store was written leaves its lock behind, naming a
    // process that is gone: the next write (the next start's included) takes the
    // lock over and writes the store; nothing of the lock is left.
    void lockOfAKilledWrite_data()
    {
        QTest::addColumn<bool>("start");
        QTest::newRow("next write") << false;
        QTest::newRow("next start") << true;
    }

    void lockOfAKilledWrite()
    {
        QFETCH(bool, start);
        const Owned o = owned(QStringLiteral("store lock"));
        QVERIFY(writeBytes(o.path, QByteArray("2147483000\nVesko\n") + QSysInfo::machineHostName().toUtf8() + '\n'));
        if (start) {
            Vesko::readStoreAhead();
            Vesko k;
            k.store().setValue(ProbeKey, QByteArray("after"));
            k.store().sync();
        } else {
            QCOMPARE(o.write("after"), QString());
        }
        QVERIFY(o.holds("after"));
        QCOMPARE(entryKind(o.path), QStringLiteral("nothing"));
        QCOMPARE(notices, QStringList());
    }

    // The log folder at start, and at a download or an import of a log: the
    // temporaries of downloaded and imported logs and of cached firmware go, in the
    // form only the program gives them; the logs, the firmware and every file of the
    // user's stay, whatever its name looks like (the old form of the temporaries too).
    void logFolderLeftovers_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("start") << QStringLiteral("start");
        QTest::newRow("download of Race1") << QStringLiteral("download");
        QTest::newRow("import of Race1") << QStringLiteral("import");
    }

    void logFolderLeftovers()
    {
        QFETCH(QString, when);
        QDir().mkpath(dataFolder());
        const QString own = FileWrite::temporarySuffix();
        const QString firmware = QStringLiteral("firmware_S1.20_512_2024.05.01_0123456789ABCDEF0123456789ABCDEF_vesko7.bin");
        const QStringList gone{QStringLiteral("Race1.vlog.x1Y2z3") + own, QStringLiteral("RUN2.VLOG.q9w8e7") + own,
                               firmware + QStringLiteral(".Zz00Zz") + own};
        const QStringList users{QStringLiteral("Race1.vlog"),        firmware,
                                QStringLiteral("Race1.vlog.backup"), QStringLiteral("Sochi.vlog.230615"),
                                QStringLiteral("Race 2.vlog.Final1"), QStringLiteral("notes.vlog.README"),
                                QStringLiteral("Race1.VLOG.copy01"), QStringLiteral(".download-ABC123"),
                                QStringLiteral(".download-aB3dE9"),  QStringLiteral("notes.txt.a1b2c3"),
                                QStringLiteral("notes.txt.a1b2c3") + own, QStringLiteral("run.vlog.bak")};
        for (const QString &n : gone + users)
            QVERIFY(writeBytes(dataFolder() + n, "x"));
        QStringList expected = users;
        if (when == QLatin1String("start")) {
            LogStore logs;
            logs.setupLogDir(dataFolder());
        } else if (when == QLatin1String("download")) {
            // Race1.vlog stands: the download takes the next free name.
            owned(QStringLiteral("log"));
            logs->setLogFolderPath(dataFolder());
            logs->setLogNameToSave(QStringLiteral("Race1"));
            const QByteArray b = logFile(3000);
            logs->onGetLogFileSent();
            logs->onLogFileData(b, uint(b.size()), LogTransfer::NewProtocolAfterBuild);
            QTRY_VERIFY_WITH_TIMEOUT(!logs->isActive(), 20000);
            QCOMPARE(fileBytes(dataFolder() + QStringLiteral("Race1 (2).vlog")), b);
            expected << QStringLiteral("Race1 (2).vlog");
        } else {
            QVERIFY(QDir().remove(dataFolder() + QStringLiteral("Race1.vlog")));
            QTemporaryDir elsewhere;
            const QString source = elsewhere.filePath(QStringLiteral("Race1.vlog"));
            QVERIFY(writeBytes(source, logFile(3000)));
            LogStore logs;
            logs.setupLogDir(dataFolder());
            // The start's removal is not the one looked at here.
            for (const QString &n : gone)
                QVERIFY(writeBytes(dataFolder() + n, "x"));
            QSignalSpy done(&logs, &LogStore::importsDone);
            QCOMPARE(logs.importVlog(source), QString());
            QTRY_VERIFY_WITH_TIMEOUT(done.size() == 1, 20000);
            QCOMPARE(fileBytes(dataFolder() + QStringLiteral("Race1.vlog")), fileBytes(source));
        }
        expected.sort();
        QStringList left = QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        if (when != QLatin1String("start")) {
            // A download or an import removes only the leftovers of its own log.
            expected << gone.mid(1);
            expected.sort();
        }
        QCOMPARE(left, expected);
    }
};

QTEST_GUILESS_MAIN(TstOwnFiles)
#include "tst_ownfiles.moc"
