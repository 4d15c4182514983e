/*
 * Runs the click, edit, check and post cycle of a table whose rows stand for entries of a
 * CParameterTable. A press either selects a cell or, when that cell is already selected, goes
 * through OnSecondClick to BeginLabelEdit, which opens the editor. The editor's events come back
 * through eventFilter, and EndLabelEdit checks the text with the derived class's CheckEntry before
 * the cell changes. Selection (m_nRow, m_nColumn), highlight (m_nHighlightRow) and edit row
 * (m_nEditRow) are kept apart, because each can change without the others. Painting looks the
 * entry up again for each cell, so colours follow the table at the next repaint.
 */
#include "app/lists/ValueListCtrl.h"

#include "app/lists/ListSupport.h"
#include "core/AppMessages.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/ParameterTable.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <cstdint>

// Colours every cell as the list's entries ask (the list's custom drawing).
class CValueListCtrl::Colours : public QStyledItemDelegate {
public:
    // The list is also the delegate's parent, so Qt deletes the delegate with it and m_list needs
    // no clean-up.
    explicit Colours(CValueListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call fills the option from the model and must come first, or it would overwrite
        // the colours set after it.
        QStyledItemDelegate::initStyleOption(option, index);
        m_list->PaintColours(option, index.row());
    }

private:
    CValueListCtrl* m_list;
};

CValueListCtrl::CValueListCtrl(QWidget* parent, int addressColumn, int valueColumn, COLORREF readOnlyColour)
    : QTableWidget(parent), m_addressColumn(addressColumn), m_valueColumn(valueColumn),
      m_readOnlyColour(readOnlyColour) {
    // The list opens its own editor; the view's editing stays off.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    // Tooltip events of the column titles go to the header's viewport, not to the list's, so
    // viewportEvent does not see them.
    horizontalHeader()->viewport()->installEventFilter(this);
    setItemDelegate(new Colours(this));
}

CValueListCtrl::~CValueListCtrl() {
    // The base destructors run after this class's members are gone, so the filters are taken off
    // while eventFilter can still use them.
    horizontalHeader()->viewport()->removeEventFilter(this);
    if (m_Edit)
        m_Edit->removeEventFilter(this);
}

unsigned CValueListCtrl::AddressOfRow(int row) {
    m_strAddress = CellText(this, row, m_addressColumn);
    // Addresses are kept to 16 bits: a number of 65537 would wrap to 1. Painting comes through
    // here too, so m_strAddress changes with each cell drawn and does not stay with the clicked
    // row.
    return static_cast<std::uint16_t>(ReadDecimalPrefix(m_strAddress));
}

void CValueListCtrl::mousePressEvent(QMouseEvent* e) {
    const QModelIndex hit = indexAt(e->position().toPoint());
    if (e->button() == Qt::RightButton) {
        m_nHighlightRow = hit.isValid() ? hit.row() : -1;
        viewport()->update();
        QTableWidget::mousePressEvent(e);
        return;
    }
    if (e->button() != Qt::LeftButton) {
        QTableWidget::mousePressEvent(e);
        return;
    }
    if (!hit.isValid()) {
        // The row and column are kept, but with the flag at 0 the next click on that same cell
        // counts as a first click again. While an editor is open the flag stays as it is.
        if (!m_Edit)
            m_bCellSelected = 0;
        QTableWidget::mousePressEvent(e);
        viewport()->update();
        return;
    }
    QTableWidget::mousePressEvent(e);
    // A click on row 2, column 3 selects it and another click there is the second one; a click on
    // row 2, column 4 in between starts over with that cell.
    if (m_bCellSelected == 1 && hit.row() == m_nRow && hit.column() == m_nColumn) {
        OnSecondClick(hit.row());
        return;
    }
    m_nRow = m_nHighlightRow = hit.row();
    m_nColumn = hit.column();
    m_bCellSelected = 1;
    viewport()->update();
}

void CValueListCtrl::OnSecondClick(int row) {
    const unsigned address = AddressOfRow(row);
    // The lock is tested before the table, so a locked list gives its warning even when there is
    // no table yet.
    if (IsLocked()) {
        ListWarning(this, 39140, 0);
        return;
    }
    const CParameterTable* table = Table();
    if (!table)
        return;
    if (MayWriteParameter(table->GetAttribute(address), ParameterWrite::Edit))
        BeginLabelEdit(row);
    else
        ListWarning(this, 39143, 39142);
}

void CValueListCtrl::BeginLabelEdit(int row) {
    // An earlier edit ends first because both would share m_Edit and m_nEditRow, and ending it
    // sets m_nEditRow back to -1.
    if (m_Edit)
        EndLabelEdit(m_Edit->text().toStdString());
    // An edit from the address column is refused at its start.
    if (m_nColumn == 0 || row < 0 || row >= rowCount())
        return;
    // The editor covers the value cell, which comes into view if it is out of it.
    m_nEditRow = row;
    m_Edit = CItemEdit::Open(this, row, m_valueColumn,
                             QString::fromStdString(CellText(this, row, m_valueColumn)), this);
}

bool CValueListCtrl::eventFilter(QObject* watched, QEvent* e) {
    if (watched == horizontalHeader()->viewport() && e->type() == QEvent::ToolTip) {
        // So does a column title that its header section cuts short.
        const auto* help = static_cast<QHelpEvent*>(e);
        const QHeaderView* header = horizontalHeader();
        const int section = header->logicalIndexAt(help->pos());
        const QRect rect(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                         header->height());
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // Right of the last title the section is -1. It is tested first, so the rectangle worked
        // out for it is not used.
        if (section < 0 ||
            !ShowCutText(help, header->viewport(), model()->headerData(section, Qt::Horizontal).toString(),
                         rect, margin))
            QToolTip::hideText();
        return true;
    }
    if (!m_Edit || watched != m_Edit)
        return QTableWidget::eventFilter(watched, e);
    // Like the list's label editor, losing the focus keeps what was typed.
    bool eaten = false;
    // EndLabelEdit sets m_Edit to null, so the text is taken as its argument and m_Edit is not
    // used after the switch. An event marked as eaten goes no further.
    switch (CItemEdit::EndOf(e, eaten)) {
    case CItemEdit::End::Keep:
        EndLabelEdit(m_Edit->text().toStdString());
        break;
    case CItemEdit::End::Cancel:
        EndLabelEdit(std::nullopt);
        break;
    case CItemEdit::End::None:
        break;
    }
    return eaten || QTableWidget::eventFilter(watched, e);
}

// A cancelled edit (no value) and an empty text both leave the cell as it was, without a box.
void CValueListCtrl::EndLabelEdit(std::optional<std::string> text) {
    if (!m_Edit)
        return;
    // The editor is detached first: the boxes below take the focus from it.
    CItemEdit* edit = m_Edit;
    // With m_Edit null, a focus loss caused by closing or by a warning box fails the tests in
    // eventFilter and above, so the same text is not handled twice.
    m_Edit = nullptr;
    edit->Close(this, this);

    const int row = m_nEditRow;
    m_nEditRow = -1;
    // The rows may have been refilled while the edit ran: a row that is gone takes nothing.
    if (text && !text->empty() && row >= 0 && row < rowCount()) {
        if (!IsNumericText(*text)) {
            ListWarning(this, 39141, 39128);
        } else {
            const unsigned address = AddressOfRow(row);
            int value = 0;
            switch (CheckEntry(row, address, *text, &value)) {
            case EntryCheck::Accepted:
                // The message carries only row and column, not the number, so the cell and the
                // derived class's store are brought up to date before it is posted.
                SetCellText(this, row, m_valueColumn, *text);
                OnAccepted(address, value);
                PostMessage(ListParentWindow(this), WM_LIST_CELL_EDITED, static_cast<WPARAM>(row),
                            static_cast<LPARAM>(m_valueColumn));
                break;
            case EntryCheck::NotANumber:
                ListWarning(this, 39141, 39128);
                break;
            case EntryCheck::OutOfRange:
                ListWarning(this, OutOfRangeText(row, address), 39130);
                break;
            case EntryCheck::NoEntry:
                break;
            }
        }
    }
    // With the cursor still over the list the cell stays selected, and one more click on it opens
    // the editor again.
    if (!CursorInside(this))
        ClearSelectedCell();
    viewport()->update();
}

std::string CValueListCtrl::OutOfRangeText(int row, unsigned address) {
    (void)row;
    (void)address;
    return GetLangText(39131);
}

void CValueListCtrl::ClearSelectedCell() {
    // m_nHighlightRow is left alone, so the row keeps its highlight after the selection is gone.
    m_nRow = m_nColumn = -1;
    m_bCellSelected = 0;
}

void CValueListCtrl::focusOutEvent(QFocusEvent* e) {
    QTableWidget::focusOutEvent(e);
    QWidget* now = QApplication::focusWidget();
    // The list's own editor taking the focus leaves the selection alone.
    if ((m_Edit && now == m_Edit) || CursorInside(this))
        return;
    // No focus widget means that the focus left the application; the selection then survives until
    // the user returns.
    if (now) {
        ClearSelectedCell();
        viewport()->update();
    }
}

void CValueListCtrl::paintEvent(QPaintEvent* e) {
    QTableWidget::paintEvent(e);
    if (!m_Edit || m_nRow < 0 || m_nColumn < 0 || m_nRow >= rowCount() || m_nColumn >= columnCount())
        return;
    // The part of the selected cell right of the editor shows the window colour.
    const QRect cell = visualRect(model()->index(m_nRow, m_nColumn));
    const QRect edit = m_Edit->geometry();
    if (edit.right() >= cell.right())
        return;
    // With a cell from 200 to 320 and an editor ending at 259, the strip runs from 260 to 320. An
    // editor ending at 150 lies wholly left of the cell, and the strip then starts at 200.
    const QRect beside(QPoint(std::max(edit.right() + 1, cell.left()), cell.top()), cell.bottomRight());
    QPainter painter(viewport());
    painter.fillRect(beside, palette().color(QPalette::Base));
}

void CValueListCtrl::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const QRect cell = visualRect(index);
    // Taken before the base call, which may move the columns. A cell from -30 to 49 counts as
    // seen, while a hidden column has width 0 and does not.
    const bool seen = cell.width() > 0 && cell.right() >= 0 && cell.left() < viewport()->width();
    const int columns = horizontalScrollBar()->value();
    QTableWidget::scrollTo(index, hint);
    if (seen)
        horizontalScrollBar()->setValue(columns);
}

bool CValueListCtrl::viewportEvent(QEvent* e) {
    if (e->type() != QEvent::ToolTip)
        return QTableWidget::viewportEvent(e);
    // A cell's text that the cell cuts short shows whole in a tooltip.
    const auto* help = static_cast<QHelpEvent*>(e);
    const QModelIndex index = indexAt(help->pos());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this) + 1;
    if (!index.isValid() ||
        !ShowCutText(help, viewport(), index.data(Qt::DisplayRole).toString(), visualRect(index), margin))
        QToolTip::hideText();
    return true;
}

bool CValueListCtrl::ShowCutText(const QHelpEvent* help, QWidget* over, const QString& text,
                                 const QRect& rect, int margin) const {
    // The margin counts on both sides: in a width of 100 with margin 3, a text of 94 pixels fits
    // and one of 95 gets the tooltip.
    if (text.isEmpty() || QFontMetrics(over->font()).horizontalAdvance(text) <= rect.width() - 2 * margin)
        return false;
    QToolTip::showText(help->globalPos(), text, over, rect);
    return true;
}

void CValueListCtrl::PaintColours(QStyleOptionViewItem* option, int row) {
    // The highlighted row stands for the selection; the view's own selection and hover colours
    // stay away.
    option->state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
    // The later assignments win: read-only covers the highlight, and modified covers both. Without
    // a table only the highlight is drawn.
    if (row == m_nHighlightRow)
        option->backgroundBrush = ToQColor(kHighlightColour);
    else
        option->palette.setColor(QPalette::Text, Qt::black);
    const CParameterTable* table = Table();
    if (!table)
        return;
    const unsigned address = AddressOfRow(row);
    if (table->GetAccessText(address) == "RO")
        option->backgroundBrush = ToQColor(m_readOnlyColour);
    if (table->IsModified(address) != 0)
        option->backgroundBrush = ToQColor(kModifiedColour);
}
