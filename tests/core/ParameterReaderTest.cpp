// Reading the drive's parameters into the table, and the port lists of the serial reconnect.
#include "core/ParameterReader.h"
#include "ArbiterFixture.h"
#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "core/ParameterTable.h"
#include "core/SerialPortList.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Runs a whole reading of the drive's parameters against a simulated drive and checks what reaches
// the global parameter table. The fixture connects the global arbiter to the simulator and
// collects the progress messages sent to the made-up window handle below. A test sets the drive's
// registers or faults first, then ReadAll starts the reader and waits for its end, so table and
// progress are examined only once the reader has stopped. The last test covers the listing of
// serial ports without the reader.
HWND Window() {
    return reinterpret_cast<HWND>(0x5EAD);
}

class ParameterReaderIntegration : public testing::Test {
protected:
    void SetUp() override {
        testutil::OpenArbiter(g_MultiConnect, dir, drive);
        g_ParameterTable.Allocate(PARAMETER_TABLE_SLOTS);
        platform::SetMessageSink([this](platform::Delivery, HWND wnd, UINT msg, WPARAM w, LPARAM l) {
            if (wnd == Window() && msg == WM_PROGRESS) {
                // The lock is for messages that arrive while the reader is at work; the tests look
                // at the list only after the reading has ended.
                std::lock_guard<std::mutex> lock(m_lock);
                progress.emplace_back(w, l);
            }
            return LRESULT{0};
        });
    }
    // The reader must stop first: its work uses the arbiter closed here, and its messages land in
    // a sink that captures this fixture.
    void TearDown() override {
        reader.Stop();
        platform::SetMessageSink(nullptr);
        testutil::CloseArbiter(g_MultiConnect);
    }
    void ReadAll() {
        reader.Start(Window());
        // Waits at most 1500 × 10 ms = 15 s, so a reading that hangs fails the test instead of
        // blocking it.
        for (int i = 0; i < 1500 && reader.IsRunning(); ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_FALSE(reader.IsRunning());
    }

    testutil::TempDir dir;
    // The simulator must be declared before main, which is built on it.
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    CParameterReader reader;
    std::mutex m_lock;
    std::vector<std::pair<WPARAM, LPARAM>> progress;
};

// The 1024 registers of a plane go in blocks of 100: ten full ones and a last one of 24, hence
// eleven. Parameter n has its low word at register 2n + 1, so 511 is found at 1023. The
// initialisers give value, maximum, minimum, default and attribute, in that order.
TEST_F(ParameterReaderIntegration, EveryPlaneOfEveryParameterInElevenBlocks) {
    main.SetParameter(0, {-1, 10, -10, 2, 0x3041});
    main.SetParameter(511, {77, 100, 0, 5, 0x1040});
    ReadAll();
    EXPECT_EQ(g_ParameterTable.GetValue(1), -1);
    EXPECT_EQ(g_ParameterTable.GetMinValue(1), -10);
    EXPECT_EQ(g_ParameterTable.GetAttribute(1), 0x3041u);
    EXPECT_EQ(g_ParameterTable.GetValue(1023), 77); // the last block's last parameter
    EXPECT_EQ(g_ParameterTable.GetDefaultValue(1023), 5);
    EXPECT_EQ(g_ParameterTable.GetAccessText(1023), "RO");
    ASSERT_EQ(progress.size(), 11u);
    EXPECT_EQ(progress.front(), (std::pair<WPARAM, LPARAM>{1, 11}));
    EXPECT_EQ(progress.back(), (std::pair<WPARAM, LPARAM>{11, 11}));
    // Block 10 asks for the last 24 registers of the attribute plane.
    EXPECT_EQ(drive.LastRequest(), qvcom::BuildReadRequest(1, 1000 + PLANE_ATTRIBUTE, 24));
}

TEST_F(ParameterReaderIntegration, ADriveWithoutBlockReadingIsLeftAlone) {
    g_ParameterTable.SetValue(1, 1234);
    drive.Registers().Set(REG_FEATURE_FLAGS, 0x0004);
    const std::size_t before = drive.RequestCount();
    ReadAll();
    // The one request is the reading of the feature flags itself; no block request may follow it.
    EXPECT_EQ(drive.RequestCount(), before + 1);
    EXPECT_EQ(g_ParameterTable.GetValue(1), 1234);
    EXPECT_TRUE(progress.empty());
}

TEST_F(ParameterReaderIntegration, AFeatureReadThatFailsOrReadsAllBitsStillReadsTheBlocks) {
    main.SetParameter(0, {-7, 10, -10, 2, 0x3041});
    struct Case {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"no answer", [&] { main.FailRegister(REG_FEATURE_FLAGS, sim::MainDrive::Access::Read); }},
        {"refused",
         [&] {
             main.FailRegister(REG_FEATURE_FLAGS, sim::MainDrive::Access::Read,
                               sim::RegisterHooks::Refusal::Exception);
         }},
        {"0xFFFF, which a failed read also gave", [&] { drive.Registers().Set(REG_FEATURE_FLAGS, 0xFFFF); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must start from an empty table and no faults, or the -7 left by the case
        // before would pass for a fresh reading.
        g_ParameterTable.ClearRecords();
        progress.clear();
        main.MendAllRegisters();
        c.set();
        ReadAll();
        EXPECT_EQ(g_ParameterTable.GetValue(1), -7);
        EXPECT_EQ(g_ParameterTable.GetMaxValue(1), 10);
        EXPECT_EQ(g_ParameterTable.GetAttribute(1), 0x3041u);
        EXPECT_EQ(progress.size(), 11u);
    }
}

TEST_F(ParameterReaderIntegration, WhatTheReadingMakesKnown) {
    // Pr0.00 read and write, Pr0.01 write-only (its read says nothing of its value), Pr0.02's
    // minimum plane unanswered (its limits stay the database's).
    main.SetParameter(0, {5, 10, -10, 2, PARA_ACCESS_RW});
    main.SetParameter(1, {6, 10, -10, 2, PARA_ACCESS_WO});
    // One unanswered register fails the whole block request it belongs to, so all 50 parameters of
    // block 0 lack their minima.
    main.FailRegister(PLANE_MINIMUM + 0, sim::MainDrive::Access::Read);
    ReadAll();
    EXPECT_EQ(g_ParameterTable.GetValue(3), 6);
    EXPECT_EQ(g_ParameterTable.RecordOf(3)->ValueKnown.Get(), 0);
    EXPECT_EQ(g_ParameterTable.RecordOf(1)->LimitsFromDrive.Get(), 0); // block 0 lacks its minima
    EXPECT_EQ(g_ParameterTable.RecordOf(1)->ValueKnown.Get(), 1);
    // Register 101 is parameter 50, the first of block 1, which the failure in block 0 must not
    // affect.
    EXPECT_EQ(g_ParameterTable.RecordOf(101)->LimitsFromDrive.Get(), 1);
    EXPECT_EQ(g_ParameterTable.RecordOf(101)->ValueKnown.Get(), 1);
}

TEST_F(ParameterReaderIntegration, FailedBlocksKeepTheirValuesAndStillReportProgress) {
    g_ParameterTable.SetValue(1, 1234);
    // A receive window too short for the 205-byte answers of the full blocks (the short feature
    // read still comes through).
    g_MultiConnect.m_pLink->SetReceiveTimeOut(25);
    ReadAll();
    EXPECT_EQ(g_ParameterTable.GetValue(1), 1234);
    EXPECT_EQ(progress.size(), 11u);
}

TEST_F(ParameterReaderIntegration, StoppingEndsAReadingAtOnce) {
    reader.Start(Window());
    std::this_thread::sleep_for(100ms);
    auto start = std::chrono::steady_clock::now();
    reader.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_FALSE(reader.IsRunning());
    // Fewer than eleven messages show that the reading was cut short and had not simply finished
    // within the 100 ms.
    EXPECT_LT(progress.size(), 11u);
}

TEST(SerialPortList, PortsFreeBusyOrGone) {
    testutil::TempDir dir;
    sim::DriveSim one, two;
    one.SetStablePath(dir / "one");
    two.SetStablePath(dir / "two");
    ASSERT_TRUE(one.Start());
    ASSERT_TRUE(two.Start());
    testutil::MapComPort(dir, 201, one.PortPath());
    testutil::MapComPort(dir, 202, two.PortPath());
    testutil::MapComPort(dir, 203, dir / "gone");
    CQVCOM holder;
    // 38400 does not fit a signed 16-bit short; the cast passes the same bits as -27136 (38400 -
    // 65536).
    holder.ConfigCom(202, static_cast<short>(38400));
    ASSERT_EQ(holder.OpenCom(), 1);
    std::vector<int> all, freePorts, busy;
    EnumSerialPorts(all, freePorts, busy);
    // Looks for single ports instead of comparing whole lists, so other ports on the machine do
    // not disturb the test.
    auto has = [](const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); };
    EXPECT_TRUE(has(all, 201) && has(freePorts, 201));
    EXPECT_TRUE(has(all, 202) && has(busy, 202));
    EXPECT_FALSE(has(all, 203));
    holder.CloseCom();
    platform::OverrideExeDir("");
}

} // namespace
