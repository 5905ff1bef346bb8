/*
 * Prepares each Qt Quick Test run: applicationAvailable sets style, identity, locale and types
 * before any engine exists; qmlEngineAvailable adds imports, images and a test settings model to
 * each engine; finish turns counted QML warnings into a failed result. The count is fed both by
 * the message handler and by each engine's warnings signal.
 */
#include "QuickTestSetup.h"

#include "LayoutCheck.h"
#include "QmlLinkHelper.h"
#include "QmlRegistration.h"
#include "StepWatchdog.h"
#include "SvgImages.h"
#include "TestInstance.h"
#include "VeskoSettings.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <atomic>
#include <cstdio>

namespace {
// Atomic, since Qt may call the message handler from any thread.
std::atomic<int> g_qmlWarnings{0};
QtMessageHandler g_previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        // A message counts as from QML by its logging category or by a QML or resource file
        // location in its text.
        const bool fromQml = (ctx.category && QByteArray(ctx.category).startsWith("qml"))
            || msg.contains(QLatin1String(".qml:")) || msg.contains(QLatin1String("qrc:/"));
        if (fromQml) {
            ++g_qmlWarnings;
            std::fprintf(stderr, "QML WARNING (fails the run): %s\n", qPrintable(msg));
        }
    }
    // Chained, so messages still reach the handler that was in place before.
    if (g_previous)
        g_previous(type, ctx, msg);
}
} // namespace

void QuickTestSetup::applicationAvailable()
{
    // Set before any engine loads Qt Quick Controls, which read the style from the environment.
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    qputenv("QT_QUICK_CONTROLS_BASIC_THEME", "Dark");
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vesko.local"));
    g_previous = qInstallMessageHandler(handler);
    if (primary && !startAsTestPrimary())
        std::fprintf(stderr, "another instance holds the instance key: the kernel gets no device link\n");
    setVeskoDefaultLocale();
    installQtTranslations();
    registerVeskoQmlTypes();
    // Each factory runs once per engine, so each engine gets its own helpers, and the watchdog
    // gets the engine it must interrupt.
    qmlRegisterSingletonType<QmlLinkHelper>("VeskoTest", 1, 0, "LinkTest",
                                            [](QQmlEngine *, QJSEngine *) { return new QmlLinkHelper; });
    qmlRegisterSingletonType<LayoutCheck>("VeskoTest", 1, 0, "LayoutCheck",
                                          [](QQmlEngine *, QJSEngine *) { return new LayoutCheck; });
    qmlRegisterSingletonType<StepWatchdog>("VeskoTest", 1, 0, "StepWatchdog",
                                           [](QQmlEngine *, QJSEngine *js) { return new StepWatchdog(js); });
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    engine->addImportPath(QStringLiteral("qrc:/"));
    SvgImages::addProvider(engine);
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
    // Static, so the zero block outlives this call and is shared by every engine.
    static QByteArray block(28876, '\0');
    dash->loadFromStruct(&block);
    engine->rootContext()->setContextProperty(QStringLiteral("testDashSettings"), dash);
}

int QuickTestSetup::finish(int failed)
{
    if (g_qmlWarnings > 0) {
        std::fprintf(stderr, "%d QML warning(s) during the run\n", int(g_qmlWarnings));
        // No failed tests but any QML warning still gives 1; an existing failure count is kept.
        return failed ? failed : 1;
    }
    return failed;
}
