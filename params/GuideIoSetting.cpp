/*
 * Lists the drive's input and output pins on two tabs, where a double click on a cell opens a
 * chooser for the pin's function or polarity. CGuideIoTab does the work for both; the derived tabs
 * supply pin lists, function names, map register and default count. A load fills the table and,
 * row for row, m_values and m_polarityKnown. A choice goes into the cell first, then TakeRow
 * composes the register value from the row's texts, and WriteToDrive sends the values.
 * CGuideIOSetting hosts the tabs and hands each its pin count, so it has to load them.
 */
#include "params/GuideIoSetting.h"

#include "app/lists/ListSupport.h"
#include "app/lists/ReportList.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "params/IoFunctions.h"
#include "platform/Dialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cstdlib>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

// These places must match the order of the headings and widths passed to SetUpPinList. The hidden
// address column is also data: WriteToDrive reads each pin's register from it.
constexpr int kAddressColumn = 0;
constexpr int kLabelColumn = 1;
constexpr int kFunctionColumn = 2;
constexpr int kPolarityColumn = 3;

// The same 300 by 160 as IDC_TAB_AREA in the host page's ControlTable; change the two together.
constexpr int kTabWidthDu = 300, kTabHeightDu = 160;

} // namespace

// Item 0 must be polarity 0 and item 1 polarity 1, since OnListDblClick selects the item by that
// number.
void FillPolarityCombo(platform::gui::CDialogBase& tab) {
    auto* combo = tab.Item<QComboBox>(IDC_IO_POLARITY_COMBO);
    if (!combo)
        return;
    combo->clear();
    combo->addItem(QString::fromStdString(GetLangText(TEXT_POLARITY_0)));
    combo->addItem(QString::fromStdString(GetLangText(TEXT_POLARITY_1)));
}

// Compares function codes, not whole texts. The result is 0 both for a match at the first item and
// for no match, so it cannot be used to test whether a function is offered.
int FindFunctionComboIndex(const platform::gui::CDialogBase& tab, int code) {
    const auto* combo = tab.Item<QComboBox>(IDC_IO_FUNCTION_COMBO);
    if (!combo)
        return 0;
    for (int i = 0; i < combo->count(); ++i) {
        const std::string text = combo->itemText(i).toStdString();
        if (!text.empty() && IoFunctionCode(text) == code)
            return i;
    }
    return 0;
}

CGuideIoTab::CGuideIoTab(int dialogId, int listId, unsigned short mapRegister, std::int16_t defaultCount)
    : CChildPage(dialogId, kTabWidthDu, kTabHeightDu), m_listId(listId), m_mapRegister(mapRegister),
      m_defaultCount(defaultCount) {}

// Both choosers start hidden at 0, 0; OnListDblClick brings one of them over the cell being
// edited.
std::vector<ControlDef> CGuideIoTab::ControlTable() {
    ControlDef function{IDC_IO_FUNCTION_COMBO, ControlKind::ComboBox, "", 0, 0, 120, 120};
    function.visible = false;
    ControlDef polarity{IDC_IO_POLARITY_COMBO, ControlKind::ComboBox, "", 0, 0, 40, 120};
    polarity.visible = false;
    return {{m_listId, ControlKind::ListView, "", 0, 0, kTabWidthDu, kTabHeightDu}, function, polarity};
}

QTableWidget* CGuideIoTab::List() const {
    return Item<QTableWidget>(m_listId);
}

int CGuideIoTab::RowCount() const {
    return List()->rowCount();
}

void SetUpPinList(QTableWidget* list, const std::array<int, 4>& headings, const std::array<int, 4>& widths) {
    std::vector<std::pair<int, int>> columns;
    for (std::size_t c = 0; c < headings.size(); ++c)
        columns.emplace_back(headings[c], widths[c]);
    SetUpReportList(list, columns); // the address column (width 0) hidden
    // The function column gives and takes what the list's width leaves beside the others, so
    // that the columns fit the list and it never scrolls sideways.
    list->horizontalHeader()->setStretchLastSection(false);
    list->horizontalHeader()->setSectionResizeMode(kFunctionColumn, QHeaderView::Stretch);
}

BOOL CGuideIoTab::OnInitDialog() {
    QTableWidget* list = List();
    // One line per pin.
    static constexpr std::array<int, 4> kWidths = {0, 90, 240, 60};
    SetUpPinList(list, {43000, 43001, 43002, 43004}, kWidths);
    connect(list, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { OnListDblClick(row, column); });

    FillFunctionList();
    FillPolarityCombo(*this);
    // The polarity texts are read whole: their column is as wide as they need.
    int polarityWidth = kWidths[kPolarityColumn];
    // The heading's width of 60 is the lower limit, and 12 is added to each text as a margin: a
    // text 70 wide gives a column of 82, while texts 40 wide leave it at 60.
    for (int id : {TEXT_POLARITY_0, TEXT_POLARITY_1})
        polarityWidth =
            std::max(polarityWidth,
                     list->fontMetrics().horizontalAdvance(QString::fromStdString(GetLangText(id))) + 12);
    list->setColumnWidth(kPolarityColumn, polarityWidth);
    return TRUE;
}

void CGuideIoTab::OnCommand(int id, int code) {
    if (code != platform::gui::CBN_SELCHANGE)
        return;
    if (id == IDC_IO_FUNCTION_COMBO)
        OnFunctionSelChange();
    else if (id == IDC_IO_POLARITY_COMBO)
        OnPolaritySelChange();
}

// Offers only the functions whose bits the drive sets in its map and for which the drive type has
// a name. The list is cleared before the read, so a failed or short read leaves it empty.
void CGuideIoTab::FillFunctionList() {
    auto* combo = Item<QComboBox>(IDC_IO_FUNCTION_COMBO);
    combo->clear();
    std::array<unsigned char, 2 * IO_FUNCTION_MAP_REGISTERS> map{};
    // Success means the full byte count, two for each register.
    if (g_MultiConnect.ReadBigData(m_mapRegister, IO_FUNCTION_MAP_REGISTERS, map.data()) !=
        static_cast<short>(map.size()))
        return;
    // Each register comes high byte first; the map counts its bits from the low byte.
    for (std::size_t i = 0; i + 1 < map.size(); i += 2)
        std::swap(map[i], map[i + 1]);
    // Bit j of byte i stands for function index 8 * i + j, so bit 2 of byte 1 is index 10.
    for (int i = 0; i < static_cast<int>(map.size()); ++i)
        for (int j = 0; j < 8; ++j)
            if (map[static_cast<std::size_t>(i)] & (1u << j)) {
                const std::string name = FunctionNameByIndex(8 * i + j);
                if (!name.empty())
                    combo->addItem(QString::fromStdString(name));
            }
}

// The count must be stored before Load, as the overload without arguments takes it from
// m_pinCount.
void CGuideIoTab::LoadFromDrive(std::int16_t pinCount) {
    m_pinCount = pinCount;
    Load();
}

void CGuideIoTab::LoadFromDrive() {
    // A count outside 0..16 gives way to the default: 255 becomes 8 on the input tab and 6 on the
    // output tab. A count of 0 is accepted and gives an empty list.
    int n = m_pinCount > 16 || m_pinCount < 0 ? m_defaultCount : m_pinCount;
    std::vector<std::string> addresses, labels;
    // A count beyond the drive type's pins shows the pins it has.
    n = std::min(n, PinList(addresses, labels));

    QTableWidget* list = List();
    list->setRowCount(0);
    // Rows, values and polarity flags share one index, so they are rebuilt together. The edit cell
    // is forgotten too, otherwise a chooser left open could change a row of the new list.
    m_values.assign(static_cast<std::size_t>(std::max(n, 0)), CSettingValue());
    m_polarityKnown.assign(m_values.size(), false);
    HideChoosers();
    m_nEditRow = m_nEditColumn = -1;
    for (int i = 0; i < n; ++i) {
        const auto address =
            static_cast<unsigned short>(std::atoi(addresses[static_cast<std::size_t>(i)].c_str()));
        CSettingValue& value = m_values[static_cast<std::size_t>(i)];
        const bool read = ReadSettingValue(value, address);
        // A failed read is displayed through -1, which the text functions below receive in place
        // of a register value.
        const int shown = read ? value.Shown() : -1;
        m_polarityKnown[static_cast<std::size_t>(i)] = read;
        const std::string function = FunctionText(shown);
        // Only a function the texts name stands for the pin's value; a row showing the unknown
        // function keeps the drive's value until the user picks one.
        if (!read || IoFunctionCode(function) < 0)
            value.SetReadFailed();
        else
            value.SetRead(shown & 0xFF);
        list->insertRow(i);
        SetCellText(list, i, kAddressColumn, addresses[static_cast<std::size_t>(i)]);
        SetCellText(list, i, kLabelColumn, labels[static_cast<std::size_t>(i)]);
        SetCellText(list, i, kFunctionColumn, function);
        SetCellText(list, i, kPolarityColumn, GetPolarityText(shown));
    }
}

// Recomputes the pin's value from the texts in its row, so the cell must be updated before the
// call. A row without a value is ignored.
void CGuideIoTab::TakeRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_values.size()))
        return;
    CSettingValue& value = m_values[static_cast<std::size_t>(row)];
    const std::string function = CellText(List(), row, kFunctionColumn);
    if (IoFunctionCode(function) < 0)
        return; // still the unknown function: nothing to write
    const int composed = ComposeIoFunctionValue(function, CellText(List(), row, kPolarityColumn));
    // Choosing again what is already held adds no user value: a pin that holds 3 and composes to 3
    // is left alone. A pin that was not read takes the composed value in any case.
    if (!value.IsRead() || value.Shown() != composed)
        value.SetUserValue(composed);
}

// Sends the values kept in m_values, not the cell texts, and gathers the outcome of all rows in
// one result. The loop stops at the shorter of table and values, so neither is indexed past its
// end.
FieldWriteResult CGuideIoTab::WriteToDrive() {
    FieldWriteResult result;
    QTableWidget* list = List();
    for (int row = 0; row < list->rowCount() && row < static_cast<int>(m_values.size()); ++row) {
        const auto address =
            static_cast<unsigned short>(std::atoi(CellText(list, row, kAddressColumn).c_str()));
        WriteSettingValue(m_values[static_cast<std::size_t>(row)], address, result);
    }
    return result;
}

void CGuideIoTab::OnListDblClick(int row, int column) {
    if (column != kFunctionColumn && column != kPolarityColumn)
        return;
    QTableWidget* list = List();
    if (row < 0 || row >= list->rowCount())
        return;
    // One chooser at a time: one left open over another cell would write into this one.
    HideChoosers();
    // The choosers' handlers are not told which cell they serve; they take it from these two
    // members.
    m_nEditRow = row;
    m_nEditColumn = column;
    const std::string text = CellText(list, row, column);
    QComboBox* combo = nullptr;
    if (column == kFunctionColumn) {
        combo = Item<QComboBox>(IDC_IO_FUNCTION_COMBO);
        const int code = IoFunctionCode(text);
        // The unknown function has code -1 and is looked up as code 0, so the chooser opens on
        // that function if it is offered, else on its first item.
        combo->setCurrentIndex(FindFunctionComboIndex(*this, code < 0 ? 0 : code));
    } else {
        combo = Item<QComboBox>(IDC_IO_POLARITY_COMBO);
        combo->setCurrentIndex(NumberBeforeColon(text) == 1 ? 1 : 0);
    }
    DropChooserOverCell(combo, list, row, column, this);
}

// Tells whether a function must be refused for this row. Code 0 may stand on several pins, and a
// text that names no function counts as taken. With code 5 already in row 0, picking it for row 2
// is refused, while row 0 may pick it again because its own row is skipped. For drive type 0x4000
// nothing is refused.
bool CGuideIoTab::IsFunctionInUse(int row, const std::string& functionText) const {
    if (g_DriveType == 0x4000)
        return false;
    const int code = IoFunctionCode(functionText);
    if (code < 0)
        return true;
    if (code == 0)
        return false;
    const QTableWidget* list = List();
    for (int i = 0; i < list->rowCount(); ++i)
        if (i != row && IoFunctionCode(CellText(list, i, kFunctionColumn)) == code)
            return true;
    return false;
}

void CGuideIoTab::HideChoosers() {
    for (int id : {IDC_IO_FUNCTION_COMBO, IDC_IO_POLARITY_COMBO})
        if (auto* combo = Item<QComboBox>(id)) {
            combo->hidePopup();
            combo->hide();
        }
}

void CGuideIoTab::OnFunctionSelChange() {
    auto* combo = Item<QComboBox>(IDC_IO_FUNCTION_COMBO);
    const std::string text = combo->currentText().toStdString();
    // The row and column come from the last double click. A change that arrives without a valid
    // function cell only closes the box.
    const int row = m_nEditRow;
    const bool edit =
        combo->currentIndex() >= 0 && m_nEditColumn == kFunctionColumn && row >= 0 && row < RowCount();
    // Closed before any refusal, so that the cell under the box shows the function it keeps.
    combo->hidePopup();
    combo->hide();
    if (!edit)
        return;
    // A refusal returns before the cell or the value is touched, so the pin keeps its earlier
    // function.
    if (IsFunctionInUse(row, text)) {
        MessageBoxExW(GetSafeHwnd(), GetLangText(43051), GetLangText(43050), MB_ICONWARNING, GetLangId());
        return;
    }
    SetCellText(List(), row, kFunctionColumn, text);
    // A function picked for a pin whose read failed goes with polarity 0, shown as such, not with
    // the polarity a failed read displays, until the user picks one.
    if (!m_polarityKnown[static_cast<std::size_t>(row)]) {
        SetCellText(List(), row, kPolarityColumn, GetPolarityText(0));
        m_polarityKnown[static_cast<std::size_t>(row)] = true;
    }
    TakeRow(row);
}

// The polarity counts as known even while the row's function is still unknown. TakeRow then stores
// nothing, but a function picked later keeps this polarity and is not reset to 0.
void CGuideIoTab::OnPolaritySelChange() {
    auto* combo = Item<QComboBox>(IDC_IO_POLARITY_COMBO);
    if (combo->currentIndex() >= 0 && m_nEditColumn == kPolarityColumn && m_nEditRow >= 0 &&
        m_nEditRow < RowCount()) {
        SetCellText(List(), m_nEditRow, kPolarityColumn, combo->currentText().toStdString());
        m_polarityKnown[static_cast<std::size_t>(m_nEditRow)] = true;
        TakeRow(m_nEditRow);
    }
    combo->hidePopup();
    combo->hide();
}

CGuideInputSettingTab::CGuideInputSettingTab()
    : CGuideIoTab(kDialogId, IDC_IO_INPUT_LIST, REG_IO_INPUT_FUNCTIONS, 8) {}

std::string CGuideInputSettingTab::GetFunctionText(int value) {
    return FindInputFunctionName(g_DriveType, value);
}

// The drive type is looked up at each call, so a reload follows a change of g_DriveType.
int CGuideInputSettingTab::PinList(std::vector<std::string>& addresses,
                                   std::vector<std::string>& labels) const {
    return GetInputPinList(addresses, labels, g_DriveType);
}

std::string CGuideInputSettingTab::FunctionNameByIndex(int index) const {
    return GetInputFunctionNameByIndex(index, g_DriveType);
}

CGuideOutputSettingTab::CGuideOutputSettingTab()
    : CGuideIoTab(kDialogId, IDC_IO_OUTPUT_LIST, REG_IO_OUTPUT_FUNCTIONS, 6) {}

std::string CGuideOutputSettingTab::GetFunctionText(int value) {
    return FindOutputFunctionName(g_DriveType, value);
}

int CGuideOutputSettingTab::PinList(std::vector<std::string>& addresses,
                                    std::vector<std::string>& labels) const {
    return GetOutputPinList(addresses, labels, g_DriveType);
}

std::string CGuideOutputSettingTab::FunctionNameByIndex(int index) const {
    return GetOutputFunctionNameByIndex(index, g_DriveType);
}

CGuideIOSetting::CGuideIOSetting() : CChildPage(kDialogId, 316, 280) {}

// Two invisible controls serve as place holders: the picture frame gives paintEvent its corner,
// and the area gives both tabs their place.
std::vector<ControlDef> CGuideIOSetting::ControlTable() {
    ControlDef picture{IDC_PICTURE_FRAME, ControlKind::Static, "", 8, 6, 300, 84};
    picture.visible = false;
    ControlDef area{IDC_TAB_AREA, ControlKind::GroupBox, "", 8, 94, 300, 160};
    area.visible = false;
    return {{IDC_SHOW_INPUTS, ControlKind::PushButton, "", 4, 260, 60, 14},
            {IDC_SHOW_OUTPUTS, ControlKind::PushButton, "", 252, 260, 60, 14},
            area,
            picture};
}

BOOL CGuideIOSetting::OnInitDialog() {
    SetDlgItemText(IDC_SHOW_INPUTS, GetLangText(39023));
    SetDlgItemText(IDC_SHOW_OUTPUTS, GetLangText(39024));
    CreatePages();
    return TRUE;
}

void CGuideIOSetting::CreatePages() {
    m_pages.Create(m_InputTab, IDC_TAB_AREA);
    m_pages.Create(m_OutputTab, IDC_TAB_AREA);
}

void CGuideIOSetting::OnCommand(int id, int code) {
    if (code != platform::gui::BN_CLICKED)
        return;
    if (id == IDC_SHOW_INPUTS)
        OnShowInputTab();
    else if (id == IDC_SHOW_OUTPUTS)
        OnShowOutputTab();
}

void CGuideIOSetting::OnShowInputTab() {
    m_pages.Show(&m_InputTab);
}

void CGuideIOSetting::OnShowOutputTab() {
    m_pages.Show(&m_OutputTab);
}

// The base class paints first, so that its drawing does not cover the picture. The frame supplies
// only the position and is not drawn itself.
void CGuideIOSetting::paintEvent(QPaintEvent* event) {
    CChildPage::paintEvent(event);
    const QWidget* frame = GetDlgItem(IDC_PICTURE_FRAME);
    if (!frame)
        return;
    QPainter painter(this);
    DrawPng(&painter, GetPicDir() + "/IOPic.PNG", frame->x(), frame->y());
}

void CGuideIOSetting::LoadFromDrive() {
    // Each tab gets its byte of its own read of the pin counts; a failed read gives 255 for both,
    // which the tabs take as their default counts.
    m_InputTab.LoadFromDrive(static_cast<std::int16_t>(
        g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_IO_COUNT) & 0xFF));
    // The inputs are in the low byte and the outputs in the high byte: 0x0608 means 8 inputs and 6
    // outputs.
    m_OutputTab.LoadFromDrive(static_cast<std::int16_t>(
        (g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_IO_COUNT) >> 8) & 0xFF));
}

FieldWriteResult CGuideIOSetting::WriteToDrive() {
    return m_pages.WriteLoaded();
}
