#pragma once

// A named start line: the 76-byte record kept by the kernel for the analysed log
// and carried, qCompress'd, in ".vsl" files.

#include <QByteArray>
#include <QString>
#include <optional>

struct StartLineRecord
{
    static constexpr int kSize = 76;
    static constexpr int kNameWidth = 60;

    QString name;        // stored as at most 59 UTF-8 bytes, cut on a character boundary
    float latitude = 0;
    float longitude = 0;
    float course = 0;

    // The 76 bytes: name field (zero-filled after its NUL), three floats and the
    // device CRC of bytes 0..71.
    QByteArray toBytes() const;
    // Accepts exactly 76 bytes whose CRC matches.
    static std::optional<StartLineRecord> fromBytes(const QByteArray &bytes);

    // ".vsl" file contents: qCompress of the record.
    QByteArray toVslFile() const;
    // Reads a ".vsl" file; nullopt when it does not decompress to a valid record.
    static std::optional<StartLineRecord> fromVslFile(const QByteArray &fileBytes);
};
