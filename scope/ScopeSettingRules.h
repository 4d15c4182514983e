#pragma once
// The rules of the scope settings: the single-frame interval list built from the drive's base
// period, the multi-frame interval list, the trigger word, and the [Sample] keys of the settings
// file. No widgets: the settings dialog and the oscilloscope page use them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Number of trigger sources (texts 90000 + s) and modes (texts 90020 + m).
constexpr int SCOPE_TRIGGER_SOURCES = 11;
constexpr int SCOPE_TRIGGER_MODES = 2;
constexpr int SCOPE_SOURCE_TEXT = 90000;
constexpr int SCOPE_MODE_TEXT = 90020;

// The 27 entries of the single-frame interval list, "%.3f" ms: base x k / 1000 for k = 1..9,
// 10..90, 100..900 (the base period in microseconds).
std::vector<std::string> ScopeIntervalEntries(int basePeriodUs);
// The multiplier k of entry `index` of that list (1..900); 0 for an index outside it.
int ScopeIntervalMultiplier(int index);
// The entry showing base x interval / 1000 ms (within 1e-6), else 0.
int FindScopeIntervalEntry(const std::vector<std::string>& entries, int basePeriodUs, int interval);
// The interval register value for an entry text (ms): the text's microseconds over the base period,
// truncated. Nothing when the base period is not positive (it could not be read or the drive has
// none) or the text is no number: the interval is then not written.
std::optional<std::uint16_t> ScopeIntervalRegisterValue(const std::string& entryText, int basePeriodUs);

// The multi-frame interval list "50", "100", ... "1000", and the entry equal to `text` (else 0).
std::vector<std::string> MultiFrameIntervalEntries();
int FindMultiFrameIntervalEntry(const std::string& text);

// The trigger word written for a mode and a source: (mode << 8 | source & 0xFF), 16 bits.
std::uint16_t ScopeTriggerWord(int mode, int source);
// Sources offered by a mask (0 = all sixteen).
bool ScopeSourceOffered(std::uint16_t mask, int source);

// The [Sample] settings as the page and the dialog read them from the settings file.
struct ScopeSampleSettings {
    bool singleFrame = true;          // Frame equals SCOPE_SINGLE_FRAME (or is missing)
    std::string intervalText = "100"; // MultiFrameSampleInterval, trimmed
    int MultiFrameIntervalMs() const; // its number; a text that is no positive number gives 100
};
ScopeSampleSettings ReadScopeSampleSettings();
// Writes Frame (SCOPE_SINGLE_FRAME or SCOPE_MULTI_FRAME_SETTING) and MultiFrameSampleInterval.
void WriteScopeSampleSettings(bool singleFrame, const std::string& intervalText);

// The [Channel] SelIndex1..4 entries (defaults 1, 2, 3, 4).
std::vector<int> ReadScopeChannelSelections();
void WriteScopeChannelSelections(const std::vector<int>& indexes);
