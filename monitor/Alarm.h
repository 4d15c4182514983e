#pragma once
// The alarm window (page 210): the drive's current alarm with its causes, checks and remedies, the
// ten entries of its alarm history with the values the drive recorded at the one double-clicked,
// and the motor-side alarm, on three tabs. The visible tab of the current alarm and of the history
// refreshes itself (every 1000 ms and 300 ms, one history slot a tick); a tab's refresh stops when
// it is not visible and starts again when the tab is chosen or the window shown again. Closing the
// window only hides it; the page factory shows the same window again.
//
// A clear the drive does not take is reported; a snapshot that cannot be read (its slot not
// selected, or an answer of another length) empties the values rather than leave the previous
// slot's standing as this slot's.
#include "app/DrivePoll.h"
#include "app/PageBase.h"
#include "app/SettingPage.h"
#include "monitor/MonitorText.h"

#include <cstdint>
#include <string>

class QTableWidget;
class QTabWidget;

constexpr int IDC_ALARM_TAB = 1159;
constexpr int IDC_ALARM_CLEAR = 1160;
constexpr int IDC_ALARM_LIST = 1161;
constexpr int IDC_ALARM_NAMES = 1162;
constexpr int IDC_ALARM_CAUSES = 1163;
constexpr int IDC_ALARM_SNAPSHOT = 1164;
constexpr int IDC_MOTOR_ALARM_READ = 1206;

// What the current alarm and the history tabs share: the alarm names of AlarmTable (list 1162,
// not shown), the names of codes, the causes of an alarm and the clear commands.
class CAlarmListPage : public platform::gui::CDialogBase {
public:
    static constexpr int kTimer = 1;

    // List 1162 filled from AlarmTable, in its order.
    void LoadAlarmTable();
    // The name list 1162 gives the code's key; text 40104 when it has none.
    std::string AlarmNameOf(int code) const;
    // The causes, checks and remedies of an alarm key into list 1163, numbered from 1.
    void ShowCauses(const std::string& key);

    QTableWidget* List(int id) const;

protected:
    CAlarmListPage(int dialogId, int causeNumberWidth);

    std::vector<platform::gui::ControlDef> ControlTable() override;
    // Lists 1162 and 1163 and the button's text.
    void BuildCommonLists(int clearTextId);
    // Writes a clear command; a drive that does not take it is reported with text `failTextId`.
    bool SendClear(std::uint16_t command, int failTextId);
    virtual void AddControls(std::vector<platform::gui::ControlDef>& controls) = 0;

    // The tab's refresh, slower while the drive leaves it unanswered.
    CDrivePoll m_poll;

private:
    int m_causeNumberWidth;
};

class CCurrentAlarm : public CAlarmListPage {
public:
    static constexpr int kDialogId = 211;
    static constexpr int kRefreshMs = 1000;
    CCurrentAlarm();

    // Reads the current alarm into row 0 of list 1161; while the row is selected, a new alarm
    // brings its causes.
    void RefreshCurrentAlarm();
    void OnClearAlarm();
    // The causes of the selected alarm.
    void OnAlarmSelected();

protected:
    void AddControls(std::vector<platform::gui::ControlDef>& controls) override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;

private:
    std::string m_causesKey; // the key whose causes list 1163 shows
};

class CHistroyAlarm : public CAlarmListPage {
public:
    static constexpr int kDialogId = 212;
    static constexpr int kRefreshMs = 300;
    CHistroyAlarm();

    // Reads the slot the counter names (modulo 10) into its row and counts on.
    void RefreshHistorySlot();
    void OnClearHistory();
    // A double click on row `row` (-1: no row): its causes and the values recorded at it.
    void OnHistoryDoubleClick(int row);
    // Asks the drive for the snapshot of `slot` and shows its 19 values; true when read. The
    // values stay empty when the drive did not select the slot or its answer is not whole.
    bool ReadSnapshot(int slot);

    std::int32_t m_SlotCounter = 0;

protected:
    void AddControls(std::vector<platform::gui::ControlDef>& controls) override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;

private:
    // Empties the causes and the values shown: they were those of an entry the slot no longer holds.
    void ForgetShownEntry();

    // The slot whose causes and values are shown (-1: none) and its key then; slot 0's values are
    // read when the tab is made, before its key is known (empty).
    int m_shownSlot = 0;
    std::string m_shownKey;
};

class CMotorAlarm : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 213;
    CMotorAlarm();

    // Reads the motor alarm and lists what MotorAlarmTable says of it.
    void OnRead();
    QTableWidget* List() const;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
};

class CAlarm : public CMyDialogEx {
public:
    static constexpr int kPageId = 210;
    CAlarm();
    int GetPageId() const override { return kPageId; }

    // Tab 1: the history, refreshed every 300 ms; tab 2: the motor alarm; else the current alarm,
    // refreshed every 1000 ms.
    void OnTabChanged();
    // Shown again by the factory: the visible tab's refresh starts again, the current alarm at once.
    void OnPageShown() override;

    QTabWidget* Tabs() const;

    CCurrentAlarm m_CurrentPage;
    CHistroyAlarm m_HistoryPage;
    CMotorAlarm m_MotorPage;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    // Closing hides the window; it stays open.
    void OnClose() override { hide(); }

private:
    void InitTabs();
    CChildPageHost m_pages{*this};
};
