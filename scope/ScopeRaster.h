#pragma once
// Curves drawn straight into 32-bit pixels: one-pixel lines whose pixels depend only on their two
// end points (both included), not on the direction they are drawn in or on the clipping. A run
// of points within one pixel column therefore covers that column from its lowest to its highest
// point whatever their order, which lets the plot keep only four points per column.
#include "scope/ScopePlot.h"

#include <cstdint>
#include <vector>

// A view of 32-bit pixels: `stride` pixels from one row to the next.
struct ScopePixels {
    std::uint32_t* bits = nullptr;
    int width = 0, height = 0, stride = 0;
};

// The line from a to b, within `clip` (right and bottom edges excluded, and within the pixels).
// Costs at most the clip's width or height in steps, however far outside the end points lie.
void DrawScopeLine(const ScopePixels& px, const ScopeRect& clip, ScopePoint a, ScopePoint b,
                   std::uint32_t colour);
// The lines between consecutive points; a single point is drawn as one pixel.
void DrawScopePolyline(const ScopePixels& px, const ScopeRect& clip, const std::vector<ScopePoint>& pts,
                       std::uint32_t colour);
