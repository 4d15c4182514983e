// brellix_bench: brellix's start-up, from starting a fresh process to the first paint of its main
// dialog (language, database, main dialog), and the memory it holds then. Targets: under 150 ms;
// resident memory under 60 MB.
//
//   brellix_bench [runs, default 7] [program folder, default the build's]
#include "StartupBench.h"
#include "brellix/App.h"
#include "brellix/MainDlg.h"
#include "core/Database.h"
#include "platform/Paths.h"
#include "platform/gui/Window.h"

int main(int argc, char** argv) {
    return bench::StartupBench(
        argc, argv, "brellix", QV_BRELLIX_DIR,
        [](const std::string& folder) {
            platform::OverrideExeDir(folder);
            platform::gui::Install();
            brellix::UseBrellixLanguageSetting();
            OpenDatabase(nullptr, {&g_Ado});
            auto dialog = std::make_unique<brellix::CMainDlg>();
            dialog->Create(nullptr);
            dialog->show();
            return std::unique_ptr<QWidget>(std::move(dialog));
        },
        150, 60);
}
