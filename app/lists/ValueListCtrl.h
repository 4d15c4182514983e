#pragma once
// The common design of the parameter list and the object list: a first click selects a cell and
// highlights its row, a second click on the same cell opens an in-place editor over the row's
// value cell when the entry may be written, and the end of the edit checks the typed number
// against the entry's limits, puts it into the cell and posts WM_LIST_CELL_EDITED (row, value
// column) to the owner window, which writes it to the drive. Read-only and modified entries are
// drawn in colours of their own.
#include "app/widgets/ColorRef.h"
#include "app/widgets/ItemEdit.h"

#include <QTableWidget>

#include <optional>
#include <string>

class CParameterTable;
class QHelpEvent;
class QStyleOptionViewItem;

class CValueListCtrl : public QTableWidget {
public:
    ~CValueListCtrl() override;

    int AddressColumn() const { return m_addressColumn; }
    int ValueColumn() const { return m_valueColumn; }
    // True while the in-place editor is open.
    bool IsEditing() const { return m_Edit != nullptr; }
    // Rows scroll to a cell as usual; the columns stay where they are while the cell can be seen
    // at least in part, so that a click or an edit never pushes the number and name out of view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    static constexpr COLORREF kHighlightColour = 0x80FA00; // row of the last click
    static constexpr COLORREF kModifiedColour = 0x80FFFF;

    int m_nHighlightRow = -1; // row drawn highlighted: of the last first click or right click
    int m_nColumn = -1;       // the selected cell
    int m_nRow = -1;
    CItemEdit* m_Edit = nullptr; // the in-place editor while an edit runs
    int m_bCellSelected = 0;     // 1 once a first click selected (m_nRow, m_nColumn)
    std::string m_strAddress;    // address text of the row last examined

protected:
    enum class EntryCheck { Accepted, NotANumber, OutOfRange, NoEntry };

    CValueListCtrl(QWidget* parent, int addressColumn, int valueColumn, COLORREF readOnlyColour);

    // The table whose entries the rows show; null when there is none yet.
    virtual const CParameterTable* Table() const = 0;
    // True while no edit may start.
    virtual bool IsLocked() const { return false; }
    // Reads the typed text of a row's entry and checks it against the entry's limits.
    virtual EntryCheck CheckEntry(int row, unsigned address, const std::string& text, int* value) = 0;
    // What the box says of an entry outside its limits.
    virtual std::string OutOfRangeText(int row, unsigned address);
    // An accepted value, before the owner hears of it.
    virtual void OnAccepted(unsigned address, int value) {
        (void)address;
        (void)value;
    }

    void mousePressEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    class Colours;

    unsigned AddressOfRow(int row);
    void OnSecondClick(int row);
    void BeginLabelEdit(int row);
    // Ends the open edit with the typed text, or without one when it was cancelled.
    void EndLabelEdit(std::optional<std::string> text);
    void ClearSelectedCell();
    // Shows a text whole in a tooltip when the room it has (`width` less `margin` each side)
    // cuts it short; true when it did.
    bool ShowCutText(const QHelpEvent* help, QWidget* over, const QString& text, const QRect& rect,
                     int margin) const;
    void PaintColours(QStyleOptionViewItem* option, int row);

    const int m_addressColumn;
    const int m_valueColumn;
    const COLORREF m_readOnlyColour;
    int m_nEditRow = -1; // row of the open edit
};
