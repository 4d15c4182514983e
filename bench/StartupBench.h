#pragma once
// What the start-up benchmarks share. Each run is a fresh process, this benchmark started again with
// --child, timed from just before it is started (so loading the libraries counts) to the first paint
// of the program's main window, with the memory it holds then. Beside every run of the program a
// bare Qt main window of the same size (startup_bare, next to the benchmark) is started the same
// way, and the program's first paint is judged as a ratio to that one's: the machine's speed and
// load, the display server and Qt's own start-up weigh on both alike. The windows are painted on
// the display when there is one (Xvfb is enough: bench/run starts one); without a display they are
// painted offscreen, and the figures say so.
#include "Figures.h"
#include "SimPortBench.h"
#include "StartupChild.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

namespace startup {

// What one fresh process reported.
struct ChildFigures {
    double ms = 0;
    long kb = 0;
    int width = 0, height = 0;
    bool maximised = false;
};

// Starts `exe` as a child with `args` after "--child <start time>"; its figures, or false.
inline bool RunChild(const std::string& exe, const std::vector<std::string>& args, ChildFigures& figures) {
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string started = std::to_string(SteadyClock::now().time_since_epoch().count());
    std::vector<std::string> all{exe, "--child", started};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0;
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
    int maximised = 0;
    if (std::sscanf(text.c_str(), "%lf %ld %d %d %d", &figures.ms, &figures.kb, &figures.width,
                    &figures.height, &maximised) != 5)
        return false;
    figures.maximised = maximised != 0;
    return true;
}

// This benchmark's own file, and the bare window's next to it.
inline std::string SelfPath() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}
inline std::string BarePath() {
    const std::string self = SelfPath();
    return self.substr(0, self.find_last_of('/') + 1) + "startup_bare";
}

} // namespace startup

// The benchmark of `program`'s start-up: `runs` pairs of fresh processes (the first argument,
// default 7), the program and the bare window one after the other, after one of each that is not
// counted (it fills the system's caches and tells the program window's size). The figures: the
// median of the pairs' ratios of the program's first paint to the bare window's, and the program's
// median resident memory. `start` is the program's own start-up, run in the child with the program folder
// (the second argument, else `folder`) in place.
inline int StartupBench(int argc, char** argv, const char* program, const char* folder,
                        const std::function<std::unique_ptr<QWidget>(const std::string& folder)>& start,
                        double targetRatio, double targetMb) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const std::string dir = argc > 3 ? argv[3] : folder;
        return startup::Child(argc, argv, std::atoll(argv[2]), [&] { return start(dir); });
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<std::string> args;
    if (argc > 2)
        args.push_back(argv[2]);
    const std::string self = startup::SelfPath(), bare = startup::BarePath();

    startup::ChildFigures first, ours, theirs;
    if (!startup::RunChild(self, args, first)) {
        std::fprintf(stderr, "%s start-up: the program's first run failed\n", program);
        return Figures::kFailed;
    }
    std::vector<std::string> size{std::to_string(first.width) + "x" + std::to_string(first.height)};
    if (first.maximised)
        size.push_back("max");
    if (!startup::RunChild(bare, size, theirs)) {
        std::fprintf(stderr, "%s start-up: the bare window (%s) did not run\n", program, bare.c_str());
        return Figures::kFailed;
    }
    std::vector<double> paints, barePaints, ratios, megabytes, bareMegabytes;
    for (int run = 0; run < runs; ++run) {
        if (!startup::RunChild(self, args, ours) || !startup::RunChild(bare, size, theirs)) {
            std::fprintf(stderr, "%s start-up: run %d failed\n", program, run + 1);
            return Figures::kFailed;
        }
        paints.push_back(ours.ms);
        barePaints.push_back(theirs.ms);
        ratios.push_back(ours.ms / theirs.ms);
        megabytes.push_back(static_cast<double>(ours.kb) / 1024.0);
        bareMegabytes.push_back(static_cast<double>(theirs.kb) / 1024.0);
    }
    const std::string how = startup::OnDisplay() ? "" : " (offscreen: no display)";
    std::printf(
        "%s: first paint of the main window (%dx%d%s)%s, median of %d fresh processes %.1f ms (fastest "
        "%.1f), resident %.1f MB\n",
        program, first.width, first.height, first.maximised ? ", maximised" : "", how.c_str(), runs,
        Median(paints), *std::min_element(paints.begin(), paints.end()), Median(megabytes));
    std::printf("bare Qt main window of that size: first paint %.1f ms (fastest %.1f), resident %.1f MB\n",
                Median(barePaints), *std::min_element(barePaints.begin(), barePaints.end()),
                Median(bareMegabytes));
    Figures figures;
    // The median of the pairs' ratios: each pair ran side by side, under the same load.
    figures.AtMost(std::string(program) + " first paint / a bare Qt main window's" + how, Median(ratios),
                   targetRatio, "", 2);
    figures.Below(std::string(program) + " resident at first paint" + how, Median(megabytes), targetMb, "MB",
                  1);
    return figures.ExitCode();
}

} // namespace bench
