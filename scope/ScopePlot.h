#pragma once
// The arithmetic of the oscilloscope plot, without widgets: the four point lists with the rolling
// add, the zoom stack of fifteen levels with its ranges, the grid's subdivisions, the axis labels
// and the margins they need, the scales, the curves in screen points, zooming and the zoom box.
// The plot control (scope/Scope.h) is this plus painting, mouse and colour menu; the second
// program's plot builds on the same class.
//
// Values are doubles: a 32-bit sample is kept exactly. Every conversion of a computed value to a
// whole number saturates, and no scale divides by a zero span, whatever the ranges hold.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

constexpr int SCOPE_CHANNELS = 4;
constexpr int SCOPE_ZOOM_LEVELS = 15; // levels 0..14

struct ScopeRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Inside, right and bottom edges excluded.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const ScopeRect&) const = default;
};

struct ScopePoint {
    int x = 0, y = 0;
    bool operator==(const ScopePoint&) const = default;
};

struct ScopeSize {
    int cx = 0, cy = 0;
};

// One point of a curve: x a position in points (sample index, or age in the rolling mode), y the
// channel's raw value.
struct tagDISFORCE {
    double x = 0;
    double y = 0;
    bool operator==(const tagDISFORCE&) const = default;
};

// The points of one channel, head first. The rolling add ages every point by one without touching
// them: the list keeps one age offset that every stored x is read with, so adding costs the same
// whatever the frame length.
class CScopePointList {
public:
    std::size_t size() const { return m_points.size(); }
    bool empty() const { return m_points.empty(); }
    void clear();
    // The i-th point from the head.
    tagDISFORCE operator[](std::size_t i) const { return {m_points[i].x + m_age, m_points[i].y}; }
    // Appends at the tail (frame fills: x is the sample index).
    void AddTail(double x, double y);
    // Every point's x grows by one; when the list holds frameLength points or more its oldest
    // (tail) point goes, one point only, so a list already longer keeps its length; then
    // {x = 0, y = value} is added at the head.
    void RollingAdd(double value, int frameLength);

private:
    std::deque<tagDISFORCE> m_points; // x stored less m_age
    double m_age = 0;                 // whole numbers, exact far beyond any frame
};

// Text measurement in the plot's two fonts, supplied by whoever paints.
class IScopeTextMeasure {
public:
    virtual ~IScopeTextMeasure() = default;
    virtual ScopeSize LabelSize(const std::string& text) const = 0; // axis label font
    virtual ScopeSize TitleSize(const std::string& text) const = 0; // Y title font
};

// A text of the picture at its top-left corner.
struct ScopeText {
    std::string text;
    int x = 0, y = 0;
    int channel = 0;    // 0: an X axis text (black); 1..4: in that channel's colour
    bool title = false; // drawn in the title font
};

// Everything of one redraw but the curves.
struct ScopeLayout {
    ScopeRect client;
    ScopeRect plot;
    int nx = 1, ny = 1;      // subdivisions of a major division
    std::vector<int> majorX; // the nine inner major lines
    std::vector<int> majorY;
    std::vector<int> minorX; // minor lines (drawn under the major ones)
    std::vector<int> minorY;
    std::vector<ScopeText> texts; // X labels and title, then each drawn channel's labels and title
};

class CScopePlot {
public:
    enum class ZoomResult { ZoomedIn, Refused };

    CScopePlot() = default;
    virtual ~CScopePlot() = default;

    // Axis titles. The Y title set here is shown until the next layout, which takes the channels'
    // names instead.
    void SetXAxisTitle(const std::string& title) { m_XTitle = title; }
    void SetYAxisTitle(const std::string& title);
    const std::string& GetXAxisTitle() const { return m_XTitle; }
    const std::string& GetYAxisTitle(int channel) const { return m_YTitle[channel - 1]; }

    // Names of channel numbers. A number not named yet is entered with an empty name.
    void SetChannelName(int number, const std::string& name) { m_ChannelNames[number] = name; }
    std::string GetChannelName(int number);
    void ClearChannelNames() { m_ChannelNames.clear(); }

    // The X range in display units at the current level; m_FramePoints 0 becomes 1, and the
    // display units per point follow level 0's maximum.
    void SetXRange(int min, int max);
    // A channel's Y range at the current level; at level 0 a span below 10 is widened by 5 on each
    // side. A limit that is no finite number is ignored (the range stays).
    void SetYRange(int channel, double min, double max);
    void SetYRange1(double min, double max) { SetYRange(1, min, max); }
    void SetYRange2(double min, double max) { SetYRange(2, min, max); }
    void SetYRange3(double min, double max) { SetYRange(3, min, max); }
    void SetYRange4(double min, double max) { SetYRange(4, min, max); }
    // Channels 2 to 4 at the current level := the level above's range times the ratios; nothing at
    // level 0 or for a product that is no finite number.
    void ScaleYRanges(double maxRatio, double minRatio);

    // Rolling add of one value to a channel (1..4); no redraw.
    void AddPoint(int channel, double value, int frameLength) {
        m_Curves[channel - 1].RollingAdd(value, frameLength);
    }
    void AddPoint1(double value, int frameLength) { AddPoint(1, value, frameLength); }
    void AddPoint2(double value, int frameLength) { AddPoint(2, value, frameLength); }
    void AddPoint3(double value, int frameLength) { AddPoint(3, value, frameLength); }
    void AddPoint4(double value, int frameLength) { AddPoint(4, value, frameLength); }
    // Appends a frame's point at a channel's tail.
    void AppendPoint(int channel, double x, double y) { m_Curves[channel - 1].AddTail(x, y); }

    // n = the longest list's length; every channel holding exactly n points gets their values,
    // head first, in its vector (resized to n); the others' vectors are left as they are.
    int ExportPoints(std::vector<double>& ch1, std::vector<double>& ch2, std::vector<double>& ch3,
                     std::vector<double>& ch4) const;

    // Empties the four lists and returns to zoom level 0.
    void ClearPoints();

    // Minor divisions per major one for a range (see the .cpp). Y keeps its last choice where no
    // rule fits; 1 before the first.
    static int ChooseXSubdivisions(double max, double min);
    int ChooseYSubdivisions(double max, double min);

    // The Y title of a channel number: its name here; the second program's plot names its
    // channel codes instead.
    virtual std::string ChannelTitle(int number) { return GetChannelName(number); }

    // A channel (1..4) has its curve and labels drawn.
    bool IsChannelDrawn(int channel) const {
        return m_ChannelNumber[channel - 1] != 0 && m_ChannelShown[channel - 1];
    }

    // The picture for a client rectangle: margins, plot rectangle, grid, labels, titles. Also
    // takes the channels' names as Y titles and recomputes the scales when the plot is not empty.
    ScopeLayout Layout(const ScopeRect& client, const IScopeTextMeasure& measure);
    // A drawn channel's curve in screen points for the last layout: at most m_FramePoints points
    // from the head. Where several points fall in one pixel column only the first, lowest,
    // highest and last of them are kept (m_ReduceColumns), which draws the same pixels.
    std::vector<ScopePoint> CurvePoints(int channel) const;

    // Zoom into a box in pixels (normalised, within the plot of the last layout). Refused at the
    // deepest level, for a box whose X range rounds to nothing or whose channel-1 range is not
    // positive, and without a display scale; a refusal keeps the level.
    ZoomResult ZoomIn(const ScopeRect& box);
    // One level out, when zoomed and above level 0; true when the level changed.
    bool ZoomOut();

    // The zoom box, in client pixels. What the release asks for:
    enum class BoxAction { None, ZoomIn, ZoomOut, InvalidatePlot };
    // Left button down: true when inside the plot (a drag starts).
    bool BoxPress(int x, int y);
    // Mouse moved with the button held during a drag.
    void BoxMove(int x, int y);
    // Left button up; `box` receives the normalised box for ZoomIn. Ends any drag.
    BoxAction BoxRelease(int x, int y, ScopeRect& box);
    bool IsDragging() const { return m_Dragging; }
    ScopeRect DragBox() const; // normalised box between start and end
    const ScopeRect& PlotRect() const { return m_Plot; }

    // Members the hosts set directly.
    std::uint16_t m_FramePoints = 0; // points per frame: rolling length and most points drawn
    std::array<int, SCOPE_CHANNELS> m_ChannelNumber{}; // 0 = none
    std::array<bool, SCOPE_CHANNELS> m_ChannelShown{};

    // The zoom stack, indexed by level; Y per channel (0-based) and level.
    int m_ZoomLevel = 0;
    bool m_Zoomed = false;                                    // set by the first box zoom, never cleared
    std::array<double, SCOPE_ZOOM_LEVELS> m_XMin{}, m_XMax{}; // points
    std::array<std::array<double, SCOPE_ZOOM_LEVELS>, SCOPE_CHANNELS> m_YMin{}, m_YMax{};
    std::array<double, SCOPE_ZOOM_LEVELS> m_XLabelMin{}, m_XLabelMax{}; // display units
    double m_UnitsPerPoint = 0;

    // Scales of the last layout.
    double m_XUnitsPerPixel = 0;
    std::array<double, SCOPE_CHANNELS> m_YUnitsPerPixel{};

    std::array<CScopePointList, SCOPE_CHANNELS> m_Curves;
    bool m_ReduceColumns = true;

private:
    void AddYLabels(ScopeLayout& out, int channel, const IScopeTextMeasure& measure);

    std::string m_XTitle;
    std::array<std::string, SCOPE_CHANNELS> m_YTitle;
    std::map<int, std::string> m_ChannelNames;
    int m_YSubdivisions = 1;
    int m_Ch2BottomLabelWidth = 0; // channel 2's bottom label, as last laid out
    ScopeRect m_Client{0, 0, 700, 290};
    ScopeRect m_Plot;
    // Zoom box.
    bool m_Dragging = false;
    ScopePoint m_BoxStart, m_BoxEnd;
};

// Saturating conversion: NaN gives 0, values beyond int's range its limits; else truncation.
int ScopeToInt(double v);
// Fixed-point text with `decimals` decimals, '.' whatever the locale.
std::string ScopeFormatFixed(double v, int decimals);
