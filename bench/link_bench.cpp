// link_bench: read throughput of the drive link on a simulated drive paced at 38400 baud 8N1,
// measured against the wire's limit and against libmodbus's master on the same drive.
//
// Workloads: 1024 registers (512 32-bit parameters) read in blocks of 100 registers, and 200
// single-register reads. Every round measures both masters, taking turns at going first; the
// medians over the rounds count. Targets: the blocks within 1.05 x the wire time, the single reads
// within 1.25 x, each within 1.02 x libmodbus.
#include "Figures.h"
#include "SimPortBench.h"
#include "link/QVCOM.h"
#include "platform/Paths.h"
#include "sim/DriveSim.h"

#include <modbus.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// WireMs uses this rate as the wire's limit, and both masters open the port with it.
constexpr int kBaud = 38400;
// One start bit, eight data bits and one stop bit, so a byte takes 10 / 38400 s, about 0.26 ms.
constexpr int kBitsPerChar = 10; // 8N1
constexpr unsigned char kStation = 1;
constexpr unsigned char kComNumber = 42;
constexpr int kBlockTotal = 1024;
// RunQvcom sizes its byte buffer from this, so no read in a list may ask for more registers than
// this.
constexpr int kBlockSize = 100;
constexpr int kSingleReads = 200;
constexpr int kRounds = 5;

// Against a wire time of about 570.6 ms for the blocks, this allows 599.1 ms, about 2.6 ms of
// overhead for each of the 11 requests.
constexpr double kBlockTarget = 1.05;     // qvcom / wire
// The 200 single reads take 781.25 ms on the wire, so this allows 976.6 ms, just under 1 ms of
// overhead per request. A fixed cost weighs more on a 15-byte exchange than on a 213-byte one.
constexpr double kSingleTarget = 1.25;    // qvcom / wire
constexpr double kLibmodbusTarget = 1.02; // qvcom / libmodbus

// The register's test value, kept to its low 16 bits: register 0 holds 0x01B5, register 1 holds
// 0x9FEC. The multiplier is odd, so no two registers of the block share a value, and an answer
// shifted by a register or taken from another request shows up in Verify.
std::uint16_t Expected(int reg) {
    return static_cast<std::uint16_t>(reg * 0x9E37 + 0x01B5);
}

struct Read {
    int reg;
    int count;
};

std::vector<Read> BlockReads() {
    std::vector<Read> reads;
    // The last read is cut to what is left: ten reads of 100 start at 0 to 900, then one of 24
    // starts at 1000.
    for (int reg = 0; reg < kBlockTotal; reg += kBlockSize)
        reads.push_back({reg, std::min(kBlockSize, kBlockTotal - reg)});
    return reads;
}

std::vector<Read> SingleReads() {
    std::vector<Read> reads;
    for (int i = 0; i < kSingleReads; ++i)
        reads.push_back({i % 200, 1});
    return reads;
}

// The time the bytes of all requests (8 each) and answers (2n + 5 each) take on the line.
double WireMs(const std::vector<Read>& reads) {
    long bytes = 0;
    // For the blocks this gives 11 x 13 + 2048 = 2191 bytes, or 570.6 ms. Pauses between frames
    // and the drive's own response time are not counted, so they appear as overhead in the ratios.
    for (const Read& r : reads)
        bytes += 8 + 2 * r.count + 5;
    return 1000.0 * static_cast<double>(bytes * kBitsPerChar) / kBaud;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Compares what a master read with the drive's registers; false (and a message) on the first
// difference.
bool Verify(const char* who, const std::vector<Read>& reads, const std::vector<std::uint16_t>& got) {
    // Runs on across the reads, since both masters store their registers back to back in request
    // order. got must hold TotalRegisters(reads) values.
    std::size_t k = 0;
    for (const Read& r : reads)
        for (int i = 0; i < r.count; ++i, ++k)
            if (got[k] != Expected(r.reg + i)) {
                std::fprintf(stderr, "%s: register %d read as 0x%04X, the drive holds 0x%04X\n", who,
                             r.reg + i, got[k], Expected(r.reg + i));
                return false;
            }
    return true;
}

std::size_t TotalRegisters(const std::vector<Read>& reads) {
    std::size_t n = 0;
    for (const Read& r : reads)
        n += static_cast<std::size_t>(r.count);
    return n;
}

// One timed pass of a workload through CQVCOM: blocks through the buffer form of ReadBigData,
// single registers through ReadAddressValue. Empty on a failed or wrong read.
std::optional<double> RunQvcom(CQVCOM& link, const std::vector<Read>& reads) {
    std::vector<std::uint16_t> got(TotalRegisters(reads));
    // Two bytes per register for the largest block; each block read overwrites it, so its values
    // are moved to got before the next request.
    std::vector<unsigned char> buffer(2 * kBlockSize);
    std::size_t k = 0;
    auto start = Clock::now();
    for (const Read& r : reads) {
        const auto reg = static_cast<unsigned short>(r.reg);
        if (r.count == 1) {
            short v = link.ReadAddressValue(kStation, reg);
            // A register holding 0xFFFF also comes back as -1, so the value alone does not prove a
            // failure; the link's error code decides.
            if (v == -1 && link.GetLastErrors() != 0) {
                std::fprintf(stderr, "qvcom: read of register %d failed (error %u)\n", r.reg,
                             link.GetLastErrors());
                return std::nullopt;
            }
            got[k++] = static_cast<std::uint16_t>(v);
        } else {
            short n = link.ReadBigData(kStation, reg, static_cast<unsigned short>(r.count), buffer.data());
            // A block read returns the number of bytes, not registers: 200 for a block of 100. Any
            // other result ends the pass.
            if (n != 2 * r.count) {
                std::fprintf(stderr, "qvcom: block read at register %d failed (%d, error %u)\n", r.reg, n,
                             link.GetLastErrors());
                return std::nullopt;
            }
            for (int i = 0; i < r.count; ++i)
                got[k++] = static_cast<std::uint16_t>((buffer[2 * i] << 8) | buffer[2 * i + 1]);
        }
    }
    // The clock stops before Verify, so the comparison is not charged to the link, while unpacking
    // the bytes is.
    double ms = MsSince(start);
    if (!Verify("qvcom", reads, got))
        return std::nullopt;
    return ms;
}

// The counterpart of RunQvcom: the same reads, the same timed span and the same check, so the two
// times can be compared directly. libmodbus converts the registers to host order itself, so they
// go straight into got at offset k.
std::optional<double> RunLibmodbus(modbus_t* ctx, const std::vector<Read>& reads) {
    std::vector<std::uint16_t> got(TotalRegisters(reads));
    std::size_t k = 0;
    auto start = Clock::now();
    for (const Read& r : reads) {
        if (modbus_read_registers(ctx, r.reg, r.count, got.data() + k) != r.count) {
            std::fprintf(stderr, "libmodbus: read of %d registers at %d failed: %s\n", r.count, r.reg,
                         modbus_strerror(errno));
            return std::nullopt;
        }
        k += static_cast<std::size_t>(r.count);
    }
    double ms = MsSince(start);
    if (!Verify("libmodbus", reads, got))
        return std::nullopt;
    return ms;
}

// Milliseconds, one entry per completed round. Both lists grow together, and only when both
// workloads succeeded.
struct Times {
    std::vector<double> block, single;
};

// Opens the port, runs both workloads once, closes it again (the other master needs the port).
bool RoundQvcom(Times& t) {
    CQVCOM link;
    // 38400 is above the short's maximum of 32767, so the argument arrives as -27136, which has
    // the same 16 bits.
    link.ConfigCom(kComNumber, static_cast<short>(kBaud));
    link.SetReceiveTimeOut(100);
    if (link.OpenCom() != 1) {
        std::fprintf(stderr, "qvcom: COM%d does not open (error %u)\n", kComNumber, link.GetLastErrors());
        return false;
    }
    auto block = RunQvcom(link, BlockReads());
    // Skipped when the blocks failed; the empty result then fails the round.
    auto single = block ? RunQvcom(link, SingleReads()) : std::nullopt;
    // Closed before the results are looked at, so a failed workload also releases the port.
    link.CloseCom();
    if (!block || !single)
        return false;
    t.block.push_back(*block);
    t.single.push_back(*single);
    return true;
}

// Opens the drive's port by its path, where RoundQvcom goes by COM number. The context is freed on
// each way out once it exists, and a failure reports false without adding times.
bool RoundLibmodbus(const std::string& path, Times& t) {
    modbus_t* ctx = modbus_new_rtu(path.c_str(), kBaud, 'N', 8, 1);
    if (!ctx)
        return false;
    if (modbus_set_slave(ctx, kStation) != 0 || modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "libmodbus: %s does not open: %s\n", path.c_str(), modbus_strerror(errno));
        modbus_free(ctx);
        return false;
    }
    auto block = RunLibmodbus(ctx, BlockReads());
    auto single = block ? RunLibmodbus(ctx, SingleReads()) : std::nullopt;
    modbus_close(ctx);
    modbus_free(ctx);
    if (!block || !single)
        return false;
    t.block.push_back(*block);
    t.single.push_back(*single);
    return true;
}

using bench::Median;

// Exit code 2 means the setup failed and 1 that a round failed; otherwise the figures decide.
int Run() {
    sim::DriveSim drive(sim::LineFormat{}, kStation);
    // Must cover each register that the workloads read, as Verify compares with the same formula.
    for (int reg = 0; reg < kBlockTotal; ++reg)
        drive.Registers().Set(static_cast<std::uint16_t>(reg), Expected(reg));
    if (!drive.Start()) {
        std::fprintf(stderr, "the simulated drive does not start\n");
        return 2;
    }

    bench::ScratchDir dir("link-bench");
    if (!bench::UseSimulatedPort(dir, kComNumber, drive.PortPath()))
        return 2;

    Times qv, lm;
    for (int round = 0; round < kRounds; ++round) {
        // Even rounds start with CQVCOM, odd ones with libmodbus. The && skips the second master
        // if the first failed, and the two never hold the port at the same time.
        bool ok = round % 2 == 0 ? RoundQvcom(qv) && RoundLibmodbus(drive.PortPath(), lm)
                                 : RoundLibmodbus(drive.PortPath(), lm) && RoundQvcom(qv);
        if (!ok)
            return 1;
    }
    platform::OverrideExeDir("");

    struct Row {
        const char* name;
        double qvcom, libmodbus, wire, target;
        std::size_t requests;
    };
    // Each median has kRounds entries behind it, since a failed round has already ended the run.
    const Row rows[] = {
        {"block 1024 regs (10x100 + 24)", Median(qv.block), Median(lm.block), WireMs(BlockReads()),
         kBlockTarget, BlockReads().size()},
        {"single 200 x 1 reg", Median(qv.single), Median(lm.single), WireMs(SingleReads()), kSingleTarget,
         SingleReads().size()},
    };

    std::printf("Simulated drive at %d baud 8N1, station %d; medians of %d rounds (ms)\n\n", kBaud, kStation,
                kRounds);
    std::printf("%-30s %9s %10s %9s %11s %16s %15s\n", "workload", "qvcom", "libmodbus", "wire", "qvcom/wire",
                "qvcom/libmodbus", "qvcom extra/req");
    // The last column spreads the time above the wire over the requests, in microseconds: 600 ms
    // for the blocks would give (600 - 570.6) x 1000 / 11, about 2675 us.
    for (const Row& r : rows)
        std::printf("%-30s %9.1f %10.1f %9.1f %11.3f %16.3f %12.0f us\n", r.name, r.qvcom, r.libmodbus,
                    r.wire, r.qvcom / r.wire, r.qvcom / r.libmodbus,
                    1000.0 * (r.qvcom - r.wire) / static_cast<double>(r.requests));

    bench::Figures figures;
    for (const Row& r : rows) {
        figures.AtMost(std::string("link ") + r.name + " / wire", r.qvcom / r.wire, r.target, "x");
        figures.AtMost(std::string("link ") + r.name + " / libmodbus", r.qvcom / r.libmodbus,
                       kLibmodbusTarget, "x");
    }
    return figures.ExitCode();
}

} // namespace

int main() {
    return Run();
}
