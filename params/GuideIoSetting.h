#pragma once
// Assigning functions to the digital pins: the input tab (dialog 163) and the output tab (dialog
// 164) show one row per pin with its function and polarity, let the user pick another function
// among those the drive supports and another polarity in place, and write the rows back when their
// host says so. The wizard's I/O stage (dialog 161) hosts the two tabs under its two buttons.
//
// A row writes what its cells show, composed into the pin's function value. A row whose function
// could not be read or names no known function shows the unknown-function text and is not written
// until the user picks a function for it; the write result counts such rows as unread and the rows
// the drive did not take as failed, for the host to report.
#include "app/SettingPage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QTableWidget;

// Controls of the two tabs.
constexpr int IDC_IO_INPUT_LIST = 1229;
constexpr int IDC_IO_OUTPUT_LIST = 1230;
constexpr int IDC_IO_FUNCTION_COMBO = 1182;
constexpr int IDC_IO_POLARITY_COMBO = 1183;

// Fills the polarity chooser of a tab with its two texts (polarity 0, polarity 1).
void FillPolarityCombo(platform::gui::CDialogBase& tab);
// The index of the first item of a tab's function chooser that carries `code`; 0 when none does.
int FindFunctionComboIndex(const platform::gui::CDialogBase& tab, int code);
// Sets up a pin list of four columns (address hidden, label, function, then one of the page's own):
// their heading text ids and widths, one line per pin, the function column taking what is left.
void SetUpPinList(QTableWidget* list, const std::array<int, 4>& headings, const std::array<int, 4>& widths);

// What the two tabs share; each tab names its pins, its function map and its texts.
class CGuideIoTab : public CChildPage {
public:
    // Rebuilds the rows from the drive for `pinCount` pins (a count above 16 or below 0 stands
    // for the tab's default count; never more rows than the drive type has pins).
    void LoadFromDrive(std::int16_t pinCount);

    // Fills the function chooser from the drive's map of supported functions.
    void FillFunctionList();
    // A double click on a cell: the function or polarity chooser opens over it.
    void OnListDblClick(int row, int column);
    // The user picked an item of the function (polarity) chooser: it goes into the cell being
    // edited, unless another pin already has that function.
    void OnFunctionSelChange();
    void OnPolaritySelChange();
    // Whether `functionText` must be refused for `row`: another row of the tab has its function
    // (never on drive type 0x4000; no function at all is never refused).
    bool IsFunctionInUse(int row, const std::string& functionText) const;

    QTableWidget* List() const;
    int RowCount() const;

protected:
    CGuideIoTab(int dialogId, int listId, unsigned short mapRegister, std::int16_t defaultCount);

    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void LoadFromDrive() override;
    FieldWriteResult WriteToDrive() override;

    // The tab's pins for the drive type (appended) and the names of its functions.
    virtual int PinList(std::vector<std::string>& addresses, std::vector<std::string>& labels) const = 0;
    virtual std::string FunctionNameByIndex(int index) const = 0;
    virtual std::string FunctionText(int value) const = 0;

private:
    // The row's value: read from the drive or picked by the user.
    void TakeRow(int row);
    // Closes both choosers.
    void HideChoosers();

    int m_listId;
    unsigned short m_mapRegister;
    std::int16_t m_defaultCount;
    std::int16_t m_pinCount = 0;
    int m_nEditRow = -1;
    int m_nEditColumn = -1;
    // Per row: the pin function value as read, or as the user changed it (never what a failed
    // read or an unknown function shows).
    std::vector<CSettingValue> m_values;
    // Whether the polarity a row shows was read or picked: a row whose read failed shows the
    // polarity of -1, which stands for nothing the drive holds.
    std::vector<bool> m_polarityKnown;
};

class CGuideInputSettingTab : public CGuideIoTab {
public:
    static constexpr int kDialogId = 163;
    CGuideInputSettingTab();
    static std::string GetFunctionText(int value);

protected:
    int PinList(std::vector<std::string>& addresses, std::vector<std::string>& labels) const override;
    std::string FunctionNameByIndex(int index) const override;
    std::string FunctionText(int value) const override { return GetFunctionText(value); }
};

class CGuideOutputSettingTab : public CGuideIoTab {
public:
    static constexpr int kDialogId = 164;
    CGuideOutputSettingTab();
    static std::string GetFunctionText(int value);

protected:
    int PinList(std::vector<std::string>& addresses, std::vector<std::string>& labels) const override;
    std::string FunctionNameByIndex(int index) const override;
    std::string FunctionText(int value) const override { return GetFunctionText(value); }
};

// The wizard's I/O stage: the picture of the pins, the two tabs over one area, a button for each.
class CGuideIOSetting : public CChildPage {
public:
    static constexpr int kDialogId = 161;
    static constexpr int IDC_SHOW_INPUTS = 1061;
    static constexpr int IDC_SHOW_OUTPUTS = 1062;
    static constexpr int IDC_TAB_AREA = 1212;
    static constexpr int IDC_PICTURE_FRAME = 1082;

    CGuideIOSetting();

    CGuideInputSettingTab m_InputTab;
    CGuideOutputSettingTab m_OutputTab;

    void OnShowInputTab();
    void OnShowOutputTab();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void paintEvent(QPaintEvent* event) override;
    // Reads the pin counts and loads both tabs; writes the input tab, then the output tab.
    void LoadFromDrive() override;
    FieldWriteResult WriteToDrive() override;

private:
    void CreatePages();

    CChildPageHost m_pages{*this};
};
