#pragma once
// A replaceable function of the platform layer (message sink, message box, window queries...):
// installed by the GUI layer or by tests, read by any thread.
#include <mutex>
#include <utility>

namespace platform {

template <typename T> class Hook {
public:
    // Installs `value` and returns the previous one.
    T Set(T value) {
        std::lock_guard<std::mutex> lock(m_lock);
        std::swap(m_value, value);
        return value;
    }
    T Get() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_value;
    }

private:
    mutable std::mutex m_lock;
    T m_value{};
};

} // namespace platform
