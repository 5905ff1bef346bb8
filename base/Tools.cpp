#include "Tools.h"

#include <QMap>
#include <array>

namespace {

// The device CRC advances the register 32 bit steps per little-endian word. The
// step is linear, so a word costs four lookups: kWordTables[k][b] is the register
// after 32 steps starting from byte b in byte position k (slicing by four).
constexpr uint32_t advance32(uint32_t c)
{
    for (int i = 0; i < 32; ++i)
        c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : (c << 1);
    return c;
}

constexpr std::array<std::array<uint32_t, 256>, 4> makeWordTables()
{
    std::array<std::array<uint32_t, 256>, 4> t{};
    for (uint32_t k = 0; k < 4; ++k)
        for (uint32_t b = 0; b < 256; ++b)
            t[k][b] = advance32(b << (8 * k));
    return t;
}
constexpr auto kWordTables = makeWordTables();

constexpr std::array<uint32_t, 256> makeLsbTable()
{
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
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
                                          "k", "l", "m", "n", "o", "p", "r", "s", "t", "y", "f",
                                          "h", "c", "ch", "sh", "shh", "'", "i", "'", "e", "ju", "ja"};
        // Lower-case у gives "y" while upper-case У gives "U": exported channel
        // names have always been spelt this way, so keep it.
        QMap<QChar, QString> m;
        for (int i = 0; i < 33; ++i) {
            m.insert(QChar(caps[i]), QString::fromLatin1(capsText[i]));
            m.insert(QChar(smalls[i]), QString::fromLatin1(smallText[i]));
        }
        m.insert(QChar(0x00EB), QStringLiteral("yo"));
        return m;
    }();
    return table;
}

} // namespace

uint32_t Tools::calcCrc32(const void *data, uint32_t length)
{
    const auto *p = static_cast<const uint8_t *>(data);
    const uint32_t words = length / 4;
    uint32_t crc = 0xFFFFFFFFu;
    for (uint32_t w = 0; w < words; ++w, p += 4) {
        crc ^= uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        crc = kWordTables[3][crc >> 24] ^ kWordTables[2][(crc >> 16) & 0xFFu]
            ^ kWordTables[1][(crc >> 8) & 0xFFu] ^ kWordTables[0][crc & 0xFFu];
    }
    return crc;
}

uint32_t Tools::crc32usingGZIPPolynomial(const char *inputData, uint32_t len)
{
    const uint32_t words = len / 4;
    if (words == 0)
        return 0;
    const auto *p = reinterpret_cast<const uint8_t *>(inputData);
    uint32_t crc = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < words * 4; ++i)
        crc = (crc >> 8) ^ kLsbTable[(crc ^ p[i]) & 0xFFu];
    return ~crc;
}

QString Tools::transliterate(const QString &text)
{
    const auto &table = translitTable();
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        auto it = table.constFind(c);
        if (it != table.constEnd())
            out += it.value();
        else
            out += c;
    }
    return out;
}
