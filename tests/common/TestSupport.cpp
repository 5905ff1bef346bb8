#include "TestSupport.h"

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>
#include <csignal>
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

} // namespace TestSupport
