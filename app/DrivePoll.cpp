#include "app/DrivePoll.h"

#include "core/MultiConnect.h"

bool CDrivePoll::Poll(const std::function<void()>& reads) {
    const Clock::time_point start = Clock::now();
    if (m_bBackingOff && start < m_resumeAt)
        return false;
    const unsigned before = CMultiConnect::UnansweredOnThisThread();
    reads();
    const Clock::time_point end = Clock::now();
    m_bBackingOff = CMultiConnect::UnansweredOnThisThread() != before;
    if (m_bBackingOff)
        m_resumeAt = end + kBackOffFactor * (end - start);
    return true;
}
