#pragma once
// The pace of a page's timed drive reads (the status monitor's refresh, the live position of the
// test pages, the tools' continuous reads, the alarm window, the object dictionary's watch).
//
// These reads are blocking calls on the user-interface thread, each of which waits out the link's
// time-outs when the drive does not answer. A page makes the reads of each timer tick through its
// CDrivePoll: after a tick in which a read went unanswered, the following ticks make no reads
// until kBackOffFactor times as long as that tick took has passed, so a silent drive holds the
// window for no more than about a tenth of the time; the first tick whose reads are all answered
// brings the reads back to the timer's own pace. What a tick does besides reading (an alarm
// watch, a slide) goes on at the timer's pace.
#include <chrono>
#include <functional>

class CDrivePoll {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kBackOffFactor = 10;

    // Makes the reads of one tick unless they rest; true when they were made. Reads go
    // unanswered when a transaction they make on this thread finds no answer (CMultiConnect).
    bool Poll(const std::function<void()>& reads);
    // The next tick reads again, whatever the last one met (the user asked for a read).
    void Resume() { m_bBackingOff = false; }
    // The drive answers again after a lost connection: the next tick of every poll reads.
    static void ResumeAll();
    // The last reads went unanswered: the reads rest until ResumesAt().
    bool IsBackingOff() const { return m_bBackingOff; }
    Clock::time_point ResumesAt() const { return m_resumeAt; }

private:
    bool m_bBackingOff = false;
    Clock::time_point m_resumeAt{};
    unsigned m_resumeCount = 0; // ResumeAll calls counted when the rest began
};
