/*
 * Shows the drive's input and output pins, forces single pins on or off and assigns their
 * functions. The outer page holds two nested tab pages, and each pairs a state list with a
 * function tab that the shared base class knows by reference. Loading starts from a timer after
 * opening or from a tab change and runs down to the state lists, which take all states from one
 * word and the functions pin by pin. Forcing rebuilds that whole word from a fresh read, writes it
 * and reads it back. A row's number is also its pin's bit number, so rows must stay in pin order.
 */
#include "params/IoSetting.h"

#include "app/MainWindow.h"
#include "app/lists/ListSupport.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "params/IoFunctions.h"
#include "platform/Dialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cstdlib>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

// These indexes must agree with the order of captions and widths handed to SetUpPinList.
// kStateColumn also decides where a double click opens the chooser and whether a choice may be
// forced.
constexpr int kAddressColumn = 0;
constexpr int kLabelColumn = 1;
constexpr int kFunctionColumn = 2;
constexpr int kStateColumn = 3;

constexpr int kPageWidthDu = 269, kPageHeightDu = 254;
constexpr int kTabPageWidthDu = 257, kTabPageHeightDu = 214;

constexpr int TEXT_IO_SETTING_CAPTION = 43800;
constexpr int TEXT_INPUTS = 43738, TEXT_OUTPUTS = 43739;
constexpr int TEXT_INPUT_STATES = 43801, TEXT_OUTPUT_STATES = 43802;
constexpr int TEXT_FUNCTION_SETTING = 43803;
constexpr int TEXT_OK = 39010;

// The area of a tab control below its row of tabs (coordinates of the control's parent).
QRect DisplayArea(const QTabWidget* tabs) {
    // The size hint does not depend on the bar having been laid out yet. With a bar 24 high, a tab
    // control at (0, 0) of 400 by 300 gives an area at (2, 26) of 396 by 272.
    const int bar = tabs->tabBar()->sizeHint().height();
    return tabs->geometry().adjusted(2, bar + 2, -2, -2);
}

// Adds the tab control's items; the pages themselves lie over its display area.
void InsertTabItems(QTabWidget* tabs, const std::vector<int>& textIds) {
    // The added widgets stay empty: they give the control its tab items, and the tab control takes
    // ownership of them.
    for (int id : textIds)
        tabs->addTab(new QWidget, QString::fromStdString(GetLangText(id)));
}

} // namespace

std::string GetPinStateText(int stateWord, int pinIndex) {
    // The modulo keeps the shift below the width of the word, since a shift by 32 or more is
    // undefined. State word 5 (binary 101) gives "1:ON" for pins 0 and 2 and "0:OFF" for pin 1;
    // pin 32 would look at bit 0 again.
    const unsigned bit = 1u << (static_cast<unsigned>(pinIndex) % 32u);
    return (static_cast<unsigned>(stateWord) & bit) ? "1:ON" : "0:OFF";
}

std::int16_t ReadIoPinCount(bool outputs) {
    // Both counts come in one value: 0x0608 means 8 inputs and 6 outputs. A value of -1 has all
    // bits set, so either byte becomes 255, which Refresh turns into the default count.
    const int counts = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_IO_COUNT);
    return static_cast<std::int16_t>(outputs ? (counts >> 8) & 0xFF : counts & 0xFF);
}

// ---------------------------------------------------------------------------------------------

CIOStatePage::CIOStatePage(int dialogId, int listId, unsigned short stateRegister,
                           unsigned short forceRegister, std::int16_t defaultCount)
    : CDialogBase(dialogId, kTabPageWidthDu, kTabPageHeightDu), m_listId(listId),
      m_stateRegister(stateRegister), m_forceRegister(forceRegister), m_defaultCount(defaultCount) {}

std::vector<ControlDef> CIOStatePage::ControlTable() {
    // The chooser starts hidden and is shared by all rows; a double click on a state cell places
    // it over that cell.
    ControlDef force{IDC_IO_FORCE_COMBO, ControlKind::ComboBox, "", 0, 0, 40, 120};
    force.visible = false;
    return {{m_listId, ControlKind::ListView, "", 0, 0, kTabPageWidthDu, kTabPageHeightDu}, force};
}

QTableWidget* CIOStatePage::List() const {
    return Item<QTableWidget>(m_listId);
}

int CIOStatePage::RowCount() const {
    return List()->rowCount();
}

BOOL CIOStatePage::OnInitDialog() {
    QTableWidget* list = List();
    // The address column has width 0, yet Refresh still fills it.
    SetUpPinList(list, {43000, 43001, 43002, 43003}, {0, 90, 250, 70});
    connect(list, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { OnListDblClick(row, column); });

    auto* combo = Item<QComboBox>(IDC_IO_FORCE_COMBO);
    combo->clear();
    // The item index doubles as the state: OnListDblClick selects index 1 for ON, and
    // OnForceSelChange sets the pin's bit for index 1 and clears it for index 0.
    combo->addItem(QStringLiteral("0:OFF"));
    combo->addItem(QStringLiteral("1:ON"));
    return TRUE;
}

void CIOStatePage::OnCommand(int id, int code) {
    if (id == IDC_IO_FORCE_COMBO && code == platform::gui::CBN_SELCHANGE)
        OnForceSelChange();
}

bool CIOStatePage::ReadState(int& state) const {
    return g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, m_stateRegister, state);
}

void CIOStatePage::Refresh(std::int16_t pinCount) {
    // 255 from a failed count read becomes the default, 8 for inputs or 6 for outputs, while 16 is
    // still accepted. A count of 0 is valid too and leaves the list empty.
    int n = pinCount > 16 || pinCount < 0 ? m_defaultCount : pinCount;
    std::vector<std::string> addresses, labels;
    // A count beyond the drive type's pins shows the pins it has.
    n = std::min(n, PinList(addresses, labels));

    QTableWidget* list = List();
    list->setRowCount(0);
    // The rows are about to be replaced, so the cell being edited is forgotten. With row -1,
    // OnForceSelChange returns before it forces anything.
    m_nEditRow = m_nEditColumn = -1;
    Item<QComboBox>(IDC_IO_FORCE_COMBO)->hide();

    // One state word for all rows; without it the rows show no state.
    int state = 0;
    const bool stateRead = ReadState(state);
    for (int i = 0; i < n; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const auto address = static_cast<unsigned short>(std::atoi(addresses[index].c_str()));
        int value = -1;
        // The reset means that FunctionText gets -1 after a failed read, whatever the call left in
        // the variable. One failed pin does not stop the rows after it.
        if (!g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, value))
            value = -1;
        list->insertRow(i);
        SetCellText(list, i, kAddressColumn, addresses[index]);
        SetCellText(list, i, kLabelColumn, labels[index]);
        SetCellText(list, i, kFunctionColumn, FunctionText(value));
        // The row index serves as the bit number here and again when a pin is forced, so sorting
        // or skipping rows would show and force the wrong pins.
        SetCellText(list, i, kStateColumn, stateRead ? GetPinStateText(state, i) : std::string());
    }
}

void CIOStatePage::OnListDblClick(int row, int column) {
    QTableWidget* list = List();
    if (row < 0 || row >= list->rowCount())
        return;
    // The cell is recorded for other columns as well, so that the column test in OnForceSelChange
    // turns down a choice that does not belong to a state cell.
    m_nEditRow = row;
    m_nEditColumn = column;
    auto* combo = Item<QComboBox>(IDC_IO_FORCE_COMBO);
    if (column != kStateColumn) {
        // A chooser left open over another pin's state forces nothing now: out of the way.
        combo->hidePopup();
        combo->hide();
        return;
    }
    // A blank cell, left by a failed state read, does not yield 1 and therefore opens the chooser
    // on OFF.
    combo->setCurrentIndex(NumberBeforeColon(CellText(list, row, column)) == 1 ? 1 : 0);
    DropChooserOverCell(combo, list, row, column, this);
}

void CIOStatePage::OnForceSelChange() {
    auto* combo = Item<QComboBox>(IDC_IO_FORCE_COMBO);
    const int selected = combo->currentIndex();
    // The chooser is closed before the checks, so it also disappears when the choice is then
    // dropped.
    combo->hidePopup();
    combo->hide();
    const int row = m_nEditRow;
    if (selected < 0 || row < 0 || row >= RowCount() || m_nEditColumn != kStateColumn)
        return;
    // The same modulo as in GetPinStateText, so the bit that is forced is the bit that is
    // displayed.
    const unsigned mask = 1u << (static_cast<unsigned>(row) % 32u);
    // The force word holds every pin: without the present states there is nothing to build it on.
    int state = 0;
    if (!ReadState(state)) {
        SetCellText(List(), row, kStateColumn, std::string());
        return;
    }
    // Only the edited pin's bit changes; the others keep the state just read. From state 5,
    // switching row 1 on writes 7, and switching row 0 off writes 4.
    const unsigned word =
        selected == 1 ? static_cast<unsigned>(state) | mask : static_cast<unsigned>(state) & ~mask;
    int echoed = 0;
    g_MultiConnect.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, m_forceRegister, static_cast<int>(word),
                                          echoed);
    // What the drive reports afterwards, whatever became of the write.
    SetCellText(List(), row, kStateColumn, ReadState(state) ? GetPinStateText(state, row) : std::string());
}

CIOInputState::CIOInputState()
    : CIOStatePage(kDialogId, IDC_IO_INPUT_LIST, REG_IO_INPUT_STATE, REG_IO_INPUT_FORCE, 8) {}

// The drive type is looked up at each call, so a reload follows a changed type.
int CIOInputState::PinList(std::vector<std::string>& addresses, std::vector<std::string>& labels) const {
    return GetInputPinList(addresses, labels, g_DriveType);
}

std::string CIOInputState::FunctionText(int value) const {
    return CGuideInputSettingTab::GetFunctionText(value);
}

CIOOutputState::CIOOutputState()
    : CIOStatePage(kDialogId, IDC_IO_OUTPUT_LIST, REG_IO_OUTPUT_STATE, REG_IO_OUTPUT_FORCE, 6) {}

int CIOOutputState::PinList(std::vector<std::string>& addresses, std::vector<std::string>& labels) const {
    return GetOutputPinList(addresses, labels, g_DriveType);
}

std::string CIOOutputState::FunctionText(int value) const {
    return CGuideOutputSettingTab::GetFunctionText(value);
}

// ---------------------------------------------------------------------------------------------

CIOTabPage::CIOTabPage(int dialogId, CIOStatePage& state, CGuideIoTab& functions, int statesTextId,
                       bool outputs)
    : CDialogBase(dialogId, kTabPageWidthDu, kTabPageHeightDu), m_state(state), m_functions(functions),
      m_statesTextId(statesTextId), m_outputs(outputs) {}

std::vector<ControlDef> CIOTabPage::ControlTable() {
    return {{IDC_IO_PAGE_TAB, ControlKind::Tab, "", 0, 0, kTabPageWidthDu, kTabPageHeightDu}};
}

QTabWidget* CIOTabPage::Tabs() const {
    return Item<QTabWidget>(IDC_IO_PAGE_TAB);
}

BOOL CIOTabPage::OnInitDialog() {
    QTabWidget* tabs = Tabs();
    // QTabWidget reports a change of current tab when its first item is added. Connecting the
    // signal after the items and pages exist keeps OnTabSelChange from reading the drive during
    // setup.
    InsertTabItems(tabs, {m_statesTextId, TEXT_FUNCTION_SETTING});
    m_pages.Create(m_state, DisplayArea(tabs));
    m_pages.Create(m_functions, DisplayArea(tabs));
    m_pages.Show(&m_state);
    connect(tabs, &QTabWidget::currentChanged, this, [this] { OnTabSelChange(); });
    return TRUE;
}

void CIOTabPage::resizeEvent(QResizeEvent* event) {
    CDialogBase::resizeEvent(event);
    // The tab control fills the page, its pages and their lists fill its display area.
    QTabWidget* tabs = Tabs();
    // A resize can arrive before the controls exist; there is nothing to arrange then.
    if (!tabs || !m_state.List() || !m_functions.List())
        return;
    // The tab control must be resized first, because DisplayArea works from its geometry. The
    // lists come last, as they take the new size of their pages.
    tabs->setGeometry(rect());
    const QRect area = DisplayArea(tabs);
    m_state.setGeometry(area);
    m_functions.setGeometry(area);
    m_state.List()->setGeometry(m_state.rect());
    m_functions.List()->setGeometry(m_functions.rect());
}

void CIOTabPage::RefreshPages() {
    m_state.Refresh(ReadIoPinCount(m_outputs));
    m_functions.LoadFromDrive(ReadIoPinCount(m_outputs));
}

void CIOTabPage::OnTabSelChange() {
    // Item 1 is the function tab because OnInitDialog adds the states' caption first. Unlike
    // RefreshPages, this reloads just the page that becomes visible.
    if (Tabs()->currentIndex() == 1) {
        m_pages.Show(&m_functions);
        m_functions.LoadFromDrive(ReadIoPinCount(m_outputs));
    } else {
        m_pages.Show(&m_state);
        m_state.Refresh(ReadIoPinCount(m_outputs));
    }
}

// The base constructor runs before m_State and m_FunctionTab are constructed, so it may do no more
// than keep the references.
CIOInputTab::CIOInputTab() : CIOTabPage(kDialogId, m_State, m_FunctionTab, TEXT_INPUT_STATES, false) {}

CIOOutputTab::CIOOutputTab() : CIOTabPage(kDialogId, m_State, m_FunctionTab, TEXT_OUTPUT_STATES, true) {}

// ---------------------------------------------------------------------------------------------

CIOSetting::CIOSetting() : CMyDialogEx(kPageId, kPageWidthDu, kPageHeightDu) {}

std::vector<ControlDef> CIOSetting::ControlTable() {
    return {{IDC_IO_SETTING_TAB, ControlKind::Tab, "", 4, 4, 261, 228},
            {platform::gui::IDC_OK, ControlKind::DefPushButton, "", 209, 236, 56, 14}};
}

QTabWidget* CIOSetting::Tabs() const {
    return Item<QTabWidget>(IDC_IO_SETTING_TAB);
}

BOOL CIOSetting::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_IO_SETTING_CAPTION)));
    SetDlgItemText(platform::gui::IDC_OK, GetLangText(TEXT_OK));
    CreatePages();
    PlaceOnPageArea();
    // The drive is read once the page has appeared.
    SetTimer(kLoadTimer, 10);
    return TRUE;
}

void CIOSetting::CreatePages() {
    QTabWidget* tabs = Tabs();
    InsertTabItems(tabs, {TEXT_INPUTS, TEXT_OUTPUTS});
    m_pages.Create(m_InputTab, DisplayArea(tabs));
    m_pages.Create(m_OutputTab, DisplayArea(tabs));
    m_pages.Show(&m_InputTab);
    // Connected last for the same reason as in CIOTabPage: adding the items must not start a
    // reload.
    connect(tabs, &QTabWidget::currentChanged, this, [this] { OnTabSelChange(); });
}

void CIOSetting::OnTimer(int id) {
    if (id != kLoadTimer)
        return;
    // Stopping the timer first makes this a single load; otherwise it would fire again and reload
    // the page repeatedly.
    KillTimer(kLoadTimer);
    RefreshPages();
}

// The output side is loaded although it is hidden at first, because OnOK writes both function
// tabs, including one the user never opened.
void CIOSetting::RefreshPages() {
    m_InputTab.m_State.Refresh(ReadIoPinCount(false));
    m_InputTab.m_FunctionTab.LoadFromDrive(ReadIoPinCount(false));
    m_OutputTab.m_State.Refresh(ReadIoPinCount(true));
    m_OutputTab.m_FunctionTab.LoadFromDrive(ReadIoPinCount(true));
}

void CIOSetting::OnTabSelChange() {
    if (Tabs()->currentIndex() == 1) {
        m_pages.Show(&m_OutputTab);
        // Both inner pages of the chosen side are reloaded, whichever of them is in front.
        m_OutputTab.RefreshPages();
    } else {
        m_pages.Show(&m_InputTab);
        m_InputTab.RefreshPages();
    }
}

void CIOSetting::OnOK() {
    FieldWriteResult result = m_InputTab.m_FunctionTab.Write();
    // The outputs are written even when an input write failed; the two results are added up before
    // the user is told.
    result += m_OutputTab.m_FunctionTab.Write();
    if (ConfirmWritten(result, TEXT_IO_SETTING_CAPTION))
        PromptSaveParameters();
}
