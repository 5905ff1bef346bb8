#pragma once

// Number and time texts of the CSV export, written straight into a byte buffer.
// They print exactly what QString::number and QTime/QDate::toString print for the
// same values (full stop as decimal point, ties rounded away from zero), only
// without building a QString per cell.

#include <QDate>
#include <QString>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace CsvFormat {

inline void appendInt(std::string &out, int64_t v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof(buf), v);
    out.append(buf, size_t(r.ptr - buf));
}

inline void appendUInt(std::string &out, uint64_t v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof(buf), v);
    out.append(buf, size_t(r.ptr - buf));
}

// A signed 16-bit sample of hundredths as QString::number(float(v) / 100) prints it:
// at most six significant digits, trailing zeros and point dropped (1250 -> 12.5,
// 1200 -> 12, -5 -> -0.05).
inline void appendHundredths(std::string &out, int v)
{
    if (v < 0)
        out.push_back('-');
    const int a = v < 0 ? -v : v;
    appendInt(out, a / 100);
    const int frac = a % 100;
    if (frac == 0)
        return;
    out.push_back('.');
    out.push_back(char('0' + frac / 10));
    if (frac % 10)
        out.push_back(char('0' + frac % 10));
}

// A single-precision value with `decimals` (0..6) digits after the point, as
// QString::number(double(v), 'f', decimals) prints it.
inline void appendFixed(std::string &out, float v, int decimals)
{
    if (std::isnan(v)) {
        out.append("nan");
        return;
    }
    if (std::isinf(v)) {
        out.append(v < 0 ? "-inf" : "inf");
        return;
    }
    static constexpr uint64_t pow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double d = v;
    const double a = std::fabs(d);
    const double scaled = a * double(pow10[decimals]); // exact: 24 + 20 bits at most
    if (scaled >= 1e18) {
        out.append(QString::number(d, 'f', decimals).toStdString());
        return;
    }
    uint64_t r = uint64_t(scaled);
    if (scaled - double(r) >= 0.5)
        ++r;
    if (d < 0)
        out.push_back('-');
    appendUInt(out, r / pow10[decimals]);
    if (decimals > 0) {
        out.push_back('.');
        char buf[8];
        uint64_t f = r % pow10[decimals];
        for (int i = decimals - 1; i >= 0; --i) {
            buf[i] = char('0' + f % 10);
            f /= 10;
        }
        out.append(buf, size_t(decimals));
    }
}

inline void append2(std::string &out, int v)
{
    out.push_back(char('0' + v / 10));
    out.push_back(char('0' + v % 10));
}

// "HH:mm:ss.z" (milliseconds without trailing zeros); nothing when not a valid time.
inline void appendTime(std::string &out, int h, int m, int s, int ms)
{
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        return;
    append2(out, h);
    out.push_back(':');
    append2(out, m);
    out.push_back(':');
    append2(out, s);
    out.push_back('.');
    char z[3] = {char('0' + ms / 100), char('0' + ms / 10 % 10), char('0' + ms % 10)};
    int n = 3;
    while (n > 1 && z[n - 1] == '0')
        --n;
    out.append(z, size_t(n));
}

// "dd.MM.yy" of the date with the year as stored; nothing when not a valid date.
inline void appendDate(std::string &out, int y, int m, int d)
{
    if (!QDate::isValid(y, m, d))
        return;
    if (y < 0) {
        out.append(QDate(y, m, d).toString(QStringLiteral("dd.MM.yy")).toStdString());
        return;
    }
    append2(out, d);
    out.push_back('.');
    append2(out, m);
    out.push_back('.');
    append2(out, y % 100);
}

} // namespace CsvFormat
