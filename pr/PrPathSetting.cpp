/*
 * Edits the PR paths as a table of text, one row per path, between loading from the image and
 * storing back into it. FillRows writes the cells, a line edit or the mode editor changes them in
 * place, Validate checks the texts, and Store parses them into the image; the drive is not written
 * here. At most one line edit and one mode editor exist, each created on first use and then
 * reused. An open editor holds text the table does not have yet, so code that reads the rows for
 * checking or storing ends both editors first. Store skips cells that do not parse, which is why
 * Validate belongs before it.
 */
#include "pr/PrPathSetting.h"

#include "app/PageBase.h"
#include "app/lists/ListSupport.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "pr/PrParameter.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>

using platform::gui::BST_CHECKED;
using platform::gui::BST_UNCHECKED;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int COLUMN_MODE = 1;
constexpr int COLUMN_BYTE = 7;
constexpr int TEXT_OUT_OF_RANGE = 39130;
constexpr int TEXT_NOT_A_NUMBER = 39141;
constexpr int TEXT_NOT_A_NUMBER_CAPTION = 39128;

std::string Decimal(int value) {
    return std::to_string(value);
}

std::string ByteText(int value) {
    char text[16];
    // Two digits are the least, not the most: 5 gives 0x05 and 300 gives 0x12C. A negative value
    // prints as eight digits, which still fits the buffer.
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}

} // namespace

// Takes the mode word as decimal text, the form GetModeText and FillRows supply, and puts its
// display form into the mode cell. The inner call is the overload that takes a number, not a
// recursion.
void FormatPrModeWord(QTableWidget* list, int row, const std::string& text) {
    SetCellText(list, row, COLUMN_MODE, FormatPrModeWord(ReadDecimalPrefix(text)));
}

// ---- Mode editor ------------------------------------------------------------------------------

CPrPathMode::CPrPathMode() : CDialogBase(kDialogId, 220, 66) {}

std::vector<ControlDef> CPrPathMode::ControlTable() {
    return {
        {1390, ControlKind::GroupBox, "", 2, 1, 216, 63},
        {1396, ControlKind::Static, "", 8, 14, 40, 10},
        {IDC_PATH_NUMBER, ControlKind::Static, "", 50, 14, 20, 10},
        {1397, ControlKind::Static, "", 76, 14, 40, 10},
        {IDC_TYPE, ControlKind::ComboBox, "", 118, 12, 94, 100},
        {1398, ControlKind::Static, "", 8, 31, 44, 10},
        {IDC_COMMAND, ControlKind::ComboBox, "", 54, 29, 68, 100},
        {IDC_INTERRUPT, ControlKind::CheckBox, "", 126, 31, 86, 10},
        {IDC_JUMP, ControlKind::CheckBox, "", 8, 48, 44, 10},
        {IDC_TARGET, ControlKind::ComboBox, "", 54, 46, 68, 100},
        {IDC_OVERLAP, ControlKind::CheckBox, "", 126, 48, 86, 10},
    };
}

BOOL CPrPathMode::OnInitDialog() {
    const std::pair<int, int> texts[] = {{1390, 44105},       {1396, 44065},     {1397, 44106},
                                         {1398, 44107},       {IDC_JUMP, 44108}, {IDC_INTERRUPT, 44109},
                                         {IDC_OVERLAP, 44110}};
    for (auto [id, text] : texts)
        SetDlgItemText(id, GetLangText(text));
    // The position of an entry is the field value it stands for, because SetModeWord and
    // GetModeText exchange bare indexes with the combos. Reordering entries would change the
    // stored mode words.
    auto fill = [this](int id, const std::vector<std::string>& entries) {
        auto* combo = Item<QComboBox>(id);
        for (const std::string& e : entries)
            combo->addItem(QString::fromStdString(e));
        combo->setCurrentIndex(0);
    };
    fill(IDC_TYPE, {GetLangText(44056), GetLangText(44057), GetLangText(44058), GetLangText(44059)});
    fill(IDC_COMMAND, {GetLangText(44060), GetLangText(44061), GetLangText(44062), GetLangText(44063)});
    std::vector<std::string> targets;
    // Sixteen entries, so that index n selects path n from 0 to 15.
    for (int n = 0; n <= 15; ++n)
        targets.push_back(Format(GetLangText(44064), n));
    fill(IDC_TARGET, targets);
    return TRUE;
}

void CPrPathMode::OnCommand(int id, int code) {
    if (id == IDC_JUMP && code == platform::gui::BN_CLICKED)
        OnJumpClicked();
    else
        CDialogBase::OnCommand(id, code);
}

void CPrPathMode::OnCancel() {
    // With -1 here a later EndModeEdit finds no row to write to, so the changes made in the editor
    // are dropped.
    m_PathNumber = -1;
    hide();
}

bool CPrPathMode::PreTranslateKey(const QKeyEvent& key) {
    if (key.type() == QEvent::KeyPress && key.key() == Qt::Key_Escape) {
        OnCancel();
        return true;
    }
    return false;
}

// The number is more than a label: EndModeEdit uses it as the table row that receives the result,
// and -1 means that no edit is open.
void CPrPathMode::SetPathNumber(int n) {
    m_PathNumber = n;
    SetDlgItemText(IDC_PATH_NUMBER, std::to_string(n));
}

void CPrPathMode::SetModeWord(const std::string& hexText) {
    // Takes hexadecimal digits, whereas GetModeText returns decimal, so the two texts cannot be
    // swapped. The mask keeps the low 16 bits.
    const int word = HexToInt(hexText) & 0xFFFF;
    // The whole word is kept because GetModeText needs it again, both for a command the combo
    // cannot show and as the base for joining the fields.
    m_Mode = static_cast<std::uint16_t>(word);
    const PrModeFields f = SplitPrModeWord(word);
    Item<QComboBox>(IDC_TYPE)->setCurrentIndex(f.type);
    CheckDlgButton(IDC_INTERRUPT, f.interrupt ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_OVERLAP, f.overlap ? BST_CHECKED : BST_UNCHECKED);
    Item<QComboBox>(IDC_COMMAND)->setCurrentIndex(f.command);
    Item<QComboBox>(IDC_TARGET)->setCurrentIndex(f.target);
    CheckDlgButton(IDC_JUMP, f.jump ? BST_CHECKED : BST_UNCHECKED);
    // Brings the target and overlap controls in line with the jump box that was just set.
    OnJumpClicked();
}

std::string CPrPathMode::GetModeText() const {
    PrModeFields f;
    f.type = Item<QComboBox>(IDC_TYPE)->currentIndex();
    f.interrupt = IsDlgButtonChecked(IDC_INTERRUPT) == BST_CHECKED;
    f.overlap = IsDlgButtonChecked(IDC_OVERLAP) == BST_CHECKED;
    f.command = Item<QComboBox>(IDC_COMMAND)->currentIndex();
    // The combo has four entries, 0 to 3. A command value beyond them leaves nothing selected,
    // index -1, and the bits of the loaded word are used instead.
    if (f.command < 0)
        f.command = (m_Mode & PR_MODE_COMMAND_MASK) >> PR_MODE_COMMAND_SHIFT;
    f.target = Item<QComboBox>(IDC_TARGET)->currentIndex();
    f.jump = IsDlgButtonChecked(IDC_JUMP) == BST_CHECKED;
    return std::to_string(JoinPrModeWord(f, m_Mode));
}

// Disabling the two controls does not clear them, so switching jump off and on again brings back
// the same target and overlap.
void CPrPathMode::OnJumpClicked() {
    const bool jump = IsDlgButtonChecked(IDC_JUMP) == BST_CHECKED;
    EnableDlgItem(IDC_TARGET, jump);
    EnableDlgItem(IDC_OVERLAP, jump);
}

// ---- Path list --------------------------------------------------------------------------------

CPrPathEditListCtrl::CPrPathEditListCtrl(QWidget* parent) : QTableWidget(parent) {
    // The list opens its own editors; the view's editing stays off.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
}

// Placement for the mode editor. With a viewport bottom of 399, a cell at top 300 fails the test
// (450 is beyond 399) and the editor goes to 239; in a very low viewport it stops at 0.
QRect CPrPathEditListCtrl::EditorRect(int row, int column) const {
    QRect rect = visualRect(model()->index(row, column));
    // Near the bottom the editor moves up so that it stays inside the list.
    if (rect.top() + 150 > viewport()->rect().bottom())
        rect.moveTop(std::max(0, viewport()->rect().bottom() - 160));
    return rect;
}

void CPrPathEditListCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableWidget::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const QModelIndex hit = indexAt(e->position().toPoint());
    if (hit.isValid())
        EditCell(hit.row(), hit.column());
}

void CPrPathEditListCtrl::EditCell(int row, int column) {
    // Column 0 holds the path number, which equals the row and is not editable.
    if (!IsRow(row) || column <= 0 || column >= columnCount())
        return;
    // An edit still open elsewhere is taken first; one the table refuses stays where it is.
    if (!EndEdit())
        return;
    // Set after EndEdit on purpose: EndEdit stores the open text at the old row and column, and
    // changing these earlier would put it into the newly chosen cell.
    m_EditRow = row;
    m_EditColumn = column;
    if (column == COLUMN_MODE) {
        if (!m_ModeEditor) {
            m_ModeEditor = new CPrPathMode;
            // The viewport becomes the parent, so the editor is positioned in the same coordinates
            // as the cells and is deleted together with the list.
            m_ModeEditor->setParent(viewport(), Qt::Widget);
            m_ModeEditor->Create(nullptr);
            m_ModeEditor->setAutoFillBackground(true);
        }
        m_ModeEditor->SetPathNumber(ReadDecimalPrefix(CellText(this, row, 0)));
        const std::string mode = CellText(this, row, COLUMN_MODE);
        // Keeps the digits before the H. A cell without one, such as the plain "0" that OnDelete
        // writes, is taken whole because substr then runs to the end.
        m_ModeEditor->SetModeWord(mode.substr(0, mode.find('H')));
        const QRect rect = EditorRect(row, column);
        m_ModeEditor->move(rect.topLeft());
        m_ModeEditor->show();
        m_ModeEditor->raise();
        return;
    }
    if (!m_Edit) {
        m_Edit = new QLineEdit(viewport());
        m_Edit->setObjectName(QStringLiteral("ctl%1").arg(kEditId));
        m_Edit->setAlignment(Qt::AlignCenter);
    }
    m_Edit->setText(QString::fromStdString(CellText(this, row, column)));
    m_Edit->setGeometry(visualRect(model()->index(row, column)));
    m_Edit->show();
    m_Edit->setFocus(Qt::OtherFocusReason);
    m_Edit->end(false);
    // This flag covers the line edit alone; the mode editor shows that it is open by its path
    // number.
    m_bEditing = 1;
}

void CPrPathEditListCtrl::mousePressEvent(QMouseEvent* e) {
    const QModelIndex hit = indexAt(e->position().toPoint());
    // Remembered for the popup commands, which act on the row under the pointer rather than on the
    // selected one; -1 stands for empty space.
    m_HitRow = hit.isValid() ? hit.row() : -1;
    if (e->button() == Qt::LeftButton) {
        // The first press of a double-click also comes through here, so an open mode editor is
        // written back to its row before EditCell points it at another.
        EndModeEdit();
        EndEdit();
    } else if (e->button() == Qt::RightButton) {
        viewport()->update();
        switch (TrackListPopup(this, e->globalPosition().toPoint())) {
        case ID_LIST_COPY:
            OnCopy();
            break;
        case ID_LIST_PASTE:
            OnPaste();
            break;
        case ID_LIST_DELETE:
            OnDelete();
            break;
        default:
            break;
        }
    }
    QTableWidget::mousePressEvent(e);
}

// Accepts the mode editor's settings, unlike CancelEdits. Calling it with nothing open changes no
// cell, so callers need not ask first.
void CPrPathEditListCtrl::EndModeEdit() {
    if (!m_ModeEditor)
        return;
    m_ModeEditor->hide();
    const int row = m_ModeEditor->m_PathNumber;
    // The row is checked again because the table may have fewer rows than when the editor was
    // opened.
    if (row >= 0 && IsRow(row))
        FormatPrModeWord(this, row, m_ModeEditor->GetModeText());
    m_ModeEditor->m_PathNumber = -1;
}

// Returns true when no edit is left open, including when there was none. False means the text was
// refused and the editor stays, so a caller about to leave or open another cell has to stop.
bool CPrPathEditListCtrl::EndEdit() {
    if (!m_bEditing || !m_Edit)
        return true;
    const std::string text = m_Edit->text().toStdString();
    // This tests for a number only; whether it lies in range is left to Validate. If the row no
    // longer exists the test is skipped and the text is dropped below.
    if (IsRow(m_EditRow) && !IsPrPathCellNumber(m_EditColumn, text)) {
        const PrPathFault fault{m_EditRow, m_EditColumn, PrPathFault::Kind::NotANumber};
        MessageBoxExW(platform::gui::HwndOf(this),
                      PrPathFaultText(fault, GetLangText(TEXT_OUT_OF_RANGE), GetLangText(TEXT_NOT_A_NUMBER)),
                      GetLangText(TEXT_NOT_A_NUMBER_CAPTION), MB_ICONWARNING, GetLangId());
        // m_bEditing is still 1 here, so the next EndEdit tests the corrected text again. Focus is
        // set once more because the message box took it.
        m_Edit->show();
        m_Edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_bEditing = 0;
    if (IsRow(m_EditRow))
        SetCellText(this, m_EditRow, m_EditColumn, text);
    m_Edit->hide();
    return true;
}

void CPrPathEditListCtrl::CancelEdits() {
    if (m_Edit)
        m_Edit->hide();
    m_bEditing = 0;
    if (m_ModeEditor) {
        m_ModeEditor->hide();
        m_ModeEditor->m_PathNumber = -1;
    }
}

void CPrPathEditListCtrl::OnCopy() {
    // Only the row number is kept, not the cells: a paste takes what that row contains at that
    // moment. Copying on empty space forgets the earlier choice.
    m_CopiedRow = IsRow(m_HitRow) ? m_HitRow : -1;
}

void CPrPathEditListCtrl::OnPaste() {
    // Rows may have been refilled since the copy: both rows must be rows of the table now.
    if (!IsRow(m_CopiedRow) || !IsRow(m_HitRow))
        return;
    // Starts at 1 so that the target row keeps its own path number.
    for (int c = 1; c < columnCount(); ++c)
        SetCellText(this, m_HitRow, c, CellText(this, m_CopiedRow, c));
}

void CPrPathEditListCtrl::OnDelete() {
    if (!IsRow(m_HitRow))
        return;
    // Empties the path without removing the row, so the numbers of the paths below do not shift.
    for (int c = 1; c < columnCount(); ++c)
        SetCellText(this, m_HitRow, c, "0");
}

// ---- Page -------------------------------------------------------------------------------------

CPrPathSetting::CPrPathSetting(CPrPageHost& host) : CPrTabPage(host, kDialogId, 418, 228) {}

std::vector<ControlDef> CPrPathSetting::ControlTable() {
    ControlDef list{IDC_LIST, ControlKind::Custom, "", 0, 0, 418, 160};
    list.make = [this](QWidget* parent) {
        m_PathList = new CPrPathEditListCtrl(parent);
        return m_PathList;
    };
    return {
        list,
        {1500, ControlKind::Static, "", 2, 164, 58, 62},
        {1501, ControlKind::Static, "", 62, 164, 80, 62},
        {1502, ControlKind::Static, "", 144, 164, 90, 62},
        {1503, ControlKind::Static, "", 236, 164, 92, 62},
        {1504, ControlKind::Static, "", 330, 164, 86, 62},
    };
}

BOOL CPrPathSetting::OnInitDialog() {
    const std::pair<int, std::vector<int>> legend[] = {
        {1500, {44150}},
        {1501, {44151, 44152, 44153}},
        {1502, {44155, 44156, 44157, 44158, 44159}},
        {1503, {44160, 44161, 44162, 44163, 44164}},
        {1504, {44166, 44167, 44168, 44169}},
    };
    for (const auto& [id, texts] : legend) {
        std::string text;
        for (int t : texts)
            text += (text.empty() ? "" : "\n") + GetLangText(t);
        SetDlgItemText(id, text);
        if (auto* label = Item<QLabel>(id)) {
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
        }
    }
    // One entry per table column in the order FillRows writes them, so the list has to stay as
    // long as PR_PATH_COLUMNS.
    const std::pair<std::string, int> columns[] = {
        {GetLangText(44065), 60},
        {GetLangText(44066), 200},
        {GetLangText(44067) + "(P)", 70},
        {GetLangText(44068) + "(rpm)", 90},
        {GetLangText(44069) + "(ms/Krpm)", 110},
        {GetLangText(44070) + "(ms/Krpm)", 110},
        {GetLangText(44071) + "(ms)", 100},
        {GetLangText(44012), 60},
    };
    m_PathList->setColumnCount(PR_PATH_COLUMNS);
    int c = 0;
    for (const auto& [text, width] : columns) {
        m_PathList->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromStdString(text)));
        // The widths of the table, or what the heading needs when it is wider.
        m_PathList->setColumnWidth(c, std::max(width, m_PathList->horizontalHeader()->sectionSizeHint(c)));
        ++c;
    }
    m_PathList->setShowGrid(true);
    return TRUE;
}

bool CPrPathSetting::PreTranslateKey(const QKeyEvent& key) {
    // Enter ends an open edit of the table; it never ends the page.
    if (!SwallowEnterKey(key))
        return false;
    m_PathList->EndModeEdit();
    m_PathList->EndEdit();
    return true;
}

// Rebuilds the table with count rows, from the image or filled with zeros. Text in the table that
// was not stored is lost.
void CPrPathSetting::FillRows(int count, bool fromImage) {
    // Cancelled rather than ended: ending an edit after the refill could write old text into a new
    // row.
    m_PathList->CancelEdits();
    m_PathList->setRowCount(0);
    m_PathList->setRowCount(count);
    const CPrParameter& image = m_pOwner->PrParameter();
    for (int i = 0; i < count; ++i) {
        SetCellText(m_PathList, i, 0, Decimal(i));
        FormatPrModeWord(m_PathList, i,
                         fromImage ? Decimal(image.Get32(PrPathRegister(i, PR_PATH_MODE))) : "0");
        // The constants from PR_PATH_POSITION to PR_PATH_DELAY serve both as column index and as
        // selector of the register, so their values have to match the table's columns.
        for (int v = PR_PATH_POSITION; v <= PR_PATH_DELAY; ++v)
            SetCellText(m_PathList, i, v, fromImage ? Decimal(image.Get32(PrPathRegister(i, v))) : "0");
        SetCellText(m_PathList, i, COLUMN_BYTE, ByteText(fromImage ? image.Get32(PrPathByteRegister(i)) : 0));
    }
}

void CPrPathSetting::Refresh() {
    FillRows(PrPathRowCount(m_pOwner->PrParameter().Get32(REG_PR_PATH_COUNT)), true);
}

// Puts zeros into the table alone; the image keeps its paths until Store is called.
void CPrPathSetting::NewPaths() {
    FillRows(PrPathRowCount(m_pOwner->PrParameter().Get32(REG_PR_PATH_COUNT), PR_MAX_PATHS), false);
}

std::vector<PrPathRowText> CPrPathSetting::Rows() const {
    // Rows beyond PR_MAX_PATHS are left out, so neither Validate nor Store sees them.
    std::vector<PrPathRowText> rows(static_cast<std::size_t>(std::min(m_PathList->rowCount(), PR_MAX_PATHS)));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < PR_PATH_COLUMNS; ++c)
            rows[r][static_cast<std::size_t>(c)] = CellText(m_PathList, static_cast<int>(r), c);
    return rows;
}

bool CPrPathSetting::CanLeave() {
    // The mode editor goes first since it cannot refuse; the result then depends on the line edit
    // alone.
    m_PathList->EndModeEdit();
    return m_PathList->EndEdit();
}

bool CPrPathSetting::Validate() {
    if (!CanLeave())
        return false;
    const std::optional<PrPathFault> fault = ValidatePrPathRows(Rows());
    if (!fault)
        return true;
    const bool range = fault->kind == PrPathFault::Kind::OutOfRange;
    // Moves the selection to the reported cell before the message opens, so the user sees which
    // one is meant.
    m_PathList->setCurrentCell(fault->row, fault->column);
    MessageBoxExW(GetSafeHwnd(),
                  PrPathFaultText(*fault, GetLangText(TEXT_OUT_OF_RANGE), GetLangText(TEXT_NOT_A_NUMBER)),
                  GetLangText(range ? TEXT_OUT_OF_RANGE : TEXT_NOT_A_NUMBER_CAPTION), MB_ICONWARNING,
                  GetLangId());
    return false;
}

// Writes the listed rows into the image, replacing both words of each pair. Paths without a row
// keep their registers, and the path count is not changed.
void CPrPathSetting::Store() {
    m_PathList->EndModeEdit();
    // The result is not looked at: if the text is refused, the cell still has its former content
    // and that is what gets stored.
    m_PathList->EndEdit();
    CPrParameter& image = m_pOwner->PrParameter();
    const std::vector<PrPathRowText> rows = Rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int path = static_cast<int>(r);
        const PrPathRowValues v = ReadPrPathRow(rows[r]);
        // A cell that gave no number leaves its register pair as it was instead of setting it to
        // 0.
        if (v.mode)
            image.Set32(PrPathRegister(path, PR_PATH_MODE), *v.mode);
        // The values start at index 0 for the position column, hence the subtraction.
        for (int k = PR_PATH_POSITION; k <= PR_PATH_DELAY; ++k)
            if (const std::optional<int>& value = v.values[static_cast<std::size_t>(k - PR_PATH_POSITION)])
                image.Set32(PrPathRegister(path, k), *value);
        if (v.byte)
            image.Set32(PrPathByteRegister(path), *v.byte);
    }
}
