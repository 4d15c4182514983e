// arbiter_bench: what the drive-link arbiter costs. Four threads read parameters through the
// program's arbiter from a simulated drive paced at 38400 baud; the same number of reads made by
// one thread straight on the link is the bare throughput of that line. Turn-taking must not add
// idle time: the ratio arbiter / bare should stay at 0.98 or more. Medians of several rounds. Every
// read is checked against what the drive holds, and a wrong value is a figure of its own (target 0).
#include "Figures.h"
#include "SimPortBench.h"
#include "core/MultiConnect.h"
#include "platform/Paths.h"
#include "sim/MainDrive.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kReads = 400;
constexpr int kThreads = 4;
constexpr int kRounds = 5;
constexpr unsigned char kCom = 43;

std::uint16_t Register(int i) {
    return sim::MainDrive::ParameterRegister(i % 512, 0);
}

} // namespace

int main() {
    sim::DriveSim drive;
    sim::MainDrive main(drive);
    if (!drive.Start()) {
        std::fprintf(stderr, "arbiter_bench: no pseudo-terminal\n");
        return 1;
    }
    bench::ScratchDir dir("arbiter-bench");
    if (!bench::UseSimulatedPort(dir, kCom, drive.PortPath()))
        return 1;
    CQVCOM& link = *g_MultiConnect.m_pLink;
    g_MultiConnect.m_ConnectType = CONNECT_RS232;
    g_StationAddress = 1;
    link.ConfigCom(kCom, static_cast<short>(38400));
    link.SetReceiveTimeOut(100);
    if (!link.OpenCom()) {
        std::fprintf(stderr, "arbiter_bench: cannot open the simulated drive\n");
        return 1;
    }

    // What each parameter holds on the drive.
    std::vector<int> expected;
    for (int i = 0; i < 512; ++i)
        expected.push_back(main.Parameter(i).value);

    std::atomic<int> wrong{0};
    std::vector<double> bare, arbiter;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < kReads; ++i)
            if (link.ReadAddressValue32Bit(1, Register(i)) != expected[static_cast<std::size_t>(i % 512)])
                ++wrong;
        bare.push_back(kReads / std::chrono::duration<double>(Clock::now() - start).count());

        start = Clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = t; i < kReads; i += kThreads)
                    if (g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, Register(i)) !=
                        expected[static_cast<std::size_t>(i % 512)])
                        ++wrong;
            });
        for (auto& th : threads)
            th.join();
        arbiter.push_back(kReads / std::chrono::duration<double>(Clock::now() - start).count());
    }
    link.CloseCom();
    platform::OverrideExeDir("");

    const double b = bench::Median(bare), a = bench::Median(arbiter), ratio = a / b;
    // A 32-bit read: 8 request bytes and 9 answer bytes of 10 bits each.
    const double wire = 38400.0 / (17 * 10);
    std::printf("Simulated drive at 38400 baud 8N1; %d reads of 32-bit parameters, medians of %d rounds\n\n",
                kReads, kRounds);
    std::printf("%-34s %10s\n", "", "reads/s");
    std::printf("%-34s %10.1f\n", "wire limit", wire);
    std::printf("%-34s %10.1f\n", "bare link, one thread", b);
    std::printf("%-34s %10.1f\n", "arbiter, four threads", a);
    bench::Figures figures;
    figures.AtLeast("arbiter, four threads / bare link", ratio, 0.98, "x");
    // A read that returned another value than the drive holds makes the figures worthless.
    figures.Row("arbiter and bare link: reads that returned a wrong value", std::to_string(wrong.load()), "0",
                wrong == 0);
    return figures.ExitCode();
}
