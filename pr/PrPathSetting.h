#pragma once
// The PR window's path table (its second tab): the drive's paths as rows of a list, edited in
// place: the mode word through a small editor, the numbers through an edit box over the cell,
// whole rows through a Copy / Paste / Delete menu. The page works on the window's image only; the
// drive sees the paths with the window's download.
//
// The table shows at most 16 rows (the area holds 16 path records). A cell edit that is no number
// of its column's kind is refused as it ends, naming the cell; the edit stays open with the text as
// typed, and the page is not left until it is mended. Validate checks every row
// that Store stores: each cell must be a number of its column's kind (the mode text, decimal
// numbers, the byte in hexadecimal), the speed within -6000..6000 and the times within 0..32767.
// An edit still open is taken into the table before the page is checked or stored.
#include "pr/PrPageRules.h"
#include "pr/PrTabPage.h"

#include <QTableWidget>

#include <string>

class QLineEdit;
class CPrPathMode;

// Sets column 1 of a row to the text form of the mode word given as a decimal number.
void FormatPrModeWord(QTableWidget* list, int row, const std::string& text);

// The mode word editor (dialog 320), shown over a row of the path table.
class CPrPathMode : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 320;
    static constexpr int IDC_PATH_NUMBER = 1332;
    static constexpr int IDC_TYPE = 1333;
    static constexpr int IDC_INTERRUPT = 1334;
    static constexpr int IDC_OVERLAP = 1335;
    static constexpr int IDC_COMMAND = 1336;
    static constexpr int IDC_TARGET = 1337;
    static constexpr int IDC_JUMP = 1338;

    CPrPathMode();

    void SetPathNumber(int n);
    // Loads the controls from the word written in hexadecimal.
    void SetModeWord(const std::string& hexText);
    // The composed word as "%d". A list without a selection keeps the bits of the word last loaded.
    std::string GetModeText() const;
    void OnJumpClicked();

    int m_PathNumber = -1;    // the path being edited; -1 when the editor holds none
    std::uint16_t m_Mode = 0; // the word last loaded

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    // Escape closes the editor without taking its word (Enter takes it: the page ends the edit).
    void OnCancel() override;
    bool PreTranslateKey(const QKeyEvent& key) override;
};

class CPrPathEditListCtrl : public QTableWidget {
public:
    static constexpr int kEditId = 1111;

    explicit CPrPathEditListCtrl(QWidget* parent = nullptr);

    // Takes the open edit box's text into its cell and closes it. A text that is no number of its
    // column's kind is refused where it was typed: a box names the cell, and the edit stays open
    // with the text as typed (false).
    bool EndEdit();
    // Takes the mode editor's word into its row and hides it.
    void EndModeEdit();
    // Closes the edit box and the mode editor without taking anything (the rows are refilled).
    void CancelEdits();

    // Opens the editor of a cell, as a double click does.
    void EditCell(int row, int column);

    void OnCopy();
    void OnPaste();
    void OnDelete();

    QLineEdit* m_Edit = nullptr;         // made at the first edit
    CPrPathMode* m_ModeEditor = nullptr; // made at the first mode edit
    int m_bEditing = 0;
    int m_EditRow = 0;
    int m_EditColumn = 0;
    int m_HitRow = -1;
    int m_CopiedRow = -1;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    bool IsRow(int row) const { return row >= 0 && row < rowCount(); }
    QRect EditorRect(int row, int column) const;
};

class CPrPathSetting : public CPrTabPage {
public:
    static constexpr int kDialogId = 1341;
    static constexpr int IDC_LIST = 1342;

    explicit CPrPathSetting(CPrPageHost& host);

    PrTab Tab() const override { return PR_TAB_PATH; }
    int TabTextId() const override { return 44051; }
    // The table from the image.
    void Refresh() override;
    // Every row checked; the first bad cell gets its message and false.
    bool Validate() override;
    // Every row into the image (cells that are no number of their kind leave the image's value).
    void Store() override;
    // The page may be left unless an open edit holds a text the table refuses.
    bool CanLeave() override;
    // The table refilled with empty paths: as many as the drive's path count, 16 without one.
    void NewPaths() override;

    // The texts of the table's rows.
    std::vector<PrPathRowText> Rows() const;

    CPrPathEditListCtrl* m_PathList = nullptr;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    bool PreTranslateKey(const QKeyEvent& key) override;

private:
    void FillRows(int count, bool fromImage);
};
