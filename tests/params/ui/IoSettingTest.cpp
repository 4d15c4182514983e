// The digital I/O page opened from the page factory of the main window on a simulated drive: its
// four lists, the tab switches that read the drive again, forcing a pin (and forcing nothing when
// the present states cannot be read), OK writing the pin functions and then offering the save, or
// warning when the drive did not take them, and a port that goes away while the page reads.
#include "params/IoSetting.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/PageBase.h"
#include "app/lists/ListSupport.h"
#include "app/ui/ProgramFolder.h"
#include "common/EventLoop.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "params/IoFunctions.h"
#include "sim/MainDrive.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using sim::MainDrive;
using testutil::Pump;
using testutil::WaitFor;
using Refusal = sim::RegisterHooks::Refusal;

// Columns of the lists. Column 3 holds the state only on the state pages; on the function pages
// the same column is the polarity, so tests there pass a bare 3.
constexpr int kFunction = 2, kState = 3;

// Parameters lie two registers apart starting at address 1, so addresses 1, 3 and 5 give the
// indexes 0, 1 and 2.
int ParameterIndex(unsigned short address) {
    return (address - 1) / 2;
}

// Column 0 must hold the decimal address of the pin. std::stoi throws on a text that does not
// start with a number, so the row has to exist and be filled.
unsigned short Address(const QTableWidget* list, int row) {
    return static_cast<unsigned short>(std::stoi(CellText(list, row, 0)));
}

TEST(PinStateText, BitOfThePinModulo32) {
    struct Case {
        int word, pin;
        const char* text;
    };
    // Pin 33 tests bit 33 % 32 = 1, which 0x0002 has set, hence ON. Bit 31 is the sign bit of the
    // int word and must still read as one plain pin.
    for (const Case& c : {Case{0x0005, 0, "1:ON"}, Case{0x0005, 1, "0:OFF"}, Case{0x0005, 2, "1:ON"},
                          Case{static_cast<int>(0x80000000u), 31, "1:ON"}, Case{0x0001, 32, "1:ON"},
                          Case{0x0002, 33, "1:ON"}, Case{0, 15, "0:OFF"}})
        EXPECT_EQ(GetPinStateText(c.word, c.pin), c.text) << c.word << " " << c.pin;
}

class IoSetting : public testing::Test {
protected:
    // The order matters: the window with its page goes while the link still exists, then the link
    // closes, then the simulation built on the drive goes, and the drive stops last. g_DriveType
    // is a global and would otherwise carry over into the next test.
    void TearDown() override {
        window.reset();
        testutil::CloseArbiter(g_MultiConnect);
        main.reset();
        drive.Stop();
        g_DriveType = 0;
    }

    // A drive with the given pins; the page is opened from the main window and has read the drive.
    CIOSetting* Open(std::uint8_t inputs = 16, std::uint8_t outputs = 6,
                     const std::function<void()>& before = nullptr) {
        sim::DriveIdentity id;
        id.inputs = inputs;
        id.outputs = outputs;
        main = std::make_unique<MainDrive>(drive, id);
        // Inputs 0 and 2 are on, and of the outputs only pin 1. The two words differ so that a
        // list filled from the wrong side is noticed.
        main->SetInputState(0x0005);
        main->SetOutputState(0x0002);
        RegisterTarnwellPages();
        window = testutil::ShowMainWindow();
        testutil::OpenArbiter(g_MultiConnect, folder.dir, drive);
        g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);
        // Runs once the drive is connected but before the page exists, so a register made to fail
        // here already fails in the page's first load.
        if (before)
            before();
        window->OpenPage(CIOSetting::kPageId);
        // The cast gives null both when no page was opened and when it has another type. The check
        // is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value;
        // callers wrap Open in ASSERT_TRUE instead.
        page = dynamic_cast<CIOSetting*>(window->FindPage(CIOSetting::kPageId));
        EXPECT_NE(page, nullptr);
        if (page) {
            // The page loads from a timer, so the event loop has to run until the last list, the
            // output functions, is loaded.
            EXPECT_TRUE(WaitFor([&] { return Filled(); }, 10000));
        }
        return page;
    }
    // The timer's load has run through all four lists.
    bool Filled() const { return page->m_OutputTab.m_FunctionTab.IsLoaded(); }

    QTableWidget* InputStates() const { return page->m_InputTab.m_State.List(); }
    QTableWidget* OutputStates() const { return page->m_OutputTab.m_State.List(); }

    // What the user does: a double click on a state, then an item of the chooser that opened.
    static void Force(CIOStatePage& states, int row, int item) {
        emit states.List()->cellDoubleClicked(row, kState);
        auto* combo = states.Item<QComboBox>(IDC_IO_FORCE_COMBO);
        // A failing ASSERT leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(combo->isVisible());
        // The chooser opens on the present state: "1:ON" preselects item 1, while "0:OFF" and an
        // empty cell both preselect item 0.
        EXPECT_EQ(combo->currentIndex(),
                  NumberBeforeColon(CellText(states.List(), row, kState)) == 1 ? 1 : 0);
        // Setting the index from code does not raise activated, which Qt sends only for a user's
        // choice, so the signal is emitted by hand.
        combo->setCurrentIndex(item);
        emit combo->activated(item);
        EXPECT_FALSE(combo->isVisible());
    }
    // Finds the item by function code, not by position in the chooser. The choice changes the list
    // only; the drive gets it when OK is pressed.
    void PickFunction(CGuideIoTab& tab, int row, int code) {
        emit tab.List()->cellDoubleClicked(row, kFunction);
        auto* combo = tab.Item<QComboBox>(IDC_IO_FUNCTION_COMBO);
        const int item = FindFunctionComboIndex(tab, code);
        combo->setCurrentIndex(item);
        emit combo->activated(item);
    }
    // Takes the value straight from the simulated drive and not over the link, so it still works
    // after the port has gone.
    int PinValue(unsigned short address) const { return main->Parameter(ParameterIndex(address)).value; }
    void PressOk() { page->Item<QPushButton>(platform::gui::IDC_OK)->click(); }

    // Collects the message boxes that the tests count and compare through folder.boxes.
    testutil::ProgramFolder folder{9};
    sim::DriveSim drive;
    std::unique_ptr<MainDrive> main;
    std::unique_ptr<CVrmPrjDlg> window;
    // Belongs to the window; null until Open, and not to be used once TearDown has reset the
    // window.
    CIOSetting* page = nullptr;
};

TEST_F(IoSetting, OpensWithItsFourListsFilledFromTheDrive) {
    ASSERT_TRUE(Open(16, 6));
    EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(43800));
    EXPECT_EQ(page->GetDlgItemText(platform::gui::IDC_OK), GetLangText(39010));
    EXPECT_EQ(page->Tabs()->tabText(1).toStdString(), GetLangText(43739));
    EXPECT_EQ(page->m_InputTab.Tabs()->tabText(0).toStdString(), GetLangText(43801));
    EXPECT_EQ(page->m_OutputTab.Tabs()->tabText(1).toStdString(), GetLangText(43803));
    EXPECT_TRUE(page->m_InputTab.isVisible());
    EXPECT_FALSE(page->m_OutputTab.isVisible());
    EXPECT_TRUE(page->m_InputTab.m_State.isVisible());
    EXPECT_FALSE(page->m_InputTab.m_FunctionTab.isVisible());

    ASSERT_EQ(InputStates()->rowCount(), 16);
    ASSERT_EQ(OutputStates()->rowCount(), 6);
    EXPECT_EQ(page->m_InputTab.m_FunctionTab.RowCount(), 16);
    EXPECT_EQ(page->m_OutputTab.m_FunctionTab.RowCount(), 6);
    // With 0x0005 rows 0 and 2 show ON and the other inputs OFF. The function names are derived
    // from the simulation's default value for each pin.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(CellText(InputStates(), i, kState), GetPinStateText(0x0005, i));
        EXPECT_EQ(CellText(InputStates(), i, kFunction),
                  FindInputFunctionName(0, MainDrive::DefaultInputPinFunction(i, 0)));
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(CellText(OutputStates(), i, kState), GetPinStateText(0x0002, i));
}

TEST_F(IoSetting, ColumnsFitTheListsAndPolarityTextsAreShownWhole) {
    ASSERT_TRUE(Open());
    for (int side = 0; side < 2; ++side)
        for (int inner = 0; inner < 2; ++inner) {
            SCOPED_TRACE(testing::Message() << side << " " << inner);
            // Both branches need one common type, so one side is cast to the base and the other
            // converts to it.
            CIOTabPage& tabPage = side ? static_cast<CIOTabPage&>(page->m_OutputTab) : page->m_InputTab;
            page->Tabs()->setCurrentIndex(side);
            tabPage.Tabs()->setCurrentIndex(inner);
            const QTableWidget* list = inner ? tabPage.FunctionTab().List() : tabPage.StatePage().List();
            ASSERT_TRUE(list->isVisible());
            // Lets pending layout events run first; widths measured right after a tab switch could
            // still be the old ones.
            Pump();
            // No sideways scrolling: the visible columns fit the list.
            int widths = 0;
            for (int c = 0; c < list->columnCount(); ++c)
                widths += list->isColumnHidden(c) ? 0 : list->columnWidth(c);
            EXPECT_LE(widths, list->viewport()->width());
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
            if (inner == 1) {
                // Column 3 must be strictly wider than either polarity text in the list's own
                // font, or the text would be cut off.
                for (int id : {TEXT_POLARITY_0, TEXT_POLARITY_1})
                    EXPECT_GT(list->columnWidth(3),
                              list->fontMetrics().horizontalAdvance(QString::fromStdString(GetLangText(id))))
                        << id;
            }
        }
}

TEST_F(IoSetting, TabSwitchesReadTheDriveAgain) {
    ASSERT_TRUE(Open(8, 6));
    // 0x0010 turns output 4 on and output 1, which Open had set, off. Both rows change only if the
    // switch really reads the drive.
    main->SetOutputState(0x0010);
    page->Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(page->m_OutputTab.isVisible());
    EXPECT_FALSE(page->m_InputTab.isVisible());
    EXPECT_EQ(CellText(OutputStates(), 4, kState), "1:ON");
    EXPECT_EQ(CellText(OutputStates(), 1, kState), "0:OFF");

    // Back to the inputs: states and functions are read again; an edit not written is lost.
    const std::string function0 = CellText(page->m_InputTab.m_FunctionTab.List(), 0, kFunction);
    // Edits input 0 in the list without pressing OK, so the drive keeps the old function and the
    // next read brings it back.
    PickFunction(page->m_InputTab.m_FunctionTab, 0, 0);
    main->SetInputState(0x0080);
    page->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(CellText(InputStates(), 7, kState), "1:ON");
    EXPECT_EQ(CellText(InputStates(), 0, kState), "0:OFF");
    EXPECT_EQ(CellText(page->m_InputTab.m_FunctionTab.List(), 0, kFunction), function0);

    // The inner tab: the functions are read again when shown, the states when shown again.
    const std::size_t requests = drive.RequestCount();
    page->m_InputTab.Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(page->m_InputTab.m_FunctionTab.isVisible());
    EXPECT_FALSE(page->m_InputTab.m_State.isVisible());
    // Eight inputs need at least one read each; the test asks for more than eight requests.
    EXPECT_GT(drive.RequestCount(), requests + 8);
    main->SetInputState(0x0001);
    page->m_InputTab.Tabs()->setCurrentIndex(0);
    EXPECT_EQ(CellText(InputStates(), 0, kState), "1:ON");
}

TEST_F(IoSetting, ForcingWritesTheStateWordWithThePinChanged) {
    ASSERT_TRUE(Open(8, 6));
    struct Case {
        bool output;
        std::uint32_t state;
        int pin, item;
        std::uint32_t forced;
    };
    // The cases are chained, so their order matters: each starts from Open's word or from what the
    // case before it forced. Setting pin 3 makes 0x0005 | 0x0008 = 0x000D, and clearing it gives
    // 0x0005 again. Forcing pin 0, already on, still sends the unchanged word. Qt reports a tab
    // change only when the index differs, so just the first output case switches sides.
    for (const Case& c : {Case{false, 0x0005, 3, 1, 0x000D}, Case{false, 0x000D, 3, 0, 0x0005},
                          Case{false, 0x0005, 0, 1, 0x0005}, Case{true, 0x0002, 1, 0, 0x0000},
                          Case{true, 0x0000, 5, 1, 0x0020}}) {
        SCOPED_TRACE(testing::Message() << c.output << " " << c.state << " " << c.pin);
        CIOStatePage& states = c.output ? static_cast<CIOStatePage&>(page->m_OutputTab.m_State)
                                        : static_cast<CIOStatePage&>(page->m_InputTab.m_State);
        c.output ? main->SetOutputState(c.state) : main->SetInputState(c.state);
        page->Tabs()->setCurrentIndex(c.output ? 1 : 0); // shows the side and reads it again
        Force(states, c.pin, c.item);
        const auto forces = c.output ? main->OutputForces() : main->InputForces();
        // Must stay an ASSERT: back() on an empty list is undefined.
        ASSERT_FALSE(forces.empty());
        EXPECT_EQ(forces.back(), c.forced);
        EXPECT_EQ(CellText(states.List(), c.pin, kState), c.item == 1 ? "1:ON" : "0:OFF");
    }
}

TEST_F(IoSetting, FailedStateReadShowsNoStateAndForcesNothing) {
    ASSERT_TRUE(Open(8, 6, [this] {
        main->FailRegister(REG_IO_INPUT_STATE, MainDrive::Access::Read, Refusal::Exception);
    }));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CellText(InputStates(), i, kState), "") << i;
    // The output word is read separately, so the failing input register leaves the output states
    // intact.
    EXPECT_EQ(CellText(OutputStates(), 1, kState), "1:ON");

    Force(page->m_InputTab.m_State, 3, 1);
    EXPECT_TRUE(main->InputForces().empty());
    EXPECT_EQ(CellText(InputStates(), 3, kState), "");

    // States that were read, then fail before the forcing: still nothing is forced.
    main->MendAllRegisters();
    page->m_InputTab.m_State.Refresh(8);
    EXPECT_EQ(CellText(InputStates(), 2, kState), "1:ON");
    // The list still shows good states from the last read. Forcing must not build its word from
    // them but read the register again, and that read now fails.
    main->FailRegister(REG_IO_INPUT_STATE, MainDrive::Access::Read, Refusal::Exception);
    Force(page->m_InputTab.m_State, 3, 1);
    EXPECT_TRUE(main->InputForces().empty());
    // The failed read also clears the cell, which showed "0:OFF" until then.
    EXPECT_EQ(CellText(InputStates(), 3, kState), "");
}

TEST_F(IoSetting, EscapeClosesAChooserWithoutAChoiceAndKeysInAListLeaveItsTabInPlace) {
    ASSERT_TRUE(Open(8, 6));
    CIOStatePage& states = page->m_InputTab.m_State;
    CGuideIoTab& functions = page->m_InputTab.m_FunctionTab;
    struct Case {
        platform::gui::CDialogBase* tab;
        int innerTab, combo, row, column;
    };
    for (const Case& c : {Case{&states, 0, IDC_IO_FORCE_COMBO, 3, kState},
                          Case{&functions, 1, IDC_IO_FUNCTION_COMBO, 2, kFunction},
                          Case{&functions, 1, IDC_IO_POLARITY_COMBO, 2, 3}}) {
        SCOPED_TRACE(c.combo);
        page->m_InputTab.Tabs()->setCurrentIndex(c.innerTab);
        // Both inner tabs use the same list id; looking it up through the tab picks the right one.
        auto* list = c.tab->Item<QTableWidget>(IDC_IO_INPUT_LIST);
        const std::string before = CellText(list, c.row, c.column);
        emit list->cellDoubleClicked(c.row, c.column);
        auto* combo = c.tab->Item<QComboBox>(c.combo);
        // The key has to go to the open popup, and the popup appears only after events have run.
        ASSERT_TRUE(WaitFor([&] { return combo->view()->isVisible(); }, 2000));
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&] { return !combo->isVisible(); }, 2000));
        EXPECT_EQ(CellText(list, c.row, c.column), before);
    }
    EXPECT_TRUE(main->InputForces().empty());

    // Escape and Enter in a list belong to the page: its tab keeps showing the list. (Enter is the
    // page's OK: it writes the functions and offers the save.)
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        page->show();
        page->m_InputTab.Tabs()->setCurrentIndex(0);
        QTest::keyClick(states.List(), key);
        // isHidden tells whether this widget itself was hidden. isVisible would also be false when
        // merely the page around it had closed, which Escape may do.
        EXPECT_FALSE(states.isHidden()) << key;
        EXPECT_FALSE(page->m_InputTab.isHidden()) << key;
    }
    // The one box is the save question from Enter; Escape adds none.
    EXPECT_EQ(folder.boxes.size(), 1u);

    // A chooser still open when the page goes.
    page->show();
    page->m_InputTab.Tabs()->setCurrentIndex(1);
    emit functions.List()->cellDoubleClicked(1, kFunction);
    auto* combo = functions.Item<QComboBox>(IDC_IO_FUNCTION_COMBO);
    // The test ends here on purpose with the popup open: TearDown must be able to destroy the
    // window in that state.
    EXPECT_TRUE(WaitFor([&] { return combo->view()->isVisible(); }, 2000));
}

TEST_F(IoSetting, OkWritesTheComposedFunctionsThenOffersTheSave) {
    ASSERT_TRUE(Open(8, 6));
    CGuideIoTab& inputs = page->m_InputTab.m_FunctionTab;
    CGuideIoTab& outputs = page->m_OutputTab.m_FunctionTab;
    page->m_InputTab.Tabs()->setCurrentIndex(1);
    PickFunction(inputs, 2, 0x20);
    emit inputs.List()->cellDoubleClicked(2, 3);
    auto* polarity = inputs.Item<QComboBox>(IDC_IO_POLARITY_COMBO);
    polarity->setCurrentIndex(1);
    emit polarity->activated(1);
    const unsigned short pin2 = Address(inputs.List(), 2), out0 = Address(outputs.List(), 0);

    PressOk();
    // Function code and polarity share one value: 0x20 with the polarity bit 0x80 gives 0xA0.
    EXPECT_EQ(PinValue(pin2), 0x20 | 0x80);
    EXPECT_EQ(PinValue(out0), MainDrive::DefaultOutputPinFunction(0, 0));
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39160));
    EXPECT_TRUE(page->isVisible());

    // Again: the same values, the same question.
    const std::size_t requests = drive.RequestCount();
    PressOk();
    // One request for each of the 8 inputs and 6 outputs, 14 in all: OK writes unchanged pins too
    // and reads nothing back.
    EXPECT_EQ(drive.RequestCount(), requests + 14);
    EXPECT_EQ(PinValue(pin2), 0x20 | 0x80);
    EXPECT_EQ(folder.boxes.size(), 2u);
}

TEST_F(IoSetting, OkWhoseWritesFailWarnsOnceAndOffersNoSave) {
    ASSERT_TRUE(Open(8, 6));
    const unsigned short in1 = Address(page->m_InputTab.m_FunctionTab.List(), 1);
    const unsigned short out2 = Address(page->m_OutputTab.m_FunctionTab.List(), 2);
    // Only writes are refused, one on each side, so a single warning has to gather both tabs'
    // failures, inputs first.
    main->FailRegister(in1, MainDrive::Access::Write, Refusal::Exception);
    main->FailRegister(out2, MainDrive::Access::Write, Refusal::Exception);
    PressOk();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, ConfirmWarningText({97106, 0, {}, {}, {in1, out2}}));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(43800));
}

TEST_F(IoSetting, UnreadPinIsKeptByOk) {
    unsigned short failing = 0;
    ASSERT_TRUE(Open(8, 6, [&] {
        std::vector<std::string> addresses, labels;
        GetInputPinList(addresses, labels, 0);
        // The page does not exist yet, so the address of input 4 comes from the pin list and not
        // from a row.
        failing = static_cast<unsigned short>(std::stoi(addresses[4]));
        main->FailRegister(failing, MainDrive::Access::Read, Refusal::Exception);
    }));
    const int before = PinValue(failing);
    EXPECT_EQ(CellText(InputStates(), 4, kFunction), GetLangText(TEXT_UNKNOWN_IO_FUNCTION));
    EXPECT_EQ(CellText(page->m_InputTab.m_FunctionTab.List(), 4, kFunction),
              GetLangText(TEXT_UNKNOWN_IO_FUNCTION));
    // With writes refused as well, any attempt to write this pin would end in a warning. The save
    // question below therefore proves that OK skipped it; the unchanged value alone would not.
    main->FailRegister(failing, MainDrive::Access::Write, Refusal::Exception);
    PressOk();
    EXPECT_EQ(PinValue(failing), before);
    // Nothing failed: the pin was left as it is, and the save is offered.
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39160));
}

TEST_F(IoSetting, PortVanishingDuringARefreshWritesNothing) {
    ASSERT_TRUE(Open(16, 6));
    const std::vector<int> pinsBefore = [&] {
        std::vector<int> v;
        for (int i = 0; i < 16; ++i)
            v.push_back(PinValue(Address(InputStates(), i)));
        return v;
    }();
    // The adapter goes while the page reads its pins.
    const std::size_t start = drive.RequestCount();
    std::atomic<bool> done{false};
    // RefreshPages keeps this thread busy, so the port has to be pulled from a second one.
    std::thread unplug([&] {
        // Six requests are fewer than the 16 input pins, so the port goes partway through the
        // load. The done flag ends the wait should the refresh finish with fewer requests.
        while (!done && drive.RequestCount() < start + 6)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        drive.Vanish();
    });
    page->RefreshPages();
    done = true;
    // done must be set before this, or the join could wait forever. Joining also makes sure the
    // port is gone before the checks below.
    unplug.join();

    ASSERT_EQ(InputStates()->rowCount(), 16);
    // The last input is read well after the port went. Its row stays in the list, but with the
    // unknown text.
    EXPECT_EQ(CellText(InputStates(), 15, kFunction), GetLangText(TEXT_UNKNOWN_IO_FUNCTION));
    for (int i = 0; i < OutputStates()->rowCount(); ++i)
        EXPECT_EQ(CellText(OutputStates(), i, kState), "") << i;
    EXPECT_TRUE(main->InputForces().empty());

    // Forcing and OK now fail without a word sent; OK says so instead of offering the save.
    Force(page->m_InputTab.m_State, 0, 1);
    EXPECT_EQ(CellText(InputStates(), 0, kState), "");
    folder.boxes.clear();
    PressOk();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(PinValue(Address(InputStates(), i)), pinsBefore[static_cast<std::size_t>(i)]);
    ASSERT_EQ(folder.boxes.size(), 1u);
    // The bare text without addresses: no register was refused by the drive, unlike in the test
    // with failing writes.
    EXPECT_EQ(folder.boxes[0].text, GetLangText(97106));
}

} // namespace
