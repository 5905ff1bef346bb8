/*
 * Checks the firmware cache from outside: which file names its grammar accepts and what digest it
 * reads from them, how a version field becomes a number, how release-notes HTML loses anything
 * that would load from a host, and what store does when the target path is already taken. Every
 * check is data-driven: each *_data slot fills a table, and the slot of the same name runs once
 * per row, reading its columns with QFETCH.
 */
#include "FirmwareCache.h"
#include "TestSupport.h"
#include "UpdateService.h"

#include <QTemporaryDir>
#include <QtTest>

// The md5 field is a 32-character upper-case hexadecimal digest placed into every name; rows that
// keep it whole and are otherwise well formed expect expectedMd5 to return exactly it.
class TestFirmwareCache : public QObject
{
    Q_OBJECT
    const QString md5 = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

private slots:
    void nameGrammar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        // The accepted names show six underscore-separated fields ending in .bin: the kind, a
        // version led by a letter, a decimal size, a fourth field in varying shapes, the digest,
        // and a last field that may be empty, as in the pdm row.
        QTest::newRow("dash") << QStringLiteral("firmware_S1.20_512_2024.05.01_%1_vesko7.bin").arg(md5) << true;
        QTest::newRow("pdm test channel") << QStringLiteral("pdmFirmware_T0.95_64_01-05-2024_%1_.bin").arg(md5)
                                          << true;
        // From here each refused row breaks one rule while keeping the rest: the kind, the field
        // count, the version letter, the size digits, the digest's case or length, the extension,
        // or a slash, backslash, two dots in a row, space, line break or percent sign.
        QTest::newRow("unknown kind") << QStringLiteral("bootloader_S1.20_512_d_%1_a.bin").arg(md5) << false;
        QTest::newRow("five fields") << QStringLiteral("firmware_S1.20_512_%1_a.bin").arg(md5) << false;
        QTest::newRow("seven fields") << QStringLiteral("firmware_S1.20_512_d_%1_a_b.bin").arg(md5) << false;
        QTest::newRow("version without channel") << QStringLiteral("firmware_1.20_512_d_%1_a.bin").arg(md5) << false;
        QTest::newRow("size not decimal") << QStringLiteral("firmware_S1.20_5k_d_%1_a.bin").arg(md5) << false;
        QTest::newRow("digest lower case") << QStringLiteral("firmware_S1.20_512_d_%1_a.bin").arg(md5.toLower())
                                           << false;
        QTest::newRow("digest too short") << QStringLiteral("firmware_S1.20_512_d_%1_a.bin").arg(md5.left(31))
                                          << false;
        QTest::newRow("other extension") << QStringLiteral("firmware_S1.20_512_d_%1_a.exe").arg(md5) << false;
        QTest::newRow("slash") << QStringLiteral("firmware_S1.20_512_d_%1_a/b.bin").arg(md5) << false;
        QTest::newRow("backslash") << QStringLiteral("firmware_S1.20_512_d_%1_a\\b.bin").arg(md5) << false;
        QTest::newRow("dot dot") << QStringLiteral("firmware_S1.20_512_d_%1_..bin").arg(md5) << false;
        QTest::newRow("space") << QStringLiteral("firmware_S1.20_512_d_%1_a b.bin").arg(md5) << false;
        QTest::newRow("line break") << QStringLiteral("firmware_S1.20_512_d_%1_a.bin\n").arg(md5) << false;
        // arg fills only %1, the lowest-numbered placeholder, so %2F stays in the name as written.
        QTest::newRow("percent") << QStringLiteral("firmware_S1.20_512_d_%1_%2F.bin").arg(md5) << false;
    }

    void nameGrammar()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(FirmwareCache::isValidName(name), valid);
        // A refused name must also give an empty digest, so expectedMd5 yields a digest only for
        // names the grammar accepts.
        QCOMPARE(FirmwareCache::expectedMd5(name), valid ? md5 : QString());
    }

    void numericVersion_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<float>("value");
        // The number after the channel letter is read as a float: S1.20 gives 1.2; a lone letter
        // or Sx.yz gives 0.
        QTest::newRow("S1.20") << QStringLiteral("S1.20") << 1.2f;
        QTest::newRow("B0.95") << QStringLiteral("B0.95") << 0.95f;
        QTest::newRow("letter only") << QStringLiteral("S") << 0.0f;
        QTest::newRow("not a number") << QStringLiteral("Sx.yz") << 0.0f;
    }

    void numericVersion()
    {
        QFETCH(QString, field);
        QFETCH(float, value);
        // QCOMPARE compares floats fuzzily, so the parsed 1.20 matches 1.2f without exact bit
        // equality.
        QCOMPARE(FirmwareCache::numericVersion(field), value);
    }

    void releaseNotesFetchNothing_data()
    {
        // Each row pairs stored history HTML with what sanitizeHistoryHtml must return: markup
        // that loads nothing passes unchanged, Cyrillic text included; img, script and style go
        // with their contents, whatever their tag case; a background attribute and a style holding
        // a css url are dropped; a link is unwrapped to its text; a plain colour style stays.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing stored") << QString() << QString();
        QTest::newRow("plain markup stays") << QStringLiteral("<h2>История изменений</h2><ul><li><b>1.20</b></li></ul>")
                                            << QStringLiteral("<h2>История изменений</h2><ul><li><b>1.20</b></li></ul>");
        QTest::newRow("image") << QStringLiteral("a<IMG SRC='http://h/x.png' width=1>b") << QStringLiteral("ab");
        QTest::newRow("script and style") << QStringLiteral("a<script type=x>fetch('//h')</script><style>p{}</style>b")
                                          << QStringLiteral("ab");
        QTest::newRow("link unwrapped") << QStringLiteral("<a href=\"https://h/\">сайт</a>")
                                        << QStringLiteral("сайт");
        QTest::newRow("background attribute") << QStringLiteral("<table background=\"http://h/b.png\"><tr></tr></table>")
                                              << QStringLiteral("<table><tr></tr></table>");
        QTest::newRow("css url") << QStringLiteral("<p style=\"background-image:url(http://h/b.png)\">x</p>")
                                 << QStringLiteral("<p>x</p>");
        QTest::newRow("colour style stays") << QStringLiteral("<p style=\"color:red\">x</p>")
                                            << QStringLiteral("<p style=\"color:red\">x</p>");
    }

    void releaseNotesFetchNothing()
    {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        QCOMPARE(UpdateService::sanitizeHistoryHtml(html), shown);
    }

    void storesOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("stored");
        // kind names what already occupies the firmware's path before store runs; stored says
        // whether store must succeed over it.
        QTest::newRow("link to a file") << "link to a file" << true;
        QTest::newRow("FIFO") << "FIFO" << true;
        QTest::newRow("folder") << "folder" << false;
    }

    // A cached firmware file is written as a regular file of the cache: a link there
    // is replaced (its target stays as it was), a FIFO too; a folder is left alone.
    void storesOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, stored);
        // The link's target sits in a separate folder, so writing through the link would show
        // outside the cache.
        QTemporaryDir cacheDir, elsewhere;
        const FirmwareCache cache(cacheDir.path() + QLatin1Char('/'));
        const QString name = QStringLiteral("firmware_S1.20_512_2024.05.01_%1_vesko7.bin").arg(md5);
        const QString path = cache.pathOf(name);
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        if (kind == QLatin1String("link to a file")) {
            QFile t(target);
            // 14 is the length of the target's text, so a short write fails here rather than in
            // the later comparison.
            QVERIFY(t.open(QIODevice::WriteOnly) && t.write("someone else's") == 14);
            t.close();
            // Makes path a symbolic link pointing to target.
            QVERIFY(QFile::link(target, path));
        } else if (kind == QLatin1String("FIFO")) {
            QVERIFY(TestSupport::makeFifo(path));
        } else {
            // A folder at the very path where the file would go.
            QVERIFY(QDir().mkpath(path));
        }
        // why starts as Written, so the folder row proves that store itself set NotAFile.
        FileWrite::Result why = FileWrite::Written;
        QCOMPARE(cache.store(name, "image", &why), stored);
        const QFileInfo entry(path);
        if (stored) {
            // isFile follows links, so !isSymLink is what shows the link itself was replaced.
            QVERIFY(entry.isFile() && !entry.isSymLink());
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("image"));
        } else {
            QCOMPARE(why, FileWrite::NotAFile);
            QVERIFY(entry.isDir());
        }
        // The target must keep its own bytes, showing store did not write through the link.
        if (kind == QLatin1String("link to a file")) {
            QFile t(target);
            QVERIFY(t.open(QIODevice::ReadOnly));
            QCOMPARE(t.readAll(), QByteArray("someone else's"));
        }
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestFirmwareCache)
#include "tst_firmwarecache.moc"
