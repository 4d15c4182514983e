// startup_bench: from process start to the main window shown (offscreen), and the memory the
// program holds then. Targets: under 400 ms; resident memory under 120 MB.
//
// It runs the program's own start-up (database, language, main window) in this process, timing
// from the moment the kernel started the process, so loading the libraries counts too. One run
// per process: run it several times (scripts or farm-bench) for a median.
#include "ProcessStats.h"
#include "app/MainWindow.h"
#include "core/Database.h"
#include "platform/Paths.h"
#include "platform/gui/Window.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::OverrideExeDir(argc > 1 ? argv[1] : QV_TARNWELL_DIR);
    platform::gui::Install();
    OpenDatabase();
    CVrmPrjDlg window;
    window.Create(nullptr);
    window.show();
    QApplication::processEvents();
    const double ms = bench::SinceProcessStart();
    const long rssKb = bench::ResidentKb();
    std::printf("main window shown after %.0f ms (target < 400: %s); resident %.1f MB (target < 120: %s)\n",
                ms, ms < 400 ? "met" : "NOT met", rssKb / 1024.0, rssKb < 120 * 1024 ? "met" : "NOT met");
    return 0;
}
