#pragma once

// One gzip stream (deflate level 9) written to a device piece by piece, so a large
// export is never held whole. The input is cut into 1 MiB blocks that several
// threads compress at once, each primed with the 32 KiB before it and ended on a
// byte boundary, then joined in order into a single deflate stream: any gzip reader
// sees one ordinary member.

#include <QByteArray>
#include <QFuture>
#include <QIODevice>
#include <QThreadPool>
#include <deque>

class GzipStreamWriter
{
public:
    static constexpr qsizetype BlockSize = 1 << 20;

    GzipStreamWriter(QIODevice *device, int threads);
    ~GzipStreamWriter();

    bool write(const char *data, size_t size);
    // Compresses what is left and writes the trailer. False when anything failed.
    bool finish();

private:
    struct Done
    {
        QByteArray deflated;
        quint32 crc = 0;
        qsizetype inputSize = 0;
        bool ok = false;
    };
    void submit(bool last);
    bool drain(qsizetype keep);

    QIODevice *m_dev;
    QThreadPool m_pool;
    int m_threads;
    QByteArray m_pending;
    QByteArray m_dictionary;
    std::deque<QFuture<Done>> m_inFlight;
    quint32 m_crc = 0;
    quint64 m_total = 0;
    bool m_ok = true;
    bool m_finished = false;
};
