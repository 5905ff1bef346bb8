#pragma once

// Little-endian accessors by offset and the fixed-width text field rule shared by
// every record of the device blocks. Records are read and written field by field
// through these helpers (several fields are unaligned), never through packed structs.

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace ByteIo {

template <typename T>
inline T get(const char *data, qsizetype offset)
{
    static_assert(std::is_integral_v<T> || std::is_floating_point_v<T>);
    using U = std::conditional_t<sizeof(T) == 1, uint8_t,
              std::conditional_t<sizeof(T) == 2, uint16_t,
              std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    T out;
    if constexpr (std::endian::native == std::endian::little) { // the records' order: one plain load
        std::memcpy(&out, data + offset, sizeof(T));
        return out;
    }
    U v = 0;
    const auto *p = reinterpret_cast<const uint8_t *>(data + offset);
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= U(p[i]) << (8 * i);
    std::memcpy(&out, &v, sizeof(T));
    return out;
}

template <typename T>
inline void put(char *data, qsizetype offset, T value)
{
    static_assert(std::is_integral_v<T> || std::is_floating_point_v<T>);
    using U = std::conditional_t<sizeof(T) == 1, uint8_t,
              std::conditional_t<sizeof(T) == 2, uint16_t,
              std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(data + offset, &value, sizeof(T));
        return;
    }
    U v;
    std::memcpy(&v, &value, sizeof(T));
    auto *p = reinterpret_cast<uint8_t *>(data + offset);
    for (size_t i = 0; i < sizeof(T); ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// QByteArray overloads. The caller guarantees offset + sizeof(T) <= size().
template <typename T> inline T get(const QByteArray &a, qsizetype offset) { return get<T>(a.constData(), offset); }
template <typename T> inline void put(QByteArray &a, qsizetype offset, T value) { put<T>(a.data(), offset, value); }

inline uint8_t u8(const QByteArray &a, qsizetype o) { return get<uint8_t>(a, o); }
inline int8_t i8(const QByteArray &a, qsizetype o) { return get<int8_t>(a, o); }
inline uint16_t u16(const QByteArray &a, qsizetype o) { return get<uint16_t>(a, o); }
inline int16_t i16(const QByteArray &a, qsizetype o) { return get<int16_t>(a, o); }
inline uint32_t u32(const QByteArray &a, qsizetype o) { return get<uint32_t>(a, o); }
inline int32_t i32(const QByteArray &a, qsizetype o) { return get<int32_t>(a, o); }
inline float f32(const QByteArray &a, qsizetype o) { return get<float>(a, o); }

inline void setU8(QByteArray &a, qsizetype o, uint8_t v) { put<uint8_t>(a, o, v); }
inline void setU16(QByteArray &a, qsizetype o, uint16_t v) { put<uint16_t>(a, o, v); }
inline void setI16(QByteArray &a, qsizetype o, int16_t v) { put<int16_t>(a, o, v); }
inline void setU32(QByteArray &a, qsizetype o, uint32_t v) { put<uint32_t>(a, o, v); }
inline void setI32(QByteArray &a, qsizetype o, int32_t v) { put<int32_t>(a, o, v); }
inline void setF32(QByteArray &a, qsizetype o, float v) { put<float>(a, o, v); }

// Writes text into a fixed field of `width` bytes: the UTF-8 bytes cut to at most
// width - 1 on a character boundary, then one NUL. Bytes after the NUL keep what
// the field held before.
inline void writeUtf8Field(char *field, qsizetype width, const QString &text)
{
    if (width <= 0)
        return;
    const QByteArray utf8 = text.toUtf8();
    qsizetype cut = utf8.size();
    if (cut >= width) {
        cut = width - 1;
        while (cut > 0 && (uint8_t(utf8.at(cut)) & 0xC0) == 0x80)
            --cut;
    }
    if (cut > 0)
        std::memcpy(field, utf8.constData(), size_t(cut));
    field[cut] = '\0';
}

inline void writeUtf8Field(QByteArray &block, qsizetype offset, qsizetype width, const QString &text)
{
    writeUtf8Field(block.data() + offset, width, text);
}

// Reads a fixed field: the bytes up to the first NUL (or the whole field), as UTF-8.
inline QString readUtf8Field(const char *field, qsizetype width)
{
    qsizetype n = 0;
    while (n < width && field[n] != '\0')
        ++n;
    return QString::fromUtf8(field, n);
}

inline QString readUtf8Field(const QByteArray &block, qsizetype offset, qsizetype width)
{
    return readUtf8Field(block.constData() + offset, width);
}

} // namespace ByteIo
