#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace TestSupport {

QString testsDir()
{
    return QStringLiteral(VESKO_TESTS_DIR);
}

QByteArray randomBlock(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(rng.bounded(256));
    return b;
}

qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * qint64(sysconf(_SC_PAGESIZE)) : 0;
}

namespace {
// The peak resident set ("VmHWM") in bytes; 0 where unknown.
qint64 peakResidentBytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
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
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (output)
        *output = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

FileSizeCap::FileSizeCap(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        return;
    rlimit small = m_saved;
    small.rlim_cur = bytes;
    m_active = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeCap::~FileSizeCap()
{
    if (m_active)
        setrlimit(RLIMIT_FSIZE, &m_saved);
}

QString entryKind(const QString &path)
{
    struct stat st {};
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
}

QStringList entryKinds()
{
    return {QStringLiteral("link to a file"), QStringLiteral("link to a FIFO"), QStringLiteral("FIFO"),
            QStringLiteral("socket"), QStringLiteral("link to nothing"), QStringLiteral("folder")};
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
    QFile::remove(path); // a file there gives way
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("link to a file"))
        return writeBytes(elsewhere, "a file of someone else's") && QFile::link(elsewhere, path);
    if (kind == QLatin1String("link to a FIFO"))
        return ::mkfifo(QFile::encodeName(elsewhere).constData(), 0600) == 0 && QFile::link(elsewhere, path);
    if (kind == QLatin1String("FIFO"))
        return ::mkfifo(native.constData(), 0600) == 0;
    if (kind == QLatin1String("link to nothing"))
        return QFile::link(elsewhere, path);
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path) && writeBytes(path + QStringLiteral("/inside"), "kept");
    if (kind == QLatin1String("socket")) {
        // Bound by its name from inside its folder: a socket's path is short.
        const QFileInfo info(path);
        const QByteArray name = QFile::encodeName(info.fileName());
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof addr.sun_path)
            return false;
        std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        const QString before = QDir::currentPath();
        if (!QDir::setCurrent(info.absolutePath()))
            return false;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
        if (fd >= 0)
            ::close(fd);
        QDir::setCurrent(before);
        return bound;
    }
    return false;
}

MountedFolder::MountedFolder(const QString &folder, const QByteArray &options) : m_folder(QFile::encodeName(folder))
{
    QDir().mkpath(folder);
    const bool readOnly = options == "ro";
    m_active = ::mount("tmpfs", m_folder.constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                       readOnly ? "size=64k" : options.constData())
               == 0;
}

bool MountedFolder::makeReadOnly()
{
    return m_active && ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool MountedFolder::bindFile(const QString &source, const QString &over)
{
    const QByteArray target = QFile::encodeName(over);
    if (!m_active || ::mount(QFile::encodeName(source).constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    m_bound.append(target);
    return true;
}

MountedFolder::~MountedFolder()
{
    for (const QByteArray &b : m_bound)
        ::umount2(b.constData(), MNT_DETACH);
    if (m_active)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

} // namespace TestSupport
