// Transliteration, text fields, little-endian access, the endpoints guard and why a
// file write failed.
#include "ByteIo.h"
#include "Endpoints.h"
#include "FileWrite.h"
#include "TestSupport.h"
#include "Tools.h"

#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>
#include <optional>

// Qt Test runs these private slots in declaration order, and each slot ending in _data supplies
// the rows for the slot of the same name without that suffix.
class TstTools : public QObject
{
    Q_OBJECT
private slots:
    void transliterate_data();
    void transliterate();
    void transliterateFromManyThreads();
    void utf8Field_data();
    void utf8Field();
    void littleEndian();
    void endpoints_data();
    void endpoints();
    void endpointsFromEnvironment();
    void writeFailureCause_data();
    void writeFailureCause();
};

// Each row must match Tools::transliterate exactly, letter case included. For example, "Щётка"
// gives "SHH" for Щ, "yo" for ё, then "tka". Both hard and soft signs become apostrophes, text
// with no Cyrillic passes unchanged, and empty input gives empty output.
void TstTools::transliterate_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("Температура") << QStringLiteral("Температура") << QStringLiteral("Temperatyra");
    QTest::newRow("Щётка") << QStringLiteral("Щётка") << QStringLiteral("SHHyotka");
    QTest::newRow("Обороты двигателя") << QStringLiteral("Обороты двигателя") << QStringLiteral("Oboroti dvigatelja"); // ы gives i by the table
    QTest::newRow("latin e diaeresis") << QStringLiteral("ë") << QStringLiteral("yo");
    QTest::newRow("capital YO") << QStringLiteral("Ё") << QStringLiteral("YO");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("Давление масла") << QStringLiteral("Давление масла") << QStringLiteral("Davlenie masla");
    QTest::newRow("Ёж") << QStringLiteral("Ёж") << QStringLiteral("YOzh");
    QTest::newRow("no Russian") << QStringLiteral("RPM 1-2") << QStringLiteral("RPM 1-2");
    QTest::newRow("hard and soft signs") << QStringLiteral("ЪъЬь") << QStringLiteral("''''");
    // The two adjacent literals join into one expected string. Capital Я gives JA and small я
    // gives ja, so the case of a multi-letter result follows the source letter.
    QTest::newRow("whole alphabet")
        << QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЫЭЮЯ абвгдежзийклмнопрстуфхцчшщыэюя")
        << QStringLiteral("ABVGDEZHZIYKLMNOPRSTUFHCCHSHSHHIEJUJA abvgdezhziyklmnoprstyfhcchshshhieju" "ja");
    QTest::newRow("other scripts pass") << QStringLiteral("Ω中") << QStringLiteral("Ω中");
}

void TstTools::transliterate()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(Tools::transliterate(in), out);
}

// The 64 ints only count the jobs. blockingMapped runs the lambda on the global thread pool and
// waits for all of them, so concurrent calls must each give the single-thread result.
void TstTools::transliterateFromManyThreads()
{
    QList<int> jobs(64);
    const auto results = QtConcurrent::blockingMapped(jobs, [](int) {
        return Tools::transliterate(QStringLiteral("Давление масла"));
    });
    for (const QString &r : results)
        QCOMPARE(r, QStringLiteral("Davlenie masla"));
}

void TstTools::utf8Field_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    // The expected field is the whole field after writing over 0xAA bytes, and only its first
    // width bytes are compared. For "Oil" at width 24, that is 3 text bytes, a NUL, then 20 old
    // 0xAA bytes.
    QTest::addColumn<QByteArray>("expected"); // the whole field after writing over 0xAA bytes

    const QByteArray old24(24, char(0xAA));
    const QByteArray old32(32, char(0xAA));
    QTest::newRow("ascii short") << 24 << "Oil" << (QByteArray("Oil") + '\0' + old24.mid(4));
    QTest::newRow("empty over old content") << 24 << "" << (QByteArray(1, '\0') + old24.mid(1));
    // At most width - 1 text bytes are kept and a NUL always follows. 23 'a' plus the NUL fill 24
    // bytes exactly, and 24 'b' lose one byte.
    QTest::newRow("ascii exactly 23") << 24 << QString(23, 'a') << (QByteArray(23, 'a') + '\0');
    QTest::newRow("ascii 24 cut to 23") << 24 << QString(24, 'b') << (QByteArray(23, 'b') + '\0');
    // 16 Cyrillic letters = 32 bytes; cut at 31 falls inside a letter, so 30 bytes stay.
    const QString cyr16 = QStringLiteral("ДавлениеМаслаааа");
    // At width 32 the limit is 31 bytes, which falls inside the 16th two-byte letter. So 15
    // letters (30 bytes) stay, the NUL goes at 30, and the 0xAA bytes stay from 31 on. At width
    // 24, 11 letters (22 bytes) stay.
    QTest::newRow("cyrillic cut on boundary 32") << 32 << cyr16 << (cyr16.toUtf8().left(30) + '\0' + old32.mid(31));
    QTest::newRow("cyrillic cut on boundary 24") << 24 << cyr16 << (cyr16.toUtf8().left(22) + '\0' + old24.mid(23));
    // 20 ASCII + a 4-byte character: 24 bytes, cut at 23 lands inside it, so 20 stay.
    const QString four = QString(20, 'x') + QString::fromUcs4(U"\U0001F600");
    QTest::newRow("4-byte char at the boundary") << 24 << four
                                                 << (QByteArray(20, 'x') + '\0' + old24.mid(21));
    // 19 bytes plus a 4-byte character make exactly 23 bytes, so nothing is cut, the NUL lands at
    // 23 and no old byte remains.
    const QString fits = QString(19, 'x') + QString::fromUcs4(U"\U0001F600");
    QTest::newRow("4-byte char that fits") << 24 << fits << (fits.toUtf8() + '\0' + old24.mid(24));
}

void TstTools::utf8Field()
{
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    // The field starts at offset 4 with 4 guard bytes on each side. The next checks prove the
    // write touches nothing outside [4, 4 + width).
    QByteArray block(width + 8, char(0xAA));
    ByteIo::writeUtf8Field(block, 4, width, text);
    QCOMPARE(block.left(4), QByteArray(4, char(0xAA)));
    QCOMPARE(block.mid(4, width).toHex(' '), expected.left(width).toHex(' '));
    QCOMPARE(block.mid(4 + width), QByteArray(4, char(0xAA)));
    const QString back = ByteIo::readUtf8Field(block, 4, width);
    // The read-back must be a prefix of the written text and shorter than width bytes, because the
    // NUL takes one byte.
    QVERIFY(text.startsWith(back));
    QVERIFY(back.toUtf8().size() < width);
}

// Values are stored least significant byte first, at odd offsets. 0xA1B2C3D4 at offset 1 reads as
// d4 c3 b2 a1. -10 as a 16-bit value is 0xFFF6, stored as f6 ff, and reads back as 0xFFF6 unsigned
// or -10 signed.
void TstTools::littleEndian()
{
    QByteArray b(16, '\0');
    ByteIo::setU32(b, 1, 0xA1B2C3D4);
    ByteIo::setI16(b, 5, -10);
    ByteIo::setF32(b, 9, 1.5f);
    QCOMPARE(b.mid(1, 4).toHex(), QByteArray("d4c3b2a1"));
    QCOMPARE(b.mid(5, 2).toHex(), QByteArray("f6ff"));
    QCOMPARE(ByteIo::u16(b, 5), uint16_t(0xFFF6));
    QCOMPARE(ByteIo::i16(b, 5), int16_t(-10));
    QCOMPARE(ByteIo::u32(b, 1), 0xA1B2C3D4u);
    QCOMPARE(ByteIo::f32(b, 9), 1.5f);
}

void TstTools::endpoints_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("loopback");
    QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
    QTest::newRow("127.3.2.1") << "127.3.2.1" << true;
    QTest::newRow("::1") << "::1" << true;
    QTest::newRow("[::1]") << "[::1]" << true;
    QTest::newRow("localhost") << "localhost" << true;
    QTest::newRow("access point (the default device host)") << QString::fromLatin1(Endpoints::DefaultDeviceHost) << false;
    QTest::newRow("name") << "updates.vesko.invalid" << false;
    QTest::newRow("empty") << "" << false;
}

void TstTools::endpoints()
{
    QFETCH(QString, host);
    QFETCH(bool, loopback);
    QCOMPARE(Endpoints::isLoopbackHost(host), loopback);
    // With loopbackOnly set, allowHost follows isLoopbackHost. With it cleared, every host in the
    // table is allowed, the empty one included.
    Endpoints e;
    e.loopbackOnly = true;
    QCOMPARE(e.allowHost(host), loopback);
    e.loopbackOnly = false;
    QVERIFY(e.allowHost(host));
}

void TstTools::endpointsFromEnvironment()
{
    // run_isolated.sh sets loopback endpoints for every test.
    const Endpoints &e = Endpoints::get();
    QVERIFY(e.loopbackOnly);
    QVERIFY(e.deviceAllowed());
    QVERIFY(e.allowUrl(e.updateServerUrl(QStringLiteral("app.php?ping"))));

    // These variables stay set for the rest of the process, so slots after this one see the
    // reloaded endpoints. The default device host is not loopback by the endpoints rows, and
    // deviceAllowed is expected false for it.
    qputenv("VESKO_DEVICE_HOST", Endpoints::DefaultDeviceHost);
    qputenv("VESKO_DEVICE_PORT", "2230");
    qputenv("VESKO_UPDATE_URL", "http://127.0.0.1:8080/base");
    Endpoints::reload();
    QCOMPARE(Endpoints::get().devicePort, quint16(2230));
    QVERIFY(!Endpoints::get().deviceAllowed());
    // The base path and the relative name are joined with one slash: ".../base" plus
    // "app.php?ping" gives ".../base/app.php?ping".
    QCOMPARE(Endpoints::get().updateServerUrl(QStringLiteral("app.php?ping")).toString(),
             QStringLiteral("http://127.0.0.1:8080/base/app.php?ping"));
    const QUrl page = Endpoints::get().deviceHttpUrl(QStringLiteral("getData.htm"));
    QCOMPARE(page.host(), QString::fromLatin1(Endpoints::DefaultDeviceHost));
    QCOMPARE(page.path(), QStringLiteral("/getData.htm"));
}

void TstTools::writeFailureCause_data()
{
    // The kind picks what to provoke. "ok" is a plain write, "nofolder" targets a folder that does
    // not exist, and "limit" caps file size at 4096 bytes, below the 64 KiB data.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("result");
    QTest::newRow("written") << "ok" << int(FileWrite::Written);
    QTest::newRow("no such folder") << "nofolder" << int(FileWrite::CannotCreate);
    QTest::newRow("file larger than allowed") << "limit" << int(FileWrite::NoRoom);
}

// The whole-file write: all or nothing, and a file that does not fit is told apart
// from one that cannot be created.
void TstTools::writeFailureCause()
{
    QFETCH(QString, kind);
    QFETCH(int, result);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("settings.vesko7"));
    // The file is seeded with "previous", so a failed write can be seen to leave the old content
    // in place.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    if (kind == QLatin1String("nofolder"))
        path = dir.filePath(QStringLiteral("gone/settings.vesko7"));
    const QByteArray data(64 * 1024, 'd');
    FileWrite::Result r;
    {
        // The optional cap lives in its own block, so it exists only around writeWhole and is
        // destroyed before the file is read back.
        std::optional<TestSupport::FileSizeCap> cap;
        if (kind == QLatin1String("limit"))
            QVERIFY(cap.emplace(4096).active());
        r = FileWrite::writeWhole(path, data);
    }
    QCOMPARE(int(r), result);
    QFile f(dir.filePath(QStringLiteral("settings.vesko7")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), kind == QLatin1String("ok") ? data : QByteArray("previous"));
    // Listing hidden files too, only the target may remain, so a failed or finished write leaves
    // no other file in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.vesko7")});

    // A device that is always full: ENOSPC, whether buffered or not.
    for (const QIODevice::OpenMode mode : {QIODevice::OpenMode(QIODevice::WriteOnly), QIODevice::WriteOnly | QIODevice::Unbuffered}) {
        QFile full(QStringLiteral("/dev/full"));
        // QSKIP ends the whole row where /dev/full cannot be opened.
        if (!full.open(mode))
            QSKIP("no /dev/full");
        FileWrite::Result why = FileWrite::Written;
        // With buffering, writeAll can succeed into the buffer and only flush fails, leaving why
        // as Written. In that case failure(full) is asked for the cause, which must still be
        // NoRoom.
        const bool ok = FileWrite::writeAll(full, data.constData(), 100, &why) && full.flush();
        QVERIFY(!ok);
        if (why == FileWrite::Written)
            why = FileWrite::failure(full);
        QCOMPARE(int(why), int(FileWrite::NoRoom));
    }
}

// The main runs without a GUI application, since none of these slots needs one.
QTEST_GUILESS_MAIN(TstTools)
#include "tst_tools.moc"
