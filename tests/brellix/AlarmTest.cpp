// The alarm page end to end on the simulated ZEL drive: the current alarm and the history with the
// alarm table's rows in their order, the clears, the tab switch, a drive that does not answer or
// answers short, and a database that cannot answer.
#include "ZelPageFixture.h"
#include "brellix/AlarmLookup.h"
#include "brellix/ZelRegisters.h"
#include "core/TextFormat.h"

#include <QTabWidget>
#include <QTableWidget>

#include <sqlite3.h>

namespace {

using namespace brellix;
using testutil::kRead;
using testutil::kWrite;
using testutil::ZelRequest;

using Rows = std::vector<std::vector<std::string>>;

Rows ListRows(const CAlarmTabPage& page) {
    Rows rows;
    const QTableWidget* list = page.List();
    for (int r = 0; r < list->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < list->columnCount(); ++c)
            row.push_back(list->item(r, c) ? list->item(r, c)->text().toStdString() : "<none>");
        rows.push_back(row);
    }
    return rows;
}

Rows Placeholder(int textId) {
    return {{GetLangText(textId), "", "", ""}};
}

// The disposal texts of the two rows of code 5, in the table's order.
const char* const kEncoder1 = "Check the encoder cable and its connectors for looseness or damage.";
const char* const kEncoder2 =
    "If the cable is sound, replace the motor encoder and switch the drive on again.";

class BrellixAlarmPage : public testutil::ZelPageTest {
protected:
    // The closing Requests() call throws away what starting and showing the page sent, so a test's
    // first check sees its own requests only. An ASSERT in here leaves just this helper; the test
    // itself runs on.
    void StartOnAlarmPage(int language = LANGUAGE_ENGLISH) {
        Start(language);
        dlg->ShowPage(MAIN_PAGE_ALARM);
        ASSERT_EQ(dlg->ShownPage(), MAIN_PAGE_ALARM);
        Requests();
    }
    CAlarm& Page() { return dlg->m_Alarm; }
    void SelectTab(int tab) {
        Page().Tabs()->setCurrentIndex(tab);
        testutil::Pump();
    }
    void Press(int id) {
        Page().Item<QAbstractButton>(id)->click();
        testutil::Pump();
    }
    // Slots not named stay 0, which stands for no alarm. The copy has no bounds check, so the list
    // must not be longer than the history.
    static sim::ZelAlarms::History History(std::initializer_list<std::uint16_t> codes) {
        sim::ZelAlarms::History h{};
        std::copy(codes.begin(), codes.end(), h.begin());
        return h;
    }
};

TEST_F(BrellixAlarmPage, CurrentAlarmListsItsRowsOrOnePlaceholder) {
    StartOnAlarmPage();
    EXPECT_TRUE(Page().m_CurrentAlarm.isVisible());
    EXPECT_EQ(Page().GetDlgItemText(IDC_ALARM_READ), "Read");
    EXPECT_EQ(Page().m_CurrentAlarm.List()->horizontalHeaderItem(3)->text().toStdString(),
              GetLangText(40303));
    EXPECT_EQ(Page().m_CurrentAlarm.List()->rowCount(), 0); // nothing is read on showing

    struct Case {
        std::uint16_t code;
        Rows rows;
    } cases[] = {
        {3,
         {{"3", "Undervoltage", "Minor",
           "Check the supply voltage and wiring, and that the supply is large enough."}}},
        // Two rows of one code in the table's order.
        {5, {{"5", "Encoder fault", "Serious", kEncoder1}, {"5", "Encoder fault", "Serious", kEncoder2}}},
        {0, Placeholder(40104)},
        {77, Placeholder(40104)}, // a code the table does not know
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        zel->Alarms().SetCurrent(c.code);
        Press(IDC_ALARM_READ);
        EXPECT_EQ(ListRows(Page().m_CurrentAlarm), c.rows);
        // Requests() hands over what was sent since its last call and empties the log, so each
        // pass sees one read. The count of 1 marks the current alarm: the history is read from the
        // same register with a larger count.
        EXPECT_EQ(Requests(), (std::vector<ZelRequest>{{kRead, ZEL_REG_ALARM, 1}}));
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BrellixAlarmPage, ChineseRowsComeFromTheTableWithoutSuffix) {
    StartOnAlarmPage(LANGUAGE_CHINESE);
    zel->Alarms().SetCurrent(3);
    Press(IDC_ALARM_READ);
    ASSERT_EQ(Page().m_CurrentAlarm.List()->rowCount(), 1);
    EXPECT_EQ(ListRows(Page().m_CurrentAlarm)[0][1], "欠压");
    EXPECT_EQ(Page().Tabs()->tabText(1).toStdString(), "历史报警");
}

TEST_F(BrellixAlarmPage, HistoryReadsOneBlockAndListsEachCodeInTurn) {
    StartOnAlarmPage();
    SelectTab(1);
    EXPECT_TRUE(Page().m_HistoryAlarm.isVisible());
    EXPECT_FALSE(Page().m_CurrentAlarm.isVisible());

    // The other slots are 0 and must add no row, not even a placeholder, as long as one code gives
    // rows.
    zel->Alarms().SetHistory(History({3}));
    Press(IDC_ALARM_READ);
    EXPECT_EQ(ListRows(Page().m_HistoryAlarm),
              (Rows{{"3", "Undervoltage", "Minor",
                     "Check the supply voltage and wiring, and that the supply is large enough."}}));
    EXPECT_EQ(Requests(), (std::vector<ZelRequest>{{kRead, ZEL_REG_ALARM, ZEL_ALARM_HISTORY_REGISTERS}}));

    // One code's rows follow the codes before it, its own in reverse order of the table.
    zel->Alarms().SetHistory(History({7, 5, 0, 3}));
    Press(IDC_ALARM_READ);
    const Rows rows = ListRows(Page().m_HistoryAlarm);
    // Code 7 gives one row, code 5 two, the 0 between them none and code 3 one: four in all. The
    // current tab lists the two rows of code 5 the other way round.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], "7");
    EXPECT_EQ(rows[1][3], kEncoder2);
    EXPECT_EQ(rows[2][3], kEncoder1);
    EXPECT_EQ(rows[3][0], "3");

    zel->Alarms().SetHistory(History({}));
    Press(IDC_ALARM_READ);
    EXPECT_EQ(ListRows(Page().m_HistoryAlarm), Placeholder(40104));
    EXPECT_TRUE(Boxes().empty());
}

// Both clears write to the alarm register and differ only in the value: 0 clears the current
// alarm, 1 the history. The tab shown decides which is sent, and a read of that same tab follows.
TEST_F(BrellixAlarmPage, ClearOnEachTabWritesItsRequestAndReadsThatTabOnly) {
    StartOnAlarmPage();
    // Raise enters a code in the history as well as making it current, so the history tab has two
    // rows to keep while the current alarm is cleared.
    zel->Alarms().Raise(9);
    zel->Alarms().Raise(3);
    Press(IDC_ALARM_READ);
    SelectTab(1);
    Press(IDC_ALARM_READ);
    const Rows history = ListRows(Page().m_HistoryAlarm);
    ASSERT_EQ(history.size(), 2u);
    SelectTab(0);
    Requests();

    Press(IDC_ALARM_CLEAR);
    EXPECT_EQ(Requests(), (std::vector<ZelRequest>{{kWrite, ZEL_REG_ALARM, 0}, {kRead, ZEL_REG_ALARM, 1}}));
    EXPECT_EQ(zel->Alarms().Current(), 0);
    EXPECT_EQ(ListRows(Page().m_CurrentAlarm), Placeholder(40104));
    EXPECT_EQ(ListRows(Page().m_HistoryAlarm), history); // the other tab is not read

    // The first clear left the current alarm at 0. It is set again so that the checks below can
    // tell whether clearing the history touches it.
    zel->Alarms().SetCurrent(3);
    Press(IDC_ALARM_READ);
    SelectTab(1);
    Requests();
    Press(IDC_ALARM_CLEAR);
    EXPECT_EQ(Requests(), (std::vector<ZelRequest>{{kWrite, ZEL_REG_ALARM, 1},
                                                   {kRead, ZEL_REG_ALARM, ZEL_ALARM_HISTORY_REGISTERS}}));
    EXPECT_EQ(zel->Alarms().HistoryCodes(), History({}));
    EXPECT_EQ(zel->Alarms().Current(), 3);
    EXPECT_EQ(ListRows(Page().m_HistoryAlarm), Placeholder(40104));
    EXPECT_EQ(ListRows(Page().m_CurrentAlarm)[0][0], "3");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BrellixAlarmPage, TabSwitchShowsTheOtherListAsItWasAndReadsNothing) {
    StartOnAlarmPage();
    zel->Alarms().Raise(3);
    Press(IDC_ALARM_READ);
    const Rows current = ListRows(Page().m_CurrentAlarm);
    Requests();
    // The drive now holds another code than the list shows, so a read set off by a tab switch
    // would show in the rows as well as in the request log.
    zel->Alarms().SetCurrent(5);
    for (int tab : {1, 0, 1, 0})
        SelectTab(tab);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(ListRows(Page().m_CurrentAlarm), current);
    // This tab was shown twice but never read, so it has no rows at all, not even the placeholder
    // that a read without alarms leaves.
    EXPECT_EQ(Page().m_HistoryAlarm.List()->rowCount(), 0);
}

TEST_F(BrellixAlarmPage, ADriveThatDoesNotAnswerIsNotShownAsNoAlarm) {
    StartOnAlarmPage();
    // Failing the register without naming a refusal leaves the read unanswered, which gives text
    // 40206. The refusal by exception further down gives 40620, and 40104 is kept for a drive that
    // answered without a known alarm.
    zel->FailRegister(ZEL_REG_ALARM, sim::ZelDrive::Access::Read);
    Press(IDC_ALARM_READ);
    EXPECT_EQ(ListRows(Page().m_CurrentAlarm), Placeholder(40206));
    SelectTab(1);
    Press(IDC_ALARM_READ);
    EXPECT_EQ(ListRows(Page().m_HistoryAlarm), Placeholder(40206));
    EXPECT_TRUE(Boxes().empty());

    // A clear the drive does not take says so, then the tab is read again.
    zel->MendAllRegisters();
    zel->Alarms().Raise(3);
    // Only writes fail, so the read after the failed clear still succeeds and shows that code 3 is
    // in the drive.
    zel->FailRegister(ZEL_REG_ALARM, sim::ZelDrive::Access::Write);
    Press(IDC_ALARM_CLEAR);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, GetLangText(40206));
    EXPECT_EQ(zel->Alarms().HistoryCodes()[0], 3);
    EXPECT_EQ(ListRows(Page().m_HistoryAlarm)[0][0], "3");

    // A drive that refuses the read, or the clear, is there: the page says it refused, not that no
    // drive answers.
    zel->MendAllRegisters();
    Boxes().clear();
    zel->FailRegister(ZEL_REG_ALARM, sim::ZelDrive::Access::Both, sim::RegisterHooks::Refusal::Exception);
    Press(IDC_ALARM_CLEAR);
    // The clear and the read after it are both refused, yet there is one box: a failed write is
    // told in a box, a failed read in the list.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, GetLangText(40620));
    EXPECT_EQ(ListRows(Page().m_HistoryAlarm), Placeholder(40620));
    SelectTab(0);
    Press(IDC_ALARM_READ);
    EXPECT_EQ(ListRows(Page().m_CurrentAlarm), Placeholder(40620));
    SelectTab(1);

    // A history answer of eight codes is no history: nothing is looked up (the closed database
    // would say so for every query).
    zel->MendAllRegisters();
    Boxes().clear();
    // With the database closed, any lookup would open a box, so the empty box list below proves
    // that the short answer was dropped before a query.
    g_Ado.CloseConnection();
    // Four bytes less are two codes less, which leaves eight of the ten.
    drive->InjectStrayFrame(0, -4, 10); // every attempt of the link
    Press(IDC_ALARM_READ);
    EXPECT_EQ(ListRows(Page().m_HistoryAlarm), Placeholder(40206));
    EXPECT_TRUE(Boxes().empty());
    drive->ClearFaults();
}

TEST_F(BrellixAlarmPage, ADatabaseThatCannotAnswerGivesOneBoxPerQuery) {
    StartOnAlarmPage();
    zel->Alarms().SetHistory(History({3, 5}));
    zel->Alarms().SetCurrent(3);
    g_Ado.CloseConnection();
    Press(IDC_ALARM_READ);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, GetLangText(39003));
    // rfind with position 0 finds the text only at the very start, so this checks how the message
    // begins.
    EXPECT_EQ(Boxes()[0].text.rfind(FormatConnectError(""), 0), 0u) << Boxes()[0].text;
    EXPECT_NE(Boxes()[0].text.find(Format(GetLangText(39002), 0)), std::string::npos);
    // The list shows the same row as for a code without table rows; the box alone tells that the
    // database failed.
    EXPECT_EQ(ListRows(Page().m_CurrentAlarm), Placeholder(40104));

    Boxes().clear();
    SelectTab(1);
    Press(IDC_ALARM_READ);
    // Each of the ten slots is looked up, the eight zeros too, and each failed query brings its
    // own box.
    EXPECT_EQ(Boxes().size(), 10u);
    EXPECT_EQ(ListRows(Page().m_HistoryAlarm), Placeholder(40104));
}

TEST_F(BrellixAlarmPage, AMissingAlarmTableIsADatabaseErrorNotAnEmptyTable) {
    StartOnAlarmPage();
    // A copy of the database without the English alarm table.
    const std::string path = folder->dir / "NoAlarms.db";
    // DROP TABLE changes the file it is run on, so it is given a copy and the build's database
    // stays whole for the other tests.
    std::filesystem::copy_file(std::string(QV_BRELLIX_DIR) + "/DATA.db", path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE AlarmTable_EN", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(g_Ado.OpenConnection(path));

    zel->Alarms().SetCurrent(3);
    Press(IDC_ALARM_READ);
    ASSERT_EQ(Boxes().size(), 1u);
    // The table's name in the message sets this failure apart from a code that the table does not
    // have, which opens no box.
    EXPECT_NE(Boxes()[0].text.find("AlarmTable_EN"), std::string::npos) << Boxes()[0].text;
    EXPECT_EQ(ListRows(Page().m_CurrentAlarm), Placeholder(40104));
}

TEST(BrellixAlarmAnswer, HistoryCodesOnlyFromAWholeBlock) {
    // The answer starts with station 1, function 3 and a byte count of 20, which is ten codes of
    // two bytes.
    std::vector<unsigned char> frame = {1, 3, 20};
    for (int k = 0; k < 10; ++k) {
        // Code 1 is 0xFF then 0xFE, the others 0 then their index. Reading 0xFFFE back shows that
        // the high byte comes first and that the value is not taken as negative.
        frame.push_back(static_cast<unsigned char>(k == 1 ? 0xFF : 0));
        frame.push_back(static_cast<unsigned char>(k == 1 ? 0xFE : k));
    }
    // Two bytes where the CRC stands bring the frame to 3 + 20 + 2 = 25 bytes. The case that drops
    // the last one has 24 and is refused, although all ten codes are still in it.
    frame.insert(frame.end(), {0xAA, 0xBB});
    const auto codes = HistoryCodesOf(CByteVariant(frame));
    ASSERT_TRUE(codes);
    EXPECT_EQ((*codes)[1], 0xFFFE);
    EXPECT_EQ((*codes)[9], 9);

    EXPECT_FALSE(HistoryCodesOf(CByteVariant()));
    EXPECT_FALSE(HistoryCodesOf(CByteVariant(std::vector<unsigned char>(frame.begin(), frame.end() - 1))));
    // The length stays at 25 and only the count changes, to eight codes' worth, so the count must
    // be checked as well as the length.
    frame[2] = 16; // another block than the ten codes
    EXPECT_FALSE(HistoryCodesOf(CByteVariant(frame)));
}

} // namespace
