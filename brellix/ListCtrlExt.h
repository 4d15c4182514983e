#pragma once
// The parameter list of brellix's parameter page. Only the value column (3) is edited: a first
// click selects a cell and paints its row green, a second click on the selected value cell edits
// it, in place for ordinary parameters or in the I/O function editor for the I/O function
// parameters. An in-place edit is checked against the row's range (column 4, "lowest~highest");
// the list then tells its page with WM_PARAM_EDITED (row, 3), and the page writes the value.
#include "app/widgets/ItemEdit.h"
#include "platform/gui/Window.h"
#include "brellix/IOSettings.h"

#include <QTableWidget>

#include <cstdint>
#include <optional>
#include <string>

namespace brellix {

// To the page: wParam the row, with the list's rows generation (RowsGeneration) in its high 32
// bits; lParam the column (3).
constexpr UINT WM_PARAM_EDITED = WM_USER + 9999;

class CListCtrlExt : public QTableWidget, public platform::gui::MessageReceiver {
public:
    static constexpr int kHotRowColour = 0x80FA00; // RGB(0, 250, 128)

    explicit CListCtrlExt(QWidget* parent = nullptr);
    ~CListCtrlExt() override;

    // The I/O function editor for a row.
    void OpenIoSettings(int row);
    // The value chosen in the I/O function editor: into the row's value cell, then to the page.
    LRESULT OnIoValueChosen(WPARAM wParam, LPARAM lParam);
    // A click: the first one on a cell selects it, a second one on the selected value cell edits it.
    void OnLButtonDown(QMouseEvent* e);
    // The in-place edit of a row's value cell; OnEndLabelEdit ends it with the typed text, or
    // without one when it was cancelled.
    void OnBeginLabelEdit(int row);
    void OnEndLabelEdit(std::optional<std::string> text);
    bool IsEditing() const { return m_Edit != nullptr; }
    // The row of an in-place edit whose WM_PARAM_EDITED is posted and not handled yet, or -1; the
    // marker is cleared.
    int TakePostedEdit();
    // Empties the list: messages posted for its rows no longer count.
    void ClearRows();
    std::uint32_t RowsGeneration() const { return m_nGeneration; }
    WPARAM EditedParam(int row) const {
        return (static_cast<WPARAM>(m_nGeneration) << 32) | static_cast<std::uint32_t>(row);
    }
    // While locked (a download runs) no edit starts.
    void SetLocked(bool locked);

    std::string CellText(int row, int column) const;
    void SetCellText(int row, int column, const std::string& text);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool IsShown() const override { return isVisible(); }

    int m_nHotRow = -1;
    int m_nCol = -1;
    int m_nRow = -1;
    CItemEdit* m_Edit = nullptr;
    bool m_bCellSelected = false;
    CIOSettings m_IoSettings;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The list's custom drawing: the hot row green, every other row's text black.
    class CustomDraw;
    HWND Page() const;

    int m_nEditRow = -1;
    int m_nPostedEditRow = -1;
    std::uint32_t m_nGeneration = 0;
    bool m_bLocked = false;
};

} // namespace brellix
