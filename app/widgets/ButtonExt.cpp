/*
 * Paints a button as a flat background with one of three pictures on top. The paint event samples
 * the parent's colour first while m_BkColor still holds 0xFFFFFF, then fills the button, then
 * draws the picture that the base class's hover and pressed flags select.
 */
#include "app/widgets/ButtonExt.h"

#include "core/Helpers.h"

#include <QImage>
#include <QPainter>

CButtonExt::CButtonExt(QWidget* parent) : CHoverButton(parent) {}

void CButtonExt::SetImages(const std::string& normal, const std::string& hover, const std::string& click) {
    m_strNormalImage = normal;
    m_strHoverImage = hover;
    m_strClickImage = click;
}

const std::string& CButtonExt::ChosenImage() const {
    // A press before the hover wait has ended still shows the normal picture.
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
    // With an empty path the button shows as plain background.
    const std::string& picture = ChosenImage();
    if (!picture.empty())
        DrawPng(&p, picture, 0, 0);
}
