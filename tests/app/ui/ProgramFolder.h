#pragma once
// A program folder for window tests: the build's database and pictures, a settings file of the
// test's own, the GUI layer installed, and message boxes answered by script.
#include "app/MainWindow.h"
#include "core/Database.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "common/TempDir.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/gui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testutil {

// The main window as the program shows it, at a size that leaves the pages room.
inline std::unique_ptr<CVrmPrjDlg> ShowMainWindow(int width = 1200, int height = 800) {
    auto window = std::make_unique<CVrmPrjDlg>();
    window->Create(nullptr);
    window->resize(width, height);
    window->show();
    return window;
}

struct ShownBox {
    std::string text, caption;
    UINT type;
};

class ProgramFolder {
public:
    explicit ProgramFolder(int language) {
        namespace fs = std::filesystem;
        fs::create_symlink(fs::path(QV_TARNWELL_DIR) / "DATA.db", fs::path(dir.Path()) / "DATA.db");
        fs::create_directory_symlink(fs::path(QV_TARNWELL_DIR) / "Pic", fs::path(dir.Path()) / "Pic");
        WriteBytes(dir / "Init/EnvSetting.ini",
                   "[Language]\r\nLangCode=" + std::to_string(language) + "\r\n");
        platform::OverrideExeDir(dir.Path());
        CLanguageManager::SetInstance(nullptr);
        platform::gui::Install();
        platform::SetMessageBoxHandler(
            [this](HWND, const std::string& text, const std::string& caption, UINT type, LANGID) {
                boxes.push_back({text, caption, type});
                return answer;
            });
        OpenDatabase();
        g_DriveType = 0;
    }
    ~ProgramFolder() {
        platform::SetMessageBoxHandler(nullptr);
        g_Ado.CloseConnection();
        g_Ado2.CloseConnection();
        CLanguageManager::SetInstance(nullptr);
        platform::OverrideExeDir("");
    }

    TempDir dir;
    std::vector<ShownBox> boxes;
    int answer = IDOK;
};

} // namespace testutil
