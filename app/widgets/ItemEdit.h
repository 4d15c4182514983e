#pragma once
// The in-place editor of the editable lists. Its owner chooses its rectangle (m_x, m_y, m_cx,
// m_cy, in the coordinates of the editor's parent); whatever moves or sizes the editor
// afterwards, it goes back onto that rectangle.
#include <QLineEdit>

class QAbstractItemView;
class QEvent;

class CItemEdit : public QLineEdit {
public:
    explicit CItemEdit(QWidget* parent = nullptr);

    // Opens an editor over the cell (row, column) of `list`, which comes into view first: the
    // cell's text selected, the focus in it, `filter` watching its keys and its focus.
    static CItemEdit* Open(QAbstractItemView* list, int row, int column, const QString& text,
                           QObject* filter);
    // What an event of the editor ends it with: Enter or Return keep the typed text, Escape
    // cancels (both eaten: `eaten` is set), losing the focus keeps the text too. Nothing for other
    // events.
    enum class End { None, Keep, Cancel };
    static End EndOf(QEvent* e, bool& eaten);
    // Closes an editor that Open made. Hiding a focused editor would hand the focus on as a Tab
    // key does, which moves the list's current cell on (and scrolls to it): the list takes it
    // back first.
    void Close(QAbstractItemView* list, QObject* filter);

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
