#pragma once
// A button drawn from three pictures: normal, hover (after the mouse has rested on it for 50 ms)
// and click (pressed while hovering). Its background is the colour of the parent under it, taken
// once from the parent's pixel at (1, 1). Clicks are reported like those of any button.
#include "app/widgets/ColorRef.h"

#include <QAbstractButton>
#include <QPoint>
#include <QTimer>

#include <string>

class CButtonExt : public QAbstractButton {
public:
    explicit CButtonExt(QWidget* parent = nullptr);

    // Full paths (UTF-8) of the three pictures.
    void SetImages(const std::string& normal, const std::string& hover, const std::string& click);

    std::string m_strNormalImage;
    std::string m_strHoverImage;
    std::string m_strClickImage;
    int m_bHover = 0;   // 1 while the mouse rests over the button
    int m_bPressed = 0; // 1 between the left button's press and release
    // 0xFFFFFF: not taken yet; the next paint samples the parent.
    COLORREF m_BkColor = 0xFFFFFF;
    int m_bTracking = 0; // 1 while the hover wait runs

    static constexpr int kHoverTimeMs = 50;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void OnMouseMove(QPoint pos);
    void OnMouseHover();
    void OnMouseLeave();
    void SampleParentColour();
    const std::string& ChosenImage() const;

    QTimer m_hoverTimer;
    QPoint m_hoverAnchor; // where the current hover wait started
    bool m_sampling = false;
};
