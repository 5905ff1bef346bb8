#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

// Shared helpers of the back end: the device CRC, the standard CRC-32 and the
// Russian-to-Latin transliteration used by the log exports.
class Tools : public QObject
{
    Q_OBJECT
public:
    explicit Tools(QObject *parent = nullptr) : QObject(parent) {}

    // Device CRC: polynomial 0x04C11DB7, initial 0xFFFFFFFF, little-endian 32-bit
    // words, trailing 1..3 bytes ignored, no final inversion.
    static uint32_t calcCrc32(const void *data, uint32_t length);
    static uint32_t calcCrc32(const QByteArray &data)
    {
        return calcCrc32(data.constData(), uint32_t(data.size()));
    }

    // The standard CRC-32 (zlib/gzip) of the first 4*(len/4) bytes; 0 when len < 4.
    static uint32_t crc32usingGZIPPolynomial(const char *inputData, uint32_t len);

    // Russian letters to Latin; everything else passes through. Thread-safe.
    static QString transliterate(const QString &text);
};
