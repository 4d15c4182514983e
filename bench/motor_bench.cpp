// motor_bench: the motor list and the motor settings page.
//  1. Opening the motor settings page from the main window against a simulated drive paced at
//     38400 baud, until both child pages are loaded: the time against the wire time of its plan
//     (target: within 1.15 x), and what it sent against the plan; its database queries (the motor
//     list and the index search) are timed on their own.
//  2. Filling the motor list and searching the drive's motor in it over a MotorTable of 1,000 rows
//     (in a scratch copy of the database), the motor being the last row (target: under 3 ms).
//
//   motor_bench [openings, default 5]
#include "PageBench.h"
#include "params/GuideMotorSel.h"
#include "params/MotorSetting.h"

#include <QComboBox>

#include <sqlite3.h>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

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

// The motor parameter page's eleven values and the encoder angle page's four, each a 32-bit read.
bench::WirePlan OpeningPlan() {
    return bench::WirePlan{}.Read32(11 + 4);
}

} // namespace

int main(int argc, char** argv) {
    const int openings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::PageBenchOptions options;
    options.copyDatabase = true;
    bench::PageBench rig("motor_bench", argc, argv, options);
    if (!rig.Ok())
        return 1;

    // 1. Opening the motor settings page.
    bench::Figures figures;
    bench::PlannedRuns runs(OpeningPlan());
    std::vector<double> dbTimes;
    for (int k = 0; k < openings; ++k) {
        // The page loads both child pages while it opens.
        const auto loaded = [](CMotorSetting& page) {
            return page.m_MotorPage.IsLoaded() && page.m_AnglePage.IsLoaded();
        };
        if (!rig.TimeOpening<CMotorSetting>(CMotorSetting::kPageId, loaded, runs))
            return rig.Fail("the page did not load");
        auto* page = dynamic_cast<CMotorSetting*>(rig.window->FindPage(CMotorSetting::kPageId));
        if (page->m_MotorPage.Item<QComboBox>(SvMotorSetting::IDC_MOTOR_LIST)->currentIndex() <= 0)
            return rig.Fail("the page did not find the drive's motor");
        // Its database queries alone, on the same page.
        const auto dbStart = Clock::now();
        FillAndFind(page->m_MotorPage, 0x13, 2);
        dbTimes.push_back(Ms(Clock::now() - dbStart));
        rig.ClosePage(CMotorSetting::kPageId);
    }
    std::printf("open the motor settings page until both pages are loaded: median %.1f ms of %d; wire time "
                "of its plan %.1f ms; its database queries alone %.2f ms\n",
                runs.MedianMs(), openings, runs.Plan().WireMs(), Median(dbTimes));
    runs.Report(figures, "motor page opening", 1.15);
    g_MultiConnect.m_pLink->CloseCom();

    // 2. The motor list and the index search over 1,000 rows.
    constexpr int kRows = 1000;
    g_Ado.CloseConnection();
    g_Ado2.CloseConnection();
    if (!FillMotorTables(rig.dir / "DATA.db", kRows))
        return rig.Fail("the motor tables could not be filled");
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
    if (index != kRows || items != kRows + 1)
        return rig.Fail(std::to_string(items) + " items, motor found at " + std::to_string(index));
    std::printf(
        "fill the motor list of %d rows and find the last motor: median %.2f ms (first %.2f ms, worst "
        "%.2f ms)\n",
        kRows, Median(times), times.front(), *std::max_element(times.begin(), times.end()));
    figures.Below("motor list of 1000 rows filled and searched", Median(times), 3, "ms", 2);
    return figures.ExitCode();
}
