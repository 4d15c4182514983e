#include "app/widgets/HoverButton.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include <cstdlib>

namespace {
// The mouse may wander this far from where it came to rest without restarting the hover wait.
constexpr int kHoverSlack = 2;
} // namespace

CHoverButton::CHoverButton(QWidget* parent) : QAbstractButton(parent) {
    setMouseTracking(true);
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverTimeMs);
    QObject::connect(&m_hoverTimer, &QTimer::timeout, this, [this] { OnMouseHover(); });
}

void CHoverButton::OnMouseMove(QPoint pos) {
    if (!rect().contains(pos)) {
        // Dragged off while held: the button keeps the mouse, so Qt sends no leave until the
        // release; the button has been left all the same.
        if (m_bHover || m_bTracking)
            OnMouseLeave();
        return;
    }
    if (!m_bTracking) {
        m_bTracking = 1;
        m_hoverAnchor = pos;
        m_hoverTimer.start();
    } else if (std::abs(pos.x() - m_hoverAnchor.x()) > kHoverSlack ||
               std::abs(pos.y() - m_hoverAnchor.y()) > kHoverSlack) {
        m_hoverAnchor = pos;
        m_hoverTimer.start();
    }
}

void CHoverButton::OnMouseHover() {
    m_bTracking = 0;
    if (m_bHover != 1) {
        m_bHover = 1;
        repaint();
    }
}

void CHoverButton::OnMouseLeave() {
    m_hoverTimer.stop();
    m_bTracking = 0;
    m_bHover = 0;
    repaint();
}

void CHoverButton::enterEvent(QEnterEvent* e) {
    OnMouseMove(e->position().toPoint());
    QAbstractButton::enterEvent(e);
}

void CHoverButton::mouseMoveEvent(QMouseEvent* e) {
    OnMouseMove(e->position().toPoint());
    QAbstractButton::mouseMoveEvent(e);
}

void CHoverButton::leaveEvent(QEvent* e) {
    OnMouseLeave();
    QAbstractButton::leaveEvent(e);
}

void CHoverButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        m_bPressed = 1;
        repaint();
    }
    QAbstractButton::mousePressEvent(e);
}

void CHoverButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        m_bPressed = 0;
        repaint();
    }
    QAbstractButton::mouseReleaseEvent(e);
}
