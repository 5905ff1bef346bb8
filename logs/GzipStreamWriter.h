#pragma once

// One gzip stream handed to a sink piece by piece, so a large export is never
// held whole. The input is cut into 512 KiB blocks that several
// threads compress at once, each on its own, ended on a byte boundary and joined
// in order into a single deflate stream: any gzip reader sees one ordinary member.
// The blocks live in a ring of buffers, one per thread and one more being filled,
// used over and over.

#include <QFuture>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <vector>

struct libdeflate_compressor;

class GzipStreamWriter
{
public:
    static constexpr qsizetype BlockSize = 1 << 19;
    // libdeflate's level for every block. Measured on the CSV of every kind of
    // log (sensors only, PDM, GPS with many laps): level 6 compresses better than
    // zlib's level 9 on each and costs a quarter to a seventh of its time, while
    // level 9 costs as much as zlib's level 9 on a GPS track's text (its lazy
    // search finds many near matches among the coordinates and times) and saves
    // only 1 to 5 % more.
    static constexpr int Level = 6;

    // `sink` gets the compressed bytes in order; false from it ends the stream.
    using Sink = std::function<bool(const char *, qint64)>;
    GzipStreamWriter(Sink sink, int threads);
    ~GzipStreamWriter();

    bool write(const char *data, size_t size);
    // Compresses what is left and writes the trailer. False when anything failed.
    bool finish();

    // Raw deflate (libdeflate) of one piece of a longer stream at a time;
    // for one thread at a time.
    class PieceCompressor
    {
    public:
        explicit PieceCompressor(int level = Level);
        ~PieceCompressor();
        PieceCompressor(const PieceCompressor &) = delete;
        PieceCompressor &operator=(const PieceCompressor &) = delete;
        bool valid() const { return m_compressor != nullptr; }
        // Room the compressed form of `size` bytes may need.
        qsizetype bound(qsizetype size) const;
        // `size` bytes compressed into `out`: `last` ends the stream; otherwise the
        // piece ends on a byte boundary with the stream going on, so that pieces
        // compressed apart join into one stream. The size written, or -1.
        qsizetype compress(const char *input, qsizetype size, bool last, char *out, qsizetype capacity);

    private:
        libdeflate_compressor *m_compressor;
    };

private:
    struct Slot
    {
        std::unique_ptr<PieceCompressor> compressor;
        std::unique_ptr<char[]> input;  // BlockSize bytes
        qsizetype inputSize = 0;
        std::unique_ptr<char[]> output;
        qsizetype outputCapacity = 0;
        QFuture<void> done;
        qsizetype outputSize = 0;
        quint32 crc = 0;
        bool ok = false;
        bool busy = false;
    };
    void submit(bool last);
    // Waits for the slot's block and writes it out.
    void drain(Slot &slot);

    Sink m_sink;
    QThreadPool m_pool;
    std::vector<Slot> m_slots;
    size_t m_current = 0; // the slot being filled
    quint32 m_crc = 0;
    quint64 m_total = 0;
    bool m_ok = true;
    bool m_finished = false;
};
