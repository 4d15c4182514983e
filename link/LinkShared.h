#pragma once
// What copies of one link object share: the port, its transaction lock and its signalling. Private
// to the link library (and its tests).
#include "link/SerialPort.h"
#include "platform/Sync.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qvcom {

// One exchange on the port at a time; a transaction waits a bounded time for its turn. A mutex and
// a condition variable rather than a timed mutex, whose timed wait thread checkers cannot see.
class TransactionLock {
public:
    bool TryLockFor(std::chrono::milliseconds wait) {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_free.wait_for(lock, wait, [this] { return !m_busy; }))
            return false;
        m_busy = true;
        return true;
    }
    void Unlock() {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_busy = false;
        }
        m_free.notify_one();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_free;
    bool m_busy = false;
};

// What copies of one link object share.
struct LinkShared {
    SerialPort port;
    std::atomic<int> connected{0};
    TransactionLock transaction;            // one exchange on the port at a time
    std::atomic<int> quietMs{5};            // silence after which the line counts as quiet
    std::mutex lifecycle;                   // open and close
    platform::ManualResetEvent receiveDone; // a receive is over
    platform::ManualResetEvent dataReady;   // input is queued
    std::thread watch;

    ~LinkShared() {
        if (watch.joinable())
            watch.join();
    }
};

} // namespace qvcom
