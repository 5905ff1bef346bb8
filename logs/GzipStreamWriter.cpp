#include "GzipStreamWriter.h"

#include <QtConcurrent>
#include <cstring>
#include <zlib.h>

namespace {

constexpr qsizetype kWindow = 32768;

// Raw deflate of one block into `out`, primed with the window before it; `last`
// ends the stream, otherwise a sync flush ends the block on a byte boundary. The
// size written, or -1.
qsizetype deflateBlock(const char *input, qsizetype size, const char *dictionary, qsizetype dictionarySize,
                       bool last, char *out, qsizetype capacity)
{
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return -1;
    if (dictionarySize > 0
        && deflateSetDictionary(&zs, reinterpret_cast<const Bytef *>(dictionary), uInt(dictionarySize)) != Z_OK) {
        deflateEnd(&zs);
        return -1;
    }
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input));
    zs.avail_in = uInt(size);
    zs.next_out = reinterpret_cast<Bytef *>(out);
    zs.avail_out = uInt(capacity);
    const int ret = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool done = last ? ret == Z_STREAM_END : (ret == Z_OK && zs.avail_in == 0 && zs.avail_out > 0);
    const qsizetype written = capacity - qsizetype(zs.avail_out);
    deflateEnd(&zs);
    return done ? written : -1;
}

} // namespace

GzipStreamWriter::GzipStreamWriter(Sink sink, int threads) : m_sink(std::move(sink)), m_slots(size_t(qMax(1, threads)) + 1)
{
    m_pool.setMaxThreadCount(qMax(1, threads));
    // Header: deflate, no name, no time, maximum compression, Unix.
    static const char header[10] = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 2, 3};
    m_ok = m_sink(header, 10);
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    const qsizetype capacity = qsizetype(deflateBound(&zs, uLong(BlockSize))) + 64;
    deflateEnd(&zs);
    for (Slot &s : m_slots) {
        s.input.reset(new char[BlockSize]);
        s.dictionary.reset(new char[kWindow]);
        s.output.reset(new char[capacity]);
        s.outputCapacity = capacity;
    }
}

GzipStreamWriter::~GzipStreamWriter()
{
    for (Slot &s : m_slots)
        s.done.waitForFinished();
}

bool GzipStreamWriter::write(const char *data, size_t size)
{
    while (m_ok && size > 0) {
        Slot &s = m_slots[m_current];
        const qsizetype take = qMin<qsizetype>(qsizetype(size), BlockSize - s.inputSize);
        std::memcpy(s.input.get() + s.inputSize, data, size_t(take));
        s.inputSize += take;
        data += take;
        size -= size_t(take);
        if (s.inputSize == BlockSize)
            submit(false);
    }
    return m_ok;
}

void GzipStreamWriter::submit(bool last)
{
    Slot &s = m_slots[m_current];
    s.busy = true;
    s.done = QtConcurrent::run(&m_pool, [&s, last] {
        s.outputSize = deflateBlock(s.input.get(), s.inputSize, s.dictionary.get(), s.dictionarySize, last,
                                    s.output.get(), s.outputCapacity);
        s.ok = s.outputSize >= 0;
        s.crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(s.input.get()), uInt(s.inputSize)));
    });
    if (last)
        return;
    // The next slot takes the next block, primed with the end of this one (blocks
    // before the last are whole, longer than the window).
    m_current = (m_current + 1) % m_slots.size();
    Slot &next = m_slots[m_current];
    drain(next);
    std::memcpy(next.dictionary.get(), s.input.get() + s.inputSize - kWindow, size_t(kWindow));
    next.dictionarySize = kWindow;
    next.inputSize = 0;
}

void GzipStreamWriter::drain(Slot &slot)
{
    if (!slot.busy)
        return;
    slot.done.waitForFinished();
    slot.busy = false;
    if (!m_ok)
        return;
    if (!slot.ok || !m_sink(slot.output.get(), slot.outputSize)) {
        m_ok = false;
        return;
    }
    m_crc = quint32(crc32_combine(m_crc, slot.crc, slot.inputSize));
    m_total += quint64(slot.inputSize);
}

bool GzipStreamWriter::finish()
{
    if (m_finished)
        return m_ok;
    m_finished = true;
    if (m_ok)
        submit(true);
    // In order, from the oldest block on.
    for (size_t k = 1; k <= m_slots.size(); ++k)
        drain(m_slots[(m_current + k) % m_slots.size()]);
    if (!m_ok)
        return false;
    char trailer[8];
    for (int i = 0; i < 4; ++i) {
        trailer[i] = char((m_crc >> (8 * i)) & 0xFF);
        trailer[4 + i] = char((m_total >> (8 * i)) & 0xFF);
    }
    m_ok = m_sink(trailer, 8);
    return m_ok;
}
