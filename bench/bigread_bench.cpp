// bigread_bench: a block read of 400 registers (an 805-byte answer, past the standard block size)
// from the simulated drive of the second series, paced at 38400 baud 8N1, against its wire time:
// the 8 bytes of the request and the 805 of the answer, 10 bits each.
//
// The median over the reads counts; target: within 1.05 x the wire time.
#include "Figures.h"
#include "SimPortBench.h"
#include "brellix/ZelRegisters.h"
#include "link/QVCOM.h"
#include "platform/Paths.h"
#include "sim/DriveSim.h"
#include "sim/ZelDrive.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBaud = 38400;
constexpr int kBitsPerChar = 10; // 8N1
constexpr unsigned char kStation = 1;
constexpr unsigned char kComNumber = 43;
constexpr unsigned short kRegisters = 400;
constexpr int kReads = 15;
constexpr double kTarget = 1.05; // qvcom / wire

// The product is cut to 16 bits, and as the multiplier is odd, no two of the 400 registers hold
// the same value, so a shifted or repeated word in the answer shows up. Register 1 holds 0x9FEC,
// and register 2 holds 0x3E23 (0x13E23 without its top bit).
std::uint16_t Expected(int k) {
    return static_cast<std::uint16_t>(k * 0x9E37 + 0x01B5);
}

// 813 characters of 10 bits are 8130 bits, which take about 211.7 ms at 38400 baud; with kTarget
// the median may reach about 222.3 ms.
double WireMs() {
    return 1000.0 * static_cast<double>((8 + 2 * kRegisters + 5) * kBitsPerChar) / kBaud;
}

bool Verify(const CByteVariant& frame) {
    if (frame.IsEmpty() || frame.GetCount() != 2u * kRegisters + 5) {
        std::fprintf(stderr, "the read failed (%zu bytes)\n", frame.GetCount());
        return false;
    }
    for (int k = 0; k < kRegisters; ++k) {
        // The data start after three header bytes, high byte first: register 0 is in bytes 3 and
        // 4, register 399 in bytes 801 and 802. The last two bytes of the 805 are not compared.
        const int word = (frame[3 + 2 * k] << 8) | frame[4 + 2 * k];
        if (word != Expected(k)) {
            std::fprintf(stderr, "register %d read as 0x%04X, the drive holds 0x%04X\n", k, word,
                         Expected(k));
            return false;
        }
    }
    return true;
}

// Returns 2 when the set-up fails, 1 as soon as a read is short or wrong, and otherwise the exit
// code of the figures.
int Run() {
    sim::DriveSim drive(sim::LineFormat{}, kStation);
    sim::ZelDrive zel(drive);
    // Filled after zel is made, so its construction cannot overwrite the pattern, and before
    // Start, so the values are there for the first request.
    for (int k = 0; k < kRegisters; ++k)
        drive.Registers().Set(static_cast<std::uint16_t>(ZEL_REG_SAMPLING + k), Expected(k));
    if (!drive.Start()) {
        std::fprintf(stderr, "the simulated drive does not start\n");
        return 2;
    }
    bench::ScratchDir dir("bigread-bench");
    if (!bench::UseSimulatedPort(dir, kComNumber, drive.PortPath()))
        return 2;

    CQVCOM link;
    link.ConfigCom(kComNumber, static_cast<short>(kBaud));
    link.SetReceiveTimeOut(500); // as brellix sets it
    if (link.OpenCom() != 1) {
        std::fprintf(stderr, "COM%d does not open (error %u)\n", kComNumber, link.GetLastErrors());
        return 2;
    }
    std::vector<double> times;
    for (int i = 0; i < kReads; ++i) {
        const auto start = Clock::now();
        CByteVariant frame = link.ReadBigData(kStation, ZEL_REG_SAMPLING, kRegisters);
        // The time is taken before Verify runs, so checking the words does not count towards it.
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!Verify(frame))
            return 1;
    }
    link.CloseCom();
    platform::OverrideExeDir("");

    std::sort(times.begin(), times.end());
    // With 15 reads this is index 7, which has seven times on either side; the sort also puts the
    // minimum and maximum at the ends for the table.
    const double median = times[times.size() / 2];
    const double wire = WireMs();
    std::printf(
        "Simulated ZEL drive at %d baud 8N1, station %d; %d reads of %u registers (805-byte answers)\n\n",
        kBaud, kStation, kReads, kRegisters);
    std::printf("%-28s %9s %9s %9s %9s %11s\n", "workload", "median", "min", "max", "wire", "qvcom/wire");
    std::printf("%-28s %9.1f %9.1f %9.1f %9.1f %11.3f\n", "block 400 regs (ReadBigData)", median,
                times.front(), times.back(), wire, median / wire);
    bench::Figures figures;
    figures.AtMost("link block of 400 registers / wire", median / wire, kTarget, "x");
    return figures.ExitCode();
}

} // namespace

int main() {
    return Run();
}
