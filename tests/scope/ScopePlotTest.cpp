// The plot's arithmetic, without a display: lists, ranges, subdivisions, layout, curves, zoom.
#include "scope/ScopePlot.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace {

// Every character 7 pixels wide, every text 14 high; titles 8 pixels a character.
class FixedMeasure : public IScopeTextMeasure {
public:
    // With widths fixed by character count, expected positions can be worked out by hand: "-100"
    // takes 4 * 7 = 28 pixels on any machine.
    ScopeSize LabelSize(const std::string& t) const override { return {7 * static_cast<int>(t.size()), 14}; }
    ScopeSize TitleSize(const std::string& t) const override { return {8 * static_cast<int>(t.size()), 14}; }
};

// A plot as the oscilloscope page sets it up: 1000 points over 125 ms, channels 1..4 at +-100,
// +-50, +-10, +-1000, laid out at 800 x 400.
class PlotFixture : public testing::Test {
protected:
    // Also called by a test between its cases, so it starts from a new plot rather than relying on
    // the fixture's. m_FramePoints has to be set before SetXRange, which divides by it: 125 ms
    // over 1000 points gives 0.125 units per point. m_XMin and m_XMax count points, while
    // SetXRange takes display units.
    void SetUp() override {
        plot = CScopePlot();
        plot.m_FramePoints = 1000;
        plot.m_XMin[0] = 0;
        plot.m_XMax[0] = 1000;
        plot.SetXRange(0, 125);
        plot.SetYRange1(-100, 100);
        plot.SetYRange2(-50, 50);
        plot.SetYRange3(-10, 10);
        plot.SetYRange4(-1000, 1000);
        for (int k = 0; k < 4; ++k) {
            // A channel needs a number other than 0 as well as the shown flag; with 0 it would be
            // neither drawn nor labelled.
            plot.m_ChannelNumber[k] = k + 1;
            plot.m_ChannelShown[k] = true;
        }
        LayOut();
    }
    // Layout also stores the units per pixel in the plot, and curves and zoom boxes are converted
    // with them. Call it again after changing a range, or later results rest on the old scale.
    ScopeLayout LayOut() { return layout = plot.Layout({0, 0, 800, 400}, measure); }

    FixedMeasure measure;
    CScopePlot plot;
    ScopeLayout layout;
};

// Works on c, the span divided by ten and cut to a whole number. A c of 2 or less gives 1;
// otherwise the largest of 2 to 7 that divides c wins, and 2 is the answer when none does. For 125
// c is 12, divisible by 2, 3, 4 and 6, so 6.
TEST(ScopeSubdivisions, XTakesTheLastOfTwoToSevenDividingTheTenths) {
    struct Case {
        double max, min;
        int expected;
    };
    const Case cases[] = {
        {20, 0, 1},    // c = 2
        {30, 0, 3},    // 3
        {70, 0, 7},    // 7
        {110, 0, 2},   // 11: none divides
        {120, 0, 6},   // 12: 2, 3, 4, 6
        {600, 0, 6},   // 60: 2..6
        {420, 0, 7},   // 42: 2, 3, 6, 7
        {125, 0, 6},   // 12.5: whole tenths 12
        {0, 50, 1},    // reversed: negative tenths
        {1e300, 0, 2}, // saturates at INT_MAX, a prime
        {std::nan(""), 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CScopePlot::ChooseXSubdivisions(c.max, c.min), c.expected) << c.max << " " << c.min;
}

TEST(ScopeSubdivisions, YSkipsTwoTurnsSevenIntoTwoAndKeepsTheLastChoiceWhereNothingFits) {
    // One plot serves every step because the choice is remembered in it. The order of the steps is
    // therefore part of the test: 110 gives 1 while nothing has been chosen, but 4 once 40 has set
    // that.
    CScopePlot plot;
    struct Step {
        double max, min;
        int expected;
    };
    const Step steps[] = {
        {110, 0, 1},                    // 11: nothing fits before any choice
        {40, 0, 4},                     // 4
        {110, 0, 4},                    // 11: the last choice stays
        {0, -30, 3},                    // 3, whatever the sign
        {70, 0, 2},                     // 7 gives 2
        {210, 0, 2},                    // 21: 3 and 7, the last is 7
        {120, 0, 6},                    // 12: 3, 4, 6
        {80, 0, 4},                     // 8: 2 is not tried
        {500, 0, 2},                    // 50 and more
        {-1e300, 1e300, 2}, {20, 0, 1}, // 2 and less
    };
    for (const Step& s : steps)
        EXPECT_EQ(plot.ChooseYSubdivisions(s.max, s.min), s.expected) << s.max << " " << s.min;
}

TEST(ScopeRanges, YRangeIsWidenedBelowASpanOfTenAtLevelZeroOnly) {
    struct Case {
        int level;
        double min, max, storedMin, storedMax;
    };
    // Five is taken off the minimum and added to the maximum when the span is below ten: 0..2
    // becomes -5..7. A span of exactly ten stays. Reversed limits count as a small span, so 2..0
    // becomes -3..5 and ends up in order.
    const Case cases[] = {
        {0, 0, 2, -5, 7},          {0, -5, 5, -5, 5}, {0, 3, 3, -2, 8}, {0, 2, 0, -3, 5},
        {0, -4.9, 4.9, -9.9, 9.9}, {1, 0, 2, 0, 2},   {14, 3, 3, 3, 3}, {0, -1e9, 1e9, -1e9, 1e9},
    };
    for (const Case& c : cases) {
        CScopePlot plot;
        // Set before the range, because SetYRange writes to the slot of the current level and
        // widens only at level 0.
        plot.m_ZoomLevel = c.level;
        // Channels are numbered from 1 in calls but stored from 0, so channel 2 is found at index
        // 1.
        plot.SetYRange(2, c.min, c.max);
        EXPECT_DOUBLE_EQ(plot.m_YMin[1][c.level], c.storedMin) << c.level << " " << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(plot.m_YMax[1][c.level], c.storedMax) << c.level << " " << c.min << ".." << c.max;
    }
}

TEST(ScopeRanges, LimitsThatAreNoNumbersLeaveTheRange) {
    CScopePlot plot;
    plot.SetYRange1(-20, 20);
    // A comparison with NaN is false, so the test for a span below ten cannot catch it; such
    // limits have to be turned away on their own.
    plot.SetYRange1(std::nan(""), 20);
    plot.SetYRange1(-20, std::numeric_limits<double>::infinity());
    EXPECT_EQ(plot.m_YMin[0][0], -20);
    EXPECT_EQ(plot.m_YMax[0][0], 20);
}

TEST(ScopeRanges, XRangeSetsTheUnitsPerPointFromLevelZeroAndAFrameOfAtLeastOnePoint) {
    CScopePlot plot;
    plot.SetXRange(0, 250);
    // The plot had no frame length yet, so it is raised to one point, which keeps the division
    // defined: 250 / 1 = 250.
    EXPECT_EQ(plot.m_FramePoints, 1);
    EXPECT_EQ(plot.m_UnitsPerPoint, 250);
    plot.m_FramePoints = 1000;
    plot.m_ZoomLevel = 2;
    // Writes the labels of level 2 only. The units per point still come from level 0, 250 / 1000 =
    // 0.25; taken from this range they would be 50 / 1000 = 0.05, and points would shift with each
    // zoom.
    plot.SetXRange(10, 60);
    EXPECT_EQ(plot.m_XLabelMin[2], 10);
    EXPECT_EQ(plot.m_XLabelMax[2], 60);
    EXPECT_DOUBLE_EQ(plot.m_UnitsPerPoint, 0.25); // level 0's 250 over 1000 points
}

TEST(ScopeRanges, ScaleYRangesScalesChannelsTwoToFourFromTheLevelAboveAndNothingAtLevelZero) {
    CScopePlot plot;
    for (int k = 1; k <= 4; ++k)
        plot.SetYRange(k, -10.0 * k, 20.0 * k);
    plot.ScaleYRanges(0.5, 0.25); // level 0: no level above
    EXPECT_EQ(plot.m_YMax[1][0], 40);
    plot.m_ZoomLevel = 1;
    // The first factor is for the maximum, the second for the minimum, the reverse of SetYRange's
    // order. Channel 2 goes from -20..40 at level 0 to -5..20 at level 1.
    plot.ScaleYRanges(0.5, 0.25);
    EXPECT_EQ(plot.m_YMax[0][1], 0); // channel 1 is not scaled
    for (int k = 1; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(plot.m_YMax[k][1], 20.0 * (k + 1) * 0.5);
        EXPECT_DOUBLE_EQ(plot.m_YMin[k][1], -10.0 * (k + 1) * 0.25);
    }
}

TEST(ScopePointList, RollingAddAgesEveryPointAndDropsOnlyOneOldPoint) {
    struct Case {
        int before, frameLength, after;
    };
    // An over-long list keeps its length; an empty one takes its first point even for a frame of 0.
    const Case cases[] = {{0, 3, 1}, {2, 3, 3}, {3, 3, 3}, {5, 3, 5}, {0, 0, 1}, {1, 0, 1}, {4, -1, 4}};
    // The list grows only while it is shorter than the frame. Otherwise one point enters and one
    // leaves, so five points in a frame of three stay five instead of being trimmed.
    for (const Case& c : cases) {
        CScopePointList list;
        // Starting x at 10 tells ageing from renumbering: after one add, old points at 10 and 11
        // must stand at 11 and 12 behind the new one at 0, not at 1 and 2.
        for (int i = 0; i < c.before; ++i)
            list.AddTail(10 + i, 100 + i); // a frame fill: x = 10, 11, ...
        list.RollingAdd(-7, c.frameLength);
        ASSERT_EQ(static_cast<int>(list.size()), c.after) << c.before << " " << c.frameLength;
        EXPECT_EQ(list[0], (tagDISFORCE{0, -7}));
        for (std::size_t i = 1; i < list.size(); ++i) // the kept points, one older each
            EXPECT_EQ(list[i], (tagDISFORCE{10.0 + (i - 1) + 1, 100.0 + (i - 1)}));
    }
}

TEST(ScopePointList, RollingFrameHoldsTheNewestPointsByAgeAndExactThirtyTwoBitValues) {
    CScopePlot plot;
    // The ends of the 32-bit range and 2^24 + 1 with both signs. A float cannot hold 16777217 or
    // 2147483647 exactly, so storing points as floats would show here.
    const double values[] = {2147483647.0, -2147483648.0, 16777217.0, -16777217.0, 3};
    for (int round = 0; round < 3; ++round)
        for (double v : values)
            plot.AddPoint3(v, 4);
    const CScopePointList& list = plot.m_Curves[2];
    ASSERT_EQ(list.size(), 4u);
    // Newest first: 3, -16777217, 16777217, -2147483648.
    const double expected[] = {3, -16777217.0, 16777217.0, -2147483648.0};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(list[i], (tagDISFORCE{static_cast<double>(i), expected[i]}));
    // After clearing, ages begin again at 0 with the next point.
    plot.ClearPoints();
    plot.AddPoint3(1, 4);
    EXPECT_EQ(list[0], (tagDISFORCE{0, 1}));
}

TEST(ScopeExport, FillsOnlyTheChannelsHoldingTheLongestListHeadFirst) {
    CScopePlot plot;
    // Channels 1 and 2 share the longest length of 300 and are exported. Channel 3 has points but
    // fewer, so its vector is left alone just like that of the empty channel 4.
    const int counts[] = {300, 300, 120, 0};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < counts[k]; ++i)
            plot.AddPoint(k + 1, 1000.0 * k + i + 2147483000.0, 300);
    // Five times -1 reveals clearing and resizing as well as overwriting.
    const std::vector<double> untouched(5, -1.0);
    std::vector<double> ch[4] = {untouched, untouched, untouched, untouched};
    EXPECT_EQ(plot.ExportPoints(ch[0], ch[1], ch[2], ch[3]), 300);
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(ch[k].size(), 300u);
        EXPECT_EQ(ch[k].front(), 1000.0 * k + 299 + 2147483000.0); // newest first, exact
        EXPECT_EQ(ch[k].back(), 1000.0 * k + 2147483000.0);
    }
    EXPECT_EQ(ch[2], untouched);
    EXPECT_EQ(ch[3], untouched);

    // With no points every list is as long as the longest, namely 0, yet nothing may be filled:
    // the result is 0 and the caller's vector keeps its contents.
    CScopePlot empty;
    EXPECT_EQ(empty.ExportPoints(ch[2], ch[2], ch[2], ch[3]), 0);
    EXPECT_EQ(ch[2], untouched);
}

TEST(ScopeNames, MissingNumberGetsAnEmptyNameAndEveryLayoutTakesTheChannelsNames) {
    CScopePlot plot;
    // Names are stored by channel number, not by position. Position 1 finds "Speed" through its
    // number 0x11; 0x22 has no name and gets an empty title.
    plot.SetChannelName(0x11, "Speed");
    plot.SetYAxisTitle("Value");
    plot.m_ChannelNumber = {0x11, 0x22, 0, 0};
    EXPECT_EQ(plot.GetYAxisTitle(1), "Value");
    plot.m_ChannelShown = {true, true, true, false};
    FixedMeasure m;
    // Layout replaces the titles with the channels' names, so the "Value" set by hand lasts only
    // until this call.
    const ScopeLayout l = plot.Layout({0, 0, 800, 400}, m);
    EXPECT_EQ(plot.GetYAxisTitle(1), "Speed");
    EXPECT_EQ(plot.GetYAxisTitle(2), "");
    // Channel 3 has number 0: shown, but neither drawn nor labelled; channel 4 is not shown.
    std::set<int> labelled;
    // Texts of the X axis carry channel 0, which is why 0 belongs to the expected set.
    for (const ScopeText& t : l.texts)
        labelled.insert(t.channel);
    EXPECT_EQ(labelled, (std::set<int>{0, 1, 2}));
}

TEST_F(PlotFixture, LayoutLeavesRoomForTheLabelsAndAPlotHeightOfWholeTenths) {
    // Widest labels: "-100" (28), "-50" (21), "-10" (21), "-1000" (35); "0" is 7 x 14.
    EXPECT_EQ(layout.plot.left, 28 + 21 + 35);
    EXPECT_EQ(layout.plot.right, 800 - (35 + 21 + 21));
    EXPECT_EQ(layout.plot.bottom, 400 - (14 + 14 + 14));
    EXPECT_EQ(layout.plot.Height() % 10, 0);
    EXPECT_GE(layout.plot.top, 14 + 10);
    // Ten divisions have nine lines between them. 125 gives nx = 6, so there are 60 subdivisions
    // with 59 inner lines.
    EXPECT_EQ(layout.majorX.size(), 9u);
    EXPECT_EQ(layout.nx, CScopePlot::ChooseXSubdivisions(125, 0));
    EXPECT_EQ(static_cast<int>(layout.minorX.size()), 10 * layout.nx - 1);
    EXPECT_DOUBLE_EQ(plot.m_XUnitsPerPixel, 1000.0 / layout.plot.Width());
    EXPECT_DOUBLE_EQ(plot.m_YUnitsPerPixel[3], 2000.0 / layout.plot.Height());

    // X: the title, then 125 at the right edge and ten more down to 0 at the left.
    std::vector<std::string> xTexts;
    // Collected in drawing order, title first. The fixture sets no X title, hence the empty string
    // at the front.
    for (const ScopeText& t : layout.texts)
        if (t.channel == 0)
            xTexts.push_back(t.text);
    // Steps of 12.5, printed without decimals. Halves go to the even neighbour, so 112.5 reads 112
    // but 87.5 reads 88, and the labels are not evenly spaced.
    const std::vector<std::string> expectedX = {"",   "125", "112", "100", "88", "75",
                                                "62", "50",  "38",  "25",  "12", "0"};
    EXPECT_EQ(xTexts, expectedX);
}

TEST_F(PlotFixture, ChannelLabelsStandInTheirColumnsAndChannelThreeMakesRoomForChannelTwosBottomLabel) {
    // Returns a channel's labels in the order they were laid out, top to bottom, without its
    // title. It reads the fixture's layout by reference, so it sees the new one after LayOut().
    auto labels = [&](int channel) {
        std::vector<ScopeText> out;
        for (const ScopeText& t : layout.texts)
            if (t.channel == channel && !t.title)
                out.push_back(t);
        return out;
    };
    const ScopeRect& p = layout.plot;
    const auto ch1 = labels(1), ch2 = labels(2), ch3 = labels(3), ch4 = labels(4);
    ASSERT_EQ(ch1.size(), 11u);
    EXPECT_EQ(ch1.front().text, "100");
    EXPECT_EQ(ch1.back().text, "-100");
    // "100" is 21 pixels wide and ends 5 pixels left of the plot. Labels are 14 high, and the 7
    // taken off y below centres them on their grid line.
    EXPECT_EQ(ch1.front().x + 21, p.left - 5); // right-aligned
    EXPECT_EQ(ch1.front().y, p.top - 7);
    EXPECT_EQ(ch1.back().y, p.bottom - 7);
    EXPECT_EQ(ch2.front().x, p.right + 8);
    // Channel 3 moves right by channel 2's bottom label "-50" as drawn.
    EXPECT_EQ(ch3.front().x, p.right + 18 + 21);
    EXPECT_EQ(ch4.front().x, 5);

    // Zoomed: labels get decimals, so channel 2's bottom label widens and channel 3 follows.
    plot.m_ZoomLevel = 2;
    // Each level has its own Y ranges and ZoomIn normally fills them. Since the level is set
    // directly here, they must be copied or the labels would come from an unset range.
    for (int k = 0; k < 4; ++k) {
        plot.m_YMin[k][2] = plot.m_YMin[k][0];
        plot.m_YMax[k][2] = plot.m_YMax[k][0];
    }
    LayOut();
    // Six characters at 7 pixels make 42, the shift expected of channel 3 on the next line.
    EXPECT_EQ(labels(2).back().text, "-50.00");
    EXPECT_EQ(labels(3).front().x, layout.plot.right + 18 + 42);
}

TEST_F(PlotFixture, CurvesMapIntoThePlotAndKeepAtMostTheFramesPointsFromTheHead) {
    plot.m_FramePoints = 5000; // about 8 points per pixel column
    plot.m_XMax[0] = 5000;
    LayOut();
    // Points are appended at the tail with x = i, so the 5000 taken from the head are x = 0 to
    // 4999 and the last thousand are not drawn. Values alternate between the channel's limits, so
    // every column touches top and bottom.
    for (int i = 0; i < 6000; ++i)
        plot.AppendPoint(1, i, i % 2 ? 100 : -100);
    plot.m_ReduceColumns = false;
    const std::vector<ScopePoint> all = plot.CurvePoints(1);
    ASSERT_EQ(all.size(), 5000u);
    EXPECT_EQ(all[0], (ScopePoint{layout.plot.left, layout.plot.bottom}));
    EXPECT_NEAR(all[1].y, layout.plot.top, 1);
    // Several points per column: first, lowest, highest, last of each column, in order.
    plot.m_ReduceColumns = true;
    const std::vector<ScopePoint> reduced = plot.CurvePoints(1);
    // Four points per column at most, and one column more than the width because both edges of the
    // plot can hold points.
    EXPECT_LE(reduced.size(), 4u * (layout.plot.Width() + 1));
    EXPECT_LT(reduced.size(), all.size());
    std::size_t j = 0; // the reduced points are a subsequence of all points
    for (const ScopePoint& p : reduced) {
        // j only moves forward, so a reduced point that is out of order or invented runs to the
        // end of the list and fails the assertion.
        while (j < all.size() && !(all[j] == p))
            ++j;
        ASSERT_LT(j, all.size());
    }
    EXPECT_EQ(reduced.back(), all.back());
}

TEST_F(PlotFixture, ZeroSpansHugeValuesAndNoNumbersMapIntoBoundedPixels) {
    plot.m_XMax[0] = 0;                        // no X span
    plot.m_YMin[1][0] = plot.m_YMax[1][0] = 7; // no Y span
    plot.m_YMin[2][0] = -1e-300;               // a span so small that every value is far outside
    plot.m_YMax[2][0] = 1e-300;
    // Takes the three degenerate ranges into the units per pixel before any point is mapped.
    LayOut();
    // Converting a double to an int that cannot hold it is undefined in C++, so NaN, infinity and
    // huge quotients must be bounded before the conversion, not after.
    const double values[] = {0, 7, 1e308, -1e308, std::nan(""), std::numeric_limits<double>::infinity()};
    for (int k = 1; k <= 4; ++k)
        for (double v : values)
            plot.AppendPoint(k, v, v);
    for (int k = 1; k <= 4; ++k)
        for (const ScopePoint& p : plot.CurvePoints(k)) {
            EXPECT_LE(std::abs(p.x - layout.plot.left), 1000000) << k;
            EXPECT_LE(std::abs(p.y - layout.plot.bottom), 1000000) << k;
        }
    // The first value is 0 while the range is 7..7: without a span there is nothing to scale by,
    // so the point lands on the bottom edge.
    EXPECT_EQ(plot.CurvePoints(2).front().y, layout.plot.bottom); // the span's start
}

TEST_F(PlotFixture, ABoxZoomsToWholeDisplayUnitsAndScalesTheOtherChannels) {
    const ScopeRect p = layout.plot;
    // The left half in X, the upper half in Y.
    const ScopeRect box{p.left, p.top, p.left + p.Width() / 2, p.top + p.Height() / 2};
    ASSERT_EQ(plot.ZoomIn(box), CScopePlot::ZoomResult::ZoomedIn);
    EXPECT_EQ(plot.m_ZoomLevel, 1);
    EXPECT_TRUE(plot.m_Zoomed);
    const double lo = plot.m_XLabelMin[1], hi = plot.m_XLabelMax[1];
    EXPECT_EQ(lo, 0);
    // The box covers 319 of 639 pixels, about 62.4 ms or 6.24 per division. That is rounded to 6,
    // so the zoomed range is 60 ms, slightly less than was drawn.
    EXPECT_EQ(std::fmod(hi - lo, 10), 0); // whole units per division
    EXPECT_NEAR(hi, 60, 0.01);
    // Display units are turned back into points: 60 ms / 0.125 = 480.
    EXPECT_DOUBLE_EQ(plot.m_XMax[1], hi / plot.m_UnitsPerPoint);
    EXPECT_NEAR(plot.m_YMin[0][1], 0, 1e-9);
    EXPECT_NEAR(plot.m_YMax[0][1], 100, 1e-9);
    EXPECT_NEAR(plot.m_YMin[1][1], 0, 1e-9); // channel 2: the same share of +-50
    EXPECT_NEAR(plot.m_YMax[1][1], 50, 1e-9);
    EXPECT_NEAR(plot.m_YMax[3][1], 1000, 1e-9);

    // Steps back to the range kept for the level above; at level 0 there is none, so the second
    // call returns false and changes nothing.
    EXPECT_TRUE(plot.ZoomOut());
    EXPECT_EQ(plot.m_ZoomLevel, 0);
    EXPECT_FALSE(plot.ZoomOut());
}

TEST_F(PlotFixture, ChannelOneRangeFromZeroScalesTheOthersByTheBoxShareWithoutDividingByZero) {
    // The minimum of 0 is the point of this test: the other channels cannot be scaled by the ratio
    // of new to old limits, as that would divide by zero. The layout has to be redone before the
    // box is measured.
    plot.SetYRange1(0, 100);
    LayOut();
    const ScopeRect p = layout.plot;
    const ScopeRect box{p.left, p.top + p.Height() / 4, p.right, p.top + p.Height() / 2};
    ASSERT_EQ(plot.ZoomIn(box), CScopePlot::ZoomResult::ZoomedIn);
    EXPECT_NEAR(plot.m_YMin[0][1], 50, 1e-9);
    // A quarter of the height may be cut to a whole pixel, hence the wide tolerance; half the
    // height is exact, so 50 is checked closely.
    EXPECT_NEAR(plot.m_YMax[0][1], 75, 0.5);
    // Channel 2 spans 100 too (+-50): the same share, from its own minimum.
    EXPECT_NEAR(plot.m_YMin[1][1], -50 + plot.m_YMin[0][1], 1e-9);
    EXPECT_NEAR(plot.m_YMax[1][1], -50 + plot.m_YMax[0][1], 1e-9);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(std::isfinite(plot.m_YMin[k][1]) && std::isfinite(plot.m_YMax[k][1]));
}

TEST_F(PlotFixture, RefusedZoomsKeepTheLevelAndTheRangesShown) {
    const ScopeRect p = layout.plot;
    const ScopeRect good{p.left + 10, p.top + 10, p.left + 200, p.top + 100};
    struct Case {
        const char* name;
        std::function<void(CScopePlot&)> prepare;
        ScopeRect box;
    };
    // Each case but the first spoils one thing ZoomIn depends on. Without units per point, for
    // instance, the new limits could not be turned into points, since that divides by them.
    const Case cases[] = {
        // 125 ms over the plot's width: 40 pixels are under 10 ms, which rounds to no division.
        {"X range rounds to nothing", [](CScopePlot&) {}, {p.left + 10, p.top, p.left + 50, p.bottom}},
        {"channel 1 without span", [](CScopePlot& s) { s.m_YMin[0][0] = s.m_YMax[0][0] = 3; }, good},
        {"channel 1 range inverted", [](CScopePlot& s) { std::swap(s.m_YMin[0][0], s.m_YMax[0][0]); }, good},
        {"no display units per point", [](CScopePlot& s) { s.m_UnitsPerPoint = 0; }, good},
        {"deepest level", [](CScopePlot& s) { s.m_ZoomLevel = 14; }, good},
    };
    for (const Case& c : cases) {
        // Every prepare step damages the plot, so it is rebuilt for the next case.
        SetUp();
        c.prepare(plot);
        // Level 14 gets a usable range, so that the refusal can only come from the depth and not
        // from a missing span.
        if (plot.m_ZoomLevel == 14)
            for (int k = 0; k < 4; ++k) {
                plot.m_YMin[k][14] = -1;
                plot.m_YMax[k][14] = 1;
            }
        LayOut();
        const int level = plot.m_ZoomLevel;
        // Copied after prepare and LayOut, so the comparison is with the state ZoomIn was given,
        // including ranges that are deliberately inverted or empty.
        const auto yMin = plot.m_YMin, yMax = plot.m_YMax;
        const auto xLabelMax = plot.m_XLabelMax;
        EXPECT_EQ(plot.ZoomIn(c.box), CScopePlot::ZoomResult::Refused) << c.name;
        EXPECT_EQ(plot.m_ZoomLevel, level) << c.name;
        for (int l = 0; l <= level; ++l) {
            EXPECT_EQ(plot.m_XLabelMax[l], xLabelMax[l]) << c.name;
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(plot.m_YMin[k][l] == yMin[k][l] && plot.m_YMax[k][l] == yMax[k][l]) << c.name;
        }
    }
}

TEST_F(PlotFixture, ZoomBoxSnapsToTheEdgesAndMeasuresFromTheCornerWhenPressedOutside) {
    const ScopeRect p = layout.plot;
    ScopeRect box;
    struct Case {
        ScopePoint press, release;
        CScopePlot::BoxAction action;
        ScopeRect box;
    };
    // Within 9 pixels of an edge a coordinate snaps to it. A press outside starts at the plot's
    // top left corner in both directions, so top + 50 is lost too. A box 5 pixels wide means zoom
    // out but is still reported; a release outside only asks for a redraw and leaves the box
    // empty.
    const Case cases[] = {
        {{p.left + 9, p.top + 20},
         {p.right - 9, p.top + 80},
         CScopePlot::BoxAction::ZoomIn,
         {p.left, p.top + 20, p.right, p.top + 80}},
        {{p.left + 30, p.top + 20},
         {p.left + 100, p.top + 80},
         CScopePlot::BoxAction::ZoomIn,
         {p.left + 30, p.top + 20, p.left + 100, p.top + 80}},
        {{p.left - 20, p.top + 50},
         {p.left + 100, p.top + 80},
         CScopePlot::BoxAction::ZoomIn,
         {p.left, p.top, p.left + 100, p.top + 80}},
        {{p.left + 30, p.top + 20},
         {p.left + 35, p.top + 80},
         CScopePlot::BoxAction::ZoomOut,
         {p.left + 30, p.top + 20, p.left + 35, p.top + 80}},
        {{p.left + 30, p.top + 20}, {p.right + 5, p.top + 80}, CScopePlot::BoxAction::InvalidatePlot, {}},
    };
    for (const Case& c : cases) {
        // Emptied each time, so the case that expects no box cannot see the previous one's.
        box = {};
        plot.BoxPress(c.press.x, c.press.y);
        EXPECT_EQ(plot.BoxRelease(c.release.x, c.release.y, box), c.action);
        EXPECT_EQ(box, c.box);
        // A release ends the drag whatever the action, the release outside the plot included.
        EXPECT_FALSE(plot.IsDragging());
    }
    // Dragging beyond an edge clamps only that coordinate.
    EXPECT_TRUE(plot.BoxPress(p.left + 30, p.top + 20));
    // X stops at the right edge while y still follows to top + 60. No release follows, so the box
    // is read in the middle of a drag.
    plot.BoxMove(p.right + 50, p.top + 60);
    EXPECT_EQ(plot.DragBox(), (ScopeRect{p.left + 30, p.top + 20, p.right, p.top + 60}));
}

} // namespace

// The sign is decided after rounding: -0.4 becomes 0 and loses it, -0.6 becomes -1 and keeps it.
// Axis labels are stepped down from the maximum, so rounding can leave a tiny negative value such
// as -1e-12 where zero is meant, which plain formatting would print as "-0".
TEST(ScopeLabelText, AValueThatRoundsToZeroHasNoSign) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{-1e-12, 0, "0"}, {-0.4, 0, "0"}, {-0.6, 0, "-1"},    {-0.001, 2, "0.00"},
                 {-5, 1, "-5.0"},  {0, 0, "0"},    {-0.0, 3, "0.000"}, {51.0 - 10 * 5.1, 0, "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(ScopeFormatFixed(c.value, c.decimals), c.text) << c.value;
}
