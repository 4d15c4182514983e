#pragma once
// Brellix's worker threads (reading and writing all parameters, sampling) talk to the drive
// through g_Link while their page runs. Each one is a CLinkWorker, owned by its page, and known to
// the one registry of the program from its construction to its destruction, so that the end of
// the program stops and joins every one of them before the pages and the link go.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brellix {

class CLinkWorker {
public:
    CLinkWorker();
    ~CLinkWorker();
    CLinkWorker(const CLinkWorker&) = delete;
    CLinkWorker& operator=(const CLinkWorker&) = delete;

    // Starts `work` (it receives the stop flag, which it checks between its transactions) unless
    // work is under way; false then. Busy from this call until the work has returned.
    bool Start(std::function<void(const std::atomic<bool>& stop)> work);
    // Asks the work to stop at its next step and waits for its thread.
    void Stop();
    bool IsBusy() const { return m_busy; }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_busy{false};
};

// Stops and joins every worker of the program (the main dialog's exit calls it first).
void StopAllWorkers();
// Workers that exist now (running or not).
std::size_t WorkerCount();

} // namespace brellix
