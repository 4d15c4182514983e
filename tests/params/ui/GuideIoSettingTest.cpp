// The pin function tabs and the wizard's I/O stage on a simulated drive of both pin families: the
// rows and function lists they show, the refusal of a function another pin has, what a write sends
// (the composed values, never a row whose function could not be read), and the fallbacks for pin
// counts and function maps that cannot be read or make no sense.
#include "params/GuideIoSetting.h"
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
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using sim::MainDrive;
using Refusal = sim::RegisterHooks::Refusal;

constexpr int kFunction = 2, kPolarity = 3;

int ParameterIndex(unsigned short address) {
    return (address - 1) / 2;
}

std::vector<std::string> ComboItems(const CGuideIoTab& tab) {
    std::vector<std::string> items;
    const auto* combo = tab.Item<QComboBox>(IDC_IO_FUNCTION_COMBO);
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(combo->itemText(i).toStdString());
    return items;
}

class GuideIoSetting : public testing::Test {
protected:
    void TearDown() override { Close(); }

    void Close() {
        if (!main)
            return;
        stage.reset();
        testutil::CloseArbiter(g_MultiConnect);
        main.reset();
        drive.Stop();
    }

    // A drive of `type` with the given pin counts; the stage is created (reading the function maps)
    // and loaded (reading the counts and the pins).
    void Open(std::int16_t type, std::uint8_t inputs, std::uint8_t outputs, bool load = true,
              const std::function<void(sim::DriveIdentity&)>& adjust = nullptr) {
        sim::DriveIdentity id;
        id.driveType = type;
        id.inputs = inputs;
        id.outputs = outputs;
        if (adjust)
            adjust(id);
        main = std::make_unique<MainDrive>(drive, id);
        testutil::OpenArbiter(g_MultiConnect, folder.dir, drive);
        g_DriveType = type;
        if (before)
            before();
        stage = std::make_unique<CGuideIOSetting>();
        stage->Create(nullptr);
        stage->show();
        if (load)
            stage->Load();
    }

    CGuideInputSettingTab& in() { return stage->m_InputTab; }
    CGuideOutputSettingTab& out() { return stage->m_OutputTab; }

    unsigned short Address(const CGuideIoTab& tab, int row) const {
        return static_cast<unsigned short>(std::stoi(CellText(tab.List(), row, 0)));
    }
    int PinValue(const CGuideIoTab& tab, int row) const {
        return main->Parameter(ParameterIndex(Address(tab, row))).value;
    }
    void SetPinValue(const CGuideIoTab& tab, int row, int value) {
        sim::ParameterPlanes p = main->Parameter(ParameterIndex(Address(tab, row)));
        p.value = value;
        main->SetParameter(ParameterIndex(Address(tab, row)), p);
    }

    // What the user does: a double click on the cell, then an item of the chooser that opened.
    void Pick(CGuideIoTab& tab, int row, int column, int item) {
        if (&tab == &in())
            stage->OnShowInputTab();
        else
            stage->OnShowOutputTab();
        emit tab.List()->cellDoubleClicked(row, column);
        auto* combo =
            tab.Item<QComboBox>(column == kFunction ? IDC_IO_FUNCTION_COMBO : IDC_IO_POLARITY_COMBO);
        ASSERT_TRUE(combo->isVisible());
        combo->setCurrentIndex(item);
        emit combo->activated(item);
        EXPECT_FALSE(combo->isVisible());
    }
    void PickFunction(CGuideIoTab& tab, int row, int code) {
        Pick(tab, row, kFunction, FindFunctionComboIndex(tab, code));
    }

    testutil::ProgramFolder folder{9};
    sim::DriveSim drive;
    std::unique_ptr<MainDrive> main;
    std::function<void()> before; // runs before the stage is created
    std::unique_ptr<CGuideIOSetting> stage;
};

TEST_F(GuideIoSetting, RowsAndFunctionListsOfBothFamilies) {
    struct Case {
        std::int16_t type;
        std::uint8_t inputs, outputs;
        int inputItems, outputItems;
    };
    for (const Case& c :
         {Case{0x0000, 16, 6, 36, 33}, Case{0x4000, 9, 8, 23, 13}, Case{0x6000, 9, 8, 23, 13}}) {
        SCOPED_TRACE(c.type);
        Open(c.type, c.inputs, c.outputs);
        ASSERT_EQ(in().RowCount(), c.inputs);
        ASSERT_EQ(out().RowCount(), c.outputs);
        std::vector<std::string> addresses, labels;
        GetInputPinList(addresses, labels, c.type);
        for (int i = 0; i < c.inputs; ++i) {
            EXPECT_EQ(CellText(in().List(), i, 0), addresses[i]);
            EXPECT_EQ(CellText(in().List(), i, 1), labels[i]);
            const int value = MainDrive::DefaultInputPinFunction(i, c.type);
            EXPECT_EQ(CellText(in().List(), i, kFunction), FindInputFunctionName(c.type, value)) << i;
            EXPECT_NE(IoFunctionCode(CellText(in().List(), i, kFunction)), -1) << i;
            EXPECT_EQ(CellText(in().List(), i, kPolarity), GetLangText(TEXT_POLARITY_0));
        }
        addresses.clear();
        GetOutputPinList(addresses, labels, c.type);
        for (int i = 0; i < c.outputs; ++i)
            EXPECT_EQ(CellText(out().List(), i, kFunction),
                      FindOutputFunctionName(c.type, MainDrive::DefaultOutputPinFunction(i, c.type)))
                << i;

        const std::vector<std::string> inputs = ComboItems(in()), outputs = ComboItems(out());
        EXPECT_EQ(static_cast<int>(inputs.size()), c.inputItems);
        EXPECT_EQ(static_cast<int>(outputs.size()), c.outputItems);
        EXPECT_EQ(inputs.front(), GetInputFunctionNameByIndex(0, c.type));
        EXPECT_EQ(outputs.back(), GetOutputFunctionNameByIndex(c.type == 0 ? 49 : 12, c.type));
        const auto* polarity = in().Item<QComboBox>(IDC_IO_POLARITY_COMBO);
        ASSERT_EQ(polarity->count(), 2);
        EXPECT_EQ(polarity->itemText(1).toStdString(), GetLangText(TEXT_POLARITY_1));
        Close();
    }
}

TEST_F(GuideIoSetting, FunctionListComesFromTheMapBits) {
    // Bits 24 and 25 name no input function of the common types: each adds the no-function text.
    Open(0x0000, 8, 6, false, [](sim::DriveIdentity& id) {
        id.inputFunctions = sim::FunctionMap{0x0006, 0x0300, 0x0001, 0, 0, 0};
        id.outputFunctions = sim::FunctionMap{0, 0, 0, 0, 0, 0x8000}; // index 95: no function either
    });
    const std::string none = GetLangText(TEXT_INPUT_FUNCTION_FIRST);
    EXPECT_EQ(ComboItems(in()), (std::vector<std::string>{GetLangText(90601), GetLangText(90602), none, none,
                                                          GetLangText(90600 + 32)}));
    EXPECT_EQ(ComboItems(out()), std::vector<std::string>{GetOutputFunctionNameByIndex(95, 0)});
}

TEST_F(GuideIoSetting, UnreadableFunctionMapLeavesTheChooserEmpty) {
    // The input map fails outright; later the output map comes as a frame two bytes short.
    before = [this] {
        main->FailRegister(REG_IO_INPUT_FUNCTIONS, MainDrive::Access::Read, Refusal::Exception);
    };
    Open(0x0000, 8, 6, false);
    EXPECT_TRUE(ComboItems(in()).empty());
    EXPECT_EQ(ComboItems(out()).size(), 33u);

    drive.InjectStrayFrame(0, -2, 3); // every attempt of the read
    out().FillFunctionList();
    EXPECT_TRUE(ComboItems(out()).empty());
    out().FillFunctionList();
    EXPECT_EQ(ComboItems(out()).size(), 33u);

    // Rows still load; a double click opens the empty chooser and nothing can be picked.
    stage->Load();
    ASSERT_EQ(in().RowCount(), 8);
    const std::string before0 = CellText(in().List(), 0, kFunction);
    emit in().List()->cellDoubleClicked(0, kFunction);
    in().OnFunctionSelChange();
    EXPECT_EQ(CellText(in().List(), 0, kFunction), before0);
}

TEST_F(GuideIoSetting, PinCountsOutOfRangeOrUnreadable) {
    struct Case {
        std::int16_t type;
        std::uint8_t inputs, outputs;
        bool failCount;
        int inputRows, outputRows;
    };
    for (const Case& c : {Case{0x0000, 200, 17, false, 8, 6},  // above 16: the default counts
                          Case{0x0000, 0, 0, true, 8, 6},      // failed read: 255 each, the defaults
                          Case{0x4000, 0, 0, true, 8, 6},      //
                          Case{0x4000, 12, 16, false, 9, 8},   // beyond the pin list: its pins only
                          Case{0x0000, 16, 16, false, 16, 6}}) //
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << int(c.inputs) << " " << int(c.outputs));
        Open(c.type, c.inputs, c.outputs, false);
        if (c.failCount)
            main->FailRegister(REG_IO_COUNT, MainDrive::Access::Read, Refusal::Exception);
        stage->Load();
        EXPECT_EQ(in().RowCount(), c.inputRows);
        EXPECT_EQ(out().RowCount(), c.outputRows);
        Close();
    }
}

TEST_F(GuideIoSetting, FunctionOfAnotherPinIsRefusedExceptOnType4000) {
    for (std::int16_t type : {0x4000, 0x6000, 0x0000}) {
        SCOPED_TRACE(type);
        folder.boxes.clear();
        Open(type, 8, 6);
        const std::string row0 = CellText(in().List(), 0, kFunction),
                          row1 = CellText(in().List(), 1, kFunction);
        const int code0 = IoFunctionCode(row0);

        // A pin's own function and the no-function item are never refused.
        PickFunction(in(), 0, code0);
        PickFunction(in(), 2, 0);
        PickFunction(in(), 3, 0);
        EXPECT_TRUE(folder.boxes.empty());
        EXPECT_EQ(IoFunctionCode(CellText(in().List(), 3, kFunction)), 0);

        PickFunction(in(), 1, code0);
        if (type == 0x4000) {
            EXPECT_TRUE(folder.boxes.empty());
            EXPECT_EQ(CellText(in().List(), 1, kFunction), row0);
        } else {
            ASSERT_EQ(folder.boxes.size(), 1u);
            EXPECT_EQ(folder.boxes[0].text, GetLangText(43051));
            EXPECT_EQ(folder.boxes[0].caption, GetLangText(43050));
            EXPECT_EQ(CellText(in().List(), 1, kFunction), row1);
        }
        // The output tab checks its own rows only.
        const int outCode0 = IoFunctionCode(CellText(out().List(), 0, kFunction));
        EXPECT_EQ(out().IsFunctionInUse(1, CellText(out().List(), 0, kFunction)), type != 0x4000);
        EXPECT_FALSE(out().IsFunctionInUse(0, CellText(out().List(), 0, kFunction)));
        EXPECT_NE(outCode0, -1);
        EXPECT_EQ(in().IsFunctionInUse(0, "no code"), type != 0x4000);
        Close();
    }
}

TEST_F(GuideIoSetting, WriteSendsTheComposedValuesOfTheRows) {
    Open(0x0000, 8, 6, false);
    // Bits above 7 are not the pin's: they go back as 0.
    stage->Load();
    SetPinValue(in(), 0, 0x1205);
    SetPinValue(in(), 4, 0x85);
    stage->Load();
    EXPECT_EQ(CellText(in().List(), 4, kPolarity), GetLangText(TEXT_POLARITY_1));

    const int free = 0x20; // a function no pin of the drive has at start
    PickFunction(in(), 2, free);
    Pick(in(), 2, kPolarity, 1);
    Pick(out(), 1, kPolarity, 1);

    const FieldWriteResult result = stage->Write();
    EXPECT_EQ(result.written, 14);
    EXPECT_TRUE(result.AllWritten());
    EXPECT_EQ(PinValue(in(), 0), 0x05);
    EXPECT_EQ(PinValue(in(), 2), free | 0x80);
    EXPECT_EQ(PinValue(in(), 4), 0x85);
    EXPECT_EQ(PinValue(out(), 1), MainDrive::DefaultOutputPinFunction(1, 0) | 0x80);
    EXPECT_EQ(PinValue(out(), 2), MainDrive::DefaultOutputPinFunction(2, 0));
}

TEST_F(GuideIoSetting, UnreadPinIsKeptUntilTheUserPicksItsFunction) {
    Open(0x4000, 9, 8, false);
    const unsigned short failing = 329, unknown = 331; // input pins 2 and 3
    main->FailRegister(failing, MainDrive::Access::Read, Refusal::Exception);
    sim::ParameterPlanes p = main->Parameter(ParameterIndex(unknown));
    p.value = 0x7E; // a code no text names
    main->SetParameter(ParameterIndex(unknown), p);
    const int pin2 = main->Parameter(ParameterIndex(failing)).value;
    stage->Load();
    ASSERT_EQ(Address(in(), 2), failing);
    for (int row : {2, 3})
        EXPECT_EQ(CellText(in().List(), row, kFunction), GetLangText(TEXT_UNKNOWN_IO_FUNCTION));
    EXPECT_EQ(CellText(in().List(), 2, kPolarity), GetLangText(TEXT_POLARITY_1));
    EXPECT_EQ(CellText(in().List(), 3, kPolarity), GetLangText(TEXT_POLARITY_0));

    // Neither row is written, not even as "no function": a polarity alone changes nothing.
    Pick(in(), 3, kPolarity, 0);
    FieldWriteResult result = stage->Write();
    EXPECT_EQ(result.unread, 2);
    EXPECT_EQ(result.written, 15);
    EXPECT_EQ(PinValue(in(), 2), pin2);
    EXPECT_EQ(PinValue(in(), 3), 0x7E);

    // A function the user picks is.
    PickFunction(in(), 3, 0x20);
    result = stage->Write();
    EXPECT_EQ(result.unread, 1);
    EXPECT_EQ(PinValue(in(), 3), 0x20);
    EXPECT_EQ(PinValue(in(), 2), pin2);

    // On the row whose read failed the function goes with polarity 0, shown as such, not with the
    // polarity the failed read displayed; a polarity the user then picks is taken.
    main->MendRegister(failing);
    PickFunction(in(), 2, 0x21);
    EXPECT_EQ(CellText(in().List(), 2, kPolarity), GetLangText(TEXT_POLARITY_0));
    stage->Write();
    EXPECT_EQ(PinValue(in(), 2), 0x21);
    Pick(in(), 2, kPolarity, 1);
    stage->Write();
    EXPECT_EQ(PinValue(in(), 2), 0xA1);
}

TEST_F(GuideIoSetting, ChooserLeftOpenCannotEditAnotherCell) {
    Open(0x0000, 8, 6);
    stage->OnShowInputTab();
    auto* functions = in().Item<QComboBox>(IDC_IO_FUNCTION_COMBO);
    auto* polarities = in().Item<QComboBox>(IDC_IO_POLARITY_COMBO);
    const std::string function3 = CellText(in().List(), 3, kFunction),
                      polarity3 = CellText(in().List(), 3, kPolarity);
    const int pin3 = PinValue(in(), 3);

    // The function chooser of pin 2 is left without a choice; the user goes on to pin 3's polarity.
    emit in().List()->cellDoubleClicked(2, kFunction);
    ASSERT_TRUE(functions->isVisible());
    emit in().List()->cellDoubleClicked(3, kPolarity);
    EXPECT_FALSE(functions->isVisible());
    EXPECT_TRUE(polarities->isVisible());
    // A function reaching the other chooser now puts no function text into the polarity cell.
    const int item = FindFunctionComboIndex(in(), 0x20);
    functions->setCurrentIndex(item);
    emit functions->activated(item);
    EXPECT_EQ(CellText(in().List(), 3, kPolarity), polarity3);
    EXPECT_EQ(CellText(in().List(), 3, kFunction), function3);

    // A reload closes the chooser still open.
    stage->Load();
    EXPECT_FALSE(polarities->isVisible());
    EXPECT_TRUE(stage->Write().AllWritten());
    EXPECT_EQ(PinValue(in(), 3), pin3);
}

TEST_F(GuideIoSetting, FailedWriteIsReportedInTheResult) {
    Open(0x0000, 8, 6);
    main->FailRegister(Address(out(), 3), MainDrive::Access::Write, Refusal::Exception);
    const FieldWriteResult result = stage->Write();
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(result.written, 13);
    EXPECT_FALSE(result.AllWritten());
}

TEST_F(GuideIoSetting, StageShowsOneTabAtATimeAndWritesNothingBeforeItsLoad) {
    Open(0x0000, 8, 6, false);
    EXPECT_EQ(stage->GetDlgItemText(CGuideIOSetting::IDC_SHOW_INPUTS), GetLangText(39023));
    EXPECT_FALSE(in().isVisible());
    EXPECT_FALSE(out().isVisible());
    EXPECT_EQ(in().geometry(), stage->GetDlgItem(CGuideIOSetting::IDC_TAB_AREA)->geometry());

    stage->Item<QPushButton>(CGuideIOSetting::IDC_SHOW_OUTPUTS)->click();
    EXPECT_TRUE(out().isVisible());
    EXPECT_FALSE(in().isVisible());
    stage->Item<QPushButton>(CGuideIOSetting::IDC_SHOW_INPUTS)->click();
    EXPECT_TRUE(in().isVisible());
    EXPECT_FALSE(out().isVisible());

    const std::size_t requests = drive.RequestCount();
    const FieldWriteResult result = stage->Write();
    EXPECT_EQ(result.written + result.failed + result.unread, 0);
    EXPECT_EQ(drive.RequestCount(), requests);

    // A double click on the address or label opens nothing.
    stage->Load();
    emit in().List()->cellDoubleClicked(0, 1);
    EXPECT_FALSE(in().Item<QComboBox>(IDC_IO_FUNCTION_COMBO)->isVisible());
    EXPECT_FALSE(in().Item<QComboBox>(IDC_IO_POLARITY_COMBO)->isVisible());
}

} // namespace
