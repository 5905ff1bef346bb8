#include "GzipStreamWriter.h"

#include <QtConcurrent>
#include <cstring>
#include <libdeflate.h>
#include <zlib.h>

namespace {

// What a piece that is not the last one gets after its blocks: at most a byte for
// the header of an empty stored block and that block's four length bytes.
constexpr qsizetype kTail = 5;

// Where the header of the last block of a whole raw deflate stream lies, found by
// inflating the stream block by block: its first bit (the mark of the last block)
// is bit `bit` of byte `byte`; `padding` is the number of unused bits of the
// stream's last byte. False when the stream is not one whole deflate stream.
bool findLastBlock(const char *data, qsizetype size, qsizetype &byte, int &bit, int &padding)
{
    z_stream zs{};
    if (inflateInit2(&zs, -15) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    zs.avail_in = uInt(size);
    byte = 0;
    bit = 0;
    padding = 0;
    char scratch[32768];
    int ret;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef *>(scratch);
        zs.avail_out = sizeof scratch;
        ret = inflate(&zs, Z_BLOCK);
        if (ret != Z_OK)
            break;
        if (!(zs.data_type & 128))
            continue; // within a block
        const int unused = zs.data_type & 7;
        if (zs.data_type & 64) {
            padding = unused; // the end of the last block
        } else {
            // The end of a block before it: the next block's header starts right
            // after the bits used, the low bits of a byte being used first.
            const qsizetype used = size - qsizetype(zs.avail_in);
            byte = unused ? used - 1 : used;
            bit = unused ? 8 - unused : 0;
        }
    }
    const bool whole = ret == Z_STREAM_END && zs.avail_in == 0 && byte < size;
    inflateEnd(&zs);
    return whole;
}

} // namespace

GzipStreamWriter::PieceCompressor::PieceCompressor(int level) : m_compressor(libdeflate_alloc_compressor(level)) {}

GzipStreamWriter::PieceCompressor::~PieceCompressor()
{
    libdeflate_free_compressor(m_compressor);
}

qsizetype GzipStreamWriter::PieceCompressor::bound(qsizetype size) const
{
    return qsizetype(libdeflate_deflate_compress_bound(m_compressor, size_t(qMax<qsizetype>(0, size)))) + kTail;
}

qsizetype GzipStreamWriter::PieceCompressor::compress(const char *input, qsizetype size, bool last, char *out,
                                                      qsizetype capacity)
{
    if (!m_compressor || size < 0 || capacity <= kTail)
        return -1;
    const qsizetype n =
        qsizetype(libdeflate_deflate_compress(m_compressor, input, size_t(size), out, size_t(capacity - kTail)));
    if (n <= 0)
        return -1;
    if (last)
        return n;
    // The stream goes on after this piece: its last block loses the mark of the
    // stream's last block, and an empty stored block ends the piece on a byte
    // boundary, as a sync flush does.
    qsizetype byte = 0;
    int bit = 0, padding = 0;
    if (!findLastBlock(out, n, byte, bit, padding))
        return -1;
    out[byte] = char(uchar(out[byte]) & ~(1u << bit));
    qsizetype end = n;
    if (padding > 0)
        out[end - 1] = char(uchar(out[end - 1]) & (0xFFu >> padding)); // the header's bits are 0
    if (padding < 3)
        out[end++] = 0; // the header (not last, stored) does not fit in the last byte
    static const char storedEmpty[4] = {0, 0, '\xff', '\xff'};
    std::memcpy(out + end, storedEmpty, 4);
    return end + 4;
}

GzipStreamWriter::GzipStreamWriter(Sink sink, int threads) : m_sink(std::move(sink)), m_slots(size_t(qMax(1, threads)) + 1)
{
    m_pool.setMaxThreadCount(qMax(1, threads));
    // Header: deflate, no name, no time, no compression hint, Unix.
    static const char header[10] = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 0, 3};
    m_ok = m_sink(header, 10);
    for (Slot &s : m_slots) {
        s.compressor = std::make_unique<PieceCompressor>();
        if (!s.compressor->valid()) {
            m_ok = false;
            break;
        }
        s.input.reset(new char[BlockSize]);
        s.outputCapacity = s.compressor->bound(BlockSize);
        s.output.reset(new char[size_t(s.outputCapacity)]);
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
        s.outputSize = s.compressor->compress(s.input.get(), s.inputSize, last, s.output.get(), s.outputCapacity);
        s.ok = s.outputSize >= 0;
        s.crc = quint32(libdeflate_crc32(0, s.input.get(), size_t(s.inputSize)));
    });
    if (last)
        return;
    m_current = (m_current + 1) % m_slots.size();
    Slot &next = m_slots[m_current];
    drain(next);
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
