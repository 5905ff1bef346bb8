#include "VlogReader.h"

#include "ByteIo.h"
#include "LargeBuffer.h"
#include "OutsideFile.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <zlib.h>

namespace {

constexpr qsizetype kOldHeader = 7;
constexpr qsizetype kHeader = 20;
constexpr qsizetype kNameField = 24;

bool isCustomId(uint8_t id) { return id >= 100 && id <= 131; }

} // namespace

uint32_t VlogReader::bytesPerSample(uint8_t id, const ModuleSampleSizes &sizes)
{
    if (id >= 1 && id <= 199)
        return 2;
    if (id >= 200 && id <= 215)
        return sizes[id - 200];
    return 0;
}

QString VlogReader::message(Result r)
{
    switch (r) {
    case Ok: return {};
    case FileNotFound: return QStringLiteral("Похоже файл не найден");
    case Damaged: return QStringLiteral("Похоже файл поврежден");
    case OldIdsDontFit: return QStringLiteral("Похоже файл поврежден, либо имеет другую версию");
    case Structure1201: return QStringLiteral("Ошибка чтения структуры файла #1201");
    case Rate1202: return QStringLiteral("Похоже файл поврежден, либо имеет другую версию #1202");
    case NoSampleSize1203: return QStringLiteral("Похоже файл поврежден, либо имеет другую версию #1203");
    case OldLength1204: return QStringLiteral("Похоже файл поврежден, либо имеет другую версию #1204");
    case NotRegularFile: return OutsideFile::message(OutsideFile::Status::NotRegular);
    }
    return {};
}

namespace {

quint64 sizePrefix(const char *data)
{
    const auto b = [data](int i) { return quint64(uint8_t(data[i])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// The qUncompress layout in one shot: the buffer is sized by the prefix, which is
// only a hint (as with qUncompress): a stream that turns out longer is inflated
// again into a buffer twice the size, up to `maxSize`.
bool inflateContainer(const char *data, qsizetype size, QByteArray &out, qsizetype maxSize)
{
    out.clear();
    if (size <= 4)
        return false;
    const quint64 expected = sizePrefix(data);
    if (expected > quint64(maxSize))
        return false;
    // Deflate cannot expand more than about 1032:1, so a lying prefix on a small
    // file does not reserve much.
    const quint64 bound = quint64(size) * 1032 + 64;
    qsizetype capacity = qsizetype(qMax<quint64>(1, qMin(expected, bound)));
    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    if (!d)
        return false;
    bool ok = false;
    while (true) {
        out = LargeBuffer::allocate(capacity);
        size_t produced = 0;
        const libdeflate_result r = libdeflate_zlib_decompress(d, data + 4, size_t(size - 4), out.data(),
                                                               size_t(capacity), &produced);
        if (r == LIBDEFLATE_SUCCESS) {
            out.resize(qsizetype(produced));
            ok = true;
            break;
        }
        if (r != LIBDEFLATE_INSUFFICIENT_SPACE || capacity >= maxSize)
            break;
        capacity = qMin<qsizetype>(maxSize, capacity * 2);
    }
    libdeflate_free_decompressor(d);
    if (!ok)
        out.clear();
    return ok;
}

} // namespace

bool VlogReader::uncompress(const QByteArray &container, QByteArray &out, qsizetype maxSize)
{
    return inflateContainer(container.constData(), container.size(), out, maxSize);
}

namespace {

constexpr qint64 kReadBlock = 256 * 1024;

// The container read from `file` a block at a time and inflated as it arrives, so
// the compressed bytes are never held whole: a log of noisy sensors barely
// compresses, and holding both forms would double its memory. The output buffer
// is sized by the prefix, grown like inflateContainer's when the prefix
// under-states the content.
bool inflateFile(QFile &file, QByteArray &out, qsizetype maxSize)
{
    out.clear();
    char prefix[4];
    const qint64 size = file.size();
    if (size <= 4 || file.read(prefix, 4) != 4)
        return false;
    const quint64 expected = sizePrefix(prefix);
    if (expected > quint64(maxSize))
        return false; // refused before anything is allocated
    const quint64 bound = quint64(size) * 1032 + 64;
    qsizetype capacity = qsizetype(qMax<quint64>(1, qMin(expected, bound)));
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    out = LargeBuffer::allocate(capacity);
    const std::unique_ptr<char[]> block(new char[kReadBlock]);
    qsizetype produced = 0;
    qint64 consumed = 4;
    const qint64 maxRead = VlogReader::maxContainerSize(maxSize);
    bool ok = false;
    while (true) {
        if (zs.avail_in == 0) {
            if (consumed >= maxRead)
                break; // more input than any log of the limit needs
            const qint64 n = file.read(block.get(), qMin(kReadBlock, maxRead - consumed));
            if (n <= 0)
                break; // the stream is cut short
            consumed += n;
            zs.next_in = reinterpret_cast<Bytef *>(block.get());
            zs.avail_in = uInt(n);
        }
        if (produced == capacity) {
            if (capacity >= maxSize)
                break;
            capacity = qMin<qsizetype>(maxSize, capacity * 2);
            QByteArray bigger = LargeBuffer::allocate(capacity);
            std::memcpy(bigger.data(), out.constData(), size_t(produced));
            out = std::move(bigger);
        }
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        zs.avail_out = uInt(qMin<qsizetype>(capacity - produced, 1 << 30));
        const uInt room = zs.avail_out;
        const int r = inflate(&zs, Z_NO_FLUSH);
        produced += qsizetype(room - zs.avail_out);
        if (r == Z_STREAM_END) {
            ok = true; // whatever follows the stream is ignored
            break;
        }
        if (r != Z_OK && r != Z_BUF_ERROR)
            break; // damaged data, a preset dictionary, no memory
    }
    inflateEnd(&zs);
    if (ok)
        out.resize(produced);
    else
        out.clear();
    return ok;
}

} // namespace

VlogReader::Result VlogReader::read(const QString &path, QByteArray &content, VlogContents &out,
                                    const ModuleSampleSizes &sizes)
{
    content.clear();
    QFile file;
    switch (OutsideFile::openRegular(file, path)) {
    case OutsideFile::Status::Ok:
        break;
    case OutsideFile::Status::NotRegular:
        return NotRegularFile;
    default:
        return FileNotFound;
    }
    out.logFileName = QFileInfo(path).fileName();
    if (!inflateFile(file, content, MaxContentSize) || content.isEmpty())
        return Damaged;
    file.close();
    return parse(content, out, sizes);
}

VlogReader::Result VlogReader::parse(const QByteArray &content, VlogContents &out, const ModuleSampleSizes &sizes)
{
    const qint64 len = content.size();
    if (len == 0)
        return Damaged;
    if (len <= 6)
        return Ok;

    out.mismatchedIds.clear();
    out.version = ByteIo::u8(content, 0);
    const bool old = out.version == 0;
    qint64 header = 0;
    qint64 firstBlock = 0;
    uint32_t customTotal = 0;

    if (old) {
        out.rate = ByteIo::u8(content, 1);
        out.channelsCount = ByteIo::u8(content, 2);
        out.samplesCount = ByteIo::u32(content, 3);
        out.startLat = out.startLon = out.startCourse = 0;
        if (len < qint64(out.channelsCount) + kOldHeader)
            return OldIdsDontFit;
        header = kOldHeader;
        firstBlock = kOldHeader + out.channelsCount;
    } else {
        if (len < kHeader)
            return Rate1202; // no header field is read: the rate stays 0
        out.rate = ByteIo::u8(content, 1);
        out.channelsCount = ByteIo::u8(content, 2);
        out.startLat = ByteIo::f32(content, 4);
        out.startLon = ByteIo::f32(content, 8);
        out.startCourse = ByteIo::f32(content, 12);
        out.samplesCount = ByteIo::u32(content, 16);
        const qint64 n = out.channelsCount;
        if (len < kHeader + 5 * n)
            return Structure1201;
        qint64 sum = 0;
        for (qint64 i = 0; i < n; ++i) {
            if (isCustomId(ByteIo::u8(content, kHeader + i)))
                ++customTotal;
            sum += ByteIo::u32(content, kHeader + n + 4 * i);
        }
        if (len != kHeader + 5 * n + 25 * qint64(customTotal) + sum)
            return Structure1201;
        header = kHeader;
        firstBlock = kHeader + 5 * n + 25 * qint64(customTotal);
    }

    if (out.rate == 0)
        return Rate1202;

    const qint64 n = out.channelsCount;
    const qint64 s = out.samplesCount;
    out.blockSamples.clear();
    out.customCount = 0;
    out.channelIds.clear();
    out.channelData.clear();
    out.customFlags.clear();
    qint64 offset = firstBlock;
    qint64 total = 0;
    for (qint64 i = 0; i < n; ++i) {
        const uint8_t id = ByteIo::u8(content, header + i);
        out.channelIds.append(char(id));
        const uint32_t b = bytesPerSample(id, sizes);
        if (b == 0) {
            out.channelData.clear();
            return NoSampleSize1203;
        }
        // Old files are checked against their length once all offsets are known; a
        // pointer is formed only for a block that starts inside the buffer.
        out.channelData.append(offset <= len ? content.constData() + offset : nullptr);
        if (!old) {
            const uint32_t blockLen = ByteIo::u32(content, kHeader + n + 4 * i);
            offset += blockLen;
            out.blockSamples.append(blockLen / b);
            if (blockLen / b != out.samplesCount)
                out.mismatchedIds.append(char(id));
            if (isCustomId(id)) {
                out.customFlags.append(char(ByteIo::u8(content, kHeader + 5 * n + out.customCount)));
                ++out.customCount;
            }
        } else {
            offset += s * b;
        }
        total += s * b;
    }

    if (!old) {
        out.customNames.clear();
        for (qint64 k = 0; k < out.customCount; ++k) {
            const qint64 at = kHeader + 5 * n + customTotal + kNameField * k;
            QString name = ByteIo::readUtf8Field(content, at, kNameField);
            if (name.isEmpty()) {
                // The k-th user-sensor channel, in file order.
                qint64 seen = -1;
                for (qint64 i = 0; i < n; ++i) {
                    const uint8_t id = uint8_t(out.channelIds.at(i));
                    if (isCustomId(id) && ++seen == k) {
                        name = QStringLiteral("Custom %1").arg(id);
                        break;
                    }
                }
            }
            out.customNames.append(name);
        }
    } else if (kOldHeader + n + total != len) {
        out.channelData.clear();
        return OldLength1204;
    }
    return Ok;
}
