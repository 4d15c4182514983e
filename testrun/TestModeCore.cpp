/*
 * Reads and writes the drive's registers through g_MultiConnect and converts positions between
 * text and register value. Write16 carries the register writes and ReadTestStatus the status
 * reads; an unreadable status stays an empty optional, which each caller must handle on its own.
 * Apart from the connection and the scope window handle g_hScopeWnd no state is shared, so the
 * current mode is known only from a fresh status read. The position functions work in integers
 * throughout, so no rounding error can creep in.
 */
#include "testrun/TestModeCore.h"

#include "core/DriveState.h"
#include "core/MultiConnect.h"
#include "params/ParamAddress.h"
#include "platform/Messages.h"
#include "platform/Time.h"
#include "scope/ScopeRegisters.h"

namespace {
// Success means that the value handed back equals the one sent. Both are compared as unsigned
// 16-bit numbers: 0xA000 comes back as a negative short and would not equal the unsigned value
// without the cast.
bool Write16(std::uint16_t reg, std::uint16_t value) {
    const short echoed = g_MultiConnect.WriteAddressValue(reg, static_cast<short>(value));
    return static_cast<std::uint16_t>(echoed) == value;
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

std::optional<std::uint16_t> ReadTestStatus() {
    const short s = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_STATUS_WORD);
    if (s == -1)
        return std::nullopt;
    return static_cast<std::uint16_t>(s);
}

bool IsTestModeOn(const std::optional<std::uint16_t>& status) {
    return status && (*status & STATUS_TEST_MODE);
}

// The first matching bit decides: with the A and C bits both set the answer is 39118.
int ServoRefusalText(std::uint16_t status) {
    if (status & STATUS_TEST_BLOCKED_A)
        return 39118;
    if (status & STATUS_TEST_BLOCKED_B)
        return 39119;
    if (status & STATUS_TEST_BLOCKED_C)
        return 39120;
    return 0;
}

std::optional<std::uint16_t> SwitchTestMode(bool on) {
    // The write's own result is not used; the status read after the pause tells whether the switch
    // took effect.
    SendTestCommand(on ? TEST_ENTER : TEST_LEAVE);
    Sleep(100);
    return ReadTestStatus();
}

bool SendTestCommand(std::uint16_t code) {
    return Write16(REG_TEST_COMMAND, code);
}
bool SendTestRun(std::uint16_t code) {
    return Write16(REG_TEST_RUN, code);
}
bool SendEnableMask(bool mask) {
    return Write16(REG_COMMAND, mask ? CMD_MASK_EXTERNAL_ENABLE : CMD_CLEAR_ENABLE_MASK);
}

void LeaveTestModeOnClose(const std::optional<std::uint16_t>& status) {
    if (!status || (*status & STATUS_TEST_MODE))
        SendTestCommand(TEST_LEAVE);
    // The pause and the clearing of the mask follow in every case, also when no TEST_LEAVE was
    // sent.
    Sleep(100);
    SendEnableMask(false);
}

bool TestLinkUp() {
    // The connection type is tested first, so m_pLink is followed only for a serial connection.
    return g_MultiConnect.m_ConnectType == CONNECT_RS232 && g_MultiConnect.m_pLink->GetConnectStatus() != 0;
}

void StartScopeForRun() {
    if (void* scope = g_hScopeWnd)
        SendMessage(static_cast<HWND>(scope), WM_SCOPE_START, 0, 0);
    else
        Write16(REG_SCOPE_COMMAND, SCOPE_START);
}

void StopScopeForRun() {
    // The stop goes to the drive whether a scope page exists or not, unlike the start, which takes
    // only one of the two ways.
    Write16(REG_SCOPE_COMMAND, SCOPE_STOP);
    if (void* scope = g_hScopeWnd)
        PostMessage(static_cast<HWND>(scope), WM_SCOPE_STOP, 0, 0);
}

std::optional<int> ParsePosition(std::string_view text) {
    std::size_t i = 0, end = text.size();
    while (i < end && IsBlank(text[i]))
        ++i;
    while (end > i && IsBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long whole = 0, fraction = 0;
    int wholeDigits = 0, fractionDigits = 0;
    bool point = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (!point) {
                whole = whole * 10 + (c - '0');
                // Bounds the number while it grows, so a long row of digits cannot overflow; the
                // exact 32-bit check comes after scaling.
                if (whole > 1'000'000'000LL)
                    return std::nullopt;
                ++wholeDigits;
            } else if (fractionDigits < 4) { // digits beyond the fourth are cut off
                fraction = fraction * 10 + (c - '0');
                ++fractionDigits;
            } else {
                ++fractionDigits;
            }
        } else {
            return std::nullopt;
        }
    }
    // "5." and ".5" pass with digits on one side only; ".", "-" and an empty text end here.
    if (wholeDigits == 0 && fractionDigits == 0)
        return std::nullopt;
    // Pads to four decimals: "1.5" gives whole 1 and fraction 5, padded to 5000, so 15000.
    // "-1.23456" keeps 2345 and gives -12345.
    for (int k = std::min(fractionDigits, 4); k < 4; ++k)
        fraction *= 10;
    long long value = whole * TEST_POSITION_SCALE + fraction;
    if (negative)
        value = -value;
    // Checked after the sign is applied, since the negative side reaches one step further:
    // -214748.3648 fits, 214748.3648 does not.
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

std::string PositionText(int value) {
    // Widened first, because INT_MIN has no positive counterpart in an int.
    const long long v = value;
    const long long magnitude = v < 0 ? -v : v;
    std::string fraction = std::to_string(magnitude % TEST_POSITION_SCALE);
    // Without the leading zeros 5 would read as 0.5 instead of 0.0005.
    fraction.insert(0, 4 - fraction.size(), '0');
    return (v < 0 ? "-" : "") + std::to_string(magnitude / TEST_POSITION_SCALE) + "." + fraction;
}

bool HasOwnJogParameters(std::int16_t driveType) {
    return driveType == DRIVE_TYPE_XK || driveType == DRIVE_TYPE_YB;
}

JogParameters JogParametersFor(std::int16_t driveType) {
    if (HasOwnJogParameters(driveType))
        return {PARAM_ADDRESS_RULE(3, 48),
                PARAM_ADDRESS_RULE(3, 51),
                0,
                PARAM_ADDRESS_RULE(3, 49),
                PARAM_ADDRESS_RULE(3, 50),
                PARAM_TEXT_ID_RULE(6, 0),
                PARAM_TEXT_ID_RULE(6, 3),
                0,
                PARAM_TEXT_ID_RULE(6, 1),
                PARAM_TEXT_ID_RULE(6, 2)};
    return {PARAM_ADDRESS_RULE(6, 4),  PARAM_ADDRESS_RULE(6, 25), PARAM_ADDRESS_RULE(0, 4),
            PARAM_ADDRESS_RULE(6, 21), PARAM_ADDRESS_RULE(6, 22), PARAM_TEXT_ID_RULE(6, 4),
            PARAM_TEXT_ID_RULE(6, 25), PARAM_TEXT_ID_RULE(0, 4),  PARAM_TEXT_ID_RULE(6, 21),
            PARAM_TEXT_ID_RULE(6, 22)};
}
