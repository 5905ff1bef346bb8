#pragma once

// How far a reader inflating a log has come, for work that follows it on other
// threads over the bytes already inflated. The reader begins with the buffer it
// fills, publishes the length inflated so far (those bytes never change again),
// and ends either with finish (everything published stays) or abandon (the
// buffer is about to go: abandon returns once no follower holds it). A follower
// holds the buffer while it reads it and learns of either ending from its waits.

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>

class InflateProgress
{
public:
    // ---- the reader ----
    void begin(const char *data, qsizetype capacity)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_data = data;
        m_capacity = capacity;
        m_state = Begun;
        m_changed.notify_all();
    }
    void publish(qsizetype produced)
    {
        // Sequentially consistent with the waiter's need and load: either it sees
        // the new length or this sees its need.
        m_published.store(produced);
        if (produced >= m_lowestNeed.load()) {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_lowestNeed = kNone;
            m_changed.notify_all();
        }
    }
    void finish()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_state == Begun)
            m_state = Finished;
        m_changed.notify_all();
    }
    // No more bytes, and the buffer may go once this returns. Also what the
    // followers' owner calls to stop them.
    void abandon()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (m_state != Finished)
            m_state = Abandoned;
        m_stopped = true;
        m_changed.notify_all();
        m_changed.wait(hold, [this] { return m_holders == 0; });
    }
    // Set once the reader abandons or the followers' owner stops them: a follower
    // working over bytes it has looks now and then.
    bool stopped() const { return m_stopped.load(std::memory_order_relaxed); }
    bool finished() const
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_state == Finished;
    }

    // ---- a follower ----
    // Waits for the reader's end: true when it finished (the buffer stays as it
    // is from then on), false when it abandoned or the followers were stopped.
    bool waitForEnd()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return m_state == Finished || m_state == Abandoned || m_stopped; });
        return m_state == Finished && !m_stopped;
    }

    // Holds the buffer until release; null when the reader has stopped or ends
    // without one. `capacity` receives the buffer's length, beyond which nothing
    // is ever published.
    const char *hold(qsizetype *capacity)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (m_stopped)
            return nullptr;
        ++m_holders;
        m_changed.wait(hold, [this] { return m_state != Idle || m_stopped; });
        if (m_state == Begun || m_state == Finished) {
            *capacity = m_capacity;
            return m_data;
        }
        --m_holders;
        m_changed.notify_all();
        return nullptr;
    }
    void release()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        --m_holders;
        m_changed.notify_all();
    }
    // The length published, at least `need` (waiting until then); -1 once the
    // reader abandons or stops the followers, or ends before `need`.
    qsizetype waitFor(qsizetype need)
    {
        qsizetype have = m_published.load(std::memory_order_acquire);
        if (have >= need && !m_stopped.load(std::memory_order_relaxed))
            return have;
        // A waiter is woken only by a length that serves the lowest need waiting
        // (then all wake, and those still short wait again).
        std::unique_lock<std::mutex> hold(m_lock);
        while (true) {
            if (need < m_lowestNeed.load())
                m_lowestNeed = need;
            have = m_published.load();
            if (have >= need || m_state != Begun || m_stopped)
                break;
            m_changed.wait(hold);
        }
        return !m_stopped && (m_state == Begun || m_state == Finished) && have >= need ? have : -1;
    }

private:
    enum State { Idle, Begun, Finished, Abandoned };
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    State m_state = Idle;
    const char *m_data = nullptr;
    qsizetype m_capacity = 0;
    int m_holders = 0;
    std::atomic<bool> m_stopped{false};
    static constexpr qsizetype kNone = std::numeric_limits<qsizetype>::max();
    std::atomic<qsizetype> m_published{0};
    std::atomic<qsizetype> m_lowestNeed{kNone}; // of the waiters; sequentially consistent with m_published
};
