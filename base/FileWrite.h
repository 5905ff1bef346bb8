#pragma once

// Writing a whole file so that it is either all there or not changed at all, and
// telling why a write failed: a full disk (or a full quota, or a file larger than
// its file system takes) is not a matter of rights, and the user is told so.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <memory>

class QSaveFile;

namespace FileWrite {

enum Result {
    Written,
    CannotCreate, // the file (or its temporary) could not be created
    NoRoom,       // the disk, the quota or the file system's largest file is reached
    Failed,       // any other failure while writing
    NotAFile,     // a folder stands where the program keeps one of its own files
    Replaced,     // claimOwn(): something else stood there and was replaced
    Taken,        // OwnFile::commitAs(): something stands at the name, left as it was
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

// The program's own files (the settings store and its lock, the reference lap, the
// firmware cache, the logs it keeps, the installer it downloads) are regular files
// in its own folders, and are written only as such, through OwnFile: a new regular
// file beside the old entry that takes its name only once everything was written.
// So whatever else stands at the path is never written through: a link, a FIFO, a
// device or a socket there is replaced by the new regular file (the link itself
// goes; what it pointed to is left as it was). A folder there is not touched:
// NotAFile. The new file is readable by its owner only. Its temporary is created
// exclusively as "<name>.XXXXXX.vesko-tmp" (six letters or digits), a name of the
// program's own on every path; the temporaries of that form that an interrupted
// write left beside the path go at the next open, and nothing else does (not
// "<name>.XXXXXX": a user may name a copy so).
//
// A file that must never replace anything (a log: the folder keeps every one) is
// written with NewName: its temporary takes a name only where nothing stands, of any
// kind (commitAs: Taken otherwise, and the next name may be tried). Such a folder has
// more than one writer at a time (downloads and imports): the leftovers removed at an
// open are never the temporaries of writes still running in this process.
//
// The temporary is synced to the disk, then renamed over the entry by the
// platform's replace call (NewName: on Unix renamed without replacing, or linked
// where the file system has no such rename; elsewhere, and on Unix when the build
// compiles the portable path too and the environment asks for it,
// VESKO_PORTABLE_FILES=1, renamed by Qt, which never replaces). On the portable path
// a link at the path is removed before the temporary is made.
class OwnFile
{
public:
    enum Mode { Replace, NewName };
    explicit OwnFile(const QString &path, Mode mode = Replace);
    // A write that was not committed is dropped with its temporary.
    ~OwnFile();
    OwnFile(const OwnFile &) = delete;
    OwnFile &operator=(const OwnFile &) = delete;

    QString path() const { return m_path; }
    // Creates the temporary: Written, NotAFile, NoRoom or CannotCreate.
    Result open();
    // False and `*why` set when the bytes could not be written.
    bool write(const char *data, qint64 size, Result *why);
    // Makes the written bytes the file at the path (NewName: commitAs(path())).
    Result commit();
    // NewName: makes the written bytes, on the disk first, the file `path` (in the
    // same folder) when nothing stands there. Taken leaves the written temporary for
    // another name; any other failure drops it.
    Result commitAs(const QString &path);
    // Drops what was written; the entry at the path stays as it was.
    void cancel();
    bool isOpen() const { return m_file != nullptr; }
    // The open temporary (for a flush ahead of the commit).
    QFileDevice &device() { return *m_file; }

private:
    QString m_path;
    Mode m_mode;
    bool m_synced = false;
    QString m_temporary; // NewName: the open temporary's path

    std::unique_ptr<QFileDevice> m_file;
};

// `data` as the whole of the program's own file at `path` (OwnFile).
Result writeOwn(const QString &path, const QByteArray &data);

// The end of the name of every temporary the program makes beside its own files.
QString temporarySuffix(); // ".vesko-tmp"
// The template of the temporaries of `path` ("<path>.XXXXXX.vesko-tmp").
QString temporaryTemplate(const QString &path);

// Removes what interrupted writes of `path` left beside it: the regular files and
// links named "<file name>.XXXXXX.vesko-tmp" (six letters or digits) in its folder.
void removeLeftovers(const QString &path);
// True when `name` is "<own>.XXXXXX.vesko-tmp" with six letters or digits, and
// `isOwn(own)`.
bool isTemporaryOf(const QString &name, const std::function<bool(const QString &own)> &isOwn);
// Removes every entry of `folder` but folders whose name `isLeftover` accepts.
void removeEntries(const QString &folder, const std::function<bool(const QString &name)> &isLeftover);

// Makes what was written to `file` so far durable (Unix: fsync; Windows: the
// system's flush of its buffers to the disk). False when that failed (`*why` set).
bool syncToDisk(QFileDevice &file, Result *why);

// True when this run writes the program's files through the portable path.
bool portablePath();

// Makes sure that what stands at `path` is a regular file or nothing, before a
// writer that follows links (QSettings) opens it: a link to a regular file of at
// most `limit` bytes is replaced by a regular copy of that file (so nothing that was
// read through the link is lost); any other link, a FIFO, a device or a socket is
// replaced by an empty regular file. Written when nothing was replaced, Replaced
// (with `*linkTarget` set to where a replaced link pointed, and `*targetRead` to
// whether its bytes were copied) when something was, NotAFile for a folder, else
// the failure of the replacement.
Result claimOwn(const QString &path, qint64 limit, QString *linkTarget = nullptr, bool *targetRead = nullptr);

// Makes sure that what stands at `path`, a lock file of the program's own, is a
// regular file or nothing, so that taking the lock never opens a FIFO or waits on a
// lock it can never remove: anything else there (a link, a FIFO, a socket, an empty
// folder) is removed. Written, or NotAFile for a folder that holds something.
Result claimLock(const QString &path);

// A temporary file written in `folder` and removed again: why a file there cannot be
// written (Written when it can).
Result probeFolder(const QString &folder);

// What the user is told when a folder stands at the place of one of the program's
// own files.
QString notAFileText(const QString &path); // "на месте файла "…" находится папка", the path marked as written
// The same when the folder of the file cannot be written.
QString notWritableText(const QString &folder); // "нет прав на запись в папку "…""
// Why a file the user chose could not be written, when it can be told: a folder
// that does not exist, a folder at the file's place, a folder without rights;
// empty otherwise.
QString chosenFailureText(Result result, const QString &path);
// The reason of a failed write of the program's own file at `path`, in the
// program's words: a folder there, no room, no rights in its folder.
QString reasonText(Result result, const QString &path);

} // namespace FileWrite
