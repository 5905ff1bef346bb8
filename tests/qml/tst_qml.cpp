// Qt Quick Test runner: the VESKO module with the back-end types registered.
// Any QML warning (reference or type error, failed assignment) fails the run.
#include "QmlRegistration.h"
#include "VeskoSettings.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QtQuickTest>
#include <atomic>
#include <cstdio>

namespace {
std::atomic<int> g_qmlWarnings{0};
QtMessageHandler g_previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        const bool fromQml = (ctx.category && QByteArray(ctx.category).startsWith("qml"))
            || msg.contains(QLatin1String(".qml:")) || msg.contains(QLatin1String("qrc:/"));
        if (fromQml) {
            ++g_qmlWarnings;
            std::fprintf(stderr, "QML WARNING (fails the run): %s\n", qPrintable(msg));
        }
    }
    if (g_previous)
        g_previous(type, ctx, msg);
}
} // namespace

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
        qputenv("QT_QUICK_CONTROLS_BASIC_THEME", "Dark");
        QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
        QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
        QCoreApplication::setOrganizationDomain(QStringLiteral("vesko.local"));
        g_previous = qInstallMessageHandler(handler);
        setVeskoDefaultLocale();
        registerVeskoQmlTypes();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Qt Test replaces the message handler while test functions run, so the
        // engine's own warnings (reference and type errors, failed assignments)
        // are counted here as well.
        QObject::connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError> &warnings) {
            for (const QQmlError &w : warnings) {
                ++g_qmlWarnings;
                std::fprintf(stderr, "QML WARNING (fails the run): %s\n", qPrintable(w.toString()));
            }
        });
        // A dash settings model of its own for the model tests, loaded from a zero block.
        auto *dash = new VeskoSettings(engine);
        static QByteArray block(28876, '\0');
        dash->loadFromStruct(&block);
        engine->rootContext()->setContextProperty(QStringLiteral("testDashSettings"), dash);
    }
};

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    const int failed = quick_test_main_with_setup(argc, argv, "vesko", QUICK_TEST_SOURCE_DIR, &setup);
    if (g_qmlWarnings > 0) {
        std::fprintf(stderr, "%d QML warning(s) during the run\n", int(g_qmlWarnings));
        return failed ? failed : 1;
    }
    return failed;
}

#include "tst_qml.moc"
