// brellix_bench: from process start to brellix's main dialog shown (offscreen), and the memory the
// program holds then. Targets: under 300 ms; resident memory under 100 MB.
//
// It runs brellix's own start-up (language, database, main dialog) in this process, timing from
// the moment the kernel started the process, so loading the libraries counts too. One run per
// process: run it several times for a median.
#include "ProcessStats.h"
#include "core/Database.h"
#include "platform/Paths.h"
#include "platform/gui/Window.h"
#include "brellix/App.h"
#include "brellix/MainDlg.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::OverrideExeDir(argc > 1 ? argv[1] : QV_BRELLIX_DIR);
    platform::gui::Install();
    brellix::UseBrellixLanguageSetting();
    OpenDatabase(nullptr, {&g_Ado});
    brellix::CMainDlg dlg;
    dlg.Create(nullptr);
    dlg.show();
    QApplication::processEvents();
    const double ms = bench::SinceProcessStart();
    const long rssKb = bench::ResidentKb();
    std::printf(
        "brellix main dialog shown after %.0f ms (target < 300: %s); resident %.1f MB (target < 100: %s)\n",
        ms, ms < 300 ? "met" : "NOT met", rssKb / 1024.0, rssKb < 100 * 1024 ? "met" : "NOT met");
    return 0;
}
