/*
 * Runs a line edit over one list cell. Open places it and lets the owner's filter watch it; the
 * filter can pass events to EndOf, which only reports how editing ends, and Close then takes the
 * editor down. SetRect stores the rectangle that KeepRect restores after a move or resize.
 */
#include "app/widgets/ItemEdit.h"

#include <QAbstractItemView>
#include <QKeyEvent>

CItemEdit::CItemEdit(QWidget* parent) : QLineEdit(parent) {}

CItemEdit* CItemEdit::Open(QAbstractItemView* list, int row, int column, const QString& text,
                           QObject* filter) {
    const QModelIndex index = list->model()->index(row, column);
    // Scrolling comes first, since it changes the rectangle visualRect returns.
    list->scrollTo(index);
    const QRect cell = list->visualRect(index);
    // visualRect answers in viewport coordinates, so the viewport must be the parent.
    auto* edit = new CItemEdit(list->viewport());
    edit->SetRect(cell.x(), cell.y(), cell.width(), cell.height());
    edit->setText(text);
    edit->selectAll();
    edit->installEventFilter(filter);
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    return edit;
}

CItemEdit::End CItemEdit::EndOf(QEvent* e, bool& eaten) {
    eaten = false;
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            eaten = true;
            return End::Keep;
        }
        if (key == Qt::Key_Escape) {
            eaten = true;
            return End::Cancel;
        }
    } else if (e->type() == QEvent::FocusOut) {
        return End::Keep;
    }
    return End::None;
}

void CItemEdit::Close(QAbstractItemView* list, QObject* filter) {
    // Removed before the focus moves; otherwise the filter would see the resulting FocusOut as
    // another Keep.
    removeEventFilter(filter);
    if (hasFocus())
        list->setFocus(Qt::OtherFocusReason);
    hide();
    // Deferred, because Close may run inside one of the editor's own events.
    deleteLater();
}

void CItemEdit::SetRect(int x, int y, int cx, int cy) {
    m_x = x;
    m_y = y;
    m_cx = cx;
    m_cy = cy;
    KeepRect();
}

void CItemEdit::KeepRect() {
    const QRect wanted(m_x, m_y, m_cx, m_cy);
    // The guard stops a rectangle the widget cannot take exactly (a negative size) from
    // bouncing between here and the geometry change.
    if (m_keeping || geometry() == wanted)
        return;
    m_keeping = true;
    setGeometry(wanted);
    m_keeping = false;
}

void CItemEdit::moveEvent(QMoveEvent* e) {
    QLineEdit::moveEvent(e);
    KeepRect();
}

void CItemEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    KeepRect();
}
