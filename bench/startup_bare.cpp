// startup_bare: the yardstick of the start-up benchmarks, a bare Qt main window started the way
// they start a program, timed from starting a fresh process to its first paint. It is started by
// startup_bench and brellix_bench with the size of the program's window; not a benchmark itself.
//
//   startup_bare --child <start time> WIDTHxHEIGHT [max]
#include "StartupChild.h"

#include <QMainWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc < 4 || std::strcmp(argv[1], "--child") != 0 ||
        std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "startup_bare is started by the start-up benchmarks\n");
        return bench::startup::kChildFailed;
    }
    const bool maximised = argc > 4 && std::strcmp(argv[4], "max") == 0;
    return bench::startup::Child(argc, argv, std::atoll(argv[2]), [&] {
        // Sized as the program's window is, so that both paint as much.
        auto window = std::make_unique<QMainWindow>();
        window->resize(width, height);
        if (maximised)
            window->setWindowState(Qt::WindowMaximized);
        window->show();
        return std::unique_ptr<QWidget>(std::move(window));
    });
}
