#pragma once

// Writing a whole file so that it is either all there or not changed at all, and
// telling why a write failed: a full disk (or a full quota, or a file larger than
// its file system takes) is not a matter of rights, and the user is told so.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

class QSaveFile;

namespace FileWrite {

enum Result {
    Written,
    CannotCreate, // the file (or its temporary) could not be created
    NoRoom,       // the disk, the quota or the file system's largest file is reached
    Failed,       // any other failure while writing
    NotAFile,     // a folder stands where the program keeps one of its own files
};

// The words added to a failure's message when the file did not fit.
QString noRoomText(); // "недостаточно места на диске"

// True when `err` (an errno value) says the data did not fit.
bool isNoRoom(int err);

// The cause of the write, flush or commit that has just failed on `file`: NoRoom or
// Failed. Call it at once, before anything else can change errno.
Result failure(const QFileDevice &file);

// The cause of a failed open for writing, read at once: NoRoom or CannotCreate (a
// full disk may refuse even to create a file).
Result openFailure(const QFileDevice &file);

// Writes all of `data` (false and `*why` set on failure).
bool writeAll(QFileDevice &file, const char *data, qint64 size, Result *why);

// Starts the disk writing of what `file` holds so far without waiting for it, so
// that the sync of a later commit has less left to wait for (Linux; elsewhere
// nothing). A failed flush is left for the commit to find.
void startDiskWrite(QFileDevice &file);

// Flushes and commits an open QSaveFile; on failure the temporary is dropped and the
// old file, if any, stays as it was. commit() alone does not see a failed final flush.
Result commit(QSaveFile &file);

// `data` to `path` through a temporary file that replaces the old one only once
// everything was written.
Result writeWhole(const QString &path, const QByteArray &data);

// The program's own files (the settings store, the reference lap, the firmware
// cache) are regular files in its own folders, and are written only as such. Like
// writeWhole(), but whatever else stands at `path` is never written through: a link,
// a FIFO, a device or a socket there is replaced by the new regular file (the link
// itself goes; what it pointed to is left as it was). A folder there is not touched:
// NotAFile. The new file is readable by its owner only.
Result writeOwn(const QString &path, const QByteArray &data);

// Makes sure that what stands at `path` is a regular file or nothing, before a
// writer that follows links (QSettings) opens it: a link to a regular file of at
// most `limit` bytes is replaced by a regular copy of that file (so nothing that was
// read through the link is lost); any other link, a FIFO, a device or a socket is
// replaced by an empty regular file. Written when something was replaced, NotAFile
// for a folder, else the failure of the replacement; a regular file or nothing is
// left alone (Written).
Result claimOwn(const QString &path, qint64 limit);

// What the user is told when a folder stands at the place of one of the program's
// own files.
QString notAFileText(const QString &path); // "на месте файла "…" находится папка", the path marked as written

} // namespace FileWrite
