#include "VlogReader.h"

#include "ByteIo.h"

#include <QFile>
#include <QFileInfo>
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
    }
    return {};
}

bool VlogReader::uncompress(const QByteArray &container, QByteArray &out, qsizetype maxSize)
{
    out.clear();
    if (container.size() <= 4)
        return false;
    const quint64 expected = ByteIo::u8(container, 0) * quint64(1u << 24) + ByteIo::u8(container, 1) * 65536ull
                             + ByteIo::u8(container, 2) * 256ull + ByteIo::u8(container, 3);
    if (expected > quint64(maxSize))
        return false;

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    // The prefix is only a hint; deflate cannot expand more than about 1032:1, so a
    // lying prefix on a small file does not reserve much.
    const quint64 bound = quint64(container.size()) * 1032 + 64;
    out.resize(qsizetype(qMax<quint64>(1, qMin(expected, bound))));
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(container.constData() + 4));
    qsizetype inLeft = container.size() - 4;
    qsizetype produced = 0;
    int ret = Z_OK;
    while (true) {
        if (produced == out.size()) {
            if (out.size() >= maxSize)
                break;
            out.resize(qMin<qsizetype>(maxSize, out.size() * 2));
        }
        const qsizetype room = qMin<qsizetype>(out.size() - produced, 1 << 30);
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        zs.avail_out = uInt(room);
        if (zs.avail_in == 0 && inLeft > 0) {
            const qsizetype n = qMin<qsizetype>(inLeft, 1 << 30);
            zs.avail_in = uInt(n);
            inLeft -= n;
        }
        ret = inflate(&zs, Z_NO_FLUSH);
        produced += room - qsizetype(zs.avail_out);
        if (ret == Z_STREAM_END)
            break;
        if (ret != Z_OK && ret != Z_BUF_ERROR)
            break;
        if (ret == Z_BUF_ERROR && zs.avail_in == 0 && inLeft == 0)
            break; // truncated
    }
    inflateEnd(&zs);
    if (ret != Z_STREAM_END) {
        out.clear();
        return false;
    }
    out.resize(produced);
    return true;
}

VlogReader::Result VlogReader::read(const QString &path, QByteArray &content, VlogContents &out,
                                    const ModuleSampleSizes &sizes)
{
    content.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileNotFound;
    out.logFileName = QFileInfo(path).fileName();
    const QByteArray raw = file.readAll();
    file.close();
    if (!uncompress(raw, content) || content.isEmpty())
        return Damaged;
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
