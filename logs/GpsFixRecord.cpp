/*
 * Reads and writes the 80-byte GPS fix at fixed byte offsets through ByteIo, then turns the raw
 * integer pairs into degrees, knots and course. Each value is stored as a raw number plus a
 * divisor, and a divisor of 0 means the field is missing. fromBytes and toBytes use the same
 * offsets, so a record that is written and read back keeps every field they handle.
 */
#include "GpsFixRecord.h"

#include "ByteIo.h"

#include <cmath>

GpsFixRecord GpsFixRecord::fromBytes(const char *d)
{
    using ByteIo::get;
    GpsFixRecord r;
    r.hour = get<int32_t>(d, 0);
    r.minute = get<int32_t>(d, 4);
    r.second = get<int32_t>(d, 8);
    r.microsecond = get<int32_t>(d, 12);
    r.reserved = get<int32_t>(d, 16);
    r.latRaw = get<int32_t>(d, 20);
    r.latDiv = get<int32_t>(d, 24);
    r.lonRaw = get<int32_t>(d, 28);
    r.lonDiv = get<int32_t>(d, 32);
    r.speedRaw = get<int32_t>(d, 36);
    r.speedDiv = get<int32_t>(d, 40);
    r.courseRaw = get<int32_t>(d, 44);
    r.courseDiv = get<int32_t>(d, 48);
    r.day = get<int32_t>(d, 52);
    r.month = get<int32_t>(d, 56);
    r.year = get<int32_t>(d, 60);
    // Bytes 64..72, 74..75 and 78..79 are not read, so whatever they hold is dropped.
    r.satellites = get<uint8_t>(d, 73);
    r.altitude = get<int16_t>(d, 76);
    return r;
}

QByteArray GpsFixRecord::toBytes() const
{
    using ByteIo::put;
    // Because the array starts zero-filled, the bytes left unwritten come out as 0.
    QByteArray out(kSize, '\0');
    char *d = out.data();
    put<int32_t>(d, 0, hour);
    put<int32_t>(d, 4, minute);
    put<int32_t>(d, 8, second);
    put<int32_t>(d, 12, microsecond);
    put<int32_t>(d, 16, reserved);
    put<int32_t>(d, 20, latRaw);
    put<int32_t>(d, 24, latDiv);
    put<int32_t>(d, 28, lonRaw);
    put<int32_t>(d, 32, lonDiv);
    put<int32_t>(d, 36, speedRaw);
    put<int32_t>(d, 40, speedDiv);
    put<int32_t>(d, 44, courseRaw);
    put<int32_t>(d, 48, courseDiv);
    put<int32_t>(d, 52, day);
    put<int32_t>(d, 56, month);
    put<int32_t>(d, 60, year);
    put<uint8_t>(d, 73, satellites);
    put<int16_t>(d, 76, altitude);
    return out;
}

double GpsFixRecord::decodeCoordinate(int32_t raw, int32_t div)
{
    if (div == 0)
        return std::nan("");
    // 32-bit products as the device forms them; a divisor large enough to
    // overflow them is no real fix, so the arithmetic is done in 64 bits and
    // truncated back to keep it defined.
    const int32_t hundred = int32_t(int64_t(div) * 100);
    const int32_t sixty = int32_t(int64_t(div) * 60);
    // A truncated product can be 0 (for example when div is 2^30), and raw % 0 would be undefined.
    if (hundred == 0 || sixty == 0)
        return std::nan("");
    // For raw 4807038 and div 1000, hundred is 100000, giving 48 degrees plus 7038/60000 = 0.1173
    // minutes, so 48.1173. A negative raw keeps its sign in both the quotient and the remainder.
    const float minutes = float(raw % hundred) / float(sixty);
    const float degrees = float(raw / hundred);
    return double(minutes + degrees);
}

float GpsFixRecord::speedKnots() const
{
    return float(speedRaw) / float(speedDiv);
}

float GpsFixRecord::courseDegrees() const
{
    return courseDiv == 0 ? 0.0f : float(courseRaw) / float(courseDiv);
}
