// Log reading, CSV and LD export and the lap search on generated logs of about
// 24 MB of content each:
// many sensors at 50 Hz, GPS and PDM at 50 Hz, one sensor at 10 Hz. Printed beside
// baselines measured in the same run: writing as many bytes as the CSV holds (and
// syncing them to disk, as the export does), and
// `gzip -9` (the program, or zlib level 9 when it is missing) on the same CSV.
// Aims: CSV within 2x the write time, gzip CSV within 1.2x gzip -9, peak memory
// under 3x the log's decompressed size. The LD export is printed against reading
// the log plus writing as many bytes as the LD file holds, the lap search against
// reading the log.
#include "CsvExporter.h"
#include "LdExporter.h"
#include "LogLapSearch.h"
#include "VlogReader.h"

#include "../tests/fixtures/VlogBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>
#include <zlib.h>

namespace {

// Resident-set peak of this process since the last reset, in bytes (Linux).
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return 0;
}

struct Phase
{
    double seconds = 0;
    qint64 peakBytes = 0; // above the resident size at the start
};

template <typename F>
Phase measure(F &&f)
{
    resetPeak();
    const qint64 before = statusKb("VmRSS:") * 1024;
    QElapsedTimer t;
    t.start();
    f();
    Phase p;
    p.seconds = double(t.nsecsElapsed()) / 1e9;
    p.peakBytes = qMax<qint64>(0, statusKb("VmHWM:") * 1024 - before);
    return p;
}

double gzipBaseline(const QString &csv, const QString &out)
{
    const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    QElapsedTimer t;
    t.start();
    if (!gzip.isEmpty()) {
        QProcess p;
        p.setStandardInputFile(csv);
        p.setStandardOutputFile(out);
        p.start(gzip, {QStringLiteral("-9"), QStringLiteral("-c")});
        p.waitForFinished(-1);
        return double(t.nsecsElapsed()) / 1e9;
    }
    QFile in(csv);
    in.open(QIODevice::ReadOnly);
    const QByteArray all = in.readAll();
    uLongf n = compressBound(uLong(all.size()));
    QByteArray z(qsizetype(n), '\0');
    compress2(reinterpret_cast<Bytef *>(z.data()), &n, reinterpret_cast<const Bytef *>(all.constData()), uLong(all.size()), 9);
    QFile o(out);
    o.open(QIODevice::WriteOnly);
    o.write(z.constData(), qint64(n));
    return double(t.nsecsElapsed()) / 1e9;
}

double writeBaseline(const QString &path, qint64 bytes)
{
    const QByteArray chunk(1 << 20, 'x');
    QElapsedTimer t;
    t.start();
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (qint64 left = bytes; left > 0; left -= chunk.size())
        f.write(chunk.constData(), qMin<qint64>(left, chunk.size()));
    f.flush();
    ::fsync(f.handle()); // as the export's commit does
    f.close();
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const qint64 target = 24 * 1000 * 1000;

    struct Profile
    {
        const char *name;
        VlogBuilder::Log log;
    };
    QList<Profile> profiles;
    {
        VlogBuilder::Log a; // 40 sensors at 50 Hz
        QList<int> ids;
        for (int i = 1; i <= 31; ++i)
            ids << i;
        for (int i = 100; i < 109; ++i)
            ids << i;
        a.samples = uint32_t(target / (2 * ids.size()));
        for (int id : ids)
            a.channels.append({uint8_t(id), VlogBuilder::sensorTrace(a.samples, id), {}, char(id % 2), {}});
        profiles.append({"40 sensors, 50 Hz", a});
        VlogBuilder::Log b; // GPS and PDM at 50 Hz
        b.samples = uint32_t(target / (80 + 336));
        b.channels = {{202, VlogBuilder::gpsDrive(b.samples, 50), {}, 0, {}}, {203, VlogBuilder::pdmRun(b.samples), {}, 0, {}}};
        // The drive's start line: the top of its circle, heading east.
        b.startLat = float(55.75 + 190 / 111320.0);
        b.startLon = 37.6f;
        b.startCourse = 90.0f;
        profiles.append({"GPS + PDM, 50 Hz", b});
        VlogBuilder::Log c; // one sensor at 10 Hz
        c.rate = 10;
        c.samples = uint32_t(target / 2);
        c.channels = {{1, VlogBuilder::sensorTrace(c.samples, 1), {}, 0, {}}};
        profiles.append({"1 sensor, 10 Hz", c});
    }

    LogExportSnapshot snap;
    for (int id = 1; id < 200; ++id) {
        snap.sensors[size_t(id)].present = true;
        snap.sensors[size_t(id)].isFloat = id % 3 == 0;
        snap.sensors[size_t(id)].englishShortName = QStringLiteral("S%1").arg(id);
        snap.sensors[size_t(id)].shortSensorName = QStringLiteral("Датчик %1").arg(id);
    }

    struct LdRow
    {
        const char *name;
        double read, ld, write, laps;
        qint64 ldBytes, peak, content;
        qlonglong lapCount;
    };
    QList<LdRow> ldRows;

    std::printf("%-20s %9s %8s %8s %8s %8s %8s %8s %7s %7s %7s %7s\n", "log", "content", "read s", "csv MB", "write s",
                "csv s", "gzip9 s", "csvgz s", "csv/wr", "(-read)", "gz/gz9", "mem/sz");
    for (Profile &p : profiles) {
        const QString vlog = dir.filePath(QStringLiteral("bench.vlog"));
        const QByteArray content = VlogBuilder::content(p.log);
        {
            QFile f(vlog);
            f.open(QIODevice::WriteOnly);
            f.write(VlogBuilder::wrap(content));
        }
        p.log.channels.clear(); // keep only what the program would hold
        const qint64 contentSize = content.size();

        const Phase read = measure([&] {
            QByteArray c;
            VlogContents log;
            VlogReader::read(vlog, c, log);
        });
        CsvExporter e;
        const QString csv = dir.filePath(QStringLiteral("bench.csv"));
        const Phase plain = measure([&] { e.convertVlogToCSV(vlog, csv, false, snap); });
        const qint64 csvBytes = QFileInfo(csv).size();
        const Phase gz = measure([&] { e.convertVlogToCSV(vlog, dir.filePath(QStringLiteral("z.csv")), true, snap); });
        const double tWrite = writeBaseline(dir.filePath(QStringLiteral("w.bin")), csvBytes);
        const double tGzip9 = gzipBaseline(csv, dir.filePath(QStringLiteral("g.gz")));
        const qint64 peak = qMax(read.peakBytes, qMax(plain.peakBytes, gz.peakBytes));

        std::printf("%-20s %8.1fM %8.3f %8.1f %8.3f %8.3f %8.3f %8.3f %7.2f %7.2f %7.2f %7.2f\n", p.name,
                    contentSize / 1e6, read.seconds, csvBytes / 1e6, tWrite, plain.seconds, tGzip9, gz.seconds,
                    plain.seconds / tWrite, (plain.seconds - read.seconds) / tWrite, gz.seconds / tGzip9,
                    double(peak) / double(contentSize));
        QFile::remove(csv);
        QFile::remove(dir.filePath(QStringLiteral("z.csv.gzip")));

        LdExporter ld;
        const QString ldPath = dir.filePath(QStringLiteral("bench.ld"));
        const Phase ldPhase = measure([&] { ld.convertVlogToLD(vlog, ldPath, snap); });
        const qint64 ldBytes = QFileInfo(ldPath).size();
        qlonglong lapCount = 0;
        const Phase lapsPhase = measure([&] {
            lapCount = LogLapSearch::findLapsInLog(vlog, {}).map.value(QStringLiteral("lapsCount")).toLongLong();
        });
        ldRows.append({p.name, read.seconds, ldPhase.seconds, writeBaseline(dir.filePath(QStringLiteral("w.bin")), ldBytes),
                       lapsPhase.seconds, ldBytes, ldPhase.peakBytes, contentSize, lapCount});
        QFile::remove(ldPath);
    }
    std::printf("aims: csv/wr < 2, gz/gz9 < 1.2, mem/sz < 3 (peak resident growth over the log's content size);\n"
                "(-read): the export's time less the reading of the log, over the write time\n\n");

    std::printf("%-20s %8s %8s %8s %8s %7s %8s %5s %8s %7s\n", "log", "read s", "ld MB", "write s", "ld s",
                "ld/r+w", "laps s", "laps", "laps/rd", "mem/sz");
    for (const LdRow &r : ldRows)
        std::printf("%-20s %8.3f %8.1f %8.3f %8.3f %7.2f %8.3f %5lld %8.2f %7.2f\n", r.name, r.read, r.ldBytes / 1e6,
                    r.write, r.ld, r.ld / (r.read + r.write), r.laps, r.lapCount, r.laps / r.read,
                    double(r.peak) / double(r.content));
    std::printf("ld/r+w: the LD export over reading the log plus writing its bytes; laps/rd: the lap search\n"
                "(reading included) over reading the log\n");
    return 0;
}
