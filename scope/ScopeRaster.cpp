/*
 * Draws straight lines one pixel wide into a 32-bit pixel buffer, clipped to a rectangle. A
 * polyline goes segment by segment through the line routine, which steps along the segment's
 * longer axis and takes the other coordinate from an integer accumulator. Clipping shortens the
 * range of steps or skips pixels but never moves an end point, so a clipped line keeps the pixels
 * of the whole one.
 */
#include "scope/ScopeRaster.h"

#include <algorithm>

namespace {

// floor(n / d) for d > 0.
long long FloorDiv(long long n, long long d) {
    // Integer division truncates toward zero, so a negative n is rounded up in size first: -1 / 4
    // gives -((1 + 3) / 4) = -1.
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// Walks floor((2 t m + d) / 2d) for t = t0, t0 + 1, ... without a division per step (|m| <= d).
class RoundedStep {
public:
    // With m = 1, d = 2, t0 = 1, n is 4 and m_div 4, so one half rounds up to 1.
    RoundedStep(long long t0, long long m, long long d) : m_step(2 * m), m_div(2 * d) {
        const long long n = 2 * t0 * m + d;
        m_q = FloorDiv(n, m_div);
        m_r = n - m_q * m_div;
    }
    long long Value() const { return m_q; }
    void Next() {
        // The remainder stays in [0, m_div); as |m_step| <= m_div, one correction per step is
        // enough.
        m_r += m_step;
        if (m_r >= m_div) {
            m_r -= m_div;
            ++m_q;
        } else if (m_r < 0) {
            m_r += m_div;
            --m_q;
        }
    }

private:
    long long m_step, m_div, m_q, m_r;
};

} // namespace

void DrawScopeLine(const ScopePixels& px, const ScopeRect& clipIn, ScopePoint a, ScopePoint b,
                   std::uint32_t colour) {
    const ScopeRect clip{std::max(clipIn.left, 0), std::max(clipIn.top, 0), std::min(clipIn.right, px.width),
                         std::min(clipIn.bottom, px.height)};
    if (clip.IsEmpty())
        return;
    const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
    const long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    // Must come before the stepping, which would divide by a zero length.
    if (adx == 0 && ady == 0) {
        if (clip.Contains(a.x, a.y))
            px.bits[static_cast<long long>(a.y) * px.stride + a.x] = colour;
        return;
    }
    if (adx >= ady) {
        // Along x, from the left end: y = the line's y at each x, halves rounded up.
        if (dx < 0)
            std::swap(a, b);
        const int from = std::max(a.x, clip.left), to = std::min(b.x, clip.right - 1);
        if (from > to)
            return;
        // dx and dy keep their signs from before the swap, hence the negation.
        RoundedStep y(from - static_cast<long long>(a.x), dx < 0 ? -dy : dy, adx);
        for (int x = from; x <= to; ++x, y.Next()) {
            const long long row = a.y + y.Value();
            if (row >= clip.top && row < clip.bottom)
                px.bits[row * px.stride + x] = colour;
        }
    } else {
        // Along y, from the top end.
        if (dy < 0)
            std::swap(a, b);
        const int from = std::max(a.y, clip.top), to = std::min(b.y, clip.bottom - 1);
        if (from > to)
            return;
        std::uint32_t* p = px.bits + static_cast<long long>(from) * px.stride;
        if (dx == 0) {
            if (a.x < clip.left || a.x >= clip.right)
                return;
            for (int y = from; y <= to; ++y, p += px.stride)
                p[a.x] = colour;
            return;
        }
        RoundedStep x(from - static_cast<long long>(a.y), dy < 0 ? -dx : dx, ady);
        for (int y = from; y <= to; ++y, p += px.stride, x.Next()) {
            const long long col = a.x + x.Value();
            if (col >= clip.left && col < clip.right)
                p[col] = colour;
        }
    }
}

void DrawScopePolyline(const ScopePixels& px, const ScopeRect& clip, const std::vector<ScopePoint>& pts,
                       std::uint32_t colour) {
    // A lone point has no segment, so it becomes a zero-length line.
    if (pts.size() == 1)
        DrawScopeLine(px, clip, pts[0], pts[0], colour);
    for (std::size_t i = 1; i < pts.size(); ++i)
        DrawScopeLine(px, clip, pts[i - 1], pts[i], colour);
}
