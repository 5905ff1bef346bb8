#pragma once

#include <QByteArray>
#include <QString>
#include <sys/resource.h>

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
// whoever runs the test and without mounting anything.
class FileSizeCap
{
public:
    explicit FileSizeCap(rlim_t bytes);
    ~FileSizeCap();
    FileSizeCap(const FileSizeCap &) = delete;
    FileSizeCap &operator=(const FileSizeCap &) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
};

} // namespace TestSupport
