/*
 * Shows the parameters of a database table in a list and writes edited values to the drive.
 * Refresh joins each table row, which gives address, name and texts, with the value, range,
 * default and attributes the image holds for that address. The hidden address column then ties a
 * list row back to its register for ListedName and OnListCellEdited. When an edit is reported the
 * cell already has its new text; the drive is written first and the image follows on success, so
 * after a refusal the image can restore the cell. The list widget must exist before OnInitDialog
 * runs.
 */
#include "pr/PrParameterManage.h"

#include "app/PageBase.h"
#include "app/lists/ListSupport.h"
#include "app/lists/PrParameterEditListCtrl.h"
#include "core/AppMessages.h"
#include "core/Database.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "pr/PrPageRules.h"
#include "pr/PrParameter.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int COLUMN_ADDRESS = 0;
// Refresh puts value, range and default at positions 3, 4 and 5 of a row, so the list's value
// column has to be 3 for editing and width fitting to reach the right cells.
constexpr int COLUMN_VALUE = CPrParameterEditListCtrl::kValueColumn;
constexpr int COLUMN_PAGE_NUMBER = 1;
constexpr int COLUMN_NAME = 2;
constexpr int TEXT_WRITE_REFUSED = 44180; // names the value
constexpr int TEXT_NOT_A_NUMBER = 39141;
constexpr int TEXT_NOT_A_NUMBER_CAPTION = 39128;
constexpr int TEXT_WRITE_CAPTION = 39158;
// Room a cell needs beside its text (the view's margins and the grid line).
constexpr int kCellPadding = 12;

// The address of a table row: a value register of the PR area, else nothing.
bool ReadAddress(const std::string& text, unsigned* address) {
    char* end = nullptr;
    // The text is decimal and has to be used up whole: "40961" gives 0xA001, while "A001" stops
    // strtol at its first letter and is refused.
    const long a = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || !CPrParameter::InArea(static_cast<unsigned long>(a)) || a < 0)
        return false;
    *address = static_cast<unsigned>(a);
    return true;
}

} // namespace

CPrParameterManage::CPrParameterManage(CPrPageHost& host) : CPrTabPage(host, kDialogId, 418, 228) {}

std::vector<ControlDef> CPrParameterManage::ControlTable() {
    ControlDef list{IDC_LIST, ControlKind::Custom, "", 0, 0, 418, 228};
    // The page keeps a plain pointer for its own calls; the widget belongs to its Qt parent, which
    // deletes it.
    list.make = [this](QWidget* parent) {
        m_ParameterList = new CPrParameterEditListCtrl(parent);
        return m_ParameterList;
    };
    return {list};
}

BOOL CPrParameterManage::OnInitDialog() {
    const std::pair<int, int> columns[] = {{40511, 0},   {40512, 100}, {40513, 200}, {40514, 100},
                                           {43910, 150}, {40517, 80},  {40518, 80},  {40519, 400}};
    m_ParameterList->setColumnCount(8);
    int c = 0;
    // Each heading is set before its width because sectionSizeHint measures the heading text.
    for (auto [text, width] : columns) {
        m_ParameterList->setHorizontalHeaderItem(
            c, new QTableWidgetItem(QString::fromStdString(GetLangText(text))));
        // The widths of the list, or what a shown heading needs when it is wider.
        m_ParameterList->setColumnWidth(
            c, width ? std::max(width, m_ParameterList->horizontalHeader()->sectionSizeHint(c)) : 0);
        ++c;
    }
    m_ParameterList->setColumnHidden(COLUMN_ADDRESS, true);
    m_ParameterList->setShowGrid(true);
    return TRUE;
}

void CPrParameterManage::Refresh() {
    const CPrParameter& image = m_pOwner->PrParameter();
    const std::string tableFormat = "PrParameterTable%s";
    try {
        const std::string table = g_Ado.CheckedTable("PrParameterTable" + GetLangTableSuffix());
        CADORecordset& rs = g_Ado.OpenRecordset("SELECT * FROM " + table + " ORDER BY Address ASC");
        if (!g_Ado.IsOpenSet()) {
            ShowDbWarning(GetSafeHwnd(), GetLangText(39000), GetLangText(39001));
            return;
        }
        // Rows are gathered here first, so a database error while reading jumps to the handler
        // with the list still showing its former rows.
        std::vector<std::array<std::string, 8>> rows;
        std::string skipped;
        while (!rs.IsEOF()) {
            const std::string addressText = VariantToString(rs.Collect("Address"));
            const std::string name = VariantToString(rs.Collect("Name"));
            unsigned address = 0;
            if (!ReadAddress(addressText, &address)) {
                skipped += " '" + addressText + "'";
            } else if (!name.empty() && (image.IsVisible(address) || g_HiddenParameterMode == -1)) {
                const bool hex = image.IsHex(address);
                rows.push_back({std::to_string(address), VariantToString(rs.Collect("PageNumber")), name,
                                FormatPrListValue(image.Get32(address), hex),
                                FormatPrListValue(image.GetMin32(address), hex) + "~" +
                                    FormatPrListValue(image.GetMax32(address), hex),
                                FormatPrListValue(image.GetDefault32(address), hex),
                                VariantToString(rs.Collect("Units")), VariantToString(rs.Collect("Remark"))});
            }
            // This step stands outside the branches: a skipped, unnamed or hidden row must move on
            // too, or the loop would stay on it.
            rs.MoveNext();
        }
        rs.Close();
        if (!skipped.empty())
            std::fprintf(stderr, "PrParameterTable: rows skipped (address not in the PR area):%s\n",
                         skipped.c_str());
        // An edit still open belongs to the rows that go now.
        m_ParameterList->m_bEditing = 0;
        if (m_ParameterList->m_Edit)
            m_ParameterList->m_Edit->hide();
        // Going through zero rows drops the old items, so no cell of an earlier fill survives.
        m_ParameterList->setRowCount(0);
        m_ParameterList->setRowCount(static_cast<int>(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int col = 0; col < 8; ++col)
                SetCellText(m_ParameterList, static_cast<int>(r), col,
                            rows[r][static_cast<std::size_t>(col)]);
        // Numbers cut short would read as other numbers: value, range and default show whole.
        const QFontMetrics metrics = m_ParameterList->fontMetrics();
        for (int col = COLUMN_VALUE; col <= COLUMN_VALUE + 2; ++col) {
            // The fit starts from the present width, so a refresh can widen a column but does not
            // shrink it.
            int width = m_ParameterList->columnWidth(col);
            for (const auto& row : rows)
                width = std::max(width, metrics.horizontalAdvance(
                                            QString::fromStdString(row[static_cast<std::size_t>(col)])) +
                                            kCellPadding);
            m_ParameterList->setColumnWidth(col, width);
        }
    } catch (const CDbError& e) {
        // The table name is put together again for the message because the one built above is out
        // of scope here.
        ShowDbWarning(GetSafeHwnd(), FormatConnectError(e.Description()),
                      Format(GetLangText(39005), Format(tableFormat, GetLangTableSuffix())));
    }
}

bool CPrParameterManage::PreTranslateKey(const QKeyEvent& key) {
    if (!SwallowEnterKey(key))
        return false;
    m_ParameterList->EndEdit();
    return true;
}

std::string CPrParameterManage::ListedName(unsigned reg) const {
    // Rows are looked up by the odd register of the pair, so 40974 and 40975 both search for
    // "40975"; a table row with an even address would not be found.
    const std::string address = std::to_string(reg | 1u);
    for (int row = 0; row < m_ParameterList->rowCount(); ++row)
        if (CellText(m_ParameterList, row, COLUMN_ADDRESS) == address)
            return CellText(m_ParameterList, row, COLUMN_PAGE_NUMBER) + " " +
                   CellText(m_ParameterList, row, COLUMN_NAME);
    return {};
}

LRESULT CPrParameterManage::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LIST_CELL_EDITED) {
        OnListCellEdited(static_cast<int>(wParam));
        return 0;
    }
    return CPrTabPage::OnUserMessage(msg, wParam, lParam);
}

void CPrParameterManage::OnListCellEdited(int row) {
    unsigned address = 0;
    if (!ReadAddress(CellText(m_ParameterList, row, COLUMN_ADDRESS), &address))
        return;
    CPrParameter& image = m_pOwner->PrParameter();
    // Taken before the cell is restored below, since the refusal message quotes what was typed.
    const std::string typed = CellText(m_ParameterList, row, COLUMN_VALUE);
    const std::optional<int> value = ReadPrListValue(typed);
    int echoed = 0;
    // Text that is no number ends the condition before the write, so the drive is not contacted
    // for it.
    if (value && g_MultiConnect.WriteAddressValue32Bit(
                     REQUEST_PRIORITY_NORMAL, static_cast<unsigned short>(address), *value, echoed)) {
        image.Set32(address, *value);
        // The write is noted from the pair's even register: address 40961 gives 40960 and 2, the
        // two registers of the value.
        m_pOwner->NoteDriveWrite(address & ~1u, 2);
        m_pOwner->PostPrRefresh();
        return;
    }
    // Nothing reached the drive, or it did not take the value: it holds what it held, and so do
    // the image and the list.
    SetCellText(m_ParameterList, row, COLUMN_VALUE,
                FormatPrListValue(image.Get32(address), image.IsHex(address)));
    // The cell has its old text back before either message opens, so the list behind the box
    // matches the image.
    if (!value) {
        ListWarning(m_ParameterList, TEXT_NOT_A_NUMBER, TEXT_NOT_A_NUMBER_CAPTION);
        return;
    }
    const std::string name = CellText(m_ParameterList, row, COLUMN_PAGE_NUMBER) + " " +
                             CellText(m_ParameterList, row, COLUMN_NAME);
    MessageBoxExW(GetSafeHwnd(), Format(GetLangText(TEXT_WRITE_REFUSED), name, typed),
                  GetLangText(TEXT_WRITE_CAPTION), MB_ICONWARNING, GetLangId());
}
