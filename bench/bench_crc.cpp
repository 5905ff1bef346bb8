// Throughput of the device CRC and of header verification, as ratios to memcpy
// of the same buffer measured in the same run.
#include "PacketHeader.h"
#include "Tools.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Each timed body adds its result into this volatile object, which makes the work observable so
// that it cannot be dropped as unused.
volatile uint32_t g_sink = 0;

// Keeps the fastest of the repeated runs, so one slow run, such as the cold first pass, does not
// count. With zero repeats the result stays at 1e9.
template <typename F>
double bestSeconds(int repeats, F &&f)
{
    double best = 1e9;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, double(t.nsecsElapsed()) / 1e9);
    }
    return best;
}
} // namespace

int main()
{
    const int size = 16 * 1024 * 1024;
    std::vector<char> src(size), dst(size);
    for (int i = 0; i < size; ++i)
        src[i] = char((i * 2654435761u) >> 24);

    // Seven runs of each measure, and the best one is kept; adding a byte of dst makes the copy's
    // result observable.
    const double tMemcpy = bestSeconds(7, [&] {
        std::memcpy(dst.data(), src.data(), size);
        g_sink = g_sink + uint32_t(dst[size / 2]);
    });
    // The CRC is timed before the header loop below overwrites src, so it runs over the generated
    // bytes rather than over repeated headers.
    const double tCrc = bestSeconds(7, [&] { g_sink = g_sink + Tools::calcCrc32(src.data(), size); });

    // Header verification over as many headers as fit in the buffer.
    PacketHeader h;
    h.action = 1;
    h.parameter = 42;
    const QByteArray hb = h.toBytes();
    // Integer division leaves any tail shorter than one header unused.
    const int headers = size / PacketHeader::Size;
    for (int i = 0; i < headers; ++i)
        std::memcpy(src.data() + i * PacketHeader::Size, hb.constData(), PacketHeader::Size);
    const double tVerify = bestSeconds(7, [&] {
        uint32_t ok = 0;
        for (int i = 0; i < headers; ++i)
            ok += PacketHeader::verify(src.data() + i * PacketHeader::Size);
        g_sink = g_sink + ok;
    });

    const double mb = double(size) / (1024.0 * 1024.0);
    std::printf("buffer: %.0f MiB\n", mb);
    std::printf("memcpy:          %8.1f MiB/s (baseline)\n", mb / tMemcpy);
    // A time ratio above 1 means slower than memcpy over the same 16 MiB.
    std::printf("calcCrc32:       %8.1f MiB/s  time ratio to memcpy %.2f\n", mb / tCrc, tCrc / tMemcpy);
    std::printf("header verify:   %8.1f MiB/s  time ratio to memcpy %.2f  (%.1f M headers/s)\n", mb / tVerify,
                tVerify / tMemcpy, headers / tVerify / 1e6);
    return 0;
}
