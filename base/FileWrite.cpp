#include "FileWrite.h"

#include "OutsideFile.h"
#include "ShownText.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace FileWrite {

QString noRoomText()
{
    return QStringLiteral("недостаточно места на диске");
}

bool isNoRoom(int err)
{
    return err == ENOSPC || err == EDQUOT || err == EFBIG;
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

namespace {

enum class Entry { Missing, Regular, Folder, Other };

Entry entryAt(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Entry::Missing;
    if (S_ISREG(st.st_mode))
        return Entry::Regular;
    if (S_ISDIR(st.st_mode))
        return Entry::Folder;
    return Entry::Other;
}

} // namespace

QString notAFileText(const QString &path)
{
    return QStringLiteral("на месте файла \"%1\" находится папка").arg(ShownText::asWritten(path));
}

Result writeOwn(const QString &path, const QByteArray &data)
{
    if (entryAt(path) == Entry::Folder)
        return NotAFile;
    // A new regular file beside the old entry (created exclusively, so no link is
    // followed), renamed over the entry: rename() replaces the name itself, never
    // the file a link points to.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return openFailure(file);
    Result why = Failed;
    if (!writeAll(file, data.constData(), data.size(), &why))
        return why;
    if (!file.flush())
        return failure(file);
    if (::fsync(file.handle()) != 0)
        return isNoRoom(errno) ? NoRoom : Failed;
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return errno == EISDIR ? NotAFile : isNoRoom(errno) ? NoRoom : Failed;
    file.setAutoRemove(false);
    return Written;
}

Result claimOwn(const QString &path, qint64 limit)
{
    switch (entryAt(path)) {
    case Entry::Missing:
    case Entry::Regular:
        return Written;
    case Entry::Folder:
        return NotAFile;
    case Entry::Other:
        break;
    }
    // Only a link to a regular file is read (OutsideFile refuses the rest unopened).
    const OutsideFile::Read through = OutsideFile::readAll(path, limit);
    return writeOwn(path, through.status == OutsideFile::Status::Ok ? through.data : QByteArray());
}

} // namespace FileWrite
