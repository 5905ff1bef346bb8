#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TestSupport {

// Folder of the test sources (fixtures, emulator, scripts).
QString testsDir();
// A deterministic pseudo-random block for load/store round trips.
QByteArray randomBlock(int size, quint32 seed);
// The memory this process holds now (resident set), in bytes; 0 where unknown.
qint64 residentBytes();

// The most memory this process holds between its start and peakBytes(), above what
// it held at the start: a spike between two looks counts too. Where the system cannot
// restart its peak count (only Linux can), what it holds at the end counts instead.
class PeakMemory
{
public:
    PeakMemory();
    qint64 grownBytes() const;

private:
    qint64 m_start = 0;
    bool m_peakKnown = false;
};
// Runs a program to completion; returns its exit code, -1 when it could not start.
int runProcess(const QString &program, const QStringList &args, const QByteArray &input = {},
               QByteArray *output = nullptr, int timeoutMs = 30000);

// While it lives, files of this process (and of the programs it starts) may not
// grow past `bytes`: a write beyond fails as on a full disk (EFBIG, SIGXFSZ ignored),
// whoever runs the test and without mounting anything. Unix only: elsewhere it is
// never active.
class FileSizeCap
{
public:
    explicit FileSizeCap(quint64 bytes);
    ~FileSizeCap();
    FileSizeCap(const FileSizeCap &) = delete;
    FileSizeCap &operator=(const FileSizeCap &) = delete;
    bool active() const { return m_active; }

private:
    quint64 m_saved = 0; // the limit before
    bool m_active = false;
};

// What stands at `path` itself, a link not followed: "nothing", "file", "link",
// "folder", "fifo", "socket" or "other".
QString entryKind(const QString &path);

// Puts a stand-in of a stray or hostile entry at `path`: "link to a file" (a link
// to `elsewhere`, which is given bytes of its own), "link to a FIFO" (`elsewhere`
// made a FIFO), "FIFO", "socket", "link to nothing" or "folder" (with a file in
// it), in place of a file there. False when it could not.
bool placeEntry(const QString &kind, const QString &path, const QString &elsewhere);
// Every kind placeEntry() can place on this system (the links, FIFOs and sockets
// are Unix' own).
QStringList entryKinds();
// Makes a FIFO at `path`; false where it could not, and on systems without them.
bool makeFifo(const QString &path);

QByteArray fileBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);

// While it lives, a small file system of its own is mounted over `folder`: "ro"
// for a folder nothing can be written to (whoever runs the test), "size=64k" for
// one that is full after 64 KiB. Only where this process may mount (as root, on
// Linux).
class MountedFolder
{
public:
    MountedFolder(const QString &folder, const QByteArray &options);
    ~MountedFolder();
    MountedFolder(const MountedFolder &) = delete;
    MountedFolder &operator=(const MountedFolder &) = delete;
    bool active() const { return m_active; }
    // Makes the mounted folder read-only from now on, with what was put in it.
    bool makeReadOnly();
    // Puts the file `source` (from elsewhere) over the file `over` in the folder: a
    // file that can be written in a folder that cannot (as a user's own file in a
    // folder without rights is).
    bool bindFile(const QString &source, const QString &over);

private:
    QByteArray m_folder;
    QList<QByteArray> m_bound;
    bool m_active = false;
};

} // namespace TestSupport
