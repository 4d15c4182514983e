// brellix_params_bench: brellix's parameter page on a simulated ZEL drive paced at 38400 baud.
// - Read-all of 200 rows (one register read per row): its time against the wire time of its plan
//   (target: within 1.25 x, as single reads), median of 5 runs, and what it sent against the plan.
// - Writing and reading a parameter file of those 200 rows (whole file: built, written to a new
//   file and renamed; read and parsed): targets under 2 ms and under 1 ms, medians of 21 runs.
#include "BrellixBench.h"
#include "brellix/ParameterManage.h"
#include "brellix/ZelParameterFile.h"
#include "common/EventLoop.h"
#include "platform/WholeFile.h"

int main(int argc, char** argv) {
    using namespace brellix;
    using namespace bench;
    constexpr int kBaud = 38400;
    BrellixBench bench("brellix-params-bench", argc, argv, kBaud, {0x120, 300, 7, 250});
    if (!bench.Start() || !bench.OpenLink())
        return Figures::kFailed;
    g_ZelDriverCode = 0x120;
    g_DriverTypeName = "ZEL3-0120S";
    g_ParaTableName = "ParameterTable120_EN";

    CParameterManage page;
    page.Create(nullptr);
    page.resize(1000, 600);
    page.show();
    constexpr int kRows = 200;
    PlannedRuns readAll(WirePlan{}.Read(1, kRows));
    for (int run = 0; run < 5; ++run) {
        readAll.Time(bench.tally, [&] {
            page.OnRead();
            testutil::WaitFor([&] { return !page.IsBusy(); }, 20000);
        });
        if (page.m_List->rowCount() != kRows)
            return Figures::kFailed;
    }
    std::printf("read-all of %d rows at %d baud: %.0f ms, wire time of its plan %.0f ms\n", kRows, kBaud,
                readAll.MedianMs(), readAll.Plan().WireMs());
    Figures figures;
    readAll.Report(figures, "brellix read-all", 1.25);

    std::vector<ParameterRow> fileRows;
    for (int row = 0; row < page.m_List->rowCount(); ++row) {
        ParameterRow r;
        for (int c = 0; c < 7; ++c)
            r[c] = page.m_List->CellText(row, c);
        fileRows.push_back(r);
    }
    const std::string path = bench.dir.Path() + "/bench.qvr";
    std::vector<double> writes, reads;
    std::size_t size = 0;
    for (int run = 0; run < 21; ++run) {
        auto start = Clock::now();
        const std::string bytes = FormatZelParameterFile(g_ZelDriverCode, g_DriverTypeName, fileRows);
        if (platform::WriteFileReplacing(path, bytes) != platform::WholeFileWrite::Written)
            return Figures::kFailed;
        writes.push_back(Ms(Clock::now() - start));
        size = bytes.size();
        start = Clock::now();
        std::string back;
        ZelParameterFile file;
        if (!ReadWholeFile(path, back, ZEL_PARAMETER_FILE_MAX_BYTES) ||
            ParseZelParameterFile(back, file) != ZelFileParse::Ok || file.rows.size() != fileRows.size())
            return Figures::kFailed;
        reads.push_back(Ms(Clock::now() - start));
    }
    std::printf("parameter file of %zu rows (%zu bytes)\n", fileRows.size(), size);
    figures.Below("brellix parameter file write", Median(writes), 2, "ms", 2);
    figures.Below("brellix parameter file read", Median(reads), 1, "ms", 2);
    g_Link.CloseCom();
    return figures.ExitCode();
}
