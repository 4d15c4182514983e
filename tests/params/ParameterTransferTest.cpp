// Upload and download of all parameter values against a simulated drive, and the drive's own save
// and restore.
#include "params/ParameterTransfer.h"
#include "core/AppMessages.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/MultiConnect.h"
#include "core/Worker.h"
#include "link/LinkFixture.h"
#include "sim/MainDrive.h"

#include <thread>

using namespace std::chrono_literals;

namespace {

HWND Page() {
    return reinterpret_cast<HWND>(0x7A6E);
}

class ParameterTransferIntegration : public testing::Test {
protected:
    void SetUp() override {
        testutil::OpenArbiter(g_MultiConnect, dir, drive);
        table.Allocate(PARAMETER_TABLE_SLOTS);
        platform::SetMessageSink([this](platform::Delivery, HWND wnd, UINT msg, WPARAM w, LPARAM) {
            if (wnd == Page() && msg == WM_PROGRESS) {
                std::lock_guard<std::mutex> lock(m_lock);
                progress.push_back(static_cast<int>(w));
            }
            return LRESULT{0};
        });
    }
    void TearDown() override {
        platform::SetMessageSink(nullptr);
        g_MultiConnect.m_pLink->CloseCom();
        platform::OverrideExeDir("");
    }

    testutil::TempDir dir;
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    CParameterTable table;
    std::mutex m_lock;
    std::vector<int> progress;
};

TEST_F(ParameterTransferIntegration, UploadReadsEveryValue) {
    main.SetParameter(0, {-5, 10, -10, 0, 0x3040});
    main.SetParameter(511, {999, 1000, 0, 0, 0x3040});
    TransferOutcome outcome = UploadParameterValues(table, Page(), nullptr);
    EXPECT_TRUE(outcome.Complete());
    EXPECT_EQ(table.GetValue(1), -5);
    EXPECT_EQ(table.GetValue(1023), 999);
    EXPECT_EQ(table.CopyRecordAt(511).ValueKnown, 1);
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(drive.LastRequest(), qvcom::BuildReadRequest(1, 1000, 24));
}

TEST_F(ParameterTransferIntegration, AFailedUploadBlockIsReportedAndKeepsItsValues) {
    table.SetValue(1, 1234);
    drive.InjectFault(sim::Fault::ShortAnswer, 3); // the first block, all three attempts
    TransferOutcome outcome = UploadParameterValues(table, Page(), nullptr);
    EXPECT_EQ(outcome.failedBlocks, std::vector<int>{0});
    EXPECT_FALSE(outcome.Complete());
    EXPECT_EQ(table.GetValue(1), 1234);
    EXPECT_EQ(table.CopyRecordAt(0).ValueKnown, 0);
    EXPECT_EQ(table.GetValue(101), main.Parameter(50).value);
    EXPECT_EQ(progress.size(), 11u);
}

TEST_F(ParameterTransferIntegration, DownloadWritesOnlyKnownWritableValuesAndClearsWhatTheDriveTook) {
    UploadParameterValues(table, Page(), nullptr);
    // The attributes as the parameter reading brings them in from the drive.
    for (int i = 0; i < PARAMETER_TABLE_SLOTS; ++i)
        table.SetAttribute(static_cast<unsigned>(2 * i + 1), static_cast<int>(main.Parameter(i).attribute));
    // Pr0.02 edited; Pr0.05's value was never read (as after a failed read); the read-only
    // Pr7.24 (slot 472) and Pr7.62 (slot 510) hold values of another drive, as from its file.
    table.SetValue(5, 42);
    table.SetModified(5, 1);
    CParameterRecord* unknown = table.RecordOf(11);
    unknown->ValueKnown = 0;
    unknown->Value = -1;
    table.SetValue(945, 2500);
    table.SetModified(945, 1);
    table.SetValue(1021, 12345678);
    ASSERT_EQ(table.GetAccessText(945), "RO");
    ASSERT_EQ(table.GetAccessText(1021), "RO");
    // Hidden mode lets an edit write a read-only parameter, never the download.
    g_HiddenParameterMode = -1;
    TransferOutcome outcome = DownloadParameterValues(table, Page(), nullptr);
    g_HiddenParameterMode = 0;
    EXPECT_TRUE(outcome.Complete());
    EXPECT_EQ(main.Parameter(2).value, 42);
    EXPECT_EQ(main.Parameter(5).value, 5 % 100); // untouched on the drive
    EXPECT_EQ(table.IsModified(5), 0);
    EXPECT_EQ(main.Parameter(472).value, 472 % 100);
    EXPECT_EQ(main.Parameter(510).value, 510 % 100);
    EXPECT_EQ(table.IsModified(945), 1); // the drive did not take it
    // The writable neighbour of a read-only parameter in the same block goes through.
    table.SetValue(947, 77);
    DownloadParameterValues(table, Page(), nullptr);
    EXPECT_EQ(main.Parameter(473).value, 77);

    // A write the drive refuses keeps its Modified flag and is reported.
    table.SetModified(5, 1);
    drive.InjectFault(sim::Fault::NoAnswer, 3);
    outcome = DownloadParameterValues(table, Page(), nullptr);
    EXPECT_EQ(outcome.failedBlocks, std::vector<int>{0});
    EXPECT_EQ(table.IsModified(5), 1);
}

TEST_F(ParameterTransferIntegration, DownloadSendsWriteOnlyValuesAndHoldsBackWhatTheDriveWouldRefuse) {
    // Block 1 (Pr0.50 .. Pr1.35): Pr0.51 write-only with a value from a file, Pr0.53 beyond the
    // limits the drive reported, the rest read and write.
    main.SetParameter(51, {0, 100, 0, 0, PARA_ACCESS_WO});
    main.SetParameter(53, {0, 100, 0, 0, PARA_ACCESS_RW});
    UploadParameterValues(table, Page(), nullptr);
    for (int i = 0; i < PARAMETER_TABLE_SLOTS; ++i) {
        CParameterRecord* r = table.RecordOf(static_cast<unsigned>(2 * i + 1));
        const sim::ParameterPlanes p = main.Parameter(i);
        r->Attribute = p.attribute;
        r->MinValue = p.minimum;
        r->MaxValue = p.maximum;
        r->LimitsFromDrive = 1;
    }
    CParameterRecord* writeOnly = table.RecordOf(2 * 51 + 1);
    writeOnly->Value = 66;
    writeOnly->ValueKnown = 1;
    table.SetValue(2 * 53 + 1, 101);
    table.SetValue(2 * 54 + 1, 7);
    table.SetModified(2 * 54 + 1, 1);

    TransferOutcome outcome = DownloadParameterValues(table, Page(), nullptr);
    EXPECT_EQ(main.Parameter(51).value, 66);
    EXPECT_EQ(main.Parameter(53).value, 0); // never sent
    EXPECT_EQ(main.Parameter(54).value, 7); // the rest of its block went through
    EXPECT_EQ(outcome.failedBlocks, std::vector<int>{1});
    EXPECT_EQ(outcome.notWritten, std::vector<unsigned>{2 * 53 + 1});
    EXPECT_EQ(table.IsModified(2 * 53 + 1), 1);
    EXPECT_EQ(table.IsModified(2 * 54 + 1), 0);

    // A write-only value only read from the drive is not one to write back.
    UploadParameterValues(table, Page(), nullptr);
    EXPECT_EQ(writeOnly->ValueKnown.Get(), 0);
    main.SetParameter(51, {5, 100, 0, 0, PARA_ACCESS_WO});
    table.SetValue(2 * 53 + 1, 53);
    outcome = DownloadParameterValues(table, Page(), nullptr);
    EXPECT_TRUE(outcome.Complete());
    EXPECT_EQ(main.Parameter(51).value, 5);

    // Every value of a write the drive did not take stays marked as modified and is named.
    drive.InjectFault(sim::Fault::NoAnswer, 3);
    outcome = DownloadParameterValues(table, Page(), nullptr);
    ASSERT_EQ(outcome.notWritten.size(), 50u);
    EXPECT_EQ(outcome.notWritten.front(), 1u);
    EXPECT_EQ(outcome.notWritten.back(), 99u);
    for (unsigned a = 1; a <= 99; a += 2)
        EXPECT_EQ(table.IsModified(a), 1) << a;
    EXPECT_EQ(table.IsModified(101), 0);
}

TEST_F(ParameterTransferIntegration, DriveSavesAndRestores) {
    main.SetCommandDuration(50ms);
    main.SetParameter(3, {55, 100, 0, 7, 0x3040});
    main.SetParameter(7 * 64 + 10, {3500, 6000, 0, 3000, 0x3040});
    g_MultiConnect.WriteAddressValue(REG_COMMAND, CMD_SAVE_PARAMETERS);
    EXPECT_EQ(main.SavedValues()[3], 55);

    g_MultiConnect.WriteAddressValue(REG_COMMAND, CMD_RESTORE_PARAMETERS);
    EXPECT_EQ(main.Parameter(3).value, 7);
    EXPECT_EQ(main.Parameter(7 * 64 + 10).value, 3500); // motor parameters stay
    g_MultiConnect.WriteAddressValue(REG_COMMAND, CMD_RESTORE_MOTOR_PARAMETERS);
    EXPECT_EQ(main.Parameter(7 * 64 + 10).value, 3000);
}

TEST(Worker, BusyFromTheStartAndStoppable) {
    CWorker worker;
    std::atomic<int> runs{0};
    ASSERT_TRUE(worker.Start([&](const std::atomic<bool>& stop) {
        ++runs;
        while (!stop)
            std::this_thread::sleep_for(1ms);
    }));
    EXPECT_TRUE(worker.IsBusy());
    EXPECT_FALSE(worker.Start([&](const std::atomic<bool>&) { ++runs; })); // a quick second click
    worker.Stop();
    EXPECT_FALSE(worker.IsBusy());
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(worker.Start([&](const std::atomic<bool>&) { ++runs; }));
    worker.Join();
    EXPECT_EQ(runs.load(), 2);
}

} // namespace
