// The commands of the main window that open no page.
#include "app/MainWindow.h"
#include "app/PlatformInfo.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/DriveWaits.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/Time.h"

#include <QMetaObject>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr int TEXT_DOCUMENT_MISSING = 97600;   // "%s" the path
constexpr int TEXT_DOCUMENT_NO_VIEWER = 97601; // "%s" the path: nothing on the machine shows it
constexpr int TEXT_TOOL_MISSING = 97603;       // "%s" the path
constexpr int TEXT_TOOL_NOT_STARTED = 97604;   // "%s" the path

// The warning of text `problem` (0: none) naming `path`.
void WarnWithPath(HWND owner, int problem, const std::string& path) {
    if (problem)
        MessageBoxExW(owner, Format(GetLangText(problem), path), "", MB_OK | MB_ICONWARNING, GetLangId());
}

// Starts a utility of the Tools folder, telling the user when it is not there or will not start.
void StartTool(HWND owner, const std::string& name) {
    const std::string path = GetExeDir() + "/Tools/" + name;
    std::error_code ec;
    int problem = 0;
    if (!fs::is_regular_file(path, ec))
        problem = TEXT_TOOL_MISSING;
    else if (!platform::StartProgram(path))
        problem = TEXT_TOOL_NOT_STARTED;
    WarnWithPath(owner, problem, path);
}

// The help book as a file of the Help folder, or "" when it names none. The path comes from the
// database: a relative one is taken from the program's folder, and links and ".." are resolved
// before the check, so that nothing outside the Help folder is ever opened.
std::string HelpBookInHelpFolder(const std::string& book) {
    if (book.empty())
        return {};
    std::error_code ec;
    fs::path path(book);
    if (path.is_relative())
        path = fs::path(GetExeDir()) / path;
    const fs::path file = fs::canonical(path, ec);
    if (ec || !fs::is_regular_file(file, ec))
        return {};
    const fs::path help = fs::canonical(fs::path(GetExeDir()) / "Help", ec);
    if (ec)
        return {};
    auto [h, f] = std::mismatch(help.begin(), help.end(), file.begin(), file.end());
    if (h != help.end() || f == file.end())
        return {};
    return file.string();
}

} // namespace

void CVrmPrjDlg::OnSaveParameter() {
    bool done = false;
    {
        // The status poll rests while the drive writes its EEPROM.
        const CStatusPollPause pause(this);
        if (SendDriveCommand(CMD_SAVE_ALL_PARAMETERS)) {
            Sleep(1000);
            done = WaitCommandDone() == 1;
        }
    }
    if (done)
        MessageBoxExW(GetSafeHwnd(), GetLangText(40524), GetLangText(40526), MB_OK, GetLangId());
    else
        MessageBoxExW(GetSafeHwnd(), GetLangText(40525), GetLangText(40526), MB_OK | MB_ICONWARNING,
                      GetLangId());
}

void CVrmPrjDlg::ChangeLanguage(int language) {
    const std::string text = Format("Change language to %s", GetLanguageNameOf(language, false));
    if (MessageBoxExW(GetSafeHwnd(), text, "Change Language", MB_YESNO, GetLangId()) != IDYES)
        return;
    CLanguageManager::GetInstance()->SaveSetting(language);
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        platform::StartProgram(self.string());
    // The run ends whether or not the new one started: the window's loop stops once this command
    // has returned, and the pages are not asked to close first.
    QMetaObject::invokeMethod(
        this, [this] { EndDialog(IDCANCEL); }, Qt::QueuedConnection);
}

void CVrmPrjDlg::OnSerialPortTool() {
    StartTool(GetSafeHwnd(), "Kerrit");
}

void CVrmPrjDlg::OnUsbUtility() {
    StartTool(GetSafeHwnd(), "Vantel");
}

void CVrmPrjDlg::OnPlatformInfo() {
    CPlatformInfo box(this);
    box.DoModal();
}

void CVrmPrjDlg::OnParameterDoc() {
    const std::string book = HelpBookInHelpFolder(g_HelpBookPath);
    const std::string path = book.empty() ? GetExeDir() + "/Help" : book;
    // What cannot be shown is told, with its path: a missing Help folder, or a machine without a
    // program for the file.
    std::error_code ec;
    int problem = 0;
    if (!fs::exists(path, ec))
        problem = TEXT_DOCUMENT_MISSING;
    else if (!platform::OpenDocument(path))
        problem = TEXT_DOCUMENT_NO_VIEWER;
    WarnWithPath(GetSafeHwnd(), problem, path);
}
