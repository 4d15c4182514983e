// db_bench: start-up cost of the database: opening DATA.db, loading the whole language table and
// one 512-row parameter table. Target: under 25 ms (median of repeated runs).
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "core/ParameterTable.h"
#include "core/TableLoaders.h"
#include "platform/Paths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    // The program folder holding DATA.db; the build's own by default.
    platform::OverrideExeDir(argc > 1 ? argv[1] : QV_TARNWELL_DIR);
    constexpr int kRounds = 21;
    std::vector<double> open, language, parameters, total;
    int rows = 0;
    std::size_t texts = 0;
    for (int round = 0; round < kRounds; ++round) {
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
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
        table.Allocate(PARAMETER_TABLE_SLOTS);
        rows = LoadParameterDefinitions(table, "", nullptr);
        auto t3 = Clock::now();

        open.push_back(ms(t1 - t0));
        language.push_back(ms(t2 - t1));
        parameters.push_back(ms(t3 - t2));
        total.push_back(ms(t3 - t0));
        texts = !GetLangText(39000).empty();
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("DATA.db start-up, medians of %d runs (ms)\n", kRounds);
    std::printf("  open                    %7.2f\n", median(open));
    std::printf("  language table          %7.2f\n", median(language));
    std::printf("  parameter table (%3d)   %7.2f\n", rows, median(parameters));
    std::printf("  total                   %7.2f   (target < 25 ms: %s)\n", median(total),
                median(total) < 25 ? "met" : "NOT met");
    if (rows != PARAMETER_TABLE_SLOTS || !texts) {
        std::fprintf(stderr, "db_bench: the database lacks texts or parameter rows (%d rows)\n", rows);
        return 1;
    }
    return 0;
}
