#pragma once
// What the test-run and inertia pages share without widgets: the drive's test-mode commands, the
// status bits that decide the servo button, the jog and run parameters of each series, and the
// position texts (revolutions with four decimals, register value in 1/10000 revolution).
#include "core/DriveRegisters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The status word, or none when its read failed (a failed read answers -1, 0xFFFF).
std::optional<std::uint16_t> ReadTestStatus();
// Test mode is on: a status read that succeeded and shows STATUS_TEST_MODE.
bool IsTestModeOn(const std::optional<std::uint16_t>& status);
// The text of the message the servo button shows for a state in which it does not send
// TEST_ENTER (39118, 39119, 39120), 0 for none.
int ServoRefusalText(std::uint16_t status);

// The servo button's command: TEST_ENTER (on) or TEST_LEAVE (off), then, after the drive's 100 ms,
// the status word as the drive reports it (none when it could not be read).
std::optional<std::uint16_t> SwitchTestMode(bool on);

// One write of REG_TEST_COMMAND / REG_TEST_RUN / REG_COMMAND; true when the drive took it.
bool SendTestCommand(std::uint16_t code);
bool SendTestRun(std::uint16_t code);
bool SendEnableMask(bool mask); // CMD_MASK_EXTERNAL_ENABLE or CMD_CLEAR_ENABLE_MASK
// The end of a test page's close: test mode is left unless `status` (read by the page) shows it
// off, also when the read failed, so that no page goes with it on; then the mask is cleared.
void LeaveTestModeOnClose(const std::optional<std::uint16_t>& status);

// The serial link is open (the timed refreshes and jog ticks need it).
bool TestLinkUp();

// Starts the oscilloscope for a run: through its page when it exists, else by the drive's scope
// command. Stops it: the scope command, then the page is told.
void StartScopeForRun();
void StopScopeForRun();

// A position text as a register value: a decimal number (optional sign, digits with at most one
// point, blanks around) times 10000, truncated toward zero, converted digit by digit; none for a
// text that is no such number or lies beyond 32 bits.
std::optional<int> ParsePosition(std::string_view text);
// "%.4f" of value / 10000, exactly.
std::string PositionText(int value);

// Where a series keeps the jog and run parameters (odd registers) and their label texts.
struct JogParameters {
    unsigned short speed, acceleration, inertiaRatio, wait, runs; // inertiaRatio 0: none
    int speedText, accelerationText, inertiaRatioText, waitText, runsText;
};
JogParameters JogParametersFor(std::int16_t driveType);
// Types 0x4000 and 0x6000: their own jog parameters, no inertia ratio, no more-settings panel.
bool HasOwnJogParameters(std::int16_t driveType);
