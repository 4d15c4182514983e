// The placing of the frames that come off the line with the requests awaited, without a port: the
// times are given.
#include "link/AnswerLedger.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using qvcom::AnswerLedger;
using qvcom::Bytes;
using qvcom::Clock;
using Kind = qvcom::AnswerLedger::Kind;

namespace {

constexpr std::uint8_t kStation = 1;
const Clock::time_point t0 = Clock::now();
constexpr Clock::duration kWindow = 100ms;
constexpr Clock::duration kCover = 700ms;

Bytes Frame(Bytes bytes) {
    qvcom::AppendCrc(bytes);
    return bytes;
}
Bytes Read16Answer(std::uint16_t value) {
    return Frame(
        {kStation, 0x03, 2, static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}
const qvcom::AnswerShape kRead16 = qvcom::RegisterReadAnswer(kStation, false);

struct Ledger : AnswerLedger {
    // Hears the bytes at `at` and places all that can be placed, in order.
    std::vector<Kind> HearAndPlace(const Bytes& bytes, std::uint64_t exchange, Clock::duration at) {
        Heard(bytes.data(), bytes.size(), t0 + at);
        std::vector<Kind> kinds;
        for (Placed p = Place(exchange, t0 + at, kWindow); p.kind != Kind::NeedMore;
             p = Place(exchange, t0 + at, kWindow))
            kinds.push_back(p.kind);
        return kinds;
    }
};

// Frames are placed with the oldest request they answer; a frame passes the requests of other
// shapes before it (the drive answers in order, so those went unanswered).
TEST(AnswerLedger, AFrameIsPlacedWithTheOldestRequestItAnswers) {
    const Bytes write = qvcom::BuildWriteRequest16(kStation, 0x20, 0x1234);
    const Bytes otherWrite = qvcom::BuildWriteRequest16(kStation, 0x21, 0x1234);
    struct Row {
        const char* what;
        std::vector<std::pair<qvcom::AnswerShape, std::uint64_t>> awaited; // shape, exchange
        Bytes heard;
        std::vector<Kind> placed; // as exchange 2 sees them
        std::size_t awaitedAfter;
    } rows[] = {
        {"an earlier exchange's read of the same kind first",
         {{kRead16, 1}, {kRead16, 2}},
         Read16Answer(0x1111),
         {Kind::Late},
         1},
        {"then the own one",
         {{kRead16, 1}, {kRead16, 2}},
         [] {
             Bytes b = Read16Answer(0x1111), c = Read16Answer(0x2222);
             b.insert(b.end(), c.begin(), c.end());
             return b;
         }(),
         {Kind::Late, Kind::Answer},
         0},
        {"a 32-bit answer passes an earlier 16-bit read",
         {{kRead16, 1}, {qvcom::RegisterReadAnswer(kStation, true), 2}},
         Frame({kStation, 0x03, 4, 1, 2, 3, 4}),
         {Kind::Answer},
         0},
        {"a block of another size is no answer of the own block read",
         {{qvcom::BlockReadAnswer(kStation, 2, true), 2}},
         Frame({kStation, 0x03, 2, 1, 2}),
         std::vector<Kind>(7, Kind::Stray),
         0},
        // Not taken, yet the drive answered the write with it: the write is answered, broken.
        {"the echo of another write is not the own write's",
         {{qvcom::EchoAnswer(write, 4), 2}},
         otherWrite,
         std::vector<Kind>(8, Kind::Stray),
         0},
        {"the own write's echo passes an earlier other write",
         {{qvcom::EchoAnswer(otherWrite, 4), 1}, {qvcom::EchoAnswer(write, 4), 2}},
         write,
         {Kind::Answer},
         0},
        {"a refusal of the own request",
         {{qvcom::EchoAnswer(write, 4), 2}},
         Frame({kStation, 0x86, 3}),
         {Kind::Refusal},
         0},
        {"a refusal of an earlier request",
         {{kRead16, 1}, {kRead16, 2}},
         Frame({kStation, 0x83, 2}),
         {Kind::Late},
         1},
        {"a stray byte before the answer",
         {{kRead16, 2}},
         [] {
             Bytes b = Read16Answer(0x1111);
             b.insert(b.begin(), 0x00);
             return b;
         }(),
         {Kind::Stray, Kind::Answer},
         0},
        {"another station's answer",
         {{kRead16, 2}},
         Frame({9, 0x03, 2, 1, 2}),
         std::vector<Kind>(7, Kind::Stray),
         1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Ledger ledger;
        for (const auto& [shape, exchange] : r.awaited)
            ledger.Sent(shape, exchange, t0, kCover);
        EXPECT_EQ(ledger.HearAndPlace(r.heard, 2, 10ms), r.placed);
        EXPECT_EQ(ledger.Awaited(), r.awaitedAfter);
    }
}

// An answer still coming waits for its bytes; a broken one (its header, then no whole answer)
// answers its request, so that the next frame is not placed with it.
TEST(AnswerLedger, AnAnswerComesWholeOrBroken) {
    Ledger ledger;
    ledger.Sent(kRead16, 2, t0, kCover);
    const Bytes answer = Read16Answer(0x0A0B);
    EXPECT_TRUE(ledger.HearAndPlace(Bytes(answer.begin(), answer.begin() + 4), 2, 5ms).empty());
    EXPECT_TRUE(ledger.PendingBeginsAnswer());
    EXPECT_EQ(ledger.HearAndPlace(Bytes(answer.begin() + 4, answer.end()), 2, 6ms),
              std::vector{Kind::Answer});

    Bytes broken = answer;
    broken.back() ^= 0x5A;
    ledger.Sent(kRead16, 3, t0 + 10ms, kCover);
    ledger.Sent(kRead16, 3, t0 + 20ms, kCover);
    EXPECT_EQ(ledger.HearAndPlace(broken, 3, 30ms), std::vector<Kind>(7, Kind::Stray));
    EXPECT_EQ(ledger.Awaited(), 1u);

    // A short answer that stops coming is dropped, and answers its request too.
    EXPECT_TRUE(ledger.HearAndPlace(Bytes(answer.begin(), answer.begin() + 6), 3, 40ms).empty());
    ledger.DropPending();
    EXPECT_EQ(ledger.Awaited(), 0u);
}

// A request is awaited while the line brings bytes, until it has been quiet for the request's
// cover; then it is forgotten.
TEST(AnswerLedger, ARequestIsAwaitedUntilTheLineWasQuietForItsCover) {
    Ledger ledger;
    ledger.Sent(kRead16, 1, t0, kCover);
    ledger.Expire(t0 + kCover - 1ms);
    EXPECT_EQ(ledger.Awaited(), 1u);
    EXPECT_EQ(ledger.QuietUntil(), t0 + kCover);
    // Bytes of no answer keep it awaited: a drive that is talking may still answer.
    ledger.HearAndPlace({0x00}, 2, 500ms);
    ledger.Expire(t0 + kCover + 100ms);
    EXPECT_EQ(ledger.Awaited(), 1u);
    EXPECT_EQ(ledger.QuietUntil(), t0 + 500ms + kCover);
    ledger.Expire(t0 + 500ms + kCover);
    EXPECT_EQ(ledger.Awaited(), 0u);
}

// A request whose cover passed in silence is still placed with an answer while the line has been
// quiet for less than the time kept, but nothing waits for it; a late answer keeps the line
// listened to for half as long again as the drive took for it, up to the longest given.
TEST(AnswerLedger, AnUnansweredRequestIsKeptBeyondItsCoverWithoutBeingWaitedFor) {
    Ledger ledger;
    ledger.Sent(kRead16, 1, t0, kCover);
    ledger.Expire(t0 + kCover + 500ms, 3s);
    EXPECT_EQ(ledger.Awaited(), 1u);
    EXPECT_EQ(ledger.QuietUntil(), t0 + kCover);
    // Its answer, 1.2 s late, is its own and not the answer of the request sent meanwhile.
    ledger.Sent(kRead16, 2, t0 + 1190ms, kCover);
    EXPECT_EQ(ledger.HearAndPlace(Read16Answer(1), 2, 1200ms), std::vector{Kind::Late});
    EXPECT_EQ(ledger.Awaited(), 1u);
    EXPECT_EQ(ledger.Lateness(), Clock::duration{});
    EXPECT_EQ(ledger.QuietUntil(), t0 + 1200ms + 1800ms);
    EXPECT_EQ(ledger.QuietUntil(1s), t0 + 1200ms + 1s);
    EXPECT_EQ(ledger.QuietUntil(500ms), t0 + 1200ms + kCover);
    ledger.Forget();
    EXPECT_EQ(ledger.Awaited(), 0u);
    ledger.Sent(kRead16, 3, t0 + 4s, kCover);
    ledger.Expire(t0 + 4s + kCover);
    EXPECT_EQ(ledger.Awaited(), 0u);
}

// The lateness learnt is the time the drive took past the window for an exchange's own answers,
// from the request or from the answer before; late answers of earlier exchanges teach nothing (they
// may be answers placed with a request that went unanswered). Answers in time lower it, silence
// forgets it.
TEST(AnswerLedger, TheDrivesLatenessIsLearntFromTheExchangesOwnAnswers) {
    Ledger ledger;
    ledger.Sent(kRead16, 1, t0, kCover);
    ledger.Sent(kRead16, 1, t0 + 10ms, kCover);
    ledger.HearAndPlace(Read16Answer(1), 1, 200ms);
    EXPECT_EQ(ledger.Lateness(), 200ms);
    // The second answer, 300 ms after the first: the drive took that long for it, not 490 ms.
    ledger.HearAndPlace(Read16Answer(1), 1, 500ms);
    EXPECT_EQ(ledger.Lateness(), 300ms);
    ledger.Sent(kRead16, 2, t0 + 510ms, kCover);
    EXPECT_EQ(ledger.HearAndPlace(Read16Answer(1), 3, 2000ms), std::vector{Kind::Late});
    EXPECT_EQ(ledger.Lateness(), 300ms);
    // Answers in time: an eighth less each, none once it falls within the window.
    Clock::duration at = 2000ms;
    for (int i = 0; i < 10; ++i) {
        at += 20ms;
        ledger.Sent(kRead16, 4, t0 + at - 5ms, kCover);
        ledger.HearAndPlace(Read16Answer(1), 4, at);
    }
    EXPECT_EQ(ledger.Lateness(), Clock::duration{});

    ledger.Sent(kRead16, 5, t0 + at, kCover);
    ledger.HearAndPlace(Read16Answer(1), 5, at + 400ms);
    EXPECT_EQ(ledger.Lateness(), 400ms);
    ledger.NoteSilence();
    EXPECT_EQ(ledger.Lateness(), Clock::duration{});
}

} // namespace
