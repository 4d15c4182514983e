#pragma once
// The child side of the start-up benchmarks, shared by the programs' benchmarks and by
// startup_bare, the bare Qt main window they are measured against: a fresh process that starts a
// window, waits for its first paint and prints the time since its parent started it.
#include "ProcessStats.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace bench::startup {

using SteadyClock = std::chrono::steady_clock;

// Notes the first paint event of a window.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

inline bool OnDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Exit code of a child whose window did not come up or was not painted.
constexpr int kChildFailed = 1;

// Starts the window with `start` (which shows it and returns it), waits until its first paint has
// been drawn and prints: the milliseconds since `startedNs` (the parent's steady clock just before
// it started this process), the resident memory in kB, the window's width and height and whether
// it is maximised.
inline int Child(int argc, char** argv, long long startedNs,
                 const std::function<std::unique_ptr<QWidget>()>& start) {
    if (!OnDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    PaintWatch watch;
    std::unique_ptr<QWidget> window = start();
    if (!window)
        return kChildFailed;
    window->installEventFilter(&watch);
    // The paint is drawn and flushed by the event pass that delivers it.
    const auto until = SteadyClock::now() + std::chrono::seconds(10);
    while (!watch.painted && SteadyClock::now() < until)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const auto since = SteadyClock::now() - SteadyClock::time_point(SteadyClock::duration(startedNs));
    if (!watch.painted)
        return kChildFailed;
    std::printf("%.3f %ld %d %d %d\n", std::chrono::duration<double, std::milli>(since).count(), ResidentKb(),
                window->width(), window->height(), window->isMaximized() ? 1 : 0);
    return 0;
}

} // namespace bench::startup
