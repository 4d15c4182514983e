// The gain adjustment page on a simulated drive: it shows before its reads and loads every
// sub-page on its worker; confirm writes all four sub-pages (hidden ones too) on the worker and
// asks to save only once the writes are done; a second confirm meanwhile is refused; the tuning
// mode and the stiffness go to the drive at once and the gains are read again; closing during a
// slow load or a save waits for the worker; values whose read failed, lists without a selection,
// and a stiffness or control mode the list shows only in place of the drive's are not written.
#include "params/GainAdjust.h"

#include "DrivePageFixture.h"
#include "common/EventLoop.h"
#include "core/Database.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "params/ControlModeList.h"
#include "params/GuideControlMode.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <tuple>

#include <gtest/gtest.h>

namespace {

using sim::MainDrive;
using testutil::WaitFor;

constexpr int kConfirm = CGainAdjust::IDC_CONFIRM;
constexpr int kMode = CGainSetting::IDC_TUNING_MODE, kStiffness = CGainSetting::IDC_STIFFNESS;

class GainAdjust : public testing::Test, public testutil::DrivePage {
protected:
    // The page on a drive as shipped (tuning mode 1, stiffness 11), set up further by `before`;
    // returns once the page's load is done.
    CGainAdjust* OpenLoaded(const std::function<void()>& before = nullptr) {
        page = OpenNow(before);
        if (page) {
            EXPECT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 20000));
        }
        return page;
    }
    CGainAdjust* OpenNow(const std::function<void()>& before = nullptr) {
        page = Open<CGainAdjust>(CGainAdjust::kPageId, {}, [&] {
            main->SetCommandInputValues();
            main->SetGainValues();
            if (before)
                before();
        });
        return page;
    }
    void Confirm() {
        folder.boxes.clear();
        Click(*page, kConfirm);
    }
    void ConfirmAndWait() {
        Confirm();
        // Wide: a drive that leaves reads unanswered costs the load seconds on a busy machine.
        EXPECT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 20000));
    }
    static std::string Text(const platform::gui::CDialogBase& dialog, int id) {
        return dialog.GetDlgItemText(id);
    }
    static bool Enabled(const platform::gui::CDialogBase& dialog, int id) {
        return dialog.GetDlgItem(id)->isEnabled();
    }
    // Shown within its page, whatever the page's own visibility.
    static bool Shown(const platform::gui::CDialogBase& dialog, int id) {
        return !dialog.GetDlgItem(id)->isHidden();
    }

    CGainAdjust* page = nullptr;
};

TEST_F(GainAdjust, ShowsBeforeItsReadsAndLoadsEverySubPage) {
    ASSERT_TRUE(OpenNow());
    // Shown at once: the worker reads while the page is up, nothing of the drive's in it yet.
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->IsWorking());
    EXPECT_EQ(Text(*page, CGainAdjust::IDC_INERTIA), "");
    ASSERT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 5000));

    EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(44300));
    EXPECT_EQ(Text(*page, CGainAdjust::IDC_SHOCK_BUTTON), GetLangText(44304));
    EXPECT_EQ(Text(*page, 1418), GetLangText(60001));
    auto* modes = page->Item<QComboBox>(CGainAdjust::IDC_CONTROL_MODE);
    EXPECT_EQ(modes->count(), static_cast<int>(ControlModeItems(0x07FF).size()));
    EXPECT_EQ(GetListControlMode(modes), 0);
    EXPECT_EQ(Text(*page, CGainAdjust::IDC_INERTIA), "250");

    const CGainSetting& gain = page->m_GainPage;
    EXPECT_TRUE(gain.isVisible());
    EXPECT_FALSE(page->m_FilterPage.isVisible());
    EXPECT_TRUE(page->m_TrapPage.isVisible());
    EXPECT_FALSE(page->m_ShockPage.isVisible());
    EXPECT_EQ(Text(gain, 1189), GetLangText(60100));
    EXPECT_EQ(Text(gain, 1241), "0.1ms");
    EXPECT_EQ(Text(gain, 1136), std::to_string(50 + 10 * 11)); // Pr1.00 as the drive's tuning set it
    EXPECT_EQ(Text(gain, 1137), "300");                        // Pr1.10
    EXPECT_EQ(Text(gain, 1157), "570");                        // Pr1.05
    EXPECT_EQ(Selected(gain, kMode), 1);
    EXPECT_EQ(gain.Item<QComboBox>(kStiffness)->currentText(), "11");
    // Mode 1: the stiffness is the user's, the gains the tuning's, no second set.
    EXPECT_TRUE(Enabled(gain, kStiffness));
    EXPECT_FALSE(Enabled(gain, 1136));
    EXPECT_FALSE(Shown(gain, 1157));

    EXPECT_EQ(Text(page->m_FilterPage, 1163), "0");
    EXPECT_EQ(Text(page->m_FilterPage, 1448), GetLangText(60222));
    const CTrapFilter& trap = page->m_TrapPage;
    EXPECT_EQ(Selected(trap, CTrapFilter::IDC_ADAPTIVE_MODE), 0);
    EXPECT_EQ(trap.Item<QComboBox>(CTrapFilter::IDC_ADAPTIVE_MODE)->itemText(1).toStdString(),
              GetLangText(42106));
    EXPECT_EQ(Text(trap, 1163), "5000");
    EXPECT_EQ(Text(trap, 1170), "2");
    EXPECT_EQ(Text(trap, 1465), GetLangText(44312));
    EXPECT_EQ(Text(page->m_ShockPage, 1184), "0");
    for (CChildPage* sub : std::initializer_list<CChildPage*>{&page->m_GainPage, &page->m_FilterPage,
                                                              &page->m_TrapPage, &page->m_ShockPage})
        EXPECT_TRUE(sub->IsLoaded());
}

// Confirm writes what every sub-page shows, hidden ones included, in one go on the worker; the
// values the user did not change go back as read.
TEST_F(GainAdjust, ConfirmWritesAllFourSubPagesThenAsksToSave) {
    ASSERT_TRUE(OpenLoaded([&] { SetPr(0, 2, 0); }));
    CGainSetting& gain = page->m_GainPage;
    EXPECT_TRUE(Enabled(gain, 1136));
    EXPECT_FALSE(Enabled(gain, kStiffness));

    Pick(*page, CGainAdjust::IDC_CONTROL_MODE,
         FindListControlMode(page->Item<QComboBox>(CGainAdjust::IDC_CONTROL_MODE), 1));
    Type(*page, CGainAdjust::IDC_INERTIA, "300");
    Type(gain, 1137, "200"); // Pr1.10
    Type(gain, 1183, "90");  // Pr1.09
    Click(*page, CGainAdjust::IDC_FILTER_BUTTON);
    EXPECT_TRUE(page->m_FilterPage.isVisible());
    EXPECT_FALSE(gain.isVisible());
    Type(page->m_FilterPage, 1163, "12");
    Type(page->m_FilterPage, 1164, "34");
    Pick(page->m_TrapPage, CTrapFilter::IDC_ADAPTIVE_MODE, 1);
    Type(page->m_TrapPage, 1169, "1200"); // Pr2.07
    Type(page->m_ShockPage, 1184, "55");  // Pr2.16, on the hidden sub-page
    SetPr(1, 5, 999);                     // confirm sends back what the page read
    Confirm();
    EXPECT_TRUE(page->IsWorking());
    EXPECT_TRUE(folder.boxes.empty()); // no question while the writes run
    ASSERT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 5000));

    EXPECT_EQ(Pr(0, 1), 1);
    EXPECT_EQ(Pr(0, 4), 300);
    EXPECT_EQ(Pr(1, 10), 200);
    EXPECT_EQ(Pr(1, 9), 90);
    EXPECT_EQ(Pr(1, 5), 570);
    EXPECT_EQ(Pr(0, 2), 0);
    EXPECT_EQ(Pr(0, 3), 11);
    EXPECT_EQ(Pr(2, 22), 12);
    EXPECT_EQ(Pr(2, 23), 34);
    EXPECT_EQ(Pr(2, 0), 1);
    EXPECT_EQ(Pr(2, 7), 1200);
    EXPECT_EQ(Pr(2, 16), 55);
    EXPECT_TRUE(AskedToSave());
    EXPECT_TRUE(page->isVisible());

    // What was written is now the page's: a second confirm sends it again, unchanged.
    SetPr(2, 16, 1);
    ConfirmAndWait();
    EXPECT_EQ(Pr(2, 16), 55);
}

// The save question comes once the drive has every value; a confirm while the writes run is
// refused and changes nothing.
TEST_F(GainAdjust, SaveQuestionAfterTheWritesAndNoSecondConfirmMeanwhile) {
    ASSERT_TRUE(OpenLoaded());
    Type(page->m_ShockPage, 1184, "55"); // Pr2.16, the last value written
    int atQuestion = -1;
    bool workingAtQuestion = true;
    platform::SetMessageBoxHandler(
        [&](HWND, const std::string& text, const std::string& caption, UINT type, LANGID) {
            folder.boxes.push_back({text, caption, type});
            if (caption == GetLangText(39160)) {
                atQuestion = Pr(2, 16);
                workingAtQuestion = page->IsWorking();
            }
            return IDNO;
        });
    drive.InjectFault(sim::Fault::SlowAnswer, 3, 60);
    Confirm();
    Type(page->m_ShockPage, 1184, "77");
    Click(*page, kConfirm); // refused: the busy box
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(39127));
    ASSERT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 5000));
    ASSERT_EQ(folder.boxes.size(), 2u);
    EXPECT_EQ(folder.boxes[1].caption, GetLangText(39160));
    EXPECT_EQ(atQuestion, 55);
    EXPECT_FALSE(workingAtQuestion);
    EXPECT_EQ(Pr(2, 16), 55);
}

// Picking a tuning mode or a stiffness writes it at once and shows what the drive's tuning derived.
TEST_F(GainAdjust, TuningChangeWrittenAtOnceAndTheGainsReadAgain) {
    ASSERT_TRUE(OpenLoaded());
    CGainSetting& gain = page->m_GainPage;
    Pick(gain, kMode, 2);
    EXPECT_EQ(Pr(0, 2), 2);
    EXPECT_EQ(Text(gain, 1136), std::to_string(60 + 12 * 11)); // Pr1.00
    EXPECT_EQ(Text(gain, 1157), std::to_string(70 + 14 * 11)); // Pr1.05, the second set tuned too
    EXPECT_TRUE(Shown(gain, 1157));
    EXPECT_FALSE(Enabled(gain, 1157));

    auto* stiffness = gain.Item<QComboBox>(kStiffness);
    Pick(gain, kStiffness, stiffness->findText("20"));
    EXPECT_EQ(Pr(0, 3), 20);
    EXPECT_EQ(Text(gain, 1136), std::to_string(60 + 12 * 20));
    EXPECT_EQ(Text(gain, 1157), std::to_string(70 + 14 * 20));
    EXPECT_EQ(stiffness->currentText(), "20");

    Pick(gain, kMode, 0);
    EXPECT_EQ(Pr(0, 2), 0);
    EXPECT_TRUE(Enabled(gain, 1136));
    EXPECT_FALSE(Enabled(gain, kStiffness));
    EXPECT_TRUE(folder.boxes.empty());
}

// EnableByTuningMode, one mode after the other: a mode outside the list changes nothing.
TEST_F(GainAdjust, EnableByTuningModeSetsTheControlsOfBothGainSets) {
    ASSERT_TRUE(OpenLoaded());
    CGainSetting& gain = page->m_GainPage;
    struct Case {
        int mode;
        bool stiffness, gains, second;
    };
    const Case cases[] = {{0, false, true, true}, {1, true, false, false}, {7, true, false, false},
                          {2, true, false, true}, {-1, true, false, true}, {0, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        gain.EnableByTuningMode(c.mode);
        EXPECT_EQ(Enabled(gain, kStiffness), c.stiffness);
        EXPECT_EQ(Enabled(gain, CGainSetting::IDC_STIFFNESS_LABEL), c.stiffness);
        EXPECT_TRUE(Enabled(gain, kMode));
        for (bool second : {false, true})
            for (int id : CGainSetting::GainSetControls(second)) {
                EXPECT_EQ(Enabled(gain, id), c.gains) << id;
                EXPECT_EQ(Shown(gain, id), !second || c.second) << id;
            }
    }
    EXPECT_EQ(CGainSetting::GainSetControls(false).size(), 17u); // 6 edits, 6 labels, 5 units
}

// The frame buttons read the sub-page they show; while the worker runs they only switch.
TEST_F(GainAdjust, FrameButtonsReadTheSubPageTheyShow) {
    ASSERT_TRUE(OpenLoaded());
    SetPr(2, 14, 321);
    Click(*page, CGainAdjust::IDC_SHOCK_BUTTON);
    EXPECT_TRUE(page->m_ShockPage.isVisible());
    EXPECT_FALSE(page->m_TrapPage.isVisible());
    EXPECT_EQ(Text(page->m_ShockPage, 1183), "321");

    drive.InjectFault(sim::Fault::SlowAnswer, 2, 60);
    Confirm();
    SetPr(2, 1, 777);
    Click(*page, CGainAdjust::IDC_TRAP_BUTTON);
    EXPECT_TRUE(page->m_TrapPage.isVisible());
    EXPECT_EQ(Text(page->m_TrapPage, 1163), "5000");
    ASSERT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 5000));
    EXPECT_EQ(Pr(2, 1), 5000); // the save sent what the page showed
    SetPr(2, 1, 777);
    Click(*page, CGainAdjust::IDC_TRAP_BUTTON);
    EXPECT_EQ(Text(page->m_TrapPage, 1163), "777");
}

// Closing during a slow load stops it at its next read; the page goes at once, its worker joined.
TEST_F(GainAdjust, ClosedDuringASlowLoad) {
    ASSERT_TRUE(OpenNow([&] { drive.InjectFault(sim::Fault::SlowAnswer, 40, 100); }));
    ASSERT_TRUE(page->IsWorking());
    QElapsedTimer timer;
    timer.start();
    PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return window->FindPage(CGainAdjust::kPageId) == nullptr; }, 3000));
    EXPECT_LT(timer.elapsed(), 1500); // far less than the 31 slow reads
    testutil::Pump();
    EXPECT_TRUE(folder.boxes.empty());
    // The page opens again and loads.
    drive.ClearFaults();
    window->OpenPage(CGainAdjust::kPageId);
    page = dynamic_cast<CGainAdjust*>(window->FindPage(CGainAdjust::kPageId));
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 5000));
    EXPECT_EQ(Text(*page, CGainAdjust::IDC_INERTIA), "250");
}

// Closing during a save waits for every write: the drive is not left half written.
TEST_F(GainAdjust, ClosedDuringASaveWaitsForTheWrites) {
    ASSERT_TRUE(OpenLoaded());
    Type(*page, CGainAdjust::IDC_INERTIA, "400");
    Type(page->m_ShockPage, 1184, "66");
    drive.InjectFault(sim::Fault::SlowAnswer, 5, 60);
    Confirm();
    PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return window->FindPage(CGainAdjust::kPageId) == nullptr; }, 5000));
    EXPECT_EQ(Pr(0, 4), 400);
    EXPECT_EQ(Pr(2, 16), 66);
    testutil::Pump();
    EXPECT_TRUE(folder.boxes.empty()); // no save question for a page that has gone
}

// Failed reads show -1 or no selection and are not written back; neither is a stiffness or a
// control mode that the list shows only because no item stands for the drive's value.
TEST_F(GainAdjust, OnlyValuesReadOrEnteredAreWritten) {
    ASSERT_TRUE(OpenLoaded([&] {
        main->SetModeMask(0x0006); // modes 1 and 2: none stands for the drive's 0
        SetPr(0, 3, 45);           // begins no item of "0" .. "30"
        for (auto [g, n] : {std::pair{1, 1}, {2, 0}, {0, 2}, {0, 4}, {2, 23}})
            main->FailRegister(PARAM_ADDRESS_RULE(g, n), MainDrive::Access::Read);
    }));
    CGainSetting& gain = page->m_GainPage;
    EXPECT_EQ(Text(gain, 1133), "-1");
    EXPECT_EQ(Selected(gain, kMode), -1);
    EXPECT_EQ(Selected(page->m_TrapPage, CTrapFilter::IDC_ADAPTIVE_MODE), -1);
    EXPECT_EQ(Text(*page, CGainAdjust::IDC_INERTIA), "-1");
    EXPECT_EQ(Text(page->m_FilterPage, 1164), "-1");
    EXPECT_EQ(GetListControlMode(page->Item<QComboBox>(CGainAdjust::IDC_CONTROL_MODE)), 1); // stands in
    EXPECT_EQ(Selected(gain, kStiffness), 0);

    main->MendAllRegisters();
    for (auto [g, n, v] : {std::tuple{1, 1, 123}, {2, 0, 1}, {0, 2, 2}, {0, 4, 777}, {2, 23, 9}})
        SetPr(g, n, v);
    Type(gain, 1136, "222");
    ConfirmAndWait();
    EXPECT_EQ(Pr(1, 1), 123);
    EXPECT_EQ(Pr(2, 0), 1);
    EXPECT_EQ(Pr(0, 2), 2);
    EXPECT_EQ(Pr(0, 4), 777);
    EXPECT_EQ(Pr(2, 23), 9);
    EXPECT_EQ(Pr(0, 3), 45);
    EXPECT_EQ(Pr(0, 1), 0);
    EXPECT_EQ(Pr(1, 0), 222); // what was read or entered goes
    EXPECT_TRUE(AskedToSave());

    // What the user picks or enters over them is written.
    Pick(page->m_TrapPage, CTrapFilter::IDC_ADAPTIVE_MODE, 0);
    Pick(*page, CGainAdjust::IDC_CONTROL_MODE, 0);
    Type(gain, 1133, "150");
    ConfirmAndWait();
    EXPECT_EQ(Pr(2, 0), 0);
    EXPECT_EQ(Pr(0, 1), 1);
    EXPECT_EQ(Pr(1, 1), 150);
}

// Writes the drive does not take and entries that are no number: one warning instead of the
// save question.
TEST_F(GainAdjust, ConfirmWarnsWhenTheDriveDoesNotTakeEverything) {
    ASSERT_TRUE(OpenLoaded());
    main->FailRegister(PARAM_ADDRESS_RULE(2, 22), MainDrive::Access::Write,
                       sim::RegisterHooks::Refusal::Exception);
    Type(page->m_FilterPage, 1163, "40");
    Type(page->m_ShockPage, 1183, "10");
    ConfirmAndWait();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Refused(97106, {PARAM_ADDRESS_RULE(2, 22)}));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(44300));
    EXPECT_EQ(Pr(2, 14), 10);

    main->MendAllRegisters();
    Type(page->m_FilterPage, 1163, "4x");
    ConfirmAndWait();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Warning(39141, {PARAM_ADDRESS_RULE(2, 22)}));
    EXPECT_EQ(Pr(2, 22), 0);
}

// Enter on the page and in its sub-pages neither writes nor closes anything.
TEST_F(GainAdjust, EnterDoesNothing) {
    ASSERT_TRUE(OpenLoaded());
    Type(page->m_FilterPage, 1163, "5");
    Click(*page, CGainAdjust::IDC_FILTER_BUTTON);
    for (QWidget* target : {page->m_FilterPage.GetDlgItem(1163), page->m_GainPage.GetDlgItem(1136),
                            page->GetDlgItem(CGainAdjust::IDC_INERTIA)}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    testutil::Pump();
    EXPECT_FALSE(page->IsWorking());
    EXPECT_EQ(Pr(2, 22), 0);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(GainAdjust, PagesOpenFromTheNavigationTree) {
    EXPECT_EQ(Open<CMyDialogEx>(0), nullptr); // the main window on the drive, no page open
    ExpectOpenFromTree({CGainAdjust::kPageId, 188, 189, 190});
    // The gain page's load is under way; closing the window stops and joins it.
    window.reset();
}

// The texts the gain and loop pages show are shipped in both languages; the notch mode texts
// begin with their values, so the sorted list keeps the value order.
TEST(GainAndLoopTexts, ShippedInBothLanguages) {
    testutil::ProgramFolder folder{9};
    std::vector<int> ids = {44300, 44301, 44302, 44303, 44304, 44310, 44311, 44312, 39042, 39043, 39044,
                            42100, 42101, 42102, 42105, 42106, 45040, 45041, 45042, 39010, 97106, 39141};
    for (int nn : {1, 2, 3, 4, 13})
        ids.push_back(60000 + nn);
    for (int nn = 0; nn <= 13; ++nn)
        ids.push_back(60100 + nn);
    for (int nn : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16, 22, 23})
        ids.push_back(60200 + nn);
    for (int nn : {7, 8, 9})
        ids.push_back(60600 + nn);
    for (int id : ids) {
        CADORecordset& rs = g_Ado.OpenRecordset("Select CHINESE, ENGLISH From LanguageTable Where LanId = ?",
                                                {std::to_string(id)});
        ASSERT_FALSE(rs.IsEOF()) << id;
        const std::string chinese = VariantToString(rs.Collect("CHINESE"));
        const std::string english = VariantToString(rs.Collect("ENGLISH"));
        EXPECT_FALSE(chinese.empty()) << id;
        EXPECT_FALSE(english.empty()) << id;
        if (id == 42105 || id == 42106) {
            const std::string prefix = id == 42105 ? "0:" : "1:";
            EXPECT_TRUE(chinese.starts_with(prefix)) << chinese;
            EXPECT_TRUE(english.starts_with(prefix)) << english;
        }
        rs.Close();
    }
}

} // namespace
