/*
 * Plans, reads and decodes recorded scope frames, and polls live channel values at a steady rate.
 * The layout worked out from the channel choice and the buffer size governs all that follows:
 * which blocks are requested, where each lands in the byte buffer and how the bytes split into
 * samples. Both workers make their reads through CallInTurn on the shared link. Results are stored
 * under a mutex before the page is notified, so a handler that reacts to the message can find them
 * in place.
 */
#include "scope/ScopeSampling.h"

#include "core/AppMessages.h"
#include "core/DriveWaits.h"
#include "core/Helpers.h"
#include "core/MultiConnect.h"
#include "platform/Messages.h"
#include "scope/ScopeRegisters.h"

#include <chrono>
#include <cmath>
#include <thread>

// "1F:Speed" gives 0x1F = 31, while ":Speed" and "Speed" give 0. The final cast keeps the low 16
// bits.
std::uint16_t ParseChannelNumber(const std::string& entryText) {
    const std::size_t colon = entryText.find(':');
    if (colon == std::string::npos || colon == 0)
        return 0;
    std::uint32_t value = 0;
    if (!ParseHex(entryText.substr(0, colon), &value))
        return 0;
    return static_cast<std::uint16_t>(value);
}

std::uint16_t ScopeChannelRegisterValue(std::uint16_t number, bool wide) {
    return static_cast<std::uint16_t>(wide ? (number | SCOPE_CHANNEL_32BIT) : number);
}

// Every block but the last is full: with words = 620 there are 13 blocks, and block 12 has 620 -
// 600 = 20 registers. A block number outside the layout has none.
int ScopeFrameLayout::BlockRegisters(int b) const {
    if (b < 0 || b >= blocks)
        return 0;
    return std::min<int>(SCOPE_BLOCK_REGISTERS, words - SCOPE_BLOCK_REGISTERS * b);
}

int ScopeFrameLayout::BlockOffset(int b) const {
    return SCOPE_BLOCK_REGISTERS * b;
}

// One 16-bit and one 32-bit channel give a stride of 6 bytes. In 1000 words (2000 bytes) 333 whole
// points fit; they take 999 words in 20 blocks, the last one of 49.
ScopeFrameLayout PlanScopeFrame(const ScopeChannelChoice& choice, int bufferWords) {
    ScopeFrameLayout layout;
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        if (choice.TakesPart(k))
            layout.stride += choice.wide[k] ? 4 : 2;
    // Leaving here also keeps the division by the stride below from dividing by zero.
    if (layout.stride == 0)
        return layout;
    // Sizes in 32 bits: a buffer of up to 32767 words is 65534 bytes.
    const std::int64_t bytes = 2 * static_cast<std::int64_t>(std::max(bufferWords, SCOPE_MIN_BUFFER_WORDS));
    layout.points = static_cast<int>(std::min<std::int64_t>(bytes / layout.stride, SCOPE_BUFFER_POINTS));
    layout.words = layout.points * layout.stride / 2;
    layout.blocks = (layout.words + SCOPE_BLOCK_REGISTERS - 1) / SCOPE_BLOCK_REGISTERS;
    return layout;
}

ScopeFrame::ScopeFrame() {
    Clear();
}

// Sizes the buffers as well as zeroing them; DecodeScopeFrame relies on that when it indexes them
// by point. The choice and the layout stay as they are.
void ScopeFrame::Clear() {
    for (auto& channel : samples)
        channel.assign(SCOPE_BUFFER_POINTS, 0);
    failedBlocks.clear();
}

// Needs a choice and a layout that belong together. The read position moves on only for channels
// that take part, as the others have no bytes in the frame.
void DecodeScopeFrame(const std::vector<std::uint8_t>& bytes, ScopeFrame& frame) {
    const ScopeFrameLayout& layout = frame.layout;
    std::size_t at = 0;
    for (int i = 0; i < layout.points; ++i)
        for (int k = 0; k < SCOPE_CHANNELS; ++k) {
            if (!frame.choice.TakesPart(k))
                continue;
            const std::size_t size = frame.choice.wide[k] ? 4 : 2;
            if (at + size > bytes.size())
                return;
            std::int32_t value;
            // The bytes are widened to unsigned before the shift, so a set top bit is not shifted
            // into the sign of an int. The 16-bit case extends the sign through int16_t: FF FE
            // becomes -2.
            if (size == 4)
                value =
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[at]) << 24 |
                                              static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
                                              static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3]);
            else
                value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]));
            frame.samples[k][i] = value;
            at += size;
        }
}

void ScopeFrameMailbox::Put(ScopeFrame frame) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_frame = std::move(frame);
}

// A moved-from optional still counts as filled, so the reset is what makes a second Take return
// nothing.
std::optional<ScopeFrame> ScopeFrameMailbox::Take() {
    std::lock_guard<std::mutex> lock(m_lock);
    std::optional<ScopeFrame> frame = std::move(m_frame);
    m_frame.reset();
    return frame;
}

// An interval of 0.5 ms and 10000 points give 5000 + 3000 = 8000 ms. The negated test also catches
// NaN, and the cap keeps the conversion within 32 bits.
std::uint32_t SingleFrameTimeoutMs(double intervalMs, int framePoints) {
    const double ms = intervalMs * framePoints + 3000;
    if (!(ms > 0))
        return 3000;
    return ms >= 4e9 ? 4000000000u : static_cast<std::uint32_t>(ms);
}

SingleFrameEnd RunSingleFrame(const SingleFrameRequest& request, const std::atomic<int>& stopFlag,
                              const std::atomic<bool>& stop, ScopeFrameMailbox& mailbox) {
    // The worker's stop ends the wait too: a page that closes (another drive behind the adapter,
    // the program's end) does not wait for a trigger that may never come.
    if (!WaitDriveReady(request.page, request.timeoutMs, &stopFlag, request.triggerWord, &stop))
        return SingleFrameEnd::GaveUp;
    ScopeFrame frame;
    frame.choice = request.choice;
    frame.layout = PlanScopeFrame(request.choice, request.bufferWords);
    const ScopeFrameLayout& layout = frame.layout;
    if (layout.stride == 0)
        return SingleFrameEnd::NoChannel;
    // A block that is not read stays 0: no sample of an earlier frame is ever shown.
    std::vector<std::uint8_t> bytes(2 * static_cast<std::size_t>(layout.words), 0);
    for (int b = 0; b < layout.blocks; ++b) {
        // A stop between two blocks drops the partial frame: nothing is put in the mailbox.
        if (stop || stopFlag != 0)
            return SingleFrameEnd::Stopped;
        const int n = layout.BlockRegisters(b);
        const int offset = layout.BlockOffset(b);
        std::uint8_t block[2 * SCOPE_BLOCK_REGISTERS];
        const auto first = static_cast<unsigned short>(REG_SCOPE_BUFFER + offset);
        const short got = g_MultiConnect.CallInTurn<short>(
            REQUEST_PRIORITY_NORMAL, 0,
            [&](CQVCOM& link, unsigned char station) {
                return link.ReadBigData(station, first, static_cast<unsigned short>(n), block);
            },
            &stop);
        // The read returns a count of bytes, two per register. Anything but the full count
        // discards the block and lists it, and the remaining blocks are still read.
        if (got == 2 * n)
            std::copy(block, block + 2 * n, bytes.begin() + 2 * offset);
        else
            frame.failedBlocks.push_back(b);
        PostMessage(request.page, WM_PROGRESS, static_cast<WPARAM>(b + 1), layout.blocks);
    }
    DecodeScopeFrame(bytes, frame);
    mailbox.Put(std::move(frame));
    PostMessage(request.page, WM_SCOPE_FRAME_READY, 0, 0);
    return SingleFrameEnd::Ready;
}

bool LiveSampleQueue::Push(const LiveSample& sample) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_samples.size() >= kMaxQueued)
        return false;
    m_samples.push_back(sample);
    return true;
}

// One call may take the samples of several posted messages, so a later message can find the queue
// empty.
std::vector<LiveSample> LiveSampleQueue::TakeAll() {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<LiveSample> all(m_samples.begin(), m_samples.end());
    m_samples.clear();
    return all;
}

LiveEnd RunLiveSampling(HWND page, int intervalMs, const std::atomic<int>& stopFlag,
                        const std::atomic<bool>& stop, LiveSampleQueue& queue,
                        std::vector<double>* readTimes) {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(std::max(intervalMs, 1));
    const auto start = Clock::now();
    auto deadline = start;
    const auto stopped = [&] { return stop || stopFlag != 0; };
    for (;;) {
        if (g_MultiConnect.m_ConnectType != CONNECT_RS232 || !g_MultiConnect.m_pLink->GetConnectStatus())
            return LiveEnd::NotConnected;
        if (stopped())
            return LiveEnd::Stopped;
        if (!IsWindowVisible(page))
            return LiveEnd::Hidden;
        // No byte count can equal this value, which keeps a call that got no turn apart from a
        // short read.
        constexpr short kNoTurn = -2;
        std::uint8_t bytes[2 * SCOPE_LIVE_REGISTERS] = {};
        const short got = g_MultiConnect.CallInTurn<short>(
            REQUEST_PRIORITY_NORMAL, kNoTurn,
            [&](CQVCOM& link, unsigned char station) {
                return link.ReadBigData(station, REG_SCOPE_LIVE, SCOPE_LIVE_REGISTERS, bytes);
            },
            &stop);
        if (got == kNoTurn)
            return stopped() ? LiveEnd::Stopped : LiveEnd::NoTurn;
        if (got != 2 * SCOPE_LIVE_REGISTERS)
            return LiveEnd::ReadFailed;
        const auto readAt = Clock::now();
        if (readTimes)
            readTimes->push_back(std::chrono::duration<double, std::milli>(readAt - start).count());
        LiveSample sample;
        for (int k = 0; k < SCOPE_CHANNELS; ++k) {
            const std::uint8_t* p = bytes + 4 * k;
            sample.values[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 24 |
                                                         static_cast<std::uint32_t>(p[1]) << 16 |
                                                         static_cast<std::uint32_t>(p[2]) << 8 | p[3]);
        }
        if (queue.Push(sample))
            PostMessage(page, WM_SCOPE_LIVE_SAMPLES, 0, 0);
        // The next read is due one interval after this one was due, so that the points keep the
        // interval the X axis counts with; after a long hold-up the count starts afresh.
        deadline += interval;
        // With a 10 ms interval and a read due at 100, the next is due at 110. At 115 that read
        // starts at once and the one after stays due at 120; at 125 the deadline moves to 125 and
        // the following one to 135.
        if (Clock::now() > deadline + interval)
            deadline = Clock::now();
        // Sleeps in slices of at most 10 ms, so that a stop is noticed soon even with a long
        // interval.
        while (Clock::now() < deadline) {
            if (stopped())
                return LiveEnd::Stopped;
            const auto left = deadline - Clock::now();
            std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(10)));
        }
    }
}
