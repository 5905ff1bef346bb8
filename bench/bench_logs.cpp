// Log exports measured as whole processes, each beside a baseline run in the same
// round (A B A B ..., one warm-up each, the median of the ratios of the pairs).
// Every export runs as the program runs it: through the program's own command-line
// tool (vesko-tool), which builds the program's default dash and PDM settings and
// the export's snapshot of them first, as the window holds its settings before any
// export. The LD export also runs as this benchmark's own child, which builds no
// settings, beside it in every round ("ld-c"): the program's CPU over the child's
// shows whether anything the program does before an export slows the export down
// (compared where both write the same channels: the logs of GPS and the dash's
// built-in sensors).
//
// Four generated logs, each at about 24 MB and 200 MB of decompressed content:
//   sensors  40 sensors at 50 Hz
//   mixed    20 sensors, GPS and PDM at 50 Hz, start line in the log's header
//   gps      GPS and the time module at 50 Hz, start line from the settings; the
//            dash's sample clock runs 1 % fast, so the LD export thins its laps
//   laps     3 sensors, GPS and the dash's gain or loss at 50 Hz, start line in the
//            log's header: over a hundred laps at 24 MB (the lap count is printed)
// For each log:
//   csv   the plain CSV export against writing the same bytes with fsync (dd)
//   gz    the gzip CSV export against `gzip -9` and `pigz -9` on the export's
//         own number of threads, both over the finished CSV
//   ld    the LD export against writing the same bytes with fsync (dd)
//   laps  the lap search of the logs with GPS (seconds; the aim is for a 24 MB log)
//   read  reading the log alone
// and the whole-process peak memory of every export over the decompressed log.
// The floor of an export is reading the log (read and inflate) plus writing its
// output's bytes with fsync (dd), both run in every round beside the export, so
// that each export's ratio to its floor is printed beside its ratio to dd.
//
// Goals, printed at the end each with its figure and whether it is met: gz/pigz <= 1
// on every log, ld of the logs with a GPS track <= 1.5x its floor, the LD export's
// CPU through the program within 10 % of the child's, laps < 0.25 s at 24 MB,
// peak/log <= 2, and the laps log's lap count >= 100. The older aims csv/dd
// <= 2 and ld/dd <= 2 stay in the table only: reading the log alone takes more than
// writing the output twice, so their measure is now the ratio to the floor.
//
// usage: bench_logs [--runs N] [--big-runs N] [--sizes 24,200] [--profiles sensors,mixed,gps,laps]
//                   [--tasks csv,gz,ld,laps] [--dir DIR] [--keep DIR] [--tool PATH]
// --keep DIR keeps each export's output (the LD file with its export date and time
// fields blanked, the lap search's map as JSON) to compare two builds with cmp.
// The logs are generated when the benchmark runs, in DIR (default: a temporary folder).
// --tool PATH times another build's vesko-tool.
//
// Internal: bench_logs --child read|csv|gz|ld|laps IN [OUT] runs one export on a
// snapshot of its own, with no settings built.
#include "CsvExporter.h"
#include "LdExporter.h"
#include "LogLapSearch.h"
#include "VlogReader.h"

#include "VlogBuilder.h"
#include "BenchStats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#ifndef VESKO_TOOL
#define VESKO_TOOL ""
#endif

extern char **environ;

namespace {

// The drive's start line: the top of its circle, heading east.
constexpr float kStartLat = float(55.75 + 190 / 111320.0);
constexpr float kStartLon = 37.6f;
constexpr float kStartCourse = 90.0f;

// Names and flags as the program's snapshot holds them for a dash with default
// settings: built-in sensors with catalogue names, user sensors with Russian names.
LogExportSnapshot benchSnapshot()
{
    LogExportSnapshot snap;
    for (int id = 1; id < 200; ++id) {
        LogExportSensor &s = snap.sensors[size_t(id)];
        s.present = true;
        s.custom = id >= 100 && id <= 131;
        s.isFloat = id % 3 == 0;
        s.englishShortName = QStringLiteral("S%1").arg(id);
        s.shortSensorName = QStringLiteral("Датчик %1").arg(id);
        s.exportChannelId = s.custom ? 9999 : 100 + id;
        s.exportName = QStringLiteral("Sensor %1").arg(id);
        s.exportShortName = QStringLiteral("S%1").arg(id);
        s.exportUnit = QStringLiteral("V");
    }
    for (int k = 1; k <= 24; ++k)
        snap.pdmInputNames << QStringLiteral("Вход %1").arg(k);
    for (int k = 1; k <= 30; ++k)
        snap.pdmOutputNames << QStringLiteral("Выход, %1").arg(k);
    snap.veskoSerialNum = 1234;
    snap.startPointLat = kStartLat;
    snap.startPointLon = kStartLon;
    snap.startPointCourse = kStartCourse;
    return snap;
}

struct Profile
{
    QString name;
    VlogBuilder::Log log;
};
Profile makeProfile(const QString &name, qint64 target);

int child(const QStringList &a)
{
    if (a.size() < 2)
        return 2;
    const QString &task = a[0];
    const QString &in = a[1];
    const QString out = a.size() > 2 ? a[2] : QString();
    const LogExportSnapshot snap = benchSnapshot();
    if (task == QLatin1String("gen") && a.size() == 4) {
        // gen PROFILE MEGABYTES OUT: writes the log, prints its decompressed size.
        const QByteArray content = VlogBuilder::content(makeProfile(a[1], a[2].toLongLong() * 1000 * 1000).log);
        QFile f(a[3]);
        if (!f.open(QIODevice::WriteOnly) || f.write(VlogBuilder::wrap(content)) < 0)
            return 1;
        std::printf("%lld\n", qlonglong(content.size()));
        return 0;
    }
    if (task == QLatin1String("read")) {
        QByteArray content;
        VlogContents log;
        return VlogReader::read(in, content, log) == VlogReader::Ok ? 0 : 1;
    }
    if (task == QLatin1String("csv") || task == QLatin1String("gz")) {
        CsvExporter e;
        return e.convertVlogToCSV(in, out, task == QLatin1String("gz"), snap) == 1 ? 0 : 1;
    }
    if (task == QLatin1String("ld")) {
        LdExporter e;
        return e.convertVlogToLD(in, out, snap) == 1 ? 0 : 1;
    }
    if (task == QLatin1String("laps")) {
        LogLapSearch::StoredStart start;
        start.lat = snap.startPointLat;
        start.lon = snap.startPointLon;
        start.course = snap.startPointCourse;
        const LapSearchResult r = LogLapSearch::findLapsInLog(in, start);
        std::fputs(QJsonDocument(QJsonObject::fromVariantMap(r.map)).toJson(QJsonDocument::Compact).constData(),
                   stdout);
        return r.map.contains(QStringLiteral("fileError")) ? 1 : 0;
    }
    return 2;
}

// ---- whole-process runs ----

struct Run
{
    double wall = -1;   // seconds
    double cpu = 0;     // user + system seconds
    double peakMb = 0;  // largest resident set of the process
    int status = -1;
};

double now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Runs argv[0] (searched in PATH) with stdout to `stdoutPath` (or /dev/null) and
// stderr to /dev/null; the wall time from spawning to reaping.
Run spawn(const QStringList &args, const QString &stdoutPath = {})
{
    std::vector<QByteArray> bytes;
    for (const QString &s : args)
        bytes.push_back(s.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const QByteArray out = stdoutPath.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(stdoutPath);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    Run r;
    pid_t pid = 0;
    const double t0 = now();
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        return r;
    }
    int st = 0;
    rusage ru{};
    wait4(pid, &st, 0, &ru);
    r.wall = now() - t0;
    posix_spawn_file_actions_destroy(&fa);
    r.peakMb = double(ru.ru_maxrss) / 1024.0;
    r.cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// ---- the logs ----

Profile makeProfile(const QString &name, qint64 target)
{
    Profile p{name, {}};
    VlogBuilder::Log &log = p.log;
    log.rate = 50;
    QList<int> sensors;
    bool gps = false, pdm = false, time = false, gainLoss = false;
    double gpsClock = 1.0;
    if (name == QLatin1String("sensors")) {
        for (int i = 1; i <= 31; ++i)
            sensors << i;
        for (int i = 100; i < 109; ++i)
            sensors << i;
    } else if (name == QLatin1String("mixed")) {
        for (int i = 1; i <= 15; ++i)
            sensors << i;
        for (int i = 100; i < 105; ++i)
            sensors << i;
        gps = pdm = true;
        log.startLat = kStartLat;
        log.startLon = kStartLon;
        log.startCourse = kStartCourse;
    } else if (name == QLatin1String("laps")) {
        sensors << 1 << 2 << 3;
        gps = gainLoss = true;
        log.startLat = kStartLat;
        log.startLon = kStartLon;
        log.startCourse = kStartCourse;
    } else {
        gps = time = true;
        gpsClock = 0.99;
    }
    const qint64 row =
        2 * sensors.size() + (gps ? 80 : 0) + (pdm ? 336 : 0) + (time ? 8 : 0) + (gainLoss ? 2 : 0);
    log.samples = uint32_t(target / row);
    for (int id : sensors) {
        VlogBuilder::Channel ch{uint8_t(id), VlogBuilder::sensorTrace(log.samples, id), {}, 0, {}};
        if (VlogBuilder::isCustom(uint8_t(id))) {
            ch.customFlag = char(id % 2);
            ch.customName = QStringLiteral("Датчик %1").arg(id - 100).toUtf8();
        }
        log.channels.append(ch);
    }
    if (gps)
        log.channels.append({202, VlogBuilder::gpsDrive(log.samples, log.rate, 1, gpsClock), {}, 0, {}});
    if (pdm)
        log.channels.append({203, VlogBuilder::pdmRun(log.samples), {}, 0, {}});
    if (gainLoss)
        log.channels.append({204, VlogBuilder::sensorTrace(log.samples, 204, 500), {}, 0, {}});
    if (time)
        log.channels.append({200, QByteArray(qsizetype(log.samples) * 8, '\0'), {}, 0, {}});
    return p;
}

// ---- one row of figures ----

struct Row
{
    QString log, task, base;
    int runs = 0;
    double task_s = 0, task_cpu = 0, base_s = 0, ratio = 0;
    double base_cpu = 0, cpuRatio = 0; // the baseline's CPU and the task's over it; 0 = none
    double cpuMax = 0;                 // the goal behind cpuRatio; 0 = none
    bool beside = false;               // a figure beside the program's: no goal of its own
    double peakMb = 0, contentMb = 0;
    double floor = 0;   // (reading the log + writing the bytes) / writing them; 0 = none
    double toFloor = 0; // the export's time over its floor's; 0 = none
    QString aim, floorAim;
    double aimMax = 0, floorMax = 0; // the goals behind aim and floorAim; 0 = none
};

// A goal and the figure measured for it.
struct Goal
{
    enum Bound { AtMost, Below, AtLeast };
    QString what;
    double value = 0; // < 0: not measured
    double limit = 0;
    Bound bound = AtMost;
    const char *unit = "x"; // a ratio; " s" for seconds, "" for a count
    bool met() const
    {
        if (value < 0)
            return false;
        return bound == AtMost ? value <= limit : bound == Below ? value < limit : value >= limit;
    }
};

// "goal gz 24MB gz/pigz : 0.93x (<= 1.00x) met"
void printGoal(const Goal &g)
{
    const char *sign = g.bound == Goal::AtMost ? "<=" : g.bound == Goal::Below ? "<" : ">=";
    const int decimals = *g.unit ? 2 : 0;
    std::printf("goal %-34s: %.*f%s (%s %.*f%s) %s\n", qPrintable(g.what), decimals, g.value, g.unit, sign, decimals,
                g.limit, g.unit, g.met() ? "met" : "not met");
}

// The goals the rows of one log carry: each aim, each aim over the floor, and the
// peak memory of each export.
void collectGoals(const std::vector<Row> &rows, std::vector<Goal> &goals)
{
    QStringList peaked;
    for (const Row &r : rows) {
        const QString base = r.base.section(u' ', 0, 0);
        if (r.aimMax > 0) {
            if (r.task == QLatin1String("laps"))
                goals.push_back({r.log + QStringLiteral(" lap search"), r.task_s, r.aimMax, Goal::Below, " s"});
            else
                goals.push_back({r.log + u' ' + r.task + u'/' + base, r.ratio, r.aimMax});
        }
        if (r.floorMax > 0)
            goals.push_back({r.log + u' ' + r.task + QStringLiteral(" to floor"), r.toFloor, r.floorMax});
        if (r.cpuMax > 0)
            goals.push_back({r.log + u' ' + r.task + QStringLiteral(" cpu program/child"), r.cpuRatio, r.cpuMax});
        if (!r.beside && r.task != QLatin1String("read") && r.task != QLatin1String("laps") && !peaked.contains(r.task)) {
            peaked << r.task;
            goals.push_back({r.log + u' ' + r.task + QStringLiteral(" peak/log"), r.peakMb / r.contentMb, 2.0});
        }
    }
}

void printHeader()
{
    std::printf("%-14s %-5s %4s %9s %7s %-16s %9s %8s %7s %7s %-6s %6s %8s %-6s %8s %8s\n", "log", "task", "runs",
                "export s", "cpu s", "baseline", "base s", "base cpu", "ratio", "cpu rat", "aim", "floor", "to floor",
                "aim", "peak MB", "peak/log");
}

void printRow(const Row &r)
{
    const auto num = [](double v, int decimals) {
        return v > 0 ? QByteArray::number(v, 'f', decimals) : QByteArray("-");
    };
    std::printf("%-14s %-5s %4d %9.3f %7.3f %-16s %9s %8s %7s %7s %-6s %6s %8s %-6s %8.1f %8.2f\n", qPrintable(r.log),
                qPrintable(r.task), r.runs, r.task_s, r.task_cpu, qPrintable(r.base), num(r.base_s, 3).constData(),
                num(r.base_cpu, 3).constData(), num(r.ratio, 2).constData(), num(r.cpuRatio, 2).constData(),
                qPrintable(r.aim), num(r.floor, 2).constData(), num(r.toFloor, 2).constData(), qPrintable(r.floorAim),
                r.peakMb, r.peakMb / r.contentMb);
    std::fflush(stdout);
}

struct Bench
{
    QString self;
    QString tool = QStringLiteral(VESKO_TOOL);
    QString dir;
    QString keep;
    int threads = CsvExporter::defaultThreads();
    bool havePigz = !QStandardPaths::findExecutable(QStringLiteral("pigz")).isEmpty();
    bool haveGzip = !QStandardPaths::findExecutable(QStringLiteral("gzip")).isEmpty();

    QStringList childArgs(const QString &task, const QString &in, const QString &out = {}) const
    {
        QStringList a{self, QStringLiteral("--child"), task, in};
        if (!out.isEmpty())
            a << out;
        return a;
    }

    // The export as the program runs it: the tool, with the drive's start line as the
    // start point of the settings (the logs without one in their header use it).
    QStringList programArgs(const QString &task, const QString &in, const QString &out = {}) const
    {
        const QString start = QStringLiteral("%1,%2,%3")
                                  .arg(double(kStartLat), 0, 'g', 9)
                                  .arg(double(kStartLon), 0, 'g', 9)
                                  .arg(double(kStartCourse), 0, 'g', 9);
        if (task == QLatin1String("gz"))
            return {tool, QStringLiteral("csv"), in, out, QStringLiteral("--gzip")};
        if (task == QLatin1String("ld"))
            return {tool, task, in, out, QStringLiteral("--start"), start};
        if (task == QLatin1String("laps"))
            return {tool, task, in, QStringLiteral("--start"), start};
        return {tool, task, in, out};
    }

    // Paired runs of `task` and each baseline; `produce` is the export's output,
    // which the baselines read.
    struct Pair
    {
        QString name;
        QStringList args;
        QString stdoutPath;
        bool writesOutput = false; // writes the export's bytes: with reading the log, its floor
        bool exportsToo = false;   // the same export another way: a row of its own beside
    };
    // `reader`, when given, reads the log in every round too: the floor of each
    // baseline that writes the output's bytes (dd) is the reading plus that write.
    std::vector<Row> measure(const QString &logName, double contentMb, const QStringList &taskArgs,
                             const QString &taskName, const QString &output, const std::vector<Pair> &baselines,
                             int runs, const QString &keepAs, const QString &taskStdout = {},
                             const QStringList &reader = {})
    {
        std::vector<double> taskS, taskCpu, peak;
        std::vector<std::vector<double>> baseS(baselines.size()), ratios(baselines.size()),
            floors(baselines.size()), toFloors(baselines.size()), baseCpu(baselines.size()),
            cpuRatios(baselines.size()), basePeak(baselines.size()), baseToFloors(baselines.size());
        for (int i = -1; i < runs; ++i) {
            if (!output.isEmpty())
                QFile::remove(output);
            const Run t = spawn(taskArgs, taskStdout);
            if (t.status != 0)
                std::fprintf(stderr, "%s %s: the export failed (%d)\n", qPrintable(logName), qPrintable(taskName),
                             t.status);
            if (i < 0 && !keepAs.isEmpty()) {
                QFile::remove(keepAs);
                QFile::copy(taskStdout.isEmpty() ? output : taskStdout, keepAs);
            }
            std::vector<Run> b(baselines.size());
            for (size_t k = 0; k < baselines.size(); ++k) {
                const Run r = spawn(baselines[k].args, baselines[k].stdoutPath);
                b[k] = r;
                if (!baselines[k].stdoutPath.isEmpty())
                    QFile::remove(baselines[k].stdoutPath);
            }
            QFile::remove(dir + QStringLiteral("/copy.bin"));
            const double read = reader.isEmpty() ? 0 : spawn(reader).wall;
            if (i < 0)
                continue; // warm-up
            taskS.push_back(t.wall);
            taskCpu.push_back(t.cpu);
            peak.push_back(t.peakMb);
            double floorS = 0; // reading the log and writing the output's bytes, this round
            for (size_t k = 0; k < baselines.size(); ++k) {
                baseS[k].push_back(b[k].wall);
                ratios[k].push_back(t.wall / b[k].wall);
                baseCpu[k].push_back(b[k].cpu);
                cpuRatios[k].push_back(b[k].cpu > 0 ? t.cpu / b[k].cpu : 0);
                basePeak[k].push_back(b[k].peakMb);
                if (read > 0 && baselines[k].writesOutput) {
                    floorS = read + b[k].wall;
                    floors[k].push_back(floorS / b[k].wall);
                    toFloors[k].push_back(t.wall / floorS);
                }
            }
            for (size_t k = 0; k < baselines.size(); ++k)
                if (floorS > 0 && baselines[k].exportsToo)
                    baseToFloors[k].push_back(b[k].wall / floorS);
        }
        std::vector<Row> rows;
        for (size_t k = 0; k < std::max<size_t>(1, baselines.size()); ++k) {
            Row r;
            r.log = logName;
            r.task = taskName;
            r.runs = runs;
            r.task_s = median(taskS);
            r.task_cpu = median(taskCpu);
            r.peakMb = median(peak);
            r.contentMb = contentMb;
            if (k < baselines.size()) {
                r.base = baselines[k].name;
                r.base_s = median(baseS[k]);
                r.ratio = median(ratios[k]);
                if (!floors[k].empty()) {
                    r.floor = median(floors[k]);
                    r.toFloor = median(toFloors[k]);
                }
                if (baselines[k].exportsToo) {
                    r.base_cpu = median(baseCpu[k]);
                    r.cpuRatio = median(cpuRatios[k]);
                }
            } else {
                r.base = QStringLiteral("-");
            }
            rows.push_back(r);
        }
        // The same export the other way, alone, beside the program's rows.
        for (size_t k = 0; k < baselines.size(); ++k) {
            if (!baselines[k].exportsToo)
                continue;
            Row r;
            r.log = logName;
            r.task = taskName + QStringLiteral("-c");
            r.runs = runs;
            r.task_s = median(baseS[k]);
            r.task_cpu = median(baseCpu[k]);
            r.peakMb = median(basePeak[k]);
            r.contentMb = contentMb;
            r.base = QStringLiteral("-");
            r.toFloor = baseToFloors[k].empty() ? 0 : median(baseToFloors[k]);
            r.beside = true;
            rows.push_back(r);
        }
        return rows;
    }

    Pair ddCopy(const QString &from) const
    {
        return {QStringLiteral("dd+fsync"),
                {QStringLiteral("dd"), QStringLiteral("if=") + from, QStringLiteral("of=") + dir + QStringLiteral("/copy.bin"),
                 QStringLiteral("bs=1M"), QStringLiteral("conv=fsync"), QStringLiteral("status=none")},
                {},
                true};
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--child") {
        QCoreApplication app(argc, argv);
        return child(app.arguments().mid(2));
    }
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    int runs = 7, bigRuns = 3;
    QStringList sizes{QStringLiteral("24"), QStringLiteral("200")};
    QStringList profiles{QStringLiteral("sensors"), QStringLiteral("mixed"), QStringLiteral("gps"),
                         QStringLiteral("laps")};
    QStringList tasks{QStringLiteral("csv"), QStringLiteral("gz"), QStringLiteral("ld"), QStringLiteral("laps")};
    QString dirArg, keep, tool = QStringLiteral(VESKO_TOOL);
    for (int i = 0; i + 1 < a.size(); i += 2) {
        const QString &o = a[i], &v = a[i + 1];
        if (o == QLatin1String("--runs")) runs = std::max(1, v.toInt());
        else if (o == QLatin1String("--big-runs")) bigRuns = std::max(1, v.toInt());
        else if (o == QLatin1String("--sizes")) sizes = v.split(u',');
        else if (o == QLatin1String("--profiles")) profiles = v.split(u',');
        else if (o == QLatin1String("--tasks")) tasks = v.split(u',');
        else if (o == QLatin1String("--dir")) dirArg = v;
        else if (o == QLatin1String("--keep")) keep = v;
        else if (o == QLatin1String("--tool")) tool = v;
        else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(o));
            return 2;
        }
    }
    if (a.size() % 2) {
        std::fprintf(stderr, "usage: bench_logs [--runs N] [--big-runs N] [--sizes 24,200] "
                             "[--profiles sensors,mixed,gps,laps] [--tasks csv,gz,ld,laps] [--dir DIR] [--keep DIR] "
                             "[--tool PATH]\n");
        return 2;
    }
    if (tool.isEmpty() || !QFileInfo(tool).isExecutable()) {
        std::fprintf(stderr, "the program's tool is not there: %s\n", qPrintable(tool));
        return 2;
    }
    QTemporaryDir tmp(dirArg.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_logs-XXXXXX")
                                       : dirArg + QStringLiteral("/bench_logs-XXXXXX"));
    Bench b;
    b.self = QCoreApplication::applicationFilePath();
    b.dir = tmp.path();
    b.tool = tool;
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        b.keep = QDir(keep).absolutePath();
    }
    std::printf("whole processes, median of paired runs after one warm-up; export threads: %d\n"
                "the exports through the program: %s\n",
                b.threads, qPrintable(b.tool));
    if (!b.havePigz)
        std::printf("pigz is not installed: the gzip export's aim cannot be checked\n");
    printHeader();

    std::vector<Goal> goals;
    for (const QString &size : sizes) {
        const qint64 target = size.toLongLong() * 1000 * 1000;
        const int n = target > 50 * 1000 * 1000 ? bigRuns : runs;
        for (const QString &name : profiles) {
            const QString logName = QStringLiteral("%1 %2MB").arg(name, size);
            const QString vlog = b.dir + QStringLiteral("/bench.vlog");
            // Written by a child: the parent stays small, since a child's peak counts
            // the memory of the parent it was started from.
            const QString sizeFile = b.dir + QStringLiteral("/size.txt");
            if (spawn({b.self, QStringLiteral("--child"), QStringLiteral("gen"), name, size, vlog}, sizeFile).status != 0) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(vlog));
                return 1;
            }
            QFile sf(sizeFile);
            sf.open(QIODevice::ReadOnly);
            const double contentMb = sf.readAll().trimmed().toDouble() / (1024.0 * 1024.0);
            const QString stem = b.keep.isEmpty() ? QString() : b.keep + u'/' + name + u'-' + size;
            Goal lapsFound;
            std::vector<Row> rows = b.measure(logName, contentMb, b.childArgs(QStringLiteral("read"), vlog),
                                              QStringLiteral("read"), {}, {}, n, {});
            const QStringList reader = b.childArgs(QStringLiteral("read"), vlog);
            const QString csv = b.dir + QStringLiteral("/out.csv");
            if (tasks.contains(QLatin1String("csv"))) {
                // The export's own output is the baseline's input: kept from the warm-up.
                const QString ref = b.dir + QStringLiteral("/ref.csv");
                QFile::remove(csv);
                spawn(b.programArgs(QStringLiteral("csv"), vlog, ref));
                for (const Row &r : b.measure(logName, contentMb, b.programArgs(QStringLiteral("csv"), vlog, csv),
                                              QStringLiteral("csv"), csv, {b.ddCopy(ref)}, n,
                                              stem.isEmpty() ? QString() : stem + QStringLiteral(".csv"), {}, reader))
                    rows.push_back(r);
                rows.back().aim = QStringLiteral("<=2");
                if (tasks.contains(QLatin1String("gz"))) {
                    std::vector<Bench::Pair> base;
                    const QString gzOut = b.dir + QStringLiteral("/base.gz");
                    // The export's own compressed bytes, for the write of its floor.
                    const QString refGz = b.dir + QStringLiteral("/refgz.csv");
                    spawn(b.programArgs(QStringLiteral("gz"), vlog, refGz));
                    if (b.haveGzip)
                        base.push_back({QStringLiteral("gzip -9"), {QStringLiteral("gzip"), QStringLiteral("-9"), QStringLiteral("-c"), ref}, gzOut});
                    if (b.havePigz)
                        base.push_back({QStringLiteral("pigz -9 -p%1").arg(b.threads),
                                        {QStringLiteral("pigz"), QStringLiteral("-9"), QStringLiteral("-p"),
                                         QString::number(b.threads), QStringLiteral("-c"), ref},
                                        gzOut});
                    base.push_back(b.ddCopy(refGz + QStringLiteral(".gzip")));
                    for (Row r : b.measure(logName, contentMb, b.programArgs(QStringLiteral("gz"), vlog, csv),
                                           QStringLiteral("gz"), csv + QStringLiteral(".gzip"), base, n,
                                           stem.isEmpty() ? QString() : stem + QStringLiteral(".csv.gzip"), {},
                                           reader)) {
                        if (r.base.startsWith(QLatin1String("pigz"))) {
                            r.aim = QStringLiteral("<=1");
                            r.aimMax = 1;
                        }
                        rows.push_back(r);
                    }
                    QFile::remove(refGz + QStringLiteral(".gzip"));
                }
                QFile::remove(ref);
                QFile::remove(csv);
            }
            if (tasks.contains(QLatin1String("ld"))) {
                const QString ref = b.dir + QStringLiteral("/ref.ld");
                const QString ld = b.dir + QStringLiteral("/out.ld");
                spawn(b.programArgs(QStringLiteral("ld"), vlog, ref));
                const QString kept = stem.isEmpty() ? QString() : stem + QStringLiteral(".ld");
                // The child writes its own file: the program's output is the one kept.
                const QString childLd = b.dir + QStringLiteral("/child.ld");
                const Bench::Pair child{QStringLiteral("child, no settings"),
                                        b.childArgs(QStringLiteral("ld"), vlog, childLd), {}, false, true};
                // Their CPU is compared where both write the same channels: the sensors the
                // program's default settings name are not all of those the child names.
                spawn(child.args);
                const bool sameChannels = QFileInfo(childLd).size() == QFileInfo(ref).size();
                for (Row r : b.measure(logName, contentMb, b.programArgs(QStringLiteral("ld"), vlog, ld),
                                       QStringLiteral("ld"), ld, {b.ddCopy(ref), child}, n, kept, {}, reader)) {
                    if (r.base == QLatin1String("dd+fsync")) {
                        r.aim = QStringLiteral("<=2");
                        if (name != QLatin1String("sensors")) { // the logs with a GPS track
                            r.floorAim = QStringLiteral("<=1.5");
                            r.floorMax = 1.5;
                        }
                    } else if (r.base == child.name && sameChannels) {
                        r.aim = QStringLiteral("cpu<=1.1");
                        r.cpuMax = 1.1;
                    }
                    rows.push_back(r);
                }
                QFile::remove(childLd);
                if (!kept.isEmpty()) {
                    // The export's date and time differ from run to run.
                    QFile f(kept);
                    if (f.open(QIODevice::ReadWrite) && f.seek(LdFormat::H::Date))
                        f.write(QByteArray(LdFormat::H::Driver - LdFormat::H::Date, '\0'));
                }
                QFile::remove(ref);
                QFile::remove(ld);
            }
            if (tasks.contains(QLatin1String("laps")) && name != QLatin1String("sensors")) { // a log without GPS has no laps
                const QString json = b.dir + QStringLiteral("/laps.json");
                for (Row r : b.measure(logName, contentMb, b.programArgs(QStringLiteral("laps"), vlog), QStringLiteral("laps"),
                                       {}, {}, n, stem.isEmpty() ? QString() : stem + QStringLiteral(".laps.json"),
                                       json)) {
                    if (size == QLatin1String("24")) {
                        r.aim = QStringLiteral("<.25s");
                        r.aimMax = 0.25;
                    }
                    rows.push_back(r);
                }
                // The laps log is there for its many laps: the count the search found.
                QFile lapsJson(json);
                if (name == QLatin1String("laps") && lapsJson.open(QIODevice::ReadOnly)) {
                    const double found =
                        QJsonDocument::fromJson(lapsJson.readAll()).object().value(QStringLiteral("lapsCount")).toDouble();
                    lapsFound = {logName + QStringLiteral(" laps found"), found, 100, Goal::AtLeast, ""};
                }
                QFile::remove(json);
            }
            for (const Row &r : rows)
                printRow(r);
            collectGoals(rows, goals);
            if (!lapsFound.what.isEmpty())
                goals.push_back(lapsFound);
            QFile::remove(vlog);
        }
    }
    std::printf("export s: wall time; cpu s: its user and system time, all threads; base cpu, cpu rat: the\n"
                "baseline's and the export's over it (the median of the pairs), where the baseline is the same\n"
                "export another way; ld: the LD export through the program's tool, settings built first; ld-c:\n"
                "the same export as this benchmark's child, no settings built, in the same rounds\n"
                "ratio: the export's time over the baseline's, the median of the pairs; read: reading the log\n"
                "alone; floor: reading the log and writing the export's bytes (dd) over writing them, that is\n"
                "the ratio to dd an export that does nothing else would have; to floor: the export's time over\n"
                "its floor's, the median of the rounds (1: at the floor); peak/log: the whole process's peak\n"
                "resident memory over the decompressed log\n");
    for (const Goal &g : goals)
        printGoal(g);
    return 0;
}
