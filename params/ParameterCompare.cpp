/*
 * Compares two sets of drive parameters and lists where they differ. Choosing a source or browsing
 * for a file only prepares a side; the compare button first checks the two choices, then reads the
 * file sides again, then walks the parameter addresses and asks both sides for a value. Drive and
 * default values come from the shared global parameter table, file values from a private table per
 * side. That global table also supplies the names, visibility and number format used for the rows,
 * even when both sides are files.
 */
#include "params/ParameterCompare.h"

#include "app/PageBase.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

using platform::gui::BN_CLICKED;
using platform::gui::CBN_SELCHANGE;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

// Indexed by side: 0 is the upper row of the dialog, 1 the lower. The ids must match those in
// ControlTable.
constexpr int kSourceBox[2] = {1118, 1124};
constexpr int kPathEdit[2] = {1119, 1121};
constexpr int kBrowseButton[2] = {1120, 1122};
constexpr int kCompareButton = 1123;
constexpr int kResultListId = 1017;

// Hex parameters are printed from the unsigned bit pattern, so a stored -1 shows as FFFFFFFF,
// while a decimal parameter shows -1.
std::string ValueText(unsigned address, std::optional<std::int32_t> v) {
    if (!v)
        return COMPARE_UNREAD_TEXT;
    if (g_ParameterTable.IsHex(address))
        return Format("%X", static_cast<std::uint32_t>(*v));
    return std::to_string(*v);
}

} // namespace

ParameterFileContent ParseCompareFile(std::string_view bytes) {
    ParameterFileContent content;
    const std::vector<std::string> lines = SplitTextFileLines(bytes);
    content.entries.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& raw = lines[i];
        if (raw.size() > TEXT_LINE_MAX_BYTES)
            continue;
        // A bad line leaves the content as it was.
        ParseParameterFileLine(AnsiToWide(raw), static_cast<int>(i), content);
    }
    return content;
}

CParameterCompare::CParameterCompare(QWidget* parent)
    : CDialogBase(kDialogId, 471, 288, parent), m_pFileTable1(std::make_unique<CParameterTable>()),
      m_pFileTable2(std::make_unique<CParameterTable>()) {
    // Both tables get their slots once here; later reads only clear the records and fill them
    // again.
    m_pFileTable1->Allocate(PARAMETER_TABLE_SLOTS);
    m_pFileTable2->Allocate(PARAMETER_TABLE_SLOTS);
}

CParameterCompare::~CParameterCompare() = default;

// Captions are left empty here because OnInitDialog sets them from the language texts; only the
// "..." of the browse buttons is fixed.
std::vector<ControlDef> CParameterCompare::ControlTable() {
    return {
        {1360, ControlKind::GroupBox, "", 2, 3, 465, 66},
        {1361, ControlKind::Static, "", 5, 17, 46, 10},
        {1362, ControlKind::Static, "", 4, 37, 47, 10},
        {1118, ControlKind::ComboBox, "", 52, 15, 101, 60},
        {1124, ControlKind::ComboBox, "", 52, 34, 101, 60},
        {1119, ControlKind::Edit, "", 155, 15, 286, 12},
        {1120, ControlKind::PushButton, "...", 443, 13, 17, 15},
        {1121, ControlKind::Edit, "", 155, 34, 286, 12},
        {1122, ControlKind::PushButton, "...", 443, 32, 17, 15},
        {kCompareButton, ControlKind::DefPushButton, "", 419, 50, 41, 15},
        {kResultListId, ControlKind::ListView, "", 1, 75, 466, 208},
    };
}

BOOL CParameterCompare::OnInitDialog() {
    CDialogBase::OnInitDialog();
    setWindowTitle(QString::fromStdString(GetLangText(40541)));
    SetLangTexts(*this, {{1360, 40543}, {1361, 40544}, {1362, 40545}, {kCompareButton, 40548}});

    m_ResultList = Item<QTableWidget>(kResultListId);
    m_ResultList->setColumnCount(5);
    // Text id and width per column, in the order of the column constants. The 0 of the address
    // column is never applied, as the width loop starts at 1 and that column is hidden.
    const std::pair<int, int> columns[] = {
        {40511, 0}, {40532, 100}, {40513, 200}, {40533, 100}, {40534, 100}};
    QStringList headers;
    for (auto [text, width] : columns)
        headers << QString::fromStdString(GetLangText(text));
    m_ResultList->setHorizontalHeaderLabels(headers);
    for (int c = 1; c < 5; ++c)
        m_ResultList->setColumnWidth(c, columns[c].second);
    m_ResultList->setColumnHidden(kAddressColumn, true);
    m_ResultList->verticalHeader()->hide();
    m_ResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ResultList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ResultList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ResultList->setShowGrid(true);

    for (int side = 0; side < 2; ++side) {
        auto* box = Item<QComboBox>(kSourceBox[side]);
        box->clear();
        // The order of these texts must follow the COMPARE_SOURCE_ constants, since Source()
        // returns the bare index of the selected item.
        for (int text : {40536, 40535, 40517})
            box->addItem(QString::fromStdString(GetLangText(text)));
        box->setCurrentIndex(side == 0 ? COMPARE_SOURCE_DRIVE : COMPARE_SOURCE_FILE);
        // A disabled edit keeps the user from typing a path, so it changes only through the browse
        // button.
        Item<QLineEdit>(kPathEdit[side])->setEnabled(false);
        // Called directly so that the file controls match the preset source from the start: hidden
        // for side 0 (drive), shown for side 1 (file).
        OnSelchangeSource(side);
    }
    return TRUE;
}

void CParameterCompare::OnCommand(int id, int code) {
    for (int side = 0; side < 2; ++side) {
        if (id == kSourceBox[side] && code == CBN_SELCHANGE) {
            OnSelchangeSource(side);
            return;
        }
        if (id == kBrowseButton[side] && code == BN_CLICKED) {
            OnBrowseFile(side);
            return;
        }
    }
    if (id == kCompareButton && code == BN_CLICKED) {
        OnCompare();
        return;
    }
    CDialogBase::OnCommand(id, code);
}

int CParameterCompare::Source(int side) const {
    return Item<QComboBox>(kSourceBox[side])->currentIndex();
}

std::string CParameterCompare::FilePath(int side) const {
    return GetDlgItemText(kPathEdit[side]);
}

CParameterTable& CParameterCompare::FileTable(int side) const {
    return side == 0 ? *m_pFileTable1 : *m_pFileTable2;
}

// Only the visibility changes. The path text stays in the hidden edit and is there again when the
// user returns to the file source.
void CParameterCompare::OnSelchangeSource(int side) {
    const bool file = Source(side) == COMPARE_SOURCE_FILE;
    GetDlgItem(kPathEdit[side])->setVisible(file);
    GetDlgItem(kBrowseButton[side])->setVisible(file);
}

void CParameterCompare::OnBrowseFile(int side) {
    platform::FileDialogRequest request;
    request.owner = GetSafeHwnd();
    request.save = false;
    request.title = GetLangText(40538);
    request.filter = PARAMETER_FILE_FILTER;
    const std::string path = ShowFileDialog(request);
    if (path.empty())
        return;
    // The path shows also when the file then cannot be read; the side's table is then empty.
    SetDlgItemText(kPathEdit[side], path);
    ReadSideFile(side, true);
}

// The table is cleared before the file is opened, so every failure return leaves the side without
// values rather than with those of an earlier file.
bool CParameterCompare::ReadSideFile(int side, bool takeHeader) {
    CParameterTable& table = FileTable(side);
    table.ClearRecords();
    const std::string path = FilePath(side);
    std::string bytes;
    if (!ReportTextFileRead(GetSafeHwnd(), path, ReadTextFileBytes(path, bytes)))
        return false;
    ParameterFileContent content = ParseCompareFile(bytes);
    if (content.entries.empty()) {
        // Nothing to compare with: every value of the side would be unread.
        FileReadWarning(GetSafeHwnd(), Format(GetLangText(TEXT_FILE_NO_VALUES), path));
        return false;
    }
    // A compare needs the values only, so OnCompare passes false and the header fields are dropped
    // before the content is applied; browsing passes true and keeps them.
    if (!takeHeader) {
        content.driverCode.reset();
        content.deviceType.reset();
    }
    ApplyParameterFile(content, table);
    return true;
}

int CParameterCompare::CheckSources() {
    const int s1 = Source(0), s2 = Source(1);
    const std::string p1 = FilePath(0), p2 = FilePath(1);
    // Tested first, so a file side without a path gets its own message even when both sides are
    // files with empty paths.
    if ((s1 == COMPARE_SOURCE_FILE && p1.empty()) || (s2 == COMPARE_SOURCE_FILE && p2.empty())) {
        MessageBoxExW(GetSafeHwnd(), GetLangText(39122), GetLangText(39121), MB_ICONWARNING, GetLangId());
        return 0;
    }
    if (s1 != s2)
        return 1;
    // Two file sides pass when their paths differ. Two default sides are refused whatever paths
    // their hidden edits still hold, because both would read the same defaults.
    if (p1 != p2 && s1 != COMPARE_SOURCE_DEFAULT)
        return 1;
    MessageBoxExW(GetSafeHwnd(), GetLangText(39123), GetLangText(39121), MB_ICONWARNING, GetLangId());
    return 0;
}

// Drive and file values count only while their record is marked as known. Defaults come straight
// from the global table and skip that test. A box with no selection (index -1) yields no value.
std::optional<std::int32_t> CParameterCompare::SideValue(int side, unsigned address) const {
    const CParameterRecord* r = nullptr;
    switch (Source(side)) {
    case COMPARE_SOURCE_DRIVE:
        r = g_ParameterTable.RecordOf(address);
        break;
    case COMPARE_SOURCE_FILE:
        r = FileTable(side).RecordOf(address);
        break;
    case COMPARE_SOURCE_DEFAULT:
        return g_ParameterTable.GetDefaultValue(address);
    default:
        return std::nullopt;
    }
    if (!r || !r->ValueKnown)
        return std::nullopt;
    return r->Value.Get();
}

void CParameterCompare::OnCompare() {
    if (!CheckSources())
        return;
    // Cleared only after the check has passed: refused sources leave the previous result on
    // screen, while a file that fails to read leaves an empty list.
    m_ResultList->setRowCount(0);

    // A file side is read afresh: the file as it is now, nothing of an earlier one. A file that
    // cannot be read (or holds no values) has been named; nothing is compared with it.
    for (int side = 0; side < 2; ++side)
        if (Source(side) == COMPARE_SOURCE_FILE && !ReadSideFile(side, false))
            return;

    // A parameter is addressed by the odd register of its pair, hence the step of 2: 1 is Pr0.00,
    // 3 is Pr0.01, 129 is Pr1.00.
    for (unsigned a = 1; a <= PARAMETER_FILE_LAST; a += 2) {
        const std::optional<std::int32_t> x = SideValue(0, a), y = SideValue(1, a);
        // 5 against 5 is skipped; 5 against 6, 5 against unread, and unread against unread all go
        // on to the name and visibility test.
        if (x && y && *x == *y)
            continue;
        if (g_ParameterTable.GetName(a).empty() || !g_ParameterTable.IsVisible(a))
            continue;
        AppendRow(a, x, y);
    }
}

void CParameterCompare::AppendRow(unsigned address, std::optional<std::int32_t> x,
                                  std::optional<std::int32_t> y) {
    const int row = m_ResultList->rowCount();
    m_ResultList->insertRow(row);
    // The cells must stand in the order of the column constants. The table widget takes ownership
    // of the items, and setRowCount(0) in the next compare deletes them.
    const std::string cells[] = {std::to_string(address), g_ParameterTable.GetPageNumber(address),
                                 g_ParameterTable.GetName(address), ValueText(address, x),
                                 ValueText(address, y)};
    for (int c = 0; c < 5; ++c)
        m_ResultList->setItem(row, c, new QTableWidgetItem(QString::fromStdString(cells[c])));
}
