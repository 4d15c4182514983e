/*
 * Shows the drive's present alarm, its alarm history and the motor alarm on three tabbed pages.
 * CAlarm lays the pages over its tab control; a tab change shows one page and, for the first two,
 * starts the timer that the page itself stops once hidden. Those two build on CAlarmListPage,
 * which loads the alarm names into a hidden list and fetches causes from the database. Codes are
 * read through g_MultiConnect and turned by AlarmKey into the text keys that the lookups use.
 */
#include "monitor/Alarm.h"

#include "app/lists/ListSupport.h"
#include "app/lists/ReportList.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/TableRows.h"
#include "platform/Dialogs.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int kPageWidthDu = 460, kPageHeightDu = 290;
constexpr int kTabWidthDu = 452, kTabHeightDu = 282;
constexpr int kTabPageWidthDu = 448, kTabPageHeightDu = 250;
// The lists end at 226 and the buttons are 14 high, so a button spans 232 to 246 and stays inside
// the page height of 250.
constexpr int kButtonRow = 232;

constexpr int TEXT_ALARM_CAPTION = 40105;
constexpr int TEXT_CURRENT_TAB = 40102, TEXT_HISTORY_TAB = 40103, TEXT_MOTOR_TAB = 40109;
constexpr int TEXT_UNKNOWN_ALARM = 40104;
constexpr int TEXT_NO_MOTOR_ALARM = 40106, TEXT_UNKNOWN_MOTOR_ALARM = 40107, TEXT_MOTOR_ALARM_HINT = 40108;
constexpr int TEXT_CLEAR_ALARM = 40131, TEXT_CLEAR_HISTORY = 40132, TEXT_READ = 39034;
constexpr int TEXT_CLEAR_ALARM_FAILED = 97160, TEXT_CLEAR_HISTORY_FAILED = 97161;

// The area of the tab control below its row of tabs (coordinates of the control's parent).
QRect DisplayArea(const QTabWidget* tabs) {
    // With a bar 30 high, a control at (8, 8) of 900 by 560 gives an area at (9, 40) of 898 by
    // 526.
    const int bar = tabs->tabBar()->sizeHint().height();
    return tabs->geometry().adjusted(1, bar + 2, -1, -2);
}

} // namespace

// ---------------------------------------------------------------------------------------------

CAlarmListPage::CAlarmListPage(int dialogId, int causeNumberWidth)
    : CDialogBase(dialogId, kTabPageWidthDu, kTabPageHeightDu), m_causeNumberWidth(causeNumberWidth) {}

// The names list is never seen: it serves as the in-memory lookup table of AlarmNameOf. The page's
// own AddControls supplies the rest, including the causes list and clear button that
// BuildCommonLists looks up.
std::vector<ControlDef> CAlarmListPage::ControlTable() {
    ControlDef names{IDC_ALARM_NAMES, ControlKind::ListView, "", 0, 0, 10, 10};
    names.visible = false;
    std::vector<ControlDef> controls{names};
    AddControls(controls);
    return controls;
}

QTableWidget* CAlarmListPage::List(int id) const {
    return Item<QTableWidget>(id);
}

void CAlarmListPage::BuildCommonLists(int clearTextId) {
    SetDlgItemText(IDC_ALARM_CLEAR, GetLangText(clearTextId));
    SetUpReportList(List(IDC_ALARM_NAMES), {{40125, 100}, {40126, 120}});
    SetUpReportList(List(IDC_ALARM_CAUSES),
                    {{40127, m_causeNumberWidth}, {40128, 100}, {40129, 120}, {40130, 200}});
}

// Keeps the names at hand so that a poll needs no database query for them. It has to run before
// AlarmNameOf can find anything; until then every code gets the unknown-alarm text.
void CAlarmListPage::LoadAlarmTable() {
    QTableWidget* names = List(IDC_ALARM_NAMES);
    names->setRowCount(0);
    int row = 0;
    ReadTableRows(GetSafeHwnd(), "AlarmTable", "AlarmNumber, AlarmName", "", {}, [&](CADORecordset& rs) {
        SetRowTexts(names, row++,
                    {VariantToString(rs.Collect("AlarmNumber")), VariantToString(rs.Collect("AlarmName"))});
        return true;
    });
}

// The comparison is between texts, so the table's AlarmNumber must be written just as AlarmKey
// writes the code. The first matching row wins.
std::string CAlarmListPage::AlarmNameOf(int code) const {
    const std::string key = AlarmKey(code);
    const QTableWidget* names = List(IDC_ALARM_NAMES);
    for (int row = 0; row < names->rowCount(); ++row)
        if (CellText(names, row, 0) == key)
            return CellText(names, row, 1);
    return GetLangText(TEXT_UNKNOWN_ALARM);
}

// The list is emptied first, so a key without entries leaves it blank instead of showing the
// previous alarm's causes. Check is quoted in the query because it is a reserved word in SQL.
void CAlarmListPage::ShowCauses(const std::string& key) {
    QTableWidget* causes = List(IDC_ALARM_CAUSES);
    causes->setRowCount(0);
    int n = 0;
    ReadTableRows(GetSafeHwnd(), "AlarmDescription", "AlarmReason, \"Check\", Dispose", "AlarmNumber = ?",
                  {key}, [&](CADORecordset& rs) {
                      ++n;
                      SetRowTexts(causes, n - 1,
                                  {std::to_string(n), VariantToString(rs.Collect("AlarmReason")),
                                   VariantToString(rs.Collect("Check")),
                                   VariantToString(rs.Collect("Dispose"))});
                      return true;
                  });
    FitColumnsToTexts(causes);
}

// The clear counts as done only when the write returns the value that was sent. Both sides are
// compared as short, so a command of 0x8001 is sent and expected back as -32767. On any other
// result the user gets a warning and the caller gets false.
bool CAlarmListPage::SendClear(std::uint16_t command, int failTextId) {
    const auto value = static_cast<short>(command);
    if (g_MultiConnect.WriteAddressValue(REG_COMMAND, value) == value)
        return true;
    MessageBoxExW(GetSafeHwnd(), GetLangText(failTextId), GetLangText(TEXT_ALARM_CAPTION), MB_ICONWARNING,
                  GetLangId());
    return false;
}

// ---------------------------------------------------------------------------------------------

CCurrentAlarm::CCurrentAlarm() : CAlarmListPage(kDialogId, 60) {}

// The alarm list is low because it holds a single row, the present alarm.
void CCurrentAlarm::AddControls(std::vector<ControlDef>& c) {
    c.push_back({IDC_ALARM_LIST, ControlKind::ListView, "", 4, 4, 440, 40});
    c.push_back({IDC_ALARM_CAUSES, ControlKind::ListView, "", 4, 50, 440, 176});
    c.push_back({IDC_ALARM_CLEAR, ControlKind::PushButton, "", 370, kButtonRow, 74, 14});
}

BOOL CCurrentAlarm::OnInitDialog() {
    BuildCommonLists(TEXT_CLEAR_ALARM);
    QTableWidget* list = List(IDC_ALARM_LIST);
    SetUpReportList(list, {{40125, 100}, {40126, 120}});
    connect(list, &QTableWidget::itemSelectionChanged, this, [this] { OnAlarmSelected(); });
    LoadAlarmTable();
    return TRUE;
}

void CCurrentAlarm::OnCommand(int id, int code) {
    if (id == IDC_ALARM_CLEAR && code == platform::gui::BN_CLICKED)
        OnClearAlarm();
}

// A hidden page stops its own timer and so causes no more traffic to the drive.
// CAlarm::OnTabChanged has to start it again when the page is shown.
void CCurrentAlarm::OnTimer(int id) {
    if (id != kTimer)
        return;
    if (isVisible())
        m_poll.Poll([this] { RefreshCurrentAlarm(); });
    else
        KillTimer(kTimer);
}

// Runs from the timer and also directly from CAlarm::OnPageShown. The row is written before the
// selection is checked, because OnAlarmSelected takes its key from the row.
void CCurrentAlarm::RefreshCurrentAlarm() {
    const int code = g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, REG_ALARM_CODE);
    QTableWidget* list = List(IDC_ALARM_LIST);
    // The row is set in place, so that a selected alarm stays selected.
    list->setRowCount(1);
    SetRowTexts(list, 0, {AlarmKey(code), AlarmNameOf(code)});
    FitColumnsToTexts(list);
    // With the row still selected, a changed code raises no selection signal, so the causes are
    // reloaded from here. m_causesKey keeps an unchanged alarm from being queried again at each
    // poll.
    if (!list->selectedItems().isEmpty() && CellText(list, 0, 0) != m_causesKey)
        OnAlarmSelected();
}

// When nothing is selected there is no key, and the causes last shown stay in place.
void CCurrentAlarm::OnAlarmSelected() {
    QTableWidget* list = List(IDC_ALARM_LIST);
    const int row = list->selectedItems().isEmpty() ? -1 : list->currentRow();
    const std::string key = CellText(list, row, 0);
    if (key.empty())
        return;
    m_causesKey = key;
    ShowCauses(key);
}

void CCurrentAlarm::OnClearAlarm() {
    SendClear(CMD_CLEAR_CURRENT_ALARM, TEXT_CLEAR_ALARM_FAILED);
}

// ---------------------------------------------------------------------------------------------

CHistroyAlarm::CHistroyAlarm() : CAlarmListPage(kDialogId, 40) {}

void CHistroyAlarm::AddControls(std::vector<ControlDef>& c) {
    c.push_back({IDC_ALARM_LIST, ControlKind::ListView, "", 4, 4, 150, 130});
    c.push_back({IDC_ALARM_SNAPSHOT, ControlKind::ListView, "", 158, 4, 286, 222});
    c.push_back({IDC_ALARM_CAUSES, ControlKind::ListView, "", 4, 138, 150, 88});
    c.push_back({IDC_ALARM_CLEAR, ControlKind::PushButton, "", 370, kButtonRow, 74, 14});
}

BOOL CHistroyAlarm::OnInitDialog() {
    BuildCommonLists(TEXT_CLEAR_HISTORY);
    QTableWidget* list = List(IDC_ALARM_LIST);
    SetUpReportList(list, {{40125, 100}, {40126, 120}});
    // Placeholders until the polls, which read one slot at a time, have reached each row.
    for (int slot = 0; slot < ALARM_HISTORY_SLOTS; ++slot)
        SetRowTexts(list, slot, {"0", GetLangText(TEXT_UNKNOWN_ALARM)});
    connect(list, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { OnHistoryDoubleClick(row); });

    QTableWidget* snapshot = List(IDC_ALARM_SNAPSHOT);
    SetUpReportList(snapshot, {{40127, 40}, {39020, 300}, {39021, 90}});
    const std::string unit = GetCurrentUnitText(g_DriveType);
    for (int row = 0; row < ALARM_SNAPSHOT_VALUES; ++row)
        SetRowTexts(snapshot, row, {std::to_string(row), SnapshotRowName(row, unit), "0"});
    FitColumnsToTexts(list);
    FitColumnsToTexts(snapshot);
    LoadAlarmTable();
    // Comes after the rows have their names, as ReadSnapshot fills only the value column.
    ReadSnapshot(0);
    return TRUE;
}

void CHistroyAlarm::OnCommand(int id, int code) {
    if (id == IDC_ALARM_CLEAR && code == platform::gui::BN_CLICKED)
        OnClearHistory();
}

void CHistroyAlarm::OnTimer(int id) {
    if (id != kTimer)
        return;
    if (isVisible())
        m_poll.Poll([this] { RefreshHistorySlot(); });
    else
        KillTimer(kTimer);
}

// Reads one slot per poll to keep each poll short on the line; a full round takes
// ALARM_HISTORY_SLOTS polls. A code is 32 bits wide and fills two registers, so slot 3 is read at
// REG_ALARM_HISTORY + 6.
void CHistroyAlarm::RefreshHistorySlot() {
    const int slot = m_SlotCounter % ALARM_HISTORY_SLOTS;
    const int code = g_MultiConnect.ReadAddressValue32Bit(
        REQUEST_PRIORITY_NORMAL, static_cast<unsigned short>(REG_ALARM_HISTORY + 2 * slot));
    const std::string key = AlarmKey(code);
    SetRowTexts(List(IDC_ALARM_LIST), slot, {key, AlarmNameOf(code)});
    FitColumnsToTexts(List(IDC_ALARM_LIST));
    // A new alarm moves the entries on, a clear, another drive or a lost link changes them: what is
    // shown for the slot then belongs to an entry it no longer holds.
    if (slot == m_shownSlot) {
        // An empty key means that no entry has been noted for the shown slot yet, so the first
        // code read is taken as its entry. Later a different key clears the details.
        if (m_shownKey.empty())
            m_shownKey = key;
        else if (key != m_shownKey)
            ForgetShownEntry();
    }
    // The counter wraps within the slots, so it never overflows however long the page runs.
    m_SlotCounter = (slot + 1) % ALARM_HISTORY_SLOTS;
}

// Slot and key are noted together so that RefreshHistorySlot can tell when the slot no longer
// holds the entry whose causes and snapshot are on display.
void CHistroyAlarm::OnHistoryDoubleClick(int row) {
    const std::string key = CellText(List(IDC_ALARM_LIST), row, 0);
    if (key.empty())
        return;
    m_shownSlot = row;
    m_shownKey = key;
    ShowCauses(key);
    ReadSnapshot(row);
}

// Selects the slot in the drive first, then reads the block, which is the same set of registers
// for every slot. The order matters: a block read before the selection would belong to the slot
// chosen earlier.
bool CHistroyAlarm::ReadSnapshot(int slot) {
    QTableWidget* list = List(IDC_ALARM_SNAPSHOT);
    unsigned char bytes[256] = {};
    std::optional<AlarmSnapshotValues> values;
    const auto select = static_cast<short>(slot);
    // The block holds the slot's values only when the drive took the slot.
    if (g_MultiConnect.WriteAddressValue(REG_ALARM_SNAPSHOT_SELECT, select) == select)
        values = UnpackAlarmSnapshot(
            bytes, g_MultiConnect.ReadBigData(REG_ALARM_SNAPSHOT, 2 * ALARM_SNAPSHOT_VALUES, bytes));
    // Without values each cell is blanked, so figures of another slot are not left standing beside
    // the chosen entry.
    for (int row = 0; row < ALARM_SNAPSHOT_VALUES; ++row)
        SetCellText(list, row, 2,
                    values ? SnapshotValueText(row, (*values)[static_cast<std::size_t>(row)])
                           : std::string());
    return values.has_value();
}

// The details go only after a confirmed clear; after a failure the entry may still be in the
// drive. The list rows themselves change as the polls come round.
void CHistroyAlarm::OnClearHistory() {
    if (SendClear(CMD_CLEAR_ALARM_HISTORY, TEXT_CLEAR_HISTORY_FAILED))
        ForgetShownEntry();
}

// Keeps the snapshot's row names and blanks only the values. Slot -1 matches no polled slot, so
// nothing is compared until the next double click.
void CHistroyAlarm::ForgetShownEntry() {
    List(IDC_ALARM_CAUSES)->setRowCount(0);
    QTableWidget* snapshot = List(IDC_ALARM_SNAPSHOT);
    for (int row = 0; row < snapshot->rowCount(); ++row)
        SetCellText(snapshot, row, 2, "");
    m_shownSlot = -1;
    m_shownKey.clear();
}

// ---------------------------------------------------------------------------------------------

CMotorAlarm::CMotorAlarm() : CDialogBase(kDialogId, kTabPageWidthDu, kTabPageHeightDu) {}

std::vector<ControlDef> CMotorAlarm::ControlTable() {
    return {{IDC_ALARM_LIST, ControlKind::ListView, "", 4, 4, 440, 222},
            {IDC_MOTOR_ALARM_READ, ControlKind::PushButton, "", 370, kButtonRow, 74, 14}};
}

QTableWidget* CMotorAlarm::List() const {
    return Item<QTableWidget>(IDC_ALARM_LIST);
}

BOOL CMotorAlarm::OnInitDialog() {
    SetDlgItemText(IDC_MOTOR_ALARM_READ, GetLangText(TEXT_READ));
    SetUpReportList(List(), {{40125, 100}, {40126, 200}, {39022, 450}});
    return TRUE;
}

void CMotorAlarm::OnCommand(int id, int code) {
    if (id == IDC_MOTOR_ALARM_READ && code == platform::gui::BN_CLICKED)
        OnRead();
}

// Runs only on the button, as this page has no timer. The list is emptied before the drive is
// asked, so an old result does not stand while the new one is fetched.
void CMotorAlarm::OnRead() {
    QTableWidget* list = List();
    list->setRowCount(0);
    const int code = g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, REG_MOTOR_ALARM_CODE);
    const std::string key = AlarmKey(code);
    int row = 0;
    const TableRead read = ReadTableRows(GetSafeHwnd(), "MotorAlarmTable", "AlarmName, Description",
                                         "AlarmNumber = ?", {key}, [&](CADORecordset& rs) {
                                             SetRowTexts(list, row++,
                                                         {key, VariantToString(rs.Collect("AlarmName")),
                                                          VariantToString(rs.Collect("Description"))});
                                             return true;
                                         });
    // Done with no rows means that the table was read but lacks the code: 0 is shown as no alarm,
    // anything else as unknown. A failed read leaves the list empty, since it says nothing about
    // the code.
    if (read == TableRead::Done && row == 0) {
        if (code == 0)
            SetRowTexts(list, 0, {key, GetLangText(TEXT_NO_MOTOR_ALARM), GetLangText(TEXT_NO_MOTOR_ALARM)});
        else
            SetRowTexts(list, 0,
                        {key, GetLangText(TEXT_UNKNOWN_MOTOR_ALARM), GetLangText(TEXT_MOTOR_ALARM_HINT)});
    }
    FitColumnsToTexts(list);
}

// ---------------------------------------------------------------------------------------------

CAlarm::CAlarm() : CMyDialogEx(kPageId, kPageWidthDu, kPageHeightDu) {}

std::vector<ControlDef> CAlarm::ControlTable() {
    return {{IDC_ALARM_TAB, ControlKind::Tab, "", 4, 4, kTabWidthDu, kTabHeightDu}};
}

QTabWidget* CAlarm::Tabs() const {
    return Item<QTabWidget>(IDC_ALARM_TAB);
}

BOOL CAlarm::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_ALARM_CAPTION)));
    InitTabs();
    PlaceOnPageArea();
    return TRUE;
}

void CAlarm::InitTabs() {
    QTabWidget* tabs = Tabs();
    // The tabs hold empty widgets; the real pages are laid over the display area and switched by
    // m_pages.
    for (int id : {TEXT_CURRENT_TAB, TEXT_HISTORY_TAB, TEXT_MOTOR_TAB})
        tabs->addTab(new QWidget, QString::fromStdString(GetLangText(id)));
    const QRect area = DisplayArea(tabs);
    m_pages.Create(m_CurrentPage, area);
    m_pages.Create(m_HistoryPage, area);
    m_pages.Create(m_MotorPage, area);
    m_pages.Show(&m_CurrentPage);
    m_CurrentPage.SetTimer(CAlarmListPage::kTimer, CCurrentAlarm::kRefreshMs);
    // Connected last, because adding the first tab already emits currentChanged, and OnTabChanged
    // needs the pages to exist. The first page is therefore shown and its timer started by hand
    // above.
    connect(tabs, &QTabWidget::currentChanged, this, [this] { OnTabChanged(); });
}

// Showing a page and starting its timer go together, since the timer ended when the page was
// hidden. The motor page gets none, and any other index falls back to the present alarm.
void CAlarm::OnTabChanged() {
    switch (Tabs()->currentIndex()) {
    case 1:
        m_pages.Show(&m_HistoryPage);
        m_HistoryPage.SetTimer(CAlarmListPage::kTimer, CHistroyAlarm::kRefreshMs);
        break;
    case 2:
        m_pages.Show(&m_MotorPage);
        break;
    default:
        m_pages.Show(&m_CurrentPage);
        m_CurrentPage.SetTimer(CAlarmListPage::kTimer, CCurrentAlarm::kRefreshMs);
        break;
    }
}

void CAlarm::OnPageShown() {
    // The tab's timer stopped while the window was hidden: what the tab shows is as old as that.
    OnTabChanged();
    // Same choice as the default branch of OnTabChanged: the present alarm is read at once instead
    // of after the first timer period.
    if (Tabs()->currentIndex() != 1 && Tabs()->currentIndex() != 2)
        m_CurrentPage.RefreshCurrentAlarm();
}
