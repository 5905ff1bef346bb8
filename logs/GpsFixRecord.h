#pragma once

// One sample of the GPS module channel (202) of a log: 80 bytes, little-endian.

#include "ByteIo.h"

#include <cmath>
#include <cstdint>
#include <limits>

struct GpsFixRecord
{
    static constexpr int Size = 80;

    int32_t hour = 0, minute = 0, second = 0, microsecond = 0;
    int32_t latRaw = 0, latDiv = 0, lonRaw = 0, lonDiv = 0;
    int32_t speedRaw = 0, speedDiv = 0, courseRaw = 0, courseDiv = 0;
    int32_t day = 0, month = 0, year = 0;
    uint8_t satellites = 0;
    int16_t altitude = 0; // tenths of a metre

    static GpsFixRecord read(const char *p)
    {
        GpsFixRecord r;
        r.hour = ByteIo::get<int32_t>(p, 0);
        r.minute = ByteIo::get<int32_t>(p, 4);
        r.second = ByteIo::get<int32_t>(p, 8);
        r.microsecond = ByteIo::get<int32_t>(p, 12);
        r.latRaw = ByteIo::get<int32_t>(p, 20);
        r.latDiv = ByteIo::get<int32_t>(p, 24);
        r.lonRaw = ByteIo::get<int32_t>(p, 28);
        r.lonDiv = ByteIo::get<int32_t>(p, 32);
        r.speedRaw = ByteIo::get<int32_t>(p, 36);
        r.speedDiv = ByteIo::get<int32_t>(p, 40);
        r.courseRaw = ByteIo::get<int32_t>(p, 44);
        r.courseDiv = ByteIo::get<int32_t>(p, 48);
        r.day = ByteIo::get<int32_t>(p, 52);
        r.month = ByteIo::get<int32_t>(p, 56);
        r.year = ByteIo::get<int32_t>(p, 60);
        r.satellites = ByteIo::get<uint8_t>(p, 73);
        r.altitude = ByteIo::get<int16_t>(p, 76);
        return r;
    }

    // ddmm.mmmm x div -> degrees: whole degrees plus minutes / 60, in single
    // precision; not a number when the divisor is 0.
    static float coordinate(int32_t raw, int32_t div)
    {
        if (div == 0)
            return std::numeric_limits<float>::quiet_NaN();
        const int64_t q100 = int64_t(div) * 100;
        const int64_t whole = int64_t(raw) / q100;
        const int64_t rest = int64_t(raw) % q100;
        return float(rest) / float(int64_t(div) * 60) + float(whole);
    }
};
