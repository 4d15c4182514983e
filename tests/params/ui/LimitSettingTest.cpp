// The limits page on a simulated drive: the sub-page Pr0.01 chooses when the page opens, both
// sub-pages loading and confirming, the EtherCAT sub-page's torque limit selection, and what
// confirm leaves alone: values whose read failed, a selection the list does not show, entries that
// are no number; a confirm the drive did not take warns instead of offering the save.
#include "params/LimitSetting.h"

#include "DrivePageFixture.h"
#include "core/Database.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <map>

namespace {

using sim::MainDrive;
using Refusal = sim::RegisterHooks::Refusal;

constexpr int kConfirm = 1125;
constexpr int kSelection = 1135;                    // Pr5.21
constexpr int kLimit1 = 1132, kLimit2 = 1134;       // torque limits
constexpr int kMaxSpeed = 1133, kMotorSpeed = 1136; // Pr3.24 or the speed object; Pr7.11
constexpr int kPositive = 1130, kNegative = 1131, kMaxTorque = 1137;
constexpr int kLabel1 = 1225, kLabel2 = 1226, kUnit1 = 1233, kUnit2 = 1227;

constexpr unsigned short kPr0_13 = PARAM_ADDRESS_RULE(0, 13), kPr5_21 = PARAM_ADDRESS_RULE(5, 21),
                         kPr5_22 = PARAM_ADDRESS_RULE(5, 22);

class LimitSetting : public testing::Test, public testutil::DrivePage {
protected:
    // The page on a drive in control mode `mode` (-1: Pr0.01 cannot be read).
    CLimitSetting* OpenInMode(int mode, const std::function<void()>& before = nullptr) {
        page = Open<CLimitSetting>(CLimitSetting::kPageId, {}, [&] {
            main->SetLimitAndBrakeValues();
            if (mode < 0)
                main->FailRegister(PARAM_ADDRESS_RULE(0, 1), MainDrive::Access::Read);
            else
                SetPr(0, 1, mode);
            if (before)
                before();
        });
        return page;
    }
    std::string Text(const platform::gui::CDialogBase& sub, int id) const { return sub.GetDlgItemText(id); }
    void Confirm() {
        folder.boxes.clear();
        Click(*page, kConfirm);
    }

    CLimitSetting* page = nullptr;
};

// Pr0.01 as read when the page opens chooses the sub-page; only that one is read and written.
struct ModeCase {
    int mode; // -1: the read fails
    bool etherCat;
};
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "Pr0.01 " << c.mode;
}
class LimitSubPage : public LimitSetting, public testing::WithParamInterface<ModeCase> {};

TEST_P(LimitSubPage, ChosenByTheControlModeWhenThePageOpens) {
    const ModeCase c = GetParam();
    ASSERT_TRUE(OpenInMode(c.mode));
    EXPECT_EQ(page->ControlMode(), c.mode);
    EXPECT_EQ(page->m_EtherCATPage.isVisible(), c.etherCat);
    EXPECT_EQ(page->m_CommonPage.isVisible(), !c.etherCat);
    EXPECT_EQ(page->m_EtherCATPage.IsLoaded(), c.etherCat);
    EXPECT_EQ(page->m_CommonPage.IsLoaded(), !c.etherCat);
    // The sub-page shown is the one confirm writes.
    const int before = At(REG_OBJ_MAX_TORQUE);
    SetAt(REG_OBJ_MAX_TORQUE, before + 1);
    SetPr(3, 24, 1234);
    Confirm();
    EXPECT_EQ(At(REG_OBJ_MAX_TORQUE), c.etherCat ? before : before + 1);
    EXPECT_EQ(Pr(3, 24), c.etherCat ? 1234 : 4500);
}

INSTANTIATE_TEST_SUITE_P(Modes, LimitSubPage,
                         testing::Values(ModeCase{9, true}, ModeCase{10, false}, ModeCase{1, false},
                                         ModeCase{-1, false}));

TEST_F(LimitSetting, BothPagesOpenFromTheNavigationTree) {
    EXPECT_EQ(Open<CMyDialogEx>(0), nullptr); // the main window on the drive, no page open
    ExpectOpenFromTree({CLimitSetting::kPageId, 182});
}

TEST_F(LimitSetting, CommonSubPageLoadsAndConfirmWritesWhatItShows) {
    ASSERT_TRUE(OpenInMode(1));
    CLimitSettingCommon& sub = page->m_CommonPage;
    EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(44500));
    EXPECT_EQ(page->GetDlgItemText(kConfirm), GetLangText(39010));
    EXPECT_EQ(Text(sub, 1484), GetLangText(60521));
    EXPECT_EQ(Text(sub, 1487), GetLangText(60711));
    EXPECT_EQ(Text(sub, 1479), GetLangText(44503));
    EXPECT_EQ(sub.Item<QComboBox>(kSelection)->count(), 6);
    EXPECT_EQ(Selected(sub, kSelection), 1);
    EXPECT_EQ(Text(sub, kLimit1), "300");
    EXPECT_EQ(Text(sub, kLimit2), "250");
    EXPECT_EQ(Text(sub, kMaxSpeed), "4500");
    EXPECT_EQ(Text(sub, kMotorSpeed), "5000");

    // A selection shows and hides nothing; confirm writes every value, the user's among them.
    Pick(sub, kSelection, 0);
    EXPECT_TRUE(sub.GetDlgItem(kLimit2)->isVisible());
    Type(sub, kLimit1, "200");
    Type(sub, kMotorSpeed, " 4000 ");
    SetPr(5, 22, 111); // what confirm sends back is what the page read
    Confirm();
    EXPECT_EQ(Pr(5, 21), 0);
    EXPECT_EQ(Pr(0, 13), 200);
    EXPECT_EQ(Pr(5, 22), 250);
    EXPECT_EQ(Pr(3, 24), 4500);
    EXPECT_EQ(Pr(7, 11), 4000);
    EXPECT_TRUE(AskedToSave());
    EXPECT_TRUE(page->isVisible());
}

TEST_F(LimitSetting, EtherCatSubPageLoadsObjectsAndParameters) {
    ASSERT_TRUE(OpenInMode(9));
    CLimitSettingEtherCAT& sub = page->m_EtherCATPage;
    EXPECT_EQ(Text(sub, 1480), GetLangText(44510));
    EXPECT_EQ(Text(sub, 1483), GetLangText(44513));
    EXPECT_EQ(sub.Item<QComboBox>(kSelection)->count(), 3);
    EXPECT_EQ(Text(sub, kPositive), "1000000");
    EXPECT_EQ(Text(sub, kNegative), "-1000000");
    EXPECT_EQ(Selected(sub, kSelection), 1);
    EXPECT_EQ(Text(sub, kLimit1), "300");
    EXPECT_EQ(Text(sub, kLimit2), "250");
    EXPECT_EQ(Text(sub, kMaxTorque), "3000");
    EXPECT_EQ(Text(sub, kMaxSpeed), "5000");
    EXPECT_EQ(Text(sub, kMotorSpeed), "5000");
    EXPECT_FALSE(sub.GetDlgItem(kMotorSpeed)->isEnabled());

    Type(sub, kPositive, "2000000");
    Type(sub, kMaxTorque, "2500");
    Type(sub, kMaxSpeed, "4000");
    SetPr(7, 11, 4321);
    Confirm();
    EXPECT_EQ(At(REG_OBJ_POSITIVE_LIMIT), 2000000);
    EXPECT_EQ(At(REG_OBJ_NEGATIVE_LIMIT), -1000000);
    EXPECT_EQ(At(REG_OBJ_MAX_TORQUE), 2500);
    EXPECT_EQ(At(REG_OBJ_MAX_MOTOR_SPEED), 4000);
    EXPECT_EQ(Pr(7, 11), 5000); // the disabled edit writes back what it shows
    EXPECT_TRUE(AskedToSave());
}

// Each selection relabels the two torque limit rows, reads them afresh from their registers and
// is what confirm writes them to.
TEST_F(LimitSetting, TorqueLimitSelectionChoosesTheRowsAndTheirRegisters) {
    ASSERT_TRUE(OpenInMode(9));
    CLimitSettingEtherCAT& sub = page->m_EtherCATPage;
    struct Case {
        int selection;
        int label1, label2;
        const char* unit;
        unsigned short source1, source2; // source2 0: the second row is hidden
    };
    const Case cases[] = {
        {2, 44501, 44502, "0.1%", REG_OBJ_TORQUE_LIMIT1, REG_OBJ_TORQUE_LIMIT2},
        {0, 60013, 60522, "%", kPr0_13, 0},
        {1, 60013, 60522, "%", kPr0_13, kPr5_22},
    };
    const unsigned short all[] = {kPr0_13, kPr5_22, REG_OBJ_TORQUE_LIMIT1, REG_OBJ_TORQUE_LIMIT2};
    int next = 101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        // What the drive holds now is what the selection shows, over what was typed before.
        Type(sub, kLimit1, "77");
        SetAt(c.source1, next);
        if (c.source2)
            SetAt(c.source2, next + 1);
        Pick(sub, kSelection, c.selection);
        EXPECT_EQ(Text(sub, kLabel1), GetLangText(c.label1));
        EXPECT_EQ(Text(sub, kLabel2), GetLangText(c.label2));
        EXPECT_EQ(Text(sub, kUnit1), c.unit);
        EXPECT_EQ(Text(sub, kUnit2), c.unit);
        for (int id : {kLabel2, kLimit2, kUnit2})
            EXPECT_EQ(sub.GetDlgItem(id)->isVisible(), c.source2 != 0) << id;
        EXPECT_EQ(Text(sub, kLimit1), std::to_string(next));
        if (c.source2) {
            EXPECT_EQ(Text(sub, kLimit2), std::to_string(next + 1));
        }

        std::map<unsigned short, int> before;
        for (unsigned short reg : all)
            before[reg] = At(reg);
        Type(sub, kLimit1, std::to_string(next + 50));
        if (c.source2)
            Type(sub, kLimit2, std::to_string(next + 51));
        Confirm();
        EXPECT_TRUE(AskedToSave());
        EXPECT_EQ(At(kPr5_21), c.selection);
        for (unsigned short reg : all) {
            const int expected = reg == c.source1 ? next + 50 : reg == c.source2 ? next + 51 : before[reg];
            EXPECT_EQ(At(reg), expected) << reg;
        }
        next += 100;
    }
}

// Pr5.21 outside the EtherCAT list: no selection, the torque limit rows stay empty, and confirm
// writes neither Pr5.21 nor a torque limit.
TEST_F(LimitSetting, EtherCatSelectionOutsideTheListWritesNoTorqueLimit) {
    ASSERT_TRUE(OpenInMode(9, [&] { SetPr(5, 21, 4); }));
    CLimitSettingEtherCAT& sub = page->m_EtherCATPage;
    EXPECT_EQ(Selected(sub, kSelection), -1);
    EXPECT_EQ(Text(sub, kLimit1), "");
    EXPECT_EQ(Text(sub, kLimit2), "");
    SetPr(5, 21, 5);
    const int limit1 = Pr(0, 13), object1 = At(REG_OBJ_TORQUE_LIMIT1);
    Type(sub, kMaxTorque, "2000");
    Confirm();
    EXPECT_EQ(Pr(5, 21), 5);
    EXPECT_EQ(Pr(0, 13), limit1);
    EXPECT_EQ(At(REG_OBJ_TORQUE_LIMIT1), object1);
    EXPECT_EQ(At(REG_OBJ_MAX_TORQUE), 2000);
    EXPECT_TRUE(AskedToSave());
}

// A value whose read failed shows -1 and stays as the drive holds it; so does a selection the
// list has no item for. The values that were read are written.
TEST_F(LimitSetting, FailedReadsAndSelectionsOutsideTheListAreNotWrittenBack) {
    ASSERT_TRUE(OpenInMode(1, [&] {
        SetPr(5, 21, 7);
        main->FailRegister(kPr5_22, MainDrive::Access::Read);
    }));
    CLimitSettingCommon& sub = page->m_CommonPage;
    EXPECT_EQ(Selected(sub, kSelection), -1);
    EXPECT_EQ(Text(sub, kLimit2), "-1");
    main->MendAllRegisters();
    SetPr(5, 21, 3);
    SetPr(5, 22, 123);
    Type(sub, kLimit1, "280");
    Confirm();
    EXPECT_EQ(Pr(5, 21), 3);
    EXPECT_EQ(Pr(5, 22), 123);
    EXPECT_EQ(Pr(0, 13), 280);
    EXPECT_TRUE(AskedToSave());

    // What the user enters over the -1 is written.
    Type(sub, kLimit2, "150");
    Confirm();
    EXPECT_EQ(Pr(5, 22), 150);
}

// Writes the drive does not take: one warning instead of the save question; an entry that is no
// number is not written (nor turned into 0) and is named as such.
TEST_F(LimitSetting, ConfirmWarnsOnceWhenTheDriveDoesNotTakeEverything) {
    ASSERT_TRUE(OpenInMode(1));
    CLimitSettingCommon& sub = page->m_CommonPage;
    main->FailRegister(kPr0_13, MainDrive::Access::Write, Refusal::Exception);
    main->FailRegister(kPr5_22, MainDrive::Access::Write, Refusal::Exception);
    Type(sub, kLimit1, "200");
    Confirm();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Refused(97106, {kPr0_13, kPr5_22}));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(44500));
    EXPECT_EQ(Pr(0, 13), 300);

    main->MendAllRegisters();
    Type(sub, kLimit1, "12abc");
    Type(sub, kMaxSpeed, "3000");
    Confirm();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Warning(39141, {kPr0_13}));
    EXPECT_EQ(Pr(0, 13), 300);
    EXPECT_EQ(Pr(3, 24), 3000);
    EXPECT_EQ(Text(sub, kLimit1), "12abc");
}

// The texts both pages show are shipped in both languages.
TEST(LimitAndBrakeTexts, ShippedInBothLanguages) {
    testutil::ProgramFolder folder{9};
    for (int id :
         {44500, 44501, 44502, 44503, 44510, 44511, 44512, 44513, 60013, 60324, 60521, 60522, 60711,
          45000, 45001, 45002, 45003, 60437, 60438, 60439, 39037, 39038, 39010, 97106, 39141, 39128}) {
        CADORecordset& rs = g_Ado.OpenRecordset("Select CHINESE, ENGLISH From LanguageTable Where LanId = ?",
                                                {std::to_string(id)});
        ASSERT_FALSE(rs.IsEOF()) << id;
        EXPECT_FALSE(VariantToString(rs.Collect("CHINESE")).empty()) << id;
        EXPECT_FALSE(VariantToString(rs.Collect("ENGLISH")).empty()) << id;
        rs.Close();
    }
}

} // namespace
