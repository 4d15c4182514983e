#pragma once
// Synchronisation of our own on top of the standard library's, in forms the thread checkers see.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

// A manual-reset event: stays set until reset, releases every waiter while set.
class ManualResetEvent {
public:
    void Set() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_set = true;
        m_cv.notify_all();
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_set = false;
    }
    bool IsSet() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_set;
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(m_lock);
        m_cv.wait(lock, [this] { return m_set; });
    }
    // True when the event was set within the time.
    bool WaitFor(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_cv.wait_for(lock, timeout, [this] { return m_set; });
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_set = false;
};

// A mutex that can be waited for with a time limit (what std::timed_mutex does), made of a plain
// mutex and a condition variable: GCC 12's ThreadSanitizer does not follow the clock wait under
// std::timed_mutex::try_lock_for, misses that lock, and reports races under it that are none.
class TimedMutex {
public:
    void lock() {
        std::unique_lock<std::mutex> guard(m_state);
        m_free.wait(guard, [this] { return !m_locked; });
        m_locked = true;
    }
    bool try_lock() {
        std::lock_guard<std::mutex> guard(m_state);
        if (m_locked)
            return false;
        m_locked = true;
        return true;
    }
    template <typename Rep, typename Period>
    bool try_lock_for(const std::chrono::duration<Rep, Period>& limit) {
        std::unique_lock<std::mutex> guard(m_state);
        if (!m_free.wait_for(guard, limit, [this] { return !m_locked; }))
            return false;
        m_locked = true;
        return true;
    }
    void unlock() {
        {
            std::lock_guard<std::mutex> guard(m_state);
            m_locked = false;
        }
        m_free.notify_one();
    }

private:
    std::mutex m_state; // guards m_locked
    std::condition_variable m_free;
    bool m_locked = false;
};

} // namespace platform
