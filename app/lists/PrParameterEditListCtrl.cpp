#include "app/lists/PrParameterEditListCtrl.h"

#include "app/lists/ListSupport.h"
#include "core/AppMessages.h"
#include "core/Helpers.h"
#include "platform/Messages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

bool HasHexPrefix(const std::string& text) {
    return text.find("0x") != std::string::npos || text.find("0X") != std::string::npos;
}

// A limit of the range text, as the page wrote it.
int ReadLimit(const std::string& text) {
    return HasHexPrefix(text) ? HexToInt(text) : ReadDecimalPrefix(text);
}

bool IsEnterKey(const QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

CPrParameterEditListCtrl::CPrParameterEditListCtrl(QWidget* parent) : QTableWidget(parent) {
    // The list opens its own edit box; the view's editing stays off.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
}

CPrParameterEditListCtrl::~CPrParameterEditListCtrl() {
    if (m_Edit)
        m_Edit->removeEventFilter(this);
}

void CPrParameterEditListCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableWidget::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const QModelIndex hit = indexAt(e->position().toPoint());
    if (!hit.isValid() || hit.column() == 0)
        return;
    // An edit still open here would otherwise be taken into the new cell.
    EndEdit();
    m_nEditRow = hit.row();
    m_nEditColumn = hit.column();
    if (hit.column() == kValueColumn)
        OpenEdit(hit.row(), hit.column());
}

void CPrParameterEditListCtrl::OpenEdit(int row, int column) {
    const QRect cell = visualRect(model()->index(row, column));
    if (!m_Edit) {
        m_Edit = new QLineEdit(viewport());
        m_Edit->setObjectName(QStringLiteral("ctl%1").arg(kEditId));
        m_Edit->setAlignment(Qt::AlignCenter);
        m_Edit->setFrame(false);
        m_Edit->installEventFilter(this);
    }
    m_Edit->setText(QString::fromStdString(CellText(this, row, column)));
    m_Edit->setGeometry(cell);
    m_Edit->show();
    m_Edit->setFocus(Qt::OtherFocusReason);
    m_Edit->end(false);
    m_bEditing = 1;
}

void CPrParameterEditListCtrl::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        EndEdit();
    } else if (e->button() == Qt::RightButton) {
        // The lists' shared right-click menu; none of its commands has a handler here.
        viewport()->update();
        TrackListPopup(this, e->globalPosition().toPoint());
    }
    QTableWidget::mousePressEvent(e);
}

void CPrParameterEditListCtrl::keyPressEvent(QKeyEvent* e) {
    if (IsEnterKey(e)) {
        EndEdit();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

bool CPrParameterEditListCtrl::eventFilter(QObject* watched, QEvent* e) {
    // A refused text stays in the box over its cell, no longer open; typing or clicking in it
    // takes the edit up again, so that what the user types there is never lost without a word.
    if (watched == m_Edit && !m_bEditing && m_Edit->isVisible() &&
        (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress ||
         e->type() == QEvent::MouseButtonDblClick))
        m_bEditing = 1;
    if (watched == m_Edit && IsEnterKey(e)) {
        EndEdit();
        return true;
    }
    return QTableWidget::eventFilter(watched, e);
}

void CPrParameterEditListCtrl::EndEdit() {
    if (m_bEditing != 1 || !m_Edit)
        return;
    m_bEditing = 0;
    const std::string text = m_Edit->text().toStdString();
    const int row = m_nEditRow;
    // The page may have refilled the rows while the edit was open: a row that is gone takes nothing.
    if (row < 0 || row >= rowCount() || m_nEditColumn < 0 || m_nEditColumn >= columnCount()) {
        m_Edit->hide();
        return;
    }
    if (!ValidateValue(text, row))
        return;
    SetCellText(this, row, m_nEditColumn, text);
    m_Edit->hide();
    PostMessage(ListParentWindow(this), WM_LIST_CELL_EDITED, static_cast<WPARAM>(row), 0);
}

BOOL CPrParameterEditListCtrl::ValidateValue(const std::string& text, int row) {
    if (!IsPrNumericText(text)) {
        ListWarning(this, 39141, 39128);
        return FALSE;
    }
    const std::string range = CellText(this, row, kRangeColumn);
    const std::size_t tilde = range.find('~');
    const std::string minText = tilde == std::string::npos ? std::string() : range.substr(0, tilde);
    const std::string maxText = tilde == std::string::npos ? range : range.substr(tilde + 1);
    int value = 0;
    const NumberRead read = HasHexPrefix(text) ? ReadTypedHex(text, &value) : ReadTypedDecimal(text, &value);
    if (read == NumberRead::NotANumber) {
        ListWarning(this, 39141, 39128);
        return FALSE;
    }
    if (read == NumberRead::OutOfRange || value < ReadLimit(minText) || value > ReadLimit(maxText)) {
        ListWarning(this, 39131, 39130);
        return FALSE;
    }
    return TRUE;
}
