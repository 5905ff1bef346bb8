// Start-up and idle of the program against a bare Qt Quick window, both whole
// processes started by this benchmark in turn (A B A B ..., one warm-up each):
//   first frame  from starting the process to the first frame its window renders,
//                as the scene graph's own frame log tells it; the program runs
//                whole: splash screen, single-instance guard, a cold QML disk cache
//   at rest      CPU time (the scheduler's nanosecond count of every thread), the
//                times a thread woke and the frames rendered over 10 s, from 15 s
//                after the first frame on (the link's start-up notices are over),
//                with no device reachable (a closed loopback port): a window at rest
//                renders no frames and spends next to nothing; a bare window wakes
//                not at all, so its ratio shows as -1 (no baseline to divide by)
//   first 10 s   CPU time from the start to 10 s after it: start-up and rest together
// Both run offscreen unless QT_QPA_PLATFORM is set. The settings store is that of a
// program started before (the start-up hints and the first-start notices are
// spent), so the figures are those of an everyday start.
//
// Aims: first frame <= 1.5x the bare window; at rest CPU <= 1.5x the bare window and
// no frames.
//
// usage: bench_startup [--runs N] [--span SECONDS] [--program PATH]
// Internal: bench_startup --child bare runs the bare window.
#include "BenchStats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>
#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

#ifndef VESKO_PROGRAM
#define VESKO_PROGRAM ""
#endif

namespace {

int runBare(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { visible: true; width: 900; height: 562; color: \"black\" }");
    return engine.rootObjects().isEmpty() ? 2 : app.exec();
}

// CPU seconds (user + system, all threads, those that have ended included) of a
// running process, in clock ticks; -1 where unknown (Linux reads them from /proc).
double cpuSeconds(qint64 pid)
{
#ifndef Q_OS_LINUX
    Q_UNUSED(pid);
    return -1;
#else
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
#endif
}

// The scheduler's own count of each living thread of a process: nanoseconds on a
// CPU and the number of times it was put on one (a thread that sleeps until woken
// counts one each time it wakes). Finer than the clock tick, which rounds a window
// at rest to nothing.
struct ThreadRun
{
    qint64 ns = 0;
    qint64 slices = 0;
};
using RunMap = std::map<QString, ThreadRun>;

RunMap threadRuns(qint64 pid)
{
    RunMap runs;
    const QString base = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList tids = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &tid : tids) {
        QFile f(base + QLatin1Char('/') + tid + QStringLiteral("/schedstat"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> v = f.readAll().trimmed().split(' ');
        if (v.size() >= 3)
            runs[tid] = ThreadRun{v.at(0).toLongLong(), v.at(2).toLongLong()};
    }
    return runs;
}

// What the threads living at `to` did since `from` (a thread born since counts whole;
// one that ended in between, idle at the end of a life, is left out).
ThreadRun runSince(const RunMap &from, const RunMap &to)
{
    ThreadRun d;
    for (const auto &[tid, r] : to) {
        const auto before = from.find(tid);
        d.ns += r.ns - (before == from.end() ? 0 : before->second.ns);
        d.slices += r.slices - (before == from.end() ? 0 : before->second.slices);
    }
    return d;
}

// The window is at rest this long after its first frame: the start-up notices of a
// link that finds no device (one a second for the first seven seconds) are over.
constexpr double kRestFromMs = 15000;

// The aims, as ratios to the bare window of the same round.
constexpr double kFirstFrameAim = 1.5;
constexpr double kRestAim = 1.5;

struct Sample
{
    double firstFrameMs = -1;
    double firstFrameCpu = -1; // seconds of CPU up to the first frame (threads living then)
    double spanCpu = -1;  // seconds of CPU from the start to the end of the first span
    double idleCpu = -1;  // seconds of CPU over the second span, in nanoseconds
    double idleWakeups = -1; // times a thread of it was put on a CPU over the second span
    int idleFrames = 0;   // frames rendered over the second span
};

class Child
{
public:
    Child(const QString &program, const QStringList &args, const QProcessEnvironment &env)
    {
        m_proc.setProcessEnvironment(env);
        m_proc.setProcessChannelMode(QProcess::SeparateChannels);
        m_proc.setStandardOutputFile(QProcess::nullDevice());
        // The frame log comes on standard error: waits for output wait on it, so a
        // frame is seen as soon as it is logged.
        m_proc.setReadChannel(QProcess::StandardError);
        m_clock.start();
        m_proc.start(program, args);
    }
    ~Child()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.terminate();
            if (!m_proc.waitForFinished(3000)) {
                m_proc.kill();
                m_proc.waitForFinished();
            }
        }
    }

    // Reads the frame log until `untilMs` after the start; true while the process runs.
    bool pump(double untilMs)
    {
        while (m_clock.nsecsElapsed() / 1e6 < untilMs) {
            if (m_proc.state() == QProcess::NotRunning)
                return false;
            const int wait = int(std::max(1.0, untilMs - m_clock.nsecsElapsed() / 1e6));
            m_proc.waitForReadyRead(std::min(wait, 50));
            const QByteArray got = m_proc.readAllStandardError();
            m_err += got;
            m_written = (m_written + got).right(600);
            int at;
            while ((at = m_err.indexOf('\n')) >= 0) {
                const QByteArray line = m_err.left(at);
                m_err.remove(0, at + 1);
                // "Frame rendered with ... renderloop": every render loop logs it.
                if (line.contains("rame rendered")) {
                    ++m_frames;
                    if (m_firstFrameMs < 0) {
                        m_firstFrameMs = m_clock.nsecsElapsed() / 1e6;
                        // The scheduler's nanoseconds: a start-up lasts a few clock ticks.
                        m_firstFrameCpu =
                            double(runSince({}, threadRuns(m_proc.processId())).ns) / 1e9;
                    }
                }
            }
        }
        return m_proc.state() != QProcess::NotRunning;
    }

    Sample measure(double spanSeconds)
    {
        Sample s;
        // The first frame, within 30 s.
        while (m_firstFrameMs < 0 && m_clock.nsecsElapsed() < 30'000'000'000LL
               && pump(m_clock.nsecsElapsed() / 1e6 + 50)) {
        }
        if (m_firstFrameMs < 0)
            return s;
        s.firstFrameMs = m_firstFrameMs;
        s.firstFrameCpu = m_firstFrameCpu;
        if (spanSeconds <= 0)
            return s;
        pump(spanSeconds * 1000);
        s.spanCpu = cpuSeconds(m_proc.processId());
        // Counted from the first frame: on a loaded machine start-up itself takes seconds.
        const double restFrom = m_firstFrameMs + kRestFromMs;
        pump(restFrom);
        const int frames0 = m_frames;
        const RunMap run0 = threadRuns(m_proc.processId());
        pump(restFrom + spanSeconds * 1000);
        const RunMap run1 = threadRuns(m_proc.processId());
        if (!run0.empty() && !run1.empty()) {
            const ThreadRun d = runSince(run0, run1);
            s.idleCpu = double(d.ns) / 1e9;
            s.idleWakeups = double(d.slices);
        }
        s.idleFrames = m_frames - frames0;
        return s;
    }

    // How a process that showed no frame ended, with the last lines it wrote.
    QString ending()
    {
        QString how = m_proc.state() != QProcess::NotRunning ? QStringLiteral("still running after 30 s")
                      : m_proc.error() == QProcess::FailedToStart
                          ? QStringLiteral("not started (%1)").arg(m_proc.errorString())
                      : m_proc.exitStatus() == QProcess::CrashExit
                          ? QStringLiteral("crashed")
                          : QStringLiteral("ended with %1").arg(m_proc.exitCode());
        m_written = (m_written + m_proc.readAllStandardError()).right(600);
        return how + QStringLiteral("; its last words: ") + QString::fromLocal8Bit(m_written);
    }

private:
    QProcess m_proc;
    QElapsedTimer m_clock;
    QByteArray m_err;
    QByteArray m_written; // the end of what it wrote, for a start that showed no frame
    double m_firstFrameMs = -1;
    double m_firstFrameCpu = -1;
    int m_frames = 0;
};

// A settings store of a program that has started before.
void seedSettings(const QString &configHome)
{
    QDir().mkpath(configHome + QStringLiteral("/Vesko"));
    QFile f(configHome + QStringLiteral("/Vesko/Vesko.conf"));
    if (f.open(QIODevice::WriteOnly))
        f.write("[General]\nteach1=3\ndeviceSelectorStartupShowCount=50\nvariableHeightDemoCnt=3\n"
                "lastDeviceIdSelected=0\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    int runs = 7;
    double span = 10;
    QString program = QStringLiteral(VESKO_PROGRAM);
    for (int i = 0; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--runs")) runs = std::max(1, a[i + 1].toInt());
        else if (a[i] == QLatin1String("--span")) span = a[i + 1].toDouble();
        else if (a[i] == QLatin1String("--program")) program = a[i + 1];
        else {
            std::fprintf(stderr, "usage: bench_startup [--runs N] [--span SECONDS] [--program PATH]\n");
            return 2;
        }
    }
    if (program.isEmpty() || !QFile::exists(program)) {
        std::fprintf(stderr, "the program is not there: %s\n", qPrintable(program));
        return 2;
    }

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("*.debug=false;qt.scenegraph.time.renderloop.debug=true;vesko.link.info=false"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("VESKO_LOOPBACK_ONLY"), QStringLiteral("1"));
    env.insert(QStringLiteral("VESKO_DEVICE_HOST"), QStringLiteral("127.0.0.1"));
    env.insert(QStringLiteral("VESKO_DEVICE_PORT"), QStringLiteral("9"));
    env.insert(QStringLiteral("VESKO_DEVICE_HTTP_PORT"), QStringLiteral("9"));
    env.insert(QStringLiteral("VESKO_UPDATE_URL"), QStringLiteral("http://127.0.0.1:9/"));
    env.insert(QStringLiteral("VESKO_INSTANCE_KEY"), QStringLiteral("bench-startup-") + QString::number(QCoreApplication::applicationPid()));

    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> bareFrameCpu, mainFrameCpu, cpuRatio, bareMs, mainMs, ratioMs, bareSpan, mainSpan, spanRatio, bareIdle, mainIdle, idleRatio,
        bareFrames, mainFrames, bareWake, mainWake;
    for (int i = -1; i < runs; ++i) {
        // Each start with a cold QML disk cache and a settings store of its own.
        const QString round = home.path() + QStringLiteral("/round%1").arg(i + 1);
        QProcessEnvironment e = env;
        e.insert(QStringLiteral("XDG_CACHE_HOME"), round + QStringLiteral("/cache"));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), round + QStringLiteral("/config"));
        seedSettings(round + QStringLiteral("/config"));
        Sample b, m;
        QString why;
        {
            Child c(self, {QStringLiteral("--child"), QStringLiteral("bare")}, e);
            b = c.measure(span);
            if (b.firstFrameMs < 0)
                why = QStringLiteral("the bare window: ") + c.ending();
        }
        if (why.isEmpty()) {
            Child c(program, {}, e);
            m = c.measure(span);
            if (m.firstFrameMs < 0)
                why = QStringLiteral("the program: ") + c.ending();
        }
        if (!why.isEmpty()) {
            std::fprintf(stderr, "round %d: no frame from %s\n", i + 1, qPrintable(why));
            return 1;
        }
        if (i < 0)
            continue;
        bareFrameCpu.push_back(b.firstFrameCpu);
        mainFrameCpu.push_back(m.firstFrameCpu);
        cpuRatio.push_back(b.firstFrameCpu > 0 ? m.firstFrameCpu / b.firstFrameCpu : -1);
        bareMs.push_back(b.firstFrameMs);
        mainMs.push_back(m.firstFrameMs);
        ratioMs.push_back(m.firstFrameMs / b.firstFrameMs);
        bareSpan.push_back(b.spanCpu);
        mainSpan.push_back(m.spanCpu);
        spanRatio.push_back(b.spanCpu > 0 ? m.spanCpu / b.spanCpu : -1);
        idleRatio.push_back(b.idleCpu > 0 ? m.idleCpu / b.idleCpu : -1);
        bareWake.push_back(b.idleWakeups);
        mainWake.push_back(m.idleWakeups);
        bareIdle.push_back(b.idleCpu);
        mainIdle.push_back(m.idleCpu);
        bareFrames.push_back(b.idleFrames);
        mainFrames.push_back(m.idleFrames);
    }
    std::printf("runs: %d, median of each, its smallest and largest value in brackets (platform %s)\n", runs,
                qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"))));
    std::printf("first frame: bare window %s ms, program %s ms, ratio %s\n",
                medianSpread(bareMs, 1).c_str(), medianSpread(mainMs, 1).c_str(), medianSpread(ratioMs, 2).c_str());
    std::printf("CPU up to the first frame: bare window %s s, program %s s, ratio %s\n",
                medianSpread(bareFrameCpu, 3).c_str(), medianSpread(mainFrameCpu, 3).c_str(),
                medianSpread(cpuRatio, 2).c_str());
    if (span > 0) {
        std::printf("at rest, %.0f s from %.0f s after the first frame: bare window %.2f ms CPU, %.0f wake-ups, %.0f "
                    "frames; program %.2f ms CPU, %.0f wake-ups, %.0f frames; ratio %.2f\n",
                    span, kRestFromMs / 1000, median(bareIdle) * 1e3, median(bareWake), median(bareFrames),
                    median(mainIdle) * 1e3, median(mainWake), median(mainFrames), median(idleRatio));
        std::printf("the first %.0f s, start-up included: bare window %.2f s CPU, program %.2f s CPU, ratio %.2f\n",
                    span, median(bareSpan), median(mainSpan), median(spanRatio));
    }
    printGoal("first frame", median(ratioMs), "bare", kFirstFrameAim);
    if (span > 0) {
        // At rest the window draws nothing; a bare window that spent no CPU at all
        // leaves no ratio, and the program then meets the aim only by spending none.
        const double restRatio = median(idleRatio);
        const bool noFrames = median(mainFrames) == 0;
        if (restRatio >= 0)
            std::printf("goal at rest: %.2fx bare CPU (<= %gx), %.0f frames (none) %s\n", restRatio, kRestAim,
                        median(mainFrames), restRatio <= kRestAim && noFrames ? "met" : "not met");
        else
            std::printf("goal at rest: %.2f ms CPU against none of the bare window, %.0f frames (none) %s\n",
                        median(mainIdle) * 1e3, median(mainFrames), median(mainIdle) == 0 && noFrames ? "met" : "not met");
    }
    return 0;
}
