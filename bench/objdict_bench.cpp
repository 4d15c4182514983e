// objdict_bench: opening the object dictionary editor on a simulated drive paced at 38400 baud
// (feature flags 0x0005: every plane present).
//  1. The database load and the first fill of the list (target: under 50 ms).
//  2. The data upload and the value upload that follows it (58 + 24 block reads), from the page's
//     opening until the values are shown, against the wire time of the bytes on the line meanwhile
//     (target: within 1.15 x).
//  3. The value upload alone (24 block reads), likewise.
//
//   objdict_bench [rounds, default 3]
#include "PageBench.h"
#include "objdict/ObjectDictionary.h"

namespace {
using bench::Clock;
using bench::Median;
using bench::Ms;
} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    bench::PageBenchOptions options;
    options.identity.odPresent = 1;
    options.identity.featureFlags = 0x0005;
    bench::PageBench rig("objdict_bench", argc, argv, options);
    if (!rig.Ok())
        return 1;
    g_MultiConnect.m_pLink->SetReceiveTimeOut(100);

    std::vector<double> opens, openRatios, uploads, uploadRatios, loads;
    for (int round = 0; round < rounds; ++round) {
        const std::uint64_t before = rig.drive.BytesOnLine();
        const auto start = Clock::now();
        rig.window->OpenPage(CObjectDictionary::kPageId);
        auto* page = dynamic_cast<CObjectDictionary*>(rig.window->FindPage(CObjectDictionary::kPageId));
        if (!page)
            return rig.Fail("the page did not open");
        // Done once the value upload (the second piece of work) has ended and been handled.
        bool sawValues = false;
        if (!testutil::WaitFor(
                [&] {
                    sawValues = sawValues || page->RunningWork() == OdWork::ValueUpload;
                    return sawValues && !page->IsWorking();
                },
                60000))
            return rig.Fail("the uploads did not end");
        const double took = Ms(Clock::now() - start);
        const double wire = bench::WireMs(rig.drive.BytesOnLine() - before);
        opens.push_back(took);
        openRatios.push_back(took / wire);

        const std::uint64_t before2 = rig.drive.BytesOnLine();
        const auto start2 = Clock::now();
        page->OnUpload();
        if (!testutil::WaitFor([&] { return !page->IsWorking(); }, 60000))
            return rig.Fail("the value upload did not end");
        const double took2 = Ms(Clock::now() - start2);
        uploads.push_back(took2);
        uploadRatios.push_back(took2 / bench::WireMs(rig.drive.BytesOnLine() - before2));

        for (int i = 0; i < 5; ++i) {
            const auto s = Clock::now();
            page->LoadAndFill();
            loads.push_back(Ms(Clock::now() - s));
        }
        rig.ClosePage(CObjectDictionary::kPageId);
        g_ExclusivePages = 0;
    }
    const double load = Median(loads), openRatio = Median(openRatios), uploadRatio = Median(uploadRatios);
    std::printf("objdict_bench: database load and first fill %.1f ms (target < 50 ms: %s)\n", load,
                bench::Met(load < 50));
    std::printf("objdict_bench: opening with data and value upload %.0f ms, %.3f x the wire time "
                "(target <= 1.15: %s)\n",
                Median(opens), openRatio, bench::Met(openRatio <= 1.15));
    std::printf("objdict_bench: value upload %.0f ms, %.3f x the wire time (target <= 1.15: %s)\n",
                Median(uploads), uploadRatio, bench::Met(uploadRatio <= 1.15));
    return 0;
}
