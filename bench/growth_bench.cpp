// growth_bench: how the cost of a piece of work grows with its size. Each pair runs side by side, in
// turns, and the ratio of their medians is printed against linear growth: (time of the large one /
// time of the small one) / (large size / small size). Target: no worse than 1.2 x linear.
//  - a brellix parameter file of 512 and of 4096 lines, formatted and parsed (the byte cores, without
//    the disk);
//  - the object dictionary editor's database load and list fill with 163 and with 1127 rows (every
//    slot of the first block and both windows);
//  - the oscilloscope plot of 4 channels redrawn and painted at 1200 x 700 with 1000 and with 10000
//    points.
//
// The allocator keeps the memory it is given back (no trimming, no mapping of its own for large
// blocks): otherwise the page faults of memory returned and taken again between runs, which come and
// go with the state of the heap, swamp what the work itself costs.
//
//   growth_bench [rounds, default 15]
#include "PageBench.h"
#include "ScopeFrame.h"
#include "app/lists/DicListCtrl.h"
#include "brellix/ZelParameterFile.h"
#include "objdict/ObjectDictionary.h"

#include <QImage>

#include <malloc.h>
#include <sqlite3.h>

#include <functional>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

constexpr double kTarget = 1.2;

// `small` and `large` in turns, `rounds` times each: the ratio of their medians over `sizeRatio`.
double AgainstLinear(int rounds, double sizeRatio, const std::function<void()>& small,
                     const std::function<void()>& large, double& smallMs, double& largeMs) {
    std::vector<double> s, l;
    auto time = [](const std::function<void()>& work, std::vector<double>& times) {
        const auto start = Clock::now();
        work();
        times.push_back(Ms(Clock::now() - start));
    };
    for (int r = 0; r < rounds; ++r) {
        time(small, s);
        time(large, l);
    }
    smallMs = Median(s);
    largeMs = Median(l);
    return largeMs / smallMs / sizeRatio;
}

bool Report(bench::Figures& figures, const std::string& what, int small, int large, int rounds,
            const std::function<void()>& smallWork, const std::function<void()>& largeWork) {
    double smallMs = 0, largeMs = 0;
    const double ratio =
        AgainstLinear(rounds, static_cast<double>(large) / small, smallWork, largeWork, smallMs, largeMs);
    std::printf("%s: %d %.3f ms, %d %.3f ms (medians of %d)\n", what.c_str(), small, smallMs, large, largeMs,
                rounds);
    return figures.AtMost("growth: " + what + " " + std::to_string(small) + " -> " + std::to_string(large) +
                              ", against linear",
                          ratio, kTarget, "x", 2);
}

// The rows of a parameter file: address, class, name, value, unit, range, remark.
std::vector<brellix::ParameterRow> FileRows(int n) {
    std::vector<brellix::ParameterRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({std::to_string(i % 65536), "P" + std::to_string(i / 100),
                        "Parameter " + std::to_string(i), std::to_string(i * 37 - 5000), "ms", "-10000~10000",
                        "remark of parameter " + std::to_string(i)});
    return rows;
}

// An object dictionary table `ObjectDictionaryTable<ext>` (and its English twin) of `rows` objects on
// the first slots (the first block, then window A, then window B), named by extension code `code`.
bool AddDictionary(const std::string& database, const std::string& ext, int code, int rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK)
        return false;
    std::string sql = "BEGIN;";
    for (const char* suffix : {"", "_EN"}) {
        const std::string table = "ObjectDictionaryTable" + ext + suffix;
        sql += "CREATE TABLE " + table +
               " AS SELECT * FROM ObjectDictionaryTableEC WHERE 0;"
               "WITH RECURSIVE slot(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM slot WHERE k + 1 < " +
               std::to_string(rows) + ") INSERT INTO " + table +
               " SELECT CASE WHEN k < 512 THEN 2 * k WHEN k < 936 THEN 44800 + 2 * (k - 512)"
               " ELSE 45648 + 2 * (k - 936) END, printf('%04X', 8192 + k), 0, 'VAR', 'INT32', 'Object ' || k,"
               " '', '', -1000, 1000, '3040' FROM slot;"
               "INSERT INTO DBExtNameTable" +
               suffix + " (DBExtCode, ExtName, HelpBookPath) VALUES (" + std::to_string(code) + ", '" + ext +
               "', '');";
    }
    sql += "COMMIT;";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    bench::PageBenchOptions options;
    options.copyDatabase = true;
    options.identity.odPresent = 1;
    options.identity.featureFlags = 0x0005;
    bench::PageBench rig("growth_bench", argc, argv, options);
    if (!rig.Ok())
        return bench::Figures::kFailed;
    bench::Figures figures;

    // Parameter files.
    const auto smallRows = FileRows(512), largeRows = FileRows(4096);
    std::size_t parsed = 0;
    auto fileWork = [&](const std::vector<brellix::ParameterRow>& rows) {
        return [&] {
            brellix::ZelParameterFile file;
            brellix::ParseZelParameterFile(brellix::FormatZelParameterFile(0x120, "ZEL3-0120S", rows), file);
            parsed = file.rows.size();
        };
    };
    Report(figures, "parameter file lines", 512, 4096, rounds, fileWork(smallRows), fileWork(largeRows));
    if (parsed != largeRows.size())
        return rig.Fail("the parameter file did not read back whole");

    // Object dictionary: two tables told apart by the extension code the drive reports. The drive answers
    // at once, so that the read of that code costs next to nothing.
    constexpr int kSmall = 163, kLarge = 1127;
    if (!AddDictionary(rig.dir / "DATA.db", "S", 61, kSmall) ||
        !AddDictionary(rig.dir / "DATA.db", "L", 62, kLarge))
        return rig.Fail("the object dictionary tables could not be made");
    rig.window->OpenPage(CObjectDictionary::kPageId);
    auto* page = dynamic_cast<CObjectDictionary*>(rig.window->FindPage(CObjectDictionary::kPageId));
    // Opening uploads the data, then the values.
    if (!page || !testutil::WaitFor([&] { return page->RunningWork() == OdWork::ValueUpload; }, 60000) ||
        !testutil::WaitFor([&] { return !page->IsWorking(); }, 60000))
        return rig.Fail("the object dictionary did not open");
    rig.drive.SetPacing(false);
    int shown[2] = {0, 0};
    auto fill = [&](int code, int& rows) {
        return [&, code] {
            rig.drive.Registers().Set(REG_OD_DB_EXT_CODE, static_cast<std::uint16_t>(code));
            page->LoadAndFill();
            rows = page->ObjectList()->rowCount();
        };
    };
    Report(figures, "object dictionary rows", kSmall, kLarge, rounds, fill(61, shown[0]), fill(62, shown[1]));
    if (shown[0] != kSmall || shown[1] != kLarge)
        return rig.Fail("the object dictionary showed " + std::to_string(shown[0]) + " and " +
                        std::to_string(shown[1]) + " rows");
    rig.ClosePage(CObjectDictionary::kPageId);

    // Scope redraws.
    Cscope smallScope, largeScope;
    QImage target(1200, 700, QImage::Format_RGB32);
    smallScope.resize(1200, 700);
    largeScope.resize(1200, 700);
    bench::FillScopeFrame(smallScope, 1000);
    bench::FillScopeFrame(largeScope, 10000);
    auto redraw = [&](Cscope& scope) {
        return [&] {
            scope.Redraw();
            scope.render(&target);
        };
    };
    Report(figures, "scope points", 1000, 10000, rounds * 4, redraw(smallScope), redraw(largeScope));
    return figures.ExitCode();
}
