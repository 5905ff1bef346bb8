/*
 * Gives tests process-level tools: seeded random blocks, resident and peak memory from Linux
 * /proc, a child process run with a timeout, a temporary file size cap, creation and
 * classification of special file system entries, and tmpfs mounts whose bind mounts the destructor
 * undoes before the mount itself. Platform calls are compiled per OS; where one is missing,
 * functions return 0, false or a shorter list.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>
#include <cstring>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

namespace TestSupport {

QString testsDir()
{
    return QStringLiteral(VESKO_TESTS_DIR);
}

QByteArray randomBlock(int size, quint32 seed)
{
    // The same seed always yields the same bytes, so a failing block can be rebuilt.
    QRandomGenerator rng(seed);
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(rng.bounded(256));
    return b;
}

qint64 residentBytes()
{
#ifdef Q_OS_LINUX
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // statm's second field is resident pages; e.g. "9000 2500 ..." with 4096-byte pages gives 2500
    // × 4096 = 10240000 bytes.
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * qint64(sysconf(_SC_PAGESIZE)) : 0;
#else
    return 0;
#endif
}

namespace {
// The peak resident set ("VmHWM") in bytes; 0 where unknown.
qint64 peakResidentBytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // VmHWM is in kB: "VmHWM:   5120 kB" gives 5120 × 1024 = 5242880 bytes. Where the file cannot
    // be opened the result is 0.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}
} // namespace

PeakMemory::PeakMemory()
{
    // "5" restarts the peak count at what the process holds now.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    m_peakKnown = refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
    refs.close();
    m_start = residentBytes();
    // Without a writable clear_refs or a readable peak, grownBytes falls back to the change in
    // current resident memory, which misses peaks already past.
    m_peakKnown = m_peakKnown && peakResidentBytes() > 0;
}

qint64 PeakMemory::grownBytes() const
{
    return (m_peakKnown ? peakResidentBytes() : residentBytes()) - m_start;
}

int runProcess(const QString &program, const QStringList &args, const QByteArray &input, QByteArray *output,
               int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted(timeoutMs))
        return -1;
    // Closing stdin even when nothing was written gives the child end of file, so a child reading
    // input does not wait out the timeout.
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    // An overrunning child is killed and reaped; -1 also covers a failed start and a crash, so
    // only a normal exit returns its code.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (output)
        *output = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

FileSizeCap::FileSizeCap(quint64 bytes)
{
#ifdef Q_OS_UNIX
    // Ignoring SIGXFSZ makes a write past the cap fail with an error instead of killing the test
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    // Only the soft limit changes; the destructor restores it, and only when setting it worked.
    m_saved = quint64(limit.rlim_cur);
    limit.rlim_cur = rlim_t(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
    Q_UNUSED(bytes);
#endif
}

FileSizeCap::~FileSizeCap()
{
#ifdef Q_OS_UNIX
    rlimit limit{};
    if (m_active && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = rlim_t(m_saved);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
#endif
}

bool makeFifo(const QString &path)
{
#ifdef Q_OS_UNIX
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

QString entryKind(const QString &path)
{
#ifndef Q_OS_UNIX
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("link");
    if (!info.exists())
        return QStringLiteral("nothing");
    if (info.isFile())
        return QStringLiteral("file");
    return info.isDir() ? QStringLiteral("folder") : QStringLiteral("other");
#else
    struct stat st {};
    // lstat does not follow links, so any link, a dangling one too, is reported as "link".
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("file");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("socket");
    return QStringLiteral("other");
#endif
}

QStringList entryKinds()
{
#ifdef Q_OS_UNIX
    return {QStringLiteral("link to a file"), QStringLiteral("link to a FIFO"), QStringLiteral("FIFO"),
            QStringLiteral("socket"), QStringLiteral("link to nothing"), QStringLiteral("folder")};
#else
    return {QStringLiteral("folder")};
#endif
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool placeEntry(const QString &kind, const QString &path, const QString &elsewhere)
{
    // QFile::remove does not delete folders, so a folder already at path stays.
    QFile::remove(path); // a file there gives way
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path) && writeBytes(path + QStringLiteral("/inside"), "kept");
#ifdef Q_OS_UNIX
    if (kind == QLatin1String("link to a file"))
        return writeBytes(elsewhere, "a file of someone else's") && QFile::link(elsewhere, path);
    if (kind == QLatin1String("link to a FIFO"))
        return makeFifo(elsewhere) && QFile::link(elsewhere, path);
    if (kind == QLatin1String("FIFO"))
        return makeFifo(path);
    // elsewhere is not created, so the link dangles.
    if (kind == QLatin1String("link to nothing"))
        return QFile::link(elsewhere, path);
    if (kind == QLatin1String("socket")) {
        // Bound by its name from inside its folder: a socket's path is short.
        const QFileInfo info(path);
        const QByteArray name = QFile::encodeName(info.fileName());
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // sun_path also needs the terminating zero, so a name that fills it is refused.
        if (size_t(name.size()) >= sizeof addr.sun_path)
            return false;
        std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        const QString before = QDir::currentPath();
        // The relative name binds in the current directory; the old one is restored whether or not
        // the bind worked, and closing the socket leaves its entry on disk.
        if (!QDir::setCurrent(info.absolutePath()))
            return false;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
        if (fd >= 0)
            ::close(fd);
        QDir::setCurrent(before);
        return bound;
    }
#else
    Q_UNUSED(elsewhere);
#endif
    return false;
}

MountedFolder::MountedFolder(const QString &folder, const QByteArray &options) : m_folder(QFile::encodeName(folder))
{
    QDir().mkpath(folder);
#ifdef Q_OS_LINUX
    const bool readOnly = options == "ro";
    // Needs mount rights; without them m_active stays false and the other calls do nothing. "ro"
    // gives a 64 KiB read-only tmpfs; other options go to tmpfs as mount data.
    m_active = ::mount("tmpfs", m_folder.constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                       readOnly ? "size=64k" : options.constData())
               == 0;
#else
    Q_UNUSED(options);
#endif
}

bool MountedFolder::makeReadOnly()
{
#ifdef Q_OS_LINUX
    return m_active && ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#else
    return false;
#endif
}

bool MountedFolder::bindFile(const QString &source, const QString &over)
{
#ifdef Q_OS_LINUX
    const QByteArray target = QFile::encodeName(over);
    if (!m_active || ::mount(QFile::encodeName(source).constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    // Remembered so the destructor unmounts it before the folder it lies in.
    m_bound.append(target);
    return true;
#else
    Q_UNUSED(source);
    Q_UNUSED(over);
    return false;
#endif
}

MountedFolder::~MountedFolder()
{
#ifdef Q_OS_LINUX
    // MNT_DETACH unmounts lazily, so a file still open does not keep the mount in place.
    for (const QByteArray &b : m_bound)
        ::umount2(b.constData(), MNT_DETACH);
    if (m_active)
        ::umount2(m_folder.constData(), MNT_DETACH);
#endif
}

} // namespace TestSupport
