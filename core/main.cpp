#include "QmlRegistration.h"

#include <QApplication>
#include <QLocale>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    qputenv("QT_QUICK_CONTROLS_BASIC_THEME", "Dark");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vesko"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vesko.local"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    QLocale::setDefault(QLocale(QLocale::C));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    registerVeskoQmlTypes();
    engine.load(QUrl(QStringLiteral("qrc:/VESKO/qml/main.qml")));
    return app.exec();
}
