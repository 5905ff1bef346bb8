// Importing a dash settings file (what every import and every settings save costs
// the settings store) while the largest reference lap (100,000 points, 3 MB) is
// kept, as a ratio to the same import with no lap kept, measured in the same run:
//   lap beside the store  the lap in its own file, as the program keeps it
//   lap inside the store  the lap under the store's own key, as earlier versions
//                         kept it (every write of the store parsed and wrote it)
// Runs in a temporary settings folder of its own.
//
// Aim: lap beside the store <= 1.3x no lap.
//
// usage: bench_settings [--runs N]
#include "BenchStats.h"
#include "RefLapRecord.h"
#include "RefLapStore.h"
#include "RunGuard.h"
#include "Vesko.h"
#include "VeskoEnums.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

QByteArray largestLap()
{
    RefLapRecord r;
    r.lapTimeMs = 83000;
    for (int i = 0; i < RefLapRecord::kMaxPoints; ++i) {
        r.pointTimes << 20 * i;
        r.pointSpeeds << int16_t(900 + i % 50);
        r.pointDistances << 0.5 * i;
        r.pointLats << 54.5 + i * 1e-6;
        r.pointLons << 32.25 + i * 1e-6;
    }
    return r.toBytes();
}

double importMs(Vesko &k, const QString &file, int runs)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        k.loadDataFromFile(file, VeskoEnums::Device_Vesko7, VeskoEnums::Settings_FileType);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(ms);
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 15;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--runs")
            runs = qMax(1, atoi(argv[i + 1]));
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("VESKO_INSTANCE_KEY", "bench-settings-" + QByteArray::number(QCoreApplication::applicationPid()));
    qputenv("VESKO_LOOPBACK_ONLY", "1");
    qputenv("VESKO_DEVICE_HOST", "127.0.0.1");
    qputenv("VESKO_DEVICE_PORT", "9");
    qputenv("VESKO_DEVICE_HTTP_PORT", "9");
    qputenv("VESKO_UPDATE_URL", "http://127.0.0.1:9/");
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    if (!RunGuard::global().startAsPrimary()) {
        std::fprintf(stderr, "another instance holds the key\n");
        return 1;
    }

    Vesko k;
    const QString file = dir.filePath(QStringLiteral("bench.vesko7"));
    k.exportFile(file, VeskoEnums::Device_Vesko7, VeskoEnums::Settings_FileType);
    const QByteArray lap = largestLap();

    const double none = importMs(k, file, runs);
    k.refLapStoreRef().setValue(lap);
    const double beside = importMs(k, file, runs);
    k.refLapStoreRef().remove();
    k.store().setValue(QLatin1String(RefLapStore::OldStoreKey), lap);
    k.store().sync();
    const double inside = importMs(k, file, runs);

    std::printf("settings import, median of %d (ms): no lap %.2f\n", runs, none);
    std::printf("  lap beside the store  %.2f ms  %.2fx\n", beside, beside / none);
    std::printf("  lap inside the store  %.2f ms  %.2fx (as earlier versions kept it)\n", inside, inside / none);
    return 0;
}
