// The raw members (bytes as they are, the second frame format) against a scripted peer on a
// pseudo-terminal, and the link's text helpers.
#include "LinkFixture.h"
#include "QVCOMAccess.h"
#include "platform/Dialogs.h"
#include "sim/PseudoTerminal.h"

#include <poll.h>
#include <thread>
#include <unistd.h>

using qvcom::Bytes;
using testutil::ReportCatcher;
using testutil::TempDir;

namespace {

// Answers the first bytes it receives with a scripted reply and keeps what it received.
class ScriptedPeer {
public:
    // An empty reply makes a peer that only listens; tests then answer through Send. If the
    // pseudo-terminal does not open, no thread runs and the destructor has nothing to join.
    explicit ScriptedPeer(Bytes reply) : m_reply(std::move(reply)) {
        if (m_pty.Open())
            m_thread = std::thread([this] { Run(); });
    }
    ~ScriptedPeer() {
        // The flag must be set before the join, or Run would never return. The join comes before
        // the members go, since Run uses the terminal, the lock and the received bytes.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    const std::string& Path() const { return m_pty.Path(); }
    // Writes from the test's own thread, beside Run. A failed ASSERT leaves only this function,
    // not the calling test.
    void Send(const Bytes& bytes) {
        ASSERT_EQ(write(m_pty.Master(), bytes.data(), bytes.size()), (ssize_t)bytes.size());
    }
    // Returns a copy under the lock, because Run may be appending meanwhile.
    Bytes Received() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_received;
    }

private:
    void Run() {
        bool replied = false;
        while (!m_stop) {
            pollfd p{m_pty.Master(), POLLIN, 0};
            // The 10 ms limit lets the loop look at the stop flag while the line is silent.
            if (poll(&p, 1, 10) <= 0)
                continue;
            std::uint8_t buf[256];
            ssize_t n = read(m_pty.Master(), buf, sizeof buf);
            if (n <= 0)
                continue;
            {
                // Stored before the reply goes out, so a test that holds the answer already finds
                // here the bytes that set it off. The inner block frees the lock before that
                // write.
                std::lock_guard<std::mutex> lock(m_lock);
                m_received.insert(m_received.end(), buf, buf + n);
            }
            // Only the first read is answered, even if it holds just part of a request; later
            // bytes are recorded and nothing more.
            if (!replied && !m_reply.empty()) {
                replied = true;
                (void)!write(m_pty.Master(), m_reply.data(), m_reply.size());
            }
        }
    }

    sim::PseudoTerminal m_pty;
    Bytes m_reply;
    std::mutex m_lock;
    Bytes m_received;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

class QVCOMRawIntegration : public testing::Test {
protected:
    // The port must be mapped to the peer's terminal before OpenCom. The peer belongs to the test
    // body, so it is gone by the time TearDown closes the link.
    void Open(ScriptedPeer& peer) {
        testutil::MapComPort(dir, 8, peer.Path());
        link.ConfigCom(8, static_cast<short>(38400));
        link.SetReportHWND(ReportCatcher::Window());
        ASSERT_EQ(link.OpenCom(), 1);
    }
    void TearDown() override {
        link.CloseCom();
        platform::OverrideExeDir("");
    }
    TempDir dir;
    ReportCatcher reports;
    CQVCOM link;
};

TEST_F(QVCOMRawIntegration, BatchWriteKeepsTheAnswerUpToItsLastQuestionMark) {
    ScriptedPeer peer(Text("ok?\r"));
    Open(peer);
    CByteVariant answer = link.BatchWriteData(CByteVariant(Text("AB").data(), 2), 0);
    ASSERT_FALSE(answer.IsEmpty());
    // The carriage return behind the question mark is cut off.
    EXPECT_EQ(answer.Bytes(), Text("ok?"));
    EXPECT_EQ(peer.Received(), Text("AB")); // no station, no CRC
}

TEST_F(QVCOMRawIntegration, BatchWriteWithoutQuestionMarkGivesAnEmptyArray) {
    ScriptedPeer peer(Text("hello"));
    Open(peer);
    // A poll interval above 3000 ms polls every 10 ms: the answer comes back at once.
    auto start = std::chrono::steady_clock::now();
    CByteVariant answer = link.BatchWriteData(CByteVariant(Text("AB").data(), 2), 5000);
    // Two seconds is well below the 5000 ms passed in, so a wait of that full interval would fail
    // here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Not the failure result: a closed port gives a variant that IsEmpty, while this one holds an
    // array of zero bytes.
    EXPECT_FALSE(answer.IsEmpty());
    EXPECT_EQ(answer.GetCount(), 0u);
    EXPECT_TRUE(reports.Take().empty());
}

TEST_F(QVCOMRawIntegration, FreescaleExchangeReturnsTheFirstAnswerAsItCame) {
    ScriptedPeer peer(Text("x?\r"));
    Open(peer);
    CByteVariant answer = link.BatchWriteDataForFreescale(CByteVariant(Text("LONGER REQUEST").data(), 14), 0);
    // Unlike BatchWriteData, this keeps the carriage return after the question mark.
    EXPECT_EQ(answer.Bytes(), Text("x?\r"));
}

TEST_F(QVCOMRawIntegration, SecondFrameFormat) {
    ScriptedPeer peer({});
    Open(peer);
    EXPECT_EQ(link.SendToRoboticArm(3, 0x0102, 0xBEEF), 13u);
    // The peer's thread collects the bytes in its own time, so allow about 200 ms; if they stay
    // short, the comparison below fails.
    for (int i = 0; i < 100 && peer.Received().size() < 13; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(peer.Received(), qvcom::BuildArmFrame(3, 0x0102, 0xBEEF));

    unsigned char out[1024];
    Bytes frame = qvcom::BuildArmFrame(4, 0x10, 0x55AA);
    // The receive takes what arrives within its short window: hand it each frame whole.
    auto deliver = [&](const Bytes& bytes) {
        peer.Send(bytes);
        for (int i = 0; i < 500 && CQVCOMTestAccess::QueuedInput(link) < bytes.size(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    deliver(frame);
    EXPECT_EQ(link.RecvFromRoboticArm(out), 13u);
    EXPECT_EQ(Bytes(out, out + 13), frame);

    Bytes bad = frame;
    // Inverting the last byte alone must turn the frame just accepted into a CRC error.
    bad.back() ^= 0xFF;
    deliver(bad);
    EXPECT_EQ(link.RecvFromRoboticArm(out), 0u);
    EXPECT_EQ(reports.Take(), std::vector<unsigned short>{COM_ERR_CRC});
    EXPECT_EQ(link.GetLastErrors(), 0); // reported, not recorded

    deliver(Text("no preamble"));
    EXPECT_EQ(link.RecvFromRoboticArm(out), 0u);
    // Bytes without a frame start give 0 too, but silently, unlike the damaged frame above.
    EXPECT_TRUE(reports.Take().empty());
}

TEST(QVCOMTextHelpers, HexDigitsAndNumbers) {
    CQVCOM link;
    const std::pair<char, int> digits[] = {{'0', 0},  {'9', 9},    {'A', 10},
                                           {'f', 15}, {'g', 0xFF}, {' ', 0xFF}};
    for (auto [c, v] : digits)
        EXPECT_EQ(static_cast<unsigned char>(CQVCOMTestAccess::ConvertHexChar(link, c)), v) << c;

    // Blanks are skipped even between digits, so "12 34" is 0x1234, or 4660. Eight F digits wrap
    // to -1 as a signed 32-bit value, and text that is no number gives "0", just like a real zero.
    const std::pair<const char*, const char*> numbers[] = {
        {"1A", "26"},       {"  ff  ", "255"}, {"0x10", "16"}, {"12 34", "4660"},
        {"FFFFFFFF", "-1"}, {"", "0"},         {"zz", "0"}};
    for (auto [in, out] : numbers)
        EXPECT_EQ(CQVCOMTestAccess::HexToDec(link, in), out) << in;
}

TEST(QVCOMTextHelpers, HexTextToFrame) {
    CQVCOM link;
    CByteArray out;
    // Six pairs become six bytes, and the two CRC bytes added behind them make 8.
    EXPECT_EQ(CQVCOMTestAccess::StringToHex(link, "01 03 00 00 00 01", out), 8);
    EXPECT_EQ(out, qvcom::BuildReadRequest(1, 0, 1));
    // The link's pointer is the caller's own storage, so it goes stale once that array is
    // reallocated or destroyed.
    EXPECT_EQ(CQVCOMTestAccess::HexBuffer(link), out.data());

    // A lone last digit is dropped; blanks between pairs are skipped.
    EXPECT_EQ(CQVCOMTestAccess::StringToHex(link, "  0103000000010", out), 8);
    // Thirteen digits give the same six pairs and one spare 0, so the frame is unchanged.
    EXPECT_EQ(out, qvcom::BuildReadRequest(1, 0, 1));

    std::vector<std::string> shown;
    auto previous = platform::SetMessageBoxHandler(
        [&](HWND, const std::string& text, const std::string&, UINT type, LANGID) {
            EXPECT_EQ(type & MB_ICONERROR, MB_ICONERROR);
            shown.push_back(text);
            return IDOK;
        });
    EXPECT_EQ(CQVCOMTestAccess::StringToHex(link, "01 0G", out), -1);
    EXPECT_EQ(CQVCOMTestAccess::StringToHex(link, "0 1", out), -1); // a blank inside a pair
    // The handler refers to the local list, so it is put back before the ASSERT below, which could
    // leave the test early.
    platform::SetMessageBoxHandler(previous);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "输入字符超出16进制范围，无法按16进制正常发送");
}

} // namespace
