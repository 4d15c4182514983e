#pragma once
// The answers the link still awaits, and the placing of every frame that comes off the line.
//
// A drive answers its requests one after another, each at most once. An answer that comes after
// its receive window is still on its way when the next request goes out, and a drive that keeps
// answering late builds a backlog of such answers. The ledger keeps every request whose answer has
// not come, oldest first, and places each frame that comes with the oldest request it answers (by
// station, function, length, byte count and, for writes, the echoed address and value): a request
// whose answer was passed by a later one's is one the drive left unanswered. Only a frame placed
// with a request of the exchange that waits for it is that exchange's answer; one placed with an
// earlier request is a late answer and is dropped.
//
// A request is awaited until the line has been quiet for its cover (which the link makes several
// receive windows long) since it went out or since the last bytes came, whichever is later. Only
// the answers still coming are waited for so long; a request whose cover passed in silence is kept
// a while longer (Expire's `keep`) without being waited for, so that an answer later than its cover
// is still placed with it and not taken for a later request's.
//
// No I/O and no clock here: the link passes the bytes and the times.
#include "link/ModbusFrame.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>

namespace qvcom {

using Clock = std::chrono::steady_clock;

class AnswerLedger {
public:
    enum class Kind {
        NeedMore, // nothing to place: no bytes, or the start of an answer still coming
        Stray,    // one byte that begins no awaited answer was dropped
        Late,     // a whole answer of an earlier exchange's request was dropped
        Answer,   // the answer of the exchange's own request
        Refusal   // the drive's exception answer to the exchange's own request
    };
    struct Placed {
        Kind kind = Kind::NeedMore;
        Bytes frame; // Answer, Refusal
    };

    // A request of `exchange` went out at `at`.
    void Sent(const AnswerShape& shape, std::uint64_t exchange, Clock::time_point at, Clock::duration cover);
    // Bytes that came off the line at `at`.
    void Heard(const std::uint8_t* data, std::size_t size, Clock::time_point at);
    // Places what begins the bytes heard and not placed yet. `window` is the receive window the
    // caller set: an answer later than that teaches the ledger the drive's lateness.
    Placed Place(std::uint64_t exchange, Clock::time_point now, Clock::duration window);
    // Bytes heard and not placed (the start of an answer still coming).
    std::size_t Pending() const { return m_inbox.size(); }
    // Whether the bytes not placed begin an awaited answer (as a whole or in part).
    bool PendingBeginsAnswer() const;
    // Drops the bytes not placed: an answer that began among them came broken, and its request is
    // answered.
    void DropPending();
    // Takes the bytes not placed as the answer of `exchange`'s oldest awaited request (an answer of
    // any length: what came is the answer), which is then answered.
    Bytes TakePending(std::uint64_t exchange);

    // Forgets the requests after the line has been quiet for their cover, or for `keep` when that
    // is longer, since they went out or since the last bytes came.
    void Expire(Clock::time_point now, Clock::duration keep = {});
    // When the line, quiet from now on, will have been quiet for the cover of every request awaited,
    // and for half as long again as the drive took for the late answers placed since the last
    // Forget (at most `longest`): a drive with a backlog sends its next answer within that time.
    Clock::time_point QuietUntil(Clock::duration longest = Clock::duration::max()) const;
    // No answer is awaited any more (every request had its cover of silence, and the line was quiet
    // for longer than the drive took for its late answers).
    void Forget();
    // Whether an answer of a request of another exchange than `exchange` is awaited.
    bool AwaitsOthers(std::uint64_t exchange) const;
    std::size_t Awaited() const { return m_owed.size(); }

    // The drive's lateness as learnt from the answers placed with the exchanges waiting for them:
    // the longest time the drive recently took for an answer past the receive window (from its
    // request, or from the answer before when that came later), or zero when its answers come
    // within the window. Each answer in time lowers it by an eighth, and it is forgotten when it
    // falls within the window or when the drive proved silent.
    Clock::duration Lateness() const { return m_lateness; }
    void NoteSilence() { m_lateness = {}; }
    // Several late answers came one after another: the drive works off a backlog, and the time it
    // took for each of them is its lateness (a single late answer may be one placed with a request
    // that went unanswered, and teaches nothing).
    void LearnFromBacklog() { m_lateness = std::max(m_lateness, m_lateGap); }
    Clock::time_point LastHeard() const { return m_lastHeard; }

    // Nothing awaited, nothing heard, nothing learnt (a port opened afresh).
    void Reset();

private:
    struct Owed {
        AnswerShape shape;
        std::uint64_t exchange;
        Clock::time_point sent;
        Clock::duration cover;
    };
    static constexpr std::size_t kMaxAwaited = 256;

    void Learn(Clock::time_point sent, Clock::time_point now, Clock::duration window);
    // Drops the first byte heard; when it and the next begin the answer of an awaited request
    // (station and function), that answer came broken, and the oldest such request is answered.
    void DropFirst();
    void PopOldestWithHeader(std::uint8_t station, std::uint8_t function);

    std::deque<Owed> m_owed;
    Bytes m_inbox;
    Clock::time_point m_lastHeard{};
    Clock::time_point m_lastFrame{};
    Clock::duration m_lateness{};
    // The longest time the drive took for a late answer (from its request, or from the frame before
    // when that came later) since the last Forget. It widens no window (a late answer may be one
    // placed with a request that went unanswered); it only keeps the line listened to for as long.
    Clock::duration m_lateGap{};
};

} // namespace qvcom
