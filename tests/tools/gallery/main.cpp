// Control gallery: shows the VESKO controls and frames in their states.
// Usage: gallery [--page N]   (N from 1; see Gallery.qml for the pages)
#include "QmlRegistration.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>

int main(int argc, char *argv[])
{
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    qputenv("QT_QUICK_CONTROLS_BASIC_THEME", "Dark");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VeskoGallery"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    setVeskoDefaultLocale();

    int page = 1;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--page"));
    if (at >= 0 && at + 1 < args.size())
        page = args.at(at + 1).toInt();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    registerVeskoQmlTypes();
    engine.rootContext()->setContextProperty(QStringLiteral("galleryPage"), page);
    engine.load(QUrl(QStringLiteral("qrc:/gallery/Gallery.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
