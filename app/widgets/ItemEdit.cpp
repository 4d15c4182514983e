#include "app/widgets/ItemEdit.h"

CItemEdit::CItemEdit(QWidget* parent) : QLineEdit(parent) {}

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
