#include "app/widgets/ButtonExt.h"

#include "core/Helpers.h"

#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

namespace {
// The mouse may wander this far from where it came to rest without restarting the hover wait.
constexpr int kHoverSlack = 2;
} // namespace

CButtonExt::CButtonExt(QWidget* parent) : QAbstractButton(parent) {
    setMouseTracking(true);
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverTimeMs);
    QObject::connect(&m_hoverTimer, &QTimer::timeout, this, [this] { OnMouseHover(); });
}

void CButtonExt::SetImages(const std::string& normal, const std::string& hover, const std::string& click) {
    m_strNormalImage = normal;
    m_strHoverImage = hover;
    m_strClickImage = click;
}

const std::string& CButtonExt::ChosenImage() const {
    if (m_bHover == 1)
        return m_bPressed == 1 ? m_strClickImage : m_strHoverImage;
    return m_strNormalImage;
}

void CButtonExt::SampleParentColour() {
    QWidget* parent = parentWidget();
    if (!parent || m_sampling)
        return;
    m_sampling = true;
    // Only the parent's own painting: its children (this button among them) are left out.
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    parent->render(&pixel, QPoint(0, 0), QRegion(1, 1, 1, 1), QWidget::DrawWindowBackground);
    m_BkColor = ToColorRef(pixel.pixelColor(0, 0));
    m_sampling = false;
}

void CButtonExt::paintEvent(QPaintEvent*) {
    if (m_BkColor == 0xFFFFFF)
        SampleParentColour();
    QPainter p(this);
    p.fillRect(rect(), ToQColor(m_BkColor));
    const std::string& picture = ChosenImage();
    if (!picture.empty())
        DrawPng(&p, picture, 0, 0);
}

void CButtonExt::OnMouseMove(QPoint pos) {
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

void CButtonExt::OnMouseHover() {
    m_bTracking = 0;
    if (m_bHover != 1) {
        m_bHover = 1;
        repaint();
    }
}

void CButtonExt::OnMouseLeave() {
    m_hoverTimer.stop();
    m_bTracking = 0;
    m_bHover = 0;
    repaint();
}

void CButtonExt::enterEvent(QEnterEvent* e) {
    OnMouseMove(e->position().toPoint());
    QAbstractButton::enterEvent(e);
}

void CButtonExt::mouseMoveEvent(QMouseEvent* e) {
    OnMouseMove(e->position().toPoint());
    QAbstractButton::mouseMoveEvent(e);
}

void CButtonExt::leaveEvent(QEvent* e) {
    OnMouseLeave();
    QAbstractButton::leaveEvent(e);
}

void CButtonExt::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        m_bPressed = 1;
        repaint();
    }
    QAbstractButton::mousePressEvent(e);
}

void CButtonExt::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        m_bPressed = 0;
        repaint();
    }
    QAbstractButton::mouseReleaseEvent(e);
}
