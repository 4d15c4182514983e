// Writing and reading a full parameter file (512 parameters), 100 times each, in a scratch folder.
// Prints the median and the slowest time of each, for the files and for the byte cores alone.
// Targets: the file written in under 2 ms and read in under 1 ms (medians).
#include "Figures.h"
#include "SimPortBench.h"
#include "core/DriveState.h"
#include "params/ParameterFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 100;

// Local timing result, separate from bench::Figures, which judges the targets; main has to qualify
// that one.
struct Figures {
    double median;
    double slowest;
};

Figures Measure(const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < kRounds; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        work();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // With 100 sorted times this is index 50, the upper of the two middle values.
    return {ms[ms.size() / 2], ms.back()};
}

void Print(const char* what, Figures f) {
    std::printf("%-28s median %8.3f ms   slowest %8.3f ms\n", what, f.median, f.slowest);
}

} // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "paramfile-bench-XXXXXX").string();
    // Replaces the X's in pattern itself, so path can only be built afterwards, and pattern names
    // the folder to remove at the end.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string path = pattern + "/bench.qvr";

    CParameterTable table;
    table.Allocate(PARAMETER_TABLE_SLOTS);
    // Odd addresses 1 to 1023 give the 512 parameters. The values run from -1992081 to 6101137, so
    // both signs go through the file.
    for (unsigned a = 1; a < 1024; a += 2) {
        table.SetValue(a, static_cast<int>(a * 7919u) - 2000000);
        table.SetAttribute(a, static_cast<int>(0x3041 + a));
    }
    g_DriverCode = 20240;
    g_DriveModel = "伺服驱动器 QV-750";

    bool ok = true;
    // The &= keeps a failure from any round. The last round leaves the file that the reading below
    // needs.
    const Figures write = Measure([&] { ok &= WriteParameterFile(path, table) == TextFileWrite::Written; });
    CParameterTable readBack;
    readBack.Allocate(PARAMETER_TABLE_SLOTS);
    const Figures read = Measure([&] {
        ParameterFileReadResult r = ReadParameterFile(path, readBack);
        ok &= r.status == TextFileRead::Read && r.rejectedLine < 0;
    });

    std::string bytes;
    // Leaves its text in bytes, which the parse measurement and the printed size use, so it has to
    // run first.
    const Figures format = Measure([&] { bytes = FormatParameterFile(table, g_DriverCode, g_DriveModel); });
    std::size_t entries = 0;
    const Figures parse = Measure([&] { entries = ParseParameterFile(bytes).entries.size(); });

    // Compares the table left by the last read with the source, so a read that reports success but
    // alters a value or attribute still fails.
    for (unsigned a = 1; a <= PARAMETER_FILE_LAST; a += 2)
        ok &= readBack.GetValue(a) == table.GetValue(a) && readBack.GetAttribute(a) == table.GetAttribute(a);

    std::printf("parameter file: %zu bytes, %zu parameter lines, %d rounds\n", bytes.size(), entries,
                kRounds);
    Print("write file (replace whole)", write);
    Print("read file into table", read);
    Print("format bytes only", format);
    Print("parse bytes only", parse);
    std::error_code ec;
    // The error_code form does not throw, so a failed cleanup leaves the result alone. It comes
    // before the check of ok, so a failed round trip is cleaned up too.
    std::filesystem::remove_all(pattern, ec);
    if (!ok) {
        std::fprintf(stderr, "round trip failed\n");
        return bench::Figures::kFailed;
    }
    bench::Figures figures;
    // Only the medians of the file operations are judged; the slowest times and the byte cores are
    // just printed.
    figures.Below("parameter file write", write.median, 2, "ms", 2);
    figures.Below("parameter file read", read.median, 1, "ms", 2);
    return figures.ExitCode();
}
