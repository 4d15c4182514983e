#pragma once
// A frame of the oscilloscope plot as the scope benchmarks draw it: four channels of `points` points
// (a sine, a ramp, a square wave at the 32-bit limits and noise), each scaled to its amplitude.
#include "scope/Scope.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace bench {

inline void FillScopeFrame(Cscope& s, int points) {
    s.SetXAxisTitle("ms");
    s.m_FramePoints = static_cast<std::uint16_t>(points);
    s.m_XMin[0] = 0;
    s.m_XMax[0] = points;
    s.SetXRange(0, points / 8);
    s.ResetCurves();
    std::srand(7);
    for (int i = 0; i < points; ++i) {
        const double v[4] = {std::sin(i * 0.013) * 1000, (i % 2000) * 30.0 - 30000,
                             (i / 250) % 2 ? 2147483647.0 : -2147483648.0, std::rand() % 101 - 50.0};
        for (int k = 0; k < 4; ++k)
            s.AppendPoint(k + 1, i, v[k]);
    }
    const double amplitude[4] = {1000, 30000, 2147483648.0, 50};
    for (int k = 0; k < 4; ++k) {
        s.SetYRange(k + 1, -amplitude[k] * 1.2, amplitude[k] * 1.2);
        s.m_ChannelNumber[k] = k + 1;
        s.m_ChannelShown[k] = true;
        s.SetChannelName(k + 1, "CH" + std::to_string(k + 1));
    }
}

} // namespace bench
