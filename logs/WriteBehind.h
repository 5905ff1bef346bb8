#pragma once

// Writes an export to its file and makes each finished stretch durable on a thread
// of its own while later ones are still being produced, so the flush that ends the
// export waits for the last stretch only, not for the whole file: the disk works
// while the export formats and compresses.

#include "FileWrite.h"

#include <QFileDevice>
#include <condition_variable>
#include <mutex>
#include <thread>

class WriteBehind
{
public:
    static constexpr qint64 Stretch = 8 << 20;

    explicit WriteBehind(QFileDevice &file);
    // Waits for the stretch being flushed; the caller flushes the rest.
    ~WriteBehind();

    // False when the bytes could not be written.
    bool write(const char *data, qint64 size);
    // Why the last failed write failed (NoRoom or Failed).
    FileWrite::Result failure() const { return m_failure; }

private:
    void run();

    QFileDevice &m_file;
    qint64 m_written = 0;
    FileWrite::Result m_failure = FileWrite::Failed;
    qint64 m_handed = 0; // bytes handed to the flushing thread
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_pending = false;
    bool m_stop = false;
    std::thread m_thread;
};
