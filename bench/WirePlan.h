#pragma once
// What a piece of work needs on the line by its plan, and what the simulated drive was really sent
// and answered meanwhile. A ratio to the wire time of the bytes the drive saw cannot see repeated or
// needless requests (they enlarge both sides); comparing the requests and bytes with the plan can.
#include "Figures.h"
#include "SimPortBench.h"
#include "core/DriveRegisters.h"
#include "sim/DriveSim.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Requests and the bytes of the requests and of their answers.
struct Traffic {
    std::uint64_t requests = 0;
    std::uint64_t bytes = 0;

    Traffic& operator+=(const Traffic& other) {
        requests += other.requests;
        bytes += other.bytes;
        return *this;
    }
    double WireMs(int baud = 38400) const { return bench::WireMs(static_cast<double>(bytes), baud); }
    std::string Text() const { return std::to_string(requests) + " req, " + std::to_string(bytes) + " B"; }
};

// The exchanges a piece of work is planned to make, each with its answer, in Modbus RTU frames.
struct WirePlan : Traffic {
    // Reads of `registers` registers (function 0x03): 8 bytes out, 5 + 2n back.
    WirePlan& Read(int registers, int times = 1) { return Add(times, 8 + 5 + 2 * registers); }
    // 32-bit reads (one register of a pair that answers with both): 8 bytes out, 9 back.
    WirePlan& Read32(int times = 1) { return Add(times, 8 + 9); }
    // 16-bit writes (function 0x06): 8 bytes out, their echo back.
    WirePlan& Write(int times = 1) { return Add(times, 8 + 8); }
    // 32-bit writes (function 0x06 with four data bytes): 10 bytes out, their echo back.
    WirePlan& Write32(int times = 1) { return Add(times, 10 + 10); }
    // Block writes of `registers` registers (function 0x10): 9 + 2n bytes out, 8 back.
    WirePlan& WriteBlock(int registers, int times = 1) { return Add(times, 9 + 2 * registers + 8); }
    WirePlan& Add(const WirePlan& other) {
        *this += other;
        return *this;
    }

private:
    WirePlan& Add(int times, int frameBytes) {
        requests += static_cast<std::uint64_t>(times);
        bytes += static_cast<std::uint64_t>(times) * static_cast<std::uint64_t>(frameBytes);
        return *this;
    }
};

// A poll that runs beside the work under test: the registers it reads (a read that starts at one of
// them is the poll's) and what it sends every `periodMs`.
struct Poll {
    std::vector<std::uint16_t> registers;
    double periodMs = 0;
    WirePlan perTick;

    bool Sends(const sim::Bytes& request) const {
        if (request.size() != 8 || request[1] != 0x03)
            return false;
        const auto reg = static_cast<std::uint16_t>((request[2] << 8) | request[3]);
        return std::find(registers.begin(), registers.end(), reg) != registers.end();
    }
    // What it may send over `ms`: a tick at the start and one every period.
    WirePlan Over(double ms) const {
        WirePlan plan;
        if (periodMs > 0)
            for (int tick = 0; tick <= static_cast<int>(ms / periodMs); ++tick)
                plan.Add(perTick);
        return plan;
    }
};

// The main window's status poll: the status word and the alarm code every 200 ms.
inline Poll StatusPoll() {
    return {{REG_STATUS_WORD, REG_ALARM_CODE}, 200, WirePlan{}.Read(1).Read32()};
}

// Counts the exchanges of a simulated drive from its making to its end: those of the work under test,
// and apart from them those of `poll`, running beside it. With QV_BENCH_TRACE set in the environment
// it prints each exchange.
class LineTally {
public:
    explicit LineTally(sim::DriveSim& drive, Poll poll = {}) : m_drive(drive), m_poll(std::move(poll)) {
        m_drive.SetExchangeObserver([this](const sim::Bytes& request, const sim::Bytes& answer) {
            const bool polled = m_poll.Sends(request);
            if (m_trace)
                std::fprintf(stderr, "%s: function %02X register %04X count %d, %zu + %zu bytes\n",
                             polled ? "poll" : "work", request[1], (request[2] << 8) | request[3],
                             (request[4] << 8) | request[5], request.size(), answer.size());
            (polled ? m_pollRequests : m_workRequests) += 1;
            (polled ? m_pollBytes : m_workBytes) += request.size() + answer.size();
        });
    }
    ~LineTally() { m_drive.SetExchangeObserver(nullptr); }
    LineTally(const LineTally&) = delete;
    LineTally& operator=(const LineTally&) = delete;

    struct Seen {
        Traffic work, polls;
        WirePlan pollPlan; // what the poll may send in that time
    };
    // What was seen since the making or the last Take, and counting afresh.
    Seen Take() {
        const auto now = Clock::now();
        Seen s;
        s.work = {m_workRequests.exchange(0), m_workBytes.exchange(0)};
        s.polls = {m_pollRequests.exchange(0), m_pollBytes.exchange(0)};
        s.pollPlan = m_poll.Over(Ms(now - m_since));
        m_since = now;
        return s;
    }

private:
    sim::DriveSim& m_drive;
    const Poll m_poll;
    const bool m_trace = std::getenv("QV_BENCH_TRACE") != nullptr; // every exchange on standard error
    Clock::time_point m_since = Clock::now();
    std::atomic<std::uint64_t> m_workRequests{0}, m_workBytes{0}, m_pollRequests{0}, m_pollBytes{0};
};

inline bool Exceeds(const Traffic& sent, const Traffic& plan) {
    return sent.requests > plan.requests || sent.bytes > plan.bytes;
}

// The figure "what `what` sent", met when neither its requests nor its bytes exceed the plan.
inline bool CheckPlan(Figures& figures, const std::string& what, const Traffic& sent, const Traffic& plan) {
    return figures.Row(what + ": sent", sent.Text(), "<= " + plan.Text(), !Exceeds(sent, plan));
}

// Rounds of one piece of work: each round's time against the wire time of its plan and of the polls
// seen beside it, and the most any round sent.
class PlannedRuns {
public:
    explicit PlannedRuns(const WirePlan& plan, int baud = 38400) : m_plan(plan), m_baud(baud) {}
    // Reads of the work's own that the drive cannot tell from the poll's (the same registers): the tally
    // counts them with the poll, and they are allowed beside it.
    PlannedRuns& WithReadsLikeThePoll(const WirePlan& reads) {
        m_likePoll = reads;
        return *this;
    }

    // One round that took `ms` while the drive saw `seen`; its ratio (the wire time of the plan and of
    // the poll's requests seen).
    double Add(double ms, const LineTally::Seen& seen) {
        const double wire = bench::WireMs(static_cast<double>(m_plan.bytes + seen.polls.bytes), m_baud);
        m_ratios.push_back(ms / wire);
        m_times.push_back(ms);
        m_most.requests = std::max(m_most.requests, seen.work.requests);
        m_most.bytes = std::max(m_most.bytes, seen.work.bytes);
        if (Exceeds(seen.polls, WirePlan(seen.pollPlan).Add(m_likePoll)))
            m_pollsOver = seen.polls;
        return m_ratios.back();
    }
    // Runs `work` as one round, counted by `tally`; its time in ms.
    template <typename Work> double Time(LineTally& tally, Work&& work) {
        tally.Take();
        const auto start = Clock::now();
        work();
        const double ms = Ms(Clock::now() - start);
        Add(ms, tally.Take());
        return ms;
    }
    double MedianRatio() const { return Median(m_ratios); }
    double MedianMs() const { return Median(m_times); }
    const WirePlan& Plan() const { return m_plan; }

    // The rows: the median ratio against `target`, then those of ReportSent.
    bool Report(Figures& figures, const std::string& what, double target) const {
        const bool met = figures.AtMost(what + " / wire", MedianRatio(), target, "x");
        return ReportSent(figures, what) && met;
    }
    // The row of what the work sent against its plan (the most of any round) and, when the poll beside
    // it sent more than once a period in some round, a row that says so.
    bool ReportSent(Figures& figures, const std::string& what) const {
        bool met = CheckPlan(figures, what, m_most, m_plan);
        if (m_pollsOver.requests)
            met =
                figures.Row(what + ": poll beside it sent", m_pollsOver.Text(), "one poll a period", false) &&
                met;
        return met;
    }

private:
    WirePlan m_plan, m_likePoll;
    int m_baud;
    std::vector<double> m_ratios, m_times;
    Traffic m_most, m_pollsOver; // per field, the most of any round
};

} // namespace bench
