#pragma once
// The oscilloscope plot control: up to four channels of points over a ten-by-ten grid with axis
// labels; dragging a box zooms in, a click in the plot zooms out; a context menu recolours the
// plot background and each curve (a new curve colour is posted to the parent window as
// WM_SCOPE_COLOUR_CHANGED). The arithmetic is CScopePlot's; the control paints its results.
//
// Redraw computes the whole picture into an image (the grid, DrawXLabels, DrawYLabels1..4,
// DrawCurves); painting only copies it (with DrawZoomBox on top while a box is dragged). The curves
// are OR-combined with the grid and background. The images are made for the control's size by
// CreateMemoryDCs and given up by ReleaseMemoryDCs.
//
// The control belongs to the UI thread: hosts hand samples from worker threads to the UI thread
// before they add them here.
#include "app/widgets/ColorRef.h"
#include "platform/Types.h"
#include "scope/ScopePlot.h"

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <array>
#include <memory>

class QMenu;

class Cscope : public QWidget, public CScopePlot {
public:
    // Commands of the context menu.
    static constexpr int ID_COLOUR_BACKGROUND = 1124;
    static constexpr int ID_COLOUR_CHANNEL1 = 1125; // 1126..1128: channels 2..4

    explicit Cscope(QWidget* parent = nullptr);
    ~Cscope() override;

    // Empties the four lists, returns to zoom level 0 and makes the images anew (empty); the
    // picture comes with the next redraw.
    void ResetCurves();
    // As ResetCurves, then Redraw.
    void ClearCurves();
    // Recomputes the whole picture for the control's size and repaints.
    void Redraw();

    // The context menu (entries carry their command ids as data) and its commands.
    std::unique_ptr<QMenu> CreateContextMenu();
    void OnCommand(int id);

    // The picture of the last redraw (background, grid, labels and curves).
    const QImage& Picture() const { return m_Picture; }
    const ScopeLayout& LastLayout() const { return m_Layout; }

    COLORREF m_PlotBkColor = 0x000000;
    std::array<COLORREF, SCOPE_CHANNELS> m_ChannelColor{0x0000FF, 0xFF8000, 0x0080FF, 0x00FF00};

    COLORREF m_ControlBkColor = 0xFEF8ED; // around the plot
    static constexpr COLORREF kGridColour = 0x003C00;
    static constexpr COLORREF kAxisColour = 0x008200;
    static constexpr COLORREF kCurveGround = 0x000005; // under the curves, OR-combined

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // The window that hears from the control: the nearest ancestor taking messages, else the parent.
    HWND ParentWindow() const;
    void DrawText(QPainter& p, const ScopeText& t) const;
    // The picture and the curve layer for the control's size, filled with the control's
    // background; images of that size already there are kept.
    void CreateMemoryDCs();
    void ReleaseMemoryDCs();
    // The texts of the last layout: the X labels and title, and channel k's Y labels and title.
    void DrawXLabels(QPainter& p) const;
    void DrawYLabels(QPainter& p, int channel) const;
    void DrawYLabels1(QPainter& p) const { DrawYLabels(p, 1); }
    void DrawYLabels2(QPainter& p) const { DrawYLabels(p, 2); }
    void DrawYLabels3(QPainter& p) const { DrawYLabels(p, 3); }
    void DrawYLabels4(QPainter& p) const { DrawYLabels(p, 4); }
    // The drawn channels' curves on their layer, OR-combined into the picture over the plot.
    void DrawCurves();
    // The dragged box over the picture, OR-combined like the curves.
    void DrawZoomBox(QPainter& p) const;

    QFont m_LabelFont;
    QFont m_TitleFont;
    QImage m_Picture;
    QImage m_CurveLayer;
    ScopeLayout m_Layout;
    bool m_Captured = false;
    QCursor m_SavedCursor;
};
