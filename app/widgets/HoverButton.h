#pragma once
// A button that knows whether the mouse rests on it (after kHoverTimeMs without moving more than a
// couple of pixels) and whether the left button holds it down; it repaints when either changes.
// The picture buttons of both programs draw themselves from these states.
#include <QAbstractButton>
#include <QPoint>
#include <QTimer>

class CHoverButton : public QAbstractButton {
public:
    explicit CHoverButton(QWidget* parent = nullptr);

    int m_bHover = 0;    // 1 while the mouse rests over the button
    int m_bPressed = 0;  // 1 between the left button's press and release
    int m_bTracking = 0; // 1 while the hover wait runs

    static constexpr int kHoverTimeMs = 50;

protected:
    void enterEvent(QEnterEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void OnMouseMove(QPoint pos);
    void OnMouseHover();
    void OnMouseLeave();

    QTimer m_hoverTimer;
    QPoint m_hoverAnchor; // where the current hover wait started
};
