// Start-up of the program's main window against a bare Qt Quick window, in
// the same run: the time from the start of a process to the first frame of
// its window, and the peak memory (VmHWM) at that moment. Each figure is the
// median of several starts of this program as a child process.
//
// usage: bench_startup [rounds]   (default 5; offscreen unless QT_QPA_PLATFORM is set)
#include "QmlRegistration.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <unistd.h>
#include <cstdio>
#include <vector>

namespace {

long peakMemoryKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Prints "FRAME <peak kB>" at the first frame of the window and ends.
void reportFirstFrame(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        std::printf("FRAME %ld\n", peakMemoryKb());
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }, Qt::SingleShotConnection);
}

int runBare(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { visible: true; width: 900; height: 562; color: \"black\" }");
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 2;
    reportFirstFrame(window);
    return app.exec();
}

int runMain(int argc, char **argv)
{
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    qputenv("QT_QUICK_CONTROLS_BASIC_THEME", "Dark");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vesko.local"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    registerVeskoQmlTypes();
    engine.load(QUrl(QStringLiteral("qrc:/VESKO/qml/main.qml")));
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 2;
    reportFirstFrame(window);
    return app.exec();
}

struct Sample {
    double ms = -1;
    long peakKb = -1;
};

Sample startChild(const QString &program, const QString &kind, const QProcessEnvironment &env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    child.start(program, {QStringLiteral("--child"), kind});
    Sample s;
    QByteArray out;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        if (!child.waitForReadyRead(30000) && child.bytesAvailable() == 0)
            break;
        out += child.readAllStandardOutput();
        const int at = out.indexOf("FRAME ");
        if (at >= 0 && out.indexOf('\n', at) > at) {
            s.ms = clock.nsecsElapsed() / 1e6;
            s.peakKb = out.mid(at + 6, out.indexOf('\n', at) - at - 6).trimmed().toLong();
            break;
        }
    }
    child.waitForFinished(30000);
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
    }
    return s;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return QByteArray(argv[2]) == "bare" ? runBare(argc, argv) : runMain(argc, argv);

    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // a settings store of its own, and a device that is never reached
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("VESKO_LOOPBACK_ONLY"), QStringLiteral("1"));
    env.insert(QStringLiteral("VESKO_DEVICE_HOST"), QStringLiteral("127.0.0.1"));
    env.insert(QStringLiteral("VESKO_DEVICE_PORT"), QStringLiteral("9"));
    env.insert(QStringLiteral("VESKO_DEVICE_HTTP_PORT"), QStringLiteral("9"));
    env.insert(QStringLiteral("VESKO_UPDATE_URL"), QStringLiteral("http://127.0.0.1:9/"));
    env.insert(QStringLiteral("VESKO_INSTANCE_KEY"), QStringLiteral("bench-startup-") + QString::number(getpid()));

    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> bareMs, mainMs, bareKb, mainKb;
    for (int i = 0; i < rounds; ++i) {
        const Sample b = startChild(self, QStringLiteral("bare"), env);
        const Sample m = startChild(self, QStringLiteral("main"), env);
        if (b.ms < 0 || m.ms < 0) {
            std::fprintf(stderr, "round %d: a window showed no frame\n", i + 1);
            return 1;
        }
        bareMs.push_back(b.ms);
        mainMs.push_back(m.ms);
        bareKb.push_back(double(b.peakKb));
        mainKb.push_back(double(m.peakKb));
    }
    const double bt = median(bareMs), mt = median(mainMs), bk = median(bareKb), mk = median(mainKb);
    std::printf("rounds: %d (median of each)\n", rounds);
    std::printf("first frame: bare Qt Quick window %.1f ms, main window %.1f ms, ratio %.2f\n", bt, mt, mt / bt);
    std::printf("peak memory: bare %.1f MiB, main window %.1f MiB, ratio %.2f\n", bk / 1024, mk / 1024, mk / bk);
    return 0;
}
