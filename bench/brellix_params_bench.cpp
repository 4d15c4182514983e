// brellix_params_bench: brellix's parameter page on a simulated ZEL drive paced at 38400 baud.
// - Read-all of 200 rows (one register read per row): target within 1.25 x the wire time of its
//   reads (the bytes of every request and answer at the line's rate), median of 5 runs.
// - Writing and reading a parameter file of those 200 rows (whole file: built, written to a new
//   file and renamed; read and parsed): target under 5 ms each, median of 21 runs.
#include "BrellixBench.h"
#include "common/EventLoop.h"
#include "platform/WholeFile.h"
#include "brellix/ParameterManage.h"
#include "brellix/ZelParameterFile.h"

int main(int argc, char** argv) {
    using namespace brellix;
    using namespace bench;
    constexpr int kBaud = 38400;
    BrellixBench bench("brellix-params-bench", argc, argv, kBaud, {0x120, 300, 7, 250});
    if (!bench.Start() || !bench.OpenLink())
        return 1;
    g_ZelDriverCode = 0x120;
    g_DriverTypeName = "ZEL3-0120S";
    g_ParaTableName = "ParameterTable120_EN";

    CParameterManage page;
    page.Create(nullptr);
    page.resize(1000, 600);
    page.show();
    std::vector<double> ratios, times;
    int rows = 0;
    for (int run = 0; run < 5; ++run) {
        double wireMs = 0;
        const double ms = bench.Timed(
            [&] {
                page.OnRead();
                testutil::WaitFor([&] { return !page.IsBusy(); }, 20000);
            },
            wireMs);
        rows = page.m_List->rowCount();
        times.push_back(ms);
        ratios.push_back(ms / wireMs);
    }
    const double ratio = Median(ratios);
    std::printf("read-all of %d rows at %d baud: %.0f ms, %.3f x the wire time (target <= 1.25: %s)\n", rows,
                kBaud, Median(times), ratio, ratio <= 1.25 ? "met" : "NOT met");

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
            return 1;
        writes.push_back(Ms(Clock::now() - start));
        size = bytes.size();
        start = Clock::now();
        std::string back;
        ZelParameterFile file;
        if (!ReadWholeFile(path, back, ZEL_PARAMETER_FILE_MAX_BYTES) ||
            ParseZelParameterFile(back, file) != ZelFileParse::Ok || file.rows.size() != fileRows.size())
            return 1;
        reads.push_back(Ms(Clock::now() - start));
    }
    const double w = Median(writes), r = Median(reads);
    std::printf(
        "parameter file of %zu rows (%zu bytes): written in %.2f ms (target < 5: %s), read in %.2f ms "
        "(target < 5: %s)\n",
        fileRows.size(), size, w, w < 5 ? "met" : "NOT met", r, r < 5 ? "met" : "NOT met");
    g_Link.CloseCom();
    return 0;
}
