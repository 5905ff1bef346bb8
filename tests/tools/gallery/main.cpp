// Control gallery: shows the VESKO controls and frames in their states.
// Usage: gallery [--page N] [--size WxH]   (N from 1; see Gallery.qml for the pages)
#include "QmlRegistration.h"

#include <QApplication>
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>

int main(int argc, char *argv[])
{
    // Set before the application object exists, so the controls the view loads use the Basic style
    // in its dark theme.
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    qputenv("QT_QUICK_CONTROLS_BASIC_THEME", "Dark");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VeskoGallery"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesko"));
    // Uses the C locale as the default, so numbers the controls format don't follow the host
    // machine's locale.
    QLocale::setDefault(QLocale(QLocale::C));

    int page = 1;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--page"));
    // A "--page" with no value after it leaves page 1, and a non-numeric value gives 0.
    if (at >= 0 && at + 1 < args.size())
        page = args.at(at + 1).toInt();
    QSize size(1280, 800);
    const qsizetype sizeAt = args.indexOf(QStringLiteral("--size"));
    if (sizeAt >= 0 && sizeAt + 1 < args.size()) {
        const QStringList wh = args.at(sizeAt + 1).split(QLatin1Char('x'));
        // "--size 1024x600" splits into "1024" and "600". Unless there are exactly two parts and
        // both parse above zero, the size stays 1280x800.
        if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
            size = QSize(wh[0].toInt(), wh[1].toInt());
    }

    registerVeskoQmlTypes();
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    // Set before setSource, so Gallery.qml sees galleryPage on its first evaluation.
    view.rootContext()->setContextProperty(QStringLiteral("galleryPage"), page);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setTitle(QStringLiteral("Vesko gallery"));
    view.resize(size);
    view.setSource(QUrl(QStringLiteral("qrc:/gallery/Gallery.qml")));
    // If the source fails to load, the program exits with 1 before any window is shown.
    if (view.status() != QQuickView::Ready)
        return 1;
    view.show();
    return app.exec();
}
