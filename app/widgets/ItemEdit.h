#pragma once
// The in-place editor of the editable lists. Its owner chooses its rectangle (m_x, m_y, m_cx,
// m_cy, in the coordinates of the editor's parent); whatever moves or sizes the editor
// afterwards, it goes back onto that rectangle.
#include <QLineEdit>

class CItemEdit : public QLineEdit {
public:
    explicit CItemEdit(QWidget* parent = nullptr);

    // Stores the rectangle and puts the editor on it.
    void SetRect(int x, int y, int cx, int cy);

    int m_x = 0;
    int m_y = 0;
    int m_cx = 0;
    int m_cy = 0;

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void KeepRect();

    bool m_keeping = false;
};
