// The drive's answers to every member of the link, over a pseudo-terminal.
//
// Input: byte 0 picks the member (low four bits, modulo the number of members), the register count
// of the block members (bits 4..6: 1..8) and what the drive answers to the later attempts of a
// transaction (bit 7 clear: a right answer, so that a failed first attempt costs little; set: the
// same bytes again). The rest is the drive's answer to the first request.
//
// Property: a member either fails, or returns what the data bytes of an answer the drive sent
// hold: a frame that begins the answer, or begins at a (station, function) pair where the member
// resynchronises, is at least as long as the member expects and ends in its CRC. A failure records
// an error code. Every request the drive receives is a whole frame with its CRC.
#include "FuzzCheck.h"
#include "link/ModbusFrame.h"
#include "link/QVCOM.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "sim/PseudoTerminal.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace {

using qvcom::Bytes;

constexpr unsigned char kStation = 1;
constexpr int kCom = 9;
constexpr unsigned short kRegister = 0x0120;
constexpr std::size_t kMaxAnswer = 1100; // beyond the link's receive buffer of 1024 bytes

// The drive's side of a pseudo-terminal whose other side the link opens by name.
struct Terminal {
    sim::PseudoTerminal pty;
    int master = -1;
    std::string path;

    bool Open() {
        if (!pty.Open())
            return false;
        master = pty.Master();
        path = pty.Path();
        return true;
    }

    void WriteAll(const Bytes& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return;
            pollfd p{master, POLLOUT, 0};
            if (poll(&p, 1, 100) <= 0)
                return;
        }
    }

    // Drops what the link sent and what it did not read, so that every input starts clean.
    void Clear() const {
        unsigned char buffer[4096];
        while (read(master, buffer, sizeof buffer) > 0) {
        }
        pty.DropUnreadInput();
    }
};

// The simulated drive of one input: reads requests of a known length and answers each one.
class Drive {
public:
    Drive(const Terminal& terminal, std::size_t requestLength, Bytes first, Bytes later)
        : m_terminal(terminal), m_requestLength(requestLength), m_first(std::move(first)),
          m_later(std::move(later)), m_thread([this] { Serve(); }) {}
    ~Drive() { Stop(); }

    void Stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    // After Stop: what the drive received and what it answered.
    std::vector<Bytes> requests, answers;

private:
    void Serve() {
        Bytes pending;
        unsigned char buffer[512];
        while (!m_stop) {
            pollfd p{m_terminal.master, POLLIN, 0};
            if (poll(&p, 1, 1) <= 0)
                continue;
            ssize_t n = read(m_terminal.master, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            pending.insert(pending.end(), buffer, buffer + n);
            while (pending.size() >= m_requestLength) {
                requests.emplace_back(pending.begin(), pending.begin() + static_cast<long>(m_requestLength));
                pending.erase(pending.begin(), pending.begin() + static_cast<long>(m_requestLength));
                const Bytes& answer = answers.empty() ? m_first : m_later;
                answers.push_back(answer);
                m_terminal.WriteAll(answer);
            }
        }
        if (!pending.empty())
            requests.push_back(pending);
    }

    const Terminal& m_terminal;
    std::size_t m_requestLength;
    Bytes m_first, m_later;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

Bytes WithCrc(Bytes frame) {
    qvcom::AppendCrc(frame);
    return frame;
}

// What a member expects of its answer.
struct Expect {
    std::size_t length; // the member's expected answer length: shorter frames are never taken
    int function;       // the function code it resynchronises on, -1 for none
};

// Whether an answer holds a frame that the member may take: it begins at 0 or (with
// resynchronisation) at a (station, function) pair, is at least `minimum` bytes long and ends in
// the CRC of the bytes before it; `matches` decides on the frame's bytes.
bool HoldsFrame(const Bytes& answer, int function, std::size_t minimum,
                const std::function<bool(const unsigned char*, std::size_t)>& matches) {
    for (std::size_t p = 0; p < answer.size(); ++p) {
        const bool start = p == 0 || (function >= 0 && p + 1 < answer.size() && answer[p] == kStation &&
                                      answer[p + 1] == static_cast<unsigned char>(function));
        if (!start)
            continue;
        std::uint16_t crc = 0xFFFF; // of answer[p, q - 2), carried along as q grows
        for (std::size_t q = p + 2; q <= answer.size(); ++q) {
            if (q >= p + 3) {
                crc ^= answer[q - 3];
                for (int bit = 0; bit < 8; ++bit)
                    crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                                    : static_cast<std::uint16_t>(crc >> 1);
            }
            if (q - p < std::max<std::size_t>(minimum, 3))
                continue;
            if (answer[q - 2] == (crc & 0xFF) && answer[q - 1] == (crc >> 8) && matches(&answer[p], q - p))
                return true;
        }
    }
    return false;
}

// One of the answers holds the frame; or, when an answer came too late for its attempt and ran
// into the next one, the answers one after the other do.
bool AnyHolds(const std::vector<Bytes>& answers, int function, std::size_t minimum,
              const std::function<bool(const unsigned char*, std::size_t)>& matches) {
    Bytes all;
    for (const Bytes& a : answers) {
        if (HoldsFrame(a, function, minimum, matches))
            return true;
        all.insert(all.end(), a.begin(), a.end());
    }
    return answers.size() > 1 && HoldsFrame(all, function, minimum, matches);
}

std::string Describe(const char* member, const std::vector<Bytes>& answers, const std::string& result) {
    std::string text = std::string(member) + " returned " + result + "; the drive answered:";
    for (const Bytes& a : answers)
        text += "\n  [" + fuzz::Hex(a.data(), a.size()) + "]";
    return text;
}

// The requests a Modbus member sends are whole frames of the station with their CRC.
void CheckRequests(const char* member, const std::vector<Bytes>& requests) {
    for (const Bytes& r : requests)
        FUZZ_CHECK(r.size() >= 4 && r[0] == kStation && qvcom::CrcMatches(r),
                   std::string(member) + " sent [" + fuzz::Hex(r.data(), r.size()) + "]");
}

void CheckFailureRecorded(const char* member, CQVCOM& link, bool silentAllowed) {
    const unsigned short error = link.GetLastErrors();
    FUZZ_CHECK(error == COM_ERR_CRC || error == COM_ERR_NO_ANSWER || (silentAllowed && error == 0),
               std::string(member) + " failed with error " + std::to_string(error));
}

struct Fixture {
    testutil::TempDir dir;
    Terminal terminal;
    CQVCOM link;

    Fixture() {
        if (!terminal.Open())
            fuzz::Fail(__FILE__, __LINE__, "pseudo-terminal", "none could be made");
        platform::OverrideExeDir(dir.Path());
        std::filesystem::create_directories(dir / "Init");
        platform::WriteProfileString("SerialPorts", "COM" + std::to_string(kCom), terminal.path,
                                     platform::GetSettingsFilePath());
        link.ConfigCom(static_cast<unsigned char>(kCom), static_cast<short>(38400));
        link.SetReceiveTimeOut(5); // the shortest window the link allows
        if (link.OpenCom() != 1)
            fuzz::Fail(__FILE__, __LINE__, "OpenCom", terminal.path);
    }
};

Fixture* g_fixture = nullptr;

// Runs one Modbus member whose requests are `requestLength` bytes long.
template <typename Call>
void Exchange(std::size_t requestLength, const Bytes& answer, const Bytes& good, bool repeat, Call call,
              std::vector<Bytes>& requests, std::vector<Bytes>& answers) {
    Drive drive(g_fixture->terminal, requestLength, answer, repeat ? answer : good);
    call();
    drive.Stop();
    requests = std::move(drive.requests);
    answers = std::move(drive.answers);
}

// A fixed-size member with a numeric result: the value is -1, or the bytes at `at` of a frame.
template <typename Call>
void RunValueMember(const char* member, std::size_t requestLength, Expect expect, std::size_t at,
                    std::size_t size, const Bytes& answer, const Bytes& good, bool repeat, Call call) {
    CQVCOM& link = g_fixture->link;
    std::vector<Bytes> requests, answers;
    long long result = 0;
    Exchange(
        requestLength, answer, good, repeat, [&] { result = call(link); }, requests, answers);
    CheckRequests(member, requests);
    if (result == -1) {
        // -1 is also the value of a register holding all ones.
        if (!AnyHolds(answers, expect.function, expect.length,
                      [&](const unsigned char*, std::size_t) { return true; }))
            CheckFailureRecorded(member, link, false);
        return;
    }
    const std::uint32_t value = static_cast<std::uint32_t>(result) & (size == 2 ? 0xFFFFu : 0xFFFFFFFFu);
    const bool held =
        AnyHolds(answers, expect.function, expect.length, [&](const unsigned char* f, std::size_t) {
            return (size == 2 ? qvcom::GetBE16(f + at) : qvcom::GetBE32(f + at)) == value;
        });
    FUZZ_CHECK(held, Describe(member, answers, std::to_string(result)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_fixture = new Fixture; // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    constexpr int kMembers = 14;
    const int member = (data[0] & 0x0F) % kMembers;
    const unsigned short n = static_cast<unsigned short>(1 + ((data[0] >> 4) & 7));
    const bool repeat = (data[0] & 0x80) != 0;
    const Bytes answer(data + 1, data + std::min(size, kMaxAnswer + 1));

    Fixture& fx = *g_fixture;
    CQVCOM& link = fx.link;
    fx.terminal.Clear();
    // Each input meets a line opened afresh: no answer awaited from an earlier input's requests.
    link.CloseCom();
    if (link.OpenCom() != 1)
        fuzz::Fail(__FILE__, __LINE__, "OpenCom", fx.terminal.path);

    // Right answers for the later attempts.
    const Bytes read16 = WithCrc({kStation, 0x03, 0x02, 0x5A, 0xA5});
    const Bytes read32 = WithCrc({kStation, 0x03, 0x04, 0x5A, 0xA5, 0xC3, 0x3C});
    Bytes block(2 * std::size_t{n}, 0x5A);
    Bytes readBlock = {kStation, 0x03, static_cast<unsigned char>(2 * n)};
    readBlock.insert(readBlock.end(), block.begin(), block.end());
    readBlock = WithCrc(readBlock);
    const Bytes write16 = qvcom::BuildWriteRequest16(kStation, kRegister, 0x1234);
    const Bytes write32 = qvcom::BuildWriteRequest32(kStation, kRegister, 0x12345678);
    const Bytes writeBlock =
        WithCrc({kStation, 0x10, kRegister >> 8, kRegister & 0xFF, 0, static_cast<unsigned char>(n)});
    const Bytes writeCmd =
        WithCrc({kStation, 0x20, kRegister >> 8, kRegister & 0xFF, 0, static_cast<unsigned char>(n)});
    Bytes cmdAnswer = {kStation, 0x20, 0x0F};
    cmdAnswer.resize(18, 0x5A);
    cmdAnswer = WithCrc(cmdAnswer);

    switch (member) {
    case 0:
        RunValueMember("ReadAddressValue", 8, {7, 0x03}, 3, 2, answer, read16, repeat,
                       [](CQVCOM& l) { return l.ReadAddressValue(kStation, kRegister); });
        break;
    case 1:
        RunValueMember("FindDrive", 8, {7, 0x03}, 3, 2, answer, read16, repeat,
                       [](CQVCOM& l) { return l.FindDrive(kStation, kRegister); });
        break;
    case 2:
        RunValueMember("ReadAddressValue32Bit", 8, {9, 0x03}, 3, 4, answer, read32, repeat,
                       [](CQVCOM& l) { return l.ReadAddressValue32Bit(kStation, kRegister); });
        break;
    case 3:
        RunValueMember("WriteAddressValue", 8, {8, 0x06}, 4, 2, answer, write16, repeat,
                       [](CQVCOM& l) { return l.WriteAddressValue(kStation, kRegister, 0x1234); });
        break;
    case 4:
        RunValueMember("WriteAddressValue32Bit", 10, {10, 0x06}, 4, 4, answer, write32, repeat,
                       [](CQVCOM& l) { return l.WriteAddressValue32Bit(kStation, kRegister, 0x12345678); });
        break;
    case 5: {
        // The whole frame from its start: a part of an answer that ends in its CRC.
        std::vector<Bytes> requests, answers;
        CByteVariant result;
        Exchange(
            8, answer, readBlock, repeat, [&] { result = link.ReadBigData(kStation, kRegister, n); },
            requests, answers);
        CheckRequests("ReadBigData", requests);
        if (result.IsEmpty()) {
            CheckFailureRecorded("ReadBigData", link, true);
            break;
        }
        const Bytes& got = result.Bytes();
        const bool held = AnyHolds(answers, 0x03, 7, [&](const unsigned char* f, std::size_t length) {
            return length == got.size() && std::memcmp(f, got.data(), length) == 0;
        });
        FUZZ_CHECK(held, Describe("ReadBigData", answers, "[" + fuzz::Hex(got.data(), got.size()) + "]"));
        // A frame of the asked length, from the station asked, with the function asked.
        FUZZ_CHECK(got.size() == 2 * std::size_t{n} + 5 && got[0] == kStation && got[1] == 0x03,
                   Describe("ReadBigData", answers, "[" + fuzz::Hex(got.data(), got.size()) + "]"));
        break;
    }
    case 6: {
        // Into the caller's buffer of exactly 2n bytes: only a frame of exactly the asked size.
        std::vector<Bytes> requests, answers;
        const std::size_t bytes = 2 * std::size_t{n};
        auto out = std::make_unique<unsigned char[]>(bytes);
        short result = 0;
        Exchange(
            8, answer, readBlock, repeat,
            [&] { result = link.ReadBigData(kStation, kRegister, n, out.get()); }, requests, answers);
        CheckRequests("ReadBigData(buffer)", requests);
        FUZZ_CHECK(result == -1 || result == static_cast<short>(bytes),
                   Describe("ReadBigData(buffer)", answers, std::to_string(result)));
        if (result == -1) {
            CheckFailureRecorded("ReadBigData(buffer)", link, false);
            break;
        }
        const bool held = AnyHolds(answers, 0x03, bytes + 5, [&](const unsigned char* f, std::size_t length) {
            return length == bytes + 5 && f[0] == kStation && f[1] == 0x03 && f[2] == bytes &&
                   std::memcmp(f + 3, out.get(), bytes) == 0;
        });
        FUZZ_CHECK(held, Describe("ReadBigData(buffer)", answers, "[" + fuzz::Hex(out.get(), bytes) + "]"));
        break;
    }
    case 7:
        RunValueMember(
            "WriteBigData(VARIANT)", 2 * std::size_t{n} + 9, {8, 0x10}, 4, 2, answer, writeBlock, repeat,
            [&](CQVCOM& l) { return l.WriteBigData(kStation, kRegister, n, CByteVariant(block)); });
        break;
    case 8:
        RunValueMember("WriteBigData(buffer)", 2 * std::size_t{n} + 9, {8, 0x10}, 4, 2, answer, writeBlock,
                       repeat, [&](CQVCOM& l) {
                           Bytes copy = block;
                           return l.WriteBigData(kStation, kRegister, copy.data(), n);
                       });
        break;
    case 9:
        RunValueMember("WriteCmdBuffer", 2 * std::size_t{n} + 8, {8, -1}, 4, 2, answer, writeCmd, repeat,
                       [&](CQVCOM& l) {
                           Bytes copy = block;
                           return l.WriteCmdBuffer(kStation, kRegister, copy.data(), n);
                       });
        break;
    case 10: {
        // At most 20 bytes of a frame that ends in its CRC, into a buffer of 20 bytes.
        std::vector<Bytes> requests, answers;
        auto out = std::make_unique<unsigned char[]>(20);
        short result = 0;
        Exchange(
            10, answer, cmdAnswer, repeat,
            [&] { result = link.RecvCmdBuffer(kStation, kRegister, 0x0102, 0x0304, out.get()); }, requests,
            answers);
        CheckRequests("RecvCmdBuffer", requests);
        FUZZ_CHECK(result >= 0 && result <= 20, Describe("RecvCmdBuffer", answers, std::to_string(result)));
        if (result == 0) {
            CheckFailureRecorded("RecvCmdBuffer", link, false);
            break;
        }
        const bool held = AnyHolds(answers, 0x20, 7, [&](const unsigned char* f, std::size_t length) {
            return std::min<std::size_t>(length, 20) == static_cast<std::size_t>(result) &&
                   std::memcmp(f, out.get(), static_cast<std::size_t>(result)) == 0;
        });
        FUZZ_CHECK(held, Describe("RecvCmdBuffer", answers,
                                  "[" + fuzz::Hex(out.get(), static_cast<std::size_t>(result)) + "]"));
        break;
    }
    case 11:
    case 12: {
        // The raw exchanges: a request one byte shorter than the answer, so that the collecting
        // ends when the whole answer is there.
        if (answer.size() < 2)
            break;
        const bool first = member == 12;
        const Bytes request(answer.size() - 1, 'A');
        std::vector<Bytes> requests, answers;
        CByteVariant result;
        Exchange(
            request.size(), answer, answer, true,
            [&] {
                result = first ? link.BatchWriteDataForFreescale(CByteVariant(request), 1)
                               : link.BatchWriteData(CByteVariant(request), 1);
            },
            requests, answers);
        const char* name = first ? "BatchWriteDataForFreescale" : "BatchWriteData";
        FUZZ_CHECK(requests.size() == 1 && requests[0] == request,
                   std::string(name) + ": request not sent as given");
        const Bytes& got = result.Bytes();
        const std::string shown = "[" + fuzz::Hex(got.data(), got.size()) + "]";
        FUZZ_CHECK(got.size() <= answer.size() && std::equal(got.begin(), got.end(), answer.begin()),
                   Describe(name, answers, shown));
        if (first) {
            FUZZ_CHECK(!got.empty(), Describe(name, answers, shown));
        } else {
            // Up to and including the answer's last '?'; nothing when it holds none.
            std::size_t end = answer.size();
            while (end > 0 && answer[end - 1] != '?')
                --end;
            FUZZ_CHECK(got.size() == end, Describe(name, answers, shown));
        }
        break;
    }
    case 13: {
        // The second frame format, received without a request.
        const Bytes sent(answer.begin(),
                         answer.begin() + static_cast<long>(std::min<std::size_t>(answer.size(), 1024)));
        fx.terminal.WriteAll(sent);
        auto out = std::make_unique<unsigned char[]>(1024);
        const unsigned long result = link.RecvFromRoboticArm(out.get());
        const std::string shown = "RecvFromRoboticArm returned " + std::to_string(result) + " for [" +
                                  fuzz::Hex(sent.data(), sent.size()) + "]";
        FUZZ_CHECK(result <= sent.size() && (result == 0 || std::memcmp(out.get(), sent.data(), result) == 0),
                   shown);
        if (result > 0) {
            const unsigned char* f = out.get();
            FUZZ_CHECK(result >= 11 && f[0] == 0xFF && f[1] == 0xFF && f[2] == 0xFF && f[3] == 0xFF, shown);
            const std::size_t length = qvcom::GetBE16(f + 7);
            FUZZ_CHECK(10 + length < result, shown);
            const std::uint16_t crc = qvcom::Crc16Modbus(f, result - 2);
            FUZZ_CHECK(f[9 + length] == (crc & 0xFF) && f[10 + length] == (crc >> 8), shown);
        }
        break;
    }
    }
    return 0;
}
