#pragma once
// A brellix program folder for tests: the build's database (or none) and pictures, a settings
// file of the test's own, the GUI layer installed, message boxes answered by script, the drive
// state of a fresh start.
#include "brellix/App.h"
#include "brellix/Globals.h"
#include "brellix/MainDlg.h"
#include "common/EventLoop.h"
#include "common/TempDir.h"
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/gui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testutil {

struct BrellixBox {
    std::string text, caption;
};

class BrellixFolder {
public:
    // `settings`: more lines of Init/EnvSetting.ini after [Language].
    explicit BrellixFolder(int language, const std::string& settings = "", bool database = true) {
        namespace fs = std::filesystem;
        if (database)
            fs::create_symlink(fs::path(QV_BRELLIX_DIR) / "DATA.db", fs::path(dir.Path()) / "DATA.db");
        fs::create_directory_symlink(fs::path(QV_BRELLIX_DIR) / "Pic", fs::path(dir.Path()) / "Pic");
        WriteBytes(dir / "Init/EnvSetting.ini",
                   "[Language]\r\nLangCode=" + std::to_string(language) + "\r\n" + settings);
        platform::OverrideExeDir(dir.Path());
        brellix::UseBrellixLanguageSetting();
        CLanguageManager::SetInstance(nullptr);
        platform::gui::Install();
        platform::SetMessageBoxHandler(
            [this](HWND, const std::string& text, const std::string& caption, UINT, LANGID) {
                boxes.push_back({text, caption});
                return IDOK;
            });
        OpenDatabase(nullptr, {&g_Ado});
        using namespace brellix;
        g_Link.CloseCom();
        g_Link.SetCurrentUseMode(USE_MODE_OFFLINE);
        g_StationAddress = 0;
        g_ZelDriverCode = g_ProtocolVersion = g_SamplePoints = 0;
        g_FeatureMask = 0;
        g_OfflineMode = false;
        g_DriverTypeName.clear();
        g_ParaTableName.clear();
        g_LinkBaudText = "38400";
    }
    ~BrellixFolder() {
        brellix::g_Link.CloseCom();
        platform::SetMessageBoxHandler(nullptr);
        g_Ado.CloseConnection();
        CLanguageManager::SetInstance(nullptr);
        platform::OverrideExeDir("");
    }

    // The main dialog as the program shows it.
    std::unique_ptr<brellix::CMainDlg> ShowMainDialog() {
        auto dlg = std::make_unique<brellix::CMainDlg>();
        dlg->Create(nullptr);
        dlg->resize(1200, 700);
        dlg->show();
        Pump();
        return dlg;
    }

    TempDir dir;
    std::vector<BrellixBox> boxes;
};

} // namespace testutil
