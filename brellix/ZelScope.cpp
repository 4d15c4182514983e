/*
 * Sets up the plot's colours and code titles, and widens a channel's Y range before each point is
 * appended.
 */
#include "brellix/ZelScope.h"

#include "core/LanguageManager.h"
#include "brellix/ZelChannels.h"

namespace brellix {

Cscope::Cscope(QWidget* parent) : ::Cscope(parent) {
    m_ChannelColor = {0x0000FF, 0xFF0000, 0x00FFFF, 0x00FF00};
    m_ControlBkColor = 0xFFFFFF;
}

std::string Cscope::ChannelCodeText(std::uint16_t code) {
    return GetLangText(ChannelCodeTextId(code));
}

void Cscope::AppendFramePoint(int channel, int index, float value) {
    GrowYRange(*this, channel, value);
    AppendPoint(channel, index, value);
    // With 200 points per frame, index 199 triggers this, so m_FramePoints must be right before
    // the points arrive.
    if (index == static_cast<int>(m_FramePoints) - 1) {
        EqualiseGroupRanges();
        if (!m_bHoldRedraw)
            Redraw();
    }
}

void Cscope::EqualiseGroupRanges() {
    brellix::EqualiseGroupRanges(*this);
}

} // namespace brellix
