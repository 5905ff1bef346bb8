// Opening every settings page and every overlay of both devices, one at a time, in
// the program's own window with a racer's settings, against a bare page (and a bare
// overlay) of the same frame opened the same way in the same run:
//   first frame   from asking for the page to the first frame the window renders
//                 with it
//   longest stall the longest stretch the window's thread did not get back to its
//                 event loop, from asking until the page has settled (faded in,
//                 nothing loading, no frame for 300 ms): what a racer feels as a
//                 frozen window, the link's timers waiting behind it
// Medians of several openings (the first, with a cold component cache, is one of
// them). Offscreen unless QT_QPA_PLATFORM is set; no device is linked.
//
// Aim: no stall above 100 ms on a desktop machine.
//
// usage: bench_pages [--runs N] [--only ID[,ID...]] [--size WxH]
#include "BenchStats.h"
#include "QuickTestSetup.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <vector>

#ifndef VESKO_BENCH_DIR
#define VESKO_BENCH_DIR ""
#endif

namespace {

// The window's thread at work: a 1 ms timer that notes every stretch it could not
// run, and the frames the window renders.
class Watch : public QObject
{
public:
    explicit Watch(QQuickWindow *window)
    {
        clock.start();
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        connect(&tick, &QTimer::timeout, this, [this] { note(); });
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            lastFrame = clock.elapsed();
            if (firstFrame < 0)
                firstFrame = lastFrame;
        });
        tick.start();
    }
    void note()
    {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    }
    void reset()
    {
        note();
        longest = 0;
        firstFrame = -1;
        lastFrame = clock.elapsed();
    }
    QElapsedTimer clock;
    QTimer tick;
    qint64 last = 0;
    qint64 longest = 0;
    qint64 firstFrame = -1;
    qint64 lastFrame = 0;
};

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Sample
{
    double firstFrame = -1;
    double longest = 0;
};

// Opens one page or overlay through `open`, waits until it has settled, closes it.
Sample measure(QObject *driver, Watch &watch, bool overlay, const std::function<bool()> &open)
{
    QElapsedTimer ready;
    ready.start();
    QVariant free;
    do {
        pump(300);
        QMetaObject::invokeMethod(driver, "prepare", Q_RETURN_ARG(QVariant, free), Q_ARG(QVariant, overlay));
    } while (!free.toBool() && ready.elapsed() < 10000);
    watch.reset();
    const qint64 start = watch.clock.elapsed();
    const bool opened = open(); // the synchronous part is a stretch of its own
    watch.note();
    Sample s;
    if (!opened)
        return s;
    // Settled: faded in and loaded, then no frame for 300 ms, or 1.5 s more of a
    // spinner or an animation that goes on drawing.
    QElapsedTimer t;
    t.start();
    qint64 settledAt = -1;
    while (t.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (settledAt < 0) {
            QVariant settled;
            QMetaObject::invokeMethod(driver, "settled", Q_RETURN_ARG(QVariant, settled));
            if (settled.toBool() && watch.firstFrame >= 0)
                settledAt = t.elapsed();
            continue;
        }
        if (watch.clock.elapsed() - watch.lastFrame > 300 || t.elapsed() - settledAt > 1500)
            break;
    }
    s.firstFrame = double(watch.firstFrame - start);
    s.longest = double(watch.longest);
    QMetaObject::invokeMethod(driver, "closeCurrent");
    return s;
}

struct Row
{
    QString device;
    QString id;
    bool overlay = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VESKO_LOOPBACK_ONLY", "1");
    qputenv("VESKO_DEVICE_HOST", "127.0.0.1");
    qputenv("VESKO_DEVICE_PORT", "9");
    qputenv("VESKO_DEVICE_HTTP_PORT", "9");
    qputenv("VESKO_UPDATE_URL", "http://127.0.0.1:9/");
    int runs = 3;
    QStringList only;
    int width = 1280, height = 800;
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--runs")
            runs = std::max(1, atoi(argv[++i]));
        else if (a == "--only")
            only = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','));
        else if (a == "--size")
            std::sscanf(argv[++i], "%dx%d", &width, &height);
    }

    QGuiApplication app(argc, argv);
    QuickTestSetup setup(false);
    setup.applicationAvailable();
    QQmlEngine engine;
    setup.qmlEngineAvailable(&engine);
    QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(VESKO_BENCH_DIR "/PageBench.qml")));
    QObject *driver = component.create();
    if (!driver) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    QVariant w;
    QMetaObject::invokeMethod(driver, "openWindow", Q_RETURN_ARG(QVariant, w), Q_ARG(QVariant, width),
                              Q_ARG(QVariant, height));
    auto *window = qobject_cast<QQuickWindow *>(w.value<QObject *>());
    if (!window)
        return 2;
    window->show();
    Watch watch(window);
    pump(3000); // the home screen loads after the first frame

    std::vector<Row> rows;
    for (const bool pdm : {false, true}) {
        const QString device = pdm ? QStringLiteral("PDM") : QStringLiteral("dash");
        QMetaObject::invokeMethod(driver, "useDevice", Q_ARG(QVariant, pdm));
        QVariant ids;
        QMetaObject::invokeMethod(driver, "pageIds", Q_RETURN_ARG(QVariant, ids), Q_ARG(QVariant, pdm));
        rows.push_back({device, QString(), false});
        for (const QVariant &id : ids.toList())
            rows.push_back({device, id.toString(), false});
        QVariant tags;
        QMetaObject::invokeMethod(driver, "overlayTags", Q_RETURN_ARG(QVariant, tags), Q_ARG(QVariant, pdm));
        rows.push_back({device, QString(), true});
        for (const QVariant &t : tags.toList())
            rows.push_back({device, t.toString(), true});
    }

    std::printf("%-6s %-34s %12s %8s %12s %8s\n", "device", "page / overlay", "first frame", "x bare",
                "longest stall", "x bare");
    double bare[2][2] = {{1, 1}, {1, 1}}; // [overlay][frame, stall]
    QString lastDevice;
    for (const Row &r : rows) {
        if (!only.isEmpty() && !r.id.isEmpty() && !only.contains(r.id))
            continue;
        const bool pdm = r.device == QLatin1String("PDM");
        if (r.device != lastDevice) {
            QMetaObject::invokeMethod(driver, "useDevice", Q_ARG(QVariant, pdm));
            pump(1000);
            lastDevice = r.device;
        }
        std::vector<double> frames, stalls;
        for (int i = 0; i < runs; ++i) {
            const Sample s = measure(driver, watch, r.overlay, [&] {
                QVariant ok;
                if (r.overlay)
                    QMetaObject::invokeMethod(driver, "openOverlay", Q_RETURN_ARG(QVariant, ok),
                                              Q_ARG(QVariant, r.id));
                else
                    QMetaObject::invokeMethod(driver, "openPage", Q_RETURN_ARG(QVariant, ok), Q_ARG(QVariant, r.id),
                                              Q_ARG(QVariant, pdm));
                return ok.toBool();
            });
            if (s.firstFrame < 0)
                break;
            frames.push_back(s.firstFrame);
            stalls.push_back(s.longest);
        }
        const double frame = median(frames), stall = median(stalls);
        const QString name = r.id.isEmpty() ? (r.overlay ? QStringLiteral("(bare overlay)") : QStringLiteral("(bare page)"))
                                            : (r.overlay ? QStringLiteral("overlay ") : QString()) + r.id;
        if (r.id.isEmpty()) {
            bare[r.overlay][0] = std::max(1.0, frame);
            bare[r.overlay][1] = std::max(1.0, stall);
        }
        if (frame < 0) {
            std::printf("%-6s %-34s did not open\n", qPrintable(r.device), qPrintable(name));
            continue;
        }
        std::printf("%-6s %-34s %9.0f ms %7.1fx %10.0f ms %7.1fx%s\n", qPrintable(r.device), qPrintable(name), frame,
                    frame / bare[r.overlay][0], stall, stall / bare[r.overlay][1], stall > 100 ? "  over 100 ms" : "");
        std::fflush(stdout);
    }
    delete window;
    delete driver;
    return QuickTestSetup::finish(0) ? 1 : 0;
}
