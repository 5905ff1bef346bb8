/*
 * Wraps zlib. gzipCompress deflates its input in 32 KB slices into a gzip stream. Both
 * decompressors share one inflate loop that caps the output and refuses a stream that stops before
 * its end marker. qUncompressLimited first reads qCompress's four-byte length, so a length that is
 * too large is refused before anything is inflated.
 */
#include "Gzip.h"

#include <zlib.h>

QByteArray gzipCompress(const QByteArray &input)
{
    QByteArray out;
    if (input.isEmpty())
        return out;

    z_stream zs{};
    // windowBits 31 is a 15-bit (32 KB) window plus 16, which makes zlib write a gzip header and
    // trailer instead of a zlib one; 8 is the memory level.
    if (deflateInit2(&zs, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return out;

    constexpr qsizetype kSlice = 32768;
    char buffer[kSlice];
    qsizetype pos = 0;
    int ret = Z_OK;
    while (pos < input.size()) {
        const qsizetype n = qMin(kSlice, input.size() - pos);
        // Only the final slice passes Z_FINISH, so the trailer follows all the input: 70,000 bytes
        // go as slices of 32,768, 32,768 and 4,464 bytes, and only the third finishes the stream.
        const bool last = pos + n >= input.size();
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData() + pos));
        zs.avail_in = uInt(n);
        pos += n;
        do {
            zs.next_out = reinterpret_cast<Bytef *>(buffer);
            zs.avail_out = uInt(kSlice);
            ret = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            if (ret == Z_STREAM_ERROR) {
                deflateEnd(&zs);
                return out;
            }
            // A full output buffer (avail_out 0) means deflate may have more to give for this
            // slice, so the inner loop runs again.
            out.append(buffer, kSlice - qsizetype(zs.avail_out));
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return out;
}

namespace {

// Inflates `n` bytes (windowBits picks the zlib or gzip wrapper) into `output`,
// refusing more than maxOutput bytes of output and a stream without its end.
bool inflateAll(const char *input, qsizetype n, int windowBits, QByteArray &output, qsizetype maxOutput)
{
    output.clear();
    if (n <= 0)
        return false;
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input));
    zs.avail_in = uInt(n);
    char buffer[32768];
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof(buffer);
        ret = inflate(&zs, Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END) {
            inflateEnd(&zs);
            output.clear();
            return false;
        }
        const qsizetype got = qsizetype(sizeof(buffer)) - qsizetype(zs.avail_out);
        // The limit is checked before each chunk of up to 32 KB is appended, so the output never
        // grows past maxOutput.
        if (output.size() + got > maxOutput) {
            inflateEnd(&zs);
            output.clear();
            return false;
        }
        output.append(buffer, got);
        if (ret == Z_OK && got == 0 && zs.avail_in == 0) {
            // Truncated stream: no more input and no end marker.
            inflateEnd(&zs);
            output.clear();
            return false;
        }
    }
    inflateEnd(&zs);
    return true;
}

} // namespace

bool gzipDecompress(const QByteArray &input, QByteArray &output, qsizetype maxOutput)
{
    return inflateAll(input.constData(), input.size(), 31, output, maxOutput);
}

bool qUncompressLimited(const QByteArray &input, QByteArray &output, qsizetype maxOutput)
{
    output.clear();
    if (input.size() < 4)
        return false;
    const uchar *d = reinterpret_cast<const uchar *>(input.constData());
    const quint32 announced = quint32(d[0]) << 24 | quint32(d[1]) << 16 | quint32(d[2]) << 8 | quint32(d[3]);
    if (qint64(announced) > qint64(maxOutput))
        return false;
    if (announced == 0 && input.size() == 4)
        return true; // qCompress of nothing
    output.reserve(qsizetype(announced));
    // windowBits 15 is the plain zlib wrapper that qCompress writes, and the announced length is
    // itself the cap; a result shorter than announced fails the size check.
    if (!inflateAll(input.constData() + 4, input.size() - 4, 15, output, qsizetype(announced))
        || output.size() != qsizetype(announced)) {
        output.clear();
        return false;
    }
    return true;
}
