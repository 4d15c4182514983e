// The oscilloscope page opened from the main window on a simulated drive: the channel table and
// the drive's selections, an untriggered and a triggered frame, stop, live sampling and a drive
// that falls silent, the page's closing and the test pages' messages, and scope files.
#include "scope/ScopeDisplay.h"

#include "app/widgets/ComboBoxEx.h"
#include "common/EventLoop.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "params/ParameterFile.h"
#include "params/ui/DrivePageFixture.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "scope/Scope.h"
#include "scope/ScopeFile.h"
#include "scope/ScopeRegisters.h"

#include <QProgressBar>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using platform::gui::BST_CHECKED;
using sim::MainDrive;

// Fixture that opens the scope page on a simulated drive and works it through its controls. Tests
// prepare registers, read failures or settings in Open's callback, pick channels, click Start and
// wait for idle, then compare the page's samples, plot, message boxes and files with what the
// drive was set to produce. The page pointer stays null until Open runs, so each test opens the
// page first and stops there if that fails.
class ScopeDisplayIntegration : public testing::Test {
protected:
    // The before callback runs inside the setup handed to env.Open, so register values and
    // failures set there are what the page meets when it first reads the drive. Setting them after
    // Open would only show once the page reads its settings again.
    CScopeDisplay* Open(const std::function<void()>& before = nullptr) {
        page = env.Open<CScopeDisplay>(CScopeDisplay::kPageId, {}, [&] {
            env.drive.SetPacing(false);
            if (before)
                before();
        });
        return page;
    }
    std::string Caption() { return page->GetDlgItemText(CScopeDisplay::IDC_START_STOP); }
    // Judges by the button's caption, so it checks what the user sees; IsSampling reports the
    // page's own state.
    bool Sampling() { return Caption() == GetLangText(40706); }
    // Waits for both the page's state and the button's caption. A test that went on after only one
    // of them had changed could click Start while the page was still finishing the last run.
    bool WaitIdle(int ms = 10000) {
        return testutil::WaitFor([&] { return !page->IsSampling() && Caption() == GetLangText(41109); }, ms);
    }
    // k counts channels from 0 and relies on the four combo boxes having consecutive ids. Entry 0
    // is "0:None", so picking it switches the channel off.
    void Pick(int k, int entry) { testutil::DrivePage::Pick(*page, CScopeDisplay::IDC_CHANNEL1 + k, entry); }
    void Wide(int k, bool on) {
        page->CheckDlgButton(CScopeDisplay::IDC_32BIT1 + k, on ? BST_CHECKED : platform::gui::BST_UNCHECKED);
    }
    // Changes only the settings file. A page that is already open takes the value up when it is
    // sent WM_SCOPE_SETTINGS_APPLIED, so tests either write before opening or send that message
    // afterwards.
    void SetIni(const char* key, const std::string& value) {
        platform::WriteProfileString("Sample", key, value, platform::GetSettingsFilePath());
    }

    testutil::DrivePage env;
    CScopeDisplay* page = nullptr;
};

TEST_F(ScopeDisplayIntegration, ShowsTheSeriesChannelsAndTheDrivesSelections) {
    ASSERT_TRUE(Open([&] {
        // A channel register holds the channel number in its low bits and the 32-bit choice in the
        // top bit: 0x8003 is channel 3, wide. The page must split it into the combo entry and the
        // check box tested below.
        env.drive.Registers().Set(REG_SCOPE_CHANNEL + 1, 0x8003);
        env.drive.Registers().Set(REG_SCOPE_CHANNEL + 3, 0x0FFF); // no such channel: entry 0
    }));
    auto* list = page->Item<QTableWidget>(CScopeDisplay::IDC_CHANNEL_LIST);
    EXPECT_EQ(list->rowCount(), 18);
    EXPECT_EQ(list->item(2, 2)->text().toStdString(), "Speed");
    auto* combo = page->Item<MyComboBoxEx>(CScopeDisplay::IDC_CHANNEL1);
    ASSERT_EQ(combo->count(), 18);
    EXPECT_EQ(combo->itemText(0).toStdString(), "0:None");
    // Channel 1's register was not set by this test, so this is the selection the simulated drive
    // starts with.
    EXPECT_EQ(page->SelectedChannel(0), 1);
    EXPECT_EQ(page->SelectedChannel(1), 3);
    EXPECT_TRUE(testutil::DrivePage::Checked(*page, CScopeDisplay::IDC_32BIT1 + 1));
    EXPECT_EQ(page->SelectedChannel(3), 0);
    EXPECT_EQ(combo->m_BkColor, 0x0000FFu);
    EXPECT_EQ(g_hScopeWnd.load(), page->GetSafeHwnd());
    EXPECT_EQ(Caption(), GetLangText(41109));

    // Closing only hides the page; the factory shows the same page again.
    PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    // PostMessage only queues the close, so the page is still visible until the event loop has
    // run.
    testutil::Pump();
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(env.window->FindPage(CScopeDisplay::kPageId), page);
    env.window->OpenPage(CScopeDisplay::kPageId);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(env.window->FindPage(CScopeDisplay::kPageId), page);
}

TEST_F(ScopeDisplayIntegration, UntriggeredFramePlotsWhatTheDriveRecordedWithControlsLockedMeanwhile) {
    // REG_SCOPE_POINTS counts 16-bit words, not points per channel: 1000 words are 2000 bytes,
    // shared out among the selected channels according to their width.
    ASSERT_TRUE(Open([&] { env.drive.Registers().Set(REG_SCOPE_POINTS, 1000); }));
    Pick(0, 1);
    Pick(1, 0);
    Pick(2, 3);
    Wide(2, true);
    Pick(3, 4);
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_START_STOP);
    // The click has switched the page to sampling by the time it returns, so the locked controls
    // can be checked without waiting. They must be checked before WaitIdle, since the run's end
    // releases them.
    EXPECT_TRUE(Sampling());
    EXPECT_FALSE(page->GetDlgItem(CScopeDisplay::IDC_READ_FILE)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(CScopeDisplay::IDC_SETTINGS)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(CScopeDisplay::IDC_CHANNEL1)->isEnabled());
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(page->GetDlgItem(CScopeDisplay::IDC_SAVE_FILE)->isEnabled());
    // Start sends the width along with the number: entry 3 with its 32-bit box ticked reaches the
    // drive as 0x8003.
    EXPECT_EQ(env.drive.Registers().Get(REG_SCOPE_CHANNEL + 2), 0x8003);
    EXPECT_EQ(env.main->ScopeStarts(), 1);
    ASSERT_EQ(page->m_FramePoints, 250); // 2000 bytes over 2 + 4 + 2
    for (int i = 0; i < 250; ++i) {
        ASSERT_EQ(page->m_Samples[0][i], MainDrive::ScopeSignal(1, i)) << i;
        ASSERT_EQ(page->m_Samples[2][i], MainDrive::ScopeSignal(3, i)) << i;
        // A channel set to None takes no bytes in the buffer. Its samples are zeros and its curve
        // is empty, so channel 3's data must not slip into its place.
        ASSERT_EQ(page->m_Samples[1][i], 0) << i;
    }
    Cscope& plot = *page->Plot();
    EXPECT_EQ(plot.m_Curves[0].size(), 250u);
    EXPECT_EQ(plot.m_Curves[1].size(), 0u);
    // Channel 3 gives 16777217 at point 1, which is 2^24 + 1. A float would round it to 16777216,
    // so this fails if any step between the buffer and the curve narrows the value.
    EXPECT_EQ(plot.m_Curves[2][1].y, MainDrive::ScopeSignal(3, 1)); // beyond a float's 24 bits
    EXPECT_EQ(plot.m_XLabelMax[0], 31);                             // (int)(0.125 ms x 250)
    // Channels 1 (ramp) and 4 are in classes of their own: each range is 1.2 x its largest magnitude.
    EXPECT_NEAR(plot.m_YMax[0][0], 1.2 * 1000, 1e-9);
    EXPECT_NEAR(plot.m_YMax[3][0], 1.2 * 349, 1e-9); // -100 - 249
    EXPECT_EQ(page->Item<QProgressBar>(CScopeDisplay::IDC_PROGRESS)->value(),
              page->Item<QProgressBar>(CScopeDisplay::IDC_PROGRESS)->maximum());
}

TEST_F(ScopeDisplayIntegration, TriggeredFrameWaitsAndStopEndsItSoonWithoutAFrame) {
    // With this trigger setting the recording does not end by itself; it stays pending until
    // FireScopeTrigger is called or the user stops it.
    ASSERT_TRUE(Open([&] { env.drive.Registers().Set(REG_SCOPE_TRIGGER, 0x0101); }));
    const int before = page->m_FramePoints;
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_START_STOP);
    // The wait is expected to time out: after 800 ms without a trigger the page must still be
    // sampling.
    EXPECT_FALSE(testutil::WaitFor([&] { return !page->IsSampling(); }, 800));
    EXPECT_TRUE(Sampling());
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_START_STOP);
    // Taken after the click returns, so the limit below covers only the time the page needs to
    // become idle. A page that sat out its full wait for the frame would exceed 400 ms.
    const auto stopped = std::chrono::steady_clock::now();
    EXPECT_EQ(env.main->ScopeStops(), 1);
    ASSERT_TRUE(WaitIdle(2000));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::milliseconds(400));
    // A stopped run delivers no frame, so the length of the previous one must stay as it was.
    EXPECT_EQ(page->m_FramePoints, before);

    // Started by a test page and triggered: the frame comes.
    SendMessage(g_hScopeWnd, WM_SCOPE_START, 0, 0);
    EXPECT_TRUE(Sampling());
    // The page shows sampling as soon as the message is handled, but the drive may not be armed
    // yet. The trigger is fired only once it is.
    ASSERT_TRUE(testutil::WaitFor([&] { return env.main->ScopeArmed(); }, 2000));
    EXPECT_TRUE(env.main->FireScopeTrigger());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(page->Plot()->m_Curves[0].size(), static_cast<std::size_t>(page->m_FramePoints));
}

TEST_F(ScopeDisplayIntegration, UntriggeredWaitAllowsForTheFrameAboutToBeRecorded) {
    // 6 ms per point in a buffer of 600 words: four 32-bit channels record 75 points (0.45 s), one
    // 16-bit channel 600 points (3.6 s, beyond 0.45 s + 3 s).
    ASSERT_TRUE(Open([&] {
        env.drive.Registers().Set(REG_SCOPE_POINTS, 600);
        env.drive.Registers().Set(REG_SCOPE_INTERVAL, 48);
    }));
    for (int k = 0; k < SCOPE_CHANNELS; ++k) {
        Pick(k, k + 1);
        Wide(k, true);
    }
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_START_STOP);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(page->m_FramePoints, 75);
    // Leaves one 16-bit channel: 1200 bytes at 2 bytes per point make 600 points, against 75 at 16
    // bytes per point before. A wait worked out from the earlier frame would end after 3.45 s,
    // before the 3.6 s recording is complete.
    for (int k = 1; k < SCOPE_CHANNELS; ++k)
        Pick(k, 0);
    Wide(0, false);
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_START_STOP);
    ASSERT_TRUE(WaitIdle(15000));
    EXPECT_EQ(page->m_FramePoints, 600);
    EXPECT_EQ(page->Plot()->m_Curves[0].size(), 600u);
}

TEST_F(ScopeDisplayIntegration, AFrameKeepsItsIntervalWhenThePageIsShownAgainDuringTheSample) {
    // Four 32-bit channels in 600 words: 75 points, recorded at 40 x 125 us = 5 ms.
    ASSERT_TRUE(Open([&] {
        env.drive.Registers().Set(REG_SCOPE_TRIGGER, 0x0101);
        env.drive.Registers().Set(REG_SCOPE_POINTS, 600);
        env.drive.Registers().Set(REG_SCOPE_INTERVAL, 40);
    }));
    for (int k = 0; k < SCOPE_CHANNELS; ++k) {
        Pick(k, k + 1);
        Wide(k, true);
    }
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_START_STOP);
    // Arming shows that the run has begun with the interval of 40, so the change below falls in
    // the middle of it.
    ASSERT_TRUE(testutil::WaitFor([&] { return env.main->ScopeArmed(); }, 2000));
    // Meanwhile the interval changes, and the page is brought back, which reads the settings again.
    env.drive.Registers().Set(REG_SCOPE_INTERVAL, 80);
    env.window->OpenPage(CScopeDisplay::kPageId);
    // Proves that the page really read the new setting, 80 x 0.125 ms = 10 ms. Without this the
    // checks for 5 ms below could pass merely because nothing had changed.
    ASSERT_EQ(page->m_IntervalMs, 10.0f);
    EXPECT_TRUE(env.main->FireScopeTrigger());
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(page->m_FramePoints, 75);
    EXPECT_EQ(page->Plot()->m_XLabelMax[0], 375); // 5 ms x 75, not 10 ms x 75
    const std::string path = env.folder.dir / "frame.csv";
    ASSERT_TRUE(page->WriteCsvFile(path));
    std::string bytes;
    ASSERT_EQ(ReadTextFileBytes(path, bytes), TextFileRead::Read);
    // Lines of the file end in CR, LF and a NUL byte. The explicit length of 30 keeps that NUL in
    // the search string; without it the string would end just before the NUL.
    EXPECT_NE(bytes.find(std::string("SampleInterval(ms),5.000000\r\n\0", 30)), std::string::npos);
}

TEST_F(ScopeDisplayIntegration, AFrameWithBlocksThatWereNotReadIsShownButNotSaved) {
    // One 16-bit channel in 1000 words: 1000 points in 20 blocks, block 3 unanswered.
    ASSERT_TRUE(Open([&] { env.drive.Registers().Set(REG_SCOPE_POINTS, 1000); }));
    Pick(0, 1);
    for (int k = 1; k < SCOPE_CHANNELS; ++k)
        Pick(k, 0);
    // Blocks are 50 registers long and counted from 0, so failing the register at offset 150 loses
    // block 3 alone.
    env.main->FailRegister(REG_SCOPE_BUFFER + 3 * 50, MainDrive::Access::Read);
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_START_STOP);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(env.folder.boxes.size(), 1u);
    EXPECT_EQ(env.folder.boxes[0].text, Format(GetLangText(97143), 1, 20));
    // The curve keeps its full length, so points after the lost block stay at their right times.
    EXPECT_EQ(page->Plot()->m_Curves[0].size(), 1000u);

    // Saving says why not, before asking for a name; nothing is written.
    int dialogs = 0;
    // Counts the requests and answers each with a path, as if the user had chosen a file. It
    // captures a local counter by reference, so it is taken out again at the end of the test.
    platform::SetFileDialogHandler([&](const platform::FileDialogRequest&) {
        ++dialogs;
        return env.folder.dir / "asked.csv";
    });
    env.folder.boxes.clear();
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_SAVE_FILE);
    EXPECT_EQ(dialogs, 0);
    const std::string path = env.folder.dir / "partial.csv";
    // Writing directly is refused as well, with the same message as the button, so the rule does
    // not depend on the way the save was started.
    EXPECT_FALSE(page->WriteCsvFile(path));
    ASSERT_EQ(env.folder.boxes.size(), 2u);
    EXPECT_EQ(env.folder.boxes[0].text, Format(GetLangText(97146), 1, 20));
    EXPECT_EQ(env.folder.boxes[1].text, env.folder.boxes[0].text);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(env.folder.dir / "asked.csv"));

    // Sampled again whole, the frame is saved.
    env.main->MendAllRegisters();
    // A complete new frame lifts the refusal; the failed blocks count for the frame they belong
    // to, not for the page from then on.
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_START_STOP);
    ASSERT_TRUE(WaitIdle());
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_SAVE_FILE);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(std::filesystem::exists(env.folder.dir / "asked.csv"));
    platform::SetFileDialogHandler(nullptr);
}

// A channel whose register could not be read shows no choice, and Start writes no channel the
// page never read and the user never picked.
TEST_F(ScopeDisplayIntegration, AChannelThatCouldNotBeReadShowsNoChoiceAndIsNeverWritten) {
    ASSERT_TRUE(Open([&] {
        env.drive.Registers().Set(REG_SCOPE_CHANNEL + 1, 0x8003);
        env.main->FailRegister(REG_SCOPE_CHANNEL, MainDrive::Access::Read);
    }));
    // Index -1 is no choice at all, unlike entry 0, which is the real choice None. Showing 0 would
    // make an unread channel look switched off.
    EXPECT_EQ(page->Item<MyComboBoxEx>(CScopeDisplay::IDC_CHANNEL1)->currentIndex(), -1);
    EXPECT_FALSE(testutil::DrivePage::Checked(*page, CScopeDisplay::IDC_32BIT1));
    EXPECT_EQ(page->SelectedChannel(1), 3);
    EXPECT_TRUE(testutil::DrivePage::Checked(*page, CScopeDisplay::IDC_32BIT1 + 1));

    env.main->MendAllRegisters();
    // A value the page has never seen, so any write by Start would show. The register is readable
    // again by now, yet Start must still refuse, because the page has no choice to send.
    env.drive.Registers().Set(REG_SCOPE_CHANNEL, 0x8005);
    env.folder.boxes.clear();
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_START_STOP);
    EXPECT_FALSE(page->IsSampling());
    EXPECT_EQ(env.folder.boxes.size(), 1u);
    EXPECT_EQ(env.drive.Registers().Get(REG_SCOPE_CHANNEL), 0x8005);

    // Once the user picks a channel it is written.
    Pick(0, 2);
    // No Start is needed here: picking an entry writes the channel register at once.
    EXPECT_EQ(env.drive.Registers().Get(REG_SCOPE_CHANNEL), 2);
}

TEST_F(ScopeDisplayIntegration, UnreadBasePeriodAndIntervalGiveTheDefaultInterval) {
    ASSERT_TRUE(Open([&] {
        env.main->FailRegister(REG_SCOPE_BASE_PERIOD, MainDrive::Access::Read);
        env.main->FailRegister(REG_SCOPE_INTERVAL, MainDrive::Access::Read);
    }));
    // Exact comparison is sound because 0.125 is a power of two and has an exact float form.
    EXPECT_EQ(page->m_IntervalMs, 0.125f);
}

TEST_F(ScopeDisplayIntegration, TestPageMessagesDoNothingWhileTheScopeIsHidden) {
    ASSERT_TRUE(Open());
    page->hide();
    // SendMessage returns after the message has been handled, so the checks can follow without a
    // wait.
    SendMessage(g_hScopeWnd, WM_SCOPE_START, 0, 0);
    EXPECT_FALSE(page->IsSampling());
    EXPECT_EQ(env.main->ScopeStarts(), 0);
}

TEST_F(ScopeDisplayIntegration, LiveSamplingScrollsTheSignalsAndADriveFallingSilentIsTold) {
    ASSERT_TRUE(Open([&] {
        SetIni("Frame", "MultiFrameLowhPercision");
        SetIni("MultiFrameSampleInterval", "50");
    }));
    EXPECT_FALSE(page->m_SingleFrame);
    Pick(3, 4); // negative only
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_START_STOP);
    EXPECT_TRUE(Sampling());
    // The condition is never true, so this simply lets the page sample for a full second. At 50 ms
    // per point that gives about 20 points; the bounds of 15 and 25 allow for timer jitter.
    testutil::WaitFor([] { return false; }, 1000);
    Cscope& plot = *page->Plot();
    EXPECT_GE(plot.m_Curves[0].size(), 15u);
    EXPECT_LE(plot.m_Curves[0].size(), 25u);
    // The live axis spans a window of 1000 points from the start, 50000 ms here, however few
    // points have arrived.
    EXPECT_EQ(plot.m_XLabelMax[0], 1000 * 50);
    double most = 0;
    for (std::size_t i = 0; i < plot.m_Curves[3].size(); ++i) {
        // Values are all negative, so a scale taken from the largest signed value would use the
        // point nearest zero. The largest magnitude is collected here to check the range against.
        EXPECT_LE(plot.m_Curves[3][i].y, -100);
        most = std::max(most, -plot.m_Curves[3][i].y);
    }
    EXPECT_NEAR(plot.m_YMax[3][0], 1.2 * most, 1e-6); // scaled by its magnitude

    env.main->FailRegister(REG_SCOPE_LIVE, MainDrive::Access::Read);
    ASSERT_TRUE(WaitIdle(3000));
    // Exactly one box: the run ends at the failure instead of reporting each further unanswered
    // read.
    ASSERT_EQ(env.folder.boxes.size(), 1u);
    EXPECT_EQ(env.folder.boxes[0].text, GetLangText(97145));
    EXPECT_GE(plot.m_Curves[0].size(), 15u); // the points so far stay

    // Saved after the settings changed: the file keeps the interval the points were taken at.
    SetIni("MultiFrameSampleInterval", "500");
    SendMessage(g_hScopeWnd, WM_SCOPE_SETTINGS_APPLIED, 0, 0);
    // Confirms that the page has taken up 500 ms, so the 50 ms found in the file can only come
    // from the run itself.
    ASSERT_EQ(page->m_MultiFrameInterval, 500);
    const std::string path = env.folder.dir / "live.csv";
    ASSERT_TRUE(page->WriteCsvFile(path));
    std::string bytes;
    ASSERT_EQ(ReadTextFileBytes(path, bytes), TextFileRead::Read);
    EXPECT_NE(bytes.find(std::string("SampleInterval(ms),50.000000\r\n\0", 31)), std::string::npos);
    // The literal is split after the NUL on purpose: written in one piece, "\05" would be read as
    // a single octal escape. The text sought is the start of the second row, at 1 x 50 ms.
    EXPECT_NE(bytes.find(std::string("\r\n\0"
                                     "50.000000,",
                                     13)),
              std::string::npos);
}

// A live run that ended before its first sample has nothing to save: a file of its header alone could
// not be read back.
TEST_F(ScopeDisplayIntegration, LiveRunWithoutSamplesIsNotSaved) {
    ASSERT_TRUE(Open([&] {
        SetIni("Frame", "MultiFrameLowhPercision");
        SetIni("MultiFrameSampleInterval", "50");
    }));
    env.main->FailRegister(REG_SCOPE_LIVE, MainDrive::Access::Read);
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_START_STOP);
    ASSERT_TRUE(WaitIdle());
    // The run's end is told (the drive fell silent) before the save is tried.
    ASSERT_TRUE(testutil::WaitFor([&] { return !env.folder.boxes.empty(); }, 5000));
    // Makes the frame length look usable, so the save must notice by the live run's own count that
    // there are no samples.
    page->m_FramePoints = 1000; // the length an earlier frame left
    env.folder.boxes.clear();
    page->OnSaveCsv();
    ASSERT_EQ(env.folder.boxes.size(), 1u);
    EXPECT_EQ(env.folder.boxes[0].text, GetLangText(39153));
}

TEST_F(ScopeDisplayIntegration, SavedFrameLoadsBackAndABadFileChangesNothing) {
    ASSERT_TRUE(Open());
    Pick(0, 3);
    Wide(0, true);
    Pick(1, 0);
    Pick(2, 0);
    Pick(3, 0);
    testutil::DrivePage::Click(*page, CScopeDisplay::IDC_START_STOP);
    ASSERT_TRUE(WaitIdle());
    // One 32-bit channel takes 4 bytes per point, so 2000 points are 8000 bytes, or 4000 words of
    // buffer.
    ASSERT_EQ(page->m_FramePoints, 2000);
    // Settings changed after the frame: the file keeps the frame's interval.
    env.drive.Registers().Set(REG_SCOPE_INTERVAL, 10);
    SendMessage(g_hScopeWnd, WM_SCOPE_SETTINGS_APPLIED, 0, 0);
    ASSERT_EQ(page->m_IntervalMs, 1.25f);
    // The model name is written into the first line of the file, so it is set to a known value
    // before saving.
    g_DriveModel = "PQV2-0400";
    const std::string path = env.folder.dir / "frame.csv";
    ASSERT_TRUE(page->WriteCsvFile(path));
    const auto samples = page->m_Samples;

    std::string bytes;
    ASSERT_EQ(ReadTextFileBytes(path, bytes), TextFileRead::Read);
    EXPECT_EQ(bytes.substr(0, 23), std::string("DeviceType,PQV2-0400\r\n\0", 23));
    EXPECT_NE(bytes.find(std::string("CHN1,3\r\n\0CHN2,0", 15)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("0.125000,16777217.000000,0.000000,0.000000,0.000000\r\n\0", 54)),
              std::string::npos);

    // Wipes the channel first, so that equal samples after loading prove they came from the file
    // and were not simply left in place.
    page->m_Samples[0].assign(SCOPE_BUFFER_POINTS, 0);
    ASSERT_TRUE(page->LoadCsvFile(path));
    EXPECT_EQ(page->m_Samples, samples);
    EXPECT_EQ(page->Plot()->m_ChannelNumber[0], 3);
    EXPECT_EQ(page->Plot()->m_Curves[0].size(), 2000u);
    // 2000 points at the file's 0.125 ms give 250 ms. The page's current 1.25 ms would give 2500.
    EXPECT_EQ(page->Plot()->m_XLabelMax[0], 250);

    // Saved again with other channels picked: the file keeps the channels of what is shown.
    Pick(0, 1);
    Pick(1, 2);
    const std::string again = env.folder.dir / "again.csv";
    ASSERT_TRUE(page->WriteCsvFile(again));
    std::string againBytes;
    ASSERT_EQ(ReadTextFileBytes(again, againBytes), TextFileRead::Read);
    // Byte equality covers the channel numbers, the interval and all rows: neither the new picks
    // nor the changed interval setting may leak into a file of the loaded frame.
    EXPECT_EQ(againBytes, bytes);

    const std::string bad = env.folder.dir / "bad.csv";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the page opens it.
    std::ofstream(bad) << "DeviceType,x\r\nCHN1,1\r\n";
    EXPECT_FALSE(page->LoadCsvFile(bad));
    EXPECT_EQ(page->m_Samples, samples);
    // The list was not cleared in this test, so a count of one also shows that the sample, both
    // saves and the good load raised no message.
    ASSERT_EQ(env.folder.boxes.size(), 1u);
    EXPECT_EQ(env.folder.boxes[0].text, Format(GetLangText(97190), bad, 2));
}

TEST_F(ScopeDisplayIntegration, AFileThatCannotBePlottedIsRefusedByItsLineAndAShortOneSaysSo) {
    ASSERT_TRUE(Open());
    // A single frame of channel 3, 600 points.
    ScopeFileContent frame;
    frame.channels = {3, 0, 0, 0};
    // The two counts are equal for a complete frame. They differ when fewer rows are present than
    // the frame's length, as in the shortened file below.
    frame.framePoints = frame.receivePoints = 600;
    frame.intervalMs = 0.5f;
    for (int i = 0; i < 600; ++i)
        frame.samples[0][i] = i - 300;
    const std::string bytes = FormatScopeFile(frame);
    const std::string good = env.folder.dir / "good.csv";
    testutil::WriteBytes(good, bytes);
    ASSERT_TRUE(page->LoadCsvFile(good));
    EXPECT_TRUE(env.folder.boxes.empty());
    const auto samples = page->m_Samples;
    Cscope& plot = *page->Plot();
    ASSERT_EQ(plot.m_Curves[0].size(), 600u);
    EXPECT_EQ(plot.m_XLabelMax[0], 300);

    // The same file with one line spoilt: refused, naming the line; the page shows what it showed.
    const std::string crlf("\r\n\0", 3);
    // Finds the start and the length, without the line end, of a line counted from 0. It steps
    // over index line ends, so index 0 begins at offset 0.
    const auto lineAt = [&](int index) {
        std::size_t at = 0;
        for (int i = 0; i < index; ++i)
            at = bytes.find(crlf, at) + crlf.size();
        return std::make_pair(at, bytes.find(crlf, at) - at);
    };
    // Ten header lines come before the data, so row r is line index 10 + r. The cases are a frame
    // length far too large, a row with no numbers, and row 3 with its right time (3 x 0.5 = 1.5
    // ms) but an unreadable value.
    const struct {
        int index;
        std::string line;
    } spoilt[] = {{5, "FramePoints,99999999"}, {10 + 250, "abc"}, {10 + 3, "1.5,abc,0,0,0"}};
    for (const auto& c : spoilt) {
        // Starts from the good bytes each time, so a case has exactly one spoilt line and the line
        // named in the message is certain.
        std::string changed = bytes;
        const auto [at, length] = lineAt(c.index);
        changed.replace(at, length, c.line);
        const std::string bad = env.folder.dir / "bad.csv";
        testutil::WriteBytes(bad, changed);
        env.folder.boxes.clear();
        EXPECT_FALSE(page->LoadCsvFile(bad)) << c.line;
        ASSERT_EQ(env.folder.boxes.size(), 1u) << c.line;
        EXPECT_EQ(env.folder.boxes[0].text, Format(GetLangText(97192), bad, c.index + 1, c.line));
        EXPECT_EQ(page->m_FramePoints, 600);
        EXPECT_EQ(page->m_Samples, samples);
        EXPECT_EQ(plot.m_Curves[0].size(), 600u);
        EXPECT_EQ(plot.m_XLabelMax[0], 300);
    }

    // Cut short after 250 rows: those are shown, the file says it promised more, and saved again
    // it holds those rows only.
    const std::string cut = env.folder.dir / "cut.csv";
    // Keeps rows 0 to 249 whole and the first 7 characters of row 250. That fragment must be
    // dropped, neither counted as a row nor treated as a spoilt line.
    testutil::WriteBytes(cut, bytes.substr(0, lineAt(10 + 250).first + 7));
    env.folder.boxes.clear();
    ASSERT_TRUE(page->LoadCsvFile(cut));
    ASSERT_EQ(env.folder.boxes.size(), 1u);
    EXPECT_EQ(env.folder.boxes[0].text, Format(GetLangText(97193), cut, 600, 250));
    EXPECT_EQ(plot.m_Curves[0].size(), 250u);
    // The axis still covers the promised frame, 600 x 0.5 ms = 300 ms, though the curve ends after
    // 250 points.
    EXPECT_EQ(plot.m_XLabelMax[0], 300);
    const std::string saved = env.folder.dir / "saved.csv";
    ASSERT_TRUE(page->WriteCsvFile(saved));
    ScopeFileContent back;
    // Parses the saved file without the page, so the check does not depend on what the page still
    // holds in memory.
    const ScopeFileCheck check = ReadScopeFile(testutil::ReadBytes(saved), back);
    ASSERT_TRUE(check.Plotted());
    // The saved file promises the 250 rows it really holds but keeps the frame length of 600, so
    // loading it again gives the same axis without the warning about missing rows.
    EXPECT_EQ(check.rowsPromised, 250);
    EXPECT_EQ(back.framePoints, 600);
    EXPECT_EQ(back.samples[0][249], 249 - 300);
}

} // namespace
