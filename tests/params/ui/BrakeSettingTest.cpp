// The brake page: the search for the brake output among SO-1 to SO-6, and the page on a simulated
// drive: what it shows, moving the brake (the outputs that carried it lose it), the output
// registers of drive types 0x4000 and 0x6000, reads that fail (not written back, a polarity to be
// chosen) and writes the drive does not take (one warning, the brake left where it was).
#include "params/BrakeSetting.h"

#include "DrivePageFixture.h"
#include "common/EventLoop.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "params/IoFunctions.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

using sim::MainDrive;
using Refusal = sim::RegisterHooks::Refusal;
using Values = std::array<std::optional<int>, BRAKE_OUTPUT_COUNT>;

constexpr int kConfirm = 1125;
constexpr int kClosingDelay = 1126, kOpeningDelay = 1127, kReleaseSpeed = 1130;
constexpr int kOutputs = CBreakeSetting::IDC_OUTPUT_LIST;
constexpr int kOpen = CBreakeSetting::IDC_NORMALLY_OPEN, kClosed = CBreakeSetting::IDC_NORMALLY_CLOSED;
constexpr std::optional<int> kFailed;

TEST(FindBrakeOutput, FirstOutputWithTheBrakeFunctionAndItsPolarity) {
    struct Case {
        const char* what;
        Values values;
        int output;
        std::optional<int> polarityValue;
        std::vector<int> carriers;
    };
    const Case cases[] = {
        {"normally open", {1, 2, 3, 4, 5, 6}, 3, 3, {3}},
        {"normally closed", {1, 0x83, 0, 0, 0, 0}, 2, 0x83, {2}},
        {"two outputs: the lower one", {0, 0x83, 0, 0, 3, 0}, 2, 0x83, {2, 5}},
        {"none: SO-6 gives the polarity", {1, 2, 4, 5, 6, 0x86}, 0, 0x86, {}},
        {"other bits are another function", {0x103, 0x183, 0x13, 0x8003, 0, 0}, 0, 0, {}},
        {"a failed read is not the brake", {kFailed, 4, 0x83, kFailed, 3, 0}, 3, 0x83, {3, 5}},
        {"every read failed", {kFailed, kFailed, kFailed, kFailed, kFailed, kFailed}, 0, kFailed, {}},
        {"none, SO-6 unread", {1, 2, 4, 5, 6, kFailed}, 0, kFailed, {}},
        {"-1 is no function", {-1, -1, -1, -1, -1, 3}, 6, 3, {6}},
    };
    for (const Case& c : cases) {
        const BrakeOutputSearch search = FindBrakeOutput(c.values);
        EXPECT_EQ(search.output, c.output) << c.what;
        EXPECT_EQ(search.polarityValue, c.polarityValue) << c.what;
        EXPECT_EQ(search.carriers, c.carriers) << c.what;
    }
}

TEST(BrakeOutputRegister, FromTheOutputPinListOfTheDriveType) {
    for (std::int16_t type : {DRIVE_TYPE_PQV, DRIVE_TYPE_NRG, DRIVE_TYPE_XK, DRIVE_TYPE_YB}) {
        std::vector<std::string> addresses, labels;
        GetOutputPinList(addresses, labels, type);
        for (int k = 1; k <= BRAKE_OUTPUT_COUNT; ++k)
            EXPECT_EQ(BrakeOutputRegister(k, type), std::stoi(addresses[static_cast<std::size_t>(k - 1)]))
                << type << " SO-" << k;
        EXPECT_EQ(BrakeOutputRegister(0, type), 0);
        EXPECT_EQ(BrakeOutputRegister(7, type), 0);
    }
    EXPECT_EQ(BrakeOutputRegister(1, DRIVE_TYPE_PQV), PARAM_ADDRESS_RULE(4, 10));
    EXPECT_EQ(BrakeOutputRegister(6, DRIVE_TYPE_PQV), PARAM_ADDRESS_RULE(4, 15));
    EXPECT_EQ(BrakeOutputRegister(1, DRIVE_TYPE_XK), 343);
}

class BrakeSetting : public testing::Test, public testutil::DrivePage {
protected:
    // The page on a drive of `type` whose outputs SO-1..SO-6 hold `functions` (nothing: as the
    // drive starts).
    CBreakeSetting* OpenWith(const std::vector<int>& functions = {}, std::int16_t type = DRIVE_TYPE_PQV,
                             const std::function<void()>& before = nullptr) {
        sim::DriveIdentity id;
        id.driveType = type;
        page = Open<CBreakeSetting>(CBreakeSetting::kPageId, id, [&] {
            main->SetLimitAndBrakeValues();
            for (std::size_t k = 0; k < functions.size(); ++k)
                SetAt(Output(static_cast<int>(k) + 1), functions[k]);
            if (before)
                before();
        });
        return page;
    }
    unsigned short Output(int k) const { return BrakeOutputRegister(k, g_DriveType); }
    std::vector<int> Functions() const {
        std::vector<int> v;
        for (int k = 1; k <= BRAKE_OUTPUT_COUNT; ++k)
            v.push_back(At(Output(k)));
        return v;
    }
    void Confirm() {
        folder.boxes.clear();
        Click(*page, kConfirm);
    }

    CBreakeSetting* page = nullptr;
};

TEST_F(BrakeSetting, ShowsTheDelaysAndTheBrakeOutputOfTheDrive) {
    ASSERT_TRUE(OpenWith());
    EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(45000));
    EXPECT_EQ(page->Item<QGroupBox>(1412)->title().toStdString(), GetLangText(45001));
    EXPECT_EQ(page->Item<QGroupBox>(1413)->title().toStdString(), GetLangText(45002));
    EXPECT_EQ(page->GetDlgItemText(1414), GetLangText(45003));
    EXPECT_EQ(page->GetDlgItemText(1415), GetLangText(60437));
    EXPECT_EQ(page->GetDlgItemText(kClosed), GetLangText(39038));
    auto* outputs = page->Item<QComboBox>(kOutputs);
    ASSERT_EQ(outputs->count(), 7);
    EXPECT_EQ(outputs->itemText(0).toStdString(), "<=None=>");
    EXPECT_EQ(outputs->itemText(6).toStdString(), "SO-6");
    EXPECT_EQ(page->GetDlgItemText(kClosingDelay), "100");
    EXPECT_EQ(page->GetDlgItemText(kOpeningDelay), "50");
    EXPECT_EQ(page->GetDlgItemText(kReleaseSpeed), "30");
    // The drive starts with the brake release on SO-3, normally open.
    EXPECT_EQ(Selected(*page, kOutputs), 3);
    EXPECT_TRUE(Checked(*page, kOpen));
    EXPECT_FALSE(Checked(*page, kClosed));

    // Confirm without a change writes what the page shows and offers the save.
    Type(*page, kOpeningDelay, "80");
    Confirm();
    EXPECT_EQ(Pr(4, 38), 80);
    EXPECT_EQ(Pr(4, 37), 100);
    EXPECT_EQ(Functions(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(AskedToSave());
}

// Moving the brake: the chosen output gets the brake function with the chosen polarity, every
// output that carried it before gets no function, the others keep theirs.
struct MoveCase {
    const char* what;
    std::int16_t driveType;
    std::vector<int> before;
    int shown;    // the output the page shows
    int choose;   // the output the user chooses
    int polarity; // the radio the user clicks: kOpen, kClosed, 0 none
    std::vector<int> after;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.what;
}
class BrakeMove : public BrakeSetting, public testing::WithParamInterface<MoveCase> {};

TEST_P(BrakeMove, LeavesOneOutputDrivingTheBrake) {
    const MoveCase c = GetParam();
    ASSERT_TRUE(OpenWith(c.before, c.driveType));
    EXPECT_EQ(Selected(*page, kOutputs), c.shown);
    const int delay = Pr(4, 37);
    Pick(*page, kOutputs, c.choose);
    if (c.polarity)
        Click(*page, c.polarity);
    Confirm();
    EXPECT_EQ(Functions(), c.after);
    EXPECT_EQ(Pr(4, 37), delay);
    EXPECT_TRUE(AskedToSave());

    // A second confirm finds nothing more to move.
    Confirm();
    EXPECT_EQ(Functions(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, BrakeMove,
    testing::Values(
        MoveCase{"SO-2 to SO-4", DRIVE_TYPE_PQV, {0, 3, 0, 5, 0, 0}, 2, 4, 0, {0, 0, 0, 3, 0, 0}},
        MoveCase{"SO-3 to SO-5, normally closed",
                 DRIVE_TYPE_PQV,
                 {1, 2, 3, 4, 5, 6},
                 3,
                 5,
                 kClosed,
                 {1, 2, 0, 4, 0x83, 6}},
        MoveCase{"SO-1 to none", DRIVE_TYPE_PQV, {0x83, 2, 4, 5, 6, 7}, 1, 0, 0, {0, 2, 4, 5, 6, 7}},
        MoveCase{
            "both carriers cleared", DRIVE_TYPE_PQV, {0, 0x83, 0, 0, 3, 0}, 2, 4, 0, {0, 0, 0, 0x83, 0, 0}},
        MoveCase{"from none", DRIVE_TYPE_PQV, {1, 2, 4, 5, 6, 0x87}, 0, 2, kOpen, {1, 3, 4, 5, 6, 0x87}},
        MoveCase{"polarity only", DRIVE_TYPE_PQV, {1, 2, 3, 4, 5, 6}, 3, 3, kClosed, {1, 2, 0x83, 4, 5, 6}},
        MoveCase{
            "type 0x4000: its own output registers", DRIVE_TYPE_XK, {}, 3, 1, 0, {3, 2, 0, 4, 0x20, 0x21}},
        MoveCase{"type 0x6000", DRIVE_TYPE_YB, {1, 2, 0x83, 4, 5, 6}, 3, 6, 0, {1, 2, 0, 4, 5, 0x83}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(BrakeSetting, OutputsOfTypes0x4000And0x6000AreNotPr4_10ToPr4_15) {
    ASSERT_TRUE(OpenWith({}, DRIVE_TYPE_XK, [&] {
        for (int k = 1; k <= BRAKE_OUTPUT_COUNT; ++k)
            SetPr(4, 9 + k, 3); // what would be SO-k on the other types
    }));
    EXPECT_EQ(Selected(*page, kOutputs), 3); // register 347 holds 0x03
    Pick(*page, kOutputs, 2);
    Confirm();
    for (int k = 1; k <= BRAKE_OUTPUT_COUNT; ++k)
        EXPECT_EQ(Pr(4, 9 + k), 3) << k;
    EXPECT_EQ(At(345), 3);
    EXPECT_EQ(At(347), 0);
}

// A failed read shows -1 and is not written back; a polarity that could not be read shows no
// radio button, and the brake output is written once the user has chosen one.
TEST_F(BrakeSetting, FailedReadsAreNotWrittenBack) {
    ASSERT_TRUE(OpenWith({1, 2, 4, 5, 6, 0x86}, DRIVE_TYPE_PQV, [&] {
        main->FailRegister(PARAM_ADDRESS_RULE(4, 37), MainDrive::Access::Read);
        main->FailRegister(PARAM_ADDRESS_RULE(4, 15), MainDrive::Access::Read);
    }));
    EXPECT_EQ(page->GetDlgItemText(kClosingDelay), "-1");
    EXPECT_EQ(Selected(*page, kOutputs), 0);
    EXPECT_FALSE(Checked(*page, kOpen));
    EXPECT_FALSE(Checked(*page, kClosed));
    main->MendAllRegisters();
    SetPr(4, 37, 222);

    Pick(*page, kOutputs, 2);
    Confirm();
    EXPECT_EQ(Pr(4, 37), 222);
    EXPECT_EQ(Functions(), (std::vector<int>{1, 2, 4, 5, 6, 0x86}));
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Warning(97106, {Output(2)}));

    Click(*page, kClosed);
    Confirm();
    EXPECT_EQ(Functions(), (std::vector<int>{1, 0x83, 4, 5, 6, 0x86}));
    EXPECT_EQ(Pr(4, 37), 222);
    EXPECT_TRUE(AskedToSave());
}

// The drive does not take the brake on its new output: one warning, and the old output keeps the
// brake, so that the brake still has an output.
TEST_F(BrakeSetting, WriteTheDriveDoesNotTakeWarnsAndKeepsTheBrakeWhereItWas) {
    ASSERT_TRUE(OpenWith());
    main->FailRegister(Output(5), MainDrive::Access::Write, Refusal::Exception);
    Pick(*page, kOutputs, 5);
    Confirm();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Refused(97106, {Output(5)}));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(45000));
    EXPECT_EQ(Functions(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    main->MendAllRegisters();
    Confirm();
    EXPECT_EQ(Functions(), (std::vector<int>{1, 2, 0, 4, 3, 6}));
    EXPECT_TRUE(AskedToSave());
}

// The drive takes the brake on its new output but not the 0 for the old one: one warning, and the
// next confirm clears the old output, so that the brake does not stay on two outputs; the same
// when the brake was moved to none.
class BrakeOldOutputRefused : public BrakeSetting, public testing::WithParamInterface<int> {};

TEST_P(BrakeOldOutputRefused, ClearedByTheNextConfirm) {
    const int choose = GetParam();
    ASSERT_TRUE(OpenWith());
    main->FailRegister(Output(3), MainDrive::Access::Write, Refusal::Exception);
    Pick(*page, kOutputs, choose);
    Confirm();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Refused(97106, {Output(3)}));
    EXPECT_EQ(Functions(), (std::vector<int>{1, 2, 3, 4, choose == 5 ? 3 : 5, 6}));

    main->MendAllRegisters();
    Confirm();
    EXPECT_EQ(Functions(), (std::vector<int>{1, 2, 0, 4, choose == 5 ? 3 : 5, 6}));
    EXPECT_TRUE(AskedToSave());
}

INSTANTIATE_TEST_SUITE_P(ToSO5OrToNone, BrakeOldOutputRefused, testing::Values(5, 0));

// The program ends with the page open and the cursor in one of its edits: the page goes with the
// main window, the edit losing the focus before the page is half gone.
TEST_F(BrakeSetting, MainWindowGoesWhileAnEditOfThePageHasTheFocus) {
    ASSERT_TRUE(OpenWith());
    page->Activate();
    page->Item<QLineEdit>(kOpeningDelay)->setFocus();
    testutil::Pump();
    ASSERT_EQ(QApplication::focusWidget(), page->GetDlgItem(kOpeningDelay));
    window.reset();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST(BrakePicture, ShippedInBothLanguageFolders) {
    for (const char* lang : {"CN", "EN"}) {
        const QImage picture(QString::fromUtf8(QV_TARNWELL_DIR) + "/Pic/" + lang + "/BrakePic.PNG");
        EXPECT_FALSE(picture.isNull()) << lang;
        EXPECT_GT(picture.width(), 100) << lang;
    }
}

} // namespace
