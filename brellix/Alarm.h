#pragma once
// Page 5 of the main dialog: the drive's current alarm and its alarm history on two tabs, each a
// list of the alarm table's rows for the codes the drive reports. Nothing is read by itself: the
// read button fills the list of the selected tab, the clear button asks the drive to clear that
// tab's alarm and reads it again.
//
// A read the drive does not answer shows one row saying so (text 40206), one it refuses (or whose
// answer is not valid) one row saying that (text 40620), instead of the row of "no alarm" (text
// 40104); a clear the drive does not take is reported so before the list is read again.
#include "platform/gui/Dialog.h"

#include <cstdint>

class QTabWidget;
class QTableWidget;

namespace brellix {

constexpr int IDC_ALARM_TAB = 1054;
constexpr int IDC_ALARM_READ = 1023;
constexpr int IDC_ALARM_CLEAR = 1024;
constexpr int IDC_ALARM_LIST = 1055;

// The list the two tabs share: its columns, its rows and the row of an empty list.
class CAlarmTabPage : public platform::gui::CDialogBase {
public:
    QTableWidget* List() const;
    // Adds the rows of `code` from the alarm table after those listed, in the order given by
    // `reverse` (false: the table's order); boxes for a database that cannot answer.
    void InsertAlarmRows(std::int16_t code, bool reverse);
    // An empty list gets one row: `textId` in column 0 and empty cells.
    void AddPlaceholderIfEmpty(int textId);
    void ClearRows();

protected:
    explicit CAlarmTabPage(int dialogId);
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* e) override;
    // A tab page: Enter and Escape do not end it.
    void OnOK() override {}
    void OnCancel() override {}
};

class CCurrentAlarm : public CAlarmTabPage {
public:
    static constexpr int kDialogId = 155;
    CCurrentAlarm() : CAlarmTabPage(kDialogId) {}

    // Reads the current alarm and lists its rows.
    void Refresh();
    // The rows of one code, after those already listed.
    void AddAlarmRows(std::int16_t code);
};

class CHistroryAlarm : public CAlarmTabPage {
public:
    static constexpr int kDialogId = 156;
    CHistroryAlarm() : CAlarmTabPage(kDialogId) {}

    // Reads the ten codes of the history in one block and lists the rows of each in turn.
    void Refresh();
    // The rows of one code at the row count before its query (several rows of one code thus
    // appear in reverse order of the table).
    void AddAlarmRows(std::int16_t code);
};

class CAlarm : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 154;
    // The pause between a clear and the read that follows it.
    static constexpr int kClearSettleMs = 500;
    CAlarm();

    void InitTabs();
    // Shows the page of the selected tab; reads nothing.
    void OnTabSelChange();
    void OnRead();
    void OnClear();
    void LayoutControls();
    QTabWidget* Tabs() const;

    CCurrentAlarm m_CurrentAlarm;
    CHistroryAlarm m_HistoryAlarm;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void resizeEvent(QResizeEvent* e) override;
    // A page inside the main dialog: Enter would go on to the main dialog and end the program.
    bool PreTranslateKey(const QKeyEvent& key) override;
    void OnOK() override {}
    void OnCancel() override {}
};

} // namespace brellix
