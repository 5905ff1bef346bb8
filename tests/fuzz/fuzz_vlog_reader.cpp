// libFuzzer target of the log reader. The first byte picks the input form: odd =
// decompressed content handed to the parser, even = a whole ".vlog" file (container
// and all). A log the reader accepts must keep every sample an exporter may read
// inside the buffer.
#include "VlogReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray in(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QByteArray content;
    if (data[0] & 1)
        content = in;
    else if (!VlogReader::uncompress(in, content, 1 << 24))
        return 0;

    VlogContents log;
    if (VlogReader::parse(content, log) != VlogReader::Ok)
        return 0;

    const char *begin = content.constData();
    const char *end = begin + content.size();
    const int n = log.channelIds.size();
    if (log.channelData.size() != n)
        std::abort();
    if (log.customNames.size() != log.customCount || log.customFlags.size() != log.customCount)
        std::abort();
    volatile char sink = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t id = uint8_t(log.channelIds.at(i));
        const uint64_t b = VlogReader::bytesPerSample(id);
        const uint64_t samples = log.isMismatched(id) ? log.blockSamples.at(i) : log.samplesCount;
        if (b == 0)
            std::abort();
        const uint64_t bytes = samples * b;
        if (bytes == 0)
            continue;
        const char *p = log.channelData.at(i);
        if (!p || p < begin || uint64_t(end - p) < bytes)
            std::abort();
        sink = sink + p[0] + p[bytes - 1];
    }
    return 0;
}
