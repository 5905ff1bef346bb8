#include "GzipStreamWriter.h"

#include <QtConcurrent>
#include <zlib.h>

namespace {

constexpr qsizetype kWindow = 32768;

// Raw deflate of one block, primed with the window before it; `last` ends the
// stream, otherwise a sync flush ends the block on a byte boundary.
QByteArray deflateBlock(const QByteArray &input, const QByteArray &dictionary, bool last, bool *ok)
{
    *ok = false;
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    if (!dictionary.isEmpty()
        && deflateSetDictionary(&zs, reinterpret_cast<const Bytef *>(dictionary.constData()), uInt(dictionary.size())) != Z_OK) {
        deflateEnd(&zs);
        return {};
    }
    QByteArray out(qsizetype(deflateBound(&zs, uLong(input.size()))) + 64, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
    zs.avail_in = uInt(input.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int ret = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool done = last ? ret == Z_STREAM_END : (ret == Z_OK && zs.avail_in == 0 && zs.avail_out > 0);
    out.resize(out.size() - qsizetype(zs.avail_out));
    deflateEnd(&zs);
    *ok = done;
    return out;
}

} // namespace

GzipStreamWriter::GzipStreamWriter(QIODevice *device, int threads) : m_dev(device), m_threads(qMax(1, threads))
{
    m_pool.setMaxThreadCount(m_threads);
    // Header: deflate, no name, no time, maximum compression, Unix.
    static const char header[10] = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 2, 3};
    m_ok = m_dev->write(header, 10) == 10;
    m_pending.reserve(BlockSize);
}

GzipStreamWriter::~GzipStreamWriter()
{
    for (auto &f : m_inFlight)
        f.waitForFinished();
}

bool GzipStreamWriter::write(const char *data, size_t size)
{
    while (m_ok && size > 0) {
        const qsizetype take = qMin<qsizetype>(qsizetype(size), BlockSize - m_pending.size());
        m_pending.append(data, take);
        data += take;
        size -= size_t(take);
        if (m_pending.size() == BlockSize)
            submit(false);
    }
    return m_ok;
}

void GzipStreamWriter::submit(bool last)
{
    const QByteArray block = m_pending;
    const QByteArray dictionary = m_dictionary;
    m_dictionary = block.size() >= kWindow ? block.right(kWindow) : (m_dictionary + block).right(kWindow);
    m_pending = QByteArray();
    m_pending.reserve(BlockSize);
    m_inFlight.push_back(QtConcurrent::run(&m_pool, [block, dictionary, last] {
        Done d;
        d.deflated = deflateBlock(block, dictionary, last, &d.ok);
        d.crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(block.constData()), uInt(block.size())));
        d.inputSize = block.size();
        return d;
    }));
    drain(2 * m_threads);
}

bool GzipStreamWriter::drain(qsizetype keep)
{
    while (qsizetype(m_inFlight.size()) > keep) {
        const Done d = m_inFlight.front().result();
        m_inFlight.pop_front();
        if (!m_ok)
            continue;
        if (!d.ok || m_dev->write(d.deflated) != d.deflated.size()) {
            m_ok = false;
            continue;
        }
        m_crc = quint32(crc32_combine(m_crc, d.crc, d.inputSize));
        m_total += quint64(d.inputSize);
    }
    return m_ok;
}

bool GzipStreamWriter::finish()
{
    if (m_finished)
        return m_ok;
    m_finished = true;
    if (m_ok)
        submit(true);
    drain(0);
    if (!m_ok)
        return false;
    char trailer[8];
    for (int i = 0; i < 4; ++i) {
        trailer[i] = char((m_crc >> (8 * i)) & 0xFF);
        trailer[4 + i] = char((m_total >> (8 * i)) & 0xFF);
    }
    m_ok = m_dev->write(trailer, 8) == 8;
    return m_ok;
}
