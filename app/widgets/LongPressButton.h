#pragma once
// A button that tells its parent window when the left mouse button goes down on it and when it
// comes up again (WM_LONG_PRESS_DOWN / WM_LONG_PRESS_UP, wParam = the button's control id), so
// that the parent can run something for as long as the button is held. Clicks are reported too.
#include <QPushButton>

class CLongPressButton : public QPushButton {
public:
    // `id` 0: the id is read from the object name a dialog gives its controls ("ctl<id>").
    explicit CLongPressButton(QWidget* parent = nullptr, int id = 0);

    void SetControlId(int id) { m_id = id; }
    int ControlId() const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void PostToParent(unsigned msg) const;

    int m_id;
};
