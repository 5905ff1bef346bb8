#include "WriteBehind.h"

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

WriteBehind::WriteBehind(QFileDevice &file) : m_file(file)
{
    // The head start needs a data sync of its own (Linux); elsewhere the export's
    // final flush does all of it.
#ifdef Q_OS_LINUX
    if (m_file.handle() >= 0)
        m_thread = std::thread([this] { run(); });
#endif
}

WriteBehind::~WriteBehind()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

bool WriteBehind::write(const char *data, qint64 size)
{
    if (!FileWrite::writeAll(m_file, data, size, &m_failure))
        return false;
    m_written += size;
    if (m_thread.joinable() && m_written - m_handed >= Stretch && m_file.flush()) {
        m_handed = m_written;
        {
            std::lock_guard lock(m_mutex);
            m_pending = true;
        }
        m_wake.notify_one();
    }
    return true;
}

void WriteBehind::run()
{
    const int fd = m_file.handle();
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_pending || m_stop; });
        if (m_stop)
            return;
        m_pending = false;
        lock.unlock();
        // Only a head start: a failure shows again in the final flush.
#ifdef Q_OS_LINUX
        ::fdatasync(fd);
#else
        Q_UNUSED(fd);
#endif
        lock.lock();
    }
}
