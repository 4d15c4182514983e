#pragma once
// A manual-reset event: stays set until reset, releases every waiter while set.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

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

} // namespace platform
