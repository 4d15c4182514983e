// The values of the settings pages: how an edit's text reads, and what a write may send after a
// read that succeeded or failed and an entry of the user or none; end to end through the arbiter.
#include "core/SettingField.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "sim/MainDrive.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(EditNumber, LeadingIntegerAndWhetherTheTextIsANumber) {
    struct Case {
        const char* text;
        int value;
        EditNumberKind kind;
    } cases[] = {
        {"150", 150, EditNumberKind::Whole},
        {"  -42 ", -42, EditNumberKind::Whole},
        {"\t+7", 7, EditNumberKind::Whole},
        {"007", 7, EditNumberKind::Whole},
        {"2147483647", kMax, EditNumberKind::Whole},
        {"-2147483648", kMin, EditNumberKind::Whole},
        {"2147483648", kMax, EditNumberKind::OutOfRange},
        {"-2147483649", kMin, EditNumberKind::OutOfRange},
        {"99999999999999999999999", kMax, EditNumberKind::OutOfRange},
        // Edits are decimal: a hexadecimal text reads as its leading 0 and is no number.
        {"0x1F", 0, EditNumberKind::TrailingText},
        {"1F", 1, EditNumberKind::TrailingText},
        {"12ab", 12, EditNumberKind::TrailingText},
        {"1.5", 1, EditNumberKind::TrailingText},
        {"1 2", 1, EditNumberKind::TrailingText},
        {"", 0, EditNumberKind::NoDigits},
        {"   ", 0, EditNumberKind::NoDigits},
        {"abc", 0, EditNumberKind::NoDigits},
        {"-", 0, EditNumberKind::NoDigits},
        {"+ 5", 0, EditNumberKind::NoDigits},
        {"--5", 0, EditNumberKind::NoDigits},
    };
    for (const Case& c : cases) {
        const EditNumber n = ParseEditNumber(c.text);
        EXPECT_EQ(n.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(n.kind, c.kind) << '"' << c.text << '"';
    }
    EXPECT_EQ(EditText(-1), "-1");
    EXPECT_EQ(ParseEditNumber(EditText(kMin)).value, kMin);
}

TEST(SettingValue, WritesOnlyWhatTheDriveReportedOrTheUserEntered) {
    enum class Read { None, Ok, Failed };
    enum class User { None, Value, Invalid };
    struct Case {
        Read read;
        User user;
        int shown;
        std::optional<int> sent;
    } cases[] = {
        {Read::None, User::None, -1, std::nullopt}, // never loaded
        {Read::Ok, User::None, 40, 40},             // written back as read
        {Read::Ok, User::Value, 9, 9},
        {Read::Ok, User::Invalid, 40, std::nullopt},
        {Read::Failed, User::None, -1, std::nullopt}, // shows -1, never sends it
        {Read::Failed, User::Value, 9, 9},
        {Read::Failed, User::Invalid, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        CSettingValue v;
        if (c.read == Read::Ok)
            v.SetRead(40);
        else if (c.read == Read::Failed)
            v.SetReadFailed();
        if (c.user == User::Value)
            v.SetUserValue(9);
        else if (c.user == User::Invalid)
            v.SetUserInvalid();
        const std::string name =
            std::to_string(static_cast<int>(c.read)) + "/" + std::to_string(static_cast<int>(c.user));
        EXPECT_EQ(v.Shown(), c.shown) << name;
        EXPECT_EQ(v.ToWrite(), c.sent) << name;
        EXPECT_EQ(v.IsRead(), c.read == Read::Ok) << name;
        EXPECT_EQ(v.IsChanged(), c.user != User::None) << name;
    }

    // A read of -1 that succeeded is a value like any other.
    CSettingValue minusOne;
    minusOne.SetRead(-1);
    EXPECT_EQ(minusOne.ToWrite(), -1);
    // A failed read forgets an earlier value and entry; a write makes the entry the drive's value.
    CSettingValue v;
    v.SetRead(5);
    v.SetUserValue(6);
    v.SetWritten();
    EXPECT_TRUE(v.IsRead());
    EXPECT_FALSE(v.IsChanged());
    EXPECT_EQ(v.ToWrite(), 6);
    v.SetReadFailed();
    EXPECT_EQ(v.ToWrite(), std::nullopt);
}

class SettingValueIntegration : public testing::Test {
protected:
    void SetUp() override { testutil::OpenArbiter(g_MultiConnect, dir, drive); }
    void TearDown() override { testutil::CloseArbiter(g_MultiConnect); }

    testutil::TempDir dir;
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    static constexpr unsigned short kAddress = 1; // Pr0.00
};

TEST_F(SettingValueIntegration, FailedReadIsNeverWrittenBack) {
    main.SetParameter(0, {77, 1000, 0, 0, 0x3040});
    main.FailRegister(kAddress, sim::MainDrive::Access::Read, sim::RegisterHooks::Refusal::Exception);

    CSettingValue v;
    EXPECT_FALSE(ReadSettingValue(v, kAddress));
    EXPECT_EQ(v.Shown(), -1);
    const std::size_t requests = drive.RequestCount();
    FieldWriteResult result;
    WriteSettingValue(v, kAddress, result);
    EXPECT_EQ(result.unread, 1);
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(main.Parameter(0).value, 77);
    EXPECT_EQ(drive.RequestCount(), requests); // nothing went to the drive

    // What the user enters after the failed read is written.
    v.SetUserValue(120);
    WriteSettingValue(v, kAddress, result);
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(main.Parameter(0).value, 120);
}

TEST_F(SettingValueIntegration, RefusedWriteCountsAsFailedAndStaysToBeSent) {
    main.SetParameter(0, {77, 1000, 0, 0, 0x3040});
    CSettingValue v;
    ASSERT_TRUE(ReadSettingValue(v, kAddress));
    EXPECT_EQ(v.Shown(), 77);
    v.SetUserValue(300);
    main.FailRegister(kAddress, sim::MainDrive::Access::Write);

    FieldWriteResult result;
    WriteSettingValue(v, kAddress, result);
    EXPECT_EQ(result.failed, 1);
    EXPECT_FALSE(result.AllWritten());
    EXPECT_EQ(main.Parameter(0).value, 77);
    EXPECT_TRUE(v.IsChanged());

    main.MendRegister(kAddress);
    WriteSettingValue(v, kAddress, result);
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(main.Parameter(0).value, 300);
}

} // namespace
