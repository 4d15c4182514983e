// The set-up wizard on a simulated drive, opened as the tree opens it: the summary it shows, the
// stages in modes 0, 1 and 9 with the registers each writes in order, Prev and the step buttons
// running stages again, a stage the drive does not take, and the saves of the save page and of the
// finish, one of which never ends.
#include "params/ParaGuide.h"

#include "DrivePageFixture.h"
#include "app/DriveIdentity.h"
#include "app/lists/ListSupport.h"
#include "common/EventLoop.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "link/ModbusFrame.h"
#include "params/IoFunctions.h"

#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using sim::MainDrive;
using Writes = std::vector<std::pair<unsigned short, int>>; // (register, value) in request order

constexpr unsigned short P(int group, int number) {
    return PARAM_ADDRESS_RULE(group, number);
}

std::vector<unsigned short> Registers(const Writes& writes) {
    std::vector<unsigned short> regs;
    for (const auto& w : writes)
        regs.push_back(w.first);
    return regs;
}

// The function parameters of the first `count` pins of a list.
std::vector<unsigned short> PinRegisters(bool outputs, int count) {
    std::vector<std::string> addresses, labels;
    outputs ? GetOutputPinList(addresses, labels, 0) : GetInputPinList(addresses, labels, 0);
    std::vector<unsigned short> regs;
    for (int i = 0; i < count; ++i)
        regs.push_back(
            static_cast<unsigned short>(std::atoi(addresses[static_cast<std::size_t>(i)].c_str())));
    return regs;
}

class Wizard : public testing::Test, public testutil::DrivePage {
protected:
    void TearDown() override {
        drive.SetRequestObserver(nullptr);
        Close();
    }

    // The wizard on a drive with the command input values of a shipped drive, set up further by
    // `before`; from then on the drive's requests are recorded.
    CParaGuide* OpenWizard(const std::function<void()>& before = nullptr, const sim::DriveIdentity& id = {}) {
        page = Open<CParaGuide>(CParaGuide::kPageId, id, [&] {
            main->SetCommandInputValues();
            main->SetCommandDuration(100ms);
            if (before)
                before();
        });
        if (page) {
            page->m_nSaveSettleMs = 0;
            drive.SetRequestObserver([this](const qvcom::Bytes& r) { Observe(r); });
        }
        return page;
    }

    void Observe(const qvcom::Bytes& r) {
        if (r.size() < 8)
            return;
        const auto reg = static_cast<unsigned short>(r[2] << 8 | r[3]);
        std::lock_guard<std::mutex> lock(m_lock);
        if (r[1] == qvcom::FC_READ_REGISTERS)
            m_reads.push_back(reg);
        else if (r[1] == qvcom::FC_WRITE_REGISTER && r.size() == 10)
            m_writes.push_back(
                {reg, static_cast<int>(static_cast<unsigned>(r[4]) << 24 | r[5] << 16 | r[6] << 8 | r[7])});
        else if (r[1] == qvcom::FC_WRITE_REGISTER)
            m_writes.push_back({reg, r[4] << 8 | r[5]});
        else
            m_writes.push_back({reg, 0x7FFFFFFF}); // no other write is expected
    }
    // What `act` wrote, in order.
    Writes WritesOf(const std::function<void()>& act) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_writes.clear();
            m_reads.clear();
        }
        act();
        std::lock_guard<std::mutex> lock(m_lock);
        return m_writes;
    }
    std::vector<unsigned short> Reads() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_reads;
    }

    void Next() { Click(*page, CParaGuide::IDC_NEXT); }
    void Prev() { Click(*page, CParaGuide::IDC_PREV); }
    void StepButton(int step) { Click(*page, CParaGuide::IDC_STEP_FIRST + step - 1); }
    std::string Text(int id) const { return page->GetDlgItemText(id); }
    int Rows(int listId) const { return page->Item<QTableWidget>(listId)->rowCount(); }
    bool Enabled(int id) const { return page->GetDlgItem(id)->isEnabled(); }
    bool Shown(int id) const { return page->GetDlgItem(id)->isVisible(); }
    // Runs the event loop until the page's worker has handled its work.
    bool Settle(int ms = 15000) {
        return testutil::WaitFor([&] { return !page->IsWorking(); }, ms);
    }
    // The electronic gear step (4) in view, as Next brings the user there.
    void OpenOnElectGearStep() {
        ASSERT_TRUE(OpenWizard());
        for (int i = 0; i < 4; ++i)
            Next();
        ASSERT_EQ(page->ShownPage(), &page->m_ElectGearPage);
    }
    // The wizard held on that step by an entry it did not pass: the step and its page in view,
    // nothing of the next step read.
    void ExpectHeldOnElectGearStep() {
        EXPECT_EQ(page->Step(), 4);
        EXPECT_EQ(page->ShownPage(), &page->m_ElectGearPage);
        EXPECT_FALSE(page->m_FreqDivPage.IsLoaded());
    }
    // Once the entry is one the drive takes, Next goes on.
    void ExpectNextGoesOnWithATakenEntry() {
        folder.boxes.clear();
        Type(page->m_ElectGearPage, CGuideElectGearSel::IDC_PULSES_EDIT, "8000");
        Next();
        EXPECT_TRUE(folder.boxes.empty());
        EXPECT_EQ(Pr(0, 8), 8000);
        EXPECT_EQ(page->Step(), 5);
        EXPECT_EQ(page->ShownPage(), &page->m_FreqDivPage);
    }

    CParaGuide* page = nullptr;

private:
    std::mutex m_lock;
    Writes m_writes;
    std::vector<unsigned short> m_reads;
};

TEST_F(Wizard, OpensOnTheSummaryAndMakesItsPagesOnTheFirstTick) {
    ASSERT_TRUE(OpenWizard());
    EXPECT_EQ(page->Frame()->windowTitle().toStdString(), GetLangText(43736));
    EXPECT_EQ(Text(CParaGuide::IDC_MOTOR_MODEL), GetMotorTypeName(0x13, 2));
    EXPECT_NE(Text(CParaGuide::IDC_MOTOR_MODEL), "Unknown Type");
    EXPECT_EQ(Text(CParaGuide::IDC_CONTROL_MODE), GetLangText(95000));
    EXPECT_EQ(Text(CParaGuide::IDC_COMMAND_MODE), GetLangText(43700)); // Pr0.07 = 3
    EXPECT_EQ(Text(CParaGuide::IDC_PULSES_PER_REV), "10000");
    EXPECT_EQ(Text(CParaGuide::IDC_PULSE_OUTPUT), "2500");
    EXPECT_EQ(Text(CParaGuide::IDC_CAPTION_FIRST), GetLangText(43740) + ":");
    EXPECT_EQ(Rows(CParaGuide::IDC_INPUT_LIST), 8);
    EXPECT_EQ(Rows(CParaGuide::IDC_OUTPUT_LIST), 6);
    // A row: the pin's address (hidden), label, function and polarity.
    QTableWidget* inputs = page->Item<QTableWidget>(CParaGuide::IDC_INPUT_LIST);
    const unsigned short first = PinRegisters(false, 1)[0];
    EXPECT_EQ(CellText(inputs, 0, 0), std::to_string(first));
    EXPECT_EQ(CellText(inputs, 0, 2), FindInputFunctionName(0, main->Parameter((first - 1) / 2).value));
    EXPECT_EQ(CellText(inputs, 0, 3), GetLangText(TEXT_POLARITY_0));

    EXPECT_FALSE(Shown(CParaGuide::IDC_PREV));
    EXPECT_TRUE(Enabled(CParaGuide::IDC_NEXT));
    EXPECT_EQ(Text(CParaGuide::IDC_NEXT), GetLangText(43732));
    for (int id = CParaGuide::IDC_STEP_FIRST; id <= CParaGuide::IDC_STEP_LAST; ++id)
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id = CParaGuide::IDC_MARK_FIRST; id <= CParaGuide::IDC_MARK_LAST; ++id)
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_EQ(page->ShownPage(), nullptr);
    EXPECT_FALSE(page->PagesCreated());
    EXPECT_TRUE(testutil::WaitFor([&] { return page->PagesCreated(); }, 2000));
    EXPECT_FALSE(page->m_MotorPage.isVisible());
    EXPECT_FALSE(page->m_SavePage.isVisible());
}

// Next before the pages exist makes them first: the stage runs on real pages.
TEST_F(Wizard, NextBeforeTheFirstTickMakesThePagesFirst) {
    ASSERT_TRUE(OpenWizard());
    ASSERT_FALSE(page->PagesCreated());
    Next();
    EXPECT_TRUE(page->PagesCreated());
    EXPECT_EQ(page->Step(), 1);
    EXPECT_EQ(page->ShownPage(), &page->m_MotorPage);
    EXPECT_TRUE(page->m_MotorPage.isVisible());
    EXPECT_TRUE(page->m_MotorPage.IsLoaded());
    EXPECT_FALSE(Shown(CParaGuide::IDC_INPUT_LIST));
    // The tick that comes later makes nothing a second time.
    testutil::WaitFor([] { return false; }, 250);
    EXPECT_EQ(page->ShownPage(), &page->m_MotorPage);
}

TEST_F(Wizard, SummaryByControlMode) {
    const struct {
        const char* what;
        std::function<void(Wizard&)> arrange;
        std::string mode, command, pulses;
    } cases[] = {
        {"position, CW and CCW", [](Wizard& w) { w.SetPr(0, 7, 1); }, GetLangText(95000), GetLangText(43701),
         "10000"},
        {"position, an unknown pulse mode", [](Wizard& w) { w.SetPr(0, 7, 5); }, GetLangText(95000),
         GetLangText(43704), "10000"},
        {"speed, 8 internal speeds",
         [](Wizard& w) {
             w.SetPr(0, 1, 1);
             w.SetPr(3, 0, 2);
         },
         GetLangText(95001), GetLangText(95022), "10000"},
        {"torque, internal",
         [](Wizard& w) {
             w.SetPr(0, 1, 2);
             w.SetPr(3, 17, 2);
         },
         GetLangText(95002), GetLangText(42401), "10000"},
        {"torque, Pr3.17 unread",
         [](Wizard& w) {
             w.SetPr(0, 1, 2);
             w.main->FailRegister(P(3, 17), MainDrive::Access::Read);
         },
         GetLangText(95002), GetLangText(43704), "10000"},
        {"EtherCAT", [](Wizard& w) { w.SetPr(0, 1, 9); }, GetLangText(95009), "--", "--"},
        {"PR", [](Wizard& w) { w.SetPr(0, 1, 6); }, GetLangText(95006), "--", "10000"},
        {"speed and torque", [](Wizard& w) { w.SetPr(0, 1, 5); }, "Unknown Mode", "--", "10000"},
        {"Pr0.01 and Pr0.08 unread",
         [](Wizard& w) {
             w.main->FailRegister(P(0, 1), MainDrive::Access::Read);
             w.main->FailRegister(P(0, 8), MainDrive::Access::Read);
         },
         "Unknown Mode", "--", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenWizard([&] { c.arrange(*this); }));
        EXPECT_EQ(Text(CParaGuide::IDC_CONTROL_MODE), c.mode);
        EXPECT_EQ(Text(CParaGuide::IDC_COMMAND_MODE), c.command);
        EXPECT_EQ(Text(CParaGuide::IDC_PULSES_PER_REV), c.pulses);
        EXPECT_EQ(Text(CParaGuide::IDC_PULSE_OUTPUT), "2500");
        drive.SetRequestObserver(nullptr);
        Close();
    }
}

// One row per pin of the pin list, however many the drive reports, each time the summary is shown.
TEST_F(Wizard, SummaryPinRowsFollowTheCountAndThePinList) {
    const struct {
        const char* what;
        std::int16_t type;
        std::uint8_t inputs, outputs;
        bool countFails;
        int inputRows, outputRows;
    } cases[] = {
        {"as reported", 0, 8, 6, false, 8, 6},
        {"above 16: the defaults", 0, 20, 17, false, 8, 6},
        {"beyond the pin list: its pins", 0, 16, 10, false, 16, 6},
        {"a type of its own", 0x4000, 12, 3, false, 9, 3},
        {"the count unread: the defaults", 0, 4, 2, true, 8, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::DriveIdentity id;
        id.driveType = c.type;
        id.inputs = c.inputs;
        id.outputs = c.outputs;
        ASSERT_TRUE(OpenWizard(
            [&] {
                if (c.countFails)
                    main->FailRegister(REG_IO_COUNT, MainDrive::Access::Read);
            },
            id));
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(Rows(CParaGuide::IDC_INPUT_LIST), c.inputRows);
            EXPECT_EQ(Rows(CParaGuide::IDC_OUTPUT_LIST), c.outputRows);
            Next();
            Prev();
        }
        EXPECT_EQ(page->Step(), 0);
        EXPECT_TRUE(Shown(CParaGuide::IDC_INPUT_LIST));
        drive.SetRequestObserver(nullptr);
        Close();
    }
}

TEST_F(Wizard, APinWhoseReadFailsShowsTheTextsOfMinusOne) {
    const unsigned short second = PinRegisters(true, 2)[1];
    ASSERT_TRUE(OpenWizard([&] { main->FailRegister(second, MainDrive::Access::Read); }));
    QTableWidget* outputs = page->Item<QTableWidget>(CParaGuide::IDC_OUTPUT_LIST);
    EXPECT_EQ(CellText(outputs, 1, 2), FindOutputFunctionName(0, -1));
    EXPECT_EQ(CellText(outputs, 1, 3), GetPolarityText(-1));
    EXPECT_NE(CellText(outputs, 0, 2), CellText(outputs, 1, 2));
}

// Every stage of the wizard in one control mode: what each writes, in order, and the finish that
// saves and closes without a word.
struct ModeRun {
    int mode;
    std::vector<unsigned short> command; // the command page written at step 4
    std::vector<unsigned short> gear;    // written at step 5
};
void PrintTo(const ModeRun& r, std::ostream* os) {
    *os << "mode " << r.mode;
}
class WizardRun : public Wizard, public testing::WithParamInterface<ModeRun> {};

TEST_P(WizardRun, EveryStageWritesThePageBeforeIt) {
    const ModeRun run = GetParam();
    ASSERT_TRUE(OpenWizard([&] { SetPr(0, 1, run.mode); }));
    EXPECT_TRUE(WritesOf([&] { Next(); }).empty());
    EXPECT_EQ(page->ShownPage(), &page->m_MotorPage);

    const Writes motor = WritesOf([&] { Next(); });
    EXPECT_EQ(Registers(motor),
              (std::vector<unsigned short>{P(7, 15), P(7, 14), P(7, 12), P(7, 10), P(7, 13)}));
    EXPECT_EQ(motor[0].second, 0x13);
    EXPECT_EQ(page->ShownPage(), &page->m_ControlModePage);
    EXPECT_EQ(page->m_ControlModePage.GetSelectedMode(), run.mode);

    EXPECT_EQ(WritesOf([&] { Next(); }), (Writes{{P(0, 1), run.mode}}));
    EXPECT_EQ(page->ShownPage(), &page->CommandPage());
    EXPECT_TRUE(page->CommandPage().IsLoaded());
    // The user's edit on the command page.
    int edited = 0;
    unsigned short editedRegister = 0;
    if (run.mode == 0) {
        Click(page->m_PositionPage, CGuideCmdInputPosSetting::IDC_PULSE_CW_CCW);
        edited = 1, editedRegister = P(0, 7);
    } else if (run.mode == 1) {
        Type(page->m_SpeedPage.m_AnalogInput, IDC_SPEED_INPUT_GAIN, "700");
        edited = 700, editedRegister = P(3, 2);
    } else {
        Type(page->m_EtherCATPage, CGuideComEtherCATSetting::IDC_ALIAS_EDIT, "5");
        edited = 5, editedRegister = P(0, 23);
    }

    const Writes command = WritesOf([&] { Next(); });
    EXPECT_EQ(Registers(command), run.command);
    for (const auto& w : command) {
        if (w.first == editedRegister) {
            EXPECT_EQ(w.second, edited);
        }
    }
    EXPECT_EQ(main->Parameter((editedRegister - 1) / 2).value, edited);
    // Speed control has no gear: the command page stays in view and the gear page is not read.
    EXPECT_EQ(page->ShownPage(), run.gear.empty()
                                     ? static_cast<platform::gui::CDialogBase*>(&page->CommandPage())
                                     : &page->m_ElectGearPage);
    EXPECT_EQ(page->m_ElectGearPage.IsLoaded(), !run.gear.empty());

    EXPECT_EQ(Registers(WritesOf([&] { Next(); })), run.gear);
    EXPECT_EQ(page->ShownPage(), &page->m_FreqDivPage);
    EXPECT_EQ(WritesOf([&] { Next(); }), (Writes{{P(0, 11), 2500}, {P(0, 12), 0}}));
    EXPECT_EQ(page->ShownPage(), &page->m_IoPage);
    EXPECT_TRUE(page->m_IoPage.m_InputTab.isVisible()); // the stage opens on its inputs

    std::vector<unsigned short> pins = PinRegisters(false, 8);
    for (unsigned short reg : PinRegisters(true, 6))
        pins.push_back(reg);
    EXPECT_EQ(Registers(WritesOf([&] { Next(); })), pins);
    EXPECT_EQ(page->ShownPage(), &page->m_SavePage);
    EXPECT_EQ(Text(CParaGuide::IDC_NEXT), GetLangText(43733));
    for (int id = CParaGuide::IDC_MARK_FIRST; id <= CParaGuide::IDC_MARK_LAST; ++id)
        EXPECT_TRUE(Shown(id)) << id;

    // The finish: the save, then the wizard closes without a word.
    const Writes save = WritesOf([&] {
        Next();
        EXPECT_TRUE(page->IsWorking());
        EXPECT_FALSE(Enabled(CParaGuide::IDC_NEXT));
        EXPECT_TRUE(testutil::WaitFor([&] { return !window->HasPage(CParaGuide::kPageId); }, 5000));
    });
    EXPECT_EQ(save, (Writes{{REG_COMMAND, CMD_SAVE_ALL_PARAMETERS}}));
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(main->SavedValues()[static_cast<std::size_t>((editedRegister - 1) / 2)], edited);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WizardRun,
    testing::Values(ModeRun{0, {P(0, 0), P(0, 7), P(0, 6), P(1, 35)}, {P(0, 8), P(0, 9), P(0, 10)}},
                    ModeRun{
                        1, {P(3, 0), P(3, 2), P(3, 3), P(3, 12), P(3, 13), P(3, 14), P(3, 15), P(3, 16)}, {}},
                    ModeRun{9,
                            {P(0, 24), P(0, 23)},
                            {REG_OBJ_GEAR_PULSES, REG_OBJ_GEAR_NUMERATOR, REG_OBJ_GEAR_DENOMINATOR}}));

// The command page follows the mode picked on the control mode page, not the drive's mode when
// the wizard opened.
TEST_F(Wizard, TheCommandStepFollowsTheModePicked) {
    ASSERT_TRUE(OpenWizard());
    Next();
    Next();
    auto* list = page->m_ControlModePage.Item<QComboBox>(CGuideControlMode::IDC_MODE_LIST);
    const int torque = FindListControlMode(list, 2);
    EXPECT_EQ(WritesOf([&] { Pick(page->m_ControlModePage, CGuideControlMode::IDC_MODE_LIST, torque); }),
              (Writes{{P(0, 1), 2}}));
    EXPECT_EQ(WritesOf([&] { Next(); }), (Writes{{P(0, 1), 2}}));
    EXPECT_EQ(page->ShownPage(), &page->m_TorquePage);
    EXPECT_FALSE(page->m_PositionPage.IsLoaded());
}

// Prev and the step button of the current step run stages again: the page before is written again
// and the page of the step read again, which drops edits not yet written; Prev never writes the page
// it leaves.
TEST_F(Wizard, PrevAndStepButtonsRunStagesAgain) {
    ASSERT_TRUE(OpenWizard());
    for (int i = 0; i < 4; ++i)
        Next();
    ASSERT_EQ(page->ShownPage(), &page->m_ElectGearPage);
    EXPECT_TRUE(Enabled(CParaGuide::IDC_STEP_FIRST + 3));
    EXPECT_FALSE(Enabled(CParaGuide::IDC_STEP_FIRST + 4));
    Type(page->m_ElectGearPage, CGuideElectGearSel::IDC_PULSES_EDIT, "4096");
    EXPECT_EQ(Registers(WritesOf([&] { StepButton(4); })),
              (std::vector<unsigned short>{P(0, 0), P(0, 7), P(0, 6), P(1, 35)}));
    EXPECT_EQ(page->m_ElectGearPage.GetDlgItemText(CGuideElectGearSel::IDC_PULSES_EDIT), "10000");
    EXPECT_EQ(Pr(0, 8), 10000);

    // Forward to the pulse output, back with Prev: the gear page is not written again by Prev, the
    // command page is.
    Next();
    Type(page->m_FreqDivPage, CGuideFreqDivOutput::IDC_PULSES_EDIT, "1000");
    EXPECT_EQ(Registers(WritesOf([&] { Prev(); })),
              (std::vector<unsigned short>{P(0, 0), P(0, 7), P(0, 6), P(1, 35)}));
    EXPECT_EQ(page->Step(), 4);
    EXPECT_EQ(Pr(0, 11), 2500);

    // Back to the summary: it is read again and shows what the stages wrote.
    Prev(); // step 3 writes the control mode page, reads the position page afresh
    Click(page->m_PositionPage, CGuideCmdInputPosSetting::IDC_PULSE_CW_CCW);
    Next(); // step 4 writes it
    EXPECT_EQ(Pr(0, 7), 1);
    for (int i = 0; i < 3; ++i)
        Prev();
    ASSERT_EQ(page->Step(), 1);
    EXPECT_TRUE(WritesOf([&] { Prev(); }).empty());
    EXPECT_EQ(page->Step(), 0);
    EXPECT_EQ(Text(CParaGuide::IDC_COMMAND_MODE), GetLangText(43701));
    EXPECT_FALSE(Shown(CParaGuide::IDC_PREV));
    EXPECT_EQ(page->ShownPage(), nullptr);
    EXPECT_FALSE(page->m_MotorPage.isVisible());
}

// A stage whose writes the drive does not take says so once, naming them, and goes on to its page.
TEST_F(Wizard, AStageTheDriveDoesNotTakeWarnsOnceAndGoesOn) {
    ASSERT_TRUE(OpenWizard());
    for (int i = 0; i < 4; ++i)
        Next();
    ASSERT_TRUE(folder.boxes.empty());
    main->FailRegister(P(0, 8), MainDrive::Access::Write);
    main->FailRegister(P(0, 10), MainDrive::Access::Write);
    Next();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Warning(97106, {P(0, 8), P(0, 10)}));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(43736));
    EXPECT_EQ(page->Step(), 5);
    EXPECT_EQ(page->ShownPage(), &page->m_FreqDivPage);
    EXPECT_TRUE(page->m_FreqDivPage.IsLoaded());
    EXPECT_EQ(Pr(0, 9), 1); // the rest of the page went to the drive
}

// An entry that is no number keeps the wizard on its step: its page stays in view with the text as
// typed, the box names the field, nothing of it is written and nothing of the next step is read.
// Once the entry is a number, Next goes on.
TEST_F(Wizard, AnEntryThatIsNoNumberKeepsTheWizardOnItsStep) {
    ASSERT_NO_FATAL_FAILURE(OpenOnElectGearStep());
    Type(page->m_ElectGearPage, CGuideElectGearSel::IDC_PULSES_EDIT, "12ab");
    const Writes written = WritesOf([&] { Next(); });
    EXPECT_EQ(written, (Writes{{P(0, 9), 1}, {P(0, 10), 1}}));
    for (unsigned short reg : Reads())
        EXPECT_NE(reg, P(0, 11)) << "the pulse output page was read";
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Warning(39141, {P(0, 8)}));
    ExpectHeldOnElectGearStep();
    EXPECT_TRUE(Enabled(CParaGuide::IDC_STEP_FIRST + 3));
    EXPECT_FALSE(Enabled(CParaGuide::IDC_STEP_FIRST + 4));
    EXPECT_EQ(page->m_ElectGearPage.GetDlgItemText(CGuideElectGearSel::IDC_PULSES_EDIT), "12ab");
    EXPECT_EQ(Pr(0, 8), 10000);
    ExpectNextGoesOnWithATakenEntry();
}

// A value the drive refuses (beyond its limits) keeps the wizard on its step too: the box names the
// field as refused, the page shows what the drive holds, and nothing of the next step is read. Once
// the value is one the drive takes, Next goes on.
TEST_F(Wizard, AValueTheDriveRefusesKeepsTheWizardOnItsStep) {
    ASSERT_NO_FATAL_FAILURE(OpenOnElectGearStep());
    Type(page->m_ElectGearPage, CGuideElectGearSel::IDC_PULSES_EDIT, "9000000"); // Pr0.08: 0 .. 8388608
    Next();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Refused(97106, {P(0, 8)}));
    EXPECT_NE(folder.boxes[0].text.find(GetLangText(97350)), std::string::npos);
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(43736));
    ExpectHeldOnElectGearStep();
    EXPECT_EQ(page->m_ElectGearPage.GetDlgItemText(CGuideElectGearSel::IDC_PULSES_EDIT), "10000");
    EXPECT_EQ(Pr(0, 8), 10000);
    ExpectNextGoesOnWithATakenEntry();
}

// The save page's picture saves on the page's worker and reports; a save that never ends keeps the
// window alive, refuses closing, and the finish then stays open with its failure.
TEST_F(Wizard, SavesWaitOnTheWorkerAndTheFinishStaysOpenWhenTheSaveFails) {
    ASSERT_TRUE(OpenWizard());
    for (int i = 0; i < 7; ++i)
        Next();
    ASSERT_EQ(page->ShownPage(), &page->m_SavePage);
    folder.boxes.clear();
    Click(page->m_SavePage, CGuideSaveSetting::IDC_SAVE_PICTURE);
    EXPECT_TRUE(page->IsWorking());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(40524));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(40526));
    EXPECT_EQ(main->Commands(), std::vector<std::uint16_t>{CMD_SAVE_ALL_PARAMETERS});

    main->SetCommandsNeverFinish(true);
    folder.boxes.clear();
    QElapsedTimer t;
    t.start();
    Next();
    EXPECT_TRUE(page->IsWorking());
    EXPECT_LT(t.elapsed(), 1000); // the window is not held while the drive saves
    bool ticked = false;
    QTimer::singleShot(50, [&] { ticked = true; });
    EXPECT_TRUE(testutil::WaitFor([&] { return ticked; }, 1000));
    // Closing is refused meanwhile; the steps are not offered.
    PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    testutil::Pump();
    EXPECT_FALSE(Enabled(CParaGuide::IDC_PREV));
    EXPECT_FALSE(Enabled(CParaGuide::IDC_STEP_LAST));
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(39127));
    EXPECT_TRUE(window->HasPage(CParaGuide::kPageId));

    folder.boxes.clear();
    ASSERT_TRUE(Settle());
    EXPECT_GE(t.elapsed(), 9000);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(40525));
    EXPECT_EQ(folder.boxes[0].type, MB_ICONWARNING);
    testutil::Pump();
    EXPECT_TRUE(window->HasPage(CParaGuide::kPageId));
    EXPECT_EQ(page->Step(), 7);
    EXPECT_TRUE(Enabled(CParaGuide::IDC_NEXT));
    EXPECT_TRUE(Enabled(CParaGuide::IDC_PREV));
    EXPECT_TRUE(Enabled(CParaGuide::IDC_STEP_LAST));
    EXPECT_EQ(page->ShownPage(), &page->m_SavePage);

    // A command the drive does not take fails at once.
    main->SetCommandsNeverFinish(false);
    main->FailRegister(REG_COMMAND, MainDrive::Access::Write);
    folder.boxes.clear();
    t.restart();
    Next();
    ASSERT_TRUE(Settle());
    EXPECT_LT(t.elapsed(), 3000);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(40525));
    EXPECT_TRUE(window->HasPage(CParaGuide::kPageId));
}

} // namespace
