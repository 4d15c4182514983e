/*
 * Carries out one sampling run for a page: waits on drive registers, reads the recorded words over
 * the link and hands over finished frames. RunSampling sets the order; WaitRegisterValue does both
 * of its waits, and ReadFifo or ReadBuffers fills a frame through ReadInto, which checks each
 * block with BlockData. Their results come back to RunSampling, which turns a failure into a
 * message. Worker and page share the run flag, the stop flag and the mutex-guarded mailbox, and a
 * frame must be in the mailbox before its message is posted.
 */
#include "brellix/ZelSampling.h"

#include "brellix/LinkSilence.h"
#include "brellix/ZelRegisters.h"
#include "core/Helpers.h"
#include "platform/Messages.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace brellix {

namespace {

using Clock = std::chrono::steady_clock;

// High byte first: 0xFF 0x38 gives 0xFF38, which is -200 as a signed word.
std::int16_t Word(const unsigned char* data, std::size_t i) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((data[2 * i] << 8) | data[2 * i + 1]));
}

bool Wanted(const std::atomic<int>& wanted, const std::atomic<bool>& stop) {
    return wanted.load() != 0 && !stop.load();
}

// Reads one block into the frame from word `at` on.
SamplingEnd ReadInto(const SamplingRequest& r, std::uint16_t reg, int count, SampleFrame& frame, int at) {
    const CByteVariant answer = r.link->ReadBigData(r.station, reg, static_cast<unsigned short>(count));
    // An empty answer has two meanings: silence ends the run with NoAnswer, any other failed read
    // with ReadFailed, which the page may choose not to have reported as such.
    if (answer.IsEmpty())
        return FrameReadFailedBySilence(*r.link) ? SamplingEnd::NoAnswer : SamplingEnd::ReadFailed;
    const unsigned char* data = nullptr;
    if (!BlockData(answer, static_cast<std::size_t>(count), data))
        return SamplingEnd::BadAnswer;
    for (int i = 0; i < count; ++i)
        frame.words[static_cast<std::size_t>(at + i)] = Word(data, static_cast<std::size_t>(i));
    return SamplingEnd::Done;
}

// Asks for one block that covers just the active ones of channels 1 and 2, then spreads it over
// the frame. With only channel 2 active, 200 words are read and land at words 200..399, while
// words 0..199 stay zero.
SamplingEnd ReadFifo(const SamplingRequest& r, SampleFrame& frame) {
    int active = 0;
    for (int k = 0; k < 2; ++k)
        active += r.codes[k] != 0;
    if (active == 0)
        return SamplingEnd::NoChannel;
    SampleFrame fifo;
    const SamplingEnd end = ReadInto(r, r.fifoRegister, active * kFifoWords, fifo, 0);
    if (end != SamplingEnd::Done)
        return end;
    // The drive lays the active channels one after the other; channel k goes to its own place.
    int from = 0;
    for (int k = 0; k < 2; ++k)
        if (r.codes[k] != 0) {
            std::copy_n(fifo.words.begin() + from, kFifoWords, frame.words.begin() + k * kFifoWords);
            from += kFifoWords;
        }
    frame.points = kFifoWords;
    return SamplingEnd::Done;
}

// Goes round the channels block by block, so they advance together. 120 points are read at offsets
// 0, 50 and 100 with lengths 50, 50 and 20; for channel 2 at offset 50 the register is 0x1432 and
// the first frame word 170.
SamplingEnd ReadBuffers(const SamplingRequest& r, const std::atomic<bool>& stop, SampleFrame& frame) {
    const int points = BufferPoints(r.samplePoints, r.codes, r.bufferChannel1Only);
    if (points == 0)
        return SamplingEnd::NoChannel;
    for (int offset = 0; offset < points; offset += ZEL_SAMPLE_BUFFER_BLOCK) {
        const int length = std::min<int>(ZEL_SAMPLE_BUFFER_BLOCK, points - offset);
        for (int k = 0; k < kSampleChannels; ++k) {
            if (r.bufferChannel1Only ? k != 0 : r.codes[k] == 0)
                continue;
            if (stop)
                return SamplingEnd::Stopped;
            const auto reg =
                static_cast<std::uint16_t>(ZEL_REG_SAMPLE_BUFFER + ZEL_SAMPLE_BUFFER_STRIDE * k + offset);
            const SamplingEnd end = ReadInto(r, reg, length, frame, k * points + offset);
            if (end != SamplingEnd::Done)
                return end;
        }
    }
    frame.points = points;
    return SamplingEnd::Done;
}

} // namespace

void SampleMailbox::Put(const SampleFrame& frame) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_frame = frame;
}

// Swapping with an empty optional also empties the mailbox, so a frame is taken once at most; one
// not taken before the next Put is lost.
std::optional<SampleFrame> SampleMailbox::Take() {
    std::lock_guard<std::mutex> lock(m_lock);
    std::optional<SampleFrame> out;
    out.swap(m_frame);
    return out;
}

int BufferPoints(int samplePoints, const std::array<std::uint16_t, kSampleChannels>& codes,
                 bool channel1Only) {
    int highest = channel1Only ? 1 : 0;
    if (!channel1Only)
        for (int k = 0; k < kSampleChannels; ++k)
            if (codes[k] != 0)
                highest = k + 1;
    if (highest == 0 || samplePoints <= 0)
        return 0;
    // The highest channel counts, not how many are active, because channel k's words start at
    // (k-1) times the points: with channel 3 alone, 2048 / 3 allows 682.
    return std::min(samplePoints, kSampleWords / highest);
}

std::uint32_t RecordingWaitMs(std::uint32_t recordingMs) {
    const std::uint64_t ms = std::uint64_t{recordingMs} + 5000;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, std::numeric_limits<std::uint32_t>::max()));
}

std::uint32_t BufferRecordingMs(int interval, int basePeriodUs, int points) {
    // Negative inputs count as 0. An interval of 1, a base period of 125 and 201 points make 25125
    // µs, rounded up to 26 ms.
    const std::int64_t us =
        std::int64_t{std::max(interval, 0)} * std::max(basePeriodUs, 0) * std::max(points, 0);
    return static_cast<std::uint32_t>(
        std::min<std::int64_t>((us + 999) / 1000, std::numeric_limits<std::uint32_t>::max()));
}

WaitEnd WaitRegisterValue(CQVCOM& link, unsigned char station, std::uint16_t reg, std::int16_t value,
                          std::uint32_t limitMs, std::uint32_t pollMs, const std::atomic<bool>& stop) {
    const auto start = Clock::now();
    const auto limit = std::chrono::milliseconds(limitMs);
    int unanswered = 0; // reads in a row without an answer
    for (;;) {
        if (stop)
            return WaitEnd::Stopped;
        // The register is read before the limit is looked at, so even a limit of 0 gets one read.
        const short read = link.ReadAddressValue(station, reg);
        if (read == value)
            return WaitEnd::Reached;
        // A drive that is gone is not waited for until the limit, each read its time-outs long; one
        // that answers and refuses the register is, as the limit decides.
        if (read == -1 && FailedBySilence(link)) {
            if (++unanswered >= kSilentReadsInRow)
                return WaitEnd::NoAnswer;
        } else {
            unanswered = 0;
        }
        const auto next = Clock::now() + std::chrono::milliseconds(pollMs);
        // The pause is slept in slices of at most 10 ms, so that a stop is noticed soon and not
        // after a whole poll interval.
        while (Clock::now() < next) {
            if (stop)
                return WaitEnd::Stopped;
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::uint32_t>(pollMs, 10)));
        }
        if (Clock::now() - start >= limit)
            return WaitEnd::TimedOut;
    }
}

SamplingEnd RunSampling(const SamplingRequest& r, std::atomic<int>& wanted, bool clearFlagAtEnd,
                        const std::atomic<bool>& stop, SampleMailbox& mailbox) {
    // Turns a result into the run's end. A stop outranks everything else, so a failure that
    // surfaces after Stop posts nothing. Done leaves failure at 0, as the frame's own message has
    // already gone out.
    auto end = [&](SamplingEnd how) {
        if (how == SamplingEnd::Stopped || !Wanted(wanted, stop))
            return SamplingEnd::Stopped; // Stop has the flag already
        // Cleared before the message goes out, so that the page finds the flag at 0 when it
        // handles the failure.
        if (clearFlagAtEnd)
            wanted = 0;
        LPARAM failure = 0;
        if (how == SamplingEnd::RecordingTimedOut || how == SamplingEnd::MotionTimedOut)
            failure = kSamplesTimedOut;
        else if (how == SamplingEnd::ReadFailed || how == SamplingEnd::BadAnswer)
            failure = r.reportReadFailure ? kSamplesReadFailed : kSamplesRunEnded;
        else if (how == SamplingEnd::NoAnswer)
            failure = kSamplesNoAnswer; // whatever the page reports of a bad read: the drive is gone
        else if (how == SamplingEnd::NoChannel)
            failure = kSamplesRunEnded; // nothing to record: the test ends rather than seem to run
        if (failure != 0)
            PostMessage(r.page, WM_SAMPLES_READY, static_cast<WPARAM>(r.run), failure);
        return how;
    };
    if (!Wanted(wanted, stop))
        return SamplingEnd::Stopped;
    // How a wait that did not reach its value ends the run.
    auto waitEnd = [](WaitEnd how, SamplingEnd timedOut) {
        return how == WaitEnd::Stopped    ? SamplingEnd::Stopped
               : how == WaitEnd::NoAnswer ? SamplingEnd::NoAnswer
                                          : timedOut;
    };
    if (r.waitMotion) {
        const WaitEnd motion =
            WaitRegisterValue(*r.link, r.station, ZEL_REG_MOTION_STATE, ZEL_MOTION_STATE_FINISHED,
                              r.motionTimeoutMs, r.pollMs, stop);
        if (motion != WaitEnd::Reached)
            return end(waitEnd(motion, SamplingEnd::MotionTimedOut));
    }
    for (;;) {
        if (!Wanted(wanted, stop))
            return SamplingEnd::Stopped;
        if (r.startRecording)
            r.link->WriteAddressValue(r.station, ZEL_REG_SAMPLING, 1);
        if (r.waitRecording) {
            const WaitEnd recording =
                WaitRegisterValue(*r.link, r.station, ZEL_REG_SAMPLE_STATE, ZEL_SAMPLE_STATE_READY,
                                  RecordingWaitMs(r.recordingMs), r.pollMs, stop);
            if (recording != WaitEnd::Reached)
                return end(waitEnd(recording, SamplingEnd::RecordingTimedOut));
        }
        SampleFrame frame;
        const SamplingEnd read = r.fifo ? ReadFifo(r, frame) : ReadBuffers(r, stop, frame);
        if (read != SamplingEnd::Done)
            return end(read);
        if (!Wanted(wanted, stop))
            return SamplingEnd::Stopped; // stopped during the wait or the read: nothing is shown
        frame.run = r.run;
        // A cyclic run does not wait for the page, so several messages can be pending for one
        // frame, and a later Take may come back empty.
        mailbox.Put(frame);
        PostMessage(r.page, WM_SAMPLES_READY, static_cast<WPARAM>(frame.points), 0);
        if (!r.cyclic)
            return end(SamplingEnd::Done);
    }
}

// Three bytes precede the data and two follow it, so 50 registers need exactly 105 bytes. On
// success data points into the answer and must not outlive it; on false it is left untouched.
bool BlockData(const CByteVariant& answer, std::size_t registers, const unsigned char*& data) {
    if (answer.IsEmpty() || registers == 0 || answer.GetCount() != 2 * registers + 5)
        return false;
    data = answer.GetData() + 3;
    return true;
}

bool ParseLivePositions(const CByteVariant& answer, std::int32_t& command, std::int32_t& feedback) {
    const unsigned char* d = nullptr;
    if (!BlockData(answer, ZEL_LIVE_POSITION_REGISTERS, d))
        return false;
    // High byte first, joined unsigned and then cast: FF FF FF FE gives -2.
    auto be32 = [](const unsigned char* p) {
        return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                         (std::uint32_t{p[2]} << 8) | p[3]);
    };
    command = be32(d);
    feedback = be32(d + 4);
    return true;
}

} // namespace brellix
