#include "brellix/Workers.h"

#include <algorithm>
#include <mutex>
#include <vector>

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

void CLinkWorker::Stop() {
    RequestStop();
    Join();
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
