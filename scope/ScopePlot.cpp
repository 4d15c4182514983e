#include "scope/ScopePlot.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Curve points further than this from the plot are drawn at this distance: far outside in any
// case, and within what the painter takes.
constexpr double kPixelLimit = 1e6;

// A value in scale units as a pixel offset: 0 for a zero scale (a range without span puts every
// point at its start) or a result that is no number; saturated far outside the plot.
int PixelOffset(double value, double unitsPerPixel) {
    if (unitsPerPixel == 0 || !std::isfinite(unitsPerPixel))
        return 0;
    const double p = value / unitsPerPixel;
    if (std::isnan(p))
        return 0;
    return static_cast<int>(std::clamp(p, -kPixelLimit, kPixelLimit));
}

// Snapping distance of the zoom box to the plot's left and right edges.
constexpr int kSnap = 9;
// Smallest box (pixels, exclusive) that zooms in; a smaller one zooms out.
constexpr int kMinBox = 5;

} // namespace

int ScopeToInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

std::string ScopeFormatFixed(double v, int decimals) {
    char buf[400];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, std::clamp(decimals, 0, 20));
    if (r.ec != std::errc())
        return std::to_string(v);
    std::string text(buf, r.ptr);
    // A value that rounds to zero is shown as zero, without a sign ("-0" from a label computed
    // down to a tiny negative remainder).
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// --- point lists ---

void CScopePointList::clear() {
    m_points.clear();
    m_age = 0;
}

void CScopePointList::AddTail(double x, double y) {
    m_points.push_back({x - m_age, y});
}

void CScopePointList::RollingAdd(double value, int frameLength) {
    m_age += 1;
    if (!m_points.empty() && static_cast<long long>(m_points.size()) >= frameLength)
        m_points.pop_back();
    m_points.push_front({-m_age, value});
}

// --- titles, names and ranges ---

void CScopePlot::SetYAxisTitle(const std::string& title) {
    m_YTitle[0] = title;
    for (int k = 1; k < SCOPE_CHANNELS; ++k)
        m_YTitle[k].clear();
}

std::string CScopePlot::GetChannelName(int number) {
    return m_ChannelNames[number];
}

void CScopePlot::SetXRange(int min, int max) {
    m_XLabelMax[m_ZoomLevel] = max;
    m_XLabelMin[m_ZoomLevel] = min;
    if (m_FramePoints == 0)
        m_FramePoints = 1;
    m_UnitsPerPoint = m_XLabelMax[0] / m_FramePoints;
}

void CScopePlot::SetYRange(int channel, double min, double max) {
    if (channel < 1 || channel > SCOPE_CHANNELS || !std::isfinite(min) || !std::isfinite(max))
        return;
    if (m_ZoomLevel == 0 && std::fabs(max - min) < 10) {
        min -= 5;
        max += 5;
    }
    m_YMin[channel - 1][m_ZoomLevel] = min;
    m_YMax[channel - 1][m_ZoomLevel] = max;
}

void CScopePlot::ScaleYRanges(double maxRatio, double minRatio) {
    const int L = m_ZoomLevel;
    if (L <= 0)
        return;
    for (int k = 1; k < SCOPE_CHANNELS; ++k) {
        const double max = m_YMax[k][L - 1] * maxRatio;
        const double min = m_YMin[k][L - 1] * minRatio;
        if (std::isfinite(max))
            m_YMax[k][L] = max;
        if (std::isfinite(min))
            m_YMin[k][L] = min;
    }
}

int CScopePlot::ExportPoints(std::vector<double>& ch1, std::vector<double>& ch2, std::vector<double>& ch3,
                             std::vector<double>& ch4) const {
    std::size_t n = 0;
    for (const auto& list : m_Curves)
        n = std::max(n, list.size());
    std::vector<double>* out[SCOPE_CHANNELS] = {&ch1, &ch2, &ch3, &ch4};
    for (int k = 0; k < SCOPE_CHANNELS; ++k) {
        if (n == 0 || m_Curves[k].size() != n)
            continue;
        out[k]->resize(n);
        for (std::size_t i = 0; i < n; ++i)
            (*out[k])[i] = m_Curves[k][i].y;
    }
    return static_cast<int>(n);
}

void CScopePlot::ClearPoints() {
    for (auto& list : m_Curves)
        list.clear();
    m_ZoomLevel = 0;
}

// --- subdivisions ---

// X: c = whole tenths of the span; above 2 the last of 2..7 that divides c (2 when none does),
// else 1.
int CScopePlot::ChooseXSubdivisions(double max, double min) {
    const int c = ScopeToInt((max - min) / 10);
    if (c <= 2)
        return 1;
    int result = 2;
    for (int d = 2; d <= 7; ++d)
        if (c % d == 0)
            result = d;
    return result;
}

// Y: c = whole tenths of the span's size; 2 from 50 on, 1 up to 2, else the last of 3..7 that
// divides c with 7 giving 2; when none divides c the last choice stays.
int CScopePlot::ChooseYSubdivisions(double max, double min) {
    const int c = ScopeToInt(std::fabs((max - min) / 10));
    if (c >= 50) {
        m_YSubdivisions = 2;
    } else if (c <= 2) {
        m_YSubdivisions = 1;
    } else {
        int found = 0;
        for (int d = 3; d <= 7; ++d)
            if (c % d == 0)
                found = d;
        if (found == 7)
            found = 2;
        if (found != 0)
            m_YSubdivisions = found;
    }
    return m_YSubdivisions;
}

// --- layout ---

ScopeLayout CScopePlot::Layout(const ScopeRect& client, const IScopeTextMeasure& measure) {
    ScopeLayout out;
    m_Client = client;
    out.client = client;
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        m_YTitle[k] = ChannelTitle(m_ChannelNumber[k]);

    const int L = m_ZoomLevel;
    const int xDecimals = L;
    const int yDecimals = std::min(L, 3);

    // Margins from the widest texts the axes can show.
    const ScopeSize xTitle = measure.LabelSize(m_XTitle);
    const ScopeSize xLabel = measure.LabelSize(ScopeFormatFixed(m_XMax[L] * m_UnitsPerPoint, xDecimals));
    int width[SCOPE_CHANNELS];
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        width[k] = std::max(measure.LabelSize(ScopeFormatFixed(m_YMax[k][L], yDecimals)).cx,
                            measure.LabelSize(ScopeFormatFixed(m_YMin[k][L], yDecimals)).cx);
    const ScopeSize zero = measure.LabelSize("0");
    const int cw = zero.cx, ch = zero.cy;

    ScopeRect plot;
    plot.left = client.left + width[0] + 3 * cw + width[3];
    plot.right = client.right - (5 * cw + width[1] + width[2]);
    plot.top = client.top + ch;
    plot.bottom = client.bottom - (xLabel.cy + xTitle.cy + ch);
    // Grid rows of whole pixels: the height becomes a multiple of 10.
    if (plot.Height() > 0)
        plot.top += plot.Height() % 10 + 10;
    out.plot = plot;
    m_Plot = plot;
    if (plot.IsEmpty())
        return out;

    const int dx = plot.Width() / 10, dy = plot.Height() / 10;
    out.nx = ChooseXSubdivisions(m_XLabelMax[L], m_XLabelMin[L]);
    out.ny = ChooseYSubdivisions(m_YMax[0][L], m_YMin[0][L]);
    const double stepX = static_cast<double>(dx) / out.nx;
    const double stepY = static_cast<double>(dy) / out.ny;
    for (int i = 1; i < 10 * out.nx; ++i)
        out.minorX.push_back(plot.left + ScopeToInt(i * stepX));
    for (int i = 1; i < 10 * out.ny; ++i)
        out.minorY.push_back(plot.top + ScopeToInt(i * stepY));
    for (int k = 1; k <= 9; ++k) {
        out.majorX.push_back(plot.left + k * dx);
        out.majorY.push_back(plot.top + k * dy);
    }

    // X labels: the title centred under them, the maximum centred on the right edge, then ten more
    // leftwards, each a tenth of the span smaller. No decimals.
    {
        const ScopeSize t = measure.LabelSize(m_XTitle);
        out.texts.push_back(
            {m_XTitle, plot.left + (plot.Width() - t.cx) / 2, plot.bottom + 3 * (ch / 2), 0, false});
        double value = m_XLabelMax[L];
        const double step = (m_XLabelMax[L] - m_XLabelMin[L]) / 10;
        std::string text = ScopeFormatFixed(value, 0);
        ScopeSize s = measure.LabelSize(text);
        const int y = plot.bottom + ch / 2;
        out.texts.push_back({text, plot.right - s.cx / 2, y, 0, false});
        for (int i = 9; i >= 0; --i) {
            value -= step;
            text = ScopeFormatFixed(value, 0);
            s = measure.LabelSize(text);
            out.texts.push_back(
                {text, ScopeToInt(i * (plot.Width() / 10) + plot.left - s.cx / 1.4), y, 0, false});
        }
    }
    for (int k = 1; k <= SCOPE_CHANNELS; ++k)
        if (IsChannelDrawn(k))
            AddYLabels(out, k, measure);

    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        m_YUnitsPerPixel[k] = (m_YMax[k][L] - m_YMin[k][L]) / plot.Height();
    m_XUnitsPerPixel = (m_XMax[L] - m_XMin[L]) / plot.Width();
    return out;
}

// A channel's eleven labels from its maximum down, in its column, and its title.
void CScopePlot::AddYLabels(ScopeLayout& out, int channel, const IScopeTextMeasure& measure) {
    const int L = m_ZoomLevel;
    const int k = channel - 1;
    const ScopeRect& plot = out.plot;
    const ScopeRect& client = out.client;
    const double top = m_YMax[k][L];
    const double step = std::fabs(m_YMax[k][L] - m_YMin[k][L]) / 10;
    const int decimals = std::min(L, 3);
    for (int s = 0; s <= 10; ++s) {
        const std::string text = ScopeFormatFixed(top - s * step, decimals);
        const ScopeSize size = measure.LabelSize(text);
        const int y = s * (plot.Height() / 10) + plot.top - size.cy / 2;
        int x = 0;
        switch (channel) {
        case 1:
            x = plot.left - 5 - size.cx;
            break;
        case 2:
            x = plot.right + 8;
            break;
        case 3:
            x = plot.right + 18 + m_Ch2BottomLabelWidth;
            break;
        default:
            x = client.left + 5;
            break;
        }
        out.texts.push_back({text, x, y, channel, false});
        if (channel == 2 && s == 10)
            m_Ch2BottomLabelWidth = size.cx;
    }
    const std::string& title = m_YTitle[k];
    const ScopeSize t = measure.TitleSize(title);
    ScopePoint at;
    switch (channel) {
    case 1:
        at = {plot.left - t.cx / 3, 3};
        break;
    case 2:
        at = {client.right - t.cx - 15, 3};
        break;
    case 3:
        at = {client.right - t.cx - 5, plot.bottom + 20};
        break;
    default:
        at = {client.left + 5, plot.bottom + 20};
        break;
    }
    out.texts.push_back({title, at.x, at.y, channel, true});
}

std::vector<ScopePoint> CScopePlot::CurvePoints(int channel) const {
    std::vector<ScopePoint> pts;
    if (channel < 1 || channel > SCOPE_CHANNELS || m_Plot.IsEmpty())
        return pts;
    const int k = channel - 1;
    const int L = m_ZoomLevel;
    const CScopePointList& list = m_Curves[k];
    const std::size_t n = std::min<std::size_t>(list.size(), m_FramePoints);
    const double xMin = m_XMin[L], yMin = m_YMin[k][L];
    const double xUpp = m_XUnitsPerPixel, yUpp = m_YUnitsPerPixel[k];
    auto screen = [&](const tagDISFORCE& p) {
        return ScopePoint{PixelOffset(p.x - xMin, xUpp) + m_Plot.left,
                          m_Plot.bottom - PixelOffset(p.y - yMin, yUpp)};
    };
    if (!m_ReduceColumns) {
        pts.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            pts.push_back(screen(list[i]));
        return pts;
    }
    // Consecutive points in one pixel column join by vertical strokes that cover the column from
    // their lowest to their highest point; the first and last carry the strokes to the columns
    // beside. Those four, in their order, draw the same pixels as all of them.
    pts.reserve(std::min<std::size_t>(n, 4 * static_cast<std::size_t>(m_Plot.Width() + 2)));
    std::size_t i = 0;
    while (i < n) {
        const ScopePoint first = screen(list[i]);
        std::size_t lowIdx = i, highIdx = i, lastIdx = i;
        int low = first.y, high = first.y;
        ScopePoint last = first;
        std::size_t j = i + 1;
        for (; j < n; ++j) {
            const ScopePoint p = screen(list[j]);
            if (p.x != first.x)
                break;
            if (p.y < low) {
                low = p.y;
                lowIdx = j;
            }
            if (p.y > high) {
                high = p.y;
                highIdx = j;
            }
            last = p;
            lastIdx = j;
        }
        pts.push_back(first);
        const std::size_t a = std::min(lowIdx, highIdx), b = std::max(lowIdx, highIdx);
        const int ya = a == lowIdx ? low : high, yb = b == lowIdx ? low : high;
        if (a != i)
            pts.push_back({first.x, ya});
        if (b != a && b != i)
            pts.push_back({first.x, yb});
        if (lastIdx != b && lastIdx != i)
            pts.push_back(last);
        i = j;
    }
    return pts;
}

// --- zoom ---

CScopePlot::ZoomResult CScopePlot::ZoomIn(const ScopeRect& box) {
    const int L = m_ZoomLevel;
    if (L >= SCOPE_ZOOM_LEVELS - 1)
        return ZoomResult::Refused;
    const double u = m_UnitsPerPoint;
    if (u == 0 || !std::isfinite(u))
        return ZoomResult::Refused; // no display units to snap to
    const int n = L + 1;
    const ScopeRect& plot = m_Plot;
    m_XMin[n] = (box.left - plot.left) * m_XUnitsPerPixel + m_XMin[L];
    m_XMax[n] = (box.right - plot.left) * m_XUnitsPerPixel + m_XMin[L];
    m_YMin[0][n] = (plot.bottom - box.bottom) * m_YUnitsPerPixel[0] + m_YMin[0][L];
    m_YMax[0][n] = (plot.bottom - box.top) * m_YUnitsPerPixel[0] + m_YMin[0][L];

    // Whole display units per division.
    const double lo = m_XMin[n] * u, hi = m_XMax[n] * u;
    const int d = ScopeToInt((hi - lo) / 10);
    m_XLabelMax[n] = lo + 10.0 * d;
    m_XMax[n] = m_XLabelMax[n] / u;
    m_Zoomed = true;

    if (!(m_XLabelMax[n] > lo && m_YMax[0][n] > m_YMin[0][n]))
        return ZoomResult::Refused;
    m_ZoomLevel = n;
    const double max0 = m_YMax[0][L], min0 = m_YMin[0][L];
    if (max0 != 0 && min0 != 0) {
        ScaleYRanges(m_YMax[0][n] / max0, m_YMin[0][n] / min0);
    } else {
        // Channel 1's range touches 0, so no ratio exists: the other channels take the box's share
        // of their own ranges, which is what the ratios give for the symmetric ranges of the page.
        const double span0 = max0 - min0; // > 0: the box's range is
        const double lowShare = (m_YMin[0][n] - min0) / span0, highShare = (m_YMax[0][n] - min0) / span0;
        for (int k = 1; k < SCOPE_CHANNELS; ++k) {
            const double span = m_YMax[k][L] - m_YMin[k][L];
            m_YMin[k][n] = m_YMin[k][L] + lowShare * span;
            m_YMax[k][n] = m_YMin[k][L] + highShare * span;
        }
    }
    SetXRange(ScopeToInt(lo), ScopeToInt(m_XLabelMax[n]));
    SetYRange1(m_YMin[0][n], m_YMax[0][n]);
    return ZoomResult::ZoomedIn;
}

bool CScopePlot::ZoomOut() {
    if (!m_Zoomed || m_ZoomLevel <= 0)
        return false;
    --m_ZoomLevel;
    return true;
}

bool CScopePlot::BoxPress(int x, int y) {
    if (!m_Plot.Contains(x, y)) {
        m_BoxStart = {m_Plot.left, m_Plot.top};
        return false;
    }
    if (x - m_Plot.left <= kSnap)
        x = m_Plot.left;
    m_BoxStart = {x, y};
    m_BoxEnd = m_BoxStart;
    m_Dragging = true;
    return true;
}

void CScopePlot::BoxMove(int x, int y) {
    if (!m_Dragging)
        return;
    if (m_Plot.Contains(x, y)) {
        if (m_Plot.right - x <= kSnap)
            x = m_Plot.right;
    } else {
        x = std::clamp(x, m_Plot.left, m_Plot.right);
        y = std::clamp(y, m_Plot.top, m_Plot.bottom);
    }
    m_BoxEnd = {x, y};
}

ScopeRect CScopePlot::DragBox() const {
    return {std::min(m_BoxStart.x, m_BoxEnd.x), std::min(m_BoxStart.y, m_BoxEnd.y),
            std::max(m_BoxStart.x, m_BoxEnd.x), std::max(m_BoxStart.y, m_BoxEnd.y)};
}

CScopePlot::BoxAction CScopePlot::BoxRelease(int x, int y, ScopeRect& box) {
    m_Dragging = false;
    if (!m_Plot.Contains(x, y))
        return BoxAction::InvalidatePlot;
    if (m_Plot.right - x <= kSnap)
        x = m_Plot.right;
    m_BoxEnd = {x, y};
    box = DragBox();
    if (box.Width() > kMinBox && box.Height() > kMinBox)
        return BoxAction::ZoomIn;
    return BoxAction::ZoomOut;
}
