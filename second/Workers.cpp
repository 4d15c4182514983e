#include "second/Workers.h"

#include <algorithm>

namespace brellix {

namespace {

std::mutex g_workersLock;
std::vector<CLinkWorker*> g_workers;

} // namespace

CLinkWorker::CLinkWorker() {
    std::lock_guard<std::mutex> lock(g_workersLock);
    g_workers.push_back(this);
}

CLinkWorker::~CLinkWorker() {
    Stop();
    std::lock_guard<std::mutex> lock(g_workersLock);
    g_workers.erase(std::remove(g_workers.begin(), g_workers.end(), this), g_workers.end());
}

bool CLinkWorker::Start(std::function<void(const std::atomic<bool>& stop)> work) {
    if (m_busy)
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_stop = false;
    m_busy = true; // before the thread exists: a second start is refused at once
    m_thread = std::thread([this, work = std::move(work)] {
        work(m_stop);
        m_busy = false;
    });
    return true;
}

void CLinkWorker::Stop() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void StopAllWorkers() {
    // Stopped from the UI thread, which is also the only one that makes or destroys workers.
    std::vector<CLinkWorker*> workers;
    {
        std::lock_guard<std::mutex> lock(g_workersLock);
        workers = g_workers;
    }
    for (auto it = workers.rbegin(); it != workers.rend(); ++it)
        (*it)->Stop();
}

std::size_t WorkerCount() {
    std::lock_guard<std::mutex> lock(g_workersLock);
    return g_workers.size();
}

} // namespace brellix
