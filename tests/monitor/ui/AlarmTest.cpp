// The alarm window on a simulated drive: the current alarm with its name and causes, the history
// filling slot by slot with the values recorded at a double-clicked alarm, the motor alarm and its
// fallback rows, the clears, and a window that is only hidden by closing and refreshes again when
// it is shown. What could not be read is not shown as if it had been: a failed snapshot leaves the
// values empty, a failed clear is reported.
#include "monitor/Alarm.h"

#include "app/lists/ListSupport.h"
#include "common/EventLoop.h"
#include "core/Database.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "params/ui/DrivePageFixture.h"

#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

namespace {

using sim::MainDrive;

class AlarmWindow : public testing::Test, public testutil::DrivePage {
protected:
    CAlarm* OpenAlarms(const std::function<void()>& before = nullptr, const sim::DriveIdentity& id = {},
                       int pageId = CAlarm::kPageId) {
        page = Open<CAlarm>(pageId, id, before);
        return page;
    }
    static std::string Cell(QTableWidget* list, int row, int column) { return CellText(list, row, column); }
    QTableWidget* Current() const { return page->m_CurrentPage.List(IDC_ALARM_LIST); }
    QTableWidget* Causes(CAlarmListPage& tab) const { return tab.List(IDC_ALARM_CAUSES); }
    QTableWidget* History() const { return page->m_HistoryPage.List(IDC_ALARM_LIST); }
    QTableWidget* Snapshot() const { return page->m_HistoryPage.List(IDC_ALARM_SNAPSHOT); }
    // The causes of an alarm key as the database gives them for the language.
    static std::vector<std::string> DbCauses(const std::string& key) {
        std::vector<std::string> reasons;
        CADORecordset& rs = g_Ado.OpenRecordset(
            "Select AlarmReason From " + g_Ado.CheckedTable("AlarmDescription" + GetLangTableSuffix()) +
                " Where AlarmNumber = ?",
            {key});
        for (; !rs.IsEOF(); rs.MoveNext())
            reasons.push_back(VariantToString(rs.Collect("AlarmReason")));
        rs.Close();
        return reasons;
    }

    CAlarm* page = nullptr;
};

TEST_F(AlarmWindow, TheThreePagesOpenFromTheTreeAndTheAlarmsFromTheToolbar) {
    EXPECT_EQ(OpenAlarms(nullptr, {}, 0), nullptr); // the main window on the drive, no page open
    auto* alarms = window->Item<QAbstractButton>(1005);
    ASSERT_NE(alarms, nullptr);
    alarms->click();
    EXPECT_NE(dynamic_cast<CAlarm*>(window->FindPage(CAlarm::kPageId)), nullptr);
    ExpectOpenFromTree({185, 206});
    EXPECT_EQ(window->FindPage(185)->GetPageId(), 185);
}

TEST_F(AlarmWindow, RaisedAlarmShowsKeyNameAndCausesOnTheFirstTick) {
    ASSERT_TRUE(OpenAlarms([&] { main->RaiseAlarm(0x0B0); }));
    EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(40105));
    EXPECT_EQ(page->Tabs()->tabText(2).toStdString(), GetLangText(40109));
    EXPECT_TRUE(page->m_CurrentPage.isVisible());
    EXPECT_FALSE(page->m_HistoryPage.isVisible());
    ASSERT_TRUE(testutil::WaitFor([&] { return Cell(Current(), 0, 0) == "Err0B0"; }, 2000));
    EXPECT_EQ(Cell(Current(), 0, 1), "DC bus overvoltage");

    // Choosing the alarm brings its causes, checks and remedies, numbered from 1.
    Current()->selectRow(0);
    const auto reasons = DbCauses("Err0B0");
    ASSERT_GE(reasons.size(), 2u);
    ASSERT_EQ(Causes(page->m_CurrentPage)->rowCount(), static_cast<int>(reasons.size()));
    EXPECT_EQ(Cell(Causes(page->m_CurrentPage), 0, 0), "1");
    EXPECT_EQ(Cell(Causes(page->m_CurrentPage), 1, 1), reasons[1]);
    EXPECT_FALSE(Cell(Causes(page->m_CurrentPage), 1, 2).empty());
    EXPECT_FALSE(Cell(Causes(page->m_CurrentPage), 1, 3).empty());

    // A new alarm while the row is selected brings the new alarm's causes.
    main->RaiseAlarm(0x0C2);
    ASSERT_TRUE(testutil::WaitFor([&] { return Cell(Current(), 0, 0) == "Err0C2"; }, 2000));
    EXPECT_EQ(Cell(Causes(page->m_CurrentPage), 0, 1), DbCauses("Err0C2")[0]);
}

struct KeyCase {
    int code; // -1: the read fails
    const char* key;
    int nameText;     // 0: the name AlarmTable gives
    const char* name; // that name
};
class AlarmKeys : public AlarmWindow, public testing::WithParamInterface<KeyCase> {};

TEST_P(AlarmKeys, KeyAndNameOfTheCode) {
    const KeyCase c = GetParam();
    ASSERT_TRUE(OpenAlarms([&] {
        if (c.code == -1)
            main->FailRegister(REG_ALARM_CODE, MainDrive::Access::Read);
        else
            main->SetAlarmCode(static_cast<std::uint32_t>(c.code));
    }));
    page->m_CurrentPage.RefreshCurrentAlarm();
    EXPECT_EQ(Cell(Current(), 0, 0), c.key);
    EXPECT_EQ(Cell(Current(), 0, 1), c.nameText ? GetLangText(c.nameText) : c.name);
}

INSTANTIATE_TEST_SUITE_P(Codes, AlarmKeys,
                         testing::Values(KeyCase{0x1A, "Err01A", 40104, ""},
                                         KeyCase{0x1000, "Err000", 0, "No alarm"},
                                         KeyCase{0x12345, "Err345", 40104, ""},
                                         KeyCase{0x0F0, "Err0F0", 0, "Excessive position deviation"},
                                         KeyCase{-1, "ErrFFF", 40104, ""}));

TEST_F(AlarmWindow, HistoryFillsSlotBySlotAndADoubleClickShowsThatSlotsValues) {
    sim::DriveIdentity yb;
    yb.driveType = 0x6000;
    ASSERT_TRUE(OpenAlarms(
        [&] {
            for (std::uint32_t code : {0x0A0u, 0x0D0u, 0x100u})
                main->RaiseAlarm(code);
        },
        yb));
    // Before the first tick: ten rows of "0", the snapshot of slot 0 read when the tab was made.
    EXPECT_EQ(History()->rowCount(), 10);
    EXPECT_EQ(Cell(History(), 9, 0), "0");
    EXPECT_EQ(Cell(History(), 9, 1), GetLangText(40104));
    ASSERT_EQ(Snapshot()->rowCount(), 19);
    EXPECT_EQ(Cell(Snapshot(), 0, 2), "3000");
    // Type 0x6000: the current rows carry the current unit in amperes.
    for (int row : {5, 6, 7, 13})
        EXPECT_NE(Cell(Snapshot(), row, 1).find("(0.001A)"), std::string::npos) << row;
    EXPECT_EQ(Cell(Snapshot(), 9, 1), GetLangText(40320) + "(°C)");

    page->Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(page->m_HistoryPage.isVisible());
    EXPECT_FALSE(page->m_CurrentPage.isVisible());
    ASSERT_TRUE(testutil::WaitFor([&] { return Cell(History(), 3, 0) == "Err000"; }, 3000));
    EXPECT_EQ(Cell(History(), 0, 0), "Err100");
    EXPECT_EQ(Cell(History(), 1, 0), "Err0D0");
    EXPECT_EQ(Cell(History(), 2, 0), "Err0A0");
    EXPECT_EQ(Cell(History(), 2, 1), "Overcurrent");

    // Slot 1 holds the second alarm raised.
    page->m_HistoryPage.OnHistoryDoubleClick(1);
    const auto second = MainDrive::DefaultSnapshot(2);
    for (int row = 0; row < 19; ++row)
        EXPECT_EQ(Cell(Snapshot(), row, 2), SnapshotValueText(row, second[static_cast<std::size_t>(row)]))
            << row;
    EXPECT_EQ(Cell(Snapshot(), 16, 2), "0x210");
    EXPECT_EQ(Causes(page->m_HistoryPage)->rowCount(), static_cast<int>(DbCauses("Err0D0").size()));
    // No row: nothing happens.
    page->m_HistoryPage.OnHistoryDoubleClick(-1);
    EXPECT_EQ(Cell(Snapshot(), 16, 2), "0x210");
}

TEST_F(AlarmWindow, SnapshotThatCannotBeReadLeavesNoOtherSlotsValues) {
    ASSERT_TRUE(OpenAlarms([&] {
        main->RaiseAlarm(0x0A0);
        main->RaiseAlarm(0x0B0);
    }));
    CHistroyAlarm& history = page->m_HistoryPage;
    ASSERT_TRUE(history.ReadSnapshot(0));
    EXPECT_EQ(Cell(Snapshot(), 0, 2), "2000");
    // The block read fails, or the drive does not take the slot: the values are empty.
    for (std::uint16_t reg : {REG_ALARM_SNAPSHOT, REG_ALARM_SNAPSHOT_SELECT}) {
        main->FailRegister(reg);
        EXPECT_FALSE(history.ReadSnapshot(1)) << reg;
        for (int row = 0; row < 19; ++row)
            EXPECT_EQ(Cell(Snapshot(), row, 2), "") << row;
        main->MendAllRegisters();
        ASSERT_TRUE(history.ReadSnapshot(1));
        EXPECT_EQ(Cell(Snapshot(), 0, 2), "1000");
    }
}

TEST_F(AlarmWindow, ValuesShownForASlotGoWhenTheSlotHoldsAnotherAlarm) {
    ASSERT_TRUE(OpenAlarms([&] {
        main->RaiseAlarm(0x0A0);
        main->RaiseAlarm(0x0B0);
    }));
    CHistroyAlarm& history = page->m_HistoryPage;
    const auto refreshAll = [&] {
        for (int slot = 0; slot < 10; ++slot)
            history.RefreshHistorySlot();
    };
    // The values read when the tab was made are slot 0's and stay while it holds the same alarm.
    refreshAll();
    EXPECT_EQ(Cell(Snapshot(), 0, 2), "2000");
    history.OnHistoryDoubleClick(1);
    ASSERT_EQ(Cell(Snapshot(), 0, 2), "1000");
    ASSERT_GT(Causes(history)->rowCount(), 0);
    refreshAll();
    EXPECT_EQ(Cell(Snapshot(), 0, 2), "1000");
    // A new alarm moves the entries on: slot 1 now holds Err0B0, whose values these are not.
    main->RaiseAlarm(0x0C0);
    refreshAll();
    EXPECT_EQ(Cell(History(), 1, 0), "Err0B0");
    EXPECT_EQ(Causes(history)->rowCount(), 0);
    for (int row = 0; row < 19; ++row)
        EXPECT_EQ(Cell(Snapshot(), row, 2), "") << row;
    // Nor does a slot that can no longer be read keep them.
    history.OnHistoryDoubleClick(1);
    ASSERT_EQ(Cell(Snapshot(), 0, 2), "2000");
    main->FailRegister(REG_ALARM_HISTORY + 2);
    refreshAll();
    EXPECT_EQ(Cell(History(), 1, 0), "ErrFFF");
    EXPECT_EQ(Cell(Snapshot(), 0, 2), "");
}

TEST_F(AlarmWindow, ClearsReachTheDriveAndAFailedClearIsReported) {
    ASSERT_TRUE(OpenAlarms([&] { main->RaiseAlarm(0x0E0); }));
    page->m_HistoryPage.RefreshHistorySlot();
    page->m_HistoryPage.OnHistoryDoubleClick(0);
    ASSERT_EQ(Cell(Snapshot(), 0, 2), "1000");
    ASSERT_GT(Causes(page->m_HistoryPage)->rowCount(), 0);
    Click(page->m_CurrentPage, IDC_ALARM_CLEAR);
    EXPECT_EQ(main->Commands().back(), CMD_CLEAR_CURRENT_ALARM);
    page->m_CurrentPage.RefreshCurrentAlarm();
    EXPECT_EQ(Cell(Current(), 0, 0), "Err000");
    Click(page->m_HistoryPage, IDC_ALARM_CLEAR);
    EXPECT_EQ(main->Commands().back(), CMD_CLEAR_ALARM_HISTORY);
    EXPECT_EQ(main->AlarmHistory(0), 0u);
    EXPECT_TRUE(folder.boxes.empty());
    // The entry double-clicked is gone: neither its causes nor its values stand.
    EXPECT_EQ(Causes(page->m_HistoryPage)->rowCount(), 0);
    for (int row = 0; row < 19; ++row)
        EXPECT_EQ(Cell(Snapshot(), row, 2), "") << row;

    main->FailRegister(REG_COMMAND, MainDrive::Access::Write);
    main->RaiseAlarm(0x0E0);
    Click(page->m_CurrentPage, IDC_ALARM_CLEAR);
    Click(page->m_HistoryPage, IDC_ALARM_CLEAR);
    ASSERT_EQ(folder.boxes.size(), 2u);
    EXPECT_EQ(folder.boxes[0].text, GetLangText(97160));
    EXPECT_EQ(folder.boxes[1].text, GetLangText(97161));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(40105));
    EXPECT_EQ(main->AlarmHistory(0), 0x0E0u);
}

TEST_F(AlarmWindow, ListsFitTheirTextsAndScrollSidewaysOnlyWhenTheyMust) {
    ASSERT_TRUE(OpenAlarms([&] {
        main->RaiseAlarm(0x0C0);
        main->SetMotorAlarmCode(0x777);
    }));
    page->m_CurrentPage.RefreshCurrentAlarm();
    Current()->selectRow(0);
    page->m_MotorPage.OnRead();
    ASSERT_GT(Causes(page->m_CurrentPage)->rowCount(), 0);
    ASSERT_EQ(page->m_MotorPage.List()->rowCount(), 1);
    // Each tab shown in turn, laid out as the user sees it.
    for (int tab : {0, 1, 2}) {
        page->Tabs()->setCurrentIndex(tab);
        testutil::Pump();
    }
    struct Shown {
        const char* name;
        QTableWidget* list;
    };
    const Shown lists[] = {{"causes", Causes(page->m_CurrentPage)},
                           {"snapshot", Snapshot()},
                           {"history", History()},
                           {"motor", page->m_MotorPage.List()}};
    for (const Shown& s : lists) {
        QAbstractItemView* view = s.list;
        int needed = 0;
        for (int c = 0; c < s.list->columnCount(); ++c) {
            // No text is cut ...
            EXPECT_GE(s.list->columnWidth(c), view->sizeHintForColumn(c)) << s.name << " column " << c;
            needed += view->sizeHintForColumn(c);
        }
        // ... and a list whose texts fit its width does not scroll sideways.
        if (needed <= s.list->viewport()->width()) {
            EXPECT_EQ(s.list->horizontalScrollBar()->maximum(), 0) << s.name;
        }
    }
}

struct MotorCase {
    int code; // -1: the read fails
    const char* key;
    std::vector<std::string> names; // empty: the fallback texts below
    int name, description;
};
class MotorAlarm : public AlarmWindow, public testing::WithParamInterface<MotorCase> {};

TEST_P(MotorAlarm, RowsOfTheTableOrTheFallback) {
    const MotorCase c = GetParam();
    ASSERT_TRUE(OpenAlarms([&] {
        if (c.code == -1)
            main->FailRegister(REG_MOTOR_ALARM_CODE, MainDrive::Access::Read);
        else
            main->SetMotorAlarmCode(static_cast<std::uint32_t>(c.code));
    }));
    page->Tabs()->setCurrentIndex(2);
    EXPECT_TRUE(page->m_MotorPage.isVisible());
    EXPECT_EQ(page->m_MotorPage.GetDlgItemText(IDC_MOTOR_ALARM_READ), GetLangText(39034));
    EXPECT_EQ(page->m_MotorPage.List()->rowCount(), 0);
    Click(page->m_MotorPage, IDC_MOTOR_ALARM_READ);
    QTableWidget* list = page->m_MotorPage.List();
    if (c.names.empty()) {
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(Cell(list, 0, 0), c.key);
        EXPECT_EQ(Cell(list, 0, 1), GetLangText(c.name));
        EXPECT_EQ(Cell(list, 0, 2), GetLangText(c.description));
    } else {
        ASSERT_EQ(list->rowCount(), static_cast<int>(c.names.size()));
        for (int row = 0; row < list->rowCount(); ++row) {
            EXPECT_EQ(Cell(list, row, 0), c.key);
            EXPECT_EQ(Cell(list, row, 1), c.names[static_cast<std::size_t>(row)]);
            EXPECT_FALSE(Cell(list, row, 2).empty());
        }
    }
    EXPECT_TRUE(folder.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, MotorAlarm,
    testing::Values(MotorCase{0, "Err000", {}, 40106, 40106},
                    MotorCase{0x002, "Err002", {"Encoder battery low", "Encoder battery low"}, 0, 0},
                    MotorCase{0x1005, "Err005", {"Motor winding overheat"}, 0, 0},
                    MotorCase{0x777, "Err777", {}, 40107, 40108}, MotorCase{-1, "ErrFFF", {}, 40107, 40108}));

TEST_F(AlarmWindow, ClosingHidesTheWindowAndShowingItAgainRefreshesAtOnce) {
    ASSERT_TRUE(OpenAlarms([&] { main->RaiseAlarm(0x0A0); }));
    ASSERT_TRUE(testutil::WaitFor([&] { return Cell(Current(), 0, 0) == "Err0A0"; }, 2000));
    page->close();
    testutil::Pump();
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(window->FindPage(CAlarm::kPageId), page);
    // Hidden, the tab's timer stops at its next tick: the list keeps its last contents.
    ASSERT_TRUE(
        testutil::WaitFor([&] { return !page->m_CurrentPage.HasTimer(CAlarmListPage::kTimer); }, 2000));
    main->RaiseAlarm(0x0C0);
    testutil::WaitFor([] { return false; }, 300);
    EXPECT_EQ(Cell(Current(), 0, 0), "Err0A0");

    // Shown again: the same window, the current alarm read at once and the refresh running.
    window->OpenPage(CAlarm::kPageId);
    EXPECT_EQ(window->FindPage(CAlarm::kPageId), page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(Cell(Current(), 0, 0), "Err0C0");
    EXPECT_TRUE(page->m_CurrentPage.HasTimer(CAlarmListPage::kTimer));
    main->RaiseAlarm(0x0D1);
    EXPECT_TRUE(testutil::WaitFor([&] { return Cell(Current(), 0, 0) == "Err0D1"; }, 2000));
}

TEST_F(AlarmWindow, TablesMissingFromTheDatabaseAreReportedAndNothingIsMadeUp) {
    // A database of its own, without the alarm names and the causes of the language.
    namespace fs = std::filesystem;
    g_Ado.CloseConnection();
    g_Ado2.CloseConnection();
    const fs::path db = fs::path(folder.dir.Path()) / "DATA.db";
    fs::remove(db);
    fs::copy_file(fs::path(QV_TARNWELL_DIR) / "DATA.db", db);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  raw,
                  "DROP TABLE AlarmTable_EN; DROP TABLE AlarmDescription_EN; DROP TABLE MotorAlarmTable_EN;",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    OpenDatabase();

    ASSERT_TRUE(OpenAlarms([&] {
        main->RaiseAlarm(0x0A0);
        main->SetMotorAlarmCode(0x002);
    }));
    // Each tab that reads the names says so (the main window's status bar too).
    const std::string namesCaption = Format(GetLangText(39005), "AlarmTable_EN");
    EXPECT_GE(std::count_if(folder.boxes.begin(), folder.boxes.end(),
                            [&](const testutil::ShownBox& b) { return b.caption == namesCaption; }),
              2);
    folder.boxes.clear();
    page->m_CurrentPage.RefreshCurrentAlarm();
    EXPECT_EQ(Cell(Current(), 0, 1), GetLangText(40104));
    Current()->selectRow(0);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].caption, Format(GetLangText(39005), "AlarmDescription_EN"));
    EXPECT_EQ(Causes(page->m_CurrentPage)->rowCount(), 0);
    // The motor alarm: the box, and no fallback row, which would claim the table has no entry.
    page->m_MotorPage.OnRead();
    ASSERT_EQ(folder.boxes.size(), 2u);
    EXPECT_EQ(folder.boxes[1].caption, Format(GetLangText(39005), "MotorAlarmTable_EN"));
    EXPECT_EQ(page->m_MotorPage.List()->rowCount(), 0);
}

} // namespace
