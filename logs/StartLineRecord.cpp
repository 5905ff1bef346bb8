/*
 * Converts a start line to and from its 76-byte record and its qCompress'd ".vsl" form. toBytes
 * lays out the name field and three floats, then adds a CRC. fromBytes rejects any size other than
 * 76 and any CRC mismatch before reading fields. fromVslFile checks the length prefix,
 * decompresses at most 76 bytes and passes the result to fromBytes.
 */
#include "StartLineRecord.h"

#include "ByteIo.h"
#include "Gzip.h"
#include "Tools.h"

#include <QtEndian>

QByteArray StartLineRecord::toBytes() const
{
    QByteArray out(kSize, '\0');
    ByteIo::writeUtf8Field(out, 0, kNameWidth, name);
    ByteIo::setF32(out, 60, latitude);
    ByteIo::setF32(out, 64, longitude);
    ByteIo::setF32(out, 68, course);
    // The CRC is written last because it covers the name and floats already placed in bytes 0..71.
    ByteIo::setU32(out, 72, Tools::calcCrc32(out.constData(), 72));
    return out;
}

std::optional<StartLineRecord> StartLineRecord::fromBytes(const QByteArray &bytes)
{
    if (bytes.size() != kSize)
        return std::nullopt;
    if (Tools::calcCrc32(bytes.constData(), 72) != ByteIo::u32(bytes, 72))
        return std::nullopt;
    StartLineRecord r;
    r.name = ByteIo::readUtf8Field(bytes, 0, kNameWidth);
    r.latitude = ByteIo::f32(bytes, 60);
    r.longitude = ByteIo::f32(bytes, 64);
    r.course = ByteIo::f32(bytes, 68);
    return r;
}

QByteArray StartLineRecord::toVslFile() const
{
    return qCompress(toBytes());
}

std::optional<StartLineRecord> StartLineRecord::fromVslFile(const QByteArray &fileBytes)
{
    // The qCompress prefix holds the big-endian length of the record: anything
    // but 76 is refused before decompressing, and so is a longer stream.
    if (fileBytes.size() < 4 || qFromBigEndian<quint32>(fileBytes.constData()) != quint32(kSize))
        return std::nullopt;
    QByteArray bytes;
    if (!qUncompressLimited(fileBytes, bytes, kSize))
        return std::nullopt;
    // A stream that inflates to fewer than 76 bytes or fails the CRC still ends as nullopt here.
    return fromBytes(bytes);
}
