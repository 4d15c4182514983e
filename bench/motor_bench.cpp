// motor_bench: the motor list and the motor settings page.
//  1. Opening the motor settings page from the main window against a simulated drive paced at
//     38400 baud, until both child pages are loaded: the time against the wire time of its reads
//     plus the time of its database queries (the motor list and the index search) measured on their
//     own (target: within 1.2 x).
//  2. Filling the motor list and searching the drive's motor in it over a MotorTable of 1,000 rows
//     (in a scratch copy of the database), the motor being the last row (target: under 10 ms).
//
//   motor_bench [openings, default 5]
#include "app/App.h"
#include "app/MainWindow.h"
#include "common/EventLoop.h"
#include "common/TempDir.h"
#include "core/Database.h"
#include "core/DriveState.h"
#include "core/MultiConnect.h"
#include "params/GuideMotorSel.h"
#include "params/MotorSetting.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/gui/Window.h"
#include "sim/MainDrive.h"

#include <QApplication>
#include <QComboBox>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The list filled and the motor searched, as a page that opens does; the index found.
int FillAndFind(platform::gui::CDialogBase& page, int motorNumber, int encoder) {
    CGuideMotorSel::FillMotorList(page);
    return CGuideMotorSel::FindMotorIndex(page, motorNumber, encoder);
}

// Replaces the rows of both MotorTables of the database file with `rows` motors, numbered by
// their low byte and told apart by their encoder selection.
bool FillMotorTables(const std::string& path, int rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return false;
    bool ok = sqlite3_exec(db, "BEGIN; DELETE FROM MotorTable; DELETE FROM MotorTable_EN;", nullptr, nullptr,
                           nullptr) == SQLITE_OK;
    for (const char* table : {"MotorTable", "MotorTable_EN"}) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = std::string("INSERT INTO ") + table +
                                " VALUES (printf('0x%02X', ?1 % 256), printf('QSM-%04d', ?1), ?1 / 256,"
                                " 100 + ?1, 200, 3000, 10)";
        ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK;
        for (int i = 0; ok && i < rows; ++i) {
            sqlite3_bind_int(stmt, 1, i);
            ok = sqlite3_step(stmt) == SQLITE_DONE;
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const int openings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    namespace fs = std::filesystem;
    testutil::TempDir dir;
    fs::copy_file(fs::path(QV_TARNWELL_DIR) / "DATA.db", fs::path(dir.Path()) / "DATA.db");
    fs::create_directory_symlink(fs::path(QV_TARNWELL_DIR) / "Pic", fs::path(dir.Path()) / "Pic");
    fs::create_directories(dir / "Init");
    platform::OverrideExeDir(dir.Path());

    sim::DriveSim drive;
    sim::MainDrive main(drive);
    drive.SetStablePath(dir / "ttyUSB-sim");
    if (!drive.Start()) {
        std::fprintf(stderr, "motor_bench: no pseudo-terminal\n");
        return 1;
    }
    platform::WriteProfileString("SerialPorts", "COM3", drive.PortPath(), platform::GetSettingsFilePath());

    platform::gui::Install();
    platform::SetMessageBoxHandler([](HWND, const std::string& text, const std::string&, UINT, LANGID) {
        std::fprintf(stderr, "motor_bench: message: %s\n", text.c_str());
        return IDOK;
    });
    RegisterTarnwellPages();
    OpenDatabase();
    CVrmPrjDlg window;
    window.Create(nullptr);
    window.show();
    g_StationAddress = 1;
    g_DriveType = 0;
    g_MultiConnect.m_ConnectType = CONNECT_RS232;
    g_MultiConnect.m_pLink->ConfigCom(3, 38400);
    if (g_MultiConnect.m_pLink->OpenCom() != 1) {
        std::fprintf(stderr, "motor_bench: the port does not open\n");
        return 1;
    }
    g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);

    // 1. Opening the motor settings page.
    std::vector<double> ratios;
    double took = 0, wire = 0, dbTime = 0;
    std::uint64_t bytes = 0;
    for (int k = 0; k < openings; ++k) {
        const std::uint64_t bytesBefore = drive.BytesOnLine();
        const auto start = Clock::now();
        window.OpenPage(CMotorSetting::kPageId);
        took = Ms(Clock::now() - start);
        bytes = drive.BytesOnLine() - bytesBefore;
        auto* page = dynamic_cast<CMotorSetting*>(window.FindPage(CMotorSetting::kPageId));
        if (!page || !page->m_MotorPage.IsLoaded() || !page->m_AnglePage.IsLoaded() ||
            page->m_MotorPage.Item<QComboBox>(SvMotorSetting::IDC_MOTOR_LIST)->currentIndex() <= 0) {
            std::fprintf(stderr, "motor_bench: the page did not load the drive's motor\n");
            return 1;
        }
        wire = 1000.0 * static_cast<double>(bytes) * 10 / 38400;
        // Its database queries alone, on the same page.
        const auto dbStart = Clock::now();
        FillAndFind(page->m_MotorPage, 0x13, 2);
        dbTime = Ms(Clock::now() - dbStart);
        ratios.push_back(took / (wire + dbTime));
        window.OnPageClosed(page);
        testutil::Pump();
    }
    std::printf("open the motor settings page until both pages are loaded: last %.1f ms; wire time of its "
                "%llu bytes (15 reads) %.1f ms, database %.2f ms; ratio median %.3f of %d (best %.3f, worst "
                "%.3f) (target <= 1.2: %s)\n",
                took, static_cast<unsigned long long>(bytes), wire, dbTime, Median(ratios), openings,
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), Median(ratios) <= 1.2 ? "met" : "NOT met");
    g_MultiConnect.m_pLink->CloseCom();

    // 2. The motor list and the index search over 1,000 rows.
    constexpr int kRows = 1000;
    g_Ado.CloseConnection();
    g_Ado2.CloseConnection();
    if (!FillMotorTables(dir / "DATA.db", kRows)) {
        std::fprintf(stderr, "motor_bench: the motor tables could not be filled\n");
        return 1;
    }
    OpenDatabase();
    CGuideMotorSel stage;
    stage.Create(nullptr);
    const int last = kRows - 1;
    std::vector<double> times;
    int index = 0;
    for (int r = 0; r < 50; ++r) {
        const auto start = Clock::now();
        index = FillAndFind(stage, last % 256, last / 256);
        times.push_back(Ms(Clock::now() - start));
    }
    const int items = stage.Item<QComboBox>(CGuideMotorSel::IDC_MOTOR_LIST)->count();
    if (index != kRows || items != kRows + 1) {
        std::fprintf(stderr, "motor_bench: %d items, motor found at %d\n", items, index);
        return 1;
    }
    std::printf(
        "fill the motor list of %d rows and find the last motor: median %.2f ms (first %.2f ms, worst "
        "%.2f ms) (target < 10 ms: %s)\n",
        kRows, Median(times), times.front(), *std::max_element(times.begin(), times.end()),
        Median(times) < 10.0 ? "met" : "NOT met");
    return 0;
}
