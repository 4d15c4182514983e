#include "scope/Scope.h"

#include "core/AppMessages.h"
#include "core/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/gui/Window.h"
#include "scope/ScopeRaster.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Measures in the control's two fonts.
class FontMeasure : public IScopeTextMeasure {
public:
    FontMeasure(const QFont& label, const QFont& title) : m_label(label), m_title(title) {}
    ScopeSize LabelSize(const std::string& text) const override { return Size(m_label, text); }
    ScopeSize TitleSize(const std::string& text) const override { return Size(m_title, text); }

private:
    static ScopeSize Size(const QFontMetrics& fm, const std::string& text) {
        return {fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
    }
    QFontMetrics m_label, m_title;
};

QFont PlotFont() {
    QFont f;
    f.setStyleHint(QFont::SansSerif);
    f.setFamily(QStringLiteral("Sans Serif"));
    f.setPixelSize(14);
    f.setWeight(QFont::ExtraLight);
    return f;
}

// Colour commands: the colour the dialog opens with.
constexpr COLORREF kInitialColour[5] = {0x0000FF, 0x1508C4, 0x004000, 0xFF0080, 0xFF0000};
// Text ids of the context menu's entries, in command order.
constexpr int kMenuText[5] = {41102, 41103, 41104, 41105, 41106};
// Box refusing a zoom.
constexpr int kZoomRefusedText = 39151;
constexpr int kZoomRefusedCaption = 39150;

} // namespace

Cscope::Cscope(QWidget* parent) : QWidget(parent), m_LabelFont(PlotFont()), m_TitleFont(PlotFont()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

Cscope::~Cscope() {
    ReleaseMemoryDCs();
}

void Cscope::ResetCurves() {
    ClearPoints();
    ReleaseMemoryDCs();
    CreateMemoryDCs();
}

void Cscope::CreateMemoryDCs() {
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (m_Picture.size() == size && m_CurveLayer.size() == size)
        return;
    m_Picture = QImage(size, QImage::Format_RGB32);
    m_CurveLayer = QImage(size, QImage::Format_RGB32);
    m_Picture.fill(ToQColor(m_ControlBkColor));
    m_CurveLayer.fill(ToQColor(kCurveGround));
}

void Cscope::ReleaseMemoryDCs() {
    m_Picture = QImage();
    m_CurveLayer = QImage();
}

void Cscope::ClearCurves() {
    ClearPoints();
    Redraw();
}

HWND Cscope::ParentWindow() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (platform::gui::WindowOf(platform::gui::HwndOf(w)))
            return platform::gui::HwndOf(w);
    return parentWidget() ? platform::gui::HwndOf(parentWidget()) : nullptr;
}

void Cscope::DrawText(QPainter& p, const ScopeText& t) const {
    const QFontMetrics fm(t.title ? m_TitleFont : m_LabelFont);
    p.setFont(t.title ? m_TitleFont : m_LabelFont);
    p.setPen(t.channel == 0 ? QColor(Qt::black) : ToQColor(m_ChannelColor[t.channel - 1]));
    p.drawText(QPoint(t.x, t.y + fm.ascent()), QString::fromStdString(t.text));
}

void Cscope::DrawXLabels(QPainter& p) const {
    for (const ScopeText& t : m_Layout.texts)
        if (t.channel == 0)
            DrawText(p, t);
}

void Cscope::DrawYLabels(QPainter& p, int channel) const {
    for (const ScopeText& t : m_Layout.texts)
        if (t.channel == channel)
            DrawText(p, t);
}

void Cscope::Redraw() {
    CreateMemoryDCs();
    const QSize size = m_Picture.size();
    const ScopeRect client{0, 0, size.width(), size.height()};
    m_Layout = Layout(client, FontMeasure(m_LabelFont, m_TitleFont));
    const ScopeRect& pr = m_Layout.plot;
    const QRect plot(pr.left, pr.top, pr.Width(), pr.Height());

    QPainter p(&m_Picture);
    p.fillRect(m_Picture.rect(), ToQColor(m_ControlBkColor));
    const QPen axisPen(ToQColor(kAxisColour), 1);
    QPen gridPen(ToQColor(kGridColour), 0);
    if (!pr.IsEmpty())
        p.fillRect(plot, ToQColor(m_PlotBkColor));
    p.setPen(axisPen);
    p.drawRect(0, 0, client.right - 1, client.bottom - 1);
    if (pr.IsEmpty()) {
        p.end();
        update();
        return;
    }
    p.drawRect(pr.left, pr.top, pr.Width(), pr.Height());
    p.setPen(gridPen);
    for (int x : m_Layout.minorX)
        p.drawLine(x, pr.top + 1, x, pr.bottom);
    for (int y : m_Layout.minorY)
        p.drawLine(pr.left + 1, y, pr.right, y);
    p.setPen(axisPen);
    for (int x : m_Layout.majorX)
        p.drawLine(x, pr.top, x, pr.bottom);
    for (int y : m_Layout.majorY)
        p.drawLine(pr.left, y, pr.right, y);
    DrawXLabels(p);
    DrawYLabels1(p);
    DrawYLabels2(p);
    DrawYLabels3(p);
    DrawYLabels4(p);
    p.end();
    DrawCurves();
    update();
}

void Cscope::DrawCurves() {
    const ScopeRect& pr = m_Layout.plot;
    // Curves on their own layer (the later channel over the earlier), OR-combined with the grid
    // over the plot.
    const ScopePixels layer{reinterpret_cast<std::uint32_t*>(m_CurveLayer.bits()), m_CurveLayer.width(),
                            m_CurveLayer.height(), static_cast<int>(m_CurveLayer.bytesPerLine() / 4)};
    const std::uint32_t ground = ToQColor(kCurveGround).rgb();
    for (int y = pr.top; y < pr.bottom; ++y)
        std::fill_n(layer.bits + static_cast<std::ptrdiff_t>(y) * layer.stride + pr.left, pr.Width(), ground);
    for (int k = 1; k <= SCOPE_CHANNELS; ++k)
        if (IsChannelDrawn(k))
            DrawScopePolyline(layer, pr, CurvePoints(k), ToQColor(m_ChannelColor[k - 1]).rgb());
    const int stride = static_cast<int>(m_Picture.bytesPerLine() / 4);
    std::uint32_t* const pic = reinterpret_cast<std::uint32_t*>(m_Picture.bits());
    for (int y = pr.top; y < pr.bottom; ++y) {
        std::uint32_t* dst = pic + static_cast<std::ptrdiff_t>(y) * stride + pr.left;
        const std::uint32_t* src = layer.bits + static_cast<std::ptrdiff_t>(y) * layer.stride + pr.left;
        for (int x = 0; x < pr.Width(); ++x)
            dst[x] |= src[x];
    }
}

void Cscope::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_Picture.isNull()) {
        p.fillRect(rect(), ToQColor(m_ControlBkColor));
        return;
    }
    if (!IsDragging()) {
        p.drawImage(0, 0, m_Picture);
        return;
    }
    QImage composed = m_Picture;
    {
        QPainter c(&composed);
        DrawZoomBox(c);
    }
    p.drawImage(0, 0, composed);
}

void Cscope::DrawZoomBox(QPainter& p) const {
    // A white frame over everything.
    p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    p.fillRect(m_Picture.rect(), ToQColor(kCurveGround));
    const ScopeRect b = DragBox();
    p.setPen(QPen(Qt::white, 0));
    p.drawRect(b.left, b.top, b.Width(), b.Height());
}

void Cscope::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Redraw();
}

void Cscope::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    const QPoint at = e->position().toPoint();
    if (BoxPress(at.x(), at.y())) {
        m_Captured = true;
        m_SavedCursor = cursor();
        setCursor(Qt::CrossCursor);
    }
}

void Cscope::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton) || !m_Captured)
        return QWidget::mouseMoveEvent(e);
    const QPoint at = e->position().toPoint();
    BoxMove(at.x(), at.y());
    update();
}

void Cscope::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(e);
    if (m_Captured) {
        m_Captured = false;
        setCursor(m_SavedCursor);
    }
    const QPoint at = e->position().toPoint();
    ScopeRect box;
    switch (BoxRelease(at.x(), at.y(), box)) {
    case BoxAction::ZoomIn:
        if (ZoomIn(box) == ZoomResult::Refused)
            MessageBoxExW(ParentWindow(), GetLangText(kZoomRefusedText), GetLangText(kZoomRefusedCaption),
                          MB_ICONWARNING, GetLangId());
        Redraw();
        break;
    case BoxAction::ZoomOut:
        if (ZoomOut())
            Redraw();
        break;
    default:
        break;
    }
    update();
}

std::unique_ptr<QMenu> Cscope::CreateContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    for (int i = 0; i < 5; ++i) {
        QAction* a = menu->addAction(QString::fromStdString(GetLangText(kMenuText[i])));
        a->setData(ID_COLOUR_BACKGROUND + i);
    }
    return menu;
}

void Cscope::contextMenuEvent(QContextMenuEvent* e) {
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    if (QAction* chosen = menu->exec(e->globalPos()))
        OnCommand(chosen->data().toInt());
}

void Cscope::OnCommand(int id) {
    const int index = id - ID_COLOUR_BACKGROUND;
    if (index < 0 || index > SCOPE_CHANNELS)
        return;
    std::uint32_t colour = kInitialColour[index];
    if (!ShowColourDialog(ParentWindow(), colour))
        return;
    if (index == 0)
        m_PlotBkColor = colour;
    else
        m_ChannelColor[index - 1] = colour;
    Redraw();
    if (index > 0)
        PostMessage(ParentWindow(), WM_SCOPE_COLOUR_CHANGED, static_cast<WPARAM>(index),
                    static_cast<LPARAM>(colour));
}
