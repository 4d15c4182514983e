// The status monitor on a simulated drive: the 42 run-state rows against the values of the monitor
// block, the pin lists the pin counts and the drive type give, the pin states of values 86 and 87,
// and what could not be read shown empty: a part of the block not answered, a pin function not
// read. The monitor address is written only as a decimal number.
#include "monitor/StateMonitor.h"

#include "app/lists/ListSupport.h"
#include "common/EventLoop.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "params/IoFunctions.h"
#include "params/ui/DrivePageFixture.h"

#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using sim::MainDrive;

// Fixture of the page tests. A test opens the page with OpenMonitor, which prepares the simulated
// drive through a callback, and then reads the lists as text by list id, row and column.
class StateMonitor : public testing::Test, public testutil::DrivePage {
protected:
    CStateMonitor* OpenMonitor(const std::function<void()>& before = nullptr,
                               const sim::DriveIdentity& id = {}) {
        // Value k is set to 1000 + k, so a cell's text tells which value it came from: 1113 is
        // value 113. Values 86 and 87 are left out because they hold the pin states.
        page = Open<CStateMonitor>(CStateMonitor::kPageId, id, [&] {
            for (int k = 0; k < MONITOR_VALUES; ++k)
                if (k != 86 && k != 87)
                    main->SetMonitorValue(k, 1000 + k);
            // The test's own setup runs after the defaults, so it can replace a value or make a
            // register fail.
            if (before)
                before();
        });
        return page;
    }
    std::string Cell(int list, int row, int column) const { return CellText(page->List(list), row, column); }
    int Rows(int list) const { return page->List(list)->rowCount(); }

    // Null until OpenMonitor has run. Cell and Rows use it unchecked, which is why the tests
    // assert OpenMonitor first.
    CStateMonitor* page = nullptr;
};

TEST_F(StateMonitor, RowsShowTheirValuesOfTheBlockEverySecond) {
    ASSERT_TRUE(OpenMonitor());
    EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(45060));
    EXPECT_EQ(page->GetDlgItemText(1455), GetLangText(45062));
    EXPECT_EQ(page->GetDlgItemText(IDC_MONITOR_ADDRESS), "0");
    ASSERT_EQ(Rows(IDC_MONITOR_STATE_LIST), 42);
    EXPECT_EQ(Cell(IDC_MONITOR_STATE_LIST, 0, 0), "D00 " + GetLangText(45100));
    EXPECT_EQ(Cell(IDC_MONITOR_STATE_LIST, 12, 0), GetLangText(45108));
    EXPECT_EQ(Cell(IDC_MONITOR_STATE_LIST, 15, 0), GetLangText(43984));
    EXPECT_EQ(Cell(IDC_MONITOR_STATE_LIST, 21, 0), "D11_1 " + GetLangText(45113) + "2");
    EXPECT_EQ(Cell(IDC_MONITOR_STATE_LIST, 26, 0), "D19");
    EXPECT_EQ(Cell(IDC_MONITOR_STATE_LIST, 34, 0), "D28_2 FPGA" + GetLangText(40634));
    // D30 stands in two rows, with a text in row 11 and bare in row 37, so a row has to be found
    // by its index and not by its caption.
    EXPECT_EQ(Cell(IDC_MONITOR_STATE_LIST, 11, 0), "D30 " + GetLangText(45107));
    EXPECT_EQ(Cell(IDC_MONITOR_STATE_LIST, 37, 0), "D30");

    // The timer's first tick fills the values: rows 0-17 values 0-17, rows 18-41 values 90-113.
    ASSERT_TRUE(testutil::WaitFor([&] { return !Cell(IDC_MONITOR_STATE_LIST, 41, 1).empty(); }, 2500));
    // Row 18 is the first after the jump: 18 + 72 = 90, so it shows 1090, and row 41 shows 1113.
    for (int row = 0; row < 42; ++row)
        EXPECT_EQ(Cell(IDC_MONITOR_STATE_LIST, row, 1), std::to_string(1000 + (row < 18 ? row : row + 72)))
            << row;
    // The next ticks follow the drive.
    main->SetMonitorValue(113, -5);
    EXPECT_TRUE(testutil::WaitFor([&] { return Cell(IDC_MONITOR_STATE_LIST, 41, 1) == "-5"; }, 2500));
}

TEST_F(StateMonitor, PinStatesFollowValuesEightySixAndEightySeven) {
    ASSERT_TRUE(OpenMonitor([&] {
        // Bit n stands for pin n: 0b101 switches inputs 0 and 2 on, 0b10 switches output 1 on.
        main->SetInputState(0b101);
        main->SetOutputState(0b10);
    }));
    // Before the first refresh the state column shows the polarity.
    EXPECT_EQ(Cell(IDC_MONITOR_INPUT_LIST, 0, 3), GetPolarityText(MainDrive::DefaultInputPinFunction(0, 0)));
    // Called directly, so the test need not wait for the timer. The refresh replaces the polarity
    // in column 3 with the pin state.
    page->ReadMonitorValues();
    const char* inputs[] = {"ON", "OFF", "ON", "OFF"};
    for (int pin = 0; pin < 4; ++pin)
        EXPECT_EQ(Cell(IDC_MONITOR_INPUT_LIST, pin, 3), inputs[pin]) << pin;
    EXPECT_EQ(Cell(IDC_MONITOR_OUTPUT_LIST, 0, 3), "OFF");
    EXPECT_EQ(Cell(IDC_MONITOR_OUTPUT_LIST, 1, 3), "ON");
}

TEST_F(StateMonitor, ADriveAnsweringOnlyTheFirstPartShowsTheRestEmpty) {
    ASSERT_TRUE(OpenMonitor([&] {
        // With the input bits set, an OFF would be plainly wrong, and the ON at the end must come
        // from the drive.
        main->SetInputState(0xFF);
        // These two registers belong to the later parts of the block. Rows 0-17 lie in the first
        // part and keep their values, while rows 18-41 show values 90-113 and go empty.
        main->FailRegister(0x7164, MainDrive::Access::Read);
        main->FailRegister(0x71C8, MainDrive::Access::Read);
    }));
    page->ReadMonitorValues();
    for (int row = 0; row < 42; ++row)
        EXPECT_EQ(Cell(IDC_MONITOR_STATE_LIST, row, 1), row < 18 ? std::to_string(1000 + row) : "") << row;
    // The pin states are values 86 and 87 of the second part: unknown, not OFF.
    for (int pin = 0; pin < Rows(IDC_MONITOR_INPUT_LIST); ++pin)
        EXPECT_EQ(Cell(IDC_MONITOR_INPUT_LIST, pin, 3), "") << pin;
    for (int pin = 0; pin < Rows(IDC_MONITOR_OUTPUT_LIST); ++pin)
        EXPECT_EQ(Cell(IDC_MONITOR_OUTPUT_LIST, pin, 3), "") << pin;
    // Answered again, everything shows.
    main->MendAllRegisters();
    page->ReadMonitorValues();
    EXPECT_EQ(Cell(IDC_MONITOR_STATE_LIST, 41, 1), "1113");
    EXPECT_EQ(Cell(IDC_MONITOR_INPUT_LIST, 0, 3), "ON");
}

// A reported pin count and drive type with the rows they must give. The count the page stores is
// kept apart from the rows, because the two can differ.
struct PinCase {
    const char* name;
    std::int16_t driveType;
    // Outputs are in the high byte and inputs in the low byte: 0x060A means 6 outputs and 10
    // inputs.
    int counts; // REG_IO_COUNT; -1 unreadable
    int inputs, outputs;
    int storedInputs;
};
// GoogleTest finds this overload through the namespace of PinCase and prints the case's name
// instead of its raw bytes.
void PrintTo(const PinCase& c, std::ostream* os) {
    *os << c.name;
}
// Only the parameter interface is added, since StateMonitor already derives from testing::Test and
// TestWithParam would bring in a second one.
class PinLists : public StateMonitor, public testing::WithParamInterface<PinCase> {};

TEST_P(PinLists, RowsByCountAndDriveType) {
    const PinCase c = GetParam();
    sim::DriveIdentity id;
    id.driveType = c.driveType;
    if (c.counts >= 0) {
        id.inputs = static_cast<std::uint8_t>(c.counts & 0xFF);
        id.outputs = static_cast<std::uint8_t>(c.counts >> 8);
    }
    ASSERT_TRUE(OpenMonitor(
        [&] {
            if (c.counts < 0)
                main->FailRegister(REG_IO_COUNT, MainDrive::Access::Read);
        },
        id));
    // The stored count is the low byte as reported, before the rows are limited: 12 with 9 rows,
    // 17 with 8 rows, and 255 when the register could not be read.
    EXPECT_EQ(page->m_InputPinCount, c.storedInputs);
    ASSERT_EQ(Rows(IDC_MONITOR_INPUT_LIST), c.inputs);
    ASSERT_EQ(Rows(IDC_MONITOR_OUTPUT_LIST), c.outputs);
    std::vector<std::string> addresses, labels;
    GetInputPinList(addresses, labels, c.driveType);
    for (int pin = 0; pin < c.inputs; ++pin) {
        // Columns 2 and 3 both come from this one function value: its name for the drive type and
        // its polarity.
        const int value = MainDrive::DefaultInputPinFunction(pin, c.driveType);
        EXPECT_EQ(Cell(IDC_MONITOR_INPUT_LIST, pin, 0), addresses[static_cast<std::size_t>(pin)]);
        EXPECT_EQ(Cell(IDC_MONITOR_INPUT_LIST, pin, 1), labels[static_cast<std::size_t>(pin)]);
        EXPECT_EQ(Cell(IDC_MONITOR_INPUT_LIST, pin, 2), FindInputFunctionName(c.driveType, value)) << pin;
        EXPECT_EQ(Cell(IDC_MONITOR_INPUT_LIST, pin, 3), GetPolarityText(value));
    }
    EXPECT_EQ(
        Cell(IDC_MONITOR_OUTPUT_LIST, c.outputs - 1, 2),
        FindOutputFunctionName(c.driveType, MainDrive::DefaultOutputPinFunction(c.outputs - 1, c.driveType)));
}

// 0x080C reports 12 inputs, but type 0x4000 lists 9. 0x1411 reports 17 inputs and 20 outputs, and
// the lists fall back to 8 and 6 rows, as they do for the unreadable count.
INSTANTIATE_TEST_SUITE_P(Counts, PinLists,
                         testing::Values(PinCase{"common type, 10 in 6 out", 0x0000, 0x060A, 10, 6, 10},
                                         PinCase{"type 0x4000 reporting 12 in", 0x4000, 0x080C, 9, 8, 12},
                                         PinCase{"count unreadable", 0x1000, -1, 8, 6, 255},
                                         PinCase{"count above 16", 0x0000, 0x1411, 8, 6, 17}));

TEST_F(StateMonitor, APinFunctionThatCannotBeReadShowsNothing) {
    // Register 515 holds the function of input 1. The pin's label does not depend on that read and
    // stays, and the rows on both sides keep their functions.
    ASSERT_TRUE(OpenMonitor([&] { main->FailRegister(515, MainDrive::Access::Read); }));
    EXPECT_EQ(Cell(IDC_MONITOR_INPUT_LIST, 1, 1), "Pr4.01 SI2");
    EXPECT_EQ(Cell(IDC_MONITOR_INPUT_LIST, 1, 2), "");
    EXPECT_EQ(Cell(IDC_MONITOR_INPUT_LIST, 1, 3), "");
    EXPECT_FALSE(Cell(IDC_MONITOR_INPUT_LIST, 0, 2).empty());
    EXPECT_FALSE(Cell(IDC_MONITOR_INPUT_LIST, 2, 2).empty());
}

TEST_F(StateMonitor, MonitorAddressIsWrittenOnlyAsADecimalNumber) {
    ASSERT_TRUE(OpenMonitor());
    struct Entry {
        const char* text;
        bool taken;
        int written;
    };
    // Blanks around the number and a minus sign are accepted. "12ab" is refused as a whole and not
    // cut down to 12.
    for (const Entry& e : {Entry{"1234", true, 1234}, Entry{" -7 ", true, -7}, Entry{"abc", false, 0},
                           Entry{"12ab", false, 0}, Entry{"", false, 0}}) {
        folder.boxes.clear();
        // None of the entries is 99, so finding 99 afterwards proves that nothing was written.
        main->SetObject(REG_MONITOR_ADDRESS, 99);
        Type(*page, IDC_MONITOR_ADDRESS, e.text);
        Click(*page, IDC_MONITOR_CONFIRM);
        EXPECT_EQ(main->MonitorAddress(), e.taken ? e.written : 99) << e.text;
        if (e.taken) {
            EXPECT_TRUE(folder.boxes.empty()) << e.text;
        } else {
            ASSERT_EQ(folder.boxes.size(), 1u) << e.text;
            EXPECT_EQ(folder.boxes[0].text, Warning(39141, {REG_MONITOR_ADDRESS}));
        }
    }
    // A write the drive does not take is reported.
    folder.boxes.clear();
    // "5" passes the number check and fails only at the write, so the message is 97106 and not the
    // 39141 of a refused entry.
    main->FailRegister(REG_MONITOR_ADDRESS, MainDrive::Access::Write);
    Type(*page, IDC_MONITOR_ADDRESS, "5");
    Click(*page, IDC_MONITOR_CONFIRM);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Warning(97106, {REG_MONITOR_ADDRESS}));
}

} // namespace
