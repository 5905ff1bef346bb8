#include "VlogReader.h"

#include "ByteIo.h"
#include "InflateProgress.h"
#include "LargeBuffer.h"
#include "OutsideFile.h"

#include <QBuffer>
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
    case TooLarge: return tooLargeText();
    }
    return {};
}

QString VlogReader::tooLargeText(qint64 size, const QString &what)
{
    constexpr qint64 MiB = 1 << 20;
    const QString head = what.isEmpty() ? QStringLiteral("Лог слишком большой") : QStringLiteral("Лог слишком большой ") + what;
    const QString limit = QStringLiteral("допустимо не более %1 Мб").arg(qint64(MaxContentSize) / MiB);
    if (size < 0)
        return head + QStringLiteral(": ") + limit;
    return head + QStringLiteral(": %1 Мб, ").arg((size + MiB - 1) / MiB) + limit;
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

VlogReader::Result VlogReader::checkSamples(const VlogContents &log)
{
    if (log.rate == 0)
        return Damaged; // no header: the reader's record of a 1..6-byte content
    const qsizetype n = log.channelIds.size();
    if (n == 0)
        return log.samplesCount == 0 ? Ok : Damaged;
    for (qsizetype i = 0; i < n; ++i) {
        if (!log.isMismatched(uint8_t(log.channelIds.at(i))))
            return Ok;
    }
    return Damaged;
}

namespace {

constexpr qint64 kReadBlock = 256 * 1024;
constexpr uInt kScratch = 64 * 1024;

enum class Inflated { Complete, Longer, TooLong, Failed };

// Inflates the zlib stream read from `file` (a block at a time, at most `maxRead`
// bytes: a longer stream is Failed) into `buf`, which holds `capacity` bytes. A stream that gives more goes on into a scratch buffer,
// only counted: Longer, with its whole length in `*total`, while that stays within
// `maxSize`; TooLong beyond (inflating stops there), Failed for a damaged or cut
// stream. Whatever follows the stream is ignored.
Inflated inflateInto(QIODevice &file, qint64 maxRead, char *buf, qsizetype capacity, qsizetype maxSize,
                     qint64 *total, InflateProgress *progress = nullptr)
{
    // Followers see the bytes half a megabyte at a time.
    const qint64 most = progress ? qint64(512 * 1024) : qint64(1 << 30);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return Inflated::Failed;
    const std::unique_ptr<char[]> block(new char[kReadBlock]);
    std::unique_ptr<char[]> scratch;
    qint64 produced = 0;
    qint64 consumed = 0;
    Inflated result = Inflated::Failed;
    while (true) {
        if (zs.avail_in == 0) {
            if (consumed >= maxRead)
                break; // more input than any content of the limit needs
            const qint64 n = file.read(block.get(), qMin(kReadBlock, maxRead - consumed));
            if (n <= 0)
                break; // the stream is cut short
            consumed += n;
            zs.next_in = reinterpret_cast<Bytef *>(block.get());
            zs.avail_in = uInt(n);
        }
        if (produced < capacity) {
            zs.next_out = reinterpret_cast<Bytef *>(buf + produced);
            zs.avail_out = uInt(qMin<qint64>(capacity - produced, most));
        } else {
            if (!scratch)
                scratch.reset(new char[kScratch]);
            zs.next_out = reinterpret_cast<Bytef *>(scratch.get());
            zs.avail_out = kScratch;
        }
        const uInt room = zs.avail_out;
        const int r = inflate(&zs, Z_NO_FLUSH);
        produced += qint64(room - zs.avail_out);
        if (progress && produced <= capacity)
            progress->publish(qsizetype(produced));
        if (produced > maxSize) {
            result = Inflated::TooLong;
            break;
        }
        if (r == Z_STREAM_END) {
            result = produced <= capacity ? Inflated::Complete : Inflated::Longer;
            break;
        }
        if (r != Z_OK && r != Z_BUF_ERROR)
            break; // damaged data, a preset dictionary, no memory
    }
    inflateEnd(&zs);
    *total = produced;
    return result;
}

// A container whose size prefix says more than `maxSize`: too large when its stream
// bears that out by inflating past `maxSize` (only counted, never held); damaged
// when the stream is no stream or ends within it (the prefix is then no size at all).
VlogReader::Inflation judgeLargePrefix(QIODevice &in, qsizetype maxSize)
{
    qint64 total = 0;
    return inflateInto(in, VlogReader::maxContainerSize(maxSize) - 4, nullptr, 0, maxSize, &total)
                   == Inflated::TooLong
               ? VlogReader::Inflation::TooLarge
               : VlogReader::Inflation::Damaged;
}

// The container read from `file` and inflated as it arrives, so the compressed
// bytes are never held whole: a log of noisy sensors barely compresses, and holding
// both forms would double its memory. The output buffer is sized by the prefix;
// when the prefix under-states the content, the rest is only counted and the file
// inflated again into a buffer of the length found, so the memory taken is never
// more than the content (and a stream inflating past `maxSize` takes none).
VlogReader::Inflation inflateFile(QIODevice &file, QByteArray &out, qsizetype maxSize, InflateProgress *progress)
{
    using I = VlogReader::Inflation;
    out.clear();
    char prefix[4];
    const qint64 size = file.size();
    if (size <= 4 || file.read(prefix, 4) != 4)
        return I::Damaged;
    const quint64 expected = sizePrefix(prefix);
    if (expected > quint64(maxSize))
        return judgeLargePrefix(file, maxSize); // refused before anything is allocated
    // Deflate cannot expand more than about 1032:1: a lying prefix on a small file
    // does not reserve much.
    const quint64 bound = quint64(size) * 1032 + 64;
    const qsizetype capacity = qsizetype(qMax<quint64>(1, qMin(expected, bound)));
    out = LargeBuffer::allocate(capacity);
    if (progress)
        progress->begin(out.constData(), capacity);
    // More input than any log of the limit needs is not read, on either pass.
    const qint64 maxRead = VlogReader::maxContainerSize(maxSize) - 4;
    qint64 total = 0;
    Inflated r = inflateInto(file, maxRead, out.data(), capacity, maxSize, &total, progress);
    // Followers go before their buffer does; the second pass has none.
    if (progress && r != Inflated::Complete)
        progress->abandon();
    if (r == Inflated::Longer) {
        out = QByteArray();
        if (!file.seek(4))
            return I::Damaged;
        out = LargeBuffer::allocate(qsizetype(total));
        const qint64 expectedTotal = total;
        r = inflateInto(file, maxRead, out.data(), qsizetype(total), qsizetype(total), &total);
        if (total != expectedTotal)
            r = Inflated::Failed;
    }
    if (r != Inflated::Complete) {
        out.clear();
        return r == Inflated::TooLong ? I::TooLarge : I::Damaged;
    }
    out.resize(qsizetype(total)); // never smaller in memory: the followers' bytes stay where they are
    if (progress)
        progress->finish();
    return I::Within;
}

} // namespace

bool VlogReader::inflatesWithin(const QByteArray &container, qsizetype maxSize)
{
    return inflation(container, maxSize) == Inflation::Within;
}

VlogReader::Inflation VlogReader::inflation(const QByteArray &container, qsizetype maxSize, qint64 *size)
{
    QBuffer in;
    in.setData(container);
    char prefix[4];
    if (!in.open(QIODevice::ReadOnly) || in.read(prefix, 4) != 4)
        return Inflation::Damaged;
    if (sizePrefix(prefix) > quint64(maxSize)) {
        const Inflation r = judgeLargePrefix(in, maxSize);
        if (size && r == Inflation::TooLarge)
            *size = qint64(sizePrefix(prefix));
        return r;
    }
    qint64 total = 0;
    switch (inflateInto(in, maxContainerSize(maxSize) - 4, nullptr, 0, maxSize, &total)) {
    case Inflated::Longer:
        return total > 0 ? Inflation::Within : Inflation::Damaged;
    case Inflated::TooLong:
        if (size)
            *size = -1;
        return Inflation::TooLarge;
    default:
        return Inflation::Damaged;
    }
}

VlogReader::Result VlogReader::read(const QString &path, QByteArray &content, VlogContents &out,
                                    const ModuleSampleSizes &sizes, InflateProgress *progress)
{
    // However the read ends, followers waiting for a buffer learn of it.
    struct Ending
    {
        InflateProgress *progress;
        ~Ending()
        {
            if (progress && !progress->finished())
                progress->abandon();
        }
    } ending{progress};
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
    const Inflation inflated = inflateFile(file, content, MaxContentSize, progress);
    if (inflated == Inflation::TooLarge)
        return TooLarge;
    if (inflated != Inflation::Within || content.isEmpty())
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
