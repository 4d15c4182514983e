/*
 * Turns clicks on the parameter table into edits and hands each accepted value to the page. A
 * second click on the selected value cell opens either the in-place edit, which ends through
 * eventFilter and OnEndLabelEdit, or the I/O function editor, whose choice comes back through
 * OnMessage. Both ways write the cell first and then raise WM_PARAM_EDITED. They share the lock
 * flag and the rows generation, which ClearRows raises so that messages about earlier rows can be
 * told apart.
 */
#include "brellix/ListCtrlExt.h"

#include "brellix/FieldRules.h"
#include "brellix/Globals.h"
#include "brellix/ParameterValues.h"
#include "core/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace brellix {

// The green row of the last selecting click; every other row black on the list's background.
class CListCtrlExt::CustomDraw : public QStyledItemDelegate {
public:
    explicit CustomDraw(CListCtrlExt* list) : QStyledItemDelegate(list), m_list(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call comes first because it fills the option from the index; colours set before
        // it could be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() == m_list->m_nHotRow) {
            option->backgroundBrush = QColor(0, 250, 128);
            // The clicked row is normally the selected one too, and a selected row is painted with
            // Highlight instead of the background brush, so both get the green.
            option->palette.setColor(QPalette::Highlight, QColor(0, 250, 128));
            option->palette.setColor(QPalette::HighlightedText, Qt::black);
        }
        option->palette.setColor(QPalette::Text, Qt::black);
    }

private:
    CListCtrlExt* m_list;
};

CListCtrlExt::CListCtrlExt(QWidget* parent) : QTableWidget(parent) {
    platform::gui::RegisterWindow(this, this);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    verticalHeader()->hide();
    // Rows as high as their text needs, so that a page shows many of them.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setItemDelegate(new CustomDraw(this));
    // The I/O function editor: created once, hidden, over the list.
    m_IoSettings.setParent(viewport(), Qt::Widget);
    m_IoSettings.Create(nullptr);
    m_IoSettings.m_hNotify = platform::gui::HwndOf(this);
    m_IoSettings.hide();
}

CListCtrlExt::~CListCtrlExt() {
    platform::gui::UnregisterWindow(this);
    if (m_Edit)
        m_Edit->removeEventFilter(this);
    // The editor is a member, not a heap child, so it is detached from the viewport and its
    // lifetime stays with this object.
    m_IoSettings.setParent(nullptr);
}

// Walks up the parents to the nearest registered window, so plain container widgets in between are
// skipped; null when there is none.
HWND CListCtrlExt::Page() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (platform::gui::WindowOf(platform::gui::HwndOf(w)))
            return platform::gui::HwndOf(w);
    return nullptr;
}

std::string CListCtrlExt::CellText(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text().toStdString() : std::string();
}

// Positions outside the table are ignored; a cell without an item gets a new one, which the table
// then owns.
void CListCtrlExt::SetCellText(int row, int column, const std::string& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    if (QTableWidgetItem* it = item(row, column))
        it->setText(QString::fromStdString(text));
    else
        setItem(row, column, new QTableWidgetItem(QString::fromStdString(text)));
}

void CListCtrlExt::SetLocked(bool locked) {
    m_bLocked = locked;
    if (locked) {
        // Ending without a text discards what was typed: the cell keeps its value and the page is
        // told nothing.
        OnEndLabelEdit(std::nullopt);
        m_IoSettings.hide();
    }
}

void CListCtrlExt::mousePressEvent(QMouseEvent* e) {
    OnLButtonDown(e);
}

void CListCtrlExt::OnLButtonDown(QMouseEvent* e) {
    // Every click on the list hides the I/O function editor.
    m_IoSettings.hide();
    const QModelIndex hit = indexAt(e->position().toPoint());
    if (e->button() != Qt::LeftButton || !hit.isValid()) {
        if (e->button() == Qt::LeftButton && !m_Edit)
            m_bCellSelected = false;
        QTableWidget::mousePressEvent(e);
        viewport()->update();
        return;
    }
    QTableWidget::mousePressEvent(e);
    const int row = hit.row(), col = hit.column();
    // Compares with the cell of the previous click, so this must run before m_nRow and m_nCol are
    // updated below: clicks on (4,3) and (5,3) only select, a further one on (5,3) edits.
    if (m_bCellSelected && row == m_nRow && col == m_nCol && col == kValueColumn) {
        if (m_bLocked)
            return;
        if (IsIoFunctionParameter(g_ZelDriverCode, CellRegister(CellText(row, kAddressColumn))))
            OpenIoSettings(row);
        else
            OnBeginLabelEdit(row);
        return;
    }
    m_nRow = m_nHotRow = row;
    m_nCol = col;
    m_bCellSelected = true;
    viewport()->update();
}

void CListCtrlExt::OpenIoSettings(int row) {
    if (row < 0 || row >= rowCount())
        return;
    m_IoSettings.m_nRow = row;
    m_IoSettings.m_nAddress = CellRegister(CellText(row, kAddressColumn));
    m_IoSettings.SetParameterName(CellText(row, kNameColumn));
    // Scrolling the list moves what its viewport holds: the editor takes its place again.
    m_IoSettings.move(100, 25);
    m_IoSettings.show();
    m_IoSettings.raise();
    // A row without a value (not read, or not held by its file) opens with none.
    const std::string value = CellText(row, kValueColumn);
    // Comes after SetParameterName, since SetValue selects its function in the list which that
    // call filled.
    m_IoSettings.SetValue(value.empty() ? std::nullopt : std::optional<std::int32_t>(CellNumber(value)));
}

void CListCtrlExt::OnBeginLabelEdit(int row) {
    if (m_Edit)
        OnEndLabelEdit(m_Edit->text().toStdString());
    // Tested after the earlier edit has ended, because that can reset m_nCol to -1 when the cursor
    // is outside the list.
    if (m_nCol != kValueColumn || row < 0 || row >= rowCount())
        return;
    m_nEditRow = row;
    m_Edit =
        CItemEdit::Open(this, row, kValueColumn, QString::fromStdString(CellText(row, kValueColumn)), this);
}

bool CListCtrlExt::eventFilter(QObject* watched, QEvent* e) {
    if (!m_Edit || watched != m_Edit)
        return QTableWidget::eventFilter(watched, e);
    bool eaten = false;
    switch (CItemEdit::EndOf(e, eaten)) {
    case CItemEdit::End::Keep:
        OnEndLabelEdit(m_Edit->text().toStdString());
        break;
    case CItemEdit::End::Cancel:
        OnEndLabelEdit(std::nullopt);
        break;
    case CItemEdit::End::None:
        break;
    }
    return eaten || QTableWidget::eventFilter(watched, e);
}

void CListCtrlExt::OnEndLabelEdit(std::optional<std::string> text) {
    if (m_Edit) {
        CItemEdit* edit = m_Edit;
        // Cleared before Close, so that an event raised by the closing finds no edit and cannot
        // end it twice.
        m_Edit = nullptr;
        edit->Close(this, this);
        const int row = m_nEditRow;
        m_nEditRow = -1;
        // A row that is gone (the list was refilled meanwhile) takes nothing.
        if (text && row >= 0 && row < rowCount()) {
            // A whole number within the row's range, or nothing: "12ab" is no 12.
            const FieldSpec field = ParameterRowField(CellText(row, kRangeColumn));
            // With the range "0~100", a typed "250" is out of range: the cell keeps its old text,
            // and the message names the parameter.
            const FieldValue value = ReadField(*text, field);
            if (value.Taken()) {
                SetCellText(row, kValueColumn, *text);
                // Marks the row until the posted message is handled; only the latest such row is
                // remembered.
                m_nPostedEditRow = row;
                PostMessage(Page(), WM_PARAM_EDITED, EditedParam(row), kValueColumn);
            } else {
                MessageBoxExW(platform::gui::HwndOf(this),
                              FieldRefusal(CellText(row, kNameColumn), field, value.outcome),
                              GetLangText(FieldRefusalCaption(value.outcome)), MB_ICONEXCLAMATION,
                              GetLangId());
            }
        }
    }
    // With the cursor off the list the selection is dropped, so the next click on that cell
    // selects it again instead of editing. This also runs when no edit was open.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_nRow = m_nCol = -1;
        m_bCellSelected = false;
    }
}

int CListCtrlExt::TakePostedEdit() {
    const int row = m_nPostedEditRow;
    m_nPostedEditRow = -1;
    return row;
}

void CListCtrlExt::ClearRows() {
    // EditedParam carries this number: a message built at generation 5 no longer matches once the
    // list is at 6.
    ++m_nGeneration;
    m_nPostedEditRow = -1;
    setRowCount(0);
}

LRESULT CListCtrlExt::OnIoValueChosen(WPARAM wParam, LPARAM lParam) {
    // Undoes the packing of CIOSettings::OnOK: 0x00050203 is row 5, register address 0x0203.
    const int row = static_cast<int>((wParam >> 16) & 0xFFFF);
    const std::uint16_t address = static_cast<std::uint16_t>(wParam & 0xFFFF);
    // The row must still be the parameter the editor was opened for: a refill of the list in
    // between drops the choice.
    if (row >= rowCount() || CellRegister(CellText(row, kAddressColumn)) != address || m_bLocked)
        return 0;
    // The editor's value is the unsigned 16 bits, written in decimal: 8001 hexadecimal becomes
    // "32769".
    SetCellText(row, kValueColumn, std::to_string(static_cast<std::int32_t>(lParam)));
    // Sent rather than posted, so this path sets no posted-edit marker.
    SendMessage(Page(), WM_PARAM_EDITED, EditedParam(row), kValueColumn);
    return 0;
}

LRESULT CListCtrlExt::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_IO_VALUE_CHOSEN)
        return OnIoValueChosen(wParam, lParam);
    return 0;
}

} // namespace brellix
