/*
 * Maps channel codes to display names and back, and computes symmetric Y ranges for the plot. Both
 * lookups use the same rule from bit to text id, so the gap in the ids is handled in one place.
 * Range growth raises one channel's limit; the group pass reads those limits and levels related
 * channels.
 */
#include "brellix/ZelChannels.h"

#include "core/LanguageManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brellix {

int ChannelCodeTextId(std::uint16_t code) {
    for (int bit = 0; bit < 12; ++bit)
        if (code == (1u << bit))
            return bit < 10 ? 40001 + bit : 40002 + bit; // 40011 names no code
    return kFirstChannelText;
}

std::uint16_t ChannelTextToCode(const std::string& text) {
    for (int bit = 0; bit < 12; ++bit) {
        const std::uint16_t code = static_cast<std::uint16_t>(1u << bit);
        if (text == GetLangText(ChannelCodeTextId(code)))
            return code;
    }
    return 0;
}

std::string ChannelCodeToText(std::uint16_t code) {
    const int id = ChannelCodeTextId(code);
    return id == kFirstChannelText ? std::string() : GetLangText(id);
}

// The result lies strictly above the padded value: 45 is padded to 54 and gives 60, 200 is padded
// to 240 and gives 300.
double GrownYLimit(double currentMax, double value) {
    const double a = std::fabs(value) * 1.2;
    // The negated comparison makes a NaN value count as already held.
    if (!(currentMax < a))
        return 0;
    return a <= 100 ? (std::floor(a / 10) + 1) * 10 : (std::floor(a / 100) + 1) * 100;
}

void GrowYRange(CScopePlot& plot, int channel, double value) {
    const double r = GrownYLimit(plot.m_YMax[channel - 1][0], value);
    if (r > 0)
        plot.SetYRange(channel, -r, r);
}

void EqualiseGroupRanges(CScopePlot& plot) {
    std::array<double, 5> groupMax{};
    for (std::size_t g = 0; g < groupMax.size(); ++g)
        for (int k = 0; k < SCOPE_CHANNELS; ++k) {
            const auto code = static_cast<std::uint16_t>(plot.m_ChannelNumber[k]);
            if ((code & kScaleGroups[g]) == code)
                groupMax[g] = std::max(groupMax[g], plot.m_YMax[k][0]);
        }
    // The masks share no bit, so a single-bit code is levelled once; code 0 matches every mask and
    // ends with the last group's maximum.
    for (std::size_t g = 0; g < groupMax.size(); ++g)
        for (int k = 0; k < SCOPE_CHANNELS; ++k) {
            const auto code = static_cast<std::uint16_t>(plot.m_ChannelNumber[k]);
            if ((code & kScaleGroups[g]) != code)
                continue;
            plot.m_YMax[k][0] = groupMax[g];
            plot.m_YMin[k][0] = -groupMax[g];
            plot.SetYRange(k + 1, -groupMax[g], groupMax[g]);
        }
}

} // namespace brellix
