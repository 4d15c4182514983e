#pragma once
// Sampling of the oscilloscope without widgets: the channel entries, the layout of a recorded
// frame and its decoding, and the two sampling workers.
//
// A frame (single frame): the drive records, for each point in turn, one sample of every channel
// that takes part, in channel order; a 32-bit channel's sample is 4 bytes, a 16-bit channel's 2,
// both big-endian and signed. A channel takes part exactly when the number written to its channel
// register is non-zero: the drive records just those, so the stride matches what it recorded.
// The frame is cut to the SCOPE_BUFFER_POINTS points of the page's buffers.
//
// The workers touch no widget: the single-frame worker hands its frame to the page through a
// mailbox and WM_SCOPE_FRAME_READY, the live worker queues its samples and posts
// WM_SCOPE_LIVE_SAMPLES. Both end when their stop flag is set.
#include "platform/Types.h"
#include "scope/ScopePlot.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Points per channel the page keeps: a longer frame is cut to this.
constexpr int SCOPE_BUFFER_POINTS = 10000;
// The sample buffer size the page assumes at least (words).
constexpr int SCOPE_MIN_BUFFER_WORDS = 600;

// A channel entry's number: the text before the first ':' (at least one character) read as
// hexadecimal, 16 bits; 0 (no channel) for an entry without such a prefix or that is no number.
std::uint16_t ParseChannelNumber(const std::string& entryText);
// The value of a channel register: the number with bit 15 for 32-bit sampling.
std::uint16_t ScopeChannelRegisterValue(std::uint16_t number, bool wide);

// What the page chose for a frame: the number written to each channel register (bits 0-14) and
// the 32-bit boxes.
struct ScopeChannelChoice {
    std::array<std::uint16_t, SCOPE_CHANNELS> numbers{};
    std::array<bool, SCOPE_CHANNELS> wide{};
    bool TakesPart(int k) const { return (numbers[k] & 0x7FFF) != 0; }
};

struct ScopeFrameLayout {
    int stride = 0; // bytes per point, over the channels that take part
    int points = 0; // points per channel (cut to SCOPE_BUFFER_POINTS)
    int words = 0;  // registers to read
    int blocks = 0; // block reads of SCOPE_BLOCK_REGISTERS (the last one may be shorter)
    // Registers of block b and where it starts (offset from REG_SCOPE_BUFFER).
    int BlockRegisters(int b) const;
    int BlockOffset(int b) const;
};
// The layout of a frame in a sample buffer of `bufferWords` words (below SCOPE_MIN_BUFFER_WORDS:
// that many). No channel taking part: stride 0, nothing to read.
ScopeFrameLayout PlanScopeFrame(const ScopeChannelChoice& choice, int bufferWords);

// One frame as the page shows it.
struct ScopeFrame {
    ScopeChannelChoice choice;
    ScopeFrameLayout layout;
    // Channel k's samples; every buffer holds SCOPE_BUFFER_POINTS, 0 beyond the frame, for a
    // channel that does not take part, and for points of blocks that could not be read.
    std::array<std::vector<std::int32_t>, SCOPE_CHANNELS> samples;
    std::vector<int> failedBlocks; // block numbers (0 first) that were not read

    ScopeFrame();
    void Clear();
};
// Splits the frame's bytes (layout.words registers as they came, big-endian) into the samples of
// the channels that take part; `bytes` shorter than the layout leaves the rest 0.
void DecodeScopeFrame(const std::vector<std::uint8_t>& bytes, ScopeFrame& frame);

// Hands a frame from the worker to the page (UI thread).
class ScopeFrameMailbox {
public:
    void Put(ScopeFrame frame);
    std::optional<ScopeFrame> Take();

private:
    std::mutex m_lock;
    std::optional<ScopeFrame> m_frame;
};

// ---- Single frame ----

enum class SingleFrameEnd {
    Ready,     // the frame is in the mailbox (its failed blocks listed) and WM_SCOPE_FRAME_READY posted
    GaveUp,    // the drive did not report the buffer complete in time, or the wait was stopped
    NoChannel, // no channel takes part: nothing read
    Stopped,   // stopped while reading the buffer
};
struct SingleFrameRequest {
    HWND page = nullptr;
    ScopeChannelChoice choice;
    int bufferWords = SCOPE_MIN_BUFFER_WORDS;
    std::uint32_t timeoutMs = 3000;
    short triggerWord = 0; // the wait's mode: 0 bounded with progress, > 0 unbounded, < 0 bounded
};
// Waits for the drive's buffer (WaitDriveReady), reads it in blocks with WM_PROGRESS (block,
// blocks) after each, decodes it and hands it over. `stopFlag` is the page's stop flag (1 =
// stop), `stop` the worker's.
SingleFrameEnd RunSingleFrame(const SingleFrameRequest& request, const std::atomic<int>& stopFlag,
                              const std::atomic<bool>& stop, ScopeFrameMailbox& mailbox);
// How long the page waits for a frame: interval x points + 3 s.
std::uint32_t SingleFrameTimeoutMs(double intervalMs, int framePoints);

// ---- Live sampling (multi frame) ----

struct LiveSample {
    std::array<std::int32_t, SCOPE_CHANNELS> values{};
};
// Live samples from the worker to the page.
class LiveSampleQueue {
public:
    // False (the sample dropped) when the page has let kMaxQueued samples pile up.
    bool Push(const LiveSample& sample);
    std::vector<LiveSample> TakeAll();
    static constexpr std::size_t kMaxQueued = 20000;

private:
    std::mutex m_lock;
    std::deque<LiveSample> m_samples;
};

enum class LiveEnd { Stopped, Hidden, NoTurn, NotConnected, ReadFailed };
// Reads the four live values every `intervalMs` ms, paced by deadlines (a late read makes the
// next one come sooner, one that is more than an interval late starts the count afresh), and
// queues them with WM_SCOPE_LIVE_SAMPLES to `page`, while the link is open, the stop flag is 0,
// the worker is not stopped and the page is shown. `readTimes` (when given) receives the time of
// every successful read, in ms from the start (the benchmark's figures).
LiveEnd RunLiveSampling(HWND page, int intervalMs, const std::atomic<int>& stopFlag,
                        const std::atomic<bool>& stop, LiveSampleQueue& queue,
                        std::vector<double>* readTimes = nullptr);
