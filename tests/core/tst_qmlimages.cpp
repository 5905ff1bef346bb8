// Every picture the QML names as "qrc:/VESKO/images/...", and every icon the
// models and catalogues hand out at run time, is one of the files the build
// packs into the resources (images/*.svg, images/*.png), and every SVG there is
// plain SVG Tiny that the renderer reads.
#include "Catalogues.h"
#include "DashCatalogues.h"
#include "TestSupport.h"
#include "TheSensorConfig.h"
#include "VeskoSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QtTest>

class TstQmlImages : public QObject
{
    Q_OBJECT
private:
    // The project root, one folder above the tests directory; canonicalPath resolves the ".." and
    // gives an empty string if that folder does not exist.
    static QString sourceDir() { return QDir(TestSupport::testsDir() + QStringLiteral("/..")).canonicalPath(); }

private slots:
    void everyReferencedImageIsPacked()
    {
        const QString root = sourceDir();
        // Captures the part after qrc:/VESKO/ up to the first quote, whitespace or closing
        // parenthesis, so a url written inside "...", '...' or url(...) yields only images/....
        const QRegularExpression ref(QStringLiteral("qrc:/VESKO/(images/[^\"'\\s)]+)"));
        QSet<QString> referenced;
        QDirIterator it(root + QStringLiteral("/qml"), {QStringLiteral("*.qml"), QStringLiteral("*.js")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = ref.globalMatch(text); m.hasNext();) {
                const QString rel = m.next().captured(1);
                // a path prefix that a page completes with a number and an extension
                if (!rel.section(QLatin1Char('/'), -1).contains(QLatin1Char('.')))
                    continue;
                // Only complete file names are recorded; the set is checked below for the pictures
                // the shell must name.
                referenced.insert(rel);
                // The qrc path mirrors the source layout, so the file is looked for under the root
                // at the same relative path.
                QVERIFY2(QFile::exists(root + QLatin1Char('/') + rel),
                         qPrintable(rel + QStringLiteral(" named in ") + path + QStringLiteral(" is missing")));
                QVERIFY2(rel.endsWith(QLatin1String(".svg")) || rel.endsWith(QLatin1String(".png")),
                         qPrintable(rel + QStringLiteral(" is not a packed kind of file")));
                QVERIFY2(rel != QLatin1String("images/splash_desktop.png"),
                         "the desktop splash picture is not in the QML module");
            }
        }
        // These four must be among the references collected above, so a page that stops naming one
        // of them fails here.
        for (const QString &shell : {QStringLiteral("images/splash.svg"), QStringLiteral("images/OSTREL_LOGO.svg"),
                                     QStringLiteral("images/icons/dropPullIcon.svg"),
                                     QStringLiteral("images/icons/settings/wifi_white.svg")})
            QVERIFY2(referenced.contains(shell), qPrintable(shell));
        // The desktop splash must not be named by the QML, yet it must still exist on disk.
        QVERIFY(QFile::exists(root + QStringLiteral("/images/splash_desktop.png")));
    }

    // Sensor icons of the dash model (built-in and user sensors), the lap-timing
    // sensors, the lamp catalogue.
    void everyRunTimeIconIsPacked()
    {
        QStringList urls;
        VeskoSettings dash;
        // The settings are loaded from a zero-filled block of 28876 bytes, and their built-in and
        // user sensor lists supply the icons read below.
        QByteArray block(28876, '\0');
        dash.loadFromStruct(&block);
        for (const TheSensorConfig *s : dash.sensors() + dash.customSensors())
            urls << s->icon();
        for (const TheSensorConfig *s : Catalogues::createLapSensors(&dash))
            urls << s->icon();
        for (const QVariant &lamp : DashCatalogues::lampsInfo())
            urls << lamp.toMap().value(QStringLiteral("icon")).toString();
        int icons = 0;
        for (const QString &url : urls) {
            if (url.isEmpty())
                continue; // a lamp drawn without an icon
            QVERIFY2(url.startsWith(QLatin1String("qrc:/VESKO/images/")), qPrintable(url));
            // Strips the qrc:/VESKO/ prefix, so qrc:/VESKO/images/x.svg becomes images/x.svg,
            // which is then looked up under the source root.
            const QString rel = url.mid(int(qstrlen("qrc:/VESKO/")));
            QVERIFY2(rel.endsWith(QLatin1String(".svg")), qPrintable(rel));
            QVERIFY2(QFile::exists(sourceDir() + QLatin1Char('/') + rel), qPrintable(rel + QStringLiteral(" is missing")));
            ++icons;
        }
        // A floor on the count, so models that hand out few or no icons fail instead of passing
        // with nothing checked.
        QVERIFY(icons > 60);
    }

    void everySvgIsPlainTiny()
    {
        QDirIterator it(sourceDir() + QStringLiteral("/images"), {QStringLiteral("*.svg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        int count = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray svg = f.readAll();
            // Plain substring checks on the raw bytes: "filter" is caught anywhere, attribute
            // names and text included, not only as an element.
            for (const char *banned : {"<text", "<style", "filter", "<image", "<script"})
                QVERIFY2(!svg.contains(banned), qPrintable(path + QStringLiteral(": ") + QLatin1String(banned)));
            QSvgRenderer renderer(svg);
            QVERIFY2(renderer.isValid(), qPrintable(path));
            // An empty default size means the file gives the renderer no size to draw it at.
            QVERIFY2(!renderer.defaultSize().isEmpty(), qPrintable(path));
            ++count;
        }
        // A floor on the count, so an empty or wrong images folder does not pass unnoticed.
        QVERIFY(count > 10);
    }
};

QTEST_MAIN(TstQmlImages)
#include "tst_qmlimages.moc"
