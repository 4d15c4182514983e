/*
 * Matches bytes off the line with the requests still owed an answer, and learns from the timing
 * how late the drive runs. Sent queues a request at the back of m_owed and Heard appends to
 * m_inbox. Place then takes at most one frame or one stray byte off the front of m_inbox, so a
 * caller repeats it to work through several. m_lastHeard drives the silence rules in Expire and
 * QuietUntil, while m_lastFrame is where the next answer's timing may start.
 */
#include "link/AnswerLedger.h"

#include <algorithm>
#include <utility>

namespace qvcom {

void AnswerLedger::Sent(const AnswerShape& shape, std::uint64_t exchange, Clock::time_point at,
                        Clock::duration cover) {
    if (m_owed.size() >= kMaxAwaited)
        m_owed.pop_front();
    m_owed.push_back({shape, exchange, at, cover});
}

void AnswerLedger::Heard(const std::uint8_t* data, std::size_t size, Clock::time_point at) {
    // An empty read must not move m_lastHeard, or it would prolong the silence that Expire and
    // QuietUntil measure.
    if (size == 0)
        return;
    m_inbox.insert(m_inbox.end(), data, data + size);
    m_lastHeard = at;
}

AnswerLedger::Placed AnswerLedger::Place(std::uint64_t exchange, Clock::time_point now,
                                         Clock::duration window) {
    if (m_inbox.empty())
        return {};
    // The oldest request that the bytes answer whole; any request that they may still answer once
    // more bytes come.
    bool partial = false;
    // A partial match does not end the search: a later request that the bytes answer whole still
    // wins over an older one they only begin to answer.
    for (std::size_t i = 0; i < m_owed.size(); ++i) {
        std::size_t length = 0;
        const AnswerMatch match = MatchAnswer(m_inbox.data(), m_inbox.size(), m_owed[i].shape, length);
        if (match == AnswerMatch::Partial)
            partial = true;
        if (match != AnswerMatch::Answer && match != AnswerMatch::Exception)
            continue;
        // The requests before it went unanswered: the drive answers in order.
        const Owed owed = m_owed[i];
        // The matched request goes too, hence the + 1: a match at i = 2 removes three entries.
        m_owed.erase(m_owed.begin(), m_owed.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        Placed placed;
        placed.frame.assign(m_inbox.begin(), m_inbox.begin() + static_cast<std::ptrdiff_t>(length));
        m_inbox.erase(m_inbox.begin(), m_inbox.begin() + static_cast<std::ptrdiff_t>(length));
        if (owed.exchange != exchange) {
            // A late answer teaches nothing: it may be one whose request went unanswered, placed
            // with another request (see the link's Hold).
            placed.kind = Kind::Late;
            // Measured before m_lastFrame moves to now, otherwise the gap would come out as zero.
            m_lateGap = std::max(m_lateGap, now - std::max(owed.sent, m_lastFrame));
            m_lastFrame = now;
        } else {
            placed.kind = match == AnswerMatch::Answer ? Kind::Answer : Kind::Refusal;
            Learn(owed.sent, now, window);
        }
        return placed;
    }
    if (partial)
        return {};
    DropFirst();
    return {Kind::Stray, {}};
}

void AnswerLedger::Learn(Clock::time_point sent, Clock::time_point now, Clock::duration window) {
    // A drive that answers one request after another starts on a request once it has answered
    // the one before.
    const Clock::duration took = now - std::max(sent, m_lastFrame);
    m_lastFrame = now;
    if (took > window) {
        m_lateness = std::max(m_lateness, took);
        return;
    }
    // With a 500 ms window, a lateness of 800 ms falls to 700, 612.5, about 536 and then about 469
    // ms, so the fourth timely answer clears it.
    m_lateness -= m_lateness / 8;
    if (m_lateness <= window)
        m_lateness = {};
}

bool AnswerLedger::PendingBeginsAnswer() const {
    for (const Owed& owed : m_owed) {
        std::size_t length = 0;
        if (MatchAnswer(m_inbox.data(), m_inbox.size(), owed.shape, length) != AnswerMatch::None)
            return true;
    }
    return false;
}

void AnswerLedger::DropFirst() {
    if (m_inbox.size() >= 2)
        PopOldestWithHeader(m_inbox[0], m_inbox[1]);
    // Needs a non-empty inbox, which Place ensures by returning early.
    m_inbox.erase(m_inbox.begin());
}

void AnswerLedger::PopOldestWithHeader(std::uint8_t station, std::uint8_t function) {
    const auto it = std::ranges::find_if(m_owed, [&](const Owed& owed) {
        // An exception answer carries the function code with its top bit set, so 0x83 also fits a
        // request of function 0x03.
        return owed.shape.station == station &&
               (owed.shape.function == function || (owed.shape.function | 0x80) == function);
    });
    if (it != m_owed.end())
        m_owed.erase(it);
}

void AnswerLedger::DropPending() {
    if (m_inbox.size() >= 2)
        PopOldestWithHeader(m_inbox[0], m_inbox[1]);
    m_inbox.clear();
}

Bytes AnswerLedger::TakePending(std::uint64_t exchange) {
    const auto it = std::ranges::find_if(m_owed, [&](const Owed& owed) { return owed.exchange == exchange; });
    if (it != m_owed.end())
        m_owed.erase(it);
    // The bytes are handed over even if no request of the exchange was found.
    return std::exchange(m_inbox, {});
}

void AnswerLedger::Expire(Clock::time_point now, Clock::duration keep) {
    std::erase_if(m_owed, [&](const Owed& owed) {
        return now - std::max(owed.sent, m_lastHeard) >= std::max(owed.cover, keep);
    });
}

Clock::time_point AnswerLedger::QuietUntil(Clock::duration longest) const {
    Clock::time_point until{};
    for (const Owed& owed : m_owed)
        until = std::max(until, std::max(owed.sent, m_lastHeard) + owed.cover);
    // A late gap of 400 ms asks for 600 ms after the last bytes, unless longest is shorter. With
    // nothing owed, the result stays at the clock's epoch.
    if (!m_owed.empty() && m_lateGap > Clock::duration{})
        until = std::max(until, m_lastHeard + std::min(m_lateGap + m_lateGap / 2, longest));
    return until;
}

void AnswerLedger::Forget() {
    // Unlike Reset, this keeps the unplaced bytes, the learnt lateness and both time marks.
    m_owed.clear();
    m_lateGap = {};
}

bool AnswerLedger::AwaitsOthers(std::uint64_t exchange) const {
    return std::ranges::any_of(m_owed, [&](const Owed& owed) { return owed.exchange != exchange; });
}

void AnswerLedger::Reset() {
    m_owed.clear();
    m_inbox.clear();
    m_lastHeard = m_lastFrame = {};
    m_lateness = m_lateGap = {};
}

} // namespace qvcom
