#pragma once
// A piece of long drive work on a thread of its own, with a clear life: started (busy from that
// moment on), stoppable, joined by its owner before the owner goes.
#include <atomic>
#include <functional>
#include <thread>

class CWorker {
public:
    CWorker() = default;
    ~CWorker() { Stop(); }
    CWorker(const CWorker&) = delete;
    CWorker& operator=(const CWorker&) = delete;

    // Starts `work` (it receives the stop flag) unless work is under way; false then.
    bool Start(std::function<void(const std::atomic<bool>& stop)> work);
    // Asks the work to stop at its next step and waits for it.
    void Stop();
    // Waits for the work to end by itself.
    void Join();
    bool IsBusy() const { return m_busy; }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_busy{false};
};
