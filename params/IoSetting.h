#pragma once
// The digital I/O page (page 196): the states of the drive's input and output pins, which the user
// can force, and the assignment of the pins' functions. An outer tab holds the inputs and the
// outputs; each holds, under a tab of its own, a state list and the pin function tab of the
// wizard. The page reads the drive when it opens (just after it has appeared), when the user
// switches tabs and after each forcing; OK writes the functions of every pin and offers to save
// the parameters to the drive's EEPROM.
//
// A state read that fails shows no state, and a forcing whose state read fails writes nothing:
// the force word holds every pin, so a guessed word would force pins the user did not touch.
#include "app/PageBase.h"
#include "params/GuideIoSetting.h"

#include <cstdint>
#include <string>
#include <vector>

class QTabWidget;

// Controls of the page and its tab pages.
constexpr int IDC_IO_SETTING_TAB = 1137;
constexpr int IDC_IO_PAGE_TAB = 1140;
constexpr int IDC_IO_FORCE_COMBO = 1231;

// "1:ON" when bit (pinIndex modulo 32) of the state word is set, else "0:OFF".
std::string GetPinStateText(int stateWord, int pinIndex);

// One pin count of the drive: the input (low) or output (high) byte of a fresh read of the counts;
// 255 when the read fails, which the pages take as their default counts.
std::int16_t ReadIoPinCount(bool outputs);

// The present states of one kind of pins, with their functions; a double click on a state opens
// the chooser that forces it.
class CIOStatePage : public platform::gui::CDialogBase {
public:
    // Rebuilds the list for `pinCount` pins (above 16 or below 0: the page's default count; never
    // more rows than the drive type has pins).
    void Refresh(std::int16_t pinCount);
    // A double click on a cell: on a state, the chooser opens over it with the state selected.
    void OnListDblClick(int row, int column);
    // The user picked a state for the pin being edited: it is forced, and the cell shows what the
    // drive reports afterwards.
    void OnForceSelChange();

    QTableWidget* List() const;
    int RowCount() const;

protected:
    CIOStatePage(int dialogId, int listId, unsigned short stateRegister, unsigned short forceRegister,
                 std::int16_t defaultCount);

    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;

    virtual int PinList(std::vector<std::string>& addresses, std::vector<std::string>& labels) const = 0;
    virtual std::string FunctionText(int value) const = 0;

private:
    // The pins' state word; false when it could not be read.
    bool ReadState(int& state) const;

    int m_listId;
    unsigned short m_stateRegister;
    unsigned short m_forceRegister;
    std::int16_t m_defaultCount;
    int m_nEditRow = -1;
    int m_nEditColumn = -1;
};

class CIOInputState : public CIOStatePage {
public:
    static constexpr int kDialogId = 195;
    CIOInputState();

protected:
    int PinList(std::vector<std::string>& addresses, std::vector<std::string>& labels) const override;
    std::string FunctionText(int value) const override;
};

class CIOOutputState : public CIOStatePage {
public:
    static constexpr int kDialogId = 198;
    CIOOutputState();

protected:
    int PinList(std::vector<std::string>& addresses, std::vector<std::string>& labels) const override;
    std::string FunctionText(int value) const override;
};

// The inputs or the outputs: the state page and the function tab under one tab control.
class CIOTabPage : public platform::gui::CDialogBase {
public:
    // Reloads both pages, each with a count of its own read.
    void RefreshPages();
    // The user chose the states (item 0) or the functions (item 1): the chosen page is reloaded.
    void OnTabSelChange();

    QTabWidget* Tabs() const;
    CIOStatePage& StatePage() { return m_state; }
    CGuideIoTab& FunctionTab() { return m_functions; }

protected:
    CIOTabPage(int dialogId, CIOStatePage& state, CGuideIoTab& functions, int statesTextId, bool outputs);

    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CIOStatePage& m_state;
    CGuideIoTab& m_functions;
    int m_statesTextId;
    bool m_outputs;
    CChildPageHost m_pages{*this};
};

class CIOInputTab : public CIOTabPage {
public:
    static constexpr int kDialogId = 199;
    CIOInputTab();

    CIOInputState m_State;
    CGuideInputSettingTab m_FunctionTab;
};

class CIOOutputTab : public CIOTabPage {
public:
    static constexpr int kDialogId = 200;
    CIOOutputTab();

    CIOOutputState m_State;
    CGuideOutputSettingTab m_FunctionTab;
};

class CIOSetting : public CMyDialogEx {
public:
    static constexpr int kPageId = 196;
    static constexpr int kLoadTimer = 1;

    CIOSetting();
    int GetPageId() const override { return kPageId; }

    // Reloads all four pages: input states, input functions, output states, output functions.
    void RefreshPages();
    // The user chose the inputs (item 0) or the outputs (item 1): that side is shown and reloaded.
    void OnTabSelChange();
    // Writes the functions of both tabs; when the drive took them all, offers to save the
    // parameters, otherwise says that it did not.
    void OnOK() override;

    QTabWidget* Tabs() const;

    CIOInputTab m_InputTab;
    CIOOutputTab m_OutputTab;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnTimer(int id) override;

private:
    void CreatePages();

    CChildPageHost m_pages{*this};
};
