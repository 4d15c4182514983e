#pragma once
// A mutex that can be waited for with a time limit, made of a plain mutex and a condition variable.
// It does what std::timed_mutex does; the difference is that the thread checkers see its locking:
// GCC 12's ThreadSanitizer does not follow the clock wait under std::timed_mutex::try_lock_for,
// misses that lock, and reports races under it that are none.
#include <chrono>
#include <condition_variable>
#include <mutex>

class CTimedMutex {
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
