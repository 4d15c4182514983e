// Values beyond the limits of the drive, typed into the pages of the main program on a simulated
// drive that keeps its limits as a drive does: each page warns instead of offering the save, naming
// the value the drive did not take; the drive keeps its value, which the edit shows again at once
// and when the page is opened again. The parameter manager knows
// the limits the drive reported and refuses before writing, naming the parameter and its range.
#include "DrivePageFixture.h"
#include "app/lists/ListSupport.h"
#include "app/lists/ParaListCtrl.h"
#include "common/EventLoop.h"
#include "core/LanguageManager.h"
#include "core/ParameterTable.h"
#include "core/TextFormat.h"
#include "monitor/AlarmThresholdSetting.h"
#include "params/BrakeSetting.h"
#include "params/CoderSetting.h"
#include "params/ControlCommand.h"
#include "params/GainAdjust.h"
#include "params/GuideCmdPosSetting.h"
#include "params/GuideElectGearSel.h"
#include "params/GuideFreqDivOutput.h"
#include "params/LimitSetting.h"
#include "params/LoopPages.h"
#include "params/MotorSetting.h"
#include "params/ParaGuide.h"
#include "params/ParameterManage.h"
#include "testrun/InertiaTest.h"
#include "testrun/RunTest.h"
#include "testrun/TestControls.h"

#include <QTest>

#include <atomic>

#include <gtest/gtest.h>

namespace {

using platform::gui::CDialogBase;
using testutil::WaitFor;

constexpr unsigned short P(int group, int number) {
    return PARAM_ADDRESS_RULE(group, number);
}

// The link's receive window in these tests (the program's is 100 ms).
constexpr int kBusyMachineWindowMs = 500;

class DriveRefusals : public testing::Test, public testutil::DrivePage {
protected:
    // The drive with the values and limits of a drive as shipped, as drive-sim has them, behind a
    // link whose receive window is wide enough for a busy machine: only the drive's refusals fail.
    void ShipDrive() {
        g_MultiConnect.m_pLink->SetReceiveTimeOut(kBusyMachineWindowMs);
        main->SetCommandInputValues();
        main->SetLimitAndBrakeValues();
        main->SetGainValues();
        main->SetAlarmThresholdValues();
        main->EnableTestMode();
        main->SetTestRunValues();
    }
    // The page whose id is `pageId`, open, with no work of its own under way.
    CMyDialogEx* Page(int pageId) {
        auto* page = window->FindPage(pageId);
        if (page) {
            EXPECT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 20000));
        }
        return page;
    }
    void ClosePage(int pageId) {
        CMyDialogEx* page = window->FindPage(pageId);
        ASSERT_NE(page, nullptr);
        PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !window->HasPage(pageId); }, 5000));
    }
};

// What the user does to reach a field, and to confirm.
using Reach = std::function<CDialogBase*(DriveRefusals&, CMyDialogEx&)>;
using Act = std::function<void(DriveRefusals&, CMyDialogEx&)>;

template <typename Page> Page& As(CMyDialogEx& page) {
    return dynamic_cast<Page&>(page);
}
Reach Itself() {
    return [](DriveRefusals&, CMyDialogEx& page) { return &page; };
}
Act ClickOn(int id) {
    return [id](DriveRefusals&, CMyDialogEx& page) { testutil::DrivePage::Click(page, id); };
}

// The drive in a control mode (Pr0.01) other than the one it ships with.
std::function<void(sim::MainDrive&)> InControlMode(int mode) {
    return [mode](sim::MainDrive& m) {
        sim::ParameterPlanes planes = m.Parameter(1);
        planes.value = mode;
        m.SetParameter(1, planes);
    };
}

// One page, one field, a value beyond its limit.
struct RefusalCase {
    const char* name; // page and field
    int pageId;
    std::function<void(sim::MainDrive&)> arrange; // the drive further, before the page opens
    Reach reach;
    int editId;
    const char* typed;
    unsigned short address; // the value the field stands for
    int caption;
    Act confirm;
    // The box the page shows, when it refuses before writing (it knows the field's limits);
    // otherwise its warning naming the value the drive did not take.
    std::function<std::string()> refusedBeforeWriting = nullptr;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<RefusalCase> RefusalCases() {
    return {
        {"ControlCommandPulseFrequency", CControlCommand::kPageId, nullptr,
         [](DriveRefusals&, CMyDialogEx& p) { return &As<CControlCommand>(p).m_PositionPage; },
         CGuideCmdInputPosSetting::IDC_MAX_FREQUENCY, "99999999", P(1, 35), 39039,
         ClickOn(CControlCommand::IDC_CONFIRM)},
        {"ControlCommandTorqueSpeedLimit", CControlCommand::kPageId, InControlMode(CONTROL_MODE_TORQUE),
         [](DriveRefusals&, CMyDialogEx& p) { return &As<CControlCommand>(p).m_TorquePage; },
         CGuideCmdInputTorqueSetting::IDC_TORQUE_SPEED_LIMIT, "30000", P(3, 21), 39039,
         ClickOn(CControlCommand::IDC_CONFIRM)},
        {"ElectronicGearDenominator", CElectGearSetting::kPageId, nullptr,
         [](DriveRefusals&, CMyDialogEx& p) { return &As<CElectGearSetting>(p).m_GearPage; },
         CGuideElectGearSel::IDC_DENOMINATOR_EDIT, "0", P(0, 10), 45020,
         ClickOn(CElectGearSetting::IDC_CONFIRM)},
        {"ElectronicGearDenominatorObject", CElectGearSetting::kPageId, InControlMode(CONTROL_MODE_ETHERCAT),
         [](DriveRefusals&, CMyDialogEx& p) { return &As<CElectGearSetting>(p).m_GearPage; },
         CGuideElectGearSel::IDC_DENOMINATOR_EDIT, "0", REG_OBJ_GEAR_DENOMINATOR, 45020,
         ClickOn(CElectGearSetting::IDC_CONFIRM)},
        {"LimitsTorqueLimit", CLimitSetting::kPageId, nullptr,
         [](DriveRefusals&, CMyDialogEx& p) { return &As<CLimitSetting>(p).m_CommonPage; }, 1132, "600",
         P(0, 13), 44500, ClickOn(1125)},
        {"LimitsMaximumMotorSpeedObject", CLimitSetting::kPageId, InControlMode(CONTROL_MODE_ETHERCAT),
         [](DriveRefusals&, CMyDialogEx& p) { return &As<CLimitSetting>(p).m_EtherCATPage; }, 1133, "9000",
         REG_OBJ_MAX_MOTOR_SPEED, 44500, ClickOn(1125)},
        {"CurrentLoopTorqueAddition", CCurrentLoop::kPageId, nullptr, Itself(), 1134, "150", P(6, 7), 45040,
         ClickOn(1)},
        {"PositionLoopCommandFilter", CPositionLoop::kPageId, nullptr, Itself(), 1140, "20000", P(2, 22),
         45041, ClickOn(1125)},
        {"SpeedLoopInertiaRatio", CSpeedLoop::kPageId, nullptr, Itself(), 1132, "20000", P(0, 4), 45042,
         ClickOn(1125)},
        {"GainAdjustmentNotchFrequency", CGainAdjust::kPageId, nullptr,
         [](DriveRefusals&, CMyDialogEx& p) { return &As<CGainAdjust>(p).m_TrapPage; }, 1163, "30", P(2, 1),
         44300, ClickOn(CGainAdjust::IDC_CONFIRM)},
        {"BrakeReleaseSpeed", CBreakeSetting::kPageId, nullptr, Itself(), 1130, "10", P(4, 39), 45000,
         ClickOn(1125)},
        {"MotorRatedPower", CMotorSetting::kPageId, nullptr,
         [](DriveRefusals&, CMyDialogEx& p) -> CDialogBase* {
             SvMotorSetting& motor = As<CMotorSetting>(p).m_MotorPage;
             testutil::DrivePage::Pick(motor, SvMotorSetting::IDC_MOTOR_LIST, 0); // typed by hand
             return &motor;
         },
         SvMotorSetting::IDC_RATED_POWER, "99999", P(7, 14), 44200, ClickOn(CMotorSetting::IDC_OK_BUTTON)},
        {"EncoderAbsoluteSetting", CCoderSetting::kPageId, nullptr,
         [](DriveRefusals&, CMyDialogEx& p) { return &As<CCoderSetting>(p).m_AbsPage; },
         CCoderAbsVal::IDC_ABSOLUTE_SETTING, "9", P(0, 15), 44400, ClickOn(CCoderSetting::IDC_OK_BUTTON)},
        {"AlarmThresholdOverTemperature", CAlarmThresholdSetting::kPageId, nullptr,
         [](DriveRefusals&, CMyDialogEx& p) -> CDialogBase* {
             for (int i = 0; i < 5; ++i) // the clicks that unlock the edits
                 As<CAlarmThresholdSetting>(p).OnNoteClicked();
             return &p;
         },
         1130, "200", P(7, 27), 39128, ClickOn(platform::gui::IDC_OK),
         [] { return Format(GetLangText(97163), GetLangText(60727), 0, 120); }},
        {"TestRunJogSpeed", CRunTest::kPageId, nullptr,
         [](DriveRefusals&, CMyDialogEx& p) { return &As<CRunTest>(p).Page(); }, IDC_TEST_JOG_SPEED, "99999",
         P(6, 4), 40402,
         [](DriveRefusals&, CMyDialogEx& p) {
             testutil::DrivePage::Click(As<CRunTest>(p).Page(), IDC_TEST_DOWNLOAD);
         }},
        {"InertiaJogSpeed", CInertiaTest::kPageId, nullptr, Itself(), IDC_TEST_JOG_SPEED, "99999", P(6, 4),
         39601, ClickOn(IDC_TEST_DOWNLOAD)},
        {"WizardOutputPulses", CParaGuide::kPageId, nullptr,
         [](DriveRefusals&, CMyDialogEx& p) -> CDialogBase* {
             auto& wizard = As<CParaGuide>(p);
             for (int i = 0; i < 5; ++i)
                 testutil::DrivePage::Click(wizard, CParaGuide::IDC_NEXT);
             EXPECT_EQ(wizard.ShownPage(), &wizard.m_FreqDivPage);
             return &wizard.m_FreqDivPage;
         },
         CGuideFreqDivOutput::IDC_PULSES_EDIT, "999999", P(0, 11), 43736, ClickOn(CParaGuide::IDC_NEXT)},
    };
}

class PageRefusals : public DriveRefusals, public testing::WithParamInterface<RefusalCase> {};

TEST_P(PageRefusals, NameTheValueTheDriveDidNotTakeAndShowTheDrivesValueAgain) {
    const RefusalCase& c = GetParam();
    ASSERT_TRUE(Open<CMyDialogEx>(c.pageId, {}, [&] {
        ShipDrive();
        if (c.arrange)
            c.arrange(*main);
    }));
    CMyDialogEx* page = Page(c.pageId);
    ASSERT_NE(page, nullptr);
    const int before = main->Object(c.address);
    CDialogBase* field = c.reach(*this, *page);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetDlgItemText(c.editId), std::to_string(before)) << "not the drive's value";
    folder.boxes.clear();
    Type(*field, c.editId, c.typed);
    c.confirm(*this, *page);
    ASSERT_TRUE(WaitFor([&] { return !folder.boxes.empty() && !page->IsWorking(); }, 20000));

    ASSERT_EQ(folder.boxes.size(), 1u) << folder.boxes[0].text;
    EXPECT_EQ(folder.boxes[0].text,
              c.refusedBeforeWriting ? c.refusedBeforeWriting() : Refused(97106, {c.address}));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(c.caption));
    EXPECT_EQ(folder.boxes[0].type, MB_ICONWARNING);
    EXPECT_EQ(main->Object(c.address), before);
    // A value the drive refused gives way to the drive's at once; one the page refused before
    // writing stays as typed, for the user to mend.
    EXPECT_EQ(field->GetDlgItemText(c.editId), c.refusedBeforeWriting ? c.typed : std::to_string(before));

    // Opened again, the page shows what the drive holds.
    ClosePage(c.pageId);
    window->OpenPage(c.pageId);
    page = Page(c.pageId);
    ASSERT_NE(page, nullptr);
    field = c.reach(*this, *page);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetDlgItemText(c.editId), std::to_string(before));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageRefusals, testing::ValuesIn(RefusalCases()),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

// An entry that is no number and a value beyond the limits in one confirm: the warning names both,
// the entry under its own heading first.
TEST_F(DriveRefusals, ANumberRefusedBesideAnEntryThatIsNoNumberIsNamedToo) {
    ASSERT_TRUE(Open<CLimitSetting>(CLimitSetting::kPageId, {}, [&] { ShipDrive(); }));
    auto* page = dynamic_cast<CLimitSetting*>(Page(CLimitSetting::kPageId));
    ASSERT_NE(page, nullptr);
    Type(page->m_CommonPage, 1132, "600");  // Pr0.13, 0 .. 500
    Type(page->m_CommonPage, 1134, "12ab"); // Pr5.22
    folder.boxes.clear();
    Click(*page, 1125);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, ConfirmWarningText({39141, 0, {P(5, 22)}, {}, {P(0, 13)}}));
    EXPECT_EQ(main->Object(P(0, 13)), 300);
    EXPECT_EQ(main->Object(P(5, 22)), 250);
}

int RowOf(CParaListCtrl* list, unsigned address) {
    for (int row = 0; row < list->rowCount(); ++row)
        if (CellText(list, row, CParaListCtrl::kAddressColumn) == std::to_string(address))
            return row;
    return -1;
}

// The parameter manager knows the limits the drive reported once connected: a value beyond them is
// refused before anything is written, naming the parameter and the limits; one within them goes.
TEST_F(DriveRefusals, ParameterManagerRefusesBeyondTheDrivesLimitsBeforeWriting) {
    auto* page = Open<CParameterManage>(CParameterManage::kPageId, {}, [&] {
        ShipDrive();
        window->OnDriveConnected();
        ASSERT_TRUE(WaitFor([&] { return !window->ParameterReader().IsRunning(); }, 20000));
    });
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !page->IsBusy(); }, 20000));
    testutil::Pump();
    CParaListCtrl* list = page->m_ParameterList;
    const struct {
        unsigned short address;
        const char* typed;
        const char* minimum;
        const char* maximum;
        int kept;
    } cases[] = {
        {P(0, 13), "600", "0", "500", 300},
        {P(6, 7), "150", "-100", "100", 0},
        {P(2, 1), "30", "50", "5000", 5000},
        {P(0, 10), "0", "1", "1073741824", 1},
        {P(1, 35), "99999999", "1000", "4000000", 500000},
    };
    std::atomic<int> writes{0};
    drive.SetRequestObserver([&](const qvcom::Bytes& r) {
        if (r.size() > 1 && (r[1] == qvcom::FC_WRITE_REGISTER || r[1] == qvcom::FC_WRITE_REGISTERS))
            ++writes;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int row = RowOf(list, c.address);
        ASSERT_GE(row, 0);
        list->scrollToItem(list->item(row, CParaListCtrl::kValueColumn));
        const QPoint at = list->visualRect(list->model()->index(row, CParaListCtrl::kValueColumn)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(list->IsEditing());
        folder.boxes.clear();
        writes = 0;
        list->m_Edit->setText(c.typed);
        QTest::keyClick(list->m_Edit, Qt::Key_Return);
        testutil::Pump();
        ASSERT_EQ(folder.boxes.size(), 1u);
        const std::string name =
            g_ParameterTable.GetPageNumber(c.address) + " " + g_ParameterTable.GetName(c.address);
        EXPECT_EQ(folder.boxes[0].text,
                  GetLangText(39131) + "\n" + Format(GetLangText(97302), name, c.minimum, c.maximum));
        EXPECT_EQ(folder.boxes[0].caption, GetLangText(39130));
        EXPECT_EQ(writes.load(), 0) << "nothing goes to the drive";
        EXPECT_EQ(main->Object(c.address), c.kept);
        EXPECT_EQ(CellText(list, row, CParaListCtrl::kValueColumn), std::to_string(c.kept));
    }
    drive.SetRequestObserver(nullptr);
}

} // namespace
