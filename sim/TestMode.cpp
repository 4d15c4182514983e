/*
 * Simulates test mode without a thread of its own: time passes only when a register is read or
 * written. BeforeRead and AfterWrite first call Advance, which moves the motor from m_last up to
 * now, and finish with PublishStatus, which puts the result into the registers. AfterWrite acts on
 * the commands in between, reading them back from the register space where the write has stored
 * them. m_lock guards the state and is held while the register space takes its own lock, so the
 * order is this lock first.
 */
#include "sim/TestMode.h"
#include "sim/RegisterSpace.h"

#include "core/DriveRegisters.h"
#include "scope/ScopeRegisters.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
// Clears the lowest bit: 0x11 and 0x10 both give 0x10, the high word of the pair.
constexpr std::uint16_t PairOf(std::uint16_t reg) {
    return static_cast<std::uint16_t>(reg & ~1u);
}
// A 32-bit register named by its odd register: touched when either word is.
bool TouchesPair(std::uint16_t reg, std::size_t count, std::uint16_t named) {
    return Touches(reg, count, PairOf(named)) || Touches(reg, count, named);
}
constexpr std::uint16_t TEST_STATUS_REFUSALS =
    STATUS_TEST_BLOCKED_A | STATUS_TEST_BLOCKED_B | STATUS_TEST_BLOCKED_C;
// After this time about 37% of the starting difference to the load ratio is left.
constexpr double kRatioTimeConstantMs = 800;
} // namespace

// The positions and the live ratio answer a one-register read with their whole 32-bit value.
TestMode::TestMode(RegisterSpace& regs) : m_regs(regs) {
    for (std::uint16_t reg :
         {REG_TEST_POSITION1, REG_TEST_POSITION2, REG_TEST_POSITION, REG_LIVE_INERTIA_RATIO})
        m_regs.DefineWide(reg, PairOf(reg));
}

void TestMode::SetEnabled(bool on) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_enabled = on;
    // Restarts the clock, so the time spent disabled is not later counted as motion.
    m_last = Clock::now();
}
bool TestMode::Enabled() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_enabled;
}
void TestMode::SetDriveType(std::int16_t type) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_driveType = type;
}
void TestMode::SetNeverConfirms(bool never) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_neverConfirms = never;
}
void TestMode::SetJogWatchdog(std::chrono::milliseconds t) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_watchdog = t;
}
void TestMode::SetLoadInertiaRatio(std::int32_t ratio) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_loadRatio = ratio;
}

bool TestMode::Active() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_active;
}
bool TestMode::Moving() const {
    std::lock_guard<std::mutex> lock(m_lock);
    // m_jogDirection stays set until the next Advance, so the jog's end time is compared with the
    // clock as well. A run that waits at a position does not count as moving.
    return m_running ? !m_waiting : m_jogDirection != 0 && Clock::now() < m_jogUntil;
}
bool TestMode::Running() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_running;
}
bool TestMode::EnableMasked() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_masked;
}
std::int32_t TestMode::Position() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<std::int32_t>(std::trunc(m_position));
}
std::vector<TestMode::Write> TestMode::Writes() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_writes;
}
std::vector<TestMode::Clock::time_point> TestMode::JogTimes() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_jogs;
}
TestMode::Clock::time_point TestMode::LastJogMotion() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lastJogMotion;
}

// Two registers per parameter and 0x80 per group: group 3, number 48 is the pair at 0x180 + 0x60 =
// 0x1E0.
std::int32_t TestMode::Parameter(int group, int number) const {
    return static_cast<std::int32_t>(m_regs.GetPair(static_cast<std::uint16_t>(0x80 * group + 2 * number)));
}

bool TestMode::OwnJogParameters() const {
    return m_driveType == DRIVE_TYPE_XK || m_driveType == DRIVE_TYPE_YB;
}

double TestMode::SpeedUnitsPerMs() const {
    // The sign of the speed is dropped, as the direction comes from the jog command or the target.
    // 60 rpm, one revolution a second, gives TEST_POSITION_SCALE / 1000 units per millisecond.
    const std::int32_t rpm = OwnJogParameters() ? Parameter(3, 48) : Parameter(6, 4);
    // rpm -> 1/10000 revolution per millisecond.
    return std::abs(rpm) * static_cast<double>(TEST_POSITION_SCALE) / 60000.0;
}

void TestMode::Log(Clock::time_point at, std::uint16_t reg, std::int32_t value) {
    m_writes.push_back({at, reg, value});
}

void TestMode::PublishStatus() {
    // Test mode is the PC's servo enable: the drive reports its servo on while it lasts, and off
    // again when it ends, unless the servo was on before test mode came.
    std::uint16_t status = m_regs.Get(REG_STATUS_WORD);
    if (m_active) {
        if (!(status & STATUS_SERVO_ENABLED))
            m_servoByTest = true;
        status |= STATUS_TEST_MODE | STATUS_SERVO_ENABLED;
    } else {
        status &= static_cast<std::uint16_t>(~STATUS_TEST_MODE);
        // m_servoByTest remembers across calls who set the servo bit. Without it, leaving test
        // mode would also switch off a servo that was on before.
        if (m_servoByTest)
            status &= static_cast<std::uint16_t>(~STATUS_SERVO_ENABLED);
        m_servoByTest = false;
    }
    m_regs.Set(REG_STATUS_WORD, status);
    m_regs.SetPair(PairOf(REG_TEST_POSITION), static_cast<std::uint32_t>(std::trunc(m_position)));
    if (m_ratioShown) {
        double ratio = m_loadRatio;
        if (m_running) {
            const double ms = std::chrono::duration<double, std::milli>(m_last - m_runStart).count();
            // Approaches the load ratio exponentially from the value at the start of the run. From
            // 100 towards 320, after 800 ms: 320 - 220 x 0.368, about 239. Once the run is over
            // the load ratio itself is shown.
            ratio = m_loadRatio + (m_ratioStart - m_loadRatio) * std::exp(-ms / kRatioTimeConstantMs);
        }
        m_regs.SetPair(PairOf(REG_LIVE_INERTIA_RATIO), static_cast<std::uint32_t>(std::lround(ratio)));
    }
}

// Leaves m_servoByTest alone, as the next PublishStatus needs it to take the servo bit back.
void TestMode::Leave() {
    m_active = false;
    m_running = m_waiting = false;
    m_jogDirection = 0;
}

// Replays the time from m_last to now, however long it was: one call may finish a leg, sit out the
// wait and go part of the way back. Callers pass a time taken before they act on new commands, so
// the elapsed time is spent under the old command state.
void TestMode::Advance(Clock::time_point now) {
    if (now <= m_last)
        return;
    // An alarm ends test mode and every motion at once.
    if (m_active && m_regs.GetPair(PairOf(REG_ALARM_CODE)) != 0)
        Leave();
    const double v = SpeedUnitsPerMs();
    Clock::time_point t = m_last;
    while (t < now && m_running) {
        if (m_waiting) {
            if (now < m_waitUntil) {
                t = now;
                break;
            }
            // Goes on from the moment the wait ended, not from now, so the next leg gets the rest
            // of the time.
            t = m_waitUntil;
            m_waiting = false;
            // The wait after the last leg belongs to the run, which ends here. An endless run
            // holds -1 and never gets to 0.
            if (m_legsLeft == 0) {
                m_running = false;
                break;
            }
            continue;
        }
        const double distance = m_target - m_position;
        // At speed 0 the leg gets a time too long to be reached, which also avoids a division by
        // zero.
        const double needMs = v > 0 ? std::abs(distance) / v : 1e12;
        const double haveMs = std::chrono::duration<double, std::milli>(now - t).count();
        if (needMs > haveMs) {
            m_position += (distance > 0 ? 1 : -1) * v * haveMs;
            t = now;
            break;
        }
        // Set to the target exactly, so rounding does not add up from leg to leg.
        m_position = m_target;
        t += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(needMs));
        // Arrived: wait, then the other position.
        if (m_legsLeft > 0)
            --m_legsLeft;
        // Wait time and positions are read at each arrival, so values written during a run count
        // from the next leg on. A negative wait is taken as 0.
        const std::int32_t waitMs = OwnJogParameters() ? Parameter(3, 49) : Parameter(6, 21);
        m_waiting = true;
        m_waitUntil = t + std::chrono::milliseconds(std::max(0, waitMs));
        const double p1 = static_cast<std::int32_t>(m_regs.GetPair(PairOf(REG_TEST_POSITION1)));
        const double p2 = static_cast<std::int32_t>(m_regs.GetPair(PairOf(REG_TEST_POSITION2)));
        m_target = m_target == p2 ? p1 : p2;
    }
    if (m_jogDirection != 0 && !m_running) {
        // The jog is cut off at its end time even if nobody asked in between: with a 250 ms
        // watchdog, a read 400 ms after the command finds 250 ms of motion.
        const Clock::time_point end = std::min(now, m_jogUntil);
        if (end > m_last) {
            m_position +=
                m_jogDirection * v * std::chrono::duration<double, std::milli>(end - m_last).count();
            m_lastJogMotion = end;
        }
        if (now >= m_jogUntil)
            m_jogDirection = 0; // no jog command within the watchdog time: the motor stops
    }
    m_last = now;
}

void TestMode::BeforeRead(std::uint16_t reg, std::size_t count) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_enabled)
        return;
    // Brings the registers up to date before the read takes its answer from them.
    Advance(Clock::now());
    (void)reg, (void)count;
    PublishStatus();
}

void TestMode::AfterWrite(std::uint16_t reg, std::size_t count) {
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_enabled)
        return;
    Advance(now);
    if (Touches(reg, count, REG_COMMAND)) {
        const std::uint16_t code = m_regs.Get(REG_COMMAND);
        // Other codes in the command register are neither logged nor acted on here.
        if (code == CMD_MASK_EXTERNAL_ENABLE || code == CMD_CLEAR_ENABLE_MASK) {
            m_masked = code == CMD_MASK_EXTERNAL_ENABLE;
            Log(now, REG_COMMAND, code);
        }
    }
    if (Touches(reg, count, REG_SCOPE_COMMAND)) // logged beside the test commands
        Log(now, REG_SCOPE_COMMAND, m_regs.Get(REG_SCOPE_COMMAND));
    // Writing either word of a position logs the whole pair as it now stands.
    for (std::uint16_t named : {REG_TEST_POSITION1, REG_TEST_POSITION2})
        if (TouchesPair(reg, count, named))
            Log(now, named, static_cast<std::int32_t>(m_regs.GetPair(PairOf(named))));
    if (Touches(reg, count, REG_TEST_COMMAND)) {
        const std::uint16_t code = m_regs.Get(REG_TEST_COMMAND);
        // Logged before the checks, so ignored commands show up in Writes too.
        Log(now, REG_TEST_COMMAND, code);
        const std::uint16_t status = m_regs.Get(REG_STATUS_WORD);
        const bool alarm = m_regs.GetPair(PairOf(REG_ALARM_CODE)) != 0;
        // An alarm or a refusal bit in the status word keeps test mode off; the write itself stays
        // stored.
        if (code == TEST_ENTER && !m_neverConfirms && !(status & TEST_STATUS_REFUSALS) && !alarm)
            m_active = true;
        else if (code == TEST_LEAVE)
            Leave();
        else if ((code == TEST_JOG_CW || code == TEST_JOG_CCW) && m_active && !m_running) {
            // Each accepted jog command pushes the end time out again, so commands that arrive
            // within the watchdog time give unbroken motion. Those outside test mode or during a
            // run are not recorded here.
            m_jogs.push_back(now);
            m_jogDirection = code == TEST_JOG_CW ? 1 : -1;
            m_jogUntil = now + m_watchdog;
        }
    }
    if (Touches(reg, count, REG_TEST_RUN)) {
        const std::uint16_t code = m_regs.Get(REG_TEST_RUN);
        Log(now, REG_TEST_RUN, code);
        if (code == TEST_RUN_START && m_active && !m_running) {
            const std::int32_t runs = OwnJogParameters() ? Parameter(3, 50) : Parameter(6, 22);
            m_running = true;
            m_waiting = false;
            m_jogDirection = 0;
            // 3 runs make 6 legs, the first one towards position 2.
            m_legsLeft = runs <= 0 ? -1 : 2 * runs; // there and back per run; 0 runs until stopped
            m_target = static_cast<std::int32_t>(m_regs.GetPair(PairOf(REG_TEST_POSITION2)));
            m_runStart = now;
            m_ratioStart = Parameter(0, 4);
            // Stays set after the run, so the measured ratio can still be read.
            m_ratioShown = true;
        } else if (code == TEST_RUN_STOP) {
            // Stops the motor where it is; test mode stays on.
            m_running = m_waiting = false;
        }
    }
    PublishStatus();
}

} // namespace sim
