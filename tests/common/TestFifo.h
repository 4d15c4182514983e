#pragma once
// A FIFO for tests of file readers. A reader that opens it and waits for a writer is let go after a
// while (the FIFO is opened for writing and closed again), so that a test of a reader that blocks
// fails rather than hangs; Released() tells that this happened.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testutil {

class TestFifo {
public:
    explicit TestFifo(std::string path, std::chrono::milliseconds releaseAfter = std::chrono::seconds(5))
        : m_path(std::move(path)) {
        if (::mkfifo(m_path.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed: " + m_path);
        m_watch = std::thread([this, releaseAfter] {
            std::unique_lock<std::mutex> lock(m_lock);
            while (!m_stop) {
                if (m_wake.wait_for(lock, releaseAfter, [this] { return m_stop; }))
                    break;
                // Opens only while a reader holds the other end.
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_released = true;
                    ::close(fd);
                }
            }
        });
    }
    ~TestFifo() {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_watch.join();
        ::unlink(m_path.c_str());
    }
    TestFifo(const TestFifo&) = delete;
    TestFifo& operator=(const TestFifo&) = delete;

    const std::string& Path() const { return m_path; }
    bool Released() const { return m_released; }

private:
    std::string m_path;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_released{false};
    std::thread m_watch;
};

} // namespace testutil
