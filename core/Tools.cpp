/*
 * CRC and transliteration helpers. Two byte tables are built at compile time and drive the two CRC
 * functions, one feeding bits most significant first and one least significant first. A map built
 * on first use drives transliterate.
 */
#include "Tools.h"

#include <QMap>
#include <array>

namespace {

// Table for feeding one byte, most significant bit first, into the device CRC.
constexpr std::array<uint32_t, 256> makeMsbTable()
{
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        // Each entry is the byte moved to the top 8 bits and run through eight shift-and-xor steps
        // with polynomial 0x04C11DB7.
        uint32_t c = i << 24;
        for (int b = 0; b < 8; ++b)
            c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : (c << 1);
        t[i] = c;
    }
    return t;
}
constexpr auto kMsbTable = makeMsbTable();

constexpr std::array<uint32_t, 256> makeLsbTable()
{
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        // The same polynomial in reflected form (0xEDB88320 is 0x04C11DB7 with its bits reversed),
        // fed bit 0 first.
        uint32_t c = i;
        for (int b = 0; b < 8; ++b)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
        t[i] = c;
    }
    return t;
}
constexpr auto kLsbTable = makeLsbTable();

const QMap<QChar, QString> &translitTable()
{
    // Built once (thread-safe static initialisation), then only read.
    static const QMap<QChar, QString> table = [] {
        static const char16_t caps[] = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
        static const char16_t smalls[] = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
        static const char *capsText[] = {"A", "B", "V", "G", "D", "E", "YO", "ZH", "Z", "I", "Y",
                                         "K", "L", "M", "N", "O", "P", "R", "S", "T", "U", "F",
                                         "H", "C", "CH", "SH", "SHH", "'", "I", "'", "E", "JU", "JA"};
        static const char *smallText[] = {"a", "b", "v", "g", "d", "e", "yo", "zh", "z", "i", "y",
                                          "k", "l", "m", "n", "o", "p", "r", "s", "t", "u", "f",
                                          "h", "c", "ch", "sh", "shh", "'", "i", "'", "e", "ju", "ja"};
        QMap<QChar, QString> m;
        // Index i pairs one letter in caps, smalls, capsText and smallText, so all four lists must
        // keep the same order and 33 letters.
        for (int i = 0; i < 33; ++i) {
            m.insert(QChar(caps[i]), QString::fromLatin1(capsText[i]));
            m.insert(QChar(smalls[i]), QString::fromLatin1(smallText[i]));
        }
        // U+00EB also becomes "yo", the same as the small ё.
        m.insert(QChar(0x00EB), QStringLiteral("yo"));
        return m;
    }();
    return table;
}

} // namespace

uint32_t Tools::calcCrc32(const void *data, uint32_t length)
{
    const auto *p = static_cast<const uint8_t *>(data);
    // Only whole 4-byte words are fed: a length of 6 feeds one word and leaves two bytes out.
    // Below 4 the start value 0xFFFFFFFF comes back, as there is no final inversion.
    const uint32_t words = length / 4;
    uint32_t crc = 0xFFFFFFFFu;
    for (uint32_t w = 0; w < words; ++w, p += 4) {
        // A little-endian word fed most significant byte first.
        for (int b = 3; b >= 0; --b)
            crc = (crc << 8) ^ kMsbTable[((crc >> 24) ^ p[b]) & 0xFFu];
    }
    return crc;
}

uint32_t Tools::crc32usingGZIPPolynomial(const char *inputData, uint32_t len)
{
    // A length under 4 returns 0, which is also what the loop and the final inversion would give.
    // A length of 7 covers only the first 4 bytes.
    const uint32_t words = len / 4;
    if (words == 0)
        return 0;
    const auto *p = reinterpret_cast<const uint8_t *>(inputData);
    uint32_t crc = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < words * 4; ++i)
        crc = (crc >> 8) ^ kLsbTable[(crc ^ p[i]) & 0xFFu];
    // The start value 0xFFFFFFFF and the final inversion make this the usual reflected CRC-32, as
    // zlib's crc32 gives over the same bytes.
    return ~crc;
}

QString Tools::transliterate(const QString &text)
{
    const auto &table = translitTable();
    QString out;
    // Twice the size is only a first capacity: a three-letter result such as "SHH" just makes the
    // string grow.
    out.reserve(text.size() * 2);
    // Example: "Щи" becomes "SHHi". A character with no entry, Latin ones included, is copied
    // unchanged.
    for (const QChar c : text) {
        auto it = table.constFind(c);
        if (it != table.constEnd())
            out += it.value();
        else
            out += c;
    }
    return out;
}
