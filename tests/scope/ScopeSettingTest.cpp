// The scope settings dialog on a simulated drive: what it reads and offers, what OK writes to the
// drive and the settings file, and the input it refuses (no source, a level that is no number, a
// drive without a base period).
#include "scope/ScopeSetting.h"

#include "app/ui/ProgramFolder.h"
#include "core/ArbiterFixture.h"
#include "core/LanguageManager.h"
#include "platform/Profile.h"
#include "scope/ScopeRegisters.h"
#include "scope/ScopeSettingRules.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using platform::gui::BST_CHECKED;

// Runs the dialog against the simulated drive through the global connection. Tests set registers,
// call ReadFromDrive() to fill the controls, change these and call Apply(), then check the
// registers, the settings file and the message boxes collected in folder.boxes.
class ScopeSettingIntegration : public testing::Test {
protected:
    void SetUp() override {
        // The connection is opened before the dialog is created and closed in TearDown(), while
        // the drive is still there.
        testutil::OpenArbiter(g_MultiConnect, folder.dir, drive);
        drive.SetPacing(false);
        dialog.Create(nullptr);
    }
    void TearDown() override { testutil::CloseArbiter(g_MultiConnect); }

    QComboBox* Combo(int id) { return dialog.Item<QComboBox>(id); }
    std::vector<std::string> Items(int id) {
        std::vector<std::string> items;
        for (int i = 0; i < Combo(id)->count(); ++i)
            items.push_back(Combo(id)->itemText(i).toStdString());
        return items;
    }
    // Looks into the simulated drive directly and not through the connection, so it also works for
    // registers made to fail.
    std::uint16_t Reg(std::uint16_t reg) { return drive.Registers().Get(reg); }
    std::string Ini(const char* key) {
        return platform::GetProfileString("Sample", key, "", platform::GetSettingsFilePath());
    }

    testutil::ProgramFolder folder{9};
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    CScopeSetting dialog;
};

TEST_F(ScopeSettingIntegration, ShowsTheDrivesTriggerAndIntervalAndOffersOnlyTheMaskedSources) {
    drive.Registers().Set(REG_SCOPE_SOURCE_MASK, 0x0005);
    // Mode 1 in the high byte, source 2 in the low byte. The mask leaves out source 1, so source 2
    // stands at index 1: an index in this list is not a source number.
    drive.Registers().Set(REG_SCOPE_TRIGGER, 0x0102);
    drive.Registers().Set(REG_SCOPE_TRIGGER_LEVEL, static_cast<std::uint16_t>(-300));
    drive.Registers().Set(REG_SCOPE_INTERVAL, 40);
    dialog.ReadFromDrive();
    EXPECT_EQ(Items(CScopeSetting::IDC_SOURCE),
              (std::vector<std::string>{GetLangText(90000), GetLangText(90002)}));
    EXPECT_EQ(Combo(CScopeSetting::IDC_SOURCE)->currentIndex(), 1);
    EXPECT_EQ(Combo(CScopeSetting::IDC_MODE)->currentIndex(), 1);
    EXPECT_EQ(dialog.GetDlgItemText(CScopeSetting::IDC_LEVEL), "-300");
    EXPECT_EQ(Combo(CScopeSetting::IDC_INTERVAL)->count(), 27);
    // 40 x 125 us = 5.000 ms.
    EXPECT_EQ(Combo(CScopeSetting::IDC_INTERVAL)->currentText().toStdString(), "5.000");
    // No [Sample] keys are saved yet, so the defaults show: single frame and 100 ms.
    EXPECT_EQ(dialog.IsDlgButtonChecked(CScopeSetting::IDC_SINGLE_FRAME), BST_CHECKED);
    EXPECT_EQ(Combo(CScopeSetting::IDC_MULTI_INTERVAL)->currentText().toStdString(), "100");

    // A mask of 0 offers every source with a text (90007..90010 have none).
    drive.Registers().Set(REG_SCOPE_SOURCE_MASK, 0);
    dialog.ReadFromDrive();
    // Sources 90000 to 90010 are eleven texts, less the four that are missing.
    EXPECT_EQ(Combo(CScopeSetting::IDC_SOURCE)->count(), 7);
}

TEST_F(ScopeSettingIntegration, OkWritesTheTriggerLevelIntervalAndSampleKeys) {
    drive.Registers().Set(REG_SCOPE_INTERVAL, 11); // 11 x base: no entry, the first is shown
    dialog.ReadFromDrive();
    EXPECT_EQ(Combo(CScopeSetting::IDC_INTERVAL)->currentIndex(), 0);
    Combo(CScopeSetting::IDC_SOURCE)->setCurrentIndex(2);
    Combo(CScopeSetting::IDC_MODE)->setCurrentIndex(1);
    // Spaces around the number are accepted.
    dialog.SetDlgItemText(CScopeSetting::IDC_LEVEL, " -1200 ");
    dialog.CheckRadioButton(CScopeSetting::IDC_SINGLE_FRAME, CScopeSetting::IDC_MULTI_FRAME,
                            CScopeSetting::IDC_MULTI_FRAME);
    // Entry 3 of 50, 100, 150, 200.
    Combo(CScopeSetting::IDC_MULTI_INTERVAL)->setCurrentIndex(3);
    EXPECT_TRUE(dialog.Apply());
    EXPECT_EQ(Reg(REG_SCOPE_TRIGGER), 0x0102);
    EXPECT_EQ(static_cast<std::int16_t>(Reg(REG_SCOPE_TRIGGER_LEVEL)), -1200);
    // The 11 is replaced by the multiplier of the entry shown, which is 1, even though the user
    // did not touch the interval.
    EXPECT_EQ(Reg(REG_SCOPE_INTERVAL), 1);
    EXPECT_EQ(Ini("Frame"), "MultiFrameLowhPercision");
    EXPECT_EQ(Ini("MultiFrameSampleInterval"), "200");
    EXPECT_TRUE(folder.boxes.empty());

    // Entry 12 is multiplier 40.
    Combo(CScopeSetting::IDC_INTERVAL)->setCurrentIndex(12);
    dialog.CheckRadioButton(CScopeSetting::IDC_SINGLE_FRAME, CScopeSetting::IDC_MULTI_FRAME,
                            CScopeSetting::IDC_SINGLE_FRAME);
    EXPECT_TRUE(dialog.Apply());
    EXPECT_EQ(Reg(REG_SCOPE_INTERVAL), 40);
    EXPECT_EQ(Ini("Frame"), SCOPE_SINGLE_FRAME);
}

// The input is checked before the first write, so a refused Apply() leaves the trigger as it was.
TEST_F(ScopeSettingIntegration, RefusedInputIsToldAndNotWritten) {
    dialog.ReadFromDrive();
    // Set after the read, so the dialog does not show it: a write of the shown trigger would
    // replace the 7 and be noticed.
    drive.Registers().Set(REG_SCOPE_TRIGGER, 0x0007);

    dialog.SetDlgItemText(CScopeSetting::IDC_LEVEL, "12a");
    EXPECT_FALSE(dialog.Apply());
    // A number, but outside the signed 16-bit range that ends at 32767, so it is refused like
    // text.
    dialog.SetDlgItemText(CScopeSetting::IDC_LEVEL, "40000");
    EXPECT_FALSE(dialog.Apply());
    ASSERT_EQ(folder.boxes.size(), 2u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(97140));
    EXPECT_EQ(Reg(REG_SCOPE_TRIGGER), 0x0007);

    // The level is valid this time, which leaves the missing source as the only reason to refuse.
    Combo(CScopeSetting::IDC_SOURCE)->setCurrentIndex(-1);
    dialog.SetDlgItemText(CScopeSetting::IDC_LEVEL, "5");
    EXPECT_FALSE(dialog.Apply());
    EXPECT_EQ(folder.boxes.back().text, "Select Trigger Source Error!");
    EXPECT_EQ(Reg(REG_SCOPE_TRIGGER), 0x0007);
}

// A value that could not be read must not overwrite the drive's own. Each unread control shows a
// state of its own, and as long as it stays that way Apply() skips its register and still
// succeeds.
TEST_F(ScopeSettingIntegration, SettingsThatCouldNotBeReadAreShownUnreadAndNotWrittenBack) {
    drive.Registers().Set(REG_SCOPE_TRIGGER, 0x0102);
    drive.Registers().Set(REG_SCOPE_TRIGGER_LEVEL, static_cast<std::uint16_t>(-300));
    drive.Registers().Set(REG_SCOPE_INTERVAL, 33);
    // Only reads fail; a write would go through and change the values checked below.
    for (std::uint16_t reg : {REG_SCOPE_TRIGGER, REG_SCOPE_TRIGGER_LEVEL, REG_SCOPE_INTERVAL})
        main.FailRegister(reg, sim::MainDrive::Access::Read);
    dialog.ReadFromDrive();
    EXPECT_EQ(Combo(CScopeSetting::IDC_SOURCE)->currentIndex(), -1);
    EXPECT_EQ(Combo(CScopeSetting::IDC_MODE)->currentIndex(), -1);
    // The level shows -1 when unread, yet the drive keeps its -300 after Apply().
    EXPECT_EQ(dialog.GetDlgItemText(CScopeSetting::IDC_LEVEL), "-1");
    EXPECT_EQ(Combo(CScopeSetting::IDC_INTERVAL)->currentIndex(), -1);
    dialog.CheckRadioButton(CScopeSetting::IDC_SINGLE_FRAME, CScopeSetting::IDC_MULTI_FRAME,
                            CScopeSetting::IDC_MULTI_FRAME);
    EXPECT_TRUE(dialog.Apply());
    EXPECT_EQ(Reg(REG_SCOPE_TRIGGER), 0x0102);
    EXPECT_EQ(static_cast<std::int16_t>(Reg(REG_SCOPE_TRIGGER_LEVEL)), -300);
    EXPECT_EQ(Reg(REG_SCOPE_INTERVAL), 33);
    EXPECT_EQ(Ini("Frame"), "MultiFrameLowhPercision"); // the settings file's keys were read
    EXPECT_TRUE(folder.boxes.empty());

    // A trigger half set is refused as one not set at all.
    Combo(CScopeSetting::IDC_SOURCE)->setCurrentIndex(1);
    EXPECT_FALSE(dialog.Apply());
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, "Select Trigger Mode Error!");
    EXPECT_EQ(Reg(REG_SCOPE_TRIGGER), 0x0102);

    // What the user sets is written.
    Combo(CScopeSetting::IDC_MODE)->setCurrentIndex(0);
    dialog.SetDlgItemText(CScopeSetting::IDC_LEVEL, "25");
    Combo(CScopeSetting::IDC_INTERVAL)->setCurrentIndex(12); // 40 x 125 us
    EXPECT_TRUE(dialog.Apply());
    // Built from the data kept with each item, since the index need not equal the mode or source
    // number.
    EXPECT_EQ(Reg(REG_SCOPE_TRIGGER),
              ScopeTriggerWord(Combo(CScopeSetting::IDC_MODE)->currentData().toInt(),
                               Combo(CScopeSetting::IDC_SOURCE)->currentData().toInt()));
    // The three registers still refuse to be read, so success here does not depend on reading a
    // value back.
    EXPECT_EQ(Reg(REG_SCOPE_TRIGGER_LEVEL), 25);
    EXPECT_EQ(Reg(REG_SCOPE_INTERVAL), 40);
}

// With a base of 0 every entry reads "0.000" and no multiplier follows from it, so Apply() reports
// this and the register keeps its 33.
TEST_F(ScopeSettingIntegration, BasePeriodZeroWritesNoInterval) {
    drive.Registers().Set(REG_SCOPE_BASE_PERIOD, 0);
    drive.Registers().Set(REG_SCOPE_INTERVAL, 33);
    dialog.ReadFromDrive();
    EXPECT_EQ(Combo(CScopeSetting::IDC_INTERVAL)->itemText(26).toStdString(), "0.000");
    EXPECT_FALSE(dialog.Apply());
    EXPECT_EQ(Reg(REG_SCOPE_INTERVAL), 33);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(97141));
}

// A failed write makes Apply() return false with a message, so the user is not left thinking the
// settings were taken.
TEST_F(ScopeSettingIntegration, ADriveThatTakesNothingIsTold) {
    dialog.ReadFromDrive();
    main.FailRegister(REG_SCOPE_TRIGGER, sim::MainDrive::Access::Write);
    EXPECT_FALSE(dialog.Apply());
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(97142));

    // A level of -1 that the drive does not take is told too: its echo is no sign of success.
    main.MendAllRegisters();
    main.FailRegister(REG_SCOPE_TRIGGER_LEVEL, sim::MainDrive::Access::Write);
    // Differs from the -1 entered below, so a write that got through after all would show.
    drive.Registers().Set(REG_SCOPE_TRIGGER_LEVEL, 7);
    dialog.SetDlgItemText(CScopeSetting::IDC_LEVEL, "-1");
    EXPECT_FALSE(dialog.Apply());
    ASSERT_EQ(folder.boxes.size(), 2u);
    EXPECT_EQ(folder.boxes[1].text, GetLangText(97142));
    EXPECT_EQ(Reg(REG_SCOPE_TRIGGER_LEVEL), 7);
}

} // namespace
