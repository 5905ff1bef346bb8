// The SVG image provider draws a resource's picture as Qt's own SVG reader draws
// it for an Image of the same sourceSize: the same size and the same pixels.
#include "SvgImages.h"
#include "TestSupport.h"

#include <QImageReader>
#include <QtTest>

class TstSvgImages : public QObject
{
    Q_OBJECT
private slots:
    void samePictureAsTheReader_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("drawn");
        const QString splash = QStringLiteral("qrc:/VESKO/images/splash.svg"); // 400 x 400
        const QString logo = QStringLiteral("qrc:/VESKO/images/OSTREL_LOGO.svg"); // 640 x 160
        // the splash screen asks for a quarter of the content area's width
        QTest::newRow("splash, width of a 1280 window") << splash << QSize(301, 0) << QSize(301, 301);
        QTest::newRow("splash, width of a 960 window") << splash << QSize(221, 0) << QSize(221, 221);
        QTest::newRow("splash, no size asked") << splash << QSize() << QSize(400, 400);
        QTest::newRow("logo, width only") << logo << QSize(301, 0) << QSize(301, 75);
        QTest::newRow("logo, height only") << logo << QSize(0, 45) << QSize(180, 45);
        QTest::newRow("logo, both sides") << logo << QSize(200, 90) << QSize(200, 90);
        QTest::newRow("logo, resource path") << QStringLiteral(":/VESKO/images/OSTREL_LOGO.svg") << QSize(100, 0)
                                             << QSize(100, 25);
    }
    void samePictureAsTheReader()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(QSize, drawn);
        QSize size;
        const QImage image = SvgImages::render(id, &size, requested);
        QCOMPARE(image.size(), drawn);
        QCOMPARE(size, drawn);

        QImageReader reader(id.startsWith(QLatin1String("qrc:")) ? id.mid(3) : id);
        reader.setScaledSize(drawn);
        QImage expected = reader.read();
        QVERIFY2(!expected.isNull(), qPrintable(reader.errorString()));
        expected = expected.convertToFormat(image.format());
        QCOMPARE(image, expected);
    }

    // Only SVG pictures of the program's resources are drawn, and none larger than
    // Qt's reader would make.
    void nothingDrawn_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        const QString splash = QStringLiteral("qrc:/VESKO/images/splash.svg");
        QTest::newRow("missing picture") << QStringLiteral("qrc:/VESKO/images/none.svg") << QSize(100, 0);
        QTest::newRow("not an SVG") << QStringLiteral("qrc:/images/splash_desktop.png") << QSize(100, 0);
        QTest::newRow("SVG outside the resources")
            << TestSupport::testsDir() + QStringLiteral("/../images/splash.svg") << QSize(100, 0);
        QTest::newRow("empty") << QString() << QSize(100, 0);
        QTest::newRow("beyond the reader's limit") << splash << QSize(20000, 0);
    }
    void nothingDrawn()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QSize size(-7, -7);
        QVERIFY(SvgImages::render(id, &size, requested).isNull());
        QCOMPARE(size, QSize(-7, -7));
    }
};

QTEST_MAIN(TstSvgImages)
#include "tst_svgimages.moc"
