// startup_bench: tarnwell's start-up, from starting a fresh process to the first paint of its main
// window (database, language, main window), and the memory it holds then. Targets: under 150 ms;
// resident memory under 60 MB.
//
//   startup_bench [runs, default 7] [program folder, default the build's]
#include "StartupBench.h"
#include "app/MainWindow.h"
#include "core/Database.h"
#include "platform/Paths.h"
#include "platform/gui/Window.h"

int main(int argc, char** argv) {
    return bench::StartupBench(
        argc, argv, "tarnwell", QV_TARNWELL_DIR,
        [](const std::string& folder) {
            platform::OverrideExeDir(folder);
            platform::gui::Install();
            OpenDatabase();
            auto window = std::make_unique<CVrmPrjDlg>();
            window->Create(nullptr);
            window->show();
            return std::unique_ptr<QWidget>(std::move(window));
        },
        150, 60);
}
