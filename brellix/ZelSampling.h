#pragma once
// The test page's sampling without widgets: what one run of a mode page asks of the drive, the
// one worker body that carries it out for all three mode pages, the finished frame it hands to the
// page, and the number rules of the mode pages' fields.
//
// A run: optionally wait for the end of a motion, then (once, or again and again while cyclic)
// start a recording unless the drive's trigger starts it, wait for the recording, read it, hand a
// finished copy of the frame over and post WM_SAMPLES_READY. Below protocol 300 the drive delivers
// a recording as one FIFO block of 200 words per active channel of channels 1 and 2, in channel
// order; from 300 on each channel k has its buffer at ZEL_REG_SAMPLE_BUFFER + stride·(k−1), read
// in blocks of 50.
#include "link/QVCOM.h"
#include "platform/Types.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace brellix {

// Posted by a mode page's worker to the test page: wParam the points per channel, lParam 0; or,
// when the run ended by itself on a failure, wParam the run and lParam what ended it.
constexpr UINT WM_SAMPLES_READY = WM_USER + 1001;
constexpr LPARAM kSamplesReadFailed = 1; // no answer, or a bad one, where the page reports it
constexpr LPARAM kSamplesTimedOut = 2;   // the recording or the motion did not end in time
constexpr LPARAM kSamplesRunEnded = 3;   // a failed read the page does not report, or no channel
constexpr LPARAM kSamplesNoAnswer = 4;   // the drive does not answer (silent, or the port is gone)

// Words of a frame: channel k (from 1) at words (k−1)·n .. k·n−1 for n points per channel.
constexpr int kSampleWords = 2048;
constexpr int kSampleChannels = 4;
// Words per active channel of a FIFO recording (protocol below 300).
constexpr int kFifoWords = 200;
// Protocol version from which recordings are read from the channel buffers.
constexpr int kBufferProtocol = 300;

struct SampleFrame {
    std::array<std::int16_t, kSampleWords> words{};
    int points = 0;        // per channel
    std::uint32_t run = 0; // the run that recorded it
};

// Hands finished frames from a worker to the page: the latest one waits to be taken.
class SampleMailbox {
public:
    void Put(const SampleFrame& frame);
    std::optional<SampleFrame> Take();

private:
    std::mutex m_lock;
    std::optional<SampleFrame> m_frame;
};

struct SamplingRequest {
    CQVCOM* link = nullptr;
    unsigned char station = 0;
    HWND page = nullptr; // receives WM_SAMPLES_READY
    std::uint32_t run = 0;
    std::array<std::uint16_t, kSampleChannels> codes{};

    bool fifo = false;                     // protocol below 300: one FIFO block
    std::uint16_t fifoRegister = 0;        // ZEL_REG_SAMPLING, or ZEL_REG_CURRENT_FIFO
    bool bufferChannel1Only = false;       // current loop: channel 1's buffer, whatever the codes
    int samplePoints = 200;                // points per channel of a buffer recording
    bool waitMotion = false;               // first wait until the motion is finished
    bool waitRecording = true;             // wait until the drive reports the recording complete
    bool startRecording = false;           // write ZEL_REG_SAMPLING := 1 before each recording
    bool cyclic = false;                   // again and again until stopped
    bool reportReadFailure = false;        // a failed read posts kSamplesReadFailed (else kSamplesRunEnded)
    std::uint32_t recordingMs = 0;         // how long a recording lasts
    std::uint32_t motionTimeoutMs = 20000; // the longest wait for a motion's end
    std::uint32_t pollMs = 100;            // between two state reads
};

enum class SamplingEnd {
    Done,      // the last frame was posted (one pass, or a cyclic run stopped between frames)
    Stopped,   // stopped (during a wait or a read); nothing more posted
    NoChannel, // no channel to read
    RecordingTimedOut,
    MotionTimedOut,
    BadAnswer,  // a block of the wrong length
    ReadFailed, // a read that failed while the drive answers (refused, or spoiled on the line)
    NoAnswer,   // the drive does not answer (silent drive, link closed, port gone)
};

// Reads of a wait in a row that get no answer before the wait ends on a drive that does not answer.
constexpr int kSilentReadsInRow = 3;

enum class WaitEnd {
    Reached,  // the register read the value
    TimedOut, // the limit passed first
    Stopped,  // `stop` was set
    NoAnswer, // the drive does not answer
};

// The points per channel of a buffer recording: the drive's count, at most what fits the frame
// for the highest active channel (2048 / k); 0 without an active channel.
int BufferPoints(int samplePoints, const std::array<std::uint16_t, kSampleChannels>& codes,
                 bool channel1Only);
// How long a wait for a recording may last: the recording plus 5000 ms.
std::uint32_t RecordingWaitMs(std::uint32_t recordingMs);
// A recording's length in ms from protocol 300 on: interval x base period (µs) x points, rounded up.
std::uint32_t BufferRecordingMs(int interval, int basePeriodUs, int points);

// Polls `reg` every pollMs until it reads `value`, the limit has passed, `stop` is set or the drive
// gives no answer to kSilentReadsInRow reads in a row.
WaitEnd WaitRegisterValue(CQVCOM& link, unsigned char station, std::uint16_t reg, std::int16_t value,
                          std::uint32_t limitMs, std::uint32_t pollMs, const std::atomic<bool>& stop);

// One run. `wanted` is the page's run flag (0: no more acquisitions wanted; Stop clears it);
// with `clearFlagAtEnd` the run clears it when it ends by itself. Every frame goes to the mailbox
// before its WM_SAMPLES_READY. A run that ends by itself on a failure (a time-out, a failed or bad
// read, a drive that does not answer) posts what ended it, so that the page ends the test as Stop
// does.
SamplingEnd RunSampling(const SamplingRequest& request, std::atomic<int>& wanted, bool clearFlagAtEnd,
                        const std::atomic<bool>& stop, SampleMailbox& mailbox);

// The data bytes of a block answer (station, function, count, data, CRC) when it carries exactly
// 2·registers of them.
bool BlockData(const CByteVariant& answer, std::size_t registers, const unsigned char*& data);

// Position command and feedback from the answer to the read of ZEL_REG_LIVE_POSITIONS: false
// unless it carries exactly the 8 data bytes.
bool ParseLivePositions(const CByteVariant& answer, std::int32_t& command, std::int32_t& feedback);

} // namespace brellix
