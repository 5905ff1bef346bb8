/*
 * Opens only regular files for reading, and copies them through a temporary into a file the user
 * chose or one of the program's own. On Unix, openRegular checks the path with stat, opens it
 * without blocking, checks the opened descriptor again with fstat, then clears O_NONBLOCK and
 * hands the descriptor to QFile. copy reads 1 MB blocks into a CopyTarget, which sends open,
 * write, commit and cancel to either QSaveFile or FileWrite::OwnFile. Every failure after the
 * target is opened cancels it, so the destination stays as it was.
 */
#include "OutsideFile.h"

#include "FileWrite.h"

#include <QFileInfo>
#include <QSaveFile>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace OutsideFile {

namespace {
// The size of the copy buffer, 1 MB, allocated on the heap once per copy.
constexpr qint64 kBlock = 1 << 20;
}

Status openRegular(QFile &file, const QString &path)
{
    if (path.isEmpty())
        return Status::Missing;
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat st{};
    if (::stat(native.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::ReadError;
    if (!S_ISREG(st.st_mode))
        return Status::NotRegular;
    // O_NONBLOCK: should the path have become a FIFO since the check, opening it
    // does not wait for a writer; the type is checked again on what was opened.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Status::Missing : Status::ReadError;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Status::NotRegular;
    }
    // Later reads should block as usual, so the non-blocking flag used only for the open is
    // removed; with AutoCloseHandle, QFile owns the descriptor from here on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::ReadError;
    }
    return Status::Ok;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return Status::Missing;
    if (!info.isFile())
        return Status::NotRegular;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly) ? Status::Ok : Status::ReadError;
#endif
}

Read readAll(const QString &path, qint64 limit)
{
    Read r;
    QFile file;
    r.status = openRegular(file, path);
    if (r.status != Status::Ok)
        return r;
    // A regular file tells its size: one past the limit is refused unread.
    if (file.size() > limit) {
        r.status = Status::TooLarge;
        return r;
    }
    // One byte past the limit tells a file of exactly `limit` bytes from a longer one
    // (one that grew since).
    r.data = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        r.data.clear();
        r.status = Status::ReadError;
    } else if (r.data.size() > limit) {
        r.data.clear();
        r.status = Status::TooLarge;
    }
    return r;
}

namespace {

// The two writers of a copy behind one face.
class CopyTarget
{
public:
    // m_own decides once which of the two pointers is set; the other stays null and is never used.
    CopyTarget(const QString &path, Into into) : m_own(into != Into::Chosen)
    {
        if (m_own)
            m_ownFile = std::make_unique<FileWrite::OwnFile>(
                path, into == Into::OwnNew ? FileWrite::OwnFile::NewName : FileWrite::OwnFile::Replace);
        else
            m_chosen = std::make_unique<QSaveFile>(path);
    }
    FileWrite::Result open()
    {
        if (m_own)
            return m_ownFile->open();
        // A failed QSaveFile open goes through openFailure, which tells a full disk from a plain
        // failure to create the file.
        return m_chosen->open(QIODevice::WriteOnly) ? FileWrite::Written : FileWrite::openFailure(*m_chosen);
    }
    bool write(const char *data, qint64 size, FileWrite::Result *why)
    {
        return m_own ? m_ownFile->write(data, size, why) : FileWrite::writeAll(*m_chosen, data, size, why);
    }
    FileWrite::Result commit() { return m_own ? m_ownFile->commit() : FileWrite::commit(*m_chosen); }
    void cancel()
    {
        if (m_own)
            m_ownFile->cancel();
        else
            m_chosen->cancelWriting();
    }

private:
    bool m_own;
    std::unique_ptr<FileWrite::OwnFile> m_ownFile;
    std::unique_ptr<QSaveFile> m_chosen;
};

} // namespace

Status copy(const QString &from, const QString &to, qint64 limit, const std::atomic_bool *cancelled, Into into)
{
    QFile in;
    const Status opened = openRegular(in, from);
    if (opened != Status::Ok)
        return opened;
    const auto writeStatus = [](FileWrite::Result r) {
        // Maps a FileWrite result to a status: CannotCreate, Failed and NotAFile all become
        // WriteError.
        return r == FileWrite::NoRoom ? Status::NoRoom : r == FileWrite::Taken ? Status::Taken : Status::WriteError;
    };
    CopyTarget out(to, into);
    const FileWrite::Result created = out.open();
    if (created != FileWrite::Written)
        return writeStatus(created);
    const std::unique_ptr<char[]> block(new char[kBlock]);
    qint64 total = 0;
    while (true) {
        // This is checked before each read, so a cancel takes effect once the block under way has
        // been written.
        if (cancelled && *cancelled) {
            out.cancel();
            return Status::Cancelled;
        }
        const qint64 n = in.read(block.get(), kBlock);
        if (n < 0) {
            out.cancel();
            return Status::ReadError;
        }
        if (n == 0)
            break;
        total += n;
        // The total is checked before the block is written: with a limit of 1,500,000, a 2 MB
        // source is refused at its second block (total 2,097,152), and that block never reaches
        // the target.
        if (total > limit) {
            out.cancel();
            return Status::TooLarge;
        }
        FileWrite::Result why = FileWrite::Failed;
        if (!out.write(block.get(), n, &why)) {
            out.cancel();
            return writeStatus(why);
        }
    }
    // Only the commit makes the written bytes the file at `to`; until then they sit in a
    // temporary.
    const FileWrite::Result committed = out.commit();
    return committed == FileWrite::Written ? Status::Ok : writeStatus(committed);
}

QString message(Status status)
{
    switch (status) {
    case Status::Ok:
    case Status::Cancelled:
        return {};
    case Status::Missing:
        return QStringLiteral(
            "Упс, файл не найден!\n\nПроверьте разрешения доступа или недопустимые символы в имени файла");
    case Status::NotRegular:
        return QStringLiteral("Это не файл, а папка или устройство: открыть можно только обычный файл");
    case Status::TooLarge:
        return QStringLiteral("Файл слишком большого размера!");
    case Status::WriteError:
    case Status::Taken:
        return QStringLiteral("Ошибка сохранения файла, пожалуйста проверьте привелегии приложения");
    case Status::NoRoom:
        return QStringLiteral("Ошибка сохранения файла: ") + FileWrite::noRoomText();
    case Status::ReadError:
        break;
    }
    // ReadError breaks out to this shared read-failure text, which also covers any value outside
    // the enum.
    return QStringLiteral("Ошибка чтения файла, пожалуйста проверьте привелегии приложения");
}

} // namespace OutsideFile
