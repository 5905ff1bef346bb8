#pragma once

// Reading a file the user chose from outside the program (a settings file, a start
// line, a reference lap, a logo, a log). Only a regular file is opened, after its
// links are followed: a folder, a FIFO or a device file is refused at once, without
// being opened in a way that could wait for a writer. A read never takes more than
// the caller's limit, whatever size the file system reports: a file that grows
// while it is read, or one whose size is reported as 0, still stops there.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>

namespace OutsideFile {

enum class Status {
    Ok,
    Missing,    // nothing at that path (or a link to nothing)
    NotRegular, // a folder, a FIFO, a device or a socket
    TooLarge,   // more bytes than the limit
    ReadError,  // no rights, or the read failed
    WriteError, // a copy could not be written (no rights, a failed write)
    NoRoom,     // a copy did not fit: the disk, the quota or the largest file is reached
    Cancelled,  // a copy was called off
    Taken,      // a copy that may replace nothing found its name taken (Into::OwnNew)
};

// Opens `file` on `path` for reading when it is a regular file. The check is made
// on the opened file itself, so a path swapped between the check and the open is
// refused too. Status::Ok means `file` is open.
Status openRegular(QFile &file, const QString &path);

// The whole file when it holds at most `limit` bytes.
struct Read
{
    Status status = Status::ReadError;
    QByteArray data;
};
Read readAll(const QString &path, qint64 limit);

// Where a copy goes: a file the user chose (written as QSaveFile writes it, through
// a link the user put there), or a file of the program's own (FileWrite::OwnFile:
// never through a link, FIFO or device; a folder there is WriteError), or a new
// file of the program's own that replaces nothing (OwnFile::NewName: anything at the
// name, a folder included, is Taken and left as it was).
enum class Into { Chosen, Own, OwnNew };

// Copies the regular file `from` into `to` through a temporary file that replaces
// `to` only when all was written, stopping at `limit` bytes (TooLarge, `to` left
// as it was). A copy that does not fit is NoRoom, and leaves no partial file.
// `cancelled`, when given, is polled between blocks; a cancelled copy leaves
// nothing behind.
Status copy(const QString &from, const QString &to, qint64 limit, const std::atomic_bool *cancelled = nullptr,
            Into into = Into::Chosen);

// What the user is told, in the program's words; empty for Ok and Cancelled.
QString message(Status status);

} // namespace OutsideFile
