// objdict_bench: opening the object dictionary editor on a simulated drive paced at 38400 baud
// (feature flags 0x0005: every plane present).
//  1. The database load and the first fill of the list (target: under 25 ms).
//  2. The data upload and the value upload that follows it (58 + 24 block reads), from the page's
//     opening until the values are shown, against the wire time of their plan and of the page's
//     state watch beside them (target: within 1.05 x), and what was sent against the plan.
//  3. The value upload alone (24 block reads), likewise.
//
//   objdict_bench [rounds, default 3]
#include "PageBench.h"
#include "objdict/ObjectDictionary.h"

namespace {
using bench::Clock;
using bench::Median;
using bench::Ms;

// Reads of a plane of `registers` registers in blocks of 100.
bench::WirePlan Blocks(int registers, int planes = 1) {
    return bench::WirePlan{}.Read(100, planes * (registers / 100)).Read(registers % 100, planes);
}

// The values of the parameter block (1024 registers), window A (848) and window B (382).
bench::WirePlan ValueUploadPlan() {
    return Blocks(1024).Add(Blocks(848)).Add(Blocks(382));
}

// The dictionary's presence, extension code and version and the feature flags; the data upload (the
// parameter block's maximum, minimum and attribute planes, the attributes of both windows, window B's
// maximum, minimum and default planes); then the value upload.
bench::WirePlan OpeningPlan() {
    bench::WirePlan plan;
    plan.Read(1, 4).Add(Blocks(1024, 3)).Add(Blocks(848)).Add(Blocks(382)).Add(Blocks(382, 3));
    return plan.Add(ValueUploadPlan());
}
} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    bench::PageBenchOptions options;
    options.identity.odPresent = 1;
    options.identity.featureFlags = 0x0005;
    // The page's 500 ms watch of the drive's two state registers.
    options.poll = {{REG_ESM_STATE, REG_PDS_STATE}, 500, bench::WirePlan{}.Read(1, 2)};
    bench::PageBench rig("objdict_bench", argc, argv, options);
    if (!rig.Ok())
        return 1;

    bench::PlannedRuns opening(OpeningPlan()), upload(ValueUploadPlan());
    std::vector<double> loads;
    for (int round = 0; round < rounds; ++round) {
        rig.tally.Take();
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
        opening.Add(Ms(Clock::now() - start), rig.tally.Take());

        bool ended = false;
        upload.Time(rig.tally, [&] {
            page->OnUpload();
            ended = testutil::WaitFor([&] { return !page->IsWorking(); }, 60000);
        });
        if (!ended)
            return rig.Fail("the value upload did not end");

        for (int i = 0; i < 5; ++i) {
            const auto s = Clock::now();
            page->LoadAndFill();
            loads.push_back(Ms(Clock::now() - s));
        }
        rig.ClosePage(CObjectDictionary::kPageId);
        g_ExclusivePages = 0;
    }
    std::printf(
        "object dictionary: opening with data and value upload %.0f ms, value upload %.0f ms (medians "
        "of %d); wire time of their plans %.0f and %.0f ms\n",
        opening.MedianMs(), upload.MedianMs(), rounds, opening.Plan().WireMs(), upload.Plan().WireMs());
    bench::Figures figures;
    figures.Below("object dictionary: database load and first fill", Median(loads), 25, "ms", 1);
    opening.Report(figures, "object dictionary opening", 1.05);
    upload.Report(figures, "object dictionary value upload", 1.05);
    return figures.ExitCode();
}
