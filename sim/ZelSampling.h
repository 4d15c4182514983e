#pragma once
// The recordings and test runs of a simulated ZEL drive, for the test page of the second program.
//
// Recording: ZEL_REG_SAMPLING := 1, or a trigger armed by writing a channel code to
// ZEL_REG_TRIGGER_SOURCE, starts one; ZEL_REG_SAMPLE_STATE reads 1 while it records and
// ZEL_SAMPLE_STATE_READY (2) once its time has passed: from protocol 300 interval (0xD0) x base
// period (0xD1, µs) x points (0x46), below 300 the tracking time 0xD0 x 10 ms. What a channel
// records depends only on its channel code (ZelSampleValue). Below protocol 300, once a recording
// was started, a block read at
// ZEL_REG_SAMPLING (ZEL_REG_CURRENT_FIFO for the current loop) returns 200 words per active channel
// of channels 1 and 2, in channel order; from 300 on channel k's buffer is at
// ZEL_REG_SAMPLE_BUFFER + 0x400·(k−1), one word per point (a buffer longer than 0x400 words runs on
// into the places of the channels after it that do not record). The current-loop response is there once
// ZEL_REG_CURRENT_RUN := 1.
//
// Run: ZEL_REG_TRAPEZOID_RUN := 1 starts a run of RunMs() during which the position command and
// feedback (ZEL_REG_LIVE_POSITIONS, two 32-bit values) move by the travel (0x19) x 10000 pulses;
// ZEL_REG_MOTION_STATE reads 1 while it moves and ZEL_MOTION_STATE_FINISHED (2) otherwise.
// ZEL_REG_TRAPEZOID_RUN := 0 stops it.
#include "sim/RegisterSpace.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sim {

// The value channel code `code` records at point `index` of recording number `recording` (from
// 1; 0 before any): a sine of period 256 points and amplitude 800 around (bit + 1) x 1000 for the
// code's lowest bit, plus 10 x (recording mod 10), so that recordings differ; 0 for code 0.
std::int16_t ZelSampleValue(std::uint16_t code, int index, int recording = 0);

class ZelSampling {
public:
    // Sets the drive's sampling registers to those of a four-channel drive: 512 points, base
    // period 100 µs, interval 1, no motion.
    explicit ZelSampling(RegisterSpace& regs);

    // Faults: a recording or a run that never ends.
    void SetRecordingNeverEnds(bool on);
    void SetRunNeverEnds(bool on);
    void SetRunMs(int ms);
    // Recordings started so far.
    int Recordings() const;

    // RegisterHooks' work, forwarded by the drive.
    bool ReadBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out);
    void BeforeRead(std::uint16_t reg, std::size_t count);
    void AfterWrite(std::uint16_t reg, std::size_t count);

private:
    using Clock = std::chrono::steady_clock;
    void StartRecording();
    void Fill(std::uint16_t code, int points, std::vector<std::uint16_t>& out) const;
    std::uint16_t ChannelCode(int k) const;

    RegisterSpace& m_regs;
    mutable std::mutex m_lock;
    bool m_recording = false;
    Clock::time_point m_recordingEnd;
    bool m_recordingNeverEnds = false;
    int m_recordings = 0;
    bool m_currentRun = false; // ZEL_REG_CURRENT_RUN := 1 until := 0
    bool m_running = false;
    int m_runs = 0;
    Clock::time_point m_runStart;
    std::int32_t m_runFrom = 0;
    bool m_runNeverEnds = false;
    int m_runMs = 300;
};

} // namespace sim
