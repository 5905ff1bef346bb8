#include "QmlRegistration.h"
#include "RunGuard.h"
#include "SplashPicture.h"
#include "SvgImages.h"
#include "Vesko.h"

#include <QApplication>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSplashScreen>
#include <memory>

int main(int argc, char *argv[])
{
    RunGuard &guard = RunGuard::global();

    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    qputenv("QT_QUICK_CONTROLS_BASIC_THEME", "Dark");
    auto app = std::make_unique<QApplication>(argc, argv);

    if (argc > 1)
        guard.setIncomingFilePath(argv[1]);
    if (!guard.startAsPrimary()) {
        app.reset();
        return 0;
    }

    QSplashScreen splash(QPixmap::fromImage(SplashPicture::read(QStringLiteral(":/images/splash_desktop.png"))));
    splash.show();
    app->processEvents();

    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vesko.local"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    setVeskoDefaultLocale();
    installQtTranslations();
    Vesko::readStoreAhead();

    int result = 0;
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        SvgImages::addProvider(&engine);
        registerVeskoQmlTypes();
        // The window's first frame shows only the splash screen: the kernel's stored
        // settings, device link and update check follow it, with the window's menu.
        Vesko::startAfterFirstFrame(true);
        engine.setInitialProperties({{QStringLiteral("homeAfterFirstFrame"), true}});
        engine.load(QUrl(QStringLiteral("qrc:/VESKO/qml/main.qml")));
        // The home screen follows the first frame; the render thread reports the
        // frame, the window's own thread loads the screen.
        if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0))) {
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window,
                [window] { QMetaObject::invokeMethod(window, "firstFrameShown"); },
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        }
        splash.close();
        result = app->exec();
    }
    return result;
}
