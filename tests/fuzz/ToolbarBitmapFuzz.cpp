// The main window's toolbar picture, a bitmap file from the program folder.
//
// Input: the bytes of the file. Properties: the loader keeps a picture exactly when it says it
// loaded one, and a file it refuses gives one warning box; no memory fault whatever the header
// promises.
#include "FuzzCheck.h"
#include "app/MainWindow.h"
#include "core/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/gui/Window.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct Fixture {
    testutil::TempDir dir; // a program folder without a database: the boxes' texts stay empty
    int boxes = 0;
    QApplication* app = nullptr;
    CVrmPrjDlg* window = nullptr;
};

Fixture* g_fixture = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_fixture = new Fixture;
    platform::OverrideExeDir(g_fixture->dir.Path());
    g_fixture->app = new QApplication(*argc, *argv);
    platform::gui::Install();
    platform::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT, LANGID) {
        ++g_fixture->boxes;
        return IDOK;
    });
    GetLangText(0); // the language manager exists before the first input
    g_fixture->window = new CVrmPrjDlg;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& fx = *g_fixture;
    const std::string path = fx.dir / "ToolBarBG.bmp";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fx.boxes = 0;
    const BOOL loaded = fx.window->LoadToolbarBackground(path);
    const std::string input = "file " + fuzz::Hex(data, std::min<std::size_t>(size, 64)) +
                              (size > 64 ? " ..." : "") + " (" + std::to_string(size) + " bytes)";
    FUZZ_CHECK((loaded == TRUE) == fx.window->HasToolbarPicture(), input);
    FUZZ_CHECK(fx.boxes == (loaded ? 0 : 1), input + ": " + std::to_string(fx.boxes) + " boxes");
    return 0;
}
