// startup_bench: tarnwell's start-up, from starting a fresh process to the first paint of its main
// window (pages registered, database, language, main window), against a bare Qt main window of the
// same size started the same way, and the memory it holds then. Targets: a first paint at most 1.25
// times the bare window's; resident memory under 60 MB.
//
//   startup_bench [runs, default 7] [program folder, default the build's]
#include "StartupBench.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "core/QtTranslations.h"
#include "platform/Paths.h"
#include "platform/gui/Window.h"

int main(int argc, char** argv) {
    return bench::StartupBench(
        argc, argv, "tarnwell", QV_TARNWELL_DIR,
        [](const std::string& folder) {
            // As CVrmPrjApp::InitInstance, with the window shown rather than run modally.
            platform::OverrideExeDir(folder);
            platform::gui::Install();
            RegisterTarnwellPages();
            InstallQtTranslations(CLanguageManager::ReadLanguageSetting());
            OpenDatabase();
            auto window = std::make_unique<CVrmPrjDlg>();
            window->Create(nullptr);
            window->show();
            return std::unique_ptr<QWidget>(std::move(window));
        },
        1.25, 60);
}
