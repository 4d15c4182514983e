// brellix_bench: brellix's start-up, from starting a fresh process to the first paint of its main
// dialog (language, database, main dialog), against a bare Qt main window of the same size started
// the same way, and the memory it holds then. Targets: a first paint at most 1.25 times the bare
// window's; resident memory under 60 MB.
//
//   brellix_bench [runs, default 7] [program folder, default the build's]
#include "StartupBench.h"
#include "brellix/App.h"
#include "brellix/MainDlg.h"
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "core/QtTranslations.h"
#include "platform/Paths.h"
#include "platform/gui/Window.h"

int main(int argc, char** argv) {
    return bench::StartupBench(
        argc, argv, "brellix", QV_BRELLIX_DIR,
        [](const std::string& folder) {
            // As CNewZELExtApp::InitInstance, with the dialog shown rather than run modally.
            platform::OverrideExeDir(folder);
            platform::gui::Install();
            brellix::UseBrellixLanguageSetting();
            InstallQtTranslations(CLanguageManager::ReadLanguageSetting());
            OpenDatabase(nullptr, {&g_Ado});
            auto dialog = std::make_unique<brellix::CMainDlg>();
            dialog->Create(nullptr);
            dialog->show();
            return std::unique_ptr<QWidget>(std::move(dialog));
        },
        1.25, 60);
}
