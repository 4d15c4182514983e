// The oscilloscope plot, offscreen:
// - redraw of a frame of 4 channels x 10000 points at 1200 x 700 (the picture recomputed and
//   painted), with four points per pixel column and with every point, and whether both pictures
//   are the same (target: under 8 ms with the reduction);
// - the rolling add at frames of 1000 to 100000 points: the time of one add does not grow with
//   the frame (target: at 100000 points within 2 x the time at 1000).
#include "Figures.h"
#include "ScopeFrame.h"
#include "SimPortBench.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;

// Milliseconds of each of `rounds` runs.
std::vector<double> Time(int rounds, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        work();
        ms.push_back(bench::Ms(Clock::now() - t0));
    }
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    Cscope scope;
    scope.resize(1200, 700);
    bench::FillScopeFrame(scope, 10000);
    QImage target(scope.size(), QImage::Format_RGB32);
    auto redrawAndPaint = [&] {
        scope.Redraw();
        scope.render(&target);
    };

    constexpr int kRounds = 60;
    scope.m_ReduceColumns = false;
    redrawAndPaint();
    const QImage full = target.copy();
    const double everyPoint = Median(Time(kRounds, redrawAndPaint));
    scope.m_ReduceColumns = true;
    redrawAndPaint();
    const bool same = target == full;
    const std::vector<double> reducedRuns = Time(kRounds, redrawAndPaint);
    const double reduced = Median(reducedRuns);
    std::printf("redraw, 4 x 10000 points at 1200 x 700 (median of %d)\n", kRounds);
    std::printf("  every point drawn           %8.3f ms\n", everyPoint);
    std::printf("  4 points per pixel column   %8.3f ms   (slowest %.3f ms)   %.2f x faster\n", reduced,
                *std::max_element(reducedRuns.begin(), reducedRuns.end()), everyPoint / reduced);
    bench::Figures figures;
    figures.Row("scope redraw: pictures with and without reduction identical", same ? "yes" : "no", "yes",
                same);
    figures.Below("scope redraw 4 x 10000 points", reduced, 8, "ms", 2);

    // Rolling add: one value to each of the four channels per sample, as the live sampling does.
    std::printf("rolling add of one sample (4 channels), frame already full\n");
    const int frames[] = {1000, 10000, 100000};
    double first = 0, last = 0;
    for (int frame : frames) {
        CScopePlot plot;
        for (int i = 0; i < frame; ++i)
            for (int k = 1; k <= 4; ++k)
                plot.AddPoint(k, i, frame);
        constexpr int kAdds = 200000;
        const std::vector<double> runs = Time(5, [&] {
            for (int i = 0; i < kAdds; ++i)
                for (int k = 1; k <= 4; ++k)
                    plot.AddPoint(k, i, frame);
        });
        const double ns = Median(runs) * 1e6 / kAdds;
        if (first == 0)
            first = ns;
        // For comparison: a list that rewrites every point's age at each add.
        std::deque<tagDISFORCE> aged[4];
        for (auto& list : aged)
            list.assign(frame, tagDISFORCE{});
        const int ageAdds = frame >= 100000 ? 20 : 2000;
        const std::vector<double> ageRuns = Time(3, [&] {
            for (int i = 0; i < ageAdds; ++i)
                for (auto& list : aged) {
                    for (auto& point : list)
                        point.x += 1;
                    list.pop_back();
                    list.push_front({0, static_cast<double>(i)});
                }
        });
        const double ageNs = Median(ageRuns) * 1e6 / ageAdds;
        std::printf(
            "  frame %6d points  %8.1f ns per sample (%.2f x the 1000-point frame); ageing every point "
            "instead: %10.1f ns\n",
            frame, ns, ns / first, ageNs);
        last = ns;
    }
    // One add does not grow with the frame (ageing every point would grow 100 times).
    figures.AtMost("scope rolling add at 100000 points / at 1000", last / first, 2, "x", 2);
    return figures.ExitCode();
}
