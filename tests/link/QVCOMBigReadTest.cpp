// Block reads of whole frames past the standard block size (the second series' sample FIFO of
// 200 and 400 registers), and closing the port while another thread is in a transaction.
#include "LinkFixture.h"
#include "brellix/ZelRegisters.h"
#include "sim/ZelDrive.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

using qvcom::Bytes;
using sim::Fault;
using testutil::SimLinkTest;
using namespace std::chrono_literals;

namespace {

using Codes = std::vector<unsigned short>;

class QVCOMBigReadIntegration : public SimLinkTest {
protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        link.SetReceiveTimeOut(500); // as brellix sets it: an 805-byte answer takes 210 ms at 38400
        for (int k = 0; k < 400; ++k)
            drive.Registers().Set(static_cast<std::uint16_t>(ZEL_REG_SAMPLING + k), Word(k));
        // The peek value answers the register its address names.
        drive.Registers().Set(0x0300, 0x55);
        drive.Registers().Set(ZEL_REG_PEEK_ADDRESS, 0x0300);
    }
    static std::uint16_t Word(int k) { return static_cast<std::uint16_t>(k * 0x0101 + 0x8000); }

    sim::ZelDrive zel{drive};
};

TEST_F(QVCOMBigReadIntegration, WholeFramesOf200And400Registers) {
    for (unsigned short n : {200, 400}) {
        SCOPED_TRACE(n);
        CByteVariant frame = link.ReadBigData(kStation, ZEL_REG_SAMPLING, n);
        ASSERT_FALSE(frame.IsEmpty());
        ASSERT_EQ(frame.GetCount(), 2u * n + 5);
        EXPECT_EQ(frame[0], kStation);
        EXPECT_EQ(frame[1], 0x03);
        EXPECT_EQ(frame[2], static_cast<unsigned char>(2 * n)); // 144 and 32
        for (int k = 0; k < n; ++k)
            ASSERT_EQ((frame[3 + 2 * k] << 8) | frame[4 + 2 * k], Word(k)) << k;
        EXPECT_TRUE(qvcom::CrcMatches(frame.Bytes()));
        EXPECT_EQ(drive.LastRequest(), qvcom::BuildReadRequest(kStation, ZEL_REG_SAMPLING, n));
        EXPECT_EQ(link.GetLastErrors(), 0);
    }
    EXPECT_EQ(drive.RequestCount(), 2u);
    EXPECT_TRUE(reports.Take().empty());
}

// Station, function, length and CRC decide; a short answer is retried without a report, a frame of
// another length or zero bytes behind the frame fail the CRC test, an exception answer fails as no
// answer with its code kept.
TEST_F(QVCOMBigReadIntegration, OnlyAWholeFrameOfTheAskedLengthIsTaken) {
    struct Row {
        const char* what;
        unsigned short count;
        std::function<void()> spoil; // the drive's next answers
        bool taken;
        Codes reports;
        std::size_t requests;
    } rows[] = {
        {"short three times", 400, [&] { drive.InjectFault(Fault::ShortAnswer, 3, 1); }, false, {}, 3},
        {"short, then whole", 400, [&] { drive.InjectFault(Fault::ShortAnswer, 1, 1); }, true, {}, 2},
        {"silent, then whole", 200, [&] { drive.InjectFault(Fault::NoAnswer, 1); }, true, {}, 2},
        {"stray bytes before it", 400, [&] { drive.InjectStrayFrame(2, 0, 1); }, true, {}, 1},
        {"two bytes longer", 200, [&] { drive.InjectStrayFrame(0, 2, 3); }, false, Codes(3, COM_ERR_CRC), 3},
        {"zero bytes behind it", 400, [&] { drive.InjectFault(Fault::ZeroTail, 3, 2); }, false,
         Codes(3, COM_ERR_CRC), 3},
        {"wrong CRC, then whole", 400, [&] { drive.InjectFault(Fault::BadCrc, 1); }, true, Codes{COM_ERR_CRC},
         2},
        // A read of no register is answered with exception 03: five bytes, as long as the frame
        // asked, yet no frame of the answer.
        {"exception answer", 0, [] {}, false, Codes(3, COM_ERR_NO_ANSWER), 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::size_t before = drive.RequestCount();
        r.spoil();
        CByteVariant frame = link.ReadBigData(kStation, ZEL_REG_SAMPLING, r.count);
        EXPECT_EQ(!frame.IsEmpty(), r.taken);
        if (r.taken) {
            ASSERT_EQ(frame.GetCount(), 2u * r.count + 5);
            EXPECT_EQ(frame[0], kStation);
            EXPECT_EQ((frame[3] << 8) | frame[4], Word(0));
            EXPECT_TRUE(qvcom::CrcMatches(frame.Bytes()));
        }
        EXPECT_EQ(reports.Take(), r.reports);
        EXPECT_EQ(link.GetLastErrors(), r.taken || r.reports.empty() ? 0 : r.reports.back());
        EXPECT_EQ(link.GetLastException(), r.count == 0 ? 3 : 0);
        EXPECT_EQ(drive.RequestCount() - before, r.requests);
        drive.ClearFaults();
    }
}

// Waits until the drive has taken more than `count` requests off the line.
bool RequestArrives(sim::DriveSim& drive, std::size_t count) {
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (drive.RequestCount() <= count && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    return drive.RequestCount() > count;
}

// The port closes only when the transaction in flight is over: its answer arrives whole, and a
// transaction that keeps failing makes no further attempt once the close was asked for, also not
// on a port opened right after the close.
TEST_F(QVCOMBigReadIntegration, CloseWaitsForTheTransactionInFlight) {
    // The 805-byte answer is on the wire for 210 ms when the close comes.
    auto reader =
        std::async(std::launch::async, [&] { return link.ReadBigData(kStation, ZEL_REG_SAMPLING, 400); });
    ASSERT_TRUE(RequestArrives(drive, 0));
    EXPECT_EQ(link.CloseCom(), 1);
    EXPECT_EQ(link.GetConnectStatus(), 0);
    CByteVariant frame = reader.get();
    ASSERT_EQ(frame.GetCount(), 805u);
    EXPECT_EQ((frame[801] << 8) | frame[802], Word(399));
    // Nothing starts on the closed port.
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_PEEK_VALUE), -1);
    EXPECT_EQ(link.GetLastErrors(), COM_ERR_NOT_OPEN);

    ASSERT_EQ(link.OpenCom(), 1);
    drive.InjectFault(Fault::NoAnswer, 3);
    const std::size_t before = drive.RequestCount();
    auto prober =
        std::async(std::launch::async, [&] { return link.ReadAddressValue(kStation, ZEL_REG_PEEK_VALUE); });
    ASSERT_TRUE(RequestArrives(drive, before));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.CloseCom(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s); // one window, not three
    ASSERT_EQ(link.OpenCom(), 1);
    EXPECT_EQ(prober.get(), -1);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(drive.RequestCount() - before, 1u);
    drive.ClearFaults();
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_PEEK_VALUE), 0x55);
}

} // namespace
