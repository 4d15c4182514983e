#pragma once
// The test page's channels without widgets: the channel codes (one bit per drive quantity) and
// their names, and the plot's Y ranges for them: the growth of a range to a frame's values and the
// equal ranges of related channels.
#include "scope/ScopePlot.h"

#include <cstdint>
#include <string>

namespace brellix {

// Names of the channel lists: LanguageTable texts kFirstChannelText..kLastChannelText; an empty
// one is no entry of the lists.
constexpr int kFirstChannelText = 40000; // no channel
constexpr int kLastChannelText = 40013;
// The entry of the current-loop channel (phase A current) among the non-empty names.
constexpr int kCurrentLoopChannelEntry = 11;

// The text id naming a channel code: 40001..40010 for bits 0..9, 40012 and 40013 for bits 10
// and 11, 40000 for every other value.
int ChannelCodeTextId(std::uint16_t code);
// The code of a channel name (whole text, exact): 0 for 40000, 40011 and any other text.
std::uint16_t ChannelTextToCode(const std::string& text);
// The name of a code; empty for a code that names no channel.
std::string ChannelCodeToText(std::uint16_t code);

// Scale groups: the members of a mask share one symmetric Y range. A code belongs to a group when
// all its bits lie inside the mask (code 0 therefore belongs to every group).
constexpr std::uint16_t kScaleGroups[5] = {0x0015, 0x000A, 0x0C60, 0x0080, 0x0300};

// The symmetric limit a channel's level-0 range grows to for a value, or 0 when the present
// maximum already holds |value| x 1.2: ten steps up to 100, hundred steps above.
double GrownYLimit(double currentMax, double value);
// Grows channel k's (1..4) level-0 range for a value, as GrownYLimit says.
void GrowYRange(CScopePlot& plot, int channel, double value);
// Every channel of a group gets the largest level-0 maximum among the group's channels (at least
// 0) as its symmetric range, group by group in the order of kScaleGroups; all maxima are taken
// before any range changes.
void EqualiseGroupRanges(CScopePlot& plot);

} // namespace brellix
