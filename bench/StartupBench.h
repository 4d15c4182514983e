#pragma once
// What the start-up benchmarks share. Each run is a fresh process, this benchmark started again with
// --child, timed from just before it is started (so loading the libraries counts) to the first paint
// of the program's main window, with the memory it holds then. The window is painted on the display
// when there is one (Xvfb is enough: bench/run starts one); without a display it is painted offscreen,
// and the figures say so.
#include "Figures.h"
#include "ProcessStats.h"
#include "SimPortBench.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace bench {

namespace startup {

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

// The child: starts the program with `start` (which shows its main window and returns it), waits until
// the window's first paint has been drawn and prints the time since `startedNs` (the parent's clock
// when it started this process) and the resident memory.
inline int Child(int argc, char** argv, long long startedNs,
                 const std::function<std::unique_ptr<QWidget>()>& start) {
    if (!OnDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    PaintWatch watch;
    std::unique_ptr<QWidget> window = start();
    if (!window)
        return Figures::kFailed;
    window->installEventFilter(&watch);
    // The paint is drawn and flushed by the event pass that delivers it.
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!watch.painted && Clock::now() < until)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double ms = Ms(Clock::now() - Clock::time_point(Clock::duration(startedNs)));
    if (!watch.painted)
        return Figures::kFailed;
    std::printf("%.3f %ld\n", ms, ResidentKb());
    return 0;
}

// Starts this program again (named `self`) as a child with `args`; its two figures, or false.
inline bool RunChild(const char* self, const std::vector<std::string>& args, double& ms, long& kb) {
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string started = std::to_string(Clock::now().time_since_epoch().count());
    std::vector<std::string> all{self, "--child", started};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; spawned && (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (!spawned || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    return std::sscanf(text.c_str(), "%lf %ld", &ms, &kb) == 2;
}

} // namespace startup

// The benchmark of `program`'s start-up: `runs` fresh processes (the first argument, default 7),
// medians of their first paint and resident memory against the targets. `start` is the program's own
// start-up, run in the child with the program folder (the second argument, else `folder`) in place.
inline int StartupBench(int argc, char** argv, const char* program, const char* folder,
                        const std::function<std::unique_ptr<QWidget>(const std::string& folder)>& start,
                        double targetMs, double targetMb) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const std::string dir = argc > 3 ? argv[3] : folder;
        return startup::Child(argc, argv, std::atoll(argv[2]), [&] { return start(dir); });
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<std::string> args;
    if (argc > 2)
        args.push_back(argv[2]);
    std::vector<double> paints, megabytes;
    for (int run = 0; run < runs; ++run) {
        double ms = 0;
        long kb = 0;
        if (!startup::RunChild(argv[0], args, ms, kb)) {
            std::fprintf(stderr, "%s start-up: run %d failed\n", program, run + 1);
            return Figures::kFailed;
        }
        paints.push_back(ms);
        megabytes.push_back(static_cast<double>(kb) / 1024.0);
    }
    const std::string how = startup::OnDisplay() ? "" : " (offscreen: no display)";
    std::printf("%s: first paint of the main window%s, median of %d fresh processes %.1f ms (fastest %.1f), "
                "resident %.1f MB\n",
                program, how.c_str(), runs, Median(paints), *std::min_element(paints.begin(), paints.end()),
                Median(megabytes));
    Figures figures;
    figures.Below(std::string(program) + " first paint" + how, Median(paints), targetMs, "ms", 1);
    figures.Below(std::string(program) + " resident at first paint" + how, Median(megabytes), targetMb, "MB",
                  1);
    return figures.ExitCode();
}

} // namespace bench
