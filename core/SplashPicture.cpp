#include "SplashPicture.h"

#include <QFile>
#include <QImageReader>
#include <QRgb>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <zlib.h>

namespace {

constexpr int MaxSide = 4096;

quint32 bigEndian32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Undoes the filter of one row (its filter byte first) in place, against the row
// above it (null for the first row); false for an unknown filter.
bool unfilterRow(uchar *row, const uchar *prior, int rowBytes, int pixelBytes)
{
    const int filter = row[0];
    uchar *px = row + 1;
    switch (filter) {
    case 0:
        break;
    case 1:
        for (int i = pixelBytes; i < rowBytes; ++i)
            px[i] = uchar(px[i] + px[i - pixelBytes]);
        break;
    case 2:
        if (prior)
            for (int i = 0; i < rowBytes; ++i)
                px[i] = uchar(px[i] + prior[i]);
        break;
    case 3:
        for (int i = 0; i < rowBytes; ++i) {
            const int left = i >= pixelBytes ? px[i - pixelBytes] : 0;
            const int up = prior ? prior[i] : 0;
            px[i] = uchar(px[i] + ((left + up) >> 1));
        }
        break;
    case 4:
        for (int i = 0; i < rowBytes; ++i) {
            const int left = i >= pixelBytes ? px[i - pixelBytes] : 0;
            const int up = prior ? prior[i] : 0;
            const int upLeft = prior && i >= pixelBytes ? prior[i - pixelBytes] : 0;
            px[i] = uchar(px[i] + paeth(left, up, upLeft));
        }
        break;
    default:
        return false;
    }
    return true;
}

// Inflates exactly `size` bytes to `out`; false when the stream ends early or fails.
bool inflateExactly(z_stream &z, uchar *out, qsizetype size)
{
    z.next_out = out;
    z.avail_out = uInt(size);
    while (z.avail_out > 0) {
        const int result = inflate(&z, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            return z.avail_out == 0;
        if (result != Z_OK)
            return false;
    }
    return true;
}

} // namespace

QImage SplashPicture::decodePng(QByteArrayView png)
{
    static constexpr uchar Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto *p = reinterpret_cast<const uchar *>(png.data());
    const qsizetype size = png.size();
    if (size < 8 || std::memcmp(p, Signature, 8) != 0)
        return {};

    int width = 0, height = 0, pixelBytes = 0;
    QByteArray compressed;
    bool ended = false;
    for (qsizetype at = 8; at < size && !ended;) {
        if (size - at < 12)
            return {};
        const quint32 length = bigEndian32(p + at);
        if (length > quint32(size - at - 12))
            return {};
        const uchar *type = p + at + 4;
        const uchar *data = type + 4;
        const quint32 crc = bigEndian32(data + length);
        if (quint32(crc32(crc32(0L, Z_NULL, 0), type, uInt(length + 4))) != crc)
            return {};
        const bool first = at == 8;
        at += 12 + qsizetype(length);

        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (!first || length != 13)
                return {};
            width = int(qMin<quint32>(bigEndian32(data), MaxSide + 1));
            height = int(qMin<quint32>(bigEndian32(data + 4), MaxSide + 1));
            const int depth = data[8], colour = data[9];
            // compression, filter method, interlacing
            if (width < 1 || width > MaxSide || height < 1 || height > MaxSide || depth != 8 || data[10] != 0
                || data[11] != 0 || data[12] != 0)
                return {};
            if (colour == 6)
                pixelBytes = 4;
            else if (colour == 2)
                pixelBytes = 3;
            else
                return {};
        } else if (first) {
            return {};
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            compressed.append(reinterpret_cast<const char *>(data), qsizetype(length));
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            return {}; // a transparent colour
        } else if ((type[0] & 0x20) == 0 && std::memcmp(type, "PLTE", 4) != 0) {
            return {}; // a chunk a reader must understand
        }
    }
    if (!ended || compressed.isEmpty())
        return {};

    // Row by row, straight into the picture: the inflated rows are never all in
    // memory at once.
    const int rowBytes = width * pixelBytes;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    QByteArray rows(2 * (rowBytes + 1), Qt::Uninitialized);
    uchar *row = reinterpret_cast<uchar *>(rows.data());
    uchar *prior = row + rowBytes + 1;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef *>(compressed.data());
    z.avail_in = uInt(compressed.size());
    bool opaque = true;
    bool whole = true;
    for (int y = 0; y < height && whole; ++y) {
        whole = inflateExactly(z, row, rowBytes + 1) && unfilterRow(row, y > 0 ? prior + 1 : nullptr, rowBytes, pixelBytes);
        if (!whole)
            break;
        const uchar *px = row + 1;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        if (pixelBytes == 3) {
            for (int x = 0; x < width; ++x, px += 3)
                out[x] = qRgb(px[0], px[1], px[2]);
        } else {
            for (int x = 0; x < width; ++x, px += 4) {
                opaque = opaque && px[3] == 0xff;
                out[x] = qPremultiply(qRgba(px[0], px[1], px[2], px[3]));
            }
        }
        std::swap(row, prior);
    }
    // and nothing after the last row
    uchar spare;
    whole = whole && !inflateExactly(z, &spare, 1) && z.avail_out == 1 && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole)
        return {};
    // Drawn as the splash screen draws a pixmap: opaque pictures as RGB32 (the same
    // bits), the others premultiplied.
    if (opaque)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

QImage SplashPicture::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024)
        return {};
    QImage picture = decodePng(file.readAll());
    if (picture.isNull()) {
        // Another layout: read as the PNG it is. A reader left to find the format
        // itself first asks every image-format plugin, loading them all (and the
        // libraries they use).
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        picture = reader.read();
    }
    return picture;
}
