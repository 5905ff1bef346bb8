#pragma once

// One sample of the log's GPS channel (module 202): an 80-byte little-endian
// record, and its decoding, which is the same wherever the record is read (lap
// timer, CSV and LD exports).

#include <QByteArray>
#include <cstdint>

struct GpsFixRecord
{
    static constexpr int kSize = 80;

    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t microsecond = 0;
    int32_t reserved = 0;
    int32_t latRaw = 0;    // ddmm.mmmm * latDiv, negative = south
    int32_t latDiv = 0;    // 0 = no latitude
    int32_t lonRaw = 0;    // dddmm.mmmm * lonDiv, negative = west
    int32_t lonDiv = 0;    // 0 = no longitude
    int32_t speedRaw = 0;  // knots * speedDiv
    int32_t speedDiv = 0;  // 0 = no speed
    int32_t courseRaw = 0; // degrees * courseDiv
    int32_t courseDiv = 0; // 0 = no course
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;      // 0..99
    uint8_t satellites = 0;
    int16_t altitude = 0;  // tenths of a metre

    // Reads the record at `data` (kSize bytes). Bytes the system does not read
    // are ignored.
    static GpsFixRecord fromBytes(const char *data);
    // Writes kSize bytes; the unread bytes are zero.
    QByteArray toBytes() const;

    // NMEA ddmm.mmmm (times the divisor) to degrees, in single precision and
    // widened; NaN when the divisor is 0.
    static double decodeCoordinate(int32_t raw, int32_t div);
    double latitude() const { return decodeCoordinate(latRaw, latDiv); }
    double longitude() const { return decodeCoordinate(lonRaw, lonDiv); }
    // Knots in single precision; meaningful only when speedDiv is not 0.
    float speedKnots() const;
    // Degrees in single precision, 0 when courseDiv is 0.
    float courseDegrees() const;
};

// A read-only run of GPS fixes lying back to back, as in a log's channel block.
// The lap search and the LD export take their fixes one at a time from it.
class GpsTrackView
{
public:
    GpsTrackView() = default;
    GpsTrackView(const char *data, qsizetype count) : m_data(data), m_count(count) {}
    // The fixes of `data` whose indices are listed, in the order listed.
    GpsTrackView(const char *data, const uint32_t *indices, qsizetype count)
        : m_data(data), m_indices(indices), m_count(count) {}
    // A whole block: the trailing bytes of an incomplete record are ignored.
    explicit GpsTrackView(const QByteArray &block)
        : m_data(block.constData()), m_count(block.size() / GpsFixRecord::kSize) {}
    // The view does not own the bytes: a temporary block would leave it dangling.
    explicit GpsTrackView(QByteArray &&) = delete;

    qsizetype count() const { return m_count; }
    // Index of fix i in the block the view lies over.
    qsizetype blockIndex(qsizetype i) const { return m_indices ? qsizetype(m_indices[i]) : i; }
    const char *rawFix(qsizetype i) const { return m_data + blockIndex(i) * GpsFixRecord::kSize; }
    GpsFixRecord fix(qsizetype i) const { return GpsFixRecord::fromBytes(rawFix(i)); }

private:
    const char *m_data = nullptr;
    const uint32_t *m_indices = nullptr;
    qsizetype m_count = 0;
};
