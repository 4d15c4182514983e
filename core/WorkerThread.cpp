#include "core/Worker.h"

bool CWorkerThread::Start(std::function<void(const std::atomic<bool>& stop)> work) {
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

void CWorkerThread::Join() {
    if (m_thread.joinable())
        m_thread.join();
}
