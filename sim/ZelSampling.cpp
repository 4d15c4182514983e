/*
 * Plays recordings and motion runs by clock arithmetic, without a thread or timer. AfterWrite
 * turns a written switch into a start or end time, and BeforeRead compares that time with the
 * present and puts states and positions into the registers about to be read. ReadBlock computes
 * sample words on demand from channel code, point and recording number, so no samples are stored
 * and repeated reads agree until another recording starts. The public methods take m_lock; the
 * private helpers expect it to be held already.
 */
#include "sim/ZelSampling.h"
#include "sim/RegisterSpace.h"

#include "brellix/ZelRegisters.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr int kFifoWords = 200;

} // namespace

ZelSampling::ZelSampling(RegisterSpace& regs) : m_regs(regs) {
    m_regs.Set(ZEL_REG_CHANNEL_COUNT, 4);
    m_regs.Set(ZEL_REG_SAMPLE_POINTS, 512);
    m_regs.Set(ZEL_REG_SAMPLE_BASE_PERIOD, 100);
    m_regs.Set(ZEL_REG_SAMPLE_PERIOD, 1);
    m_regs.Set(ZEL_REG_MOTION_STATE, ZEL_MOTION_STATE_FINISHED);
    // A trapezoid run of one revolution at 100 rpm, 100 r/s², 100 ms pauses, 1000 times.
    m_regs.Set(ZEL_REG_TRAP_SPEED, 100);
    m_regs.Set(ZEL_REG_TRAP_ACCEL, 10000);
    m_regs.Set(ZEL_REG_TRAP_TRAVEL, 1);
    m_regs.Set(ZEL_REG_TRAP_INTERVAL, 100);
    m_regs.Set(ZEL_REG_TRAP_REPEAT, 1000);
}

std::int16_t ZelSampleValue(std::uint16_t code, int index, int recording) {
    // The search below needs a set bit to stop at, so code 0 must leave here.
    if (code == 0)
        return 0;
    int bit = 0;
    while (!(code & (1u << bit)))
        ++bit;
    const double phase = 2.0 * 3.14159265358979323846 * (index % 256) / 256.0;
    // Code 0x0004 has bit 2, so point 64 of recording 3, at the crest of the sine, gives 3000 +
    // 800 + 30 = 3830. Even bit 15 reaches only 16890, which fits the signed word.
    return static_cast<std::int16_t>((bit + 1) * 1000 + std::lround(800.0 * std::sin(phase)) +
                                     10 * (recording % 10));
}

void ZelSampling::SetRecordingNeverEnds(bool on) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_recordingNeverEnds = on;
}

void ZelSampling::SetRunNeverEnds(bool on) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_runNeverEnds = on;
}

void ZelSampling::SetRunMs(int ms) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_runMs = ms;
}

int ZelSampling::Recordings() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_recordings;
}

std::uint16_t ZelSampling::ChannelCode(int k) const {
    // Channels count from 1, so channel 1 is the first register.
    return m_regs.Get(static_cast<std::uint16_t>(ZEL_REG_SCOPE_CHANNEL + k - 1));
}

void ZelSampling::StartRecording() {
    const auto protocol = static_cast<std::int16_t>(m_regs.Get(ZEL_REG_PROTOCOL_VERSION));
    const auto period = static_cast<std::int16_t>(m_regs.Get(ZEL_REG_SAMPLE_PERIOD));
    long long us = 0;
    if (protocol >= 300) {
        const auto base = static_cast<std::int16_t>(m_regs.Get(ZEL_REG_SAMPLE_BASE_PERIOD));
        const auto points = static_cast<std::int16_t>(m_regs.Get(ZEL_REG_SAMPLE_POINTS));
        // With the constructor's settings this is 1 x 100 x 512 = 51200 µs. Words that read
        // negative count as 0, which ends the recording at once. The first factor is widened so
        // that the product is not computed in int.
        us = static_cast<long long>(std::max<int>(period, 0)) * std::max<int>(base, 0) *
             std::max<int>(points, 0);
    } else {
        us = static_cast<long long>(std::max<int>(period, 0)) * 10000;
    }
    m_recording = true;
    m_recordingEnd = Clock::now() + std::chrono::microseconds(us);
    // The number enters every sample value, so blocks read from now on already show the new
    // recording.
    ++m_recordings;
}

void ZelSampling::Fill(std::uint16_t code, int points, std::vector<std::uint16_t>& out) const {
    for (int i = 0; i < points; ++i)
        out.push_back(static_cast<std::uint16_t>(ZelSampleValue(code, i, m_recordings)));
}

bool ZelSampling::ReadBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out) {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto protocol = static_cast<std::int16_t>(m_regs.Get(ZEL_REG_PROTOCOL_VERSION));
    // The FIFOs hold a response once there is one: a recording started, the current loop run;
    // before that the registers are plain storage.
    const bool fifo =
        (reg == ZEL_REG_SAMPLING && m_recordings > 0) || (reg == ZEL_REG_CURRENT_FIFO && m_currentRun);
    // A read of one register is not taken as a FIFO read, so the switch at the same address can
    // still be read back.
    if (fifo && count > 1) {
        // The FIFO: channels 1 and 2 that record, one after the other.
        std::vector<std::uint16_t> words;
        for (int k = 1; k <= 2; ++k)
            if (const std::uint16_t code = ChannelCode(k))
                Fill(code, kFifoWords, words);
        // Cuts or pads to the requested size: with both channels on, 300 words are all 200 of
        // channel 1 and 100 of channel 2, while 500 words end in 100 zeros. Each read begins again
        // at point 0, as nothing is consumed.
        words.resize(count, 0);
        out.insert(out.end(), words.begin(), words.end());
        return true;
    }
    if (protocol >= 300 && reg >= ZEL_REG_SAMPLE_BUFFER &&
        reg < ZEL_REG_SAMPLE_BUFFER + ZEL_SAMPLE_BUFFER_STRIDE * ZEL_SCOPE_CHANNELS) {
        // A buffer longer than the stride (up to 2048 points for channel 1 alone) runs on into the
        // next channels' places: the register belongs to the highest recording channel that
        // starts at or before it.
        const int offset = reg - ZEL_REG_SAMPLE_BUFFER;
        // With a stride of 0x400, offset 1500 lies in channel 2's place. If channel 2 records,
        // this is its point 476; if only channel 1 does, it is point 1500 of channel 1. When no
        // channel up to here records, k keeps its place and code 0 yields zeros.
        int k = offset / ZEL_SAMPLE_BUFFER_STRIDE + 1;
        for (int c = k; c >= 1; --c)
            if (ChannelCode(c) != 0) {
                k = c;
                break;
            }
        const int first = offset - ZEL_SAMPLE_BUFFER_STRIDE * (k - 1);
        const std::uint16_t code = ChannelCode(k);
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(
                static_cast<std::uint16_t>(ZelSampleValue(code, first + static_cast<int>(i), m_recordings)));
        return true;
    }
    return false;
}

void ZelSampling::BeforeRead(std::uint16_t reg, std::size_t count) {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto now = Clock::now();
    // The state registers are computed once there is something to tell; before that they are
    // plain storage.
    if (m_recordings > 0 && Touches(reg, count, ZEL_REG_SAMPLE_STATE)) {
        std::uint16_t state = 0;
        // m_recording stays set after the time has passed, so the ready state holds until sampling
        // is stopped or started again. A stopped recording reads 0.
        if (m_recording)
            state = (!m_recordingNeverEnds && now >= m_recordingEnd) ? ZEL_SAMPLE_STATE_READY : 1;
        m_regs.Set(ZEL_REG_SAMPLE_STATE, state);
    }
    const bool moving =
        m_running && (m_runNeverEnds || now - m_runStart < std::chrono::milliseconds(m_runMs));
    if (m_runs > 0 && Touches(reg, count, ZEL_REG_MOTION_STATE))
        m_regs.Set(ZEL_REG_MOTION_STATE, moving ? 1 : ZEL_MOTION_STATE_FINISHED);
    if (m_running &&
        (Touches(reg, count, ZEL_REG_LIVE_POSITIONS) || Touches(reg, count, ZEL_REG_LIVE_POSITIONS + 3))) {
        const auto travel = static_cast<std::int16_t>(m_regs.Get(ZEL_REG_TRAP_TRAVEL)) * 10000LL;
        const double elapsed = std::chrono::duration<double, std::milli>(now - m_runStart).count();
        // Halfway through a 300 ms run of one revolution, the command stands at 5000 pulses past
        // the start and the feedback at 4950. A run that never ends stops advancing at the full
        // travel but keeps its lag of 50. The test of m_runMs avoids dividing by zero.
        const double part = moving && m_runMs > 0 ? std::min(elapsed / m_runMs, 1.0) : 1.0;
        const auto command = static_cast<std::int32_t>(m_runFrom + std::llround(travel * part));
        const auto feedback = static_cast<std::int32_t>(command - (moving ? 50 : 0));
        m_regs.SetPair(ZEL_REG_LIVE_POSITIONS, static_cast<std::uint32_t>(command));
        m_regs.SetPair(ZEL_REG_LIVE_POSITIONS + 2, static_cast<std::uint32_t>(feedback));
        // Dropped only after the final positions are written. From then on the registers keep them
        // as plain storage.
        if (!moving)
            m_running = false;
    }
}

void ZelSampling::AfterWrite(std::uint16_t reg, std::size_t count) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (Touches(reg, count, ZEL_REG_SAMPLING)) {
        if (m_regs.Get(ZEL_REG_SAMPLING) == 1)
            StartRecording();
        else
            m_recording = false;
    }
    if (Touches(reg, count, ZEL_REG_CURRENT_RUN))
        m_currentRun = m_regs.Get(ZEL_REG_CURRENT_RUN) == 1;
    if (Touches(reg, count, ZEL_REG_TRIGGER_SOURCE) && m_regs.Get(ZEL_REG_TRIGGER_SOURCE) != 0)
        StartRecording(); // the trigger condition is met at once
    if (Touches(reg, count, ZEL_REG_TRAPEZOID_RUN)) {
        if (m_regs.Get(ZEL_REG_TRAPEZOID_RUN) == 1) {
            m_running = true;
            ++m_runs;
            m_runStart = Clock::now();
            // Runs add up: once a run of one revolution from 0 has been read at its end, the next
            // goes from 10000 to 20000.
            m_runFrom = static_cast<std::int32_t>(m_regs.GetPair(ZEL_REG_LIVE_POSITIONS));
        } else {
            // The positions stay where the last read put them, and the motion state reads finished
            // because m_runs is still above 0.
            m_running = false;
        }
    }
}

} // namespace sim
