/*
 * Shows the drive's current alarm and its alarm history as table rows, and asks the drive to clear
 * either one. The Read button refreshes the page of the selected tab: it empties the list, reads
 * ZEL_REG_ALARM over g_Link, looks up each code through g_Ado and appends the rows found. Both
 * pages share the table code of CAlarmTabPage and differ in how they read and in the order of a
 * code's rows. Clear writes a request to that same register and then runs the same read, so the
 * list shows what the drive reports afterwards.
 */
#include "brellix/Alarm.h"

#include "brellix/AlarmLookup.h"
#include "brellix/Globals.h"
#include "brellix/LinkResult.h"
#include "brellix/ZelRegisters.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "platform/Time.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace brellix {

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int TEXT_READ = 40100, TEXT_CLEAR = 40101;
constexpr int TEXT_CURRENT_TAB = 40102, TEXT_HISTORY_TAB = 40103;
constexpr int TEXT_NO_ALARM = 40104;
// Chosen when the drive stayed silent; the other failures of a read or a clear get TEXT_REFUSED.
constexpr int TEXT_NO_ANSWER = 40206;
constexpr int TEXT_REFUSED = 40620; // the drive refused the request, or its answer was not valid
constexpr int TEXT_NOT_OPEN = 39000, TEXT_NOT_OPEN_CAPTION = 39001;
constexpr int TEXT_ROWS_READ = 39002, TEXT_DB_ERROR_CAPTION = 39003;

// A text id for the heading and a width in pixels.
struct Column {
    int heading, width;
};
// The order must match the code, name, grade, dispose order in which InsertAlarmRows fills the
// cells. The last width gives way to the stretched section.
constexpr Column kColumns[] = {{40300, 60}, {40301, 100}, {40302, 60}, {40303, 400}};

// The clear requests written to ZEL_REG_ALARM.
constexpr short kClearCurrent = 0, kClearHistory = 1;

// The caller hands the new item to the table, which then owns it.
QTableWidgetItem* CellItem(const std::string& text) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(item->text()); // the whole text of a cell too narrow for it
    return item;
}

} // namespace

// ---------------------------------------------------------------------------------------------

CAlarmTabPage::CAlarmTabPage(int dialogId) : CDialogBase(dialogId, 352, 240) {}

std::vector<ControlDef> CAlarmTabPage::ControlTable() {
    return {{IDC_ALARM_LIST, ControlKind::ListView, "", 0, 0, 352, 240}};
}

// Null until the controls exist, which resizeEvent allows for. The other methods use the result
// unchecked, so a page must have been created before it is refreshed.
QTableWidget* CAlarmTabPage::List() const {
    return Item<QTableWidget>(IDC_ALARM_LIST);
}

BOOL CAlarmTabPage::OnInitDialog() {
    QTableWidget* list = List();
    list->setColumnCount(static_cast<int>(std::size(kColumns)));
    for (int c = 0; c < list->columnCount(); ++c) {
        auto* heading = new QTableWidgetItem(QString::fromStdString(GetLangText(kColumns[c].heading)));
        heading->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        list->setHorizontalHeaderItem(c, heading);
        list->setColumnWidth(c, kColumns[c].width);
    }
    // The last column takes the room the list has, so that what to do is not cut short.
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    list->setShowGrid(false);
    return TRUE;
}

void CAlarmTabPage::resizeEvent(QResizeEvent* e) {
    CDialogBase::resizeEvent(e);
    if (QTableWidget* list = List())
        list->setGeometry(-1, 1, e->size().width(), e->size().height() - 2);
}

// Drops the span along with the rows, since the placeholder merges row 0 over all columns and an
// alarm row needs its separate cells. Columns and headings stay.
void CAlarmTabPage::ClearRows() {
    QTableWidget* list = List();
    list->clearSpans();
    list->setRowCount(0);
}

// Appends the rows of one code below those already listed. With reverse, the insert position stays
// put, so later rows push earlier ones down: with 2 rows listed and a lookup giving A then B, A
// goes in at 2, B goes in at 2 and A moves to 3. Only the rows of this code are turned round;
// earlier codes stay above.
void CAlarmTabPage::InsertAlarmRows(std::int16_t code, bool reverse) {
    const AlarmLookup lookup = LookUpAlarm(g_Ado, code);
    if (lookup.result == AlarmLookupResult::NotOpen) {
        MessageBoxExW(GetSafeHwnd(), GetLangText(TEXT_NOT_OPEN), GetLangText(TEXT_NOT_OPEN_CAPTION),
                      MB_ICONEXCLAMATION, GetLangId());
        return;
    }
    QTableWidget* list = List();
    int at = list->rowCount();
    for (const AlarmRow& r : lookup.rows) {
        list->insertRow(at);
        int c = 0;
        for (const std::string* text : {&r.code, &r.name, &r.grade, &r.dispose})
            list->setItem(at, c++, CellItem(*text));
        if (!reverse)
            ++at;
    }
    // A lookup that failed part way still has its rows listed before the message appears.
    if (lookup.result == AlarmLookupResult::Failed)
        MessageBoxExW(GetSafeHwnd(),
                      FormatConnectError(lookup.error) + Format(GetLangText(TEXT_ROWS_READ), at),
                      GetLangText(TEXT_DB_ERROR_CAPTION), MB_ICONEXCLAMATION, GetLangId());
}

// Does nothing once a row exists, so callers can run it after adding rows without checking the
// count themselves.
void CAlarmTabPage::AddPlaceholderIfEmpty(int textId) {
    QTableWidget* list = List();
    if (list->rowCount() > 0)
        return;
    list->insertRow(0);
    list->setItem(0, 0, CellItem(GetLangText(textId)));
    for (int c = 1; c < list->columnCount(); ++c)
        list->setItem(0, c, CellItem(""));
    // The text is a sentence, not a code: it may use the whole row.
    list->setSpan(0, 0, 1, list->columnCount());
}

// The list is emptied before the read, so a failed read cannot leave old alarms standing as if
// they were current.
void CCurrentAlarm::Refresh() {
    ClearRows();
    const short code = g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_ALARM);
    if (!LinkAnswered(code)) {
        // No code to look up, and no claim that there is no alarm.
        AddPlaceholderIfEmpty(DriveSilent() ? TEXT_NO_ANSWER : TEXT_REFUSED);
        return;
    }
    AddAlarmRows(code);
    AddPlaceholderIfEmpty(TEXT_NO_ALARM);
}

void CCurrentAlarm::AddAlarmRows(std::int16_t code) {
    InsertAlarmRows(code, false);
}

void CHistroryAlarm::Refresh() {
    ClearRows();
    const CByteVariant answer =
        g_Link.ReadBigData(g_StationAddress, ZEL_REG_ALARM, ZEL_ALARM_HISTORY_REGISTERS);
    // No value means that the answer could not be taken as a history, which is different from a
    // valid history without codes.
    const auto codes = HistoryCodesOf(answer);
    if (!codes) {
        AddPlaceholderIfEmpty(answer.IsEmpty() && FrameReadFailedBySilence(g_Link) ? TEXT_NO_ANSWER
                                                                                   : TEXT_REFUSED);
        return;
    }
    // The lookup takes a signed code; the cast keeps the 16 bits, so 0xFFFF becomes -1.
    for (const std::uint16_t code : *codes)
        AddAlarmRows(static_cast<std::int16_t>(code));
    AddPlaceholderIfEmpty(TEXT_NO_ALARM);
}

void CHistroryAlarm::AddAlarmRows(std::int16_t code) {
    InsertAlarmRows(code, true);
}

// ---------------------------------------------------------------------------------------------

CAlarm::CAlarm() : CDialogBase(kDialogId, 361, 281) {
    QFont f("Verdana");
    f.setPointSize(9);
    setFont(f);
}

std::vector<ControlDef> CAlarm::ControlTable() {
    return {
        {IDC_ALARM_TAB, ControlKind::Tab, "", 1, 1, 358, 255},
        {IDC_ALARM_READ, ControlKind::PushButton, "", 108, 262, 50, 14},
        {IDC_ALARM_CLEAR, ControlKind::PushButton, "", 216, 262, 50, 14},
    };
}

QTabWidget* CAlarm::Tabs() const {
    return Item<QTabWidget>(IDC_ALARM_TAB);
}

BOOL CAlarm::OnInitDialog() {
    SetDlgItemText(IDC_ALARM_READ, GetLangText(TEXT_READ));
    SetDlgItemText(IDC_ALARM_CLEAR, GetLangText(TEXT_CLEAR));
    for (CAlarmTabPage* page :
         {static_cast<CAlarmTabPage*>(&m_CurrentAlarm), static_cast<CAlarmTabPage*>(&m_HistoryAlarm)}) {
        // The pages become children of the tab widget, so their geometry is relative to it. They
        // are members of this dialog and are destroyed before its base class deletes child
        // widgets, so Qt does not delete them a second time.
        page->setParent(Tabs(), Qt::Widget);
        page->Create(this);
    }
    // The tabs must exist before the layout, which takes the page top from the height of the tab
    // bar.
    InitTabs();
    LayoutControls();
    return TRUE;
}

void CAlarm::InitTabs() {
    QTabWidget* tabs = Tabs();
    // The tabs only choose; the pages lie over them.
    for (int text : {TEXT_CURRENT_TAB, TEXT_HISTORY_TAB})
        tabs->addTab(new QWidget, QString::fromStdString(GetLangText(text)));
    tabs->setCurrentIndex(0);
    m_CurrentAlarm.raise();
    m_HistoryAlarm.raise();
    m_CurrentAlarm.show();
    m_HistoryAlarm.hide();
    // Connected last, so that adding the tabs and choosing the first one does not call the handler
    // during set-up.
    connect(tabs, &QTabWidget::currentChanged, this, [this] { OnTabSelChange(); });
}

void CAlarm::OnTabSelChange() {
    const bool history = Tabs()->currentIndex() == 1;
    m_CurrentAlarm.setVisible(!history);
    m_HistoryAlarm.setVisible(history);
}

void CAlarm::OnCommand(int id, int code) {
    if (code != platform::gui::BN_CLICKED)
        return;
    if (id == IDC_ALARM_READ)
        OnRead();
    else if (id == IDC_ALARM_CLEAR)
        OnClear();
}

void CAlarm::OnRead() {
    if (Tabs()->currentIndex() == 1)
        m_HistoryAlarm.Refresh();
    else
        m_CurrentAlarm.Refresh();
}

void CAlarm::OnClear() {
    const bool history = Tabs()->currentIndex() == 1;
    // The selected tab decides what is cleared: index 1 the history, otherwise the current alarm.
    const short request = history ? kClearHistory : kClearCurrent;
    if (!LinkAnswered(g_Link.WriteAddressValue(g_StationAddress, ZEL_REG_ALARM, request)))
        MessageBoxExW(GetSafeHwnd(), GetLangText(DriveSilent() ? TEXT_NO_ANSWER : TEXT_REFUSED),
                      GetLangText(TEXT_CLEAR), MB_ICONEXCLAMATION, GetLangId());
    else
        Sleep(kClearSettleMs); // the drive's time to clear
    // Read again after a failed clear too, so the list follows the drive and not the request.
    OnRead();
}

bool CAlarm::PreTranslateKey(const QKeyEvent& key) {
    return platform::gui::SwallowEnterKey(key);
}

void CAlarm::resizeEvent(QResizeEvent* e) {
    CDialogBase::resizeEvent(e);
    LayoutControls();
}

void CAlarm::LayoutControls() {
    QWidget *tabs = GetDlgItem(IDC_ALARM_TAB), *read = GetDlgItem(IDC_ALARM_READ),
            *clear = GetDlgItem(IDC_ALARM_CLEAR);
    // A resize can arrive before the controls have been created.
    if (!tabs || !read || !clear)
        return;
    const int W = width(), H = height();
    const int h1 = read->height(), h = clear->height();
    read->move(W * 30 / 100, H - h1 - 5);
    clear->move(W * 60 / 100, H - h - 5);
    tabs->setGeometry(1, 1, W - 3, H - h - 9);
    // Below the row of tabs.
    const int top = std::max(23, Tabs()->tabBar()->sizeHint().height() + 2);
    // The height gives back what a taller tab bar takes, so the bottom edge stays at H - h - 10.
    // With H 500 and h 25, a top of 23 gives height 442 and a top of 30 gives 435; both end at
    // 465, one pixel inside the tab widget's height of 466.
    for (QWidget* page : {static_cast<QWidget*>(&m_CurrentAlarm), static_cast<QWidget*>(&m_HistoryAlarm)})
        page->setGeometry(2, top, W - 6, H - h - 33 - (top - 23));
}

} // namespace brellix
