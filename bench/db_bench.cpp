// db_bench: start-up cost of the database: opening DATA.db, loading the whole language table and
// one 512-row parameter table. Target: under 10 ms (median of repeated runs).
#include "Figures.h"
#include "SimPortBench.h"
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "core/ParameterTable.h"
#include "core/TableLoaders.h"
#include "platform/Paths.h"

#include <cstdio>
#include <vector>

// Each round drops the language manager and the connection, then times three stages back to back:
// open, language table, parameter table. The stages depend on that order, since the loads read
// through the connection just opened. Only the median of the whole is held to the target; the
// stage medians are just printed.
int main(int argc, char** argv) {
    // The program folder holding DATA.db; the build's own by default.
    platform::OverrideExeDir(argc > 1 ? argv[1] : QV_TARNWELL_DIR);
    constexpr int kRounds = 21;
    std::vector<double> open, language, parameters, total;
    int rows = 0;
    std::size_t texts = 0;
    for (int round = 0; round < kRounds; ++round) {
        using bench::Clock;
        using bench::Ms;
        // Without this reset, later rounds would find the language table already loaded. It comes
        // before t0, so the teardown is not timed.
        CLanguageManager::SetInstance(nullptr);
        g_Ado.CloseConnection();

        auto t0 = Clock::now();
        try {
            g_Ado.OpenConnection(GetDatabasePath());
        } catch (const CDbError& e) {
            std::fprintf(stderr, "db_bench: %s\n", e.what());
            return 1;
        }
        auto t1 = Clock::now();
        CLanguageManager::GetInstance();
        auto t2 = Clock::now();
        CParameterTable table;
        // Allocation falls between t2 and t3, so it counts towards the parameter stage.
        table.Allocate(PARAMETER_TABLE_SLOTS);
        rows = LoadParameterDefinitions(table, "", nullptr);
        auto t3 = Clock::now();

        open.push_back(Ms(t1 - t0));
        language.push_back(Ms(t2 - t1));
        parameters.push_back(Ms(t3 - t2));
        total.push_back(Ms(t3 - t0));
        // Looked up after t3, outside the timing; holds 1 if the text exists, otherwise 0.
        texts = !GetLangText(39000).empty();
    }
    using bench::Median;
    std::printf(
        "DATA.db start-up, medians of %d runs (ms): open %.2f, language table %.2f, parameter table (%d) "
        "%.2f\n",
        kRounds, Median(open), Median(language), rows, Median(parameters));
    // Checked before the figure is judged, so a fast load of an incomplete database cannot pass.
    if (rows != PARAMETER_TABLE_SLOTS || !texts) {
        std::fprintf(stderr, "db_bench: the database lacks texts or parameter rows (%d rows)\n", rows);
        return bench::Figures::kFailed;
    }
    bench::Figures figures;
    figures.Below("database start-up", Median(total), 10, "ms", 2);
    return figures.ExitCode();
}
