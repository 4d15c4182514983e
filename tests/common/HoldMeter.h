#pragma once
// How long the window's thread is held: a timer that should fire every kProbeMs notes every longer
// gap. A read that goes unanswered holds the thread for at least its three attempts of 100 ms, so
// gaps of kReadMs or more are counted as held by reads; shorter ones apart, as what a loaded machine
// adds.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace testutil {

class HoldMeter {
public:
    static constexpr int kProbeMs = 5;
    static constexpr int kGapMs = 30;   // a longer gap between two probes is a hold
    static constexpr int kReadMs = 200; // a hold at least this long is a read's

    HoldMeter() {
        m_probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_probe, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            const qint64 gap = now - m_last;
            m_last = now;
            if (gap >= kReadMs)
                m_heldMs += gap - kProbeMs;
            else if (gap > kGapMs)
                m_otherMs += gap - kProbeMs;
            m_longestMs = std::max(m_longestMs, gap);
        });
        m_clock.start();
        m_probe.start(kProbeMs);
    }
    void Reset() {
        m_heldMs = 0;
        m_otherMs = 0;
        m_longestMs = 0;
        m_last = m_clock.elapsed();
        m_start = m_last;
    }
    qint64 LongestMs() const { return m_longestMs; }
    // Milliseconds per second held by reads, and by shorter gaps.
    double HeldPerSecond() const { return PerSecond(m_heldMs); }
    double OtherPerSecond() const { return PerSecond(m_otherMs); }

private:
    double PerSecond(qint64 ms) const {
        const qint64 span = m_clock.elapsed() - m_start;
        return span > 0 ? 1000.0 * static_cast<double>(ms) / static_cast<double>(span) : 0;
    }

    QTimer m_probe;
    QElapsedTimer m_clock;
    qint64 m_last = 0, m_start = 0;
    qint64 m_heldMs = 0, m_otherMs = 0, m_longestMs = 0;
};

} // namespace testutil
