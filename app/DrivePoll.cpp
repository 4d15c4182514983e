/*
 * Decides for each timer tick whether its reads run or rest, from the thread's count of unanswered
 * transactions and a counter shared by all polls.
 */
#include "app/DrivePoll.h"

#include "core/MultiConnect.h"

#include <atomic>

namespace {
std::atomic<unsigned> s_resumeAll{0};
} // namespace

void CDrivePoll::ResumeAll() {
    ++s_resumeAll;
}

bool CDrivePoll::Poll(const std::function<void()>& reads) {
    const Clock::time_point start = Clock::now();
    // A changed counter ends the rest early, so ResumeAll needs no list of polls.
    if (m_bBackingOff && start < m_resumeAt && m_resumeCount == s_resumeAll)
        return false;
    const unsigned before = CMultiConnect::UnansweredOnThisThread();
    reads();
    const Clock::time_point end = Clock::now();
    m_bBackingOff = CMultiConnect::UnansweredOnThisThread() != before;
    if (m_bBackingOff) {
        // Reads that took 0.3 s rest for 3 s, counted from their end.
        m_resumeAt = end + kBackOffFactor * (end - start);
        m_resumeCount = s_resumeAll;
    }
    return true;
}
