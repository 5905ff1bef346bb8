#include "FileWrite.h"

#include "OutsideFile.h"
#include "ShownText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

// The Unix path: lstat() and the rename calls of the system. Elsewhere, or when the
// build asks for the portable path as well (so that it is built and tested here
// too), what Qt tells of an entry and Qt's rename; the replace of an entry is the
// platform's own call on every path.
#if defined(Q_OS_WIN)
#include <io.h>
#include <qt_windows.h>
#endif
#if defined(Q_OS_UNIX)
#define VESKO_POSIX_FILES 1
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if !defined(Q_OS_UNIX) || defined(VESKO_PORTABLE_FILES)
#define VESKO_QT_FILES 1
#endif

namespace FileWrite {

QString temporarySuffix()
{
    return QStringLiteral(".vesko-tmp");
}

QString noRoomText()
{
    return QStringLiteral("недостаточно места на диске");
}

bool isNoRoom(int err)
{
#ifdef EDQUOT
    if (err == EDQUOT)
        return true;
#endif
    return err == ENOSPC || err == EFBIG;
}

Result failure(const QFileDevice &file)
{
    const int err = errno;
    // A partial write leaves the device's error unset: errno holds the cause.
    return isNoRoom(err) || file.error() == QFileDevice::ResourceError ? NoRoom : Failed;
}

Result openFailure(const QFileDevice &)
{
    return isNoRoom(errno) ? NoRoom : CannotCreate;
}

bool writeAll(QFileDevice &file, const char *data, qint64 size, Result *why)
{
    if (file.write(data, size) == size)
        return true;
    if (why)
        *why = failure(file);
    return false;
}

void startDiskWrite(QFileDevice &file)
{
#ifdef Q_OS_LINUX
    if (file.flush() && file.handle() >= 0)
        ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file);
#endif
}

Result commit(QSaveFile &file)
{
    if (!file.flush()) {
        const Result r = failure(file);
        file.cancelWriting();
        return r;
    }
    if (!file.commit())
        return failure(file);
    return Written;
}

Result writeWhole(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return openFailure(file);
    Result why = Failed;
    if (!writeAll(file, data.constData(), data.size(), &why)) {
        file.cancelWriting();
        return why;
    }
    return commit(file);
}

bool portablePath()
{
#if !defined(VESKO_POSIX_FILES)
    return true;
#elif defined(VESKO_QT_FILES)
    static const bool portable = qEnvironmentVariableIntValue("VESKO_PORTABLE_FILES") == 1;
    return portable;
#else
    return false;
#endif
}

namespace {

enum class Entry { Missing, Regular, Folder, Link, Other };

// What stands at `path` itself, a link not followed.
Entry entryAt(const QString &path)
{
#if defined(VESKO_POSIX_FILES)
    if (!portablePath()) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return Entry::Missing;
        if (S_ISREG(st.st_mode))
            return Entry::Regular;
        if (S_ISDIR(st.st_mode))
            return Entry::Folder;
        return S_ISLNK(st.st_mode) ? Entry::Link : Entry::Other;
    }
#endif
    const QFileInfo info(path);
    if (info.isSymLink())
        return Entry::Link;
    if (!info.exists())
        return Entry::Missing;
    if (info.isDir())
        return Entry::Folder;
    return info.isFile() ? Entry::Regular : Entry::Other;
}

// The temporaries of NewName writes still open in this process: a write in another
// thread (a download and an import into the log folder) never takes one of them for
// the leftover of a cut write.
struct OpenTemporaries
{
    QMutex mutex;
    QSet<QString> paths;
};

OpenTemporaries &openTemporaries()
{
    static OpenTemporaries t;
    return t;
}

QString normalPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void setTemporaryOpen(const QString &path, bool open)
{
    OpenTemporaries &t = openTemporaries();
    const QMutexLocker lock(&t.mutex);
    if (open)
        t.paths.insert(normalPath(path));
    else
        t.paths.remove(normalPath(path));
}

bool isTemporaryOpen(const QString &path)
{
    OpenTemporaries &t = openTemporaries();
    const QMutexLocker lock(&t.mutex);
    return t.paths.contains(normalPath(path));
}

Result errnoResult(int err)
{
    return err == EISDIR ? NotAFile : isNoRoom(err) ? NoRoom : Failed;
}

// Gives the temporary `file` the name `to` (same folder) only when nothing stands there.
Result renameNoReplace(QTemporaryFile &file, const QString &to)
{
#if defined(VESKO_POSIX_FILES)
    if (!portablePath()) {
        const QByteArray src = QFile::encodeName(file.fileName());
        const QByteArray dst = QFile::encodeName(to);
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
        if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
            return Written;
        if (errno == EEXIST)
            return Taken;
        if (errno != EINVAL && errno != ENOSYS)
            return errnoResult(errno);
        // A file system without that rename: a second name, then the first one goes.
#endif
        if (::link(src.constData(), dst.constData()) != 0)
            return errno == EEXIST ? Taken : errnoResult(errno);
        ::unlink(src.constData());
        return Written;
    }
#endif
    // Qt's rename of a temporary file never replaces one (nor copies); nothing at all
    // may stand there, not even a link to nothing.
    if (entryAt(to) != Entry::Missing)
        return Taken;
    if (file.rename(to))
        return Written;
    return entryAt(to) != Entry::Missing ? Taken : Failed;
}

// Gives the closed temporary `from` the name `to` (same folder) in one step, in
// place of whatever entry stands there (the entry itself, never what a link there
// points to).
Result replaceEntry(const QString &from, const QString &to)
{
#if defined(Q_OS_WIN)
    const std::wstring src = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring dst = QDir::toNativeSeparators(to).toStdWString();
    if (::MoveFileExW(src.c_str(), dst.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Written;
    const DWORD err = ::GetLastError();
    return err == ERROR_DISK_FULL || err == ERROR_HANDLE_DISK_FULL ? NoRoom : Failed;
#elif defined(Q_OS_UNIX)
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return Written;
    return errnoResult(errno);
#else
    // No call that replaces in one step: the old entry goes first.
    if (entryAt(to) != Entry::Missing && !QFile::remove(to))
        return Failed;
    return QFile::rename(from, to) ? Written : Failed;
#endif
}

} // namespace

QString notAFileText(const QString &path)
{
    return QStringLiteral("на месте файла \"%1\" находится папка").arg(ShownText::asWritten(path));
}

QString notWritableText(const QString &folder)
{
    return QStringLiteral("нет прав на запись в папку \"%1\"").arg(ShownText::asWritten(folder));
}

QString reasonText(Result result, const QString &path)
{
    switch (result) {
    case NotAFile:
        return notAFileText(path);
    case NoRoom:
        return noRoomText();
    default:
        break;
    }
    return notWritableText(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

QString chosenFailureText(Result result, const QString &path)
{
    if (result == NoRoom)
        return noRoomText();
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString shownFolder = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (!folder.isDir())
        return QStringLiteral("папка \"%1\" не существует").arg(ShownText::asWritten(shownFolder));
    if (file.isDir())
        return notAFileText(path);
    if (!folder.isWritable())
        return notWritableText(shownFolder);
    return {};
}

QString temporaryTemplate(const QString &path)
{
    return path + QStringLiteral(".XXXXXX") + temporarySuffix();
}

bool isTemporaryOf(const QString &name, const std::function<bool(const QString &own)> &isOwn)
{
    // Case matters: the program writes the suffix in one way only.
    static const QRegularExpression form(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}") + QRegularExpression::escape(temporarySuffix())
                                         + u'$');
    const QRegularExpressionMatch m = form.match(name);
    return m.hasMatch() && isOwn(m.captured(1));
}

void removeEntries(const QString &folder, const std::function<bool(const QString &name)> &isLeftover)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &n : names) {
        if (!isLeftover(n))
            continue;
        const QString leftover = dir.filePath(n);
        if (entryAt(leftover) != Entry::Folder && !isTemporaryOpen(leftover))
            QFile::remove(leftover);
    }
}

void removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    removeEntries(info.absolutePath(),
                  [&name](const QString &n) { return isTemporaryOf(n, [&name](const QString &own) { return own == name; }); });
}

bool syncToDisk(QFileDevice &file, Result *why)
{
    if (!file.flush()) {
        if (why)
            *why = failure(file);
        return false;
    }
#if defined(Q_OS_UNIX)
    if (file.handle() >= 0 && ::fsync(file.handle()) != 0) {
        if (why)
            *why = isNoRoom(errno) ? NoRoom : Failed;
        return false;
    }
#elif defined(Q_OS_WIN)
    if (file.handle() >= 0 && ::_commit(file.handle()) != 0) {
        if (why)
            *why = isNoRoom(errno) ? NoRoom : Failed;
        return false;
    }
#endif
    return true;
}

OwnFile::OwnFile(const QString &path, Mode mode) : m_path(path), m_mode(mode) {}

OwnFile::~OwnFile()
{
    cancel();
}

Result OwnFile::open()
{
    cancel();
    m_synced = false;
    if (m_mode == NewName) {
        removeLeftovers(m_path);
        // Created exclusively (no link is followed), readable by its owner only.
        auto file = std::make_unique<QTemporaryFile>(temporaryTemplate(m_path));
        if (!file->open())
            return openFailure(*file);
        m_temporary = file->fileName();
        setTemporaryOpen(m_temporary, true);
        m_file = std::move(file);
        return Written;
    }
    if (entryAt(m_path) == Entry::Folder)
        return NotAFile;
    removeLeftovers(m_path);
#if defined(VESKO_QT_FILES)
    // The entry is replaced by a rename of its own name: a link there goes with it
    // (the replace call of some platforms would write through it), before anything.
    if (portablePath() && entryAt(m_path) == Entry::Link && !QFile::remove(m_path))
        return CannotCreate;
#endif
    // Created exclusively, so no link is followed; readable by its owner only.
    auto file = std::make_unique<QTemporaryFile>(temporaryTemplate(m_path));
    if (!file->open())
        return openFailure(*file);
    m_file = std::move(file);
    return Written;
}

bool OwnFile::write(const char *data, qint64 size, Result *why)
{
    if (!m_file) {
        if (why)
            *why = Failed;
        return false;
    }
    return writeAll(*m_file, data, size, why);
}

Result OwnFile::commitAs(const QString &path)
{
    auto *file = qobject_cast<QTemporaryFile *>(m_file.get());
    if (m_mode != NewName || !file)
        return Failed;
    Result r = Written;
    // The file is on the disk before it takes its name: a crash after the rename
    // leaves a whole file, never an empty one. The sync also sees a failed final
    // write (a full disk) that close() would not report.
    if (!m_synced && !syncToDisk(*file, &r)) {
        cancel();
        return r;
    }
    m_synced = true;
    r = renameNoReplace(*file, path);
    if (r == Written)
        file->setAutoRemove(false);
    if (r != Taken)
        cancel();
    return r;
}

Result OwnFile::commit()
{
    if (!m_file)
        return Failed;
    if (m_mode == NewName)
        return commitAs(m_path);
    auto *file = static_cast<QTemporaryFile *>(m_file.get());
    Result r = Written;
    if (!syncToDisk(*file, &r)) {
        // r says why; the temporary goes with the file object
    } else {
        const QString temporary = file->fileName();
        file->close();
        r = replaceEntry(temporary, m_path);
        if (r == Written)
            file->setAutoRemove(false);
    }
    m_file.reset();
    return r;
}

void OwnFile::cancel()
{
    if (!m_file)
        return;
    m_file.reset(); // a QTemporaryFile removes itself, unless it took its name
    if (!m_temporary.isEmpty()) {
        setTemporaryOpen(m_temporary, false);
        m_temporary.clear();
    }
}

Result writeOwn(const QString &path, const QByteArray &data)
{
    OwnFile file(path);
    Result r = file.open();
    if (r != Written)
        return r;
    if (!file.write(data.constData(), data.size(), &r))
        return r;
    return file.commit();
}

Result claimOwn(const QString &path, qint64 limit, QString *linkTarget, bool *targetRead)
{
    switch (entryAt(path)) {
    case Entry::Missing:
    case Entry::Regular:
        return Written;
    case Entry::Folder:
        return NotAFile;
    case Entry::Link:
        if (linkTarget)
            *linkTarget = QFileInfo(path).symLinkTarget();
        break;
    case Entry::Other:
        break;
    }
    // Only a link to a regular file is read (OutsideFile refuses the rest unopened).
    const OutsideFile::Read through = OutsideFile::readAll(path, limit);
    const bool read = through.status == OutsideFile::Status::Ok;
    if (targetRead)
        *targetRead = read;
    const Result r = writeOwn(path, read ? through.data : QByteArray());
    return r == Written ? Replaced : r;
}

Result claimLock(const QString &path)
{
    switch (entryAt(path)) {
    case Entry::Missing:
    case Entry::Regular:
        return Written;
    case Entry::Folder:
        return QDir().rmdir(path) ? Written : NotAFile;
    case Entry::Link:
    case Entry::Other:
        break;
    }
    return QFile::remove(path) ? Written : Failed;
}

Result probeFolder(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".probe-XXXXXX")));
    if (!probe.open())
        return openFailure(probe);
    // A megabyte: a folder on a full disk may still take an empty file, or a small one.
    const QByteArray block(1024 * 1024, '\0');
    Result why = Written;
    if (!writeAll(probe, block.constData(), block.size(), &why))
        return why;
    return probe.flush() ? Written : failure(probe);
}

} // namespace FileWrite
