#pragma once
// The test page's plot: the oscilloscope plot control titling its curves by channel code, taking
// each frame point by point, and keeping related channels on one scale. A frame is drawn when its
// last point arrives.
#include "scope/Scope.h"

#include <cstdint>
#include <string>

namespace brellix {

class Cscope : public ::Cscope {
public:
    explicit Cscope(QWidget* parent = nullptr);

    // The Y title of a channel code (its LanguageTable name).
    static std::string ChannelCodeText(std::uint16_t code);
    std::string ChannelTitle(int number) override {
        return ChannelCodeText(static_cast<std::uint16_t>(number));
    }

    // Point `index` of a frame for channel k: the channel's range grows to hold the value; at the
    // frame's last index (m_FramePoints − 1) the group ranges are equalised and the plot redrawn.
    void AppendFramePoint(int channel, int index, float value);
    void AppendFramePoint1(int index, float value) { AppendFramePoint(1, index, value); }
    void AppendFramePoint2(int index, float value) { AppendFramePoint(2, index, value); }
    void AppendFramePoint3(int index, float value) { AppendFramePoint(3, index, value); }
    void AppendFramePoint4(int index, float value) { AppendFramePoint(4, index, value); }
    void EqualiseGroupRanges();

    // While set, a frame's last point equalises the ranges but leaves the drawing to the host,
    // which fills all its channels and then redraws once.
    bool m_bHoldRedraw = false;

    // No name map, no rolling add and no export in this plot: channels are codes, frames whole.
    void AddPoint1(double, int) = delete;
    void AddPoint2(double, int) = delete;
    void AddPoint3(double, int) = delete;
    void AddPoint4(double, int) = delete;
    void SetChannelName(int, const std::string&) = delete;
    std::string GetChannelName(int) = delete;
    int ExportPoints(std::vector<double>&, std::vector<double>&, std::vector<double>&,
                     std::vector<double>&) const = delete;
};

} // namespace brellix
