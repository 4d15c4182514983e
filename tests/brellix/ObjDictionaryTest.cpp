// The object page and the register monitor end to end on the simulated ZEL drive: the window
// registers each area writes and reads, the split of a value into two words, the continuous read
// and what stops it, the value mirrors, the texts refused before anything is sent, and the peek.
#include "ZelPageFixture.h"
#include "brellix/Alarm.h"
#include "brellix/ObjectText.h"
#include "brellix/ZelRegisters.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace brellix;
using testutil::kRead;
using testutil::kWrite;
using testutil::WaitFor;
using testutil::ZelRequest;

constexpr std::uint16_t W = ZEL_REG_OD_WINDOW;

class BrellixObjectPages : public testutil::ZelPageTest {
protected:
    void StartOn(int page) {
        Start();
        g_FeatureMask = ZEL_FEATURE_OBJECT_PAGE | ZEL_FEATURE_REGISTER_PAGE;
        dlg->ShowPage(page);
        ASSERT_EQ(dlg->ShownPage(), page);
        Requests();
    }
    CObjDictionary& Objects() { return dlg->m_ObjDictionary; }
    CRegisterMonitor& Registers() { return dlg->m_RegisterMonitor; }
    static void Press(platform::gui::CDialogBase& page, int id) {
        page.Item<QAbstractButton>(id)->click();
        testutil::Pump();
    }
    // Typed by the user, so that the page sees the change.
    static void Type(platform::gui::CDialogBase& page, int id, const char* text) {
        auto* edit = page.Item<QLineEdit>(id);
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    // Waits for the timer's reads to end, then the requests.
    std::vector<ZelRequest> RequestsAfterTimer(platform::gui::CDialogBase& page, int timer) {
        EXPECT_TRUE(WaitFor([&] { return !page.HasTimer(timer); }, 2000));
        testutil::Pump();
        return Requests();
    }
};

TEST_F(BrellixObjectPages, ReadArea1NamesTheObjectThenReadsItsTwoWords) {
    StartOn(MAIN_PAGE_OBJECT);
    EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_READ1_INDEX), ""); // the edits start empty
    Objects().SetDlgItemText(IDC_OD_READ1_INDEX, "6041");
    Objects().SetDlgItemText(IDC_OD_READ1_SUBINDEX, "0");
    Press(Objects(), IDC_OD_READ1);
    EXPECT_EQ(RequestsAfterTimer(Objects(), CObjDictionary::kTimerRead1),
              (std::vector<ZelRequest>{
                  {kWrite, W + 4, 0x6041}, {kWrite, W + 5, 0}, {kRead, W + 6, 1}, {kRead, W + 7, 1}}));
    EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_READ1_HEX), "637");
    EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_READ1_DECIMAL), "1591");

    // Area 2 uses its own registers; a negative value shows its 32 bits and its sign.
    Objects().SetDlgItemText(IDC_OD_READ2_INDEX, "606c");
    Objects().SetDlgItemText(IDC_OD_READ2_SUBINDEX, "0000");
    Press(Objects(), IDC_OD_READ2);
    EXPECT_EQ(RequestsAfterTimer(Objects(), CObjDictionary::kTimerRead2),
              (std::vector<ZelRequest>{
                  {kWrite, W + 8, 0x606C}, {kWrite, W + 9, 0}, {kRead, W + 10, 1}, {kRead, W + 11, 1}}));
    EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_READ2_HEX), "FFFFFC18");
    EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_READ2_DECIMAL), "-1000");
    EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_READ1_ERROR), "");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BrellixObjectPages, WriteSplitsTheHexValueIntoHighAndLowWord) {
    StartOn(MAIN_PAGE_OBJECT);
    struct Case {
        const char *index, *subIndex, *value;
        std::uint16_t i, s, high, low;
    } cases[] = {
        {"607A", "0", "12345678", 0x607A, 0, 0x1234, 0x5678},
        {"FFFF", "FF", "FFFFFFFF", 0xFFFF, 0xFF, 0xFFFF, 0xFFFF}, // words of all ones are not failures
        {"2000", "1", "5", 0x2000, 1, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Objects().SetDlgItemText(IDC_OD_WRITE_INDEX, c.index);
        Objects().SetDlgItemText(IDC_OD_WRITE_SUBINDEX, c.subIndex);
        Objects().SetDlgItemText(IDC_OD_WRITE_LENGTH, "2"); // not sent
        Objects().SetDlgItemText(IDC_OD_WRITE_HEX, c.value);
        Objects().SetDlgItemText(IDC_OD_WRITE_DECIMAL, "7"); // the value comes from the hex field
        Press(Objects(), IDC_OD_WRITE);
        EXPECT_EQ(
            Requests(),
            (std::vector<ZelRequest>{
                {kWrite, W, c.i}, {kWrite, W + 1, c.s}, {kWrite, W + 2, c.high}, {kWrite, W + 3, c.low}}));
        EXPECT_EQ(zel->Objects().Object(c.i, c.s), (std::uint32_t{c.high} << 16) | c.low);
    }
    EXPECT_TRUE(Boxes().empty());

    // A drive that does not take the object's name gets no value.
    zel->FailRegister(W + 1, sim::ZelDrive::Access::Write);
    const int writes = zel->Objects().ObjectWrites();
    Press(Objects(), IDC_OD_WRITE);
    for (const ZelRequest& r : Requests())
        EXPECT_LT(r.reg, W + 2);
    EXPECT_EQ(zel->Objects().ObjectWrites(), writes);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BrellixObjectPages, ContinuousReadRunsFromTheButtonUntilTheBoxOrThePageStopsIt) {
    StartOn(MAIN_PAGE_OBJECT);
    Objects().SetDlgItemText(IDC_OD_READ1_INDEX, "6064");
    Objects().SetDlgItemText(IDC_OD_READ1_SUBINDEX, "0");
    // Ticking the box alone starts nothing.
    Press(Objects(), IDC_OD_READ1_CONTINUOUS);
    QTest::qWait(700);
    EXPECT_TRUE(Requests().empty());
    EXPECT_FALSE(Objects().HasTimer(CObjDictionary::kTimerRead1));

    Press(Objects(), IDC_OD_READ1);
    zel->Objects().SetObject(0x6064, 0, 42);
    EXPECT_TRUE(WaitFor([&] { return Objects().GetDlgItemText(IDC_OD_READ1_DECIMAL) == "42"; }, 1500));
    zel->Objects().SetObject(0x6064, 0, 43);
    EXPECT_TRUE(WaitFor([&] { return Objects().GetDlgItemText(IDC_OD_READ1_DECIMAL) == "43"; }, 1500));
    EXPECT_TRUE(Objects().HasTimer(CObjDictionary::kTimerRead1));

    // Unticked: the next tick reads once more and stops.
    Press(Objects(), IDC_OD_READ1_CONTINUOUS);
    RequestsAfterTimer(Objects(), CObjDictionary::kTimerRead1);
    QTest::qWait(700);
    EXPECT_TRUE(Requests().empty());

    // Another page shown: the next tick stops the reads without reading.
    Press(Objects(), IDC_OD_READ1_CONTINUOUS);
    Press(Objects(), IDC_OD_READ1);
    std::size_t seen = 0;
    EXPECT_TRUE(WaitFor([&] { return (seen += Requests().size()) > 0; }, 1500));
    dlg->ShowPage(MAIN_PAGE_ALARM);
    Requests();
    EXPECT_TRUE(WaitFor([&] { return !Objects().HasTimer(CObjDictionary::kTimerRead1); }, 1500));
    QTest::qWait(400);
    EXPECT_TRUE(Requests().empty());
}

// Each value field follows the number typed in the other; a text that is no number, typed key by
// key, leaves the other field as it was before the user began to type in this one, although the
// number typed on the way ("12" of "12ab") showed in it.
TEST_F(BrellixObjectPages, TheValueFieldsMirrorEachOtherAndATextThatIsNoNumberChangesNeither) {
    StartOn(MAIN_PAGE_OBJECT);
    const struct {
        int field;
        const char* typed;
        int other;
        const char* shown;
    } steps[] = {
        {IDC_OD_WRITE_HEX, "FF", IDC_OD_WRITE_DECIMAL, "255"},
        {IDC_OD_WRITE_DECIMAL, "-1", IDC_OD_WRITE_HEX, "FFFFFFFF"},
        {IDC_OD_WRITE_DECIMAL, "2147483647", IDC_OD_WRITE_HEX, "7FFFFFFF"},
        {IDC_OD_WRITE_HEX, "7", IDC_OD_WRITE_DECIMAL, "7"},
        {IDC_OD_WRITE_DECIMAL, "12ab", IDC_OD_WRITE_HEX, "7"}, // not "C"
        {IDC_OD_WRITE_DECIMAL, "-", IDC_OD_WRITE_HEX, "7"},
        {IDC_OD_WRITE_DECIMAL, "5000000000", IDC_OD_WRITE_HEX, "7"},
        {IDC_OD_WRITE_HEX, "1G", IDC_OD_WRITE_DECIMAL, "5000000000"},
        {IDC_OD_WRITE_HEX, "1.5", IDC_OD_WRITE_DECIMAL, "5000000000"},
        {IDC_OD_WRITE_HEX, "10", IDC_OD_WRITE_DECIMAL, "16"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        Type(Objects(), step.field, step.typed);
        EXPECT_EQ(Objects().GetDlgItemText(step.other), step.shown);
    }
    EXPECT_TRUE(Requests().empty());
}

TEST_F(BrellixObjectPages, BadTextsAreRefusedBeforeAnythingIsSent) {
    StartOn(MAIN_PAGE_OBJECT);
    const char* const badRegisterTexts[] = {"0x10", "-", "1.5", "", "12345", "+12", "1 2"};
    struct Field {
        platform::gui::CDialogBase* page;
        int edit, button, text, timer;
    } fields[] = {
        {&Objects(), IDC_OD_WRITE_INDEX, IDC_OD_WRITE, TEXT_BAD_INDEX, 0},
        {&Objects(), IDC_OD_WRITE_SUBINDEX, IDC_OD_WRITE, TEXT_BAD_SUBINDEX, 0},
        {&Objects(), IDC_OD_READ1_INDEX, IDC_OD_READ1, TEXT_BAD_INDEX, CObjDictionary::kTimerRead1},
        {&Objects(), IDC_OD_READ1_SUBINDEX, IDC_OD_READ1, TEXT_BAD_SUBINDEX, CObjDictionary::kTimerRead1},
        {&Objects(), IDC_OD_READ2_INDEX, IDC_OD_READ2, TEXT_BAD_INDEX, CObjDictionary::kTimerRead2},
        {&Objects(), IDC_OD_READ2_SUBINDEX, IDC_OD_READ2, TEXT_BAD_SUBINDEX, CObjDictionary::kTimerRead2},
        {&Registers(), IDC_REG_ADDRESS, IDC_REG_READ, TEXT_BAD_ADDRESS, CRegisterMonitor::kTimerRead},
    };
    // Running reads stop at a bad text.
    Objects().CheckDlgButton(IDC_OD_READ1_CONTINUOUS, platform::gui::BST_CHECKED);
    Objects().CheckDlgButton(IDC_OD_READ2_CONTINUOUS, platform::gui::BST_CHECKED);
    Registers().CheckDlgButton(IDC_REG_CONTINUOUS, platform::gui::BST_CHECKED);
    for (const Field& f : fields) {
        for (const char* bad : badRegisterTexts) {
            SCOPED_TRACE(std::to_string(f.edit) + " \"" + bad + "\"");
            dlg->ShowPage(f.page == &Objects() ? MAIN_PAGE_OBJECT : MAIN_PAGE_REGISTER);
            // Good texts everywhere else.
            for (int id : {IDC_OD_WRITE_INDEX, IDC_OD_WRITE_SUBINDEX, IDC_OD_READ1_INDEX,
                           IDC_OD_READ1_SUBINDEX, IDC_OD_READ2_INDEX, IDC_OD_READ2_SUBINDEX})
                Objects().SetDlgItemText(id, "10");
            Objects().SetDlgItemText(IDC_OD_WRITE_HEX, "1");
            Registers().SetDlgItemText(IDC_REG_ADDRESS, "10");
            f.page->SetDlgItemText(f.edit, bad);
            Boxes().clear();
            Press(*f.page, f.button);
            if (f.timer) {
                EXPECT_TRUE(WaitFor([&] { return !f.page->HasTimer(f.timer); }, 1500));
            }
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0].text, GetLangText(f.text));
            EXPECT_EQ(Boxes()[0].caption, "");
            EXPECT_EQ(QApplication::focusWidget(), f.page->GetDlgItem(f.edit));
            EXPECT_TRUE(Requests().empty());
        }
    }
    // The value: up to eight hexadecimal digits.
    dlg->ShowPage(MAIN_PAGE_OBJECT);
    for (const char* bad : {"0x10", "-", "1.5", "", "123456789", "-1"}) {
        SCOPED_TRACE(bad);
        Objects().SetDlgItemText(IDC_OD_WRITE_HEX, bad);
        Boxes().clear();
        Press(Objects(), IDC_OD_WRITE);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, GetLangText(TEXT_BAD_VALUE));
        EXPECT_TRUE(Requests().empty());
    }
}

// A subindex is one byte, and the length (which is not sent) is none or 1 to 4 bytes: a subindex
// above FF or any other length is refused, naming its field, before anything is sent; in range
// they write and read.
TEST_F(BrellixObjectPages, ASubindexAboveFFOrALengthBeyondFourBytesIsRefused) {
    StartOn(MAIN_PAGE_OBJECT);
    const struct {
        int index, subIndex, length, button;
    } areas[] = {
        {IDC_OD_WRITE_INDEX, IDC_OD_WRITE_SUBINDEX, IDC_OD_WRITE_LENGTH, IDC_OD_WRITE},
        {IDC_OD_READ1_INDEX, IDC_OD_READ1_SUBINDEX, IDC_OD_READ1_LENGTH, IDC_OD_READ1},
        {IDC_OD_READ2_INDEX, IDC_OD_READ2_SUBINDEX, IDC_OD_READ2_LENGTH, IDC_OD_READ2},
    };
    const struct {
        const char *subIndex, *length;
        int refusal; // 0: taken
    } cases[] = {
        {"100", "", TEXT_BAD_SUBINDEX},
        {"1FF", "4", TEXT_BAD_SUBINDEX},
        {"FF", "9", TEXT_BAD_LENGTH},
        {"0", "0", TEXT_BAD_LENGTH},
        {"0", "-1", TEXT_BAD_LENGTH},
        {"0", "2ab", TEXT_BAD_LENGTH},
        {"0", "1.5", TEXT_BAD_LENGTH},
        {"FF", "4", 0},
        {"0", "", 0},
        {"ff", " 1 ", 0},
    };
    Objects().SetDlgItemText(IDC_OD_WRITE_HEX, "1");
    for (const auto& area : areas) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << area.button << " subindex \"" << c.subIndex << "\" length \""
                                            << c.length << "\"");
            Objects().SetDlgItemText(area.index, "2000");
            Objects().SetDlgItemText(area.subIndex, c.subIndex);
            Objects().SetDlgItemText(area.length, c.length);
            Boxes().clear();
            Press(Objects(), area.button);
            if (area.button != IDC_OD_WRITE) {
                const int timer =
                    area.button == IDC_OD_READ1 ? CObjDictionary::kTimerRead1 : CObjDictionary::kTimerRead2;
                EXPECT_TRUE(WaitFor([&] { return !Objects().HasTimer(timer); }, 1500));
                testutil::Pump();
            }
            const std::vector<ZelRequest> sent = Requests();
            if (c.refusal == 0) {
                EXPECT_TRUE(Boxes().empty());
                EXPECT_FALSE(sent.empty());
                continue;
            }
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0].text, GetLangText(c.refusal));
            EXPECT_EQ(QApplication::focusWidget(),
                      Objects().GetDlgItem(c.refusal == TEXT_BAD_SUBINDEX ? area.subIndex : area.length));
            EXPECT_TRUE(sent.empty());
        }
    }
    EXPECT_EQ(GetLangText(TEXT_BAD_SUBINDEX), "Enter the subindex as a hexadecimal number (0 to FF).");
    EXPECT_EQ(GetLangText(TEXT_BAD_LENGTH).rfind(GetLangText(43954) + ": ", 0), 0u);
}

TEST_F(BrellixObjectPages, ADecimalValueThatIsNoNumberWritesNothing) {
    StartOn(MAIN_PAGE_OBJECT);
    Objects().SetDlgItemText(IDC_OD_WRITE_INDEX, "607A");
    Objects().SetDlgItemText(IDC_OD_WRITE_SUBINDEX, "0");
    Type(Objects(), IDC_OD_WRITE_HEX, "5");
    // The hexadecimal field holds a value, but not the one the decimal field shows: the refusal
    // names the decimal field.
    const struct {
        const char* typed;
        std::string box;
    } cases[] = {
        {"5000000000",
         "Value (decimal): the value must lie between -2147483648 and 2147483647. Nothing was written."},
        {"1.5", "Value (decimal): the text entered is not a whole decimal number. Nothing was written."},
        {"12x", "Value (decimal): the text entered is not a whole decimal number. Nothing was written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(Objects(), IDC_OD_WRITE_DECIMAL, c.typed);
        EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_WRITE_HEX), "5");
        Boxes().clear();
        Press(Objects(), IDC_OD_WRITE);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, c.box);
        EXPECT_EQ(QApplication::focusWidget(), Objects().GetDlgItem(IDC_OD_WRITE_DECIMAL));
        EXPECT_TRUE(Requests().empty());
    }
    // Fields that agree write the hexadecimal value.
    Type(Objects(), IDC_OD_WRITE_DECIMAL, "-2");
    EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_WRITE_HEX), "FFFFFFFE");
    Boxes().clear();
    Press(Objects(), IDC_OD_WRITE);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(zel->Objects().Object(0x607A, 0), 0xFFFFFFFEu);
}

TEST_F(BrellixObjectPages, ASilentDriveStopsTheContinuousRead) {
    StartOn(MAIN_PAGE_OBJECT);
    Objects().SetDlgItemText(IDC_OD_READ1_INDEX, "6041");
    Objects().SetDlgItemText(IDC_OD_READ1_SUBINDEX, "0");
    Objects().CheckDlgButton(IDC_OD_READ1_CONTINUOUS, platform::gui::BST_CHECKED);
    zel->FailRegister(W + 4);
    Press(Objects(), IDC_OD_READ1);
    EXPECT_TRUE(WaitFor([&] { return !Objects().HasTimer(CObjDictionary::kTimerRead1); }, 5000));
    EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_READ1_HEX), "");
    EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_READ1_DECIMAL), "");
    for (const ZelRequest& r : Requests())
        EXPECT_NE(r.function, kRead);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BrellixObjectPages, RegisterMonitorShowsTheRegisterSignExtendedAndDecimal) {
    StartOn(MAIN_PAGE_REGISTER);
    EXPECT_TRUE(Registers().isVisible());
    drive->Registers().Set(0x0300, 0x8001);
    zel->Alarms().SetCurrent(5);
    struct Case {
        const char* address;
        std::uint16_t reg;
        const char *hex, *decimal;
    } cases[] = {
        {"300", 0x300, "FFFF8001", "-32767"},
        {"10", ZEL_REG_ALARM, "5", "5"}, // as the drive answers it, not what lies in storage
        {"fd", ZEL_REG_DRIVER_CODE, "101", "257"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Registers().SetDlgItemText(IDC_REG_ADDRESS, c.address);
        Press(Registers(), IDC_REG_READ);
        EXPECT_EQ(
            RequestsAfterTimer(Registers(), CRegisterMonitor::kTimerRead),
            (std::vector<ZelRequest>{{kWrite, ZEL_REG_PEEK_ADDRESS, c.reg}, {kRead, ZEL_REG_PEEK_VALUE, 1}}));
        EXPECT_EQ(Registers().GetDlgItemText(IDC_REG_HEX), c.hex);
        EXPECT_EQ(Registers().GetDlgItemText(IDC_REG_DECIMAL), c.decimal);
    }
    EXPECT_TRUE(Boxes().empty());
}

// A value that was not read shows as nothing, never as the FFFF of a failed read, which a register
// may hold as well: a half of an object or the peeked register that did not answer, or no link at
// all, which the page names before anything is sent.
TEST_F(BrellixObjectPages, AValueThatWasNotReadShowsNothing) {
    StartOn(MAIN_PAGE_REGISTER);
    drive->Registers().Set(0x0300, 0xFFFF); // what a failed read would have shown
    Registers().SetDlgItemText(IDC_REG_ADDRESS, "300");
    Press(Registers(), IDC_REG_READ);
    RequestsAfterTimer(Registers(), CRegisterMonitor::kTimerRead);
    EXPECT_EQ(Registers().GetDlgItemText(IDC_REG_DECIMAL), "-1"); // read: the register's own value
    zel->FailRegister(ZEL_REG_PEEK_VALUE, sim::ZelDrive::Access::Read);
    Press(Registers(), IDC_REG_READ);
    RequestsAfterTimer(Registers(), CRegisterMonitor::kTimerRead);
    EXPECT_EQ(Registers().GetDlgItemText(IDC_REG_HEX), "");
    EXPECT_EQ(Registers().GetDlgItemText(IDC_REG_DECIMAL), "");
    zel->MendAllRegisters();

    dlg->ShowPage(MAIN_PAGE_OBJECT);
    Objects().SetDlgItemText(IDC_OD_READ1_INDEX, "6041");
    Objects().SetDlgItemText(IDC_OD_READ1_SUBINDEX, "0");
    zel->FailRegister(W + 7, sim::ZelDrive::Access::Read); // the low word
    Press(Objects(), IDC_OD_READ1);
    RequestsAfterTimer(Objects(), CObjDictionary::kTimerRead1);
    EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_READ1_HEX), "");
    EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_READ1_DECIMAL), "");
    zel->MendAllRegisters();
    EXPECT_TRUE(Boxes().empty());

    // Disconnected: each read and the write say so, send nothing and show no value.
    brellix::g_Link.CloseCom();
    Requests();
    Objects().CheckDlgButton(IDC_OD_READ1_CONTINUOUS, platform::gui::BST_CHECKED);
    Press(Objects(), IDC_OD_READ1);
    EXPECT_TRUE(WaitFor([&] { return !Objects().HasTimer(CObjDictionary::kTimerRead1); }, 2000));
    Objects().SetDlgItemText(IDC_OD_WRITE_INDEX, "6041");
    Objects().SetDlgItemText(IDC_OD_WRITE_SUBINDEX, "0");
    Objects().SetDlgItemText(IDC_OD_WRITE_HEX, "1");
    Press(Objects(), IDC_OD_WRITE);
    dlg->ShowPage(MAIN_PAGE_REGISTER);
    Press(Registers(), IDC_REG_READ);
    EXPECT_TRUE(WaitFor([&] { return !Registers().HasTimer(CRegisterMonitor::kTimerRead); }, 2000));
    EXPECT_EQ(Objects().GetDlgItemText(IDC_OD_READ1_HEX), "");
    EXPECT_EQ(Registers().GetDlgItemText(IDC_REG_HEX), "");
    EXPECT_EQ(Registers().GetDlgItemText(IDC_REG_DECIMAL), "");
    ASSERT_EQ(Boxes().size(), 3u);
    for (const testutil::BrellixBox& box : Boxes())
        EXPECT_EQ(box.caption, "Not connected");
    EXPECT_TRUE(Requests().empty());
}

// A continuous read whose address is changed shows the new register's value at its next read, or
// nothing until then: never the value of the register before.
TEST_F(BrellixObjectPages, ANewAddressShowsItsOwnValueOrNothing) {
    StartOn(MAIN_PAGE_REGISTER);
    drive->Registers().Set(0x0300, 1111);
    drive->Registers().Set(0x0301, 2222);
    Registers().CheckDlgButton(IDC_REG_CONTINUOUS, platform::gui::BST_CHECKED);
    Type(Registers(), IDC_REG_ADDRESS, "300");
    Press(Registers(), IDC_REG_READ);
    ASSERT_TRUE(WaitFor([&] { return Registers().GetDlgItemText(IDC_REG_DECIMAL) == "1111"; }, 2000));
    // The user types over the address, character by character.
    auto* edit = Registers().Item<QLineEdit>(IDC_REG_ADDRESS);
    edit->selectAll();
    QTest::keyClicks(edit, "301");
    bool stale = Registers().GetDlgItemText(IDC_REG_DECIMAL) == "1111";
    ASSERT_TRUE(WaitFor(
        [&] {
            stale = stale || Registers().GetDlgItemText(IDC_REG_DECIMAL) == "1111";
            return Registers().GetDlgItemText(IDC_REG_DECIMAL) == "2222";
        },
        2000));
    EXPECT_FALSE(stale);
    EXPECT_EQ(Registers().GetDlgItemText(IDC_REG_HEX), "8AE");
    EXPECT_TRUE(Boxes().empty());
    Registers().CheckDlgButton(IDC_REG_CONTINUOUS, platform::gui::BST_UNCHECKED);
}

TEST_F(BrellixObjectPages, EnterInAFieldOfTheDriveAccessPagesKeepsTheProgramOpen) {
    StartOn(MAIN_PAGE_OBJECT);
    // The fields where a user ends a text with Enter, and the alarm page's tab row.
    struct Field {
        int page;
        platform::gui::CDialogBase* dialog;
        int id;
    } fields[] = {
        {MAIN_PAGE_OBJECT, &Objects(), IDC_OD_WRITE_HEX},
        {MAIN_PAGE_OBJECT, &Objects(), IDC_OD_READ1_INDEX},
        {MAIN_PAGE_REGISTER, &Registers(), IDC_REG_ADDRESS},
        {MAIN_PAGE_ALARM, &dlg->m_Alarm, IDC_ALARM_TAB},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.id);
        dlg->ShowPage(f.page);
        QWidget* target = f.dialog->GetDlgItem(f.id);
        if (auto* tabs = qobject_cast<QTabWidget*>(target))
            target = tabs->tabBar();
        target->setFocus();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(target, key);
            testutil::Pump();
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(dlg->ShownPage(), f.page);
        }
    }
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(Boxes().empty());
}

// The value fields of the write area: 32 bits, hexadecimal or whole decimal; what a field of each
// kind takes is in FieldRulesTest.
TEST(BrellixObjectText, ValueFieldsTakeThirtyTwoBits) {
    EXPECT_EQ(HexValueField("FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(HexValueField(" 1a "), 0x1Au);
    EXPECT_EQ(HexValueField("123456789"), std::nullopt);
    EXPECT_EQ(HexValueField("0x10"), std::nullopt);
    EXPECT_EQ(DecimalValueField("-2147483648"), INT32_MIN);
    EXPECT_EQ(DecimalValueField("2147483647"), INT32_MAX);
    EXPECT_EQ(DecimalValueField("2147483648"), std::nullopt);
    EXPECT_EQ(DecimalValueField("1.5"), std::nullopt);
}

} // namespace
