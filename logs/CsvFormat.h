#pragma once

// Number and time texts of the CSV export, written through a cursor into a buffer
// the caller has sized with the maximum lengths below. They print exactly what
// QString::number and QTime/QDate::toString print for the same values (full stop as
// decimal point, ties rounded away from zero), only without building a QString per
// cell. Each put* writes at `p` and returns the position after the text.

#include <QDate>
#include <QString>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace CsvFormat {

// Longest texts, for sizing a line's buffer.
inline constexpr int MaxInt = 20;       // a 64-bit integer with its sign
inline constexpr int MaxHundredths = 7; // "-327.68"
inline constexpr int MaxFixed = 48;     // any float with up to six decimals
inline constexpr int MaxTime = 12;      // "HH:mm:ss.zzz"
inline constexpr int MaxDate = 24;      // "dd.MM.yy", and what Qt prints for negative years

inline char *putInt(char *p, int64_t v)
{
    return std::to_chars(p, p + MaxInt, v).ptr;
}

inline char *putUInt(char *p, uint64_t v)
{
    return std::to_chars(p, p + MaxInt, v).ptr;
}

// Qt's own text, cut to `max` bytes (never reached: the maxima above hold it).
inline char *putQt(char *p, const QString &text, int max)
{
    const QByteArray utf8 = text.toUtf8();
    const size_t n = size_t(qMin<qsizetype>(utf8.size(), max));
    std::memcpy(p, utf8.constData(), n);
    return p + n;
}

// A signed 16-bit sample of hundredths as QString::number(float(v) / 100) prints it:
// at most six significant digits, trailing zeros and point dropped (1250 -> 12.5,
// 1200 -> 12, -5 -> -0.05).
inline char *putHundredths(char *p, int v)
{
    if (v < 0)
        *p++ = '-';
    const int a = v < 0 ? -v : v;
    p = putInt(p, a / 100);
    const int frac = a % 100;
    if (frac == 0)
        return p;
    *p++ = '.';
    *p++ = char('0' + frac / 10);
    if (frac % 10)
        *p++ = char('0' + frac % 10);
    return p;
}

// A single-precision value with `decimals` (0..6) digits after the point, as
// QString::number(double(v), 'f', decimals) prints it.
inline char *putFixed(char *p, float v, int decimals)
{
    if (std::isnan(v)) {
        std::memcpy(p, "nan", 3);
        return p + 3;
    }
    if (std::isinf(v)) {
        if (v < 0)
            *p++ = '-';
        std::memcpy(p, "inf", 3);
        return p + 3;
    }
    static constexpr uint64_t pow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double d = v;
    const double a = std::fabs(d);
    const double scaled = a * double(pow10[decimals]); // exact: 24 + 20 bits at most
    if (scaled >= 1e18)
        return putQt(p, QString::number(d, 'f', decimals), MaxFixed);
    uint64_t r = uint64_t(scaled);
    if (scaled - double(r) >= 0.5)
        ++r;
    if (d < 0)
        *p++ = '-';
    p = putUInt(p, r / pow10[decimals]);
    if (decimals > 0) {
        *p++ = '.';
        uint64_t f = r % pow10[decimals];
        for (int i = decimals - 1; i >= 0; --i) {
            p[i] = char('0' + f % 10);
            f /= 10;
        }
        p += decimals;
    }
    return p;
}

inline char *put2(char *p, int v)
{
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
    return p + 2;
}

// "HH:mm:ss.z" (milliseconds without trailing zeros); nothing when not a valid time.
inline char *putTime(char *p, int h, int m, int s, int ms)
{
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        return p;
    p = put2(p, h);
    *p++ = ':';
    p = put2(p, m);
    *p++ = ':';
    p = put2(p, s);
    *p++ = '.';
    const char z[3] = {char('0' + ms / 100), char('0' + ms / 10 % 10), char('0' + ms % 10)};
    int n = 3;
    while (n > 1 && z[n - 1] == '0')
        --n;
    std::memcpy(p, z, size_t(n));
    return p + n;
}

// "dd.MM.yy" of the date with the year as stored; nothing when not a valid date.
inline char *putDate(char *p, int y, int m, int d)
{
    if (!QDate::isValid(y, m, d))
        return p;
    if (y < 0)
        return putQt(p, QDate(y, m, d).toString(QStringLiteral("dd.MM.yy")), MaxDate);
    p = put2(p, d);
    *p++ = '.';
    p = put2(p, m);
    *p++ = '.';
    return put2(p, y % 100);
}

} // namespace CsvFormat
