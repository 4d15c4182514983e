// The settings pages' values bound to their controls, and the host of shared child pages, against
// the simulated drive: what a failed read shows and that it is not written back, what the user
// changes is, and a child page writes nothing before its first load.
#include "app/SettingPage.h"
#include "core/ArbiterFixture.h"
#include "core/MultiConnect.h"
#include "sim/MainDrive.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using platform::gui::BST_CHECKED;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

// Pr0.00 .. Pr0.03: registers 1, 3, 5, 7.
constexpr int kEdit = 1001, kList = 1002, kCheck = 1003, kRadio0 = 1004, kRadio2 = 1006, kFrame = 1212;
constexpr unsigned short kEditReg = 1, kListReg = 3, kCheckReg = 5, kRadioReg = 7;

class TestPage : public CChildPage {
public:
    TestPage() : CChildPage(900, 200, 120) {}
    CPageFields fields{*this};

protected:
    std::vector<ControlDef> ControlTable() override {
        return {{kEdit, ControlKind::Edit, "", 5, 5, 60, 12},
                {kList, ControlKind::ComboBox, "", 5, 20, 60, 60},
                {kCheck, ControlKind::CheckBox, "", 5, 35, 60, 12},
                {kRadio0, ControlKind::RadioButton, "", 5, 50, 40, 12},
                {1005, ControlKind::RadioButton, "", 50, 50, 40, 12},
                {kRadio2, ControlKind::RadioButton, "", 95, 50, 40, 12}};
    }
    BOOL OnInitDialog() override {
        for (const char* item : {"0:a", "1:b", "2:c"})
            Item<QComboBox>(kList)->addItem(item);
        fields.AddEdit(kEdit, kEditReg);
        fields.AddList(kList, kListReg);
        fields.AddCheck(kCheck, kCheckReg);
        fields.AddRadios({kRadio0, 1005, kRadio2}, kRadioReg);
        return TRUE;
    }
    void LoadFromDrive() override { fields.LoadAll(); }
    FieldWriteResult WriteToDrive() override { return fields.WriteAll(); }
};

class HostDialog : public platform::gui::CDialogBase {
public:
    HostDialog() : CDialogBase(901, 300, 200) {}
    CChildPageHost host{*this};
    TestPage first, second;

protected:
    std::vector<ControlDef> ControlTable() override {
        ControlDef frame{kFrame, ControlKind::GroupBox, "", 20, 30, 200, 120};
        frame.visible = false;
        return {frame};
    }
    BOOL OnInitDialog() override {
        host.Create(first, kFrame);
        host.Create(second, kFrame);
        return TRUE;
    }
};

class SettingPageIntegration : public testing::Test {
protected:
    void SetUp() override {
        testutil::OpenArbiter(g_MultiConnect, dir, drive);
        // The edit 10, the list's item 1, the check box 12 (checked), the group's button 2.
        const int values[] = {10, 1, 12, 2};
        for (int i = 0; i < 4; ++i)
            main.SetParameter(i, {values[i], 1000, -1000, 0, 0x3040});
        dialog.Create(nullptr);
        dialog.show();
    }
    void TearDown() override { testutil::CloseArbiter(g_MultiConnect); }
    int Value(int index) const { return main.Parameter(index).value; }

    testutil::TempDir dir;
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    HostDialog dialog;
    TestPage& page = dialog.first;
};

TEST_F(SettingPageIntegration, HostPlacesShowsAndWritesOnlyLoadedPages) {
    const QRect frame = dialog.GetDlgItem(kFrame)->geometry();
    EXPECT_EQ(page.geometry(), frame);
    EXPECT_EQ(page.parentWidget(), &dialog);
    EXPECT_FALSE(page.isVisible());

    dialog.host.Show(&dialog.second);
    EXPECT_TRUE(dialog.second.isVisible());
    dialog.host.LoadAndShow(page);
    EXPECT_TRUE(page.isVisible());
    EXPECT_FALSE(dialog.second.isVisible());
    EXPECT_EQ(dialog.host.Shown(), &page);

    // The second page was never loaded: its controls, though filled in, write nothing.
    dialog.second.SetDlgItemText(kEdit, "555");
    page.SetDlgItemText(kEdit, "66");
    const std::size_t before = drive.RequestCount();
    const FieldWriteResult result = dialog.host.WriteLoaded();
    EXPECT_TRUE(result.AllWritten());
    EXPECT_EQ(result.written, 4);
    EXPECT_EQ(drive.RequestCount(), before + 4);
    EXPECT_EQ(Value(0), 66);
    EXPECT_FALSE(dialog.second.IsLoaded());
}

TEST_F(SettingPageIntegration, LoadShowsWhatTheDriveReported) {
    main.SetParameter(1, {7, 1000, -1000, 0, 0x3040}); // no item stands for 7
    main.SetParameter(2, {1, 1000, -1000, 0, 0x3040});
    main.SetParameter(3, {2, 1000, -1000, 0, 0x3040});
    page.Load();
    EXPECT_EQ(page.GetDlgItemText(kEdit), "10");
    EXPECT_EQ(page.Item<QComboBox>(kList)->currentIndex(), -1);
    EXPECT_EQ(page.IsDlgButtonChecked(kCheck), BST_CHECKED);
    EXPECT_EQ(page.IsDlgButtonChecked(kRadio2), BST_CHECKED);

    // Unchanged, every value goes back as it was read, but for the list that shows no item: its 7
    // is left to the drive until the user picks one.
    const std::size_t before = drive.RequestCount();
    FieldWriteResult result = page.Write();
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(result.unread, 1);
    EXPECT_EQ(drive.RequestCount(), before + 3);
    EXPECT_EQ(Value(1), 7);
    // Changes are taken from the controls.
    page.SetDlgItemText(kEdit, " -25 ");
    page.Item<QComboBox>(kList)->setCurrentIndex(1);
    page.CheckDlgButton(kCheck, platform::gui::BST_UNCHECKED);
    page.CheckRadioButton(kRadio0, kRadio2, kRadio0);
    result = page.Write();
    EXPECT_EQ(result.written, 4);
    EXPECT_EQ(Value(0), -25);
    EXPECT_EQ(Value(1), 1);
    EXPECT_EQ(Value(2), 0);
    EXPECT_EQ(Value(3), 0);
}

TEST_F(SettingPageIntegration, NoButtonForTheValueWritesNothingUntilTheUserPicksOne) {
    main.SetParameter(3, {5, 1000, -1000, 0, 0x3040}); // three buttons: 0..2
    page.Load();
    for (int id = kRadio0; id <= kRadio2; ++id)
        EXPECT_NE(page.IsDlgButtonChecked(id), BST_CHECKED) << id;
    FieldWriteResult result = page.Write();
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(result.unread, 1);
    EXPECT_EQ(Value(3), 5);
    page.CheckRadioButton(kRadio0, kRadio2, 1005);
    result = page.Write();
    EXPECT_EQ(result.written, 4);
    EXPECT_EQ(Value(3), 1);
}

TEST_F(SettingPageIntegration, FailedReadsShowAsBeforeAndAreNotWrittenBack) {
    for (unsigned short reg : {kEditReg, kListReg, kCheckReg, kRadioReg})
        main.FailRegister(reg, sim::MainDrive::Access::Read, sim::RegisterHooks::Refusal::Exception);
    page.Load();
    EXPECT_EQ(page.GetDlgItemText(kEdit), "-1");
    EXPECT_EQ(page.Item<QComboBox>(kList)->currentIndex(), -1);
    EXPECT_NE(page.IsDlgButtonChecked(kCheck), BST_CHECKED);
    for (int id = kRadio0; id <= kRadio2; ++id)
        EXPECT_NE(page.IsDlgButtonChecked(id), BST_CHECKED) << id;

    FieldWriteResult result = page.Write();
    EXPECT_EQ(result.unread, 4);
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(Value(0), 10);
    EXPECT_EQ(Value(2), 12);

    // What the user enters is written; an entry that is no number is not, and is counted.
    page.Item<QComboBox>(kList)->setCurrentIndex(2);
    page.SetDlgItemText(kEdit, "12ab");
    result = page.Write();
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(result.invalid, 1);
    EXPECT_EQ(result.unread, 2);
    EXPECT_FALSE(result.AllWritten());
    EXPECT_EQ(Value(1), 2);
    EXPECT_EQ(Value(0), 10);
}

// A value the drive refuses is counted, and the control shows what the drive holds in its place;
// when the drive cannot even be read, the entry stays and is sent again by the next write.
TEST_F(SettingPageIntegration, AValueTheDriveDidNotTakeGivesWayToWhatItHolds) {
    page.Load();
    page.SetDlgItemText(kEdit, "321");
    page.Item<QComboBox>(kList)->setCurrentIndex(2);
    main.FailRegister(kEditReg, sim::MainDrive::Access::Write, sim::RegisterHooks::Refusal::Exception);
    main.FailRegister(kListReg, sim::MainDrive::Access::Write, sim::RegisterHooks::Refusal::Exception);
    FieldWriteResult result = page.Write();
    EXPECT_EQ(result.failed, 2);
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(result.failedAt, (std::vector<unsigned short>{kEditReg, kListReg}));
    EXPECT_EQ(page.GetDlgItemText(kEdit), "10");
    EXPECT_EQ(page.Item<QComboBox>(kList)->currentIndex(), 1);
    main.MendAllRegisters();
    result = page.Write();
    EXPECT_EQ(result.written, 4);
    EXPECT_EQ(Value(0), 10);
    EXPECT_EQ(Value(1), 1);

    page.SetDlgItemText(kEdit, "321");
    main.FailRegister(kEditReg, sim::MainDrive::Access::Both, sim::RegisterHooks::Refusal::Exception);
    result = page.Write();
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(page.GetDlgItemText(kEdit), "321");
    main.MendAllRegisters();
    result = page.Write();
    EXPECT_EQ(result.written, 4);
    EXPECT_EQ(Value(0), 321);

    // Once a read after a refusal fails, the later refusals of the same go are not read after:
    // on a drive that does not answer each read would wait out its time-outs for nothing.
    page.SetDlgItemText(kEdit, "322");
    page.Item<QComboBox>(kList)->setCurrentIndex(2);
    main.FailRegister(kEditReg, sim::MainDrive::Access::Both, sim::RegisterHooks::Refusal::Exception);
    main.FailRegister(kListReg, sim::MainDrive::Access::Both, sim::RegisterHooks::Refusal::Exception);
    int held = 0;
    int refusedBefore = main.RefusedRequests();
    EXPECT_FALSE(g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, kEditReg, held));
    const int perRequest = main.RefusedRequests() - refusedBefore; // with the link's own retries
    refusedBefore = main.RefusedRequests();
    result = page.Write();
    EXPECT_EQ(result.failed, 2);
    EXPECT_EQ(main.RefusedRequests() - refusedBefore, 3 * perRequest); // two writes, one read
    EXPECT_EQ(page.GetDlgItemText(kEdit), "322");
    EXPECT_EQ(page.Item<QComboBox>(kList)->currentIndex(), 2);
}

// An entry the page would not send (no number) or the drive did not take, then put back by the
// user as the control showed it: the control stands for the drive's value again, and that value is
// what goes out, never the undone entry.
TEST_F(SettingPageIntegration, AControlPutBackAsShownStandsForTheShownValueAgain) {
    page.Load();
    // Undo an entry that is no number.
    page.SetDlgItemText(kEdit, "12ab");
    FieldWriteResult result = page.Write();
    EXPECT_EQ(result.invalid, 1);
    page.SetDlgItemText(kEdit, "10");
    result = page.Write();
    EXPECT_TRUE(result.AllWritten());
    EXPECT_EQ(result.written, 4);
    EXPECT_EQ(Value(0), 10);

    // Undo values the drive refused: one beyond the limits, one the drive would not take.
    page.SetDlgItemText(kEdit, "5000");
    page.Item<QComboBox>(kList)->setCurrentIndex(2);
    main.FailRegister(kListReg, sim::MainDrive::Access::Write, sim::RegisterHooks::Refusal::Exception);
    result = page.Write();
    EXPECT_EQ(result.failed, 2);
    EXPECT_EQ(Value(0), 10);
    EXPECT_EQ(Value(1), 1);
    main.MendAllRegisters();
    page.SetDlgItemText(kEdit, "10");
    page.Item<QComboBox>(kList)->setCurrentIndex(1);
    result = page.Write();
    EXPECT_TRUE(result.AllWritten());
    EXPECT_EQ(result.written, 4);
    EXPECT_EQ(Value(0), 10);
    EXPECT_EQ(Value(1), 1);
}

} // namespace
