// The splash picture read off the window's thread: drawn exactly as Qt's PNG
// reader has it drawn, and null (so that the program falls back to that reader)
// for any layout it does not read and for any damage.
#include "SplashPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QtTest>
#include <zlib.h>

namespace {

// One PNG chunk's four-byte type and its data, without the length and CRC around them, which
// chunkBytes adds back.
struct Chunk
{
    QByteArray type;
    QByteArray data;
};

// Four bytes with the most significant first, as PNG stores every length, side and CRC; 16 gives
// 00 00 00 10.
QByteArray bigEndian(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

QByteArray chunkBytes(const Chunk &c)
{
    const QByteArray body = c.type + c.data;
    // The CRC covers the type and data but not the length, as PNG requires. zlib's crc32 started
    // from 0 is PNG's CRC, so every rebuilt chunk carries a matching CRC and a damage case fails
    // on its layout alone.
    const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    return bigEndian(quint32(c.data.size())) + body + bigEndian(crc);
}

QList<Chunk> chunksOf(const QByteArray &png)
{
    QList<Chunk> out;
    // Starts after the 8-byte signature. Each chunk takes 12 bytes for length, type and CRC plus
    // its data, and the loop stops once fewer than 12 bytes remain.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        out.append({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + length;
    }
    return out;
}

QByteArray pngOf(const QList<Chunk> &chunks)
{
    // The PNG signature, then each chunk in list order.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    for (const Chunk &c : chunks)
        png += chunkBytes(c);
    return png;
}

// The IHDR body: width, height, bit depth, colour type, compression 0, filter 0 and interlace.
// Colour type 0 is grey, 2 RGB, 3 palette and 6 RGBA.
QByteArray ihdr(quint32 width, quint32 height, char depth, char colour, char interlace = 0)
{
    const char rest[5] = {depth, colour, 0, 0, interlace};
    return bigEndian(width) + bigEndian(height) + QByteArray(rest, 5);
}

// A PNG of raw rows (each led by its filter byte).
QByteArray pngOfRows(const QByteArray &header, const QByteArray &rows, const QList<Chunk> &extra = {})
{
    // IHDR goes first, then the extra chunks (PLTE, tRNS or an unknown one) ahead of the image
    // data, in the order PNG wants.
    QList<Chunk> chunks{Chunk{"IHDR", header}};
    chunks += extra;
    // qCompress puts the uncompressed size in four bytes ahead of a zlib stream. Dropping those
    // bytes leaves the zlib stream that IDAT holds.
    chunks.append(Chunk{"IDAT", qCompress(rows).mid(4)});
    chunks.append(Chunk{"IEND", {}});
    return pngOf(chunks);
}

QByteArray written(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(0); // Qt's default filters are chosen per row; all kinds appear
    // Every case built on this picture would be meaningless without it, so the whole run stops.
    if (!writer.write(image))
        qFatal("no PNG written");
    return png;
}

QImage noisy(int w, int h, QImage::Format format, bool someTransparent)
{
    QImage image(w, h, format);
    // The fixed seed writes the same pictures on every run, so a failure repeats.
    QRandomGenerator random(42);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // smooth areas (up, average, Paeth) beside noise (none, sub)
            const int base = (x * 7 + y * 3) & 0xff;
            // Columns with x % 9 below 4 take random red and the rest follow the gradient. For
            // example, x = 10 gives 1, which is random.
            const int n = x % 9 < 4 ? int(random.bounded(256)) : base;
            // With transparency, each pixel whose x + y is a multiple of 5 is fully clear. The
            // others take (x*13 + y) & 0xff, so pixel (1,1) gets alpha 14.
            const int alpha = someTransparent ? (x + y) % 5 == 0 ? 0 : (x * 13 + y) & 0xff : 255;
            image.setPixel(x, y, qRgba(n, base, (n + y) & 0xff, alpha));
        }
    return image;
}

// What the splash screen draws: the pixmap made of the picture, painted on its
// window (grey here, so that see-through pixels show).
QImage drawn(const QImage &picture)
{
    // Going through QPixmap and a painter compares what the screen shows. A picture held in
    // another format still matches if it looks the same.
    const QPixmap pixmap = QPixmap::fromImage(picture);
    QImage window(pixmap.size(), QImage::Format_RGB32);
    window.fill(QColor(0x80, 0x90, 0xa0));
    QPainter painter(&window);
    painter.drawPixmap(0, 0, pixmap);
    painter.end();
    return window;
}

// The reference picture is Qt's own PNG reader on the same bytes. The format is named, so the
// reader does not guess it from the content.
QImage readerPicture(const QByteArray &png)
{
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

} // namespace

class TestSplashPicture : public QObject
{
    Q_OBJECT

private slots:
    void drawnAsQtsReaderHasIt_data()
    {
        QTest::addColumn<QByteArray>("png");
        // This is the picture the program ships with, so a change in its layout is caught here.
        QFile splash(QStringLiteral(VESKO_TESTS_DIR "/../images/splash_desktop.png"));
        QVERIFY(splash.open(QIODevice::ReadOnly));
        QTest::newRow("the program's splash picture") << splash.readAll();
        // Odd sides (37 by 23) give rows whose byte count is not a multiple of 4.
        QTest::newRow("RGBA, some pixels see-through") << written(noisy(37, 23, QImage::Format_ARGB32, true));
        QTest::newRow("RGBA, all opaque") << written(noisy(64, 5, QImage::Format_ARGB32, false));
        QTest::newRow("RGB") << written(noisy(3, 40, QImage::Format_RGB32, false));
        QTest::newRow("one pixel") << written(noisy(1, 1, QImage::Format_ARGB32, true));
    }
    void drawnAsQtsReaderHasIt()
    {
        QFETCH(QByteArray, png);
        const QImage reference = readerPicture(png);
        QVERIFY(!reference.isNull());
        const QImage picture = SplashPicture::decodePng(png);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), reference.size());
        // Comparing the drawn results lets decodePng choose its own pixel format, as long as the
        // screen looks the same.
        QCOMPARE(drawn(picture), drawn(reference));
        // in the layout the pixmap keeps: it is not converted on the window's thread
        QCOMPARE(QPixmap::fromImage(picture).toImage().format(), picture.format());
    }

    void everyRowFilter()
    {
        // 2x3 RGB, one row per filter kind after the first: none, sub, up, average, Paeth
        const QByteArray pixels = QByteArray::fromHex("0a141e 283246"
                                                      "3c5064 78a0c8"
                                                      "102030 405060"
                                                      "ff0000 00ff00"
                                                      "123456 abcdef");
        QByteArray rows;
        const QByteArray row0 = pixels.mid(0, 6);
        rows += '\0' + row0;
        // sub
        QByteArray sub = pixels.mid(6, 6);
        // Sub subtracts the byte one pixel (3 bytes) to the left. Running from the end means each
        // left byte is still raw when it is subtracted, and the first pixel has no left neighbour.
        for (int i = 5; i >= 3; --i)
            sub[i] = char(uchar(sub[i]) - uchar(sub[i - 3]));
        rows += '\1' + sub;
        // up
        QByteArray up = pixels.mid(12, 6);
        for (int i = 0; i < 6; ++i)
            up[i] = char(uchar(up[i]) - uchar(pixels[6 + i]));
        rows += '\2' + up;
        // average
        QByteArray avg = pixels.mid(18, 6);
        for (int i = 0; i < 6; ++i) {
            const int left = i >= 3 ? uchar(pixels[18 + i - 3]) : 0;
            // Average subtracts the floor of (left + above) / 2, with left 0 for the first pixel.
            // For example, the first byte 0xff with 0x10 above gives 0xff - 8 = 0xf7.
            avg[i] = char(uchar(avg[i]) - ((left + uchar(pixels[12 + i])) >> 1));
        }
        rows += '\3' + avg;
        // Paeth
        QByteArray paeth = pixels.mid(24, 6);
        for (int i = 0; i < 6; ++i) {
            const int a = i >= 3 ? uchar(pixels[24 + i - 3]) : 0, b = uchar(pixels[18 + i]),
                      c = i >= 3 ? uchar(pixels[18 + i - 3]) : 0;
            const int p = a + b - c, pa = qAbs(p - a), pb = qAbs(p - b), pc = qAbs(p - c);
            // Paeth picks whichever of a, b and c is nearest p, with ties going to a and then to
            // b. For the first byte, a = 0, b = 0xff and c = 0 give p = 255 and pb = 0, so b is
            // chosen and 0x12 - 0xff wraps to 0x13.
            const int pr = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            paeth[i] = char(uchar(paeth[i]) - pr);
        }
        rows += '\4' + paeth;
        // Two pixels wide, five rows, 8 bits a sample, colour type 2 (RGB with no alpha).
        const QByteArray png = pngOfRows(ihdr(2, 5, 8, 2), rows);
        const QImage picture = SplashPicture::decodePng(png);
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 2; ++x) {
                const auto *p = reinterpret_cast<const uchar *>(pixels.constData()) + y * 6 + x * 3;
                QCOMPARE(picture.pixel(x, y), qRgb(p[0], p[1], p[2]));
            }
        // Qt's reader must agree too, which ties the hand-built filters to the standard.
        QCOMPARE(drawn(picture), drawn(readerPicture(png)));
    }

    void otherLayoutsAndDamageGiveNoPicture_data()
    {
        QTest::addColumn<QByteArray>("png");
        // Checking that the base decodes first means each null result below comes from its one
        // change.
        const QByteArray good = written(noisy(16, 8, QImage::Format_ARGB32, true));
        QVERIFY(!SplashPicture::decodePng(good).isNull());
        const QList<Chunk> chunks = chunksOf(good);
        // A 16x8 RGBA image's raw data: 8 rows of a filter byte plus 64 sample bytes, 520 zero
        // bytes in all.
        const QByteArray rgbaRows = QByteArray(8 * (1 + 16 * 4), '\0');

        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a PNG") << QByteArray("GIF89a........................");
        QTest::newRow("cut in the middle") << good.left(good.size() / 2);
        // Drops the 12-byte IEND chunk, which has no data.
        QTest::newRow("cut before the end chunk") << good.left(good.size() - 12);
        QByteArray badCrc = good;
        // This byte lies in the last four data bytes of the chunk before IEND, so that chunk's CRC
        // no longer matches.
        badCrc[good.size() - 20] = char(badCrc[good.size() - 20] ^ 0x40);
        QTest::newRow("a flipped bit") << badCrc;
        QByteArray longChunk = good;
        // Offset 8 is IHDR's length field, right after the signature. The new length promises far
        // more bytes than the file holds.
        qToBigEndian(quint32(0x7ffffff0), longChunk.data() + 8);
        QTest::newRow("a length past the end") << longChunk;
        // RGBA at 16 bits takes 8 bytes a pixel, so each row is 1 + 128 bytes.
        QTest::newRow("16 bits a sample") << pngOfRows(ihdr(16, 8, 16, 6), QByteArray(8 * (1 + 16 * 8), '\0'));
        // Each row is a filter byte plus 16 one-byte samples; the grey case below uses the same
        // size.
        QTest::newRow("palette") << pngOfRows(ihdr(16, 8, 8, 3), QByteArray(8 * 17, '\0'),
                                              {{"PLTE", QByteArray(3, '\0')}});
        QTest::newRow("grey") << pngOfRows(ihdr(16, 8, 8, 0), QByteArray(8 * 17, '\0'));
        QTest::newRow("interlaced") << pngOfRows(ihdr(16, 8, 8, 6, 1), rgbaRows);
        // RGB rows hold 48 bytes after the filter byte. A 6-byte tRNS names the one RGB colour to
        // be drawn transparent.
        QTest::newRow("a transparent colour") << pngOfRows(ihdr(16, 8, 8, 2), QByteArray(8 * (1 + 48), '\0'),
                                                           {{"tRNS", QByteArray(6, '\0')}});
        // An uppercase first letter marks a chunk as critical in PNG, so a reader that does not
        // know it must refuse the file.
        QTest::newRow("an unknown critical chunk") << pngOfRows(ihdr(16, 8, 8, 6), rgbaRows, {{"ZZZZ", "x"}});
        // Each side is 2^30, which is far beyond any picture, and the 520 bytes given do not fit
        // these sides either.
        QTest::newRow("huge sides") << pngOfRows(ihdr(0x40000000, 0x40000000, 8, 6), rgbaRows);
        QTest::newRow("no width") << pngOfRows(ihdr(0, 8, 8, 6), rgbaRows);
        // One byte fewer than the 520 the header calls for; the next row gives one byte more.
        QTest::newRow("rows short") << pngOfRows(ihdr(16, 8, 8, 6), rgbaRows.left(rgbaRows.size() - 1));
        QTest::newRow("rows over") << pngOfRows(ihdr(16, 8, 8, 6), rgbaRows + '\0');
        QByteArray badFilter = rgbaRows;
        // Byte 65 is the second row's filter byte. Filter kinds run from 0 to 4, so 5 is none of
        // them.
        badFilter[1 + 16 * 4] = 5;
        QTest::newRow("an unknown row filter") << pngOfRows(ihdr(16, 8, 8, 6), badFilter);
        QList<Chunk> noData = chunks;
        noData.removeIf([](const Chunk &c) { return c.type == "IDAT"; });
        QTest::newRow("no image data") << pngOf(noData);
        QList<Chunk> headerLate = chunks;
        // Puts IHDR behind the chunk that followed it.
        headerLate.move(0, 1);
        QTest::newRow("header not first") << pngOf(headerLate);
    }
    void otherLayoutsAndDamageGiveNoPicture()
    {
        QFETCH(QByteArray, png);
        // A null image is what sends the program back to Qt's reader.
        QVERIFY(SplashPicture::decodePng(png).isNull());
    }

    // a layout decodePng leaves alone (a palette) comes from Qt's reader
    void readsOtherLayoutsWithQtsReader()
    {
        // An 8-bit palette picture. Once written, decodePng must turn it away, and the test checks
        // that before reading it.
        QImage palette(12, 7, QImage::Format_Indexed8);
        palette.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0), qRgb(0, 255, 40)});
        for (int y = 0; y < palette.height(); ++y)
            for (int x = 0; x < palette.width(); ++x)
                palette.setPixel(x, y, uint((x + y) % 3));
        const QByteArray png = written(palette);
        QVERIFY(SplashPicture::decodePng(png).isNull());
        // read takes a file name, so the bytes go into a file inside a temporary folder that is
        // removed with dir.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("palette.png")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
        file.close();
        // read gives a picture for the file that decodePng refused.
        const QImage picture = SplashPicture::read(file.fileName());
        QVERIFY(!picture.isNull());
        QCOMPARE(drawn(picture), drawn(readerPicture(png)));
    }

    void readsFilesAndTellsAMissingOne()
    {
        QVERIFY(!SplashPicture::read(QStringLiteral(VESKO_TESTS_DIR "/../images/splash_desktop.png")).isNull());
        // A missing file gives a null image.
        QVERIFY(SplashPicture::read(QStringLiteral(VESKO_TESTS_DIR "/no-such-picture.png")).isNull());
    }
};

// The test needs a GUI application object, because QPixmap and painting on a pixmap require one.
QTEST_MAIN(TestSplashPicture)
#include "tst_splashpicture.moc"
