#pragma once
// The PR window's parameter list: column 3 the value, 4 the range ("min~max", each decimal or
// "0x" hexadecimal). A double click on a value cell opens an edit box over it; a left click in
// the list or Enter ends the edit, and a value within the range goes into the cell and is posted
// as WM_LIST_CELL_EDITED (row, 0) to the owner window. A refused text stays in the box, which is
// open again as soon as the user types or clicks in it. A right click shows the lists' Copy /
// Paste / Delete menu, whose commands this list leaves alone.
#include "platform/Types.h"

#include <QTableWidget>

#include <string>

class QLineEdit;

class CPrParameterEditListCtrl : public QTableWidget {
public:
    static constexpr int kValueColumn = 3;
    static constexpr int kRangeColumn = 4;
    static constexpr int kEditId = 1111;

    explicit CPrParameterEditListCtrl(QWidget* parent = nullptr);
    ~CPrParameterEditListCtrl() override;

    // Takes the open edit: a value the row's range accepts goes into the cell and to the owner.
    void EndEdit();
    // True when the text is a number inside the row's range; otherwise the warning box and false.
    BOOL ValidateValue(const std::string& text, int row);

    QLineEdit* m_Edit = nullptr; // made at the first edit and kept
    int m_bEditing = 0;          // 1 while an edit is open
    int m_nEditRow = 0;          // cell of the last double click
    int m_nEditColumn = 0;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void OpenEdit(int row, int column);
};
