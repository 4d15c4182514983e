/*
 * Turns list positions, register values and settings-file text into one another for the
 * oscilloscope's sampling and trigger settings. The interval list is built as text from a base
 * period and a multiplier; the search and the register conversion read that text back through
 * ReadFraction, so all three must agree on milliseconds with three decimals. No state is kept
 * between calls. The list searches answer 0 when nothing matches, which is also the index of the
 * first entry.
 */
#include "scope/ScopeSettingRules.h"

#include "core/Helpers.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "scope/ScopeRegisters.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string Trim(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    return text.substr(i);
}

// The number a text begins with, as the C library reads a decimal fraction but always with '.':
// blanks, a sign, digits, a fraction. Nothing when there are no digits.
std::optional<double> ReadFraction(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // from_chars takes a minus sign but no plus, so the plus is stepped over here.
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    const auto r =
        std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return std::nullopt;
    return value;
}

std::string SettingsPath() {
    return platform::GetSettingsFilePath();
}

} // namespace

int ScopeIntervalMultiplier(int index) {
    if (index < 0 || index >= 27)
        return 0;
    static const int kScale[] = {1, 10, 100};
    // Each run of nine indexes shares one scale: index 13 gives (4 + 1) * 10 = 50.
    return (index % 9 + 1) * kScale[index / 9];
}

std::vector<std::string> ScopeIntervalEntries(int basePeriodUs) {
    std::vector<std::string> entries;
    for (int i = 0; i < 27; ++i) {
        // Whole microseconds: the text is exact, in any locale.
        const long long us = static_cast<long long>(basePeriodUs) * ScopeIntervalMultiplier(i);
        const long long whole = us / 1000, frac = std::llabs(us % 1000);
        char text[40];
        // Division drops the sign when the whole part is 0, so it is put back by hand: -500 us
        // becomes "-0.500", and 375 us "0.375".
        std::snprintf(text, sizeof text, "%s%lld.%03lld", us < 0 && whole == 0 ? "-" : "", whole, frac);
        entries.emplace_back(text);
    }
    return entries;
}

int FindScopeIntervalEntry(const std::vector<std::string>& entries, int basePeriodUs, int interval) {
    const double wanted = static_cast<double>(basePeriodUs) * interval / 1000.0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double value = ReadFraction(entries[i]).value_or(0);
        // Both sides are binary fractions, so equality needs a tolerance; it stays far below the
        // 0.001 ms step of the texts.
        if (std::fabs(value - wanted) <= 1e-6)
            return static_cast<int>(i);
    }
    return 0;
}

std::optional<std::uint16_t> ScopeIntervalRegisterValue(const std::string& entryText, int basePeriodUs) {
    if (basePeriodUs <= 0)
        return std::nullopt;
    const std::optional<double> ms = ReadFraction(entryText);
    // from_chars also accepts "inf" and "nan"; the upper bound keeps the product below within long
    // long.
    if (!ms || !std::isfinite(*ms) || *ms < 0 || *ms > 1e9)
        return std::nullopt;
    // Rounding comes before the truncating division, since a product a hair under 375 would lose a
    // whole step. With a base of 125, "0.375" gives 375 / 125 = 3, and "0.400" also gives 3.
    const long long us = std::llround(*ms * 1000.0);
    return static_cast<std::uint16_t>(us / basePeriodUs);
}

std::vector<std::string> MultiFrameIntervalEntries() {
    std::vector<std::string> entries;
    for (int i = 1; i <= 20; ++i)
        entries.push_back(std::to_string(50 * i));
    return entries;
}

int FindMultiFrameIntervalEntry(const std::string& text) {
    const std::vector<std::string> entries = MultiFrameIntervalEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text)
            return static_cast<int>(i);
    return 0;
}

std::uint16_t ScopeTriggerWord(int mode, int source) {
    // Masking keeps a source above 255 or below 0 out of the mode byte; mode 1 with source 3 gives
    // 0x0103.
    return static_cast<std::uint16_t>((mode << 8) | (source & 0xFF));
}

bool ScopeSourceOffered(std::uint16_t mask, int source) {
    if (mask == 0)
        mask = 0xFFFF;
    return source >= 0 && source < 16 && (mask >> source) & 1;
}

int ScopeSampleSettings::MultiFrameIntervalMs() const {
    const int ms = ReadDecimalPrefix(intervalText);
    return ms > 0 ? ms : 100;
}

ScopeSampleSettings ReadScopeSampleSettings() {
    ScopeSampleSettings settings;
    const std::string path = SettingsPath();
    std::string frame = platform::GetProfileString("Sample", "Frame", SCOPE_SINGLE_FRAME, path);
    std::string interval = platform::GetProfileString("Sample", "MultiFrameSampleInterval", "100", path);
    // Cut before trimming, so leading blanks use up part of the 30 characters; any text other than
    // the single-frame one means multi-frame.
    settings.singleFrame = Trim(frame.substr(0, 30)) == SCOPE_SINGLE_FRAME;
    settings.intervalText = Trim(interval.substr(0, 6));
    return settings;
}

void WriteScopeSampleSettings(bool singleFrame, const std::string& intervalText) {
    const std::string path = SettingsPath();
    platform::WriteProfileString("Sample", "Frame",
                                 singleFrame ? SCOPE_SINGLE_FRAME : SCOPE_MULTI_FRAME_SETTING, path);
    platform::WriteProfileString("Sample", "MultiFrameSampleInterval", intervalText, path);
}

std::vector<int> ReadScopeChannelSelections() {
    std::vector<int> indexes;
    const std::string path = SettingsPath();
    for (int k = 1; k <= 4; ++k) {
        const std::string key = "SelIndex" + std::to_string(k);
        const std::string text = platform::GetProfileString("Channel", key, std::to_string(k), path);
        indexes.push_back(ReadDecimalPrefix(text.substr(0, 6)));
    }
    return indexes;
}

void WriteScopeChannelSelections(const std::vector<int>& indexes) {
    const std::string path = SettingsPath();
    // A shorter list leaves the remaining keys as they were; entries past the fourth are ignored.
    for (std::size_t k = 0; k < indexes.size() && k < 4; ++k)
        platform::WriteProfileString("Channel", "SelIndex" + std::to_string(k + 1),
                                     std::to_string(indexes[k]), path);
}
