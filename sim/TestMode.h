#pragma once
// The test mode of a main-series drive (a block of its own, used by MainDrive): the PC switches the
// servo on (TEST_ENTER), jogs the motor while jog commands keep coming, runs it back and forth
// between the two test positions and measures the load inertia ratio meanwhile. Off until
// MainDrive::EnableTestMode: a drive without it stores what is written and nothing moves.
#include "sim/RegisterSpace.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sim {

class TestMode {
public:
    using Clock = std::chrono::steady_clock;

    // One write the block saw: the test registers, the command register's mask codes and the
    // scope command, with the time it arrived. 32-bit values by the register that names them.
    struct Write {
        Clock::time_point at;
        std::uint16_t reg;
        std::int32_t value;
    };

    explicit TestMode(RegisterSpace& regs);

    void SetEnabled(bool on);
    bool Enabled() const;
    // The series decides where the jog speed, the run's wait and count are (Pr3.48..3.50 on types
    // 0x4000 and 0x6000, else Pr6.04, Pr6.21, Pr6.22).
    void SetDriveType(std::int16_t type);
    // TEST_ENTER is ignored: the status word never shows test mode.
    void SetNeverConfirms(bool never);
    // How long a jog command keeps the motor moving (250 ms by default).
    void SetJogWatchdog(std::chrono::milliseconds t);
    // The load inertia ratio an identification run converges to (320 by default).
    void SetLoadInertiaRatio(std::int32_t ratio);

    bool Active() const;       // test mode on (status bits 0x200 and, servo on, 0x0002)
    bool Moving() const;       // a jog or a run moves the motor now
    bool Running() const;      // a run between the positions is under way
    bool EnableMasked() const; // the external servo-enable input is ignored
    std::int32_t Position() const;
    std::vector<Write> Writes() const;
    // Jog commands received so far (both directions).
    std::vector<Clock::time_point> JogTimes() const;
    // The last time the motor moved under a jog; epoch when it never did.
    Clock::time_point LastJogMotion() const;

    // Called by the drive's hooks.
    void BeforeRead(std::uint16_t reg, std::size_t count);
    void AfterWrite(std::uint16_t reg, std::size_t count);

private:
    void Advance(Clock::time_point now); // with m_lock held
    void Leave();                        // with m_lock held
    bool OwnJogParameters() const;       // with m_lock held: Pr3.48..3.50, not Pr6.xx
    double SpeedUnitsPerMs() const;      // with m_lock held
    std::int32_t Parameter(int group, int number) const;
    void Log(Clock::time_point at, std::uint16_t reg, std::int32_t value); // with m_lock held
    void PublishStatus();                                                  // with m_lock held

    RegisterSpace& m_regs;
    mutable std::mutex m_lock;
    bool m_enabled = false;
    std::int16_t m_driveType = 0;
    bool m_neverConfirms = false;
    std::chrono::milliseconds m_watchdog{250};
    std::int32_t m_loadRatio = 320;

    bool m_active = false;
    bool m_servoByTest = false; // the servo bit of the status word was set by test mode
    bool m_masked = false;
    double m_position = 0; // 1/10000 revolution
    Clock::time_point m_last{};
    int m_jogDirection = 0;
    Clock::time_point m_jogUntil{}, m_lastJogMotion{};
    // The run: legs towards position 2 and 1 alternately, each followed by the wait.
    bool m_running = false, m_waiting = false;
    double m_target = 0;
    int m_legsLeft = 0; // -1: until stopped
    Clock::time_point m_waitUntil{}, m_runStart{};
    std::int32_t m_ratioStart = 0;
    bool m_ratioShown = false;
    std::vector<Write> m_writes;
    std::vector<Clock::time_point> m_jogs;
};

} // namespace sim
